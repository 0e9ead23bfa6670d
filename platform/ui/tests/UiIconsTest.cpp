/*
 * Draws one small, half transparent icon by three routes (DrawIconEx, an image list and an OLE
 * picture) onto a blue bitmap and reads pixels back, so the icon's alpha must decide what shows.
 * The pixel source and the canvas are shared by the three routes, and the live icon count before
 * and after tells whether an icon was leaked. A second test covers who owns the memory block
 * behind a stream, and that failed loads hand out nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "ISequentialStream.h"
#include "PlatformGlobalMemory.h"
#include "PlatformResources.h"
#include "UiImageLists.h"
#include "UiPaint.h"
#include "UiPictures.h"

namespace {

// A 4 x 2 picture: opaque red on the left half, fully transparent on the right.
plat::IconPixels HalfRed() {
  plat::IconPixels o;
  o.cx = 4;
  o.cy = 2;
  // The transparent half carries green under a zero alpha, so a draw that ignored the alpha would
  // show green there instead of the canvas's blue.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) o.vArgb.push_back(x < 2 ? 0xFFFF0000u : 0x0000FF00u);
  return o;
}

struct BlueCanvas {
  BlueCanvas() {
    hdc = CreateCompatibleDC(nullptr);
    std::vector<DWORD> v(64 * 64, 0x000000FFu);  // blue in the surface's order
    hbm = CreateBitmap(64, 64, 1, 32, v.data());
    hOld = SelectObject(hdc, hbm);
  }
  ~BlueCanvas() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
  HDC hdc;
  HBITMAP hbm;
  HGDIOBJ hOld;
};

TEST(UiIconsTest, IconsImageListsAndPicturesDrawBlendedByTheirAlpha) {
  // The count is compared with this starting value and not with zero, so icons held elsewhere in
  // the process do not matter.
  const size_t kcIcons = plat::LiveIconCountForTesting();
  HICON hIcon = plat::CreateIconFromPixels(HalfRed());
  ASSERT_NE(hIcon, nullptr);
  struct Case {
    const char* pszWay;
    int cx;  // drawn width; the height is half of it
  };
  for (const Case& k : {Case{"icon", 8}, Case{"image list", 16}, Case{"picture", 12}}) {
    SCOPED_TRACE(k.pszWay);
    BlueCanvas oCanvas;
    const std::string kstrWay = k.pszWay;
    if (kstrWay == "icon") {
      ASSERT_TRUE(DrawIconEx(oCanvas.hdc, 10, 10, hIcon, k.cx, k.cx / 2, 0, nullptr, DI_NORMAL));
    } else if (kstrWay == "image list") {
      // The list's cell is 16 x 8, so the 4 x 2 icon is stretched to fill it. The case's width of
      // 16 must match this size, as ImageList_Draw takes none.
      HIMAGELIST himl = ImageList_Create(16, 8, ILC_COLOR24 | ILC_MASK, 1, 0);
      EXPECT_EQ(ImageList_AddIcon(himl, hIcon), 0);
      EXPECT_EQ(ImageList_GetImageCount(himl), 1);
      ASSERT_TRUE(ImageList_Draw(himl, 0, oCanvas.hdc, 10, 10, ILD_NORMAL));
      EXPECT_TRUE(ImageList_Destroy(himl));
      EXPECT_FALSE(ImageList_Destroy(himl));
    } else {
      PICTDESC oDesc{};
      oDesc.cbSizeofstruct = sizeof(oDesc);
      oDesc.picType = PICTYPE_ICON;
      oDesc.icon.hicon = hIcon;
      IPicture* pPicture = nullptr;
      // FALSE leaves the icon with the caller: releasing the picture must not destroy it, or the
      // DestroyIcon at the end would fail.
      ASSERT_EQ(OleCreatePictureIndirect(&oDesc, IID_IPicture, FALSE, reinterpret_cast<void**>(&pPicture)), S_OK);
      DWORD dwAttributes = 0;
      pPicture->get_Attributes(&dwAttributes);
      EXPECT_EQ(dwAttributes & PICTURE_TRANSPARENT, PICTURE_TRANSPARENT);
      LONG cxHimetric = 0;
      pPicture->get_Width(&cxHimetric);
      // 4 pixels * 2540 hundredths of a millimetre / 96 = 105.8, rounded to 106.
      EXPECT_EQ(cxHimetric, 106);  // 4 pixels at 96 per inch
      ASSERT_EQ(pPicture->Render(oCanvas.hdc, 10, 10, k.cx, k.cx / 2, 0, 0, 0, 0, nullptr), S_OK);
      pPicture->Release();
    }
    EXPECT_EQ(GetPixel(oCanvas.hdc, 10, 10), RGB(255, 0, 0));
    // The last pixel of the red half, at its bottom right. For width 8 the picture covers x 10..17
    // and y 10..13, and this reads (13, 13); the next column, x 14, is already transparent.
    EXPECT_EQ(GetPixel(oCanvas.hdc, 10 + k.cx / 2 - 1, 10 + k.cx / 2 - 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(oCanvas.hdc, 10 + k.cx / 2, 10), RGB(0, 0, 255));  // transparent half
    EXPECT_EQ(GetPixel(oCanvas.hdc, 10 + k.cx, 10), RGB(0, 0, 255));      // outside
  }
  EXPECT_TRUE(DestroyIcon(hIcon));
  EXPECT_FALSE(DestroyIcon(hIcon));
  EXPECT_EQ(plat::LiveIconCountForTesting(), kcIcons);
}

TEST(UiIconsTest, APictureStreamFreesItsBlockOnlyWhenAskedAndBadBytesGiveNoPicture) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_NE(h, nullptr);
  ISequentialStream* pStream = nullptr;
  // FALSE means that releasing the stream does not free the block, so its size can still be read
  // below and the test frees it itself.
  ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &pStream), S_OK);
  IPicture* pPicture = nullptr;
  EXPECT_EQ(OleLoadPicture(pStream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&pPicture)), E_FAIL);
  EXPECT_EQ(pPicture, nullptr);
  pStream->Release();
  EXPECT_EQ(GlobalSize(h), 16u);  // still the caller's
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(31999), IMAGE_ICON, 0, 0, LR_SHARED), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  // This is an absolute zero, so it also needs pictures made earlier in the process to have been
  // released.
  EXPECT_EQ(plat::LivePictureCountForTesting(), 0u);
}

}  // namespace
