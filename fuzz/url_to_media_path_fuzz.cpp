// UrlToMediaPath against an independent model of the rule, and the shape of
// every result: no "/" or ":" left, never two backslashes in a row, no
// component that Windows would open as a device.
#include <string>
#include <vector>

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
    const std::vector<std::string> components = model::Components(text);
    for (const std::string& component : components)
        FUZZ_REQUIRE(!model::IsDeviceName(component));
    // At most one "_" more per component than the url had bytes.
    FUZZ_REQUIRE(text.size() <= input.second.size() + components.size());
    return 0;
}
