// The order files of the category folders: the position manager and the
// positions pass over the content registry.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Allocation.h"
#include "tests/wine/support/FolderListing.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/updater/update_scene.h"
#include "updater/CatalogueTranscript.h"
#include "updater/MovieActionReaders.h"
#include "updater/PositionManager.h"
#include "updater/PositionsAction.h"
#include "updater/RetiredTitles.h"
#include "updater/TitleOrder.h"
#include "updater/UpdateJournal.h"

#include <windows.h>

namespace {

// The names of the folder's subfolders in the file system's own order.
std::vector<std::string> ListingOrder(const std::string& folder) {
    return NamesInFolder(folder, true);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string line;
    for (const std::string& name : names)
        line += (line.empty() ? "" : ", ") + name;
    return line;
}

// An order file line as it is on disk.
std::string OrderLine(const std::string& names) {
    return names + "\r\n";
}

// The names the manager holds, in their order.
std::string RankOrder(const TPositionManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.Positions().Count(); ++i)
        names.push_back(manager.Positions().NameAt(i));
    return Joined(names);
}

// A category folder inside a scratch folder.
class CategoryFolder {
public:
    explicit CategoryFolder(const std::vector<std::string>& titles) {
        for (const std::string& title : titles)
            disk.MakeSubfolder("Sports\\" + title);
    }
    std::string Path() const { return disk.PathOf("Sports\\"); }
    std::string OrderFile() const { return disk.ReadBytes("Sports\\metadata.txt"); }
    void WriteOrderFile(const std::string& bytes) const {
        disk.WriteBytes("Sports\\metadata.txt", bytes);
    }
    TempFolder disk;
};

}  // namespace

TEST(PositionManagerLoad, WithoutAnOrderFileWritesTheFoldersInListingOrder) {
    CategoryFolder category({"B", "A", "C"});
    category.disk.WriteBytes("Sports\\notes.txt", "a file, not a title");
    TPositionManager manager(false);
    manager.SetFolder(category.Path().c_str());
    manager.LoadOrder();
    EXPECT_EQ(OrderLine(Joined(ListingOrder(category.Path()))), category.OrderFile());
    EXPECT_EQ(Joined(ListingOrder(category.Path())), RankOrder(manager));
}

TEST(PositionManagerLoad, BringsTheOrderFileInLineWithTheFolders) {
    const struct {
        const char* orderFile;  // as on disk
        const char* expected;   // on disk after LoadOrder
    } cases[] = {
        // Named folders first, in file order; the unnamed one follows.
        {"C,A", "C, A, B\r\n"},
        // Blanks and empty pieces do not count: in line, so not rewritten.
        {" A ,, B ,C\n", " A ,, B ,C\n"},
        {"A, B, C\r\n", "A, B, C\r\n"},
        // A name that is no folder here is dropped.
        {"A, X, B, C", "A, B, C\r\n"},
        // A folder named twice takes the later place.
        {"B, A, C, B", "A, C, B\r\n"},
        // Case counts: "a" is not the folder "A".
        {"a, B, C", "B, C, A\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderFile);
        CategoryFolder category({"A", "B", "C"});
        category.WriteOrderFile(c.orderFile);
        TPositionManager manager(false);
        manager.SetFolder(category.Path().c_str());
        manager.LoadOrder();
        EXPECT_EQ(c.expected, category.OrderFile());
    }
}

TEST(PositionManagerLoad, RequireMetadataCountsOnlyTitleFoldersWithMetadata) {
    CategoryFolder category({"A", "B", "C"});
    category.disk.WriteBytes("Sports\\B\\metadata.txt", "");
    category.WriteOrderFile("C, B, A");
    TPositionManager manager(true);
    manager.SetFolder(category.Path().c_str());
    manager.LoadOrder();
    EXPECT_EQ("B\r\n", category.OrderFile());
}

TEST(PositionManagerLoad, MissingCategoryFolderListsNothingAndWritesNothing) {
    TempFolder disk;
    TPositionManager manager(false);
    manager.SetFolder(disk.PathOf("Missing\\").c_str());
    manager.LoadOrder();
    EXPECT_EQ(0, manager.Positions().Count());
    EXPECT_FALSE(manager.SetPosition("A", 1));
    EXPECT_FALSE(disk.Exists("Missing"));
}

TEST(PositionManagerSetPosition, PlacesTheTitleBeforeTheOneThatHeldThePosition) {
    const struct {
        const char* name;
        int position;
        const char* expected;
    } cases[] = {
        {"C", 1, "C, A, B"},    {"A", 2, "A, B, C"},  // A goes before B, which held 2
        {"A", 3, "B, A, C"},    {"A", 4, "B, C, A"},       {"B", 0, "B, A, C"},
        {"C", -5, "C, A, B"},   {"D", 10, "A, B, C, D"},  // no folder D: added all the same
        {"D", 2, "A, D, B, C"}, {"C", INT_MAX, "A, B, C"}, {"A", INT_MIN, "A, B, C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.position));
        CategoryFolder category({"A", "B", "C"});
        category.WriteOrderFile("A, B, C\n");
        TPositionManager manager(false);
        manager.SetFolder(category.Path().c_str());
        manager.LoadOrder();
        EXPECT_TRUE(manager.SetPosition(c.name, c.position));
        EXPECT_EQ(OrderLine(c.expected), category.OrderFile());
        EXPECT_EQ(c.expected, RankOrder(manager));
    }
}

TEST(PositionManagerSetPosition, PlacementsFollowOneAnother) {
    CategoryFolder category({"A", "B", "C", "D"});
    category.WriteOrderFile("A, B, C, D");
    TPositionManager manager(false);
    manager.SetFolder(category.Path().c_str());
    manager.LoadOrder();
    manager.SetPosition("D", 1);  // D, A, B, C
    manager.SetPosition("B", 2);  // D, B, A, C
    manager.SetPosition("D", 4);  // B, A, D, C
    EXPECT_EQ(OrderLine("B, A, D, C"), category.OrderFile());
}

// The order line goes to the file in one piece, or name by name when there
// is no room for it: whichever block the writing is refused (the line's
// among them), the bytes are the same.
TEST(WriteOrderLine, WritesTheSameBytesWhicheverBlockIsRefused) {
    TTitleOrder order;
    order.SetRank("Cherry", 3);
    order.SetRank("Apple", 1);
    order.SetRank("Banana Split", 2);
    for (int refused = -1; refused < 20; ++refused) {
        SCOPED_TRACE(refused);
        TempFolder disk;
        FILE* file = std::fopen(disk.PathOf("line.txt").c_str(), "wb");
        ASSERT_NE(nullptr, file);
        if (refused >= 0)
            AllocationFaults::FailAfter(refused);
        WriteOrderLine(order, file, "\r\n");
        AllocationFaults::Reset();
        std::fclose(file);
        EXPECT_EQ("Apple, Banana Split, Cherry\r\n", disk.ReadBytes("line.txt"));
    }
}

// When the order file cannot be written, the ranks are not renumbered: the
// unnamed folders keep ranks from 0x3FFFFFFF up, and every placement doubles
// them. Order must survive any number of such placements.
TEST(PositionManagerSetPosition, RanksNeverLeaveTheirRangeWhileTheFileCannotBeWritten) {
    CategoryFolder category({"A", "B"});
    category.disk.MakeSubfolder("Sports\\metadata.txt");  // a folder: the file cannot be opened
    TPositionManager manager(false);
    manager.SetFolder(category.Path().c_str());
    manager.LoadOrder();
    const std::string listed = Joined(ListingOrder(category.Path()));

    std::vector<std::string> placed;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "T" + std::to_string(i);
        EXPECT_FALSE(manager.SetPosition(name.c_str(), 1000000000 + i));  // each one last
        placed.push_back(name);
    }
    EXPECT_FALSE(manager.SetPosition("First", -2000000000));
    EXPECT_EQ("First, " + listed + ", " + Joined(placed), RankOrder(manager));
}

TEST(ParsePosition, ReadsLikeAtoiWithinTheIntegerRange) {
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {"3", 3},
        {"  12", 12},
        {"+4", 4},
        {"-2", -2},
        {"7abc", 7},
        {"", 0},
        {"abc", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, ParsePosition(c.text)) << c.text;
}

namespace {

class TPositionsProbe : public TPositionsAction {
public:
    explicit TPositionsProbe(UpdateRun& run) : TPositionsAction(run.context, run.journal) {}

    bool HasDefault(const char* name) {
        void* value = nullptr;
        return defaultCategories.Lookup(name, value);
    }
};

}  // namespace

// The positions pass reads the catalogue by a walk of its own, or replays
// what the update pass read of it: both must place alike.
class PositionsPass : public ::testing::TestWithParam<bool> {
protected:
    // transcript: the catalogue as the update pass takes it down, in walk order.
    void Run(TPositionsAction& action, const TCatalogueTranscript& transcript) {
        if (GetParam()) {
            ASSERT_TRUE(transcript.IsWhole());
            action.Replay(transcript);
        } else {
            action.Walk(nullptr, nullptr);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(ReadBy, PositionsPass, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Replay" : "Walk";
                         });

TEST_P(PositionsPass, AppliesTheRecordedPositionsInWalkOrder) {
    UpdateScene scene;
    for (const char* title : {"A", "B", "C", "Pinball", "Pinball #2"})
        scene.disk.MakeSubfolder(UpdateScene::Filed("Sports", title));
    scene.disk.WriteBytes(UpdateScene::Filed("Sports", "metadata.txt"),
                          "A, B, C, Pinball, Pinball #2\n");
    // Walked from the last key: t4, t3, t2, t1.
    scene.earlier
        .Category(" Sports ")  // filed under its safe folder name
        .Title("C", "/c.vng")
        .Position(1)
        .Title("A", "/a.vng")
        .Position(2)
        .Title("Pinball", "/pinball.vng")  // the plain name, not "Pinball #2"
        .Position(3)
        .Title("B", "/b.vng");
    scene.WriteEarlier();
    scene.registry.SetDefaultValue(UpdateScene::TitlePath("c1", "t4") + "\\position", "none");
    TCatalogueTranscript transcript;
    transcript.AddCategory("c1", " Sports ");
    transcript.AddTitle("kB", "B", 0);
    transcript.AddTitle("kPinball", "Pinball", 3);
    transcript.AddTitle("kA", "A", 2);
    transcript.AddTitle("kC", "C", 1);
    transcript.End(true);

    UpdateRun run;
    TPositionsAction action(run.context, run.journal);
    Run(action, transcript);
    // B first (no number): B, A, C, Pinball, Pinball #2; Pinball at 3: B, A, Pinball, C, ...;
    // A at 2 (its own place): unchanged; C at 1: C, B, A, Pinball, Pinball #2.
    EXPECT_EQ(OrderLine("C, B, A, Pinball, Pinball #2"),
              scene.disk.ReadBytes(UpdateScene::Filed("Sports", "metadata.txt")));
}

TEST_P(PositionsPass, TitleWithoutAPositionIsPlacedFirst) {
    UpdateScene scene;
    scene.disk.MakeSubfolder(UpdateScene::Filed("Games", "A"));
    scene.disk.MakeSubfolder(UpdateScene::Filed("Games", "B"));
    scene.disk.WriteBytes(UpdateScene::Filed("Games", "metadata.txt"), "A, B");
    scene.earlier.Category("Games").Title("B", "/b.vng");
    scene.WriteEarlier();
    TCatalogueTranscript transcript;
    transcript.AddCategory("c2", "Games");
    transcript.AddTitle("kB", "B", 0);
    transcript.End(true);
    UpdateRun run;
    TPositionsAction action(run.context, run.journal);
    Run(action, transcript);
    EXPECT_EQ(OrderLine("B, A"), scene.disk.ReadBytes(UpdateScene::Filed("Games", "metadata.txt")));
}

TEST_P(PositionsPass, TakesEveryCategoryMetOutOfTheDefaultCategories) {
    UpdateScene scene;
    TCatalogueTranscript transcript;
    for (const char* category : {"Sports", "sports", "My Games", "PUZZLES"}) {
        scene.earlier.Category(category);
        transcript.AddCategory(category, category);
    }
    transcript.End(true);
    scene.WriteEarlier();
    UpdateRun run;
    TPositionsProbe action(run);
    for (const char* name : {"cartoons", "puzzles", "sports", "games"})
        action.defaultCategories.Set(name, nullptr);
    Run(action, transcript);
    EXPECT_EQ(2, action.defaultCategories.Count());
    EXPECT_TRUE(action.HasDefault("cartoons"));
    EXPECT_TRUE(action.HasDefault("games"));
}

namespace {

TTitleNames RetiredNames(const char* category, const char* title, int position) {
    TTitleNames names;
    names.categoryFolderName = names.categoryName = category;
    names.titleFolderName = names.titleName = title;
    names.position = position;
    return names;
}

// What a later round's positions pass replays: the catalogue as it stands,
// with the titles and categories that earlier rounds retired, each where one
// walk of the whole catalogue would have met it (key names from the last, as
// the registry lists them, letter case not counting).
TEST(RetiredTitles, AreReplayedWhereTheWalkWouldHaveMetThem) {
    TUpdateJournal journal;  // never started: in memory only
    // Filed in an earlier round, keys gone: t9 and t2 of c2, t5 of c1 (a
    // category still walked), and t1 of c3 (a category gone with it).
    journal.EndTitle(TTitleKey{"c2", "t9"}, RetiredNames("Games", "Nine", 9), TMediaUse::Taken,
                     "Nine\\");
    journal.EndTitle(TTitleKey{"C2", "T2"}, RetiredNames("Games", "Two", 2), TMediaUse::Taken,
                     "Two\\");
    journal.EndTitle(TTitleKey{"c1", "t5"}, RetiredNames("Sports", "Five", 5), TMediaUse::Taken,
                     "Five\\");
    journal.EndTitle(TTitleKey{"c3", "t1"}, RetiredNames("Arcade", "One", 1), TMediaUse::Taken,
                     "One\\");
    // Filed, but its keys were kept: the walk meets it, and it is placed once.
    journal.EndTitle(TTitleKey{"c1", "t7"}, RetiredNames("Sports", "Seven", 7), TMediaUse::Taken,
                     "Seven\\");
    // An empty category retired, and one that was walked again.
    journal.RetireCategory("c0", "Empty");
    journal.RetireCategory("c1", "Sports");

    TCatalogueTranscript walked;  // from the last key: c2, c1
    walked.AddCategory("c2", "Games");
    walked.AddTitle("t8", "Eight", 8);
    walked.AddTitle("t3", "Three", 3);
    walked.AddCategory("c1", "Sports");
    walked.AddTitle("t7", "Seven", 7);
    walked.AddTitle("t6", "Six", 6);
    walked.End(true);

    TCatalogueTranscript merged;
    MergeRetiredTitles(journal, walked, merged);

    ASSERT_TRUE(merged.IsWhole());
    std::string order;
    for (int i = 0; i < merged.Entries().Count(); ++i) {
        const TTranscriptEntry& entry = *merged.Entries().At(i);
        order += (entry.isCategory ? "[" : "") + std::string(entry.name.CStr()) +
                 (entry.isCategory ? "]" : "") +
                 (entry.isCategory ? "" : std::to_string(entry.position)) + " ";
    }
    EXPECT_EQ("[Arcade] One1 [Games] Nine9 Eight8 Three3 Two2 [Sports] Seven7 Six6 Five5 [Empty] ",
              order);
}

}  // namespace
