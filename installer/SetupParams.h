// The setup program's parameter block, as the public header declares it
// (include/ludobox/LbInstaller.h). The module reads only the named fields and
// never writes to the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ludobox/LbInstaller.h"
