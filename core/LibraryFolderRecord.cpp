// The one record both modules share: where the library folder lives.
#include "core/FolderIdentity.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"

bool GetLibraryFolder(TString& folder) {
    const TRegKey record = OpenOrvennaKey().OpenSubKey(Word(Vocab::ludoboxdirectory));
    TString recorded;
    if (!record.ReadValue(recorded) || recorded.Length() == 0)
        return false;
    return ResolveFolderPath(recorded.CStr(), folder);
}

void SetLibraryFolder(const char* folder) {
    if (folder == nullptr)
        return;
    OpenOrvennaKey().CreateSubKey(Word(Vocab::ludoboxdirectory)).WriteValue(folder);
}
