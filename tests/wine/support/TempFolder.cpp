/*
 * Creates a uniquely named folder on disk and does file work below it. The constructor stores the
 * path with its trailing backslash, the helpers append relative names to it, and the destructor
 * removes the tree. Failures in making folders, opening files for writing or changing attributes
 * are reported as test failures and not thrown, so a test carries on after them. Path() is empty
 * when construction failed.
 */
#include "tests/wine/support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/wine/support/Cleanup.h"
#include "tests/wine/support/FileBytes.h"

#include <cstdio>

namespace {

const DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

std::string SystemTempFolder() {
    char buffer[MAX_PATH] = {};
    DWORD length = GetTempPathA(MAX_PATH, buffer);
    // Zero is an error, and MAX_PATH or more is the size a larger buffer would need. The empty
    // result passes through MakeFreshFolder to the constructor, which reports it.
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    std::string folder(buffer, length);
    if (folder.back() != '\\')
        folder += '\\';
    return folder;
}

// A folder name not used before in this process, made on disk in `base`.
std::string MakeFreshFolder(const std::string& base) {
    // Shared by all TempFolder objects of the process, so two alive at once get different names.
    static unsigned counter = 0;
    if (base.empty())
        return std::string();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[64];
        // Of one length within a process, so that paths built on it compare.
        std::snprintf(name, sizeof name, "lbt%lu-%05u", GetCurrentProcessId(), counter++ % 100000);
        // In process 412 the first name is lbt412-00000.
        std::string folder = base + name;
        // Creation fails when the name exists, perhaps left by an earlier process with the same
        // id; the loop then tries the next number.
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return folder + '\\';
    }
    return std::string();
}

void ChangeAttribute(const std::string& path, DWORD bit, bool set) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == kNoAttributes) {
        ADD_FAILURE() << "no such path: " << path;
        return;
    }
    // Changes one bit and keeps the file's other attributes as they were.
    attributes = set ? (attributes | bit) : (attributes & ~bit);
    if (!SetFileAttributesA(path.c_str(), attributes))
        ADD_FAILURE() << "attributes: " << path;
}

std::string WithoutBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

}  // namespace

TempFolder::TempFolder() : TempFolder(SystemTempFolder()) {}

TempFolder::TempFolder(const std::string& base) : path_(MakeFreshFolder(base)) {
    if (path_.empty())
        ADD_FAILURE() << "cannot make a temporary folder in " << base;
}

TempFolder::~TempFolder() {
    // An empty path means that no folder was made, so there is nothing to remove.
    if (!path_.empty())
        RemoveFolderTree(path_);
}

std::string TempFolder::PathOf(const std::string& relative) const {
    return path_ + relative;
}

void TempFolder::MakeSubfolder(const std::string& relative) const {
    const std::string full = WithoutBackslash(PathOf(relative));
    // The search starts behind the temporary folder's own path. For "a\b\c" the loop makes "a" and
    // "a\b", and the call after it makes "a\b\c". Results are ignored because a folder may exist
    // already; the IsFolder check decides.
    for (size_t cut = full.find('\\', path_.size()); cut != std::string::npos;
         cut = full.find('\\', cut + 1)) {
        CreateDirectoryA(full.substr(0, cut).c_str(), nullptr);
    }
    CreateDirectoryA(full.c_str(), nullptr);
    if (!IsFolder(relative))
        ADD_FAILURE() << "cannot make folder " << full;
}

void TempFolder::WriteBytes(const std::string& relative, const std::string& bytes) const {
    const size_t slash = relative.rfind('\\');
    // Without a backslash the file lies directly in the temporary folder, which exists already.
    if (slash != std::string::npos)
        MakeSubfolder(relative.substr(0, slash));
    // Replaces an existing file; with empty bytes it leaves a file of length zero.
    FILE* file = std::fopen(PathOf(relative).c_str(), "wb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot write " << PathOf(relative);
        return;
    }
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string TempFolder::ReadBytes(const std::string& relative) const {
    std::string bytes;
    ReadFileBytes(PathOf(relative), bytes);
    return bytes;
}

bool TempFolder::Exists(const std::string& relative) const {
    return GetFileAttributesA(WithoutBackslash(PathOf(relative)).c_str()) != kNoAttributes;
}

bool TempFolder::IsFolder(const std::string& relative) const {
    DWORD attributes = GetFileAttributesA(WithoutBackslash(PathOf(relative)).c_str());
    // The value for a missing path has all bits set, the directory bit among them, so it must be
    // ruled out first.
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void TempFolder::SetHidden(const std::string& relative, bool hidden) const {
    ChangeAttribute(WithoutBackslash(PathOf(relative)), FILE_ATTRIBUTE_HIDDEN, hidden);
}

void TempFolder::SetReadOnly(const std::string& relative, bool readOnly) const {
    ChangeAttribute(WithoutBackslash(PathOf(relative)), FILE_ATTRIBUTE_READONLY, readOnly);
}
