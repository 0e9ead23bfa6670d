#pragma once
// A packed DIB in global memory, locked for the drawers and checked against
// its block: the header, the colour table and every row lie inside it, or
// the DIB is not valid. Internal to drawkit.
#include "GdiTypes.h"

class CWmUtil;

class PackedDib {
 public:
  explicit PackedDib(HGLOBAL hDib);
  ~PackedDib();
  PackedDib(const PackedDib&) = delete;
  PackedDib& operator=(const PackedDib&) = delete;

  bool IsValid() const { return m_pHeader != nullptr; }
  BYTE* Memory() const { return m_pMemory; }
  int Width() const { return m_pHeader->biWidth; }
  int Height() const { return m_iHeight; }  // rows, whatever the order in memory
  int Bits() const { return m_pHeader->biBitCount; }
  int Stride() const { return m_iStride; }
  RGBQUAD* Colours() const { return m_pColours; }
  int ColourCount() const { return m_iColours; }  // entries of the colour table
  BYTE* Bits0() const { return m_pBits; }
  BYTE* MemoryRow(int i) const { return m_pBits + static_cast<size_t>(i) * m_iStride; }
  // The rows go out from the last in memory to the first.
  BYTE* SentRow(int i) const { return MemoryRow(m_iHeight - 1 - i); }

  // One row converted for its depth: RGB with the colour flag, else one
  // grey byte per pixel. The bytes written.
  int ConvertRow(CWmUtil& roEncoder, BYTE* pRow, LOGPALETTE* pPalette, int iColorFlag, BYTE* pOut) const;

 private:
  HGLOBAL m_hDib;
  BYTE* m_pMemory = nullptr;
  const BITMAPINFOHEADER* m_pHeader = nullptr;
  RGBQUAD* m_pColours = nullptr;
  BYTE* m_pBits = nullptr;
  int m_iHeight = 0;
  int m_iStride = 0;
  int m_iColours = 0;
};
