// The shared vocabulary: module-wide constant strings, made at load in table order.
#pragma once

class TString;

void StartVocabulary();
void StopVocabulary();
