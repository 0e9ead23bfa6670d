/*
 * Checks that windows of a class registered by the application keep their place in the sibling
 * order when a window is saved as a picture. The test stacks a text, a coloured band and another
 * text in one parent, saves the parent through both save functions, reads each PNG back and counts
 * the pixels of the band's colour in chosen rectangles.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FillingWindowClass.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uiapplicationclasspaintingtest {

constexpr COLORREF kcrBand = uitest::kcrApplicationFill;

HWND Child(LPCWSTR pszClass, LPCWSTR pszText, int x, int y, int cx, int cy, HWND hParent, int iId) {
  return CreateWindowExW(0, pszClass, pszText, WS_CHILD | WS_VISIBLE, x, y, cx, cy, hParent,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(iId)), nullptr, nullptr);
}

// A window of a class the application registered paints itself in its
// place among its siblings in both pictures of a window: over the text
// made before it, under the text made after it.
TEST(UiApplicationClassPainting, AWindowOfTheApplicationsClassPaintsBetweenItsSiblings) {
  ASSERT_NE(0, uitest::RegisterFillingClass(u"TestColourBand"));
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 140, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  ASSERT_NE(nullptr, Child(u"Static", u"UNDER THE BAND", 10, 10, 150, 20, hParent, 1));
  ASSERT_NE(nullptr, Child(u"TestColourBand", u"", 0, 0, 200, 100, hParent, 2));
  ASSERT_NE(nullptr, Child(u"Static", u"OVER THE BAND", 10, 60, 150, 20, hParent, 3));
  // The process id keeps test processes running side by side from writing the same file.
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiApplicationClassPainting-" + std::to_string(::getpid()) + ".png"))
          .string();
  struct Case {
    const char* pszName;
    bool (*pfnSave)(HWND, const std::string&);
  };
  for (const Case& k : {Case{"window", &plat::SaveWindowPng}, Case{"window tree", &plat::SaveWindowTreePng}}) {
    SCOPED_TRACE(k.pszName);
    ASSERT_TRUE(k.pfnSave(hParent, kstrPng));
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
    ASSERT_TRUE(sp);
    // Right and bottom are exclusive, so (0, 0, 200, 100) covers 20000 pixels.
    auto countIn = [&](int iLeft, int iTop, int iRight, int iBottom, COLORREF cr) {
      int c = 0;
      for (int y = iTop; y < iBottom; ++y)
        for (int x = iLeft; x < iRight; ++x) c += sp->GetPixel(x, y) == cr ? 1 : 0;
      return c;
    };
    const int kcText = 150 * 20;
    // The band has 20000 pixels and the later text's rectangle 3000, so exactly 17000 outside that
    // rectangle must have the band's colour.
    EXPECT_EQ(countIn(0, 0, 200, 100, kcrBand) - countIn(10, 60, 160, 80, kcrBand), 200 * 100 - kcText)
        << "the band is painted wherever the later text does not lie";
    EXPECT_EQ(countIn(10, 10, 160, 30, kcrBand), kcText) << "the earlier text lies under the band";
    // More than 20 of the 3000 pixels must differ, so a few stray ones do not pass for text.
    EXPECT_LT(countIn(10, 60, 160, 80, kcrBand), kcText - 20) << "the later text shows on the band";
    EXPECT_EQ(countIn(200, 0, 220, 140, kcrBand), 0) << "nothing of the band outside it";
  }
  std::remove(kstrPng.c_str());
  // The windows go first, as a class cannot be unregistered while a window of it exists.
  DestroyWindow(hParent);
  UnregisterClassW(u"TestColourBand", nullptr);
}

}  // namespace uiapplicationclasspaintingtest
