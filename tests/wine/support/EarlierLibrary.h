// EarlierLibrary: a library as the earlier version of Ludobox left it, built
// from a compact description and written out for a test, the benchmark or the
// demo:
//   - the content registry (the categories key
//     "Software\Tessarine\LudoBox\content\categories"): each category key with its display name and
//     its "movies" key, each title key with its display name and the items moviedir, piconfile,
//     sourceurl, moviefile, candelete, datesaved, pageurl, position, the subkeys of "urltable"
//     (each with "from") and of "parameters";
//   - the console folder record "Software\Tessarine\Vantor\location\Console";
//   - the console folder's files: each title's files at their old places
//     below "Content\Zylmedia\" + moviedir, its icon, the earlier version's
//     obsolete files and the user's own files.
// It writes to HKEY_CURRENT_USER and the disk with the platform's calls only,
// never through the code under test, and needs no test framework.
//
//   EarlierLibrary earlier("C:\\Vantor\\Console\\");
//   earlier.Category("Sports")
//       .Title("Pinball", "xyz://site/games/pinball.vng")
//       .With("xyz://site/games/pinball/table.bin")
//       .Position(2);
//   earlier.UserFile("saves\\game1.sav").ObsoleteFiles();
//   earlier.Write();
#pragma once

#include <string>
#include <utility>
#include <vector>

struct HKEY__;

// A file below some folder: its relative path (backslashes) and its bytes.
struct EarlierFile {
    std::string path;
    std::string bytes;
};

struct EarlierTitle {
    std::string key;       // title key name below "movies"
    std::string name;      // display name
    std::string movieDir;  // relative to "Content\Zylmedia\", ending in "\"
    std::string iconFile;  // piconfile; the icon is written when not empty
    std::string sourceUrl;
    std::string movieFile;
    std::string canDelete;
    std::string dateSaved;
    std::string pageUrl;
    std::string position;               // empty: no "position" key
    std::vector<std::string> urlTable;  // further urls, each with its file
    // Key names of the urls below "urltable"; "u1", "u2", ... where missing.
    std::vector<std::string> urlTableKeys;
    std::vector<std::pair<std::string, std::string>> parameters;
    // Files in the old folder, relative to it: the main movie, the files of
    // the urls, and files that no url names. The icon is not among them.
    std::vector<EarlierFile> files;
    std::vector<std::string> unusedFiles;  // paths (relative to the old folder) no url names
    bool filesMissing = false;             // neither the files nor the icon are written
};

struct EarlierCategory {
    std::string key;   // category key name
    std::string name;  // display name
    std::vector<EarlierTitle> titles;
};

// One registry datum: the key path below HKEY_CURRENT_USER and its default value.
struct EarlierRegistryValue {
    std::string key;
    std::string value;
};

class EarlierLibrary {
public:
    // consoleFolder: a full path ending in a backslash.
    explicit EarlierLibrary(std::string consoleFolder);

    // Adds a category (key "c1", "c2", ...) and makes it the current one.
    EarlierLibrary& Category(const std::string& name);
    // Adds a title to the current category: key "t1", "t2", ... over the
    // whole library; moviedir = its name with everything but letters and
    // digits turned into "_", and a backslash; the main movie file at the
    // url's last name; the icon "icon.bmp"; candelete "1"; a date; the page
    // url "index.htm" beside the movie. sourceUrl may be empty, with the
    // movie file then named by MovieFile.
    EarlierLibrary& Title(const std::string& name, const std::string& sourceUrl);
    // Changes to the last title added:
    EarlierLibrary& With(
        const std::string& url);  // a "urltable" url, its file below the movie's folder
    EarlierLibrary& Unused(
        const std::string& relativePath);  // a file in the old folder no url names
    EarlierLibrary& Position(int position);
    EarlierLibrary& TitleKey(const std::string& key);     // the title's key name
    EarlierLibrary& UrlKey(const std::string& key);       // the last "urltable" url's key name
    EarlierLibrary& CategoryKey(const std::string& key);  // the current category's key name
    EarlierLibrary& Parameter(const std::string& name, const std::string& value);
    EarlierLibrary& MovieDir(const std::string& movieDir);
    EarlierLibrary& MovieFile(const std::string& movieFile);
    EarlierLibrary& NoIcon();
    // The title's files and icon are missing from the console folder.
    EarlierLibrary& FilesMissing();
    // A file of the user's in the console folder (path relative to it).
    EarlierLibrary& UserFile(const std::string& relativePath);
    // One of each of the earlier version's obsolete files and folders.
    EarlierLibrary& ObsoleteFiles();
    // Leaves the console folder record out.
    EarlierLibrary& NoConsoleRecord();

    const std::string& ConsoleFolder() const { return consoleFolder_; }
    const std::vector<EarlierCategory>& Categories() const { return categories_; }
    EarlierTitle& LastTitle();

    // Every registry datum, parents before children.
    std::vector<EarlierRegistryValue> RegistryValues() const;
    // Every file of the console folder, relative to it.
    std::vector<EarlierFile> ConsoleFiles() const;
    // The registry data as a Windows registry file (REGEDIT4) for regedit.
    std::string RegistryFileText() const;

    // Writes the registry data under HKEY_CURRENT_USER and the files below
    // the console folder (made when missing). False at the first failure.
    bool Write() const;
    // Writes the files below `folder` instead (a full path ending in a backslash).
    bool WriteFilesTo(const std::string& folder) const;

private:
    EarlierCategory& CurrentCategory();
    static void AddFile(EarlierTitle& title, const std::string& relativePath);

    std::string consoleFolder_;
    std::vector<EarlierCategory> categories_;
    std::vector<EarlierFile> consoleFiles_;  // user files and obsolete files
    bool consoleRecord_;
    int titleCount_;
};

// A library of `categories` categories ("Category 1" ...) of `titlesPerCategory`
// titles each ("Title 1" ... over the library), each title with its movie,
// filesPerTitle - 1 further urls and an icon.
EarlierLibrary GeneratedLibrary(const std::string& consoleFolder, int categories,
                                int titlesPerCategory, int filesPerTitle);

// The earlier library that the overlay installs run over, written into
// `folder` with its console record: two titles ("Sports: Pinball" with a
// second file, "Puzzles: Tiles"), the user's "notes.txt" and
// "saves\game1.sav", the obsolete files, and the new version's "SaveApp.exe",
// which the setup program has put into the folder already.
bool WriteOverlayLibrary(const std::string& folder);

// The record the new version's install writes: the library folder as the
// value of "Software\Orvenna\ludoboxdirectory". False when it cannot be written.
bool RecordLibraryFolder(const std::string& folder);

// Opens, or opens and creates, the key at the path below `parent`, one name
// at a time: the platform's ANSI registry calls take no more than 260
// characters of path at once, and a catalogue's paths can be longer. Null on
// failure; the caller closes the key.
HKEY__* OpenRegistryPath(HKEY__* parent, const std::string& path);
HKEY__* CreateRegistryPath(HKEY__* parent, const std::string& path);

// Writes the bytes to the file (binary), making its missing parent folders.
bool WriteFileMakingFolders(const std::string& path, const std::string& bytes);
