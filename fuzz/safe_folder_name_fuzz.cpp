// SafeFolderName (with SafeFileName and TrimSpan under it) against an
// independent model, and what a folder name must be: 1 to 28 characters,
// none of the eleven unsafe ones, no leading white space, a name that stays
// inside its parent folder (never "." or ".." in any disguise) and that
// Windows does not open as a device.
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/String.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UrlModel.h"

namespace {

bool IsTrimmed(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

std::string ModelFolderName(std::string name) {
    for (char& c : name) {
        if (std::string("$%\\/:*?\"<>|").find(c) != std::string::npos)
            c = '_';
    }
    std::size_t end = name.size();
    while (end > 0 && IsTrimmed(name[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsTrimmed(name[start]))
        ++start;
    name = name.substr(start, end - start).substr(0, 28);
    bool dotsAndSpacesOnly = name.find_first_not_of(". ") == std::string::npos;
    if (name.empty() || (dotsAndSpacesOnly && name.find('.') != std::string::npos))
        return "_";
    if (model::IsDeviceName(name))
        return ("_" + name).substr(0, 28);
    std::string windowsName = name;
    while (!windowsName.empty() && (windowsName.back() == '.' || windowsName.back() == ' '))
        windowsName.pop_back();
    for (char& c : windowsName) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    if (windowsName == "metadata.txt")
        return "metadata.txt #2";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = TextBeforeNul(data, size);
    TString name = SafeFolderName(TString(input.c_str()));
    FUZZ_REQUIRE(name.IsValid());
    std::string text(name.CStr());
    FUZZ_REQUIRE(text == ModelFolderName(input));
    FUZZ_REQUIRE(!text.empty() && text.size() <= 28);
    FUZZ_REQUIRE(text.find_first_of("$%\\/:*?\"<>|") == std::string::npos);
    FUZZ_REQUIRE(!IsTrimmed(text[0]));
    FUZZ_REQUIRE(IsContainedRelativePath(name));
    FUZZ_REQUIRE(!model::IsDeviceName(text));
    return 0;
}
