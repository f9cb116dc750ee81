// TRegKey and TSubKeyCursor against the real registry, redirected into a
// sandbox for each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Allocation.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "tests/wine/support/RegistrySandbox.h"

namespace {

// TRegKey() creates this key, so a test asserting that it is absent catches any operation that
// opens the default key as a side effect.
const char kPlayerKeyPath[] = "Software\\Tessarine\\Vantor 8";
// TRegKey(kWalkedPath) makes the key when it is absent, which is why several tests use it without
// calling sandbox.MakeKey first.
const char kWalkedPath[] = "Software\\LbTest\\Walked";
// This path and kWalkedName together must spell kWalkedPath: tests read the same value once
// through the key itself and once through its parent.
const char kWalkedParentPath[] = "Software\\LbTest";
const char kWalkedName[] = "Walked";

class RegKeyTest : public testing::Test {
protected:
    // Every name the cursor yields, in order, until it reports false.
    static std::vector<std::string> WalkNames(const TRegKey& key) {
        std::vector<std::string> names;
        TSubKeyCursor cursor(key);
        TString name;
        while (cursor.NextName(name))
            names.push_back(name.CStr());
        return names;
    }

    // A name may hold a backslash: "x\\a" makes both x and the key a below it.
    void MakeSubKeys(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            sandbox.MakeKey(std::string(kWalkedPath) + "\\" + name);
    }

    RegistrySandbox sandbox;
};

std::vector<std::string> Reversed(std::vector<std::string> names) {
    return std::vector<std::string>(names.rbegin(), names.rend());
}

// The expected order comes from the sandbox's own enumeration, so the test does not depend on how
// the registry sorts mixed letter case. The size check keeps two empty lists from passing as
// equal.
TEST_F(RegKeyTest, CursorWalksFromTheLastIndexDown) {
    MakeSubKeys({"c", "a", "B2", "b", "ABC"});
    const std::vector<std::string> enumerated = sandbox.SubKeyNames(kWalkedPath);
    ASSERT_EQ(5u, enumerated.size());
    EXPECT_EQ(Reversed(enumerated), WalkNames(TRegKey(kWalkedPath)));
}

// Deleting a subkey moves the later ones down one index. Walking down from the last index is
// immune: with a, b, c, d, deleting d at index 3 leaves a to c at 0 to 2. Walking up, deleting a
// would move b to index 0, and index 1 would then give c, skipping b.
TEST_F(RegKeyTest, DeletingEachYieldedKeyEmptiesTheWalkedKey) {
    MakeSubKeys({"a", "b", "c", "d"});
    // The child makes b a key that RegDeleteKey refuses to remove directly, so DeleteSubKey has to
    // empty it first.
    sandbox.MakeKey(std::string(kWalkedPath) + "\\b\\inner");
    TRegKey walked(kWalkedPath);
    TSubKeyCursor cursor(walked);
    TString name;
    int visited = 0;
    while (cursor.NextName(name)) {
        walked.DeleteSubKey(name);
        ++visited;
    }
    EXPECT_EQ(4, visited);
    EXPECT_TRUE(sandbox.SubKeyNames(kWalkedPath).empty());
}

TEST_F(RegKeyTest, WalkVisitsNoMoreKeysThanItStartedWith) {
    MakeSubKeys({"a", "b"});
    TRegKey walked(kWalkedPath);
    TSubKeyCursor cursor(walked);
    // The cursor has already fixed its count at two when c appears. The test checks how many names
    // come out, not which, because a key added during a walk can shift the indices.
    walked.CreateSubKey("c");
    TString name;
    int visited = 0;
    while (cursor.NextName(name))
        ++visited;
    EXPECT_EQ(2, visited);
}

// The names are listed in sorted order, so reversing the list gives the cursor's order. The
// longest needs a buffer of 256 bytes, 255 characters and the NUL.
TEST_F(RegKeyTest, NamesOfEveryLengthTheRegistryAllowsAreYielded) {
    // 255 characters is the registry's longest key name.
    const std::vector<std::string> names = {"a",
                                            std::string(31, 'b'),
                                            std::string(32, 'c'),
                                            std::string(200, 'd'),
                                            std::string(255, 'e'),
                                            "z"};
    MakeSubKeys(names);
    EXPECT_EQ(Reversed(names), WalkNames(TRegKey(kWalkedPath)));
}

TEST_F(RegKeyTest, DeleteSubKeyRemovesATreeWithTheLongestNames) {
    // Three nested names of 255 characters make a path of more than 765, far beyond MAX_PATH, so a
    // deletion that built whole paths in a buffer of that size would fail here. The short and the
    // 40-character siblings sort before and after the long one, so the walk meets different
    // lengths at one level.
    const std::string longest(255, 'm');
    const std::string tree = std::string(kWalkedPath) + "\\" + longest;
    sandbox.MakeKey(tree + "\\" + longest + "\\" + longest);
    sandbox.MakeKey(tree + "\\a");
    sandbox.MakeKey(tree + "\\" + std::string(40, 'z'));
    TRegKey(kWalkedPath).DeleteSubKey(longest.c_str());
    EXPECT_TRUE(sandbox.KeyExists(kWalkedPath));
    EXPECT_FALSE(sandbox.KeyExists(tree));
}

// Each subkey holds a different value, so the text read back tells which one was opened. "second"
// sorts after "first" and therefore comes out first. The same key object is passed each time, and
// NextKey must replace what it held.
TEST_F(RegKeyTest, NextKeyOpensEachSubKey) {
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\first", "one");
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\second", "two");
    // The braces matter: with parentheses this line would declare a function taking a TRegKey
    // parameter named kWalkedPath. The temporary key is gone after this statement, so the cursor
    // cannot depend on that object staying alive.
    TSubKeyCursor cursor{TRegKey(kWalkedPath)};
    TRegKey key;
    TString value;
    ASSERT_TRUE(cursor.NextKey(key));
    ASSERT_TRUE(key.ReadValue(value));
    EXPECT_EQ(value, "two");
    ASSERT_TRUE(cursor.NextKey(key));
    ASSERT_TRUE(key.ReadValue(value));
    EXPECT_EQ(value, "one");
    EXPECT_FALSE(cursor.NextKey(key));
}

TEST_F(RegKeyTest, ABorrowingCursorWalksThroughTheKeyAndLeavesItOpen) {
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\first", "one");
    sandbox.MakeKey(std::string(kWalkedPath) + "\\second");
    TRegKey walked(kWalkedPath);
    std::vector<std::string> names;
    {
        TSubKeyCursor cursor(walked, TSubKeyCursor::BorrowWalked());
        TString name;
        while (cursor.NextName(name))
            names.push_back(name.CStr());
        // Let go of as a key, as assignment and reopening do: the handle is
        // forgotten, and one taken after that is the cursor's own.
        TRegKey& asKey = cursor;
        asKey.Close();
        EXPECT_TRUE(cursor.IsClosed());
        cursor.ReopenAsSubKey(walked, "first");
        EXPECT_FALSE(cursor.IsClosed());
    }
    EXPECT_EQ(Reversed(sandbox.SubKeyNames(kWalkedPath)), names);
    // The walked key's own handle outlives the cursor, and no player key was made.
    EXPECT_EQ(walked.ReadSubKeyText("first"), "one");
    EXPECT_FALSE(sandbox.KeyExists(kPlayerKeyPath));
}

TEST_F(RegKeyTest, AKeyTakenOverIsTheSameKeyAndTheOneItCameFromIsClosed) {
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\first", "one");
    TRegKey first(kWalkedPath);
    TRegKey second(std::move(first));
    EXPECT_TRUE(first.IsClosed());  // NOLINT(bugprone-use-after-move): the state asked for
    EXPECT_EQ(second.ReadSubKeyText("first"), "one");
    TRegKey third(kWalkedParentPath);
    third = std::move(second);
    EXPECT_TRUE(second.IsClosed());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(third.ReadSubKeyText("first"), "one");
}

TEST_F(RegKeyTest, CursorCreatesThePlayerKey) {
    ASSERT_FALSE(sandbox.KeyExists(kPlayerKeyPath));
    // Even over a closed key, the cursor's one-argument constructor makes the player key. The
    // constructor that takes a subkey name does not, as a later test checks.
    TSubKeyCursor cursor{TRegKey(nullptr)};
    EXPECT_TRUE(sandbox.KeyExists(kPlayerKeyPath));
    TString name;
    EXPECT_FALSE(cursor.NextName(name));
}

TEST_F(RegKeyTest, DeleteSubKeyRemovesAThreeLevelTree) {
    const std::string tree = std::string(kWalkedPath) + "\\tree";
    sandbox.SetDefaultValue(tree + "\\a\\b\\c", "deep");
    sandbox.SetDefaultValue(tree + "\\a\\d", "middle");
    sandbox.MakeKey(tree + "\\e");
    sandbox.MakeKey(std::string(kWalkedPath) + "\\sibling");
    TRegKey(kWalkedPath).DeleteSubKey("tree");
    EXPECT_FALSE(sandbox.KeyExists(tree));
    EXPECT_TRUE(sandbox.KeyExists(std::string(kWalkedPath) + "\\sibling"));
}

// The registry API takes an empty subkey name to mean the key itself, so a deletion that went
// ahead with "" would walk the parent and remove its subkeys.
TEST_F(RegKeyTest, DeleteSubKeyOfAnEmptyNameKeepsTheKey) {
    MakeSubKeys({"a"});
    TRegKey(kWalkedPath).DeleteSubKey("");
    EXPECT_TRUE(sandbox.KeyExists(std::string(kWalkedPath) + "\\a"));
}

// A failed read returns false and leaves the output alone, so a caller can fill the string with a
// default beforehand.
TEST_F(RegKeyTest, ReadValueOfAnUnsetValueKeepsTheString) {
    sandbox.MakeKey(kWalkedPath);
    TString value("kept");
    EXPECT_FALSE(TRegKey(kWalkedPath).ReadValue(value));
    EXPECT_EQ(value, "kept");
}

// A value that is set but empty counts as a successful read: it returns true and replaces the
// earlier text, unlike an unset value.
TEST_F(RegKeyTest, ReadValueOfAnEmptyValueGivesTheEmptyText) {
    TRegKey key(kWalkedPath);
    key.WriteValue("");
    TString value("previous text");
    EXPECT_TRUE(key.ReadValue(value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(0, value.Length());
}

TEST_F(RegKeyTest, WriteValueStoresTheTextAsRegSz) {
    TRegKey key(kWalkedPath);
    key.WriteValue("C:\\Games\\");
    DWORD type = 0;
    DWORD size = 0;
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kWalkedPath, 0, KEY_READ, &raw));
    // Passing no data buffer asks for the type and size alone.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(raw, nullptr, nullptr, &type, nullptr, &size));
    RegCloseKey(raw);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // The nine characters of the path plus the stored NUL make 10 bytes.
    EXPECT_EQ(10u, size);
    TString value;
    EXPECT_TRUE(key.ReadValue(value));
    EXPECT_EQ(value, "C:\\Games\\");
}

// The value is written through the raw API as REG_BINARY, which stores the bytes as given, with no
// NUL. The string starts out longer than the value, so a missing terminator would show as leftover
// text after "abc".
TEST_F(RegKeyTest, ReadValueEndsAValueStoredWithoutItsNul) {
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kWalkedPath, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &raw, nullptr));
    const BYTE bytes[] = {'a', 'b', 'c'};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(raw, nullptr, 0, REG_BINARY, bytes, sizeof bytes));
    RegCloseKey(raw);
    TString value("a much longer text than the value");
    EXPECT_TRUE(TRegKey(kWalkedPath).ReadValue(value));
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(3, value.Length());
}

// Short values are read in one query into a small buffer, longer ones after
// asking for their size: every length reads back whole, on either side of
// the switch, with or without the NUL stored, and up to a NUL inside.
TEST_F(RegKeyTest, ReadValueReadsEveryLengthWhole) {
    struct LengthCase {
        size_t length;
        bool withNul;
    };
    // Both groups straddle 512 stored bytes. With the NUL, lengths 510, 511 and 512 store 511, 512
    // and 513 bytes; without it, the length is the stored size.
    const LengthCase cases[] = {{1, true},    {510, true},  {511, true},  {512, true},
                                {513, true},  {4000, true}, {511, false}, {512, false},
                                {513, false}, {4000, false}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.withNul ? " with NUL" : " without NUL"));
        std::string text(c.length, 'x');
        // The repeating alphabet makes a dropped or shifted piece visible, which a run of one
        // letter would show only by its length.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        HKEY raw = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kWalkedPath, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &raw, nullptr));
        // c_str() has a NUL right after the text, so counting one byte more stores it and leaving
        // it out gives an unterminated value.
        const DWORD size = static_cast<DWORD>(text.size() + (c.withNul ? 1 : 0));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(raw, nullptr, 0, c.withNul ? REG_SZ : REG_BINARY,
                                                reinterpret_cast<const BYTE*>(text.c_str()), size));
        RegCloseKey(raw);
        TString value("earlier");
        EXPECT_TRUE(TRegKey(kWalkedPath).ReadValue(value));
        EXPECT_EQ(text, value.CStr());
        EXPECT_EQ(static_cast<int>(text.size()), value.Length());
        const TString fromParent = TRegKey(kWalkedParentPath).ReadSubKeyText(kWalkedName);
        EXPECT_EQ(text, fromParent.CStr());
        EXPECT_EQ(static_cast<int>(text.size()), fromParent.Length());
    }
}

TEST_F(RegKeyTest, ReadValueEndsAtANulInsideTheValue) {
    // One length is short and one long, so both ways of reading are covered. The NUL at index 5
    // leaves five characters in either case.
    for (size_t length : {20u, 2000u}) {
        SCOPED_TRACE(length);
        std::string bytes(length, 'v');
        bytes[5] = '\0';
        HKEY raw = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kWalkedPath, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &raw, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(raw, nullptr, 0, REG_BINARY,
                                                reinterpret_cast<const BYTE*>(bytes.data()),
                                                static_cast<DWORD>(bytes.size())));
        RegCloseKey(raw);
        TString value;
        EXPECT_TRUE(TRegKey(kWalkedPath).ReadValue(value));
        EXPECT_EQ(value, "vvvvv");
        EXPECT_EQ(TRegKey(kWalkedParentPath).ReadSubKeyText(kWalkedName), "vvvvv");
    }
}

// Reading a subkey's value in one call gives what opening the subkey and
// reading its value gives, and the empty text wherever that read fails.
TEST_F(RegKeyTest, ReadSubKeyTextReadsWhatTheOpenedSubKeyHolds) {
    sandbox.SetDefaultValue(std::string(kWalkedPath), "own");
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\filled", "text");
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\empty", "");
    sandbox.MakeKey(std::string(kWalkedPath) + "\\novalue");
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\branch\\leaf", "deep");
    struct ReadCase {
        const char* name;
        const char* expected;
        bool found;  // the subkey is there
    };
    const ReadCase cases[] = {{"filled", "text", true},       {"empty", "", true},
                              {"novalue", "", true},          {"missing", "", false},
                              {"branch\\leaf", "deep", true}, {"branch\\none", "", false},
                              {"missing\\leaf", "", false},   {"", "own", true}};
    const TRegKey walked(kWalkedPath);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walked.ReadSubKeyText(c.name), c.expected);
        bool found = !c.found;
        EXPECT_EQ(walked.ReadSubKeyText(c.name, found), c.expected);
        EXPECT_EQ(c.found, found);
    }
    bool found = true;
    EXPECT_EQ(TRegKey(nullptr).ReadSubKeyText("filled", found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(TRegKey(nullptr).ReadSubKeyText("filled"), "");
    EXPECT_FALSE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
}

// A tree whose keys have subkeys at every level, beside keys without any:
// each goes, and nothing beside the tree.
TEST_F(RegKeyTest, DeleteSubKeyRemovesLeavesAndBranchesAlike) {
    const std::string tree = std::string(kWalkedPath) + "\\tree";
    for (const char* path : {"\\leaf", "\\branch\\leaf", "\\branch\\twig\\leaf", "\\branch\\bare",
                             "\\other\\u1\\from", "\\other\\u2\\from"}) {
        sandbox.SetDefaultValue(tree + path, "value");
    }
    // This name begins with "tree", so a deletion that matched by prefix would take it along.
    sandbox.MakeKey(std::string(kWalkedPath) + "\\treeside");
    TRegKey walked(kWalkedPath);
    walked.DeleteSubKey("tree");
    EXPECT_FALSE(sandbox.KeyExists(tree));
    EXPECT_TRUE(sandbox.KeyExists(std::string(kWalkedPath) + "\\treeside"));
    EXPECT_FALSE(sandbox.KeyExists(kPlayerKeyPath));  // a deletion makes no key
    // Deleting a name that does not exist must neither create it on the way nor touch its
    // neighbours.
    walked.DeleteSubKey("missing");
    EXPECT_FALSE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
    EXPECT_TRUE(sandbox.KeyExists(std::string(kWalkedPath) + "\\treeside"));
}

// One call deletes a key by its path below the open key when it has no
// subkeys; one that has them stays, for the walk that deletes them first.
TEST_F(RegKeyTest, DeleteKeyWithoutSubKeysTakesOnlyAKeyWithoutSubKeys) {
    const std::string walked = kWalkedPath;
    sandbox.SetDefaultValue(walked + "\\a\\b\\leaf", "value");
    sandbox.MakeKey(walked + "\\a\\b\\branch\\twig");
    sandbox.MakeKey(walked + "\\side");
    struct DeleteCase {
        const char* path;
        bool gone;   // what the call reports
        bool stays;  // the key is there afterwards
    };
    const DeleteCase cases[] = {
        {"a\\b\\leaf", true, false},                         // several levels at once
        {"a\\b\\branch", false, true},                       // it has a subkey
        {"a\\b\\missing", true, false},                      // nothing there: nothing to delete
        {"a\\gone\\leaf", true, false}, {"", false, false},  // this key itself is no subkey
    };
    const TRegKey key(kWalkedPath);
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.gone, key.DeleteKeyWithoutSubKeys(c.path));
        if (*c.path != '\0') {
            EXPECT_EQ(c.stays, sandbox.KeyExists(walked + "\\" + c.path));
        }
    }
    EXPECT_TRUE(sandbox.KeyExists(walked + "\\a\\b\\branch\\twig"));
    EXPECT_TRUE(sandbox.KeyExists(walked + "\\side"));

    key.DeleteKeyWithSubKeys("a\\b\\branch");
    EXPECT_FALSE(sandbox.KeyExists(walked + "\\a\\b\\branch"));
    EXPECT_TRUE(sandbox.KeyExists(walked + "\\a\\b"));
    key.DeleteKeyWithSubKeys("a\\missing");
    key.DeleteKeyWithSubKeys("");
    EXPECT_TRUE(sandbox.KeyExists(walked + "\\a"));
    EXPECT_FALSE(sandbox.KeyExists(kPlayerKeyPath));  // a deletion makes no key

    TRegKey closed(nullptr);
    EXPECT_FALSE(closed.DeleteKeyWithoutSubKeys("a"));
    closed.DeleteKeyWithSubKeys("a");
    EXPECT_TRUE(sandbox.KeyExists(walked + "\\a"));
}

// The walk that deletes a tree makes no key, not even the player key.
TEST_F(RegKeyTest, CursorOverASubKeyWalksItWithoutMakingThePlayerKey) {
    MakeSubKeys({"x\\a", "x\\b"});
    const TRegKey walked(kWalkedPath);
    {
        TSubKeyCursor cursor(walked, "x");
        // Checked right after construction, since that is when the one-argument constructor would
        // already have made the player key.
        EXPECT_FALSE(sandbox.KeyExists(kPlayerKeyPath));
        TString name;
        std::vector<std::string> names;
        while (cursor.NextName(name))
            names.push_back(name.CStr());
        EXPECT_EQ(Reversed(sandbox.SubKeyNames(std::string(kWalkedPath) + "\\x")), names);
        EXPECT_TRUE(cursor.Complete());
    }
    TSubKeyCursor missing(walked, "missing");
    EXPECT_TRUE(missing.IsClosed());
    EXPECT_FALSE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
}

TEST_F(RegKeyTest, ReopenAsSubKeyTakesTheSubKeyOrCloses) {
    sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\inner", "inside");
    TRegKey key(kWalkedPath);
    // The new handle has to be opened before the old one is closed; otherwise the parent would be
    // gone when "inner" is looked up.
    key.ReopenAsSubKey(key, "inner");  // the parent may be the key itself
    TString value;
    ASSERT_TRUE(key.ReadValue(value));
    EXPECT_EQ(value, "inside");
    // A failed reopen closes the key instead of leaving it on "inner", so later reads cannot
    // return the previous subkey's value.
    key.ReopenAsSubKey(TRegKey(kWalkedPath), "missing");
    EXPECT_TRUE(key.IsClosed());
    EXPECT_FALSE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
}

// OpenSubKey and the two-argument constructor both give a closed key for a missing name.
// CreateSubKey makes it, after which OpenSubKey succeeds.
TEST_F(RegKeyTest, OpenSubKeyNeverCreates) {
    TRegKey parent(kWalkedPath);
    EXPECT_TRUE(parent.OpenSubKey("missing").IsClosed());
    EXPECT_TRUE(TRegKey(parent, "missing").IsClosed());
    EXPECT_FALSE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
    EXPECT_FALSE(parent.CreateSubKey("missing").IsClosed());
    EXPECT_TRUE(sandbox.KeyExists(std::string(kWalkedPath) + "\\missing"));
    EXPECT_FALSE(parent.OpenSubKey("missing").IsClosed());
}

TEST_F(RegKeyTest, WriteSubKeyCreatesAndFillsTheSubKey) {
    TRegKey written = TRegKey(kWalkedPath).WriteSubKey("name", "value");
    EXPECT_FALSE(written.IsClosed());
    std::string text;
    EXPECT_TRUE(sandbox.DefaultValue(std::string(kWalkedPath) + "\\name", text));
    EXPECT_EQ("value", text);
}

// The copy-constructed and the assigned key must each survive source.Close(). Writing through one
// and reading through the other proves that both still refer to the same registry key.
TEST_F(RegKeyTest, CopiesStayOpenAfterTheSourceCloses) {
    TRegKey source(kWalkedPath);
    TRegKey copy(source);
    TRegKey assigned(nullptr);
    assigned = source;
    source.Close();
    EXPECT_TRUE(source.IsClosed());
    ASSERT_FALSE(copy.IsClosed());
    ASSERT_FALSE(assigned.IsClosed());
    copy.WriteValue("through the copy");
    TString value;
    EXPECT_TRUE(assigned.ReadValue(value));
    EXPECT_EQ(value, "through the copy");
}

TEST_F(RegKeyTest, AssigningAKeyToItselfKeepsItOpen) {
    TRegKey key(kWalkedPath);
    // Going through a reference avoids the compiler's self-assignment warning. An assignment that
    // closed its handle before copying the source would leave the key closed here.
    TRegKey& same = key;
    key = same;
    EXPECT_FALSE(key.IsClosed());
}

TEST_F(RegKeyTest, OperationsOnAClosedKeyFailQuietly) {
    // The key really exists, so a closed key that fell back to the root of HKEY_CURRENT_USER would
    // open or delete it instead of failing.
    sandbox.MakeKey("Software");
    TRegKey closed(nullptr);
    EXPECT_TRUE(closed.IsClosed());
    EXPECT_TRUE(closed.OpenSubKey("Software").IsClosed());
    EXPECT_TRUE(closed.CreateSubKey("Software").IsClosed());
    EXPECT_TRUE(TRegKey(closed).IsClosed());
    TString value("kept");
    EXPECT_FALSE(closed.ReadValue(value));
    EXPECT_EQ(value, "kept");
    closed.WriteValue("nothing");
    closed.DeleteSubKey("Software");
    EXPECT_TRUE(sandbox.KeyExists("Software"));
}

TEST_F(RegKeyTest, InvalidNamesAndTextsReachNoKey) {
    AllocationFaults::FailAfter(0, true);
    const TString invalid("lost");
    AllocationFaults::Reset();
    ASSERT_FALSE(invalid.IsValid());
    TRegKey parent(kWalkedPath);
    EXPECT_TRUE(parent.CreateSubKey(invalid).IsClosed());
    parent.WriteValue(invalid);
    EXPECT_EQ(parent.ReadSubKeyText(invalid), "");
    EXPECT_FALSE(parent.DeleteKeyWithoutSubKeys(invalid));
    parent.DeleteKeyWithSubKeys(invalid);
    TString value("kept");
    EXPECT_FALSE(parent.ReadValue(value));
    EXPECT_TRUE(sandbox.SubKeyNames(kWalkedPath).empty());
}

struct NamedKeyCase {
    // A plain function pointer is enough, since a lambda without captures converts to one.
    TRegKey (*open)();
    const char* path;
};

TEST_F(RegKeyTest, NamedKeysAreCreatedAtTheirPaths) {
    const NamedKeyCase cases[] = {
        {OpenLudoBoxKey, "Software\\Tessarine\\LudoBox"},
        {OpenVantorKey, "Software\\Tessarine\\Vantor"},
        {OpenOrvennaKey, "Software\\Orvenna"},
        {[] { return TRegKey(); }, kPlayerKeyPath},
    };
    for (const NamedKeyCase& named : cases) {
        SCOPED_TRACE(named.path);
        // Each path must still be absent when its turn comes, which also shows that opening the
        // earlier keys did not make it.
        EXPECT_FALSE(sandbox.KeyExists(named.path));
        EXPECT_FALSE(named.open().IsClosed());
        EXPECT_TRUE(sandbox.KeyExists(named.path));
    }
}

const char kLibraryRecordPath[] = "Software\\Orvenna\\ludoboxdirectory";

// Asking for the folder must not create its record.
TEST_F(RegKeyTest, LibraryFolderIsMissingUntilSet) {
    TString folder;
    EXPECT_FALSE(GetLibraryFolder(folder));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(sandbox.KeyExists(kLibraryRecordPath));
}

// A stored empty text is reported like a missing record, although ReadValue itself succeeds on an
// empty value.
TEST_F(RegKeyTest, LibraryFolderWithAnEmptyValueIsMissing) {
    sandbox.SetDefaultValue(kLibraryRecordPath, "");
    TString folder;
    EXPECT_FALSE(GetLibraryFolder(folder));
}

TEST_F(RegKeyTest, LibraryFolderReadsWhatWasSet) {
    SetLibraryFolder("C:\\Games\\Library\\");
    std::string stored;
    EXPECT_TRUE(sandbox.DefaultValue(kLibraryRecordPath, stored));
    EXPECT_EQ("C:\\Games\\Library\\", stored);
    TString folder;
    EXPECT_TRUE(GetLibraryFolder(folder));
    EXPECT_EQ(folder, "C:\\Games\\Library\\");
}

// The result must come from the record, not from whether the string has text in it. The old text
// stays, so a caller has to check the result before using the folder.
TEST_F(RegKeyTest, MissingLibraryFolderIsReportedEvenOverAFilledString) {
    TString folder("C:\\stale\\");
    EXPECT_FALSE(GetLibraryFolder(folder));
    EXPECT_EQ(folder, "C:\\stale\\");
}

}  // namespace

// A value that is there but that memory could not hold is not a missing
// value: it reads as the invalid string, short or long, never as the empty
// text that a missing value gives.
TEST_F(RegKeyTest, AValueThatCannotBeHeldReadsAsInvalidNotAsMissing) {
    const std::string longText(2000, 'u');
    for (const std::string& text : {std::string("xyz://site/games/pic.vng"), longText}) {
        sandbox.SetDefaultValue(std::string(kWalkedPath) + "\\sourceurl", text);
        TRegKey parent(kWalkedPath);
        const TString name("sourceurl");
        AllocationFaults::FailAfter(0, true);
        const TString read = parent.ReadSubKeyText(name);
        TString direct;
        const bool directRead = parent.OpenSubKey(name).ReadValue(direct);
        AllocationFaults::Reset();
        EXPECT_FALSE(read.IsValid()) << text.size() << " bytes";
        EXPECT_FALSE(directRead);
        EXPECT_FALSE(direct.IsValid()) << text.size() << " bytes";
    }
}
