// TString: the one string value of the core library.
// A reference-counted 8-bit string with copy-on-write. A failed allocation
// leaves an invalid string that reads "Invalid String"; nothing is thrown.
#pragma once

struct TStringRep {
    int refs;      // TString objects sharing this representation
    char* buffer;  // owned block with the characters and the NUL; null when its allocation failed
    unsigned capacity;  // size of the buffer in bytes; 0 when there is no buffer
    unsigned length;    // character count as last measured
    bool lengthKnown;   // set when measured, cleared by every change
};

class TString {
public:
    TString();
    TString(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
    explicit TString(long n);
    explicit TString(int n) : TString(static_cast<long>(n)) {}
    explicit TString(char c);
    TString(const TString& other);
    // The invalid string: what a text that could not be made is.
    static TString Invalid();
    TString& operator=(const TString& other);
    ~TString();

    const char* CStr() const;
    int Length() const;
    bool IsValid() const;
    char CharAt(int index) const;

    bool operator==(const TString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const TString& other) const;

    int Find(const TString& what, int start) const;
    TString Substring(int from, int to) const;

    void Assign(const char* text);
    void Assign(const char* bytes, int count);
    void Clear();
    TString& operator+=(const TString& tail);
    TString& operator+=(char c);
    void ReplaceAll(const TString& what, const TString& with);

    char* LockBuffer(int size);
    void UnlockBuffer(char* buffer);

private:
    TStringRep* rep_;
};

TString operator+(const TString& left, const TString& right);
TString operator+(const TString& left, char right);

// Utilities on plain C strings.
// True for the text of the invalid string (its CStr): no copy of it is ever a
// valid string, a name or a path.
bool IsInvalidText(const char* text);
char* DupText(const char* text);  // released with delete[]; null when out of memory or invalid
void LowerInPlace(char* buffer, int count);
int CompareNoCase(const char* a, const char* b);
TString LowerCaseString(const char* text);
const char* FindNoCase(const char* text, const char* what);
TString TrimSpan(const char* start, int count);

// Module-wide objects of this file: the invalid-string representation and the
// empty string. Made first and destroyed last by the module start-up.
void StartStringObjects();
void StopStringObjects();
