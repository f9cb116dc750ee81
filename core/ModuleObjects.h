// The module-wide objects of a deliverable, made at load in a fixed order and
// destroyed in the reverse order at unload: the invalid-string representation
// and the empty string, the vocabulary, then the maps' sentinel node.
#pragma once

void StartModuleObjects();
void StopModuleObjects();
