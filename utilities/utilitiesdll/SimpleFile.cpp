#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SimpleFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"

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

const void* HandleOf(int fd) { return reinterpret_cast<const void*>(static_cast<intptr_t>(fd)); }

// Opens for reading as the platform would: a folder does not open.
int OpenForReading(const std::string& ksHost) {
  if (ksHost.empty()) return -1;
  const int fd = open(ksHost.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return -1;
  }
  struct stat oStat;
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

bool SimpleFile::FileExists() const {
  const int fd = OpenForReading(HostPath(m_csFilePathAndName));
  if (fd >= 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile opened successfully. It exists.");
    close(fd);
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"SimpleFile could not be opened. It does not exist.");
  return false;
}

bool SimpleFile::DoesFileExist(const CXString& krcsFilePathAndName) {
  return SimpleFile(krcsFilePathAndName, CEM_AS_STORED).FileExists();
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

void SimpleFile::WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) {
  if (eAction == FAA_MAKE_WRITABLE) EnsureFileIsWritable();
  const std::string sHost = HostPath(m_csFilePathAndName);
  int fd = -1;
  DWORD dwError = ERROR_PATH_NOT_FOUND;
  if (!sHost.empty()) {
    struct stat oStat;
    if (stat(sHost.c_str(), &oStat) == 0 && S_ISREG(oStat.st_mode) && (oStat.st_mode & S_IWUSR) == 0) {
      // The read-only attribute refuses writing whoever asks, as on the
      // platform.
      dwError = ERROR_ACCESS_DENIED;
    } else {
      fd = open(sHost.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0) dwError = ErrorFromErrno(errno);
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
    if (close(fdClosing) != 0) {
      // Closing is where a delayed write error shows; the content is not
      // what was asked for.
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
    unlink(sHost.c_str());
    throw;
  }
}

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
