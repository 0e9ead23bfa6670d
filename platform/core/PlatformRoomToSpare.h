#pragma once
// Libraries that do not check all their allocations (net-snmp's first
// set-up, fontconfig's reading and matching of fonts) end the process by a
// signal when memory runs out inside them: such work begins only with room
// to spare, and fails for want of memory without it.
#include <cstddef>

#include "PlatformExport.h"

namespace plat {

// What one such piece of work may take, and more.
inline constexpr size_t kcbRoomToSpare = size_t(8) << 20;

// Throws std::bad_alloc when kcbRoomToSpare cannot be had now.
PLATCORE_API void RequireRoomToSpare();

}  // namespace plat
