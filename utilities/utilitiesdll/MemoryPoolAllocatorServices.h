#pragma once
// Allocation from the general heap, for the records and strings that do not
// live in the fixed-block pools.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API MemoryPoolAllocatorServices {
 public:
  MemoryPoolAllocatorServices();
  ~MemoryPoolAllocatorServices();

  // count * size bytes; throws std::bad_alloc when the heap has none or the
  // product does not fit in 64 bits.
  static void* AllocateObjectsFromPool(SIZE_T sizeCount, SIZE_T sizeOfObject);
  // Frees a block of AllocateObjectsFromPool (the size is not read; null is allowed).
  static void ReturnObjectsToPool(void* pvObjects, SIZE_T sizeOfObjects);
  void Dump() const;
};
