#pragma once
// A bitmap watermark: a picture file drawn at a scale (percent), lightened
// by its density, centred on the page and moved by its offsets. For a print
// job the prepared DIB goes to the PCL, PCL XL or PostScript bitmap drawers,
// which write into the job's file and close it; on a screen it is painted
// with StretchDIBits.
#include "ByteBuffer.h"
#include "CGDIGeneric.h"
#include "CWaterMark.h"

class DRAWKIT_API CBmpWaterMark : public CWaterMark {
 public:
  CBmpWaterMark();
  ~CBmpWaterMark() override;

  // Slot 9: after the common keys, "Scale" and "BmpFile".
  bool Save() override;
  virtual void SetScale(int iScale);
  // Clamped to 1..1000, and the clamped value kept.
  virtual int GetScale();

  // Initialises and loads the definition of iId from the INI path already
  // set; a section of a text watermark is not loaded.
  void Restore(int iId, bool fColorRequested, HANDLE hPrinter = nullptr);

  // One page of a print job on the printer context. 1 drawn, 0 not drawn
  // (no context, no readable picture). Both drawing routines own hOutFile
  // from their start: a drawer closes it, or they do where none takes it.
  int DrawBitmapWatermark(HANDLE hPrinter, HDC hdc, DWORD dwFlags, int iDefPaperWidth, int iDefPaperHeight,
                          int iResolution, int iOrientation, int iPortrait, int iForPrinter, int iScalePercent,
                          HANDLE hOutFile, int iPdlFlags, SIZE halftoneSize, ByteBuffer& rHalftoneMatrix,
                          ByteBuffer& rToneTable, int iScreenCompatible);
  // On a screen context, paper in 1/10 mm at the context's resolution.
  int Gen5UIDrawBitmapWatermark(HANDLE hPrinter, HDC hdc, DWORD dwFlags, int iPaperWidth, int iPaperLength,
                                int iResolution, int iOrientation, int iForPrinter, int iScalePercent,
                                HANDLE hOutFile);

  const CXString& GetBmpFile() const { return m_csBmpFile; }
  void SetBmpFile(const CXString& krcsFile) { m_csBmpFile = krcsFile; }
  bool IsColorAllowed() const { return m_fColorAllowed != 0; }

 private:
  // The picture with its palette or lightened pixels; null when unreadable.
  HGLOBAL LoadPrepared(DWORD dwFlags, HPALETTE& rhPalette);

  CXString m_csBmpFile;
  int m_iScale;
  int m_fColorAllowed;
  CGDIGeneric m_oGdi;
};

// The offset scaling of the watermarks: a length in 1/100 inch from the
// centre of the definition's paper to the same share of the physical page
// (paper sizes in 1/10 mm).
DRAWKIT_API int WmScaleOffsetToPage(int iOffset, int iDefPaper10thMm, int iPhysical10thMm);

// The size scaling of the watermarks: a mark lies on the context's page as
// on the definition's paper (1/10 mm), in proportion. The page's edges over
// the paper's, short to short and long to long, the smaller of the two, in
// percent (100 when either is not known): an A5 page takes an A4 mark at 70
// percent, an A3 page at 141; a landscape page is the portrait paper turned.
int WmPageFitPercent(HDC hdc, int iPaperWidth, int iPaperHeight);
