#include "updater/UpdatePreconditions.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/FolderIdentity.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "updater/MovieAction.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"

namespace {

bool skipFreeSpaceCheck = false;

// Room kept for what the run writes itself: metadata.txt of each title, the
// order files, the journal and the log.
const long long kRoomForRunFiles = 1024LL * 1024LL;
const long long kBytesPerMegabyte = 1024LL * 1024LL;

// Whether the catalogue names a title the update has yet to carry over: one
// the journal does not hold as filed.
class TTitlesToCarry : public TMovieAction {
public:
    explicit TTitlesToCarry(const TUpdateJournal& journal) : journal_(journal) {}
    bool found = false;

protected:
    void Visit(LbProgressCallback, FILE*) override {
        const TJournalTitle* title = journal_.Title(TTitleKey{categoryKeyName, titleKeyName});
        found = found || title == nullptr || title->state != TJournalTitle::Done;
    }
    bool Stopped() const override { return found; }

private:
    const TUpdateJournal& journal_;
};

bool CatalogueNamesTitlesToCarry(const TUpdateJournal& journal) {
    TTitlesToCarry titles(journal);
    titles.Walk(nullptr, nullptr);
    return titles.found;
}

// The bytes of the files in the folder tree, in 64 bits (files over 2 and
// 4 GB count whole), the folder `skipped` (and what is inside it) left out.
// The listing tells each file's size; a file it could not size is looked at.
long long TreeBytes(const char* folder, const char* skipped) {
    TFolderContents contents;
    ReadFolderContents(folder, contents);
    char path[kPathBufferSize];
    long long total = contents.othersAllSized ? contents.othersListedBytes : 0;
    for (int i = 0; i < contents.others.Count() && !contents.othersAllSized; ++i) {
        long long size = 0;
        if (FormatPath(path, "%s%s", folder, contents.others.At(i)->CStr()) &&
            FileFound(path, size) && size > 0)
            total += size;
    }
    for (int i = 0; i < contents.folders.Count(); ++i) {
        if (FormatPath(path, "%s%s\\", folder, contents.folders.At(i)->CStr()) &&
            !IsSameFolder(path, skipped))
            total += TreeBytes(path, skipped);
    }
    return total;
}

// The bytes of the obsolete entries, which are deleted and do not cross; the
// earlier media folder does, and so does an entry that holds the library.
long long ObsoleteBytes(const TUpdateContext& context) {
    long long total = 0;
    for (const char* listed : kObsoleteFiles) {
        if (std::strcmp(listed, kObsoleteMediaFolder) == 0)
            continue;
        TString entry(listed);
        entry.ReplaceAll("/", "\\");
        const TString path = context.consoleFolder + entry;
        if (!path.IsValid() || IsInsideFolder(context.libraryFolder.CStr(), path.CStr()))
            continue;
        long long size = 0;
        bool isFolder = false;
        if (!PathExists(path.CStr(), isFolder))
            continue;
        if (isFolder)
            total += TreeBytes(path.CStr(), context.libraryFolder.CStr());
        else if (FileFound(path.CStr(), size) && size > 0)
            total += size;
    }
    return total;
}

// Megabytes as the log prints them (a long: the C run-time of every Windows
// prints it).
long Megabytes(long long bytes, bool roundUp) {
    const long long kMost = 2147483647LL;
    const long long megabytes = (bytes + (roundUp ? kBytesPerMegabyte - 1 : 0)) / kBytesPerMegabyte;
    return static_cast<long>(megabytes < kMost ? megabytes : kMost);
}

}  // namespace

void SkipFreeSpaceCheck(bool skip) {
    skipFreeSpaceCheck = skip;
}

bool ConsoleFolderReachable(const TUpdateContext& context, const TUpdateJournal& journal,
                            std::FILE* log) {
    const char* console = context.consoleFolder.CStr();
    TPathFacts facts;
    const TLook look = LookAt(console, facts);
    if (look == TLook::There && facts.isFolder && FolderCanBeListed(console))
        return true;
    // A folder that is not there is no worry once every title it held is
    // carried over; one that cannot be told about stops every run, its
    // rescue too, while the user's files there may be reached again.
    if (look == TLook::NotThere && !CatalogueNamesTitlesToCarry(journal))
        return true;
    const TFileFault fault = look == TLook::NotThere ? TFileFault::NotFound : LastFileFault();
    std::fprintf(log,
                 "The earlier version's folder cannot be reached: %s (%s). Nothing was changed; "
                 "the earlier titles are left for a later run.\n",
                 console, FileFaultWords(fault));
    return false;
}

bool RoomForEarlierFiles(const TUpdateContext& context, std::FILE* log) {
    const char* console = context.consoleFolder.CStr();
    const char* library = context.libraryFolder.CStr();
    if (skipFreeSpaceCheck || context.overlay || OnSameVolume(console, library))
        return true;
    long long freeBytes = 0;
    if (!FreeBytesOnVolume(library, freeBytes))
        return true;  // the system does not tell: each move is checked as it goes
    const long long crossing = TreeBytes(console, library) - ObsoleteBytes(context);
    if (crossing <= 0 || crossing + kRoomForRunFiles <= freeBytes)
        return true;
    std::fprintf(log,
                 "There is not room enough in the library's folder: the earlier titles and files "
                 "need %ld MB there, and %ld MB are free. Nothing was changed; the earlier "
                 "titles are left for a later run.\n",
                 Megabytes(crossing + kRoomForRunFiles, true), Megabytes(freeBytes, false));
    return false;
}
