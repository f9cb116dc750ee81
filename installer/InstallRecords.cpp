/*
 * Writes and clears the install records; the version is a subkey of the key that OpenOrvennaKey
 * gives, and that key itself stays when the records are forgotten.
 */
#include "installer/InstallRecords.h"

#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/Vocabulary.h"

void RecordInstall(const char* folder, const char* version) {
    SetLibraryFolder(folder);
    OpenOrvennaKey().WriteSubKey(Word(Vocab::ludoboxversion), version);
}

void ForgetInstall() {
    TRegKey orvenna = OpenOrvennaKey();
    orvenna.DeleteSubKey(Word(Vocab::ludoboxversion));
    orvenna.DeleteSubKey(Word(Vocab::ludoboxdirectory));
}
