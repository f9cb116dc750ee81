// The system tick count: milliseconds since the system started, 32 bits wide.
#pragma once

#include <cstdint>

std::uint32_t CurrentTickCount();
