#pragma once
// A timing scope on the caller's stack: empty (and free) while the debug
// facility is off; InitiateTiming makes the worker that announces the start
// now and the end when the scope goes. The XTIMING macros of OrdanTiming.h
// are the entry code that opens one.
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageManager;
class OrdanTimingWorker;
class PerformanceScopes;

class TOOLBASE_API OrdanTimingScope {
 public:
  // Inline: a scope that never times costs a pointer store and a test.
  OrdanTimingScope() = default;
  ~OrdanTimingScope() {  // ends the timing of a held worker
    if (m_poWorker != nullptr) ReleaseWorker();
  }
  OrdanTimingScope(const OrdanTimingScope&) = delete;
  OrdanTimingScope& operator=(const OrdanTimingScope&) = delete;

  bool IsTimingInitiated() const { return m_poWorker != nullptr; }

  // Starts timing with a new worker. A worker held before ends after the new
  // one has started. If making the worker fails, the exception passes and the
  // scope keeps its previous worker.
  OrdanTimingWorker& InitiateTiming(DebugMessageManager& roManager, PerformanceScopes& roScopes, LPCWSTR pszFile,
                                    DWORD dwLine, LPCWSTR pszMethod, LONG lPerformanceEvent,
                                    const DebugMessageCategory& kroModuleCategory,
                                    const DebugMessageCategories& kroCategories,
                                    const DebugMessageCategories& kroMatched, LPCWSTR pszMessage,
                                    bool fShowStartMessage, bool fWithHeader);

  // Replaces the message of a held worker; nothing without one.
  void SetMessage(const CXString& krcsMessage);

 private:
  void ReleaseWorker();

  OrdanTimingWorker* m_poWorker = nullptr;  // owned
};
