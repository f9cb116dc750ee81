// Moving the user's files out of the earlier version's console folder into
// the same places under the new library folder.
#pragma once

#include <cstdio>

class TRunStop;

// Moves the files of the folder sourceParent + sourceName into the same
// relative places under targetParent + targetName. Parent and name are joined
// as they are: a parent ends in a backslash, and so does a folder's name.
// Folders missing in the target are not made, so a file whose folder is
// missing stays. A file whose twin already lives in the target is deleted
// (the library's copy wins); a file whose place in the target is taken by a
// folder stays, and so does a file that is its own target by identity (one
// file reached two ways, or perhaps so: CompareFiles, core/FolderIdentity.h).
// A source folder that is (or may be) the target folder itself (a library
// folder inside the console folder, or a folder reached through a link) is
// passed over, and so is `keptFolder` (a folder of the source tree ending in
// a backslash, or null), with everything in it; with one, the source folder
// itself stays too, however empty. A junction or directory link
// is removed as a link; the folder it points at is never walked, and a link
// whose folder cannot be reached stays as it is, the only way to it. Each
// moved file is logged as "rescued: %s\n" with its new path; each emptied
// source folder is removed. A move that fails for another reason than a
// missing file or folder (a full disk, a file another program holds, access
// denied) stops the run (stop, when given): the file and every file not yet
// moved stay where they are, for a later run.
void MoveUserFiles(std::FILE* log, const char* sourceParent, const char* sourceName,
                   const char* targetParent, const char* targetName, TRunStop* stop = nullptr,
                   const char* keptFolder = nullptr);
