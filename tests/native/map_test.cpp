// TMap: order of the walk, release of values, ending of walks, and the
// red-black shape, checked against std::map over long random runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Allocation.h"
#include "core/Map.h"
#include "core/String.h"

// Test-only look at the tree; a friend of TMap.
class TMapInspector {
public:
    // Returns the map's own node, not a copy; for an empty map this is the shared sentinel.
    static const TMapNode* Root(const TMap& map) { return map.root_; }
};

namespace {

// Records every value a map lets go of.
std::vector<void*> g_released;

void RecordRelease(void* value) {
    g_released.push_back(value);
}

// The release record is global, so it is emptied before each test. Resetting the faults in
// TearDown also covers a test that an ASSERT left while allocations were still being refused.
class MapTest : public testing::Test {
protected:
    void SetUp() override { g_released.clear(); }
    void TearDown() override { AllocationFaults::Reset(); }
};

// Gives distinct non-null pointers that are compared but not read through. The same n gives the
// same pointer each time; n must be from 0 to 63.
void* Token(int n) {
    static char tokens[64];
    return &tokens[n];
}

// Uses the map's own walk position, so calling this restarts a walk that the test had under way.
std::vector<std::string> WalkKeys(TMap& map) {
    std::vector<std::string> keys;
    TString key;
    void* value = nullptr;
    map.First();
    while (map.Next(key, value))
        keys.push_back(key.CStr());
    return keys;
}

// The sentinel is its own child, which no node of a proper tree can be, so it is recognised
// without knowing its address.
bool IsSentinel(const TMapNode* node) {
    return node->children[0] == node;
}

// Checks links, order and colours below `node`; returns the black height.
int CheckSubtree(const TMapNode* node, const TMapNode* parent, int& nodes) {
    if (IsSentinel(node)) {
        EXPECT_EQ(0, node->colour) << "sentinel turned red";
        EXPECT_EQ(node, node->children[1]);
        // The sentinel counts as one black node, so both sides of a leaf have height 1.
        return 1;
    }
    ++nodes;
    EXPECT_EQ(parent, node->parent) << "bad parent link at " << node->key.Text();
    for (int side = 0; side < 2; ++side) {
        const TMapNode* child = node->children[side];
        if (IsSentinel(child))
            continue;
        // std::string compares characters as unsigned bytes, so this is an independent statement
        // of the byte order the map must keep.
        const int order = std::string(child->key.Text()).compare(node->key.Text());
        EXPECT_EQ(side == 0, order < 0) << child->key.Text() << " under " << node->key.Text();
        if (node->colour == 1) {
            EXPECT_EQ(0, child->colour) << "red under red";
        }
    }
    const int left = CheckSubtree(node->children[0], node, nodes);
    const int right = CheckSubtree(node->children[1], node, nodes);
    EXPECT_EQ(left, right) << "black heights differ under " << node->key.Text();
    // Colour 0 is black and adds to the height; 1 is red and does not. Above two sentinels a black
    // node returns 2 and a red one 1.
    return left + (node->colour == 0 ? 1 : 0);
}

// Checks the rules of the root here and leaves the rest to CheckSubtree. The number of nodes
// reached must equal Count, so a node cut off from the tree or a wrong counter shows up; for an
// empty map both are 0.
void ExpectRedBlack(const TMap& map) {
    const TMapNode* root = TMapInspector::Root(map);
    int nodes = 0;
    if (!IsSentinel(root)) {
        EXPECT_EQ(0, root->colour) << "red root";
        EXPECT_TRUE(IsSentinel(root->parent));
        CheckSubtree(root, root->parent, nodes);
    }
    EXPECT_EQ(map.Count(), nodes);
}

// --- order and lookup ---------------------------------------------------------

TEST_F(MapTest, WalksKeysInByteOrder) {
    TMap map;
    for (const char* key : {"b", "a", "B", "ab", ""})
        map.Set(key, nullptr);
    // The empty key comes first, capitals come before small letters (0x42 before 0x61), and a
    // prefix comes before the longer key.
    EXPECT_EQ((std::vector<std::string>{"", "B", "a", "ab", "b"}), WalkKeys(map));

    TMap bytes;
    for (const char* key : {"\xE9", "z", "Z", "\x01"})
        bytes.Set(key, nullptr);
    // 0xE9 must come last. Compared as signed characters it would be negative and come first.
    EXPECT_EQ((std::vector<std::string>{"\x01", "Z", "z", "\xE9"}), WalkKeys(bytes));
}

TEST_F(MapTest, GetAndLookup) {
    TMap map;
    map.Set("key", Token(1));
    map.Set("null", nullptr);

    EXPECT_EQ(Token(1), map.Get("key"));
    EXPECT_EQ(nullptr, map.Get("Key"));
    // Get answers null both for an absent key and for a stored null; only Lookup tells them apart.
    EXPECT_EQ(nullptr, map.Get("null"));

    // The marker shows that a failed Lookup leaves the caller's variable alone.
    void* value = Token(9);
    EXPECT_FALSE(map.Lookup("absent", value));
    EXPECT_EQ(Token(9), value);
    EXPECT_TRUE(map.Lookup("null", value));
    EXPECT_EQ(nullptr, value);
    EXPECT_TRUE(map.Lookup("key", value));
    EXPECT_EQ(Token(1), value);
}

// --- release of values --------------------------------------------------------

TEST_F(MapTest, SettingAKeyAgainReleasesTheOldValueOnce) {
    TMap map(RecordRelease);
    map.Set("k", Token(1));
    map.Set("k", Token(2));
    EXPECT_EQ(1, map.Count());
    EXPECT_EQ(std::vector<void*>{Token(1)}, g_released);
    EXPECT_EQ(Token(2), map.Get("k"));
}

// Releasing the old value here would leave the map holding a pointer it had just let go of.
TEST_F(MapTest, SettingTheSameValueAgainKeepsIt) {
    TMap map(RecordRelease);
    map.Set("k", Token(1));
    map.Set("k", Token(1));
    EXPECT_TRUE(g_released.empty());
    EXPECT_EQ(Token(1), map.Get("k"));
}

// A stored null is removed without calling the release function, just as an absent key is.
TEST_F(MapTest, RemoveReleasesOnlyPresentNonNullValues) {
    TMap map(RecordRelease);
    map.Set("value", Token(1));
    map.Set("null", nullptr);
    map.Remove("absent");
    map.Remove("null");
    EXPECT_TRUE(g_released.empty());
    map.Remove("value");
    EXPECT_EQ(std::vector<void*>{Token(1)}, g_released);
    EXPECT_EQ(0, map.Count());
}

TEST_F(MapTest, ClearAndDestructionReleaseWhatIsStillHeld) {
    {
        TMap map(RecordRelease);
        map.Set("a", Token(1));
        map.Set("b", Token(2));
        map.Set("c", nullptr);
        map.Set("d", Token(4));
        void* taken = nullptr;
        // Take hands the value over to the caller, so Token(2) must not appear among the released
        // values below.
        EXPECT_TRUE(map.Take("b", taken));
        EXPECT_EQ(Token(2), taken);
        map.Clear();
        EXPECT_EQ(0, map.Count());
        EXPECT_TRUE(WalkKeys(map).empty());
        // Sorted because the test does not depend on the order in which Clear releases values.
        std::sort(g_released.begin(), g_released.end());
        EXPECT_EQ((std::vector<void*>{Token(1), Token(4)}), g_released);

        g_released.clear();
        // The map must still work after Clear; this value is released by the destructor at the end
        // of the block.
        map.Set("e", Token(5));
    }
    EXPECT_EQ(std::vector<void*>{Token(5)}, g_released);
}

// Here the values are real heap strings. Setting "one" again frees "1" and removing "two" frees
// "2", so the test must not touch those pointers afterwards. The release function itself also has
// to accept null.
TEST_F(MapTest, DeleteStringValueOwnsTheStrings) {
    TMap map(DeleteStringValue);
    map.Set("one", new TString("1"));
    map.Set("two", new TString("2"));
    map.Set("one", new TString("uno"));
    map.Set("none", nullptr);
    map.Remove("two");
    EXPECT_STREQ("uno", static_cast<TString*>(map.Get("one"))->CStr());
    DeleteStringValue(nullptr);
    // What is left is freed by the destructor; ASan reports any leak.
}

// --- walks --------------------------------------------------------------------

TEST_F(MapTest, NextBeforeFirstAndOnAnEmptyMapIsOver) {
    TMap map;
    // Both out parameters start with markers, since a Next that finds nothing must leave them as
    // they were.
    TString key("untouched");
    void* value = Token(3);
    EXPECT_FALSE(map.Next(key, value));
    map.First();
    EXPECT_FALSE(map.Next(key, value));
    EXPECT_STREQ("untouched", key.CStr());
    EXPECT_EQ(Token(3), value);
}

TEST_F(MapTest, WalkEndsAndStaysEnded) {
    TMap map;
    map.Set("a", Token(1));
    TString key;
    void* value = nullptr;
    map.First();
    EXPECT_TRUE(map.Next(key, value));
    EXPECT_FALSE(map.Next(key, value));
    EXPECT_FALSE(map.Next(key, value));
}

// Removing or taking a key ends the walk even when the key is absent. Each change is a lambda
// without captures, so that it converts to the plain function pointer in the table.
TEST_F(MapTest, ChangesThatEndAWalk) {
    struct Change {
        const char* name;
        void (*apply)(TMap&);
    } changes[] = {
        {"Set of a new key", [](TMap& m) { m.Set("new", nullptr); }},
        {"Take of a present key",
         [](TMap& m) {
             void* v = nullptr;
             m.Take("c", v);
         }},
        {"Take of an absent key",
         [](TMap& m) {
             void* v = nullptr;
             m.Take("zz", v);
         }},
        {"Remove of a present key", [](TMap& m) { m.Remove("c"); }},
        {"Remove of an absent key", [](TMap& m) { m.Remove("zz"); }},
        {"Clear", [](TMap& m) { m.Clear(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TMap map;
        for (const char* key : {"a", "b", "c", "d"})
            map.Set(key, nullptr);
        TString key;
        void* value = nullptr;
        map.First();
        // Only "a" has been read and later keys are still waiting, so the false below cannot come
        // from simply reaching the end.
        ASSERT_TRUE(map.Next(key, value));
        change.apply(map);
        EXPECT_FALSE(map.Next(key, value));
    }
}

// Setting a key that is present keeps the walk going, unlike setting a new one. The walk stores
// Token(11), Token(12) and Token(13) in turn, and the three old values are released in the order
// visited.
TEST_F(MapTest, WalkMayReplaceTheValuesItVisits) {
    TMap map(RecordRelease);
    map.Set("a", Token(1));
    map.Set("b", Token(2));
    map.Set("c", Token(3));
    TString key;
    void* value = nullptr;
    std::vector<std::string> seen;
    map.First();
    while (map.Next(key, value)) {
        seen.push_back(key.CStr());
        map.Set(key.CStr(), Token(10 + static_cast<int>(seen.size())));
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), seen);
    EXPECT_EQ((std::vector<void*>{Token(1), Token(2), Token(3)}), g_released);
    EXPECT_EQ(Token(13), map.Get("c"));
}

// A key whose allocation failed must not spoil the walk: Next has to give it a valid text again.
TEST_F(MapTest, NextRepairsAnInvalidOutKey) {
    TMap map;
    map.Set("key", nullptr);
    AllocationFaults::FailAfter(0);
    TString key("x");
    AllocationFaults::Reset();
    ASSERT_FALSE(key.IsValid());
    void* value = nullptr;
    map.First();
    ASSERT_TRUE(map.Next(key, value));
    EXPECT_STREQ("key", key.CStr());
}

// --- allocation failure -------------------------------------------------------

TEST_F(MapTest, FailedSetInsertsNothing) {
    struct Case {
        const char* step;
        // How many allocations succeed before the refusal. Set needs the node first and the key
        // copy second, so 0 refuses the node, and 1 grants it but refuses the copy, leaving a node
        // that must not enter the tree.
        int grantedBefore;
    } cases[] = {{"node", 0}, {"key copy", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The map of the previous case released its values when it was destroyed, so the record
        // has to be emptied for each case.
        g_released.clear();
        TMap map(RecordRelease);
        map.Set("a", Token(1));
        map.Set("c", Token(3));
        TString key;
        void* value = nullptr;
        map.First();
        ASSERT_TRUE(map.Next(key, value));

        AllocationFaults::FailAfter(c.grantedBefore);
        map.Set("b", Token(2));
        AllocationFaults::Reset();

        EXPECT_FALSE(map.Next(key, value)) << "the walk ends all the same";
        EXPECT_EQ(2, map.Count());
        EXPECT_EQ(nullptr, map.Get("b"));
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), WalkKeys(map));
        // The map does not release Token(2): a value it could not store stays with the caller.
        EXPECT_TRUE(g_released.empty());
        ExpectRedBlack(map);
    }
}

// One allocation is granted and the next refused, as in the "key copy" case above, yet an empty
// key is stored and found.
TEST_F(MapTest, EmptyKeySurvivesARefusedCopy) {
    TMap map;
    AllocationFaults::FailAfter(1);
    map.Set("", Token(1));
    AllocationFaults::Reset();
    EXPECT_EQ(1, map.Count());
    EXPECT_EQ(Token(1), map.Get(""));
}

// --- keys and the sentinel ----------------------------------------------------

TEST_F(MapTest, KeysCopyAssignAndSwap) {
    TKey empty;
    EXPECT_STREQ("", empty.Text());
    TKey a("alpha");
    TKey b(a);
    EXPECT_STREQ("alpha", b.Text());
    // A copy has its own buffer, so either key can be destroyed without harming the other.
    EXPECT_NE(a.Text(), b.Text());
    TKey c("gamma");
    c = a;
    EXPECT_STREQ("alpha", c.Text());
    TKey& alias = c;
    // A self-assignment through the alias: dropping the old text before copying it would lose the
    // key.
    c = alias;
    EXPECT_STREQ("alpha", c.Text());
    TKey d("delta");
    c.Swap(d);
    EXPECT_STREQ("delta", c.Text());
    EXPECT_STREQ("alpha", d.Text());
}

// Maps with and without a release function start at the same sentinel node, so no map may change
// its key, value or colour. It also serves as the parent of a root.
TEST_F(MapTest, AllMapsShareOneBlackSentinel) {
    TMap first;
    TMap second(RecordRelease);
    const TMapNode* sentinel = TMapInspector::Root(first);
    EXPECT_EQ(sentinel, TMapInspector::Root(second));
    EXPECT_TRUE(IsSentinel(sentinel));
    EXPECT_EQ(0, sentinel->colour);
    EXPECT_STREQ("", sentinel->key.Text());
    EXPECT_EQ(nullptr, sentinel->value);
    first.Set("k", nullptr);
    EXPECT_EQ(sentinel, TMapInspector::Root(first)->parent);
}

// --- against a model ----------------------------------------------------------

// Drives a TMap and a std::map with the same random operations. Values are
// distinct heap blocks; the release function checks that each one is let go
// exactly once and only while the map holds it.
class ModelRun {
public:
    // Release receives only the value, so it finds the set of held values through the static
    // pointer. That allows one ModelRun at a time.
    explicit ModelRun(unsigned seed) : random_(seed) { held_ = &heldValues_; }
    ~ModelRun() {
        // The map is cleared while held_ is still set, because Release needs it. The map's
        // destructor runs later, when held_ is null, but then has nothing left to release.
        map_.Clear();
        EXPECT_TRUE(heldValues_.empty()) << "values left unreleased";
        held_ = nullptr;
    }

    void Step() {
        // Of 100 picks, 45 set, 15 take, 15 remove, 1 clears, 10 start a walk and 14 continue it.
        // Setting outweighs removal and clearing is rare, so the tree has time to grow.
        const int pick = Below(100);
        if (pick < 45)
            Set();
        else if (pick < 60)
            Take();
        else if (pick < 75)
            Remove();
        else if (pick < 76)
            ClearAll();
        else if (pick < 86)
            StartWalk();
        else
            WalkOn();
    }

    // The ASSERT macros leave only the function they stand in, so the caller has to ask
    // HasFatalFailure before going on.
    void Check() {
        ASSERT_EQ(static_cast<int>(model_.size()), map_.Count());
        std::size_t nonNull = 0;
        for (const auto& entry : model_) {
            ASSERT_EQ(entry.second, map_.Get(entry.first.c_str()));
            if (entry.second != nullptr)
                ++nonNull;
        }
        // A replaced or removed value that was not released would still be in the set and make it
        // larger than the model's count.
        ASSERT_EQ(nonNull, heldValues_.size());
        ExpectRedBlack(map_);
    }

private:
    static std::set<void*>* held_;

    static void Release(void* value) {
        // On failure this returns before the delete, so a value released twice is reported instead
        // of being freed twice.
        ASSERT_EQ(1u, held_->erase(value)) << "released twice, or never held";
        delete static_cast<int*>(value);
    }

    // Gives 0 to n - 1; n must be positive.
    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // Lengths 0 to 4 over six letters give 1 + 6 + 36 + 216 + 1296 = 1555 keys. That is few enough
    // for runs to hit present keys often, and it includes the empty key, both cases of a letter
    // and a byte above 0x7F.
    std::string RandomKey() {
        static const char kLetters[] = {'a', 'b', 'B', 'c', '0', '\xE9'};
        std::string key;
        const int length = Below(5);
        for (int i = 0; i < length; ++i)
            key += kLetters[Below(6)];
        return key;
    }

    // About one value in ten is null. The others are entered as held before the map sees them,
    // since Release accepts only values found in the set.
    void* NewValue() {
        if (Below(10) == 0)
            return nullptr;
        void* value = new int(0);
        heldValues_.insert(value);
        return value;
    }

    void Set() {
        const std::string key = RandomKey();
        void* value = NewValue();
        // Asked before the model is updated, while it can still tell a new key from a present one.
        if (model_.count(key) == 0)
            walking_ = false;  // a new key ends the walk
        map_.Set(key.c_str(), value);
        model_[key] = value;
    }

    void Take() {
        const std::string key = RandomKey();
        void* value = Token(0);
        const bool present = map_.Take(key.c_str(), value);
        // Taking ends the walk whether or not the key was found.
        walking_ = false;
        ASSERT_EQ(model_.count(key) == 1, present);
        // For an absent key the value may still be Token(0), which is not a heap block and must
        // not reach the delete below.
        if (!present)
            return;
        ASSERT_EQ(model_[key], value);
        model_.erase(key);
        // After a successful Take the value belongs to this function, so it leaves the set and is
        // deleted here, not by Release.
        if (value != nullptr)
            heldValues_.erase(value);
        delete static_cast<int*>(value);
    }

    void Remove() {
        const std::string key = RandomKey();
        map_.Remove(key.c_str());
        model_.erase(key);
        walking_ = false;
    }

    void ClearAll() {
        map_.Clear();
        model_.clear();
        walking_ = false;
    }

    // Copies the model's keys in std::map order, which is the same byte order. The list stays
    // right for the whole walk, because a change to the set of keys ends the walk and replacing a
    // value leaves the keys alone.
    void StartWalk() {
        map_.First();
        walk_.clear();
        for (const auto& entry : model_)
            walk_.push_back(entry.first);
        walkAt_ = 0;
        walking_ = true;
    }

    void WalkOn() {
        TString key;
        void* value = Token(0);
        const bool more = map_.Next(key, value);
        // Covers a walk that was never started, one ended by a change and one that has passed its
        // last key; in each case Next must return false.
        if (!walking_ || walkAt_ == walk_.size()) {
            ASSERT_FALSE(more) << "the walk should have ended";
            walking_ = false;
            return;
        }
        ASSERT_TRUE(more);
        const std::string& expected = walk_[walkAt_++];
        ASSERT_EQ(expected, key.CStr());
        // Looked up now rather than when the walk started, since Set may have replaced the value
        // in between.
        ASSERT_EQ(model_[expected], value);
    }

    std::mt19937 random_;
    std::set<void*> heldValues_;
    // Declared after heldValues_, so it is destroyed before it.
    TMap map_{Release};
    std::map<std::string, void*> model_;
    std::vector<std::string> walk_;
    std::size_t walkAt_ = 0;
    // Whether the model expects the map's walk to be still open.
    bool walking_ = false;
};

std::set<void*>* ModelRun::held_ = nullptr;

TEST_F(MapTest, MatchesStdMapOverLongRandomRuns) {
    // Fixed seeds make a failing run repeatable; the trace names the seed.
    for (unsigned seed : {1u, 7u, 2024u, 99991u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ModelRun run(seed);
        for (int step = 0; step < 20000 && !HasFatalFailure(); ++step) {
            run.Step();
            // Check goes through the whole model and tree, so it runs on every fifth step only.
            // The last step is 19999, and 19999 % 5 is 4, so the end state needs the extra check
            // after the loop.
            if (step % 5 == 0 && !HasFatalFailure())
                run.Check();
        }
        if (!HasFatalFailure())
            run.Check();
    }
}

}  // namespace
