// Names Windows reads as devices and the name of a category's order file:
// recognised in every spelling Windows accepts, and made safe by every name
// rule that turns outside input into a file or folder name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/ReservedNames.h"
#include "core/String.h"

namespace {

// Passes the byte count along with the text, so the rule is asked about exactly the bytes of name;
// an empty name goes in with a count of 0.
bool IsDevice(const std::string& name) {
    return IsDeviceName(name.c_str(), static_cast<int>(name.size()));
}

// Builds 30 names: the four fixed ones and, for each of com and lpt, ten digits (0 included) and
// three superscript bytes. Each is tried in three spellings and eight forms, since a device stays
// one whatever extension, trailing dots and spaces or stream name follows it.
TEST(DeviceNameTest, EveryDeviceInEveryCase) {
    std::vector<std::string> devices = {"con", "prn", "aux", "nul"};
    for (const char* stem : {"com", "lpt"}) {
        for (char digit = '0'; digit <= '9'; ++digit)
            devices.push_back(std::string(stem) + digit);
        for (const char* superscript : {"\xB9", "\xB2", "\xB3"})
            devices.push_back(std::string(stem) + superscript);
    }
    for (const std::string& device : devices) {
        std::string upper = device;
        // Raises only a to z, by plain arithmetic, so digits and the superscript bytes pass
        // through unchanged in any locale.
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // One letter goes back to lower case: con gives CoN, com1 gives CoM1.
        std::string mixed = upper;
        mixed[1] = device[1];
        for (const std::string& spelling : {device, upper, mixed}) {
            SCOPED_TRACE(spelling);
            EXPECT_TRUE(IsDevice(spelling));
            EXPECT_TRUE(IsDevice(spelling + ".txt"));
            EXPECT_TRUE(IsDevice(spelling + ".tar.gz"));
            EXPECT_TRUE(IsDevice(spelling + "."));
            EXPECT_TRUE(IsDevice(spelling + " "));
            EXPECT_TRUE(IsDevice(spelling + ". ."));
            EXPECT_TRUE(IsDevice(spelling + "  .gif"));
            EXPECT_TRUE(IsDevice(spelling + ":stream"));
        }
    }
}

// Near misses: the part before the first dot has to be a whole device name. So com without a
// digit, com10 with two, a leading space and 0xB4, the byte just after the superscript three, all
// fail, and the extension in x.con does not count.
TEST(DeviceNameTest, NamesThatOnlyLookLikeDevices) {
    const char* const names[] = {
        "",      "co",          "com",   "lpt",      "con1",    "conx.txt", "icon", "com10",
        "lpt1x", " con",        "c on",  "_con",     "con_",    "x.con",    "nul_", "com\xB4",
        "com1a", "com\xB9\xB9", "aux-1", "prn2.gif", "console", "null",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsDevice(name));
    }
    // Only the given count is looked at.
    EXPECT_TRUE(IsDeviceName("conx", 3));
    // A null name is answered with false even when the count says 3.
    EXPECT_FALSE(IsDeviceName(nullptr, 3));
}

// The two results can differ because the folder rule also trims and cuts: "con." becomes "_con."
// as a file but "_con" as a folder.
struct NameCase {
    const char* name;
    const char* safeFile;
    const char* safeFolder;
};

TEST(DeviceNameTest, NameRulesPutAnUnderscoreBeforeADevice) {
    const std::string longTail(30, 'x');
    const std::string spacedCon = "con" + std::string(30, ' ') + "x";
    const std::string dottedCon = "con." + longTail;
    const std::string dottedConSafe = "_" + dottedCon;
    // dottedCon has 34 characters, 35 with the underscore. The cut at 28 leaves "_con." and 23 of
    // the 30 x, so the underscore is counted in the limit.
    const std::string dottedConCut = dottedConSafe.substr(0, 28);
    // The last two rows borrow the text of the strings above, which must stay alive and unchanged
    // while the table is used.
    const NameCase cases[] = {
        {"con", "_con", "_con"},
        {"CON.txt", "_CON.txt", "_CON.txt"},
        {"Aux .gif", "_Aux .gif", "_Aux .gif"},
        {"con.", "_con.", "_con"},
        {"nul.tar.gz", "_nul.tar.gz", "_nul.tar.gz"},
        {"com1", "_com1", "_com1"},
        {"LPT9.bmp", "_LPT9.bmp", "_LPT9.bmp"},
        {"com\xB9", "_com\xB9", "_com\xB9"},
        {"Lpt\xB3.txt", "_Lpt\xB3.txt", "_Lpt\xB3.txt"},
        // Trimmed into a device name: the folder rule catches it after trimming.
        {" con ", " con ", "_con"},
        {"\tprn\r\n", "\tprn\r\n", "_prn"},
        // A replaced character ends the device name.
        {"con:x", "con_x", "con_x"},
        {"aux/x", "aux_x", "aux_x"},
        {"con?", "con_", "con_"},
        {"icon", "icon", "icon"},
        {"com10", "com10", "com10"},
        // Cut into a device name: "con" and 25 spaces after the cut at 28.
        {spacedCon.c_str(), spacedCon.c_str(), "_con"},
        // Cut after the underscore went before it: still no device.
        {dottedCon.c_str(), dottedConSafe.c_str(), dottedConCut.c_str()},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.safeFile, SafeFileName(c.name).CStr());
        const TString folder = SafeFolderName(c.name);
        EXPECT_STREQ(c.safeFolder, folder.CStr());
        // Asked of the finished name, so a device that appears only after trimming or cutting
        // cannot slip past the table.
        EXPECT_FALSE(IsDeviceName(folder.CStr(), folder.Length()));
        EXPECT_LE(folder.Length(), kFolderNameLimit);
    }
}

// The expected path starts below the folder of base when url lies in it; otherwise it spells out
// the whole address, scheme and host included.
struct UrlCase {
    const char* base;
    const char* url;
    const char* expected;
};

TEST(DeviceNameTest, MediaPathPutsAnUnderscoreBeforeEachDeviceComponent) {
    const char* base = "xyz://site/games/play.htm";
    const UrlCase cases[] = {
        {base, "xyz://site/games/con.gif", "_con.gif"},
        {base, "xyz://aux.example.com/h2.gif", "xyz__\\_aux.example.com\\h2.gif"},
        {base, "xyz://site/games/NUL/x.gif", "_NUL\\x.gif"},
        {base, "xyz://site/games/a/com1.gif", "a\\_com1.gif"},
        {base, "xyz://site/games/lpt\xB2.htm", "_lpt\xB2.htm"},
        {base, "xyz://site/games/con .gif", "_con .gif"},
        {base, "xyz://site/games/prn./x.gif", "_prn.\\x.gif"},
        {base, "xyz://site/games/con/aux/nul.gif", "_con\\_aux\\_nul.gif"},
        {base, "xyz://site/games/con//x.gif", "con_\\x.gif"},
        {base, "xyz://site/games/icon.gif", "icon.gif"},
        {base, "xyz://site/games/com10.gif", "com10.gif"},
        // No base folder: the whole address is mapped; a scheme named like a
        // device is no device once its colon became "__".
        {"play.htm", "con://x/y.gif", "con__\\x\\y.gif"},
        {"play.htm", "con:/x/y.gif", "con_\\x\\y.gif"},
        {"play.htm", "nul", "_nul"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        const TString path = UrlToMediaPath(c.base, c.url);
        EXPECT_STREQ(c.expected, path.CStr());
        // The containment check refuses device names, as the next test shows, so it confirms the
        // renaming from the other side.
        EXPECT_TRUE(IsContainedRelativePath(path));
    }
}

TEST(DeviceNameTest, RelativePathOfTheEarlierVersionIsCheckedNotChanged) {
    // The earlier version's rule finds files where they lie: a device there
    // is refused by the containment check rather than renamed.
    const TString path = UrlToRelativePath("xyz://site/games/play.htm", "xyz://site/games/con.gif");
    EXPECT_STREQ("con.gif", path.CStr());
    EXPECT_FALSE(IsContainedRelativePath(path));
}

// Only the folder rule steps aside for the order file; the file rule leaves the name as it is.
// Case, surrounding spaces and trailing dots do not make a name different, and the replacement is
// in lower case whatever the input. "metadata.txt #2" comes back unchanged, so applying the rule
// twice is harmless.
TEST(OrderFileNameTest, FolderNamedLikeTheOrderFileIsFiledAsASecondOne) {
    const NameCase cases[] = {
        {"metadata.txt", "metadata.txt", "metadata.txt #2"},
        {"METADATA.TXT", "METADATA.TXT", "metadata.txt #2"},
        {" MetaData.Txt ", " MetaData.Txt ", "metadata.txt #2"},
        {"metadata.txt.", "metadata.txt.", "metadata.txt #2"},
        {"metadata.txt. .", "metadata.txt. .", "metadata.txt #2"},
        {"metadata.txt2", "metadata.txt2", "metadata.txt2"},
        {"metadata", "metadata", "metadata"},
        {"my metadata.txt", "my metadata.txt", "my metadata.txt"},
        {"metadata.txt #2", "metadata.txt #2", "metadata.txt #2"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.safeFile, SafeFileName(c.name).CStr());
        EXPECT_STREQ(c.safeFolder, SafeFolderName(c.name).CStr());
    }
    // The count of 15 covers the 12 characters of the name and the three of " .." after it.
    EXPECT_TRUE(IsOrderFileName("metadata.txt ..", 15));
    EXPECT_FALSE(IsOrderFileName("metadata.tx", 11));
    EXPECT_FALSE(IsOrderFileName(nullptr, 0));
}

TEST(FullFolderPathTest, OnlyFullPathsWithoutDevices) {
    struct FolderCase {
        const char* path;
        bool safe;
    };
    const FolderCase cases[] = {
        {"C:\\Games\\Library\\", true},
        {"c:\\", true},
        {"C:\\Program Files\\Ludobox\\", true},
        {"C:\\Games\\con1\\", true},
        {"C:\\Games\\icon.lib\\", true},
        {"\\\\server\\share\\", true},
        {"\\\\server\\share\\Ludobox\\", true},
        {"", false},
        {"lib\\", false},
        {".\\lib\\", false},
        {"C:lib\\", false},
        {"C:", false},
        {"\\lib\\", false},
        {"C:/Games/", false},
        {"1:\\x\\", false},
        {"\\\\server\\", false},
        {"\\\\server\\share", false},
        {"\\\\\\share\\", false},
        {"\\\\server\\\\", false},
        {"\\\\.\\C:\\lib\\", false},
        {"\\\\?\\C:\\lib\\", false},
        {"\\\\.\\pipe\\lib\\", false},
        {"C:\\Games\\CON\\", false},
        {"C:\\Games\\nul.lib\\", false},
        {"C:\\Games\\Aux .\\", false},
        {"C:\\Games\\COM\xB9\\x\\", false},
        {"\\\\aux\\share\\", false},
        {"\\\\server\\lpt1\\", false},
        {"C:\\Games\\x:y\\", false},
        {"C:\\Games\\lib::$DATA\\", false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.safe, IsSafeFullFolderPath(c.path));
    }
    EXPECT_FALSE(IsSafeFullFolderPath(nullptr));
}

}  // namespace
