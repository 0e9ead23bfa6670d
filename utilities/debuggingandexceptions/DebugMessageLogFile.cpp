#include "DebugMessageLogFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "CXString.h"
#include "DebugMessageConfiguration.h"
#include "LastError.h"
#include "PlatformPath.h"

namespace {

// The platform's error number for the errno of a failed file call.
DWORD ErrorFromErrno(int iErrno) {
  switch (iErrno) {
    case ENOENT:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ELOOP:  // a link where the log file should be
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
      return 112;  // ERROR_DISK_FULL
    case ENAMETOOLONG:
      return 206;  // ERROR_FILENAME_EXCED_RANGE
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// Holds the count of writers that may still use the descriptor they read.
class WriterScope {
 public:
  explicit WriterScope(std::atomic<int>& rCount) : m_rCount(rCount) { m_rCount.fetch_add(1, std::memory_order_seq_cst); }
  ~WriterScope() { m_rCount.fetch_sub(1, std::memory_order_seq_cst); }
  WriterScope(const WriterScope&) = delete;
  WriterScope& operator=(const WriterScope&) = delete;

 private:
  std::atomic<int>& m_rCount;
};

}  // namespace

DebugMessageLogFile::~DebugMessageLogFile() { Close(); }

int DebugMessageLogFile::OpenOrGet(const DebugMessageConfiguration& kroConfiguration) {
  int iDescriptor = m_iDescriptor.load(std::memory_order_seq_cst);
  if (iDescriptor >= 0) return iDescriptor;
  // The configuration keeps the Windows form of the path.
  const std::string strHostPath = plat::ToHostPath(kroConfiguration.GetLogFileName().GetLpcwstr());
  if (strHostPath.empty()) {
    SetLastError(161);  // ERROR_BAD_PATHNAME
    return -1;
  }
  const int iOpened =
      ::open(strHostPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (iOpened < 0) {
    SetLastError(ErrorFromErrno(errno));
    return -1;
  }
  // Two threads may open at once; the first to publish wins, the other
  // closes its own descriptor and uses the published one.
  int iExpected = -1;
  if (m_iDescriptor.compare_exchange_strong(iExpected, iOpened, std::memory_order_seq_cst)) return iOpened;
  ::close(iOpened);
  return iExpected;
}

DebugMessageLogFile::WriteResult DebugMessageLogFile::WriteLine(const DebugMessageConfiguration& kroConfiguration,
                                                                const char* pLine, DWORD cbLine, DWORD& rcbWritten) {
  rcbWritten = 0;
  WriterScope oWriter(m_iWritersInFlight);
  const int iDescriptor = OpenOrGet(kroConfiguration);
  if (iDescriptor < 0) return WriteResult::OpenFailed;
  ssize_t cbDone;
  do {
    cbDone = ::write(iDescriptor, pLine, cbLine);
  } while (cbDone < 0 && errno == EINTR);
  if (cbDone < 0) {
    SetLastError(ErrorFromErrno(errno));
    return WriteResult::WriteFailed;
  }
  rcbWritten = static_cast<DWORD>(cbDone);
  if (rcbWritten != cbLine) {
    SetLastError(112);  // ERROR_DISK_FULL: a short write leaves no room for the rest
    return WriteResult::WriteFailed;
  }
  return WriteResult::Written;
}

void DebugMessageLogFile::Truncate() {
  WriterScope oWriter(m_iWritersInFlight);
  const int iDescriptor = m_iDescriptor.load(std::memory_order_seq_cst);
  if (iDescriptor >= 0) {
    // Appending writes go to the new end by themselves.
    if (::ftruncate(iDescriptor, 0) != 0) SetLastError(ErrorFromErrno(errno));
  }
}

void DebugMessageLogFile::Close() {
  const int iDescriptor = m_iDescriptor.exchange(-1, std::memory_order_seq_cst);
  if (iDescriptor < 0) return;
  // Writers that read the descriptor before it was withdrawn finish first.
  while (m_iWritersInFlight.load(std::memory_order_seq_cst) != 0) sched_yield();
  ::close(iDescriptor);
}
