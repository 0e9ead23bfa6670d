// Clip regions: rectangles that blits, DIB stretches and painted paths keep
// to, set in device or logical units, saved with the context's state, and
// recorded with a printer context's paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiDib.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiRegions.h"
#include "GdiTestCanvas.h"

namespace {

bool SameRect(const RECT& krA, const RECT& krB) {
  return krA.left == krB.left && krA.top == krB.top && krA.right == krB.right && krA.bottom == krB.bottom;
}

// Used for the messages of failed checks, since a RECT can't be streamed.
std::string RectText(const RECT& krc) {
  return std::to_string(krc.left) + "," + std::to_string(krc.top) + "," + std::to_string(krc.right) + "," +
         std::to_string(krc.bottom);
}

// A path of the cell of one character (drawn OPAQUE), painted black: it
// covers the whole of a small canvas.
void FillCellPath(HDC hdc) {
  LOGFONTW lf{};
  lf.lfHeight = -40;
  const char16_t kszFace[] = u"Arial";
  // Six units are the five letters and the terminating zero.
  std::copy(kszFace, kszFace + 6, lf.lfFaceName);
  const HFONT hFont = CreateFontIndirectW(&lf);
  const HGDIOBJ hOldFont = SelectObject(hdc, hFont);
  const HBRUSH hBrush = CreateSolidBrush(RGB(0, 0, 0));
  const HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
  SetBkMode(hdc, OPAQUE);
  ASSERT_TRUE(BeginPath(hdc));
  ASSERT_TRUE(TextOutW(hdc, 0, 0, u"W", 1));
  ASSERT_TRUE(EndPath(hdc));
  ASSERT_TRUE(FillPath(hdc));
  // The old brush and font go back before DeleteObject, because an object must not be deleted
  // while a context has it selected.
  SelectObject(hdc, hOldBrush);
  SelectObject(hdc, hOldFont);
  DeleteObject(hBrush);
  DeleteObject(hFont);
}

TEST(GdiRegionsTest, RectangleRegionsAreDeletedWithDeleteObject) {
  // The corners are given the wrong way round on purpose of the check below: 10,20,2,4 must come
  // back ordered as 2,4,10,20.
  const HRGN hrgn = CreateRectRgn(10, 20, 2, 4);
  ASSERT_NE(hrgn, nullptr);
  RECT rc{};
  EXPECT_EQ(SIMPLEREGION, GetRgnBox(hrgn, &rc));
  EXPECT_TRUE(SameRect(rc, RECT{2, 4, 10, 20})) << RectText(rc);
  // Left equals right, so the region is empty; it still has a valid handle, which must be deleted
  // like any other.
  const HRGN hrgnEmpty = CreateRectRgn(5, 5, 5, 9);
  EXPECT_EQ(NULLREGION, GetRgnBox(hrgnEmpty, &rc));
  EXPECT_TRUE(DeleteObject(hrgn));
  EXPECT_TRUE(DeleteObject(hrgnEmpty));
  // A deleted handle must give an error rather than the old box, and a second DeleteObject must
  // fail.
  EXPECT_EQ(RGN_ERROR, GetRgnBox(hrgn, &rc));
  EXPECT_FALSE(DeleteObject(hrgn));  // gone
  EXPECT_EQ(RGN_ERROR, SelectClipRgn(nullptr, nullptr));
}

TEST(GdiRegionsTest, BlitsDibStretchesAndPathsKeepToTheClip) {
  // Each x marks a pixel that may change. They cover columns 2 to 5 and rows 1 to 3, which is the
  // region 2,1,6,4 with its right and bottom edges left out.
  const std::vector<std::string> kvClipped = {
      "WWWWWWWW", "WWxxxxWW", "WWxxxxWW", "WWxxxxWW", "WWWWWWWW", "WWWWWWWW",
  };
  std::vector<DWORD> vRedDib(8 * 6, 0x00FF0000u);
  BITMAPINFO info{};
  // The negative height makes the rows top-down. The pixels are all alike, so the cases test where
  // is drawn, not the order of rows.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -6, 1, 32, 0, 0, 0, 0, 0, 0};
  GdiTestCanvas oRed(8, 6, 'R');
  struct Case {
    const char* pszName;
    char chDrawn;
    std::function<void(HDC)> draw;
  } aCases[] = {
      {"BitBlt", 'R', [&](HDC hdc) { EXPECT_TRUE(BitBlt(hdc, 0, 0, 8, 6, oRed.Dc(), 0, 0, SRCCOPY)); }},
      {"StretchBlt", 'R',
       [&](HDC hdc) { EXPECT_TRUE(StretchBlt(hdc, 0, 0, 8, 6, oRed.Dc(), 0, 0, 4, 3, SRCCOPY)); }},
      {"StretchDIBits", 'R',
       [&](HDC hdc) {
         EXPECT_EQ(
             6, StretchDIBits(hdc, 0, 0, 8, 6, 0, 0, 8, 6, vRedDib.data(), &info, DIB_RGB_COLORS, SRCCOPY));
       }},
      {"StretchDIBits and", '0',
       [&](HDC hdc) {
         // ANDing with zero gives black over the white canvas, so a raster operation that reads
         // the destination is held to the clip as well.
         std::vector<DWORD> vBlack(8 * 6, 0);
         EXPECT_EQ(6,
                   StretchDIBits(hdc, 0, 0, 8, 6, 0, 0, 8, 6, vBlack.data(), &info, DIB_RGB_COLORS, SRCAND));
       }},
      {"FillPath", '0', [](HDC hdc) { FillCellPath(hdc); }},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    GdiTestCanvas oCanvas(8, 6, 'W');
    const HRGN hrgn = CreateRectRgn(2, 1, 6, 4);
    EXPECT_EQ(SIMPLEREGION, SelectClipRgn(oCanvas.Dc(), hrgn));
    EXPECT_TRUE(DeleteObject(hrgn));  // the context keeps its own copy
    krCase.draw(oCanvas.Dc());
    std::vector<std::string> vExpected = kvClipped;
    for (std::string& rs : vExpected)
      for (char& rch : rs)
        if (rch == 'x') rch = krCase.chDrawn;
    EXPECT_EQ(vExpected, oCanvas.Picture());
    // Without a clip the whole canvas is drawn.
    EXPECT_EQ(SIMPLEREGION, SelectClipRgn(oCanvas.Dc(), nullptr));
    // Draws again on the same canvas: the pixels kept out before must now change, which shows that
    // the null region really removed the clip.
    krCase.draw(oCanvas.Dc());
    EXPECT_EQ(std::vector<std::string>(6, std::string(8, krCase.chDrawn)), oCanvas.Picture());
  }
}

TEST(GdiRegionsTest, IntersectClipRectIsLogicalAndSavedWithTheState) {
  GdiTestCanvas oCanvas(20, 20, 'W');
  const HDC hdc = oCanvas.Dc();
  RECT rc{};
  EXPECT_EQ(SIMPLEREGION, GetClipBox(hdc, &rc));
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, 20, 20})) << RectText(rc);
  SetViewportOrgEx(hdc, 5, 5, nullptr);
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(hdc, 0, 0, 10, 10));  // device 5,5 to 15,15
  EXPECT_EQ(SIMPLEREGION, GetClipBox(hdc, &rc));
  // GetClipBox answers in logical units: the device box 5,5 to 15,15 less the origin of 5 is 0,0
  // to 10,10.
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, 10, 10})) << RectText(rc);
  const int kiSaved = SaveDC(hdc);
  ASSERT_NE(0, kiSaved);
  // An intersection can only shrink the clip. The box 0,0,10,10 cut with -100,-100,3,20 leaves
  // 0,0,3,10.
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(hdc, -100, -100, 3, 20));
  GetClipBox(hdc, &rc);
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, 3, 10})) << RectText(rc);
  // Nothing is left in common, and the empty clip stays in force as a clip: it doesn't turn back
  // into "no clip".
  EXPECT_EQ(NULLREGION, IntersectClipRect(hdc, 50, 50, 60, 60));
  EXPECT_EQ(NULLREGION, GetClipBox(hdc, &rc));
  // Restoring brings back the clip as it was at SaveDC, undoing both later intersections.
  ASSERT_TRUE(RestoreDC(hdc, kiSaved));
  GetClipBox(hdc, &rc);
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, 10, 10})) << RectText(rc);
  // The clip is in device pixels: the viewport origin moves drawing, not it.
  SetViewportOrgEx(hdc, 0, 0, nullptr);
  GdiTestCanvas oRed(20, 20, 'R');
  BitBlt(hdc, 0, 0, 20, 20, oRed.Dc(), 0, 0, SRCCOPY);
  const std::vector<std::string> kvPicture = oCanvas.Picture();
  // With the origin back at 0 the clip still covers device pixels 5 to 14; 15 is the excluded
  // edge.
  EXPECT_EQ('W', kvPicture[4][4]);
  EXPECT_EQ('R', kvPicture[5][5]);
  EXPECT_EQ('R', kvPicture[14][14]);
  EXPECT_EQ('W', kvPicture[15][15]);
  EXPECT_EQ(SIMPLEREGION, SelectClipRgn(hdc, nullptr));
  GetClipBox(hdc, &rc);
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, 20, 20})) << RectText(rc);
  EXPECT_EQ(RGN_ERROR, GetClipBox(hdc, nullptr));
}

TEST(GdiRegionsTest, PrinterContextsRecordTheClipOfTheirPaths) {
  const HDC hdc = CreateDCW(nullptr, u"Clip Printer", nullptr, nullptr);
  ASSERT_NE(hdc, nullptr);
  RECT rc{};
  GetClipBox(hdc, &rc);
  // Before a clip is set, the box is the whole printable area.
  EXPECT_TRUE(SameRect(rc, RECT{0, 0, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)}))
      << RectText(rc);
  FillCellPath(hdc);
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(hdc, 10, 20, 300, 400));
  FillCellPath(hdc);
  const std::vector<GdiPathRecord> kvRecords = plat::GetPathRecordsForTesting(hdc);
  ASSERT_EQ(2u, kvRecords.size());
  // Each record holds the clip as it was when its path was painted, so the clip set afterwards
  // doesn't reach back to the first one.
  EXPECT_FALSE(kvRecords[0].fClip);
  EXPECT_TRUE(kvRecords[1].fClip);
  EXPECT_TRUE(SameRect(kvRecords[1].rcClip, RECT{10, 20, 300, 400})) << RectText(kvRecords[1].rcClip);
  EXPECT_TRUE(DeleteDC(hdc));
}

}  // namespace
