#include "updater/MovieActionReaders.h"

#include "core/Vocabulary.h"

TString ReadSubKeyValue(const TRegKey& key, const TString& name) {
    TString value;
    key.OpenSubKey(name).ReadValue(value);
    return value;
}
