#include "PlatformFileMapping.h"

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

class FileMapping : public plat::KernelObject {
 public:
  FileMapping(int fd, ULONGLONG cbSize, bool fWritable) : m_fd(fd), m_cbSize(cbSize), m_fWritable(fWritable) {}
  ~FileMapping() override { close(m_fd); }
  int Fd() const { return m_fd; }
  ULONGLONG Size() const { return m_cbSize; }
  bool IsWritable() const { return m_fWritable; }

 private:
  int m_fd;
  ULONGLONG m_cbSize;
  bool m_fWritable;
};

struct View {
  size_t cbLength;
  std::shared_ptr<FileMapping> spMapping;
};

std::mutex g_viewsLock;
std::map<const void*, View>& Views() {
  static auto* s = new std::map<const void*, View>();  // outlives every static user
  return *s;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  const DWORD dwPage = flProtect & 0xFFu;
  if (lpName != nullptr || hFile == INVALID_HANDLE_VALUE || (dwPage != PAGE_READONLY && dwPage != PAGE_READWRITE)) {
    SetLastError(lpName != nullptr || hFile == INVALID_HANDLE_VALUE ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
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
    if (ftruncate(fd, static_cast<off_t>(cbSize)) != 0) return fail(plat::internal::ErrorFromErrno(errno));
  }
  HANDLE h = plat::InsertKernelObject(std::make_shared<FileMapping>(fd, cbSize, fWritable));
  if (h == nullptr) close(fd);
  else SetLastError(ERROR_SUCCESS);
  return h;
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  auto spMapping = std::dynamic_pointer_cast<FileMapping>(plat::ReferenceKernelObject(hFileMappingObject));
  if (!spMapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const bool fWrite = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  if (fWrite && !spMapping->IsWritable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const ULONGLONG cbOffset = (ULONGLONG{dwFileOffsetHigh} << 32) | dwFileOffsetLow;
  if (cbOffset % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (cbOffset >= spMapping->Size() || dwNumberOfBytesToMap > spMapping->Size() - cbOffset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const size_t cbLength =
      dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap : static_cast<size_t>(spMapping->Size() - cbOffset);
  void* p = mmap(nullptr, cbLength, PROT_READ | (fWrite ? PROT_WRITE : 0), MAP_SHARED, spMapping->Fd(),
                 static_cast<off_t>(cbOffset));
  if (p == MAP_FAILED) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_viewsLock);
  Views()[p] = View{cbLength, std::move(spMapping)};
  return p;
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
