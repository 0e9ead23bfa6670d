/*
 * Manages the one worker a scope may own, whose constructor and destructor do the actual start and
 * end reporting. Replacing or releasing the worker therefore also ends a measurement.
 */
#include "OrdanTimingScope.h"

#include <memory>

#include "OrdanTimingWorker.h"

void OrdanTimingScope::ReleaseWorker() {
  delete m_poWorker;
  m_poWorker = nullptr;
}

OrdanTimingWorker& OrdanTimingScope::InitiateTiming(DebugMessageManager& roManager, PerformanceScopes& roScopes,
                                                    LPCWSTR pszFile, DWORD dwLine, LPCWSTR pszMethod,
                                                    LONG lPerformanceEvent,
                                                    const DebugMessageCategory& kroModuleCategory,
                                                    const DebugMessageCategories& kroCategories,
                                                    const DebugMessageCategories& kroMatched, LPCWSTR pszMessage,
                                                    bool fShowStartMessage, bool fWithHeader) {
  // Everything that can throw happens while the unique_ptr owns the new worker, so m_poWorker
  // changes only after the start was announced.
  std::unique_ptr<OrdanTimingWorker> apoNew(new OrdanTimingWorker(roManager, roScopes, pszFile, dwLine, pszMethod,
                                                                  lPerformanceEvent, kroModuleCategory,
                                                                  kroCategories, kroMatched, pszMessage,
                                                                  fShowStartMessage, fWithHeader));
  OrdanTimingWorker* poOld = m_poWorker;
  // The member already points to the new worker when the old one's destructor reports its end.
  m_poWorker = apoNew.release();
  delete poOld;  // the old measurement ends after the new one started
  return *m_poWorker;
}

void OrdanTimingScope::SetMessage(const CXString& krcsMessage) {
  // A message set before InitiateTiming is dropped, not kept for a later worker.
  if (m_poWorker != nullptr) m_poWorker->SetMessage(krcsMessage);
}
