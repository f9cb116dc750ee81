/*
 * Walks a folder with a single FindFirstFileA search. Opening the search already delivers the
 * first entry, so the loop stores an entry before it asks for the next one, and the handle is
 * closed when the search goes out of scope.
 */
#include "hosts/common/FolderEntries.h"

#include <windows.h>

namespace {

// One open search, closed however the listing ends.
class FindHandle {
public:
    FindHandle(const std::string& pattern, WIN32_FIND_DATAA& entry)
        : handle_(FindFirstFileA(pattern.c_str(), &entry)) {}
    ~FindHandle() {
        if (IsOpen())
            FindClose(handle_);
    }
    // A copy would close the same search handle a second time.
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAA& entry) { return FindNextFileA(handle_, &entry) != 0; }

private:
    HANDLE handle_;
};

FolderEntry EntryOf(const WIN32_FIND_DATAA& entry) {
    const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The high half is
    // widened first, since a 32-bit value cannot be shifted by 32.
    const unsigned long long size =
        (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return {entry.cFileName, isFolder, isFolder ? 0 : size};
}

}  // namespace

std::vector<FolderEntry> ListFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA entry;
    FindHandle search(folder + "*", entry);
    if (!search.IsOpen())
        return entries;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            entries.push_back(EntryOf(entry));
    } while (search.Next(entry));
    return entries;
}
