// The order of a category's titles: the holder against a plain model of the
// rank maps it stands for, over random categories and placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "updater/OrderText.h"
#include "updater/TitleOrder.h"

namespace {

// The rank as decimal text left-padded with "0" to 16 characters.
std::string RankKey(long rank) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%ld", rank);
    const std::string text = digits;
    // The size test keeps the unsigned subtraction from wrapping for a text longer than 16.
    // Because "-" sorts before "0", negative ranks come before the others, but those of equal
    // length sort by rising magnitude: -10 precedes -13, and both precede -9, whose "-" stands one
    // place further right.
    return std::string(text.size() < 16 ? 16 - text.size() : 0, '0') + text;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string line;
    for (size_t i = 0; i < names.size(); ++i)
        line += (i > 0 ? ", " : "") + names[i];
    return line;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text of nothing but blanks gives the empty string, which ApplyText takes as no name at all.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The order kept the plain way: name -> rank, read back through a map from
// rank key to name; every placement doubles each rank, every written file
// renumbers them all.
class RankMapModel {
public:
    void List(const std::vector<std::string>& folders) {
        positions_.clear();
        // This is the largest value CanDouble accepts, (INT_MAX - 1) / 2 = 1073741823. A second
        // folder left at its listing rank is already past the limit, so the next Place has to
        // renumber first.
        int rank = 0x3FFFFFFF;
        for (const std::string& folder : folders)
            positions_[folder] = rank++;
    }

    // True when the text names exactly the listed folders, each once.
    bool ApplyText(const std::string* text) {
        // A name that is no folder raises only the first count, and a folder left out keeps the
        // second below the size of the map; either makes the result false. Null text leaves both
        // at 0, which is true only without folders.
        int listed = 0;
        int matched = 0;
        int place = 1;
        size_t start = 0;
        while (text != nullptr) {
            const size_t comma = text->find(',', start);
            // At the last piece comma is npos, and substr cuts the huge length down to the end of
            // the text.
            const std::string name = Trimmed(text->substr(start, comma - start));
            if (!name.empty()) {
                ++listed;
                if (positions_.count(name) != 0) {
                    // The place advances only on a match, so strangers leave no gap: with folders
                    // Golf and Ski, "Golf, X, Ski" gives ranks 1 and 2. A repeated name takes its
                    // later place, and folders not named keep their large listing ranks and so
                    // follow.
                    positions_[name] = place++;
                    ++matched;
                }
            }
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return listed == matched && static_cast<int>(positions_.size()) == matched;
    }

    void Place(const std::string& name, int position) {
        // The position and every rank must survive doubling, or none is doubled; a mix of old and
        // doubled ranks would lose the order.
        bool canDouble = CanDouble(position);
        for (const auto& entry : positions_)
            canDouble = canDouble && CanDouble(entry.second);
        if (!canDouble) {
            Renumber();
            const int last = static_cast<int>(positions_.size()) + 1;
            // After renumbering the ranks are 1 to n, so a position beyond 0 to n + 1 says no more
            // than first or last. INT_MAX among three titles becomes 4: the others get 3, 5 and 7,
            // the placed one 8.
            position = std::min(std::max(position, 0), last);
        }
        // Old ranks turn odd and the placed one even, so they cannot tie. With A, B, C at 1, 2, 3,
        // placing D at 2 gives 3, 5, 7 and 4: A, D, B, C. Placing A itself at 3 gives it 6, before
        // C and not after it.
        for (auto& entry : positions_)
            entry.second = 2 * entry.second + 1;
        positions_[name] = 2 * position;
    }

    void Renumber() {
        int rank = 0;
        // Order() builds its list once before the loop, so the new ranks do not disturb the walk.
        for (const std::string& name : Order())
            positions_[name] = ++rank;
    }

    std::vector<std::string> Order() const {
        // Two titles of equal rank would share a key and one would vanish; the distinct ranks that
        // Place keeps up prevent this.
        std::map<std::string, std::string> byRankKey;
        for (const auto& entry : positions_)
            byRankKey[RankKey(entry.second)] = entry.first;
        std::vector<std::string> names;
        for (const auto& entry : byRankKey)
            names.push_back(entry.second);
        return names;
    }

private:
    // Both 2 * value and 2 * value + 1 must fit an int: 1073741823 gives at most INT_MAX, and
    // INT_MIN / 2 gives at least INT_MIN.
    static bool CanDouble(int value) { return value >= INT_MIN / 2 && value <= (INT_MAX - 1) / 2; }

    std::map<std::string, int> positions_;
};

std::vector<std::string> NamesOf(const TTitleOrder& order) {
    std::vector<std::string> names;
    for (int i = 0; i < order.Count(); ++i)
        names.push_back(order.NameAt(i));
    return names;
}

std::string LineOf(const TTitleOrder& order) {
    // The line comes as an array that the caller must free with delete[], so it is copied into a
    // string first.
    char* text = OrderLineText(order);
    const std::string line = text != nullptr ? text : "(no line)";
    delete[] text;
    return line;
}

// One random category: its folders, its order file, its titles' placements
// and the writes that fail.
class RandomCategory {
public:
    // The seed fixes every later draw, so a failing category can be run again by its number. An
    // added or moved draw changes all the categories.
    explicit RandomCategory(unsigned seed) : random_(seed) {
        // Some names begin with another name or differ from one only in case, so a lookup that
        // matched loosely would part from the model.
        const std::vector<std::string> pool = {
            "A",        "B",     "C",        "D",         "E",       "a",
            "b",        "Golf",  "Golf #2",  "Pinball",   "pinball", "Title 1",
            "Title 10", "Ski",   "Ski Jump", "X-Wing",    "Caf\xe9", "Zoo Trip",
            "Tennis",   "Chess", "Go",       "Go Fishing"};
        for (const std::string& name : pool) {
            if (Chance(0.5))
                folders.push_back(name);
            else
                strangers.push_back(name);
        }
        std::shuffle(folders.begin(), folders.end(), random_);
        MakeOrderText();
        // With the high rates many placements pass without a renumbering. Each one doubles the
        // ranks, so after about thirty in a row even rank 1 reaches the limit and Place must
        // renumber by itself.
        const double failureRates[] = {0.0, 0.15, 0.5, 0.95};
        failureRate_ = failureRates[Uniform(0, 3)];
    }

    bool WriteSucceeds() { return !Chance(failureRate_); }

    std::string NameToPlace() {
        // Placing a stranger adds a title to the order. Each pool name is on one of the two lists,
        // so the chosen one is not empty.
        const std::vector<std::string>& from =
            !folders.empty() && (strangers.empty() || Chance(0.8)) ? folders : strangers;
        return from[Uniform(0, static_cast<int>(from.size()) - 1)];
    }

    // Positions of every kind: before the first, first, inside, the title's
    // own, past the end, and the edges of what doubles within 32 bits.
    int PositionFor(const std::vector<std::string>& order, const std::string& name) {
        const int count = static_cast<int>(order.size());
        switch (Uniform(0, 7)) {
            case 0:
                return Uniform(-3, 0);
            case 1: {
                const auto own = std::find(order.begin(), order.end(), name);
                // For a title not yet in the order find gives the end, which makes this count + 1,
                // the place after the last.
                return static_cast<int>(own - order.begin()) + 1;
            }
            case 2:
                return count + Uniform(1, 3);
            case 3: {
                // The limits of doubling stand here with their neighbours just outside. The two
                // values of a thousand million can be doubled once, but the resulting rank cannot
                // be doubled again.
                const int edges[] = {
                    INT_MIN, INT_MIN / 2, INT_MIN / 2 - 1, (INT_MAX - 1) / 2, (INT_MAX - 1) / 2 + 1,
                    INT_MAX, -1000000000, 1000000000};
                return edges[Uniform(0, 7)];
            }
            case 4:
                // Negative ranks of two and more digits, whose order as padded text is not their
                // order as numbers.
                return Uniform(-99, -10);
            default:
                return Uniform(1, count + 1);
        }
    }

    std::vector<std::string> folders;    // in listing order
    std::vector<std::string> strangers;  // names that are no folder here
    bool hasOrderText = false;
    std::string orderText;

private:
    void MakeOrderText() {
        hasOrderText = Chance(0.75);
        if (!hasOrderText)
            return;
        // ApplyText returns true for this text, as the trailing line feed is trimmed from the last
        // name.
        if (Chance(0.3)) {  // in line with the folders, in an order of its own
            std::vector<std::string> names = folders;
            std::shuffle(names.begin(), names.end(), random_);
            orderText = Joined(names) + (Chance(0.5) ? "\n" : "");
            return;
        }
        const char* blanks[] = {"", " ", "  ", "\t", "\r\n", " \n"};
        const int pieces = Uniform(0, 30);
        for (int i = 0; i < pieces; ++i) {
            std::string name;
            // Of ten kinds, seven pick a folder, one a stranger and two leave the piece empty;
            // without folders the first seven pick a stranger too. Folders may repeat.
            const int kind = Uniform(0, 9);
            if (kind < 7 && !folders.empty())
                name = folders[Uniform(0, static_cast<int>(folders.size()) - 1)];
            else if (kind < 8 && !strangers.empty())
                name = strangers[Uniform(0, static_cast<int>(strangers.size()) - 1)];
            orderText += std::string(i > 0 ? "," : "") + blanks[Uniform(0, 5)] + name +
                         blanks[Uniform(0, 5)];
        }
    }

    int Uniform(int low, int high) {
        // Both ends are included, so a caller that picks an index must have a list that is not
        // empty.
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    std::mt19937 random_;
    double failureRate_ = 0;
};

}  // namespace

TEST(RankKeyPrecedes, OrdersRanksAsTheirPaddedDecimalTextsSort) {
    const int ranks[] = {INT_MIN, -1000000000, -999999999, -13,        -11,        -10,    -9,
                         -7,      -5,          -1,         0,          1,          2,      9,
                         10,      99,          100,        0x3FFFFFFF, 0x40000000, INT_MAX};
    for (int rank : ranks) {
        for (int other : ranks) {
            // The pairs include each rank with itself, where neither precedes the other.
            EXPECT_EQ(RankKey(rank) < RankKey(other), RankKeyPrecedes(rank, other))
                << rank << " against " << other;
        }
    }
}

// Each step loads or places and then writes the order file, or fails to:
// the holder must give the model's order at every step, and the model's line
// whenever the file is written.
TEST(TitleOrder, GivesTheRankMapsOrderOverRandomCategoriesAndPlacements) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("category " + std::to_string(seed));
        RandomCategory category(seed);
        RankMapModel model;
        TTitleOrder order;

        model.List(category.folders);
        // The holder gets the same listing ranks as the model's List gives, so folders missing
        // from the text follow the named ones in listing order.
        int rank = kFirstUnlistedRank;
        for (const std::string& folder : category.folders)
            order.SetRank(folder.c_str(), rank++);
        const std::string* text = category.hasOrderText ? &category.orderText : nullptr;
        const bool inLine = model.ApplyText(text);
        ASSERT_EQ(inLine, ApplyOrderText(order, text ? text->c_str() : nullptr))
            << category.orderText;
        bool written = inLine;
        // When the text is not in line and the write fails, neither side is renumbered, and the
        // first placement starts from the listing ranks.
        if (!inLine && category.WriteSucceeds()) {
            model.Renumber();
            order.Renumber();
            written = true;
        }
        ASSERT_EQ(model.Order(), NamesOf(order)) << category.orderText;

        for (int step = 0; step < 60; ++step) {
            const std::string name = category.NameToPlace();
            // The position is drawn from the model's order and handed to both sides, so one step
            // is the same placement for each.
            const int position = category.PositionFor(model.Order(), name);
            SCOPED_TRACE(name + " at " + std::to_string(position) +
                         (written ? "" : ", the last write failed"));
            model.Place(name, position);
            order.Place(name.c_str(), position);
            written = category.WriteSucceeds();
            // Only a written file renumbers. After a failed write the ranks stay doubled, 1
            // becoming 3 and then 7, and the next placement builds on them.
            if (written) {
                model.Renumber();
                order.Renumber();
                ASSERT_EQ(Joined(model.Order()), LineOf(order));
            }
            ASSERT_EQ(model.Order(), NamesOf(order));
        }
    }
}
