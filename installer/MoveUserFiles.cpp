#include "installer/MoveUserFiles.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/FolderIdentity.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "updater/RunStop.h"

namespace {

void MoveOneFile(std::FILE* log, const char* source, const char* target, TRunStop* stop) {
    bool targetIsFolder = false;
    const bool targetExists = PathExists(target, targetIsFolder);
    const TIdentity sameFile =
        targetExists && !targetIsFolder ? CompareFiles(source, target) : TIdentity::Different;
    switch (UserFileStep(targetExists, targetIsFolder, sameFile)) {
        case TUserFileStep::Move:
            switch (MoveFileChecked(source, target)) {
                case TMoveResult::Moved:
                    std::fprintf(log, "rescued: %s\n", target);
                    break;
                case TMoveResult::Failed:
                    // The disk or another program refused it: the file stays,
                    // and so does everything not yet moved.
                    if (stop != nullptr)
                        stop->Stop(
                            "A user file could not be moved: %s. The update stops here; "
                            "the files left are moved by a later run.",
                            source);
                    break;
                case TMoveResult::NotThere:
                case TMoveResult::TargetExists:
                    break;
            }
            break;
        case TUserFileStep::DeleteSource:
            SetReadOnly(source, false);
            RemoveFile(source);
            break;
        case TUserFileStep::Stay:
            break;
    }
}

// libraryFolder: the folder the whole rescue moves into. When it lies inside
// the folder being emptied, it is the destination, not a source: it is passed
// over.
void MoveTree(std::FILE* log, const char* source, const char* target, const char* libraryFolder,
              TRunStop* stop) {
    TFolderContents contents;
    if (!ReadFolderContents(source, contents))
        return;
    char from[kPathBufferSize];
    char to[kPathBufferSize];
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const TString name = *contents.folders.At(i) + '\\';
        if (!FormatPath(from, "%s%s", source, name.CStr()) ||
            !FormatPath(to, "%s%s", target, name.CStr()))
            continue;
        if (!MayBeSameFolder(from, libraryFolder))
            MoveTree(log, from, to, libraryFolder, stop);
        if (stop != nullptr && stop->Stopped())
            return;
    }
    // A junction or directory link is taken away as a link: the files of the
    // folder it points at are not the earlier version's to move.
    for (int i = 0; i < contents.links.Count(); ++i) {
        if (FormatPath(from, "%s%s", source, contents.links.At(i)->CStr()))
            RemoveEmptyFolder(from);
    }
    for (int i = 0; i < contents.others.Count(); ++i) {
        const char* name = contents.others.At(i)->CStr();
        if (FormatPath(from, "%s%s", source, name) && FormatPath(to, "%s%s", target, name))
            MoveOneFile(log, from, to, stop);
        if (stop != nullptr && stop->Stopped())
            return;
    }
    RemoveEmptyFolder(source);
}

}  // namespace

void MoveUserFiles(std::FILE* log, const char* sourceParent, const char* sourceName,
                   const char* targetParent, const char* targetName, TRunStop* stop) {
    char source[kPathBufferSize];
    char target[kPathBufferSize];
    if (!FormatPath(source, "%s%s", sourceParent, sourceName) || !PathExists(source))
        return;
    if (!FormatPath(target, "%s%s", targetParent, targetName))
        return;
    MoveTree(log, source, target, target, stop);
}
