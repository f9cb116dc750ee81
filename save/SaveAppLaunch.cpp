/*
 * Builds the save application's path, checks that something is there and starts it; a failure at
 * either step ends in the same error box.
 */
#include "save/SaveAppLaunch.h"

#include <cstdio>

#include "core/Files.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "save/ErrorBox.h"
#include "save/MessageTexts.h"

namespace {

const char kSaveAppName[] = "SaveApp";
const char kProgramExtension[] = ".exe";

}  // namespace

bool FindSaveApp(char* path) {
    TString libraryFolder;
    GetLibraryFolder(libraryFolder);
    const char* folder = libraryFolder.IsValid() ? libraryFolder.CStr() : "";
    const int length =
        std::snprintf(path, kPathBufferSize, "%s%s%s", folder, kSaveAppName, kProgramExtension);
    // A result equal to the buffer size means the path was cut, so it is emptied rather than left
    // pointing somewhere else.
    if (length < 0 || length >= kPathBufferSize) {
        path[0] = '\0';
        return false;
    }
    return PathExists(path);
}

bool LaunchSaveApp() {
    char path[kPathBufferSize];
    if (FindSaveApp(path) && SpawnSaveApp(path))
        return true;
    ShowError(GetText(Word(Vocab::remotesavenotenoughmemorytext)));
    return false;
}
