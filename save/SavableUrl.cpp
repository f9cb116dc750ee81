/*
 * Judges an address by its text alone, without asking the host or the disk. Each test can only
 * refuse, so an address is kept when it passes them all.
 */
#include "save/SavableUrl.h"

#include <cstring>

#include "core/String.h"

namespace {

const char* const kSavableExtensions[] = {
    ".aif",  ".aiff", ".au",  ".qlc", ".qlb", ".qmc", ".qmv", ".gif", ".htm", ".html",
    ".jpeg", ".jpg",  ".mov", ".qt",  ".rmf", ".vna", ".vng", ".vnt", ".wav", ".txt",
};

bool IsSavableExtension(const char* extension) {
    for (const char* savable : kSavableExtensions) {
        if (CompareNoCase(extension, savable) == 0)
            return true;
    }
    return false;
}

bool IsInNoSaveFolder(const char* url) {
    return FindNoCase(url, "\\nosave\\") != nullptr || FindNoCase(url, "/nosave/") != nullptr;
}

}  // namespace

bool IsSavableUrl(const TString& url) {
    if (!url.IsValid())
        return false;
    const char* text = url.CStr();
    if (std::strchr(text, '?') != nullptr)
        return false;
    // The last dot counts: "a.b.gif" gives ".gif". A dot in a folder name, as in "/a.b/file",
    // gives ".b/file", which matches no entry.
    const char* extension = std::strrchr(text, '.');
    if (extension == nullptr || !IsSavableExtension(extension))
        return false;
    return !IsInNoSaveFolder(text);
}
