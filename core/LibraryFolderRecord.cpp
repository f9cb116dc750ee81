// The one record both modules share: where the library folder lives.
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"

bool GetLibraryFolder(TString& folder) {
    const TRegKey record = OpenOrvennaKey().OpenSubKey(Word(Vocab::ludoboxdirectory));
    TString recorded;
    if (!record.ReadValue(recorded) || recorded.Length() == 0)
        return false;
    if (ResolveFolderPath(recorded.CStr(), folder))
        return true;
    // A full path too long to resolve is read as recorded: every path built
    // on it is too long as well, and fails as such.
    if (!IsSafeFullFolderPath(recorded.CStr()))
        return false;
    folder = recorded.CStr()[recorded.Length() - 1] == '\\' ? recorded : recorded + '\\';
    return true;
}

void SetLibraryFolder(const char* folder) {
    if (folder == nullptr)
        return;
    OpenOrvennaKey().CreateSubKey(Word(Vocab::ludoboxdirectory)).WriteValue(folder);
}
