#include "updater/UpdateJournal.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/PtrGroup.h"
#include "core/Vocabulary.h"
#include "updater/DefaultCategories.h"
#include "updater/JournalRecord.h"
#include "updater/UpdateMovieAction.h"

namespace {

// In the library folder itself, so that the staging folder can go before it
// does. The name is shorter than "staging\A\metadata.txt": any library
// folder deep enough for one title with a one-letter name to be built has
// room for the journal. No title, category or file of the library's own
// carries a "$".
const char kJournalName[] = "Update$journal.txt";
const char kMissingFile[] = "-";
// An order file that was there but could not be read: it is left alone.
const char kUnreadableFile[] = "?";

// Every record type with its number of fields. A record of another type, or
// with another number of fields, ends the journal there.
struct TRecordShape {
    const char* type;
    int fields;
};
const TRecordShape kRecordShapes[] = {
    {"console", 1}, {"begin", 3},          {"filing", 4}, {"discard", 4},
    {"done", 6},    {"kept", 1},           {"order", 2},  {"titles-done", 1},
    {"trim", 1},    {"positions-done", 0}, {"rescue", 1}, {"finished", 0},
};

bool HasKnownShape(const TPtrGroup<TString>& parts) {
    if (parts.Count() == 0)
        return false;
    for (const TRecordShape& shape : kRecordShapes) {
        if (*parts.At(0) == shape.type)
            return parts.Count() == shape.fields + 1;
    }
    return false;
}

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

// One folder name: not empty, no separator, drive or stream, not made only
// of dots and spaces.
bool IsOneFolderName(const TString& name) {
    return name.IsValid() && name.Length() > 0 && name.Find("\\", 0) < 0 && name.Find("/", 0) < 0 &&
           name.Find(":", 0) < 0 && !IsDotsOnlyName(name.CStr(), name.Length());
}

// A path relative to the earlier media folder that stays below it; empty is
// the media folder itself.
bool IsMediaRelativePath(const TString& path) {
    return path.IsValid() && (path.Length() == 0 || IsContainedRelativePath(path));
}

// A title's old folder, unless the title took nothing from the media folder
// ("outside"): then it is never used to delete anything.
bool IsSafeMovieDir(const TString& use, const TString& movieDir) {
    return use == "outside" || IsMediaRelativePath(movieDir);
}

bool HasSafeFields(const TPtrGroup<TString>& parts) {
    if (IsType(parts, "filing"))
        return IsOneFolderName(Field(parts, 2)) && IsSafeMovieDir(Field(parts, 3), Field(parts, 4));
    if (IsType(parts, "discard"))
        return IsSafeMovieDir(Field(parts, 3), Field(parts, 4));
    if (IsType(parts, "done")) {
        return IsOneFolderName(Field(parts, 3)) && IsOneFolderName(Field(parts, 4)) &&
               IsSafeMovieDir(Field(parts, 5), Field(parts, 6));
    }
    if (IsType(parts, "kept"))
        return IsMediaRelativePath(Field(parts, 1));
    if (IsType(parts, "order"))
        return IsOneFolderName(Field(parts, 1));
    if (IsType(parts, "trim"))
        return IsOneFolderName(Field(parts, 1));
    return true;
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

// What a look over the journal's bytes found.
struct TUpdateJournal::TScan {
    int wholeEnd = 0;  // the end of the last whole record
    int records = 0;
    bool finished = false;
    bool rescueBegun = false;
    bool safeFields = true;
    TString console;  // the first record's folder
};

TJournalStart TUpdateJournal::Start(const TString& libraryFolder, const TString& stagingFolder,
                                    const TString& consoleFolder) {
    stagingFolder_ = stagingFolder;
    path_ = libraryFolder + kJournalName;
    consoleFolder_ = consoleFolder;
    int length = 0;
    char* bytes = ReadWholeFileBytes(path_.CStr(), length);
    TScan scan;
    if (bytes != nullptr)
        Scan(bytes, length, scan);
    TJournalStart start = TJournalStart::Fresh;
    if (scan.finished) {
        start = FinishEarlierRun();
    } else if (scan.records > 0 && IsTrusted(scan, libraryFolder, consoleFolder)) {
        start = Resume(bytes, length, scan);
    }
    delete[] bytes;
    return start == TJournalStart::Fresh ? StartNew(consoleFolder) : start;
}

// Goes through the whole records, up to the first that is torn, garbled or of
// no known shape, or the one that marks the journal finished.
void TUpdateJournal::Scan(const char* bytes, int length, TScan& scan) {
    for (int i = 0; i < length && !scan.finished; ++i) {
        if (bytes[i] != '\n')
            continue;
        TPtrGroup<TString> parts;
        if (!ParseJournalRecord(bytes + scan.wholeEnd, i - scan.wholeEnd, parts) ||
            !HasKnownShape(parts) || (scan.records == 0) != IsType(parts, "console")) {
            return;
        }
        if (scan.records == 0)
            scan.console = Field(parts, 1);
        scan.finished = IsType(parts, "finished");
        scan.rescueBegun = scan.rescueBegun || IsType(parts, "rescue");
        scan.safeFields = scan.safeFields && HasSafeFields(parts);
        ++scan.records;
        scan.wholeEnd = i + 1;
    }
}

// The run the journal belongs to completed, and was stopped before it removed
// the journal: that is all there is left to do.
TJournalStart TUpdateJournal::FinishEarlierRun() {
    RemoveEmptyFolder(stagingFolder_.CStr());
    return RemoveFile(path_.CStr()) ? TJournalStart::FinishedEarlier : TJournalStart::Fresh;
}

// Replays the whole records and goes on after them; the file is cut back to
// them first, so that the next record starts where they end.
TJournalStart TUpdateJournal::Resume(const char* bytes, int length, const TScan& scan) {
    if (scan.wholeEnd < length && !TruncateFile(path_.CStr(), scan.wholeEnd))
        return TJournalStart::Unavailable;
    int lineStart = 0;
    for (int i = 0; i < scan.wholeEnd; ++i) {
        if (bytes[i] != '\n')
            continue;
        TPtrGroup<TString> parts;
        if (ParseJournalRecord(bytes + lineStart, i - lineStart, parts))
            Apply(parts);
        lineStart = i + 1;
    }
    file_ = OpenForAppend(path_.CStr());
    resumed_ = true;
    return file_ != nullptr ? TJournalStart::Resumed : TJournalStart::Unavailable;
}

// A new journal, over whatever was there.
TJournalStart TUpdateJournal::StartNew(const TString& consoleFolder) {
    file_ = OpenNewForAppend(path_.CStr());
    if (file_ == nullptr)
        return TJournalStart::Unavailable;
    const TString fields[] = {consoleFolder};
    Append("console", fields, 1);
    CommitToDisk(file_);
    return TJournalStart::Fresh;
}

// A journal is gone by only when every folder it names lies where this run
// works: its console folder is this run's (or, once the rescue began, which
// records the library folder in its place, this run's console folder is the
// library folder), every name is one folder name, and every relative path
// stays below the earlier media folder.
bool TUpdateJournal::IsTrusted(const TScan& scan, const TString& libraryFolder,
                               const TString& consoleFolder) const {
    if (!scan.safeFields)
        return false;
    if (IsSameFolder(scan.console.CStr(), consoleFolder.CStr()))
        return true;
    return scan.rescueBegun && IsSameFolder(consoleFolder.CStr(), libraryFolder.CStr());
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
    TString hex(PathExists(path.CStr()) ? kUnreadableFile : kMissingFile);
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
        if (order.hexBytes == kUnreadableFile)
            continue;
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
    // The rescue deletes the catalogue: from here on, what the records say
    // cannot be found again in the registry.
    CommitToDisk(file_);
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

void TUpdateJournal::MarkFinished() {
    Append("finished", nullptr, 0);
    CommitToDisk(file_);
}

void TUpdateJournal::Finish() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    RemoveEmptyFolder(stagingFolder_.CStr());
    RemoveFile(path_.CStr());
}
