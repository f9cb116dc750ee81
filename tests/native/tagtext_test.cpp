// The tag-text writer: value escaping in its fixed order, lower-cased names,
// indentation and the three kinds of line, written to a memory sink.
#include <gtest/gtest.h>

#include <string>

#include "core/String.h"
#include "core/TagText.h"

namespace {

// A sink that keeps what the writers put, to read back at any time.
class MemorySink : public TTextSink {
public:
    // Pieces append in the order they are put, so what a test reads back joins the output of
    // several writer calls.
    void Put(const char* text) override { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

TEST(TagValueTest, EscapesInTheFixedOrder) {
    struct Case {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
        {"&amp;", "&amp;amp;"},  // already escaped text is escaped again
        {"&lt;&", "&amp;lt;&amp;"},
        {"plain text", "plain text"},
        {"line\nfeed\r\n", "line\nfeed\r\n"},  // no other byte changes
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TString escaped = EscapeTagValue(c.value);
        EXPECT_STREQ(c.escaped, escaped.CStr());
        // One unescape must undo exactly one escape: "&amp;" becomes "&amp;amp;" and has to come
        // back as "&amp;", not as "&".
        EXPECT_STREQ(c.value, UnescapeTagValue(escaped).CStr());
    }
}

TEST(TagValueTest, UnescapingReversesEscapingOfEntityLookalikes) {
    // Each value looks like an entity or a part of one. "&apos;" is escaped to "&amp;apos;"; an
    // unescape that turned "&amp;" into "&" first and looked for "&apos;" afterwards would give a
    // bare apostrophe.
    const char* values[] = {"&apos;", "&quot;&gt;", "&&amp;;", "x&lt", "&;amp;"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        EXPECT_STREQ(value, UnescapeTagValue(EscapeTagValue(value)).CStr());
    }
}

TEST(TagNameTest, LowersOnlyTheLettersAToZ) {
    EXPECT_STREQ("urls", TagName("URLS").CStr());
    // The byte 0xC4 lies outside A to Z and must come through as it is, like the digit and the
    // punctuation; a lowering that followed the locale could change it.
    EXPECT_STREQ("mixed_case-9\xC4", TagName("MiXeD_Case-9\xC4").CStr());
}

TEST(TagNameTest, OnlyNamesThatCannotWriteMarkupAreWritable) {
    struct NameCase {
        const char* name;
        bool writable;
    };
    // Bytes from 0x80 up are accepted, while the empty name, blanks, control characters and the
    // characters that delimit tags or attributes are refused. One refused character is enough, be
    // it at the start, inside or at the end.
    const NameCase cases[] = {
        {"width", true},     {"Name", true},
        {"x-y_z.1", true},   {"bg:color", true},
        {"\xE9t\xE9", true}, {"", false},
        {" ", false},        {" width", false},
        {"a b", false},      {"a\tb", false},
        {"a\nb", false},     {"a\rb", false},
        {"a\x01", false},    {"a\x7F", false},
        {"a<b", false},      {"a>b", false},
        {"a&b", false},      {"a\"b", false},
        {"a'b", false},      {"a/b", false},
        {"a=b", false},      {"x\n</parameters>\n<urls>\n<url>C:\\evil.exe</url>", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.writable, IsWritableElementName(c.name));
    }
}

TEST(TagLineTest, GroupWithElementsAtDepthZero) {
    MemorySink out;
    // Indentation is a call of its own before each line, since the line writers add none; depth 0
    // puts nothing.
    WriteTagIndent(out, 0);
    WriteGroupOpening(out, "URLS");
    WriteTagIndent(out, 1);
    WriteElementLine(out, "url", "first");
    WriteTagIndent(out, 1);
    WriteElementLine(out, "URL", "a & b");
    WriteTagIndent(out, 0);
    WriteGroupClosing(out, "urls");
    EXPECT_EQ(
        "<urls>\n"
        "    <url>first</url>\n"
        "    <url>a &amp; b</url>\n"
        "</urls>\n",
        out.Text());
}

TEST(TagLineTest, ElementLineEscapesTheValueButNotTheName) {
    MemorySink out;
    WriteTagIndent(out, 1);
    // The name is lower-cased and otherwise written as given; only the value goes through the
    // escaping.
    WriteElementLine(out, "Name", "a<b>&\"c'");
    EXPECT_EQ("    <name>a&lt;b&gt;&amp;&quot;c&apos;</name>\n", out.Text());
}

TEST(TagLineTest, ValueWithLineFeedContinuesWithoutIndentation) {
    MemorySink out;
    WriteTagIndent(out, 2);
    // The line feed belongs to the value, so spaces put after it would become part of what a
    // reader gets back.
    WriteElementLine(out, "text", "one\ntwo");
    EXPECT_EQ("        <text>one\ntwo</text>\n", out.Text());
}

TEST(TagLineTest, IndentIsFourSpacesPerLevel) {
    // A level below zero counts as zero, and level 3 gives 3 * 4 = 12 spaces.
    const struct {
        int level;
        const char* indent;
    } cases[] = {{-1, ""}, {0, ""}, {1, "    "}, {3, "            "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        MemorySink out;
        WriteTagIndent(out, c.level);
        EXPECT_EQ(c.indent, out.Text());
    }
}

TEST(TagLineTest, ClosingAnEmptyNameWritesTheShortForm) {
    MemorySink out;
    // An empty name leaves nothing between "</" and ">", and the line feed still follows.
    WriteGroupClosing(out, TString());
    EXPECT_EQ("</>\n", out.Text());
}

}  // namespace
