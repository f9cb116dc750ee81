// TrimSpan over any bytes, NULs included, against an independent model:
// trailing tab, line feed, carriage return and space are cut from the end
// of the span, leading ones skipped, and the text ends at its first NUL.
#include "core/String.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool IsTrimmed(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

std::string ModelTrim(const std::string& bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && IsTrimmed(bytes[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsTrimmed(bytes[start]))
        ++start;
    std::string kept = bytes.substr(start, end - start);
    return kept.substr(0, kept.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TString trimmed = TrimSpan(bytes.data(), static_cast<int>(bytes.size()));
    FUZZ_REQUIRE(trimmed.IsValid());
    std::string expected = ModelTrim(bytes);
    FUZZ_REQUIRE(trimmed.Length() == static_cast<int>(expected.size()));
    FUZZ_REQUIRE(std::string(trimmed.CStr()) == expected);
    return 0;
}
