// ListFolder: the indexed folder listing over the system's find functions
// (FindFirstFileA, FindNextFileA, FindClose), which tell each entry's
// attributes and its size in 64 bits. One search stays open between calls
// (the module-wide listing state), so a caller asking for index 0, 1, 2, ...
// pays one step per call; an index at or below the current position, or
// another folder, restarts the search. Each call to the system passes a pump
// point (core/PumpPoint.h).
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/PumpPoint.h"

namespace {

struct ListingState {
    char pattern[kPathBufferSize];  // folder + "\*.*" of the open search; empty when none
    int position;                   // index of the current entry, "." and ".." not counted
    WIN32_FIND_DATAA entry;         // the current entry
    HANDLE handle;                  // the open search; meaningful only while pattern is set
    bool folderFound;               // the last search started found its folder
};

ListingState g_listing = {};

bool SearchIsOpen() {
    return g_listing.pattern[0] != '\0';
}

void EndListing() {
    if (SearchIsOpen()) {
        PassPumpPoint();
        FindClose(g_listing.handle);
    }
    g_listing.pattern[0] = '\0';
    g_listing.position = 0;
    g_listing.handle = INVALID_HANDLE_VALUE;
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Moves to the next entry other than "." and ".."; false when they run out.
bool StepToNamedEntry() {
    do {
        PassPumpPoint();
        if (FindNextFileA(g_listing.handle, &g_listing.entry) == FALSE)
            return false;
    } while (IsDotEntry(g_listing.entry.cFileName));
    return true;
}

// Opens a new search and moves to its first entry (position 0).
bool StartListing(const char* pattern) {
    EndListing();
    PassPumpPoint();
    const HANDLE handle = FindFirstFileA(pattern, &g_listing.entry);
    g_listing.folderFound = handle != INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    std::snprintf(g_listing.pattern, sizeof g_listing.pattern, "%s", pattern);
    g_listing.handle = handle;
    g_listing.position = 0;
    return !IsDotEntry(g_listing.entry.cFileName) || StepToNamedEntry();
}

bool CanContinue(const char* pattern, int index) {
    return SearchIsOpen() && std::strcmp(pattern, g_listing.pattern) == 0 &&
           g_listing.position < index;
}

int EntryFlags(const WIN32_FIND_DATAA& entry) {
    int flags = kEntryExists;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0)
        flags |= kEntryHidden;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        flags |= kEntryFolder;
    return flags;
}

}  // namespace

int ListFolder(const char* folder, int index, char* name) {
    char pattern[kPathBufferSize];
    if (folder == nullptr || name == nullptr) {
        EndListing();
        return 0;
    }
    const int length = std::snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
    if (length < 0 || length >= static_cast<int>(sizeof pattern)) {
        EndListing();
        g_listing.folderFound = false;
        return 0;
    }
    if (!CanContinue(pattern, index) && !StartListing(pattern)) {
        EndListing();
        return 0;
    }
    while (g_listing.position < index) {
        if (!StepToNamedEntry()) {
            EndListing();
            return 0;
        }
        ++g_listing.position;
    }
    std::snprintf(name, kPathBufferSize, "%s", g_listing.entry.cFileName);
    return EntryFlags(g_listing.entry);
}

long long ListedFileSize() {
    if (!SearchIsOpen() || (g_listing.entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    return static_cast<long long>(
        (static_cast<unsigned long long>(g_listing.entry.nFileSizeHigh) << 32) |
        g_listing.entry.nFileSizeLow);
}

bool ListedEntryIsLink() {
    const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return SearchIsOpen() && (g_listing.entry.dwFileAttributes & link) == link;
}

bool ListedFolderFound() {
    return g_listing.folderFound;
}
