// SafeFolderName (with SafeFileName and TrimSpan under it) against an
// independent model, and what a folder name must be: 1 to 28 characters,
// none of the eleven unsafe ones and no byte from 1 to 31, no leading white
// space, no trailing blank or dot (Windows keeps the name exactly as made), a
// name that stays inside its parent folder (never "." or ".." in any
// disguise) and that Windows does not open as a device.
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/String.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UrlModel.h"

namespace {

bool IsTrimmed(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsControlByte(char c) {
    return c >= 1 && c <= 31;
}

std::string CutAndTrimEnd(const std::string& name) {
    std::string cut = name.substr(0, 28);
    while (!cut.empty() && (cut.back() == '.' || cut.back() == ' '))
        cut.pop_back();
    return cut;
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
    name = name.substr(start, end - start);
    for (char& c : name) {
        if (IsControlByte(c))
            c = '_';
    }
    name = CutAndTrimEnd(name);
    if (name.empty())
        return "_";
    if (model::IsDeviceName(name))
        return CutAndTrimEnd("_" + name);
    std::string windowsName = name;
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
    FUZZ_REQUIRE(text.back() != ' ' && text.back() != '.');
    for (char c : text)
        FUZZ_REQUIRE(!IsControlByte(c));
    FUZZ_REQUIRE(IsContainedRelativePath(name));
    FUZZ_REQUIRE(!model::IsDeviceName(text));
    return 0;
}
