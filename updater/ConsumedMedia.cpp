#include "updater/ConsumedMedia.h"

#include <cctype>
#include <cstring>

#include "core/Files.h"
#include "core/String.h"

namespace {

// The text in the form the notes are kept in: lower case, "/" as "\". False
// when it does not fit the buffer.
bool Normalize(char* buffer, const char* text) {
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(kPathBufferSize))
        return false;
    for (size_t i = 0; i <= length; ++i) {
        const char c = text[i] == '/' ? '\\' : text[i];
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}

// Whether the first `end` bytes of the path end a component: at the start, at
// the end, right before a separator or right after one.
bool IsComponentEnd(const char* path, size_t end, size_t length) {
    return end == 0 || end == length || path[end] == '\\' || path[end - 1] == '\\';
}

bool HasKey(const TMap& map, const char* key) {
    void* value = nullptr;
    return map.Lookup(key, value);
}

}  // namespace

TConsumedMedia::TConsumedMedia() : everythingMigrated_(false), complete_(true) {}

void TConsumedMedia::NoteTaken(const TString& movieDir) {
    Note(taken_, movieDir);
}

void TConsumedMedia::NoteUntouched(const TString& movieDir) {
    Note(untouched_, movieDir);
}

void TConsumedMedia::NoteKept(const TString& relativePath) {
    Note(kept_, relativePath);
}

void TConsumedMedia::NoteEverythingMigrated() {
    everythingMigrated_ = true;
}

void TConsumedMedia::KeepAll() {
    complete_ = false;
}

void TConsumedMedia::Note(TMap& folders, const TString& movieDir) {
    char key[kPathBufferSize];
    if (!movieDir.IsValid() || !Normalize(key, movieDir.CStr())) {
        complete_ = false;
        return;
    }
    folders.Set(key, nullptr);
    if (!HasKey(folders, key))
        complete_ = false;
}

bool TConsumedMedia::MayDelete(const char* relativePath) const {
    char path[kPathBufferSize];
    if (!complete_ || relativePath == nullptr || !Normalize(path, relativePath))
        return false;
    if (HasKey(kept_, path))
        return false;
    if (everythingMigrated_)
        return true;
    bool taken = false;
    const size_t length = std::strlen(path);
    for (size_t end = 0; end <= length; ++end) {
        // Whole components only: "games\pin" is no folder of "games\pinball\".
        if (!IsComponentEnd(path, end, length))
            continue;
        const char kept = path[end];
        path[end] = '\0';
        if (HasKey(untouched_, path))
            return false;
        taken = taken || HasKey(taken_, path);
        path[end] = kept;
    }
    return taken;
}
