#include "DrawPCLBitmap.h"

#include <algorithm>
#include <vector>

#include "CXString.h"
#include "PCLXLEmitter.h"
#include "PackedDib.h"
#include "PlatformHandles.h"

namespace {

constexpr size_t kcbXlBlock = 350000;
constexpr BYTE kbXlCompressRle = 1;
constexpr BYTE kbXlCompressJpeg = 2;
constexpr BYTE kbXlDirectPixel = 0;
constexpr BYTE kbXl8Bit = 3;
constexpr BYTE kbXlGray = 1;
constexpr BYTE kbXlRgb = 2;
constexpr BYTE kbXlOpaque = 0;

}  // namespace

DrawPCLBitmap::DrawPCLBitmap(HDC hdc, LOGPALETTE* pPalette, int iColorFlag)
    : m_hdc(hdc),
      m_pPalette(pPalette),
      m_iColorFlag(iColorFlag),
      m_hOut(INVALID_HANDLE_VALUE),
      m_iUncompressedMode(0),
      m_abUnused{},
      m_iCompression(iColorFlag != 0 ? 3 : 1) {}

DrawPCLBitmap::~DrawPCLBitmap() {
  if (m_hOut != INVALID_HANDLE_VALUE && m_hOut != nullptr) CloseHandle(m_hOut);
}

void DrawPCLBitmap::WriteBytes(const BYTE* pb, size_t cb) {
  if (cb == 0 || m_hOut == INVALID_HANDLE_VALUE) return;
  DWORD dwWritten = 0;
  WriteFile(m_hOut, pb, static_cast<DWORD>(cb), &dwWritten, nullptr);
}

void DrawPCLBitmap::WriteString(CXString csText) {
  if (csText.IsEmpty()) {
    const BYTE kbZero = 0;
    WriteBytes(&kbZero, 1);
    return;
  }
  ByteBuffer oBytes;
  oBytes.appendAscii(csText);
  WriteBytes(oBytes.data(), oBytes.size());
}

int DrawPCLBitmap::GetCompressedRowSize(int iRowBytes) const {
  const int n = iRowBytes;
  switch (m_iCompression) {
    case 1:
      return n % 4 == 0 ? n + n / 8 + 1 : n + n / 8 - n % 4 + 5;
    case 3:
      return n;
    default:
      return n + n / 8 + 1;
  }
}

void DrawPCLBitmap::DrawPCL(HGLOBAL hDib, int aiPosition[2], int iDestWidth, int iDestHeight, int iResolution,
                            unsigned uFlags, HANDLE hOut, SIZE halftoneSize, ByteBuffer& rHalftoneMatrix,
                            ByteBuffer& rTransferTable) {
  m_hOut = hOut;
  PackedDib oDib(hDib);
  if (!oDib.IsValid() || aiPosition == nullptr || iResolution <= 0) return;
  const bool kfColour = m_iColorFlag != 0;
  const int kiWidth = oDib.Width();
  const int kiHeight = oDib.Height();
  CXString cs;
  auto put = [&](LPCWSTR pszFormat, int iValue) {
    cs.Format(pszFormat, iValue);
    WriteString(cs);
  };
  if (!kfColour) {
    put(u"\33*t%dJ", 5);
    put(u"\33&b%dM", 1);
  }
  put(u"\33*v%dN", 1);
  put(u"\33*v%dO", 1);
  if (!kfColour) put(u"\33*l%dR", 1);
  put(u"\33*l%dO", (uFlags & 0x2) == 0 ? 204 : (kfColour ? 184 : 136));
  put(u"\33*p%dX", aiPosition[0]);
  put(u"\33*p%dY", aiPosition[1]);
  if (kfColour) {
    put(u"\33&p%dS", 6);
    put(u"\33*t%dH", iDestWidth * 720 / iResolution);
    put(u"\33*t%dV", iDestHeight * 720 / iResolution);
  }
  put(u"\33*r%dS", kiWidth);
  put(u"\33*r%dT", kiHeight);
  WriteString(CXString(kfColour ? u"\33*r3A" : u"\33*r1A"));

  const int kiRowBytes = kfColour ? kiWidth * 3 : (kiWidth + 7) / 8;
  const int kiWidthForCapacity = kfColour ? kiWidth * 3 : kiWidth;
  std::vector<BYTE> vHalftone;
  if (!kfColour) {
    // The whole bitmap is halftoned first; a matrix too small for its size
    // gives no image rather than a read past it.
    const long long kllCells = static_cast<long long>(halftoneSize.cx) * halftoneSize.cy;
    if (halftoneSize.cx <= 0 || halftoneSize.cy <= 0 || static_cast<long long>(rHalftoneMatrix.size()) < kllCells ||
        (!rTransferTable.empty() && rTransferTable.size() < 256))
      return;
    vHalftone.assign(static_cast<size_t>(kiRowBytes) * kiHeight, 255);
    // The halftoning looks every index up in the table: a table shorter than
    // the depth allows is read from a full copy, its missing entries black.
    std::vector<RGBQUAD> vTable;
    RGBQUAD* pTable = oDib.Colours();
    if (oDib.Bits() <= 8 && oDib.ColourCount() < (1 << oDib.Bits())) {
      vTable.assign(static_cast<size_t>(1) << oDib.Bits(), RGBQUAD{0, 0, 0, 0});
      std::copy(oDib.Colours(), oDib.Colours() + oDib.ColourCount(), vTable.begin());
      pTable = vTable.data();
    }
    m_oEncoder.HalfToneImage(oDib.Bits0(), reinterpret_cast<BYTE*>(pTable), oDib.Bits(), kiWidth, kiHeight,
                             halftoneSize.cx, halftoneSize.cy, rHalftoneMatrix.data(),
                             rTransferTable.empty() ? nullptr : rTransferTable.data(), vHalftone.data(), kiRowBytes);
  }
  std::vector<BYTE> vSeed(static_cast<size_t>(kiRowBytes), 0);
  std::vector<BYTE> vRow(static_cast<size_t>(kiRowBytes) + 8, 0);
  const ULONG kulCapacity = static_cast<ULONG>(kiWidthForCapacity + kiWidthForCapacity / 8 + 1);
  std::vector<BYTE> vEncoded(kulCapacity);
  for (int i = 0; i < kiHeight; ++i) {
    if (kfColour) {
      oDib.ConvertRow(m_oEncoder, oDib.SentRow(i), m_pPalette, 1, vRow.data());
    } else {
      const BYTE* kpHalftoned = vHalftone.data() + static_cast<size_t>(kiHeight - 1 - i) * kiRowBytes;
      std::copy(kpHalftoned, kpHalftoned + kiRowBytes, vRow.begin());
    }
    m_oRow.setWithLpbyte(vRow.data(), static_cast<DWORD>(kiRowBytes));
    if (i == 0) {
      put(u"\33*b%dW", kiRowBytes);
      WriteBytes(vRow.data(), static_cast<size_t>(kiRowBytes));
      m_iUncompressedMode = 1;
    } else {
      const LONG klEncoded =
          m_oEncoder.DeltaRowEncoder(vEncoded.data(), vRow.data(), vSeed.data(), kiRowBytes, kulCapacity, 0);
      if (klEncoded >= 0) {
        CXString csHeader;
        if (m_iUncompressedMode == 1) csHeader.Format(u"\33*b%dM", 3);
        CXString csCount;
        csCount.Format(u"\33*b%dW", static_cast<int>(klEncoded));
        csHeader += csCount;
        WriteString(csHeader);
        WriteBytes(vEncoded.data(), static_cast<size_t>(klEncoded));
        m_iUncompressedMode = 0;
      } else {
        CXString csHeader;
        csHeader.Format(u"\33*b%dM\33*b%dW", 0, kiRowBytes);
        WriteString(csHeader);
        WriteBytes(vRow.data(), static_cast<size_t>(kiRowBytes));
        m_iUncompressedMode = 1;
      }
    }
    std::copy(vRow.begin(), vRow.begin() + kiRowBytes, vSeed.begin());
  }
  WriteString(CXString(u"\33*rC"));
}

void DrawPCLBitmap::DrawPCLXL(HGLOBAL hDib, int aiPosition[2], int iDestWidth, int iDestHeight, int, unsigned uFlags,
                              HANDLE hOut) {
  m_hOut = hOut;
  PackedDib oDib(hDib);
  if (!oDib.IsValid() || aiPosition == nullptr || oDib.Width() > 0xFFFF || oDib.Height() > 0xFFFF) return;
  const bool kfColour = m_iColorFlag != 0;
  const int kiWidth = oDib.Width();
  const int kiHeight = oDib.Height();
  PCLXLEmitter oEmitter;
  ByteBuffer oHeader;
  oEmitter.xl_setcliptopage(oHeader);
  const SHORT ksOrigin = kfColour ? 50 : 100;
  oEmitter.xl_setpageorigin(ksOrigin, ksOrigin, oHeader);
  oEmitter.xl_setpagescale(1.0f, 1.0f, oHeader);
  oEmitter.xl_setcolorspace_simple(kfColour ? kbXlRgb : kbXlGray, oHeader);
  oEmitter.xl_setpainttxmode(kbXlOpaque, oHeader);
  oEmitter.xl_setcursor(POINTL{aiPosition[0], aiPosition[1]}, oHeader);
  oEmitter.xl_setrop((uFlags & 0x2) != 0 ? 136 : 204, oHeader);
  oEmitter.xl_beginimage(kbXlDirectPixel, kbXl8Bit, static_cast<USHORT>(kiWidth), static_cast<USHORT>(kiHeight),
                         static_cast<USHORT>(iDestWidth), static_cast<USHORT>(iDestHeight), oHeader);

  const int kiUsedWidth = (kiWidth + 3) & ~3;
  const int kiPixelBytes = kfColour ? 3 : 1;
  const int kiRowBytes = kiUsedWidth * kiPixelBytes;
  const BYTE kbPad = PCLXLEmitter::DeterminePadMultipleBytes(static_cast<USHORT>(kiUsedWidth));
  std::vector<BYTE> vRow(static_cast<size_t>(kiRowBytes), 0);
  ByteBuffer oData;

  // Run-length blocks of the converted rows; the colour path keeps its rows
  // for them in case the JPEG stream does not pay.
  auto runLengthImage = [&](const std::vector<BYTE>* kpvRows) {
    m_iCompression = 1;
    const int kiCapacity = GetCompressedRowSize(kiRowBytes);
    std::vector<BYTE> vRuns(static_cast<size_t>(kiCapacity));
    ByteBuffer oBlock;
    int iStartLine = 0;
    int iBlockRows = 0;
    size_t cbBlockRaw = 0;
    auto flush = [&]() {
      if (iBlockRows == 0) return true;
      if (!oEmitter.xl_readimage(static_cast<USHORT>(iStartLine), static_cast<USHORT>(iBlockRows), kbXlCompressRle,
                                 kbPad, static_cast<ULONG>(oBlock.size()), oBlock.getLpbyte(), oData))
        return false;
      iStartLine += iBlockRows;
      iBlockRows = 0;
      cbBlockRaw = 0;
      oBlock.clear();
      return true;
    };
    for (int i = 0; i < kiHeight; ++i) {
      if (kpvRows != nullptr) {
        std::copy(kpvRows->begin() + static_cast<std::ptrdiff_t>(i) * kiRowBytes,
                  kpvRows->begin() + static_cast<std::ptrdiff_t>(i + 1) * kiRowBytes, vRow.begin());
      } else {
        std::fill(vRow.begin(), vRow.end(), 0);
        oDib.ConvertRow(m_oEncoder, oDib.SentRow(i), m_pPalette, 0, vRow.data());
      }
      const int kiRuns =
          m_oEncoder.PostscriptRLE(vRuns.data(), vRow.data(), kiRowBytes, static_cast<ULONG>(vRuns.size()));
      if (kiRuns < 0) return false;
      oBlock.appendLpbyte(vRuns.data(), static_cast<DWORD>(kiRuns));
      ++iBlockRows;
      cbBlockRaw += static_cast<size_t>(kiRowBytes);
      if (cbBlockRaw >= kcbXlBlock && !flush()) return false;
    }
    return flush();
  };

  bool fDone = false;
  if (kfColour) {
    std::vector<BYTE> vRows(static_cast<size_t>(kiRowBytes) * kiHeight, 0);
    BYTE* pJpeg = nullptr;
    ULONG ulJpeg = 0;
    LONG lResult = 0;
    for (int i = 0; i < kiHeight; ++i) {
      BYTE* pRow = vRows.data() + static_cast<size_t>(i) * kiRowBytes;
      oDib.ConvertRow(m_oEncoder, oDib.SentRow(i), m_pPalette, 1, pRow);
      // After a failed JPEG row the rest is still converted: the run-length
      // image below needs every row, not zeros from the failure on.
      if (lResult >= 0) lResult = m_oEncoder.JPEGEncoder(pJpeg, pRow, &ulJpeg, kiWidth, kiHeight, i + 1);
    }
    if (lResult > 0 && pJpeg != nullptr) {
      m_iCompression = 3;
      fDone = oEmitter.xl_readimage(0, static_cast<USHORT>(kiHeight), kbXlCompressJpeg, kbPad, ulJpeg, pJpeg, oData);
    }
    delete[] pJpeg;
    if (!fDone) {
      oData.clear();
      fDone = runLengthImage(&vRows);
    }
  } else {
    fDone = runLengthImage(nullptr);
  }
  // The image goes out whole: header, data and EndImage, or nothing.
  if (!fDone || !oEmitter.xl_endimage(oData)) return;
  WriteBytes(oHeader.data(), oHeader.size());
  WriteBytes(oData.data(), oData.size());
}
