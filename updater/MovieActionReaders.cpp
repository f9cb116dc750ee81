#include "updater/MovieActionReaders.h"

#include "core/Vocabulary.h"

namespace {

// The key that holds the console folder; its name is written with a capital.
const char* const kConsoleKeyName = "Console";

}  // namespace

TString ReadSubKeyValue(const TRegKey& key, const TString& name) {
    TString value;
    key.OpenSubKey(name).ReadValue(value);
    return value;
}

bool ReadConsoleFolder(TString& folder) {
    const TRegKey console =
        OpenVantorKey().OpenSubKey(Word(Vocab::location)).OpenSubKey(kConsoleKeyName);
    if (console.IsClosed())
        return false;
    console.ReadValue(folder);
    return true;
}
