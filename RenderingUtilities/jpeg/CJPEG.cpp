#include "CJPEG.h"

#include <cstring>

#include <jerror.h>

namespace {

constexpr size_t kcbDestinationBuffer = 4096;

// The destination record: the library's fields first, so that the library's
// pointer to them is a pointer to the whole.
struct TempFileDestination {
  struct jpeg_destination_mgr pub;
  CJPEG* pJpeg;
  DWORD dwFilePosition;
  JOCTET* pBuffer;
  DWORD dwTotal;
};

// One block to the file at the record's position; a failed seek or a short
// write is the library's file-write error.
void WriteBlock(j_compress_ptr pInfo, TempFileDestination* pDest, DWORD dwCount) {
  _T_TEMPFILE* lpTempFile = &pDest->pJpeg->m_oTempFile;
  if (tempFile_seekSet(lpTempFile, static_cast<LONG>(pDest->dwFilePosition)) < 0 ||
      tempFile_write(lpTempFile, pDest->pBuffer, dwCount) != dwCount) {
    ERREXIT(pInfo, JERR_FILE_WRITE);
  }
  pDest->dwFilePosition += dwCount;
  pDest->dwTotal += dwCount;
}

void InitDestination(j_compress_ptr pInfo) {
  auto* pDest = reinterpret_cast<TempFileDestination*>(pInfo->dest);
  pDest->pBuffer = static_cast<JOCTET*>(
      (*pInfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(pInfo), JPOOL_IMAGE, kcbDestinationBuffer));
  pDest->pub.next_output_byte = pDest->pBuffer;
  pDest->pub.free_in_buffer = kcbDestinationBuffer;
  pDest->dwTotal = 0;
}

boolean EmptyOutputBuffer(j_compress_ptr pInfo) {
  auto* pDest = reinterpret_cast<TempFileDestination*>(pInfo->dest);
  WriteBlock(pInfo, pDest, static_cast<DWORD>(kcbDestinationBuffer));
  pDest->pub.next_output_byte = pDest->pBuffer;
  pDest->pub.free_in_buffer = kcbDestinationBuffer;
  return TRUE;
}

void TermDestination(j_compress_ptr pInfo) {
  auto* pDest = reinterpret_cast<TempFileDestination*>(pInfo->dest);
  if (pDest->pub.free_in_buffer < kcbDestinationBuffer) {
    WriteBlock(pInfo, pDest, static_cast<DWORD>(kcbDestinationBuffer - pDest->pub.free_in_buffer));
  }
}

// A fatal error ends the image, not the process: back to the armed frame.
[[noreturn]] void ExitToCaller(j_common_ptr pInfo) {
  auto* pErr = reinterpret_cast<CJpegErrorManager*>(pInfo->err);
  std::longjmp(pErr->oJump, 1);
}

// Library warnings and traces go nowhere: the caller sees the result.
void SilentMessage(j_common_ptr) {}

}  // namespace

CJPEG::CJPEG() { init(); }

CJPEG::~CJPEG() { tempFile_closeAndDelete(&m_oTempFile); }

// Two records of one file would each close and delete it: a copy of an
// object whose file is open or named starts with a closed record of its own.
void CJPEG::CopyRecord(const _T_TEMPFILE& krOther) {
  if (krOther.hFile == INVALID_HANDLE_VALUE && krOther.szFileName[0] == 0) {
    std::memcpy(&m_oTempFile, &krOther, sizeof(m_oTempFile));
  } else {
    tempFile_init(&m_oTempFile, krOther.lpOwner);
  }
}

CJPEG::CJPEG(const CJPEG& other) { CopyRecord(other.m_oTempFile); }

CJPEG& CJPEG::operator=(const CJPEG& other) {
  if (this == &other) return *this;
  // The file this object had is its own: closed and deleted, not lost.
  tempFile_closeAndDelete(&m_oTempFile);
  CopyRecord(other.m_oTempFile);
  return *this;
}

void CJPEG::init() { tempFile_init(&m_oTempFile, nullptr); }

int CJPEG::TempFileStatus() { return tempFile_status(&m_oTempFile); }
DWORD CJPEG::ReadFile(BYTE* lpbData, DWORD dwSize) { return tempFile_read(&m_oTempFile, lpbData, dwSize); }
bool CJPEG::StartOfFile() { return tempFile_seekSet(&m_oTempFile, 0) != -1; }
bool CJPEG::TempFileOpen() { return tempFile_open(&m_oTempFile); }
void CJPEG::TempFileCloseAndDelete() { tempFile_closeAndDelete(&m_oTempFile); }
int CJPEG::TempFileReset() { return tempFile_reset(&m_oTempFile); }
int CJPEG::TempFileStatus(_T_TEMPFILE* lpTempFile) { return tempFile_status(lpTempFile); }
DWORD CJPEG::ReadFile(_T_TEMPFILE* lpTempFile, BYTE* lpbData, DWORD dwSize) {
  return tempFile_read(lpTempFile, lpbData, dwSize);
}
bool CJPEG::StartOfFile(_T_TEMPFILE* lpTempFile) { return tempFile_seekSet(lpTempFile, 0) != -1; }
bool CJPEG::TempFileOpen(_T_TEMPFILE* lpTempFile) { return tempFile_open(lpTempFile); }

struct jpeg_error_mgr* CJPEG::jpeg_std_error_wrapper(CJpegErrorManager* pErr) {
  struct jpeg_error_mgr* pStd = jpeg_std_error(&pErr->pub);
  pStd->error_exit = &ExitToCaller;
  pStd->output_message = &SilentMessage;
  return pStd;
}

void CJPEG::jpeg_create_compress_wrapper(j_compress_ptr pInfo) { jpeg_create_compress(pInfo); }
void CJPEG::jpeg_set_defaults_wrapper(j_compress_ptr pInfo) { jpeg_set_defaults(pInfo); }
void CJPEG::jpeg_set_quality_wrapper(j_compress_ptr pInfo, int iQuality, boolean fForceBaseline) {
  jpeg_set_quality(pInfo, iQuality, fForceBaseline);
}
void CJPEG::jpeg_start_compress_wrapper(j_compress_ptr pInfo, boolean fWriteAllTables) {
  jpeg_start_compress(pInfo, fWriteAllTables);
}
JDIMENSION CJPEG::jpeg_write_scanlines_wrapper(j_compress_ptr pInfo, JSAMPARRAY ppRows, JDIMENSION uiCount) {
  return jpeg_write_scanlines(pInfo, ppRows, uiCount);
}
void CJPEG::jpeg_finish_compress_wrapper(j_compress_ptr pInfo) { jpeg_finish_compress(pInfo); }
void CJPEG::jpeg_destroy_compress_wrapper(j_compress_ptr pInfo) { jpeg_destroy_compress(pInfo); }

void CJPEG::jpeg_stdio_dest_wrapper(j_compress_ptr pInfo) {
  if (pInfo->dest == nullptr) {
    pInfo->dest = static_cast<struct jpeg_destination_mgr*>((*pInfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(pInfo), JPOOL_PERMANENT, sizeof(TempFileDestination)));
  }
  auto* pDest = reinterpret_cast<TempFileDestination*>(pInfo->dest);
  pDest->pub.init_destination = &InitDestination;
  pDest->pub.empty_output_buffer = &EmptyOutputBuffer;
  pDest->pub.term_destination = &TermDestination;
  pDest->pJpeg = this;
  pDest->dwFilePosition = 0;
  pDest->pBuffer = nullptr;
  pDest->dwTotal = 0;
}

DWORD CJPEG::GetDestinationTotal(j_compress_ptr pInfo) {
  if (pInfo == nullptr || pInfo->dest == nullptr) return 0;
  return reinterpret_cast<TempFileDestination*>(pInfo->dest)->dwTotal;
}
