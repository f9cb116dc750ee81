// The update journal: its records survive any text a name can hold, a record
// cut short by an interruption is dropped, and a journal read back adds up to
// what was recorded.
#include <gtest/gtest.h>

#include <string>

#include "core/PtrGroup.h"
#include "core/String.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/JournalRecord.h"
#include "updater/UpdateJournal.h"

namespace {

TEST(JournalRecordTest, FieldsComeBackWhateverTheyHold) {
    const TString fields[] = {TString("plain"), TString("tab\there"), TString("line\nfeed\r"),
                              TString("back\\slash\\t"), TString("")};
    TString line;
    ASSERT_TRUE(FormatJournalRecord("kept", fields, 5, line));
    ASSERT_EQ('\n', line.CharAt(line.Length() - 1));
    EXPECT_EQ(-1, TString(line.Substring(0, line.Length() - 1)).Find("\n", 0));

    TPtrGroup<TString> parts;
    ASSERT_TRUE(ParseJournalRecord(line.CStr(), line.Length() - 1, parts));
    ASSERT_EQ(6, parts.Count());
    EXPECT_STREQ("kept", parts.At(0)->CStr());
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(fields[i].CStr(), parts.At(i + 1)->CStr()) << "field " << i;
}

TEST(JournalRecordTest, BytesRoundTripThroughHexText) {
    const char bytes[] = {'A', ',', ' ', '\r', '\n', '\0', '\xff'};
    TString hex;
    ASSERT_TRUE(HexText(bytes, sizeof bytes, hex));
    EXPECT_STREQ("412c200d0a00ff", hex.CStr());
    TString back;
    ASSERT_TRUE(HexBytes("412c20", back));
    EXPECT_STREQ("A, ", back.CStr());
    EXPECT_FALSE(HexBytes("4", back));
    EXPECT_FALSE(HexBytes("zz", back));
}

class UpdateJournalTest : public testing::Test {
protected:
    std::string Staging() const { return root_.PathOf("staging\\"); }
    std::string JournalText() const {
        return root_.ReadBytes("staging\\UpdateLudobox$journal.txt");
    }

    TempFolder root_;
};

TEST_F(UpdateJournalTest, ARunThatStoppedIsPickedUpWithWhatItRecorded) {
    {
        TUpdateJournal first;
        first.Start(Staging().c_str(), "C:\\Old\\");
        EXPECT_FALSE(first.Resumed());
        first.BeginTitle(0, "t1", false);
        first.FileTitle(0, "Pinball #2", TMediaUse::Taken, "Pinball\\");
        first.EndTitle(0, true, "Sports", "Pinball", TMediaUse::Taken, "Pinball\\");
        first.BeginTitle(1, "t2", true);
        first.KeepFile("Tiles\\b.bin");
    }  // stopped: the journal stays
    TUpdateJournal second;
    second.Start(Staging().c_str(), "C:\\Library\\");
    ASSERT_TRUE(second.Resumed());
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
    EXPECT_EQ(TUpdatePhase::Titles, second.Phase());
    ASSERT_NE(nullptr, second.Title(0));
    EXPECT_EQ(TJournalTitle::Done, second.Title(0)->state);
    EXPECT_STREQ("Pinball", second.Title(0)->titleName.CStr());
    ASSERT_NE(nullptr, second.Title(1));
    EXPECT_EQ(TJournalTitle::Begun, second.Title(1)->state);
    EXPECT_TRUE(second.Title(1)->holdsEarlierFiles);
    EXPECT_EQ(nullptr, second.Title(2));
    EXPECT_TRUE(second.WasFiledInto("sports."));
    EXPECT_TRUE(second.Consumed().MayDelete("Pinball\\notes.txt"));
    EXPECT_FALSE(second.Consumed().MayDelete("Tiles\\b.bin"));

    second.Finish();
    EXPECT_FALSE(root_.Exists("staging"));
}

TEST_F(UpdateJournalTest, ARecordCutShortIsDroppedAndTheNextStartsOnItsOwnLine) {
    {
        TUpdateJournal first;
        first.Start(Staging().c_str(), "C:\\Old\\");
        first.BeginTitle(0, "t1", false);
    }
    root_.WriteBytes("staging\\UpdateLudobox$journal.txt", JournalText() + "done\t0\t1\tSpo");
    {
        TUpdateJournal second;
        second.Start(Staging().c_str(), "C:\\Old\\");
        ASSERT_TRUE(second.Resumed());
        ASSERT_NE(nullptr, second.Title(0));
        EXPECT_EQ(TJournalTitle::Begun, second.Title(0)->state);
        second.EndTitle(0, false, "Sports", "Pinball", TMediaUse::Untouched, "");
    }
    TUpdateJournal third;
    third.Start(Staging().c_str(), "C:\\Old\\");
    ASSERT_NE(nullptr, third.Title(0));
    EXPECT_EQ(TJournalTitle::Done, third.Title(0)->state);
    EXPECT_FALSE(third.Title(0)->ok);
}

TEST_F(UpdateJournalTest, AJournalWithoutItsFirstRecordStartsAfresh) {
    root_.WriteBytes("staging\\UpdateLudobox$journal.txt", "conso");
    TUpdateJournal journal;
    journal.Start(Staging().c_str(), "C:\\Old\\");
    EXPECT_FALSE(journal.Resumed());
    EXPECT_EQ("console\tC:\\\\Old\\\\\n", JournalText());
}

TEST_F(UpdateJournalTest, OrderFilesArePutBackAsTheyWere) {
    root_.WriteBytes("content\\Sports\\metadata.txt", "B, A\r\n");
    root_.MakeSubfolder("content\\Games");
    const std::string content = root_.PathOf("content\\");
    {
        TUpdateJournal first;
        first.Start(Staging().c_str(), "C:\\Old\\");
        first.EndTitles(true);
        first.SaveOrderFile("Sports", (content + "Sports\\metadata.txt").c_str());
        first.SaveOrderFile("Games", (content + "Games\\metadata.txt").c_str());
    }
    root_.WriteBytes("content\\Sports\\metadata.txt", "A, B\r\n");
    root_.WriteBytes("content\\Games\\metadata.txt", "C\r\n");

    TUpdateJournal second;
    second.Start(Staging().c_str(), "C:\\Old\\");
    EXPECT_EQ(TUpdatePhase::Positions, second.Phase());
    // A second record of the same folder changes nothing.
    second.SaveOrderFile("SPORTS", (content + "Sports\\metadata.txt").c_str());
    second.RestoreOrderFiles(content.c_str());
    EXPECT_EQ("B, A\r\n", root_.ReadBytes("content\\Sports\\metadata.txt"));
    EXPECT_FALSE(root_.Exists("content\\Games\\metadata.txt"));
}

}  // namespace
