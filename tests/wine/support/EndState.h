// The end state of a run of the update, as hashes: every folder and file below
// a folder (by relative path, files by their bytes) and every key of the
// registry as the process sees it (by path, with its default value and type;
// the folder's own path in a value reads as "<root>\", so that runs in two
// folders compare). Two runs that leave the same disk and registry have equal
// states. Read with the platform's calls only, never through the code under
// test; used by the fault sweep and the update benchmark.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct EndState {
    std::map<std::string, uint64_t> entries;  // "F path", "D path", "K path" -> hash

    uint64_t Digest() const;
};

// Reads the end state of the folder (a full path ending in a backslash) and of
// HKEY_CURRENT_USER as the process sees it. skippedFile: a path relative to
// the folder (letter case ignored) that is left out, or empty.
EndState ReadEndState(const std::string& folder, const std::string& skippedFile = std::string());

// Every file below the folder (a full path ending in a backslash), by path
// relative to it, hashed by its bytes as the end state hashes files.
std::map<std::string, uint64_t> FileHashesBelow(const std::string& folder);
// Bytes hashed as FileHashesBelow hashes a file holding them.
uint64_t HashBytes(const std::string& bytes);

// The differences between two states, one line each, at most `limit` lines;
// empty when they are equal. aName and bName say whose each state is.
std::string EndStateDifferences(const EndState& a, const EndState& b, int limit,
                                const std::string& aName, const std::string& bName);
