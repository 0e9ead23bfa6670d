// A dialog maps its units with its own font's base units.
#include <gtest/gtest.h>

#include "UiDialogUnits.h"
#include "UiDialogs.h"

TEST(UiDialogUnits, OnlyADialogTakesPositiveBaseUnits) {
  HWND hPlain = CreateWindowExW(0, u"Static", u"plain", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hPlain, nullptr);
  EXPECT_FALSE(plat::SetDialogBaseUnits(hPlain, 7, 15));
  EXPECT_FALSE(plat::SetDialogBaseUnits(nullptr, 7, 15));
  RECT rc{0, 0, 4, 8};
  EXPECT_FALSE(MapDialogRect(hPlain, &rc));
  DestroyWindow(hPlain);
}
