// Drawing a text watermark into a print job: the text's outline on the
// printer context, handed to the renderer of the job's page description.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "ByteBuffer.h"
#include "CBmpWaterMark.h"
#include "CTxtWaterMark.h"
#include "DebugMessageCategories.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "Gdi.h"
#include "OrdanDebugMsg.h"
#include "PlatformArithmetic.h"
#include "Spooler.h"

namespace {

const DebugMessageCategories kTxtWmDrawCategories = DebugMessageCategories::renutildll;

LPCWSTR OnOff(bool f) { return f ? u"ON" : u"OFF"; }

// The character height in device units of a height in points, worked out in
// 64 bits; a height that leaves the int range even so is no font to draw.
bool WmTextFontHeight(HDC hdc, int iScalePercent, LONG& rlHeight) {
  // The negative sign asks GDI for the character height rather than the cell height. 72 points at
  // 600 dpi give -600 at scale 100 and -1200 at scale 50. The scale must not be 0, which both
  // callers ensure; on false rlHeight is unchanged.
  const long long kllHeight =
      static_cast<long long>(MulDiv(rlHeight, GetDeviceCaps(hdc, LOGPIXELSY), 72)) * -100 / iScalePercent;
  if (kllHeight < INT_MIN || kllHeight > INT_MAX) return false;
  rlHeight = static_cast<LONG>(kllHeight);
  return true;
}

// A channel moved towards white by the density. A stored density above 100
// (the key is a byte) reads as 100, as for bitmaps: beyond it a channel would
// go negative and spill into the colour's other channels.
int WmTextLighten(BYTE byDensity, BYTE byChannel) {
  const int kiDensity = std::min<int>(byDensity, 100);
  // Density 100 gives the channel itself and 0 gives white; channel 0 at density 40 gives 255 -
  // 102 = 153.
  return static_cast<int>(255 - kiDensity * (255 - byChannel) / 100.0);
}

// Half a length (1/10 mm) in 1/100 inch on a 0.1-inch grid, rounded down
// through whole millimetres.
int HalfOnGrid(int iLength) {
  // For a width of 2100: half is 1050, which is 413 in 1/100 inch, cut to 410; that is 104 whole
  // millimetres, and back in 1/100 inch 409. A length below 50 ends as 0.
  int a = MulDiv(iLength / 2, 100, 254);
  a -= a % 10;
  return static_cast<int>(static_cast<int>(a * 0.254) / 0.254);
}

// The page centre as the origin and the text's fonts on the context for one
// drawing of a text watermark, everything put back by Close().
struct WmTextContext {
  HDC hdc = nullptr;
  // The level from SaveDC; 0 means nothing was saved, and Close then leaves RestoreDC out.
  int iSaved = 0;
  int iOldMapMode = 0;
  POINT ptOldWindow{}, ptOldViewport{};
  HFONT hfontUpright = nullptr, hfontTurned = nullptr;
  // Null until a font was selected, which tells Close whether there is one to select back.
  HGDIOBJ hfontOld = nullptr;
  TEXTMETRICW tm{};

  // The metrics are those of the upright font; the text is drawn in the turned
  // one. False (the context already put back) when the font cannot be used.
  bool Open(HDC hdcDraw, int iSavedDc, DWORD dwFlags, int cx, int cy, const LOGFONTW& lf) {
    hdc = hdcDraw;
    iSaved = iSavedDc;
    // MM_TEXT makes one logical unit one device unit with y growing downwards, which the offset
    // and path arithmetic of the callers relies on.
    iOldMapMode = SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, &ptOldWindow);
    // A raster job moves the origin on from where it already is; other jobs set it outright. In
    // both cases the old origin is kept for Close.
    if (dwFlags & kdwWmFlagRaster)
      OffsetViewportOrgEx(hdc, cx, cy, &ptOldViewport);
    else
      SetViewportOrgEx(hdc, cx, cy, &ptOldViewport);
    // Both angles are cleared in a copy, so ascent and height are measured along the upright line.
    LOGFONTW lfUpright = lf;
    lfUpright.lfEscapement = 0;
    lfUpright.lfOrientation = 0;
    hfontUpright = CreateFontIndirectW(&lfUpright);
    hfontOld = hfontUpright ? SelectObject(hdc, hfontUpright) : nullptr;
    // Close copes with whichever of these steps failed, since it tests each handle. The caller
    // must not call it again after a false answer.
    if (hfontUpright == nullptr || hfontOld == nullptr || !GetTextMetricsW(hdc, &tm)) {
      Close();
      return false;
    }
    LOGFONTW lfTurned = lf;
    // GDI expects escapement and orientation to be equal in its compatible graphics mode.
    lfTurned.lfOrientation = lf.lfEscapement;
    hfontTurned = CreateFontIndirectW(&lfTurned);
    // If the turned font cannot be made, the upright one stays selected and the text is drawn
    // unturned.
    if (hfontTurned) SelectObject(hdc, hfontTurned);
    // The point given to TextOutW is now the middle of the baseline. Close undoes this setting
    // only through RestoreDC.
    SetTextAlign(hdc, TA_BASELINE | TA_CENTER);
    return true;
  }

  // Call once after each successful Open. The old font is selected before the two fonts are
  // deleted, because a font still selected in a context must not be deleted. RestoreDC comes last
  // and brings back the remaining state.
  void Close() {
    SetWindowOrgEx(hdc, ptOldWindow.x, ptOldWindow.y, nullptr);
    SetViewportOrgEx(hdc, ptOldViewport.x, ptOldViewport.y, nullptr);
    if (iOldMapMode) SetMapMode(hdc, iOldMapMode);
    if (hfontOld) SelectObject(hdc, hfontOld);
    if (hfontUpright) DeleteObject(hfontUpright);
    if (hfontTurned) DeleteObject(hfontTurned);
    if (iSaved) RestoreDC(hdc, iSaved);
  }
};

}  // namespace

// Works in four steps: fix the text and font height, set up the context, turn the stored offsets
// into device units, then build and render the path once, or twice for a boxed text. Failures
// before SaveDC can return directly; after it the context has to be put back by WmTextContext.
int CTxtWaterMark::DrawTextWatermark(HANDLE /*hPrinter*/, HDC hdc, DWORD dwFlags, short sDevmodeColor,
                                     short sDevmodeOrientation, int /*iPortrait*/, int iPaperWidth, int iPaperHeight,
                                     int iResolution, int iScalePercent, HANDLE hOutputFile, int iPdlFlags,
                                     SIZE sizeHalftone, ByteBuffer& rbbHalftoneMatrix, ByteBuffer& rbbToneTable) {
  // The file is the object's from here on, drawn into or not.
  SetOutputFile(hOutputFile);
  if (hdc == nullptr) return 0;
  // These flags are only switched on, so they stay in force for later drawings by the same object.
  if (dwFlags & kdwWmFlagBoxed) m_iBoxed = 1;
  if (dwFlags & kdwWmFlagNegative) m_iNegative = 1;
  if (dwFlags & kdwWmFlagPatterned) m_iPatterned = 1;
  const bool fPostScript = (dwFlags & 5) == 4;
  const bool fBlended = (dwFlags & kdwWmFlagBlended) != 0;
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Outline is %s", OnOff(m_iOutline != 0));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Boxed is %s", OnOff(m_iBoxed != 0));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Negative is %s", OnOff(m_iNegative != 0));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Patterned is %s", OnOff(m_iPatterned != 0));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: PostScript is %s", OnOff(fPostScript));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Raster is %s", OnOff((dwFlags & kdwWmFlagRaster) != 0));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: Blended is %s", OnOff(fBlended));
  X_DEBUG_MSG(kTxtWmDrawCategories, u"CTxtWaterMark::DrawTextWatermark: LanFax is %s", OnOff((dwFlags & kdwWmFlagLanFax) != 0));

  // The stamp replaces the stored text itself, so a later Save writes the stamp.
  if (GetDateTimeAutoUpdate() == 1) m_csText = FormatWatermarkTimeStamp(m_byTimeStampFormat, m_ftTime);
  if (iResolution <= 0) iResolution = GetDeviceCaps(hdc, LOGPIXELSY);
  if (iResolution <= 0) iResolution = 600;
  // A scale of 0 would divide by zero; it means the page's own size.
  if (iScalePercent <= 0) iScalePercent = 100;

  // A copy: the height change below does not reach the definition.
  LOGFONTW lf = GetLogFont();
  // The text's size divides by the job's page scale and grows with the page.
  const int kiFit = WmPageFitPercent(hdc, iPaperWidth, iPaperHeight);
  // The quotient is the divisor for the height: scale 100 with a fit of 200 gives 50 and doubles
  // the text. The lower bound of 1 keeps a small quotient, such as 1 * 100 / 200, from becoming a
  // zero divisor.
  if (!WmTextFontHeight(hdc, static_cast<int>(std::max(1LL, static_cast<long long>(iScalePercent) * 100 / kiFit)),
                        lf.lfHeight))
    return 0;
  const int iSaved = SaveDC(hdc);

  const int iDesktopWidth = GetDeviceCaps(hdc, DESKTOPHORZRES);
  const int iDesktopHeight = GetDeviceCaps(hdc, DESKTOPVERTRES);
  const int iPhysicalWidth = GetDeviceCaps(hdc, PHYSICALWIDTH);
  const int iPhysicalHeight = GetDeviceCaps(hdc, PHYSICALHEIGHT);
  const int cx = iPhysicalWidth / 2, cy = iPhysicalHeight / 2;
  WmTextContext oContext;
  if (!oContext.Open(hdc, iSaved, dwFlags, cx, cy, lf)) return 0;
  const TEXTMETRICW& tm = oContext.tm;

  // Escapement is in tenths of a degree, so 1800 stands for pi.
  const double dAngle = lf.lfEscapement * 3.1415926535 / 1800;
  // Ascent minus height is the negative descent. Half of it is split by the angle into sx and sy;
  // unturned text has sx 0 and sy half the descent.
  const int sx = static_cast<int>(std::fabs(std::sin(dAngle) * (tm.tmAscent - tm.tmHeight) * 0.5));
  const int sy = static_cast<int>(std::fabs(std::cos(dAngle) * (tm.tmAscent - tm.tmHeight) * 0.5));

  // The offsets as a share of the definition's half page, on the job's half page.
  int x = m_sXOffset, y = -m_sYOffset;
  x = MulDiv(x, 100, HalfOnGrid(iPaperWidth));
  y = MulDiv(y, 100, HalfOnGrid(iPaperHeight));
  x = MulDiv(HalfOnGrid(MulDiv(iPhysicalWidth, 254, iResolution)) - sx, x, 100);
  y = MulDiv(HalfOnGrid(MulDiv(iPhysicalHeight, 254, iResolution)) - sy, y, 100);
  x = MulDiv(x, iResolution, 100);
  y = MulDiv(y, iResolution, 100);

  auto Lighten = [&](BYTE byChannel) { return WmTextLighten(m_byDensity, byChannel); };
  const COLORREF crColor = static_cast<COLORREF>(Lighten(m_byRed) | Lighten(m_byGreen) << 8 | Lighten(m_byBlue) << 16);

  OutlineJob job;
  job.sDevmodeOrientation = sDevmodeOrientation;
  job.fColorOutput = sDevmodeColor == 2;
  job.iResolution = iResolution;
  job.crColor = crColor;
  job.fBlended = fBlended;
  job.iCenterX = cx;
  job.iCenterY = cy;
  job.dMarginX = (iPhysicalWidth - iDesktopWidth) * 0.5;
  job.dMarginY = (iPhysicalHeight - iDesktopHeight) * 0.5;
  job.dwFlags = dwFlags;
  job.iDensity = std::min<int>(m_byDensity, 100);
  job.sizeHalftone = sizeHalftone;
  job.pbbHalftoneMatrix = &rbbHalftoneMatrix;
  job.pbbToneTable = &rbbToneTable;

  // Builds the path afresh for each pass, because a renderer may use it up: the PostScript one
  // replaces it while counting glyph points, the HP-GL/2 one flattens it. With OPAQUE the text's
  // background cell becomes part of the path, with TRANSPARENT only the glyphs do.
  auto Render = [&](int iBkMode, BYTE byPsMode) {
    const int iOldBk = SetBkMode(hdc, iBkMode);
    if (BeginPath(hdc)) {
      TextOutW(hdc, x, y, job.csDrawn, job.csDrawn.GetLength());
      EndPath(hdc);
    }
    job.byMode = byPsMode;
    if (fPostScript)
      WritePostScriptPath(hdc, job);
    else if (iPdlFlags & kiWmPdlPclXl)
      WritePclXlPath(hdc, job);
    else
      WriteHpgl2Path(hdc, job);
    // Drops what is left of the path so that the next pass cannot pick it up.
    AbortPath(hdc);
    if (iOldBk) SetBkMode(hdc, iOldBk);
  };

  // The blanks widen the background cell, so the box stands clear of the text.
  job.csDrawn = m_iBoxed ? CXString(u" ") + m_csText + CXString(u" ") : m_csText;
  // The box is a pass of its own before the text. The low bits of the mode select the paint
  // operator and 0x80 the pattern; only the PostScript renderer reads the mode.
  if (m_iBoxed) Render(OPAQUE, fBlended ? 0x82 : 2);
  // Patterned wins over negative when both are set. A boxed negative text without blending is
  // rendered with mode 2 and then mode 1.
  if (m_iPatterned)
    Render(TRANSPARENT, 0x80);
  else if (m_iNegative)
    Render(OPAQUE, fBlended ? 0x81 : 1);
  else
    Render(TRANSPARENT, fBlended ? 0x80 : 0);

  oContext.Close();
  return 1;
}

// Follows the same order as DrawTextWatermark, but takes the page centre from the paper size
// instead of the device, applies no page fit, and paints with GDI unless the flags ask for
// PostScript.
int CTxtWaterMark::Gen5UIDrawTextWatermark(HANDLE /*hPrinter*/, HDC hdc, DWORD dwFlags, short sDevmodeColor,
                                           short sDevmodeOrientation, int iPaperWidth, int iPaperLength,
                                           int iResolution, int iScalePercent, HANDLE hOutputFile) {
  SetOutputFile(hOutputFile);
  if (hdc == nullptr) return 0;
  if (dwFlags & kdwWmFlagBoxed) m_iBoxed = 1;
  if (dwFlags & kdwWmFlagNegative) m_iNegative = 1;
  if (dwFlags & kdwWmFlagPatterned) m_iPatterned = 1;
  const bool fPostScript = (dwFlags & 5) == 4;
  const bool fBlended = (dwFlags & kdwWmFlagBlended) != 0;
  if (GetDateTimeAutoUpdate() == 1) m_csText = FormatWatermarkTimeStamp(m_byTimeStampFormat, m_ftTime);
  if (iResolution <= 0) iResolution = 600;
  if (iScalePercent <= 0) iScalePercent = 100;

  LOGFONTW lf = GetLogFont();
  if (!WmTextFontHeight(hdc, iScalePercent, lf.lfHeight)) return 0;
  const int iSaved = SaveDC(hdc);
  // 508 is twice 254, so this is half the paper in device units: 2100 at 600 dpi gives 2480. The
  // product is taken in 64 bits so that a large paper or resolution does not overflow.
  const int cx = static_cast<int>(static_cast<long long>(iPaperWidth) * iResolution / 508);
  const int cy = static_cast<int>(static_cast<long long>(iPaperLength) * iResolution / 508);

  WmTextContext oContext;
  if (!oContext.Open(hdc, iSaved, dwFlags, cx, cy, lf)) return 0;
  const TEXTMETRICW& tm = oContext.tm;

  const double dAngle = lf.lfEscapement * 3.1415926535 / 1800;
  // A quarter of the text height, split by the angle, moves the baseline off the centre. Unturned
  // text of height 600 gets y 150. Offsets are in 1/100 inch, so 100 at 600 dpi adds 600.
  const int x = static_cast<int>(std::sin(dAngle) * tm.tmHeight * 0.5 * 0.5) + iResolution * m_sXOffset / 100;
  const int y = static_cast<int>(std::cos(dAngle) * tm.tmHeight * 0.5 * 0.5 - iResolution * m_sYOffset / 100);
  auto Lighten = [&](BYTE byChannel) { return WmTextLighten(m_byDensity, byChannel); };
  const COLORREF crColor = static_cast<COLORREF>(Lighten(m_byRed) | Lighten(m_byGreen) << 8 | Lighten(m_byBlue) << 16);
  // R2_MASKPEN combines the colour with what is already on the page by AND, so darker content
  // shows through; R2_COPYPEN covers it.
  const int iOldRop = SetROP2(hdc, fBlended ? R2_MASKPEN : R2_COPYPEN);

  CXString csDrawn;
  // The text is centred on its full width, so the single trailing blank shifts the visible glyphs
  // left by half a blank.
  if (fPostScript) csDrawn = m_csText;
  else if (m_iBoxed) csDrawn = CXString(u" ") + m_csText + CXString(u" ");
  else csDrawn = m_csText + CXString(u" ");

  // The halftone and margin fields keep their defaults: only the PostScript renderer gets this
  // job, and it does not read them.
  OutlineJob job;
  job.csDrawn = csDrawn;
  job.sDevmodeOrientation = sDevmodeOrientation;
  job.fColorOutput = sDevmodeColor == 2;
  job.iResolution = iResolution;
  job.crColor = crColor;
  job.fBlended = fBlended;
  job.iCenterX = cx;
  job.iCenterY = cy;
  job.dwFlags = dwFlags;
  job.iDensity = std::min<int>(m_byDensity, 100);

  // Answers the previous background mode, which the caller must set back.
  auto BuildPath = [&](int iBkMode) {
    const int iOldBk = SetBkMode(hdc, iBkMode);
    if (BeginPath(hdc)) {
      TextOutW(hdc, x, y, csDrawn, csDrawn.GetLength());
      EndPath(hdc);
    }
    return iOldBk;
  };
  // One painting of the path with a pen and a brush made for it.
  auto Paint = [&](int iBkMode, BYTE byPsMode, int iKind, HBRUSH hbrush, bool fPen) {
    const int iOldBk = BuildPath(iBkMode);
    if (fPostScript) {
      job.byMode = byPsMode;
      WritePostScriptPath(hdc, job);
      // Stroking or filling in the other branch consumes the path; PostScript output does not, so
      // it is dropped here.
      AbortPath(hdc);
    } else {
      HPEN hpen = fPen ? CreatePen(PS_SOLID, 2, crColor) : nullptr;
      HGDIOBJ hpenOld = hpen ? SelectObject(hdc, hpen) : nullptr;
      HGDIOBJ hbrushOld = hbrush ? SelectObject(hdc, hbrush) : nullptr;
      // The path is stroked for kind 1, filled for 2, and both for any other value.
      if (iKind == 1) StrokePath(hdc);
      else if (iKind == 2) FillPath(hdc);
      else StrokeAndFillPath(hdc);
      // Old objects go back in before the pen is deleted. The brush belongs to the caller, who
      // deletes it after this returns.
      if (hbrushOld) SelectObject(hdc, hbrushOld);
      if (hpenOld) SelectObject(hdc, hpenOld);
      if (hpen) DeleteObject(hpen);
    }
    if (iOldBk) SetBkMode(hdc, iOldBk);
  };

  if (m_iBoxed) Paint(OPAQUE, fBlended ? 0x82 : 2, 1, nullptr, true);
  if (m_iPatterned) {
    const WORD awRows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};
    // CreateBitmap reads each monochrome row from whole WORDs, hence one array element per row.
    HBITMAP hbmPattern = fPostScript ? nullptr : CreateBitmap(8, 8, 1, 1, awRows);
    HBRUSH hbrPattern = hbmPattern ? CreatePatternBrush(hbmPattern) : nullptr;
    // A monochrome pattern brush takes its colours from the context's text and background colours,
    // so the watermark colour is set as text colour.
    const COLORREF crOldText = SetTextColor(hdc, crColor);
    const int iOldBk = GetBkMode(hdc);
    // The path without a background, painted with one: both pattern colours.
    if (fPostScript) {
      Paint(TRANSPARENT, 0x80, 2, nullptr, false);
    } else {
      // The answer can be ignored because iOldBk was read before this call.
      BuildPath(TRANSPARENT);
      SetBkMode(hdc, OPAQUE);
      HGDIOBJ hbrushOld = hbrPattern ? SelectObject(hdc, hbrPattern) : nullptr;
      FillPath(hdc);
      if (hbrushOld) SelectObject(hdc, hbrushOld);
    }
    if (iOldBk) SetBkMode(hdc, iOldBk);
    if (crOldText != CLR_INVALID) SetTextColor(hdc, crOldText);
    if (hbrPattern) DeleteObject(hbrPattern);
    if (hbmPattern) DeleteObject(hbmPattern);
  } else {
    HBRUSH hbrSolid = fPostScript ? nullptr : CreateSolidBrush(crColor);
    // The opaque path holds the cell and the glyphs. Under GDI's default alternate fill mode the
    // glyphs stay open in the filled cell.
    if (m_iNegative)
      Paint(OPAQUE, fBlended ? 0x81 : 1, 3, hbrSolid, true);
    else
      Paint(TRANSPARENT, fBlended ? 0x80 : 0, 2, hbrSolid, false);
    if (hbrSolid) DeleteObject(hbrSolid);
  }

  if (iOldRop) SetROP2(hdc, iOldRop);
  oContext.Close();
  return 1;
}
