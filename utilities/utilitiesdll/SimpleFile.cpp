#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SimpleFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

namespace {

DWORD ErrorFromErrno(int iErrno) {
  switch (iErrno) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// The host file behind the Windows-form path; empty when it names none
// (the last error then says so).
std::string HostPath(const CXString& krcsPath) {
  std::string sHost = plat::ResolveHostPath(krcsPath.GetLpcwstr());
  if (sHost.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
  return sHost;
}

// The path in the ANSI code page, for the %S of the messages.
std::string AnsiPath(const CXString& krcsPath) {
  const int cb = OrdanUtilities::WideCharStrToMultiByteStr(krcsPath.GetLpcwstr(), nullptr, 0);
  if (cb <= 0) return std::string();
  std::string sAnsi(static_cast<size_t>(cb), '\0');
  if (OrdanUtilities::WideCharStrToMultiByteStr(krcsPath.GetLpcwstr(), sAnsi.data(), sAnsi.size()) <= 0)
    return std::string();
  sAnsi.resize(static_cast<size_t>(cb - 1));
  return sAnsi;
}

CXString LastErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, true); }

// SetFilePointer without a high part, as the platform's 32-bit form:
// fRefuse marks a position that form cannot reach.
bool MoveTo(HANDLE hFile, LONG lDistance, DWORD dwMoveMethod, bool fRefuse) {
  if (fRefuse) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  return SetFilePointer(hFile, lDistance, nullptr, dwMoveMethod) != INVALID_SET_FILE_POINTER ||
         GetLastError() == NO_ERROR;
}

// One write of the run at the handle's position; a short write fails with
// the last error set.
bool WriteRun(HANDLE hFile, DWORD dwCount, const BYTE* kpbData, DWORD& rcbWritten) {
  rcbWritten = 0;
  if (dwCount == 0) return true;
  if (!WriteFile(hFile, kpbData, dwCount, &rcbWritten, nullptr)) return false;
  if (rcbWritten == dwCount) return true;
  SetLastError(ERROR_GEN_FAILURE);
  return false;
}

const void* HandleOf(int fd) { return reinterpret_cast<const void*>(static_cast<intptr_t>(fd)); }

// Opens for reading as the platform would: a folder does not open.
int OpenForReading(const std::string& ksHost, struct stat* pStat = nullptr) {
  if (ksHost.empty()) return -1;
  const int fd = open(ksHost.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return -1;
  }
  struct stat oOwn;
  struct stat& oStat = pStat != nullptr ? *pStat : oOwn;
  if (fstat(fd, &oStat) != 0 || S_ISDIR(oStat.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return fd;
}

// Leading byte-order marks, longest first where two begin alike.
struct ByteOrderMark {
  BYTE abBytes[4];
  size_t cb;
};
const ByteOrderMark kaoByteOrderMarks[] = {
    {{0x00, 0x00, 0xFE, 0xFF}, 4}, {{0xFF, 0xFE, 0x00, 0x00}, 4}, {{0xFE, 0xFF}, 2},
    {{0xFF, 0xFE}, 2},             {{0xEF, 0xBB, 0xBF}, 3},
};

void RemoveByteOrderMark(ByteBuffer& rbufContent) {
  for (const ByteOrderMark& koMark : kaoByteOrderMarks) {
    if (rbufContent.size() < koMark.cb) continue;
    bool fMatch = true;
    for (size_t i = 0; i < koMark.cb && fMatch; ++i) fMatch = rbufContent[i] == koMark.abBytes[i];
    if (fMatch) {
      rbufContent.erase(rbufContent.begin(), rbufContent.begin() + static_cast<ptrdiff_t>(koMark.cb));
      return;
    }
  }
}

}  // namespace

SimpleFile::SimpleFile(const CXString& krcsFilePathAndName, _CharacterEncodingMode eCharacterEncodingMode)
    : m_csFilePathAndName(krcsFilePathAndName), m_eCharacterEncodingMode(eCharacterEncodingMode) {}

SimpleFile::~SimpleFile() = default;

CXString SimpleFile::GetFullFileName() const { return m_csFilePathAndName; }

bool SimpleFile::FileExists() const { return DoesHostFileExist(HostPath(m_csFilePathAndName)); }

namespace {

// Whether the host file opens for reading, said in the debug output; the
// file's status as it opened into pStat.
bool OpensForReading(const std::string& krstrHostPath, struct stat* pStat = nullptr) {
  const int fd = OpenForReading(krstrHostPath, pStat);
  if (fd >= 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile opened successfully. It exists.");
    close(fd);
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile could not be opened. It does not exist.");
  return false;
}

}  // namespace

bool SimpleFile::DoesHostFileExist(const std::string& krstrHostPath) { return OpensForReading(krstrHostPath); }

namespace {

// Host files that opened for reading, as they were then. Valid while one
// stat finds each the same: a file replaced, written, or given other rights
// or owner has another inode or other times (times too recent to tell a
// later change are not kept).
struct OpenedFile {
  plat::FileStamp oStamp;
  mode_t uMode = 0;
  uid_t uOwner = 0;
  gid_t uGroup = 0;
  bool operator==(const OpenedFile& kro) const {
    return oStamp == kro.oStamp && uMode == kro.uMode && uOwner == kro.uOwner && uGroup == kro.uGroup;
  }
};
OpenedFile OpenedFileOf(const struct stat& krst) { return {plat::FileStamp(krst), krst.st_mode, krst.st_uid, krst.st_gid}; }

struct OpenedFiles {
  std::mutex lock;
  std::map<std::string, OpenedFile> map;
};
OpenedFiles& TheOpenedFiles() {
  static auto* s_poOpened = new OpenedFiles();  // used until the process ends
  return *s_poOpened;
}

}  // namespace

bool SimpleFile::DoesHostFileStillExist(const std::string& krstrHostPath) {
  OpenedFiles& roOpened = TheOpenedFiles();
  std::optional<OpenedFile> oKnown;
  {
    std::lock_guard<std::mutex> oGuard(roOpened.lock);
    if (const auto kit = roOpened.map.find(krstrHostPath); kit != roOpened.map.end()) oKnown = kit->second;
  }
  struct stat oNow {};
  if (oKnown && ::stat(krstrHostPath.c_str(), &oNow) == 0 && OpenedFileOf(oNow) == *oKnown) {
    X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile opened successfully. It exists.");
    return true;
  }
  struct stat oOpened {};
  if (!OpensForReading(krstrHostPath, &oOpened)) return false;
  if (!plat::FileTimeTooRecent(oOpened.st_mtim) && !plat::FileTimeTooRecent(oOpened.st_ctim)) {
    try {
      std::lock_guard<std::mutex> oGuard(roOpened.lock);
      if (roOpened.map.size() >= 16) roOpened.map.clear();
      roOpened.map.insert_or_assign(krstrHostPath, OpenedFileOf(oOpened));
    } catch (const std::bad_alloc&) {
      // Not kept for want of memory: the next look opens again.
    }
  }
  return true;
}

bool SimpleFile::DoesFileExist(const CXString& krcsFilePathAndName) {
  return SimpleFile(krcsFilePathAndName, CEM_AS_STORED).FileExists();
}

std::string SimpleFile::HostFileSpelledAsWritten(const CXString& krcsFilePathAndName) {
  const std::string ksHost = plat::ResolveHostPath(krcsFilePathAndName.GetLpcwstr());
  return !ksHost.empty() && ksHost == plat::ToHostPath(krcsFilePathAndName.GetLpcwstr()) ? ksHost : std::string();
}

bool SimpleFile::IsRegularFile(const CXString& krcsFilePathAndName) {
  const std::string ksHost = HostPath(krcsFilePathAndName);
  struct stat oStat;
  return !ksHost.empty() && stat(ksHost.c_str(), &oStat) == 0 && S_ISREG(oStat.st_mode);
}

void SimpleFile::ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) {
  const int fd = OpenForReading(HostPath(m_csFilePathAndName));
  if (fd < 0) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionCreateFileForReading, u"CreateFile() failed to open file %S %s",
            AnsiPath(m_csFilePathAndName).c_str(), LastErrorText(dwError).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Opened file %S and got handle %p.", AnsiPath(m_csFilePathAndName).c_str(),
              HandleOf(fd));
  try {
    struct stat oStat;
    if (fstat(fd, &oStat) != 0) {
      const DWORD dwError = ErrorFromErrno(errno);
      X_THROW(ExceptionCreateFileForReading, u"GetFileSize() failed for file %S with handle 0x%p %s",
              AnsiPath(m_csFilePathAndName).c_str(), HandleOf(fd), LastErrorText(dwError).GetLpcwstr());
    }
    const auto ullSize = static_cast<ULONGLONG>(oStat.st_size);
    const DWORD dwSizeHigh = static_cast<DWORD>(ullSize >> 32);
    const DWORD dwSizeLow = static_cast<DWORD>(ullSize & 0xFFFFFFFFu);
    if (dwSizeLimit != 0 && (dwSizeHigh != 0 || dwSizeLow > dwSizeLimit)) {
      X_THROW(ExceptionReadFile,
              u"ReadFile() failed because %s exceeds the specified limit of %u bytes. (SizeHi=%u, SizeLo=%u)",
              m_csFilePathAndName.GetLpcwstr(), dwSizeLimit, dwSizeHigh, dwSizeLow);
    }
    if (dwSizeHigh != 0) {
      // A whole-file read holds the file in one buffer of 32-bit size.
      X_THROW(ExceptionReadFile, u"ReadFile() failed because %s is 4 GiB or larger. (SizeHi=%u, SizeLo=%u)",
              m_csFilePathAndName.GetLpcwstr(), dwSizeHigh, dwSizeLow);
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile is %ld bytes in size.", static_cast<LONG>(dwSizeLow));
    rbufContent.assign(dwSizeLow, 0);
    size_t cbRead = 0;
    DWORD dwError = ERROR_SUCCESS;
    while (cbRead < dwSizeLow) {
      const ssize_t n = read(fd, rbufContent.data() + cbRead, dwSizeLow - cbRead);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        dwError = n < 0 ? ErrorFromErrno(errno) : ERROR_HANDLE_EOF;
        break;
      }
      cbRead += static_cast<size_t>(n);
    }
    if (cbRead != dwSizeLow) {
      X_THROW(ExceptionReadFile,
              u"ReadFile() failed or didn't read the expected number of bytes for file %S with handle 0x%p %s",
              AnsiPath(m_csFilePathAndName).c_str(), HandleOf(fd), LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Successfully read the file contents.");
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Caught an exception with a file handle still open. Closing it.");
    close(fd);
    throw;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Done with the file. Closing it.");
  close(fd);
  if (m_eCharacterEncodingMode == CEM_REMOVE_BYTE_ORDER_MARK) RemoveByteOrderMark(rbufContent);
}

void SimpleFile::ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, ByteBuffer& rbufContent) {
  const HANDLE hFile = CreateFileW(m_csFilePathAndName.GetLpcwstr(), GENERIC_READ, dwShareMode, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionCreateFileForReading, u"CreateFile() failed to open file %S %s",
            AnsiPath(m_csFilePathAndName).c_str(), LastErrorText(dwError).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Opened file %S and got handle %p.", AnsiPath(m_csFilePathAndName).c_str(),
              hFile);
  try {
    if (!MoveTo(hFile, static_cast<LONG>(dwPosition), FILE_BEGIN, dwPosition >= 0x80000000u)) {
      const DWORD dwError = GetLastError();
      X_THROW(ExceptionReadFile, u"Preparing to read: SetFilePointer() failed for position %u in file %S with handle 0x%p %s",
              dwPosition, AnsiPath(m_csFilePathAndName).c_str(), hFile, LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Set file position to %u for file %S with handle %p.", dwPosition,
                AnsiPath(m_csFilePathAndName).c_str(), hFile);
    rbufContent.assign(dwCount, 0);
    DWORD cbRead = 0;
    const BOOL fRead = ReadFile(hFile, rbufContent.data(), dwCount, &cbRead, nullptr);
    if (!fRead || cbRead != dwCount) {
      const DWORD dwError = fRead ? ERROR_HANDLE_EOF : GetLastError();
      X_THROW(ExceptionReadFile,
              u"ReadFile() failed or didn't read the expected number of bytes, %u, for file %S at position %u with "
              u"handle 0x%p %s",
              dwCount, AnsiPath(m_csFilePathAndName).c_str(), dwPosition, hFile, LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Successfully read the data from file.");
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Caught an exception with a file handle still open. Closing it.");
    CloseHandle(hFile);
    throw;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Done with the file. Closing it.");
  CloseHandle(hFile);
}

void SimpleFile::WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) {
  if (eAction == FAA_MAKE_WRITABLE) EnsureFileIsWritable();
  const std::string sHost = HostPath(m_csFilePathAndName);
  // The bytes go to a new file beside the target that replaces it only when
  // complete: the old content survives any failure on the way.
  std::string sTemporary;
  int fd = -1;
  DWORD dwError = ERROR_PATH_NOT_FOUND;
  if (!sHost.empty()) {
    struct stat oStat;
    const bool fTargetExists = lstat(sHost.c_str(), &oStat) == 0;
    if (fTargetExists && S_ISDIR(oStat.st_mode)) {
      dwError = ERROR_ACCESS_DENIED;
    } else if (fTargetExists && S_ISREG(oStat.st_mode) && (oStat.st_mode & S_IWUSR) == 0) {
      // The read-only attribute refuses writing whoever asks, as on the
      // platform.
      dwError = ERROR_ACCESS_DENIED;
    } else {
      sTemporary = sHost + ".XXXXXX";
      fd = mkostemp(sTemporary.data(), O_CLOEXEC);  // exclusive, 0600
      if (fd < 0) {
        dwError = ErrorFromErrno(errno);
        sTemporary.clear();
      } else if (fTargetExists && S_ISREG(oStat.st_mode)) {
        (void)fchmod(fd, oStat.st_mode & 07777);
      }
    }
  }
  if (fd < 0) {
    X_THROW(ExceptionCreateFileForWriting, u"CreateFile() failed to open/create file %S %s.",
            AnsiPath(m_csFilePathAndName).c_str(), LastErrorText(dwError).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Opened file %S and got handle %p.", AnsiPath(m_csFilePathAndName).c_str(),
              HandleOf(fd));
  try {
    const size_t cbToWrite = krbufContent.size();
    size_t cbWritten = 0;
    while (cbWritten < cbToWrite) {
      const ssize_t n = write(fd, krbufContent.data() + cbWritten, cbToWrite - cbWritten);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        dwError = n < 0 ? ErrorFromErrno(errno) : ERROR_GEN_FAILURE;
        break;
      }
      cbWritten += static_cast<size_t>(n);
    }
    if (cbWritten != cbToWrite) {
      X_THROW(ExceptionWriteFile,
              u"WriteFile() failed or didn't write the expected number of bytes (%ld written, expected %ld) for file "
              u"%S with handle 0x%p %s",
              static_cast<LONG>(cbWritten), static_cast<LONG>(cbToWrite), AnsiPath(m_csFilePathAndName).c_str(),
              HandleOf(fd), LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Successfully wrote the buffer contents.");
    X_DEBUG_MSG(DebugMessageCategories(), u"Done with the file. Closing it.");
    const int fdClosing = fd;
    fd = -1;
    // Closing is where a delayed write error shows, and the rename is what
    // makes the new content the file's.
    if (close(fdClosing) != 0 || rename(sTemporary.c_str(), sHost.c_str()) != 0) {
      dwError = ErrorFromErrno(errno);
      X_THROW(ExceptionWriteFile,
              u"WriteFile() failed or didn't write the expected number of bytes (%ld written, expected %ld) for file "
              u"%S with handle 0x%p %s",
              static_cast<LONG>(cbWritten), static_cast<LONG>(cbToWrite), AnsiPath(m_csFilePathAndName).c_str(),
              HandleOf(fdClosing), LastErrorText(dwError).GetLpcwstr());
    }
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Caught an exception with a file handle still open. Close it and delete the file.");
    if (fd >= 0) close(fd);
    unlink(sTemporary.c_str());
    throw;
  }
}

void SimpleFile::WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                                FileAttributeActionEnum eAction) {
  if (eAction == FAA_MAKE_WRITABLE) EnsureFileIsWritable();
  const HANDLE hFile = CreateFileW(m_csFilePathAndName.GetLpcwstr(), GENERIC_WRITE, dwShareMode, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionCreateFileForWriting, u"CreateFile() failed to open/create file %S %s.",
            AnsiPath(m_csFilePathAndName).c_str(), LastErrorText(dwError).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Opened file %S and got handle %p.", AnsiPath(m_csFilePathAndName).c_str(),
              hFile);
  try {
    if (!MoveTo(hFile, static_cast<LONG>(dwPosition), FILE_BEGIN, dwPosition >= 0x80000000u)) {
      const DWORD dwError = GetLastError();
      X_THROW(ExceptionWriteFile,
              u"Preparing to write: SetFilePointer() failed for position %u in file %S with handle 0x%p %s",
              dwPosition, AnsiPath(m_csFilePathAndName).c_str(), hFile, LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Set file position to %u for file %S with handle %p.", dwPosition,
                AnsiPath(m_csFilePathAndName).c_str(), hFile);
    DWORD cbWritten = 0;
    if (!WriteRun(hFile, dwCount, kpbData, cbWritten)) {
      const DWORD dwError = GetLastError();
      X_THROW(ExceptionWriteFile,
              u"WriteFile() failed or didn't write the expected number of bytes (%ld written, expected %ld) for file "
              u"%S with handle 0x%p %s",
              static_cast<LONG>(cbWritten), static_cast<LONG>(dwCount), AnsiPath(m_csFilePathAndName).c_str(), hFile,
              LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Successfully wrote the buffer contents.");
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Caught an exception with a file handle still open. Close it.");
    CloseHandle(hFile);
    throw;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Done with the file. Closing it.");
  CloseHandle(hFile);
}

void SimpleFile::WriteToTheEndOfFile(DWORD dwShareMode, LONG lDistance, DWORD dwCount, const BYTE* kpbData,
                                     FileAttributeActionEnum eAction) {
  if (eAction == FAA_MAKE_WRITABLE) EnsureFileIsWritable();
  const HANDLE hFile = CreateFileW(m_csFilePathAndName.GetLpcwstr(), GENERIC_WRITE, dwShareMode, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionCreateFileForWriting, u"CreateFile() failed to open/create file %S %s.",
            AnsiPath(m_csFilePathAndName).c_str(), LastErrorText(dwError).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Opened file %S and got handle %p.", AnsiPath(m_csFilePathAndName).c_str(),
              hFile);
  try {
    if (!MoveTo(hFile, lDistance, FILE_END, false)) {
      const DWORD dwError = GetLastError();
      X_THROW(ExceptionWriteFile,
              u"Preparing to write: SetFilePointer() failed for position %ld in file %S with handle 0x%p %s",
              lDistance, AnsiPath(m_csFilePathAndName).c_str(), hFile, LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Set file position to %ld for file %S with handle %p.", lDistance,
                AnsiPath(m_csFilePathAndName).c_str(), hFile);
    DWORD cbWritten = 0;
    if (!WriteRun(hFile, dwCount, kpbData, cbWritten)) {
      const DWORD dwError = GetLastError();
      X_THROW(ExceptionWriteFile,
              u"WriteFile() failed or didn't write the expected number of bytes (%ld written, expected %ld) for file "
              u"%S with handle 0x%p %s",
              static_cast<LONG>(cbWritten), static_cast<LONG>(dwCount), AnsiPath(m_csFilePathAndName).c_str(), hFile,
              LastErrorText(dwError).GetLpcwstr());
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Successfully wrote the buffer contents.");
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Caught an exception with a file handle still open. Close it.");
    CloseHandle(hFile);
    throw;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Done with the file. Closing it.");
  CloseHandle(hFile);
}

bool SimpleFile::DeleteTheFile(const CXString& krcsFilePathAndName, FileAttributeActionEnum eAction) {
  if (eAction == FAA_MAKE_WRITABLE) EnsureFileIsWritable(krcsFilePathAndName);
  if (DeleteFileW(krcsFilePathAndName.GetLpcwstr())) return true;
  const DWORD dwError = GetLastError();
  X_DEBUG_MSG(DebugMessageCategories(), u"DeleteFile(%s) failed %s", krcsFilePathAndName.GetLpcwstr(),
              LastErrorText(dwError).GetLpcwstr());
  return false;
}

bool SimpleFile::DeleteTheFile(FileAttributeActionEnum eAction) { return DeleteTheFile(m_csFilePathAndName, eAction); }

bool SimpleFile::EnsureFileIsWritable(const CXString& krcsFilePathAndName) {
  const std::string sHost = HostPath(krcsFilePathAndName);
  struct stat oStat;
  if (sHost.empty() || stat(sHost.c_str(), &oStat) != 0) {
    const CXString csError = LastErrorText(sHost.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    ORDAN_CHECK_FAIL_(Verify,
                      "(::GetFileAttributesExW( (LPCTSTR)krcsFilePathAndName, GetFileExInfoStandard, "
                      "&oFileAttributeData ))",
                      true, u"Failed call to GetFileAttributesEx() for %s", krcsFilePathAndName.GetLpcwstr());
    X_DEBUG_MSG(DebugMessageCategories(), u"::GetFileAttributesEx(%s) failed %s", krcsFilePathAndName.GetLpcwstr(),
                csError.GetLpcwstr());
    return false;
  }
  if ((oStat.st_mode & S_IWUSR) != 0) return true;
  if (chmod(sHost.c_str(), (oStat.st_mode & 07777) | S_IWUSR) != 0) {
    const CXString csError = LastErrorText(ErrorFromErrno(errno));
    ORDAN_CHECK_FAIL_(Verify,
                      "(::SetFileAttributesW( (LPCTSTR)krcsFilePathAndName, (oFileAttributeData.dwFileAttributes & "
                      "~0x00000001)))",
                      true, u"Failed call to SetFileAttributes(~FILE_ATTRIBUTE_READONLY) for %s",
                      krcsFilePathAndName.GetLpcwstr());
    X_DEBUG_MSG(DebugMessageCategories(), u"::SetFileAttributes(%s) failed %s", krcsFilePathAndName.GetLpcwstr(),
                csError.GetLpcwstr());
    return false;
  }
  return true;
}

bool SimpleFile::EnsureFileIsWritable() const { return EnsureFileIsWritable(m_csFilePathAndName); }

#undef ORDAN_FILE_CATEGORIES
