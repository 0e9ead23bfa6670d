#include "ValueDictionaryEntry.h"

#include "CoreDllPerThreadStorage.h"

void* ValueDictionaryEntry::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_VALUEDICTIONARYENTRY, size);
}

void ValueDictionaryEntry::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_VALUEDICTIONARYENTRY, pBlock, size);
}
