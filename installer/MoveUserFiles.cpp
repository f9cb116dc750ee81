#include "installer/MoveUserFiles.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/String.h"
#include "installer/PathJoin.h"

namespace {

void MoveOneFile(std::FILE* log, const char* source, const char* target) {
    bool targetIsFolder = false;
    if (PathExists(target, targetIsFolder)) {
        // The library's own copy wins; a folder of that name is no copy.
        if (!targetIsFolder) {
            SetReadOnly(source, false);
            RemoveFile(source);
        }
        return;
    }
    if (RenameFile(source, target))
        std::fprintf(log, "rescued: %s\n", target);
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
    TFolderContents contents;
    if (!ReadFolderContents(source, contents))
        return;
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const TString name = *contents.folders.At(i) + '\\';
        MoveUserFiles(log, source, name.CStr(), target, name.CStr());
    }
    char from[kPathBufferSize];
    char to[kPathBufferSize];
    for (int i = 0; i < contents.others.Count(); ++i) {
        const char* name = contents.others.At(i)->CStr();
        if (JoinPath(from, source, name) && JoinPath(to, target, name))
            MoveOneFile(log, from, to);
    }
    RemoveEmptyFolder(source);
}
