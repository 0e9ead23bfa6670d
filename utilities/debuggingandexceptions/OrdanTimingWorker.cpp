/*
 * Brackets a measured operation with two notifications to the debug message manager. The
 * constructor stores the texts and categories so that the destructor can report the same site
 * again, with whatever message is current by then. The timer and the record pointer link the two
 * calls, and the manager and the scopes set are held by reference, so both must outlive the
 * worker.
 */
#include "OrdanTimingWorker.h"

#include "DebugMessageManager.h"
#include "TimingCounter.h"

OrdanTimingWorker::OrdanTimingWorker(DebugMessageManager& roManager, PerformanceScopes& roScopes, LPCWSTR pszFile,
                                     DWORD dwLine, LPCWSTR pszMethod, LONG lPerformanceEvent,
                                     const DebugMessageCategory& kroModuleCategory,
                                     const DebugMessageCategories& kroCategories,
                                     const DebugMessageCategories& kroMatched, LPCWSTR pszMessage,
                                     bool fShowStartMessage, bool fWithHeader)
    : m_roManager(roManager),
      m_csFile(pszFile != nullptr ? pszFile : u""),
      m_dwLine(dwLine),
      m_csMethod(pszMethod != nullptr ? pszMethod : u""),
      m_oCategories(kroCategories),
      m_oMatchedCategories(kroMatched),
      m_roScopes(roScopes),
      m_poRecord(nullptr),
      m_csMessage(pszMessage != nullptr ? pszMessage : u""),
      m_fWithHeader(fWithHeader) {
  // Comes after all members are initialised, because the call receives the timer and the address
  // of m_poRecord. If it throws, the destructor does not run and no end is reported.
  m_roManager.NotifyTimingScopeStarted(m_oTimer, m_roScopes, &m_poRecord, kroModuleCategory, m_oCategories,
                                       m_oMatchedCategories, m_csMessage, m_csFile, m_dwLine, m_csMethod,
                                       lPerformanceEvent, true, fShowStartMessage, m_fWithHeader);
}

OrdanTimingWorker::~OrdanTimingWorker() {
  LONGLONG llEnd = 0;
  // Read before anything else, so that the configuration check and the reporting do not count as
  // measured time.
  QueryTimingCounter(&llEnd);
  m_oTimer.SetEndCount(llEnd);
  // A configuration re-read meanwhile may have switched measuring off; the
  // record then stays incomplete.
  if (m_roManager.IsPerformanceMeasurementEnabledByConfiguration()) {
    m_roManager.NotifyTimingScopeEnded(m_oTimer, m_roScopes, m_poRecord, m_oCategories, m_oMatchedCategories,
                                       m_csMessage, m_csFile, m_dwLine, m_csMethod, true, m_fWithHeader);
  }
}

void OrdanTimingWorker::SetMessage(const CXString& krcsMessage) { m_csMessage = krcsMessage; }
