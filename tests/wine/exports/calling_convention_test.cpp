// The binary interfaces' calling convention, checked on the built DLLs. Every
// export is called from assembly that measures the stack pointer, so an export
// that does not remove its own arguments fails here instead of passing by
// luck; the host's services and the progress callback are real functions with
// the standard Windows convention that record the stack position they are
// called at, which must not drift between the calls of one loop of the module.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "ludobox/LbSave.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// Calls the exports of LbInstaller.dll and LbSave.dll through CallAndMeasureStack and expects a
// stack drift of zero after each measured call. LoadedModule keeps a DLL loaded for its own
// lifetime and gives null for an export when the load failed, so a test can assert on the pointer
// before calling it. Arguments travel as machine words made by AsWord. The installer's callback
// leaves its marks in a global vector, while the save services reach their RecordingPlayer through
// the context they are handed. The marks are compared only after the measured call has returned.
class LoadedModule {
public:
    explicit LoadedModule(const char* name) : module_(LoadLibraryA(name)) {}
    ~LoadedModule() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    const void* Export(const char* name) const {
        return module_ == nullptr ? nullptr
                                  : reinterpret_cast<const void*>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_;
};

std::uintptr_t AsWord(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// --- LbInstaller ----------------------------------------------------------

std::vector<std::uintptr_t> gCallbackMarks;

// The callback receives a text and no context, so its marks go to a global, which a test has to
// clear before the call it measures.
void LUDOBOX_STDCALL RecordingCallback(const char* /*text*/) {
    gCallbackMarks.push_back(LB_CALLER_STACK_MARK());
}

class InstallerConventionTest : public testing::Test {
protected:
    RegistrySandbox registry_;
    TempFolder folder_;
    // Declared last and so destroyed first: the DLL is unloaded while the scratch registry and
    // folder still exist.
    LoadedModule installer_{"LbInstaller.dll"};
};

TEST_F(InstallerConventionTest, DoInstallAndDoUninstallRemoveTheirArgument) {
    SetupBlock block(64, 512);
    block.SetRunFlag(0);
    std::uintptr_t arguments[] = {AsWord(block.Params())};
    for (const char* name : {"DoInstall", "DoUninstall"}) {
        const void* function = installer_.Export(name);
        ASSERT_NE(function, nullptr) << name;
        StackMeasuredCall call = CallAndMeasureStack(function, arguments, 1);
        EXPECT_EQ(call.stackDrift, 0) << name;
        EXPECT_EQ(static_cast<std::int32_t>(call.result), 0) << name;
    }
}

TEST_F(InstallerConventionTest, UpdateLudoboxRemovesItsArgumentAndCallsBackAlike) {
    EarlierLibrary earlier(folder_.PathOf("Console\\"));
    earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .Title("Darts", "xyz://site/games/darts.vng");
    earlier.Category("Puzzles")
        .Title("Maze", "xyz://site/games/maze.vng")
        .Title("Blocks", "xyz://site/games/blocks.vng");
    ASSERT_TRUE(earlier.Write());
    registry_.SetDefaultValue("Software\\Orvenna\\ludoboxdirectory", folder_.PathOf("Library\\"));

    const void* update = installer_.Export("UpdateLudobox");
    ASSERT_NE(update, nullptr);
    gCallbackMarks.clear();
    std::uintptr_t arguments[] = {AsWord(reinterpret_cast<const void*>(&RecordingCallback))};
    StackMeasuredCall call = CallAndMeasureStack(update, arguments, 1);

    EXPECT_EQ(call.stackDrift, 0);
    // Two categories of two titles each make 2 x 2 = 4 calls. The count is asserted first because
    // the loop below would pass without comparing anything if no callback came.
    ASSERT_EQ(gCallbackMarks.size(), 4u);
    for (std::uintptr_t mark : gCallbackMarks) {
        EXPECT_EQ(mark, gCallbackMarks.front()) << "the callback's stack moved between titles";
    }
}

// --- LbSave ---------------------------------------------------------------

// A player with three movies and three further resources, all savable.
struct RecordingPlayer {
    std::vector<std::uintptr_t> movieUrlMarks;
    std::vector<std::uintptr_t> resourceUrlMarks;
    std::vector<std::uintptr_t> writeMarks;
    LbHostContext seenContext = 0;
    bool contextAlwaysSame = true;

    // Compares each context with the one before it, where 0 stands for none seen yet. The flag is
    // never set back to true, so a single mismatch lasts until the test reads it.
    void See(LbHostContext context) {
        if (seenContext != 0 && context != seenContext) {
            contextAlwaysSame = false;
        }
        seenContext = context;
    }
};

RecordingPlayer* Player(LbHostContext context) {
    return reinterpret_cast<RecordingPlayer*>(context);
}

// Cuts a text that is too long and still ends it with a null: a size of 5 leaves "xyz:" of a page
// URL.
void CopyText(char* buffer, std::int32_t size, const std::string& text) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
}

std::int32_t LUDOBOX_STDCALL PageUrl(LbHostContext context, char* buffer, std::int32_t size) {
    Player(context)->See(context);
    CopyText(buffer, size, "xyz://site/games/index.htm");
    return 1;
}

std::int32_t LUDOBOX_STDCALL Parameters(LbHostContext context, char* buffer, std::int32_t size) {
    Player(context)->See(context);
    // The pieces must stay separate literals: joined into one, "\0320" would be read as the octal
    // escape \032 followed by "0". The list takes 6 + 4 + 1 bytes, and the literal's own
    // terminator makes it 12.
    static const char kList[] =
        "width\0"
        "320\0"
        "\0";
    // Copies the smaller of the buffer and the 12 bytes, since the list holds nulls inside and a
    // string copy would stop after "width".
    std::memcpy(buffer, kList,
                size < static_cast<std::int32_t>(sizeof kList) ? size : sizeof kList);
    return 1;
}

std::int32_t LUDOBOX_STDCALL WriteIcon(LbHostContext context, const char* path) {
    Player(context)->See(context);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fputs("BM", file);
    std::fclose(file);
    return 1;
}

std::int32_t LUDOBOX_STDCALL WriteUrlToFile(LbHostContext context, const char* url,
                                            const char* path) {
    Player(context)->See(context);
    // Marked before the file is opened, so the test counts calls and not files written.
    Player(context)->writeMarks.push_back(LB_CALLER_STACK_MARK());
    FILE* file = std::fopen(path, "wb");
    if (file != nullptr) {
        std::fputs(url, file);
        std::fclose(file);
    }
    return 1;
}

std::int32_t LUDOBOX_STDCALL ResourceUrlCount(LbHostContext context) {
    Player(context)->See(context);
    return 3;
}

std::int32_t LUDOBOX_STDCALL ResourceUrl(LbHostContext context, std::int32_t index, char* buffer,
                                         std::int32_t size) {
    Player(context)->See(context);
    Player(context)->resourceUrlMarks.push_back(LB_CALLER_STACK_MARK());
    CopyText(buffer, size, "xyz://site/games/res" + std::to_string(index) + ".gif");
    return 1;
}

std::int32_t LUDOBOX_STDCALL EndUrlLists(LbHostContext context) {
    Player(context)->See(context);
    return 1;
}

std::int32_t LUDOBOX_STDCALL MovieUrlCount(LbHostContext context) {
    Player(context)->See(context);
    return 3;
}

std::int32_t LUDOBOX_STDCALL MovieUrl(LbHostContext context, std::int32_t index, char* buffer,
                                      std::int32_t size) {
    Player(context)->See(context);
    Player(context)->movieUrlMarks.push_back(LB_CALLER_STACK_MARK());
    CopyText(buffer, size, "xyz://site/games/movie" + std::to_string(index) + ".vng");
    return 1;
}

// Compares the marks from fromCall on with the mark at fromCall. Earlier calls are left out
// because they come from other places in the module, where the stack may rightly stand at another
// depth. At least two marks must remain, so a fromCall of 2 needs four marks or more; otherwise
// nothing would be compared.
void ExpectNoDrift(const std::vector<std::uintptr_t>& marks, std::size_t fromCall,
                   const char* what) {
    ASSERT_GT(marks.size(), fromCall + 1) << what;
    for (std::size_t i = fromCall; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i], marks[fromCall]) << what << ": the stack moved at call " << i;
    }
}

TEST(SaveConventionTest, SaveEntryRemovesItsArgumentsAndCallsTheServicesAlike) {
    RegistrySandbox registry;
    TempFolder library;
    registry.SetDefaultValue("Software\\Orvenna\\ludoboxdirectory", library.Path());
    library.MakeSubfolder("staging");
    // The save application: a stand-in that only records its command line.
    ASSERT_TRUE(CopyFileA("saveapp_standin.exe", library.PathOf("SaveApp.exe").c_str(), FALSE));

    LoadedModule save("LbSave.dll");
    const void* getFuncs = save.Export("GetSaveModuleFuncs");
    ASSERT_NE(getFuncs, nullptr);
    StackMeasuredCall tableCall = CallAndMeasureStack(getFuncs, nullptr, 0);
    EXPECT_EQ(tableCall.stackDrift, 0);
    // The table leads to code inside the DLL, so save has to stay in scope until table->save has
    // returned.
    auto* table = reinterpret_cast<const SaveModuleFuncs*>(tableCall.result);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->save, nullptr);

    SaveHostFuncs host = {};
    host.GetPageUrl = PageUrl;
    host.GetParameters = Parameters;
    host.WriteIcon = WriteIcon;
    host.WriteUrlToFile = WriteUrlToFile;
    host.GetResourceUrlCount = ResourceUrlCount;
    host.GetResourceUrl = ResourceUrl;
    host.EndUrlLists = EndUrlLists;
    host.GetMovieUrlCount = MovieUrlCount;
    host.GetMovieUrl = MovieUrl;
    RecordingPlayer player;
    // The second word comes back to each service as its context, which Player turns into this
    // object again.
    std::uintptr_t arguments[] = {AsWord(&host), AsWord(&player)};
    StackMeasuredCall saveCall =
        CallAndMeasureStack(reinterpret_cast<const void*>(table->save), arguments, 2);

    EXPECT_EQ(saveCall.stackDrift, 0);
    EXPECT_TRUE(player.contextAlwaysSame);
    // Movie URL 0 is asked twice before the loop over all movie URLs begins.
    ExpectNoDrift(player.movieUrlMarks, 2, "GetMovieUrl");
    ExpectNoDrift(player.resourceUrlMarks, 0, "GetResourceUrl");
    // Three movies and three resources make 6; the icon goes through WriteIcon, which leaves no
    // mark.
    EXPECT_EQ(player.writeMarks.size(), 6u);
}

}  // namespace
