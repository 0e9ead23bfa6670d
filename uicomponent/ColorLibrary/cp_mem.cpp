// The engine's allocations: the C heap, and a report on standard output when
// a request fails (the caller then leaves the record out).
#include <cstdio>
#include <cstdlib>

#include "cp_natlang.h"

void* cp_malloc(std::size_t size) {
  void* v = std::malloc(size == 0 ? 1 : size);
  if (v == nullptr) {
    std::printf("cp_error ERROR %s line %d  %s\n\n", __FILE__, 78, "v==NULL");
    std::printf("cp_error cp_malloc failure (%ld byte request)\n", static_cast<long>(size));
    std::fflush(stdout);
  }
  return v;
}

void cp_free(void* memory) { std::free(memory); }
