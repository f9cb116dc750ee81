// The retirement rule as a table of facts and decisions: which files of the
// earlier media folder may go, which obsolete entries stay for holding the
// library, which user files the library's copy wins over, and which default
// categories the trim removes.
#include <gtest/gtest.h>

#include "core/Allocation.h"
#include "core/Map.h"
#include "core/Retirement.h"
#include "core/String.h"

namespace {

struct MayDeleteCase {
    const char* path;
    bool mayDelete;
};

void ExpectDecisions(const TRetirement& retirement, const MayDeleteCase* cases, int count) {
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].mayDelete, retirement.MayDeleteMedia(cases[i].path)) << cases[i].path;
}

TEST(MediaRetirement, OnlyWhatATitleThatTookFilesLeftBehindGoes) {
    TRetirement retirement;
    retirement.NoteTaken("Games\\");
    retirement.NoteTaken("Arcade/Pinball\\");
    retirement.NoteUntouched("Games\\Broken\\");
    retirement.NoteUntouched("Other\\");
    retirement.NoteTaken("Flippers\\pin");  // a recorded folder without its backslash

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
    ExpectDecisions(retirement, cases, sizeof cases / sizeof cases[0]);
}

// Once nothing of the catalogue is left, what no title names goes too.
TEST(MediaRetirement, OnceTheCatalogueIsRetiredWhatNoTitleNamesGoes) {
    TRetirement retirement;
    retirement.NoteTaken("Games\\");
    retirement.NoteUntouched("Empty\\");
    retirement.NoteCatalogueRetired();

    const MayDeleteCase cases[] = {
        {"Games\\readme.txt", true},
        {"Empty\\stray.bin", true},
        {"stray.txt", true},
    };
    ExpectDecisions(retirement, cases, sizeof cases / sizeof cases[0]);
}

// Nothing of a title that stays in the earlier catalogue goes, whatever the
// titles carried over took, and whether or not anything else is left.
TEST(MediaRetirement, NothingOfATitleThatStaysGoes) {
    for (const bool retired : {false, true}) {
        SCOPED_TRACE(retired ? "the rest of the catalogue retired" : "titles left");
        TRetirement retirement;
        retirement.NoteTaken("Games\\");
        retirement.NoteStaying("Games\\Pic\\");
        retirement.NoteStaying("Arcade\\");
        if (retired)
            retirement.NoteCatalogueRetired();
        const MayDeleteCase cases[] = {
            {"Games\\readme.txt", true},      {"games\\pic\\movie.vng", false},
            {"Games\\Pictures\\x.bin", true},  // whole components only
            {"Arcade\\table.bin", false},     {"stray.txt", retired},
        };
        ExpectDecisions(retirement, cases, sizeof cases / sizeof cases[0]);
    }
    TRetirement inMediaFolder;
    inMediaFolder.NoteTaken("Games\\");
    inMediaFolder.NoteStaying("");
    EXPECT_FALSE(inMediaFolder.MayDeleteMedia("Games\\readme.txt"))
        << "a title kept in the media folder itself keeps all of it";
}

// What the rescue of one round found counts no more in the next.
TEST(MediaRetirement, ANewRoundForgetsWhatTheRescueFound) {
    TRetirement retirement;
    retirement.NoteTaken("Games\\");
    retirement.NoteStaying("Games\\Pic\\");
    retirement.KeepAllMedia();
    EXPECT_FALSE(retirement.MayDeleteMedia("Games\\readme.txt"));
    retirement.ForgetRound();
    EXPECT_TRUE(retirement.MayDeleteMedia("Games\\readme.txt"));
    EXPECT_TRUE(retirement.MayDeleteMedia("Games\\Pic\\movie.vng"));
    EXPECT_FALSE(retirement.MayDeleteMedia("stray.txt"));
}

TEST(MediaRetirement, ATitleKeptInTheMediaFolderItselfKeepsEverything) {
    TRetirement retirement;
    retirement.NoteTaken("Games\\");
    retirement.NoteUntouched("");
    EXPECT_FALSE(retirement.MayDeleteMedia("Games\\readme.txt"));
}

TEST(MediaRetirement, KeepingAllMediaAndALostNoteKeepEverything) {
    TRetirement kept;
    kept.NoteTaken("Games\\");
    kept.NoteCatalogueRetired();
    kept.KeepAllMedia();
    EXPECT_FALSE(kept.MayDeleteMedia("Games\\readme.txt"));

    TRetirement lost;
    lost.NoteTaken("Games\\");
    AllocationFaults::FailAfter(0, true);
    lost.NoteUntouched("Games\\Broken\\");
    AllocationFaults::Reset();
    EXPECT_FALSE(lost.MayDeleteMedia("Games\\Broken\\movie.vng"));
    EXPECT_FALSE(lost.MayDeleteMedia("Games\\readme.txt"));
}

// On an overlay install the earlier media folder is the library's category
// folder "Zylmedia".
TEST(MediaRetirement, TheMediaFolderIsInUseOnlyOnAnOverlayThatFiledIntoIt) {
    struct Case {
        const char* filedInto;  // null: nothing filed
        bool overlay;
        bool inUse;
    };
    const Case cases[] = {
        {nullptr, true, false},     {"Sports", true, false},
        {"Zylmedia", true, true},   {"zylmedia. ", true, true},  // as Windows compares names
        {"Zylmedia", false, false}, {"Zylmedia2", true, false},
    };
    for (const Case& c : cases) {
        TRetirement retirement;
        if (c.filedInto != nullptr)
            retirement.NoteFiledInto(c.filedInto);
        EXPECT_EQ(c.inUse, retirement.IsMediaFolderInUse(c.overlay))
            << (c.filedInto != nullptr ? c.filedInto : "(nothing)") << " overlay " << c.overlay;
    }

    TRetirement unknown;
    AllocationFaults::FailAfter(0, true);
    unknown.NoteFiledInto("Sports");
    AllocationFaults::Reset();
    EXPECT_TRUE(unknown.IsMediaFolderInUse(true)) << "what was filed cannot be told";
    EXPECT_FALSE(unknown.IsMediaFolderInUse(false));
}

TEST(EntryRetirement, AnEntryGoesOnlyWhenTheLibraryIsKnownToLieOutsideIt) {
    struct Case {
        TIdentity libraryInsideEntry;
        bool mayGo;
    };
    const Case cases[] = {
        {TIdentity::Different, true},
        {TIdentity::Same, false},
        {TIdentity::Unknown, false},  // cannot be told: it stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mayGo, MayRetireEntry(c.libraryInsideEntry))
            << static_cast<int>(c.libraryInsideEntry);
}

TEST(UserFileRetirement, TheLibrarysCopyWinsOnlyWhenKnownToBeAnotherFile) {
    struct Case {
        bool targetExists;
        bool targetIsFolder;
        TIdentity sameFile;
        TUserFileStep step;
    };
    const Case cases[] = {
        {false, false, TIdentity::Different, TUserFileStep::Move},
        {true, false, TIdentity::Different, TUserFileStep::DeleteSource},
        {true, true, TIdentity::Different, TUserFileStep::Stay},
        {true, false, TIdentity::Same, TUserFileStep::Stay},
        {true, false, TIdentity::Unknown, TUserFileStep::Stay},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.step, UserFileStep(c.targetExists, c.targetIsFolder, c.sameFile))
            << c.targetExists << c.targetIsFolder << static_cast<int>(c.sameFile);
    }
}

TEST(RemainsRetirement, OnlyTheRebuiltOrderFileOfTheTitleMayBeDiscarded) {
    struct Case {
        const char* path;
        bool mayDiscard;
    };
    const Case cases[] = {
        {"metadata.txt", true},       {"zylmedia\\pinball.vng", false},
        {"sub\\metadata.txt", false},  // only the title's own
        {"Metadata.txt", false},       // not the name the rebuild writes
        {"icon.bmp", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mayDiscard, MayDiscardFromRemains(c.path)) << c.path;
    EXPECT_FALSE(MayDiscardFromRemains(nullptr));
}

// The trim takes the default categories the catalogue did not list (those
// left in `remaining`), but only once it listed one, and never a folder a
// title was filed into.
TEST(CategoryRetirement, TheTrimTakesOnlyUnlistedEmptyDefaults) {
    struct Case {
        const char* what;
        int listedDefaults;  // how many of the seven the catalogue listed
        const char* filedInto;
        const char* trimmed;  // the names trimmed, in map order
    };
    const Case cases[] = {
        {"no default listed", 0, nullptr, ""},
        {"one listed", 1, nullptr, "classics favorites games more puzzles sports "},
        {"one listed, one filed", 1, "Games", "classics favorites more puzzles sports "},
        {"filed as Windows compares", 1, "GAMES.", "classics favorites more puzzles sports "},
        {"all listed", 7, nullptr, ""},
    };
    for (const Case& c : cases) {
        TMap remaining;
        AddDefaultCategories(remaining);
        for (int i = 0; i < c.listedDefaults; ++i)
            remaining.Remove(LowerCaseString(kDefaultCategories[i]).CStr());
        TRetirement retirement;
        if (c.filedInto != nullptr)
            retirement.NoteFiledInto(c.filedInto);
        TMap trimmed;
        retirement.ChooseTrimmedCategories(remaining, trimmed);
        std::string names;
        TString name;
        void* value = nullptr;
        trimmed.First();
        while (trimmed.Next(name, value))
            names += std::string(name.CStr()) + " ";
        EXPECT_EQ(c.trimmed, names) << c.what;
    }
}

TEST(CategoryRetirement, NothingIsTrimmedWhenAFiledFolderCouldNotBeNoted) {
    TMap remaining;
    AddDefaultCategories(remaining);
    remaining.Remove("cartoons");
    TRetirement retirement;
    AllocationFaults::FailAfter(0, true);
    retirement.NoteFiledInto("Games");
    AllocationFaults::Reset();
    TMap trimmed;
    retirement.ChooseTrimmedCategories(remaining, trimmed);
    EXPECT_EQ(0, trimmed.Count());
}

}  // namespace
