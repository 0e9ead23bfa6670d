/*
 * Checks the handle rules of bitmaps and memory contexts: who may hold a bitmap, when it can be
 * deleted, and which last error a refused call leaves behind. The tests share no fixture, so each
 * one creates its own contexts and bitmaps and releases them itself. Where an error code matters,
 * a test clears the last error, makes the failing call and reads the code straight afterwards,
 * because a later call could overwrite it. Pixel checks write through the memory of a DIB section
 * and read back through a context that has it selected, which ties the memory layout to the
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Gdi.h"
#include "GdiSurface.h"

namespace {

// Starts from a zeroed structure, so after a failed query the caller compares against zeros rather
// than stack garbage. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value.
BITMAP BitmapOf(HGDIOBJ h) {
  BITMAP bm{};
  EXPECT_EQ(GetObjectW(h, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
  return bm;
}

// Has to follow the failing call directly. Callers set the last error to 0 first, so a code left
// over from an earlier call cannot satisfy the check.
void ExpectError(DWORD dwError) { EXPECT_EQ(GetLastError(), dwError); }

TEST(GdiObjectsTest, MemoryContextStartsWithTheOneByOneStockBitmap) {
  const HDC hdc = CreateCompatibleDC(nullptr);
  ASSERT_NE(hdc, nullptr);
  const HBITMAP hbm = CreateCompatibleBitmap(hdc, 3, 2);
  ASSERT_NE(hbm, nullptr);
  // SelectObject answers the object it replaces, which for a new context is the stock bitmap. The
  // handle is kept because it is the only way in this test to deselect hbm later.
  const HGDIOBJ hStock = SelectObject(hdc, hbm);
  ASSERT_NE(hStock, nullptr);
  const BITMAP bmStock = BitmapOf(hStock);
  EXPECT_EQ(bmStock.bmWidth, 1);
  EXPECT_EQ(bmStock.bmHeight, 1);
  // Selecting the same bitmap again answers it as the one before.
  EXPECT_EQ(SelectObject(hdc, hbm), hbm);
  // Besides checking the answer, this frees hbm from the first context. Without it the selection
  // into hdcOther below would be refused, as a bitmap can sit in one context at a time.
  EXPECT_EQ(SelectObject(hdc, hStock), hbm);
  // The stock bitmap survives a delete and serves every context.
  EXPECT_TRUE(DeleteObject(hStock));
  const HDC hdcOther = CreateCompatibleDC(hdc);
  ASSERT_NE(hdcOther, nullptr);
  // Getting the same hStock back from a second context shows that the stock bitmap is shared and
  // still valid after the delete above.
  EXPECT_EQ(SelectObject(hdcOther, hbm), hStock);
  EXPECT_EQ(SelectObject(hdcOther, hStock), hbm);
  EXPECT_TRUE(DeleteDC(hdcOther));
  EXPECT_TRUE(DeleteDC(hdc));
  EXPECT_TRUE(DeleteObject(hbm));
}

TEST(GdiObjectsTest, SelectedBitmapIsBoundToOneContextUntilDeselected) {
  const HDC hdcFirst = CreateCompatibleDC(nullptr);
  const HDC hdcSecond = CreateCompatibleDC(nullptr);
  const HBITMAP hbm = CreateCompatibleBitmap(hdcFirst, 4, 4);
  ASSERT_NE(SelectObject(hdcFirst, hbm), nullptr);

  SetLastError(0);
  EXPECT_EQ(SelectObject(hdcSecond, hbm), nullptr);
  ExpectError(ERROR_INVALID_PARAMETER);
  // Deletion is refused while a context holds the bitmap, and the refusal must leave it intact,
  // hence the size query that follows.
  EXPECT_FALSE(DeleteObject(hbm));
  EXPECT_EQ(BitmapOf(hbm).bmWidth, 4);  // still alive

  // Deleting the context lets the bitmap go.
  EXPECT_TRUE(DeleteDC(hdcFirst));
  EXPECT_NE(SelectObject(hdcSecond, hbm), nullptr);
  // hbm is still selected here. Deleting the context releases it, so the DeleteObject after this
  // succeeds without an explicit deselect.
  EXPECT_TRUE(DeleteDC(hdcSecond));
  EXPECT_TRUE(DeleteObject(hbm));
}

TEST(GdiObjectsTest, StaleAndWrongKindHandlesFailWithInvalidHandle) {
  const HDC hdc = CreateCompatibleDC(nullptr);
  const HBITMAP hbm = CreateCompatibleBitmap(hdc, 2, 2);
  ASSERT_TRUE(DeleteObject(hbm));
  ASSERT_TRUE(DeleteDC(hdc));
  // Created after the two deletions on purpose: if a new context were given the old handle value,
  // the calls on the gone handle would succeed and the table below would catch it.
  const HDC hdcLive = CreateCompatibleDC(nullptr);
  BITMAP bm{};

  struct Call {
    const char* pszName;
    bool (*pfnFails)(HDC hdcGone, HBITMAP hbmGone, HDC hdcLive, BITMAP& rbm);
  };
  // The lambdas capture nothing, so they convert to plain function pointers. Each one turns its
  // call's own failure value (false, 0, null, CLR_INVALID or GDI_ERROR style answers) into true,
  // which lets one loop check calls with different return types.
  const Call kaCalls[] = {
      {"DeleteDC", [](HDC hdcGone, HBITMAP, HDC, BITMAP&) { return !DeleteDC(hdcGone); }},
      {"DeleteObject", [](HDC, HBITMAP hbmGone, HDC, BITMAP&) { return !DeleteObject(hbmGone); }},
      {"GetObjectW", [](HDC, HBITMAP hbmGone, HDC, BITMAP& rbm) { return GetObjectW(hbmGone, sizeof(rbm), &rbm) == 0; }},
      {"GetObjectW of a context",
       [](HDC, HBITMAP, HDC hdcLive, BITMAP& rbm) { return GetObjectW(hdcLive, sizeof(rbm), &rbm) == 0; }},
      {"SelectObject of a gone bitmap",
       [](HDC, HBITMAP hbmGone, HDC hdcLive, BITMAP&) { return SelectObject(hdcLive, hbmGone) == nullptr; }},
      {"SelectObject of a context",
       [](HDC, HBITMAP, HDC hdcLive, BITMAP&) { return SelectObject(hdcLive, hdcLive) == nullptr; }},
      {"SelectObject into a gone context",
       [](HDC hdcGone, HBITMAP, HDC, BITMAP&) { return SelectObject(hdcGone, nullptr) == nullptr; }},
      {"CreateCompatibleDC", [](HDC hdcGone, HBITMAP, HDC, BITMAP&) { return CreateCompatibleDC(hdcGone) == nullptr; }},
      {"CreateCompatibleBitmap",
       [](HDC hdcGone, HBITMAP, HDC, BITMAP&) { return CreateCompatibleBitmap(hdcGone, 2, 2) == nullptr; }},
      {"GetPixel", [](HDC hdcGone, HBITMAP, HDC, BITMAP&) { return GetPixel(hdcGone, 0, 0) == CLR_INVALID; }},
  };
  for (const Call& kr : kaCalls) {
    SCOPED_TRACE(kr.pszName);
    SetLastError(0);
    EXPECT_TRUE(kr.pfnFails(hdc, hbm, hdcLive, bm));
    ExpectError(ERROR_INVALID_HANDLE);
  }
  EXPECT_TRUE(DeleteDC(hdcLive));
}

TEST(GdiObjectsTest, CompatibleBitmapSizes) {
  const HDC hdc = CreateCompatibleDC(nullptr);
  struct SizeCase {
    int cx, cy;
    LONG lWidth, lHeight;  // 0: refused
    DWORD dwError;
  };
  // A width of 0 in the expectation marks a refusal. The last case would take only 160,000 bytes
  // at 4 bytes a pixel (40000 x 1), yet it must be refused as out of memory, while negative
  // extents are reported as bad parameters.
  const SizeCase kaCases[] = {
      {3, 2, 3, 2, 0},
      {0, 5, 1, 1, 0},  // a zero extent gives the stock bitmap
      {5, 0, 1, 1, 0},
      {-1, 2, 0, 0, ERROR_INVALID_PARAMETER},
      {2, -1, 0, 0, ERROR_INVALID_PARAMETER},
      {40000, 1, 0, 0, ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const SizeCase& kr : kaCases) {
    SCOPED_TRACE(testing::Message() << kr.cx << " x " << kr.cy);
    SetLastError(0);
    const HBITMAP hbm = CreateCompatibleBitmap(hdc, kr.cx, kr.cy);
    if (kr.lWidth == 0) {
      EXPECT_EQ(hbm, nullptr);
      ExpectError(kr.dwError);
      continue;
    }
    ASSERT_NE(hbm, nullptr);
    const BITMAP bm = BitmapOf(hbm);
    EXPECT_EQ(bm.bmWidth, kr.lWidth);
    EXPECT_EQ(bm.bmHeight, kr.lHeight);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmPlanes, 1);
    // Rows are 4 bytes a pixel without padding: 3 pixels give 12 bytes. The bits pointer is null
    // because a compatible bitmap does not expose its memory, unlike a DIB section.
    EXPECT_EQ(bm.bmWidthBytes, kr.lWidth * 4);
    EXPECT_EQ(bm.bmBits, nullptr);
    // For the zero extents this is a delete of the stock bitmap, which also has to report success.
    EXPECT_TRUE(DeleteObject(hbm));
  }
  DeleteDC(hdc);
}

TEST(GdiObjectsTest, GetObjectAnswersTheSizeOrRefusesAShortBuffer) {
  const HDC hdc = CreateCompatibleDC(nullptr);
  const HBITMAP hbm = CreateCompatibleBitmap(hdc, 2, 2);
  // With no buffer the call only answers how many bytes it would write.
  EXPECT_EQ(GetObjectW(hbm, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  BYTE ab[sizeof(BITMAP)];
  // The fill pattern shows whether a refused call wrote anything: the first byte must still be
  // 0xAB afterwards.
  std::memset(ab, 0xAB, sizeof(ab));
  SetLastError(0);
  EXPECT_EQ(GetObjectW(hbm, sizeof(BITMAP) - 1, ab), 0);
  ExpectError(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ab[0], 0xAB);
  DeleteObject(hbm);
  DeleteDC(hdc);
}

// Builds a valid uncompressed 32-bit header by default, so a test changes just the field it is
// about. The sign of lHeight sets the row order: negative is top-down, positive bottom-up.
BITMAPINFO DibInfo(LONG lWidth, LONG lHeight, WORD wBits = 32, DWORD dwCompression = BI_RGB) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = lWidth;
  bmi.bmiHeader.biHeight = lHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = wBits;
  bmi.bmiHeader.biCompression = dwCompression;
  return bmi;
}

TEST(GdiObjectsTest, DibSectionRowsRunTopDownOrBottomUpAsTheHeightSays) {
  for (LONG lHeight : {-3, 3}) {
    SCOPED_TRACE(lHeight);
    const BITMAPINFO bmi = DibInfo(2, lHeight);
    void* pvBits = nullptr;
    const HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    ASSERT_NE(hbm, nullptr);
    ASSERT_NE(pvBits, nullptr);
    const BITMAP bm = BitmapOf(hbm);
    EXPECT_EQ(bm.bmWidth, 2);
    // The height is answered as 3 for both signs; the row order is not visible in the BITMAP.
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 8);
    EXPECT_EQ(bm.bmBits, pvBits);
    // The first row in memory: blue, green, red, unused.
    BYTE* pb = static_cast<BYTE*>(pvBits);
    pb[0] = 0x30;
    pb[1] = 0x20;
    pb[2] = 0x10;
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hdc, hbm);
    // The bytes 30 20 10 read as blue, green, red, hence RGB(0x10, 0x20, 0x30). The first row in
    // memory is y = 0 when the height is -3 and y = 2 when it is 3.
    EXPECT_EQ(GetPixel(hdc, 0, lHeight < 0 ? 0 : 2), RGB(0x10, 0x20, 0x30));
    // The opposite row was not written, so it must still be the zeroed memory of a new section.
    EXPECT_EQ(GetPixel(hdc, 0, lHeight < 0 ? 2 : 0), RGB(0, 0, 0));
    // x = 2 is one past the last column of a bitmap 2 wide, and y = -1 is one above the first row.
    EXPECT_EQ(GetPixel(hdc, 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdc, 0, -1), CLR_INVALID);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
}

TEST(GdiObjectsTest, DibSectionRefusesWhatItCannotHold) {
  struct Refusal {
    const char* pszName;
    BITMAPINFO bmi;
    UINT uUsage;
    HANDLE hSection;
  };
  BITMAPINFO bmiShortHeader = DibInfo(2, 2);
  bmiShortHeader.bmiHeader.biSize = 12;
  BITMAPINFO bmiTwoPlanes = DibInfo(2, 2);
  bmiTwoPlanes.bmiHeader.biPlanes = 2;
  // Each entry departs from the accepted 2 x 2, 32-bit form in a single respect, so a section
  // created by mistake points at the one check that failed to refuse it.
  const Refusal kaRefusals[] = {
      {"24 bits a pixel", DibInfo(2, 2, 24), DIB_RGB_COLORS, nullptr},
      {"8 bits a pixel", DibInfo(2, 2, 8), DIB_RGB_COLORS, nullptr},
      {"bit fields", DibInfo(2, 2, 32, 3), DIB_RGB_COLORS, nullptr},
      {"no width", DibInfo(0, 2), DIB_RGB_COLORS, nullptr},
      {"negative width", DibInfo(-2, 2), DIB_RGB_COLORS, nullptr},
      {"no height", DibInfo(2, 0), DIB_RGB_COLORS, nullptr},
      {"short header", bmiShortHeader, DIB_RGB_COLORS, nullptr},
      {"two planes", bmiTwoPlanes, DIB_RGB_COLORS, nullptr},
      {"unknown usage", DibInfo(2, 2), 7, nullptr},
      {"section object", DibInfo(2, 2), DIB_RGB_COLORS, reinterpret_cast<HANDLE>(0x40)},
  };
  for (const Refusal& kr : kaRefusals) {
    SCOPED_TRACE(kr.pszName);
    // A non-null start value proves that the refused call itself cleared the pointer.
    void* pvBits = reinterpret_cast<void*>(0x1);
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &kr.bmi, kr.uUsage, &pvBits, kr.hSection, 0), nullptr);
    ExpectError(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(pvBits, nullptr);
  }
  SetLastError(0);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  ExpectError(ERROR_INVALID_PARAMETER);
  // The header is well formed, so the failure must be reported as lack of memory and not as a bad
  // parameter.
  const BITMAPINFO bmiHuge = DibInfo(40000, -2);
  SetLastError(0);
  EXPECT_EQ(CreateDIBSection(nullptr, &bmiHuge, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  ExpectError(ERROR_NOT_ENOUGH_MEMORY);
}

TEST(GdiObjectsTest, SurfaceContextTakesNoBitmap) {
  const HDC hdcSurface = CreateSurfaceDC(GdiSurface::Create(2, 2, false));
  ASSERT_NE(hdcSurface, nullptr);
  const HBITMAP hbm = CreateCompatibleBitmap(hdcSurface, 2, 2);
  ASSERT_NE(hbm, nullptr);
  SetLastError(0);
  EXPECT_EQ(SelectObject(hdcSurface, hbm), nullptr);
  ExpectError(ERROR_INVALID_PARAMETER);
  // The refused selection must not have bound the bitmap, otherwise this delete would fail.
  EXPECT_TRUE(DeleteObject(hbm));
  EXPECT_TRUE(DeleteDC(hdcSurface));
  SetLastError(0);
  EXPECT_EQ(CreateSurfaceDC(nullptr), nullptr);
  ExpectError(ERROR_INVALID_PARAMETER);
}

}  // namespace
