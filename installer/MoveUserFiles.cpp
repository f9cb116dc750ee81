#include "installer/MoveUserFiles.h"

#include <cstring>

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

// What the rescue walks: the folder the whole rescue moves into (when it lies
// inside the folder being emptied, it is the destination, not a source: it is
// passed over), and a folder of the source tree that stays, or null; with
// one, the source folder itself stays too.
struct TRescueBounds {
    const char* libraryFolder;
    const char* keptFolder;
    const char* root;  // the source folder of the whole rescue
};

bool IsPassedOver(const char* folder, const TRescueBounds& bounds) {
    return (bounds.keptFolder != nullptr && IsSamePathText(folder, bounds.keptFolder)) ||
           MayBeSameFolder(folder, bounds.libraryFolder);
}

void MoveTree(std::FILE* log, const char* source, const char* target, const TRescueBounds& bounds,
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
        if (!IsPassedOver(from, bounds))
            MoveTree(log, from, to, bounds, stop);
        if (stop != nullptr && stop->Stopped())
            return;
    }
    // A junction or directory link is taken away as a link: the files of the
    // folder it points at are not the earlier version's to move. One whose
    // folder cannot be reached stays: it may be the only way to those files.
    for (int i = 0; i < contents.links.Count(); ++i) {
        if (FormatPath(from, "%s%s", source, contents.links.At(i)->CStr()) &&
            FolderCanBeListed(from))
            RemoveEmptyFolder(from);
    }
    for (int i = 0; i < contents.others.Count(); ++i) {
        const char* name = contents.others.At(i)->CStr();
        if (FormatPath(from, "%s%s", source, name) && FormatPath(to, "%s%s", target, name))
            MoveOneFile(log, from, to, stop);
        if (stop != nullptr && stop->Stopped())
            return;
    }
    if (bounds.keptFolder == nullptr || std::strcmp(source, bounds.root) != 0)
        RemoveEmptyFolder(source);
}

}  // namespace

void MoveUserFiles(std::FILE* log, const char* sourceParent, const char* sourceName,
                   const char* targetParent, const char* targetName, TRunStop* stop,
                   const char* keptFolder) {
    char source[kPathBufferSize];
    char target[kPathBufferSize];
    if (!FormatPath(source, "%s%s", sourceParent, sourceName) || !PathExists(source))
        return;
    if (!FormatPath(target, "%s%s", targetParent, targetName))
        return;
    MoveTree(log, source, target, TRescueBounds{target, keptFolder, source}, stop);
}
