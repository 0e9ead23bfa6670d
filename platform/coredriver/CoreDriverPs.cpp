#include "CoreDriverPs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "GdiPaths.h"
#include "GdiPrinting.h"

#include "ClassFactory.h"
#include "CodeModules.h"
#include "CoreDriverHelper.h"
#include "Forms.h"
#include "LastError.h"
#include "PlatformVersion.h"
#include "Spooler.h"

// What the core driver's GDI side hands its own DDI functions: the text run
// and the path as the context drew them (opaque to the plug-ins' hooks,
// which pass them on).
struct _STROBJ {
  const plat::GdiPrinterText* pText;
};
struct _PATHOBJ {
  const GdiPathRecord* pPath;
};

namespace {

typedef HRESULT (*CoreDriverPsGetClassObject)(REFCLSID, REFIID, void**);

// Two decimals, as "%.2f" writes them; every text line takes six, added to
// the line's text in place.
void AppendCorePsNumber(std::string& rstr, double d) {
  // A number within half a hundredth of a whole count of hundredths (fma
  // tells exactly) is written from that count: to_chars' exact conversion
  // was a tenth of a page's work. Halfway cases and the rest go to to_chars.
  if (std::fabs(d) < 1e12) {
    const double kdHundredths = std::nearbyint(d * 100.0);
    if (std::fabs(std::fma(d, 100.0, -kdHundredths)) < 0.5) {
      auto u = static_cast<unsigned long long>(std::fabs(kdHundredths));
      char sz[24];
      char* pch = sz + sizeof sz;
      *--pch = char('0' + u % 10);
      u /= 10;
      *--pch = char('0' + u % 10);
      u /= 10;
      *--pch = '.';
      do {
        *--pch = char('0' + u % 10);
        u /= 10;
      } while (u != 0);
      if (std::signbit(d)) *--pch = '-';
      rstr.append(pch, sz + sizeof sz);
      return;
    }
  }
  char sz[32];
  const std::to_chars_result kr = std::to_chars(sz, sz + sizeof sz, d, std::chars_format::fixed, 2);
  if (kr.ec != std::errc()) {
    std::snprintf(sz, sizeof sz, "%.2f", d);
    rstr += sz;
    return;
  }
  rstr.append(sz, kr.ptr);
}

std::string CorePsNumber(double d) {
  std::string str;
  AppendCorePsNumber(str, d);
  return str;
}

void AppendCorePsColor(std::string& rstr, COLORREF cr) {
  AppendCorePsNumber(rstr, GetRValue(cr) / 255.0);
  rstr += ' ';
  AppendCorePsNumber(rstr, GetGValue(cr) / 255.0);
  rstr += ' ';
  AppendCorePsNumber(rstr, GetBValue(cr) / 255.0);
  rstr += " setrgbcolor\n";
}

std::string CorePsColor(COLORREF cr) {
  std::string str;
  AppendCorePsColor(str, cr);
  return str;
}

bool CorePsFaceHas(const LOGFONTW& krlf, const char* pszWord) {
  std::string strFace;
  for (size_t i = 0; i < LF_FACESIZE && krlf.lfFaceName[i] != 0; ++i)
    strFace.push_back(char(krlf.lfFaceName[i] >= u'A' && krlf.lfFaceName[i] <= u'Z' ? krlf.lfFaceName[i] + 32
                                                                                   : krlf.lfFaceName[i] & 0x7F));
  return strFace.find(pszWord) != std::string::npos;
}

// The standard font nearest the face: fixed pitch Courier, serif faces
// Times, the others Helvetica, each in its weight and slant.
const char* CorePsFontName(const plat::GdiPrinterText& kroText) {
  const bool kfBold = kroText.lf.lfWeight >= 600;
  const bool kfItalic = kroText.lf.lfItalic != 0;
  if (kroText.fFixedPitch || CorePsFaceHas(kroText.lf, "courier") || CorePsFaceHas(kroText.lf, "mono")) {
    return kfBold ? (kfItalic ? "Courier-BoldOblique" : "Courier-Bold") : (kfItalic ? "Courier-Oblique" : "Courier");
  }
  if (CorePsFaceHas(kroText.lf, "times") || (CorePsFaceHas(kroText.lf, "serif") && !CorePsFaceHas(kroText.lf, "sans"))) {
    return kfBold ? (kfItalic ? "Times-BoldItalic" : "Times-Bold") : (kfItalic ? "Times-Italic" : "Times-Roman");
  }
  return kfBold ? (kfItalic ? "Helvetica-BoldOblique" : "Helvetica-Bold")
                : (kfItalic ? "Helvetica-Oblique" : "Helvetica");
}

CoreDriverPs* OwnerOf(SURFOBJ* pso) {
  return pso == nullptr || pso->dhpdev == nullptr ? nullptr : static_cast<CoreDriverPs::Devobj*>(pso->dhpdev)->pOwner;
}

void OwnText(SURFOBJ* pso, const char* pszText) {
  if (CoreDriverPs* p = OwnerOf(pso)) p->EmitText(pszText);
}

// The core driver's own DDI functions: drawing writes a little PostScript,
// the page and document functions their DSC lines.
// A page point of a device pixel of the printable area.
void CorePsPoint(const CoreDriverPs::Page& krPage, double dX, double dY, std::string& rstr) {
  AppendCorePsNumber(rstr, (dX + krPage.iOffsetX) * 72.0 / krPage.iDpiX);
  rstr += ' ';
  AppendCorePsNumber(rstr, (krPage.iHeight - (dY + krPage.iOffsetY)) * 72.0 / krPage.iDpiY);
}

// The source formats the image calls take: 1, 8 (grey) and 24 bits per pixel
// (24- and 32-bit sources, blue first, go out as RGB).
constexpr ULONG kulCorePs1Bpp = 1, kulCorePs8Bpp = 3, kulCorePs24Bpp = 5, kulCorePs32Bpp = 6;

int CorePsImageBits(ULONG ulFormat) {
  switch (ulFormat) {
    case kulCorePs1Bpp: return 1;
    case kulCorePs8Bpp: return 8;
    case kulCorePs24Bpp:
    case kulCorePs32Bpp: return 24;
    default: return 0;
  }
}

// The image's data rows as the image procset reads them: bottom row first
// (the procedures' image matrix puts row 0 at the bottom), each padded to
// whole bytes, RGB for colour.
std::vector<BYTE> CorePsImageRows(const SURFOBJ& kroSource, int iBits) {
  const LONG kcx = kroSource.sizlBitmapCx, kcy = kroSource.sizlBitmapCy;
  const size_t kcbRow = (static_cast<size_t>(kcx) * static_cast<size_t>(iBits) + 7) / 8;
  std::vector<BYTE> v;
  v.reserve(kcbRow * static_cast<size_t>(kcy));
  const BYTE* kpbScan0 = static_cast<const BYTE*>(kroSource.pvScan0);
  for (LONG y = kcy - 1; y >= 0; --y) {
    const BYTE* kpbRow = kpbScan0 + static_cast<ptrdiff_t>(y) * kroSource.lDelta;
    if (iBits != 24) {
      v.insert(v.end(), kpbRow, kpbRow + kcbRow);
      continue;
    }
    const int kiStep = kroSource.iBitmapFormat == kulCorePs32Bpp ? 4 : 3;
    for (LONG x = 0; x < kcx; ++x) {
      const BYTE* kpb = kpbRow + static_cast<ptrdiff_t>(x) * kiStep;
      v.push_back(kpb[2]);
      v.push_back(kpb[1]);
      v.push_back(kpb[0]);
    }
  }
  return v;
}

void CorePsBinaryInteger(std::string& rstr, int32_t iValue) {
  rstr += '\x85';
  for (int i = 0; i < 4; ++i) rstr += static_cast<char>((static_cast<uint32_t>(iValue) >> (8 * i)) & 0xFF);
}

// The image call of the image procset for a source drawn into a rectangle of
// the page: "doNimage" with its fourteen operands (width, height, bits,
// polarity, placement x y dx dy in points, smoothing, mask, data form, mask
// colour and two reserved), the data after its line, then the closing " Z".
// The text protocol writes the operands after a ":" and the data as
// hexadecimal (form 1); the binary protocol writes "gsave" and the operands
// as binary tokens in a field of 78 bytes before "doNimage" and the data as
// bytes (form 0).
void CorePsImage(SURFOBJ* pso, const SURFOBJ* kpoSource, const RECTL* kprclDest) {
  CoreDriverPs* pOwner = OwnerOf(pso);
  if (pOwner == nullptr || kpoSource == nullptr || kprclDest == nullptr || kpoSource->pvScan0 == nullptr) return;
  const int kiBits = CorePsImageBits(kpoSource->iBitmapFormat);
  if (kiBits == 0 || kpoSource->sizlBitmapCx <= 0 || kpoSource->sizlBitmapCy <= 0) return;
  const CoreDriverPs::Page& krPage = pOwner->PdevPage();
  if (krPage.iDpiX <= 0 || krPage.iDpiY <= 0) return;
  const auto kround = [](double d) { return static_cast<int32_t>(d < 0 ? d - 0.5 : d + 0.5); };
  const int32_t kiX = kround((kprclDest->left + krPage.iOffsetX) * 72.0 / krPage.iDpiX);
  const int32_t kiY = kround((krPage.iHeight - (kprclDest->bottom + krPage.iOffsetY)) * 72.0 / krPage.iDpiY);
  const int32_t kiDx = kround((kprclDest->right - kprclDest->left) * 72.0 / krPage.iDpiX);
  const int32_t kiDy = kround((kprclDest->bottom - kprclDest->top) * 72.0 / krPage.iDpiY);
  const std::vector<BYTE> kvRows = CorePsImageRows(*kpoSource, kiBits);
  const bool kfBinary = pOwner->BinaryProtocol();
  const int32_t kaiOperands[] = {kpoSource->sizlBitmapCx, kpoSource->sizlBitmapCy, kiBits, 0, kiX, kiY, kiDx, kiDy,
                                 0, 0, kfBinary ? 0 : 1, 0, 0, 0};
  std::string str;
  if (kfBinary) {
    str.assign("\x92\x4e", 2);
    for (int32_t i : kaiOperands) CorePsBinaryInteger(str, i);
    str.append(78 - str.size(), ' ');
    str += "doNimage\r\n";
    str.append(reinterpret_cast<const char*>(kvRows.data()), kvRows.size());
  } else {
    str = "gsave\r\n:";
    for (int32_t i : kaiOperands) str += " " + std::to_string(i);
    str += " doNimage\r\n";
    static const char kszHex[] = "0123456789abcdef";
    const size_t kcbRow = kvRows.size() / static_cast<size_t>(kpoSource->sizlBitmapCy);
    for (size_t i = 0; i < kvRows.size(); ++i) {
      str += kszHex[kvRows[i] >> 4];
      str += kszHex[kvRows[i] & 15];
      if ((i + 1) % kcbRow == 0 || (i + 1) % 32 == 0) str += "\r\n";
    }
  }
  str += " Z\r\ngrestore\r\n";
  pOwner->Emit(str.data(), static_cast<DWORD>(str.size()));
}

BOOL CorePsCopyBits(SURFOBJ* pso, SURFOBJ* psoSrc, _CLIPOBJ*, _XLATEOBJ*, RECTL* prclDest, POINTL*) {
  return CorePsImage(pso, psoSrc, prclDest), TRUE;
}
BOOL CorePsBitBlt(SURFOBJ* pso, SURFOBJ* psoSrc, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL* prclTrg, POINTL*, POINTL*,
                  _BRUSHOBJ*, POINTL*, ROP4) {
  return CorePsImage(pso, psoSrc, prclTrg), TRUE;
}
BOOL CorePsStretchBlt(SURFOBJ* pso, SURFOBJ* psoSrc, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                      RECTL* prclDest, RECTL*, POINTL*, ULONG) {
  return CorePsImage(pso, psoSrc, prclDest), TRUE;
}

BOOL CorePsTextOut(SURFOBJ* pso, _STROBJ* pstro, _FONTOBJ*, _CLIPOBJ*, RECTL*, RECTL*, _BRUSHOBJ*, _BRUSHOBJ*,
                   POINTL*, MIX) {
  CoreDriverPs* pOwner = OwnerOf(pso);
  if (pstro == nullptr || pstro->pText == nullptr || pOwner == nullptr) {
    std::string strLine = "/Helvetica findfont 24 scalefont setfont 72 720 moveto (Core driver page";
    if (pOwner != nullptr && pOwner->JobPage() != 0)
      strLine += " " + std::to_string(pOwner->JobPage()) + " of " + std::to_string(pOwner->JobPages());
    OwnText(pso, (strLine + ") show\n").c_str());
    return TRUE;
  }
  const plat::GdiPrinterText& kroText = *pstro->pText;
  const CoreDriverPs::Page& krPage = pOwner->PdevPage();
  // A page's lines mostly share their colour, font and size: each is
  // written again only when it changes.
  // The stream keeps the last text's colour and font until other
  // PostScript joins it: only a change is written.
  CoreDriverPs::TextLook& rLook = pOwner->LastTextLook();
  std::string& rstr = pOwner->HeldText();
  // A line that cannot be made whole (memory running out) leaves none of it.
  const size_t kcbHeld = rstr.size();
  try {
    if (!rLook.fColor || rLook.crColor != kroText.crText) {
      AppendCorePsColor(rstr, kroText.crText);
      rLook.crColor = kroText.crText;
      rLook.fColor = true;
    }
    const double kdSize = kroText.dEmHeight * 72.0 / krPage.iDpiY;
    if (!rLook.fSize || std::memcmp(&rLook.dSize, &kdSize, sizeof kdSize) != 0) {
      rLook.strSize = CorePsNumber(kdSize);
      rLook.dSize = kdSize;
      rLook.fSize = true;
    }
    // The names are the literals of CorePsFontName: the same pointer is the
    // same name (another pointer compares the text).
    const char* kpszFont = CorePsFontName(kroText);
    if (rLook.pszFont != kpszFont) {
      if (rLook.strFont != kpszFont) rLook.strFont = kpszFont;
      rLook.pszFont = kpszFont;
    }
    // The lines of a column share their x: its number is written once.
    const double kdX = (kroText.dX + krPage.iOffsetX) * 72.0 / krPage.iDpiX;
    if (!rLook.fX || std::memcmp(&rLook.dX, &kdX, sizeof kdX) != 0) {
      rLook.strX.clear();
      AppendCorePsNumber(rLook.strX, kdX);
      rLook.strX += ' ';
      rLook.dX = kdX;
      rLook.fX = true;
    }
    rLook.strMoveto.assign(rLook.strX);
    AppendCorePsNumber(rLook.strMoveto,
                       (krPage.iHeight - (kroText.dY + krPage.iOffsetY)) * 72.0 / krPage.iDpiY);
    rLook.strMoveto.append(" moveto ", 8);
    pOwner->TextEncoder().AppendShow(rstr, rLook.strFont, rLook.strSize, rLook.strMoveto, kroText.strText);
  } catch (...) {
    rstr.resize(kcbHeld);
    throw;
  }
  pOwner->HeldTextGrew();
  return TRUE;
}

// The path's figures, then what its kind paints: fill (even-odd for the
// alternate mode) with the brush, stroke with the pen.
BOOL CorePsPaint(SURFOBJ* pso, _PATHOBJ* ppo, bool fFill, bool fStroke) {
  CoreDriverPs* pOwner = OwnerOf(pso);
  if (ppo == nullptr || ppo->pPath == nullptr || pOwner == nullptr) return TRUE;
  const GdiPathRecord& krPath = *ppo->pPath;
  const CoreDriverPs::Page& krPage = pOwner->PdevPage();
  std::string str = "newpath\n";
  const auto& krv = krPath.vPoints;
  for (size_t i = 0; i < krv.size(); ++i) {
    const BYTE kbyKind = krv[i].type & 0x06;
    if (kbyKind == PT_BEZIERTO && i + 2 < krv.size()) {
      for (size_t j = 0; j < 3; ++j) {
        CorePsPoint(krPage, krv[i + j].x, krv[i + j].y, str);
        str += " ";
      }
      str += "curveto\n";
      i += 2;
    } else {
      CorePsPoint(krPage, krv[i].x, krv[i].y, str);
      str += kbyKind == PT_MOVETO ? " moveto\n" : " lineto\n";
    }
    if ((krv[i].type & PT_CLOSEFIGURE) != 0) str += "closepath\n";
  }
  if (fFill && !krPath.fPatternBrush) {
    str += "gsave " + CorePsColor(krPath.crBrush) + (krPath.iPolyFillMode == 2 ? "fill" : "eofill") + " grestore\n";
  }
  if (fStroke && !krPath.fNullPen) {
    const double kdWidth = (krPath.iPenWidth < 1 ? 1 : krPath.iPenWidth) * 72.0 / krPage.iDpiX;
    str += CorePsColor(krPath.crPen) + CorePsNumber(kdWidth) + " setlinewidth stroke\n";
  }
  pOwner->EmitText(str.c_str());
  return TRUE;
}

BOOL CorePsStrokePath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, POINTL*, _LINEATTRS*, MIX) {
  if (ppo == nullptr) return OwnText(pso, "72 700 moveto 300 0 rlineto stroke\n"), TRUE;
  return CorePsPaint(pso, ppo, false, true);
}
BOOL CorePsFillPath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ*, _BRUSHOBJ*, POINTL*, MIX, FLONG) {
  if (ppo == nullptr) return OwnText(pso, "72 600 50 50 rectfill\n"), TRUE;
  return CorePsPaint(pso, ppo, true, false);
}
BOOL CorePsStrokeAndFillPath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ*, _XFORMOBJ*, _BRUSHOBJ*, _LINEATTRS*, _BRUSHOBJ*,
                             POINTL*, MIX, FLONG) {
  if (ppo == nullptr) return OwnText(pso, "72 500 50 50 rectfill\n"), TRUE;
  return CorePsPaint(pso, ppo, true, true);
}
BOOL CorePsStartPage(SURFOBJ* pso) {
  if (CoreDriverPs* p = OwnerOf(pso)) p->WritePendingHeader();
  return TRUE;
}
BOOL CorePsSendPage(SURFOBJ* pso) {
  OwnText(pso, "showpage\n");
  return TRUE;
}
// An application's PostScript injection joins the stream at once: the stand-in
// sends each one right before the point it names.
ULONG CorePsEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, void* pvIn, ULONG, void*) {
  if (iEsc == QUERYESCSUPPORT) {
    if (pvIn == nullptr || cjIn < sizeof(DWORD)) return 0;
    DWORD dwAsked = 0;
    std::memcpy(&dwAsked, pvIn, sizeof dwAsked);
    return dwAsked == PASSTHROUGH || dwAsked == POSTSCRIPT_PASSTHROUGH || dwAsked == POSTSCRIPT_INJECTION ||
                   dwAsked == QUERYESCSUPPORT
               ? 1
               : 0;
  }
  // Pass-through data: a 16-bit count, then as many bytes as the input holds.
  if (iEsc == PASSTHROUGH || iEsc == POSTSCRIPT_PASSTHROUGH) {
    if (pvIn == nullptr || cjIn < 2) return 0;
    const BYTE* kpb = static_cast<const BYTE*>(pvIn);
    DWORD cb = DWORD(kpb[0] | kpb[1] << 8);
    if (cb > cjIn - 2) cb = cjIn - 2;
    if (CoreDriverPs* p = OwnerOf(pso)) p->Emit(kpb + 2, cb);
    return cb == 0 ? 1 : cb;
  }
  if (iEsc != POSTSCRIPT_INJECTION || pvIn == nullptr || cjIn < sizeof(PSINJECTDATA)) return 0;
  const auto* kpHeader = static_cast<const PSINJECTDATA*>(pvIn);
  const DWORD kcb = kpHeader->DataBytes < cjIn - sizeof(PSINJECTDATA) ? kpHeader->DataBytes
                                                                       : DWORD(cjIn - sizeof(PSINJECTDATA));
  if (CoreDriverPs* p = OwnerOf(pso)) p->Emit(static_cast<const BYTE*>(pvIn) + sizeof(PSINJECTDATA), kcb);
  return 1;
}
BOOL CorePsStartDoc(SURFOBJ*, LPWSTR, DWORD) { return TRUE; }
BOOL CorePsEndDoc(SURFOBJ*, FLONG) { return TRUE; }
BOOL CorePsStretchBltROP(SURFOBJ* pso, SURFOBJ* psoSrc, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                         RECTL* prclDest, RECTL*, POINTL*, ULONG, _BRUSHOBJ*, ROP4) {
  return CorePsImage(pso, psoSrc, prclDest), TRUE;
}
BOOL CorePsPlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*, _POINTFIX*, RECTL*,
                  POINTL*, ULONG) {
  return TRUE;
}
BOOL CorePsTransparentBlt(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG) { return TRUE; }
BOOL CorePsAlphaBlend(SURFOBJ*, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, RECTL*, _BLENDOBJ*) { return TRUE; }
BOOL CorePsGradientFill(SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _TRIVERTEX*, ULONG, void*, ULONG, RECTL*, POINTL*, ULONG) {
  return TRUE;
}
BOOL CorePsQueryDeviceSupport(SURFOBJ*, _XLATEOBJ*, _XFORMOBJ*, ULONG, ULONG, void*, ULONG, void*) { return TRUE; }

template <class F>
PFN CorePsFn(F pfn) {
  return reinterpret_cast<PFN>(pfn);
}

DRVFN gaCorePsFunctions[] = {
    {INDEX_DrvCopyBits, CorePsFn(&CorePsCopyBits)},
    {INDEX_DrvBitBlt, CorePsFn(&CorePsBitBlt)},
    {INDEX_DrvStretchBlt, CorePsFn(&CorePsStretchBlt)},
    {INDEX_DrvTextOut, CorePsFn(&CorePsTextOut)},
    {INDEX_DrvStrokePath, CorePsFn(&CorePsStrokePath)},
    {INDEX_DrvFillPath, CorePsFn(&CorePsFillPath)},
    {INDEX_DrvStrokeAndFillPath, CorePsFn(&CorePsStrokeAndFillPath)},
    {INDEX_DrvStartPage, CorePsFn(&CorePsStartPage)},
    {INDEX_DrvSendPage, CorePsFn(&CorePsSendPage)},
    {INDEX_DrvEscape, CorePsFn(&CorePsEscape)},
    {INDEX_DrvStartDoc, CorePsFn(&CorePsStartDoc)},
    {INDEX_DrvEndDoc, CorePsFn(&CorePsEndDoc)},
    {INDEX_DrvStretchBltROP, CorePsFn(&CorePsStretchBltROP)},
    {INDEX_DrvPlgBlt, CorePsFn(&CorePsPlgBlt)},
    {INDEX_DrvTransparentBlt, CorePsFn(&CorePsTransparentBlt)},
    {INDEX_DrvAlphaBlend, CorePsFn(&CorePsAlphaBlend)},
    {INDEX_DrvGradientFill, CorePsFn(&CorePsGradientFill)},
    {INDEX_DrvQueryDeviceSupport, CorePsFn(&CorePsQueryDeviceSupport)},
};

// The step names of the hooks and the core's own functions.
struct CorePsHookName {
  ULONG ulIndex;
  const char* pszHook;
  const char* pszOwn;
};
const CorePsHookName gaCorePsHookNames[] = {
    {INDEX_DrvCopyBits, "OEMCopyBits", "DrvCopyBits"},
    {INDEX_DrvBitBlt, "OEMBitBlt", "DrvBitBlt"},
    {INDEX_DrvStretchBlt, "OEMStretchBlt", "DrvStretchBlt"},
    {INDEX_DrvTextOut, "OEMTextOut", "DrvTextOut"},
    {INDEX_DrvStrokePath, "OEMStrokePath", "DrvStrokePath"},
    {INDEX_DrvFillPath, "OEMFillPath", "DrvFillPath"},
    {INDEX_DrvStrokeAndFillPath, "OEMStrokeAndFillPath", "DrvStrokeAndFillPath"},
    {INDEX_DrvStartPage, "OEMStartPage", "DrvStartPage"},
    {INDEX_DrvSendPage, "OEMSendPage", "DrvSendPage"},
    {INDEX_DrvEscape, "OEMEscape", "DrvEscape"},
    {INDEX_DrvStartDoc, "OEMStartDoc", "DrvStartDoc"},
    {INDEX_DrvEndDoc, "OEMEndDoc", "DrvEndDoc"},
};

const CorePsHookName* CorePsHookNameOf(ULONG ulIndex) {
  for (const CorePsHookName& kro : gaCorePsHookNames)
    if (kro.ulIndex == ulIndex) return &kro;
  return nullptr;
}

// The prolog: the feature brackets (a bracket runs its request; one the
// printer refuses leaves both stacks as they were, whatever marks it left,
// and the job goes on; brackets do not nest) and the image procset resource the image calls use (lines ended by CR LF as the procset's readers expect). Its data
// procedures are indexed by the calls' data form: bytes, hexadecimal,
// run-length bytes, ASCII85 over run-length.
const char kszCorePsProlog[] =
    "%%BeginProlog\n"
    "/featurebegin{userdict /fb_count count 2 sub put userdict /fb_cds countdictstack put}bind def\n"
    "/featurecleanup{stopped pop count userdict /fb_count get sub {pop} repeat\n"
    " countdictstack userdict /fb_cds get sub {end} repeat}bind def\n"
    "%%BeginResource: file Pscript_Win_Dib_L2 5.0 0\r\n"
    "userdict begin\r\n"
    "/b {bind def} bind def\r\n"
    "/iw 0 def /ih 0 def /im_save 0 def /s 0 def /polarity 0 def /smoothflag 0 def\r\n"
    "/mystring 0 def /bpc 0 def /maskcolor 0 def /mask? false def\r\n"
    "/setup1asciiproc {{currentfile mystring readhexstring pop}} b\r\n"
    "/setup1binaryproc {{currentfile mystring readstring pop}} b\r\n"
    "/setup2asciiproc {currentfile /ASCII85Decode filter /RunLengthDecode filter} b\r\n"
    "/setup2binaryproc {currentfile /RunLengthDecode filter} b\r\n"
    "/imageprocarray [/setup1binaryproc /setup1asciiproc /setup2binaryproc /setup2asciiproc] def\r\n"
    "/mycolorspace {bpc 24 eq {/DeviceRGB} {/DeviceGray} ifelse} b\r\n"
    "/myimagedict {<< /ImageType 1 /Width iw /Height ih /BitsPerComponent bpc 24 eq {8} {bpc} ifelse\r\n"
    " /Decode bpc 24 eq {[0 1 0 1 0 1]} {[0 1]} ifelse /ImageMatrix [iw 0 0 ih 0 0]\r\n"
    " /DataSource /s load >>} b\r\n"
    "/: {} b\r\n"
    "/doNimage {pop pop /maskcolor exch def /s exch def /mask? exch 0 ne def /smoothflag exch def\r\n"
    " /dy exch def /dx exch def /y exch def /x exch def /polarity exch def /bpc exch def /ih exch def\r\n"
    " /iw exch def /im_save save def x y translate dx dy scale mycolorspace setcolorspace\r\n"
    " /mystring iw bpc mul 7 add 8 idiv string def /s imageprocarray s get load exec def myimagedict image} b\r\n"
    "/doCMYKimage {doNimage} b /doclutimage {doNimage} b /doCMYKclutimage {doNimage} b\r\n"
    "/Q {} b /X {} b /Y {} b\r\n"
    "/Z {im_save restore} b\r\n"
    "end\r\n"
    "%%EndResource\r\n";

// The copies of the PDEV's DEVMODE as the set-up's first request, as the
// platform's driver writes them for a job whose copies the printer makes:
// a plug-in's own copies request at the set-up comes after it and wins (one
// copy, when its plug-in makes the copies or a job ticket carries them).
// A count beyond the printer's bound is none: the printer refused it.
std::string CorePsCopies(DEVMODEW* pDevmode, const std::function<DWORD(DEVMODEW*)>& krfnBound) {
  const DEVMODEW* kpDevmode = pDevmode;
  if (kpDevmode == nullptr || (kpDevmode->dmFields & DM_COPIES) == 0 || kpDevmode->dmCopies <= 1) return {};
  if (krfnBound) {
    const DWORD kdwBound = krfnBound(pDevmode);
    if (kdwBound != 0 && DWORD(kpDevmode->dmCopies) > kdwBound) return {};
  }
  const std::string kstrCount = std::to_string(kpDevmode->dmCopies);
  return "featurebegin{\n%%BeginNonPPDFeature: NumCopies " + kstrCount + "\n" + kstrCount +
         " /languagelevel where {pop languagelevel}{1} ifelse 2 ge {1 dict dup /NumCopies 4 -1 roll put "
         "setpagedevice}{userdict /#copies 3 -1 roll put}ifelse\n%%EndNonPPDFeature\n}featurecleanup\n";
}

}  // namespace

// The PostScript helper published to the plug-in: its writes join the
// stream of the PDEV they name, as the core driver's own do (a plug-in object
// serving two device contexts writes each one's job through one helper).
class CoreDriverPsSpool : public IPrintOemDriverPS {
 public:
  CoreDriverPsSpool() = default;
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemDriverPS)) {
      *ppv = static_cast<IPrintOemDriverPS*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++m_cRef); }
  ULONG Release() override {
    const LONG c = --m_cRef;
    if (c == 0) delete this;
    return static_cast<ULONG>(c);
  }
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT DrvWriteSpoolBuf(PDEVOBJ pdevobj, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    if ((pBuffer == nullptr && cbSize != 0) || pdevobj == nullptr) return E_POINTER;
    // The DEVOBJ the core driver handed out leads a Devobj with its owner.
    reinterpret_cast<CoreDriverPs::Devobj*>(pdevobj)->pOwner->Emit(pBuffer, cbSize);
    if (pdwBytesWritten != nullptr) *pdwBytesWritten = cbSize;
    return S_OK;
  }

 private:
  LONG m_cRef = 1;
};

CoreDriverPs::CoreDriverPs()
    : m_hModule(nullptr),
      m_pPlugin(nullptr),
      m_pSpool(nullptr),
      m_pCoreHelper(nullptr),
      m_oDevobj{},
      m_oSurface{},
      m_oDevInfo{},
      m_oGdiInfo{},
      m_dwSpoolJobId(0),
      m_fSpoolWriteFailed(false) {
  m_oDevobj.oDevobj.dwSize = sizeof(DEVOBJ);
  m_oDevobj.pOwner = this;
  m_oSurface.dhpdev = &m_oDevobj;
  SetHooks(nullptr, 0);
}

CoreDriverPs::~CoreDriverPs() { Unload(); }

bool CoreDriverPs::LoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad) {
  HMODULE hModule = CoreDriverLoadPlugin(pszFullPath, eLoad);
  if (hModule == nullptr) return false;
  Unload();
  m_hModule = hModule;
  return true;
}

HRESULT CoreDriverPs::StartPlugin(const std::u16string& krstrPrinterName) {
  if (m_hModule == nullptr) return E_FAIL;
  auto pfnGet = reinterpret_cast<CoreDriverPsGetClassObject>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, "DllGetClassObject")));
  IClassFactory* pFactory = nullptr;
  HRESULT hr = pfnGet(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
  if (FAILED(hr)) return hr;
  IPrintOemPS2* pPlugin = nullptr;
  hr = pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&pPlugin));
  pFactory->Release();
  if (FAILED(hr)) return hr;
  hr = StartPluginObject(pPlugin, krstrPrinterName);
  pPlugin->Release();
  return hr;
}

namespace {

// The plug-in objects the core drivers of this process have started, with
// the number of each one's users: an object a second device context shares
// keeps the helpers it was given and is disabled by its last user.
std::mutex gmutexCorePsPlugins;
std::map<IPrintOemPS2*, unsigned> gmapCorePsPluginUsers;

unsigned CorePsAddPluginUser(IPrintOemPS2* pPlugin) {
  std::lock_guard<std::mutex> oLock(gmutexCorePsPlugins);
  return ++gmapCorePsPluginUsers[pPlugin];
}

unsigned CorePsRemovePluginUser(IPrintOemPS2* pPlugin) {
  std::lock_guard<std::mutex> oLock(gmutexCorePsPlugins);
  const auto kit = gmapCorePsPluginUsers.find(pPlugin);
  if (kit == gmapCorePsPluginUsers.end()) return 0;
  if (--kit->second != 0) return kit->second;
  gmapCorePsPluginUsers.erase(kit);
  return 0;
}

// A rotated landscape is landscape in the public part and bit 0x2 of the
// word at 5 of the core driver's private part.
bool CorePsRotatedLandscape(const DEVMODEW* kpDevmode) {
  if (kpDevmode == nullptr || kpDevmode->dmOrientation != DMORIENT_LANDSCAPE || kpDevmode->dmDriverExtra < 7)
    return false;
  const BYTE* kpbPrivate = reinterpret_cast<const BYTE*>(kpDevmode) + kpDevmode->dmSize;
  return (kpbPrivate[5] & 0x2) != 0;
}

}  // namespace

HRESULT CoreDriverPs::StartPluginObject(IPrintOemPS2* pPlugin, const std::u16string& krstrPrinterName) {
  if (pPlugin == nullptr || m_pPlugin != nullptr) return E_FAIL;
  m_pPlugin = pPlugin;
  m_pPlugin->AddRef();
  DRVENABLEDATA oHooks{};
  if (CorePsAddPluginUser(m_pPlugin) > 1) {
    // Started by another device context: its helpers serve this one too
    // (their writes go to the PDEV they name); only the hooks are taken.
    const HRESULT khr = m_pPlugin->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof(oHooks), &oHooks);
    if (FAILED(khr)) return khr;
    SetHooks(oHooks.pdrvfn, oHooks.c);
    return S_OK;
  }
  DWORD dwRequested = 0;
  DWORD dwNeeded = 0;
  if (FAILED(m_pPlugin->GetInfo(OEMGI_GETREQUESTEDHELPERINTERFACES, &dwRequested, sizeof(dwRequested), &dwNeeded)))
    dwRequested = 0;
  m_pSpool = new CoreDriverPsSpool();
  HRESULT hr = m_pPlugin->PublishDriverInterface(m_pSpool);
  if (FAILED(hr)) return hr;
  if ((dwRequested & OEMPUBLISH_IPRINTCOREHELPER) != 0) {
    m_pCoreHelper = new CoreDriverHelper(krstrPrinterName);
    // The core driver's own features, as the settings' helper knows them:
    // a plug-in asking for one (the output format, at every command) finds it.
    m_pCoreHelper->AddCoreDriverFeatures(CoreDriverKind::PostScript);
    m_pCoreHelper->AddFeature("%OutputProtocol", {"ASCII", "Binary"}, m_fBinaryProtocol ? "Binary" : "ASCII");
    m_pPlugin->PublishDriverInterface(m_pCoreHelper);
  }
  hr = m_pPlugin->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof(oHooks), &oHooks);
  if (FAILED(hr)) return hr;
  SetHooks(oHooks.pdrvfn, oHooks.c);
  return S_OK;
}

void CoreDriverPs::TakePage(const DEVMODEW* pDevmode) {
  const GdiDeviceCapsValues kCaps = plat::PrinterCapsFromDevmode(pDevmode);
  m_oPage.iDpiX = kCaps.iLogPixelsX;
  m_oPage.iDpiY = kCaps.iLogPixelsY;
  m_oPage.iWidth = kCaps.iPhysicalWidth;
  m_oPage.iHeight = kCaps.iPhysicalHeight;
  m_oPage.iOffsetX = kCaps.iPhysicalOffsetX;
  m_oPage.iOffsetY = kCaps.iPhysicalOffsetY;
}

HRESULT CoreDriverPs::EnablePdev(HANDLE hPrinter, DEVMODEW* pDevmode) {
  m_oDevobj.oDevobj.hPrinter = hPrinter;
  m_oDevobj.oDevobj.pPublicDM = pDevmode;
  TakePage(pDevmode);
  Step("EnablePDEV");
  if (m_pPlugin == nullptr) {
    // The core driver's own PDEV only.
    m_fPdevEnabled = true;
    return S_OK;
  }
  DRVENABLEDATA oOwn{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(sizeof(gaCorePsFunctions) / sizeof(DRVFN)),
                     gaCorePsFunctions};
  void* pvPdev = nullptr;
  const HRESULT hr = m_pPlugin->EnablePDEV(&m_oDevobj.oDevobj, nullptr, 0, nullptr, sizeof(m_oGdiInfo), &m_oGdiInfo,
                                           sizeof(m_oDevInfo), &m_oDevInfo, &oOwn, &pvPdev);
  if (SUCCEEDED(hr)) {
    m_oDevobj.oDevobj.pdevOEM = pvPdev;
    m_fPdevEnabled = pvPdev != nullptr;
  }
  return hr;
}

HRESULT CoreDriverPs::ResetPdev(DEVMODEW* pDevmode) {
  if (!m_fPdevEnabled || pDevmode == nullptr) return E_FAIL;
  WriteHeldText();
  Step("ResetPDEV");
  if (m_pPlugin == nullptr) {
    m_oDevobj.oDevobj.pPublicDM = pDevmode;
    TakePage(pDevmode);
    return S_OK;
  }
  // A new PDEV for the new DEVMODE takes over the old one's state; the old
  // one goes.
  Devobj oOld = m_oDevobj;
  DRVENABLEDATA oOwn{PRINTER_OEMINTF_VERSION, static_cast<ULONG>(sizeof(gaCorePsFunctions) / sizeof(DRVFN)),
                     gaCorePsFunctions};
  m_oDevobj.oDevobj.pPublicDM = pDevmode;
  void* pvPdev = nullptr;
  HRESULT hr = m_pPlugin->EnablePDEV(&m_oDevobj.oDevobj, nullptr, 0, nullptr, sizeof(m_oGdiInfo), &m_oGdiInfo,
                                     sizeof(m_oDevInfo), &m_oDevInfo, &oOwn, &pvPdev);
  if (FAILED(hr) || pvPdev == nullptr) {
    m_oDevobj = oOld;
    return FAILED(hr) ? hr : E_FAIL;
  }
  m_oDevobj.oDevobj.pdevOEM = pvPdev;
  hr = m_pPlugin->ResetPDEV(&oOld.oDevobj, &m_oDevobj.oDevobj);
  m_pPlugin->DisablePDEV(&oOld.oDevobj);
  TakePage(pDevmode);
  return hr;
}

void CoreDriverPs::Step(const char* pszName) const {
  if (m_fnStep) m_fnStep(pszName);
}

void CoreDriverPs::SetHooks(const DRVFN* kpHooks, ULONG cHooks) {
  m_vHooks.assign(kpHooks, kpHooks + (kpHooks == nullptr ? 0 : cHooks));
  // The plug-in's first hook of an index answers for it, else the core's own.
  m_aHookSlots.fill(HookSlot{});
  for (const DRVFN& kro : gaCorePsFunctions)
    if (kro.iFunc < m_aHookSlots.size()) m_aHookSlots[kro.iFunc] = {kro.pfn, false};
  for (const DRVFN& kro : m_vHooks)
    if (kro.iFunc < m_aHookSlots.size() && kro.pfn != nullptr && !m_aHookSlots[kro.iFunc].fPlugin)
      m_aHookSlots[kro.iFunc] = {kro.pfn, true};
}

bool CoreDriverPs::CallHook(ULONG ulIndex, PFN& rpfn) {
  // The lines held go first: whatever the call writes comes after them.
  if (ulIndex != INDEX_DrvTextOut) WriteHeldText();
  // Every text line and page asks: the indices are looked up in a table.
  bool fPlugin = false;
  if (ulIndex < m_aHookSlots.size()) {
    const HookSlot& krSlot = m_aHookSlots[ulIndex];
    if (krSlot.pfn == nullptr) return false;
    rpfn = krSlot.pfn;
    fPlugin = krSlot.fPlugin;
  } else {
    auto Find = [ulIndex](const DRVFN* kpFirst, const DRVFN* kpEnd) {
      return std::find_if(kpFirst, kpEnd,
                          [ulIndex](const DRVFN& kro) { return kro.iFunc == ulIndex && kro.pfn != nullptr; });
    };
    const DRVFN* kpHook = Find(m_vHooks.data(), m_vHooks.data() + m_vHooks.size());
    fPlugin = kpHook != m_vHooks.data() + m_vHooks.size();
    if (!fPlugin) kpHook = Find(std::begin(gaCorePsFunctions), std::end(gaCorePsFunctions));
    if (kpHook == std::end(gaCorePsFunctions)) return false;
    rpfn = kpHook->pfn;
  }
  if (m_fnStep) {
    if (const CorePsHookName* kpName = CorePsHookNameOf(ulIndex))
      Step(fPlugin ? kpName->pszHook : kpName->pszOwn);
  }
  return true;
}

void CoreDriverPs::Command(DWORD dwIndex) {
  WriteHeldText();
  m_vCommands.push_back(dwIndex);
  if (m_pPlugin == nullptr) return;
  DWORD dwResult = 0;
  m_pPlugin->Command(&m_oDevobj.oDevobj, dwIndex, nullptr, 0, &dwResult);
}

bool CoreDriverPs::DocumentHeader(LPCWSTR pszDocumentName, LPCWSTR pszOutput, DWORD dwJobId) {
  PFN pfn = nullptr;
  // The spooler's job comes first; its id is the one the document gets.
  DOC_INFO_1W oDocInfo{};
  oDocInfo.pDocName = const_cast<LPWSTR>(pszDocumentName);
  oDocInfo.pOutputFile = const_cast<LPWSTR>(pszOutput);
  m_fSpoolWriteFailed = false;
  m_dwSpoolWriteError = ERROR_SUCCESS;
  m_uPage = 0;
  m_fPageTurnInstalled = false;
  // What is kept here is the last document's.
  m_vOutput.clear();
  m_vCommands.clear();
  m_dwSpoolJobId = StartDocPrinterW(m_oDevobj.oDevobj.hPrinter, 1, reinterpret_cast<LPBYTE>(&oDocInfo));
  Step("StartDocPrinterW");
  if (m_dwSpoolJobId != 0) dwJobId = m_dwSpoolJobId;
  bool fOk = CallHook(INDEX_DrvStartDoc, pfn) &&
             reinterpret_cast<PFN_DrvStartDoc>(pfn)(&m_oSurface, const_cast<LPWSTR>(pszDocumentName), dwJobId);
  if (m_fHeaderPending) return fOk;
  DocumentHeaderText();
  return fOk;
}

void CoreDriverPs::WritePendingHeader() {
  if (!m_fHeaderPending) return;
  m_fHeaderPending = false;
  DocumentHeaderText();
}

void CoreDriverPs::DocumentHeaderText() {
  Command(PSINJECT_BEGINSTREAM);
  EmitText("%!PS-Adobe-3.0\n");
  for (DWORD dw : {PSINJECT_PSADOBE, PSINJECT_PAGESATEND, PSINJECT_PAGES, PSINJECT_DOCNEEDEDRES,
                   PSINJECT_DOCSUPPLIEDRES, PSINJECT_PAGEORDER, PSINJECT_ORIENTATION, PSINJECT_BOUNDINGBOX,
                   PSINJECT_DOCUMENTPROCESSCOLORS, PSINJECT_COMMENTS})
    Command(dw);
  EmitText("%%Pages: (atend)\n%%EndComments\n");
  Command(PSINJECT_BEGINDEFAULTS);
  Command(PSINJECT_ENDDEFAULTS);
  Command(PSINJECT_BEGINPROLOG);
  EmitText(kszCorePsProlog);
  EmitText(coreps::kszTextProcedures);
  Command(PSINJECT_ENDPROLOG);
  EmitText("%%EndProlog\n%%BeginSetup\n");
  if (const std::string kstrCopies = CorePsCopies(m_oDevobj.oDevobj.pPublicDM, m_fnCopiesBound); !kstrCopies.empty())
    EmitText(kstrCopies.c_str());
  Command(PSINJECT_BEGINSETUP);
  Command(PSINJECT_ENDSETUP);
  EmitText("%%EndSetup\n");
}

bool CoreDriverPs::BeginPage(unsigned uPage) {
  WriteHeldText();
  PFN pfn = nullptr;
  // A job gone from the queue (deleted) fails its next page and its end.
  bool fSpooled = true;
  if (m_dwSpoolJobId != 0 && !StartPagePrinter(m_oDevobj.oDevobj.hPrinter)) {
    NoteWriteFailed(GetLastError());
    fSpooled = false;
  }
  const bool kfOk = CallHook(INDEX_DrvStartPage, pfn) && reinterpret_cast<PFN_DrvStartPage>(pfn)(&m_oSurface) &&
                    fSpooled;
  // A hook that did not call the core's own page start still gets the header.
  WritePendingHeader();
  m_oTextEncoder.StartPage();
  Command(PSINJECT_PAGENUMBER);
  EmitText(("%%Page: " + std::to_string(uPage) + " " + std::to_string(uPage) + "\n").c_str());
  return kfOk;
}

void CoreDriverPs::PageSetup() {
  Command(PSINJECT_BEGINPAGESETUP);
  EmitText("%%BeginPageSetup\n");
  // A device context's pages each carry the size of the PDEV's paper.
  // A rotated landscape page is the landscape one turned by 180 degrees: the
  // device's own turn, which every drawing of the page keeps, one that
  // starts from the default matrix (a watermark's) too. The device keeps
  // the procedure for the pages after it, so it turns only while the page
  // says it is turned: each later page of the document says it is not.
  if (m_fPageSizes && m_oPage.iDpiX > 0 && m_oPage.iDpiY > 0) {
    const std::string kstrWidth = CorePsNumber(m_oPage.iWidth * 72.0 / m_oPage.iDpiX);
    const std::string kstrHeight = CorePsNumber(m_oPage.iHeight * 72.0 / m_oPage.iDpiY);
    const bool kfTurned = CorePsRotatedLandscape(m_oDevobj.oDevobj.pPublicDM);
    std::string strSize;
    if (kfTurned || m_fPageTurnInstalled)
      strSize = std::string("userdict /OrdanPageTurned ") + (kfTurned ? "true" : "false") + " put\n";
    strSize += "<< /PageSize [" + kstrWidth + " " + kstrHeight + "]";
    if (kfTurned)
      strSize += " /Install {userdict /OrdanPageTurned get {" + kstrWidth + " " + kstrHeight + " translate 180 rotate} if}";
    strSize += " >> setpagedevice\n";
    m_fPageTurnInstalled = m_fPageTurnInstalled || kfTurned;
    EmitText(strSize.c_str());
  }
  Command(PSINJECT_ENDPAGESETUP);
  EmitText("%%EndPageSetup\n");
}

void CoreDriverPs::DocumentTrailer(unsigned uPages) {
  Command(PSINJECT_TRAILER);
  EmitText(("%%Trailer\n%%Pages: " + std::to_string(uPages) + "\n").c_str());
  Command(PSINJECT_EOF);
  EmitText("%%EOF\n");
  Command(PSINJECT_ENDSTREAM);
}

bool CoreDriverPs::PrintJob(LPCWSTR pszDocumentName, DWORD dwJobId, unsigned uPages) {
  if (m_pPlugin == nullptr || !m_fPdevEnabled) return false;
  PFN pfn = nullptr;
  m_fPageSizes = false;
  m_fHeaderPending = uPages != 0;
  bool fOk = DocumentHeader(pszDocumentName, nullptr, dwJobId);
  for (unsigned u = 1; u <= uPages; ++u) {
    fOk = BeginPage(u) && fOk;
    // The application's injection for the page set-up, through the hooks.
    const std::string kstrInjected = "%%ODQInjectedPage: " + std::to_string(u) + "\n";
    std::vector<BYTE> vEscape(sizeof(PSINJECTDATA) + kstrInjected.size());
    PSINJECTDATA oInjection{static_cast<DWORD>(kstrInjected.size()), static_cast<WORD>(PSINJECT_BEGINPAGESETUP),
                            static_cast<WORD>(u)};
    std::memcpy(vEscape.data(), &oInjection, sizeof(oInjection));
    std::memcpy(vEscape.data() + sizeof(oInjection), kstrInjected.data(), kstrInjected.size());
    if (CallHook(INDEX_DrvEscape, pfn))
      reinterpret_cast<PFN_DrvEscape>(pfn)(&m_oSurface, POSTSCRIPT_INJECTION, static_cast<ULONG>(vEscape.size()),
                                           vEscape.data(), 0, nullptr);
    PageSetup();
    m_uJobPage = u;
    m_uJobPages = uPages;
    fOk = CallHook(INDEX_DrvTextOut, pfn) &&
          reinterpret_cast<PFN_DrvTextOut>(pfn)(&m_oSurface, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, 0) &&
          fOk;
    m_uJobPage = 0;
    m_uPage = u;
    fOk = SendPage() && fOk;
  }
  DocumentTrailer(uPages);
  const bool kfEnded = CallHook(INDEX_DrvEndDoc, pfn) && reinterpret_cast<PFN_DrvEndDoc>(pfn)(&m_oSurface, 0);
  return EndSpoolJob(kfEnded && !m_fSpoolWriteFailed) && fOk;
}

bool CoreDriverPs::EndSpoolJob(bool fWhole) {
  WriteHeldText();
  if (m_dwSpoolJobId == 0) return fWhole;
  if (fWhole) {
    const bool kfDelivered = EndDocPrinter(m_oDevobj.oDevobj.hPrinter) != FALSE;
    Step("EndDocPrinter");
    return kfDelivered;
  }
  DWORD dwError = m_fSpoolWriteFailed ? m_dwSpoolWriteError : GetLastError();
  if (dwError == ERROR_SUCCESS) dwError = ERROR_GEN_FAILURE;
  AbortPrinter(m_oDevobj.oDevobj.hPrinter);
  Step("AbortPrinter");
  m_dwSpoolJobId = 0;
  SetLastError(dwError);
  return false;
}

void CoreDriverPs::NoteWriteFailed(DWORD dwError) {
  if (!m_fSpoolWriteFailed) m_dwSpoolWriteError = dwError;
  m_fSpoolWriteFailed = true;
}

bool CoreDriverPs::StartDocument(LPCWSTR pszDocumentName, LPCWSTR pszOutput) {
  if (!m_fPdevEnabled) return false;
  m_fPageSizes = true;
  m_fHeaderPending = true;
  const bool kfOk = DocumentHeader(pszDocumentName, pszOutput, 0);
  return kfOk && m_dwSpoolJobId != 0;
}

bool CoreDriverPs::StartPage() {
  const bool kfOk = BeginPage(++m_uPage);
  PageSetup();
  return kfOk;
}

bool CoreDriverPs::SendPage() {
  PFN pfn = nullptr;
  Command(PSINJECT_PAGETRAILER);
  Command(PSINJECT_SHOWPAGE);
  const bool kfOk = CallHook(INDEX_DrvSendPage, pfn) && reinterpret_cast<PFN_DrvSendPage>(pfn)(&m_oSurface);
  if (m_dwSpoolJobId != 0 && !EndPagePrinter(m_oDevobj.oDevobj.hPrinter)) {
    NoteWriteFailed(GetLastError());
    return false;
  }
  return kfOk;
}

bool CoreDriverPs::EndDocument() {
  PFN pfn = nullptr;
  WritePendingHeader();
  DocumentTrailer(m_uPage);
  const bool kfEnded = CallHook(INDEX_DrvEndDoc, pfn) && reinterpret_cast<PFN_DrvEndDoc>(pfn)(&m_oSurface, 0);
  return EndSpoolJob(kfEnded && !m_fSpoolWriteFailed);
}

bool CoreDriverPs::AbortDocument() {
  PFN pfn = nullptr;
  m_fHeaderPending = false;
  const bool kfOk = CallHook(INDEX_DrvEndDoc, pfn) && reinterpret_cast<PFN_DrvEndDoc>(pfn)(&m_oSurface, ED_ABORTDOC);
  if (m_dwSpoolJobId != 0) {
    AbortPrinter(m_oDevobj.oDevobj.hPrinter);
    Step("AbortPrinter");
  }
  m_dwSpoolJobId = 0;
  return kfOk;
}

ULONG CoreDriverPs::Escape(ULONG iEsc, ULONG cjIn, void* pvIn, ULONG cjOut, void* pvOut) {
  PFN pfn = nullptr;
  if (!m_fPdevEnabled || !CallHook(INDEX_DrvEscape, pfn)) return 0;
  return reinterpret_cast<PFN_DrvEscape>(pfn)(&m_oSurface, iEsc, cjIn, pvIn, cjOut, pvOut);
}

bool CoreDriverPs::TextOut(const plat::GdiPrinterText& kroText) {
  PFN pfn = nullptr;
  _STROBJ oString{&kroText};
  return m_fPdevEnabled && CallHook(INDEX_DrvTextOut, pfn) &&
         reinterpret_cast<PFN_DrvTextOut>(pfn)(&m_oSurface, &oString, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, 0);
}

bool CoreDriverPs::GlyphIndices(const plat::GdiPrinterText& kroText, WORD* pwIndices, bool fMarkMissing) const {
  const std::u16string& krText = kroText.strText;
  // Every copy of a standard font holds ASCII and Latin-1 (a control shows
  // as its blank): a text of them asks no font.
  size_t iLatin = 0;
  for (; iLatin < krText.size() && krText[iLatin] < 0x100; ++iLatin)
    pwIndices[iLatin] = WORD(krText[iLatin] == 0 ? 1 : krText[iLatin]);
  if (iLatin == krText.size()) return true;
  std::u32string strChars;
  std::vector<size_t> viFirst;  // each character's first unit
  strChars.reserve(krText.size());
  viFirst.reserve(krText.size() + 1);
  for (size_t i = 0; i < krText.size(); ++i) {
    viFirst.push_back(i);
    strChars.push_back(coreps::CharacterAt(krText, i));
  }
  viFirst.push_back(krText.size());
  std::vector<char> vHeld;
  coreps::FontHoldsEach(CorePsFontName(kroText), strChars, vHeld);
  for (size_t k = 0; k < strChars.size(); ++k) {
    // The printer's fonts are named, not numbered: a held character's index
    // is its own code, clipped to what an index holds.
    const char32_t kch = strChars[k];
    const WORD kw = vHeld[k] ? WORD(kch > 0xFFFE ? 0xFFFE : (kch == 0 ? 1 : kch)) : WORD(fMarkMissing ? 0xFFFF : 0);
    for (size_t j = viFirst[k]; j < viFirst[k + 1]; ++j) pwIndices[j] = kw;
  }
  return true;
}

bool CoreDriverPs::StretchImage(SURFOBJ* psoSource, const RECTL& krclDest) {
  PFN pfn = nullptr;
  RECTL rclDest = krclDest;
  RECTL rclSource{0, 0, psoSource == nullptr ? 0 : psoSource->sizlBitmapCx,
                  psoSource == nullptr ? 0 : psoSource->sizlBitmapCy};
  return m_fPdevEnabled && psoSource != nullptr && CallHook(INDEX_DrvStretchBlt, pfn) &&
         reinterpret_cast<PFN_DrvStretchBlt>(pfn)(&m_oSurface, psoSource, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &rclDest, &rclSource, nullptr, 0);
}

bool CoreDriverPs::CopyImage(SURFOBJ* psoSource, const RECTL& krclDest) {
  PFN pfn = nullptr;
  if (psoSource == nullptr) return false;
  RECTL rclDest{krclDest.left, krclDest.top, krclDest.left + psoSource->sizlBitmapCx,
                krclDest.top + psoSource->sizlBitmapCy};
  POINTL ptlSource{0, 0};
  return m_fPdevEnabled && CallHook(INDEX_DrvCopyBits, pfn) &&
         reinterpret_cast<PFN_DrvCopyBits>(pfn)(&m_oSurface, psoSource, nullptr, nullptr, &rclDest, &ptlSource);
}

bool CoreDriverPs::PaintPath(const GdiPathRecord& kroPath) {
  PFN pfn = nullptr;
  _PATHOBJ oPath{&kroPath};
  if (!m_fPdevEnabled) return false;
  switch (kroPath.iKind) {
    case 1:
      return CallHook(INDEX_DrvStrokePath, pfn) &&
             reinterpret_cast<PFN_DrvStrokePath>(pfn)(&m_oSurface, &oPath, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      0);
    case 2:
      return CallHook(INDEX_DrvFillPath, pfn) &&
             reinterpret_cast<PFN_DrvFillPath>(pfn)(&m_oSurface, &oPath, nullptr, nullptr, nullptr, 0, 0);
    default:
      return CallHook(INDEX_DrvStrokeAndFillPath, pfn) &&
             reinterpret_cast<PFN_DrvStrokeAndFillPath>(pfn)(&m_oSurface, &oPath, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, 0, 0);
  }
}

HRESULT CoreDriverPs::DisablePdev() {
  WriteHeldText();
  const bool kfWasEnabled = m_fPdevEnabled;
  if (kfWasEnabled) Step("DisablePDEV");
  m_fPdevEnabled = false;
  if (m_pPlugin == nullptr) return kfWasEnabled ? S_OK : E_FAIL;
  return m_pPlugin->DisablePDEV(&m_oDevobj.oDevobj);
}

void CoreDriverPs::Unload() {
  if (m_pPlugin != nullptr) {
    if (CorePsRemovePluginUser(m_pPlugin) == 0) m_pPlugin->DisableDriver();
    m_pPlugin->Release();
    m_pPlugin = nullptr;
  }
  if (m_pSpool != nullptr) m_pSpool->Release();
  m_pSpool = nullptr;
  if (m_pCoreHelper != nullptr) m_pCoreHelper->Release();
  m_pCoreHelper = nullptr;
  SetHooks(nullptr, 0);
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

void CoreDriverPs::WriteHeldText() {
  if (m_strHeldText.empty()) return;
  // Taken out first: the plug-in's write may come back with a block of its own.
  std::string str;
  str.swap(m_strHeldText);
  Write(str.data(), static_cast<DWORD>(str.size()));
  str.clear();
  if (m_strHeldText.empty()) m_strHeldText.swap(str);
}

void CoreDriverPs::Emit(const void* kpvBytes, DWORD cb) {
  WriteHeldText();
  if (cb == 0) return;
  // Another block may set its own colour and font.
  m_oTextLook.fColor = false;
  m_oTextEncoder.ForgetSelection();
  Write(kpvBytes, cb);
}

void CoreDriverPs::Write(const void* kpvBytes, DWORD cb) {
  DWORD dwWritten = 0;
  const BYTE* kpb = static_cast<const BYTE*>(kpvBytes);
  // The plug-in's write method is the write: a plug-in without one
  // (E_NOTIMPL) leaves the block to be spooled here. The copy kept here is
  // what this driver produced, wherever it went.
  if (m_pPlugin != nullptr) {
    const HRESULT khr = m_pPlugin->WritePrinter(&m_oDevobj.oDevobj, const_cast<void*>(kpvBytes), cb, &dwWritten);
    if (khr != E_NOTIMPL) {
      if (FAILED(khr))
        NoteWriteFailed(HRESULT_FACILITY(khr) == FACILITY_WIN32 ? DWORD(HRESULT_CODE(khr)) : GetLastError());
      if (m_fKeepOutput) m_vOutput.insert(m_vOutput.end(), kpb, kpb + cb);
      return;
    }
  }
  // Into the spooler's job when one is open; a failed write loses the block
  // from the job, not from the copy kept here.
  if (m_dwSpoolJobId != 0 && !WritePrinter(m_oDevobj.oDevobj.hPrinter, const_cast<void*>(kpvBytes), cb, &dwWritten))
    NoteWriteFailed(GetLastError());
  if (m_fKeepOutput) m_vOutput.insert(m_vOutput.end(), kpb, kpb + cb);
}

void CoreDriverPs::EmitText(const char* pszText) { Emit(pszText, static_cast<DWORD>(std::strlen(pszText))); }
