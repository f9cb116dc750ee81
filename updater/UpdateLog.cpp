#include "updater/UpdateLog.h"

#include "core/String.h"
#include "updater/UpdateJournal.h"

void WriteTitleLogLine(std::FILE* log, bool ok, const TString& categoryFolderName,
                       const TString& titleFolderName) {
    // Made whole first and handed to the stream in one piece: the C run-time
    // takes an fprintf one character at a time, and Wine's hands the stream
    // to the system at each line feed.
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%s - [%s: %s]\n", ok ? "Success" : "Failure",
                      categoryFolderName.CStr(), titleFolderName.CStr());
    if (length >= 0 && length < static_cast<int>(sizeof line)) {
        std::fputs(line, log);
        return;
    }
    std::fprintf(log, "%s - [%s: %s]\n", ok ? "Success" : "Failure", categoryFolderName.CStr(),
                 titleFolderName.CStr());
}

void WriteJournalTitleLines(std::FILE* log, TUpdateJournal& journal) {
    journal.ForEachTitle([&](const TJournalTitle& title) {
        if (title.state == TJournalTitle::Done || title.failed)
            WriteTitleLogLine(log, !title.failed, title.names.categoryFolderName,
                              title.names.titleFolderName);
    });
}
