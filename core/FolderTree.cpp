// Whole folder trees, built on the single-file operations and ListFolder:
// making a folder with its parents, moving or deleting a tree, and measuring
// it. Paths are built in kPathBufferSize buffers; a path that does not fit
// makes the operation fail.
#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/PtrGroup.h"
#include "core/String.h"

namespace {

// parent + "\" + name, whether or not the parent ends in a backslash and the
// name in one. An empty name fails: it would stand for the parent itself.
bool JoinFolder(char* buffer, const char* parent, const char* name) {
    char parentWithBackslash[kPathBufferSize];
    char bareName[kPathBufferSize];
    return AppendBackslash(parentWithBackslash, parent) && StripBackslash(bareName, name) &&
           bareName[0] != '\0' && FormatPath(buffer, "%s%s", parentWithBackslash, bareName);
}

bool IsFolder(const char* path) {
    bool isFolder = false;
    return PathExists(path, isFolder) && isFolder;
}

// ListFolder searches folder + "\*.*": the folder must leave room for that.
bool CanBeListed(const char* folder) {
    return std::strlen(folder) + std::strlen("\\*.*") < static_cast<size_t>(kPathBufferSize);
}

// kFinishMove: a move that an interrupted run began; the target folders may
// exist already.
enum class TreeMode { kMove, kFinishMove, kDelete };

bool TransferTree(const char* sourceParent, const char* sourceName, const char* targetParent,
                  const char* targetName, TreeMode mode, const TFolderTree* listed);

// Deleting: an empty subfolder goes with one call, without being listed. The
// platform refuses to remove one that is not empty, which is then walked.
bool RemovedAsEmpty(const char* source, const char* name) {
    char path[kPathBufferSize];
    return FormatPath(path, "%s%c%s", source, '\\', name) && RemoveEmptyFolder(path);
}

bool TransferSubfolders(const TFolderContents& contents, const char* source, const char* target,
                        TreeMode mode, const TFolderTree* listed) {
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const char* name = contents.folders.At(i)->CStr();
        if (mode == TreeMode::kDelete && RemovedAsEmpty(source, name))
            continue;
        const TFolderTree* listedSubfolder = listed != nullptr ? listed->subtrees.At(i) : nullptr;
        if (!TransferTree(source, name, target, name, mode, listedSubfolder))
            return false;
    }
    return true;
}

// The entries of one group of a listing: deleted with `remove`, or renamed
// into the target. A junction or directory link goes as a link (removed with
// RemoveEmptyFolder, which takes the link away, not what it points at, or
// renamed whole): what it points at is never listed, moved or deleted.
bool TransferEntries(const TPtrGroup<TString>& names, const char* source, const char* target,
                     TreeMode mode, bool (*remove)(const char*)) {
    char from[kPathBufferSize];
    char to[kPathBufferSize];
    for (int i = 0; i < names.Count(); ++i) {
        const char* name = names.At(i)->CStr();
        if (!FormatPath(from, "%s%c%s", source, '\\', name))
            return false;
        if (mode == TreeMode::kDelete) {
            if (!remove(from))
                return false;
        } else {
            if (!FormatPath(to, "%s%c%s", target, '\\', name))
                return false;
            if (!RenameFile(from, to))
                return false;
        }
    }
    return true;
}

// Moves (or deletes) the folder sourceParent\sourceName with everything in it
// to targetParent\targetName, which must not exist. Stops at the first failure
// and undoes nothing.
bool TransferTree(const char* sourceParent, const char* sourceName, const char* targetParent,
                  const char* targetName, TreeMode mode, const TFolderTree* listed) {
    char source[kPathBufferSize];
    if (!JoinFolder(source, sourceParent, sourceName) || !CanBeListed(source))
        return false;
    // Only a folder can be listed: the listing also tells that the source is
    // one, before anything is made for it. A tree measured just before has
    // been listed whole already.
    if (listed != nullptr && !listed->complete)
        listed = nullptr;
    TFolderContents ownListing;
    if (listed == nullptr && (!ReadFolderContents(source, ownListing) || !ownListing.folderFound))
        return false;
    const TFolderContents& contents = listed != nullptr ? listed->contents : ownListing;

    char target[kPathBufferSize] = "";
    if (mode != TreeMode::kDelete) {
        if (!JoinFolder(target, targetParent, targetName))
            return false;
        const bool madeEarlier = mode == TreeMode::kFinishMove && IsFolder(target);
        if (!madeEarlier && !MakeFolder(target))
            return false;
    }

    if (!TransferSubfolders(contents, source, target, mode, listed))
        return false;
    if (!TransferEntries(contents.links, source, target, mode, RemoveEmptyFolder))
        return false;
    if (!TransferEntries(contents.others, source, target, mode, RemoveFile))
        return false;
    return RemoveEmptyFolder(source);
}

long long MeasureTree(const char* folder, TFolderTree* tree);

// The size of one listed entry of folder (which ends in a backslash); an entry
// whose path does not fit counts 0, like a file whose size cannot be read. A
// subfolder's listing goes into `subtree` when there is one.
long long EntrySize(const char* folder, const char* name, int flags,
                    TFolderTree* subtree = nullptr) {
    char path[kPathBufferSize];
    if ((flags & kEntryFolder) != 0) {
        return FormatPath(path, "%s%s\\", folder, name) ? MeasureTree(path, subtree) : 0;
    }
    return FormatPath(path, "%s%s", folder, name) ? FileSize(path) : 0;
}

// The subfolders' sizes, each subfolder's listing kept in the tree when
// there is one; false in `complete` when a listing could not be kept.
long long MeasureSubfolders(const char* folder, const TFolderContents& contents, TFolderTree* tree,
                            bool& complete) {
    long long total = 0;
    for (int i = 0; i < contents.folders.Count(); ++i) {
        TFolderTree* subtree = nullptr;
        if (tree != nullptr) {
            tree->subtrees.Add("");
            subtree = tree->subtrees.Count() == i + 1 ? tree->subtrees.At(i) : nullptr;
            complete = complete && subtree != nullptr;
        }
        const char* name = contents.folders.At(i)->CStr();
        total = AddToFolderSize(total, EntrySize(folder, name, kEntryFolder, subtree));
        complete = complete && (subtree == nullptr || subtree->complete);
    }
    return total;
}

// No room for the names: entry by entry, as the listing gives them.
long long MeasureEntryByEntry(const char* folder) {
    long long total = 0;
    char name[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder, index, name);
        if (flags == 0)
            break;
        total = AddToFolderSize(total, EntrySize(folder, name, flags));
    }
    return total;
}

// The size of the tree below folder (which ends in a backslash), its
// listing kept in `tree` when there is one. The whole listing comes first,
// so that measuring a subfolder does not make this one's start again.
long long MeasureTree(const char* folder, TFolderTree* tree) {
    TFolderContents ownListing;
    TFolderContents& contents = tree != nullptr ? tree->contents : ownListing;
    if (!ReadFolderContents(folder, contents)) {
        if (tree != nullptr)
            tree->complete = false;
        return MeasureEntryByEntry(folder);
    }
    bool complete = contents.folderFound;
    long long total = MeasureSubfolders(folder, contents, tree, complete);
    if (tree != nullptr)
        tree->complete = complete;
    // The listing tells each file's size, as FileSize would.
    if (contents.othersAllSized)
        return AddToFolderSize(total, contents.othersListedBytes);
    for (int i = 0; i < contents.others.Count(); ++i)
        total = AddToFolderSize(total, EntrySize(folder, contents.others.At(i)->CStr(), 0));
    return total;
}

long long MeasureFolder(const char* folder, TFolderTree* tree) {
    char withBackslash[kPathBufferSize];
    if (!AppendBackslash(withBackslash, folder))
        return 0;
    return MeasureTree(withBackslash, tree);
}

}  // namespace

bool MakePath(const char* path) {
    if (path == nullptr || std::strlen(path) >= static_cast<size_t>(kPathBufferSize))
        return false;
    const TString parent = ParentFolder(path);
    if (!parent.IsValid())
        return IsFolder(path);
    // The top of a path (a drive, or a name without a backslash) counts as present.
    if (parent.Length() == 0)
        return true;
    // The folder is made first and its parents only when they are missing:
    // one call where the parent is there, which is the usual case.
    switch (TryMakeFolder(path)) {
        case TMakeFolderResult::Made:
            return true;
        case TMakeFolderResult::NoParent:
            return MakePath(parent.CStr()) && MakeFolder(path);
        case TMakeFolderResult::Exists:
        case TMakeFolderResult::Failed:
            break;
    }
    return IsFolder(path);
}

bool MakeParentFolders(const char* path) {
    const TString parent = ParentFolder(path);
    return parent.IsValid() && MakePath(parent.CStr());
}

bool MoveFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                const char* targetName) {
    return TransferTree(sourceParent, sourceName, targetParent, targetName, TreeMode::kMove,
                        nullptr);
}

bool MoveListedFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                      const char* targetName, const TFolderTree& listed) {
    return TransferTree(sourceParent, sourceName, targetParent, targetName, TreeMode::kMove,
                        &listed);
}

bool FinishMoveFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                      const char* targetName) {
    char source[kPathBufferSize];
    char target[kPathBufferSize];
    if (!JoinFolder(source, sourceParent, sourceName) ||
        !JoinFolder(target, targetParent, targetName)) {
        return false;
    }
    if (!PathExists(source))
        return IsFolder(target);
    return TransferTree(sourceParent, sourceName, targetParent, targetName, TreeMode::kFinishMove,
                        nullptr);
}

bool DeleteFolder(const char* parent, const char* name) {
    // A folder to delete that is itself a link goes as a link; below it, the
    // listing tells the links apart.
    char folder[kPathBufferSize];
    if (JoinFolder(folder, parent, name) && IsFolderLink(folder))
        return RemoveEmptyFolder(folder);
    return TransferTree(parent, name, nullptr, nullptr, TreeMode::kDelete, nullptr);
}

long long FolderSize(const char* folder) {
    return MeasureFolder(folder, nullptr);
}

long long FolderSizeKeepingTree(const char* folder, TFolderTree& tree) {
    return MeasureFolder(folder, &tree);
}
