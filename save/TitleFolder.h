// The title folder of one save: library folder + "staging\" + the tick count
// as twelve digits + "\". Every path is built in a buffer of kPathBufferSize
// bytes; a path that does not fit is a failure.
#pragma once

#include <cstdint>

class TString;

const int kTickTextSize = 64;

// The tick count as "%012lu": 12345 gives "000000012345".
void FormatTickText(std::uint32_t tick, char (&text)[kTickTextSize]);

// library folder + "staging" + "\"; false when it does not fit.
bool BuildStagingFolder(char* buffer, const TString& libraryFolder);

// library folder + "staging" + "\" + name + "\"; false when it does not fit.
bool BuildTitleFolder(char* buffer, const TString& libraryFolder, const char* name);

// Picks the title folder for a save at this tick and claims it by making it,
// so that two saves never share one. The first candidate is named after the
// tick; when something already exists there, the name gets "-2", "-3", ...
// up to kTitleFolderCandidates. When the folder cannot be made for another
// reason (no staging folder can be made), the candidate is still returned and
// the save finds out when it makes its media folder. False when every
// candidate is taken or the path does not fit (with room for the title's own
// files, see TLbSave::FolderFits).
const int kTitleFolderCandidates = 100;
bool ClaimTitleFolder(char* buffer, const TString& libraryFolder, const char* tickText);
