#pragma once
// A hidden temporary file that keeps its own position and length, so that the
// JPEG library's destination can seek and write into it and the encoder can
// read the stream back. The file is made new and exclusively (no existing
// file, no link followed), private to its owner. Each routine checks its
// preconditions through a failed-check report and then goes on; a closed file
// is caught by the open flag and answers -1.
#include "DrawkitExport.h"
#include "PlatformTypes.h"

#define TEMPFILE_NAME_CHARS 260
#define TEMPFILE_STORE_BUFFER_BYTES 2048

struct _T_TEMPFILE {
  void* lpOwner;
  HANDLE hFile;
  WCHAR szFileName[TEMPFILE_NAME_CHARS];
  DWORD dwWritten;     // length: the largest position a write reached
  DWORD dwCurrentPos;
  WORD wStoreBuffer;   // bytes waiting in abStoreBuffer
  BYTE abStoreBuffer[TEMPFILE_STORE_BUFFER_BYTES];
  BYTE bOpen;          // 1 while the file is usable
};

DRAWKIT_API int tempFile_init(_T_TEMPFILE* lpTempFile, void* lpOwner);
DRAWKIT_API bool tempFile_open(_T_TEMPFILE* lpTempFile);
DRAWKIT_API int tempFile_reset(_T_TEMPFILE* lpTempFile);
DRAWKIT_API bool tempFile_close(_T_TEMPFILE* lpTempFile);
DRAWKIT_API void tempFile_closeAndDelete(_T_TEMPFILE* lpTempFile);
DRAWKIT_API int tempFile_flush(_T_TEMPFILE* lpTempFile);
DRAWKIT_API DWORD tempFile_read(_T_TEMPFILE* lpTempFile, BYTE* lpbReadData, DWORD dwSize);
DRAWKIT_API int tempFile_status(_T_TEMPFILE* lpTempFile);
DRAWKIT_API int tempFile_seekSet(_T_TEMPFILE* lpTempFile, LONG lPos);
DRAWKIT_API DWORD tempFile_write(_T_TEMPFILE* lpTempFile, const BYTE* lpbWriteData, DWORD dwSize);
