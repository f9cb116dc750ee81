// The update journal: its records survive any text a name can hold, a record
// torn or garbled ends the journal there, a journal of other folders is not
// gone by, and a journal read back adds up to what was recorded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/Map.h"
#include "core/PtrGroup.h"
#include "core/String.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/JournalRecord.h"
#include "updater/OrderFileBackup.h"
#include "updater/UpdateJournal.h"

namespace {

// A record is its kind followed by its fields, ended by one line feed. The samples hold a tab,
// which parts the fields, line breaks, which would end the record, and a backslash before a plain
// "t", which must not come back as a tab.
TEST(JournalRecordTest, FieldsComeBackWhateverTheyHold) {
    const TString fields[] = {TString("plain"), TString("tab\there"), TString("line\nfeed\r"),
                              TString("back\\slash\\t"), TString("")};
    TString line;
    ASSERT_TRUE(FormatJournalRecord("kept", fields, 5, line));
    ASSERT_EQ('\n', line.CharAt(line.Length() - 1));
    // A raw line feed inside the record would make a reader split it in two, so the one in the
    // third field must have been written in another form.
    EXPECT_EQ(-1, TString(line.Substring(0, line.Length() - 1)).Find("\n", 0));

    TPtrGroup<TString> parts;
    // The closing line feed is not part of what the parser takes, hence the length less one.
    ASSERT_TRUE(ParseJournalRecord(line.CStr(), line.Length() - 1, parts));
    // The kind and five fields make six parts, so the empty last field still counts as one. Field
    // i is therefore found at part i + 1.
    ASSERT_EQ(6, parts.Count());
    EXPECT_STREQ("kept", parts.At(0)->CStr());
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(fields[i].CStr(), parts.At(i + 1)->CStr()) << "field " << i;
}

TEST(JournalRecordTest, ARecordThatFailsItsCheckIsRefused) {
    const TString fields[] = {TString("0"), TString("t1"), TString("0")};
    TString line;
    ASSERT_TRUE(FormatJournalRecord("begin", fields, 3, line));
    const std::string whole(line.CStr(), line.Length() - 1);
    std::string flipped = whole;
    // "begin" and its tab fill indexes 0 to 5, so index 6 is the first field, and its "0" becomes
    // "x" while the check at the end stays as it was.
    flipped[6] = 'x';
    const std::string cases[] = {
        whole.substr(0, whole.size() - 1),  // torn in its check
        whole.substr(0, 8),                 // torn in its fields
        flipped,                            // garbled
        "begin\t0\tt1\t0",                  // no check at all
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        TPtrGroup<TString> parts;
        EXPECT_FALSE(ParseJournalRecord(text.c_str(), static_cast<int>(text.size()), parts));
    }
    TPtrGroup<TString> parts;
    // The undamaged record is accepted, so the refusals above come from the damage and not from
    // the way the text is passed in.
    EXPECT_TRUE(ParseJournalRecord(whole.c_str(), static_cast<int>(whole.size()), parts));
}

// Two lower-case digits stand for each byte, so seven bytes give fourteen digits. The zero byte
// must not end the text early, and the last byte must give "ff" even where char is signed.
TEST(JournalRecordTest, BytesRoundTripThroughHexText) {
    const char bytes[] = {'A', ',', ' ', '\r', '\n', '\0', '\xff'};
    TString hex;
    ASSERT_TRUE(HexText(bytes, sizeof bytes, hex));
    EXPECT_STREQ("412c200d0a00ff", hex.CStr());
    TString back;
    ASSERT_TRUE(HexBytes("412c20", back));
    EXPECT_STREQ("A, ", back.CStr());
    // One digit is half a byte, and "z" is no hex digit: both are refused.
    EXPECT_FALSE(HexBytes("4", back));
    EXPECT_FALSE(HexBytes("zz", back));
}

class UpdateJournalTest : public testing::Test {
protected:
    // The temporary folder itself serves as the library folder, so the journal and the staging
    // folder lie directly in it and a test can look at both through root_.
    TString Library() const { return TString(root_.Path().c_str()); }
    TString Staging() const { return TString(root_.PathOf("staging\\").c_str()); }
    TJournalStart Start(TUpdateJournal& journal, const char* console = "C:\\Old\\") const {
        return journal.Start(Context(Library(), console));
    }
    TUpdateContext Context(const TString& library, const char* console) const {
        TUpdateContext context;
        context.libraryFolder = library;
        context.stagingFolder = Staging();
        SettleConsoleFolder(context, console);
        return context;
    }
    std::string JournalText() const { return root_.ReadBytes(kJournalFile); }

    static constexpr const char* kJournalFile = "Update$journal.txt";
    TempFolder root_;
};

// Four titles are left at different points, and a second journal object must read their state back
// from disk: title 0 ended, title 1 only begun, title 2 filed but not ended, title 3 discarded.
// Each point leads to its own plan.
TEST_F(UpdateJournalTest, ARunThatStoppedIsPickedUpWithWhatItRecorded) {
    {
        TUpdateJournal first;
        EXPECT_EQ(TJournalStart::Fresh, Start(first));
        EXPECT_FALSE(first.Resumed());
        first.BeginTitle(0, "t1", false);
        first.FileTitle(0, "Pinball #2", TMediaUse::Taken, "Pinball\\");
        first.EndTitle(0, true, "Sports", "Pinball", TMediaUse::Taken, "Pinball\\");
        first.BeginTitle(1, "t2", true);
        first.KeepFile("Tiles\\b.bin");
        first.BeginTitle(2, "t3", false);
        first.FileTitle(2, "Maze", TMediaUse::Untouched, "Maze\\");
        first.BeginTitle(3, "t4", false);
        first.DiscardTitle(3, TMediaUse::Taken, "Tiles\\");
    }  // stopped: the journal stays
    TUpdateJournal second;
    ASSERT_EQ(TJournalStart::Resumed, Start(second));
    ASSERT_TRUE(second.Resumed());
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
    EXPECT_EQ(TUpdatePhase::Titles, second.Phase());
    ASSERT_NE(nullptr, second.Title(0));
    EXPECT_EQ(TJournalTitle::Done, second.Title(0)->state);
    // The name given to EndTitle, not the filing name "Pinball #2" recorded before it.
    EXPECT_STREQ("Pinball", second.Title(0)->titleName.CStr());
    ASSERT_NE(nullptr, second.Title(1));
    EXPECT_EQ(TJournalTitle::Begun, second.Title(1)->state);
    EXPECT_TRUE(second.Title(1)->holdsEarlierFiles);
    EXPECT_EQ(nullptr, second.Title(4));
    EXPECT_EQ(TTitlePlan::AlreadyDone, second.PlanFor(0, "t1").step);
    EXPECT_EQ(TTitlePlan::ResumeRebuild, second.PlanFor(1, "t2").step);
    // The index alone does not identify a title. Index 1 was recorded with the key "t2", so with
    // "t9" there the old record is not used and the title is rebuilt from the start.
    EXPECT_EQ(TTitlePlan::Rebuild, second.PlanFor(1, "t9").step) << "another title there now";
    const TTitlePlan filing = second.PlanFor(2, "t3");
    EXPECT_EQ(TTitlePlan::FinishFiling, filing.step);
    ASSERT_NE(nullptr, filing.earlier);
    EXPECT_STREQ("Maze", filing.earlier->filingName.CStr());
    EXPECT_EQ(TTitlePlan::FinishDiscarding, second.PlanFor(3, "t4").step);
    EXPECT_EQ(TTitlePlan::Rebuild, second.PlanFor(4, "t5").step);
    // Recorded as "Sports": folder names are matched without regard to case or a closing dot, as
    // Windows treats them.
    EXPECT_TRUE(second.Retirement().WasFiledInto("sports."));
    EXPECT_TRUE(second.Retirement().MayDeleteMedia("Pinball\\notes.txt"));
    // The folder "Tiles\" was recorded as taken by title 3, but KeepFile named this file before
    // that, and a kept file stays protected inside a taken folder.
    EXPECT_FALSE(second.Retirement().MayDeleteMedia("Tiles\\b.bin"));

    // Made here so that its removal by Finish can be seen.
    root_.MakeSubfolder("staging");
    second.MarkFinished();
    second.Finish();
    EXPECT_FALSE(root_.Exists("staging"));
    EXPECT_FALSE(root_.Exists(kJournalFile));
}

// What follows the whole records: each ends the journal there, and the file
// is cut back to the whole records before the next one is written.
TEST_F(UpdateJournalTest, ATornOrGarbledRecordEndsTheJournalWhereItStands) {
    // In the order of EndTitle's arguments: index, success, category, title, use of the media, old
    // folder.
    const TString doneFields[] = {TString("0"),       TString("1"),     TString("Sports"),
                                  TString("Pinball"), TString("taken"), TString("Pinball\\")};
    TString done;
    ASSERT_TRUE(FormatJournalRecord("done", doneFields, 6, done));
    const std::string doneLine = done.CStr();
    std::string garbled = doneLine;
    garbled[2] = 'X';
    TString odd;
    // The check is made over the five fields given, so it holds. The record has to be refused for
    // its number of fields, and the next one for its unknown kind.
    ASSERT_TRUE(FormatJournalRecord("done", doneFields, 5, odd));
    TString unknown;
    ASSERT_TRUE(FormatJournalRecord("erase", doneFields, 1, unknown));
    const std::string tails[] = {
        doneLine.substr(0, 12),   // torn: no line feed
        garbled,                  // garbled, then a whole record after it
        std::string(odd.CStr()),  // a field short
        std::string(unknown.CStr()),
    };
    for (const std::string& tail : tails) {
        SCOPED_TRACE(tail);
        std::string whole;
        {
            TUpdateJournal first;
            Start(first);
            first.BeginTitle(0, "t1", false);
            // Read while the first journal is still in use, so BeginTitle must already have put
            // its record in the file.
            whole = JournalText();
        }
        // A whole "done" record follows each bad tail. Reading on past the tail would turn title 0
        // from Begun into Done. After the torn tail, which has no line feed, the two run together
        // into one bad line.
        root_.WriteBytes(kJournalFile, whole + tail + doneLine);
        {
            TUpdateJournal second;
            ASSERT_EQ(TJournalStart::Resumed, Start(second));
            ASSERT_NE(nullptr, second.Title(0));
            EXPECT_EQ(TJournalTitle::Begun, second.Title(0)->state);
            EXPECT_EQ(whole, JournalText()) << "cut back to the whole records";
            // Recorded as failed, while the record after the tail said success. The third journal
            // finding ok false therefore shows that it read this record, and that it was written
            // straight after the whole ones.
            second.EndTitle(0, false, "Sports", "Pinball", TMediaUse::Untouched, "");
        }
        TUpdateJournal third;
        ASSERT_EQ(TJournalStart::Resumed, Start(third));
        ASSERT_NE(nullptr, third.Title(0));
        EXPECT_EQ(TJournalTitle::Done, third.Title(0)->state);
        EXPECT_FALSE(third.Title(0)->ok);
        // The folder is shared by the rounds of the loop. Emptying the journal lets the next round
        // begin without this round's title.
        root_.WriteBytes(kJournalFile, "");
    }
}

TEST_F(UpdateJournalTest, AJournalWithoutItsFirstRecordStartsAfresh) {
    root_.WriteBytes(kJournalFile, "conso");
    TUpdateJournal journal;
    EXPECT_EQ(TJournalStart::Fresh, Start(journal));
    EXPECT_FALSE(journal.Resumed());
    // The new journal replaces the torn text instead of following it. On disk the folder's
    // backslashes are doubled, as they are in other fields.
    EXPECT_EQ(0u, JournalText().find("console\tC:\\\\Old\\\\\t")) << JournalText();
}

// A journal is gone by only when the folders it names are this run's.
TEST_F(UpdateJournalTest, AJournalOfOtherFoldersIsNotGoneBy) {
    struct OtherCase {
        const char* what;
        void (*record)(TUpdateJournal&);
    };
    // These records are written by the journal itself, so their checks hold, and they have to be
    // refused for the paths they carry. One such record is enough to drop the whole journal.
    const OtherCase cases[] = {
        {"a filing name that is a path",
         [](TUpdateJournal& j) { j.FileTitle(0, "..\\..\\Windows", TMediaUse::Taken, "P\\"); }},
        {"a category that is a path",
         [](TUpdateJournal& j) {
             j.EndTitle(0, true, "C:\\Games", "Pinball", TMediaUse::Taken, "P\\");
         }},
        {"an old folder outside the media folder",
         [](TUpdateJournal& j) { j.EndTitle(0, true, "Sports", "P", TMediaUse::Taken, "..\\"); }},
        {"a kept file outside the media folder", [](TUpdateJournal& j) { j.KeepFile("..\\x"); }},
        {"an order file of a path", [](TUpdateJournal& j) { j.RecordOrderFile("..", "-"); }},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TUpdateJournal first;
            Start(first);
            c.record(first);
        }
        TUpdateJournal second;
        EXPECT_EQ(TJournalStart::Fresh, Start(second));
        EXPECT_EQ(nullptr, second.Title(0));
        EXPECT_EQ(TUpdatePhase::Titles, second.Phase());
    }
    {
        TUpdateJournal first;
        // Here the title's record is in order and just the console folder differs from the one the
        // second journal is started with.
        Start(first, "C:\\Other\\");
        first.EndTitle(0, true, "Sports", "Pinball", TMediaUse::Taken, "P\\");
    }
    TUpdateJournal second;
    EXPECT_EQ(TJournalStart::Fresh, Start(second, "C:\\Old\\")) << "another console folder";
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
}

// Once the rescue began, the console record names the library folder.
TEST_F(UpdateJournalTest, AfterTheRescueBeganTheConsoleRecordMayBeTheLibrary) {
    {
        TUpdateJournal first;
        Start(first, "C:\\Old\\");
        // The phases are closed in turn, titles and then positions, so that the journal stands at
        // the rescue when the run stops.
        first.EndTitles(true);
        TMap trimmed;
        first.EndPositions(trimmed);
        first.BeginRescue(false);
    }
    TUpdateJournal second;
    // The second run is given the library folder as its console folder, yet must take the earlier
    // one, "C:\Old\", from the journal.
    ASSERT_EQ(TJournalStart::Resumed, Start(second, root_.Path().c_str()));
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
    EXPECT_EQ(TUpdatePhase::Rescue, second.Phase());
}

// A run stopped after its journal was marked finished: the next run removes
// what is left of it, and does nothing else.
TEST_F(UpdateJournalTest, AFinishedJournalIsRemovedByTheNextRun) {
    {
        TUpdateJournal first;
        Start(first);
        first.MarkFinished();
    }
    root_.MakeSubfolder("staging");
    TUpdateJournal second;
    // Start does the removal itself, without a call to Finish, and its result tells the caller
    // that no update is left to run.
    EXPECT_EQ(TJournalStart::FinishedEarlier, Start(second));
    EXPECT_FALSE(root_.Exists(kJournalFile));
    EXPECT_FALSE(root_.Exists("staging"));
}

TEST_F(UpdateJournalTest, WithoutAPlaceForTheJournalNothingStarts) {
    TUpdateJournal journal;
    // The library folder named here was never made, and Start reports that instead of creating it.
    EXPECT_EQ(TJournalStart::Unavailable,
              journal.Start(Context(TString(root_.PathOf("missing\\").c_str()), "C:\\Old\\")));
}

// Three cases: an order file with content, a folder without one, and one that cannot be read when
// it is saved. Restoring must write back the first, delete the second and leave the third.
TEST_F(UpdateJournalTest, OrderFilesArePutBackAsTheyWere) {
    root_.WriteBytes("content\\Sports\\metadata.txt", "B, A\r\n");
    root_.MakeSubfolder("content\\Games");
    root_.WriteBytes("content\\Locked\\metadata.txt", "L\r\n");
    const std::string content = root_.PathOf("content\\");
    {
        TUpdateJournal first;
        Start(first);
        first.EndTitles(true);
        SaveOrderFile(first, "Sports", (content + "Sports\\metadata.txt").c_str());
        SaveOrderFile(first, "Games", (content + "Games\\metadata.txt").c_str());
        // There, but not readable now: it is left alone.
        HANDLE locked = CreateFileA((content + "Locked\\metadata.txt").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        // The share mode of 0 keeps others from opening the file while this handle is open, so the
        // lock must be held across the save and released before the file is rewritten below.
        ASSERT_NE(INVALID_HANDLE_VALUE, locked);
        SaveOrderFile(first, "Locked", (content + "Locked\\metadata.txt").c_str());
        CloseHandle(locked);
    }
    root_.WriteBytes("content\\Sports\\metadata.txt", "A, B\r\n");
    root_.WriteBytes("content\\Games\\metadata.txt", "C\r\n");
    root_.WriteBytes("content\\Locked\\metadata.txt", "L, M\r\n");

    TUpdateJournal second;
    Start(second);
    EXPECT_EQ(TUpdatePhase::Positions, second.Phase());
    // A second record of the same folder changes nothing.
    SaveOrderFile(second, "SPORTS", (content + "Sports\\metadata.txt").c_str());
    // By now the Sports file holds "A, B". Had the second save under "SPORTS" counted, that text
    // would be put back instead of "B, A".
    RestoreOrderFiles(second, content.c_str());
    EXPECT_EQ("B, A\r\n", root_.ReadBytes("content\\Sports\\metadata.txt"));
    EXPECT_FALSE(root_.Exists("content\\Games\\metadata.txt"));
    // A file that could not be read is not taken for one that was not there, which would have been
    // deleted like the one in Games.
    EXPECT_EQ("L, M\r\n", root_.ReadBytes("content\\Locked\\metadata.txt"));
}

}  // namespace
