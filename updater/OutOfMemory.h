// An allocation that failed while the update ran leaves a text or a list it
// cannot trust: before each step that would file, record or retire what was
// made, the run asks, and stops as a kill would when memory ran out.
#pragma once

class TRunStop;

// True when an allocation failed since the run began; the run is then
// stopped with "The update ran out of memory: <what>.".
bool RanOutOfMemory(TRunStop& stop, const char* what);
