/*
 * Turns the GDI font calls into work for two shared objects, the handle table and the font faces.
 * A measuring call first copies the context's selected LOGFONTW out of the table through
 * SelectedFont, then hands that copy to GdiFontFaces. The table's mutex is held just for the copy,
 * so no face is looked up or measured under it. Glyph indices take one more path: a context with a
 * printer driver asks the driver first.
 */
#include "GdiFonts.h"

#include "GdiFontFaces.h"
#include "GdiObjectTable.h"
#include "GdiPrinting.h"
#include "GdiPrintingInternal.h"
#include "NetLinks.h"

namespace {

// The LOGFONTW selected into the context; false with ERROR_INVALID_HANDLE.
bool SelectedFont(HDC hdc, LOGFONTW& rlf, std::shared_ptr<plat::GdiPrinterDriver>* pspDriver = nullptr) {
  // The lock ends with this function, so callers get copies: the LOGFONTW by value, and the driver
  // as a shared_ptr that keeps it alive after the context is gone from the table.
  GdiObjectTable& rTable = GdiObjectTable::Get();
  std::lock_guard<std::mutex> lock(rTable.Mutex());
  const GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  const GdiObjectTable::Font* pFont = pContext ? rTable.FindFont(pContext->hfontSelected) : nullptr;
  if (pFont == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  rlf = pFont->lf;
  if (pspDriver != nullptr) *pspDriver = pContext->spDriver;
  return true;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* plf) {
  if (plf == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW lf = *plf;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;  // a face name without its terminator is cut
  GdiObjectTable& rTable = GdiObjectTable::Get();
  std::lock_guard<std::mutex> lock(rTable.Mutex());
  return rTable.AddFont(lf);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  LOGFONTW lf;
  // The context is checked before the other arguments, so a bad handle together with a null size
  // reports ERROR_INVALID_HANDLE.
  if (!SelectedFont(hdc, lf)) return FALSE;
  if (c < 0 || psizl == nullptr || (c > 0 && lpString == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Measured into a local, so the caller's SIZE stays as it was on failure.
  SIZE size{};
  if (!GdiFontFaces::Get().GetExtent(lf, lpString, c, size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *psizl = size;
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  LOGFONTW lf;
  if (!SelectedFont(hdc, lf)) return FALSE;
  TEXTMETRICW tm;
  if (lptm == nullptr || !GdiFontFaces::Get().GetMetrics(lf, tm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lptm = tm;
  return TRUE;
}

DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR lpstr, int c, LPWORD pgi, DWORD fl) {
  LOGFONTW lf;
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  if (!SelectedFont(hdc, lf, &spDriver)) return GDI_ERROR;
  if (c < 0 || (c > 0 && (lpstr == nullptr || pgi == nullptr)) || (fl & ~DWORD{GGI_MARK_NONEXISTING_GLYPHS}) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  // A printer's driver answers for the font the device prints the face in.
  if (spDriver) {
    GdiPrinterTextBuffer oBuffer;
    plat::GdiPrinterText& oText = oBuffer.Text();
    oText.lf = lf;
    TEXTMETRICW tm{};
    // Fixed pitch means that the average and the widest advance are equal; when the metrics cannot
    // be had it stays false and the driver is still asked.
    oText.fFixedPitch = GdiFontFaces::Get().GetMetrics(lf, tm) && tm.tmAveCharWidth == tm.tmMaxCharWidth;
    oText.strText.assign(lpstr, size_t(c));
    // A driver that answers false is no error: the measuring face below gives the indices instead.
    if (spDriver->GlyphIndices(hdc, oText, pgi, (fl & GGI_MARK_NONEXISTING_GLYPHS) != 0)) return static_cast<DWORD>(c);
  }
  if (!GdiFontFaces::Get().GetGlyphIndices(lf, lpstr, c, pgi, (fl & GGI_MARK_NONEXISTING_GLYPHS) != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  return static_cast<DWORD>(c);
}

BOOL GetCharABCWidthsI(HDC hdc, UINT giFirst, UINT cgi, LPWORD pgi, LPABC pabc) {
  LOGFONTW lf;
  if (!SelectedFont(hdc, lf)) return FALSE;
  if (pabc == nullptr || cgi == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Widths go straight into pabc, so when glyph i fails, the entries before it are already filled
  // in although the call returns FALSE.
  for (UINT i = 0; i < cgi; ++i) {
    const UINT uGlyph = pgi != nullptr ? pgi[i] : giFirst + i;
    if (!GdiFontFaces::Get().GetGlyphAbc(lf, uGlyph, pabc[i].abcA, pabc[i].abcB, pabc[i].abcC)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  return TRUE;
}

void plat::StartFontMatchingAhead() { GdiFontFaces::Get().StartAhead(); }

std::string plat::FindPostScriptFontFile(const char* pszName) {
  return GdiFontFaces::Get().GetPostScriptFontFile(pszName);
}

std::u16string plat::GetMeasuringFontFamilyForTesting(HDC hdc) {
  LOGFONTW lf;
  return SelectedFont(hdc, lf) ? GdiFontFaces::Get().GetFamily(lf) : std::u16string();
}

std::string plat::FontLibrariesLoadedForTesting() {
  const bool kfFontconfig = netlinks::LookedUp(PLATGDI_FONTCONFIG_SONAME);
  const bool kfFreeType = netlinks::LookedUp(NETLINKS_FREETYPE_SONAME);
  return std::string(kfFontconfig ? "fontconfig" : "") + (kfFontconfig && kfFreeType ? " " : "") +
         (kfFreeType ? "freetype" : "");
}

std::vector<std::string> plat::ReadRootFontsAnewForTesting() { return GdiFontFaces::Get().ReadRootFontsAnew(); }
