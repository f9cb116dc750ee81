#include "updater/DoUpdate2.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/DecimalText.h"
#include "core/Files.h"
#include "core/Map.h"
#include "core/Names.h"
#include "core/NotedFolderTree.h"
#include "core/PathCheck.h"
#include "core/TagText.h"
#include "updater/CatalogueKeys.h"
#include "updater/MovieActionReaders.h"

namespace {

// True when `relative` names something inside the title's old folder, and
// with it (`movieDir` + `relative`) inside the earlier version's media folder.
bool StaysInMediaTree(const TString& movieDir, const TString& relative) {
    if (!IsContainedRelativePath(relative))
        return false;
    return movieDir.Length() == 0 || IsContainedRelativePath(movieDir + relative);
}

// What a file of the old folder is, as the file system tells it: a file
// (with its size), nothing that moves (nothing, or a folder: a recorded file
// name that names a folder, such as another title's, moves nothing), or what
// cannot be told (access denied, a drive or share that does not answer, a
// link whose folder is gone).
enum class TOldFile { File, NothingToMove, CannotTell };

TOldFile LookAtOldFile(const TString& path, long long& size) {
    TPathFacts facts;
    switch (LookAt(path.CStr(), facts)) {
        case TLook::There:
            size = facts.size;
            return facts.isFolder ? TOldFile::NothingToMove : TOldFile::File;
        case TLook::NotThere:
            return TOldFile::NothingToMove;
        case TLook::CannotTell:
            break;
    }
    return TOldFile::CannotTell;
}

// Adds a copy of the value under the name; the copy is dropped when the map
// has no room for it.
void SetOwnedCopy(TMap& map, const TString& name, const TString& value) {
    TString* copy = new (std::nothrow) TString(value);
    if (copy == nullptr)
        return;
    map.Set(name.CStr(), copy);
    if (map.Get(name.CStr()) != copy)
        delete copy;
}

}  // namespace

TDoUpdate2::TDoUpdate2(const TRegKey& titleKey, const TString& folder,
                       const TString& earlierMediaFolder)
    : TTitle2(folder),
      ownTitleKey(static_cast<const char*>(nullptr)),
      titleKey(titleKey),
      earlierMediaFolder(earlierMediaFolder) {}

namespace {

// The longest name of a title's own key that this object reads: "parameters".
const int kLongestItemName = 10;

}  // namespace

TDoUpdate2::TDoUpdate2(const TRegKey& moviesKey, const TString& titleKeyName, const TString& folder,
                       const TString& earlierMediaFolder)
    : TTitle2(folder),
      ownTitleKey(static_cast<const char*>(nullptr)),
      titleKey(KeyPathFits(titleKeyName, kLongestItemName) ? moviesKey : ownTitleKey),
      earlierMediaFolder(earlierMediaFolder) {
    if (&titleKey == &moviesKey)
        titleKeyPath = titleKeyName + '\\';
    else
        ownTitleKey.ReopenAsSubKey(moviesKey, titleKeyName);
}

// The path of the key `name` of the title below the key this object reads
// through; the invalid string (which names no key) when it cannot be made.
TString TDoUpdate2::PathOfItem(const TString& name) const {
    return titleKeyPath.IsValid() && titleKeyPath.Length() == 0 ? name : titleKeyPath + name;
}

TString TDoUpdate2::ReadItem(Vocab item) {
    bool found = false;
    const TString value = ReadSubKeyValue(titleKey, PathOfItem(Word(item)), found);
    if (found)
        NoteReadKey(titleEntry, Word(item));
    return value;
}

void TDoUpdate2::RecordReadKeysIn(TCatalogueKeys& keys, int titleEntry) {
    readKeys = &keys;
    this->titleEntry = titleEntry;
}

// Records a key read by name below the recorded key `parent`; its entry.
int TDoUpdate2::NoteReadKey(int parent, const TString& name) {
    return readKeys != nullptr ? readKeys->Add(parent, name) : TCatalogueKeys::kLost;
}

void TDoUpdate2::ResumeMoves(bool ownCopy) {
    resuming = true;
    this->ownCopy = ownCopy;
}

const TString& TDoUpdate2::MovieDir() {
    if (!movieDirRead) {
        movieDir = ReadItem(Vocab::moviedir);
        movieDirRead = true;
    }
    return movieDir;
}

bool TDoUpdate2::Open() {
    freshFolder = MakeFreshTitleFolder();
    if (!TTitle2::Open()) {
        // The staging folder blocked, a name too long for the library
        // folder, or no file to be had.
        if (mediaFolder.IsValid() && mediaFolder.Length() > 0 && PathExists(mediaFolder.CStr()))
            failure.Fail(folder + Word(Vocab::metadata_txt), "could not be made");
        else
            failure.Fail(folder, "could not be made in the staging folder");
        return false;
    }
    madeFolders.Set(mediaFolder.CStr(), nullptr);
    NoteFolder(mediaFolder);
    if (earlierMediaFolder.Length() == 0) {
        failure.Fail(TString(), "no folder of the earlier version is recorded");
        return false;
    }
    MovieDir();
    if (movieDir.Length() > 0 && !IsContainedRelativePath(movieDir)) {
        failure.Fail(movieDir, "its folder lies outside the earlier version's media folder");
        return false;
    }
    oldFolder = earlierMediaFolder + movieDir;
    MoveIcon();
    sourceUrl = ReadItem(Vocab::sourceurl);
    // The movie file is read whatever the source url says, though it names
    // the main url only without one: a key read by name goes with one call
    // in the rescue, where one left unread makes it walk the title key.
    const TString movieFile = ReadItem(Vocab::moviefile);
    // A source url that could not be read (no memory) stays invalid: read as
    // missing, it would make every url of the title a folder path of its own.
    if (sourceUrl.IsValid() && sourceUrl.Length() == 0)
        sourceUrl = TString("/") + movieFile;
    return true;
}

// Makes the title folder when it is not there yet; true when this call made
// it, so that it holds nothing but what this title puts in it.
bool TDoUpdate2::MakeFreshTitleFolder() {
    if (!folder.IsValid())
        return false;
    TMakeFolderResult result = TryMakeFolder(folder.CStr());
    if (result == TMakeFolderResult::NoParent && MakeParentFolders(folder.CStr()))
        result = TryMakeFolder(folder.CStr());
    return result == TMakeFolderResult::Made;
}

// A fresh title folder's listing is noted as it is made, while the notes can
// stand for it.
bool TDoUpdate2::NotingTree() const {
    return keptListing != nullptr && freshFolder && !treeSpoiled;
}

// The path below the title folder, or null for one elsewhere.
const char* TDoUpdate2::BelowFolder(const TString& path) const {
    const int length = folder.Length();
    if (path.Length() <= length || std::strncmp(path.CStr(), folder.CStr(), length) != 0)
        return nullptr;
    return path.CStr() + length;
}

void TDoUpdate2::NoteFolder(const TString& path) {
    if (NotingTree() && !NoteMadeFolder(*keptListing, BelowFolder(path)))
        treeSpoiled = true;
}

void TDoUpdate2::NoteFile(const TString& path, long long size) {
    if (NotingTree() && !NoteMovedFile(*keptListing, BelowFolder(path), size))
        treeSpoiled = true;
}

// The title's old folder and each folder of `relative` in it, the folders
// that hold one first.
void TDoUpdate2::NoteSourceFolders(const TString& relative) {
    const TString path = movieDir + relative;
    const char* text = path.CStr();
    TString folder;
    for (int end = 0; end < path.Length(); ++end) {
        if (text[end] != '\\' && text[end] != '/')
            continue;
        folder.Assign(text, end + 1);
        if (folder.IsValid())
            sourceFolders.Add(folder.CStr());
    }
}

// A title without its old icon (or with no icon recorded) simply has none.
void TDoUpdate2::MoveIcon() {
    const TString iconFile = ReadItem(Vocab::piconfile);
    if (iconFile.Length() == 0 || !StaysInMediaTree(movieDir, iconFile))
        return;
    // Open has made the media folder.
    const TString iconPath = IconPathInMediaFolder();
    if (!MoveFromOldFolder(iconFile, iconPath) && !failure.Failed() &&
        !MovedEarlier(iconFile, iconPath))
        NoteUnmoved(iconFile, iconPath);
}

bool TDoUpdate2::Rewrite() {
    if (failure.Failed())
        return false;
    {
        TUrlWriter urls(*this, sourceUrl);
        MoveUrlFile(sourceUrl.CStr(), urls);
        MoveUrlTableFiles(urls);
        if (failure.Failed())
            return false;
        urls.Write();
    }
    WriteParameters();
    WriteMisc();
    if (!CloseMetadata()) {
        failure.Fail(folder + Word(Vocab::metadata_txt), "could not be written whole");
        return false;
    }
    return true;
}

void TDoUpdate2::MoveUrlTableFiles(TUrlWriter& urls) {
    // The walk of the catalogue has made the player key already, so this
    // cursor opens the table straight away.
    TSubKeyCursor cursor(titleKey, PathOfItem(Word(Vocab::urltable)));
    if (cursor.IsClosed())
        return;
    const int tableEntry = NoteReadKey(titleEntry, Word(Vocab::urltable));
    TString entry;
    // Each entry's "from" is opened by its path below the table (the cursor's
    // own key): the same key, without opening the entry on its own.
    while (!failure.Failed() && cursor.NextName(entry)) {
        const int entryEntry = NoteReadKey(tableEntry, entry);
        bool found = false;
        const TString from = ReadSubKeyValue(cursor, entry + '\\' + Word(Vocab::from), found);
        if (found)
            NoteReadKey(entryEntry, Word(Vocab::from));
        MoveUrlFile(from.CStr(), urls);
    }
}

void TDoUpdate2::MoveUrlFile(const char* url, TUrlWriter& urls) {
    // Without its base (a source url that memory could not hold) no url of
    // the title has its place: nothing is made or moved for it, and the run
    // stops for want of memory before the title is filed.
    if (!sourceUrl.IsValid() || url == nullptr || *url == '\0')
        return;
    const TString relative = UrlToRelativePath(sourceUrl.CStr(), url);
    const TString mediaPath = UrlToMediaPath(sourceUrl.CStr(), url);
    if (!IsContainedRelativePath(mediaPath)) {
        NoteUnmoved(relative, TString());
        return;
    }
    const TString target = mediaFolder + mediaPath;
    MakeFolderOf(target);
    if (MoveFromOldFolder(relative, target) ||
        (!failure.Failed() && MoveFromOldFolder(SafeFileName(relative), target)) ||
        MovedEarlier(relative, target)) {
        urls.AddUrl(url);
        return;
    }
    if (!failure.Failed())
        NoteUnmoved(relative, target);
    if (failure.Failed())
        RemoveFoldersMadeFor(target);
}

// A file that could not be placed leaves no folder made for it behind: the
// run that carries the title over may place its file elsewhere. Only empty
// folders go, up to the media folder; removing one loses nothing.
void TDoUpdate2::RemoveFoldersMadeFor(const TString& target) {
    for (TString parent = ParentFolder(target.CStr());
         parent.IsValid() && parent.Length() > mediaFolder.Length() &&
         BelowFolder(parent) != nullptr;
         parent = ParentFolder(parent.CStr())) {
        if (RemoveEmptyFolder(parent.CStr()))
            madeFolders.Remove(parent.CStr());
    }
    treeSpoiled = true;
}

// Makes the folder part of a target path, unless this title has made (or
// found) that folder already: files of one folder ask for it once.
void TDoUpdate2::MakeFolderOf(const TString& target) {
    const TString parent = ParentFolder(target.CStr());
    void* value = nullptr;
    if (!parent.IsValid() || madeFolders.Lookup(parent.CStr(), value))
        return;
    if (!MakePath(parent.CStr())) {
        // Part of the path may have been made.
        treeSpoiled = true;
        return;
    }
    madeFolders.Set(parent.CStr(), nullptr);
    NoteFolder(parent);
}

bool TDoUpdate2::MoveFromOldFolder(const TString& relative, const TString& target) {
    if (!StaysInMediaTree(movieDir, relative))
        return false;
    if (failure.Failed())
        return false;
    const TString source = oldFolder + relative;
    long long size = -1;
    switch (LookAtOldFile(source, size)) {
        case TOldFile::File:
            break;
        case TOldFile::NothingToMove:
            return false;
        case TOldFile::CannotTell:
            // What cannot be seen is not missing: the title is not carried
            // over without it.
            failure.Fail(source, "could not be read", LastFileFault());
            return false;
    }
    switch (MoveFileChecked(source.CStr(), target.CStr())) {
        case TMoveResult::Moved:
            break;
        case TMoveResult::Failed:
            // Not a missing file: the disk or another program refused it.
            failure.Fail(source, "could not be moved", LastFileFault());
            return false;
        case TMoveResult::NotThere:
        case TMoveResult::TargetExists:
            return false;
    }
    NoteFile(target, size);
    NoteSourceFolders(relative);
    ++movedFiles;
    if (resuming)
        claimedTargets.Set(LowerCaseString(target.CStr()).CStr(), nullptr);
    return true;
}

// Resuming: the file is at its new place and at neither of its old names, and
// no other url of this title has accounted for that place. An interrupted run
// moved it.
bool TDoUpdate2::MovedEarlier(const TString& relative, const TString& target) {
    if (!resuming || failure.Failed() || !StaysInMediaTree(movieDir, relative))
        return false;
    const TString key = LowerCaseString(target.CStr());
    void* value = nullptr;
    if (claimedTargets.Lookup(key.CStr(), value) || !PathExists(target.CStr()))
        return false;
    // Both old names may have existed: the interrupted run moved the first
    // one, and the flattened name is another file. Only in remains of an
    // earlier run could the file at the new place have come from elsewhere.
    const TString flattened = SafeFileName(relative);
    if (!ownCopy && StaysInMediaTree(movieDir, flattened) &&
        PathExists((oldFolder + flattened).CStr())) {
        return false;
    }
    const TString source = oldFolder + relative;
    if (PathExists(source.CStr()) && !DropMovedSource(source, target))
        return false;
    claimedTargets.Set(key.CStr(), nullptr);
    ++movedFiles;
    return true;
}

// A move to another volume copies the file, puts the whole copy in place and
// deletes the source last: an interrupted run may have stopped before that.
// A source that holds the same bytes as its new place goes now; any other
// stays.
bool TDoUpdate2::DropMovedSource(const TString& source, const TString& target) {
    if (!SameFileBytes(source.CStr(), target.CStr()))
        return false;
    SetReadOnly(source.CStr(), false);
    return RemoveFile(source.CStr());
}

// A file the title names that is still in the old folder, under either of its
// names, could not be placed in the title folder (its new path does not fit,
// or the place is another file's): the title cannot be carried over whole.
// One that is in neither place is not there: the title goes on without it.
// A name that leaves the title's old folder names no file of the title's, and
// a file already at its new place (another url of the title named it) is
// carried over.
void TDoUpdate2::NoteUnmoved(const TString& relative, const TString& target) {
    const TString names[] = {relative, SafeFileName(relative)};
    for (const TString& name : names) {
        if (!StaysInMediaTree(movieDir, name))
            continue;
        const TString path = oldFolder + name;
        TPathFacts facts;
        switch (LookAt(path.CStr(), facts)) {
            case TLook::NotThere:
                continue;
            case TLook::CannotTell:
                failure.Fail(path, "could not be read", LastFileFault());
                return;
            case TLook::There:
                break;
        }
        // A name of a folder (another title's, say) names no file to move.
        if (!facts.isFolder)
            failure.Fail(path, "could not be placed in the library");
        return;
    }
    if (target.Length() > 0 && PathExists(target.CStr()))
        return;
    if (StaysInMediaTree(movieDir, relative))
        missingFiles.Add((movieDir + relative).CStr());
}

void TDoUpdate2::WriteParameters() {
    TDataScope group(*this, Word(Vocab::parameters));
    TMap values(DeleteStringValue);
    TSubKeyCursor cursor(titleKey, PathOfItem(Word(Vocab::parameters)));
    const int parametersEntry = cursor.IsClosed()
                                    ? TCatalogueKeys::kLost
                                    : NoteReadKey(titleEntry, Word(Vocab::parameters));
    TString name;
    while (cursor.NextName(name)) {
        NoteReadKey(parametersEntry, name);
        SetOwnedCopy(values, name, ReadSubKeyValue(cursor, name));
    }

    void* value = nullptr;
    values.First();
    while (values.Next(name, value)) {
        const TString& text = *static_cast<const TString*>(value);
        // A name that would write markup of its own is left out.
        if (IsWritableElementName(name))
            WriteElement(name, TrimSpan(text.CStr(), text.Length()));
    }
}

void TDoUpdate2::WriteMisc() {
    TDataScope group(*this, Word(Vocab::misc2));
    WriteElement(Word(Vocab::candelete), ReadItem(Vocab::candelete));
    WriteElement(Word(Vocab::datesaved), ReadItem(Vocab::datesaved));
    WriteElement(Word(Vocab::pageurl), ReadItem(Vocab::pageurl));
    // What metadata.txt holds so far is on the disk when the folder is
    // measured, and counts.
    FlushMetadata();
    // The true size, whatever it is: a title of files over 2 or 4 GB counts
    // them whole.
    char size[kDecimalTextSize];
    FormatDecimal(MeasureTitleFolder(), size);
    WriteElement(Word(Vocab::vntotalsize), size);
}

// The size of the title folder now, as FolderSize tells it. A folder made
// fresh is told by its notes, with metadata.txt as far as it is written;
// any other is listed.
long long TDoUpdate2::MeasureTitleFolder() {
    if (keptListing == nullptr)
        return FolderSize(folder.CStr());
    if (!freshFolder)
        return FolderSizeKeepingTree(folder.CStr(), *keptListing);
    NoteFile(folder + Word(Vocab::metadata_txt), MetadataBytesWritten());
    if (NotingTree())
        return CompleteNotedTree(*keptListing);
    // The notes stand for nothing: the move lists the folder itself.
    keptListing->complete = false;
    return FolderSize(folder.CStr());
}

TString TDoUpdate2::GetSourceUrl() const {
    return sourceUrl;
}
