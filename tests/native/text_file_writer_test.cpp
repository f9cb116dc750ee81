// The text file writer: line feeds stored as CR LF as a text-mode stream
// stores them, nothing handed to the system before a flush, and the count of
// bytes the file holds.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/TextFileWriter.h"

namespace {

class TextFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int descriptor = mkstemp(path_);
        ASSERT_NE(-1, descriptor);
        std::FILE* stream = fdopen(descriptor, "wb");
        ASSERT_NE(nullptr, stream);
        ASSERT_TRUE(writer_.Attach(stream));
    }
    void TearDown() override { unlink(path_); }

    // What the file holds on the disk, read through a stream of its own.
    std::string OnDisk() const {
        std::string bytes;
        std::FILE* reader = std::fopen(path_, "rb");
        if (reader == nullptr)
            return "(unreadable)";
        for (int c = std::fgetc(reader); c != EOF; c = std::fgetc(reader))
            bytes += static_cast<char>(c);
        std::fclose(reader);
        return bytes;
    }

    char path_[32] = "/tmp/lb-text-writer-XXXXXX";
    TTextFileWriter writer_;
};

TEST_F(TextFileWriterTest, StoresEachLineFeedAsCrLf) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"<urls>\n", "<urls>\r\n"},
        {"one\ntwo\n", "one\r\ntwo\r\n"},
        {"a\r\nb", "a\r\r\nb"},  // as a text-mode stream: a CR before it stays
        {"\n\n", "\r\n\r\n"},
        {"no line end", "no line end"},
        {"", ""},
    };
    std::string expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writer_.Put(c.text);
        ASSERT_TRUE(writer_.Flush());
        expected += c.stored;
        EXPECT_EQ(expected, OnDisk());
        EXPECT_EQ(static_cast<long long>(expected.size()), writer_.BytesWritten());
    }
}

TEST_F(TextFileWriterTest, HandsNothingToTheSystemBeforeAFlush) {
    writer_.Put("<misc>\n    <candelete>1</candelete>\n");
    EXPECT_EQ("", OnDisk());
    EXPECT_EQ(0, writer_.BytesWritten());
    ASSERT_TRUE(writer_.Flush());
    EXPECT_EQ("<misc>\r\n    <candelete>1</candelete>\r\n", OnDisk());
    EXPECT_TRUE(writer_.Close());
}

TEST_F(TextFileWriterTest, TextLongerThanItsBufferArrivesWhole) {
    std::string text;
    std::string stored;
    for (int i = 0; i < 5000; ++i) {
        const std::string line = "<url>/movie" + std::to_string(i) + ".vng</url>";
        text += line + "\n";
        stored += line + "\r\n";
    }
    writer_.Put(text.c_str());
    ASSERT_TRUE(writer_.Flush());
    EXPECT_EQ(stored, OnDisk());
    EXPECT_EQ(static_cast<long long>(stored.size()), writer_.BytesWritten());
}

TEST(TextFileWriterUnopenedTest, WritesNothingWithoutAFile) {
    TTextFileWriter writer;
    writer.Put("text\n");
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Attach(nullptr));
    EXPECT_EQ(0, writer.BytesWritten());
}

}  // namespace
