#include "updater/UpdateMovieActionRemains.h"

#include "core/Files.h"
#include "core/Names.h"
#include "core/Retirement.h"

namespace {

// Suffix of the free name under which remains are set aside.
const char* const kSetAsideSuffix = " (kept)";

// folder: without its closing backslash, as the deletion that may follow
// lists it, so that the look reaches as deep as the deletion would; relative:
// the folder relative to the title's staging folder ("" or ending in a
// backslash). A folder that cannot be listed, and a link to a folder
// elsewhere, count as holding files: what they hold cannot be told.
bool TreeHoldsFiles(const TString& folder, const TString& relative) {
    char name[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder.CStr(), index, name);
        if (flags == 0)
            return index == 0 && !ListedFolderFound();
        const bool holds = (flags & kEntryFolder) != 0
                               ? ListedEntryIsLink() ||
                                     TreeHoldsFiles(folder + '\\' + name, relative + name + '\\')
                               : !MayDiscardFromRemains((relative + name).CStr());
        if (holds) {
            ListFolder(nullptr, 0, nullptr);  // ends the listing left open
            return true;
        }
    }
}

}  // namespace

bool HoldsUserFiles(const TString& path) {
    bool isFolder = false;
    if (!PathExists(path.CStr(), isFolder))
        return false;
    if (!isFolder)
        return true;
    TString folder = path;
    if (folder.Length() > 0 && folder.CharAt(folder.Length() - 1) == '\\')
        folder = folder.Substring(0, folder.Length() - 1);
    return TreeHoldsFiles(folder, TString(""));
}

TRemainsOutcome ClearStagingRemains(const TString& staging, const TString& name,
                                    TString& setAsidePath) {
    const TString path = staging + name;
    if (!PathExists(path.CStr()))
        return TRemainsOutcome::None;
    if (!HoldsUserFiles(path)) {
        DeleteFolder(staging.CStr(), name.CStr());
        // The disk decides here, not DeleteFolder's result: a folder that is still there goes on
        // to the renaming below.
        if (!PathExists(path.CStr()))
            return TRemainsOutcome::Removed;
    }
    const TString freeName = UniqueName(staging.CStr(), (name + kSetAsideSuffix).CStr());
    const TString freePath = staging + freeName;
    // The name is tested once more, so that the remains are not renamed onto an existing entry.
    if (!PathExists(freePath.CStr()) && RenameFile(path.CStr(), freePath.CStr())) {
        setAsidePath = freePath;
        return TRemainsOutcome::SetAside;
    }
    return TRemainsOutcome::LeftInPlace;
}
