/*
 * Collects a library description in memory through chained calls, then flattens it into registry
 * data and a file list that are written out or turned into text. Category and Title append, while
 * the other title calls change the last title of the last category, so the order of the calls
 * decides what they touch. RegistryValues and ConsoleFiles do the flattening, and Write,
 * WriteFilesTo and RegistryFileText work from their lists. The helpers create registry keys and
 * folders step by step from the top.
 */
#include "tests/wine/support/EarlierLibrary.h"

#include <windows.h>

#include <algorithm>

#include <cctype>
#include <cstdio>

namespace {

const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kLibraryFolderKey[] = "Software\\Orvenna\\ludoboxdirectory";
const char kMediaFolder[] = "Content\\Zylmedia\\";
const char kIconFile[] = "icon.bmp";

// One of each entry of the earlier version's obsolete-file list, a folder
// entry with a file inside.
const char* const kObsoleteSamples[] = {
    "Content Registry",
    "Prefwright.dll",
    "INSTALL.LOG",
    "ContentSummary.txt",
    "Download\\vantor-setup.part",
    "Support\\Zylmedia\\Mac_Stub.qmv",
    "Support\\Zylmedia\\Splash.qmc",
    "Support\\Zylmedia\\Win_Stub.qmv",
};

// Works byte by byte: "Title 12" gives "Title_12" and an empty name gives "_". Names such as "A b"
// and "A_b" share one folder unless MovieDir sets another.
std::string FolderNameOf(const std::string& name) {
    std::string folder;
    for (char c : name)
        folder += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return folder.empty() ? "_" : folder;
}

// The url's folder: up to and including its last "/"; empty when it has none.
std::string UrlFolder(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
}

// Where the earlier version kept the file of a url below the main movie's
// folder: the rest of the url, "/" turned into "\".
std::string OldRelativePath(const std::string& sourceUrl, const std::string& url) {
    const std::string base = UrlFolder(sourceUrl);
    std::string rest = url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
    for (char& c : rest) {
        if (c == '/' || c == ':')
            c = '\\';
    }
    return rest;
}

// A url without "/" is returned whole, one ending in "/" gives an empty name.
std::string LastName(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// The text includes the path, so two files of the same owner at different paths differ in their
// bytes.
std::string ContentOf(const std::string& what, const std::string& path) {
    return what + " " + path + "\n";
}

// The key at the path below parent, each name opened (or created) below the
// one before it.
HKEY StepThroughPath(HKEY parent, const std::string& path, bool create) {
    // The parent handle belongs to the caller and is not closed here. Each handle opened on the
    // way is closed once the next name has been tried, so only the last one is left for the
    // caller.
    HKEY key = parent;
    size_t start = 0;
    while (key != nullptr) {
        // The last name has no backslash after it, so find gives npos and min turns that into the
        // path's length. For "a\bc" the names are 0 to 1, "a", and 2 to 4, "bc".
        const size_t end = std::min(path.find('\\', start), path.size());
        const std::string name = path.substr(start, end - start);
        HKEY next = nullptr;
        const LONG status =
            create ? RegCreateKeyExA(key, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_ALL_ACCESS, nullptr, &next, nullptr)
                   : RegOpenKeyExA(key, name.c_str(), 0, KEY_ALL_ACCESS, &next);
        if (key != parent)
            RegCloseKey(key);
        // A failed step leaves null, which ends the loop and is what the caller gets.
        key = status == ERROR_SUCCESS ? next : nullptr;
        // Leaving here keeps start from moving past the end of the path, where substr would throw.
        if (end >= path.size())
            break;
        start = end + 1;
    }
    return key;
}

bool WriteDefaultValue(const std::string& path, const std::string& text) {
    HKEY key = CreateRegistryPath(HKEY_CURRENT_USER, path);
    if (key == nullptr)
        return false;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // A null value name addresses the key's default value. The size of a REG_SZ value counts the
    // closing null, hence the extra byte.
    const LONG status =
        RegSetValueExA(key, nullptr, 0, REG_SZ, bytes, static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool MakeFolders(const std::string& folder) {
    // The search starts at index 3 to pass over a drive root such as "C:\". For "C:\a\b\" the cuts
    // create "C:\a" and then "C:\a\b".
    for (size_t cut = folder.find('\\', 3); cut != std::string::npos;
         cut = folder.find('\\', cut + 1)) {
        CreateDirectoryA(folder.substr(0, cut).c_str(), nullptr);
    }
    std::string bare = folder;
    if (!bare.empty() && bare.back() == '\\')
        bare.pop_back();
    CreateDirectoryA(bare.c_str(), nullptr);
    // CreateDirectoryA also fails when the folder exists already, so its results are ignored and
    // success means that a folder is there now. A file of the same name gives false.
    const DWORD attributes = GetFileAttributesA(bare.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A registry file escapes backslashes and double quotes in its texts.
std::string RegistryFileString(const std::string& text) {
    std::string escaped = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped + "\"";
}

// The key name of "urltable" entry i: "u" and its number unless named.
std::string UrlTableKey(const EarlierTitle& title, size_t i) {
    // With adds a key for each url, so the numbered fallback serves urls put into urlTable
    // directly through LastTitle. Index 2 gives "u3".
    return i < title.urlTableKeys.size() ? title.urlTableKeys[i] : "u" + std::to_string(i + 1);
}

void AddTitleValues(const std::string& titleKey, const EarlierTitle& title,
                    std::vector<EarlierRegistryValue>& values) {
    values.push_back({titleKey, title.name});
    // The pointers refer to strings inside title, which outlives the array. These items are
    // written even when their text is empty, unlike position below.
    const std::pair<const char*, const std::string*> items[] = {
        {"moviedir", &title.movieDir},   {"piconfile", &title.iconFile},
        {"sourceurl", &title.sourceUrl}, {"moviefile", &title.movieFile},
        {"candelete", &title.canDelete}, {"datesaved", &title.dateSaved},
        {"pageurl", &title.pageUrl},
    };
    for (const auto& item : items)
        values.push_back({titleKey + "\\" + item.first, *item.second});
    if (!title.position.empty())
        values.push_back({titleKey + "\\position", title.position});
    for (size_t i = 0; i < title.urlTable.size(); ++i) {
        values.push_back(
            {titleKey + "\\urltable\\" + UrlTableKey(title, i) + "\\from", title.urlTable[i]});
    }
    for (const auto& parameter : title.parameters)
        values.push_back({titleKey + "\\parameters\\" + parameter.first, parameter.second});
}

}  // namespace

EarlierLibrary::EarlierLibrary(std::string consoleFolder)
    : consoleFolder_(std::move(consoleFolder)), consoleRecord_(true), titleCount_(0) {}

EarlierLibrary& EarlierLibrary::Category(const std::string& name) {
    EarlierCategory category;
    // The number comes from the count of categories, so renaming one with CategoryKey does not
    // shift the keys of later ones.
    category.key = "c" + std::to_string(categories_.size() + 1);
    category.name = name;
    categories_.push_back(category);
    return *this;
}

// Adds a category "Games" when there is none, so a title can be added to an empty library. The
// reference holds only until the next Category call, which may move the vector's elements.
EarlierCategory& EarlierLibrary::CurrentCategory() {
    if (categories_.empty())
        Category("Games");
    return categories_.back();
}

// Creates a default title when the current category has none, even if earlier categories have
// some. A later Title or Category call may invalidate the reference.
EarlierTitle& EarlierLibrary::LastTitle() {
    EarlierCategory& category = CurrentCategory();
    if (category.titles.empty())
        Title("Title", "xyz://site/games/title.vng");
    return category.titles.back();
}

// The path is stored without the title's folder, which ConsoleFiles puts in front later, so
// MovieDir may still be called after files were added.
void EarlierLibrary::AddFile(EarlierTitle& title, const std::string& relativePath) {
    title.files.push_back({relativePath, ContentOf(title.name, relativePath)});
}

EarlierLibrary& EarlierLibrary::Title(const std::string& name, const std::string& sourceUrl) {
    EarlierTitle title;
    // The counter runs across categories: the third title of the library gets "t3" even as the
    // first of its category.
    title.key = "t" + std::to_string(++titleCount_);
    title.name = name;
    title.movieDir = FolderNameOf(name) + "\\";
    title.iconFile = kIconFile;
    title.sourceUrl = sourceUrl;
    title.movieFile = LastName(sourceUrl);
    title.canDelete = "1";
    title.dateSaved = "2003-05-17";
    title.pageUrl = UrlFolder(sourceUrl) + "index.htm";
    // With an empty sourceUrl there is no file name yet, and MovieFile adds the file once it is
    // known.
    if (!title.movieFile.empty())
        AddFile(title, title.movieFile);
    CurrentCategory().titles.push_back(title);
    return *this;
}

EarlierLibrary& EarlierLibrary::With(const std::string& url) {
    EarlierTitle& title = LastTitle();
    title.urlTable.push_back(url);
    // The key is pushed together with its url, so the last key belongs to the last url, which
    // UrlKey relies on. The size is taken after the push, so the first url gets "u1".
    title.urlTableKeys.push_back("u" + std::to_string(title.urlTable.size()));
    AddFile(title, OldRelativePath(title.sourceUrl, url));
    return *this;
}

// The entry in files gets the file written; the one in unusedFiles only records that no url names
// it.
EarlierLibrary& EarlierLibrary::Unused(const std::string& relativePath) {
    EarlierTitle& title = LastTitle();
    AddFile(title, relativePath);
    title.unusedFiles.push_back(relativePath);
    return *this;
}

EarlierLibrary& EarlierLibrary::Position(int position) {
    LastTitle().position = std::to_string(position);
    return *this;
}

EarlierLibrary& EarlierLibrary::TitleKey(const std::string& key) {
    LastTitle().key = key;
    return *this;
}

EarlierLibrary& EarlierLibrary::UrlKey(const std::string& key) {
    EarlierTitle& title = LastTitle();
    // Before the first With there is no key to rename and the call does nothing.
    if (!title.urlTableKeys.empty())
        title.urlTableKeys.back() = key;
    return *this;
}

EarlierLibrary& EarlierLibrary::CategoryKey(const std::string& key) {
    CurrentCategory().key = key;
    return *this;
}

EarlierLibrary& EarlierLibrary::Parameter(const std::string& name, const std::string& value) {
    LastTitle().parameters.push_back({name, value});
    return *this;
}

EarlierLibrary& EarlierLibrary::MovieDir(const std::string& movieDir) {
    LastTitle().movieDir = movieDir;
    return *this;
}

EarlierLibrary& EarlierLibrary::MovieFile(const std::string& movieFile) {
    EarlierTitle& title = LastTitle();
    title.movieFile = movieFile;
    // With a source url only the registry item changes, and the file that Title added keeps the
    // url's last name. Without one, each call adds a file.
    if (title.sourceUrl.empty())
        AddFile(title, movieFile);
    return *this;
}

EarlierLibrary& EarlierLibrary::NoIcon() {
    // The empty name drops the icon file, while the piconfile item is still written, as empty
    // text.
    LastTitle().iconFile.clear();
    return *this;
}

EarlierLibrary& EarlierLibrary::FilesMissing() {
    LastTitle().filesMissing = true;
    return *this;
}

EarlierLibrary& EarlierLibrary::UserFile(const std::string& relativePath) {
    consoleFiles_.push_back({relativePath, ContentOf("user file", relativePath)});
    return *this;
}

EarlierLibrary& EarlierLibrary::ObsoleteFiles() {
    for (const char* path : kObsoleteSamples)
        consoleFiles_.push_back({path, ContentOf("obsolete", path)});
    return *this;
}

EarlierLibrary& EarlierLibrary::NoConsoleRecord() {
    consoleRecord_ = false;
    return *this;
}

// The "movies", "urltable" and "parameters" keys get no entry of their own, since creating the
// keys below them creates them too. The console record comes last.
std::vector<EarlierRegistryValue> EarlierLibrary::RegistryValues() const {
    std::vector<EarlierRegistryValue> values;
    for (const EarlierCategory& category : categories_) {
        const std::string categoryKey = std::string(kCategoriesKey) + "\\" + category.key;
        values.push_back({categoryKey, category.name});
        for (const EarlierTitle& title : category.titles)
            AddTitleValues(categoryKey + "\\movies\\" + title.key, title, values);
    }
    if (consoleRecord_)
        values.push_back({kConsoleKey, consoleFolder_});
    return values;
}

std::vector<EarlierFile> EarlierLibrary::ConsoleFiles() const {
    std::vector<EarlierFile> files;
    for (const EarlierCategory& category : categories_) {
        for (const EarlierTitle& title : category.titles) {
            if (title.filesMissing)
                continue;
            // The file "pinball.vng" of title "Pinball" ends up at
            // "Content\Zylmedia\Pinball\pinball.vng". User and obsolete files are appended after
            // the loop and do not depend on filesMissing.
            const std::string oldFolder = kMediaFolder + title.movieDir;
            for (const EarlierFile& file : title.files)
                files.push_back({oldFolder + file.path, file.bytes});
            if (!title.iconFile.empty()) {
                files.push_back(
                    {oldFolder + title.iconFile, ContentOf(title.name, "icon " + title.iconFile)});
            }
        }
    }
    files.insert(files.end(), consoleFiles_.begin(), consoleFiles_.end());
    return files;
}

std::string EarlierLibrary::RegistryFileText() const {
    std::string text = "REGEDIT4\r\n";
    for (const EarlierRegistryValue& datum : RegistryValues()) {
        // Each datum becomes a section of its own, where "@" stands for the key's default value.
        text += "\r\n[HKEY_CURRENT_USER\\" + datum.key + "]\r\n";
        text += "@=" + RegistryFileString(datum.value) + "\r\n";
    }
    return text;
}

// The registry goes first, then the files. A failure stops the work but does not undo what was
// already written.
bool EarlierLibrary::Write() const {
    for (const EarlierRegistryValue& datum : RegistryValues()) {
        if (!WriteDefaultValue(datum.key, datum.value))
            return false;
    }
    return WriteFilesTo(consoleFolder_);
}

bool EarlierLibrary::WriteFilesTo(const std::string& folder) const {
    // Making the folder first means it exists even when the library has no files.
    if (!MakeFolders(folder))
        return false;
    for (const EarlierFile& file : ConsoleFiles()) {
        if (!WriteFileMakingFolders(folder + file.path, file.bytes))
            return false;
    }
    return true;
}

EarlierLibrary GeneratedLibrary(const std::string& consoleFolder, int categories,
                                int titlesPerCategory, int filesPerTitle) {
    EarlierLibrary library(consoleFolder);
    // Numbers titles over the whole library while the position restarts in each category: with 3
    // titles per category, the second category begins with "Title 4" at position 1.
    int titleNumber = 0;
    for (int c = 1; c <= categories; ++c) {
        library.Category("Category " + std::to_string(c));
        for (int t = 1; t <= titlesPerCategory; ++t) {
            const std::string name = "Title " + std::to_string(++titleNumber);
            const std::string folder = "xyz://site/titles/t" + std::to_string(titleNumber) + "/";
            library.Title(name, folder + "movie.vng").Position(t);
            // Starts at 1 because the movie itself counts as a file: filesPerTitle 3 adds
            // part1.bin and part2.bin.
            for (int f = 1; f < filesPerTitle; ++f)
                library.With(folder + "data/part" + std::to_string(f) + ".bin");
        }
    }
    return library;
}

bool RecordLibraryFolder(const std::string& folder) {
    return WriteDefaultValue(kLibraryFolderKey, folder);
}

HKEY__* OpenRegistryPath(HKEY__* parent, const std::string& path) {
    return StepThroughPath(parent, path, false);
}

HKEY__* CreateRegistryPath(HKEY__* parent, const std::string& path) {
    return StepThroughPath(parent, path, true);
}

bool WriteOverlayLibrary(const std::string& folder) {
    EarlierLibrary earlier(folder);
    earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .With("xyz://site/games/pinball/table.bin");
    earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
    earlier.UserFile("notes.txt").UserFile("saves\\game1.sav").ObsoleteFiles();
    // The program file is added only after the whole library has been written.
    return earlier.Write() && WriteFileMakingFolders(folder + "SaveApp.exe", "the program");
}

bool WriteFileMakingFolders(const std::string& path, const std::string& bytes) {
    // A path without a backslash names a file in the current folder, so no folder is made.
    const size_t slash = path.rfind('\\');
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash)))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes
    // buffered bytes and can fail itself, so both results count.
    return std::fclose(file) == 0 && written;
}
