#pragma once
// The spooler's record of one print job (a JOB_INFO structure with the texts
// it points to), as last read. A pointer from GetJobInfo or GetJobInfoPtr
// is valid until the next read or the object's end.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API PrintJob {
 public:
  PrintJob();
  // Reads the job at once.
  PrintJob(HANDLE hPrinter, DWORD dwJobId, DWORD dwLevel);
  virtual ~PrintJob();

  // Reads the job into the buffer (dropping the earlier answer) and returns
  // its start; null when the spooler names no size or the read fails (the
  // buffer then holds zero bytes of that size and the level is unchanged).
  LPBYTE GetJobInfo(HANDLE hPrinter, DWORD dwJobId, DWORD dwLevel);
  LPBYTE GetJobInfoPtr();
  DWORD GetJobInfoSize() const;
  // The level held: 0 when nothing was read, 0xFFFFFFFF while a read has
  // dropped the earlier answer without a new one.
  DWORD GetJobLevel() const { return m_dwJobInfoLevel; }

  // The job's identification key: "8", the text padded to 39 characters
  // (cut to 40 in all), then the submission time (UTC) as hours, minutes,
  // seconds and hundredths, two digits each; no time when the job cannot
  // be read.
  CXString GetGlinterPrintJobIDkey(HANDLE hPrinter, DWORD dwJobId, CXString& rcsText);

 private:
  DWORD m_dwJobInfoLevel;
  std::vector<BYTE> m_oJobInfoBuffer;
};
