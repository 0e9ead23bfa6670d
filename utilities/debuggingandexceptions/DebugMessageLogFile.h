#pragma once
// The debug log file that every thread of the process shares.
//
// The file is opened for appending, never through a symbolic link, not
// inherited by child processes, and created readable by its owner only.
// Each line goes out in one write with the file in append mode, so lines of
// concurrent threads and processes never mix and none is lost. No lock is
// taken on the way: the first writer opens the file and publishes the
// descriptor; Close waits for the writers still using the old descriptor
// before it closes it, so a line never lands in a file opened later under
// the same number.
#include <atomic>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageConfiguration;

class TOOLBASE_API DebugMessageLogFile {
 public:
  DebugMessageLogFile() = default;
  ~DebugMessageLogFile();
  DebugMessageLogFile(const DebugMessageLogFile&) = delete;
  DebugMessageLogFile& operator=(const DebugMessageLogFile&) = delete;

  bool IsOpen() const { return m_iDescriptor.load(std::memory_order_acquire) >= 0; }

  // Writes the bytes as one line, first opening the configuration's log file
  // when none is open. On failure the platform's last error tells why.
  enum class WriteResult { Written, OpenFailed, WriteFailed };
  WriteResult WriteLine(const DebugMessageConfiguration& kroConfiguration, const char* pLine, DWORD cbLine,
                        DWORD& rcbWritten);

  // Cuts an open file to length 0; nothing without one.
  void Truncate();
  // Closes an open file; the next line opens the file again.
  void Close();

 private:
  int OpenOrGet(const DebugMessageConfiguration& kroConfiguration);

  std::atomic<int> m_iDescriptor{-1};
  std::atomic<int> m_iWritersInFlight{0};
};
