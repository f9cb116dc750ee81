// The reference player host. It plays the browser player towards LbSave.dll
// without a browser: it loads the module, asks for its table, and calls the
// save entry with its own nine services, serving the title that a manifest
// describes (hosts/player/Manifest.h). Afterwards it prints what the save
// staged: the new title folder, its files and its metadata.txt.
//
//   player_host [--library DIR] [--manifest FILE] [--dll PATH]
//
// --library records DIR (a backslash is added when missing) as the library
// folder: the default value of the key "Software\Orvenna\ludoboxdirectory"
// under HKEY_CURRENT_USER. Without it the record is read as it stands. The manifest
// defaults to the sample title next to the program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "hosts/player/Manifest.h"
#include "hosts/player/PlayerServices.h"
#include "hosts/player/StagedTitles.h"
#include "ludobox/LbSave.h"

namespace {

const char kLibraryRecordPath[] = "Software\\Orvenna\\ludoboxdirectory";

struct Options {
    std::string dll = "LbSave.dll";
    std::string manifest = "player_sample\\pinball.manifest";
    std::string library;
};

int Usage() {
    std::fprintf(stderr, "usage: player_host [--library DIR] [--manifest FILE] [--dll PATH]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return false;
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--library") {
            options.library = value;
        } else if (option == "--manifest") {
            options.manifest = value;
        } else if (option == "--dll") {
            options.dll = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    return folder;
}

bool WriteLibraryRecord(const std::string& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kLibraryRecordPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG status =
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::string ReadLibraryRecord() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kLibraryRecordPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::string();
    }
    char text[MAX_PATH] = {};
    DWORD size = sizeof text - 1;
    const LONG status =
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(text) : std::string();
}

SaveModuleFuncs* ModuleTable(HMODULE module) {
    auto getFuncs = reinterpret_cast<LbGetSaveModuleFuncsFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetSaveModuleFuncs")));
    if (getFuncs == nullptr) {
        std::fprintf(stderr, "player_host: the module does not export GetSaveModuleFuncs\n");
        return nullptr;
    }
    SaveModuleFuncs* table = getFuncs();
    if (table == nullptr || table->size != sizeof(SaveModuleFuncs) || table->save == nullptr) {
        std::fprintf(stderr, "player_host: the module's table is not usable\n");
        return nullptr;
    }
    std::printf("player_host: module table: size %u, version %u\n",
                static_cast<unsigned>(table->size), static_cast<unsigned>(table->version));
    return table;
}

int Save(HMODULE module, const TitleManifest& manifest) {
    SaveModuleFuncs* table = ModuleTable(module);
    if (table == nullptr)
        return 1;
    const std::string library = ReadLibraryRecord();
    std::printf("player_host: library folder: %s\n", library.empty() ? "(none)" : library.c_str());
    const std::set<std::string> before = StagedFolderNames(library);
    PlayerSession session(manifest);
    std::printf("player_host: save entry\n");
    std::fflush(stdout);
    table->save(session.Services(), session.Context());
    std::printf("player_host: save entry returned (%d files written)\n", session.FilesWritten());
    if (PrintNewTitles(library, before, StagedFolderNames(library)) == 0) {
        std::printf("player_host: nothing was staged\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    TitleManifest manifest;
    std::string error;
    if (!ReadManifest(options.manifest, manifest, error)) {
        std::fprintf(stderr, "player_host: %s\n", error.c_str());
        return 1;
    }
    if (!options.library.empty() && !WriteLibraryRecord(WithBackslash(options.library))) {
        std::fprintf(stderr, "player_host: cannot record the library folder\n");
        return 1;
    }
    HMODULE module = LoadLibraryA(options.dll.c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "player_host: cannot load %s\n", options.dll.c_str());
        return 1;
    }
    const int status = Save(module, manifest);
    FreeLibrary(module);
    return status;
}
