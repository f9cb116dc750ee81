/*
 * Copies the names out of ListFolderEntries, keeping its order and dropping plain files when
 * foldersOnly is set.
 */
#include "tests/wine/support/FolderListing.h"

#include "hosts/common/FolderEntries.h"

std::vector<std::string> NamesInFolder(const std::string& folder, bool foldersOnly) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : ListFolderEntries(folder)) {
        if (entry.isFolder || !foldersOnly)
            names.push_back(entry.name);
    }
    return names;
}
