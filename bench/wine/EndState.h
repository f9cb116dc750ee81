// The end state of a benchmark run, as hashes: every folder and file below
// the scratch folder (by relative path, files by their bytes) and every key
// of the scratch registry (by path, with its default value and type). Two
// runs that leave the same disk and registry have equal states.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct EndState {
    std::map<std::string, uint64_t> entries;  // "F path", "D path", "K path" -> hash

    uint64_t Digest() const;
};

// Reads the end state of the folder (a full path ending in a backslash) and of
// HKEY_CURRENT_USER as the process sees it.
EndState ReadEndState(const std::string& folder);

// The differences between two states, one line each, at most `limit` lines;
// empty when they are equal.
std::string EndStateDifferences(const EndState& a, const EndState& b, int limit);
