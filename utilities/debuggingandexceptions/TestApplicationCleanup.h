#pragma once
// Tells whether the process is a test application. A test host sets it; the
// driver code neither sets nor reads it.
#include "ToolbaseExport.h"

class TOOLBASE_API TestApplicationCleanup {
 public:
  TestApplicationCleanup() = default;

  void SetIsTestApplication(bool fIsTestApplication) { m_fIsTestApplication = fIsTestApplication; }
  bool IsTestApplication() const { return m_fIsTestApplication; }

 private:
  bool m_fIsTestApplication = false;
};

// The process-wide instance.
TOOLBASE_API TestApplicationCleanup& GetTestApplicationCleanup();
