// UrlToMediaPath against an independent model of the rule, and the shape of
// every result: no "/" or ":" left, never two backslashes in a row.
#include "core/Names.h"
#include "core/String.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UrlModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TwoTexts input = SplitAtNul(data, size);
    TString path = UrlToMediaPath(input.first.c_str(), input.second.c_str());
    FUZZ_REQUIRE(path.IsValid());
    std::string text(path.CStr());
    FUZZ_REQUIRE(text == model::MediaPath(input.first, input.second));
    FUZZ_REQUIRE(text.find_first_of("/:") == std::string::npos);
    FUZZ_REQUIRE(text.find("\\\\") == std::string::npos);
    FUZZ_REQUIRE(text.size() <= input.second.size());
    return 0;
}
