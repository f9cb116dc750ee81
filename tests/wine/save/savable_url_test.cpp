// Which addresses a save keeps.
#include <gtest/gtest.h>

#include "core/String.h"
#include "save/SavableUrl.h"

namespace {

struct UrlCase {
    const char* url;
    bool savable;
};

class SavableUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(SavableUrlTest, DecidesByExtensionQueryAndFolder) {
    EXPECT_EQ(IsSavableUrl(TString(GetParam().url)), GetParam().savable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, SavableUrlTest,
    testing::Values(
        // Every extension of the table, in several letter cases.
        UrlCase{"http://site/a.aif", true}, UrlCase{"http://site/a.AIFF", true},
        UrlCase{"http://site/a.au", true}, UrlCase{"http://site/a.qlc", true},
        UrlCase{"http://site/a.qlb", true}, UrlCase{"http://site/dir/game.qmc", true},
        UrlCase{"http://site/dir/GAME.QMC", true}, UrlCase{"http://site/a.qmv", true},
        UrlCase{"http://site/a.gif", true}, UrlCase{"http://site/a.htm", true},
        UrlCase{"http://site/a.Html", true}, UrlCase{"http://site/a.jpeg", true},
        UrlCase{"http://site/a.jpg", true}, UrlCase{"http://site/a.mov", true},
        UrlCase{"http://site/a.qt", true}, UrlCase{"http://site/a.rmf", true},
        UrlCase{"http://site/a.vna", true}, UrlCase{"http://site/a.vng", true},
        UrlCase{"http://site/a.vnt", true}, UrlCase{"http://site/a.wav", true},
        UrlCase{"http://site/a.txt", true},
        // Only the text from the last "." counts.
        UrlCase{"http://site/a.qmv.bak", false}, UrlCase{"http://site/a.bak.qmv", true},
        UrlCase{"http://site/a.swf", false}, UrlCase{"http://site/a.jp", false},
        UrlCase{"http://site/a.", false}, UrlCase{"http://site/a.gif ", false},
        // A query anywhere refuses.
        UrlCase{"http://site/dir/game.qmc?x=1", false}, UrlCase{"http://site/?/a.gif", false},
        // No "." at all, or only in the host name.
        UrlCase{"http://site/dir/game", false}, UrlCase{"http://www.site.com/dir/game", false},
        UrlCase{"", false},
        // A folder named nosave, between two slashes or two backslashes.
        UrlCase{"http://site/NoSave/a.gif", false}, UrlCase{"http://site/a/nosave/b.gif", false},
        UrlCase{"C:\\games\\nosave\\a.gif", false}, UrlCase{"http://site/nosavex/a.gif", true},
        UrlCase{"http://site/xnosave/a.gif", true}, UrlCase{"http://site/nosave.gif", true},
        UrlCase{"http://site/nosave\\a.gif", true}));

}  // namespace
