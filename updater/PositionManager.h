// TPositionManager: the order of the titles of one category folder, kept in
// the folder's order file "metadata.txt" as one line of title folder names
// separated by ", ".
#pragma once

#include <cstdio>

#include "core/String.h"
#include "updater/TitleOrder.h"

// The name the order file's new text is written under, beside it: no longer
// than the order file's own name, so that it fits wherever the order file
// does.
const char kNewOrderFileName[] = "metadata.new";

class TPositionManager {
public:
    // With `requireMetadata`, only subfolders holding "metadata.txt" count.
    explicit TPositionManager(bool requireMetadata);
    virtual ~TPositionManager() = default;

    // The category folder, ending in a backslash.
    void SetFolder(const TString& path);
    // Fills the ranks from the folder and its order file; rewrites the file
    // when the two disagree.
    void LoadOrder();
    // Fills the ranks as LoadOrder does, and leaves the order unsaved when
    // the folder and its order file disagree. Without `orderFileThere` (the
    // caller has just seen that there is none) the file is not opened.
    void ReadOrder(bool orderFileThere);
    // Places the title folder `name` at the 1-based position (0 or less:
    // first), then writes the order file; false when it cannot be written.
    bool SetPosition(const TString& name, int position);
    // Places the title as SetPosition does and renumbers the ranks as its
    // write would, leaving the order unsaved: placements one after another
    // end in the order that SetPosition after SetPosition writes, and one
    // SaveOrder at the end writes the file they would have left.
    void PlaceUnsaved(const TString& name, int position);
    // Whether the order differs from what was last read from or written to
    // the order file.
    bool HasUnsavedOrder() const { return unsaved; }
    // Writes the order file and renumbers the ranks 1 to n: the new file is
    // written whole beside it and then takes its place. False when it cannot
    // be written whole; the order file is then as it was.
    bool SaveOrder();

    const TTitleOrder& Positions() const { return positions; }
    // The category folder, and its order file.
    const TString& Folder() const { return folder; }
    TString OrderFilePath() const;

private:
    TPositionManager(const TPositionManager&) = delete;
    TPositionManager& operator=(const TPositionManager&) = delete;

    void ReadRanks(bool orderFileThere);
    void ListFolders();
    bool OrderFileInLine(bool orderFileThere);

    bool requireMetadata;
    bool unsaved = false;
    TString folder;
    TTitleOrder positions;
};

// Writes the names of the order, separated by ", ", and the ending to the
// file: handed to the stream in one piece, or name by name when there is no
// room for the whole line.
// Writes the order's line to the file; false when a write failed.
bool WriteOrderLine(const TTitleOrder& order, FILE* file, const char* ending);
