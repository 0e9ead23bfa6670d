/*
 * Probes for free memory with one trial allocation, released at once, reserving nothing.
 */
#include "PlatformRoomToSpare.h"

#include <cstdlib>
#include <new>

namespace plat {

void RequireRoomToSpare() {
  void* const kpvRoom = std::malloc(kcbRoomToSpare);
  if (kpvRoom == nullptr) throw std::bad_alloc();
  std::free(kpvRoom);
}

}  // namespace plat
