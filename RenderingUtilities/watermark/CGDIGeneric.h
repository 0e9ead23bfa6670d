#pragma once
// The bitmap arithmetic of a bitmap watermark: a picture file loaded through
// GDI+ into a packed DIB in movable global memory, its size on paper, its
// palette, its lightening by a density and its cropping and stretching on a
// device context. Every DIB made here belongs to the caller (GlobalFree).
#include "CXString.h"
#include "DrawkitExport.h"
#include "GdiDib.h"

class DRAWKIT_API CGDIGeneric {
 public:
  CGDIGeneric() = default;
  virtual ~CGDIGeneric();
  CGDIGeneric(const CGDIGeneric&) = delete;
  CGDIGeneric& operator=(const CGDIGeneric&) = delete;

  // Null when the file cannot be read or decoded. 32-bit pictures (RGB,
  // ARGB, PARGB, CMYK) become 24-bit; indexed ones keep their palette.
  HGLOBAL OpenDIB2(const CXString& krcsFile);
  // Width and height in 1/10 mm; a DIB without resolution has 0.1 mm
  // pixels. 0 x 0 for a DIB that cannot be used.
  SIZE GetBitmapSize(HGLOBAL hDib);

  // For 8 bits and fewer: the colour table lightened in place and a palette
  // of it. Null for deeper DIBs.
  HPALETTE CreateBitmapPalette(HGLOBAL hDib, int iDensity);
  // The LAN-fax form: the palette holds the lightened grey of each entry,
  // the colour table stays.
  HPALETTE CreateGreyBitmapPalette(HGLOBAL hDib, int iDensity);
  // The LOGPALETTE of the last palette built, locked; null when none.
  LOGPALETTE* LockLogPalette();
  void UnlockLogPalette();

  // Lightening of the pixels of DIBs without a palette; nothing happens when
  // colour is allowed and the density is 100. Without colour every channel
  // becomes the lightened grey.
  void Change24bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity);
  void Change16bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity);
  void Change8bppDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity);
  // By the DIB's depth; other depths are left as they are.
  void ChangeDensity(HGLOBAL hDib, BOOL fColorAllowed, int iDensity);

  // The source rectangle (DIB pixels, top row 0) at 1:1 through a bitmap
  // compatible with hdc, as a new DIB in that bitmap's format. Null when the
  // rectangle is empty or nothing could be drawn.
  HGLOBAL StretchDibInMemory(HDC hdc, HGLOBAL hDib, HPALETTE hPalette, const RECT* pSource);
  // The same stretched to iWidth x iHeight when fResize (the clipped case),
  // else the whole DIB to the rectangle's size; through a bitmap compatible
  // with the screen when fScreenCompatible.
  HGLOBAL StretchDibInMemory_Monochrome(HDC hdc, HGLOBAL hDib, HPALETTE hPalette, const RECT* pSource, int iWidth,
                                        int iHeight, BOOL fScreenCompatible, BOOL fResize);

 private:
  HPALETTE BuildPalette(HGLOBAL hDib, int iDensity, bool fGrey);
  HGLOBAL DrawToNewDib(HDC hdcCompatible, HGLOBAL hDib, HPALETTE hPalette, const RECT& krSource, int iWidth,
                       int iHeight);

  HGLOBAL m_hLogPalette = nullptr;  // the LOGPALETTE the current palette was made from
};

// The density rule: a channel moved towards white (top) by 100 - density
// percent, in integers.
inline int WmLighten(int iChannel, int iDensity, int iTop = 255) {
  return iChannel + (iTop - iChannel) * (100 - iDensity) / 100;
}
inline int WmGrey(int iBlue, int iGreen, int iRed) { return (2 * iBlue + 9 * iGreen + 5 * iRed) >> 4; }
