// Device-context state, saved states, text paths, glyph look-ups and the
// capabilities of printer contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Devmode.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"

namespace {

// A negative height asks for the character height without internal leading. Escapement is in
// tenths of a degree, so 900 is a quarter turn, and orientation is kept equal to it. The copy
// includes the terminating zero of the face name.
LOGFONTW PathFont(LONG lHeight, LONG lEscapement = 0) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfEscapement = lEscapement;
  lf.lfOrientation = lEscapement;
  const char16_t kszArial[] = u"Arial";
  std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
  return lf;
}

// The two vectors run in parallel, one type byte for each point. The four extent methods
// dereference the result of min_element or max_element, so they need at least one point.
struct PathOf {
  std::vector<POINT> vPoints;
  std::vector<BYTE> vTypes;
  LONG MinX() const { return std::min_element(vPoints.begin(), vPoints.end(), [](POINT a, POINT b) { return a.x < b.x; })->x; }
  LONG MaxX() const { return std::max_element(vPoints.begin(), vPoints.end(), [](POINT a, POINT b) { return a.x < b.x; })->x; }
  LONG MinY() const { return std::min_element(vPoints.begin(), vPoints.end(), [](POINT a, POINT b) { return a.y < b.y; })->y; }
  LONG MaxY() const { return std::max_element(vPoints.begin(), vPoints.end(), [](POINT a, POINT b) { return a.y < b.y; })->y; }
  // The close flag is combined with the type of a figure's last point, so it is masked off before
  // comparing. PT_LINETO | PT_CLOSEFIGURE still counts as a line.
  int Count(BYTE byType) const {
    return static_cast<int>(std::count_if(vTypes.begin(), vTypes.end(), [&](BYTE b) { return (b & ~PT_CLOSEFIGURE) == byType; }));
  }
  int Closes() const {
    return static_cast<int>(std::count_if(vTypes.begin(), vTypes.end(), [](BYTE b) { return (b & PT_CLOSEFIGURE) != 0; }));
  }
};

// Reads in two steps: a size of 0 asks for the number of points, then buffers of exactly that size
// are filled. If there is no closed path the count is -1, the check fails and an empty path is
// returned. Reading leaves the path in the context.
PathOf ReadPath(HDC hdc) {
  PathOf path;
  const int cPoints = GetPath(hdc, nullptr, nullptr, 0);
  EXPECT_GT(cPoints, 0);
  if (cPoints <= 0) return path;
  path.vPoints.resize(static_cast<size_t>(cPoints));
  path.vTypes.resize(static_cast<size_t>(cPoints));
  EXPECT_EQ(GetPath(hdc, path.vPoints.data(), path.vTypes.data(), cPoints), cPoints);
  return path;
}

// A printer context with a font selected; released at scope end.
class PathContext {
 public:
  // Without a DEVMODE the printer context uses its default page. The handle replaced by the font
  // is kept so that the destructor can put it back.
  explicit PathContext(const LOGFONTW& krlf) : m_hdc(CreateDCW(nullptr, u"Printer", nullptr, nullptr)) {
    m_hfont = CreateFontIndirectW(&krlf);
    m_hfontOld = SelectObject(m_hdc, m_hfont);
  }
  // The font is deselected before it is deleted, and the context goes last because the deselect
  // still needs it.
  ~PathContext() {
    SelectObject(m_hdc, m_hfontOld);
    DeleteObject(m_hfont);
    DeleteDC(m_hdc);
  }
  HDC Dc() const { return m_hdc; }
  // Starts a new path each time, so earlier text does not leak into the result. Where (x, y) falls
  // on the text depends on the alignment set beforehand. The finished path stays in the context,
  // which lets a caller go on to flatten or paint it.
  PathOf Text(int x, int y, const std::u16string& krs) {
    EXPECT_TRUE(BeginPath(m_hdc));
    EXPECT_TRUE(TextOutW(m_hdc, x, y, krs.c_str(), static_cast<int>(krs.size())));
    EXPECT_TRUE(EndPath(m_hdc));
    return ReadPath(m_hdc);
  }

 private:
  HDC m_hdc;
  HFONT m_hfont;
  HGDIOBJ m_hfontOld;
};

TEST(GdiPathsTest, SavedStatesComeBackByLevelAndByCount) {
  HDC hdc = CreateCompatibleDC(nullptr);
  ASSERT_NE(hdc, nullptr);
  // SaveDC answers the level of the state just saved, counted from 1, and that number can be given
  // to RestoreDC later.
  EXPECT_EQ(SaveDC(hdc), 1);
  EXPECT_EQ(SetMapMode(hdc, MM_LOMETRIC), MM_TEXT);
  EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SaveDC(hdc), 2);
  EXPECT_TRUE(SetViewportOrgEx(hdc, 10, 20, nullptr));
  EXPECT_EQ(SetTextAlign(hdc, TA_BASELINE | TA_CENTER), 0u);
  EXPECT_EQ(SaveDC(hdc), 3);
  EXPECT_TRUE(RestoreDC(hdc, -1));  // back to level 3's state
  POINT pt{};
  // The origin was set before level 3 was saved, so restoring that level must keep (10, 20) rather
  // than undo it.
  EXPECT_TRUE(GetViewportOrgEx(hdc, &pt));
  EXPECT_EQ(pt.x, 10);
  EXPECT_TRUE(RestoreDC(hdc, 1));  // drops level 2 too
  // Level 1 was saved before the map mode, background mode and alignment were changed, so all
  // three are back at their defaults.
  EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
  EXPECT_EQ(GetBkMode(hdc), OPAQUE);
  EXPECT_EQ(GetTextAlign(hdc), 0u);
  EXPECT_FALSE(RestoreDC(hdc, -1));  // nothing left
  EXPECT_FALSE(RestoreDC(hdc, 0));
  EXPECT_EQ(SaveDC(reinterpret_cast<HDC>(0x12345)), 0);
  DeleteDC(hdc);
}

TEST(GdiPathsTest, ASavedFontStaysUntilItsStateIsGone) {
  HDC hdc = CreateCompatibleDC(nullptr);
  const LOGFONTW lf = PathFont(-20);
  HFONT hfont = CreateFontIndirectW(&lf);
  HGDIOBJ hOld = SelectObject(hdc, hfont);
  ASSERT_EQ(SaveDC(hdc), 1);
  // Takes the font out of the current state only. The saved state still refers to it, which is
  // what the next line depends on.
  SelectObject(hdc, hOld);
  EXPECT_FALSE(DeleteObject(hfont));  // the saved state holds it
  ASSERT_TRUE(RestoreDC(hdc, -1));
  EXPECT_EQ(SelectObject(hdc, hOld), hfont);  // the restore reselected it
  EXPECT_TRUE(DeleteObject(hfont));
  DeleteDC(hdc);
}

TEST(GdiPathsTest, TextOutlinesFollowAlignmentBackgroundAndEscapement) {
  PathContext context(PathFont(-200));
  HDC hdc = context.Dc();
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(hdc, u"H", 1, &size));

  // Top-left alignment, opaque: the cell rectangle first, then the glyph.
  PathOf cell = context.Text(0, 0, u"H");
  // Four corners of the cell and at least four points of the glyph make 8, the minimum needed for
  // the indexing below.
  ASSERT_GE(cell.vPoints.size(), 8u);
  EXPECT_EQ(cell.vTypes[0], PT_MOVETO);
  EXPECT_EQ(cell.vTypes[3], PT_LINETO | PT_CLOSEFIGURE);
  // The cell starts at (0, 0), so its third point is the opposite corner: the text's extent across
  // and the font's height down.
  EXPECT_EQ(cell.vPoints[2].x, size.cx);
  EXPECT_EQ(cell.vPoints[2].y, tm.tmHeight);
  EXPECT_EQ(cell.Count(PT_MOVETO), 2);  // the cell and the H's single figure
  EXPECT_EQ(cell.Closes(), 2);

  // In transparent mode the cell rectangle is left out of the path, which is why a single figure
  // is expected from here on.
  ASSERT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
  ASSERT_NE(SetTextAlign(hdc, TA_BASELINE | TA_CENTER), 0xFFFFFFFFu);
  PathOf centred = context.Text(1000, 500, u"H");
  EXPECT_EQ(centred.Count(PT_MOVETO), 1);
  // y grows downwards, so a glyph standing on the baseline at 500 has no point with a larger y.
  // Reaching above half the ascent shows that it has real height.
  EXPECT_LE(centred.MaxY(), 500);                             // all above the baseline
  EXPECT_LT(centred.MinY(), 500 - tm.tmAscent / 2);
  EXPECT_NEAR((centred.MinX() + centred.MaxX()) / 2.0, 1000, 3);  // centred on the point

  // 90 degrees: the baseline runs upwards, the glyph's top to the left.
  PathContext turned(PathFont(-200, 900));
  SetBkMode(turned.Dc(), TRANSPARENT);
  SetTextAlign(turned.Dc(), TA_BASELINE | TA_CENTER);
  // The same checks as for the upright text with the axes exchanged: what rose towards smaller y
  // now extends towards smaller x, and the centring is along y.
  PathOf up = turned.Text(1000, 500, u"H");
  EXPECT_LE(up.MaxX(), 1000);
  EXPECT_LT(up.MinX(), 1000 - tm.tmAscent / 2);
  EXPECT_NEAR((up.MinY() + up.MaxY()) / 2.0, 500, 3);
}

TEST(GdiPathsTest, CurvesAreCubicAndFlattenIntoLines) {
  PathContext context(PathFont(-300));
  SetBkMode(context.Dc(), TRANSPARENT);
  PathOf curved = context.Text(0, 0, u"O");
  EXPECT_GT(curved.Count(PT_BEZIERTO), 0);
  // A cubic segment takes three points, two controls and an end, so any other count would mean a
  // broken curve.
  EXPECT_EQ(curved.Count(PT_BEZIERTO) % 3, 0);
  EXPECT_EQ(curved.Count(PT_MOVETO), 2);  // the outer and inner rings
  // Flattening replaces the path in place, so it is read again afterwards. The figures and their
  // closes must survive while curve points turn into a larger number of line points.
  ASSERT_TRUE(FlattenPath(context.Dc()));
  PathOf flat = ReadPath(context.Dc());
  EXPECT_EQ(flat.Count(PT_BEZIERTO), 0);
  EXPECT_EQ(flat.Count(PT_MOVETO), 2);
  EXPECT_EQ(flat.Closes(), 2);
  EXPECT_GT(flat.vPoints.size(), curved.vPoints.size());
  // The flattened ring spans what the curves span.
  EXPECT_NEAR(flat.MinX(), curved.MinX(), 2);
  EXPECT_NEAR(flat.MaxY(), curved.MaxY(), 2);
}

TEST(GdiPathsTest, PathCallsRefuseWhatIsNotThere) {
  PathContext context(PathFont(-50));
  HDC hdc = context.Dc();
  // An open path and a missing path are answered alike, with -1. Only EndPath makes the points
  // readable.
  EXPECT_EQ(GetPath(hdc, nullptr, nullptr, 0), -1);  // no path
  EXPECT_FALSE(EndPath(hdc));
  ASSERT_TRUE(BeginPath(hdc));
  ASSERT_TRUE(TextOutW(hdc, 0, 0, u"A", 1));
  EXPECT_EQ(GetPath(hdc, nullptr, nullptr, 0), -1);  // still open
  EXPECT_FALSE(FlattenPath(hdc));
  ASSERT_TRUE(EndPath(hdc));
  const int cPoints = GetPath(hdc, nullptr, nullptr, 0);
  ASSERT_GT(cPoints, 1);
  std::vector<POINT> vPoints(static_cast<size_t>(cPoints));
  std::vector<BYTE> vTypes(static_cast<size_t>(cPoints));
  // A buffer one point too short is refused as a whole, and the last error tells this case from a
  // missing path.
  EXPECT_EQ(GetPath(hdc, vPoints.data(), vTypes.data(), cPoints - 1), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  ASSERT_TRUE(FillPath(hdc));
  EXPECT_EQ(GetPath(hdc, nullptr, nullptr, 0), -1);  // painting ends the path
  // On a printer context painting leaves a record behind. Its point count must equal what GetPath
  // answered before the path was used up.
  const std::vector<GdiPathRecord> vRecords = plat::GetPathRecordsForTesting(hdc);
  ASSERT_EQ(vRecords.size(), 1u);
  EXPECT_EQ(vRecords[0].iKind, 2);
  EXPECT_EQ(static_cast<int>(vRecords[0].vPoints.size()), cPoints);
}

// One capital L: a glyph of straight lines only.
constexpr const char16_t* kszEll = u"\x4C";

TEST(GdiPathsTest, PathsKeepDevicePointsThroughOriginsAndTransforms) {
  PathContext context(PathFont(-100));
  HDC hdc = context.Dc();
  SetBkMode(hdc, TRANSPARENT);
  const PathOf plain = context.Text(0, 0, kszEll);
  // Built with the viewport at (100, 50), read with it back at (0, 0).
  ASSERT_TRUE(SetViewportOrgEx(hdc, 100, 50, nullptr));
  // The path is built by hand instead of with Text(), because Text() would read it back before the
  // viewport origin is reset.
  ASSERT_TRUE(BeginPath(hdc));
  ASSERT_TRUE(TextOutW(hdc, 0, 0, kszEll, 1));
  ASSERT_TRUE(EndPath(hdc));
  POINT ptOld{};
  ASSERT_TRUE(SetViewportOrgEx(hdc, 0, 0, &ptOld));
  EXPECT_EQ(ptOld.x, 100);
  const PathOf moved = ReadPath(hdc);
  ASSERT_EQ(moved.vPoints.size(), plain.vPoints.size());
  // Points are stored in device units when drawn and converted back with the origin in force at
  // reading. A point at x = 10 drawn with the origin at 100 is stored as 110 and now reads as 110.
  for (size_t i = 0; i < moved.vPoints.size(); ++i) {
    EXPECT_EQ(moved.vPoints[i].x, plain.vPoints[i].x + 100);
    EXPECT_EQ(moved.vPoints[i].y, plain.vPoints[i].y + 50);
  }
  // A world transform needs the advanced mode; read in world space it is undone.
  const XFORM xfDouble{2, 0, 0, 2, 0, 0};
  EXPECT_FALSE(SetWorldTransform(hdc, &xfDouble));
  ASSERT_EQ(SetGraphicsMode(hdc, GM_ADVANCED), GM_COMPATIBLE);
  ASSERT_TRUE(SetWorldTransform(hdc, &xfDouble));
  // Drawn and read under the same doubling, the two conversions cancel out. The tolerance of 1
  // allows for rounding to whole units.
  const PathOf world = context.Text(0, 0, kszEll);
  ASSERT_EQ(world.vPoints.size(), plain.vPoints.size());
  EXPECT_NEAR(world.MaxX(), plain.MaxX(), 1);
  const XFORM xfOne{1, 0, 0, 1, 0, 0};
  ASSERT_TRUE(BeginPath(hdc));
  ASSERT_TRUE(TextOutW(hdc, 0, 0, kszEll, 1));
  ASSERT_TRUE(EndPath(hdc));
  // Changing the transform between drawing and reading exposes the stored device points: a right
  // edge that read 50 before reads about 100 now.
  ASSERT_TRUE(SetWorldTransform(hdc, &xfOne));  // the device points stay: read in unit space, doubled
  const PathOf doubled = ReadPath(hdc);
  EXPECT_NEAR(doubled.MaxX(), 2 * plain.MaxX(), 2);
  EXPECT_NEAR(doubled.MinY(), 2 * plain.MinY(), 2);
}

TEST(GdiPathsTest, GlyphIndicesAndAbcWidthsAgreeWithExtents) {
  PathContext context(PathFont(-100));
  HDC hdc = context.Dc();
  WORD awGlyphs[3] = {};
  // U+E000 is a private-use character that the font is expected not to have. With the flag it is
  // marked 0xFFFF; without it, the call below answers index 0.
  ASSERT_EQ(GetGlyphIndicesW(hdc, u"AW\uE000", 3, awGlyphs, GGI_MARK_NONEXISTING_GLYPHS), 3u);
  EXPECT_NE(awGlyphs[0], 0);
  EXPECT_NE(awGlyphs[0], awGlyphs[1]);
  EXPECT_EQ(awGlyphs[2], 0xFFFF);
  // Writes to the third slot only, since the indices of A and W in the first two are needed for
  // the widths below.
  ASSERT_EQ(GetGlyphIndicesW(hdc, u"\uE000", 1, awGlyphs + 2, 0), 1u);
  EXPECT_EQ(awGlyphs[2], 0);
  EXPECT_EQ(GetGlyphIndicesW(hdc, u"A", 1, awGlyphs, 0x8), GDI_ERROR);
  ABC aAbc[2] = {};
  ASSERT_TRUE(GetCharABCWidthsI(hdc, 0, 2, awGlyphs, aAbc));
  const char16_t* apszChars[] = {u"A", u"W"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(hdc, apszChars[i], 1, &size));
    // The three parts add up to the advance width. abcA and abcC are signed and may be negative,
    // so the unsigned abcB is cast to keep the sum signed.
    EXPECT_EQ(aAbc[i].abcA + static_cast<int>(aAbc[i].abcB) + aAbc[i].abcC, size.cx);
    EXPECT_GT(aAbc[i].abcB, 0u);
  }
  // With no index array the first argument is itself the glyph index, and 0xFFFF is out of range
  // for the font.
  EXPECT_FALSE(GetCharABCWidthsI(hdc, 0xFFFF, 1, nullptr, aAbc));
}

TEST(GdiPathsTest, PrinterContextsAnswerTheirDevmodesPage) {
  // Paper sizes are in tenths of a millimetre and pixel counts are cut, not rounded: A4 is 210 mm
  // wide, 210 / 25.4 * 600 = 4960.6, giving 4960. Landscape swaps the two sides. An own width of
  // 1000 is 100 mm, or 2362 pixels, and takes precedence over the paper number given with it.
  // Without a resolution field 600 applies.
  struct Case {
    const char* pszName;
    DWORD dwFields;
    SHORT sPaper, sWidth, sLength, sOrientation, sQuality;
    int iLogPixels, iPhysicalWidth, iPhysicalHeight;
  } aCases[] = {
      {"none", 0, 0, 0, 0, 0, 0, 600, 5100, 6600},
      {"A4 600", DM_PAPERSIZE | DM_PRINTQUALITY, 9, 0, 0, 1, 600, 600, 4960, 7015},
      {"A4 landscape 300", DM_PAPERSIZE | DM_PRINTQUALITY | DM_ORIENTATION, 9, 0, 0, 2, 300, 300, 3507, 2480},
      {"own size", DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 9, 1000, 2000, 1, 0, 600, 2362, 4724},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = krCase.dwFields;
    dm.dmPaperSize = krCase.sPaper;
    dm.dmPaperWidth = krCase.sWidth;
    dm.dmPaperLength = krCase.sLength;
    dm.dmOrientation = krCase.sOrientation;
    dm.dmPrintQuality = krCase.sQuality;
    HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, krCase.dwFields ? &dm : nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), krCase.iLogPixels);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), krCase.iPhysicalWidth);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), krCase.iPhysicalHeight);
    // The printable width leaves out the unprintable margin on both sides, taken as equal to the
    // left offset.
    EXPECT_EQ(GetDeviceCaps(hdc, DESKTOPHORZRES),
              krCase.iPhysicalWidth - 2 * GetDeviceCaps(hdc, PHYSICALOFFSETX));
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, DESKTOPHORZRES));
    DeleteDC(hdc);
  }
  HDC hdcMemory = CreateCompatibleDC(nullptr);
  // A memory context has no physical page, and its width is that of the 1 x 1 stock bitmap it
  // starts with.
  EXPECT_EQ(GetDeviceCaps(hdcMemory, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(hdcMemory, PHYSICALWIDTH), 0);
  EXPECT_EQ(GetDeviceCaps(hdcMemory, HORZRES), 1);
  DeleteDC(hdcMemory);
  EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x12345), LOGPIXELSX), 0);
}

}  // namespace
