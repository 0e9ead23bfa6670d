#pragma once
// A bitmap watermark written into a job as PCL raster graphics (DrawPCL) or
// as a PCL XL image (DrawPCLXL), straight to the caller's file handle. A
// drawer is made for one draw call; its destructor closes the handle it was
// given. The bitmap is a packed DIB in global memory; a DIB whose header,
// colour table or rows do not fit its block produces no output.
#include "ByteBuffer.h"
#include "CWmUtil.h"
#include "DrawkitExport.h"
#include "GdiTypes.h"

class CXString;

class DRAWKIT_API DrawPCLBitmap {
 public:
  DrawPCLBitmap(HDC hdc, LOGPALETTE* pPalette, int iColorFlag);
  virtual ~DrawPCLBitmap();
  DrawPCLBitmap(const DrawPCLBitmap&) = delete;
  DrawPCLBitmap& operator=(const DrawPCLBitmap&) = delete;

  // position is the cursor in PCL units; destWidth and destHeight are device
  // pixels at resolution; halftoneSize.cx matrix rows, .cy columns.
  void DrawPCL(HGLOBAL hDib, int aiPosition[2], int iDestWidth, int iDestHeight, int iResolution, unsigned uFlags,
               HANDLE hOut, SIZE halftoneSize, ByteBuffer& rHalftoneMatrix, ByteBuffer& rTransferTable);
  // Colour rows go as one JPEG image, monochrome rows as run-length blocks
  // of about 350000 bytes. The image goes out whole or not at all: when the
  // JPEG stream is no smaller than the rows, they go run-length instead.
  void DrawPCLXL(HGLOBAL hDib, int aiPosition[2], int iDestWidth, int iDestHeight, int iResolution, unsigned uFlags,
                 HANDLE hOut);

  // ANSI bytes without terminator; an empty text writes one 0 byte.
  void WriteString(CXString csText);
  int GetCompressedRowSize(int iRowBytes) const;

  HDC m_hdc;
  LOGPALETTE* m_pPalette;  // not owned
  int m_iColorFlag;
  HANDLE m_hOut;
  int m_iUncompressedMode;
  BYTE m_abUnused[8];
  ByteBuffer m_oRow;
  CWmUtil m_oEncoder;
  ByteBuffer m_oSecond;
  int m_iCompression;  // PCL XL: 3 JPEG (colour), 1 run-length (monochrome)

 private:
  void WriteBytes(const BYTE* pb, size_t cb);
};
