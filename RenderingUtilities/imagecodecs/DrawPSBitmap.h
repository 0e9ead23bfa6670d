#pragma once
// A bitmap watermark written into a PostScript job: a definition that reads
// the rows (ASCII85, run-length where it pays) into an array, then the
// procedure that places and paints them, straight to the caller's file
// handle. A drawer is made for one draw call; its destructor closes the
// handle it was given. A DIB that does not fit its block writes nothing.
// A LAN fax (flag 0x4000) is drawn in grey whatever the colour flag.
#include "CWmUtil.h"
#include "DrawkitExport.h"
#include "GdiTypes.h"

class CXString;

class DRAWKIT_API DrawPSBitmap {
 public:
  DrawPSBitmap(HDC hdc, LOGPALETTE* pPalette, int iColorFlag);
  virtual ~DrawPSBitmap();
  DrawPSBitmap(const DrawPSBitmap&) = delete;
  DrawPSBitmap& operator=(const DrawPSBitmap&) = delete;

  // Sizes and position in device pixels; orientation 1 is portrait. The
  // bitmap's memory, or null when it cannot be used (nothing is written).
  LPVOID DrawPS(HGLOBAL hDib, int aiPosition[2], int iPageWidth, int iPageHeight, int iDestWidth, int iDestHeight,
                double dOffsetX, double dOffsetY, int iResolution, int iOrientation, unsigned uFlags, HANDLE hOut);
  void WriteDrawProcedure(int aiPosition[2], int iPageWidth, int iPageHeight, int iDestWidth, int iDestHeight,
                          int iImageWidth, int iImageHeight, double dOffsetX, double dOffsetY, int iResolution,
                          int iOrientation, unsigned uFlags);

  HDC m_hdc;
  LOGPALETTE* m_pPalette;  // not owned
  int m_iColorFlag;
  HANDLE m_hOut;
  CWmUtil m_oEncoder;

 private:
  void Write(LPCWSTR pszText);
  void Write(const CXString& krcsText);
};
