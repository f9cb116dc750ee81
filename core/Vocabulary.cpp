#include "core/Vocabulary.h"

#include <new>

#include "core/DefaultConfiguration.h"
#include "core/String.h"

namespace {

#define LB_VOCABULARY_LITERAL(identifier, literal) literal,
// Constant-initialised: readable before any constructor of this module runs.
const char* const kLiterals[kVocabularySize] = {LB_VOCABULARY(LB_VOCABULARY_LITERAL)};
#undef LB_VOCABULARY_LITERAL

// Raw storage for the entries: zero-filled at load, constructed by
// StartVocabulary and destroyed by StopVocabulary, never by the C++ run-time.
alignas(TString) unsigned char g_storage[kVocabularySize][sizeof(TString)];
bool g_started = false;

TString* Slot(int index) {
    return std::launder(reinterpret_cast<TString*>(g_storage[index]));
}

void MakeEntry(int index) {
    void* place = g_storage[index];
    if (kLiterals[index] != nullptr) {
        new (place) TString(kLiterals[index]);
    } else {
        new (place) TString(MakeDefaultConfiguration());
    }
}

}  // namespace

const TString& Word(Vocab entry) {
    return *Slot(static_cast<int>(entry));
}

void StartVocabulary() {
    if (g_started)
        return;
    for (int index = 0; index < kVocabularySize; ++index)
        MakeEntry(index);
    g_started = true;
}

void StopVocabulary() {
    if (!g_started)
        return;
    for (int index = kVocabularySize - 1; index >= 0; --index)
        Slot(index)->~TString();
    g_started = false;
}
