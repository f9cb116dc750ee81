// An overlay install where one of the two records reaches the earlier
// version's folder through an alias that no spelling rule joins: a directory
// link (listed as a junction) or a drive letter pointing at the folder (a
// substituted drive). Only the file system tells that the two paths are one
// folder. Through UpdateLudobox (both records written as given) and through
// DoInstall (the library record from the setup program's install folder), the
// run is an overlay install: the log says so, no file of the user's is lost,
// the titles are filed as in a run with the plain path in both records, and
// nothing is written outside the folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/PathSpellings.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/UnixLinks.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kFolderName[] = "Old Library Folder";
const char kLinkName[] = "Alias";
const char kLogName[] = "UpgradeLog.txt";
const char kOverlayLine[] = "\r\nOverlay Install: No Need To Rescue User Files\r\n";
const char* const kUserFiles[] = {"notes.txt", "saves\\game1.sav", "SaveApp.exe"};

enum class Reach { Plain, Link, Drive };
enum class Entry { UpdateLudobox, DoInstall };

struct AliasCase {
    const char* name;
    Entry entry;
    Reach console;  // how the console record reaches the folder
    Reach library;  // how the library record (or the install folder) reaches it
};

void PrintTo(const AliasCase& aliasCase, std::ostream* out) {
    *out << aliasCase.name;
}

struct AliasRun {
    bool seeded = false;
    std::string log;
    std::map<std::string, uint64_t> files;  // below the folder, the log left out
    std::map<std::string, std::string> userFiles;
    std::set<std::string> rootEntries;  // what the temporary folder holds
};

std::set<std::string> EntriesOf(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.insert(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

bool RunEntry(HMODULE module, Entry entry, const std::string& library) {
    if (entry == Entry::UpdateLudobox) {
        const auto update = reinterpret_cast<LbUpdateLudoboxFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
        if (update == nullptr || !RecordLibraryFolder(library))
            return false;
        update(nullptr);
        return true;
    }
    const auto doInstall = reinterpret_cast<LbDoInstallFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
    if (doInstall == nullptr)
        return false;
    SetupWindow setup{100, 100, 640, 480};
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", library);
    block.AddVariable("%LBVERSION%", "2.0");
    block.SetWindow(setup.Handle());
    doInstall(block.Params());
    return true;
}

// One run over a fresh earlier library in a fresh folder and registry.
AliasRun RunThroughAlias(const AliasCase& c) {
    AliasRun run;
    HMODULE module = LoadLibraryA("LbInstaller.dll");
    if (module == nullptr)
        return run;
    {
        RegistrySandbox sandbox;
        TempFolder temp;
        const std::string root = LongForm(temp.Path());
        const std::string folder = root + kFolderName + "\\";
        const bool written = WriteOverlayLibrary(folder);
        // Made in every run, so that every run leaves the same folder behind.
        DirectoryLink link(root + kLinkName, folder);
        DriveLetter drive(folder);
        const auto reach = [&](Reach how) {
            switch (how) {
                case Reach::Link:
                    return root + kLinkName + "\\";
                case Reach::Drive:
                    return drive.Root();
                case Reach::Plain:
                    break;
            }
            return folder;
        };
        run.seeded = written && link.Made() && drive.Made();
        if (run.seeded) {
            sandbox.SetDefaultValue(kConsoleKey, reach(c.console));
            run.seeded = RunEntry(module, c.entry, reach(c.library));
        }
        if (run.seeded) {
            run.log = temp.ReadBytes(std::string(kFolderName) + "\\" + kLogName);
            run.files = FileHashesBelow(folder);
            run.files.erase(kLogName);
            for (const char* name : kUserFiles)
                run.userFiles[name] = temp.ReadBytes(std::string(kFolderName) + "\\" + name);
            run.rootEntries = EntriesOf(root);
        }
    }
    FreeLibrary(module);
    return run;
}

const AliasRun& PlainRun(Entry entry) {
    static const AliasRun update =
        RunThroughAlias({"", Entry::UpdateLudobox, Reach::Plain, Reach::Plain});
    static const AliasRun install =
        RunThroughAlias({"", Entry::DoInstall, Reach::Plain, Reach::Plain});
    return entry == Entry::UpdateLudobox ? update : install;
}

class AliasOverlayTest : public testing::TestWithParam<AliasCase> {};

TEST_P(AliasOverlayTest, IsAnOverlayInstallThatLosesNothing) {
    const AliasRun& plain = PlainRun(GetParam().entry);
    ASSERT_TRUE(plain.seeded);
    ASSERT_NE(std::string::npos, plain.log.find(kOverlayLine)) << plain.log;
    ASSERT_NE(std::string::npos, plain.log.find("Success - [Sports: Pinball]")) << plain.log;

    const AliasRun run = RunThroughAlias(GetParam());
    ASSERT_TRUE(run.seeded);

    EXPECT_NE(std::string::npos, run.log.find(kOverlayLine)) << run.log;
    EXPECT_EQ(std::string::npos, run.log.find("rescued:")) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("Success - [Sports: Pinball]")) << run.log;
    for (const char* name : kUserFiles) {
        EXPECT_FALSE(run.userFiles.at(name).empty()) << name;
        EXPECT_EQ(plain.userFiles.at(name), run.userFiles.at(name)) << name;
    }
    // Every file, the filed titles' and the user's, as the plain run leaves them.
    EXPECT_EQ(plain.files, run.files);
    // (The earlier version's folder "Content" is the library's content folder.)
    EXPECT_EQ(1u, run.files.count("Content\\Sports\\Pinball\\zylmedia\\pinball\\table.bin"));
    // Nothing beside the folder and its link.
    EXPECT_EQ((std::set<std::string>{kFolderName, kLinkName}), run.rootEntries);
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, AliasOverlayTest,
    testing::Values(
        AliasCase{"UpdateConsoleRecordThroughLink", Entry::UpdateLudobox, Reach::Link,
                  Reach::Plain},
        AliasCase{"UpdateLibraryRecordThroughLink", Entry::UpdateLudobox, Reach::Plain,
                  Reach::Link},
        AliasCase{"UpdateConsoleRecordThroughDrive", Entry::UpdateLudobox, Reach::Drive,
                  Reach::Plain},
        AliasCase{"UpdateLibraryRecordThroughDrive", Entry::UpdateLudobox, Reach::Plain,
                  Reach::Drive},
        AliasCase{"InstallConsoleRecordThroughLink", Entry::DoInstall, Reach::Link, Reach::Plain},
        AliasCase{"InstallFolderThroughLink", Entry::DoInstall, Reach::Plain, Reach::Link},
        AliasCase{"InstallConsoleRecordThroughDrive", Entry::DoInstall, Reach::Drive, Reach::Plain},
        AliasCase{"InstallFolderThroughDrive", Entry::DoInstall, Reach::Plain, Reach::Drive}),
    [](const testing::TestParamInfo<AliasCase>& info) { return std::string(info.param.name); });

}  // namespace
