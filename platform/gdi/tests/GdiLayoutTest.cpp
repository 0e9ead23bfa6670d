// Right-to-left layouts of device contexts: drawing is mirrored about the
// surface, pictures with it unless their orientation is preserved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiDib.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "GdiRegions.h"
#include "GdiTestCanvas.h"

namespace {

void FillLogical(HDC hdc, int l, int t, int r, int b, COLORREF cr) {
  HBRUSH hbr = CreateSolidBrush(cr);
  HGDIOBJ hOld = SelectObject(hdc, hbr);
  BeginPath(hdc);
  Rectangle(hdc, l, t, r, b);
  EndPath(hdc);
  FillPath(hdc);
  SelectObject(hdc, hOld);
  DeleteObject(hbr);
}

}  // namespace

TEST(GdiLayoutTest, TheLayoutIsSetAndAnsweredAndOnlyItsTwoBitsAreTaken) {
  GdiTestCanvas oCanvas(4, 1, '.');
  EXPECT_EQ(GetLayout(oCanvas.Dc()), 0u);
  EXPECT_EQ(SetLayout(oCanvas.Dc(), LAYOUT_RTL), 0u);
  EXPECT_EQ(SetLayout(oCanvas.Dc(), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED), LAYOUT_RTL);
  EXPECT_EQ(GetLayout(oCanvas.Dc()), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
  SetLastError(0);
  EXPECT_EQ(SetLayout(oCanvas.Dc(), 0x2u), GDI_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetLayout(oCanvas.Dc()), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED) << "unchanged";
  // Saved and restored with the rest of the state.
  const int kiSaved = SaveDC(oCanvas.Dc());
  SetLayout(oCanvas.Dc(), 0);
  EXPECT_TRUE(RestoreDC(oCanvas.Dc(), kiSaved));
  EXPECT_EQ(GetLayout(oCanvas.Dc()), LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
  HDC hdcGone = CreateCompatibleDC(nullptr);
  DeleteDC(hdcGone);
  EXPECT_EQ(SetLayout(hdcGone, LAYOUT_RTL), GDI_ERROR);
  EXPECT_EQ(GetLayout(hdcGone), GDI_ERROR);
}

// Fills, clip rectangles and the points of a path are mirrored.
TEST(GdiLayoutTest, FillsClipsAndPointsAreMirroredAboutTheSurface) {
  GdiTestCanvas oCanvas(10, 1, '.');
  SetLayout(oCanvas.Dc(), LAYOUT_RTL);
  FillLogical(oCanvas.Dc(), 0, 0, 2, 1, RGB(255, 0, 0));
  EXPECT_EQ(oCanvas.Picture(), std::vector<std::string>{"........RR"});
  IntersectClipRect(oCanvas.Dc(), 0, 0, 5, 1);
  FillLogical(oCanvas.Dc(), 0, 0, 10, 1, RGB(0, 0, 255));
  EXPECT_EQ(oCanvas.Picture(), std::vector<std::string>{".....BBBBB"}) << "the clip is the mirrored right half";
  RECT rcClip{};
  EXPECT_EQ(GetClipBox(oCanvas.Dc(), &rcClip), SIMPLEREGION);
  EXPECT_EQ(rcClip.left, 0) << "asked back in logical units";
  EXPECT_EQ(rcClip.right, 5);
  POINT pt{3, 0};
  EXPECT_TRUE(LPtoDP(oCanvas.Dc(), &pt, 1));
  EXPECT_EQ(pt.x, 7);
}

// A picture blitted or stretched onto a mirrored context is mirrored with it,
// unless the context preserves bitmap orientation; the orientation bit alone
// changes nothing. Read back from a mirrored context, a picture comes back as
// it went in.
TEST(GdiLayoutTest, PicturesAreMirroredUnlessTheirOrientationIsPreserved) {
  const struct {
    DWORD dwLayout;
    const char* pszBlit;     // BitBlt of "RGBY" to logical 1
    const char* pszStretch;  // StretchDIBits of "RGBY" to logical 1, twice as wide
  } kaCases[] = {
      {0, ".RGBY.....", ".RRGGBBYY."},
      {LAYOUT_BITMAPORIENTATIONPRESERVED, ".RGBY.....", ".RRGGBBYY."},
      {LAYOUT_RTL, ".....YBGR.", ".YYBBGGRR."},
      {LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED, ".....RGBY.", ".RRGGBBYY."},
  };
  GdiTestCanvas oSource(std::vector<std::string>{"RGBY"});
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.dwLayout);
    GdiTestCanvas oBlit(10, 1, '.');
    SetLayout(oBlit.Dc(), k.dwLayout);
    EXPECT_TRUE(BitBlt(oBlit.Dc(), 1, 0, 4, 1, oSource.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(oBlit.Picture(), std::vector<std::string>{k.pszBlit});
    // Copied back out of the mirrored context into a plain one.
    GdiTestCanvas oBack(4, 1, '.');
    EXPECT_TRUE(BitBlt(oBack.Dc(), 0, 0, 4, 1, oBlit.Dc(), 1, 0, SRCCOPY));
    EXPECT_EQ(oBack.Picture(), std::vector<std::string>{"RGBY"});

    GdiTestCanvas oStretch(10, 1, '.');
    SetLayout(oStretch.Dc(), k.dwLayout);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    bmi.bmiHeader.biHeight = -1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    const DWORD kadwRow[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFF00u};  // R G B Y as BGRA
    EXPECT_EQ(StretchDIBits(oStretch.Dc(), 1, 0, 8, 1, 0, 0, 4, 1, kadwRow, &bmi, DIB_RGB_COLORS, SRCCOPY), 1);
    // Mirrored, logical 1..9 is device 1..9 again on a 10-wide surface.
    EXPECT_EQ(oStretch.Picture(), std::vector<std::string>{k.pszStretch});
  }
}

// A text run takes the mirrored place of its cell; its glyphs read as
// written (the ink is the left-to-right ink moved, not turned over).
TEST(GdiLayoutTest, TextRunsAreMovedButTheirGlyphsAreNotTurnedOver) {
  LOGFONTW lf{};
  lf.lfHeight = -16;
  std::u16string strFace = u"Liberation Sans";
  strFace.copy(lf.lfFaceName, strFace.size());
  HFONT hfont = CreateFontIndirectW(&lf);
  ASSERT_NE(hfont, nullptr);
  const int kcx = 60;
  GdiTestCanvas oPlain(kcx, 20, 'W');
  GdiTestCanvas oMirrored(kcx, 20, 'W');
  SIZE size{};
  HGDIOBJ ahOld[2] = {};
  int i = 0;
  for (GdiTestCanvas* p : {&oPlain, &oMirrored}) {
    ahOld[i++] = SelectObject(p->Dc(), hfont);
    SetBkMode(p->Dc(), TRANSPARENT);
    SetTextColor(p->Dc(), RGB(0, 0, 0));
  }
  SetLayout(oMirrored.Dc(), LAYOUT_RTL);
  ASSERT_TRUE(GetTextExtentPoint32W(oPlain.Dc(), u"Fq", 2, &size));
  ASSERT_LT(size.cx, kcx);
  EXPECT_TRUE(TextOutW(oPlain.Dc(), 0, 0, u"Fq", 2));
  EXPECT_TRUE(TextOutW(oMirrored.Dc(), 0, 0, u"Fq", 2));
  const std::vector<std::string> kvPlain = oPlain.Picture(), kvMirrored = oMirrored.Picture();
  size_t cInk = 0;
  for (size_t y = 0; y < kvPlain.size(); ++y) {
    // The mirrored run starts where the plain cell's mirror starts.
    EXPECT_EQ(kvMirrored[y], std::string(size_t(kcx - size.cx), 'W') + kvPlain[y].substr(0, size_t(size.cx)))
        << "row " << y;
    for (char ch : kvPlain[y]) cInk += ch != 'W' ? 1 : 0;
  }
  EXPECT_GT(cInk, 20u);
  SelectObject(oPlain.Dc(), ahOld[0]);
  SelectObject(oMirrored.Dc(), ahOld[1]);
  DeleteObject(hfont);
}
