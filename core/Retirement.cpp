#include "core/Retirement.h"

#include <cctype>
#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/Names.h"
#include "core/String.h"
#include "core/Vocabulary.h"

const char* const kObsoleteFiles[kObsoleteFileCount] = {
    "Content Registry",
    "Prefwright.dll",
    "INSTALL.LOG",
    "ContentSummary.txt",
    "Content/Zylmedia/",
    "Download/",
    "Support/Zylmedia/Mac_Stub.qmv",
    "Support/Zylmedia/Splash.qmc",
    "Support/Zylmedia/Win_Stub.qmv",
};

// Points into the list above by position, so a change in the order of its entries must change this
// index too.
const char* const kObsoleteMediaFolder = kObsoleteFiles[4];

const char* const kDefaultCategories[kDefaultCategoryCount] = {
    "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports",
};

namespace {

// The text in the form the media notes are kept in: lower case, "/" as "\".
// False when it does not fit the buffer.
bool Normalize(char* buffer, const char* text) {
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(kPathBufferSize))
        return false;
    // The loop runs one step past the last character to copy the closing zero, for which the
    // length check above leaves room.
    for (size_t i = 0; i <= length; ++i) {
        const char c = text[i] == '/' ? '\\' : text[i];
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}

// Whether the first `end` bytes of the path end a component: at the start, at
// the end, right before a separator or right after one.
bool IsComponentEnd(const char* path, size_t end, size_t length) {
    // Both sides of a separator count, so a folder is found whether it was noted with a closing
    // backslash or without. In "games\pinball\x" the ends are 0, 5, 6, 13, 14 and 15. Testing for
    // 0 first keeps path[end - 1] inside the buffer.
    return end == 0 || end == length || path[end] == '\\' || path[end - 1] == '\\';
}

bool HasKey(const TMap& map, const char* key) {
    void* value = nullptr;
    return map.Lookup(key, value);
}

}  // namespace

bool MayRetireEntry(TIdentity libraryInsideEntry) {
    return libraryInsideEntry == TIdentity::Different;
}

TUserFileStep UserFileStep(bool targetExists, bool targetIsFolder, TIdentity sameFile) {
    if (!targetExists)
        return TUserFileStep::Move;
    // A folder of that name is no copy, and a file that is its own target
    // (one file reached two ways) is already where it belongs.
    if (targetIsFolder || sameFile != TIdentity::Different)
        return TUserFileStep::Stay;
    return TUserFileStep::DeleteSource;
}

bool MayDiscardFromRemains(const char* relativePath) {
    return relativePath != nullptr && Word(Vocab::metadata_txt) == TString(relativePath);
}

void AddDefaultCategories(TMap& names) {
    for (const char* name : kDefaultCategories)
        names.Set(LowerCaseString(name).CStr(), nullptr);
}

TRetirement::TRetirement()
    : catalogueRetired_(false),
      keepAllMedia_(false),
      mediaNotesComplete_(true),
      filedNotesComplete_(true) {}

void TRetirement::NoteTaken(const TString& movieDir) {
    Note(taken_, movieDir);
}

void TRetirement::NoteUntouched(const TString& movieDir) {
    Note(untouched_, movieDir);
}

void TRetirement::NoteStaying(const TString& movieDir) {
    Note(staying_, movieDir);
}

void TRetirement::NoteEmptiedFolder(const TString& relativeFolder) {
    const TString key = LowerCaseString(relativeFolder.CStr());
    void* unused = nullptr;
    if (!key.IsValid() || emptiedKeys_.Lookup(key.CStr(), unused))
        return;
    // A folder that cannot be noted is only read by the rescue's walk.
    emptiedKeys_.Set(key.CStr(), nullptr);
    // The list keeps the spelling of the first note, while the lower-case key catches repeats.
    emptied_.Add(relativeFolder.CStr());
}

void TRetirement::NoteCatalogueRetired() {
    catalogueRetired_ = true;
}

void TRetirement::KeepAllMedia() {
    keepAllMedia_ = true;
}

void TRetirement::ForgetRound() {
    staying_.Clear();
    catalogueRetired_ = false;
    keepAllMedia_ = false;
}

void TRetirement::Note(TMap& folders, const TString& movieDir) {
    char key[kPathBufferSize];
    if (!movieDir.IsValid() || !Normalize(key, movieDir.CStr())) {
        mediaNotesComplete_ = false;
        return;
    }
    folders.Set(key, nullptr);
    // The lookup shows whether the note was really stored; a missing "untouched" note would
    // otherwise let files go that must stay.
    if (!HasKey(folders, key))
        mediaNotesComplete_ = false;
}

void TRetirement::NoteFiledInto(const TString& categoryFolderName) {
    const TString key = FolderNameKey(categoryFolderName);
    filedInto_.Set(key.CStr(), nullptr);
    if (!key.IsValid() || !HasKey(filedInto_, key.CStr()))
        filedNotesComplete_ = false;
}

bool TRetirement::MayDeleteMedia(const char* relativePath) const {
    char path[kPathBufferSize];
    if (!mediaNotesComplete_ || keepAllMedia_ || relativePath == nullptr ||
        !Normalize(path, relativePath))
        return false;
    bool taken = false;
    bool untouched = false;
    const size_t length = std::strlen(path);
    for (size_t end = 0; end <= length; ++end) {
        // Whole components only: "games\pin" is no folder of "games\pinball\".
        if (!IsComponentEnd(path, end, length))
            continue;
        const char kept = path[end];
        path[end] = '\0';
        if (HasKey(staying_, path))
            return false;
        untouched = untouched || HasKey(untouched_, path);
        taken = taken || HasKey(taken_, path);
        path[end] = kept;
    }
    return catalogueRetired_ || (taken && !untouched);
}

bool TRetirement::WasFiledInto(const TString& categoryFolderName) const {
    return HasKey(filedInto_, FolderNameKey(categoryFolderName).CStr());
}

bool TRetirement::IsMediaFolderInUse(bool overlay) const {
    if (!overlay)
        return false;
    return WasFiledInto(Word(Vocab::zylmedia)) || !filedNotesComplete_;
}

void TRetirement::ChooseTrimmedCategories(TMap& remaining, TMap& trimmed) const {
    if (!filedNotesComplete_ || remaining.Count() >= kDefaultCategoryCount)
        return;
    TString name;
    void* value = nullptr;
    remaining.First();
    while (remaining.Next(name, value)) {
        // With one default category listed, six names remain; if a title was filed into one of
        // those, five are trimmed.
        if (!WasFiledInto(name))
            trimmed.Set(name.CStr(), nullptr);
    }
}
