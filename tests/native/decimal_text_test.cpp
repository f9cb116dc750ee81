// The decimal text of 64-bit counts, the sizes of files over 2 and 4 GB
// among them.
#include <gtest/gtest.h>

#include "core/DecimalText.h"

TEST(DecimalTextTest, WritesEveryCountWhole) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {1200, "1200"},
        {2147483647LL, "2147483647"},
        {3221225472LL, "3221225472"},  // 3 GB
        {5368709120LL, "5368709120"},  // 5 GB
        {9223372036854775807LL, "9223372036854775807"},
        {-1, "-1"},
        {-9223372036854775807LL - 1, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        char text[kDecimalTextSize];
        FormatDecimal(c.value, text);
        EXPECT_STREQ(c.text, text);
    }
}
