/*
 * Turns a folder tree and the HKEY_CURRENT_USER tree into one sorted map from tagged path to
 * 64-bit hash, then digests or compares such maps. ReadEndState fills one EndState through two
 * recursive walks, ReadFolder for the disk and ReadKey for the registry. Journals and registry
 * values have the folder's own path replaced before hashing, while other files are hashed byte for
 * byte. FileHashesBelow reuses the disk walk and keeps just the file entries.
 */
#include "tests/wine/support/EndState.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "hosts/common/FolderEntries.h"
#include "tests/wine/support/FileBytes.h"

namespace {

const uint64_t kFnvOffset = 14695981039346656037ULL;
const uint64_t kFnvPrime = 1099511628211ULL;

// FNV-1a: each byte is XORed in, then the product wraps modulo 2^64. Passing an earlier result as
// hash continues it, so hashing "ab" and then "c" equals hashing "abc" at once; HashFile relies on
// this to read in blocks.
uint64_t Hash(const void* bytes, size_t length, uint64_t hash = kFnvOffset) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        hash ^= at[i];
        hash *= kFnvPrime;
    }
    return hash;
}

// Returns 0 when the file cannot be opened, while an empty file gives kFnvOffset, so the two stay
// distinct.
uint64_t HashFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    uint64_t hash = kFnvOffset;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        hash = Hash(buffer, read, hash);
    std::fclose(file);
    return hash;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Matches letter case exactly. The search resumes at the start of the replacement, so root must
// not occur inside "<root>\"; a full path with a drive letter does not.
std::string HideRoot(std::string text, const std::string& root) {
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.replace(at, root.size(), "<root>\\");
    return text;
}

// The update journal that a run leaves for a later one (updater/UpdateJournal.h)
// records folders by their paths: its records are hashed with the folder's
// own path as "<root>\" (backslashes written twice in a record), and without
// the checks that cover those paths, so that runs in two folders compare.
const char kJournalName[] = "update$journal.txt";

uint64_t HashJournal(const std::string& path, const std::string& root) {
    std::string escapedRoot;
    for (char c : root) {
        escapedRoot += c;
        if (c == '\\')
            escapedRoot += c;
    }
    std::string bytes;
    ReadFileBytes(path, bytes);
    std::string records;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        // The check is the text after the last tab and is dropped: "a\tb\t99" is hashed as "a\tb".
        // A line without a tab gives npos and is kept whole.
        const size_t check = line.rfind('\t');
        records += HideRoot(line.substr(0, check), escapedRoot) + "\n";
        start = end + 1;
    }
    return Hash(records.data(), records.size());
}

// relative is empty or ends in a backslash, and skipped must already be in lower case, since a
// lowered path is compared with it. Subfolders are entered after the whole listing is handled.
void ReadFolder(const std::string& root, const std::string& relative, const std::string& skipped,
                EndState& state) {
    std::vector<std::string> folders;
    for (const FolderEntry& entry : ListFolderEntries(root + relative)) {
        const std::string& name = entry.name;
        if (entry.isFolder) {
            state.entries["D " + relative + name] = 0;
            folders.push_back(relative + name + "\\");
        } else if (Lower(name) == kJournalName) {
            state.entries["F " + relative + name] = HashJournal(root + relative + name, root);
        } else if (skipped.empty() || Lower(relative + name) != skipped) {
            state.entries["F " + relative + name] = HashFile(root + relative + name);
        }
    }
    for (const std::string& folder : folders)
        ReadFolder(root, folder, skipped, state);
}

void ReadKey(HKEY key, const std::string& path, const std::string& root, EndState& state) {
    DWORD type = 0;
    DWORD size = 0;
    uint64_t hash = 1;  // no default value
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> value(size + 1);
        DWORD read = size;
        RegQueryValueExA(key, nullptr, nullptr, &type, value.data(), &read);
        const std::string text =
            HideRoot(std::string(reinterpret_cast<const char*>(value.data()), read), root);
        // The type's hash seeds the text's hash, so the same text as REG_SZ and as REG_EXPAND_SZ
        // gives different results.
        hash = Hash(text.data(), text.size(), Hash(&type, sizeof type));
    }
    state.entries["K " + path] = hash;
    char name[256];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExA overwrites length with the name's length, so it is set back to the buffer
        // size for each call.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        HKEY child = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS)
            continue;
        ReadKey(child, path + "\\" + name, root, state);
        RegCloseKey(child);
    }
}

}  // namespace

// The map iterates in key order, so the digest does not depend on the order in which entries were
// found. The + 1 takes in the path's terminating null, which separates it from the hash that
// follows.
uint64_t EndState::Digest() const {
    uint64_t hash = kFnvOffset;
    for (const auto& entry : entries) {
        hash = Hash(entry.first.data(), entry.first.size() + 1, hash);
        hash = Hash(&entry.second, sizeof entry.second, hash);
    }
    return hash;
}

EndState ReadEndState(const std::string& folder, const std::string& skippedFile) {
    EndState state;
    ReadFolder(folder, "", Lower(skippedFile), state);
    ReadKey(HKEY_CURRENT_USER, "HKCU", folder, state);
    return state;
}

std::map<std::string, uint64_t> FileHashesBelow(const std::string& folder) {
    EndState state;
    ReadFolder(folder, "", "", state);
    std::map<std::string, uint64_t> hashes;
    for (const auto& entry : state.entries) {
        if (entry.first.compare(0, 2, "F ") == 0)
            hashes[entry.first.substr(2)] = entry.second;
    }
    return hashes;
}

uint64_t HashBytes(const std::string& bytes) {
    return Hash(bytes.data(), bytes.size());
}

std::string EndStateDifferences(const EndState& a, const EndState& b, int limit,
                                const std::string& aName, const std::string& bName) {
    std::string text;
    int lines = 0;
    auto note = [&](const std::string& line) {
        // lines goes on counting past the limit: with limit 2 and five differences, two are
        // written and the closing line says "... 3 more".
        if (lines++ < limit)
            text += line + "\n";
    };
    for (const auto& entry : a.entries) {
        auto other = b.entries.find(entry.first);
        if (other == b.entries.end()) {
            note("  only " + aName + ": " + entry.first);
        } else if (other->second != entry.second) {
            note("  differs: " + entry.first);
        }
    }
    for (const auto& entry : b.entries) {
        if (a.entries.find(entry.first) == a.entries.end())
            note("  only " + bName + ": " + entry.first);
    }
    if (lines > limit)
        text += "  ... " + std::to_string(lines - limit) + " more\n";
    return text;
}
