#pragma once
// One block of the platform's global memory, freed when the holder goes or
// takes another block. Holders are not copied: one block, one owner.
#include "CriticalResource.h"
#include "GlobalStatusVariable.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API GlobalSmartPtr {
 public:
  GlobalSmartPtr() : m_hMemory(nullptr) {}
  ~GlobalSmartPtr();
  GlobalSmartPtr(const GlobalSmartPtr&) = delete;
  GlobalSmartPtr& operator=(const GlobalSmartPtr&) = delete;

  HGLOBAL Get() const { return m_hMemory; }
  // Frees the block held so far and keeps hMemory.
  void Reset(HGLOBAL hMemory = nullptr);

 private:
  HGLOBAL m_hMemory;
};

// The status variable of a global-memory block: published once, read as
// the wide text it holds.
template <>
class TOOLBASE_API GlobalStatusVariable<GlobalSmartPtr> {
 public:
  GlobalStatusVariable();
  ~GlobalStatusVariable();
  GlobalStatusVariable(const GlobalStatusVariable&) = delete;
  GlobalStatusVariable& operator=(const GlobalStatusVariable&) = delete;

  // Publishes the block and answers true when none is held yet; otherwise
  // frees hMemory, keeps the published block and answers false.
  bool SetIfNotInitialized(HGLOBAL hMemory);
  // The block as wide text; throws ExceptionAccessPriorToInitialization
  // while nothing was published.
  LPCWSTR GetAsString() const;
  bool IsInitialized() const;

 private:
  mutable CriticalResource m_oLock;
  GlobalSmartPtr m_value;
  bool m_fInitialized;
};
