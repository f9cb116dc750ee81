#include "installer/MoveUserFiles.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/FolderIdentity.h"
#include "core/String.h"
#include "installer/PathJoin.h"

namespace {

void MoveOneFile(std::FILE* log, const char* source, const char* target) {
    bool targetIsFolder = false;
    if (PathExists(target, targetIsFolder)) {
        // The library's own copy wins; a folder of that name is no copy, and
        // a file that is its own target (one file spelled two ways) is no
        // copy either: it is already where it belongs.
        if (!targetIsFolder && !IsSameFile(source, target)) {
            SetReadOnly(source, false);
            RemoveFile(source);
        }
        return;
    }
    if (RenameFile(source, target))
        std::fprintf(log, "rescued: %s\n", target);
}

// libraryFolder: the folder the whole rescue moves into. When it lies inside
// the folder being emptied, it is the destination, not a source: it is passed
// over.
void MoveTree(std::FILE* log, const char* source, const char* target, const char* libraryFolder) {
    TFolderContents contents;
    if (!ReadFolderContents(source, contents))
        return;
    char from[kPathBufferSize];
    char to[kPathBufferSize];
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const TString name = *contents.folders.At(i) + '\\';
        if (!JoinPath(from, source, name.CStr()) || !JoinPath(to, target, name.CStr()))
            continue;
        if (!IsSameFolder(from, libraryFolder))
            MoveTree(log, from, to, libraryFolder);
    }
    for (int i = 0; i < contents.others.Count(); ++i) {
        const char* name = contents.others.At(i)->CStr();
        if (JoinPath(from, source, name) && JoinPath(to, target, name))
            MoveOneFile(log, from, to);
    }
    RemoveEmptyFolder(source);
}

}  // namespace

void MoveUserFiles(std::FILE* log, const char* sourceParent, const char* sourceName,
                   const char* targetParent, const char* targetName) {
    char source[kPathBufferSize];
    char target[kPathBufferSize];
    if (!JoinPath(source, sourceParent, sourceName) || !PathExists(source))
        return;
    if (!JoinPath(target, targetParent, targetName))
        return;
    MoveTree(log, source, target, target);
}
