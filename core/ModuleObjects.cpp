/*
 * Runs three start-up steps in sequence and undoes them last to first, reporting no failure.
 */
#include "core/ModuleObjects.h"

#include "core/Map.h"
#include "core/String.h"
#include "core/Vocabulary.h"

void StartModuleObjects() {
    StartStringObjects();
    StartVocabulary();
    StartMapSentinel();
}

void StopModuleObjects() {
    StopMapSentinel();
    StopVocabulary();
    StopStringObjects();
}
