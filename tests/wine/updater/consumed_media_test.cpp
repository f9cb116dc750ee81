// Which files of the earlier version's media folder the update may retire:
// only those in the old folder of a title that took files, and in none of a
// title that took nothing.
#include <gtest/gtest.h>

#include "core/Allocation.h"
#include "core/String.h"
#include "updater/ConsumedMedia.h"

namespace {

struct MayDeleteCase {
    const char* path;
    bool mayDelete;
};

TEST(ConsumedMediaTest, DeletesOnlyWhatATitleThatTookFilesLeftBehind) {
    TConsumedMedia consumed;
    consumed.NoteTaken("Games\\");
    consumed.NoteTaken("Arcade/Pinball\\");
    consumed.NoteUntouched("Games\\Broken\\");
    consumed.NoteUntouched("Other\\");
    consumed.NoteTaken("Flippers\\pin");  // a recorded folder without its backslash

    const MayDeleteCase cases[] = {
        {"Games\\readme.txt", true},
        {"GAMES\\sub\\x.bin", true},
        {"Games\\Broken\\movie.vng", false},  // a title inside that took nothing
        {"games/broken/movie.vng", false},
        {"Arcade\\Pinball\\table.bin", true},
        {"Arcade\\Pin.bin", false},  // in no title's folder
        {"Other\\file.bin", false},
        {"stray.txt", false},
        {"Gamesx\\file.bin", false},
        {"Flippers\\pin\\table.bin", true},
        {"Flippers\\pinball\\table.bin", false},  // whole components only
        {"Flippers\\pin", true},
    };
    for (const MayDeleteCase& c : cases)
        EXPECT_EQ(c.mayDelete, consumed.MayDelete(c.path)) << c.path;
}

TEST(ConsumedMediaTest, WhenEverythingMigratedOnlyFilesThatCouldNotMoveStay) {
    TConsumedMedia consumed;
    consumed.NoteTaken("Games\\");
    consumed.NoteUntouched("Empty\\");
    consumed.NoteKept("Games\\b.gif");
    consumed.NoteEverythingMigrated();

    const MayDeleteCase cases[] = {
        {"Games\\readme.txt", true},
        {"games/B.GIF", false},  // named by a title, could not be moved
        {"Empty\\stray.bin", true},
        {"stray.txt", true},
    };
    for (const MayDeleteCase& c : cases)
        EXPECT_EQ(c.mayDelete, consumed.MayDelete(c.path)) << c.path;
}

TEST(ConsumedMediaTest, AFileThatCouldNotMoveStaysInATitleThatTookFiles) {
    TConsumedMedia consumed;
    consumed.NoteTaken("Games\\");
    consumed.NoteKept("Games\\sub\\b.gif");
    EXPECT_TRUE(consumed.MayDelete("Games\\sub\\a.gif"));
    EXPECT_FALSE(consumed.MayDelete("Games\\sub\\b.gif"));
}

TEST(ConsumedMediaTest, ATitleKeptInTheMediaFolderItselfKeepsEverything) {
    TConsumedMedia consumed;
    consumed.NoteTaken("Games\\");
    consumed.NoteUntouched("");
    EXPECT_FALSE(consumed.MayDelete("Games\\readme.txt"));
}

TEST(ConsumedMediaTest, KeepAllAndALostNoteKeepEverything) {
    TConsumedMedia kept;
    kept.NoteTaken("Games\\");
    kept.KeepAll();
    EXPECT_FALSE(kept.MayDelete("Games\\readme.txt"));

    TConsumedMedia lost;
    lost.NoteTaken("Games\\");
    AllocationFaults::FailAfter(0, true);
    lost.NoteUntouched("Games\\Broken\\");
    AllocationFaults::Reset();
    EXPECT_FALSE(lost.MayDelete("Games\\Broken\\movie.vng"));
    EXPECT_FALSE(lost.MayDelete("Games\\readme.txt"));
}

}  // namespace
