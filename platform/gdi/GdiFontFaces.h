#pragma once
// The faces that measure fonts: a LOGFONTW's face name, weight and slant are
// matched through fontconfig once, the face is opened with FreeType once, and
// both are kept for the process; the matches are kept under the platform
// root too, with each face's metrics and first advances, for the next
// processes while the font folders, the faces' files and the libraries stay
// the same: those measure text without loading fontconfig or FreeType, which
// opens a face's file only for what the memo does not hold.
// fontconfig reads the root's configuration alone: the set-up's font folders
// and the root's "fonts" folder (which adds families, and replaces none of
// the set-up's), never the system's or a user's configuration, and it keeps
// no cache. A call that needs fontconfig started while memory runs short
// throws std::bad_alloc. Safe from any thread (one lock).
#include <memory>
#include <string>
#include <vector>

#include "GdiTypes.h"

class GdiFontFaces {
 public:
  static GdiFontFaces& Get();

  // Reads the kept matches and, when they do not hold, starts setting the
  // matching up on a thread of its own, once; the process's exit waits for
  // that thread.
  void StartAhead();
  // False when no face can be found or loaded.
  bool GetMetrics(const LOGFONTW& krlf, TEXTMETRICW& rtm);
  bool GetExtent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize);
  // Both of a run at one look, as a printer's text takes them.
  bool GetExtentAndMetrics(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize, TEXTMETRICW& rtm);
  // Empty when no face can be found.
  std::u16string GetFamily(const LOGFONTW& krlf);

  // The outline of a text laid out from its origin on the baseline: x along
  // the baseline, y downwards, in logical units of the font's height; each
  // advance rounded as the extents round it. Quadratic pieces become cubic
  // Béziers; the last point of each figure carries the close flag.
  // rdAdvance receives the whole advance.
  struct OutlinePoint {
    double x;
    double y;
    BYTE type;  // PT_MOVETO, PT_LINETO or PT_BEZIERTO, with PT_CLOSEFIGURE
  };
  bool GetOutline(const LOGFONTW& krlf, const WCHAR* pszText, int cch, std::vector<OutlinePoint>& rvPoints,
                  double& rdAdvance);
  // The glyphs of a text as a screen shows them, one pixel to a logical
  // unit: each glyph hinted to the pixel grid and rendered in two levels at
  // its pen position (the advances rounded as the extents round them, so
  // the text fills what was measured). A glyph's rows run from iTop (above
  // the baseline, y downwards) for cy rows of cx pixels, 1 for ink.
  struct GlyphPixels {
    int iLeft;  // from the run's origin
    int iTop;   // from the baseline, negative above it
    int cx;
    int cy;
    std::vector<BYTE> vInk;
  };
  bool GetGlyphPixels(const LOGFONTW& krlf, const WCHAR* pszText, int cch, std::vector<GlyphPixels>& rvGlyphs,
                      double& rdAdvance);
  // The face's glyph index of each UTF-16 unit; 0 (or 0xFFFF with
  // fMarkMissing) for a character the face lacks.
  bool GetGlyphIndices(const LOGFONTW& krlf, const WCHAR* pszText, int cch, WORD* pwIndices, bool fMarkMissing);
  // Left bearing, black-box width and right bearing of a glyph, rounded.
  bool GetGlyphAbc(const LOGFONTW& krlf, UINT uGlyph, int& riA, UINT& ruB, int& riC);
  // The file of the font of a PostScript name among the root's fonts, a
  // Type 1 file first; empty when none.
  std::string GetPostScriptFontFile(const char* pszName);
  // Reads the root's font folder again, as a new process would, dropping
  // the matches and the faces opened from it (and keeping no match of this
  // process from then on). The families its fonts hold, as fontconfig read
  // them.
  std::vector<std::string> ReadRootFontsAnew();

  GdiFontFaces(const GdiFontFaces&) = delete;
  GdiFontFaces& operator=(const GdiFontFaces&) = delete;

 private:
  GdiFontFaces();
  ~GdiFontFaces();
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};
