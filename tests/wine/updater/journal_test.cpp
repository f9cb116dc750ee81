// The update journal: its records survive any text a name can hold, a record
// torn or garbled ends the journal there, a journal of other folders is not
// gone by, and a journal read back adds up to what was recorded.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Map.h"
#include "core/PtrGroup.h"
#include "core/String.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/JournalRecord.h"
#include "updater/OrderFileBackup.h"
#include "updater/UpdateJournal.h"

namespace {

// Checks the update journal at two levels: single records formatted, checked and parsed as text,
// then TUpdateJournal objects run over a temporary library folder. The usual pattern is to record
// with one journal, let it go out of scope as a stopped run would, and start a second on the same
// folder to see what it reads back. The two share nothing but the files on disk, so the first
// object has to be gone before the second starts. The last tests save order files through the
// journal and put them back from it.
TEST(JournalRecordTest, FieldsComeBackWhateverTheyHold) {
    // The fields hold the characters the format itself uses: the tab between fields and the line
    // feed that ends a record. "back\\slash\\t" holds a real backslash followed by the letter t,
    // which must not come back as a tab.
    const TString fields[] = {TString("plain"), TString("tab\there"), TString("line\nfeed\r"),
                              TString("back\\slash\\t"), TString("")};
    TString line;
    ASSERT_TRUE(FormatJournalRecord("kept", fields, 5, line));
    ASSERT_EQ('\n', line.CharAt(line.Length() - 1));
    // The sole line feed is the one that closes the record, so the one inside "line\nfeed\r" has
    // to be written in another form. A reader can then split the file at line feeds before it
    // looks into any record.
    EXPECT_EQ(-1, TString(line.Substring(0, line.Length() - 1)).Find("\n", 0));

    TPtrGroup<TString> parts;
    // The length leaves off the closing line feed, since the parser is given a record's text
    // without it.
    ASSERT_TRUE(ParseJournalRecord(line.CStr(), line.Length() - 1, parts));
    // Six parts are the kind "kept" and its five fields. The empty last field counts as a part,
    // and the check at the record's end does not.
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
    // In "begin\t0\tt1" the kind takes indexes 0 to 4 and the tab index 5, so index 6 is the first
    // field, whose "0" becomes "x". The record keeps its length and number of fields, and the
    // check alone can tell the change.
    flipped[6] = 'x';
    // The cut at 8 leaves "begin\t0\t", which is the kind, the first field and the tab after it.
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
    // The undamaged text, also without its line feed, is accepted. The refusals above therefore
    // come from the damage and not from the way the text is handed over.
    TPtrGroup<TString> parts;
    EXPECT_TRUE(ParseJournalRecord(whole.c_str(), static_cast<int>(whole.size()), parts));
}

TEST(JournalRecordTest, BytesRoundTripThroughHexText) {
    // The array has no terminator, so sizeof gives exactly the seven bytes, which become fourteen
    // digits. The zero byte shows that the length decides where the text ends, and 0xff that a
    // byte with its high bit set still gives two digits.
    const char bytes[] = {'A', ',', ' ', '\r', '\n', '\0', '\xff'};
    TString hex;
    ASSERT_TRUE(HexText(bytes, sizeof bytes, hex));
    EXPECT_STREQ("412c200d0a00ff", hex.CStr());
    TString back;
    // Digits are taken in pairs: 41 is "A", 2c is the comma and 20 the space.
    ASSERT_TRUE(HexBytes("412c20", back));
    EXPECT_STREQ("A, ", back.CStr());
    // A single digit makes no whole byte, and "zz" has the right length but no hex digits; both
    // are refused.
    EXPECT_FALSE(HexBytes("4", back));
    EXPECT_FALSE(HexBytes("zz", back));
}

// Googletest builds a new fixture for each test, so no test sees another's journal. The temporary
// folder itself plays the library folder, and the journal and the staging folder lie directly in
// it.
class UpdateJournalTest : public testing::Test {
protected:
    TString Library() const { return TString(root_.Path().c_str()); }
    TString Staging() const { return TString(root_.PathOf("staging\\").c_str()); }
    // The default console folder lets two calls in one test describe the same run, which is what a
    // journal needs to be taken up again. Tests that want a mismatch pass another folder.
    TJournalStart Start(TUpdateJournal& journal, const char* console = "C:\\Old\\") const {
        return journal.Start(Context(Library(), console));
    }
    // Fills in the folders as a run would have them. The console folder goes through
    // SettleConsoleFolder instead of being assigned, so a text that is no full path can be tried
    // too.
    TUpdateContext Context(const TString& library, const char* console) const {
        TUpdateContext context;
        context.libraryFolder = library;
        context.stagingFolder = Staging();
        SettleConsoleFolder(context, console);
        return context;
    }
    std::string JournalText() const { return root_.ReadBytes(kJournalFile); }

    static TTitleKey Key(const char* category, const char* title) {
        return TTitleKey{TString(category), TString(title)};
    }
    // Folder names and shown names are given the same text, so a test that uses these names does
    // not tell the two kinds apart.
    static TTitleNames Names(const char* category, const char* title, int position = 0) {
        TTitleNames names;
        names.categoryFolderName = category;
        names.titleFolderName = title;
        names.categoryName = category;
        names.titleName = title;
        names.position = position;
        return names;
    }
    static TTitleFailure Failure(const char* path, const char* cause) {
        TTitleFailure failure;
        failure.Fail(path, cause);
        return failure;
    }

    static constexpr const char* kJournalFile = "Update$journal.txt";
    TempFolder root_;
};

// Five titles are each left at a different point: t1 ended, t2 begun, t3 given its filing name, t4
// being discarded and t5 failed. The second journal has to derive from the records alone what is
// still to be done for each.
TEST_F(UpdateJournalTest, ARunThatStoppedIsPickedUpWithWhatItRecorded) {
    {
        TUpdateJournal first;
        EXPECT_EQ(TJournalStart::Fresh, Start(first));
        EXPECT_FALSE(first.Resumed());
        first.BeginTitle(Key("c1", "t1"), "S-t1", false);
        // The end recorded next outweighs this filing record, so t1 comes back as Done. For t3 no
        // end follows, and its plan is FinishFiling under the recorded name "Maze".
        first.FileTitle(Key("c1", "t1"), "Pinball #2", TMediaUse::Taken, "Pinball\\");
        first.EndTitle(Key("c1", "t1"), Names("Sports", "Pinball", 3), TMediaUse::Taken,
                       "Pinball\\");
        // The last argument says that the staging copy holds files from earlier; it has to survive
        // into holdsEarlierFiles of the title read back.
        first.BeginTitle(Key("c1", "t2"), "S-t2", true);
        first.BeginTitle(Key("c2", "t3"), "S-t3", false);
        first.FileTitle(Key("c2", "t3"), "Maze", TMediaUse::Untouched, "Maze\\");
        first.BeginTitle(Key("c2", "t4"), "S-t4", false);
        first.DiscardTitle(Key("c2", "t4"), TMediaUse::Taken, "Tiles\\");
        first.BeginTitle(Key("c2", "t5"), "S-t5", false);
        first.FailTitle(Key("c2", "t5"), Names("Games", "Maze"),
                        Failure("C:\\Old\\Content\\Zylmedia\\maze.vng", "could not be moved"));
    }  // stopped: the journal stays
    TUpdateJournal second;
    ASSERT_EQ(TJournalStart::Resumed, Start(second));
    ASSERT_TRUE(second.Resumed());
    EXPECT_FALSE(second.StartsNextRound());
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
    EXPECT_EQ(TUpdatePhase::Titles, second.Phase());
    // Registry key names are matched without regard to case, so "C1" and "T1" must find the title
    // recorded as c1 and t1.
    const TJournalTitle* filed = second.Title(Key("C1", "T1"));
    ASSERT_NE(nullptr, filed) << "key names are found as the registry finds them";
    EXPECT_EQ(TJournalTitle::Done, filed->state);
    EXPECT_STREQ("Pinball", filed->names.titleFolderName.CStr());
    EXPECT_EQ(3, filed->names.position);
    ASSERT_NE(nullptr, second.Title(Key("c1", "t2")));
    EXPECT_EQ(TJournalTitle::Begun, second.Title(Key("c1", "t2"))->state);
    EXPECT_TRUE(second.Title(Key("c1", "t2"))->holdsEarlierFiles);
    EXPECT_EQ(nullptr, second.Title(Key("c2", "t1"))) << "one title key in another category";
    EXPECT_EQ(TTitlePlan::AlreadyDone, second.PlanFor(Key("c1", "t1")).step)
        << "filed in this round: never filed again, whatever its keys now hold";
    EXPECT_EQ(TTitlePlan::ResumeRebuild, second.PlanFor(Key("c1", "t2")).step);
    const TTitlePlan filing = second.PlanFor(Key("c2", "t3"));
    EXPECT_EQ(TTitlePlan::FinishFiling, filing.step);
    ASSERT_NE(nullptr, filing.earlier);
    EXPECT_STREQ("Maze", filing.earlier->filingName.CStr());
    EXPECT_EQ(TTitlePlan::FinishDiscarding, second.PlanFor(Key("c2", "t4")).step);
    const TTitlePlan failed = second.PlanFor(Key("c2", "t5"));
    EXPECT_EQ(TTitlePlan::AlreadyFailed, failed.step) << "not taken up again in its run";
    ASSERT_NE(nullptr, failed.earlier);
    EXPECT_STREQ("could not be moved", failed.earlier->failure.cause.CStr());
    // No record names this title, so it gets the plan of a title not yet started.
    EXPECT_EQ(TTitlePlan::Rebuild, second.PlanFor(Key("c3", "t6")).step);
    // Windows drops a dot at the end of a folder name and ignores case, so "sports." and "Sports"
    // are one folder and must be matched as one.
    EXPECT_TRUE(second.Retirement().WasFiledInto("sports."));
    EXPECT_TRUE(second.Retirement().WasFiledInto("Games")) << "the failed title's, for the trim";
    // Both old folders were recorded as Taken. Pinball belongs to a title that was ended, while
    // the discarding of the title with Tiles was still open, so the files left in Tiles may not be
    // deleted.
    EXPECT_TRUE(second.Retirement().MayDeleteMedia("Pinball\\notes.txt"));
    EXPECT_FALSE(second.Retirement().MayDeleteMedia("Tiles\\b.bin"));

    // No title was really rebuilt here, so the staging folder is made by hand to give Finish
    // something to remove.
    root_.MakeSubfolder("staging");
    // The mark comes before the removal: a run stopped between the two leaves a journal that the
    // next run knows as finished.
    second.MarkFinished();
    second.Finish();
    EXPECT_FALSE(root_.Exists("staging"));
    EXPECT_FALSE(root_.Exists(kJournalFile));
}

// What follows the whole records: each ends the journal there, and the file
// is cut back to the whole records before the next one is written.
TEST_F(UpdateJournalTest, ATornOrGarbledRecordEndsTheJournalWhereItStands) {
    const TString doneFields[] = {TString("c1"),      TString("t1"),     TString("Sports"),
                                  TString("Pinball"), TString("Sports"), TString("Pinball"),
                                  TString("2"),       TString("taken"),  TString("Pinball\\")};
    TString done;
    ASSERT_TRUE(FormatJournalRecord("title-done", doneFields, 9, done));
    const std::string doneLine = done.CStr();
    std::string garbled = doneLine;
    // Index 2 is the second "t" of "title-done", so the kind itself is spoiled while the line feed
    // stays.
    garbled[2] = 'X';
    TString odd;
    // Eight of the nine fields are written, but FormatJournalRecord still adds a check that
    // matches them. This record and the two after it are thus refused for what they say and not
    // for damage.
    ASSERT_TRUE(FormatJournalRecord("title-done", doneFields, 8, odd));
    TString unknown;
    ASSERT_TRUE(FormatJournalRecord("erase", doneFields, 1, unknown));
    TString byPlace;  // a title named by its place in the walk, as no run writes it now
    ASSERT_TRUE(FormatJournalRecord("begin", doneFields, 3, byPlace));
    const std::string tails[] = {
        doneLine.substr(0, 12),   // torn: no line feed
        garbled,                  // garbled, then a whole record after it
        std::string(odd.CStr()),  // a field short
        std::string(unknown.CStr()),
        std::string(byPlace.CStr()),
    };
    for (const std::string& tail : tails) {
        SCOPED_TRACE(tail);
        std::string whole;
        {
            TUpdateJournal first;
            Start(first);
            first.BeginTitle(Key("c1", "t1"), "S-t1", false);
            // Read while the journal is still open, so a record has to be in the file by the time
            // the call that makes it returns.
            whole = JournalText();
        }
        // The last record is valid and would mark t1 as done. A reader that skipped the bad record
        // and went on would show Done below instead of Begun.
        root_.WriteBytes(kJournalFile, whole + tail + doneLine);
        {
            TUpdateJournal second;
            ASSERT_EQ(TJournalStart::Resumed, Start(second));
            ASSERT_NE(nullptr, second.Title(Key("c1", "t1")));
            EXPECT_EQ(TJournalTitle::Begun, second.Title(Key("c1", "t1"))->state);
            EXPECT_EQ(whole, JournalText()) << "cut back to the whole records";
            // Written after the cut, this record directly follows the whole ones. Left behind the
            // bad tail it would be lost to the next reader, which the third journal checks by
            // finding Done.
            second.EndTitle(Key("c1", "t1"), Names("Sports", "Pinball"), TMediaUse::Untouched, "");
        }
        TUpdateJournal third;
        ASSERT_EQ(TJournalStart::Resumed, Start(third));
        ASSERT_NE(nullptr, third.Title(Key("c1", "t1")));
        EXPECT_EQ(TJournalTitle::Done, third.Title(Key("c1", "t1"))->state);
        // The folder is shared by all turns of the loop; an empty journal has no first record, so
        // the next turn starts afresh.
        root_.WriteBytes(kJournalFile, "");
    }
}

TEST_F(UpdateJournalTest, AJournalWithoutItsFirstRecordStartsAfresh) {
    // The text is the beginning of a "console" record, as a run stopped during its very first
    // write would leave it.
    root_.WriteBytes(kJournalFile, "conso");
    TUpdateJournal journal;
    EXPECT_EQ(TJournalStart::Fresh, Start(journal));
    EXPECT_FALSE(journal.Resumed());
    EXPECT_EQ(0u, JournalText().find("console\tC:\\\\Old\\\\\t")) << JournalText();
}

// A journal is gone by only when the folders it names are this run's.
TEST_F(UpdateJournalTest, AJournalOfOtherFoldersIsNotGoneBy) {
    struct OtherCase {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing: Key and Names
        // are static and need no fixture object.
        void (*record)(TUpdateJournal&);
    };
    const OtherCase cases[] = {
        {"a filing name that is a path",
         [](TUpdateJournal& j) {
             j.FileTitle(Key("c1", "t1"), "..\\..\\Windows", TMediaUse::Taken, "P\\");
         }},
        {"a category that is a path",
         [](TUpdateJournal& j) {
             j.EndTitle(Key("c1", "t1"), Names("C:\\Games", "Pinball"), TMediaUse::Taken, "P\\");
         }},
        {"an old folder outside the media folder",
         [](TUpdateJournal& j) {
             j.EndTitle(Key("c1", "t1"), Names("Sports", "P"), TMediaUse::Taken, "..\\");
         }},
        {"a title key that is a path",
         [](TUpdateJournal& j) { j.BeginTitle(Key("c1", "t1\\..\\t2"), "S", false); }},
        {"a staging copy that is a path",
         [](TUpdateJournal& j) { j.BeginTitle(Key("c1", "t1"), "..\\..", false); }},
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
        // The records are written without complaint and have whole checks, so it is at the start
        // of the next run that the path is noticed. Unlike a torn tail, which is cut off, such a
        // record makes the whole journal be set aside.
        EXPECT_EQ(TJournalStart::Fresh, Start(second));
        EXPECT_EQ(nullptr, second.Title(Key("c1", "t1")));
        EXPECT_EQ(TUpdatePhase::Titles, second.Phase());
    }
    {
        TUpdateJournal first;
        Start(first, "C:\\Other\\");
        // The record itself is in order this time; the console folder is what differs between the
        // two runs.
        first.EndTitle(Key("c1", "t1"), Names("Sports", "Pinball"), TMediaUse::Taken, "P\\");
    }
    TUpdateJournal second;
    EXPECT_EQ(TJournalStart::Fresh, Start(second, "C:\\Old\\")) << "another console folder";
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
}

// A journal that is there but cannot be read, or whose console folder cannot
// be told from this run's, is neither gone by nor replaced.
TEST_F(UpdateJournalTest, AJournalThatCannotBeToldIsLeftAsItIs) {
    {
        TUpdateJournal first;
        Start(first, "C:\\Old\\");
        first.BeginTitle(Key("c1", "t1"), "S-t1", false);
    }
    const std::string recorded = JournalText();
    {
        const std::string path = root_.PathOf(kJournalFile);
        // A share mode of 0 keeps all others from opening the file while this handle is open. The
        // journal is then there but unreadable, which must not be taken for a missing one, as a
        // fresh start would overwrite its records.
        HANDLE held =
            CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        TUpdateJournal second;
        EXPECT_EQ(TJournalStart::CannotTell, Start(second));
        // Closed before the comparison below, since reading the journal there would otherwise be
        // shut out as well.
        CloseHandle(held);
    }
    EXPECT_EQ(recorded, JournalText());
    {
        // A console folder that cannot be resolved, against the recorded one.
        TUpdateJournal third;
        EXPECT_EQ(TJournalStart::CannotTell, Start(third, "Old\\"));
    }
    EXPECT_EQ(recorded, JournalText());
}

// Once the rescue began, the console record names the library folder.
TEST_F(UpdateJournalTest, AfterTheRescueBeganTheConsoleRecordMayBeTheLibrary) {
    {
        TUpdateJournal first;
        Start(first, "C:\\Old\\");
        // The phases are ended in their order, titles before positions, so that the journal read
        // back stands in the rescue. The empty map means that no category was trimmed.
        first.EndTitles();
        TMap trimmed;
        first.EndPositions(trimmed);
        first.BeginRescue(false);
    }
    TUpdateJournal second;
    // The library folder differs from the recorded C:\Old\, which before the rescue would mean a
    // fresh start. Here the run is resumed and goes on with the recorded folder, not with the one
    // passed in.
    ASSERT_EQ(TJournalStart::Resumed, Start(second, root_.Path().c_str()));
    EXPECT_STREQ("C:\\Old\\", second.ConsoleFolder().CStr());
    EXPECT_EQ(TUpdatePhase::Rescue, second.Phase());
}

// A run that left titles ends its round: the journal stays, in its shortest
// form, and the next run starts a new round from it with what every title's
// keys tell; what the round itself decided counts no more.
TEST_F(UpdateJournalTest, ARoundThatLeftTitlesIsTakenUpByTheNextRun) {
    std::string shortest;
    // The first turn records a full round; the second starts from the journal it left and goes
    // through the same closing steps, so the two files can be compared.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first round" : "a round that changed nothing more");
        TUpdateJournal journal;
        if (run == 0) {
            Start(journal);
            journal.BeginTitle(Key("c1", "t1"), "S-t1", false);
            journal.EndTitle(Key("c1", "t1"), Names("Sports", "Pinball", 2), TMediaUse::Taken,
                             "Pinball\\");
            journal.BeginTitle(Key("c1", "t2"), "S-t2", true);
            journal.FailTitle(Key("c1", "t2"), Names("Sports", "Bumper"),
                              Failure("C:\\Old\\x.bin", "could not be moved"));
            journal.BeginTitle(Key("c2", "t3"), "S-t3", false);
            journal.FileTitle(Key("c2", "t3"), "Maze", TMediaUse::Taken, "Maze\\");
            // This title failed after its filing name was recorded, so the next round finishes the
            // filing. The one before it failed without such a record and has its rebuild resumed.
            journal.FailTitle(Key("c2", "t3"), Names("Games", "Maze"),
                              Failure("C:\\New\\staging\\Maze", "could not be filed"));
            // Filed, its keys then retired: keys another title may take.
            journal.BeginTitle(Key("c3", "t6"), "S-t6", false);
            // Ended like t1, but KeepTitleEntry is not called for it below. That call is what
            // separates AlreadyDone from Rebuild in the next round.
            journal.EndTitle(Key("c3", "t6"), Names("Arcade", "Six", 6), TMediaUse::Taken, "Six\\");
            journal.EndTitles();
            journal.RecordOrderFile("Sports", "2d");
        } else {
            ASSERT_EQ(TJournalStart::NextRound, Start(journal));
            EXPECT_TRUE(journal.StartsNextRound());
            EXPECT_TRUE(journal.HadEarlierRounds());
            EXPECT_EQ(TUpdatePhase::Titles, journal.Phase());
            EXPECT_EQ(TTitlePlan::AlreadyDone, journal.PlanFor(Key("c1", "t1")).step)
                << "its entry was kept: known as filed";
            EXPECT_EQ(TTitlePlan::Rebuild, journal.PlanFor(Key("c3", "t6")).step)
                << "its keys were retired: another title took them since";
            EXPECT_EQ(TTitlePlan::ResumeRebuild, journal.PlanFor(Key("c1", "t2")).step)
                << "a failed title is taken up again where it stands";
            EXPECT_TRUE(journal.Title(Key("c1", "t2"))->holdsEarlierFiles);
            EXPECT_STREQ("S-t2", journal.Title(Key("c1", "t2"))->stagingName.CStr());
            EXPECT_EQ(TTitlePlan::FinishFiling, journal.PlanFor(Key("c2", "t3")).step);
            EXPECT_TRUE(journal.HasOrderFile("sports"));
            EXPECT_TRUE(journal.Retirement().MayDeleteMedia("Pinball\\notes.txt"));
            // The first round trimmed "cartoons", and this must not carry over, because a trim
            // belongs to the round that decided it.
            EXPECT_TRUE(journal.TrimNames().Count() == 0);
            journal.EndTitles();
        }
        TMap trimmed;
        trimmed.Set("cartoons", nullptr);
        journal.EndPositions(trimmed);
        journal.BeginRescue(true);
        journal.KeepTitleEntry(Key("c1", "t1"));
        journal.RetireCategory("c9", "Empty");
        // EndRound stands where a completed update calls MarkFinished, and so the Finish that
        // follows leaves the journal in place.
        journal.EndRound();
        journal.Finish();
        EXPECT_TRUE(root_.Exists(kJournalFile)) << "the journal stays for the next round";
        EXPECT_FALSE(root_.Exists("Update$journal.new"));
        if (run == 0)
            shortest = JournalText();
        else
            EXPECT_EQ(shortest, JournalText()) << "one state, one journal";
    }
    EXPECT_EQ(std::string::npos, shortest.find("trim")) << shortest;
    EXPECT_EQ(std::string::npos, shortest.find("title-failed")) << shortest;
    EXPECT_NE(std::string::npos, shortest.find("category-retired\tc9\tEmpty")) << shortest;
    TUpdateJournal next;
    ASSERT_EQ(TJournalStart::NextRound, Start(next));
    EXPECT_FALSE(next.Retirement().IsMediaFolderInUse(false));
    // Both rounds retire c9, so a count of 1 shows that the repeated record was merged. It also
    // fails if the callback is not called at all, when the check inside it would pass unseen.
    int retired = 0;
    next.ForEachRetiredCategory([&](const TRetiredCategory& category) {
        ++retired;
        EXPECT_STREQ("Empty", category.name.CStr());
    });
    EXPECT_EQ(1, retired);
}

// A run stopped after its journal was marked finished: the next run removes
// what is left of it, and does nothing else.
TEST_F(UpdateJournalTest, AFinishedJournalIsRemovedByTheNextRun) {
    {
        TUpdateJournal first;
        Start(first);
        // Without the Finish that would normally follow, the marked journal stays on disk.
        first.MarkFinished();
    }
    root_.MakeSubfolder("staging");
    TUpdateJournal second;
    // Start does the clearing itself; no Finish is called on the second journal.
    EXPECT_EQ(TJournalStart::FinishedEarlier, Start(second));
    EXPECT_FALSE(root_.Exists(kJournalFile));
    EXPECT_FALSE(root_.Exists("staging"));
}

TEST_F(UpdateJournalTest, WithoutAPlaceForTheJournalNothingStarts) {
    TUpdateJournal journal;
    // The folder "missing" was not created, so no journal file can be made in it, and the run
    // learns this before it changes anything.
    EXPECT_EQ(TJournalStart::Unavailable,
              journal.Start(Context(TString(root_.PathOf("missing\\").c_str()), "C:\\Old\\")));
}

TEST_F(UpdateJournalTest, OrderFilesArePutBackAsTheyWere) {
    root_.WriteBytes("content\\Sports\\metadata.txt", "B, A\r\n");
    // Games has a folder but no order file, and that absence is what gets recorded: putting it
    // back later means deleting the file made since.
    root_.MakeSubfolder("content\\Games");
    root_.WriteBytes("content\\Locked\\metadata.txt", "L\r\n");
    const std::string content = root_.PathOf("content\\");
    {
        TUpdateJournal first;
        Start(first);
        first.EndTitles();
        SaveOrderFile(first, "Sports", (content + "Sports\\metadata.txt").c_str());
        SaveOrderFile(first, "Games", (content + "Games\\metadata.txt").c_str());
        // There, but not readable now: it is left alone.
        HANDLE locked = CreateFileA((content + "Locked\\metadata.txt").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, locked);
        SaveOrderFile(first, "Locked", (content + "Locked\\metadata.txt").c_str());
        CloseHandle(locked);
    }
    // These writes play the part of the positions pass, changing the order files after they were
    // saved.
    root_.WriteBytes("content\\Sports\\metadata.txt", "A, B\r\n");
    root_.WriteBytes("content\\Games\\metadata.txt", "C\r\n");
    root_.WriteBytes("content\\Locked\\metadata.txt", "L, M\r\n");

    TUpdateJournal second;
    Start(second);
    EXPECT_EQ(TUpdatePhase::Positions, second.Phase());
    // A second record of the same folder changes nothing.
    SaveOrderFile(second, "SPORTS", (content + "Sports\\metadata.txt").c_str());
    // By the second save, Sports already held "A, B". Had that replaced the first record, the
    // restore would bring back the changed order instead of "B, A".
    EXPECT_TRUE(RestoreOrderFiles(second, content.c_str()));
    EXPECT_EQ("B, A\r\n", root_.ReadBytes("content\\Sports\\metadata.txt"));
    EXPECT_FALSE(root_.Exists("content\\Games\\metadata.txt"));
    // The file could not be read when it was to be saved, so there is no earlier text to put back
    // and the later one stays.
    EXPECT_EQ("L, M\r\n", root_.ReadBytes("content\\Locked\\metadata.txt"));
    EXPECT_FALSE(second.RunStop().Stopped());
}

// An order file that cannot be put back stops the run, and stays whole: the
// pass must not go on from a file cut short.
TEST_F(UpdateJournalTest, AnOrderFileThatCannotBePutBackStopsTheRunAndStaysWhole) {
    root_.WriteBytes("content\\Sports\\metadata.txt", "B, A\r\n");
    const std::string content = root_.PathOf("content\\");
    {
        TUpdateJournal first;
        Start(first);
        first.EndTitles();
        SaveOrderFile(first, "Sports", (content + "Sports\\metadata.txt").c_str());
    }
    root_.WriteBytes("content\\Sports\\metadata.txt", "A, B, C\r\n");
    TUpdateJournal second;
    Start(second);
    // Nothing can be written beside the order file (a folder holds the name).
    root_.MakeSubfolder("content\\Sports\\metadata.new");
    EXPECT_FALSE(RestoreOrderFiles(second, content.c_str()));
    EXPECT_TRUE(second.RunStop().Stopped());
    // The stop line names the category, so that the log tells which order file was the cause.
    EXPECT_NE(nullptr, std::strstr(second.RunStop().Line(), "Sports")) << second.RunStop().Line();
    // The text is still the one written after the save, complete: neither emptied nor partly
    // overwritten with "B, A".
    EXPECT_EQ("A, B, C\r\n", root_.ReadBytes("content\\Sports\\metadata.txt"));
}

}  // namespace
