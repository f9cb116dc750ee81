#include "updater/UpdateContext.h"

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/ProductRecords.h"
#include "core/Vocabulary.h"

namespace {

TString SubFolder(const TString& folder, Vocab name) {
    return folder + Word(name) + '\\';
}

}  // namespace

bool ReadUpdateContext(TUpdateContext& context) {
    if (!GetLibraryFolder(context.libraryFolder))
        return false;
    context.stagingFolder = SubFolder(context.libraryFolder, Vocab::staging);
    context.contentFolder = SubFolder(context.libraryFolder, Vocab::content);
    TString consoleFolder;
    if (!ReadConsoleFolder(consoleFolder))
        return false;
    MakePath(context.libraryFolder.CStr());
    SettleConsoleFolder(context, consoleFolder);
    return true;
}

void SettleConsoleFolder(TUpdateContext& context, const TString& consoleFolder) {
    // The two records may spell one folder two ways.
    if (!ResolveFolderPath(consoleFolder.CStr(), context.consoleFolder))
        context.consoleFolder = consoleFolder;
    context.earlierMediaFolder =
        SubFolder(SubFolder(context.consoleFolder, Vocab::content), Vocab::zylmedia);
    if (!ResolveFolderPath(context.earlierMediaFolder.CStr(), context.earlierMediaOnDisk))
        context.earlierMediaOnDisk = context.earlierMediaFolder;
    // One folder by its identity too (a junction, a directory link, another
    // drive letter), and, where that cannot be told, perhaps one: nothing of
    // it is then moved onto itself or deleted for a copy of itself.
    context.overlay = MayBeSameFolder(context.consoleFolder.CStr(), context.libraryFolder.CStr());
}
