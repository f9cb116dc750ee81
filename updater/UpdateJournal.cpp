#include "updater/UpdateJournal.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/PtrGroup.h"
#include "core/Vocabulary.h"
#include "updater/JournalRecord.h"

namespace {

// In the library folder itself, so that the staging folder can go before it
// does. The name is shorter than "staging\A\metadata.txt": any library
// folder deep enough for one title with a one-letter name to be built has
// room for the journal. No title, category or file of the library's own
// carries a "$".
const char kJournalName[] = "Update$journal.txt";

}  // namespace

// Fixed width, so that the keys' byte order is the walk order.
TString TUpdateJournal::IndexKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "%08d", index);
    return TString(key);
}

namespace {

// Field i of a record (0 is the type); the empty text past the end.
TString Field(const TPtrGroup<TString>& parts, int i) {
    const TString* field = parts.At(i);
    return field != nullptr ? *field : TString();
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

bool HasSafeFields(TJournalRecordType record, const TPtrGroup<TString>& parts) {
    switch (record) {
        case TJournalRecordType::Filing:
            return IsOneFolderName(Field(parts, 2)) &&
                   IsSafeMovieDir(Field(parts, 3), Field(parts, 4));
        case TJournalRecordType::Discard:
            return IsSafeMovieDir(Field(parts, 3), Field(parts, 4));
        case TJournalRecordType::Done:
            return IsOneFolderName(Field(parts, 3)) && IsOneFolderName(Field(parts, 4)) &&
                   IsSafeMovieDir(Field(parts, 5), Field(parts, 6));
        case TJournalRecordType::Kept:
            return IsMediaRelativePath(Field(parts, 1));
        case TJournalRecordType::Order:
        case TJournalRecordType::Trim:
            return IsOneFolderName(Field(parts, 1));
        default:
            return true;
    }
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
    : file_(nullptr), resumed_(false), phase_(TUpdatePhase::Titles), anyFailure_(false) {}

TUpdateJournal::~TUpdateJournal() {
    if (file_ != nullptr)
        CloseFile(file_);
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

TJournalStart TUpdateJournal::Start(const TUpdateContext& context) {
    const TString& libraryFolder = context.libraryFolder;
    const TString& consoleFolder = context.consoleFolder;
    stagingFolder_ = context.stagingFolder;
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
    } else if (scan.records > 0 && IsTrusted(scan, context)) {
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
        if (!ParseJournalRecord(bytes + scan.wholeEnd, i - scan.wholeEnd, parts))
            return;
        const TJournalRecordType record = RecordTypeOf(parts);
        if (record == TJournalRecordType::Unknown ||
            (scan.records == 0) != (record == TJournalRecordType::Console))
            return;
        if (scan.records == 0)
            scan.console = Field(parts, 1);
        scan.finished = record == TJournalRecordType::Finished;
        scan.rescueBegun = scan.rescueBegun || record == TJournalRecordType::Rescue;
        scan.safeFields = scan.safeFields && HasSafeFields(record, parts);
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
            Apply(RecordTypeOf(parts), parts);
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
    Append(TJournalRecordType::Console, fields, 1);
    CommitToDisk(file_);
    return TJournalStart::Fresh;
}

// A journal is gone by only when every folder it names lies where this run
// works: its console folder is this run's (or, once the rescue began, which
// records the library folder in its place, this run's console folder is the
// library folder), every name is one folder name, and every relative path
// stays below the earlier media folder.
bool TUpdateJournal::IsTrusted(const TScan& scan, const TUpdateContext& context) const {
    if (!scan.safeFields)
        return false;
    if (IsSameFolder(scan.console.CStr(), context.consoleFolder.CStr()))
        return true;
    return scan.rescueBegun && context.overlay;
}

void TUpdateJournal::Append(TJournalRecordType record, const TString* fields, int fieldCount) {
    const char* type = RecordWord(record);
    TString line;
    if (file_ != nullptr && FormatJournalRecord(type, fields, fieldCount, line) &&
        !AppendAndFlush(file_, line.CStr())) {
        StopUnwritten();
    }
    TPtrGroup<TString> parts;
    parts.Add(type);
    for (int i = 0; i < fieldCount; ++i)
        parts.Add(fields[i].CStr());
    if (parts.Count() == fieldCount + 1)
        Apply(record, parts);
}

void TUpdateJournal::Apply(TJournalRecordType record, const TPtrGroup<TString>& parts) {
    switch (record) {
        case TJournalRecordType::Console:
            consoleFolder_ = Field(parts, 1);
            break;
        case TJournalRecordType::Begin:
            ApplyBeginTitle(parts);
            break;
        case TJournalRecordType::Filing:
        case TJournalRecordType::Discard:
            ApplyFileTitle(parts, record == TJournalRecordType::Filing);
            break;
        case TJournalRecordType::Done:
            ApplyEndTitle(parts);
            break;
        case TJournalRecordType::Kept:
            anyFailure_ = true;
            retirement_.NoteKept(Field(parts, 1));
            break;
        case TJournalRecordType::TitlesDone:
            phase_ = TUpdatePhase::Positions;
            if (Field(parts, 1) == "1")
                retirement_.NoteEverythingMigrated();
            break;
        case TJournalRecordType::Order:
            orderFiles_.FindOrAdd(FolderNameKey(Field(parts, 1)).CStr(),
                                  TSavedOrderFile{Field(parts, 1), Field(parts, 2)});
            break;
        case TJournalRecordType::Trim:
            trimNames_.Set(Field(parts, 1).CStr(), nullptr);
            break;
        case TJournalRecordType::PositionsDone:
            phase_ = TUpdatePhase::Trim;
            break;
        case TJournalRecordType::Rescue:
            phase_ = TUpdatePhase::Rescue;
            if (Field(parts, 1) == "1")
                retirement_.KeepAllMedia();
            break;
        case TJournalRecordType::Finished:
        case TJournalRecordType::Unknown:
            break;
    }
}

TJournalTitle* TUpdateJournal::TitleEntry(const TString& index) {
    return titles_.FindOrAdd(IndexKey(std::atoi(index.CStr())).CStr(), TJournalTitle());
}

void TUpdateJournal::ApplyBeginTitle(const TPtrGroup<TString>& parts) {
    TJournalTitle* title = TitleEntry(Field(parts, 1));
    if (title == nullptr)
        return;
    title->state = TJournalTitle::Begun;
    title->keyName = Field(parts, 2);
    title->holdsEarlierFiles = Field(parts, 3) == "1";
}

void TUpdateJournal::ApplyFileTitle(const TPtrGroup<TString>& parts, bool filing) {
    TJournalTitle* title = TitleEntry(Field(parts, 1));
    if (title == nullptr)
        return;
    title->state = filing ? TJournalTitle::Filing : TJournalTitle::Discarding;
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
    retirement_.NoteFiledInto(categoryName);
    if (use == TMediaUse::Taken) {
        retirement_.NoteTaken(movieDir);
    } else if (use == TMediaUse::Untouched) {
        retirement_.NoteUntouched(movieDir);
    }
    TJournalTitle* title = TitleEntry(Field(parts, 1));
    if (title == nullptr)
        return;
    title->state = TJournalTitle::Done;
    title->ok = ok;
    title->categoryName = categoryName;
    title->titleName = Field(parts, 4);
    title->use = use;
    title->movieDir = movieDir;
}

TTitlePlan TUpdateJournal::PlanFor(int index, const TString& keyName) const {
    TTitlePlan plan;
    const TJournalTitle* earlier = titles_.Find(IndexKey(index).CStr());
    // Another title than the interrupted run had here: rebuilt afresh.
    if (earlier == nullptr || earlier->keyName != keyName)
        return plan;
    plan.earlier = earlier;
    switch (earlier->state) {
        case TJournalTitle::Begun:
            plan.step = TTitlePlan::ResumeRebuild;
            break;
        case TJournalTitle::Filing:
            plan.step = TTitlePlan::FinishFiling;
            break;
        case TJournalTitle::Discarding:
            plan.step = TTitlePlan::FinishDiscarding;
            break;
        case TJournalTitle::Done:
            plan.step = TTitlePlan::AlreadyDone;
            break;
    }
    return plan;
}

void TUpdateJournal::BeginTitle(int index, const TString& keyName, bool holdsEarlierFiles) {
    const TString fields[] = {TString(index), keyName, TString(holdsEarlierFiles ? "1" : "0")};
    Append(TJournalRecordType::Begin, fields, 3);
}

void TUpdateJournal::FileTitle(int index, const TString& filingName, TMediaUse use,
                               const TString& movieDir) {
    const TString fields[] = {TString(index), filingName, TString(UseWord(use)), movieDir};
    Append(TJournalRecordType::Filing, fields, 4);
}

void TUpdateJournal::DiscardTitle(int index, TMediaUse use, const TString& movieDir) {
    const TString fields[] = {TString(index), TString(), TString(UseWord(use)), movieDir};
    Append(TJournalRecordType::Discard, fields, 4);
}

void TUpdateJournal::EndTitle(int index, bool ok, const TString& categoryName,
                              const TString& titleName, TMediaUse use, const TString& movieDir) {
    const TString fields[] = {TString(index), TString(ok ? "1" : "0"), categoryName,
                              titleName,      TString(UseWord(use)),   movieDir};
    Append(TJournalRecordType::Done, fields, 6);
}

void TUpdateJournal::KeepFile(const TString& relativePath) {
    const TString fields[] = {relativePath};
    Append(TJournalRecordType::Kept, fields, 1);
}

void TUpdateJournal::EndTitles(bool walkedAll) {
    const TString fields[] = {TString(walkedAll && !anyFailure_ ? "1" : "0")};
    Append(TJournalRecordType::TitlesDone, fields, 1);
}

bool TUpdateJournal::HasOrderFile(const TString& categoryFolderName) const {
    return orderFiles_.Find(FolderNameKey(categoryFolderName).CStr()) != nullptr;
}

void TUpdateJournal::RecordOrderFile(const TString& categoryFolderName, const TString& saved) {
    if (HasOrderFile(categoryFolderName))
        return;
    const TString fields[] = {categoryFolderName, saved};
    Append(TJournalRecordType::Order, fields, 2);
}

void TUpdateJournal::EndPositions(TMap& names) {
    TString name;
    void* value = nullptr;
    names.First();
    while (names.Next(name, value)) {
        const TString fields[] = {name};
        Append(TJournalRecordType::Trim, fields, 1);
    }
    Append(TJournalRecordType::PositionsDone, nullptr, 0);
}

void TUpdateJournal::BeginRescue(bool mediaInUse) {
    const TString fields[] = {TString(mediaInUse ? "1" : "0")};
    Append(TJournalRecordType::Rescue, fields, 1);
    // The rescue deletes the catalogue: from here on, what the records say
    // cannot be found again in the registry.
    Commit();
}

void TUpdateJournal::MarkFinished() {
    Append(TJournalRecordType::Finished, nullptr, 0);
    Commit();
}

void TUpdateJournal::Commit() {
    if (file_ != nullptr && !CommitToDisk(file_))
        StopUnwritten();
}

// What the journal does not hold, a rerun could not finish exactly: the run
// stops where it is.
void TUpdateJournal::StopUnwritten() {
    stop_.Stop(
        "The update journal could not be written: %s. The update stops here; the earlier "
        "titles are left for a later run.",
        path_.CStr());
}

void TUpdateJournal::Finish() {
    if (file_ != nullptr) {
        CloseFile(file_);
        file_ = nullptr;
    }
    RemoveEmptyFolder(stagingFolder_.CStr());
    RemoveFile(path_.CStr());
}
