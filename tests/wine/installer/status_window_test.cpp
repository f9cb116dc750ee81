// The progress window, looked at from the setup window's own timer while the
// window's message pumping runs, and directly between reports.
#include <gtest/gtest.h>

#include <string>

#include "installer/win32/StatusWindow.h"
#include "tests/wine/support/SetupWindow.h"

namespace {

const int kSetupLeft = 100;
const int kSetupTop = 100;
const int kSetupWidth = 640;
const int kSetupHeight = 480;

void ExpectPlacedOver(const StatusWindowView& view, const RECT& setup) {
    ExpectedPlacement expected = PlacementOver(setup);
    EXPECT_EQ(view.left, expected.left);
    EXPECT_EQ(view.top, expected.top);
    EXPECT_EQ(view.width, expected.width);
    EXPECT_EQ(view.height, expected.height);
}

// The ASSERT lines leave only this helper, not the test that called it, so a test goes on to its
// own checks even after a window is not found.
void ExpectWindowAsBuilt(const StatusWindowView& view) {
    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.windowCount, 1);
    EXPECT_EQ(view.title, "Updating Content");
    // Masking leaves the other style bits free: here both named bits must be set, while the next
    // check wants none of its bits set.
    EXPECT_EQ(view.style & (WS_VISIBLE | WS_DLGFRAME),
              static_cast<unsigned long>(WS_VISIBLE | WS_DLGFRAME));
    EXPECT_EQ(view.style & (WS_POPUP | WS_CHILD | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                            WS_MAXIMIZEBOX),
              0u);
    EXPECT_EQ(view.exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), 0u);
    EXPECT_FALSE(view.hasParent);
    EXPECT_FALSE(view.hasOwner);
    EXPECT_FALSE(view.hasMenu);

    ASSERT_TRUE(view.hasProgressBar);
    EXPECT_EQ(view.barStyle & (WS_CHILD | WS_VISIBLE),
              static_cast<unsigned long>(WS_CHILD | WS_VISIBLE));
    // The bar spans 10 to 290 across and 10 to 30 down; the label below it has the same width and
    // spans 40 to 60 down.
    EXPECT_EQ(view.barLeft, 10);
    EXPECT_EQ(view.barTop, 10);
    EXPECT_EQ(view.barWidth, 280);
    EXPECT_EQ(view.barHeight, 20);

    ASSERT_TRUE(view.hasLabel);
    EXPECT_EQ(view.labelStyle & (WS_CHILD | WS_VISIBLE),
              static_cast<unsigned long>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(view.labelLeft, 10);
    EXPECT_EQ(view.labelTop, 40);
    EXPECT_EQ(view.labelWidth, 280);
    EXPECT_EQ(view.labelHeight, 20);
}

// GoogleTest builds a new fixture object for each test, so each one starts with a setup window of
// its own.
class StatusWindowTest : public testing::Test {
protected:
    SetupWindow setup{kSetupLeft, kSetupTop, kSetupWidth, kSetupHeight};
};

TEST_F(StatusWindowTest, ShowsOverTheSetupWindowWhileItPumpsMessages) {
    StatusWindowView seen;
    // The observer must be in place before the constructor runs, since that is where the pumping
    // happens. The view it stores outlives the status window, so the checks can follow the inner
    // block.
    setup.ObserveWhenPumped([&seen] { seen = ViewStatusWindow(); });
    {
        TStatusWindow status(setup.Handle(), 12);
        EXPECT_EQ(setup.ObservedCount(), 1) << "the constructor pumps the thread's messages";
    }
    ExpectWindowAsBuilt(seen);
    ExpectPlacedOver(seen, setup.Rect());
    EXPECT_EQ(seen.rangeLow, 0);
    EXPECT_EQ(seen.rangeHigh, 12);
    EXPECT_EQ(seen.position, 0);
    EXPECT_EQ(seen.labelText, "Cancel");
}

TEST_F(StatusWindowTest, EachReportStepsTheBarShowsTheTextAndPumpsOneMessage) {
    TStatusWindow status(setup.Handle(), 12);
    for (int title = 1; title <= 12; ++title) {
        std::string text = "Sports: Pinball " + std::to_string(title);
        StatusWindowView seen;
        // An observer is set anew for every report, while the count runs on over the whole test:
        // after report 3 it must be 3, and so must the bar's position.
        setup.ObserveWhenPumped([&seen] { seen = ViewStatusWindow(); });
        status.Report(text.c_str());
        ASSERT_EQ(setup.ObservedCount(), title) << "report " << title << " pumps a message";
        EXPECT_EQ(seen.position, title);
        EXPECT_EQ(seen.labelText, text);
    }
    StatusWindowView full = ViewStatusWindow();
    EXPECT_EQ(full.position, full.rangeHigh) << "full after 12 reports of 12";
}

TEST_F(StatusWindowTest, DestroyingItClosesEveryWindow) {
    {
        TStatusWindow status(setup.Handle(), 3);
        status.Report("Games: Chess");
        ASSERT_TRUE(ViewStatusWindow().found);
    }
    StatusWindowView after = ViewStatusWindow();
    EXPECT_FALSE(after.found);
    EXPECT_EQ(after.windowCount, 0);
    EXPECT_NE(IsWindow(setup.Handle()), FALSE) << "the setup window stays";
}

TEST_F(StatusWindowTest, WithNoTitlesTheWindowKeepsItsFirstText) {
    TStatusWindow status(setup.Handle(), 0);
    StatusWindowView view = ViewStatusWindow();
    ExpectWindowAsBuilt(view);
    EXPECT_EQ(view.rangeLow, 0);
    EXPECT_EQ(view.rangeHigh, 0);
    EXPECT_EQ(view.labelText, "Cancel");
}

// The first window is gone before the second is built, but its class may still be registered, and
// the second must show all the same. The upper bounds 5 and 6 tell the two apart.
TEST_F(StatusWindowTest, TwoWindowsInARowReuseTheRegisteredClass) {
    for (int round = 0; round < 2; ++round) {
        TStatusWindow status(setup.Handle(), 5 + round);
        StatusWindowView view = ViewStatusWindow();
        ExpectWindowAsBuilt(view);
        EXPECT_EQ(view.rangeHigh, 5 + round) << "round " << round;
    }
    EXPECT_FALSE(ViewStatusWindow().found);
}

struct RangeCase {
    int steps;
    int upperBound;
};

class StatusWindowRangeTest : public StatusWindowTest,
                              public testing::WithParamInterface<RangeCase> {};

// Only the low 16 bits of the step count reach the bar's range: 70000 - 65536 gives 4464, and
// 65536 gives 0.
TEST_P(StatusWindowRangeTest, TheStepCountIsTakenAsA16BitNumber) {
    TStatusWindow status(setup.Handle(), GetParam().steps);
    StatusWindowView view = ViewStatusWindow();
    ASSERT_TRUE(view.hasProgressBar);
    EXPECT_EQ(view.rangeLow, 0);
    EXPECT_EQ(view.rangeHigh, GetParam().upperBound);
    EXPECT_EQ(view.position, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, StatusWindowRangeTest,
                         testing::Values(RangeCase{0, 0}, RangeCase{12, 12}, RangeCase{70000, 4464},
                                         RangeCase{65536, 0}));

TEST(StatusWindowPlacement, DivisionsRoundTowardZeroOverASmallSetupWindow) {
    // 101 x 51 is narrower and lower than the progress window: the free space
    // is negative and odd, where rounding toward zero differs from rounding down.
    SetupWindow small(20, 30, 101, 51, WS_POPUP | WS_VISIBLE);
    RECT rect = small.Rect();
    ASSERT_EQ(rect.right - rect.left, 101);
    ASSERT_EQ(rect.bottom - rect.top, 51);
    TStatusWindow status(small.Handle(), 1);
    StatusWindowView view = ViewStatusWindow();
    ASSERT_TRUE(view.found);
    ExpectPlacedOver(view, rect);
    // For a progress window of 306 by 95 the free space is -205 by -44. Half of -205 gives -102
    // (rounding down: -103), so left is 20 - 102 = -82. A third of -44 gives -14 (rounding down:
    // -15), so top is 30 - 14 = 16.
    int freeWidth = 101 - view.width;
    int freeHeight = 51 - view.height;
    ASSERT_LT(freeWidth, 0);
    EXPECT_EQ(view.left, 20 - (-freeWidth) / 2);
    EXPECT_EQ(view.top, 30 - (-freeHeight) / 3);
}

TEST(StatusWindowPlacement, MatchesTheMetricsOfTheNullDriver) {
    // The figures below hold only for 3-pixel dialog frames and a 19-pixel caption, so with other
    // metrics the test is skipped rather than failed.
    if (GetSystemMetrics(SM_CXDLGFRAME) != 3 || GetSystemMetrics(SM_CYDLGFRAME) != 3 ||
        GetSystemMetrics(SM_CYCAPTION) != 19) {
        GTEST_SKIP() << "other window metrics on this display";
    }
    SetupWindow setup(kSetupLeft, kSetupTop, kSetupWidth, kSetupHeight);
    TStatusWindow status(setup.Handle(), 1);
    StatusWindowView view = ViewStatusWindow();
    // Without frame and caption this leaves 300 by 70: 300 + 2 * 3 across, and 70 + 2 * 3 + 19
    // down.
    EXPECT_EQ(view.width, 306);
    EXPECT_EQ(view.height, 95);
    EXPECT_EQ(view.left, 267);  // 100 + (640 - 306) / 2
    EXPECT_EQ(view.top, 228);   // 100 + (480 - 95) / 3, rounded toward zero
}

TEST(StatusWindowWithoutSetupWindow, ShowsNothingButStillPumpsOnReport) {
    SetupWindow setup(kSetupLeft, kSetupTop, kSetupWidth, kSetupHeight);
    // With a null handle no progress window appears, yet Report must still pump this thread's
    // messages; the separate setup window is there so that its observer can prove it.
    TStatusWindow status(nullptr, 12);
    EXPECT_FALSE(ViewStatusWindow().found);
    StatusWindowView seen;
    // Starting from true gives the last check its meaning: only the observer's own look can turn
    // it false.
    seen.found = true;
    setup.ObserveWhenPumped([&seen] { seen = ViewStatusWindow(); });
    status.Report("Sports: Pinball");
    EXPECT_EQ(setup.ObservedCount(), 1);
    EXPECT_FALSE(seen.found);
}

}  // namespace
