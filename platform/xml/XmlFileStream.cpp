/*
 * Wraps a file handle as a read-only stream; the opening function creates the handle, and the
 * stream owns it from then on and closes it when its last reference goes.
 */
#include "XmlFileStream.h"

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"

XmlFileStream::XmlFileStream(HANDLE hFile) : m_hFile(hFile) {}

XmlFileStream::~XmlFileStream() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

HRESULT XmlFileStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead) *pcbRead = 0;
  if (pv == nullptr && cb != 0) return E_POINTER;
  DWORD got = 0;
  if (!ReadFile(m_hFile, pv, cb, &got, nullptr)) {
    const DWORD error = GetLastError();
    // An error code of 0 would turn into S_OK and make the failed read look like a success, hence
    // the fallback.
    return HRESULT_FROM_WIN32(error != 0 ? error : 30u /* ERROR_READ_FAULT */);
  }
  if (pcbRead) *pcbRead = got;
  return S_OK;
}

HRESULT XmlFileStream::Write(const void*, ULONG, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  return STG_E_ACCESSDENIED;
}

HRESULT SHCreateStreamOnFileW(LPCWSTR pszFile, DWORD grfMode, XmlRef<IStream>& rStream) {
  rStream.reset();
  if (pszFile == nullptr) return E_INVALIDARG;
  if ((grfMode & (STGM_WRITE | STGM_READWRITE | STGM_CREATE)) != 0) return E_INVALIDARG;
  HANDLE hFile = CreateFileW(pszFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error != 0 ? error : ERROR_FILE_NOT_FOUND);
  }
  // Attach takes over the count of 1 a new object starts with; the pointer constructor would add
  // another.
  rStream = XmlRef<IStream>::Attach(new XmlFileStream(hFile));
  return S_OK;
}
