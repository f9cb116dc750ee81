// The lines the content update writes for its titles into "UpgradeLog.txt".
#pragma once

#include <cstdio>

class TString;
class TUpdateJournal;

// The log line of one title of the update pass: "Success|Failure - [category: title]".
void WriteTitleLogLine(std::FILE* log, bool ok, const TString& categoryFolderName,
                       const TString& titleFolderName);

// The line of every title the journal holds as done, or as failed in this
// round, in walk order: the update pass's lines of an interrupted run that had
// ended its pass.
void WriteJournalTitleLines(std::FILE* log, TUpdateJournal& journal);
