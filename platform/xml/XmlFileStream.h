#pragma once
// A read-only stream over one file, the stand-in of SHCreateStreamOnFileW.
// The file is opened at creation (Windows-form paths mapped by the file API)
// and read in order; writing is refused with STG_E_ACCESSDENIED. The stream
// itself does not limit the size: readers keep their own caps.
#include "IStream.h"

#ifndef STGM_READ
#define STGM_READ 0x00000000u
#endif
#define STGM_WRITE 0x00000001u
#define STGM_READWRITE 0x00000002u
#define STGM_CREATE 0x00001000u
#define STG_E_ACCESSDENIED static_cast<HRESULT>(0x80030005)

class PLATXML_API XmlFileStream : public IStream {
 public:
  explicit XmlFileStream(HANDLE hFile);

  // A failure of the file's read comes back as its HRESULT.
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

 protected:
  ~XmlFileStream() override;

 private:
  HANDLE m_hFile;
};

// Opens an existing file for reading. Modes that ask for writing or creating
// are E_INVALIDARG (only reading is offered); the share bits are accepted and
// ignored. A file that cannot be opened gives HRESULT_FROM_WIN32 of the file
// API's error (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...) and no stream.
PLATXML_API HRESULT SHCreateStreamOnFileW(LPCWSTR pszFile, DWORD grfMode, XmlRef<IStream>& rStream);
