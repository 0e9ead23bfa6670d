#pragma once
// Class Spooler: how the spooler will handle a job. (The file is not called
// Spooler.h: that name is the spooler stand-in's header.)
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API Spooler {
 public:
  Spooler();
  virtual ~Spooler();

  // True when the job's output name is a file that can be opened rather
  // than one of the printer's ports (compared without case, or as a member
  // of the port list). A file that did not exist stays behind, empty.
  bool IsPrintToFile(HANDLE hPrinter, CXString csOutputName);
  // Not implemented: always throws ExceptionSpoolerFailure.
  ULONGLONG GetCapabilities();

 private:
  [[maybe_unused]] ULONGLONG m_ullUnused;
};
