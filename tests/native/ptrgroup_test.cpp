// TPtrGroup: an owning list that keeps its order while it doubles.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/Allocation.h"
#include "core/PtrGroup.h"
#include "core/String.h"

namespace {

class PtrGroupTest : public testing::Test {
protected:
    // A refusal still armed when a test ends, such as the sticky one in GrowOnlyAllocatesWhenFull,
    // would otherwise reach the next test.
    void TearDown() override { AllocationFaults::Reset(); }
};

// An item that counts how many of its kind are alive.
struct Counted {
    static int alive;
    explicit Counted(const char* text) : text(text) { ++alive; }
    // An implicit copy is not counted when made but is when destroyed, so copying items would
    // upset the balance.
    ~Counted() { --alive; }
    std::string text;
};
int Counted::alive = 0;

std::string NameOf(int i) {
    return "item" + std::to_string(i);
}

// Stops before to. Starting at the group's count gives each name the number of its index, which
// ExpectNames relies on.
void AddNames(TPtrGroup<TString>& group, int from, int to) {
    for (int i = from; i < to; ++i)
        group.Add(NameOf(i).c_str());
}

void ExpectNames(const TPtrGroup<TString>& group, int count) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(count, group.Count());
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(nullptr, group.At(i));
        EXPECT_STREQ(NameOf(i).c_str(), group.At(i)->CStr()) << "at " << i;
    }
}

TEST_F(PtrGroupTest, StartsEmpty) {
    TPtrGroup<TString> group;
    EXPECT_EQ(0, group.Count());
    EXPECT_EQ(nullptr, group.At(0));
    EXPECT_EQ(nullptr, group.At(-1));
}

TEST_F(PtrGroupTest, KeepsOrderWhileGrowingPast16And32) {
    TPtrGroup<TString> group;
    for (int count : {15, 16, 17, 32, 33, 100}) {
        AddNames(group, group.Count(), count);
        SCOPED_TRACE(count);
        ExpectNames(group, count);
        EXPECT_EQ(nullptr, group.At(count));
        EXPECT_EQ(nullptr, group.At(-1));
    }
}

TEST_F(PtrGroupTest, FailedGrowthAddsNothingAndKeepsTheItems) {
    TPtrGroup<TString> group;
    AddNames(group, 0, 16);
    AllocationFaults::FailAfter(0);
    group.Add("refused");
    ExpectNames(group, 16);

    // Add used up the first refusal, so Grow needs its own. That one is spent too, and the next
    // Add can grow the full array of 16.
    AllocationFaults::FailAfter(0);
    EXPECT_FALSE(group.Grow());
    AddNames(group, 16, 20);
    ExpectNames(group, 20);
}

TEST_F(PtrGroupTest, GrowOnlyAllocatesWhenFull) {
    TPtrGroup<TString> group;
    AddNames(group, 0, 3);
    // Sticky, so every later request fails: with 3 items there is room, and Grow can succeed only
    // by asking for nothing.
    AllocationFaults::FailAfter(0, true);
    EXPECT_TRUE(group.Grow());
}

TEST_F(PtrGroupTest, RefusedItemIsNotAdded) {
    TPtrGroup<TString> group;
    AddNames(group, 0, 2);
    AllocationFaults::FailAfter(0);
    group.Add("refused");
    AddNames(group, 2, 3);
    ExpectNames(group, 3);
}

TEST_F(PtrGroupTest, RefusedFirstArrayIsRecoveredByTheFirstAdd) {
    // Armed before the group is constructed, so that its first array is refused and not an item.
    AllocationFaults::FailAfter(0);
    TPtrGroup<TString> group;
    EXPECT_EQ(0, group.Count());
    EXPECT_EQ(nullptr, group.At(0));
    AddNames(group, 0, 40);
    ExpectNames(group, 40);
}

TEST_F(PtrGroupTest, OwnsItsItems) {
    Counted::alive = 0;
    {
        // The inner scope destroys the group before the final count; 40 items take it past 16 and
        // 32 first.
        TPtrGroup<Counted> group;
        for (int i = 0; i < 40; ++i)
            group.Add("x");
        EXPECT_EQ(40, Counted::alive);
        EXPECT_EQ("x", group.At(39)->text);
    }
    EXPECT_EQ(0, Counted::alive);
}

TEST_F(PtrGroupTest, DestructorIsVirtual) {
    EXPECT_TRUE(std::has_virtual_destructor<TPtrGroup<TString>>::value);
}

}  // namespace
