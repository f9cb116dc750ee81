#include "updater/MovieActionReaders.h"

#include "core/Vocabulary.h"

TString ReadSubKeyValue(const TRegKey& key, const TString& name) {
    return key.ReadSubKeyText(name);
}
