// An overlay install through DoInstall: the library is installed into the
// earlier version's own folder, and the console record and the setup
// program's install folder name that folder in two different ways. However
// they are spelled, the install is an overlay install, no file of the user's
// is lost, and the result is the one of the plain spelling.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/PathSpellings.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kFolderName[] = "Old Library Folder";
const char kLogName[] = "UpgradeLog.txt";
const char kOverlayLine[] = "\r\nOverlay Install: No Need To Rescue User Files\r\n";

enum class Spelling { Plain, Short, TrailingDot, DoubledSeparator, DotDot, LetterCase };

// The folder root + "Old Library Folder\" as the spelling writes it.
std::string Spell(Spelling spelling, const std::string& root) {
    const std::string plain = root + kFolderName + "\\";
    switch (spelling) {
        case Spelling::Plain:
            return plain;
        case Spelling::Short:
            return ShortForm(plain);
        case Spelling::TrailingDot:
            return plain + ".\\";
        case Spelling::DoubledSeparator:
            return plain + "\\";
        case Spelling::DotDot:
            return root + "x\\..\\" + kFolderName + "\\";
        case Spelling::LetterCase:
            return root + UpperCaseAscii(kFolderName) + "\\";
    }
    return plain;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

struct OverlayRun {
    bool seeded = false;
    std::string consoleRecord;  // as the earlier version spelled it
    std::string maindir;        // as the setup program spelled it
    EndState state;             // the log left out
    std::string log;            // the folder's path as "<root>\"
    std::map<std::string, std::string> userFiles;
};

// One install over a fresh earlier library in a fresh folder and registry.
OverlayRun RunOverlayInstall(Spelling console, Spelling maindir) {
    OverlayRun run;
    HMODULE module = LoadLibraryA("LbInstaller.dll");
    if (module == nullptr)
        return run;
    const auto doInstall = reinterpret_cast<LbDoInstallFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
    {
        RegistrySandbox sandbox;
        TempFolder temp;
        SetupWindow setup{100, 100, 640, 480};
        const std::string root = LongForm(temp.Path());
        const std::string folder = Spell(Spelling::Plain, root);
        const bool written = WriteOverlayLibrary(folder);
        // Spelled once the folder exists: its short form is made with it.
        run.consoleRecord = Spell(console, root);
        run.maindir = Spell(maindir, root);
        run.seeded =
            doInstall != nullptr && written && !run.consoleRecord.empty() && !run.maindir.empty();
        if (run.seeded) {
            sandbox.SetDefaultValue(kConsoleKey, run.consoleRecord);
            SetupBlock block(64, 512);
            block.AddVariable("%MAINDIR%", run.maindir);
            block.AddVariable("%LBVERSION%", "2.0");
            block.SetWindow(setup.Handle());
            doInstall(block.Params());
            run.state = ReadEndState(root, std::string(kFolderName) + "\\" + kLogName);
            run.log = ReplaceAll(temp.ReadBytes(std::string(kFolderName) + "\\" + kLogName), root,
                                 "<root>\\");
            for (const char* name : {"notes.txt", "saves\\game1.sav", "SaveApp.exe"})
                run.userFiles[name] = temp.ReadBytes(std::string(kFolderName) + "\\" + name);
        }
    }
    FreeLibrary(module);
    return run;
}

const OverlayRun& PlainRun() {
    static const OverlayRun plain = RunOverlayInstall(Spelling::Plain, Spelling::Plain);
    return plain;
}

struct SpellingCase {
    const char* name;
    Spelling console;
    Spelling maindir;
};

void PrintTo(const SpellingCase& spellingCase, std::ostream* out) {
    *out << spellingCase.name;
}

class OverlayInstallTest : public testing::TestWithParam<SpellingCase> {};

TEST_P(OverlayInstallTest, IsAnOverlayInstallThatLosesNothing) {
    const OverlayRun& plain = PlainRun();
    ASSERT_TRUE(plain.seeded);
    ASSERT_NE(std::string::npos, plain.log.find(kOverlayLine)) << plain.log;

    const OverlayRun run = RunOverlayInstall(GetParam().console, GetParam().maindir);
    ASSERT_TRUE(run.seeded);
    SCOPED_TRACE("console record " + run.consoleRecord + ", MAINDIR " + run.maindir);

    EXPECT_NE(std::string::npos, run.log.find(kOverlayLine)) << run.log;
    EXPECT_EQ(std::string::npos, run.log.find("rescued:")) << run.log;
    for (const auto& file : plain.userFiles) {
        EXPECT_FALSE(file.second.empty()) << file.first;
        EXPECT_EQ(file.second, run.userFiles.at(file.first)) << file.first;
    }
    EXPECT_EQ(plain.log, run.log);
    EXPECT_EQ("", EndStateDifferences(plain.state, run.state, 20, "plain", "spelled"));
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OverlayInstallTest,
    testing::Values(
        SpellingCase{"ShortInstallFolder", Spelling::Plain, Spelling::Short},
        SpellingCase{"ShortConsoleRecord", Spelling::Short, Spelling::Plain},
        SpellingCase{"TrailingDotInstallFolder", Spelling::Plain, Spelling::TrailingDot},
        SpellingCase{"TrailingDotConsoleRecord", Spelling::TrailingDot, Spelling::Plain},
        SpellingCase{"DoubledSeparatorInstallFolder", Spelling::Plain, Spelling::DoubledSeparator},
        SpellingCase{"DoubledSeparatorConsoleRecord", Spelling::DoubledSeparator, Spelling::Plain},
        SpellingCase{"DotDotInstallFolder", Spelling::Plain, Spelling::DotDot},
        SpellingCase{"DotDotConsoleRecord", Spelling::DotDot, Spelling::Plain},
        SpellingCase{"LetterCaseConsoleRecord", Spelling::LetterCase, Spelling::Plain}),
    [](const testing::TestParamInfo<SpellingCase>& info) { return std::string(info.param.name); });

}  // namespace
