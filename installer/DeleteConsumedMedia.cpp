#include "installer/DeleteConsumedMedia.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "installer/PathJoin.h"
#include "updater/ConsumedMedia.h"

namespace {

// folder: full path ending in a backslash; relative: the same folder relative
// to the media folder ("" or ending in a backslash).
bool PruneFolder(const char* folder, const char* relative, const TConsumedMedia& consumed) {
    TFolderContents contents;
    if (!ReadFolderContents(folder, contents))
        return false;
    bool allWent = true;
    char path[kPathBufferSize];
    char relativePath[kPathBufferSize];
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const TString name = *contents.folders.At(i) + '\\';
        if (!JoinPath(path, folder, name.CStr()) ||
            !JoinPath(relativePath, relative, name.CStr())) {
            allWent = false;
            continue;
        }
        allWent = PruneFolder(path, relativePath, consumed) && allWent;
        RemoveEmptyFolder(path);
    }
    for (int i = 0; i < contents.others.Count(); ++i) {
        const char* name = contents.others.At(i)->CStr();
        if (!JoinPath(path, folder, name) || !JoinPath(relativePath, relative, name)) {
            allWent = false;
            continue;
        }
        if (consumed.MayDelete(relativePath) && !RemoveFile(path))
            allWent = false;
    }
    return allWent;
}

}  // namespace

bool DeleteConsumedMedia(const char* mediaFolder, const TConsumedMedia& consumed) {
    const bool allWent = PruneFolder(mediaFolder, "", consumed);
    RemoveEmptyFolder(mediaFolder);
    return allWent;
}
