#include "CWmUtil.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

BYTE WeightedGrey(BYTE r, BYTE g, BYTE b) { return static_cast<BYTE>((5 * r + 9 * g + 2 * b) >> 4); }

// A channel composited on white by its alpha.
BYTE OnWhite(BYTE bChannel, BYTE bAlpha) {
  return static_cast<BYTE>(bChannel * bAlpha / 255 + (255 - bAlpha));
}

BYTE FiveBitsTo8(int v) { return static_cast<BYTE>(static_cast<int>(v * 8.2258 + 0.4999)); }

int ClampInt(int iValue, int iLow, int iHigh) { return std::min(std::max(iValue, iLow), iHigh); }

}  // namespace

CWmUtil::CWmUtil() { init(); }

CWmUtil::CWmUtil(int iTrueGray) {
  init();
  m_iTrueGray = iTrueGray;
}

CWmUtil::CWmUtil(int iColorFlag, int iTrueGray) {
  init();
  m_iColorFlag = iColorFlag;
  m_iTrueGray = iTrueGray;
}

CWmUtil::CWmUtil(int iColorFlag, int iTrueGray, int iQuality, int iSmoothing) {
  init();
  m_iColorFlag = iColorFlag;
  m_iTrueGray = iTrueGray;
  m_iJpegQuality = ClampInt(iQuality, 0, 100);
  m_iJpegSmoothing = ClampInt(iSmoothing, 1, 100);
}

CWmUtil::CWmUtil(const CWmUtil& other) : m_oTempFile(other.m_oTempFile), m_oDeltaRowSeed(other.m_oDeltaRowSeed) {
  init();
  m_oTempFile = other.m_oTempFile;
  CopySettings(other);
}

CWmUtil& CWmUtil::operator=(const CWmUtil& other) {
  if (this == &other) return *this;
  EndJpegImage();
  m_oTempFile = other.m_oTempFile;
  m_oDeltaRowSeed = other.m_oDeltaRowSeed;
  CopySettings(other);
  return *this;
}

CWmUtil::~CWmUtil() {
  EndJpegImage();
  m_oDeltaRowSeed.clear();
  m_oTempFile.TempFileCloseAndDelete();
}

void CWmUtil::init() {
  std::memset(&m_oCompressor, 0, sizeof(m_oCompressor));
  std::memset(&m_oJpegError, 0, sizeof(m_oJpegError));
  m_fCompressorLive = false;
  m_oTempFile.init();
  m_iJpegQuality = 95;
  m_iJpegSmoothing = 0;
  m_iColorFlag = 0;
  m_iTrueGray = 0;
  m_iJpegOptimization = 0;
  m_pPalette = nullptr;
  m_iJpegDCTMethod = 2;
  m_dwAscii85Accumulator = 0;
  std::memset(m_abAscii85Block, 0, sizeof(m_abAscii85Block));
}

// The library's compressor is never shared: the copy has none under way.
void CWmUtil::CopySettings(const CWmUtil& other) {
  m_pPalette = other.m_pPalette;
  m_iColorFlag = other.m_iColorFlag;
  m_iTrueGray = other.m_iTrueGray;
  m_iJpegQuality = other.m_iJpegQuality;
  m_iJpegSmoothing = other.m_iJpegSmoothing;
  m_iJpegOptimization = other.m_iJpegOptimization;
  m_iJpegDCTMethod = other.m_iJpegDCTMethod;
  m_dwAscii85Accumulator = other.m_dwAscii85Accumulator;
  std::memcpy(m_abAscii85Block, other.m_abAscii85Block, sizeof(m_abAscii85Block));
}

void CWmUtil::SetJpegQuality(int iQuality) { m_iJpegQuality = ClampInt(iQuality, 0, 100); }
void CWmUtil::SetJpegSmoothing(int iSmoothing) { m_iJpegSmoothing = ClampInt(iSmoothing, 1, 100); }
void CWmUtil::SetJpegDCTMethod(int iMethod) { m_iJpegDCTMethod = ClampInt(iMethod, 0, 2); }

// ---- Pixels ---------------------------------------------------------------

int CWmUtil::WriteGrey(BYTE r, BYTE g, BYTE b, BYTE bPlain, BYTE* pDst) const {
  if (m_iColorFlag != 0) {
    pDst[0] = r;
    pDst[1] = g;
    pDst[2] = b;
    return 3;
  }
  pDst[0] = m_iTrueGray != 0 ? WeightedGrey(r, g, b) : bPlain;
  return 1;
}

int CWmUtil::Encode32Bpp(BYTE* pSrc, UINT uByteCount, BYTE* pDst, int iColorFlag) {
  m_iColorFlag = iColorFlag;
  if (pSrc == nullptr || pDst == nullptr) return 0;
  int iWritten = 0;
  for (UINT i = 0; i + 4 <= uByteCount; i += 4) {
    const BYTE kbAlpha = pSrc[i + 3];
    const BYTE b = OnWhite(pSrc[i], kbAlpha);
    const BYTE g = OnWhite(pSrc[i + 1], kbAlpha);
    const BYTE r = OnWhite(pSrc[i + 2], kbAlpha);
    iWritten += WriteGrey(r, g, b, r, pDst + iWritten);
  }
  return iWritten;
}

int CWmUtil::Encode24Bpp(BYTE* pSrc, UINT uByteCount, BYTE* pDst, int iColorFlag) {
  m_iColorFlag = iColorFlag;
  if (pSrc == nullptr || pDst == nullptr) return 0;
  int iWritten = 0;
  for (UINT i = 0; i + 3 <= uByteCount; i += 3) {
    const BYTE b = pSrc[i];
    const BYTE g = pSrc[i + 1];
    const BYTE r = pSrc[i + 2];
    iWritten += WriteGrey(r, g, b, b, pDst + iWritten);
  }
  return iWritten;
}

int CWmUtil::Encode16Bpp(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, int iColorFlag) {
  m_iColorFlag = iColorFlag;
  if (pSrc == nullptr || pDst == nullptr) return 0;
  int iWritten = 0;
  for (UINT i = 0; i < uPixelCount; ++i) {
    const int v = pSrc[2 * i] | (pSrc[2 * i + 1] << 8);
    const BYTE r = FiveBitsTo8((v >> 10) & 31);
    const BYTE g = FiveBitsTo8((v >> 5) & 31);
    const BYTE b = FiveBitsTo8(v & 31);
    iWritten += WriteGrey(r, g, b, r, pDst + iWritten);
  }
  return iWritten;
}

int CWmUtil::Encode8Bpp(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, LOGPALETTE* pPalette, int iColorFlag) {
  m_iColorFlag = iColorFlag;
  m_pPalette = pPalette;
  if (pSrc == nullptr || pDst == nullptr) return 0;
  int iWritten = 0;
  for (UINT i = 0; i < uPixelCount; ++i) iWritten += EncodePalettizedPixel(pSrc[i], pDst + iWritten);
  return iWritten;
}

int CWmUtil::EncodeImage(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, int iBitsPerPixel, LOGPALETTE* pPalette,
                         int iColorFlag) {
  m_iColorFlag = iColorFlag;
  m_pPalette = pPalette;
  if (pSrc == nullptr || pDst == nullptr) return 0;
  int iWritten = 0;
  if (iBitsPerPixel != 1 && iBitsPerPixel != 2 && iBitsPerPixel != 4) {
    for (UINT i = 0; i < uPixelCount; ++i) iWritten += EncodePalettizedPixel(0, pDst + iWritten);
    return iWritten;
  }
  const int kiPerByte = 8 / iBitsPerPixel;
  const int kiMask = (1 << iBitsPerPixel) - 1;
  for (UINT i = 0; i < uPixelCount; ++i) {
    const BYTE kbSource = pSrc[i / kiPerByte];
    const int kiShift = 8 - iBitsPerPixel * (static_cast<int>(i % kiPerByte) + 1);
    iWritten += EncodePalettizedPixel((kbSource >> kiShift) & kiMask, pDst + iWritten);
  }
  return iWritten;
}

int CWmUtil::EncodePalettizedPixel(int iIndex, BYTE* pDst) {
  if (pDst == nullptr) return 0;
  BYTE r = static_cast<BYTE>(iIndex);
  BYTE g = r;
  BYTE b = r;
  if (m_pPalette != nullptr && iIndex >= 0 && iIndex < m_pPalette->palNumEntries) {
    const PALETTEENTRY& kroEntry = m_pPalette->palPalEntry[iIndex];
    r = kroEntry.peRed;
    g = kroEntry.peGreen;
    b = kroEntry.peBlue;
  }
  return WriteGrey(r, g, b, r, pDst);
}

int CWmUtil::EncodePixelRGB(ULONG ulColour, BYTE* pDst) {
  if (pDst == nullptr) return 0;
  const BYTE r = static_cast<BYTE>(ulColour);
  return WriteGrey(r, static_cast<BYTE>(ulColour >> 8), static_cast<BYTE>(ulColour >> 16), r, pDst);
}

int CWmUtil::EncodePixelBGR(ULONG ulColour, BYTE* pDst) {
  if (pDst == nullptr) return 0;
  const BYTE b = static_cast<BYTE>(ulColour);
  return WriteGrey(static_cast<BYTE>(ulColour >> 16), static_cast<BYTE>(ulColour >> 8), b, b, pDst);
}

int CWmUtil::EncodePixel(BYTE r, BYTE g, BYTE b, BYTE* pDst) {
  if (pDst == nullptr) return 0;
  return WriteGrey(r, g, b, r, pDst);
}

int CWmUtil::GetNumBytes(int iBitsPerPixel, int iWidth) { return (iBitsPerPixel * iWidth + 7) / 8; }

void CWmUtil::SetNthPixel(BYTE* pBits, int n) {
  if (pBits == nullptr || n < 0) return;
  pBits[n / 8] = static_cast<BYTE>(pBits[n / 8] & ~(0x80 >> (n % 8)));
}

void CWmUtil::GetNthPixel(BYTE* pRow, int x, int iBitsPerPixel, RGBQUAD* pPalette, BYTE* r, BYTE* g, BYTE* b) {
  if (pRow == nullptr || r == nullptr || g == nullptr || b == nullptr || x < 0) return;
  auto lookUp = [&](int iIndex) {
    if (pPalette != nullptr) {
      *r = pPalette[iIndex].rgbRed;
      *g = pPalette[iIndex].rgbGreen;
      *b = pPalette[iIndex].rgbBlue;
    } else {
      *r = *g = *b = static_cast<BYTE>(iIndex);
    }
  };
  switch (iBitsPerPixel) {
    case 1:
    case 2:
    case 4: {
      const int kiBit = x * iBitsPerPixel;
      const int kiShift = 8 - iBitsPerPixel - kiBit % 8;
      lookUp((pRow[kiBit / 8] >> kiShift) & ((1 << iBitsPerPixel) - 1));
      break;
    }
    case 8:
      lookUp(pRow[x]);
      break;
    case 24:
    case 32: {
      const BYTE* kpPixel = pRow + x * (iBitsPerPixel / 8);
      *b = kpPixel[0];
      *g = kpPixel[1];
      *r = kpPixel[2];
      break;
    }
    default: {
      const int v = pRow[2 * x] | (pRow[2 * x + 1] << 8);
      *r = static_cast<BYTE>(((v >> 10) & 31) * 255 / 31);
      *g = static_cast<BYTE>(((v >> 5) & 31) * 255 / 31);
      *b = static_cast<BYTE>((v & 31) * 255 / 31);
      break;
    }
  }
}

int CWmUtil::GetMNthPixel(BYTE* pBits, int x, int y, int iWidth, int iHeight, int iBitsPerPixel, RGBQUAD* pPalette,
                          BYTE* r, BYTE* g, BYTE* b) {
  if (x < 0 || y < 0 || x >= iWidth || y >= iHeight || pBits == nullptr) return 0;
  const int kiStride = (GetNumBytes(iBitsPerPixel, iWidth) + 3) & ~3;
  GetNthPixel(pBits + static_cast<size_t>(y) * kiStride, x, iBitsPerPixel, pPalette, r, g, b);
  return 1;
}

void CWmUtil::GetMNthMatrixVal(BYTE* pMatrix, int x, int y, int, int iStride, BYTE* pValue) {
  if (pMatrix == nullptr || pValue == nullptr) return;
  *pValue = pMatrix[x + y * iStride];
}

BYTE CWmUtil::GetPixelColor(BYTE r, BYTE g, BYTE b) {
  return static_cast<BYTE>(30 * r / 100 + 59 * g / 100 + 11 * b / 100);
}

// ---- Halftoning -------------------------------------------------------------

void CWmUtil::HalfToneImage(BYTE* pBits, BYTE* pPalette, int iBitsPerPixel, int iWidth, int iHeight, int iMatrixRows,
                            int iMatrixCols, BYTE* pMatrix, BYTE* pTransfer, BYTE* pOut, int iOutStride) {
  if (pBits == nullptr || pMatrix == nullptr || pOut == nullptr || iWidth <= 0 || iHeight <= 0 || iMatrixRows <= 0 ||
      iMatrixCols <= 0)
    return;
  BYTE abIdentity[256];
  if (pTransfer == nullptr) {
    for (int i = 0; i < 256; ++i) abIdentity[i] = static_cast<BYTE>(i);
    pTransfer = abIdentity;
  }
  auto* pQuads = reinterpret_cast<RGBQUAD*>(pPalette);
  const int kiStride = (GetNumBytes(iBitsPerPixel, iWidth) + 3) & ~3;
  int iMatrixRow = 0;
  const BYTE* pRowStart = pMatrix;
  const BYTE* pThreshold = pMatrix;
  int iCountdown = iMatrixCols;
  for (int y = 0; y < iHeight; ++y) {
    BYTE* pRow = pBits + static_cast<size_t>(y) * kiStride;
    BYTE* pOutRow = pOut + static_cast<size_t>(y) * iOutStride;
    BYTE bGathered = 0;
    int iBits = 0;
    int iOutByte = 0;
    for (int x = 0; x < iWidth; ++x) {
      BYTE r = 0, g = 0, b = 0;
      GetNthPixel(pRow, x, iBitsPerPixel, pQuads, &r, &g, &b);
      const BYTE m = iBitsPerPixel >= 8 ? r : GetPixelColor(r, g, b);
      const int kiBit = (m != 255 && pTransfer[255 - m] >= *pThreshold) ? 1 : 0;
      bGathered = static_cast<BYTE>((bGathered << 1) | kiBit);
      if (++iBits == 8) {
        pOutRow[iOutByte++] = bGathered;
        bGathered = 0;
        iBits = 0;
      }
      ++pThreshold;
      if (--iCountdown == 0) {
        pThreshold = pRowStart;
        iCountdown = iMatrixCols;
      }
    }
    // The last bits go to the high-order positions, as the full bytes' do.
    if (iBits > 0) pOutRow[iOutByte] = static_cast<BYTE>(bGathered << (8 - iBits));
    if (++iMatrixRow == iMatrixRows) {
      iMatrixRow = 0;
      pRowStart = pMatrix;
    } else {
      pRowStart += iMatrixCols;
    }
  }
}

// ---- JPEG -------------------------------------------------------------------
// The library may end any call with its fatal-error exit, which jumps back to
// the setjmp of the calling function: these functions hold no object with a
// destructor.

bool CWmUtil::StartJpegImage(int iWidth, int iHeight) {
  j_compress_ptr pInfo = &m_oCompressor;
  if (setjmp(m_oJpegError.oJump) != 0) return false;
  pInfo->err = m_oTempFile.jpeg_std_error_wrapper(&m_oJpegError);
  // Live before the library is entered: destroying a zeroed record is safe.
  m_fCompressorLive = true;
  m_oTempFile.jpeg_create_compress_wrapper(pInfo);
  m_oTempFile.jpeg_stdio_dest_wrapper(pInfo);
  pInfo->image_width = static_cast<JDIMENSION>(iWidth);
  pInfo->image_height = static_cast<JDIMENSION>(iHeight);
  pInfo->input_components = m_iColorFlag != 0 ? 3 : 1;
  pInfo->in_color_space = m_iColorFlag != 0 ? JCS_RGB : JCS_GRAYSCALE;
  m_oTempFile.jpeg_set_defaults_wrapper(pInfo);
  pInfo->optimize_coding = m_iJpegOptimization != 0 ? TRUE : FALSE;
  pInfo->dct_method = m_iJpegDCTMethod == 0 ? JDCT_ISLOW : (m_iJpegDCTMethod == 1 ? JDCT_IFAST : JDCT_FLOAT);
  pInfo->smoothing_factor = m_iJpegSmoothing;
  m_oTempFile.jpeg_set_quality_wrapper(pInfo, m_iJpegQuality, m_iJpegQuality <= 50 ? TRUE : FALSE);
  m_oTempFile.jpeg_start_compress_wrapper(pInfo, TRUE);
  return true;
}

bool CWmUtil::WriteJpegRow(BYTE* pRowData) {
  if (setjmp(m_oJpegError.oJump) != 0) return false;
  JSAMPROW apRows[1] = {pRowData};
  return m_oTempFile.jpeg_write_scanlines_wrapper(&m_oCompressor, apRows, 1) == 1;
}

bool CWmUtil::FinishJpegImage() {
  if (setjmp(m_oJpegError.oJump) != 0) return false;
  m_oTempFile.jpeg_finish_compress_wrapper(&m_oCompressor);
  return true;
}

void CWmUtil::EndJpegImage() {
  if (m_fCompressorLive) {
    m_oTempFile.jpeg_destroy_compress_wrapper(&m_oCompressor);
    m_fCompressorLive = false;
  }
  std::memset(&m_oCompressor, 0, sizeof(m_oCompressor));
  if (m_oTempFile.TempFileStatus() == 1) m_oTempFile.TempFileReset();
}

LONG CWmUtil::JPEGEncoder(BYTE*& rpOutBuf, BYTE* pRowData, ULONG* pulOutLen, int iWidth, int iHeight,
                          int iRowIndex) {
  if (pulOutLen != nullptr) *pulOutLen = 0;
  if (pRowData == nullptr || iWidth <= 0 || iHeight <= 0 || iRowIndex < 1 || iRowIndex > iHeight) return -1;
  if (iRowIndex == 1) {
    EndJpegImage();
    if (m_oTempFile.TempFileStatus() != 1 && (!m_oTempFile.TempFileOpen() || m_oTempFile.TempFileStatus() != 1))
      return -1;
    if (!StartJpegImage(iWidth, iHeight)) {
      EndJpegImage();
      return -1;
    }
  } else if (!m_fCompressorLive) {
    return -1;
  }
  if (!WriteJpegRow(pRowData)) {
    EndJpegImage();
    return -1;
  }
  if (iRowIndex != iHeight) return 0;
  LONG lResult = -1;
  if (FinishJpegImage()) {
    const DWORD kdwTotal = CJPEG::GetDestinationTotal(&m_oCompressor);
    const unsigned long long kullRaw =
        static_cast<unsigned long long>(iWidth) * (m_iColorFlag != 0 ? 3 : 1) * static_cast<unsigned>(iHeight);
    if (kdwTotal > 0 && kdwTotal < kullRaw && m_oTempFile.StartOfFile()) {
      delete[] rpOutBuf;
      rpOutBuf = new (std::nothrow) BYTE[kdwTotal];
      if (rpOutBuf != nullptr && m_oTempFile.ReadFile(rpOutBuf, kdwTotal) == kdwTotal) {
        if (pulOutLen != nullptr) *pulOutLen = kdwTotal;
        lResult = static_cast<LONG>(kdwTotal);
      }
    }
  }
  EndJpegImage();
  return lResult;
}
