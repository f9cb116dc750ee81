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
#include "core/WholeFileReplace.h"
#include "updater/JournalRecord.h"
#include "updater/MovieActionReaders.h"

namespace {

// In the library folder itself, so that the staging folder can go before it
// does. The name is shorter than "staging\A\metadata.txt": any library
// folder deep enough for one title with a one-letter name to be built has
// room for the journal. No title, category or file of the library's own
// carries a "$".
const char kJournalName[] = "Update$journal.txt";

}  // namespace

// A title is found by its keys as the registry compares key names: letter
// case does not count. No key name holds a backslash.
TString TUpdateJournal::TitleMapKey(const TTitleKey& key) {
    return LowerCaseString((key.category + '\\' + key.title).CStr());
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

// A registry key's name: not empty, no backslash.
bool IsKeyName(const TString& name) {
    return name.IsValid() && name.Length() > 0 && name.Find("\\", 0) < 0;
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

bool HasTitleKeys(const TPtrGroup<TString>& parts) {
    return IsKeyName(Field(parts, 1)) && IsKeyName(Field(parts, 2));
}

bool HasSafeFields(TJournalRecordType record, const TPtrGroup<TString>& parts) {
    switch (record) {
        case TJournalRecordType::Begin:
            return HasTitleKeys(parts) && IsOneFolderName(Field(parts, 3));
        case TJournalRecordType::Filing:
            return HasTitleKeys(parts) && IsOneFolderName(Field(parts, 3)) &&
                   IsSafeMovieDir(Field(parts, 4), Field(parts, 5));
        case TJournalRecordType::Discard:
            return HasTitleKeys(parts) && IsSafeMovieDir(Field(parts, 3), Field(parts, 4));
        case TJournalRecordType::Done:
            return HasTitleKeys(parts) && IsOneFolderName(Field(parts, 3)) &&
                   IsOneFolderName(Field(parts, 4)) &&
                   IsSafeMovieDir(Field(parts, 8), Field(parts, 9));
        case TJournalRecordType::Failed:
            return HasTitleKeys(parts) && IsOneFolderName(Field(parts, 3)) &&
                   IsOneFolderName(Field(parts, 4));
        case TJournalRecordType::RetiredCategory:
            return IsKeyName(Field(parts, 1));
        case TJournalRecordType::EntryKept:
            return HasTitleKeys(parts);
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

// The name the journal is written beside under in its shortest form: no
// longer than its own, so that it fits wherever the journal does.
TString ShortFormPath(const TString& path) {
    return path.Substring(0, path.Length() - 4) + ".new";
}

}  // namespace

TUpdateJournal::TUpdateJournal()
    : file_(nullptr),
      resumed_(false),
      startsRound_(false),
      roundOver_(false),
      roundsEnded_(0),
      phase_(TUpdatePhase::Titles) {}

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
    // A journal that is there but cannot be read is not replaced: what it
    // holds may be all that tells the next run where the update stands.
    if (bytes == nullptr && LookAt(path_.CStr()) != TLook::NotThere)
        return TJournalStart::CannotTell;
    TScan scan;
    if (bytes != nullptr)
        Scan(bytes, length, scan);
    TJournalStart start = TJournalStart::Fresh;
    if (scan.finished) {
        start = FinishEarlierRun();
    } else if (scan.records > 0 && scan.safeFields) {
        switch (Trust(scan, context)) {
            case TIdentity::Same:
                start = Resume(bytes, length, scan);
                break;
            case TIdentity::Unknown:
                start = TJournalStart::CannotTell;
                break;
            case TIdentity::Different:
                break;
        }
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
    TJournalRecordType last = TJournalRecordType::Unknown;
    for (int i = 0; i < scan.wholeEnd; ++i) {
        if (bytes[i] != '\n')
            continue;
        TPtrGroup<TString> parts;
        if (ParseJournalRecord(bytes + lineStart, i - lineStart, parts)) {
            last = RecordTypeOf(parts);
            Apply(last, parts);
        }
        lineStart = i + 1;
    }
    file_ = OpenForAppend(path_.CStr());
    resumed_ = true;
    startsRound_ = last == TJournalRecordType::RoundLeft;
    if (file_ == nullptr)
        return TJournalStart::Unavailable;
    return startsRound_ ? TJournalStart::NextRound : TJournalStart::Resumed;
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
// stays below the earlier media folder. Where it cannot be told whether the
// console folders are one, the journal is neither gone by nor replaced.
TIdentity TUpdateJournal::Trust(const TScan& scan, const TUpdateContext& context) const {
    const TIdentity same = CompareFolders(scan.console.CStr(), context.consoleFolder.CStr());
    if (same != TIdentity::Different)
        return same;
    return scan.rescueBegun && context.overlay ? TIdentity::Same : TIdentity::Different;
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
        case TJournalRecordType::Failed:
            ApplyFailedTitle(parts);
            break;
        case TJournalRecordType::TitlesDone:
            phase_ = TUpdatePhase::Positions;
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
        case TJournalRecordType::RetiredCategory:
            ApplyRetiredCategory(parts);
            break;
        case TJournalRecordType::EntryKept:
            ApplyEntryKept(parts);
            break;
        case TJournalRecordType::RoundLeft:
            ApplyRoundLeft();
            break;
        case TJournalRecordType::Finished:
        case TJournalRecordType::Unknown:
            break;
    }
}

TJournalTitle* TUpdateJournal::TitleEntry(const TString& categoryKey, const TString& titleKey) {
    const TTitleKey key{categoryKey, titleKey};
    const TString mapKey = TitleMapKey(key);
    void* found = nullptr;
    if (titleIndex_.Lookup(mapKey.CStr(), found))
        return static_cast<TJournalTitle*>(found);
    const int count = titles_.Count();
    titles_.Add("");
    TJournalTitle* title = titles_.At(count);
    if (title == nullptr || !mapKey.IsValid())
        return nullptr;
    title->key = key;
    titleIndex_.Set(mapKey.CStr(), title);
    return title;
}

void TUpdateJournal::ApplyBeginTitle(const TPtrGroup<TString>& parts) {
    TJournalTitle* title = TitleEntry(Field(parts, 1), Field(parts, 2));
    if (title == nullptr)
        return;
    title->state = TJournalTitle::Begun;
    title->stagingName = Field(parts, 3);
    title->holdsEarlierFiles = Field(parts, 4) == "1";
    const TString claim = FolderNameKey(title->stagingName);
    if (claim.IsValid())
        stagingClaims_.Set(claim.CStr(), title);
}

void TUpdateJournal::ApplyFileTitle(const TPtrGroup<TString>& parts, bool filing) {
    TJournalTitle* title = TitleEntry(Field(parts, 1), Field(parts, 2));
    if (title == nullptr)
        return;
    const int field = filing ? 4 : 3;
    title->state = filing ? TJournalTitle::Filing : TJournalTitle::Discarding;
    title->filingName = filing ? Field(parts, 3) : TString();
    title->use = UseOf(Field(parts, field));
    title->movieDir = Field(parts, field + 1);
}

void TUpdateJournal::ApplyEndTitle(const TPtrGroup<TString>& parts) {
    TTitleNames names;
    names.categoryFolderName = Field(parts, 3);
    names.titleFolderName = Field(parts, 4);
    names.categoryName = Field(parts, 5);
    names.titleName = Field(parts, 6);
    names.position = ParsePosition(Field(parts, 7));
    const TMediaUse use = UseOf(Field(parts, 8));
    const TString movieDir = Field(parts, 9);
    retirement_.NoteFiledInto(names.categoryFolderName);
    if (use == TMediaUse::Taken) {
        retirement_.NoteTaken(movieDir);
    } else if (use == TMediaUse::Untouched) {
        retirement_.NoteUntouched(movieDir);
    }
    TJournalTitle* title = TitleEntry(Field(parts, 1), Field(parts, 2));
    if (title == nullptr)
        return;
    // Carried over: its staging copy is no more.
    const TString claim = FolderNameKey(title->stagingName);
    void* claimant = nullptr;
    if (claim.IsValid() && stagingClaims_.Lookup(claim.CStr(), claimant) && claimant == title)
        stagingClaims_.Remove(claim.CStr());
    title->state = TJournalTitle::Done;
    title->names = names;
    title->use = use;
    title->movieDir = movieDir;
    title->failed = false;
    title->earlierRound = false;
    title->entryKept = false;
}

// A title that failed keeps its state; its category folder counts as filed
// into, so that the trim leaves it for the run that files the title.
void TUpdateJournal::ApplyFailedTitle(const TPtrGroup<TString>& parts) {
    retirement_.NoteFiledInto(Field(parts, 3));
    TJournalTitle* title = TitleEntry(Field(parts, 1), Field(parts, 2));
    if (title == nullptr)
        return;
    title->failed = true;
    title->names.categoryFolderName = Field(parts, 3);
    title->names.titleFolderName = Field(parts, 4);
    title->failure = TTitleFailure();
    title->failure.Fail(Field(parts, 5), Field(parts, 6).CStr());
}

void TUpdateJournal::ApplyRetiredCategory(const TPtrGroup<TString>& parts) {
    const TString key = LowerCaseString(Field(parts, 1).CStr());
    void* found = nullptr;
    if (!key.IsValid() || retiredIndex_.Lookup(key.CStr(), found))
        return;
    const int count = retiredCategories_.Count();
    retiredCategories_.Add("");
    TRetiredCategory* category = retiredCategories_.At(count);
    if (category == nullptr)
        return;
    category->key = Field(parts, 1);
    category->name = Field(parts, 2);
    retiredIndex_.Set(key.CStr(), category);
}

void TUpdateJournal::ApplyEntryKept(const TPtrGroup<TString>& parts) {
    TJournalTitle* title = TitleEntry(Field(parts, 1), Field(parts, 2));
    if (title != nullptr)
        title->entryKept = true;
}

// The round is over: the next run walks the catalogue again, from the titles
// on, and what this round decided of the trim, the titles that failed and the
// media folder counts no more.
void TUpdateJournal::ApplyRoundLeft() {
    ++roundsEnded_;
    phase_ = TUpdatePhase::Titles;
    trimNames_.Clear();
    for (int i = 0; i < titles_.Count(); ++i) {
        TJournalTitle& title = *titles_.At(i);
        title.failed = false;
        title.failure = TTitleFailure();
        title.earlierRound = title.state == TJournalTitle::Done;
    }
    retirement_.ForgetRound();
}

const TJournalTitle* TUpdateJournal::Title(const TTitleKey& key) const {
    void* found = nullptr;
    const TString mapKey = TitleMapKey(key);
    if (!mapKey.IsValid() || !titleIndex_.Lookup(mapKey.CStr(), found))
        return nullptr;
    return static_cast<const TJournalTitle*>(found);
}

bool TUpdateJournal::IsStagingCopyOfATitle(const TString& name) const {
    const TString claim = FolderNameKey(name);
    void* claimant = nullptr;
    return !claim.IsValid() || stagingClaims_.Lookup(claim.CStr(), claimant);
}

TTitlePlan TUpdateJournal::PlanFor(const TTitleKey& key) const {
    TTitlePlan plan;
    const TJournalTitle* earlier = Title(key);
    if (earlier == nullptr)
        return plan;
    // Filed in an earlier round, and its keys retired: these keys are another
    // title's now, saved since.
    if (earlier->state == TJournalTitle::Done && earlier->earlierRound && !earlier->entryKept)
        return plan;
    plan.earlier = earlier;
    if (earlier->failed) {
        plan.step = TTitlePlan::AlreadyFailed;
        return plan;
    }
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

void TUpdateJournal::BeginTitle(const TTitleKey& key, const TString& stagingName,
                                bool holdsEarlierFiles) {
    const TString fields[] = {key.category, key.title, stagingName,
                              TString(holdsEarlierFiles ? "1" : "0")};
    Append(TJournalRecordType::Begin, fields, 4);
}

void TUpdateJournal::FileTitle(const TTitleKey& key, const TString& filingName, TMediaUse use,
                               const TString& movieDir) {
    const TString fields[] = {key.category, key.title, filingName, TString(UseWord(use)), movieDir};
    Append(TJournalRecordType::Filing, fields, 5);
}

void TUpdateJournal::DiscardTitle(const TTitleKey& key, TMediaUse use, const TString& movieDir) {
    const TString fields[] = {key.category, key.title, TString(UseWord(use)), movieDir};
    Append(TJournalRecordType::Discard, fields, 4);
}

namespace {

const int kDoneFields = 9;

// The fields of a title's "title-done" record.
void DoneFields(const TTitleKey& key, const TTitleNames& names, TMediaUse use,
                const TString& movieDir, TString (&fields)[kDoneFields]) {
    const TString values[kDoneFields] = {key.category,
                                         key.title,
                                         names.categoryFolderName,
                                         names.titleFolderName,
                                         names.categoryName,
                                         names.titleName,
                                         TString(names.position),
                                         TString(UseWord(use)),
                                         movieDir};
    for (int i = 0; i < kDoneFields; ++i)
        fields[i] = values[i];
}

}  // namespace

void TUpdateJournal::EndTitle(const TTitleKey& key, const TTitleNames& names, TMediaUse use,
                              const TString& movieDir) {
    TString fields[kDoneFields];
    DoneFields(key, names, use, movieDir, fields);
    Append(TJournalRecordType::Done, fields, kDoneFields);
}

void TUpdateJournal::FailTitle(const TTitleKey& key, const TTitleNames& names,
                               const TTitleFailure& failure) {
    const TString fields[] = {key.category,          key.title,    names.categoryFolderName,
                              names.titleFolderName, failure.path, failure.cause};
    Append(TJournalRecordType::Failed, fields, 6);
}

void TUpdateJournal::EndTitles() {
    Append(TJournalRecordType::TitlesDone, nullptr, 0);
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

void TUpdateJournal::KeepTitleEntry(const TTitleKey& key) {
    const TJournalTitle* title = Title(key);
    if (title != nullptr && title->entryKept)
        return;
    const TString fields[] = {key.category, key.title};
    Append(TJournalRecordType::EntryKept, fields, 2);
}

void TUpdateJournal::RetireCategory(const TString& key, const TString& name) {
    const TString fields[] = {key, name};
    Append(TJournalRecordType::RetiredCategory, fields, 2);
}

void TUpdateJournal::MarkFinished() {
    Append(TJournalRecordType::Finished, nullptr, 0);
    Commit();
}

void TUpdateJournal::EndRound() {
    Append(TJournalRecordType::RoundLeft, nullptr, 0);
    Commit();
    if (stop_.Stopped())
        return;
    roundOver_ = true;
    WriteShortestForm();
}

namespace {

// Adds one record to the text; false when it could not be made.
bool AddRecord(TString& text, TJournalRecordType record, const TString* fields, int fieldCount) {
    TString line;
    if (!FormatJournalRecord(RecordWord(record), fields, fieldCount, line))
        return false;
    text += line;
    return text.IsValid();
}

}  // namespace

// The records that give what the journal holds now, at the end of a round:
// the console folder, each title's state, the order files as they first
// were, the categories retired, and the round's end. Equal states give equal
// bytes, however the runs that made them were interrupted.
bool TUpdateJournal::ShortestForm(TString& text) {
    const TString console[] = {consoleFolder_};
    bool made = AddRecord(text, TJournalRecordType::Console, console, 1);
    for (int i = 0; made && i < titles_.Count(); ++i) {
        const TJournalTitle& title = *titles_.At(i);
        const TTitleKey& key = title.key;
        if (title.state == TJournalTitle::Done) {
            TString fields[kDoneFields];
            DoneFields(key, title.names, title.use, title.movieDir, fields);
            made = AddRecord(text, TJournalRecordType::Done, fields, kDoneFields);
            if (made && title.entryKept) {
                const TString keys[] = {key.category, key.title};
                made = AddRecord(text, TJournalRecordType::EntryKept, keys, 2);
            }
            continue;
        }
        const TString begun[] = {key.category, key.title, title.stagingName,
                                 TString(title.holdsEarlierFiles ? "1" : "0")};
        made = AddRecord(text, TJournalRecordType::Begin, begun, 4);
        const TString use(UseWord(title.use));
        if (made && title.state == TJournalTitle::Filing) {
            const TString fields[] = {key.category, key.title, title.filingName, use,
                                      title.movieDir};
            made = AddRecord(text, TJournalRecordType::Filing, fields, 5);
        } else if (made && title.state == TJournalTitle::Discarding) {
            const TString fields[] = {key.category, key.title, use, title.movieDir};
            made = AddRecord(text, TJournalRecordType::Discard, fields, 4);
        }
    }
    orderFiles_.ForEach([&](const TString&, const TSavedOrderFile& order) {
        const TString fields[] = {order.folderName, order.saved};
        made = made && AddRecord(text, TJournalRecordType::Order, fields, 2);
    });
    for (int i = 0; made && i < retiredCategories_.Count(); ++i) {
        const TString fields[] = {retiredCategories_.At(i)->key, retiredCategories_.At(i)->name};
        made = AddRecord(text, TJournalRecordType::RetiredCategory, fields, 2);
    }
    return made && AddRecord(text, TJournalRecordType::RoundLeft, nullptr, 0);
}

// Written whole beside the journal, forced to the disk, then swapped into
// its place. Where any of that fails the journal stays as it is: longer, but
// it adds up to the same.
void TUpdateJournal::WriteShortestForm() {
    TString text;
    if (file_ == nullptr || !ShortestForm(text))
        return;
    CloseFile(file_);
    file_ = nullptr;
    ReplaceWholeFile(path_.CStr(), ShortFormPath(path_).CStr(), text.CStr(), text.Length(), true);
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
    if (!roundOver_)
        RemoveFile(path_.CStr());
}
