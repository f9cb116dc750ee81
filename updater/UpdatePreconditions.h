// What must hold before the update changes anything. Each check that fails
// writes the log line that says why, and the run then changes nothing: the
// earlier titles are left for a later run.
//   - The console folder can be reached: a folder, drive or share that is not
//     there, while the catalogue names titles yet to be carried over, would
//     make every title look empty; one that cannot be told about (access
//     denied, a drive or share that does not answer) or listed stops every
//     run, one resumed in its rescue too, since the user's files there may
//     be reached again. A console folder that is there but has no media
//     folder is no such case: its titles' files were deleted earlier.
//   - What must cross to the library's volume fits there: the files of the
//     console folder that move into the library (the titles' files and the
//     user's files, not the obsolete entries nor the library itself), when
//     the two folders lie on different volumes.
#pragma once

#include <cstdio>

class TUpdateJournal;
struct TUpdateContext;

// True when the run may go on; otherwise the reason is written to the log.
// `journal`: the titles it holds as filed need nothing of the console folder.
bool ConsoleFolderReachable(const TUpdateContext& context, const TUpdateJournal& journal,
                            std::FILE* log);
bool RoomForEarlierFiles(const TUpdateContext& context, std::FILE* log);

// For tests only: leaves the free-space check out, so that a test can make a
// move fail part-way on a disk that is too small.
void SkipFreeSpaceCheck(bool skip);
