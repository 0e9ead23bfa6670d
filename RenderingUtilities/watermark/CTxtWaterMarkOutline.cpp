// The three renderers of a text watermark's outline: PostScript procedures,
// HP-GL/2 polygons inside PCL, PCL XL path operators.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CTxtWaterMark.h"
#include "GdiPaths.h"
#include "OperatingSystem.h"
#include "PCLXLEmitter.h"
#include "PCLXLTags.h"
#include "PlatformArithmetic.h"
#include "PlatformHandles.h"

namespace {

// The bound that keeps the PostScript procedure within the printer's limits.
constexpr int kiPsMaxPathPoints = 7100;

// The weights 2, 9 and 5 add up to 16, so the shift by 4 keeps the range 0..255: white stays 255,
// pure green gives 2295 >> 4 = 143.
int GreyLevelOf(COLORREF cr) { return (2 * GetBValue(cr) + 9 * GetGValue(cr) + 5 * GetRValue(cr)) >> 4; }

// printf into a std::string; the texts here are ASCII.
std::string WmPsPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string WmPsPrintf(const char* pszFormat, ...) {
  char szBuffer[1024];
  va_list args;
  va_start(args, pszFormat);
  const int iLength = std::vsnprintf(szBuffer, sizeof szBuffer, pszFormat, args);
  va_end(args);
  if (iLength < 0) return std::string();
  // vsnprintf answers the length the full text would have had, so a longer text is cut to the 1023
  // characters that are in the buffer.
  return std::string(szBuffer, static_cast<size_t>(iLength < static_cast<int>(sizeof szBuffer) ? iLength : sizeof szBuffer - 1));
}

// The closed path of the context, in logical points; false without one.
bool ReadContextPath(HDC hdc, std::vector<POINT>& rvPoints, std::vector<BYTE>& rvTypes) {
  // The first call only asks for the number of points. An error gives -1 and an empty path 0; both
  // mean there is nothing to draw.
  const int cPoints = GetPath(hdc, nullptr, nullptr, 0);
  if (cPoints <= 0) return false;
  rvPoints.resize(static_cast<size_t>(cPoints));
  rvTypes.resize(static_cast<size_t>(cPoints));
  // A different count on the second call means the arrays cannot be relied on.
  return GetPath(hdc, rvPoints.data(), rvTypes.data(), cPoints) == cPoints;
}

// Unicode code points of a text, through UTF-8 as the characters go out.
std::vector<char32_t> ToCodePoints(const CXString& krcsText) {
  std::vector<char32_t> vCodes;
  const int cch = krcsText.GetLength();
  for (int i = 0; i < cch; ++i) {
    char32_t c = krcsText.GetAt(i);
    // A high surrogate counts only with a low one directly behind it. D83D DE00 becomes 10000 +
    // F400 + 200 = 1F600 in hexadecimal, and the extra step skips the second unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < cch && krcsText.GetAt(i + 1) >= 0xDC00 && krcsText.GetAt(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (krcsText.GetAt(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    vCodes.push_back(c);
  }
  return vCodes;
}

// The 16 x 16 ordered-dither matrix (Bayer), thresholds 0..255.
BYTE BayerThreshold(int x, int y) {
  // Only four bits of each coordinate are used, so the matrix repeats every 16 cells. Bit 0 is
  // handled first and is shifted furthest up: (0,0) gives 0, (1,0) gives 128, (1,1) gives 64 and
  // (0,1) gives 192.
  int iValue = 0;
  for (int iBit = 0; iBit < 4; ++iBit) {  // the coordinates' low bits weigh most
    const int xb = (x >> iBit) & 1, yb = (y >> iBit) & 1;
    iValue = (iValue << 2) | ((xb ^ yb) << 1 | yb);
  }
  return static_cast<BYTE>(iValue);
}

}  // namespace

// Digits go out lowest first; all but the last start at 63, the last at 191, which ends the
// number. 5 becomes 10 and is sent as byte 201, -5 becomes 11 and byte 202. 100 becomes 200, which
// needs two digits: 71 and then 194. The 64-bit value lets the smallest int be negated.
void CTxtWaterMark::WritePeNumber(int iValue) {
  // Sign in the low bit, then six bits a digit, the last one marked.
  unsigned long long ullValue =
      iValue < 0 ? (static_cast<unsigned long long>(-static_cast<long long>(iValue)) << 1) | 1u
                 : static_cast<unsigned long long>(iValue) << 1;
  std::string strDigits;
  while (ullValue >= 64) {
    strDigits += static_cast<char>(63 + (ullValue & 63));
    ullValue >>= 6;
  }
  strDigits += static_cast<char>(191 + ullValue);
  if (m_hOutputFile == INVALID_HANDLE_VALUE || m_hOutputFile == nullptr) return;
  DWORD dwWritten = 0;
  WriteFile(m_hOutputFile, strDigits.data(), static_cast<DWORD>(strDigits.size()), &dwWritten, nullptr);
}

// ---------------------------------------------------------------------------
// PostScript
// ---------------------------------------------------------------------------

void CTxtWaterMark::WritePostScriptPath(HDC hdc, const OutlineJob& krJob) {
  std::vector<POINT> vPoints;
  std::vector<BYTE> vTypes;
  // The path is copied out before anything is written: without one the file stays untouched, and
  // the glyph counting further down destroys the context's own path.
  if (!ReadContextPath(hdc, vPoints, vTypes)) return;
  const DWORD dwFlags = krJob.dwFlags;
  const int iRes = krJob.iResolution > 0 ? krJob.iResolution : 600;
  const int cx = krJob.iCenterX, cy = krJob.iCenterY;
  const bool fLanFax = (dwFlags & 0x4000) != 0;
  // Flag 0x1 or a LAN fax rules out both the booklet and the N-up layout. A booklet also has fRaw
  // set, since both need 0x100 without 0x1.
  const bool fBooklet = (dwFlags & 0x80) && (dwFlags & 0x100) && !(dwFlags & 0x1) && !fLanFax;
  const bool fNup = (dwFlags & 0x40) && !(dwFlags & 0x1) && !fLanFax;
  const bool fRaw = (dwFlags & 0x100) && !(dwFlags & 0x1);
  const bool fPortrait = (dwFlags & 0x800) != 0;
  // The page height in points, rounded: 7016 device units at 600 dpi give 842.
  const double dH = MulDiv(2 * cy, 72, iRes);
  const unsigned t = static_cast<unsigned>(2 * cx), u = static_cast<unsigned>(2 * cy);
  const int iGrey = GreyLevelOf(krJob.crColor);
  auto Out = [&](const std::string& krs) { WriteString(CXString(krs.c_str())); };

  // Binds the short operator names that the later output uses. The scaling operator xX is not
  // among them; only the N-up set-up below defines it.
  Out("/d/def load def/,/load load d /xP/put , d/xV/div , d/xM/moveto , d/-x/rlineto , d/xN/newpath , d/xC/closepath "
      ", d/xL/lineto , d/-xc/curveto , d/xF/fill , d/xEO/eofill , d\n");
  // Only the N-up set-up defines XWMNupFlag: a LAN fax's later pages read it as false.
  Out("/XWMgstate gstate d\n/XWMStateFlag where {pop /XWMNupFlag where {pop XWMNupFlag}{false}ifelse"
      "{globaldict/XWMStateFlag true xP grestore}if}{globaldict/XWMStateFlag false xP}ifelse\n");

  // Swaps the two axes and scales device units to points, by 0.12 at 600 dpi.
  const char* const kpszLandscapeConcat = "/WMmatrix [0 72 %d xV 72 %d xV 0 %.2lf %.2lf] d\ninitgraphics WMmatrix concat\n";
  // Scales to points and flips y, as device y grows downwards; the last value, the page height,
  // puts device row 0 at the top edge.
  const char* const kpszPortraitConcat = "/WMmatrix [72 %d xV 0 0 -72 %d xV %.2lf %.2lf] d\ninitgraphics WMmatrix concat\n";
  if (fLanFax) {
    Out(fPortrait ? WmPsPrintf(kpszPortraitConcat, iRes, iRes, 0.0, dH) : WmPsPrintf(kpszLandscapeConcat, iRes, iRes, 0.0, 0.0));
    // The clip is set while the origin is still the page corner. Then the origin moves to the
    // centre, because the path's coordinates are relative to it.
    Out(WmPsPrintf("0 0 %u %u rectclip\n%u %u translate\n", t, u, static_cast<unsigned>(cx), static_cast<unsigned>(cy)));
    // The grey of a LAN fax is set once its pattern exists (below).
  } else if (fBooklet) {
    // A booklet's page is drawn in its pagelet's frame, which the booklet
    // maker keeps (placed, scaled, turned as the page is, clipped to the
    // pagelet): the mark lies on the pagelet as on a page of its own.
    Out(WmPsPrintf("/WMmatrix [72 %d xV 0 0 -72 %d xV %.2lf %.2lf] d\nJQXDBMd/PgMtx get setmatrix WMmatrix concat\n",
                   iRes, iRes, 0.0, dH));
    // The where test runs OdqRvkFtpPage only if the job has defined it.
    Out("/OdqRvkFtpPage where {pop OdqRvkFtpPage} if\n");
  } else if (!fNup) {
    if (!fPortrait) {
      // In the variant without fRaw the numbers only provide an array: currentmatrix overwrites
      // them with the matrix in force, initgraphics resets the state, and setmatrix puts that
      // matrix back.
      Out(fRaw ? WmPsPrintf(kpszLandscapeConcat, iRes, iRes, 0.0, 0.0)
               : WmPsPrintf("/WMmatrix [0 72 %d xV 72 %d xV 0 %.2lf %.2lf] d\nWMmatrix currentmatrix initgraphics setmatrix\n",
                        iRes, iRes, 0.0, 0.0));
    } else if (fRaw) {
      Out(WmPsPrintf(kpszPortraitConcat, iRes, iRes, 0.0, dH));
    } else {
      Out(WmPsPrintf("/WMmatrix [72 %d xV 0 0 -72 %d xV %.2lf %.2lf] d\nWMmatrix currentmatrix initgraphics setmatrix\n",
                 iRes, iRes, 0.0, dH));
    }
    Out("/OdqRvkFtpPage where {pop OdqRvkFtpPage} if\n");
  }

  // Placement. The procedure may be called with an empty operand stack: its
  // pops take only what is there.
  const char* const kpszSafePop = "count 0 gt {pop} if";
  if (!fLanFax) {
    const bool fLandscape = (dwFlags & 0x1000) != 0, fRotated = (dwFlags & 0x2000) != 0;
    const bool fMirrored = (dwFlags & 0x8000000) != 0, fR40k = (dwFlags & 0x40000) != 0;
    const bool fSubsequent = (dwFlags & 0x2000000) != 0;
    const bool fIntelligent = (dwFlags & 0x4000000) != 0;
    if (fNup) {
      // Defines XWMstartnup, which the end of this method calls under the same condition. Its body
      // uses names such as ~, ! and $ that this output does not define, so the job has to have
      // defined them before.
      if (dwFlags & 0x10) {
        Out("/XWMstartnup{/pgy_nup ~ store/pgx_nup ~ store nupv aload !/ny_nup ~ store/nx_nup ~ store/pageh_nup ~ "
            "store/pagew_nup ~ store/borderlinewidth ~ store @/nupangle ~ store R\n");
        Out("clippath /nups pathbbox 3 -1 $ sub papermarg_nup sub ny_nup V pagemarg_nup sub pageh_nup V ~ 3 -1 $ sub "
            "papermarg_nup sub nx_nup V pagemarg_nup sub pagew_nup V 2 copy gt{~}if\n");
        Out("! store nups @ +S/paperw_nup pagew_nup pagemarg_nup nups V add store/paperh_nup pageh_nup pagemarg_nup "
            "nups V add store pathbbox $m aload ! pagemarg_nup nups V\n");
        Out("@ 8 ^ 11 ^ sub paperh_nup ny_nup mul sub add 2 V ~ 9 ^ 12 ^ sub paperw_nup nx_nup mul sub add 2 V 7 ^ 0 "
            "eq{8 -4 $ 4 2 $ 8 4 $}if 8 -2 $ add 0 gt{9}{neg 7}\n");
        Out("? ^ add 4 -1 $ sub ~ 5 -2 $ add 0 gt{5}{neg 3}? ^ add 3 -1 $ sub 2 copy/yoffset ~ store/xoffset ~ store "
            "+ ! ! ! !/paperw_nup paperw_nup paperh_nup $m\n");
        Out("idtransform abs/paperh_nup ~ store abs store/pagew_nup pagew_nup pageh_nup $m idtransform abs/pageh_nup ~ "
            "store abs store $m 0 get abs $m 1 get abs lt{/nx_nup ny_nup/ny_nup nx_nup store store}if\n");
        Out("borderlinewidth 0 gt{.48 nups V @/borderlinewidth ~ store Lw}{/framenup F d}?} d\n");
      }
      WORD wMajor = 0, wMinor = 0, wBuild = 0, wSubBuild = 0;
      // A version that cannot be read counts as an old one.
      const bool fOldBrowser = (dwFlags & 0x20000) &&
                               (!m_poOperatingSystem->GetInternetExplorerVersion(wMajor, wMinor, wBuild, wSubBuild) ||
                                wMajor < 10);
      if (fOldBrowser || (dwFlags & 0x400000)) {
        // Here coordinates stay at scale 1. xSY is the negative of xSX, and both are applied point
        // by point by the X and Y writers below.
        Out(WmPsPrintf("/xSX 1 d/xSY xSX neg d /xX/mul , d\n%s\n", kpszSafePop));
        Out(WmPsPrintf("%u %u translate\n", static_cast<unsigned>(cx), static_cast<unsigned>(cy)));
        // Turning by 180 degrees equals scaling by -1 -1, so the mirrored case has the same y flip
        // plus the mirroring in x.
        Out(fMirrored ? "180 rotate\n" : "1 -1 scale \n");
      } else {
        // The factor is 0.125 at 600 dpi. It goes into each coordinate, not into the matrix, so
        // the clip and the translation below are not scaled by it.
        Out(WmPsPrintf("/xSX %f d/xSY xSX neg d /xX/mul , d\n%s\n", 75.0 / iRes, kpszSafePop));
        if (dwFlags & 0x800000) {
          const unsigned uHalfW = static_cast<unsigned>(MulDiv(static_cast<int>(t), 72, 600) / 2);
          const unsigned uHalfH = static_cast<unsigned>(MulDiv(static_cast<int>(u), 72, 600) / 2);
          Out(fPortrait ? WmPsPrintf("0 0 %u %u rectclip\n%u %u translate\n", t, u, uHalfW, uHalfH)
                        : WmPsPrintf("0 0 %u %u rectclip\n%u %u translate\n", u, t, uHalfH, uHalfW));
        } else {
          // Width and height swap for landscape. The translation halves the PageSize of the
          // current device, so the origin lies at the centre of the sheet, whatever its size.
          Out(WmPsPrintf("0 0 %u %u rectclip\ncurrentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n",
                     fPortrait ? t : u, fPortrait ? u : t));
        }
        if (!fPortrait && !(dwFlags & 0x20000) && !(dwFlags & 0x400000)) {
          if (fRotated) {
            // A mirrored rotated page ends at the same angle either way: -90 and -180 make -270,
            // which is 90. Unmirrored, it stays at -90.
            if (!fR40k || !fMirrored) {
              Out("-90 rotate\n");
              if (fMirrored && !fR40k) Out("-180 rotate\n");
            } else {
              Out("90 rotate\n");
            }
          } else if (fLandscape) {
            // Only a mirrored page with flag 0x40000 turns the other way.
            Out(!fR40k || !fMirrored ? "90 rotate\n" : "-90 rotate\n");
          }
        }
        // Follows the rotation, so the mirroring acts along the turned x axis.
        if (fMirrored) Out("-1 1 scale \n");
      }
    } else {
      Out(WmPsPrintf("%s 0 0 %u %u rectclip\n%u %u translate\n", kpszSafePop, t, u, static_cast<unsigned>(cx),
                 static_cast<unsigned>(cy)));
      // A booklet's pagelet frame carries its page's turn.
      if (!fRotated || fMirrored || fBooklet) {
        // The turn works once: when OdqRotate180 is true the page is turned and the value is set
        // to false, so later marks are not turned by it.
        Out("userdict/OdqRotate180 where{pop OdqRotate180 {180 rotate begin /OdqRotate180 false def end}{pop} ifelse} if\n");
        if (fMirrored) Out("-1 1 scale \n");
      } else if (!(fIntelligent && fSubsequent)) {
        // Left out only when flags 0x4000000 and 0x2000000 are both set.
        Out("180 rotate\n");
      }
    }
  }

  // The fill pattern. A portrait pagelet's pattern is turned by 90 degrees
  // with its pagelet (the booklet maker turns a page narrower than high):
  // its cell's rows, read bottom up there, keep the cell's look, and an
  // interpreter that drops a turned sub-pixel mask at low resolutions
  // (Ghostscript below 115 dpi) draws it as it draws a page's.
  Out(std::string("\n<</PatternType 1/PaintType 2/TilingType 3/BBox [0 0 8 8]/XStep 8/YStep 8\n/PaintProc{ pop 8 8 true ") +
      (fBooklet ? "JQXDBMd/DPPX get JQXDBMd/DPPY get gt {[ 1 0 0 1 0 0]} {[ 1 0 0 -1 0 8]} ifelse "
                : "[ 1 0 0 1 0 0] "));
  // Both cases define mypattern, so a plain fill and a patterned one share the colour set-up
  // below.
  if (krJob.byMode & 0x80)
    Out((dwFlags & 0x8000) ? "{< B6 6D DA B5 6B D6 AD 5B >}" : "{< AA 55 AA 55 AA 55 AA 55 >}");
  else
    Out("{< FF FF FF FF FF FF FF FF >}");
  // With PaintType 2 the pattern carries no colour of its own, which is why the setcolor calls
  // below give the colour values before the pattern.
  Out(" imagemask}\n>>matrix makepattern /mypattern exch d\n");
  if (fLanFax) {
    // A LAN fax is set in grey even if the job's output is in colour.
    Out(WmPsPrintf("[/Pattern /DeviceGray] setcolorspace\n%d 255 xV mypattern setcolor\n", iGrey));
  } else {
    if (krJob.fColorOutput)
      Out(WmPsPrintf("[/Pattern /DeviceRGB] setcolorspace\n%d 255 xV %d 255 xV %d 255 xV mypattern setcolor\n",
                 GetRValue(krJob.crColor), GetGValue(krJob.crColor), GetBValue(krJob.crColor)));
    else
      Out(WmPsPrintf("[/Pattern /DeviceGray] setcolorspace\n%d 255 xV mypattern setcolor\n", iGrey));
  }

  // Each character's points, counted from its own path. The counts are
  // taken without a background, so an opaque cell rectangle of the whole
  // string stands as a group of its own before the first character.
  CXString csString = krJob.csDrawn;
  csString += u' ';
  const std::vector<char32_t> vCodes = ToCodePoints(csString);
  std::vector<int> vCounts;
  const int iOldBk = SetBkMode(hdc, TRANSPARENT);
  for (char32_t c : vCodes) {
    WCHAR awUnits[3] = {};
    int cUnits = 1;
    // A code point above FFFF is split again into its two UTF-16 units, since TextOutW takes
    // those: 1F600 becomes D83D DE00.
    if (c >= 0x10000) {
      awUnits[0] = static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
      awUnits[1] = static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
      cUnits = 2;
    } else {
      // Only the character's own units: a further unit would count the
      // points of what follows it (or of the missing glyph) as its own.
      awUnits[0] = static_cast<WCHAR>(c);
    }
    int cCharPoints = 0;
    // Each BeginPath discards the previous character's path. If any of the three calls fails, the
    // character counts 0 points.
    if (BeginPath(hdc) && TextOutW(hdc, 0, 0, awUnits, cUnits) && EndPath(hdc)) {
      cCharPoints = GetPath(hdc, nullptr, nullptr, 0);
      if (cCharPoints < 0) cCharPoints = 0;
    }
    vCounts.push_back(cCharPoints);
  }
  // Drops the last character's path, so nothing of the counting stays on the context.
  AbortPath(hdc);
  if (iOldBk != 0) SetBkMode(hdc, iOldBk);
  int iSum = 0;
  for (int iCount : vCounts) iSum += iCount;
  // An opaque background adds one rectangle of four points. Glyph counts of 12 and 20 with a path
  // of 36 points mean that a cell is present, and the 4 inserted in front keeps the groups aligned
  // with the points.
  const bool fCell = static_cast<int>(vPoints.size()) == iSum + 4;
  if (fCell) vCounts.insert(vCounts.begin(), 4);
  // A negative watermark fills the cell and its glyphs as one even-odd
  // figure, so that the glyphs stay open: one path, one fill at the end.
  const bool fOneFill = fCell && (krJob.byMode & 0x7F) == 1;

  const bool fNupCoordinates = fNup;
  // In the N-up layout each number is followed by its scaling factor; elsewhere plain numbers are
  // enough, as the matrix already scales.
  auto X = [&](LONG l) { return fNupCoordinates ? WmPsPrintf(" %ld xSX xX", static_cast<long>(l)) : WmPsPrintf(" %ld", static_cast<long>(l)); };
  auto Y = [&](LONG l, bool fLastOfBezier) {
    if (!fNupCoordinates) return WmPsPrintf(" %ld", static_cast<long>(l));
    // Both spellings give the same value, since xSY is defined as xSX neg.
    return WmPsPrintf(fLastOfBezier ? " %ld xSX neg xX" : " %ld xSY xX", static_cast<long>(l));
  };
  const double dRes = iRes;
  // Half the page diagonal in device units, the farthest a page point can lie from the centre:
  // 4296 for a centre at 2480, 3508.
  const int iR = static_cast<int>(std::sqrt((cx / dRes) * (cx / dRes) + (cy / dRes) * (cy / dRes)) * dRes);
  const BYTE byPaint = krJob.byMode & 0x7F;
  auto Paint = [&]() {
    if (byPaint == 1) Out(" xEO\n");
    else if (byPaint == 2) Out(WmPsPrintf(" %d setlinewidth stroke\n", 2));
    else Out(" xF\n");
  };
  size_t uNext = 0;
  int iWritten = 0;
  // Tells whether the last written group ended closed. It decides if a new path has to be opened
  // and if the end still needs a close and a paint.
  bool fPreviousClosed = true;
  bool fAnyWritten = false;
  int cRun = 0;
  // Takes one group per character, or the cell first. uNext moves on even for groups that are
  // skipped, so the later ones keep their own points.
  for (int iCount : vCounts) {
    if (uNext >= vPoints.size()) break;
    const size_t uEnd = std::min(vPoints.size(), uNext + static_cast<size_t>(iCount));
    const size_t uFirst = uNext;
    uNext = uEnd;
    if (uEnd == uFirst) continue;
    const int cThis = static_cast<int>(uEnd - uFirst);
    // Characters are written whole or not at all: after 7090 points a group of 30 would make 7120,
    // so it and all that follow are left out.
    if (iWritten + cThis > kiPsMaxPathPoints) break;  // the rest is dropped
    const POINT& krFirst = vPoints[uFirst];
    // Judged by the first point only. A skipped group does not count towards the point limit.
    if (krFirst.x < -iR || krFirst.x > iR || krFirst.y < -iR || krFirst.y > iR) continue;
    iWritten += cThis;
    // Painting clears the current path, so a new one is opened after each closed group. With a
    // single fill it is opened only once, or the cell would be lost before the glyphs join it.
    if (cThis > 1 && vTypes[uFirst] != PT_CLOSEFIGURE && fPreviousClosed && !(fOneFill && fAnyWritten)) Out("xN ");
    bool fClosed = false;
    for (size_t i = uFirst; i < uEnd; ++i) {
      const BYTE byType = vTypes[i];
      const BYTE byKind = byType & ~PT_CLOSEFIGURE;
      std::string strOp;
      if (byType == PT_CLOSEFIGURE) {
        Out(" xC\n");
        cRun = 0;
        fClosed = true;
        continue;
      }
      // A curve takes three points, two controls and the end point. With fewer left in the group
      // the point is written as a line.
      if (byKind == PT_BEZIERTO && i + 2 < uEnd) {
        strOp = X(vPoints[i].x) + Y(vPoints[i].y, false) + X(vPoints[i + 1].x) + Y(vPoints[i + 1].y, false) +
                X(vPoints[i + 2].x) + Y(vPoints[i + 2].y, true) + " -xc";
        i += 2;
      } else if (byKind == PT_MOVETO) {
        strOp = X(vPoints[i].x) + Y(vPoints[i].y, false) + " xM";
      } else {
        strOp = X(vPoints[i].x) + Y(vPoints[i].y, false) + " xL";
      }
      // Read after the curve branch has moved i, so for a curve it is the flag of the end point
      // that counts.
      const bool fClose = (vTypes[i] & PT_CLOSEFIGURE) != 0;
      if (fClose) strOp += " xC";
      fClosed = fClose;
      Out(strOp);
      // Breaks the line after a close or after ten operators, which keeps the output lines short.
      if (fClose || ++cRun == 10) {
        Out("\n");
        cRun = 0;
      }
    }
    fAnyWritten = true;
    // A group whose last point does not close is not painted here; it stays open and is finished
    // by a later group or after the loop.
    if (fClosed && !fOneFill) Paint();
    fPreviousClosed = fClosed;
  }
  if (fAnyWritten && !fPreviousClosed) Out(" xC\n");
  // Paints what the loop left over: an unclosed last group, or the whole cell and glyph figure of
  // a negative watermark.
  if (fAnyWritten && (!fPreviousClosed || fOneFill)) Paint();
  if (fNup && (dwFlags & 0x10)) Out(" nupangle pgx_nup pgy_nup XWMstartnup\n");
  // Brings back the graphics state stored as XWMgstate at the beginning, undoing clip, matrix and
  // colour.
  Out(" XWMgstate setgstate\n");
  // The opening lines do a grestore when they set XWMStateFlag to true; this gsave puts the level
  // back.
  Out(" XWMStateFlag {gsave}if\n");
}

// ---------------------------------------------------------------------------
// HP-GL/2
// ---------------------------------------------------------------------------

void CTxtWaterMark::WriteHpgl2Path(HDC hdc, const OutlineJob& krJob) {
  const int iRes = krJob.iResolution > 0 ? krJob.iResolution : 600;
  // A plotter unit is 1/1016 inch, and 1016 / 600 is 1.69333, the units per dot at 600 dpi. 300
  // dpi gives 3.386667.
  std::string strFactor = WmPsPrintf("%.6f", 600.0 / iRes * 1.69333333);
  for (char& rc : strFactor)
    if (rc == ',') rc = '.';  // the plotter wants a point whatever the locale
  auto Out = [&](const std::string& krs) { WriteString(CXString(krs.c_str())); };
  // Enters HP-GL/2 mode. The text goes to Out directly because WmPsPrintf would take its percent
  // sign for a conversion.
  Out("\33%1BIN;TR0SC0,");
  Out(WmPsPrintf("%s,0,-%s,", strFactor.c_str(), strFactor.c_str()));
  Out("2;RO0IR0,100,100,0;WU0;PW0.000000;LT;LA2,1;LA1,1;LA3");
  Out(krJob.fColorOutput ? ",0.000000;NP12;PC0,255,255,255;PC1,0,0,0;" : ",0.000000;SP1PP1;FT1;AC0,0;");
  // The same pair of values as in WritePclXlPath, so blending has to be changed in both places.
  Out(WmPsPrintf("MC1,%d;", krJob.fBlended ? 160 : 240));

  std::vector<POINT> vPoints;
  std::vector<BYTE> vTypes;
  // Flattening turns curves into lines, and so the loop below needs to know only moves and lines.
  // It has to come before the points are read.
  if (!FlattenPath(hdc) || !ReadContextPath(hdc, vPoints, vTypes)) return;

  if (krJob.fColorOutput) {
    // Loads the colour into pen 7, which SP7 selects just before the fill.
    Out(WmPsPrintf("IW;PC7,%d,%d,%d;", GetRValue(krJob.crColor), GetGValue(krJob.crColor), GetBValue(krJob.crColor)));
  } else {
    // A matrix or tone table too short for what it claims is not read.
    const ByteBuffer* pMatrix = krJob.pbbHalftoneMatrix;
    const bool fOwnMatrix = krJob.sizeHalftone.cx > 0 && krJob.sizeHalftone.cy > 0 && pMatrix != nullptr &&
                            pMatrix->getDword() > 0 &&
                            static_cast<long long>(pMatrix->getDword()) >=
                                static_cast<long long>(krJob.sizeHalftone.cx) * krJob.sizeHalftone.cy;
    const int iWidth = fOwnMatrix ? krJob.sizeHalftone.cx : 16, iHeight = fOwnMatrix ? krJob.sizeHalftone.cy : 16;
    const int iGrey = GreyLevelOf(krJob.crColor);
    const ByteBuffer* pTone = krJob.pbbToneTable;
    // The tone table is indexed by the grey level and so must have 256 entries; otherwise the
    // level is used as it is.
    const int iLevel = pTone != nullptr && pTone->getDword() >= 256 ? pTone->getLpbyte()[iGrey] : iGrey;
    std::string strCells = WmPsPrintf("IW;RF1,%d,%d,", iWidth, iHeight);
    for (int y = 0; y < iHeight; ++y)
      for (int x = 0; x < iWidth; ++x) {
        int iThreshold = 0;
        if (fOwnMatrix) {
          iThreshold = pMatrix->getLpbyte()[static_cast<size_t>(y) * static_cast<size_t>(iWidth) + static_cast<size_t>(x)];
        } else {
          // Thresholds run from 1 to 255. Level 0 sets all cells, level 255 sets none, and level
          // 128 sets 128 of the 256.
          iThreshold = BayerThreshold(x, y) + 1;
          if (iThreshold > 255) iThreshold = 255;
        }
        if (x != 0 || y != 0) strCells += ',';
        strCells += iLevel < iThreshold ? '1' : '0';
      }
    strCells += ';';
    Out(strCells);
  }

  // The count and the last position are members, started anew for each outline; the first point
  // depends on the count being 0.
  m_iPointsWritten = 0;
  bool fLastClosed = false;
  for (size_t i = 0; i < vPoints.size(); ++i) {
    // Path points are relative to the page centre, while the plotter's coordinates are not, so the
    // centre is added.
    const LONG lX = vPoints[i].x + krJob.iCenterX, lY = vPoints[i].y + krJob.iCenterY;
    if (m_iPointsWritten == 0) {
      // The first point is absolute, with the pen up, and is sent before PM opens the polygon.
      // Later points are differences: from 100,200 to 103,198 sends 3 and -2, the bytes 197 and
      // 196.
      Out("PE<=");
      WritePeNumber(lX);
      WritePeNumber(lY);
      Out(";PM;PE");
    } else {
      // A move closes the current subpolygon and starts the next with the pen up, which keeps the
      // glyphs and their holes separate contours of one polygon.
      if ((vTypes[i] & ~PT_CLOSEFIGURE) == PT_MOVETO) Out(";PM1;PE<");
      WritePeNumber(lX - m_iLastX);
      WritePeNumber(lY - m_iLastY);
    }
    m_iLastX = lX;
    m_iLastY = lY;
    ++m_iPointsWritten;
    fLastClosed = (vTypes[i] & PT_CLOSEFIGURE) != 0;
  }
  if (fLastClosed || m_iPointsWritten == static_cast<int>(vPoints.size())) Out(";PM1;PE<");
  Out(";PM2;");
  // Selects what the fill uses: the pen with the watermark colour, or the raster pattern defined
  // above as number 1.
  Out(krJob.fColorOutput ? "SP7" : "FT11,1;");
  // FP0 fills even-odd, so holes stay open, and so do the glyphs inside an opaque cell. The escape
  // sequence at the end returns to PCL.
  Out("FP0;SV0;\33%0A");
}

// ---------------------------------------------------------------------------
// PCL XL
// ---------------------------------------------------------------------------

void CTxtWaterMark::WritePclXlPath(HDC hdc, const OutlineJob& krJob) {
  PCLXLEmitter oEmitter;
  // All operators gather here and reach the file in a single write at the end.
  ByteBuffer bbOut;
  const SHORT sOrigin = krJob.fColorOutput ? 50 : 100;
  oEmitter.xl_setpageorigin(sOrigin, sOrigin, bbOut);
  oEmitter.xl_setpagescale(1.0F, 1.0F, bbOut);
  oEmitter.xl_setcolorspace_simple(krJob.fColorOutput ? 2 : 1, bbOut);  // RGB or grey
  oEmitter.xl_setpainttxmode(0, bbOut);                                 // opaque
  oEmitter.xl_setrop(krJob.fBlended ? 160 : 240, bbOut);
  oEmitter.xl_setfillmode(1, bbOut);  // even-odd
  oEmitter.xl_setpensource_null(bbOut);
  if (krJob.fColorOutput)
    oEmitter.xl_setbrushsource_rgb(krJob.crColor, bbOut);
  else
    oEmitter.xl_setbrushsource_gray(static_cast<BYTE>(GreyLevelOf(krJob.crColor)), bbOut);

  std::vector<POINT> vPoints;
  std::vector<BYTE> vTypes;
  if (ReadContextPath(hdc, vPoints, vTypes)) {
    // Moves the points from the page centre to page coordinates before any operator sees them.
    std::vector<POINTL> vMoved(vPoints.size());
    for (size_t i = 0; i < vPoints.size(); ++i)
      vMoved[i] = POINTL{vPoints[i].x + krJob.iCenterX, vPoints[i].y + krJob.iCenterY};
    oEmitter.xl_newpath(bbOut);
    // The current position, set by each move and handed to the emitter with each run of lines or
    // curves.
    POINTL ptLast{0, 0};
    size_t i = 0;
    while (i < vMoved.size()) {
      const BYTE byKind = vTypes[i] & ~PT_CLOSEFIGURE;
      // One past the end of the run. It starts at i + 1, so each turn of the loop advances by at
      // least one point.
      size_t uEnd = i + 1;
      if (byKind == PT_MOVETO) {
        oEmitter.xl_setcursor(vMoved[i], bbOut);
        ptLast = vMoved[i];
      } else if (byKind == PT_BEZIERTO) {
        // A run of whole Béziers up to the first close.
        while (uEnd < vMoved.size() && (vTypes[uEnd] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
               !(vTypes[uEnd - 1] & PT_CLOSEFIGURE))
          ++uEnd;
        // Cuts the run to a multiple of three: 7 points become 6. A run of 1 or 2 becomes 0 and is
        // then set to a single point, which is passed over without output.
        uEnd = i + (uEnd - i) / 3 * 3;
        if (uEnd == i) uEnd = i + 1;
        if (uEnd - i >= 3) oEmitter.xl_bezierpath(static_cast<LONG>(uEnd - i), &vMoved[i], &ptLast, bbOut);
      } else {
        // A line run also stops after a point that closes its figure, so a close can only be on
        // the run's last point.
        while (uEnd < vMoved.size() && (vTypes[uEnd] & ~PT_CLOSEFIGURE) == PT_LINETO &&
               !(vTypes[uEnd - 1] & PT_CLOSEFIGURE))
          ++uEnd;
        oEmitter.xl_linepath(static_cast<LONG>(uEnd - i), &vMoved[i], &ptLast, bbOut);
      }
      // Because runs end at a close, looking at the last point is enough.
      if (vTypes[uEnd - 1] & PT_CLOSEFIGURE) oEmitter.xl_closesubpath(bbOut);
      i = uEnd;
    }
    oEmitter.xl_paintpath(bbOut);
  }
  // Without a path the state settings are still in the buffer and are written; only an empty
  // buffer or a missing file ends here.
  if (bbOut.getDword() == 0 || m_hOutputFile == INVALID_HANDLE_VALUE || m_hOutputFile == nullptr) return;
  DWORD dwWritten = 0;
  WriteFile(m_hOutputFile, bbOut.getLpbyte(), bbOut.getDword(), &dwWritten, nullptr);
}
