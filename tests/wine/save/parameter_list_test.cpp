// The walk over the player's parameter list and the line ends of its values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/String.h"
#include "save/ParameterList.h"

namespace {

// A buffer of the given size holding the bytes, zero-filled after them, with
// its last byte a NUL as the module leaves it.
std::vector<char> Buffer(const std::string& bytes, std::size_t size) {
    std::vector<char> buffer(size, '\0');
    for (std::size_t i = 0; i < bytes.size() && i < size; ++i)
        buffer[i] = bytes[i];
    buffer[size - 1] = '\0';
    return buffer;
}

std::string List(std::initializer_list<const char*> texts) {
    std::string list;
    for (const char* text : texts) {
        list += text;
        list += '\0';
    }
    return list;
}

TEST(ParameterList, CountsAndReadsPairsInOrder) {
    std::vector<char> list = Buffer(List({"Width", "320", "Name", "My Game", ""}), 64);
    ASSERT_EQ(CountPairs(list.data(), 64), 2);
    TString name;
    TString value;
    EXPECT_TRUE(GetPair(list.data(), 64, 0, name, value));
    EXPECT_STREQ(name.CStr(), "Width");
    EXPECT_STREQ(value.CStr(), "320");
    EXPECT_TRUE(GetPair(list.data(), 64, 1, name, value));
    EXPECT_STREQ(name.CStr(), "Name");
    EXPECT_STREQ(value.CStr(), "My Game");
}

TEST(ParameterList, PairBeyondTheLastGivesEmptyTextsAndFalse) {
    std::vector<char> list = Buffer(List({"a", "1", ""}), 32);
    TString name("old");
    TString value("old");
    EXPECT_FALSE(GetPair(list.data(), 32, 1, name, value));
    EXPECT_STREQ(name.CStr(), "");
    EXPECT_STREQ(value.CStr(), "");
}

TEST(ParameterList, EmptyListAndEmptyValues) {
    std::vector<char> empty = Buffer(std::string(1, '\0'), 16);
    EXPECT_EQ(CountPairs(empty.data(), 16), 0);
    std::vector<char> list = Buffer(List({"a", "", "b", "", ""}), 16);
    EXPECT_EQ(CountPairs(list.data(), 16), 2);
}

TEST(ParameterList, WalkStopsAtTheBufferEndWithoutTheFinalEmptyName) {
    // Filled to the last byte, which the module has turned into a NUL: the
    // last value is cut, and nothing after the buffer is read.
    std::vector<char> full = Buffer(List({"n1", "v1", "n2", "value"}), 14);
    ASSERT_EQ(CountPairs(full.data(), 14), 2);
    TString name;
    TString value;
    EXPECT_TRUE(GetPair(full.data(), 14, 1, name, value));
    EXPECT_STREQ(name.CStr(), "n2");
    EXPECT_STREQ(value.CStr(), "valu");
    // A name that ends at the last byte has no value inside the buffer.
    std::vector<char> nameOnly = Buffer(List({"n1", "v1", "n2"}), 9);
    EXPECT_EQ(CountPairs(nameOnly.data(), 9), 1);
    EXPECT_FALSE(GetPair(nameOnly.data(), 9, 1, name, value));
}

struct LineEndCase {
    const char* value;
    const char* written;
};

class ParameterLineEndsTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(ParameterLineEndsTest, TurnsCarriageReturnsAndDoubleLineFeeds) {
    EXPECT_EQ(std::string(ParameterLineEnds(TString(GetParam().value)).CStr()),
              std::string(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParameterLineEndsTest,
    testing::Values(LineEndCase{"a\r\nb", "a\r\nb"}, LineEndCase{"a\rb", "a\nb"},
                    LineEndCase{"a\n\n\nb", "a\r\n\nb"}, LineEndCase{"a\n\n\n\nb", "a\r\n\r\nb"},
                    LineEndCase{"a\nb", "a\nb"}, LineEndCase{"a\r\rb", "a\r\nb"},
                    LineEndCase{"plain", "plain"}, LineEndCase{"", ""}));

}  // namespace
