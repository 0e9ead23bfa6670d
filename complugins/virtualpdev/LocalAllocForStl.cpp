#include "LocalAllocForStl.h"

#include "MessageText.h"
#include "OrdanDebugMsg.h"

namespace LocalAllocForStlTrace {

void* Allocate(size_t cbElement, size_t cElements) {
  const size_t cbBlock = cbElement * cElements;
  void* pvBlock = LocalAlloc(LMEM_ZEROINIT, cbBlock);
  if (pvBlock != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::commdll,
                u"+&& LocalAllocForStl() allocated %u bytes (%u elements of size %u) at %p",
                static_cast<DWORD>(cbBlock), static_cast<DWORD>(cElements), static_cast<DWORD>(cbElement), pvBlock);
  }
  return pvBlock;
}

void Deallocate(void* pvBlock, size_t cbElement, size_t cElements) {
  X_DEBUG_MSG(DebugMessageCategories::commdll, u"-&& XLocalFree() freed %u bytes (%u elements of size %u) at %p",
              static_cast<DWORD>(cbElement * cElements), static_cast<DWORD>(cElements),
              static_cast<DWORD>(cbElement), pvBlock);
  LocalFree(pvBlock);
}

}  // namespace LocalAllocForStlTrace
