// TDoUpdate2: rebuilds one title of the earlier version as a title folder. It
// moves the title's icon and files out of the folder the earlier version kept
// them in (below the console folder) into the media folder of a fresh title
// folder, and writes metadata.txt from the title's registry values.
#pragma once

#include "core/FolderContents.h"
#include "core/Map.h"
#include "core/PtrGroup.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Title2.h"
#include "core/Vocabulary.h"
#include "updater/TitleFailure.h"

class TCatalogueKeys;

class TDoUpdate2 : public TTitle2 {
public:
    // titleKey: the title's key, not owned; it must outlive this object.
    // folder: the new title folder, ending in a backslash.
    // earlierMediaFolder: the earlier version's media folder (console folder +
    // "content\zylmedia\"); empty when no console folder is known.
    TDoUpdate2(const TRegKey& titleKey, const TString& folder, const TString& earlierMediaFolder);
    // The same for the title key `titleKeyName` of `moviesKey`, which is not
    // opened on its own: each of its keys is reached by its path below
    // `moviesKey` (one registry call less for the title's own key, and one
    // for its closing). A title key whose name is too long for such a path
    // (the registry takes 255 characters) is opened as before.
    TDoUpdate2(const TRegKey& moviesKey, const TString& titleKeyName, const TString& folder,
               const TString& earlierMediaFolder);
    ~TDoUpdate2() override = default;

    // Prepares the title folder, moves the icon and settles the main URL.
    // False when the title folder cannot be made, no console folder is known,
    // or the recorded folder of the title lies outside the earlier
    // version's media folder or names a device (Failure tells which).
    bool Open() override;
    // Moves the title's files and writes the groups "urls", "parameters" and
    // "misc", then closes metadata.txt. Call only after Open returned true.
    // False when the title cannot be carried over whole (Failure tells why):
    // a file of it is there but could not be moved or placed, which stops
    // the moves there, or metadata.txt could not be written, flushed and
    // closed whole.
    bool Rewrite();
    // Why the title cannot be carried over; not Failed while it can.
    const TTitleFailure& Failure() const { return failure; }
    // Moves the file of one URL into the media folder and, when that worked,
    // records the URL with the writer. Only a file moves: a path that names a
    // folder moves nothing, as a missing file would.
    void MoveUrlFile(const char* url, TUrlWriter& urls);
    TString GetSourceUrl() const;

    // The title folder already holds the files an interrupted run moved into
    // it: a file found at its new place, and no longer at its old one, counts
    // as moved. ownCopy: the title folder is that run's own copy (it was not
    // built into remains of an earlier run), so a file at its new place came
    // from its old names, the first name tried when that one is gone.
    void ResumeMoves(bool ownCopy);

    // The title's old folder relative to the earlier media folder ("moviedir").
    const TString& MovieDir();
    // Files moved out of the old folder (in this run, or in the interrupted
    // one when resuming).
    int MovedFiles() const { return movedFiles; }
    // Files of the title's urls or icon that are not in the old folder,
    // relative to the earlier media folder: the title goes on without them.
    const TPtrGroup<TString>& MissingFiles() const { return missingFiles; }
    // The folders that files were moved out of in this run, relative to the
    // earlier media folder, once for each file moved, the folders that hold
    // one first (the retirement facts keep each once).
    const TPtrGroup<TString>& SourceFolders() const { return sourceFolders; }
    // The listing of the whole title folder as measured for metadata.txt is
    // kept in `tree`, which must be empty and outlive this object, for the
    // move that files the title. A title folder that Open made fresh is not
    // listed: what this title made in it is noted as it goes
    // (core/NotedFolderTree.h).
    void KeepListingIn(TFolderTree& tree) { keptListing = &tree; }
    // Each key below the title key that this object reads by name is
    // recorded in `keys` (which must outlive this object), below the title
    // key's entry `titleEntry`.
    void RecordReadKeysIn(TCatalogueKeys& keys, int titleEntry);

private:
    TString ReadItem(Vocab item);
    TString PathOfItem(const TString& name) const;
    int NoteReadKey(int parent, const TString& name);
    bool MakeFreshTitleFolder();
    bool NotingTree() const;
    const char* BelowFolder(const TString& path) const;
    void NoteFolder(const TString& path);
    void NoteFile(const TString& path, long long size);
    void NoteSourceFolders(const TString& relative);
    long long MeasureTitleFolder();
    void MoveIcon();
    void MakeFolderOf(const TString& target);
    void RemoveFoldersMadeFor(const TString& target);
    bool MoveFromOldFolder(const TString& relative, const TString& target);
    bool MovedEarlier(const TString& relative, const TString& target);
    bool DropMovedSource(const TString& source, const TString& target);
    void NoteUnmoved(const TString& relative, const TString& target);
    void MoveUrlTableFiles(TUrlWriter& urls);
    void WriteParameters();
    void WriteMisc();

    TRegKey ownTitleKey;      // the title's key where its paths below the movies key are too long
    const TRegKey& titleKey;  // the title's key, or the movies key that holds it
    TString titleKeyPath;     // empty, or the title key's name and a backslash
    TString sourceUrl;        // the title's main URL, set by Open
    TString oldFolder;        // where the earlier version kept the files, set by Open
    TString movieDir;         // oldFolder relative to the earlier version's media folder
    bool movieDirRead = false;
    const TString& earlierMediaFolder;
    bool resuming = false;
    bool ownCopy = false;
    TMap claimedTargets;  // resuming: lower-case new paths already accounted for
    TMap madeFolders;     // folders of the title folder known to exist
    int movedFiles = 0;
    TPtrGroup<TString> missingFiles;
    TPtrGroup<TString> sourceFolders;
    TFolderTree* keptListing = nullptr;
    bool freshFolder = false;  // Open made the title folder
    bool treeSpoiled = false;  // the notes in keptListing stand for nothing
    TTitleFailure failure;     // see Failure
    TCatalogueKeys* readKeys = nullptr;
    int titleEntry = 0;  // the title key's entry in readKeys
};
