#include "updater/DefaultCategories.h"

#include "core/Files.h"
#include "core/Map.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "updater/UpdateJournal.h"

const char* const kDefaultCategories[kDefaultCategoryCount] = {
    "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports",
};

namespace {

bool IsDroppedAtEnd(char c) {
    return c == '.' || c == ' ';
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

void ChooseTrimmedCategories(TMap& remaining, const TUpdateJournal& journal, TMap& trimmed) {
    if (remaining.Count() >= kDefaultCategoryCount)
        return;
    TString name;
    void* value = nullptr;
    remaining.First();
    while (remaining.Next(name, value)) {
        if (!journal.WasFiledInto(name))
            trimmed.Set(name.CStr(), nullptr);
    }
}

void RemoveDefaultCategories(std::FILE* log, const TString& libraryFolder, TMap& names) {
    const TString contentParent = libraryFolder + Word(Vocab::content);
    TString name;
    void* value = nullptr;
    names.First();
    while (names.Next(name, value)) {
        std::fprintf(log, "Removing default category: %s\n", name.CStr());
        DeleteFolder(contentParent.CStr(), name.CStr());
    }
}
