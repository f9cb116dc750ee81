// The two function tables between LbSave.dll and the browser player that loads
// it, as the public header declares them (include/ludobox/LbSave.h), with the
// names the module's own code uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/StdCall.h"
#include "ludobox/LbSave.h"

typedef LbHostContext HostContext;
typedef LbSaveEntryFunction SaveFunction;
typedef LbGetSaveModuleFuncsFunction GetSaveModuleFuncsFunction;

const int kMovieUrlBufferSize = LB_MOVIE_URL_BUFFER_SIZE;
const int kHostTextBufferSize = LB_HOST_TEXT_BUFFER_SIZE;
const std::uint32_t kSaveModuleVersion = LB_SAVE_MODULE_VERSION;
