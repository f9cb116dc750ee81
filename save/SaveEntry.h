// The save entry that the browser player calls through the module's table.
#pragma once

#include <cstdint>

#include "ludobox/LbSave.h"

// Writes the playing title into a fresh title folder under the library's
// staging folder and starts the save application. Nothing is reported back;
// nothing of the table or the context is kept after the call.
void LUDOBOX_STDCALL SaveEntry(const SaveHostFuncs* host, LbHostContext hostContext);

// SaveEntry at a given tick count (the title folder is named after it).
// True when the title was written and the save application was asked to start.
bool SaveTitleAt(const SaveHostFuncs* host, LbHostContext hostContext, std::uint32_t tick);
