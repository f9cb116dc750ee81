// Finding the setup program's variables in hand-built parameter blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hosts/setup/SetupBlock.h"
#include "installer/SetupVariables.h"

namespace {

// The buffer starts full of 'x', so an empty result shows that LookupVariable wrote a terminator
// at its start even when it found nothing.
std::string Lookup(SetupBlock& block, const char* name) {
    char out[LB_SETUP_VALUE_BUFFER_SIZE];
    std::memset(out, 'x', sizeof out);
    LookupVariable(block.Params(), name, out);
    return out;
}

struct Widths {
    unsigned name;
    unsigned value;
};

class SetupVariablesTest : public testing::TestWithParam<Widths> {};

// Names are stored between percent signs but asked for without them. The requests come in another
// order than the slots, and a name that was never added must give the empty text.
TEST_P(SetupVariablesTest, FindsEachVariableAtItsSlot) {
    SetupBlock block(GetParam().name, GetParam().value);
    block.AddVariable("%SRCDIR%", "D:\\");
    block.AddVariable("%MAINDIR%", "C:\\Games\\Library");
    block.AddVariable("%LBVERSION%", "1.0");
    EXPECT_EQ(Lookup(block, "MAINDIR"), "C:\\Games\\Library");
    EXPECT_EQ(Lookup(block, "LBVERSION"), "1.0");
    EXPECT_EQ(Lookup(block, "SRCDIR"), "D:\\");
    EXPECT_EQ(Lookup(block, "OTHER"), "");
}

// Both widths differ from pair to pair, so a lookup with fixed slot sizes could not pass all
// three. The narrowest name slot, 16 bytes, still holds %LBVERSION% with its terminator, 12 bytes.
INSTANTIATE_TEST_SUITE_P(SlotWidths, SetupVariablesTest,
                         testing::Values(Widths{64, 512}, Widths{32, 260}, Widths{16, 300}));

TEST(SetupVariables, ValuesAreCopiedAsTheyStandWhateverFolderTheyName) {
    // The lookup judges no value; the install run refuses what is not a full
    // path free of device names.
    for (const char* value :
         {"lib", "\\\\server\\share\\Library", "C:\\Games\\CON", "C:\\nul.lib\\", "C:\\Aux .\\"}) {
        SCOPED_TRACE(value);
        SetupBlock block(64, 512);
        block.AddVariable("%MAINDIR%", value);
        EXPECT_EQ(Lookup(block, "MAINDIR"), value);
    }
}

TEST(SetupVariables, FirstMatchWins) {
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", "first");
    block.AddVariable("%MAINDIR%", "second");
    EXPECT_EQ(Lookup(block, "MAINDIR"), "first");
}

TEST(SetupVariables, NamesWithoutPercentSignsDoNotMatch) {
    SetupBlock block(64, 512);
    block.AddVariable("MAINDIR", "C:\\Games");
    block.AddVariable("%MAINDIR", "C:\\Games");
    EXPECT_EQ(Lookup(block, "MAINDIR"), "");
}

TEST(SetupVariables, NamesCompareWithLetterCase) {
    SetupBlock block(64, 512);
    block.AddVariable("%maindir%", "C:\\Games");
    EXPECT_EQ(Lookup(block, "MAINDIR"), "");
}

TEST(SetupVariables, OnlyTheCountedVariablesAreSearched) {
    SetupBlock block(64, 512);
    block.AddVariable("%A%", "1");
    block.AddVariable("%MAINDIR%", "C:\\Games");
    SetupParams* params = block.Params();
    // Lowering the count leaves the second variable in the block, so only the count can keep the
    // lookup from finding it.
    params->variableCount = 1;
    char out[LB_SETUP_VALUE_BUFFER_SIZE];
    LookupVariable(params, "MAINDIR", out);
    EXPECT_STREQ(out, "");
}

TEST(SetupVariables, ValueThatDoesNotFitTheBufferReadsAsMissing) {
    SetupBlock block(64, 1024);
    // The longest value that fits has 259 characters, 260 bytes with its terminator. One more
    // gives the empty text, not a shortened value. The 1024-byte slots hold all three, so the
    // limit is the lookup's own.
    block.AddVariable("%LONG%", std::string(259, 'a'));
    block.AddVariable("%TOOLONG%", std::string(260, 'b'));
    block.AddVariable("%MUCHTOOLONG%", std::string(900, 'c'));
    EXPECT_EQ(Lookup(block, "LONG"), std::string(259, 'a'));
    EXPECT_EQ(Lookup(block, "TOOLONG"), "");
    EXPECT_EQ(Lookup(block, "MUCHTOOLONG"), "");
}

TEST(SetupVariables, NameLongerThanItsBufferFindsNothing) {
    // With two percent signs and a terminator, 29 letters make 32 bytes and 30 make 33. Both fit
    // the 64-byte name slot, so it is the lookup that turns the longer name away.
    std::string longest(29, 'N');
    std::string tooLong(30, 'N');
    SetupBlock block(64, 512);
    block.AddVariable("%" + longest + "%", "fits");
    block.AddVariable("%" + tooLong + "%", "does not fit");
    EXPECT_EQ(Lookup(block, longest.c_str()), "fits");
    EXPECT_EQ(Lookup(block, tooLong.c_str()), "");
}

TEST(SetupVariables, NullBlockGivesTheEmptyText) {
    char out[LB_SETUP_VALUE_BUFFER_SIZE] = "untouched";
    LookupVariable(nullptr, "MAINDIR", out);
    EXPECT_STREQ(out, "");
}

}  // namespace
