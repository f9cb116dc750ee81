/*
 * Keeps text in counted representations that copies share until one of them is edited. Appends,
 * replacements and byte assignments pass through MakeWritable, which splits off a private copy or
 * enlarges the buffer before anything is written. When memory runs out, the holder is switched to
 * one static invalid representation, so rep_ is never null and the failure carries into later
 * appends. StartStringObjects has to run before the first string is made, and StopStringObjects
 * after the last use of the shared empty text.
 */
#include "core/String.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/Allocation.h"

namespace {

// Room given to a string made from a number or a character: 32 characters and the NUL.
const unsigned kFormattedRoom = 33;

// The module-wide objects live in static storage and are built explicitly by
// StartStringObjects, so nothing depends on the order of static construction.
char g_invalidText[] = "Invalid String";
TStringRep g_invalidRep;
alignas(TString) unsigned char g_emptyStorage[sizeof(TString)];
TString* g_empty = nullptr;

bool IsInvalidRep(const TStringRep* rep) {
    return rep == &g_invalidRep;
}

TStringRep* ShareInvalidRep() {
    ++g_invalidRep.refs;
    return &g_invalidRep;
}

void ReleaseRep(TStringRep* rep) {
    if (IsInvalidRep(rep)) {
        // The static representation must never reach delete, so its count stops at 1.
        if (--rep->refs <= 0)
            rep->refs = 1;
        return;
    }
    if (--rep->refs > 0)
        return;
    delete[] rep->buffer;
    delete rep;
}

// A private representation holding the empty text in a buffer of `capacity`
// bytes (at least 1); null when either block cannot be had.
TStringRep* NewRep(unsigned capacity) {
    TStringRep* rep = new (std::nothrow) TStringRep{1, nullptr, 0, 0, true};
    if (rep == nullptr)
        return nullptr;
    rep->buffer = AllocateChars(capacity);
    if (rep->buffer == nullptr) {
        delete rep;
        return nullptr;
    }
    rep->capacity = capacity;
    rep->buffer[0] = '\0';
    return rep;
}

TStringRep* NewRepOrInvalid(unsigned capacity) {
    TStringRep* rep = NewRep(capacity);
    return rep != nullptr ? rep : ShareInvalidRep();
}

TStringRep* RepOfText(const char* text) {
    // The invalid string's text makes the invalid string, never a valid copy.
    if (IsInvalidText(text))
        return ShareInvalidRep();
    const std::size_t length = std::strlen(text);
    TStringRep* rep = NewRep(static_cast<unsigned>(length + 1));
    if (rep == nullptr)
        return ShareInvalidRep();
    std::memcpy(rep->buffer, text, length + 1);
    rep->length = static_cast<unsigned>(length);
    return rep;
}

// Counts on demand and keeps the result, since snprintf or a caller filling a locked buffer leaves
// only a NUL to mark the end.
unsigned MeasuredLength(TStringRep* rep) {
    if (!rep->lengthKnown) {
        rep->length = static_cast<unsigned>(std::strlen(rep->buffer));
        rep->lengthKnown = true;
    }
    return rep->length;
}

// Replaces a shared representation by a private one with room for `size`
// bytes, holding a copy of the text when `keepText` is set. On failure the
// holder gets the invalid representation.
bool TakePrivateRep(TStringRep*& rep, unsigned size, bool keepText) {
    const unsigned kept = keepText ? MeasuredLength(rep) : 0;
    // The old text may need more than size: turning "a&amp;b" into "a&b" asks for 4 bytes, but the
    // 7 old characters are copied first, so 8 are taken.
    TStringRep* own = NewRep(size > kept + 1 ? size : kept + 1);
    if (own != nullptr) {
        std::memcpy(own->buffer, rep->buffer, kept);
        own->buffer[kept] = '\0';
        own->length = kept;
    }
    ReleaseRep(rep);
    rep = own != nullptr ? own : ShareInvalidRep();
    return own != nullptr;
}

// Gives a private representation a buffer of exactly `size` bytes. On
// failure the text is lost and the holder gets the invalid representation.
bool ReplaceBuffer(TStringRep*& rep, unsigned size, bool keepText) {
    char* buffer = AllocateChars(size);
    if (buffer == nullptr) {
        ReleaseRep(rep);
        rep = ShareInvalidRep();
        return false;
    }
    // MakeWritable comes here only when size exceeds the old capacity, so the old text and its NUL
    // fit. Pointers into the old buffer, such as an earlier CStr result, end with the delete
    // below.
    const unsigned kept = keepText ? MeasuredLength(rep) : 0;
    std::memcpy(buffer, rep->buffer, kept);
    buffer[kept] = '\0';
    delete[] rep->buffer;
    rep->buffer = buffer;
    rep->capacity = size;
    rep->length = kept;
    rep->lengthKnown = true;
    return true;
}

// Makes the representation private to its holder with room for `size` bytes.
// The buffer is replaced only when too small, and then sized exactly.
bool MakeWritable(TStringRep*& rep, unsigned size, bool keepText) {
    // A shared representation is split even when it has room, or the other holders would see the
    // change. Callers turn the invalid representation away first, because its static buffer must
    // not be written or freed.
    if (rep->refs > 1)
        return TakePrivateRep(rep, size, keepText);
    if (rep->capacity >= size)
        return true;
    return ReplaceBuffer(rep, size, keepText);
}

void AppendBytes(TStringRep*& rep, const char* bytes, unsigned count) {
    if (IsInvalidRep(rep))
        return;
    if (IsInvalidText(bytes)) {
        // A text that could not be made spoils whatever it was to be part of.
        ReleaseRep(rep);
        rep = ShareInvalidRep();
        return;
    }
    const unsigned length = MeasuredLength(rep);
    if (!MakeWritable(rep, length + count + 1, true))
        return;
    std::memcpy(rep->buffer + length, bytes, count);
    rep->buffer[length + count] = '\0';
    // The length is left to be measured, because an appended NUL character does not lengthen the
    // text.
    rep->lengthKnown = false;
}

// Puts `inserted` in place of the `removed` characters at `at`.
bool ReplaceSpan(TStringRep*& rep, unsigned at, unsigned removed, const char* inserted,
                 unsigned insertedLength) {
    const unsigned length = MeasuredLength(rep);
    if (!MakeWritable(rep, length - removed + insertedLength + 1, true))
        return false;
    char* buffer = rep->buffer;
    // The tail moves together with its NUL, and the ranges may overlap. Replacing "&" at 1 in
    // "a&b" by "&amp;" needs 3 - 1 + 5 + 1 = 8 bytes and moves 2 bytes from offset 2 to 6.
    std::memmove(buffer + at + insertedLength, buffer + at + removed, length - at - removed + 1);
    std::memcpy(buffer + at, inserted, insertedLength);
    rep->lengthKnown = false;
    return true;
}

int Clamp(int value, int low, int high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

bool IsTrimmedSpace(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

const TString& EmptyText() {
    return *g_empty;
}

}  // namespace

TString::TString() : rep_(NewRepOrInvalid(1)) {}

TString TString::Invalid() {
    TString invalid;
    ReleaseRep(invalid.rep_);
    invalid.rep_ = ShareInvalidRep();
    return invalid;
}

TString::TString(const char* text) : rep_(RepOfText(text)) {}

TString::TString(long n) : rep_(NewRepOrInvalid(kFormattedRoom)) {
    if (IsInvalidRep(rep_))
        return;
    std::snprintf(rep_->buffer, rep_->capacity, "%ld", n);
    rep_->lengthKnown = false;
}

TString::TString(char c) : rep_(NewRepOrInvalid(kFormattedRoom)) {
    if (IsInvalidRep(rep_))
        return;
    std::snprintf(rep_->buffer, rep_->capacity, "%c", c);
    rep_->lengthKnown = false;
}

TString::TString(const TString& other) : rep_(other.rep_) {
    ++rep_->refs;
}

TString& TString::operator=(const TString& other) {
    TStringRep* incoming = other.rep_;
    // The new text is counted before the old one is released, so assigning a string to itself
    // cannot free the representation it keeps.
    ++incoming->refs;
    ReleaseRep(rep_);
    rep_ = incoming;
    return *this;
}

TString::~TString() {
    ReleaseRep(rep_);
}

const char* TString::CStr() const {
    return rep_->buffer;
}

// An invalid string has length 0 although CStr still gives readable text.
int TString::Length() const {
    return IsValid() ? static_cast<int>(MeasuredLength(rep_)) : 0;
}

bool TString::IsValid() const {
    return !IsInvalidRep(rep_) && rep_->buffer != nullptr;
}

// There is no range check: index must lie between 0 and the text length, where the NUL is.
char TString::CharAt(int index) const {
    return rep_->buffer[index];
}

bool TString::operator==(const TString& other) const {
    return rep_ == other.rep_ || std::strcmp(CStr(), other.CStr()) == 0;
}

bool TString::operator==(const char* text) const {
    return std::strcmp(CStr(), text) == 0;
}

bool TString::operator!=(const TString& other) const {
    return !(*this == other);
}

int TString::Find(const TString& what, int start) const {
    if (!IsValid())
        return -1;
    if (start < 0)
        start = 0;
    // A start at or past the end finds nothing, not even an empty text.
    if (start >= Length())
        return -1;
    const char* hit = std::strstr(rep_->buffer + start, what.CStr());
    return hit != nullptr ? static_cast<int>(hit - rep_->buffer) : -1;
}

TString TString::Substring(int from, int to) const {
    if (!IsValid())
        return Invalid();
    TString part(EmptyText());
    const int length = Length();
    // Bounds outside the text are clamped, so "hello" from 1 to 99 gives "ello". An empty or
    // reversed range returns the shared empty text.
    from = Clamp(from, 0, length);
    to = Clamp(to, 0, length);
    if (to > from)
        part.Assign(rep_->buffer + from, to - from);
    return part;
}

void TString::Assign(const char* text) {
    Assign(text, static_cast<int>(std::strlen(text)));
}

void TString::Assign(const char* bytes, int count) {
    // An invalid string stays invalid here; Clear or operator= makes it usable again.
    if (!IsValid())
        return;
    if (IsInvalidText(bytes)) {
        *this = Invalid();
        return;
    }
    const unsigned size = count > 0 ? static_cast<unsigned>(count) : 0;
    if (!MakeWritable(rep_, size + 1, false))
        return;
    // The bytes may lie inside this string's own buffer, hence memmove. A piece of its own text
    // never needs a larger buffer, so MakeWritable has not freed the source.
    std::memmove(rep_->buffer, bytes, size);
    rep_->buffer[size] = '\0';
    rep_->lengthKnown = false;
}

void TString::Clear() {
    *this = EmptyText();
}

TString& TString::operator+=(const TString& tail) {
    if (&tail == this) {
        // The extra holder forces the append into a new buffer while the old one stays alive.
        // Without it, enlarging the buffer would free the bytes still to be copied.
        const TString copy(tail);
        return *this += copy;
    }
    AppendBytes(rep_, tail.CStr(), static_cast<unsigned>(tail.Length()));
    return *this;
}

TString& TString::operator+=(char c) {
    AppendBytes(rep_, &c, 1);
    return *this;
}

void TString::ReplaceAll(const TString& what, const TString& with) {
    if (!IsValid())
        return;
    // Private handles keep both texts stable even when either is this string.
    const TString target(what);
    const TString replacement(with);
    const int targetLength = target.Length();
    // An empty target would match at every position and the loop would not end. An invalid target
    // also has length 0 and stops here.
    if (targetLength == 0)
        return;
    const int insertedLength = replacement.Length();
    int position = 0;
    for (;;) {
        const int at = Find(target, position);
        if (at < 0)
            return;
        if (!ReplaceSpan(rep_, at, targetLength, replacement.CStr(), insertedLength))
            return;
        // The search resumes after the inserted text, so "&amp;" put in for "&" is not matched
        // again.
        position = at + insertedLength;
    }
}

// Hands out the string's own buffer, made private first, when it has the room. Otherwise the
// caller gets a separate block holding a copy, and the string is unchanged until UnlockBuffer: a
// default string has 1 byte, so a request for 260 takes this path.
char* TString::LockBuffer(int size) {
    if (!IsValid())
        return nullptr;
    const unsigned room = size > 0 ? static_cast<unsigned>(size) : 0;
    if (room <= rep_->capacity)
        return MakeWritable(rep_, room, true) ? rep_->buffer : nullptr;
    char* block = AllocateChars(room);
    if (block == nullptr)
        return nullptr;
    const unsigned length = MeasuredLength(rep_);
    const unsigned kept = length < room ? length : room - 1;
    std::memcpy(block, rep_->buffer, kept);
    block[kept] = '\0';
    return block;
}

void TString::UnlockBuffer(char* buffer) {
    if (!IsValid() || buffer == nullptr)
        return;
    // The pointer tells which kind of buffer LockBuffer gave out, so the string must not be
    // changed between the two calls. What the caller wrote must end in a NUL, as the length is
    // taken from it.
    if (buffer == rep_->buffer) {
        rep_->lengthKnown = false;
        return;
    }
    Assign(buffer);
    delete[] buffer;
}

TString operator+(const TString& left, const TString& right) {
    // The sum starts by sharing left's representation, and the append splits it off, so left keeps
    // its text.
    TString sum(left);
    sum += right;
    return sum;
}

TString operator+(const TString& left, char right) {
    TString sum(left);
    sum += right;
    return sum;
}

bool IsInvalidText(const char* text) {
    // Compares addresses, not characters: the same words stored elsewhere are ordinary text.
    return text == g_invalidText;
}

char* DupText(const char* text) {
    if (IsInvalidText(text))
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = AllocateChars(size);
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

void LowerInPlace(char* buffer, int count) {
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // signed char from 128 up would give.
    for (int i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(buffer[i])));
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int left = std::tolower(static_cast<unsigned char>(*a));
        const int right = std::tolower(static_cast<unsigned char>(*b));
        // Stops at the first difference or the common end. For "ab" against "ABC" the third step
        // gives 0 - 'c', so the shorter text sorts first.
        if (left != right || left == 0)
            return left - right;
    }
}

TString LowerCaseString(const char* text) {
    char* copy = DupText(text);
    if (copy == nullptr)
        return TString::Invalid();
    LowerInPlace(copy, static_cast<int>(std::strlen(copy)));
    TString lower(copy);
    delete[] copy;
    return lower;
}

const char* FindNoCase(const char* text, const char* what) {
    char* lowerText = DupText(text);
    char* lowerWhat = DupText(what);
    const char* match = nullptr;
    if (lowerText != nullptr && lowerWhat != nullptr) {
        LowerInPlace(lowerText, static_cast<int>(std::strlen(lowerText)));
        LowerInPlace(lowerWhat, static_cast<int>(std::strlen(lowerWhat)));
        // Lowering keeps each byte in its place, so an offset in the copy holds for the original:
        // "bc" is found in "xAbC" at 2.
        const char* hit = std::strstr(lowerText, lowerWhat);
        if (hit != nullptr)
            match = text + (hit - lowerText);
    }
    delete[] lowerText;
    delete[] lowerWhat;
    return match;
}

TString TrimSpan(const char* start, int count) {
    if (IsInvalidText(start))
        return TString::Invalid();
    const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
    char* span = AllocateChars(size + 1);
    if (span == nullptr)
        return TString::Invalid();
    std::memcpy(span, start, size);
    span[size] = '\0';
    // Trailing spaces are overwritten with NULs and leading ones skipped, so " a b " gives "a b".
    // A span of nothing but spaces becomes all NULs, which stops the leading scan at once.
    for (std::size_t end = size; end > 0 && IsTrimmedSpace(span[end - 1]); --end)
        span[end - 1] = '\0';
    const char* first = span;
    while (IsTrimmedSpace(*first))
        ++first;
    TString trimmed(first);
    delete[] span;
    return trimmed;
}

void StartStringObjects() {
    // The invalid representation is filled in first, because making the empty string falls back on
    // it when memory is short. The count of 1 is the module's own hold.
    g_invalidRep.refs = 1;
    g_invalidRep.buffer = g_invalidText;
    g_invalidRep.capacity = sizeof g_invalidText;
    g_invalidRep.length = sizeof g_invalidText - 1;
    g_invalidRep.lengthKnown = true;
    g_empty = new (g_emptyStorage) TString("");
}

void StopStringObjects() {
    // This gives up one hold only, so strings still sharing the empty text keep its
    // representation.
    g_empty->~TString();
    g_empty = nullptr;
}
