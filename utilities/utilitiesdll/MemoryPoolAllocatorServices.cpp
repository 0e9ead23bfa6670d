#include "MemoryPoolAllocatorServices.h"

#include <new>

MemoryPoolAllocatorServices::MemoryPoolAllocatorServices() = default;

MemoryPoolAllocatorServices::~MemoryPoolAllocatorServices() = default;

void* MemoryPoolAllocatorServices::AllocateObjectsFromPool(SIZE_T sizeCount, SIZE_T sizeOfObject) {
  if (sizeOfObject != 0 && sizeCount > static_cast<SIZE_T>(-1) / sizeOfObject) throw std::bad_alloc();
  return ::operator new(sizeCount* sizeOfObject);
}

void MemoryPoolAllocatorServices::ReturnObjectsToPool(void* pvObjects, SIZE_T) {
  ::operator delete(pvObjects);
}

void MemoryPoolAllocatorServices::Dump() const {}
