#include "updater/DefaultCategories.h"

#include "core/Files.h"
#include "core/Map.h"
#include "core/String.h"
#include "core/Vocabulary.h"

const char* const kDefaultCategories[kDefaultCategoryCount] = {
    "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports",
};

namespace {

bool IsDroppedAtEnd(char c) {
    return c == '.' || c == ' ';
}

bool WasFiledInto(const TMap& filedFolders, const TString& name) {
    void* value = nullptr;
    return filedFolders.Lookup(FolderNameKey(name).CStr(), value);
}

}  // namespace

void AddDefaultCategories(TMap& names) {
    for (const char* name : kDefaultCategories)
        names.Set(LowerCaseString(name).CStr(), nullptr);
}

TString FolderNameKey(const TString& folderName) {
    int end = folderName.Length();
    while (end > 0 && IsDroppedAtEnd(folderName.CharAt(end - 1)))
        --end;
    return LowerCaseString(folderName.Substring(0, end).CStr());
}

void TrimDefaultCategories(std::FILE* log, const TString& libraryFolder, TMap& remaining,
                           const TMap& filedFolders) {
    if (remaining.Count() >= kDefaultCategoryCount)
        return;
    const TString contentParent = libraryFolder + Word(Vocab::content);
    TString name;
    void* value = nullptr;
    remaining.First();
    while (remaining.Next(name, value)) {
        if (WasFiledInto(filedFolders, name))
            continue;
        std::fprintf(log, "Removing default category: %s\n", name.CStr());
        DeleteFolder(contentParent.CStr(), name.CStr());
    }
}
