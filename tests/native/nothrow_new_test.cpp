// The modules' operator new: a block that cannot be had is a null pointer,
// whether a test or the heap refuses it, once or from then on; nothing is
// thrown, and every refusal is counted for the run to see.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/Allocation.h"
#include "core/String.h"

namespace {

class NothrowNewTest : public testing::Test {
protected:
    void TearDown() override { AllocationFaults::Reset(); }
};

struct Block {
    char bytes[24];
};

// Each form the modules use, as a block taken and given back.
struct Form {
    const char* name;
    bool (*takeAndRelease)();
};

const Form kForms[] = {
    {"new (std::nothrow) T",
     [] {
         Block* block = new (std::nothrow) Block;
         delete block;
         return block != nullptr;
     }},
    {"new (std::nothrow) T[n]",
     [] {
         Block* blocks = new (std::nothrow) Block[3];
         delete[] blocks;
         return blocks != nullptr;
     }},
    {"operator new (nothrow)",
     [] {
         void* block = ::operator new(16, std::nothrow);
         ::operator delete(block);
         return block != nullptr;
     }},
    {"operator new[] (nothrow)",
     [] {
         void* block = ::operator new[](16, std::nothrow);
         ::operator delete[](block);
         return block != nullptr;
     }},
    {"AllocateChars",
     [] {
         char* chars = AllocateChars(16);
         delete[] chars;
         return chars != nullptr;
     }},
};

TEST_F(NothrowNewTest, ARefusedBlockIsNullAndCountedWhicheverFormAsks) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        AllocationFaults::Reset();
        EXPECT_TRUE(form.takeAndRelease());
        EXPECT_EQ(1, AllocationFaults::Asked());
        EXPECT_EQ(0, AllocationFailures());
        for (const bool sticky : {false, true}) {
            AllocationFaults::FailAfter(0, sticky);
            bool taken = true;
            EXPECT_NO_THROW(taken = form.takeAndRelease());
            EXPECT_FALSE(taken);
            EXPECT_EQ(1, AllocationFailures());
            // Refused once: the next block comes; refused for good: it does not.
            EXPECT_EQ(!sticky, form.takeAndRelease());
            ForgetAllocationFailures();
        }
    }
}

// Memory exhausted for good: every text and block stays out of reach, and
// nothing throws, recurses or stops the program.
TEST_F(NothrowNewTest, MemoryExhaustedForGoodLeavesInvalidTextsAndNullBlocks) {
    AllocationFaults::FailAfter(0, true);
    for (int round = 0; round < 100; ++round) {
        TString text("text");
        TString sum = text + "more";
        EXPECT_FALSE(sum.IsValid());
        EXPECT_EQ(nullptr, new (std::nothrow) TString("x"));
        EXPECT_EQ(nullptr, DupText("x"));
    }
    EXPECT_GT(AllocationFailures(), 0);
}

TEST_F(NothrowNewTest, ABlockTheHeapCannotGiveIsNullAndCounted) {
    const std::size_t huge = SIZE_MAX / 2;
    void* block = reinterpret_cast<void*>(1);
    EXPECT_NO_THROW(block = ::operator new(huge, std::nothrow));
    EXPECT_EQ(nullptr, block);
    EXPECT_NO_THROW(block = ::operator new[](huge, std::nothrow));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(2, AllocationFailures());
}

TEST_F(NothrowNewTest, AnEmptyBlockIsStillABlock) {
    void* block = ::operator new(0, std::nothrow);
    EXPECT_NE(nullptr, block);
    ::operator delete(block);
}

}  // namespace
