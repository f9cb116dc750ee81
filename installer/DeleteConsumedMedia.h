// Retiring the earlier version's media folder without losing a title's files:
// only files that the update consumed go.
#pragma once

class TRetirement;

// Deletes the files below `mediaFolder` (a full path ending in a backslash)
// that the retirement rule allows (MayDeleteMedia), then every folder left empty, the media folder
// included. Read-only files are not touched. True when every file that was
// allowed to go went; files kept on purpose do not make it false.
bool DeleteConsumedMedia(const char* mediaFolder, const TRetirement& retirement);
