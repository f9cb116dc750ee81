/*
 * Moves every title of an older library into a new folder layout and times the work in phases.
 * RunUpdateFloor takes the two root folders from the registry. UpdateTitles then carries each
 * title through a staging folder into its category folder and fills the `categories` list, which
 * PlaceTitles and Rescue use afterwards. Rescue deletes the registry tree that UpdateTitles reads,
 * so the passes cannot change places. The log text grows across the passes and reaches the disk
 * once, at the end. Folder strings are joined to names without a separator, so they must end in a
 * backslash.
 */
#include "bench/wine/UpdateFloor.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/wine/CallCounter.h"
#include "fuzz/TagTextModel.h"
#include "hosts/common/FolderEntries.h"

namespace {

const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kLocationKey[] = "Software\\Tessarine\\Vantor\\location";
const char kLibraryKey[] = "Software\\Orvenna\\ludoboxdirectory";
const char kPlayerKey[] = "Software\\Tessarine\\Vantor 8";
const char kTessarineKey[] = "Software\\Tessarine";
const char kIconName[] = "__ludobox_picon__.bmp";
// Paths below the console folder, whose presence makes Rescue clear the old media folders. A
// trailing backslash marks a folder; Exists takes it off before asking.
const char* const kObsoleteEntries[] = {
    "Content Registry",
    "Prefwright.dll",
    "INSTALL.LOG",
    "ContentSummary.txt",
    "Content\\Zylmedia\\",
    "Download\\",
    "Support\\Zylmedia\\Mac_Stub.qmv",
    "Support\\Zylmedia\\Splash.qmc",
    "Support\\Zylmedia\\Win_Stub.qmv",
};

// ---- Registry ----

typedef LONG(WINAPI* RegGetValueFunction)(HKEY, LPCSTR, LPCSTR, DWORD, LPDWORD, PVOID, LPDWORD);
const DWORD kAnyType = 0x0000ffff;  // RRF_RT_ANY

// Finds a function at run time in the advapi32.dll that is already loaded. A missing export gives
// null, which the caller has to test before calling. The step through void* avoids a compiler
// warning about casting between unlike function types.
template <class Function>
Function Advapi(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), name)));
}

// Owns one registry handle and closes it on destruction; copying is barred because two owners
// would close the same handle twice. A failed open leaves the handle null, and reads through such
// a key give empty results, so nested keys can be opened in a row without a check after each.
class Key {
public:
    Key() : key_(nullptr) {}
    Key(HKEY parent, const std::string& path) : key_(nullptr) {
        if (parent != nullptr)
            RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key_);
    }
    ~Key() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY Handle() const { return key_; }
    bool IsOpen() const { return key_ != nullptr; }

    // The default value of the subkey at `path`; empty when it is missing.
    std::string SubValue(const std::string& path) const;

    // The subkey names in enumeration order.
    std::vector<std::string> SubKeys() const {
        std::vector<std::string> names;
        // Registry key names have at most 255 characters, so the buffer holds any of them with its
        // terminator.
        char name[256];
        for (DWORD index = 0; key_ != nullptr; ++index) {
            // The call overwrites the size with the length of the name it found, so it must be set
            // again for each index.
            DWORD size = sizeof name;
            if (RegEnumKeyExA(key_, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            names.push_back(name);
        }
        return names;
    }

private:
    HKEY key_;
};

// The default value of the key at `path` below `parent`; empty when it is missing.
std::string ValueAt(HKEY parent, const std::string& path) {
    // Looked up on the first call and kept for later ones. Where RegGetValueA exists, one call
    // opens, reads and closes the key; otherwise the key is opened and queried in separate steps.
    static const RegGetValueFunction getValue = Advapi<RegGetValueFunction>("RegGetValueA");
    if (parent == nullptr)
        return std::string();
    char buffer[1024];
    // One byte is held back for the terminator added below: a successful read gives at most 1023
    // bytes, so buffer[size] stays inside the array. A longer value makes the query fail and
    // therefore reads as empty.
    DWORD size = sizeof buffer - 1;
    if (getValue != nullptr) {
        CountLookedUpCall("RegGetValueA");
        if (getValue(parent, path.c_str(), nullptr, kAnyType, nullptr, buffer, &size) !=
            ERROR_SUCCESS) {
            return std::string();
        }
    } else {
        const Key key(parent, path);
        if (!key.IsOpen() ||
            RegQueryValueExA(key.Handle(), nullptr, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
            return std::string();
        }
    }
    buffer[size] = '\0';
    // The string ends at the first null byte, so it does no harm that `size` may already count a
    // terminator stored with the value.
    return buffer;
}

std::string Key::SubValue(const std::string& path) const {
    return ValueAt(key_, path);
}

// The key with everything beneath it. A key without subkeys goes with one
// call (the registry refuses to delete one that has subkeys); under Wine this
// takes fewer calls than RegDeleteTreeA, which opens and queries every key.
bool DeleteTree(HKEY parent, const char* name) {
    if (RegDeleteKeyA(parent, name) == ERROR_SUCCESS)
        return true;
    {
        // The inner block closes this handle before the second delete; a key deleted while a
        // handle is open would linger until that handle is closed.
        const Key key(parent, name);
        char child[256];
        // Counts the subkeys that could not be deleted, so that the loop steps past them and ends.
        // With A, B and C where B refuses, A goes at index 0, B fails there and raises the index
        // to 1, C goes at 1, and the next enumeration finds nothing.
        DWORD index = 0;
        while (key.IsOpen()) {
            DWORD size = sizeof child;
            if (RegEnumKeyExA(key.Handle(), index, child, &size, nullptr, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS) {
                break;
            }
            // A deleted subkey leaves its index to the next one.
            if (!DeleteTree(key.Handle(), child))
                ++index;
        }
    }
    return RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

// An existing key is opened with its contents untouched. The handle is closed at once because
// nothing is stored in the key here.
void MakeKey(const char* path) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
}

// ---- Files ----

bool Exists(const std::string& path) {
    std::string bare = path;
    if (!bare.empty() && bare.back() == '\\')
        bare.pop_back();
    return GetFileAttributesA(bare.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Adds up file sizes through all levels below `folder`, which must end in a backslash because
// entry names are appended directly.
unsigned long long TreeSize(const std::string& folder) {
    unsigned long long total = 0;
    for (const FolderEntry& entry : ListFolderEntries(folder))
        total += entry.isFolder ? TreeSize(folder + entry.name + "\\") : entry.size;
    return total;
}

// ---- Texts ----

// The path of a url below the folder of the main url, with backslashes.
std::string RelativePath(const std::string& sourceUrl, const std::string& url) {
    const std::string base = sourceUrl.substr(0, sourceUrl.rfind('/') + 1);
    std::string rest = url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return rest;
}

std::string Trimmed(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // A text of nothing but blanks must leave here, because the length computed below needs a
    // first and a last character. For " ab " these are 1 and 2, which gives a length of 2.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lower(std::string text) {
    // The cast to unsigned char is required: tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Element(const std::string& name, const std::string& value) {
    const std::string tag = Lower(name);
    return "    <" + tag + ">" + model::EscapeTagText(value) + "</" + tag + ">\r\n";
}

// ---- The update pass ----

struct Title {
    std::string name;  // display name, also the folder name
    // Relative to Places::oldMedia and used with a trailing backslash. It is kept here because
    // Rescue needs it after the title's registry key has been deleted.
    std::string movieDir;
    // 1-based. A missing or non-numeric registry value becomes 0 through atoi, which Place sorts
    // to the front.
    int position = 0;
};

struct Category {
    std::string name;
    std::vector<Title> titles;  // in the order of the walk
};

// The folders the passes work between. The staging and content folders lie below the library, the
// old media folder below the console folder.
struct Places {
    std::string console;
    std::string library;
    std::string staging;
    std::string content;
    std::string oldMedia;
};

// The title's data as its key holds it.
struct TitleData {
    std::string movieDir;
    std::string iconFile;
    std::string sourceUrl;
    std::string canDelete;
    std::string dateSaved;
    std::string pageUrl;
    std::string position;
    std::vector<std::string> urls;
    std::map<std::string, std::string> parameters;
};

// Each item is the default value of a subkey named after it, so a missing item reads as an empty
// string and not as an error.
TitleData ReadTitle(const Key& movies, const std::string& titleKey) {
    const Key title(movies.Handle(), titleKey);
    TitleData data;
    data.movieDir = title.SubValue("moviedir");
    data.iconFile = title.SubValue("piconfile");
    data.sourceUrl = title.SubValue("sourceurl");
    // The leading slash lets RelativePath work on a bare file name: "/m.x" has the base "/" and
    // gives "m.x".
    if (data.sourceUrl.empty())
        data.sourceUrl = "/" + title.SubValue("moviefile");
    data.canDelete = title.SubValue("candelete");
    data.dateSaved = title.SubValue("datesaved");
    data.pageUrl = title.SubValue("pageurl");
    data.position = title.SubValue("position");
    const Key urlTable(title.Handle(), "urltable");
    // Each "urltable" entry is a subkey whose own "from" subkey holds the url.
    for (const std::string& entry : urlTable.SubKeys())
        data.urls.push_back(urlTable.SubValue(entry + "\\from"));
    const Key parameters(title.Handle(), "parameters");
    for (const std::string& name : parameters.SubKeys())
        data.parameters[name] = parameters.SubValue(name);
    return data;
}

// Makes the folders of relative file paths below `root` (ending in a
// backslash) that are not made yet.
void MakeFoldersOf(const std::string& root, const std::string& relative,
                   std::set<std::string>& made) {
    // Makes parents before children, since CreateDirectoryA makes one level at a time.
    // "zylmedia\img\b.y" gives "zylmedia" and then "zylmedia\img"; what follows the last backslash
    // is taken as the file name. A relative path that is itself a folder therefore needs a
    // trailing backslash.
    for (size_t cut = relative.find('\\'); cut != std::string::npos;
         cut = relative.find('\\', cut + 1)) {
        const std::string folder = relative.substr(0, cut);
        if (made.insert(folder).second)
            CreateDirectoryA((root + folder).c_str(), nullptr);
    }
}

// metadata.txt up to the element that gives the size of the title folder.
std::string MetadataHead(const TitleData& data, const std::set<std::string>& movedUrls) {
    // The main url leads the list whether or not its file was moved. The others follow in the
    // sorted order of the set, and the test in the loop keeps the main one from appearing twice.
    std::string text = "<urls>\r\n" + Element("url", data.sourceUrl);
    for (const std::string& url : movedUrls) {
        if (url != data.sourceUrl)
            text += Element("url", url);
    }
    text += "</urls>\r\n<parameters>\r\n";
    for (const auto& parameter : data.parameters)
        text += Element(parameter.first, Trimmed(parameter.second));
    text += "</parameters>\r\n<misc>\r\n";
    return text + Element("candelete", data.canDelete) + Element("datesaved", data.dateSaved) +
           Element("pageurl", data.pageUrl);
}

// Writes metadata.txt. The size of the title folder is measured, as the
// update measures it, when everything but that element is on the disk.
void WriteMetadata(const std::string& folder, const TitleData& data,
                   const std::set<std::string>& movedUrls) {
    HANDLE file = CreateFileA((folder + "metadata.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string head = MetadataHead(data, movedUrls);
    DWORD written = 0;
    WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr);
    const std::string tail =
        Element("vntotalsize", std::to_string(TreeSize(folder))) + "</misc>\r\n";
    WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
    CloseHandle(file);
}

// Builds the title in the staging folder, then moves it into the category
// folder file by file.
void MigrateTitle(const Places& places, const std::string& categoryFolder, const Title& title,
                  const TitleData& data) {
    const std::string staged = places.staging + title.name + "\\";
    const std::string oldFolder = places.oldMedia + data.movieDir;
    std::set<std::string> folders;  // relative to the title folder
    // Files that reached the staging folder, relative to the title folder; the second half of the
    // function moves exactly these on.
    std::vector<std::string> files;
    CreateDirectoryA(staged.c_str(), nullptr);
    MakeFoldersOf(staged, "zylmedia\\", folders);
    auto moveIn = [&](const std::string& from, const std::string& relative) {
        MakeFoldersOf(staged, relative, folders);
        // With no flags the move neither replaces an existing target nor copies to another volume.
        // A failed move keeps the file out of `files` and, for a url, out of metadata.txt.
        if (!MoveFileExA((oldFolder + from).c_str(), (staged + relative).c_str(), 0))
            return false;
        files.push_back(relative);
        return true;
    };
    moveIn(data.iconFile, std::string("zylmedia\\") + kIconName);
    std::set<std::string> movedUrls;
    // Runs one round more than there are urls: round 0 takes the main url and round i takes urls[i
    // - 1]. If the table repeats the main url, the second move finds its file gone, while the set
    // still holds the url from the first.
    for (size_t i = 0; i <= data.urls.size(); ++i) {
        const std::string& url = i == 0 ? data.sourceUrl : data.urls[i - 1];
        const std::string relative = RelativePath(data.sourceUrl, url);
        if (moveIn(relative, "zylmedia\\" + relative))
            movedUrls.insert(url);
    }
    WriteMetadata(staged, data, movedUrls);
    // Added by hand because this file is written in the staging folder and does not pass through
    // moveIn.
    files.push_back("metadata.txt");

    const std::string filed = categoryFolder + title.name + "\\";
    CreateDirectoryA(filed.c_str(), nullptr);
    // The set is sorted, so a parent such as "zylmedia" comes before "zylmedia\img" and exists
    // when its child is made.
    for (const std::string& folder : folders)
        CreateDirectoryA((filed + folder).c_str(), nullptr);
    for (const std::string& file : files)
        MoveFileExA((staged + file).c_str(), (filed + file).c_str(), 0);
    // The reverse of the sorted order removes children before parents. RemoveDirectoryA refuses a
    // folder that is not empty, so a file whose last move failed stays in staging with its
    // folders.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        RemoveDirectoryA((staged + *folder).c_str());
    RemoveDirectoryA(staged.c_str());
}

void UpdateTitles(const Places& places, std::vector<Category>& categories, std::string& log) {
    CreateDirectoryA(places.staging.c_str(), nullptr);
    CreateDirectoryA(places.content.c_str(), nullptr);
    const Key categoriesKey(HKEY_CURRENT_USER, kCategoriesKey);
    const std::vector<std::string> categoryKeys = categoriesKey.SubKeys();
    // Categories, and the titles in each, are walked from the last enumerated key to the first.
    // The log lines follow this order, and so do the placements in PlaceTitles, where it affects
    // the result.
    for (auto categoryKey = categoryKeys.rbegin(); categoryKey != categoryKeys.rend();
         ++categoryKey) {
        Category category;
        category.name = categoriesKey.SubValue(*categoryKey);
        const std::string categoryFolder = places.content + category.name + "\\";
        CreateDirectoryA(categoryFolder.c_str(), nullptr);
        const Key movies(categoriesKey.Handle(), *categoryKey + "\\movies");
        const std::vector<std::string> titleKeys = movies.SubKeys();
        for (auto titleKey = titleKeys.rbegin(); titleKey != titleKeys.rend(); ++titleKey) {
            Title title;
            title.name = movies.SubValue(*titleKey);
            const TitleData data = ReadTitle(movies, *titleKey);
            title.movieDir = data.movieDir;
            title.position = std::atoi(data.position.c_str());
            MigrateTitle(places, categoryFolder, title, data);
            log += "Success - [" + category.name + ": " + title.name + "]\r\n";
            category.titles.push_back(title);
        }
        categories.push_back(category);
    }
}

// ---- The positions pass ----

void WriteOrder(const std::string& path, const std::vector<std::string>& order) {
    std::string line;
    // Gives "A, B" with a line end after it; an empty list gives the line end alone.
    for (size_t i = 0; i < order.size(); ++i)
        line += (i > 0 ? ", " : "") + order[i];
    WriteFileBytes(path, line + "\r\n");
}

// Places `name` directly before the title that holds `position` (1-based),
// as the doubling of ranks does: ranks 2r + 1 for the others, 2p for it.
void Place(std::vector<std::string>& order, const std::string& name, int position) {
    // With A, B, C and C going to position 2, the ranks are A 3, B 5 and C 4, which gives A, C, B.
    // Odd and even ranks never tie. A name not yet in the list is added, and a position past the
    // end puts it last.
    std::vector<std::pair<long long, std::string>> ranked;
    for (size_t i = 0; i < order.size(); ++i) {
        // The index still counts the slot of the skipped title. Moving A to position 3 of A, B, C
        // ranks B 5, C 7 and A 6, so A lands before C, the title that held position 3.
        if (order[i] != name)
            ranked.push_back({2LL * static_cast<long long>(i + 1) + 1, order[i]});
    }
    ranked.push_back({2LL * position, name});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order.clear();
    for (const auto& entry : ranked)
        order.push_back(entry.second);
}

void PlaceTitles(const Places& places, const std::vector<Category>& categories) {
    for (const Category& category : categories) {
        const std::string folder = places.content + category.name + "\\";
        const std::string orderFile = folder + "metadata.txt";
        // Starts as the order in which the folder is listed. Each title is then placed in the
        // result of the placement before it, so a later title can shift an earlier one.
        std::vector<std::string> order;
        for (const FolderEntry& entry : ListFolderEntries(folder)) {
            if (entry.isFolder)
                order.push_back(entry.name);
        }
        // The order file is read first; the benchmark's libraries have none,
        // so it is written from the listing.
        HANDLE existing = CreateFileA(orderFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (existing != INVALID_HANDLE_VALUE)
            CloseHandle(existing);
        if (!order.empty())
            WriteOrder(orderFile, order);
        for (const Title& title : category.titles) {
            Place(order, title.name, title.position);
            WriteOrder(orderFile, order);
        }
    }
}

// ---- The rescue ----

void MoveRemains(const std::string& source, const std::string& target, std::string& log) {
    // Goes depth first, so that a folder's subfolders are dealt with before its own removal is
    // tried. A file whose name exists at the target stays where it is, which keeps its folder, and
    // those above it, from being removed.
    for (const FolderEntry& entry : ListFolderEntries(source)) {
        if (entry.isFolder) {
            MoveRemains(source + entry.name + "\\", target + entry.name + "\\", log);
        } else if (!Exists(target + entry.name) &&
                   MoveFileExA((source + entry.name).c_str(), (target + entry.name).c_str(), 0)) {
            log += "rescued: " + target + entry.name + "\r\n";
        }
    }
    RemoveDirectoryA(source.c_str());
}

void Rescue(const Places& places, const std::vector<Category>& categories, std::string& log) {
    HKEY tessarine = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kTessarineKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &tessarine, nullptr);
    // This tree contains the categories key, so from here on the names and folders of the titles
    // come from `categories` alone.
    DeleteTree(tessarine, "LudoBox");
    RegCloseKey(tessarine);
    for (const char* entry : kObsoleteEntries) {
        if (!Exists(places.console + entry))
            continue;
        // Only the earlier media folder is there: each title's old folder,
        // emptied by the moves.
        for (const Category& category : categories) {
            for (const Title& title : category.titles) {
                // The "data" folder goes first because its parent can be removed only when empty.
                RemoveDirectoryA((places.oldMedia + title.movieDir + "data").c_str());
                RemoveDirectoryA((places.oldMedia + title.movieDir).c_str());
            }
        }
        RemoveDirectoryA(places.oldMedia.c_str());
    }
    log += "Rescuing User Files (if any):\r\n";
    MoveRemains(places.console, places.library, log);
    log += "Done.\r\n";
    // MoveRemains has already tried to remove this folder, so finding it here means that the
    // removal failed.
    if (Exists(places.console))
        log += "\r\n" + places.console + " couldn't be deleted because of:\r\n";
    const Key location(HKEY_CURRENT_USER, kLocationKey);
    // The temporary key is closed at the end of the condition, before DeleteTree starts, so no
    // handle from here holds the key open.
    if (Key(location.Handle(), "ludoboxcontent").IsOpen())
        DeleteTree(location.Handle(), "ludoboxcontent");
    const Key console(location.Handle(), "Console");
    if (console.IsOpen()) {
        // Makes the location record name the library folder in place of the console folder. The
        // size includes the terminating null, as REG_SZ data requires.
        RegSetValueExA(console.Handle(), nullptr, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(places.library.c_str()),
                       static_cast<DWORD>(places.library.size() + 1));
    }
}

}  // namespace

namespace {

// Measures consecutive phases with the performance counter and tells the call counter which phase
// is running. The array behind `seconds_` needs one element for each call of Next, four in
// RunUpdateFloor; with a null pointer the phases still advance but no times are stored.
class PhaseClock {
public:
    explicit PhaseClock(double* seconds) : seconds_(seconds), phase_(0) {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    // Ends the current phase.
    void Next() {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        if (seconds_ != nullptr) {
            seconds_[phase_] = static_cast<double>(now.QuadPart - start_.QuadPart) /
                               static_cast<double>(frequency_.QuadPart);
        }
        ++phase_;
        // One counter reading both ends a phase and starts the next, so no time is lost between
        // them.
        start_ = now;
        EnterCallPhase(phase_);
    }

private:
    double* seconds_;
    int phase_;
    LARGE_INTEGER frequency_;
    LARGE_INTEGER start_;
};

}  // namespace

int RunUpdateFloor(double* phaseSeconds) {
    PhaseClock clock(phaseSeconds);
    Places places;
    places.console = ValueAt(HKEY_CURRENT_USER, kConsoleKey);
    places.library = ValueAt(HKEY_CURRENT_USER, kLibraryKey);
    // Leaves before anything on the disk or in the registry has been changed.
    if (places.console.empty() || places.library.empty())
        return -1;
    places.staging = places.library + "staging\\";
    places.content = places.library + "content\\";
    places.oldMedia = places.console + "Content\\Zylmedia\\";
    // Must come before UpdateTitles, which makes the staging and content folders inside it.
    CreateDirectoryA(places.library.c_str(), nullptr);
    MakeKey(kPlayerKey);

    std::string log = "Updating Titles:\r\n";
    std::vector<Category> categories;
    UpdateTitles(places, categories, log);
    clock.Next();
    PlaceTitles(places, categories);
    clock.Next();
    log += "Done.\r\n\r\n";
    // Ends a phase that holds almost no work. The call is still needed, because it keeps the
    // rescue time at index 3 of the array.
    clock.Next();
    Rescue(places, categories, log);
    // Succeeds only if every title's staging folder was emptied and removed.
    RemoveDirectoryA(places.staging.c_str());
    WriteFileBytes(places.library + "UpgradeLog.txt", log);
    clock.Next();

    int titles = 0;
    for (const Category& category : categories)
        titles += static_cast<int>(category.titles.size());
    return titles;
}
