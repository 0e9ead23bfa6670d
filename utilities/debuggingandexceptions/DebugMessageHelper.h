#pragma once
// The debug message manager's own log helper: it acts on the manager's log
// file.
#include "DebugMessageHelperInterface.h"
#include "ToolbaseExport.h"

class DebugMessageLogFile;

class TOOLBASE_API DebugMessageHelper : public DebugMessageHelperInterface {
 public:
  explicit DebugMessageHelper(DebugMessageLogFile* poLogFile);
  // A copy acts on the same file. Assigning would make two owners of one
  // open file, so there is none.
  DebugMessageHelper(const DebugMessageHelper& other);
  DebugMessageHelper& operator=(const DebugMessageHelper&) = delete;
  ~DebugMessageHelper() override;

  // Cuts an open log file to length 0.
  void ClearTheLog() override;
  // Closes an open log file; the next line opens it again.
  void CloseLogFile() override;

 private:
  DebugMessageLogFile* m_poLogFile;
};
