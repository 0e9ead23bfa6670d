#pragma once
// The live part of a timing scope: its construction announces the start of
// the measured operation to the debug message manager, its destruction the
// end. It exists only while timing is wanted (see OrdanTimingScope).
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "OrdanPerformanceTimer.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageManager;
class PerformanceScopeDataType;
class PerformanceScopes;

class TOOLBASE_API OrdanTimingWorker {
 public:
  // Null texts give empty strings. lPerformanceEvent is a PE_ value.
  OrdanTimingWorker(DebugMessageManager& roManager, PerformanceScopes& roScopes, LPCWSTR pszFile, DWORD dwLine,
                    LPCWSTR pszMethod, LONG lPerformanceEvent, const DebugMessageCategory& kroModuleCategory,
                    const DebugMessageCategories& kroCategories, const DebugMessageCategories& kroMatched,
                    LPCWSTR pszMessage, bool fShowStartMessage, bool fWithHeader);
  ~OrdanTimingWorker();
  OrdanTimingWorker(const OrdanTimingWorker&) = delete;
  OrdanTimingWorker& operator=(const OrdanTimingWorker&) = delete;

  // The text the end of the scope reports after the method.
  void SetMessage(const CXString& krcsMessage);

 private:
  DebugMessageManager& m_roManager;
  CXString m_csFile;
  DWORD m_dwLine;
  CXString m_csMethod;
  DebugMessageCategories m_oCategories;
  DebugMessageCategories m_oMatchedCategories;
  OrdanPerformanceTimer m_oTimer;
  PerformanceScopes& m_roScopes;
  PerformanceScopeDataType* m_poRecord;  // owned by the scopes set
  CXString m_csMessage;
  bool m_fWithHeader;
};
