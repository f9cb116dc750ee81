#include "core/Names.h"

#include <cstring>

#include "core/Allocation.h"
#include "core/PathCheck.h"
#include "core/PathComponents.h"
#include "core/ReservedNames.h"
#include "core/String.h"
#include "core/Vocabulary.h"

namespace {

const char kUnsafeNameCharacters[] = "$%\\/:*?\"<>|";
const char kControlBytes[] =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10"
    "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f";
// A folder that would be taken for a category's order file is named like a
// second title of that name.
const char kOrderFileNameSuffix[] = " #2";

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

int LengthBeforeLastQuestionMark(const char* text) {
    const char* mark = std::strrchr(text, '?');
    return static_cast<int>(mark != nullptr ? mark - text : std::strlen(text));
}

// A writable heap copy of count bytes with a NUL after them; null when
// memory runs out. Released by TakeText.
char* CopySpan(const char* start, int count) {
    char* block = AllocateChars(static_cast<unsigned>(count) + 1);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, start, static_cast<unsigned>(count));
    block[count] = '\0';
    return block;
}

// The text of a CopySpan block as a TString; frees the block. The invalid
// string when there is no block.
TString TakeText(char* block) {
    if (block == nullptr)
        return TString::Invalid();
    TString text(block);
    delete[] block;
    return text;
}

void ReplaceEach(char* text, const char* characters, char replacement) {
    for (char* at = text; *at != '\0'; ++at) {
        if (std::strchr(characters, *at) != nullptr)
            *at = replacement;
    }
}

// The index just after the last "/" (else the last "\") among the first count
// bytes; -1 when there is neither.
int FolderEnd(const char* text, int count) {
    for (int index = count - 1; index >= 0; --index) {
        if (text[index] == '/')
            return index + 1;
    }
    for (int index = count - 1; index >= 0; --index) {
        if (text[index] == '\\')
            return index + 1;
    }
    return -1;
}

// The name with "_" before it, so that Windows no longer reads it as a device.
TString UndeviceName(const TString& name) {
    return TString("_") + name;
}

// The path with "_" before each component (split at "\") that is a device
// name; the separators are kept. Null when memory runs out. Released by
// TakeText.
char* UndevicePath(const char* path) {
    int devices = 0;
    ForEachComponent(path, "\\", [&devices](const char* start, int count) {
        if (IsDeviceName(start, count))
            ++devices;
    });
    const int length = static_cast<int>(std::strlen(path));
    char* block = AllocateChars(static_cast<unsigned>(length + devices) + 1);
    if (block == nullptr)
        return nullptr;
    char* out = block;
    ForEachComponent(path, "\\", [&out, path, length](const char* start, int count) {
        if (IsDeviceName(start, count))
            *out++ = '_';
        const bool separated = start + count < path + length;
        std::memcpy(out, start, static_cast<unsigned>(count + separated));
        out += count + separated;
    });
    *out = '\0';
    return block;
}

// The bytes 1 to 31, which Windows refuses in a name, each as "_".
TString WithoutControlBytes(const TString& name) {
    if (!name.IsValid())
        return name;
    char* block = CopySpan(name.CStr(), name.Length());
    if (block != nullptr)
        ReplaceEach(block, kControlBytes, '_');
    return TakeText(block);
}

// The first `end` bytes of the name without their trailing blanks and dots,
// which Windows drops from a component in some places and keeps in others.
TString WithoutDroppedEnd(const TString& name, int end) {
    const char* text = name.CStr();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '.'))
        --end;
    return name.Substring(0, end);
}

// The name as Windows keeps it: at most its first 28 characters, and no
// trailing blank or dot. Empty when nothing is left.
TString KeptAsMade(const TString& name) {
    return WithoutDroppedEnd(name,
                             name.Length() < kFolderNameLimit ? name.Length() : kFolderNameLimit);
}

}  // namespace

TString FolderNameKey(const TString& folderName) {
    return LowerCaseString(WithoutDroppedEnd(folderName, folderName.Length()).CStr());
}

TString SafeFileName(const TString& name) {
    if (!name.IsValid())
        return name;
    char* block = CopySpan(name.CStr(), name.Length());
    if (block != nullptr)
        ReplaceEach(block, kUnsafeNameCharacters, '_');
    TString safe = TakeText(block);
    if (IsDeviceName(safe.CStr(), safe.Length()))
        return UndeviceName(safe);
    return safe;
}

TString SafeFolderName(const TString& name) {
    const TString safe = SafeFileName(name);
    const TString trimmed = TrimSpan(safe.CStr(), safe.Length());
    const TString folderName = KeptAsMade(WithoutControlBytes(trimmed));
    // A name that could not be made names no folder, not even "_".
    if (!folderName.IsValid())
        return folderName;
    if (folderName.Length() == 0)
        return TString("_");
    if (IsDeviceName(folderName.CStr(), folderName.Length()))
        return KeptAsMade(UndeviceName(folderName));
    if (IsOrderFileName(folderName.CStr(), folderName.Length()))
        return Word(Vocab::metadata_txt) + kOrderFileNameSuffix;
    return folderName;
}

TString ToUrlForm(const char* text) {
    text = OrEmpty(text);
    char* block = CopySpan(text, LengthBeforeLastQuestionMark(text));
    if (block != nullptr)
        ReplaceEach(block, ":\\", '/');
    return TakeText(block);
}

TString UrlFolder(const TString& url) {
    if (!url.IsValid())
        return url;
    const char* text = url.CStr();
    const char* slash = std::strrchr(text, '/');
    if (slash == nullptr)
        return TString();
    return url.Substring(0, static_cast<int>(slash - text) + 1);
}

TString UrlToMediaPath(const char* baseUrl, const char* url) {
    TString prefix = UrlFolder(ToUrlForm(baseUrl));
    TString text = ToUrlForm(url);
    // Without its base folder the url would keep it, as folders of its own.
    if (!text.IsValid() || !prefix.IsValid())
        return TString::Invalid();
    const char* rest = text.CStr();
    if (std::strncmp(rest, prefix.CStr(), static_cast<unsigned>(prefix.Length())) == 0) {
        rest += prefix.Length();
    }
    char* block = CopySpan(rest, static_cast<int>(std::strlen(rest)));
    if (block == nullptr)
        return TString::Invalid();
    // Left to right, so block[index + 1] still holds the byte as it was.
    for (int index = 0; block[index] != '\0'; ++index) {
        if (block[index] == '/')
            block[index] = block[index + 1] == '/' ? '_' : '\\';
    }
    char* safe = UndevicePath(block);
    delete[] block;
    return TakeText(safe);
}

TString UrlToRelativePath(const char* baseUrl, const char* url) {
    baseUrl = OrEmpty(baseUrl);
    url = OrEmpty(url);
    int baseEnd = FolderEnd(baseUrl, LengthBeforeLastQuestionMark(baseUrl));
    if (baseEnd < 0)
        return TString();
    int urlEnd = LengthBeforeLastQuestionMark(url);
    int shared = 0;
    while (shared < baseEnd && shared < urlEnd && baseUrl[shared] == url[shared])
        ++shared;
    char* block = CopySpan(url + shared, urlEnd - shared);
    if (block != nullptr)
        ReplaceEach(block, "/:", '\\');
    TString path = TakeText(block);
    while (path.Find("\\\\", 0) >= 0)
        path.ReplaceAll("\\\\", "_\\");
    return path;
}
