#include "PlatformFileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

#include "LastError.h"
#include "PlatformInternal.h"

namespace {

constexpr ULONGLONG kAllocationGranularity = 0x10000;

class FileMapping : public plat::KernelObject, public plat::internal::SectionSource {
 public:
  FileMapping(int fd, ULONGLONG cbSize, bool fWritable) : m_fd(fd), m_cbSize(cbSize), m_fWritable(fWritable) {}
  ~FileMapping() override { close(m_fd); }
  int SectionFd() const override { return m_fd; }
  ULONGLONG SectionSize() const override { return m_cbSize; }
  bool SectionWritable() const override { return m_fWritable; }

 private:
  int m_fd;
  ULONGLONG m_cbSize;
  bool m_fWritable;
};

struct View {
  size_t cbLength;
  std::shared_ptr<plat::KernelObject> spMapping;  // a view keeps its section alive
};

// A section of page-file bytes: unnamed ones belong to this process alone.
HANDLE CreatePageFileSection(DWORD dwPage, ULONGLONG cbSize, LPCWSTR lpName, const SECURITY_ATTRIBUTES* pAttributes) {
  if (dwPage != PAGE_READWRITE || cbSize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (lpName != nullptr && *lpName != 0) return plat::internal::CreateOrOpenNamedSection(lpName, true, cbSize, FILE_MAP_READ | FILE_MAP_WRITE, pAttributes);
  const int fd = memfd_create("ordan-section", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(cbSize)) != 0) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    if (fd >= 0) close(fd);
    return nullptr;
  }
  HANDLE h = plat::InsertKernelObject(std::make_shared<FileMapping>(fd, cbSize, true));
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

std::mutex g_viewsLock;
std::map<const void*, View>& Views() {
  static auto* s = new std::map<const void*, View>();  // outlives every static user
  return *s;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  const DWORD dwPage = flProtect & 0xFFu;
  if (hFile == INVALID_HANDLE_VALUE)
    return CreatePageFileSection(dwPage, (ULONGLONG{dwMaximumSizeHigh} << 32) | dwMaximumSizeLow, lpName,
                                 lpFileMappingAttributes);
  if (lpName != nullptr || (dwPage != PAGE_READONLY && dwPage != PAGE_READWRITE)) {
    SetLastError(lpName != nullptr ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool fCanRead = false, fCanWrite = false;
  const int fd = plat::internal::DuplicateFileDescriptor(hFile, fCanRead, fCanWrite);
  if (fd < 0) return nullptr;
  const bool fWritable = dwPage == PAGE_READWRITE;
  auto fail = [fd](DWORD dwError) -> HANDLE {
    close(fd);
    SetLastError(dwError);
    return nullptr;
  };
  if (!fCanRead || (fWritable && !fCanWrite)) return fail(ERROR_ACCESS_DENIED);
  struct stat st;
  if (fstat(fd, &st) != 0) return fail(plat::internal::ErrorFromErrno(errno));
  const ULONGLONG cbFile = static_cast<ULONGLONG>(st.st_size);
  ULONGLONG cbSize = (ULONGLONG{dwMaximumSizeHigh} << 32) | dwMaximumSizeLow;
  if (cbSize == 0) cbSize = cbFile;
  if (cbSize == 0) return fail(ERROR_FILE_INVALID);
  if (cbSize > cbFile) {
    if (!fWritable) return fail(ERROR_NOT_ENOUGH_MEMORY);
    // The grown part takes its blocks now: a disk without them refuses the
    // section, where a write into a view of a hole would end the process
    // (SIGBUS). The file keeps its size then.
    const int kiError = posix_fallocate(fd, static_cast<off_t>(cbFile), static_cast<off_t>(cbSize - cbFile));
    if (kiError != 0) {
      if (ftruncate(fd, static_cast<off_t>(cbFile)) != 0) {
      }
      return fail(plat::internal::ErrorFromErrno(kiError));
    }
  }
  HANDLE h = plat::InsertKernelObject(std::make_shared<FileMapping>(fd, cbSize, fWritable));
  if (h == nullptr) close(fd);
  else SetLastError(ERROR_SUCCESS);
  return h;
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  std::shared_ptr<plat::KernelObject> spMapping = plat::ReferenceKernelObject(hFileMappingObject);
  const auto* pSection = dynamic_cast<const plat::internal::SectionSource*>(spMapping.get());
  if (pSection == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const bool fWrite = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  if (fWrite && !pSection->SectionWritable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const ULONGLONG cbOffset = (ULONGLONG{dwFileOffsetHigh} << 32) | dwFileOffsetLow;
  if (cbOffset % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  const ULONGLONG cbSection = pSection->SectionSize();
  if (cbOffset >= cbSection || dwNumberOfBytesToMap > cbSection - cbOffset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const size_t cbLength =
      dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap : static_cast<size_t>(cbSection - cbOffset);
  // Pages past the file's end fault when touched: a file cut short behind
  // its section gives no view rather than a signal.
  struct stat st;
  if (fstat(pSection->SectionFd(), &st) != 0 || static_cast<ULONGLONG>(st.st_size) < cbOffset + cbLength) {
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  void* p = mmap(nullptr, cbLength, PROT_READ | (fWrite ? PROT_WRITE : 0), MAP_SHARED, pSection->SectionFd(),
                 static_cast<off_t>(cbOffset));
  if (p == MAP_FAILED) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_viewsLock);
  Views()[p] = View{cbLength, std::move(spMapping)};
  return p;
}

HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  if (lpName == nullptr || *lpName == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE h = plat::internal::CreateOrOpenNamedSection(lpName, false, 0, dwDesiredAccess, nullptr);
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
  View view;
  {
    std::lock_guard<std::mutex> lock(g_viewsLock);
    auto it = Views().find(lpBaseAddress);
    if (it == Views().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    Views().erase(it);
  }
  munmap(const_cast<void*>(lpBaseAddress), view.cbLength);
  return TRUE;
}
