#include "save/ParameterList.h"

#include <cstring>

#include "core/String.h"

namespace {

// The text at offset, or null when offset lies outside the buffer.
const char* TextAt(const char* list, int size, int offset) {
    return offset >= 0 && offset < size ? list + offset : nullptr;
}

// Offset just after the NUL that ends the text at offset.
int After(const char* list, int offset) {
    return offset + static_cast<int>(std::strlen(list + offset)) + 1;
}

// Reads the pair at offset: false at the empty name or the end of the buffer.
// On success offset moves to the next pair.
bool NextPair(const char* list, int size, int& offset, const char*& name, const char*& value) {
    name = TextAt(list, size, offset);
    if (name == nullptr || *name == '\0')
        return false;
    const int valueOffset = After(list, offset);
    value = TextAt(list, size, valueOffset);
    if (value == nullptr)
        return false;
    offset = After(list, valueOffset);
    return true;
}

}  // namespace

int CountPairs(const char* list, int size) {
    int count = 0;
    int offset = 0;
    const char* name = nullptr;
    const char* value = nullptr;
    while (NextPair(list, size, offset, name, value))
        ++count;
    return count;
}

bool GetPair(const char* list, int size, int number, TString& name, TString& value) {
    name.Clear();
    value.Clear();
    int offset = 0;
    const char* pairName = nullptr;
    const char* pairValue = nullptr;
    for (int index = 0; NextPair(list, size, offset, pairName, pairValue); ++index) {
        if (index == number) {
            name.Assign(pairName);
            value.Assign(pairValue);
            return true;
        }
    }
    return false;
}

TString ParameterLineEnds(const TString& value) {
    TString result = value;
    result.ReplaceAll(TString("\r"), TString("\n"));
    result.ReplaceAll(TString("\n\n"), TString("\r\n"));
    return result;
}
