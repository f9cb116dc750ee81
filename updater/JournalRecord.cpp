#include "updater/JournalRecord.h"

#include <cstdint>
#include <cstring>

#include "core/Allocation.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";
const int kCheckDigits = 8;

// The escape letter standing for c in a field, or 0 when c stands for itself.
char EscapeLetter(char c) {
    switch (c) {
        case '\\':
            return '\\';
        case '\t':
            return 't';
        case '\r':
            return 'r';
        case '\n':
            return 'n';
        default:
            return 0;
    }
}

// Any other letter stands for itself, which is how a doubled backslash becomes one again.
char UnescapedChar(char letter) {
    switch (letter) {
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'n':
            return '\n';
        default:
            return letter;
    }
}

// Room for the field once escaped.
size_t EscapedLength(const TString& field) {
    // Must count just what AppendEscaped writes, two characters for an escaped one and one
    // otherwise, since the buffer is sized from this sum.
    size_t length = 0;
    for (int i = 0; i < field.Length(); ++i)
        length += EscapeLetter(field.CharAt(i)) != 0 ? 2 : 1;
    return length;
}

char* AppendEscaped(char* at, const TString& field) {
    for (int i = 0; i < field.Length(); ++i) {
        const char c = field.CharAt(i);
        const char letter = EscapeLetter(c);
        if (letter != 0) {
            *at++ = '\\';
            *at++ = letter;
        } else {
            *at++ = c;
        }
    }
    return at;
}

// Moves the heap text into the string and frees it.
bool TakeText(char* text, TString& into) {
    into.Assign(text);
    delete[] text;
    return into.IsValid();
}

// strchr also finds the terminating zero, so a zero character is ruled out apart. Capital digits
// give -1.
int HexValue(char c) {
    const char* at = std::strchr(kHexDigits, c);
    return c != '\0' && at != nullptr ? static_cast<int>(at - kHexDigits) : -1;
}

// The record's check: FNV-1a (32 bits) of its bytes before the check's tab.
std::uint32_t RecordCheck(const char* text, size_t length) {
    std::uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

void WriteCheck(char* at, std::uint32_t check) {
    // Fills from the right, four bits a digit, so leading zeros stay: a check of 0x1a becomes
    // "0000001a".
    for (int i = kCheckDigits - 1; i >= 0; --i) {
        at[i] = kHexDigits[check & 15];
        check >>= 4;
    }
}

// True when the line ends in a tab and the check of what comes before it.
bool HasItsCheck(const char* line, int length) {
    // A line of "finished", tab and check is 17 long, which leaves 17 - 8 - 1 = 8, the tab's
    // index. A line too short for tab and check gives a negative number and is refused.
    const int textLength = length - kCheckDigits - 1;
    if (textLength < 0 || line[textLength] != '\t')
        return false;
    char expected[kCheckDigits];
    WriteCheck(expected, RecordCheck(line, static_cast<size_t>(textLength)));
    return std::memcmp(expected, line + textLength + 1, kCheckDigits) == 0;
}

// Every record type with its word and its number of fields. A record of
// another word, or with another number of fields, ends the journal there.
struct TRecordShape {
    TJournalRecordType record;
    const char* type;
    int fields;
};
// The title records name a title by its category key and title key.
const TRecordShape kRecordShapes[] = {
    {TJournalRecordType::Console, "console", 1},
    {TJournalRecordType::Begin, "title-begun", 4},
    {TJournalRecordType::Filing, "title-filing", 5},
    {TJournalRecordType::Discard, "title-discarding", 4},
    {TJournalRecordType::Done, "title-done", 9},
    {TJournalRecordType::Failed, "title-failed", 6},
    {TJournalRecordType::TitlesDone, "titles-done", 0},
    {TJournalRecordType::Order, "order", 2},
    {TJournalRecordType::Trim, "trim", 1},
    {TJournalRecordType::PositionsDone, "positions-done", 0},
    {TJournalRecordType::Rescue, "rescue", 1},
    {TJournalRecordType::RetiredCategory, "category-retired", 2},
    {TJournalRecordType::EntryKept, "title-entry-kept", 2},
    {TJournalRecordType::RoundLeft, "round-left", 0},
    {TJournalRecordType::Finished, "finished", 0},
};
}  // namespace

bool FormatJournalRecord(const char* type, const TString* fields, int fieldCount, TString& line) {
    size_t length = std::strlen(type) + 1;
    for (int i = 0; i < fieldCount; ++i) {
        if (!fields[i].IsValid())
            return false;
        length += 1 + EscapedLength(fields[i]);
    }
    // Adds the check's tab, its digits and the line feed; the terminating zero is already counted
    // in length.
    char* text = AllocateChars(length + 1 + kCheckDigits + 1);
    if (text == nullptr)
        return false;
    char* at = text;
    std::memcpy(at, type, std::strlen(type));
    at += std::strlen(type);
    for (int i = 0; i < fieldCount; ++i) {
        *at++ = '\t';
        at = AppendEscaped(at, fields[i]);
    }
    // Taken before the tab is added, as HasItsCheck hashes the same stretch.
    const std::uint32_t check = RecordCheck(text, static_cast<size_t>(at - text));
    *at++ = '\t';
    WriteCheck(at, check);
    at += kCheckDigits;
    *at++ = '\n';
    *at = '\0';
    return TakeText(text, line);
}

bool ParseJournalRecord(const char* line, int length, TPtrGroup<TString>& parts) {
    if (line == nullptr || !HasItsCheck(line, length))
        return false;
    length -= kCheckDigits + 1;
    // Unescaping only shortens, so one buffer of the line's length holds any field, and is reused
    // for each.
    char* field = AllocateChars(static_cast<size_t>(length) + 1);
    if (field == nullptr)
        return false;
    bool whole = true;
    int fieldLength = 0;
    // Runs one step past the text so that the last field is closed like the others; a raw tab
    // always separates, as tabs inside fields are escaped.
    for (int i = 0; i <= length && whole; ++i) {
        if (i == length || line[i] == '\t') {
            field[fieldLength] = '\0';
            const int before = parts.Count();
            parts.Add(field);
            // The count and the new string tell whether Add kept the field; after a failure parts
            // may still hold the earlier fields.
            whole = parts.Count() == before + 1 && parts.At(before)->IsValid();
            fieldLength = 0;
        } else if (line[i] == '\\' && i + 1 < length) {
            field[fieldLength++] = UnescapedChar(line[++i]);
        } else {
            field[fieldLength++] = line[i];
        }
    }
    delete[] field;
    return whole;
}

bool HexText(const char* bytes, int length, TString& hex) {
    if (length < 0)
        return false;
    char* text = AllocateChars(static_cast<size_t>(length) * 2 + 1);
    if (text == nullptr)
        return false;
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        text[2 * i] = kHexDigits[byte >> 4];
        text[2 * i + 1] = kHexDigits[byte & 15];
    }
    text[2 * length] = '\0';
    return TakeText(text, hex);
}

bool HexBytes(const TString& text, TString& bytes) {
    if (!text.IsValid() || text.Length() % 2 != 0)
        return false;
    const int length = text.Length() / 2;
    char* buffer = AllocateChars(static_cast<size_t>(length) + 1);
    if (buffer == nullptr)
        return false;
    for (int i = 0; i < length; ++i) {
        const int high = HexValue(text.CharAt(2 * i));
        const int low = HexValue(text.CharAt(2 * i + 1));
        if (high < 0 || low < 0) {
            delete[] buffer;
            return false;
        }
        buffer[i] = static_cast<char>(high * 16 + low);
    }
    buffer[length] = '\0';
    // The length is passed because a decoded byte may be zero.
    bytes.Assign(buffer, length);
    delete[] buffer;
    return bytes.IsValid();
}

TJournalRecordType RecordTypeOf(const TPtrGroup<TString>& parts) {
    if (parts.Count() == 0)
        return TJournalRecordType::Unknown;
    for (const TRecordShape& shape : kRecordShapes) {
        if (*parts.At(0) == shape.type)
            return parts.Count() == shape.fields + 1 ? shape.record : TJournalRecordType::Unknown;
    }
    return TJournalRecordType::Unknown;
}

const char* RecordWord(TJournalRecordType record) {
    for (const TRecordShape& shape : kRecordShapes) {
        if (shape.record == record)
            return shape.type;
    }
    // Unknown has no row in the table and ends here.
    return "";
}
