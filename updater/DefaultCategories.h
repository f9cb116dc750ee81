// The seven default categories of the library, and the trim that removes the
// folders of those the earlier catalogue did not list.
#pragma once

#include <cstdio>

class TMap;
class TString;

const int kDefaultCategoryCount = 7;

// "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports".
extern const char* const kDefaultCategories[kDefaultCategoryCount];

// Sets the lower-case form of every default category name in the map, each
// with the value 0.
void AddDefaultCategories(TMap& names);

// A folder name as the file system compares names: lower case, without the
// trailing dots and spaces that Windows drops from a name.
TString FolderNameKey(const TString& folderName);

// When at least one default category was listed (fewer than seven names are
// left in `remaining`), removes the folder libraryFolder + "content\" + name
// of every remaining name, in map order, each announced with "Removing
// default category: %s\n". A folder whose FolderNameKey is a key of
// `filedFolders` (a folder the update pass filed titles into) is never
// removed. Only folders are removed; the registry is not touched.
void TrimDefaultCategories(std::FILE* log, const TString& libraryFolder, TMap& remaining,
                           const TMap& filedFolders);
