// Joining two path texts into a fixed path buffer.
#pragma once

#include "core/Files.h"

// buffer (kPathBufferSize bytes) = first followed by second, without a
// separator. False, with an empty buffer, when the result does not fit.
bool JoinPath(char* buffer, const char* first, const char* second);
