// DoUninstall of the built LbInstaller.dll: it forgets the two install records
// and nothing else, whatever block it is given.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/RegistrySandbox.h"

namespace {

// Seeds a folder record and a version record in a scratch registry, calls DoUninstall and checks
// that both keys are gone while their parent and neighbours remain. The fixture loads the DLL as
// it is constructed, and SetUp then finds the export and writes the records, so each test starts
// with both present. The calls differ in the block they pass and in what lies around or below the
// records.
const char kFolderRecord[] = "Software\\Orvenna\\ludoboxdirectory";
const char kVersionRecord[] = "Software\\Orvenna\\ludoboxversion";

class DoUninstallTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(module_, nullptr) << "LbInstaller.dll is not next to the test";
        doUninstall_ = reinterpret_cast<LbDoUninstallFunction>(
            reinterpret_cast<void*>(GetProcAddress(module_, "DoUninstall")));
        ASSERT_NE(doUninstall_, nullptr);
        registry_.SetDefaultValue(kFolderRecord, "C:\\Games\\Library\\");
        registry_.SetDefaultValue(kVersionRecord, "1.0");
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed on a null module, hence the check.
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    RegistrySandbox registry_;
    HMODULE module_ = LoadLibraryA("LbInstaller.dll");
    LbDoUninstallFunction doUninstall_ = nullptr;
};

TEST_F(DoUninstallTest, ForgetsBothRecordsAndKeepsTheRest) {
    registry_.SetDefaultValue("Software\\Orvenna\\other", "stays");
    registry_.SetDefaultValue("Software\\Tessarine\\LudoBox\\content", "stays");
    // The console record belongs to the earlier version, so its value is compared below and not
    // just its presence.
    registry_.SetDefaultValue("Software\\Tessarine\\Vantor\\location\\Console", "C:\\Old\\");
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", "C:\\Elsewhere");

    EXPECT_EQ(doUninstall_(block.Params()), 0);

    EXPECT_FALSE(registry_.KeyExists(kFolderRecord));
    EXPECT_FALSE(registry_.KeyExists(kVersionRecord));
    EXPECT_TRUE(registry_.KeyExists("Software\\Orvenna"));
    std::string text;
    EXPECT_TRUE(registry_.DefaultValue("Software\\Orvenna\\other", text));
    EXPECT_TRUE(registry_.KeyExists("Software\\Tessarine\\LudoBox\\content"));
    EXPECT_TRUE(registry_.DefaultValue("Software\\Tessarine\\Vantor\\location\\Console", text));
    EXPECT_EQ(text, "C:\\Old\\");
}

TEST_F(DoUninstallTest, ReadsNoBlockAndDeletesRecordsWithTheirSubkeys) {
    // RegDeleteKey refuses a key that still has subkeys, so a record with two levels below it
    // shows that the whole tree is removed.
    registry_.SetDefaultValue(std::string(kFolderRecord) + "\\below\\deeper", "x");

    EXPECT_EQ(doUninstall_(nullptr), 0);

    EXPECT_FALSE(registry_.KeyExists(kFolderRecord));
    EXPECT_FALSE(registry_.KeyExists(kVersionRecord));
    EXPECT_TRUE(registry_.KeyExists("Software\\Orvenna"));
}

TEST_F(DoUninstallTest, RunsTwiceWithoutRecords) {
    EXPECT_EQ(doUninstall_(nullptr), 0);
    // The first call removes the records written by SetUp; this second one is the call that finds
    // none and must still return 0.
    EXPECT_EQ(doUninstall_(nullptr), 0);
    EXPECT_FALSE(registry_.KeyExists(kFolderRecord));
    EXPECT_TRUE(registry_.KeyExists("Software\\Orvenna"));
}

}  // namespace
