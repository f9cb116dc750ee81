#include "updater/UpdateJournal.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/PtrGroup.h"
#include "core/Vocabulary.h"
#include "updater/DefaultCategories.h"
#include "updater/JournalRecord.h"
#include "updater/UpdateMovieAction.h"

namespace {

// "$" never ends up in a title's staging name, so no title can collide with
// the journal.
const char kJournalName[] = "UpdateLudobox$journal.txt";
const char kMissingFile[] = "-";

struct TOrderFile {
    TString folderName;
    TString hexBytes;  // or "-" for a file that was not there
};

void DeleteTitle(void* value) {
    delete static_cast<TJournalTitle*>(value);
}

void DeleteOrderFile(void* value) {
    delete static_cast<TOrderFile*>(value);
}

TString IndexKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "%08d", index);
    return TString(key);
}

// Field i of a record (0 is the type); the empty text past the end.
TString Field(const TPtrGroup<TString>& parts, int i) {
    const TString* field = parts.At(i);
    return field != nullptr ? *field : TString();
}

bool IsType(const TPtrGroup<TString>& parts, const char* type) {
    return parts.Count() > 0 && *parts.At(0) == type;
}

const char* UseWord(TMediaUse use) {
    switch (use) {
        case TMediaUse::Taken:
            return "taken";
        case TMediaUse::Untouched:
            return "untouched";
        case TMediaUse::Outside:
            break;
    }
    return "outside";
}

TMediaUse UseOf(const TString& word) {
    if (word == "taken")
        return TMediaUse::Taken;
    if (word == "untouched")
        return TMediaUse::Untouched;
    return TMediaUse::Outside;
}

}  // namespace

TUpdateJournal::TUpdateJournal()
    : file_(nullptr),
      resumed_(false),
      phase_(TUpdatePhase::Titles),
      titles_(DeleteTitle),
      orderFiles_(DeleteOrderFile),
      filedComplete_(true),
      anyFailure_(false) {}

TUpdateJournal::~TUpdateJournal() {
    if (file_ != nullptr)
        std::fclose(file_);
}

void TUpdateJournal::Start(const TString& stagingFolder, const TString& consoleFolder) {
    stagingFolder_ = stagingFolder;
    path_ = stagingFolder + kJournalName;
    consoleFolder_ = consoleFolder;
    if (Load()) {
        resumed_ = true;
        file_ = OpenForAppend(path_.CStr());
        return;
    }
    // Nothing usable: a journal torn before its first record holds nothing
    // that was done.
    MakePath(stagingFolder.CStr());
    if (PathExists(path_.CStr()))
        RemoveFile(path_.CStr());
    file_ = OpenForAppend(path_.CStr());
    const TString fields[] = {consoleFolder};
    Append("console", fields, 1);
}

// Replays the journal's complete lines; false when there is none, or it does
// not begin with the console folder record.
bool TUpdateJournal::Load() {
    int length = 0;
    char* bytes = ReadWholeFileBytes(path_.CStr(), length);
    if (bytes == nullptr)
        return false;
    bool started = false;
    int lineStart = 0;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] != '\n')
            continue;
        TPtrGroup<TString> parts;
        if (ParseJournalRecord(bytes + lineStart, i - lineStart, parts)) {
            started = started || IsType(parts, "console");
            if (started)
                Apply(parts);
        }
        lineStart = i + 1;
    }
    const bool torn = lineStart < length;
    delete[] bytes;
    if (started && torn) {
        // A record cut short by the interruption: the next one starts on a
        // line of its own.
        std::FILE* file = OpenForAppend(path_.CStr());
        AppendAndFlush(file, "\n");
        if (file != nullptr)
            std::fclose(file);
    }
    return started;
}

void TUpdateJournal::Append(const char* type, const TString* fields, int fieldCount) {
    TString line;
    if (file_ != nullptr && FormatJournalRecord(type, fields, fieldCount, line))
        AppendAndFlush(file_, line.CStr());
    TPtrGroup<TString> parts;
    parts.Add(type);
    for (int i = 0; i < fieldCount; ++i)
        parts.Add(fields[i].CStr());
    if (parts.Count() == fieldCount + 1)
        Apply(parts);
}

void TUpdateJournal::Apply(const TPtrGroup<TString>& parts) {
    if (IsType(parts, "console")) {
        consoleFolder_ = Field(parts, 1);
    } else if (IsType(parts, "begin") || IsType(parts, "filing") || IsType(parts, "discard")) {
        ApplyTitle(parts);
    } else if (IsType(parts, "done")) {
        ApplyEndTitle(parts);
    } else if (IsType(parts, "kept")) {
        anyFailure_ = true;
        consumed_.NoteKept(Field(parts, 1));
    } else if (IsType(parts, "titles-done")) {
        phase_ = TUpdatePhase::Positions;
        if (Field(parts, 1) == "1")
            consumed_.NoteEverythingMigrated();
    } else if (IsType(parts, "order")) {
        const TString key = FolderNameKey(Field(parts, 1));
        void* value = nullptr;
        if (orderFiles_.Lookup(key.CStr(), value) || AllocationRefused())
            return;
        TOrderFile* order = new (std::nothrow) TOrderFile{Field(parts, 1), Field(parts, 2)};
        if (order != nullptr)
            orderFiles_.Set(key.CStr(), order);
    } else if (IsType(parts, "trim")) {
        trimNames_.Set(Field(parts, 1).CStr(), nullptr);
    } else if (IsType(parts, "positions-done")) {
        phase_ = TUpdatePhase::Trim;
    } else if (IsType(parts, "rescue")) {
        phase_ = TUpdatePhase::Rescue;
        if (Field(parts, 1) == "1")
            consumed_.KeepAll();
    }
}

TJournalTitle* TUpdateJournal::TitleEntry(int index) {
    const TString key = IndexKey(index);
    void* value = nullptr;
    if (titles_.Lookup(key.CStr(), value))
        return static_cast<TJournalTitle*>(value);
    if (AllocationRefused())
        return nullptr;
    TJournalTitle* title = new (std::nothrow) TJournalTitle;
    if (title == nullptr)
        return nullptr;
    titles_.Set(key.CStr(), title);
    if (titles_.Get(key.CStr()) != title) {
        delete title;
        return nullptr;
    }
    return title;
}

void TUpdateJournal::ApplyTitle(const TPtrGroup<TString>& parts) {
    TJournalTitle* title = TitleEntry(std::atoi(Field(parts, 1).CStr()));
    if (title == nullptr)
        return;
    if (IsType(parts, "begin")) {
        title->state = TJournalTitle::Begun;
        title->keyName = Field(parts, 2);
        title->holdsEarlierFiles = Field(parts, 3) == "1";
        return;
    }
    title->state = IsType(parts, "filing") ? TJournalTitle::Filing : TJournalTitle::Discarding;
    title->filingName = Field(parts, 2);
    title->use = UseOf(Field(parts, 3));
    title->movieDir = Field(parts, 4);
}

void TUpdateJournal::ApplyEndTitle(const TPtrGroup<TString>& parts) {
    const bool ok = Field(parts, 2) == "1";
    const TString categoryName = Field(parts, 3);
    const TMediaUse use = UseOf(Field(parts, 5));
    const TString movieDir = Field(parts, 6);
    if (!ok)
        anyFailure_ = true;
    NoteFiledFolder(categoryName);
    if (use == TMediaUse::Taken) {
        consumed_.NoteTaken(movieDir);
    } else if (use == TMediaUse::Untouched) {
        consumed_.NoteUntouched(movieDir);
    }
    TJournalTitle* title = TitleEntry(std::atoi(Field(parts, 1).CStr()));
    if (title == nullptr)
        return;
    title->state = TJournalTitle::Done;
    title->ok = ok;
    title->categoryName = categoryName;
    title->titleName = Field(parts, 4);
    title->use = use;
    title->movieDir = movieDir;
}

void TUpdateJournal::NoteFiledFolder(const TString& categoryName) {
    const TString key = FolderNameKey(categoryName);
    filedFolders_.Set(key.CStr(), nullptr);
    void* value = nullptr;
    if (!key.IsValid() || !filedFolders_.Lookup(key.CStr(), value))
        filedComplete_ = false;
}

const TJournalTitle* TUpdateJournal::Title(int index) const {
    void* value = nullptr;
    if (!titles_.Lookup(IndexKey(index).CStr(), value))
        return nullptr;
    return static_cast<const TJournalTitle*>(value);
}

void TUpdateJournal::BeginTitle(int index, const TString& keyName, bool holdsEarlierFiles) {
    const TString fields[] = {TString(index), keyName, TString(holdsEarlierFiles ? "1" : "0")};
    Append("begin", fields, 3);
}

void TUpdateJournal::FileTitle(int index, const TString& filingName, TMediaUse use,
                               const TString& movieDir) {
    const TString fields[] = {TString(index), filingName, TString(UseWord(use)), movieDir};
    Append("filing", fields, 4);
}

void TUpdateJournal::DiscardTitle(int index, TMediaUse use, const TString& movieDir) {
    const TString fields[] = {TString(index), TString(), TString(UseWord(use)), movieDir};
    Append("discard", fields, 4);
}

void TUpdateJournal::EndTitle(int index, bool ok, const TString& categoryName,
                              const TString& titleName, TMediaUse use, const TString& movieDir) {
    const TString fields[] = {TString(index), TString(ok ? "1" : "0"), categoryName,
                              titleName,      TString(UseWord(use)),   movieDir};
    Append("done", fields, 6);
}

void TUpdateJournal::KeepFile(const TString& relativePath) {
    const TString fields[] = {relativePath};
    Append("kept", fields, 1);
}

void TUpdateJournal::EndTitles(bool walkedAll) {
    const TString fields[] = {TString(walkedAll && !anyFailure_ ? "1" : "0")};
    Append("titles-done", fields, 1);
}

void TUpdateJournal::SaveOrderFile(const TString& categoryFolderName, const TString& path) {
    void* value = nullptr;
    if (orderFiles_.Lookup(FolderNameKey(categoryFolderName).CStr(), value))
        return;
    int length = 0;
    char* bytes = ReadWholeFileBytes(path.CStr(), length);
    TString hex(kMissingFile);
    if (bytes != nullptr) {
        const bool kept = HexText(bytes, length, hex);
        delete[] bytes;
        if (!kept)
            return;
    }
    const TString fields[] = {categoryFolderName, hex};
    Append("order", fields, 2);
}

void TUpdateJournal::RestoreOrderFiles(const TString& contentFolder) {
    TString key;
    void* value = nullptr;
    orderFiles_.First();
    while (orderFiles_.Next(key, value)) {
        const TOrderFile& order = *static_cast<const TOrderFile*>(value);
        const TString path = contentFolder + order.folderName + '\\' + Word(Vocab::metadata_txt);
        if (order.hexBytes == kMissingFile) {
            if (PathExists(path.CStr()))
                RemoveFile(path.CStr());
            continue;
        }
        TString bytes;
        if (HexBytes(order.hexBytes, bytes))
            WriteWholeFile(path.CStr(), bytes.CStr(), bytes.Length());
    }
}

void TUpdateJournal::EndPositions(TMap& names) {
    TString name;
    void* value = nullptr;
    names.First();
    while (names.Next(name, value)) {
        const TString fields[] = {name};
        Append("trim", fields, 1);
    }
    Append("positions-done", nullptr, 0);
}

void TUpdateJournal::BeginRescue(bool mediaInUse) {
    const TString fields[] = {TString(mediaInUse ? "1" : "0")};
    Append("rescue", fields, 1);
}

void TUpdateJournal::WriteTitleLines(std::FILE* log) {
    TString key;
    void* value = nullptr;
    titles_.First();
    while (titles_.Next(key, value)) {
        const TJournalTitle& title = *static_cast<const TJournalTitle*>(value);
        if (title.state == TJournalTitle::Done)
            WriteTitleLogLine(log, title.ok, title.categoryName, title.titleName);
    }
}

bool TUpdateJournal::WasFiledInto(const TString& categoryFolderName) const {
    void* value = nullptr;
    return filedFolders_.Lookup(FolderNameKey(categoryFolderName).CStr(), value);
}

void TUpdateJournal::Finish() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    RemoveFile(path_.CStr());
    RemoveEmptyFolder(stagingFolder_.CStr());
}
