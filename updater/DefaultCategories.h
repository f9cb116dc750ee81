// The seven default categories of the library, and the trim that removes the
// folders of those the earlier catalogue did not list.
#pragma once

#include <cstdio>

class TMap;
class TString;
class TUpdateJournal;

const int kDefaultCategoryCount = 7;

// "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports".
extern const char* const kDefaultCategories[kDefaultCategoryCount];

// Sets the lower-case form of every default category name in the map, each
// with the value 0.
void AddDefaultCategories(TMap& names);

// A folder name as the file system compares names: lower case, without the
// trailing dots and spaces that Windows drops from a name.
TString FolderNameKey(const TString& folderName);

// Chooses what the trim removes: when at least one default category was
// listed (fewer than seven names are left in `remaining`), every remaining
// name whose folder the update pass filed no title into is set in `trimmed`.
void ChooseTrimmedCategories(TMap& remaining, const TUpdateJournal& journal, TMap& trimmed);

// Removes the folder libraryFolder + "content\" + name of every name, in map
// order, each announced with "Removing default category: %s\n". Only folders
// are removed; the registry is not touched.
void RemoveDefaultCategories(std::FILE* log, const TString& libraryFolder, TMap& names);
