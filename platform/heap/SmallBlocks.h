// What the program's small-block operator new tells about itself (its
// tests ask).
#pragma once

#include <cstddef>

namespace smallblocks {

// False in sanitizer builds, which keep the runtime's own operators.
bool Active();
// Whether the block came from the small-block room (not from malloc).
bool Owns(const void* pv);
// Spans handed to size classes so far: the room's use, which blocks freed
// anywhere (on another thread, by a thread that ended) keep from growing.
size_t Spans();

}  // namespace smallblocks
