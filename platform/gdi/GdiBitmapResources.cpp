#include "GdiBitmapResources.h"

#include <cstring>

#include "Gdi.h"
#include "PlatformResources.h"

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  HMODULE hModule = reinterpret_cast<HMODULE>(hInstance);
  HRSRC hRes = FindResourceW(hModule, lpBitmapName, MAKEINTRESOURCEW(2));
  if (hRes == nullptr) return nullptr;
  HGLOBAL hData = LoadResource(hModule, hRes);
  const auto* pb = static_cast<const BYTE*>(LockResource(hData));
  const DWORD kcb = SizeofResource(hModule, hRes);
  if (pb == nullptr || kcb < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER oHeader{};
  std::memcpy(&oHeader, pb, sizeof(oHeader));
  if (oHeader.biSize < sizeof(BITMAPINFOHEADER) || oHeader.biSize > kcb || oHeader.biCompression != BI_RGB ||
      (oHeader.biBitCount != 8 && oHeader.biBitCount != 24 && oHeader.biBitCount != 32) || oHeader.biWidth <= 0 || oHeader.biWidth > 4096 ||
      oHeader.biHeight == 0 || oHeader.biHeight > 4096 || oHeader.biHeight < -4096)
    return nullptr;
  const size_t kcbRow = ((static_cast<size_t>(oHeader.biWidth) * oHeader.biBitCount + 31) / 32) * 4;
  const size_t kcRows = static_cast<size_t>(oHeader.biHeight < 0 ? -oHeader.biHeight : oHeader.biHeight);
  // An 8-bit bitmap's colour table follows its header (256 entries when
  // biClrUsed is 0).
  const size_t kcColours = oHeader.biBitCount == 8 ? (oHeader.biClrUsed == 0 ? 256 : oHeader.biClrUsed) : 0;
  if (kcColours > 256) return nullptr;
  const size_t kcbTable = kcColours * 4;
  if (kcb - oHeader.biSize < kcbTable || kcb - oHeader.biSize - kcbTable < kcbRow * kcRows) return nullptr;
  // Sections are 32-bit: a 24-bit bitmap is widened, each pixel opaque.
  BITMAPINFO oInfo{};
  oInfo.bmiHeader = oHeader;
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biBitCount = 32;
  oInfo.bmiHeader.biSizeImage = 0;
  void* pvBits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &oInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  if (hbm == nullptr || pvBits == nullptr) return hbm;
  const BYTE* kpbTable = pb + oHeader.biSize;
  const BYTE* kpbSource = kpbTable + kcbTable;
  if (oHeader.biBitCount == 32) {
    std::memcpy(pvBits, kpbSource, kcbRow * kcRows);
    return hbm;
  }
  auto* pbTarget = static_cast<BYTE*>(pvBits);
  const size_t kcx = static_cast<size_t>(oHeader.biWidth);
  for (size_t y = 0; y < kcRows; ++y)
    for (size_t x = 0; x < kcx; ++x) {
      // A palette index past the table is black.
      static const BYTE s_abBlack[4] = {0, 0, 0, 0};
      const size_t kiIndex = oHeader.biBitCount == 8 ? kpbSource[y * kcbRow + x] : 0;
      const BYTE* kpbPixel = oHeader.biBitCount == 8 ? (kiIndex < kcColours ? kpbTable + kiIndex * 4 : s_abBlack)
                                                     : kpbSource + y * kcbRow + x * 3;
      BYTE* pbOut = pbTarget + (y * kcx + x) * 4;
      pbOut[0] = kpbPixel[0];
      pbOut[1] = kpbPixel[1];
      pbOut[2] = kpbPixel[2];
      pbOut[3] = 0xFF;
    }
  return hbm;
}
