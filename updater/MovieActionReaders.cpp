#include "updater/MovieActionReaders.h"

#include <climits>
#include <cstdlib>

#include "core/Vocabulary.h"

TString ReadSubKeyValue(const TRegKey& key, const TString& name) {
    return key.ReadSubKeyText(name);
}

TString ReadSubKeyValue(const TRegKey& key, const TString& name, bool& found) {
    return key.ReadSubKeyText(name, found);
}

bool KeyPathFits(const TString& keyName, int longestBelow) {
    const int kLongestKeyPath = 255;
    return keyName.IsValid() && keyName.Length() + 1 + longestBelow <= kLongestKeyPath;
}

TRegKey OpenKeyBelow(const TRegKey& key, const TString& name, const TString& below) {
    if (KeyPathFits(name, below.Length()))
        return key.OpenSubKey(name + '\\' + below);
    return key.OpenSubKey(name).OpenSubKey(below);
}

int ParsePosition(const TString& text) {
    const long value = std::strtol(text.CStr(), nullptr, 10);
    // Where long is 64 bits wide, 3000000000 would not fit an int and is held to INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int ReadTitlePosition(const TRegKey& moviesKey, const TString& titleKeyName) {
    bool found = false;
    return ReadTitlePosition(moviesKey, titleKeyName, found);
}

int ReadTitlePosition(const TRegKey& moviesKey, const TString& titleKeyName, bool& found) {
    const TString position = Word(Vocab::position);
    if (KeyPathFits(titleKeyName, position.Length()))
        return ParsePosition(ReadSubKeyValue(moviesKey, titleKeyName + '\\' + position, found));
    return ParsePosition(ReadSubKeyValue(moviesKey.OpenSubKey(titleKeyName), position, found));
}
