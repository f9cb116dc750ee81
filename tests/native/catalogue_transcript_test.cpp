// The transcript of the catalogue that the positions pass replays: it holds
// the walk in its order, and stands for it only when it holds all of it.
#include <gtest/gtest.h>

#include <string>

#include "core/Allocation.h"
#include "updater/CatalogueTranscript.h"

namespace {

// Flattens the entries into one text, so that a single comparison covers order, kind and position.
// A category gives "[Sports] " and a title "Golf=-2 "; each piece ends in a blank, so the expected
// text does too.
std::string Describe(const TCatalogueTranscript& transcript) {
    std::string text;
    const TPtrGroup<TTranscriptEntry>& entries = transcript.Entries();
    for (int i = 0; i < entries.Count(); ++i) {
        const TTranscriptEntry& entry = *entries.At(i);
        text += entry.isCategory
                    ? "[" + std::string(entry.name.CStr()) + "] "
                    : std::string(entry.name.CStr()) + "=" + std::to_string(entry.position) + " ";
    }
    return text;
}

TEST(CatalogueTranscriptTest, HoldsTheWalkInItsOrder) {
    TCatalogueTranscript transcript;
    transcript.AddCategory("k-Sports", "Sports");
    transcript.AddTitle("k-Pin/Ball", "Pin/Ball", 3);
    transcript.AddTitle("k-Golf", "Golf", -2);
    transcript.AddCategory("k-Empty", "Empty");
    transcript.AddCategory("k-Games", "Games");
    transcript.AddTitle("k-Chess", "Chess", 0);
    transcript.End(true);
    EXPECT_TRUE(transcript.IsWhole());
    EXPECT_EQ("[Sports] Pin/Ball=3 Golf=-2 [Empty] [Games] Chess=0 ", Describe(transcript));
}

TEST(CatalogueTranscriptTest, IsWholeOnlyWhenTheWalkEndedHavingReadEverything) {
    TCatalogueTranscript notEnded;
    notEnded.AddCategory("k-Sports", "Sports");
    EXPECT_FALSE(notEnded.IsWhole());

    TCatalogueTranscript cutShort;
    cutShort.AddCategory("k-Sports", "Sports");
    cutShort.End(false);
    EXPECT_FALSE(cutShort.IsWhole());

    TCatalogueTranscript empty;
    empty.End(true);
    EXPECT_TRUE(empty.IsWhole());
}

TEST(CatalogueTranscriptTest, ANameLostToMemoryLeavesItPartial) {
    AllocationFaults::FailAfter(0);
    const TString lost("Pinball");
    AllocationFaults::Reset();
    ASSERT_FALSE(lost.IsValid());
    TCatalogueTranscript transcript;
    transcript.AddCategory("k-Sports", "Sports");
    transcript.AddTitle("k", lost, 1);
    transcript.End(true);
    EXPECT_FALSE(transcript.IsWhole());

    // So does an entry that cannot be kept.
    TCatalogueTranscript refused;
    AllocationFaults::FailAfter(0, true);
    refused.AddCategory("k-Sports", "Sports");
    AllocationFaults::Reset();
    refused.End(true);
    EXPECT_FALSE(refused.IsWhole());
}

}  // namespace
