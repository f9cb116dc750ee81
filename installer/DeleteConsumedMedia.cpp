#include "installer/DeleteConsumedMedia.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/Retirement.h"

namespace {

// Deletes each of the names in the folder that the retirement rule lets go:
// files, or links, which go as links; false when one that may go could not.
bool PruneEntries(const TPtrGroup<TString>& names, const char* folder, const char* relative,
                  const TRetirement& retirement, bool links) {
    bool allWent = true;
    char path[kPathBufferSize];
    char relativePath[kPathBufferSize];
    for (int i = 0; i < names.Count(); ++i) {
        const char* name = names.At(i)->CStr();
        if (!FormatPath(path, "%s%s", folder, name) ||
            !FormatPath(relativePath, "%s%s", relative, name)) {
            allWent = false;
            continue;
        }
        if (!retirement.MayDeleteMedia(relativePath))
            continue;
        // A link whose folder cannot be reached stays: it may be the only
        // way to the files there.
        if (links && !FolderCanBeListed(path))
            continue;
        if (!(links ? RemoveEmptyFolder(path) : RemoveFile(path)))
            allWent = false;
    }
    return allWent;
}

// folder: full path ending in a backslash; relative: the same folder relative
// to the media folder ("" or ending in a backslash).
bool PruneFolder(const char* folder, const char* relative, const TRetirement& retirement) {
    TFolderContents contents;
    if (!ReadFolderContents(folder, contents))
        return false;
    bool allWent = true;
    char path[kPathBufferSize];
    char relativePath[kPathBufferSize];
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const TString name = *contents.folders.At(i) + '\\';
        if (!FormatPath(path, "%s%s", folder, name.CStr()) ||
            !FormatPath(relativePath, "%s%s", relative, name.CStr())) {
            allWent = false;
            continue;
        }
        // A folder the update emptied goes at once, without being listed;
        // the platform refuses to remove one that still holds anything.
        if (RemoveEmptyFolder(path))
            continue;
        allWent = PruneFolder(path, relativePath, retirement) && allWent;
        RemoveEmptyFolder(path);
    }
    // A link goes as a link, when its name may go like a file's; what it
    // points at is left alone.
    allWent = PruneEntries(contents.links, folder, relative, retirement, true) && allWent;
    allWent = PruneEntries(contents.others, folder, relative, retirement, false) && allWent;
    return allWent;
}

// The folders the update moved files out of go first, each with one call
// when it is empty, a folder after those it holds: the walk that follows
// then finds only what is left.
void RemoveEmptiedFolders(const char* mediaFolder, const TRetirement& retirement) {
    const TPtrGroup<TString>& folders = retirement.EmptiedFolders();
    char path[kPathBufferSize];
    for (int i = folders.Count() - 1; i >= 0; --i) {
        if (FormatPath(path, "%s%s", mediaFolder, folders.At(i)->CStr()))
            RemoveEmptyFolder(path);
    }
}

}  // namespace

bool DeleteConsumedMedia(const char* mediaFolder, const TRetirement& retirement) {
    RemoveEmptiedFolders(mediaFolder, retirement);
    const bool allWent = PruneFolder(mediaFolder, "", retirement);
    RemoveEmptyFolder(mediaFolder);
    return allWent;
}
