#include "save/TitleFolder.h"

#include <cstdio>

#include "core/Files.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "save/LbSave.h"

namespace {

bool CandidateName(char (&name)[kTickTextSize], const char* tickText, int number) {
    const int length = number == 1 ? std::snprintf(name, sizeof name, "%s", tickText)
                                   : std::snprintf(name, sizeof name, "%s-%d", tickText, number);
    return length >= 0 && length < kTickTextSize;
}

// Making the folder claims its name. True when the name is this save's: the
// folder was made now, or it could not be made although nothing is there (the
// save then fails when it makes its media folder). False when something
// (another save in the same tick) holds the name already.
bool TryClaim(const char* folder) {
    if (PathExists(folder))
        return false;
    char withoutBackslash[kPathBufferSize];
    if (!StripBackslash(withoutBackslash, folder))
        return false;
    return MakeFolder(withoutBackslash) || !PathExists(folder);
}

}  // namespace

void FormatTickText(std::uint32_t tick, char (&text)[kTickTextSize]) {
    std::snprintf(text, sizeof text, "%012lu", static_cast<unsigned long>(tick));
}

bool BuildStagingFolder(char* buffer, const TString& libraryFolder) {
    if (!libraryFolder.IsValid())
        return false;
    return FormatPath(buffer, "%s%s\\", libraryFolder.CStr(), Word(Vocab::staging).CStr());
}

bool BuildTitleFolder(char* buffer, const TString& libraryFolder, const char* name) {
    if (!libraryFolder.IsValid())
        return false;
    return FormatPath(buffer, "%s%s\\%s\\", libraryFolder.CStr(), Word(Vocab::staging).CStr(),
                      name);
}

bool ClaimTitleFolder(char* buffer, const TString& libraryFolder, const char* tickText) {
    char stagingFolder[kPathBufferSize];
    if (!BuildStagingFolder(stagingFolder, libraryFolder))
        return false;
    for (int number = 1; number <= kTitleFolderCandidates; ++number) {
        char name[kTickTextSize];
        if (!CandidateName(name, tickText, number) ||
            !BuildTitleFolder(buffer, libraryFolder, name) || !TLbSave::FolderFits(buffer)) {
            break;
        }
        // Made once a title folder is known to fit, so that a library folder
        // that is too long leaves nothing behind.
        if (number == 1)
            MakePath(stagingFolder);
        if (TryClaim(buffer))
            return true;
    }
    buffer[0] = '\0';
    return false;
}
