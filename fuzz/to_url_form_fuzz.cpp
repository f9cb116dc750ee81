// ToUrlForm and UrlFolder against independent models: the url form holds no
// ":" or backslash, one "?" fewer than the text (none when it had none), and
// is no longer than the text; its folder is a prefix of it that ends at its
// last "/".
#include <algorithm>

#include "core/Names.h"
#include "core/String.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UrlModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = TextBeforeNul(data, size);
    TString form = ToUrlForm(input.c_str());
    FUZZ_REQUIRE(form.IsValid());
    std::string text(form.CStr());
    FUZZ_REQUIRE(text == model::UrlForm(input));
    FUZZ_REQUIRE(text.find_first_of(":\\") == std::string::npos);
    long marks = std::count(input.begin(), input.end(), '?');
    FUZZ_REQUIRE(std::count(text.begin(), text.end(), '?') == (marks > 0 ? marks - 1 : 0));
    FUZZ_REQUIRE(text.size() <= input.size());

    TString folder = UrlFolder(form);
    std::string folderText(folder.CStr());
    FUZZ_REQUIRE(folderText == model::UrlFolder(text));
    FUZZ_REQUIRE(text.compare(0, folderText.size(), folderText) == 0);
    FUZZ_REQUIRE(text.find('/', folderText.size()) == std::string::npos);
    return 0;
}
