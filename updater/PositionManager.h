// TPositionManager: the order of the titles of one category folder, kept in
// the folder's order file "metadata.txt" as one line of title folder names
// separated by ", ".
#pragma once

#include <cstdio>

#include "core/String.h"
#include "updater/TitleOrder.h"

// Added to the order file's name while its new text is written beside it.
const char kNewOrderFileSuffix[] = ".lbnew";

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
    // Places the title folder `name` at the 1-based position (0 or less:
    // first), then writes the order file; false when it cannot be written.
    bool SetPosition(const TString& name, int position);
    // Writes the order file and renumbers the ranks 1 to n: the new file is
    // written whole beside it and then takes its place. False when it cannot
    // be written whole; the order file is then as it was.
    bool SaveOrder();

    const TTitleOrder& Positions() const { return positions; }

private:
    TPositionManager(const TPositionManager&) = delete;
    TPositionManager& operator=(const TPositionManager&) = delete;

    void ListFolders();
    bool OrderFileInLine();
    TString OrderFilePath() const;

    bool requireMetadata;
    TString folder;
    TTitleOrder positions;
};

// Writes the names of the order, separated by ", ", and the ending to the
// file: handed to the stream in one piece, or name by name when there is no
// room for the whole line.
// Writes the order's line to the file; false when a write failed.
bool WriteOrderLine(const TTitleOrder& order, FILE* file, const char* ending);
