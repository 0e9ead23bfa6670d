#include "PackedDib.h"

#include <cstdint>
#include <cstdlib>

#include "CWmUtil.h"
#include "PlatformGlobalMemory.h"

PackedDib::PackedDib(HGLOBAL hDib) : m_hDib(hDib) {
  if (hDib == nullptr) return;
  auto* pb = static_cast<BYTE*>(GlobalLock(hDib));
  if (pb == nullptr) return;
  m_pMemory = pb;
  const SIZE_T kcbBlock = GlobalSize(hDib);
  if (kcbBlock < sizeof(BITMAPINFOHEADER)) return;
  const auto* kpHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pb);
  const int kiBits = kpHeader->biBitCount;
  if (kpHeader->biWidth <= 0 || kpHeader->biHeight == 0 || kpHeader->biHeight == INT32_MIN ||
      (kiBits != 1 && kiBits != 2 && kiBits != 4 && kiBits != 8 && kiBits != 16 && kiBits != 24 && kiBits != 32))
    return;
  const long long kllHeight = std::llabs(static_cast<long long>(kpHeader->biHeight));
  const long long kllColours = kiBits <= 8 ? (kpHeader->biClrUsed != 0 ? kpHeader->biClrUsed : (1LL << kiBits)) : 0;
  if (kllColours > 256) return;
  const long long kllMinStride = ((static_cast<long long>(kpHeader->biWidth) * kiBits + 31) / 32) * 4;
  const long long kllStride = kpHeader->biSizeImage != 0 ? kpHeader->biSizeImage / kllHeight : kllMinStride;
  if (kllStride < kllMinStride) return;
  const long long kllTable = static_cast<long long>(kpHeader->biSize) + kllColours * 4;
  if (kpHeader->biSize < sizeof(BITMAPINFOHEADER) ||
      kllTable + kllStride * kllHeight > static_cast<long long>(kcbBlock))
    return;
  m_pHeader = kpHeader;
  m_pColours = reinterpret_cast<RGBQUAD*>(pb + kpHeader->biSize);
  m_pBits = pb + kllTable;
  m_iHeight = static_cast<int>(kllHeight);
  m_iStride = static_cast<int>(kllStride);
  m_iColours = static_cast<int>(kllColours);
}

PackedDib::~PackedDib() {
  if (m_pMemory != nullptr) GlobalUnlock(m_hDib);
}

int PackedDib::ConvertRow(CWmUtil& roEncoder, BYTE* pRow, LOGPALETTE* pPalette, int iColorFlag, BYTE* pOut) const {
  const UINT kuWidth = static_cast<UINT>(Width());
  // 32-bit rows have an encoder of their own: as packed indices they would
  // all read as palette entry 0.
  switch (Bits()) {
    case 32:
      return roEncoder.Encode32Bpp(pRow, kuWidth * 4, pOut, iColorFlag);
    case 24:
      return roEncoder.Encode24Bpp(pRow, kuWidth * 3, pOut, iColorFlag);
    case 16:
      return roEncoder.Encode16Bpp(pRow, kuWidth, pOut, iColorFlag);
    case 8:
      return roEncoder.Encode8Bpp(pRow, kuWidth, pOut, pPalette, iColorFlag);
    default:
      return roEncoder.EncodeImage(pRow, kuWidth, pOut, Bits(), pPalette, iColorFlag);
  }
}
