#pragma once
// Fixed heap settings for cases that build or free large blocks. glibc moves
// its mmap threshold and returns memory to the kernel as a program runs, so a
// case would otherwise pay page faults or not depending on what the cases
// before it freed. With a fixed threshold and no trimming every case meets the
// heap in the same state.
#include <malloc.h>

namespace bench {

inline void FixHeapSettings() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace bench
