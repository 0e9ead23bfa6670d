#pragma once
// The JPEG wrapper: a temporary file (TEMPFILE.h) with thin wrappers of the
// JPEG library's compression calls and a destination that writes the stream
// into the file in 4096-byte blocks. The whole object is the file record;
// a copy never shares an open file: it gets a closed record of its own.
#include <csetjmp>
#include <cstdio>

#include "DrawkitExport.h"
#include "TEMPFILE.h"

// The platform's INT32 is the library's: it must not declare its own.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>

// The standard error manager with a way out: a fatal error of the library
// jumps back to oJump, which the caller arms with setjmp before each call
// into the library, in a frame that holds no object with a destructor.
struct CJpegErrorManager {
  struct jpeg_error_mgr pub;
  std::jmp_buf oJump;
};

class DRAWKIT_API CJPEG {
 public:
  CJPEG();
  ~CJPEG();
  CJPEG(const CJPEG& other);
  CJPEG& operator=(const CJPEG& other);

  void init();

  int TempFileStatus();
  DWORD ReadFile(BYTE* lpbData, DWORD dwSize);
  bool StartOfFile();
  bool TempFileOpen();
  void TempFileCloseAndDelete();
  int TempFileReset();
  static int TempFileStatus(_T_TEMPFILE* lpTempFile);
  static DWORD ReadFile(_T_TEMPFILE* lpTempFile, BYTE* lpbData, DWORD dwSize);
  static bool StartOfFile(_T_TEMPFILE* lpTempFile);
  static bool TempFileOpen(_T_TEMPFILE* lpTempFile);

  // The library's calls on the given record. The standard error manager's
  // fatal exit is replaced: it ends the image (see CWmUtil::JPEGEncoder),
  // never the process.
  struct jpeg_error_mgr* jpeg_std_error_wrapper(CJpegErrorManager* pErr);
  void jpeg_create_compress_wrapper(j_compress_ptr pInfo);
  void jpeg_set_defaults_wrapper(j_compress_ptr pInfo);
  void jpeg_set_quality_wrapper(j_compress_ptr pInfo, int iQuality, boolean fForceBaseline);
  void jpeg_start_compress_wrapper(j_compress_ptr pInfo, boolean fWriteAllTables);
  JDIMENSION jpeg_write_scanlines_wrapper(j_compress_ptr pInfo, JSAMPARRAY ppRows, JDIMENSION uiCount);
  void jpeg_finish_compress_wrapper(j_compress_ptr pInfo);
  void jpeg_destroy_compress_wrapper(j_compress_ptr pInfo);
  // Installs the temporary-file destination on this object, at position 0.
  void jpeg_stdio_dest_wrapper(j_compress_ptr pInfo);

  // Bytes the destination wrote for the current image (0 before any).
  static DWORD GetDestinationTotal(j_compress_ptr pInfo);

  _T_TEMPFILE m_oTempFile;

 private:
  void CopyRecord(const _T_TEMPFILE& krOther);
};
