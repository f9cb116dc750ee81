// TString: copy-on-write, the invalid string, growth, search and replacement,
// buffer locking, and the C-string utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/Allocation.h"
#include "core/String.h"

namespace {

// Every test that refuses allocations ends with the gate open again.
class StringTest : public testing::Test {
protected:
    // Runs even when a failed ASSERT leaves the test early, so a refusal still waiting cannot hit
    // the next test.
    void TearDown() override { AllocationFaults::Reset(); }
};

// An invalid string reports length 0 although CStr() gives readable text, so its length and strlen
// differ. Equality goes by that text, which means an ordinary string with the same characters
// compares equal; only IsValid tells the two apart.
void ExpectInvalid(const TString& s) {
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(0, s.Length());
    EXPECT_STREQ("Invalid String", s.CStr());
    EXPECT_TRUE(s == "Invalid String");
    EXPECT_TRUE(s == TString("Invalid String"));
}

// --- making -----------------------------------------------------------------

TEST_F(StringTest, MadeFromNumbersAndCharacters) {
    // LONG_MIN has no positive counterpart in a long, so negating it before taking digits would
    // overflow. Its expected text comes from std::to_string because the size of long differs
    // between platforms. A NUL character gives the empty string, not a string of length 1.
    struct Case {
        TString made;
        std::string text;
    } cases[] = {
        {TString(-5L), "-5"},
        {TString(0L), "0"},
        {TString(1234567), "1234567"},
        {TString(LONG_MIN), std::to_string(LONG_MIN)},
        {TString('x'), "x"},
        {TString('\0'), ""},
        {TString(), ""},
        {TString("text"), "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.made.IsValid());
        EXPECT_EQ(c.text, c.made.CStr());
        EXPECT_EQ(static_cast<int>(c.text.size()), c.made.Length());
    }
}

TEST_F(StringTest, NumberAndCharacterStringsHaveRoomFor32Characters) {
    TString number(7L);
    TString character('c');
    // Room is seen through LockBuffer: the own buffer is handed out when it is big enough.
    EXPECT_EQ(number.CStr(), number.LockBuffer(33));
    number.UnlockBuffer(const_cast<char*>(number.CStr()));
    // 32 characters and their NUL take 33 bytes, so 34 is the first size that no longer fits and a
    // separate block comes back.
    char* separate = character.LockBuffer(34);
    EXPECT_NE(character.CStr(), separate);
    // The separate block started as a copy of the text, so giving it back unchanged leaves "c".
    character.UnlockBuffer(separate);
    EXPECT_EQ(TString("c"), character);
}

// --- copy-on-write ------------------------------------------------------------

TEST_F(StringTest, CopiesShareTextUntilOneChanges) {
    // Equal CStr() pointers are the sign of sharing here; equal text alone would not prove it.
    TString a("abc");
    TString b(a);
    TString c;
    c = a;
    EXPECT_EQ(a.CStr(), b.CStr());
    EXPECT_EQ(a.CStr(), c.CStr());

    // The append has to leave the shared buffer first. Afterwards a and c still share the old one.
    b += 'x';
    EXPECT_STREQ("abc", a.CStr());
    EXPECT_STREQ("abcx", b.CStr());
    EXPECT_EQ(a.CStr(), c.CStr());
}

TEST_F(StringTest, EveryChangeLeavesOtherSharersAlone) {
    struct Change {
        const char* name;
        void (*apply)(TString&);
        const char* result;
    } changes[] = {
        {"Assign", [](TString& s) { s.Assign("new"); }, "new"},
        {"AssignBytes", [](TString& s) { s.Assign("xyz", 2); }, "xy"},
        {"AppendString", [](TString& s) { s += TString("def"); }, "abcdef"},
        {"AppendChar", [](TString& s) { s += 'd'; }, "abcd"},
        {"ReplaceAll", [](TString& s) { s.ReplaceAll("b", "BB"); }, "aBBc"},
        {"Clear", [](TString& s) { s.Clear(); }, ""},
        {"LockOwnBuffer",
         [](TString& s) {
             // Two bytes are fewer than the text takes, yet the private copy holds all of it: only
             // the first character is overwritten and "bc" is still there.
             char* buffer = s.LockBuffer(2);
             buffer[0] = 'Z';
             s.UnlockBuffer(buffer);
         },
         "Zbc"},
        {"LockSeparateBlock",
         [](TString& s) {
             // Ten bytes are just enough for the nine characters of "long text" and the NUL.
             char* buffer = s.LockBuffer(10);
             std::strcpy(buffer, "long text");
             s.UnlockBuffer(buffer);
         },
         "long text"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TString original("abc");
        TString changed(original);
        change.apply(changed);
        EXPECT_STREQ("abc", original.CStr());
        EXPECT_STREQ(change.result, changed.CStr());
        // Catches a length left over from before the change, above all after a write through a
        // locked buffer, which the string cannot see happening.
        EXPECT_EQ(static_cast<int>(std::strlen(change.result)), changed.Length());
    }
}

TEST_F(StringTest, SelfAssignmentKeepsTheText) {
    TString s("same");
    TString& alias = s;
    // Letting go of the old text before taking hold of the new would free the very text being
    // assigned.
    s = alias;
    EXPECT_STREQ("same", s.CStr());
    EXPECT_EQ(4, s.Length());
}

TEST_F(StringTest, CopiesOutliveTheOriginal) {
    TString* original = new TString("kept");
    TString copy(*original);
    // The copy is now the last holder, so the text must live on until it goes too.
    delete original;
    EXPECT_STREQ("kept", copy.CStr());
}

// --- reading ------------------------------------------------------------------

TEST_F(StringTest, EqualityIsExactAndCaseSensitive) {
    TString s("Path");
    EXPECT_TRUE(s == "Path");
    EXPECT_FALSE(s == "path");
    EXPECT_FALSE(s == "Pat");
    EXPECT_TRUE(s == TString("Path"));
    EXPECT_TRUE(s != TString("path"));
    EXPECT_FALSE(s != TString("Path"));
}

TEST_F(StringTest, LengthFollowsChanges) {
    TString s("ab");
    EXPECT_EQ(2, s.Length());
    s += "cd";
    EXPECT_EQ(4, s.Length());
    s.Assign("x");
    EXPECT_EQ(1, s.Length());
    s.Assign("a\0b", 3);  // the text ends at the first NUL
    EXPECT_EQ(1, s.Length());
    EXPECT_EQ('a', s.CharAt(0));
}

TEST_F(StringTest, FindFromAStart) {
    // Positions count from the beginning of the text, not from start: "ab" in "abab" from 1 is
    // found at 2. A negative start works like 0. An empty pattern is found at start itself, but an
    // empty text gives -1 even for an empty pattern.
    struct Case {
        const char* text;
        const char* what;
        int start;
        int found;
    } cases[] = {
        {"abc", "c", 2, 2},  {"abc", "c", 3, -1},  {"abc", "c", 0, 2},   {"", "a", 0, -1},
        {"", "", 0, -1},     {"abab", "ab", 1, 2}, {"abab", "ba", 0, 1}, {"abc", "abcd", 0, -1},
        {"abc", "x", 0, -1}, {"abc", "", 1, 1},    {"abc", "a", -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.what << " @" << c.start);
        EXPECT_EQ(c.found, TString(c.text).Find(c.what, c.start));
    }
}

TEST_F(StringTest, SubstringClampsItsBounds) {
    // The part runs from from up to but not including to, so 2..3 is "c". Bounds outside the text
    // are pulled in: -3..2 becomes 0..2 and 4..100 becomes 4..6. Reversed bounds such as 4..2 give
    // an empty string, which is still valid.
    struct Case {
        int from;
        int to;
        const char* part;
    } cases[] = {
        {-3, 2, "ab"}, {4, 100, "ef"}, {6, 6, ""}, {0, 6, "abcdef"}, {-10, 100, "abcdef"},
        {2, 3, "c"},   {4, 2, ""},     {7, 9, ""}, {-5, -1, ""},
    };
    const TString text("abcdef");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        TString part = text.Substring(c.from, c.to);
        EXPECT_TRUE(part.IsValid());
        EXPECT_STREQ(c.part, part.CStr());
        EXPECT_EQ(static_cast<int>(std::strlen(c.part)), part.Length());
    }
    EXPECT_STREQ("abcdef", text.CStr());
}

// --- changing -----------------------------------------------------------------

TEST_F(StringTest, AppendAndConcatenate) {
    TString s("ab");
    s += TString("cd");
    s += 'e';
    EXPECT_STREQ("abcde", s.CStr());
    // Source and target are one string, so its text and length must be read before growth replaces
    // the buffer.
    s += s;
    EXPECT_STREQ("abcdeabcde", s.CStr());

    const TString left("left");
    EXPECT_STREQ("left-right", (left + TString("-right")).CStr());
    EXPECT_STREQ("left!", (left + '!').CStr());
    EXPECT_STREQ("left", left.CStr());
}

TEST_F(StringTest, RepeatedAppendsKeepEveryCharacter) {
    TString s;
    std::string model;
    // Runs through whatever growth steps the buffer takes; a character lost or doubled at one of
    // them shows up against the model.
    for (int i = 0; i < 500; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        s += c;
        model += c;
    }
    EXPECT_EQ(model, s.CStr());
    EXPECT_EQ(500, s.Length());
}

TEST_F(StringTest, AssignCopiesBytesAndMayReadItsOwnText) {
    TString s("abcdef");
    // The source lies inside the buffer being written, so the bytes must be moved with the overlap
    // in mind and the old buffer kept until they are read.
    s.Assign(s.CStr() + 2);
    EXPECT_STREQ("cdef", s.CStr());
    // From "cdef", two bytes starting at index 1 are "de".
    s.Assign(s.CStr() + 1, 2);
    EXPECT_STREQ("de", s.CStr());

    const char unterminated[] = {'x', 'y', 'z'};
    // There is no NUL to stop at, so the count alone has to bound the read.
    s.Assign(unterminated, 3);
    EXPECT_STREQ("xyz", s.CStr());
    s.Assign(unterminated, 0);
    EXPECT_STREQ("", s.CStr());
    EXPECT_TRUE(s.IsValid());
}

TEST_F(StringTest, ReplaceAllWorksLeftToRightWithoutRescanning) {
    // The search goes on behind each match and never looks at inserted text. In "aaa" the first
    // "aa" becomes "b" and the search resumes at index 2, where a single "a" is left: "ba". With
    // "x" replaced by "xx", looking again at the result would never end.
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* result;
    } cases[] = {
        {"aXa", "a", "aa", "aaXaa"},        {"aaa", "aa", "b", "ba"},
        {"a/b/c", "/", "\\", "a\\b\\c"},    {"abcabc", "bc", "", "aa"},
        {"abc", "x", "y", "abc"},           {"", "x", "y", ""},
        {"xx", "x", "xx", "xxxx"},          {"http://a b c", " ", "%20", "http://a%20b%20c"},
        {"same", "same", "other", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << ": " << c.what << " -> " << c.with);
        TString s(c.text);
        s.ReplaceAll(c.what, c.with);
        EXPECT_STREQ(c.result, s.CStr());
        EXPECT_EQ(static_cast<int>(std::strlen(c.result)), s.Length());
    }
}

TEST_F(StringTest, ReplaceAllWithItselfAsAnArgument) {
    TString s("abc");
    // The pattern is the string itself, so it must stay readable until the replacement is done.
    s.ReplaceAll(s, "z");
    EXPECT_STREQ("z", s.CStr());

    TString t("ab");
    // The inserted text is the old "ab", not the half-changed string: "a" followed by "ab" gives
    // "aab".
    t.ReplaceAll("b", t);
    EXPECT_STREQ("aab", t.CStr());
}

TEST_F(StringTest, ReplaceAllOfNothingChangesNothing) {
    TString s("abc");
    // An empty pattern would match at every position without moving on, so it is ignored.
    s.ReplaceAll("", "x");
    EXPECT_STREQ("abc", s.CStr());
}

TEST_F(StringTest, ClearSharesTheEmptyString) {
    TString a("one");
    TString b("two");
    a.Clear();
    b.Clear();
    EXPECT_STREQ("", a.CStr());
    // Two unrelated strings end up with the same pointer, so clearing uses one common empty text.
    EXPECT_EQ(a.CStr(), b.CStr());
    a += 'x';  // the shared empty text is never written
    EXPECT_STREQ("x", a.CStr());
    EXPECT_STREQ("", b.CStr());
}

// --- locking a buffer ---------------------------------------------------------

TEST_F(StringTest, LockBufferHandsOutTheOwnBufferWhenItIsBigEnough) {
    TString s("abcdef");
    // Seven bytes are the six characters and the NUL, the room the text already takes.
    char* buffer = s.LockBuffer(7);
    // ASSERT rather than EXPECT, because the next line writes through the pointer.
    ASSERT_EQ(s.CStr(), buffer);
    std::strcpy(buffer, "xy");
    s.UnlockBuffer(buffer);
    EXPECT_STREQ("xy", s.CStr());
    EXPECT_EQ(2, s.Length());  // measured again after the unlock
}

TEST_F(StringTest, LockBufferHandsOutACopyWhenTheOwnBufferIsTooSmall) {
    TString s("abcdef");
    char* buffer = s.LockBuffer(260);
    ASSERT_NE(nullptr, buffer);
    ASSERT_NE(s.CStr(), buffer);
    // The block starts out with the current text, so a caller may edit it instead of writing it
    // anew.
    EXPECT_STREQ("abcdef", buffer);
    std::strcpy(buffer, "a much longer text than before");
    s.UnlockBuffer(buffer);  // frees the block (ASan reports a leak otherwise)
    EXPECT_STREQ("a much longer text than before", s.CStr());
    EXPECT_EQ(30, s.Length());
}

TEST_F(StringTest, LockBufferOfASharedStringWritesAPrivateCopy) {
    TString original("abcdef");
    TString locked(original);
    // Four bytes would fit the existing buffer, but another string reads it too. The string
    // therefore gets its own copy first and hands that out, which is why CStr() and the returned
    // pointer agree.
    char* buffer = locked.LockBuffer(4);
    ASSERT_NE(nullptr, buffer);
    EXPECT_NE(original.CStr(), buffer);
    EXPECT_EQ(locked.CStr(), buffer);
    std::strcpy(buffer, "xyz");
    locked.UnlockBuffer(buffer);
    EXPECT_STREQ("abcdef", original.CStr());
    EXPECT_STREQ("xyz", locked.CStr());
}

TEST_F(StringTest, LockBufferKeepsRoomGainedEarlier) {
    TString s("abcdefgh");
    s.Assign("ab");  // the buffer is never shrunk
    // Nine bytes are what the earlier eight characters and their NUL took.
    char* buffer = s.LockBuffer(9);
    EXPECT_EQ(s.CStr(), buffer);
    EXPECT_STREQ("ab", buffer);
    s.UnlockBuffer(buffer);
}

TEST_F(StringTest, UnlockBufferIgnoresNull) {
    TString s("abc");
    // LockBuffer returns null when it fails, so its result can be handed back here without a
    // check.
    s.UnlockBuffer(nullptr);
    EXPECT_STREQ("abc", s.CStr());
}

// --- the invalid string -------------------------------------------------------

TEST_F(StringTest, FailedConstructionGivesTheInvalidString) {
    // A string is made in two allocations, the representation and then the buffer. The number
    // granted beforehand picks the one that is refused.
    struct Case {
        const char* step;
        int grantedBefore;
    } cases[] = {{"representation", 0}, {"buffer", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Set again before each construction, because a refusal set this way is used up by the
        // string it hits. Even the empty string made by default needs its allocations.
        AllocationFaults::FailAfter(c.grantedBefore);
        TString fromText("abc");
        AllocationFaults::FailAfter(c.grantedBefore);
        TString fromNumber(42L);
        AllocationFaults::FailAfter(c.grantedBefore);
        TString empty;
        // Opens the gate before the checks, since ExpectInvalid makes a string of its own.
        AllocationFaults::Reset();
        ExpectInvalid(fromText);
        ExpectInvalid(fromNumber);
        ExpectInvalid(empty);
    }
}

TEST_F(StringTest, FailedGrowthLosesTheText) {
    TString s("abc");
    // Made before the gate closes, so that the refusal falls on the growth of s and not on this
    // string.
    const TString tail("defghijk");
    AllocationFaults::FailAfter(0);
    // A failed append does not keep the old "abc": a text missing its end could pass for a
    // complete one.
    s += tail;
    ExpectInvalid(s);
}

TEST_F(StringTest, FailedPrivateCopyLeavesTheSharerIntact) {
    TString a("abc");
    TString b(a);
    AllocationFaults::FailAfter(0);
    // The failure happens while b is leaving the shared text, so only b turns invalid and a keeps
    // its text and length.
    b += 'x';
    AllocationFaults::Reset();
    ExpectInvalid(b);
    EXPECT_STREQ("abc", a.CStr());
    EXPECT_EQ(3, a.Length());
}

TEST_F(StringTest, FailedReplacementLeavesTheInvalidString) {
    TString s("a-b-c");
    // Both arguments exist beforehand; made inside the call, they would take the refusal meant for
    // the replacement.
    const TString what("-");
    const TString with("---");
    AllocationFaults::FailAfter(0);
    s.ReplaceAll(what, with);
    ExpectInvalid(s);
}

TEST_F(StringTest, InvalidStringIgnoresChanges) {
    AllocationFaults::FailAfter(0);
    TString s("abc");
    AllocationFaults::Reset();
    ASSERT_FALSE(s.IsValid());

    // Neither Assign brings the string back to life. Only assignment from a valid string and Clear
    // do, as the next test shows.
    s.Assign("new");
    s.Assign("xy", 2);
    s += TString("tail");
    s += 'c';
    // "Invalid" does occur in what CStr() shows, but that text is not content: nothing is
    // replaced, and Find below reports -1.
    s.ReplaceAll("Invalid", "Valid");
    EXPECT_EQ(nullptr, s.LockBuffer(10));
    EXPECT_EQ(-1, s.Find("Invalid", 0));
    ExpectInvalid(s.Substring(0, 7));
    ExpectInvalid(s);
}

TEST_F(StringTest, AssignmentFromAValidStringOrClearMakesItValid) {
    // With true the gate goes on refusing, so one call makes both strings fail.
    AllocationFaults::FailAfter(0, true);
    TString a("a");
    TString b("b");
    AllocationFaults::Reset();
    // Here a takes over the other string's valid text, where Assign would have been ignored.
    a = TString("valid");
    EXPECT_TRUE(a.IsValid());
    EXPECT_STREQ("valid", a.CStr());
    b.Clear();
    EXPECT_TRUE(b.IsValid());
    EXPECT_STREQ("", b.CStr());
    b += 'z';
    EXPECT_STREQ("z", b.CStr());
}

TEST_F(StringTest, InvalidRepresentationSurvivesEveryHolder) {
    // The failed strings hold one common invalid representation. Each round makes eight holders
    // and deletes them all, and the last one to go must not free it, or the next round would use
    // freed memory.
    for (int round = 0; round < 3; ++round) {
        AllocationFaults::FailAfter(0, true);
        TString* many[8];
        for (TString*& s : many)
            s = new TString("x");
        AllocationFaults::Reset();
        for (TString* s : many)
            delete s;
    }
    // After 24 holders have come and gone, the representation must still serve a new string and
    // its copy.
    AllocationFaults::FailAfter(0);
    TString last("x");
    ExpectInvalid(last);
    TString copy(last);
    ExpectInvalid(copy);
}

// A text that could not be made never becomes part of a name or a path: what
// it is joined to, copied into or trimmed from is invalid too.
TEST_F(StringTest, AnInvalidStringSpoilsWhatItIsMadePartOf) {
    AllocationFaults::FailAfter(0);
    const TString invalid("x");
    // Opened before the table is built, so the results below are invalid because of their input
    // and not because of a refused allocation.
    AllocationFaults::Reset();
    ASSERT_FALSE(invalid.IsValid());
    const TString folder("path\\");
    // Several of these calls receive only a char pointer, so the invalid string has to be known by
    // the address of its text. The trimmed row shows why: the length passed is 0, which for
    // ordinary text would give a valid empty string.
    struct Case {
        const char* how;
        TString made;
    } cases[] = {
        {"appended", TString(folder) += invalid},
        {"joined", folder + invalid},
        {"joined before", invalid + folder},
        {"made from its text", TString(invalid.CStr())},
        {"trimmed", TrimSpan(invalid.CStr(), invalid.Length())},
        {"lower-cased", LowerCaseString(invalid.CStr())},
        {"cut", invalid.Substring(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ExpectInvalid(c.made);
    }
    TString assigned("kept");
    assigned.Assign(invalid.CStr());
    ExpectInvalid(assigned);
    EXPECT_EQ(nullptr, DupText(invalid.CStr()));
    EXPECT_TRUE(IsInvalidText(invalid.CStr()));
    // The same characters at another address are ordinary text.
    EXPECT_FALSE(IsInvalidText("Invalid String"));
}

// A null result alone does not say whether the text survived: it does when only the separate block
// was refused, and is lost when the private copy of a shared string failed. IsValid tells which.
TEST_F(StringTest, LockBufferFailureReturnsNull) {
    TString s("abc");
    AllocationFaults::FailAfter(0);
    EXPECT_EQ(nullptr, s.LockBuffer(100));
    EXPECT_STREQ("abc", s.CStr());  // the separate block failed: the text is untouched

    TString shared(s);
    AllocationFaults::FailAfter(0);
    EXPECT_EQ(nullptr, shared.LockBuffer(2));  // making it private failed
    ExpectInvalid(shared);
    EXPECT_STREQ("abc", s.CStr());
}

// --- C-string utilities -------------------------------------------------------

TEST_F(StringTest, DupTextCopiesOrFails) {
    char* copy = DupText("copy me");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("copy me", copy);
    // The copy belongs to the caller and is released with delete[].
    delete[] copy;
    AllocationFaults::FailAfter(0);
    EXPECT_EQ(nullptr, DupText("refused"));
}

TEST_F(StringTest, LowerInPlaceTouchesOnlyCountBytes) {
    char text[] = "ABCDEF";
    LowerInPlace(text, 3);
    EXPECT_STREQ("abcDEF", text);
    // 0xC9 is an upper-case letter in Latin-1 but stays as it is: only A to Z are lowered.
    char mixed[] = "A1_\xC9z";
    LowerInPlace(mixed, 5);
    EXPECT_STREQ("a1_\xC9z", mixed);
}

TEST_F(StringTest, CompareNoCaseLowersBothSides) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"ab", "ABC", -1},
        {"B", "a", 1},
        {"", "", 0},
        {"_", "A", -1},     // '_' lies between the upper and the lower case letters
        {"a", "\xE9", -1},  // bytes above 127 come after ASCII
        {"Content", "content", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        const int result = CompareNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is promised. Lowering decides the
        // order: '_' is 95 and 'a' is 97, so "_" comes before "A"; raising both sides instead
        // would compare 95 with 65 and turn it round.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0));
    }
}

TEST_F(StringTest, LowerCaseString) {
    EXPECT_STREQ("mixedcase", LowerCaseString("MixedCase").CStr());
    EXPECT_STREQ("", LowerCaseString("").CStr());
    AllocationFaults::FailAfter(0);
    TString failed = LowerCaseString("Refused");
    AllocationFaults::Reset();
    ExpectInvalid(failed);
}

TEST_F(StringTest, FindNoCasePointsIntoTheSearchedText) {
    const char* text = "abNoSavecd";
    // The result points into the caller's text, not into a lowered copy, so its offset can be used
    // directly.
    EXPECT_EQ(text + 2, FindNoCase(text, "nosave"));
    EXPECT_EQ(text, FindNoCase(text, "ABNO"));
    EXPECT_EQ(nullptr, FindNoCase(text, "nosaved"));
    EXPECT_EQ(nullptr, FindNoCase("", "x"));
    // The first allocation is granted and the second refused. A search that runs out of memory
    // therefore looks just like one that found nothing.
    AllocationFaults::FailAfter(1);
    EXPECT_EQ(nullptr, FindNoCase(text, "nosave"));
}

TEST_F(StringTest, TrimSpanDropsTabsLineBreaksAndSpaces) {
    // Only tabs, line breaks and spaces are dropped, and only at the ends; vertical tab and form
    // feed stay. The count bounds the span before trimming: five bytes of "  ab  cd" are "  ab ",
    // which gives "ab".
    struct Case {
        const char* span;
        int count;
        const char* trimmed;
    } cases[] = {
        {" \t a b \r\n", 9, "a b"}, {" \t\r\n ", 5, ""}, {"\va ", 3, "\va"}, {"\fa\f", 3, "\fa\f"},
        {"  ab  cd", 5, "ab"},      {"abc", 0, ""},      {"x", 1, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.span)));
        TString trimmed = TrimSpan(c.span, c.count);
        EXPECT_TRUE(trimmed.IsValid());
        EXPECT_STREQ(c.trimmed, trimmed.CStr());
    }
}

TEST_F(StringTest, TrimSpanGivesTheInvalidStringWhenItsBlockIsRefused) {
    AllocationFaults::FailAfter(0);
    // Invalid rather than empty, so a refused block cannot be taken for a span of nothing but
    // spaces.
    TString trimmed = TrimSpan(" a ", 3);
    AllocationFaults::Reset();
    ExpectInvalid(trimmed);
}

}  // namespace
