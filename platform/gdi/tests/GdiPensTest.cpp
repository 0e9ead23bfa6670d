// Painting paths with pens and brushes on memory contexts, raster operations,
// pattern brushes, and what printer contexts record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "GdiTestCanvas.h"

namespace {

// A 200 x 200 memory context with a big "I" path (its cell first) at (50, 20).
class PaintContext {
 public:
  // The bitmap is created from m_hdc, so m_hdc must stay declared before m_hbm: members are
  // initialised in order of declaration. Both replaced handles are kept for the destructor.
  PaintContext() : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateCompatibleBitmap(m_hdc, 200, 200)) {
    m_hbmOld = SelectObject(m_hdc, m_hbm);
    LOGFONTW lf{};
    lf.lfHeight = -120;
    const char16_t kszArial[] = u"Arial";
    std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
    m_hfont = CreateFontIndirectW(&lf);
    m_hfontOld = SelectObject(m_hdc, m_hfont);
  }
  // The font and bitmap are deselected first, since a bitmap still selected in a context cannot be
  // deleted.
  ~PaintContext() {
    SelectObject(m_hdc, m_hfontOld);
    SelectObject(m_hdc, m_hbmOld);
    DeleteObject(m_hfont);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
  }
  // Has to be called before each paint, because painting uses up the path. It returns void since
  // the ASSERT macros need that; a failure leaves this method but not the calling test. The
  // background mode is left opaque, which is what puts the cell rectangle into the path.
  void Path() {
    ASSERT_TRUE(BeginPath(m_hdc));
    ASSERT_TRUE(TextOutW(m_hdc, 50, 20, u"I", 1));
    ASSERT_TRUE(EndPath(m_hdc));
  }
  HDC Dc() const { return m_hdc; }
  // A point inside the cell but outside the glyph, and one on the glyph's stem.
  POINT Cell() const { return POINT{52, 60}; }
  POINT Stem() {
    SIZE size{};
    GetTextExtentPoint32W(m_hdc, u"I", 1, &size);
    return POINT{50 + size.cx / 2, 80};
  }

 private:
  HDC m_hdc;
  HBITMAP m_hbm;
  HGDIOBJ m_hbmOld;
  HFONT m_hfont;
  HGDIOBJ m_hfontOld;
};

TEST(GdiPensTest, FillPathPaintsTheCellAroundTheOpenGlyph) {
  PaintContext context;
  HDC hdc = context.Dc();
  HBRUSH hbrRed = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ hOld = SelectObject(hdc, hbrRed);
  ASSERT_NE(hOld, nullptr);
  context.Path();
  ASSERT_TRUE(FillPath(hdc));  // even-odd: the glyph stays a hole in its cell
  EXPECT_EQ(GetPixel(hdc, context.Cell().x, context.Cell().y), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(hdc, context.Stem().x, context.Stem().y), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(hdc, 10, 10), RGB(0, 0, 0));  // outside the path
  // Masking with white keeps what is there; copying with white replaces it.
  HBRUSH hbrWhite = CreateSolidBrush(RGB(255, 255, 255));
  SelectObject(hdc, hbrWhite);
  // Masking combines pen and destination with a bitwise AND: white 0xFFFFFF with red leaves red,
  // so this fill must change nothing at the tested point.
  ASSERT_EQ(SetROP2(hdc, R2_MASKPEN), R2_COPYPEN);
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  EXPECT_EQ(GetPixel(hdc, context.Cell().x, context.Cell().y), RGB(255, 0, 0));
  SetROP2(hdc, R2_COPYPEN);
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  EXPECT_EQ(GetPixel(hdc, context.Cell().x, context.Cell().y), RGB(255, 255, 255));
  EXPECT_EQ(SelectObject(hdc, hOld), hbrWhite);
  // The red brush was replaced by the white one earlier and the white one was just deselected, so
  // neither is in use any more.
  EXPECT_TRUE(DeleteObject(hbrRed));
  EXPECT_TRUE(DeleteObject(hbrWhite));
}

TEST(GdiPensTest, PatternBrushesTakeTheTextAndBackgroundColours) {
  PaintContext context;
  HDC hdc = context.Dc();
  // At one bit a pixel a row of 8 needs one byte but is padded to two. A WORD puts its low byte
  // first in memory, so the pattern byte comes first and the padding after it.
  const WORD awRows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};  // one byte a row, word-aligned
  HBITMAP hbmPattern = CreateBitmap(8, 8, 1, 1, awRows);
  ASSERT_NE(hbmPattern, nullptr);
  HBRUSH hbrPattern = CreatePatternBrush(hbmPattern);
  ASSERT_NE(hbrPattern, nullptr);
  SelectObject(hdc, hbrPattern);
  // Only the text colour is set. The 1 bits take the background colour, which is still the default
  // white.
  SetTextColor(hdc, RGB(0, 0, 255));
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  // Row 0 is 0xAA: x = 0 (mod 8) is a 1 bit (background, white), x = 1 a 0 bit (text colour).
  const int y = 64;  // row 0 of the pattern
  // The pattern is aligned to the surface, not to the path: 56 and 64 are multiples of 8, so this
  // is bit 0 of row 0. The points must also lie in the painted part of the cell, as the glyph
  // itself stays a hole.
  EXPECT_EQ(GetPixel(hdc, 48 + 8, y), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(hdc, 49 + 8, y), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(hdc, 49 + 8, y + 1), RGB(255, 255, 255));  // row 1 is 0x55
  EXPECT_TRUE(DeleteObject(hbrPattern));
  EXPECT_TRUE(DeleteObject(hbmPattern));
  // Eight bits a pixel is a depth CreateBitmap refuses here.
  EXPECT_EQ(CreateBitmap(8, 8, 1, 8, nullptr), nullptr);
}

TEST(GdiPensTest, StrokesUseThePenAndPrinterContextsRecord) {
  PaintContext context;
  HDC hdc = context.Dc();
  HPEN hpen = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
  SelectObject(hdc, hpen);
  context.Path();
  ASSERT_TRUE(StrokePath(hdc));
  // A pen 3 wide is centred on the edge at x = 50, so it covers that pixel, while x = 55 lies
  // clear of it and keeps the black of the new bitmap.
  EXPECT_EQ(GetPixel(hdc, 50, 60), RGB(0, 255, 0));  // the cell's left edge
  EXPECT_EQ(GetPixel(hdc, context.Cell().x + 3, context.Cell().y), RGB(0, 0, 0));
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);

  HDC hdcPrinter = CreateDCW(nullptr, u"Printer", nullptr, nullptr);
  HBRUSH hbr = CreateSolidBrush(RGB(1, 2, 3));
  // The pen is still selected in the memory context. Unlike a bitmap, it may be in use by several
  // contexts at once.
  SelectObject(hdcPrinter, hpen);
  SelectObject(hdcPrinter, hbr);
  // The saved state holds the pen and brush as well. Deleting the printer context has to release
  // that hold too, or deleting the brush at the end would fail.
  ASSERT_EQ(SaveDC(hdcPrinter), 1);
  ASSERT_TRUE(BeginPath(hdcPrinter));
  ASSERT_TRUE(TextOutW(hdcPrinter, 0, 0, u"A", 1));
  ASSERT_TRUE(EndPath(hdcPrinter));
  ASSERT_TRUE(StrokeAndFillPath(hdcPrinter));
  // A printer context keeps what was painted together with the colours and width in force at that
  // moment, so one combined stroke and fill gives one record carrying both.
  const std::vector<GdiPathRecord> vRecords = plat::GetPathRecordsForTesting(hdcPrinter);
  ASSERT_EQ(vRecords.size(), 1u);
  EXPECT_EQ(vRecords[0].iKind, 3);
  EXPECT_EQ(vRecords[0].crPen, RGB(0, 255, 0));
  EXPECT_EQ(vRecords[0].iPenWidth, 3);
  EXPECT_EQ(vRecords[0].crBrush, RGB(1, 2, 3));
  EXPECT_FALSE(vRecords[0].fPatternBrush);
  DeleteDC(hdcPrinter);
  EXPECT_TRUE(DeleteObject(hbr));
  EXPECT_TRUE(DeleteObject(hpen));
}

// A line and a rectangle outline by pen style and background mode, on grey
// with a blue background colour.
TEST(GdiPensTest, DashesAndDotsLeaveOrFillTheirGapsByTheBackgroundMode) {
  // At width 1 a dot pen draws 3 pixels and skips 3, and a dash pen draws 18 and skips 6. The 26
  // pixels of the dash line are thus 18 red, 6 gap and 2 red. In opaque mode the gaps take the
  // background colour, in transparent mode they stay as they were.
  struct Case {
    const char* pszName;
    int iStyle;
    int iWidth;
    int iBkMode;
    const char* pszLine;  // row 1 after a line from (0, 1) to (26, 1)
  } const kCases[] = {
      {"dot, transparent", PS_DOT, 1, TRANSPARENT, "RRR...RRR...RRR...RRR...RR..."},
      {"dot, opaque", PS_DOT, 1, OPAQUE, "RRRBBBRRRBBBRRRBBBRRRBBBRR..."},
      {"dash, opaque", PS_DASH, 1, OPAQUE, "RRRRRRRRRRRRRRRRRRBBBBBBRR..."},
      {"wide dots draw solid", PS_DOT, 2, TRANSPARENT, "RRRRRRRRRRRRRRRRRRRRRRRRRR..."},
      {"null pen", PS_NULL, 1, OPAQUE, "............................."},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    GdiTestCanvas canvas(29, 3, '.');
    HDC hdc = canvas.Dc();
    HPEN hpen = CreatePen(kc.iStyle, kc.iWidth, RGB(255, 0, 0));
    ASSERT_NE(hpen, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hpen);
    SetBkMode(hdc, kc.iBkMode);
    SetBkColor(hdc, RGB(0, 0, 255));
    // LineTo starts at the current position and leaves out its end point: the line covers x = 0 to
    // 25, so the last three of the 29 columns remain untouched in every case.
    MoveToEx(hdc, 0, 1, nullptr);
    ASSERT_TRUE(LineTo(hdc, 26, 1));
    EXPECT_EQ(canvas.Picture()[1], kc.pszLine);
    SelectObject(hdc, hOld);
    EXPECT_TRUE(DeleteObject(hpen));
  }
}

TEST(GdiPensTest, HollowBrushesFillNothingAndStockObjectsStay) {
  // The hollow record carries green as well, so a fill that ignored the style would show up as
  // 'G'.
  LOGBRUSH lbHollow{BS_HOLLOW, RGB(0, 255, 0), 0};
  LOGBRUSH lbSolid{BS_SOLID, RGB(0, 255, 0), 0};
  HBRUSH hbrHollow = CreateBrushIndirect(&lbHollow);
  HBRUSH hbrSolid = CreateBrushIndirect(&lbSolid);
  LOGBRUSH lbHatched{2 /* BS_HATCHED */, 0, 0};
  EXPECT_EQ(CreateBrushIndirect(&lbHatched), nullptr);
  EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
  // The inside is tested at (5, 5) and the edge on the top side of the rectangle, so brush and pen
  // are told apart. With a null pen the edge shows the brush, because the fill reaches under the
  // outline.
  struct Case {
    const char* pszName;
    HGDIOBJ hBrush;
    HGDIOBJ hPen;
    char chInside;
    char chEdge;
  } const kCases[] = {
      {"stock hollow brush", GetStockObject(HOLLOW_BRUSH), GetStockObject(BLACK_PEN), '.', '0'},
      {"hollow brush of a record", hbrHollow, GetStockObject(BLACK_PEN), '.', '0'},
      {"solid brush of a record", hbrSolid, GetStockObject(BLACK_PEN), 'G', '0'},
      {"stock white brush, null pen", GetStockObject(WHITE_BRUSH), GetStockObject(NULL_PEN), 'W', 'W'},
      {"stock black brush, white pen", GetStockObject(BLACK_BRUSH), GetStockObject(WHITE_PEN), '0', 'W'},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    ASSERT_NE(kc.hBrush, nullptr);
    ASSERT_NE(kc.hPen, nullptr);
    GdiTestCanvas canvas(12, 12, '.');
    HDC hdc = canvas.Dc();
    HGDIOBJ hOldBrush = SelectObject(hdc, kc.hBrush);
    HGDIOBJ hOldPen = SelectObject(hdc, kc.hPen);
    // The right and bottom limits are exclusive, so the figure covers 2 to 8 in both directions
    // and (0, 0) stays outside it.
    ASSERT_TRUE(Rectangle(hdc, 2, 2, 9, 9));
    const std::vector<std::string> vPicture = canvas.Picture();
    EXPECT_EQ(vPicture[5][5], kc.chInside);
    EXPECT_EQ(vPicture[2][5], kc.chEdge);
    EXPECT_EQ(vPicture[0][0], '.');
    // Restoring the old objects also proves that the context still held exactly the handles that
    // were selected.
    EXPECT_EQ(SelectObject(hdc, hOldBrush), kc.hBrush);
    EXPECT_EQ(SelectObject(hdc, hOldPen), kc.hPen);
  }
  // Stock objects survive deletion; an unknown index has none.
  HGDIOBJ hStock = GetStockObject(NULL_BRUSH);
  EXPECT_TRUE(DeleteObject(hStock));
  EXPECT_EQ(GetStockObject(NULL_BRUSH), hStock);
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), hStock);
  EXPECT_EQ(GetStockObject(3 + 100), nullptr);
  GdiTestCanvas canvas(12, 12, '.');
  // The hollow stock brush must still work after the delete above, not just come back under the
  // same handle.
  SelectObject(canvas.Dc(), hStock);
  ASSERT_TRUE(Rectangle(canvas.Dc(), 2, 2, 9, 9));
  EXPECT_EQ(canvas.Picture()[5][5], '.');
  // A printer context records the hollow brush and the pen's style.
  HDC hdcPrinter = CreateDCW(nullptr, u"Printer", nullptr, nullptr);
  HPEN hpenDot = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  SelectObject(hdcPrinter, hbrHollow);
  SelectObject(hdcPrinter, hpenDot);
  // Outside a path bracket Rectangle paints at once, so it leaves a record without any call to
  // BeginPath or FillPath.
  ASSERT_TRUE(Rectangle(hdcPrinter, 0, 0, 10, 10));
  const std::vector<GdiPathRecord> vRecords = plat::GetPathRecordsForTesting(hdcPrinter);
  ASSERT_EQ(vRecords.size(), 1u);
  EXPECT_TRUE(vRecords[0].fNullBrush);
  EXPECT_EQ(vRecords[0].iPenStyle, PS_DOT);
  // The context goes first because the dotted pen and the hollow brush are still selected in it.
  DeleteDC(hdcPrinter);
  EXPECT_TRUE(DeleteObject(hpenDot));
  EXPECT_TRUE(DeleteObject(hbrHollow));
  EXPECT_TRUE(DeleteObject(hbrSolid));
}

}  // namespace
