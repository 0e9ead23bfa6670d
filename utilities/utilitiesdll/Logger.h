#pragma once
// A plain-text trace file in the user's temporary folder, for a feature that
// is switched on under the current user's "Logging" key. Lines are collected
// in memory and written at close, under a named mutex (named after the file)
// so that several processes can trace into one file.
//
// A logger is used by one thread. Nothing here reports an error: a file that
// does not open or a mutex that cannot be had lose the trace silently.
#include <memory>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class XMutex;

class TOOLBASE_API Logger {
 public:
  Logger();
  Logger(const CXString& krcsFileName, const CXString& krcsTitle, bool fOverwrite);
  virtual ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Opens "<temporary folder><file name>" for writing (emptied when
  // fOverwrite, else appended to) and logs the title as an event. A blank
  // name, a path of MAX_PATH characters or more, a link in the file's place
  // or a failed open leave the logger closed.
  void OpenFile(const CXString& krcsFileName, const CXString& krcsTitle, bool fOverwrite);
  // Collects a copy of the line; a line not ending in "\n" first gets "\r\n"
  // appended, in the caller's string too. Blank lines are ignored.
  void LogMessage(CXString& rcsLine);
  void NewLine();
  // The text framed by separator lines with the local date and time; only
  // while a file is open and for a text that is not blank.
  void LogNewEvent(const CXString& krcsText, bool fBlankLineAfter);
  // Writes every line collected since construction behind the file's end,
  // closes the file and lets the mutex go.
  void CloseLogFile();

  // Whether the feature's switch is on (a Boolean value of that name under
  // the current user's driver key "Logging"); false for a blank name and on
  // any registry failure.
  static bool IsLoggingEnabledW(const CXString& krcsName);

  // For tests: the lines collected so far.
  const std::vector<CXString>& GetLoggedEvents() const { return m_vcsLoggedEvents; }
  bool IsFileOpen() const;

 private:
  XMutex* GetMutexPtr();
  bool FlushLoggedEvents();

  HANDLE m_hFile;
  CXString m_csFileName;
  std::unique_ptr<XMutex> m_pMutex;
  std::vector<CXString> m_vcsLoggedEvents;
};
