#define ORDAN_FILE_CATEGORIES DebugMessageCategories::errinfra

#include "CriticalResource.h"

#include <cstring>

#include "DebugOutput.h"
#include "OrdanAssert.h"

CriticalResource::CriticalResource() {
  // Cleared first, so IsInitialized tells a section that was never set up.
  std::memset(&m_oCriticalSection, 0, sizeof(m_oCriticalSection));
  InitializeCriticalSection(&m_oCriticalSection);
}

CriticalResource::~CriticalResource() { DeleteCriticalSection(&m_oCriticalSection); }

void CriticalResource::acquireOwnership() volatile { EnterCriticalSection(Section()); }

void CriticalResource::releaseOwnership() volatile { LeaveCriticalSection(Section()); }

bool CriticalResource::IsInitialized() const { return m_oCriticalSection.DebugInfo != nullptr; }

void CriticalResource::breakIfContention() volatile {
  // Free, or held by the calling thread (re-entrant): leave it as it was.
  const bool fFreeOrOwned = TryEnterCriticalSection(Section()) != FALSE;
  if (fFreeOrOwned) {
    LeaveCriticalSection(Section());
    return;
  }
  if (IsDebuggerPresent()) {
    DebugBreak();
    return;
  }
  X_VERIFY(fFreeOrOwned, u"A critical section that should never contend is held by another thread.");
}

#undef ORDAN_FILE_CATEGORIES
