#pragma once
// Fonts and text measurement of the GDI stand-in. A font is a LOGFONTW by
// handle; measuring finds its face through fontconfig (so "Arial" and
// "Helvetica" resolve to a metric-compatible face such as Liberation Sans)
// and reads FreeType's unhinted metrics in font units, scaled as the
// platform scales TrueType fonts: a negative lfHeight is the em height, a
// positive one the cell height (the face's Windows ascent plus descent), 0
// the height of the system font (16). Logical units are pixels (the
// MM_TEXT mapping of every context here), whatever the device. Each
// character's advance is rounded to whole units before they are summed;
// lfWidth, escapement and orientation do not change extents.
#include <string>
#include <vector>

#include "GdiTypes.h"

// Null, ERROR_INVALID_PARAMETER, for a null description.
PLATGDI_API HFONT CreateFontIndirectW(const LOGFONTW* plf);
// The extent of c characters in the context's selected font: cx the sum of
// their advances, cy the font's height. FALSE for a bad context
// (ERROR_INVALID_HANDLE), a negative count, a missing text or size, or a
// font whose face cannot be loaded (ERROR_INVALID_PARAMETER).
PLATGDI_API BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
// The selected font's metrics; FALSE as above.
PLATGDI_API BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);

// The selected font's glyph index of each character; with
// GGI_MARK_NONEXISTING_GLYPHS a missing one is 0xFFFF, else 0. GDI_ERROR as
// for the extents.
#define GGI_MARK_NONEXISTING_GLYPHS 0x0001
#define GDI_ERROR 0xFFFFFFFFu
PLATGDI_API DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR lpstr, int c, LPWORD pgi, DWORD fl);

typedef struct _ABC {
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *PABC, *LPABC;
// The widths of cgi glyphs: those of pgi, or giFirst onwards when pgi is
// null. FALSE for an index beyond the face's glyphs (ERROR_INVALID_PARAMETER).
PLATGDI_API BOOL GetCharABCWidthsI(HDC hdc, UINT giFirst, UINT cgi, LPWORD pgi, LPABC pabc);

namespace plat {

// Sets the font matching up now on a thread of its own (fontconfig reads its
// configuration and caches once a process), so that a program that will
// measure text finds it ready when it first does.
PLATGDI_API void StartFontMatchingAhead();

// The file of the installed font of a PostScript name, found as the
// measuring faces are (the root's fonts alone), a Type 1 file first; empty
// when none. Throws std::bad_alloc when memory runs short.
PLATGDI_API std::string FindPostScriptFontFile(const char* pszName);

// The family name of the face that measures the context's selected font;
// empty when there is none.
PLATGDI_API std::u16string GetMeasuringFontFamilyForTesting(HDC hdc);

// The font libraries this process's measuring has loaded: "fontconfig",
// "freetype", both (in that order, a blank between) or none.
PLATGDI_API std::string FontLibrariesLoadedForTesting();

// The root's font folder read again, as a process starting reads it, for a
// test that changes the folder under a running process; the families of
// its fonts. Throws std::bad_alloc when memory runs short.
PLATGDI_API std::vector<std::string> ReadRootFontsAnewForTesting();

}  // namespace plat
