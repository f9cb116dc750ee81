// The keys of the catalogue the update pass read by name: taken from the last
// recorded to the first, each key comes before the key that holds it, with
// its whole path below the product key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Allocation.h"
#include "updater/CatalogueKeys.h"

namespace {

// The paths in the order the rescue deletes them: from the last recorded.
std::vector<std::string> DeletionOrder(const TCatalogueKeys& keys) {
    std::vector<std::string> paths;
    for (int i = keys.Count() - 1; i >= 0; --i)
        paths.push_back(keys.PathOf(i).CStr());
    return paths;
}

// Records the keys of one title as the update pass reads them: the walk down
// to the title, its items, then the url table and the parameters.
void RecordTitle(TCatalogueKeys& keys, int movies, const char* titleKey) {
    const int title = keys.Add(movies, titleKey);
    keys.Add(title, "position");
    keys.Add(title, "moviedir");
    const int table = keys.Add(title, "urltable");
    const int entry = keys.Add(table, "u1");
    keys.Add(entry, "from");
    const int parameters = keys.Add(title, "parameters");
    keys.Add(parameters, "Width");
}

TEST(CatalogueKeysTest, DeletesEachKeyBeforeTheKeyThatHoldsIt) {
    TCatalogueKeys keys;
    const int content = keys.Add(TCatalogueKeys::kProductKey, "content");
    const int categories = keys.Add(content, "categories");
    const int sports = keys.Add(categories, "c1");
    const int sportsMovies = keys.Add(sports, "movies");
    RecordTitle(keys, sportsMovies, "t1");
    RecordTitle(keys, sportsMovies, "t2");
    const int games = keys.Add(categories, "c2");
    keys.Add(games, "movies");
    ASSERT_TRUE(keys.IsWhole());

    const std::vector<std::string> order = DeletionOrder(keys);
    const std::vector<std::string> expected = {
        "content\\categories\\c2\\movies",
        "content\\categories\\c2",
        "content\\categories\\c1\\movies\\t2\\parameters\\Width",
        "content\\categories\\c1\\movies\\t2\\parameters",
        "content\\categories\\c1\\movies\\t2\\urltable\\u1\\from",
        "content\\categories\\c1\\movies\\t2\\urltable\\u1",
        "content\\categories\\c1\\movies\\t2\\urltable",
        "content\\categories\\c1\\movies\\t2\\moviedir",
        "content\\categories\\c1\\movies\\t2\\position",
        "content\\categories\\c1\\movies\\t2",
        "content\\categories\\c1\\movies\\t1\\parameters\\Width",
        "content\\categories\\c1\\movies\\t1\\parameters",
        "content\\categories\\c1\\movies\\t1\\urltable\\u1\\from",
        "content\\categories\\c1\\movies\\t1\\urltable\\u1",
        "content\\categories\\c1\\movies\\t1\\urltable",
        "content\\categories\\c1\\movies\\t1\\moviedir",
        "content\\categories\\c1\\movies\\t1\\position",
        "content\\categories\\c1\\movies\\t1",
        "content\\categories\\c1\\movies",
        "content\\categories\\c1",
        "content\\categories",
        "content",
    };
    EXPECT_EQ(expected, order);

    // No key comes after the key that holds it.
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j)
            EXPECT_NE(0u, order[j].rfind(order[i] + "\\", 0)) << order[i] << " before " << order[j];
    }
}

TEST(CatalogueKeysTest, AKeyBelowOneNotRecordedIsLost) {
    const struct {
        const char* what;
        int parent;
    } cases[] = {
        {"a lost parent", TCatalogueKeys::kLost},
        {"an index not yet given", 5},
        {"a negative index", -7},
    };
    for (const auto& c : cases) {
        TCatalogueKeys keys;
        keys.Add(TCatalogueKeys::kProductKey, "content");
        EXPECT_EQ(TCatalogueKeys::kLost, keys.Add(c.parent, "name")) << c.what;
        EXPECT_FALSE(keys.IsWhole()) << c.what;
        EXPECT_EQ(1, keys.Count()) << c.what;
    }
}

TEST(CatalogueKeysTest, ANameThatIsNoKeyNameIsLost) {
    AllocationFaults::FailAfter(0);
    const TString invalid("moviedir");
    AllocationFaults::Reset();
    ASSERT_FALSE(invalid.IsValid());
    for (const TString& name : {invalid, TString("")}) {
        TCatalogueKeys keys;
        EXPECT_EQ(TCatalogueKeys::kLost, keys.Add(TCatalogueKeys::kProductKey, name));
        EXPECT_FALSE(keys.IsWhole());
        EXPECT_EQ(0, keys.Count());
    }
}

TEST(CatalogueKeysTest, AKeyThatCannotBeHeldIsLostAndTheRestStays) {
    TCatalogueKeys keys;
    const int content = keys.Add(TCatalogueKeys::kProductKey, "content");
    // A block of entries holds 64; the 65th needs a new one.
    for (int i = 1; i < 64; ++i)
        keys.Add(content, TString(static_cast<long>(i)));
    ASSERT_TRUE(keys.IsWhole());
    AllocationFaults::FailAfter(0, true);
    EXPECT_EQ(TCatalogueKeys::kLost, keys.Add(content, "last"));
    AllocationFaults::Reset();
    EXPECT_FALSE(keys.IsWhole());
    ASSERT_EQ(64, keys.Count());
    EXPECT_STREQ("content\\63", keys.PathOf(63).CStr());
}

TEST(CatalogueKeysTest, KeysOverManyBlocksKeepTheirPaths) {
    // Each key below the one before, so that every path reaches back through
    // every block that comes before its own.
    TCatalogueKeys keys;
    const int depth = 1000;
    std::string expected;
    int parent = TCatalogueKeys::kProductKey;
    for (int i = 0; i < depth; ++i) {
        parent = keys.Add(parent, TString(static_cast<long>(i % 10)));
        ASSERT_EQ(i, parent);
    }
    ASSERT_TRUE(keys.IsWhole());
    for (int i = 0; i < depth; ++i)
        expected += (i > 0 ? "\\" : "") + std::to_string(i % 10);
    EXPECT_EQ(expected, keys.PathOf(depth - 1).CStr());
    EXPECT_STREQ("0\\1\\2", keys.PathOf(2).CStr());
}

TEST(CatalogueKeysTest, APathThatCannotBeMadeIsInvalid) {
    TCatalogueKeys keys;
    const int content = keys.Add(TCatalogueKeys::kProductKey, "content");
    keys.Add(content, "categories");
    EXPECT_FALSE(keys.PathOf(2).IsValid());
    EXPECT_FALSE(keys.PathOf(-1).IsValid());
    AllocationFaults::FailAfter(0, true);
    const TString refused = keys.PathOf(1);
    AllocationFaults::Reset();
    EXPECT_FALSE(refused.IsValid());
    EXPECT_STREQ("content\\categories", keys.PathOf(1).CStr());
}

}  // namespace
