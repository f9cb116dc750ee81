// The walk over the content registry of the earlier version, the title count
// and the two registry readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProductRecords.h"
#include "tests/wine/updater/update_scene.h"
#include "updater/MovieAction.h"
#include "updater/MovieActionCount.h"
#include "updater/MovieActionReaders.h"

namespace {

// Records every call of the walk with what the fields say at that moment.
class TRecordingAction : public TMovieAction {
public:
    // Lines pile up here in call order and nothing clears them, so a second walk with the same
    // action would append to the first. The tests therefore make a new action for each walk.
    std::vector<std::string> calls;

protected:
    void BeginCategory() override { calls.push_back(std::string("begin ") + categoryName.CStr()); }
    void EndCategory() override { calls.push_back(std::string("end ") + categoryName.CStr()); }
    void Visit(LbProgressCallback, FILE*) override {
        // moviesKey is the current category's: the title key is found in it.
        const TString fromKey = ReadSubKeyValue(moviesKey, titleKeyName);
        // The title is read again through moviesKey and titleKeyName and compared with titleName.
        // A mismatch adds " (lost)", so an expected line without that suffix also proves that the
        // key fields belonged to the title being visited.
        calls.push_back(std::string("visit ") + categoryName.CStr() + "/" + titleName.CStr() +
                        " key " + titleKeyName.CStr() + (fromKey == titleName ? "" : " (lost)"));
    }
};

std::vector<std::string> Walked(TRecordingAction& action) {
    action.Walk(nullptr, nullptr);
    return action.calls;
}

// Counts with a walk of its own over whatever the registry holds at the time, so it has to be
// called while the test's scene is still alive.
int Counted() {
    TCountMovieAction count;
    count.Walk(nullptr, nullptr);
    return count.count;
}

}  // namespace

TEST(MovieActionWalk, VisitsCategoriesAndTitlesFromTheLastSubkeyToTheFirst) {
    UpdateScene scene;
    scene.earlier.Category("Sports");  // c1, no titles
    scene.earlier
        .Category("Games")                           // c2
        .Title("Pinball", "xyz://site/pinball.vng")  // t1
        .Title("Tetris", "xyz://site/tetris.vng")    // t2
        .Title("Chess", "xyz://site/chess.vng");     // t3
    scene.WriteEarlier();
    // Gives Sports a movies key with no titles under it. The next test covers the other way to
    // have no titles, where the key itself is absent.
    scene.registry.MakeKey(UpdateScene::CategoryPath("c1") + "\\movies");

    TRecordingAction action;
    // Both levels run backwards: c2 (Games) comes before c1 (Sports), and within Games t3 comes
    // before t2 and t1.
    const std::vector<std::string> expected = {
        "begin Games",
        "visit Games/Chess key t3",
        "visit Games/Tetris key t2",
        "visit Games/Pinball key t1",
        "end Games",
        "begin Sports",
        "end Sports",
    };
    EXPECT_EQ(expected, Walked(action));
    EXPECT_EQ(3, Counted());
}

TEST(MovieActionWalk, CategoryWithoutMoviesKeyIsBegunAndEndedWithoutVisits) {
    UpdateScene scene;
    scene.earlier.Category("Empty");
    scene.WriteEarlier();
    // Checks the precondition: if writing the scene made an empty movies key, this test would only
    // repeat the empty case above.
    ASSERT_FALSE(scene.registry.KeyExists(UpdateScene::CategoryPath("c1") + "\\movies"));
    TRecordingAction action;
    EXPECT_EQ((std::vector<std::string>{"begin Empty", "end Empty"}), Walked(action));
    EXPECT_EQ(0, Counted());
}

TEST(MovieActionWalk, MissingItemsReadAsEmptyTexts) {
    UpdateScene scene;
    // Makes the keys down to t1 but sets no values, so the category and the title are both walked
    // with empty names. The two empty title texts match, hence no " (lost)".
    scene.registry.MakeKey(UpdateScene::TitlePath("c1", "t1"));
    TRecordingAction action;
    EXPECT_EQ((std::vector<std::string>{"begin ", "visit / key t1", "end "}), Walked(action));
}

TEST(MovieActionWalk, MissingContentOrCategoriesKeyGivesNoCallAtAll) {
    const char* const cases[] = {
        "Software\\Tessarine\\LudoBox",           // no "content"
        "Software\\Tessarine\\LudoBox\\content",  // no "categories"
    };
    for (const char* existing : cases) {
        SCOPED_TRACE(existing);
        UpdateScene scene;
        scene.registry.MakeKey(existing);
        // Plants a title-like key beside the missing one, under "other". A walk that went on from
        // the last key it could open might pick it up.
        scene.registry.SetDefaultValue(std::string(existing) + "\\other\\movies\\t1", "Stray");
        TRecordingAction action;
        EXPECT_TRUE(Walked(action).empty());
        EXPECT_EQ(0, Counted());
    }
}

// Pinball is filed under Games and Sports, so the count is 1 + 2 = 3: filings are counted, not
// distinct names.
TEST(MovieActionWalk, ATitleFiledTwiceIsCountedTwice) {
    UpdateScene scene;
    scene.earlier.Category("Games").Title("Pinball", "xyz://site/pinball.vng");
    scene.earlier.Category("Sports")
        .Title("Pinball", "xyz://site/pinball.vng")
        .Title("Golf", "xyz://site/golf.vng");
    scene.WriteEarlier();
    EXPECT_EQ(3, Counted());
}

TEST(ReadSubKeyValue, ReadsTheDefaultValueOrTheEmptyText) {
    RegistrySandbox registry;
    registry.SetDefaultValue("Software\\Test\\filled", "text");
    registry.MakeKey("Software\\Test\\novalue");
    const TRegKey key("Software\\Test");
    EXPECT_STREQ("text", ReadSubKeyValue(key, "filled").CStr());
    EXPECT_STREQ("", ReadSubKeyValue(key, "novalue").CStr());
    EXPECT_STREQ("", ReadSubKeyValue(key, "missing").CStr());
    // Reading a missing subkey must not create it as a side effect.
    EXPECT_FALSE(registry.KeyExists("Software\\Test\\missing"));
    EXPECT_STREQ("", ReadSubKeyValue(TRegKey(nullptr), "filled").CStr());
}

TEST(ReadConsoleFolder, ReadsTheConsoleKeyWithoutCreatingIt) {
    RegistrySandbox registry;
    // The starting text shows whether a failed read touches the output: it must still be there
    // after false is returned.
    TString folder("unchanged");
    EXPECT_FALSE(ReadConsoleFolder(folder));  // no "location"
    EXPECT_STREQ("unchanged", folder.CStr());
    EXPECT_FALSE(registry.KeyExists("Software\\Tessarine\\Vantor\\location"));

    registry.MakeKey("Software\\Tessarine\\Vantor\\location");
    EXPECT_FALSE(ReadConsoleFolder(folder));  // no "Console"
    EXPECT_FALSE(registry.KeyExists("Software\\Tessarine\\Vantor\\location\\Console"));

    registry.MakeKey("Software\\Tessarine\\Vantor\\location\\Console");
    TString empty;
    // The result tells whether the key exists, not whether it holds text.
    EXPECT_TRUE(ReadConsoleFolder(empty));  // key without a value
    EXPECT_STREQ("", empty.CStr());

    registry.SetDefaultValue("Software\\Tessarine\\Vantor\\location\\Console", "C:\\Old\\Lib\\");
    // The earlier text is replaced, and the trailing backslash comes back as stored.
    EXPECT_TRUE(ReadConsoleFolder(folder));
    EXPECT_STREQ("C:\\Old\\Lib\\", folder.CStr());
}
