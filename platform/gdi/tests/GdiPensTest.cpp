// Painting paths with pens and brushes on memory contexts, raster operations,
// pattern brushes, and what printer contexts record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"

namespace {

// A 200 x 200 memory context with a big "I" path (its cell first) at (50, 20).
class PaintContext {
 public:
  PaintContext() : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateCompatibleBitmap(m_hdc, 200, 200)) {
    m_hbmOld = SelectObject(m_hdc, m_hbm);
    LOGFONTW lf{};
    lf.lfHeight = -120;
    const char16_t kszArial[] = u"Arial";
    std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
    m_hfont = CreateFontIndirectW(&lf);
    m_hfontOld = SelectObject(m_hdc, m_hfont);
  }
  ~PaintContext() {
    SelectObject(m_hdc, m_hfontOld);
    SelectObject(m_hdc, m_hbmOld);
    DeleteObject(m_hfont);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
  }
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
  ASSERT_EQ(SetROP2(hdc, R2_MASKPEN), R2_COPYPEN);
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  EXPECT_EQ(GetPixel(hdc, context.Cell().x, context.Cell().y), RGB(255, 0, 0));
  SetROP2(hdc, R2_COPYPEN);
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  EXPECT_EQ(GetPixel(hdc, context.Cell().x, context.Cell().y), RGB(255, 255, 255));
  EXPECT_EQ(SelectObject(hdc, hOld), hbrWhite);
  EXPECT_TRUE(DeleteObject(hbrRed));
  EXPECT_TRUE(DeleteObject(hbrWhite));
}

TEST(GdiPensTest, PatternBrushesTakeTheTextAndBackgroundColours) {
  PaintContext context;
  HDC hdc = context.Dc();
  const WORD awRows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};  // one byte a row, word-aligned
  HBITMAP hbmPattern = CreateBitmap(8, 8, 1, 1, awRows);
  ASSERT_NE(hbmPattern, nullptr);
  HBRUSH hbrPattern = CreatePatternBrush(hbmPattern);
  ASSERT_NE(hbrPattern, nullptr);
  SelectObject(hdc, hbrPattern);
  SetTextColor(hdc, RGB(0, 0, 255));
  context.Path();
  ASSERT_TRUE(FillPath(hdc));
  // Row 0 is 0xAA: x = 0 (mod 8) is a 1 bit (background, white), x = 1 a 0 bit (text colour).
  const int y = 64;  // row 0 of the pattern
  EXPECT_EQ(GetPixel(hdc, 48 + 8, y), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(hdc, 49 + 8, y), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(hdc, 49 + 8, y + 1), RGB(255, 255, 255));  // row 1 is 0x55
  EXPECT_TRUE(DeleteObject(hbrPattern));
  EXPECT_TRUE(DeleteObject(hbmPattern));
  EXPECT_EQ(CreateBitmap(8, 8, 1, 8, nullptr), nullptr);
}

TEST(GdiPensTest, StrokesUseThePenAndPrinterContextsRecord) {
  PaintContext context;
  HDC hdc = context.Dc();
  HPEN hpen = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
  SelectObject(hdc, hpen);
  context.Path();
  ASSERT_TRUE(StrokePath(hdc));
  EXPECT_EQ(GetPixel(hdc, 50, 60), RGB(0, 255, 0));  // the cell's left edge
  EXPECT_EQ(GetPixel(hdc, context.Cell().x + 3, context.Cell().y), RGB(0, 0, 0));
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);

  HDC hdcPrinter = CreateDCW(nullptr, u"Printer", nullptr, nullptr);
  HBRUSH hbr = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(hdcPrinter, hpen);
  SelectObject(hdcPrinter, hbr);
  ASSERT_EQ(SaveDC(hdcPrinter), 1);
  ASSERT_TRUE(BeginPath(hdcPrinter));
  ASSERT_TRUE(TextOutW(hdcPrinter, 0, 0, u"A", 1));
  ASSERT_TRUE(EndPath(hdcPrinter));
  ASSERT_TRUE(StrokeAndFillPath(hdcPrinter));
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

}  // namespace
