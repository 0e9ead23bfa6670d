#pragma once
// A job's watermark as a macro of its page-description language: defined in
// the job's set-up, called on every page, removed at the end of the job.
// The three parts are PostScript procedures, PCL macros around HP-GL/2, or
// a PCL XL user stream. The record is one allocation the caller releases
// with Gen5xGenerateWmPDLCleanup. Wide texts are the platform's UTF-16.
#include <functional>
#include <string>

#include "DrawkitExport.h"
#include "GdiTypes.h"
#include "PlatformTypes.h"

class ByteBuffer;
class ProductData;
struct _devicemodeW;

// Offsets count from the start of the record; all fields little-endian.
typedef struct _PDLMACRO {
  DWORD dwSize;         // the whole record with its data
  DWORD dwFlags;        // the request's drawing flags
  DWORD dwPageOffset;   // always 32
  DWORD dwPageSize;
  DWORD dwEndOffset;    // 0 with no end-of-job part, except for PCL XL
  DWORD dwEndSize;
  DWORD dwSetupOffset;  // 0 with no set-up part
  DWORD dwSetupSize;
} PDLMACRO, *PPDLMACRO;
static_assert(sizeof(PDLMACRO) == 32, "PDLMACRO layout");

inline constexpr int kiWmPdlPostScript = 0x200;
inline constexpr int kiWmPdlPclHpgl = 0x80;
inline constexpr int kiWmPdlPclXlStream = 0x40;

// The macro of watermark id for a job on printerName with its devmode (left
// untouched), or null. hdc is not used.
DRAWKIT_API PDLMACRO* Gen5xGenerateWmPDL(HDC hdc, _devicemodeW* pDevmode, LPCWSTR pszPrinterName,
                                         LPCWSTR pszIniPath, int iId, int iScalePercent, DWORD dwFlags,
                                         int iPdlFlags, SIZE sizeHalftone, ByteBuffer& rbbHalftoneMatrix,
                                         ByteBuffer& rbbToneTable, ProductData& rProduct, int iScreenCompatible);
// Frees the record (null allowed); returns null.
DRAWKIT_API PDLMACRO* Gen5xGenerateWmPDLCleanup(PDLMACRO* pMacro);
// Wraps the drawn file into the record, or null for an empty or unreadable
// file or an unknown pdl flag; the file is deleted in every case.
DRAWKIT_API PDLMACRO* BuildWatermarkMacro(LPCWSTR pszTempFile, LPCWSTR pszIniPath, int iPdlFlags,
                                          int iId, DWORD dwFlags, ProductData& rProduct);
// The job's paper in 1/10 mm: the devmode's own size, else the driver's
// paper list entry, else Letter or A4 by locale.
DRAWKIT_API SIZE GetWatermarkPaperSize(LPCWSTR pszPrinterName, const _devicemodeW* pDevmode);

namespace drawkittest {

// Test seam: the next macro files take this name (empty: a fresh one), and
// the observer sees each file just after it was made.
DRAWKIT_API void SetWatermarkMacroFileForTesting(std::u16string strName, std::function<void(LPCWSTR)> fnMade);

}  // namespace drawkittest
