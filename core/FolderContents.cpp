#include "core/FolderContents.h"

#include "core/Files.h"

namespace {

// Success is read from the group itself: with 2 names before, there must be 3 after, and the one
// at index 2 must be valid.
bool KeepName(TPtrGroup<TString>& names, const char* name) {
    const int before = names.Count();
    names.Add(name);
    return names.Count() == before + 1 && names.At(before)->IsValid();
}

void NoteListedSize(TFolderContents& contents) {
    const long long size = ListedFileSize();
    if (size < 0)
        contents.othersAllSized = false;
    else
        contents.othersListedBytes += size;
}

}  // namespace

bool ReadFolderContents(const char* folder, TFolderContents& contents) {
    char name[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder, index, name);
        // No entry at index 0 can mean an empty folder or none at all; ListedFolderFound tells
        // which.
        if (index == 0)
            contents.folderFound = flags != 0 || ListedFolderFound();
        if (flags == 0)
            return true;
        const bool isFolder = (flags & kEntryFolder) != 0;
        TPtrGroup<TString>& group = !isFolder             ? contents.others
                                    : ListedEntryIsLink() ? contents.links
                                                          : contents.folders;
        if (!KeepName(group, name)) {
            ListFolder(nullptr, 0, nullptr);  // ends the abandoned search
            return false;
        }
        if (!isFolder)
            NoteListedSize(contents);
    }
}

bool FolderCanBeListed(const char* folder) {
    char name[kPathBufferSize];
    const bool listed = ListFolder(folder, 0, name) != 0 || ListedFolderFound();
    ListFolder(nullptr, 0, nullptr);  // ends the search
    return listed;
}
