/*
 * Checks the object that records whether a run must stop and the line saying why: Stop formats a
 * reason, OutOfMemory fills in a set sentence, the first reason stays, and Stopped and Line read
 * it back.
 */
#include "updater/RunStop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(RunStopTest, GoesOnUntilStoppedWithAnEmptyLine) {
    TRunStop stop;
    EXPECT_FALSE(stop.Stopped());
    EXPECT_STREQ("", stop.Line());
}

TEST(RunStopTest, KeepsTheFirstReason) {
    TRunStop stop;
    stop.Stop("The folder %s cannot be reached.", "C:\\Old\\");
    stop.OutOfMemory("a title's folder name");
    EXPECT_TRUE(stop.Stopped());
    EXPECT_STREQ("The folder C:\\Old\\ cannot be reached.", stop.Line());
}

TEST(RunStopTest, SaysWhatRanOutOfMemory) {
    TRunStop stop;
    stop.OutOfMemory("a title's folder name");
    EXPECT_STREQ("The update ran out of memory: a title's folder name.", stop.Line());
}

TEST(RunStopTest, CutsALongReasonToFitAndEndsIt) {
    TRunStop stop;
    const std::string longName(2000, 'x');
    stop.Stop("%s", longName.c_str());
    const std::size_t length = std::strlen(stop.Line());
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, longName.size());
    // What is left must be the start of the reason, with nothing added.
    EXPECT_EQ(std::string(length, 'x'), stop.Line());
}

}  // namespace
