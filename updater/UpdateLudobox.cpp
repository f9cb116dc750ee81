#include "updater/UpdateLudobox.h"

#include "core/Files.h"
#include "core/Map.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "updater/DefaultCategories.h"
#include "updater/MovieActionReaders.h"
#include "updater/PositionsAction.h"
#include "updater/UpdateLudoboxTracking.h"

namespace {

const char kLogFileName[] = "UpgradeLog.txt";

// Migrates and files every title, noting what the later steps must keep.
void UpdateTitles(const TString& consoleFolder, TUpdateRecord& record, TProgressCallback callback,
                  std::FILE* log) {
    std::fprintf(log, "Updating Titles:\n");
    TTrackedUpdateAction update(consoleFolder, record);
    update.Walk(callback, log);
}

// Brings each category's order file in line with the registry, then trims
// the default categories.
void PlaceAndTrim(const TUpdateRecord& record, const TString& libraryFolder,
                  TProgressCallback callback, std::FILE* log) {
    TPositionsAction positions;
    AddDefaultCategories(positions.defaultCategories);
    positions.Walk(callback, nullptr);
    if (record.filedComplete)
        TrimDefaultCategories(log, libraryFolder, positions.defaultCategories, record.filedFolders);
}

// On an overlay install the earlier media folder (console + "Content\Zylmedia\")
// is the library's category folder "Zylmedia": when titles were filed there,
// nothing in it may be retired.
void GuardMediaFolderInUse(TUpdateRecord& record, const TString& consoleFolder,
                           const TString& libraryFolder) {
    if (CompareNoCase(consoleFolder.CStr(), libraryFolder.CStr()) != 0)
        return;
    void* value = nullptr;
    if (record.filedFolders.Lookup("zylmedia", value) || !record.filedComplete)
        record.consumed.KeepAll();
}

}  // namespace

void RunContentUpdate(TProgressCallback callback, TRescueStep rescue) {
    TString consoleFolder;
    if (!ReadConsoleFolder(consoleFolder))
        return;
    TString libraryFolder;
    if (!GetLibraryFolder(libraryFolder))
        return;
    MakePath(libraryFolder.CStr());
    std::FILE* log = OpenTextForWrite((libraryFolder + kLogFileName).CStr());
    if (log == nullptr)
        return;

    TUpdateRecord record;
    UpdateTitles(consoleFolder, record, callback, log);
    PlaceAndTrim(record, libraryFolder, callback, log);
    std::fprintf(log, "Done.\n\n");
    GuardMediaFolderInUse(record, consoleFolder, libraryFolder);
    if (rescue != nullptr)
        rescue(log, consoleFolder.CStr(), libraryFolder.CStr(), record.consumed);
    std::fclose(log);
}
