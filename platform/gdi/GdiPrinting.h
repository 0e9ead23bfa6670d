#pragma once
// Printing on a printer device context: the document calls of an
// application, and the printer driver they reach. A printer context made
// while a driver opener is registered asks it for the printer's driver;
// from then on the context's document calls, its escapes, its text outside
// a path bracket and every path it paints go to that driver in order, on the
// caller's thread outside the GDI lock, and the context's page is the one
// of the DEVMODE the driver uses. Without a driver the document calls only
// keep their order (a document answers 1) and nothing is printed.
//
// An information context (CreateICW) prints nothing: StartDocW fails there
// with SP_ERROR (ERROR_INVALID_HANDLE).
//
// Order: StartDocW, then per page StartPage ... EndPage, then EndDoc or
// AbortDoc; a call out of that order fails with SP_ERROR
// (ERROR_INVALID_PARAMETER) and reaches no driver. EndDoc inside a page
// ends the page first; DeleteDC inside a document aborts it first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GdiDcState.h"
#include "GdiTypes.h"

#ifndef SP_ERROR
#define SP_ERROR (-1)
#endif

// What an application hands StartDocW: the document's name, the output file
// ("FILE:" ports print into it) and the data type.
typedef struct _DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
} DOCINFOW, *LPDOCINFOW;

// The job id (> 0), or SP_ERROR.
PLATGDI_API int StartDocW(HDC hdc, const DOCINFOW* lpdi);
// > 0, or SP_ERROR.
PLATGDI_API int StartPage(HDC hdc);
PLATGDI_API int EndPage(HDC hdc);
PLATGDI_API int EndDoc(HDC hdc);
PLATGDI_API int AbortDoc(HDC hdc);
// A new DEVMODE for the next page (between pages or before the document):
// the context, or null (ERROR_INVALID_PARAMETER inside a page or without a
// DEVMODE, ERROR_INVALID_HANDLE for anything but a printer context).
PLATGDI_API HDC ResetDCW(HDC hdc, const void* lpdm);

// The current position moves; the old one comes back in lppt.
PLATGDI_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// A line from the current position, which moves to its end.
PLATGDI_API BOOL LineTo(HDC hdc, int x, int y);
// Outlined with the pen and filled with the brush; inside a path bracket a
// closed figure of the path.
PLATGDI_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATGDI_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);

namespace plat {

// A text run for the driver, in device pixels of the context's printable
// area: where its baseline starts, the font's em height, and the advance.
struct GdiPrinterText {
  double dX = 0;
  double dY = 0;
  double dEmHeight = 0;
  double dAdvance = 0;
  std::u16string strText;
  LOGFONTW lf{};
  bool fFixedPitch = false;  // the face the font maps to has one advance
  COLORREF crText = 0;
};

// The driver behind a printer context. Results are those of the GDI call
// it serves (job id, > 0, SP_ERROR).
class GdiPrinterDriver {
 public:
  virtual ~GdiPrinterDriver() = default;
  virtual int StartDoc(HDC hdc, const DOCINFOW& kroInfo) = 0;
  virtual int StartPage(HDC hdc) = 0;
  virtual int EndPage(HDC hdc) = 0;
  virtual int EndDoc(HDC hdc) = 0;
  virtual int AbortDoc(HDC hdc) = 0;
  virtual bool ResetDC(HDC hdc, const void* pdm) = 0;
  // Escape and ExtEscape of the context (Escape passes its own counts).
  virtual int Escape(HDC hdc, int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) = 0;
  virtual bool TextOut(HDC hdc, const GdiPrinterText& kroText) = 0;
  // GetGlyphIndicesW on the context: the glyph of each unit of the text in
  // the font the device prints it in (0xFFFF with fMarkMissing for one it
  // does not hold); false leaves the answer to the face that measures it.
  virtual bool GlyphIndices(HDC, const GdiPrinterText&, WORD*, bool) { return false; }
  virtual bool PaintPath(HDC hdc, const GdiPathRecord& kroPath) = 0;
  // The context goes; the driver is released after.
  virtual void DeleteDC(HDC hdc) = 0;
  // The DEVMODE the context prints with (its page and resolution).
  virtual std::vector<BYTE> Devmode() const = 0;
};

// Asked for each printer context CreateDCW or CreateICW makes (right after
// it is made, outside the GDI lock): false fails the creation (the
// context goes); true with a driver binds it, true without one leaves a
// plain printer context. An empty opener removes it.
using PrinterDriverOpener = std::function<bool(HDC hdc, LPCWSTR pszDriver, LPCWSTR pszDevice, const void* pdm,
                                               bool fInformationContext, std::shared_ptr<GdiPrinterDriver>& rspDriver)>;
PLATGDI_API void SetPrinterDriverOpener(PrinterDriverOpener opener);

// The page a printer context has with this DEVMODE (may be null): what
// GetDeviceCaps answers, for drivers that lay their output on it.
PLATGDI_API GdiDeviceCapsValues PrinterCapsFromDevmode(const void* pdm);

}  // namespace plat
