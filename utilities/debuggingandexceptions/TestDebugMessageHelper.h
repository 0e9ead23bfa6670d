#pragma once
// A log helper for tests of the configuration updater: it touches no file
// and only records which operations were called.
#include "DebugMessageHelperInterface.h"
#include "ToolbaseExport.h"

class TOOLBASE_API TestDebugMessageHelper : public DebugMessageHelperInterface {
 public:
  TestDebugMessageHelper();
  ~TestDebugMessageHelper() override;

  void ClearTheLog() override;
  void CloseLogFile() override;

  bool HasClearLogBeenCalled() const { return m_fClearLogCalled; }
  bool HasCloseLogBeenCalled() const { return m_fCloseLogCalled; }
  void ResetClearLogFlag() { m_fClearLogCalled = false; }

 private:
  TestDebugMessageHelper(const TestDebugMessageHelper&);
  TestDebugMessageHelper& operator=(const TestDebugMessageHelper&);

  // Set on the updater's thread, read on the test's.
  volatile bool m_fClearLogCalled;
  volatile bool m_fCloseLogCalled;
};
