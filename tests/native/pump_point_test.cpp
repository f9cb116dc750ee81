// Pump points: with a pump installed, no stretch between two pumps holds more
// calls than the interval, whoever pumped last, nor lasts longer than the
// scope's time; without one, nothing pumps; a pump's own messages never pump
// again; a scope gives back the pump it replaced.
#include <gtest/gtest.h>

#include <vector>

#include "core/PumpPoint.h"

namespace {

// Where each pump ran: the number of points passed before it.
std::vector<int> g_pumpedAt;
int g_passed = 0;
// Points that the pump's own message passes, each time it runs.
int g_pointsInsidePump = 0;
// A clock that the test moves on.
unsigned long g_now = 0;

unsigned long TestClock() {
    return g_now;
}

void RecordingPump() {
    const TPumpRound round;
    g_pumpedAt.push_back(g_passed);
    for (int i = 0; i < g_pointsInsidePump; ++i)
        PassPumpPoint();
}

void OtherPump() {
    const TPumpRound round;
    g_pumpedAt.push_back(-1);
}

class PumpPointTest : public testing::Test {
protected:
    void SetUp() override {
        g_pumpedAt.clear();
        g_passed = 0;
        g_pointsInsidePump = 0;
        g_now = 0;
    }
    void Pass(int points) {
        for (int i = 0; i < points; ++i) {
            PassPumpPoint();
            ++g_passed;
        }
    }
};

struct IntervalCase {
    int interval;
    int points;
    std::vector<int> pumpedAt;
};

TEST_F(PumpPointTest, PumpsBeforeTheCallThatWouldPassTheInterval) {
    const IntervalCase cases[] = {
        {3, 2, {}},         {3, 3, {}},     {3, 4, {3}},
        {3, 10, {3, 6, 9}}, {1, 3, {1, 2}}, {0, 3, {1, 2}},  // taken as 1
        {-5, 2, {1}},
    };
    for (const IntervalCase& c : cases) {
        SetUp();
        {
            const TPumpScope scope(RecordingPump, c.interval);
            Pass(c.points);
        }
        EXPECT_EQ(g_pumpedAt, c.pumpedAt)
            << "interval " << c.interval << ", " << c.points << " points";
    }
}

struct ClockCase {
    const char* name;
    unsigned long start;
    std::vector<unsigned long> stepBeforeEachPoint;  // milliseconds
    std::vector<int> pumpedAt;
};

TEST_F(PumpPointTest, WithAClockPumpsOnceItsTimeIsUpWhateverTheCalls) {
    const ClockCase cases[] = {
        {"NeverDue", 0, {1, 1, 1, 1, 1, 1}, {}},
        {"DueAtTheFourthPoint", 0, {3, 3, 3, 3, 3}, {3}},
        {"OnePointLate", 0, {0, 20, 0, 0}, {1}},
        {"TimeCountsFromThePump", 0, {5, 5, 9, 1}, {1, 3}},
        {"AcrossTheWrap", static_cast<unsigned long>(-1) - 5, {5, 5, 5, 5}, {1, 3}},
    };
    for (const ClockCase& c : cases) {
        SetUp();
        g_now = c.start;
        {
            const TPumpScope scope(RecordingPump, 100, TestClock, 10);
            for (unsigned long step : c.stepBeforeEachPoint) {
                g_now += step;
                Pass(1);
            }
        }
        EXPECT_EQ(g_pumpedAt, c.pumpedAt) << c.name;
    }
}

TEST_F(PumpPointTest, WithoutAPumpNothingRuns) {
    Pass(100);
    { const TPumpScope scope(RecordingPump, 10); }
    Pass(100);
    EXPECT_TRUE(g_pumpedAt.empty());
}

TEST_F(PumpPointTest, APumpRoundElsewhereStartsTheCountAgain) {
    const TPumpScope scope(RecordingPump, 4);
    Pass(3);
    {
        const TPumpRound round;  // the progress window pumping at a report
    }
    Pass(4);
    EXPECT_TRUE(g_pumpedAt.empty());
    Pass(1);
    EXPECT_EQ(g_pumpedAt, std::vector<int>{7});
}

TEST_F(PumpPointTest, CallsMadeWhileAPumpRunsNeitherCountNorPump) {
    g_pointsInsidePump = 50;
    const TPumpScope scope(RecordingPump, 4);
    Pass(13);
    EXPECT_EQ(g_pumpedAt, (std::vector<int>{4, 8, 12}));
    {
        const TPumpRound round;
        Pass(20);
    }
    EXPECT_EQ(g_pumpedAt.size(), 3u);
}

TEST_F(PumpPointTest, AScopeGivesBackThePumpItReplaced) {
    const TPumpScope outer(OtherPump, 2);
    {
        const TPumpScope inner(RecordingPump, 5);
        Pass(6);
    }
    Pass(3);
    EXPECT_EQ(g_pumpedAt, (std::vector<int>{5, -1}));
}

}  // namespace
