#include "core/DecimalText.h"

void FormatDecimal(long long value, char (&text)[kDecimalTextSize]) {
    // Digits from the last, on the magnitude kept unsigned: the smallest
    // count has no positive counterpart.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    char reversed[kDecimalTextSize];
    int length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    int at = 0;
    if (value < 0)
        text[at++] = '-';
    while (length > 0)
        text[at++] = reversed[--length];
    text[at] = '\0';
}
