#include "bench/wine/PhysicalFloor.h"

#include <cctype>
#include <set>
#include <string>

namespace {

// Entries of the end state: "F path" (a file and its bytes), "D path" (a
// folder), "K path" (a key and its default value; 1 when it has none).
const uint64_t kNoDefaultValue = 1;

const char kCatalogueKey[] = "hkcu\\software\\tessarine\\ludobox";
const char kConsoleRecordKey[] = "hkcu\\software\\tessarine\\vantor\\location\\console";
const char kLibraryRecordKey[] = "hkcu\\software\\orvenna\\ludoboxdirectory";
// Keys whose subkeys' names are not known before they are listed.
const char* const kListedKeys[] = {"categories", "movies", "urltable", "parameters"};

const char kEarlierMedia[] = "console\\content\\zylmedia\\";
const char kNewContent[] = "library\\content\\";
const char kNewLibrary[] = "library\\";
const char kLogName[] = "upgradelog.txt";

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsBelowOrAt(const std::string& path, const char* key) {
    const size_t length = std::char_traits<char>::length(key);
    return path.compare(0, length, key) == 0 && (path.size() == length || path[length] == '\\');
}

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentName(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : LastName(path.substr(0, slash));
}

int Backslashes(const std::string& text) {
    int count = 0;
    for (char c : text)
        count += c == '\\' ? 1 : 0;
    return count;
}

bool IsListedName(const std::string& keyPath) {
    const std::string parent = ParentName(keyPath);
    for (const char* listed : kListedKeys) {
        if (parent == listed)
            return true;
    }
    return false;
}

void CountKeyRead(const std::string& path, uint64_t hash, PhysicalCalls& floor) {
    const bool catalogue = IsBelowOrAt(path, kCatalogueKey);
    if (!catalogue && path != kConsoleRecordKey && path != kLibraryRecordKey)
        return;
    if (hash != kNoDefaultValue)
        ++floor.registry[kPhaseTitles];
    if (catalogue && IsListedName(path))
        ++floor.registry[kPhaseTitles];
}

// A file written whole: opened, written, closed.
void CountWrittenFile(const std::string& path, PhysicalCalls& floor) {
    int phase = kPhaseRescue;
    if (StartsWith(path, kNewContent))
        phase =
            Backslashes(path.substr(sizeof kNewContent - 1)) == 1 ? kPhasePositions : kPhaseTitles;
    if (LastName(path) == kLogName)
        phase = kPhaseRescue;
    floor.fileSystem[phase] += 3;
    ++floor.writes[phase];
}

void CountGone(char kind, const std::string& path, PhysicalCalls& floor) {
    if (kind == 'K') {
        ++floor.registry[kPhaseRescue];
    } else if (kind == 'F') {
        ++floor.fileSystem[StartsWith(path, kEarlierMedia) ? kPhaseTitles : kPhaseRescue];
    } else {
        ++floor.fileSystem[StartsWith(path, kNewLibrary) ? kPhaseTrim : kPhaseRescue];
    }
}

void CountNew(char kind, const std::string& path, uint64_t hash,
              const std::set<uint64_t>& earlierBytes, PhysicalCalls& floor) {
    if (kind == 'K') {
        ++floor.registry[kPhaseRescue];
    } else if (kind == 'D') {
        ++floor.fileSystem[StartsWith(path, kNewContent) ? kPhaseTitles : kPhaseRescue];
    } else if (earlierBytes.count(hash) == 0) {
        CountWrittenFile(path, floor);
    }
    // A file with bytes a file had before came by a move, counted where it
    // left.
}

// What the end state needs read of the library as the update leaves it: the
// size of each file a filed title holds but its metadata.txt, read once for
// its "vntotalsize" (one call a file: no call tells the sizes of two), and
// each category folder listed once for the positions pass, whose order
// starts from the listing's (one call for each title folder, and three for
// the listing's start, end and close).
void CountLibraryReads(char kind, const std::string& path, PhysicalCalls& floor) {
    if (!StartsWith(path, kNewContent))
        return;
    const std::string below = path.substr(sizeof kNewContent - 1);
    const int depth = Backslashes(below);
    if (kind == 'F' && depth >= 2 && !(depth == 2 && LastName(below) == "metadata.txt"))
        ++floor.fileSystem[kPhaseTitles];
    if (kind == 'D' && depth == 0)
        floor.fileSystem[kPhasePositions] += 3;
    if (kind == 'D' && depth == 1)
        ++floor.fileSystem[kPhasePositions];
}

}  // namespace

PhysicalCalls CountPhysicalFloor(const EndState& before, const EndState& after, int titles) {
    PhysicalCalls floor;
    std::set<uint64_t> earlierBytes;
    for (const auto& entry : before.entries) {
        const char kind = entry.first[0];
        const std::string path = Lower(entry.first.substr(2));
        if (kind == 'K')
            CountKeyRead(path, entry.second, floor);
        if (kind == 'F')
            earlierBytes.insert(entry.second);
        if (after.entries.count(entry.first) == 0)
            CountGone(kind, path, floor);
    }
    for (const auto& entry : after.entries) {
        CountLibraryReads(entry.first[0], Lower(entry.first.substr(2)), floor);
        const auto earlier = before.entries.find(entry.first);
        if (earlier != before.entries.end() && earlier->second == entry.second)
            continue;
        const char kind = entry.first[0];
        const std::string path = Lower(entry.first.substr(2));
        if (earlier != before.entries.end() && kind != 'K') {
            // A file rewritten in place: written whole once.
            if (kind == 'F')
                CountWrittenFile(path, floor);
            continue;
        }
        CountNew(kind, path, entry.second, earlierBytes, floor);
    }
    floor.fileSystem[kPhaseTitles] += titles;
    return floor;
}
