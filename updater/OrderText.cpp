/*
 * Converts between a ranked list of names and its one-line text. Reading only re-ranks names the
 * order already holds and adds none; writing follows the order's present sequence.
 */
#include "updater/OrderText.h"

#include <cstddef>
#include <cstring>

#include "core/Allocation.h"
#include "core/String.h"

namespace {

const char kSeparator[] = ", ";
// sizeof counts the closing null, hence the 1 taken off.
const std::size_t kSeparatorLength = sizeof kSeparator - 1;

}  // namespace

bool ApplyOrderText(TTitleOrder& order, const char* text) {
    int listed = 0;
    int matched = 0;
    int place = 1;
    for (const char* piece = text; piece != nullptr;) {
        const char* comma = piece;
        while (*comma != '\0' && *comma != ',')
            ++comma;
        const TString name = TrimSpan(piece, static_cast<int>(comma - piece));
        if (name.Length() > 0) {
            ++listed;
            // An unknown name uses up no place: with only A held, "X, A" ranks A 1 and returns
            // false.
            if (order.Contains(name.CStr())) {
                order.SetRank(name.CStr(), place++);
                ++matched;
            }
        }
        piece = *comma != '\0' ? comma + 1 : nullptr;
    }
    // With A and B held, "A" matches all it lists but leaves the count at 1 of 2, so the answer is
    // false.
    return listed == matched && order.Count() == matched;
}

char* OrderLineText(const TTitleOrder& order, const char* ending) {
    const std::size_t endingLength = std::strlen(ending);
    // Lengths are summed exactly as the copy loop below uses them: "Ab" and "C" with a
    // two-character ending need 2 + 3 + 2, plus 1 for the null.
    std::size_t length = endingLength;
    for (int i = 0; i < order.Count(); ++i)
        length += std::strlen(order.NameAt(i)) + (i > 0 ? kSeparatorLength : 0);
    char* line = AllocateChars(length + 1);
    if (line == nullptr)
        return nullptr;
    char* end = line;
    for (int i = 0; i < order.Count(); ++i) {
        if (i > 0) {
            std::memcpy(end, kSeparator, kSeparatorLength);
            end += kSeparatorLength;
        }
        const std::size_t nameLength = std::strlen(order.NameAt(i));
        std::memcpy(end, order.NameAt(i), nameLength);
        end += nameLength;
    }
    std::memcpy(end, ending, endingLength);
    end[endingLength] = '\0';
    return line;
}
