/*
 * Checks that image controls find their pictures in a resource library, decode them and draw them
 * at natural size, stretched, scaled or in a mirrored layout. PictureFolder writes a 4 x 4 PNG
 * with a different colour in each corner and a library that holds it under several types and
 * names; a test loads from there, draws onto a GreyCanvas and reads pixels back. The corner
 * colours tell which part of the picture landed where, and grey shows what was left untouched. The
 * last two tests also change state of the whole process, the platform version and the text
 * language, and set it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Gdi.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "PlatformGlobalMemory.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "PlatformVersion.h"
#include "OrdanUtilities.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "UIImageControl.h"
#include "UIScaledImageControl.h"
#include "UIServices.h"
#include "UiPictures.h"
#include "UiWindows.h"
#include "UiPaint.h"
#include "ScratchFolder.h"

namespace imagecontroltest {

constexpr COLORREF kcrRed = RGB(255, 0, 0), kcrGreen = RGB(0, 255, 0), kcrBlue = RGB(0, 0, 255),
                   kcrYellow = RGB(255, 255, 0), kcrGrey = RGB(128, 128, 128);

// Three bytes become four characters of 6 bits each, and '=' stands for what a short last group
// lacks. "Hi" (48 69) is filled up to 0x486900, whose groups 18, 6 and 36 give "SGk=". Empty input
// gives an empty string.
std::string Base64(const std::string& krBytes) {
  static const char kszAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string str;
  for (size_t i = 0; i < krBytes.size(); i += 3) {
    // Without the cast a byte such as 0x89, the first of a PNG, could be negative as a char and
    // its sign bits would spoil the other groups.
    const unsigned kuA = static_cast<unsigned char>(krBytes[i]);
    const unsigned kuB = i + 1 < krBytes.size() ? static_cast<unsigned char>(krBytes[i + 1]) : 0u;
    const unsigned kuC = i + 2 < krBytes.size() ? static_cast<unsigned char>(krBytes[i + 2]) : 0u;
    const unsigned kuAll = kuA << 16 | kuB << 8 | kuC;
    str += kszAlphabet[kuAll >> 18 & 63];
    str += kszAlphabet[kuAll >> 12 & 63];
    str += i + 1 < krBytes.size() ? kszAlphabet[kuAll >> 6 & 63] : '=';
    str += i + 2 < krBytes.size() ? kszAlphabet[kuAll & 63] : '=';
  }
  return str;
}

// Binary mode keeps line-end bytes as they are. A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder with a 4 x 4 PNG of four 2 x 2 quadrants (red, green / blue,
// yellow) and a resource library holding it under several names and types.
class PictureFolder {
 public:
  PictureFolder() : m_oFolder("uiimage"), m_strFolder(m_oFolder.Path()) {
    auto apSurface = GdiSurface::Create(4, 4, false);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const COLORREF kcr = y < 2 ? (x < 2 ? kcrRed : kcrGreen) : (x < 2 ? kcrBlue : kcrYellow);
        // Four bytes a pixel in the order blue, green, red, alpha, and 16 bytes a row: pixel (2,
        // 1) starts at byte (1 * 4 + 2) * 4 = 24 and is green.
        BYTE* pb = apSurface->Bits() + (y * 4 + x) * 4;
        pb[0] = GetBValue(kcr);
        pb[1] = GetGValue(kcr);
        pb[2] = GetRValue(kcr);
        pb[3] = 0xFF;
      }
    apSurface->WritePng((m_strFolder + "/quadrants.png").c_str());
    m_strPng = ReadAll(m_strFolder + "/quadrants.png");
    const std::string kstr64 = Base64(m_strPng);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before LoadLibraryW opens it. The same PNG stands under every type, so the type chooses
    // where to look and not how to decode.
    std::ofstream(m_strFolder + "/pictures.dll", std::ios::binary)
        << "ORDAN-RESOURCES\t1\n"
        << "R\tGIFS\tBLACK100.GIF\t" << kstr64 << "\n"
        << "R\tGIFS\tcolours/INNER.GIF\t" << kstr64 << "\n"
        << "R\tGIFS\t#501\t" << kstr64 << "\n"
        << "R\tJPEGS\t#502\t" << kstr64 << "\n"
        << "R\tBINARY\t#503\t" << kstr64 << "\n";
    m_hModule = LoadLibraryW(plat::ToWindowsPath(m_strFolder + "/pictures.dll").c_str());
  }
  ~PictureFolder() {
    // Runs before the members are destroyed, so the library is released while m_oFolder still
    // exists.
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
  }
  HINSTANCE module() const { return reinterpret_cast<HINSTANCE>(m_hModule); }
  const std::string& folder() const { return m_strFolder; }
  const std::string& png() const { return m_strPng; }

 private:
  // Has to stay the first member: members are initialised in the order of declaration, and
  // m_strFolder takes its path from this one.
  ordantest::ScratchFolder m_oFolder;
  std::string m_strFolder;
  std::string m_strPng;
  HMODULE m_hModule = nullptr;
};

// A memory context on a grey 40 x 40 bitmap.
struct GreyCanvas {
  GreyCanvas() {
    hdc = CreateCompatibleDC(nullptr);
    hbm = CreateBitmap(40, 40, 1, 32, nullptr);
    // The former bitmap is kept so that the destructor can select it back; the new one can't be
    // deleted while the context holds it.
    hOld = SelectObject(hdc, hbm);
    const RECT krc{0, 0, 40, 40};
    HBRUSH hbr = CreateSolidBrush(kcrGrey);
    FillRect(hdc, &krc, hbr);
    DeleteObject(hbr);
  }
  ~GreyCanvas() {
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
  HDC hdc;
  HBITMAP hbm;
  HGDIOBJ hOld;
};

// Uses the system's STATIC class, so no class has to be registered.
HWND MakeImageParent() {
  return CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
}

// The window property has three states: null while no load has been tried, -1 after a load that
// found nothing, and otherwise the picture.
bool HoldsPicture(HWND hwnd) {
  void* p = GetPropW(hwnd, u"pIpic");
  return p != nullptr && p != reinterpret_cast<void*>(-1);
}

TEST(UIImageControlTest, PicturesComeFromTheirResourceTypesAndNamesLoseTheirFolderPart) {
  PictureFolder oFolder;
  ASSERT_NE(oFolder.module(), nullptr);
  UIServices oServices;
  HWND hParent = MakeImageParent();
  struct Case {
    int iType;
    LPCWSTR pszName;
    bool fPicture;
    void* pProperty;  // what "pIpic" holds when no picture is set
  } const kCases[] = {
      {103, u"BLACK100.GIF", true, nullptr},
      {103, u"pictures/BLACK100.GIF", true, nullptr},
      {103, u"x/colours/INNER.GIF", true, nullptr},  // only up to the first "/" goes
      {103, u"x/y/BLACK100.GIF", false, reinterpret_cast<void*>(-1)},
      {103, MAKEINTRESOURCEW(501), true, nullptr},
      {105, MAKEINTRESOURCEW(501), true, nullptr},  // any other type: "GIFS"
      {104, MAKEINTRESOURCEW(502), true, nullptr},
      {103, MAKEINTRESOURCEW(502), false, reinterpret_cast<void*>(-1)},
      {100, MAKEINTRESOURCEW(503), true, nullptr},
      {102, MAKEINTRESOURCEW(503), true, nullptr},
      {103, MAKEINTRESOURCEW(999), false, reinterpret_cast<void*>(-1)},
      {50, MAKEINTRESOURCEW(501), false, nullptr},  // 99 and below: nothing happens
      {103, nullptr, false, nullptr},
  };
  int iId = 700;
  for (const Case& k : kCases) {
    SCOPED_TRACE(iId);
    // A new control with its own id for each case, so the property of one case can't pass for the
    // result of the next.
    UIImageControl oImage(hParent, iId++, oServices, nullptr, POINT{0, 0}, SIZE{10, 10}, true, false, false);
    ASSERT_NE(oImage.getHwnd(), nullptr);
    oImage.setImage(oFolder.module(), static_cast<ImageType>(k.iType), k.pszName);
    EXPECT_EQ(oImage.hasPicture(), k.fPicture);
    EXPECT_EQ(HoldsPicture(oImage.getHwnd()), k.fPicture);
    if (!k.fPicture) {
      // Tells a call that did nothing, null, from a search that failed, -1. "x/y/BLACK100.GIF"
      // loses "x/" and is looked up as "y/BLACK100.GIF", which the library lacks; number 502
      // exists, but as a JPEGS resource and not under GIFS.
      EXPECT_EQ(GetPropW(oImage.getHwnd(), u"pIpic"), k.pProperty);
      // Painting a control without a picture draws nothing.
      GreyCanvas oCanvas;
      oImage.draw(oImage.getHwnd(), oCanvas.hdc);
      EXPECT_EQ(GetPixel(oCanvas.hdc, 1, 1), kcrGrey);
    }
  }
  DestroyWindow(hParent);
}

TEST(UIImageControlTest, APictureDrawsAtItsSizeOrStretchedAndASecondOneReleasesTheFirst) {
  PictureFolder oFolder;
  UIServices oServices;
  HWND hParent = MakeImageParent();
  // Counts are compared with this start value, so pictures alive before the test don't matter.
  const size_t kcBefore = plat::LivePictureCountForTesting();
  {
    UIImageControl oNatural(hParent, 720, oServices, nullptr, POINT{0, 0}, SIZE{8, 8}, true, false, false);
    oNatural.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
    EXPECT_EQ(plat::LivePictureCountForTesting(), kcBefore + 1);
    oNatural.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
    EXPECT_EQ(plat::LivePictureCountForTesting(), kcBefore + 1) << "the first picture is released";
    GreyCanvas oCanvas;
    oNatural.draw(oNatural.getHwnd(), oCanvas.hdc);
    EXPECT_EQ(GetPixel(oCanvas.hdc, 0, 0), kcrRed);
    EXPECT_EQ(GetPixel(oCanvas.hdc, 3, 3), kcrYellow);
    EXPECT_EQ(GetPixel(oCanvas.hdc, 4, 4), kcrGrey) << "natural size: 4 by 4";

    UIImageControl oStretched(hParent, 721, oServices, nullptr, POINT{0, 0}, SIZE{8, 8}, true, true, false);
    oStretched.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
    // The control was given 8 x 8 dialog units, so its pixel size is asked for. At 8 pixels or
    // more the 4 x 4 picture really is enlarged.
    const SIZE ksize = oStretched.getDimensionInPixels();
    ASSERT_GE(ksize.cx, 8);
    GreyCanvas oStretchCanvas;
    oStretched.draw(oStretched.getHwnd(), oStretchCanvas.hdc);
    EXPECT_EQ(GetPixel(oStretchCanvas.hdc, ksize.cx - 1, ksize.cy - 1), kcrYellow);
    // The last column of the left half is still pure red, so the halves meet in the middle without
    // blending.
    EXPECT_EQ(GetPixel(oStretchCanvas.hdc, ksize.cx / 2 - 1, 0), kcrRed);
    EXPECT_EQ(GetPixel(oStretchCanvas.hdc, ksize.cx, ksize.cy), kcrGrey);

    // A missing resource afterwards clears the shown picture.
    oStretched.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(999));
    EXPECT_FALSE(oStretched.hasPicture());
    // The one still alive belongs to oNatural; the failed load released the other.
    EXPECT_EQ(plat::LivePictureCountForTesting(), kcBefore + 1);
  }
  EXPECT_EQ(plat::LivePictureCountForTesting(), kcBefore) << "the controls release their pictures";
  DestroyWindow(hParent);
}

TEST(UIImageControlTest, TheProductFolderAndPictureFilesAndNullContexts) {
  PictureFolder oFolder;
  UIServices oServices;
  HWND hParent = MakeImageParent();
  UIImageControl oImage(hParent, 730, oServices, nullptr, POINT{0, 0}, SIZE{8, 8}, true, false, false);
  oImage.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
  // A product without a folder changes nothing.
  ProductData oNoProduct(nullptr, CXString(), ProductData::MT_NONE, CXString());
  oImage.setImage(oNoProduct, IMAGE_TYPE_GIF, CXString(u"quadrants.png"));
  // Unlike a resource that isn't found, which clears the picture, this call leaves the earlier one
  // in place.
  EXPECT_TRUE(oImage.hasPicture());

  UIImageUtility oUtility;
  const CXString kcsPng(plat::ToWindowsPath(oFolder.folder() + "/quadrants.png").c_str());
  HGLOBAL hGlobal = oUtility.XLoadPictureFromFile(kcsPng);
  ASSERT_NE(hGlobal, nullptr);
  EXPECT_EQ(GlobalSize(hGlobal), oFolder.png().size()) << "the whole file";
  IPicture* pPicture = oUtility.XLoadPicture(hGlobal, true);
  ASSERT_NE(pPicture, nullptr);
  EXPECT_FALSE(oUtility.XDrawPicture(nullptr, 0, 0, pPicture, true));
  GreyCanvas oCanvas;
  EXPECT_FALSE(oUtility.XDrawPicture(oCanvas.hdc, 0, 0, nullptr, true));
  // -1 is what the control stores after a failed load, so drawing has to refuse it like null and
  // not call through it.
  EXPECT_FALSE(oUtility.XDrawPicture(oCanvas.hdc, 0, 0, reinterpret_cast<IPicture*>(-1), true));
  // 8 x 8 pixels from (2, 2) end at (9, 9), which are the two corners checked next.
  EXPECT_TRUE(oUtility.XDrawPicture(oCanvas.hdc, 2, 2, 8, 8, pPicture, true));
  EXPECT_EQ(GetPixel(oCanvas.hdc, 2, 2), kcrRed);
  EXPECT_EQ(GetPixel(oCanvas.hdc, 9, 9), kcrYellow);
  EXPECT_EQ(GetPixel(oCanvas.hdc, 1, 1), kcrGrey);
  // Gives back the reference that XLoadPicture handed to the caller.
  pPicture->Release();
  const CXString kcsMissing(plat::ToWindowsPath(oFolder.folder() + "/none.png").c_str());
  EXPECT_EQ(oUtility.XLoadPictureFromFile(kcsMissing), nullptr);
  // Null in gives null out, so the result of a failed file load can be passed on unchecked.
  EXPECT_EQ(oUtility.XLoadPicture(nullptr, true), nullptr);
  DestroyWindow(hParent);
}

TEST(UIImageControlTest, TheScaledPageShrinksToALightBlueSheetOrShowsThePartOfTheEnlargedPicture) {
  PictureFolder oFolder;
  UIServices oServices;
  HWND hParent = MakeImageParent();
  UIScaledImageControl oPage(hParent, 740, oServices, nullptr, POINT{0, 0}, SIZE{40, 40}, true, false);
  EXPECT_FLOAT_EQ(oPage.m_fScale, 1.0f);
  EXPECT_EQ(oPage.m_iImageLeft, oPage.m_iInitialLeft);
  oPage.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
  ASSERT_TRUE(oPage.hasPicture());
  // The image rectangle: 8 by 8 pixels at (4, 4).
  oPage.m_iImageLeft = 4;
  oPage.m_iImageTop = 4;
  oPage.m_iImageWidth = 8;
  oPage.m_iImageHeight = 8;
  struct Probe {
    int x, y;
    COLORREF cr;
  };
  const COLORREF kcrEdge = RGB(94, 150, 214), kcrInside = RGB(188, 227, 254);
  struct Case {
    float fScale;
    // Counts a 3 x 3 grid row by row: 0 is the top left, 2 the top right, 4 the centre and 8 the
    // bottom right.
    int iAnchor;
    std::vector<Probe> vProbes;
  } const kCases[] = {
      {1.0f, 0, {{4, 4, kcrRed}, {11, 4, kcrGreen}, {4, 11, kcrBlue}, {11, 11, kcrYellow}, {3, 3, kcrGrey}, {12, 12, kcrGrey}}},
      // Half size, centred: a 4 by 4 sheet at (6, 6), its edge one pixel.
      {0.5f, 4, {{6, 6, kcrEdge}, {9, 9, kcrEdge}, {7, 7, kcrInside}, {8, 8, kcrInside}, {5, 5, kcrGrey}, {10, 10, kcrGrey}}},
      {0.5f, 8, {{8, 8, kcrEdge}, {11, 11, kcrEdge}, {9, 9, kcrInside}, {7, 7, kcrGrey}}},
      {0.5f, 0, {{4, 4, kcrEdge}, {5, 5, kcrInside}, {8, 8, kcrGrey}}},
      // Twice the size: the anchor's quarter of the 16 by 16 picture.
      {2.0f, 0, {{4, 4, kcrRed}, {11, 11, kcrRed}, {12, 12, kcrGrey}}},
      {2.0f, 8, {{4, 4, kcrYellow}, {11, 11, kcrYellow}}},
      {2.0f, 2, {{4, 4, kcrGreen}, {11, 11, kcrGreen}}},
      {2.0f, 4, {{4, 4, kcrRed}, {11, 4, kcrGreen}, {4, 11, kcrBlue}, {11, 11, kcrYellow}}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.fScale << " anchor " << k.iAnchor);
    oPage.setScale(k.fScale);
    oPage.setAnchor(k.iAnchor);
    GreyCanvas oCanvas;
    // At scale 0.5 the 8 pixels shrink to 4 and leave 4 free: anchor 4 puts half of them in front,
    // 4 + 2 = 6, and anchor 8 all of them, 4 + 4 = 8. At 2.0 the picture is 16 wide and 8 show:
    // anchor 4 starts at its column 4, so the colours change in the middle of the rectangle.
    oPage.draw(oPage.getHwnd(), oCanvas.hdc);
    for (const Probe& kp : k.vProbes) EXPECT_EQ(GetPixel(oCanvas.hdc, kp.x, kp.y), kp.cr) << kp.x << ", " << kp.y;
  }
  oPage.setAnchor(12);
  EXPECT_EQ(oPage.getAnchor(), 0) << "outside 0 to 8: the top left";
  DestroyWindow(hParent);
}

// From Windows 7 on, pictures are decoded through a GDI+ session into an
// icon picture; before it, the platform's picture loader decodes them.
TEST(UIImageControlTest, BeforeWindows7NoGdiPlusSessionStartsAndTheLoaderDecodes) {
  PictureFolder oFolder;
  struct VersionReset {
    // A destructor does the reset because a failed ASSERT returns from the test at once and would
    // pass over a call at its end.
    ~VersionReset() { plat::ResetPlatformVersionForTesting(); }
  } oReset;
  struct Case {
    DWORD dwMajor, dwMinor;
    SHORT sType;
  } const kCases[] = {{6, 0, PICTYPE_BITMAP}, {6, 1, PICTYPE_ICON}, {10, 0, PICTYPE_ICON}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.dwMajor << "." << k.dwMinor);
    plat::PlatformVersion oVersion;
    oVersion.dwCompatMajor = k.dwMajor;
    oVersion.dwCompatMinor = k.dwMinor;
    // The version has to be set before the utility is made and decodes. 6.0 is Windows Vista and
    // 6.1 Windows 7, so the first two cases stand on either side of the change.
    plat::SetPlatformVersionForTesting(oVersion);
    UIImageUtility oUtility;
    HGLOBAL hGlobal = oUtility.XLoadPictureFromResInt(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
    ASSERT_NE(hGlobal, nullptr);
    IPicture* pPicture = oUtility.XLoadPicture(hGlobal, true);
    ASSERT_NE(pPicture, nullptr);
    // A start value that no case expects, so a get_Type that wrote nothing would be noticed.
    SHORT sType = PICTYPE_UNINITIALIZED;
    pPicture->get_Type(&sType);
    EXPECT_EQ(sType, k.sType);
    GreyCanvas oCanvas;
    EXPECT_TRUE(oUtility.XDrawPicture(oCanvas.hdc, 0, 0, pPicture, true));
    EXPECT_EQ(GetPixel(oCanvas.hdc, 3, 0), kcrGreen) << "either way the same pixels";
    pPicture->Release();
  }
}

// The English text library under a Hebrew folder of the test's: a
// right-to-left language.
CXString HebrewTextLibrary(const ordantest::ScratchFolder& krFolder) {
  namespace fs = std::filesystem;
  const fs::path kFrom = fs::path(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr())) / "Ordan" /
                         "Language Data" / "V5.0" / "en-us";
  // The copy's content stays English; the folder name "he" is what makes the loader take the
  // language for right to left.
  const fs::path kTo = fs::path(krFolder.Path()) / "V5.0" / "he";
  // Copy errors land here and are not looked at; the caller's ASSERT on Initialize is the check.
  // The second Hebrew case copies again, hence overwrite_existing.
  std::error_code ec;
  fs::create_directories(kTo, ec);
  for (const char* kpsz : {"textpack.dll", "textpack.dll.rsrc"})
    fs::copy_file(kFrom / kpsz, kTo / kpsz, fs::copy_options::overwrite_existing, ec);
  return CXString(plat::ToWindowsPath((kTo / "textpack.dll").string()).c_str());
}

// On a context laid out right to left, as a mirrored window's is, a picture
// is mirrored with the layout; a keep-unmirrored one in a right-to-left
// language reads as drawn (its control also leaves the mirrored layout), and
// left to right the flag changes nothing.
TEST(UIImageControlTest, KeepUnmirroredPicturesReadAsDrawnInARightToLeftLayout) {
  struct Case {
    bool fHebrew, fKeepUnmirrored;
    // In a mirrored layout on the 40 pixel canvas, picture column x lands at 39 - x: red from 0 at
    // 39, yellow from 3 at 36. Unmirrored they stay at 0 and 3.
    int xRed, xYellow;  // device columns of the top-left red and bottom-right yellow pixels
    DWORD dwLayoutAfter;
  };
  const ordantest::ScratchFolder oHebrew("image-rtl");
  ASSERT_TRUE(oHebrew.Made());
  for (const Case& k : {Case{true, true, 0, 3, LAYOUT_BITMAPORIENTATIONPRESERVED}, Case{true, false, 39, 36, LAYOUT_RTL},
                        Case{false, true, 39, 36, LAYOUT_RTL}}) {
    SCOPED_TRACE(testing::Message() << k.fHebrew << k.fKeepUnmirrored);
    if (k.fHebrew) {
      // The language must be set before the control is made and loads its picture, since both the
      // window style and the drawing depend on it.
      ASSERT_TRUE(TextResourceLoader::Initialize(HebrewTextLibrary(oHebrew), true));
    }
    EXPECT_EQ(TextResourceLoader::IsRightToLeftLanguage(), k.fHebrew);
    {
      PictureFolder oFolder;
      UIServices oServices;
      HWND hParent = MakeImageParent();
      UIImageControl oImage(hParent, 740, oServices, nullptr, POINT{0, 0}, SIZE{8, 8}, true, false, k.fKeepUnmirrored);
      // Replaces the whole extended style, and before setImage, which has to take the mirrored
      // layout away again for a picture kept unmirrored.
      SetWindowLongW(oImage.getHwnd(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYOUTRTL));
      oImage.setImage(oFolder.module(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(501));
      const bool kfLeavesLayout = k.fHebrew && k.fKeepUnmirrored;
      EXPECT_EQ((GetWindowLongW(oImage.getHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) == 0, kfLeavesLayout);
      GreyCanvas oCanvas;
      // A memory context knows nothing of the window's layout, so it is mirrored by hand as the
      // window's own would be.
      SetLayout(oCanvas.hdc, LAYOUT_RTL);
      oImage.draw(oImage.getHwnd(), oCanvas.hdc);
      EXPECT_EQ(GetLayout(oCanvas.hdc), k.dwLayoutAfter);
      EXPECT_EQ(GetPixel(oCanvas.hdc, k.xRed, 0), kcrRed);
      EXPECT_EQ(GetPixel(oCanvas.hdc, k.xYellow, 3), kcrYellow);
      // Grey in all cases: the picture is 4 pixels wide and lies at one edge or the other, never
      // in the middle.
      EXPECT_EQ(GetPixel(oCanvas.hdc, 20, 0), kcrGrey);
      DestroyWindow(hParent);
    }
    if (k.fHebrew) {
      CXString csEnglish;
      // No separator stands before "Ordan", so the module path has to end with one.
      csEnglish.Format(u"%sOrdan\\Language Data\\V5.0\\en-us\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
      // The loader's language holds for the whole process: the left-to-right case, and tests that
      // run later, need English back.
      EXPECT_TRUE(TextResourceLoader::Initialize(csEnglish, true));
    }
  }
}

}  // namespace imagecontroltest
