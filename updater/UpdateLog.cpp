/*
 * Prints one outcome line per title to the log, either directly or from the journal's records of
 * this run and an interrupted one.
 */
#include "updater/UpdateLog.h"

#include "core/String.h"
#include "updater/UpdateJournal.h"

void WriteTitleLogLine(std::FILE* log, bool ok, const TString& categoryFolderName,
                       const TString& titleFolderName) {
    std::fprintf(log, "%s - [%s: %s]\n", ok ? "Success" : "Failure", categoryFolderName.CStr(),
                 titleFolderName.CStr());
}

void WriteJournalTitleLines(std::FILE* log, TUpdateJournal& journal) {
    journal.ForEachTitle([&](const TJournalTitle& title) {
        // A title that never reached Done would print as Failure, since ok starts false.
        if (title.state == TJournalTitle::Done)
            WriteTitleLogLine(log, title.ok, title.categoryName, title.titleName);
    });
}
