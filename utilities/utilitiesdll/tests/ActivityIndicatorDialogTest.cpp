// The activity indicator's dialog, threaded and modal, under the robot.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CActivityIndicator.h"
#include "DialogConversion.h"
#include "DialogRobot.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "UiDialogUnits.h"
#include "UiModeless.h"
#include "UiProgress.h"
#include "dllentry.h"

namespace {

bool IsSet(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

int BarPosition(HWND hDlg) { return static_cast<int>(SendDlgItemMessageW(hDlg, 1228, PBM_GETPOS, 0, 0)); }

struct LanguageReset {
  ~LanguageReset() { plat::SetUILanguagesForTesting(0, 0); }
};

}  // namespace

TEST(ActivityIndicatorDialog, TemplateFollowsTheMessageAndTheLanguage) {
  struct Case {
    LANGID wLanguage;
    const char16_t* pszMessage;
    UINT uTemplate;
  };
  const Case kaCases[] = {{0x0409, u"Looking for devices", 173}, {0x0409, u"", 174}, {0x0401, u"Searching", 175},
                          {0x040D, u"", 176}, {0x0407, u"", 174}};
  plat::DialogRobot robot;
  LanguageReset reset;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.uTemplate);
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    HANDLE hClose = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CActivityIndicator indicator(nullptr, 0, hClose);
    indicator.StartActivity(CXString(u"Printer setup"), CXString(k.pszMessage), 0, 10);
    EXPECT_FALSE(IsSet(hClose));  // reset at the start
    HWND hDlg = robot.WaitForDialog(k.uTemplate);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(robot.Text(hDlg), u"Printer setup");
    if (*k.pszMessage != 0) {
      EXPECT_EQ(robot.Text(hDlg, 1229), k.pszMessage);
    }
    if (k.uTemplate == 173 || k.uTemplate == 174) {
      EXPECT_TRUE(robot.SaveAsPng(hDlg, "ActivityIndicator" + std::to_string(k.uTemplate) + ".png"));
    }
    indicator.StopActivity(true);
    EXPECT_TRUE(robot.WaitForClose(hDlg));
    EXPECT_EQ(indicator.GetWindow(), nullptr);
    EXPECT_TRUE(IsSet(hClose));
    CloseHandle(hClose);
  }
}

TEST(ActivityIndicatorDialog, BarStepsGrowWithATimerAndStartOverWhenFull) {
  plat::DialogRobot robot;
  struct Case {
    UINT uTimerPeriod;  // long enough never to fire itself: the test ticks
    UINT uRange;
    std::vector<int> viPositions;  // after each tick
  };
  std::vector<int> viGrowing;
  for (int i = 1, iPos = 0; i <= 20; ++i) viGrowing.push_back(iPos = std::min(iPos + i, 200));
  viGrowing.push_back(0);  // the previous position was full: 199, then 0
  viGrowing.push_back(1);
  const Case kaCases[] = {{3600000, 200, viGrowing}, {0, 3, {1, 2, 3, 0, 1}}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.uTimerPeriod);
    CActivityIndicator indicator(nullptr, 0, nullptr);
    indicator.StartActivity(CXString(u"Busy"), CXString(u""), k.uTimerPeriod, k.uRange);
    HWND hDlg = robot.WaitForDialog(174);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(BarPosition(hDlg), 0);
    std::vector<int> vi;
    for (size_t i = 0; i < k.viPositions.size(); ++i) {
      indicator.NextActivity();
      vi.push_back(BarPosition(hDlg));
    }
    EXPECT_EQ(vi, k.viPositions);
    EXPECT_EQ(indicator.GetLastPosition(), 0u);
    indicator.StopActivity(false);
  }
  EXPECT_EQ(viGrowing[18], 190);
  EXPECT_EQ(viGrowing[19], 200);
}

TEST(ActivityIndicatorDialog, TheSystemMenuFlagGivesTheCloseBox) {
  plat::DialogRobot robot;
  for (DWORD dwFlags : {0u, 2u}) {
    CActivityIndicator indicator(nullptr, dwFlags, nullptr);
    indicator.StartActivity(CXString(u"Busy"), CXString(u"Wait"), 0, 10);
    HWND hDlg = robot.WaitForDialog(173);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ((static_cast<DWORD>(GetWindowLongW(hDlg, GWL_STYLE)) & WS_SYSMENU) != 0, dwFlags == 2u);
  }
}

TEST(ActivityIndicatorDialog, ModalFormEndsByStopOrByTheUser) {
  struct Case {
    bool fUserCloses;
    INT_PTR iResult;
  };
  plat::DialogRobot robot;
  for (const Case& k : {Case{true, 2}, Case{false, 8}}) {
    HANDLE hClose = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CActivityIndicator indicator(nullptr, 2, hClose);
    INT_PTR iResult = 0;
    std::thread t([&] { iResult = indicator.StartModalActivityWindow(CXString(u"Busy"), CXString(u""), 0, 10); });
    HWND hDlg = robot.WaitForDialog(174);
    ASSERT_NE(hDlg, nullptr);
    if (k.fUserCloses)
      robot.CloseBox(hDlg);
    else
      indicator.StopActivity(false);
    t.join();
    EXPECT_EQ(iResult, k.iResult);
    EXPECT_TRUE(IsSet(hClose));
    CloseHandle(hClose);
  }
}

TEST(ActivityIndicatorDialog, StopsWithoutADialogAndBeforeItIsUp) {
  HANDLE hClose = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    CActivityIndicator idle(nullptr, 0, hClose);
    idle.StopActivity(false);
    EXPECT_FALSE(IsSet(hClose));
    idle.StopActivity(true);
    EXPECT_TRUE(IsSet(hClose));
  }
  // No interactive desktop: the dialog cannot be made, the stop still ends.
  CActivityIndicator headless(nullptr, 0, hClose);
  headless.StartActivity(CXString(u"Busy"), CXString(u""), 0, 10);
  EXPECT_EQ(headless.StartModalActivityWindow(CXString(u"Busy"), CXString(u""), 0, 10), -1);
  {
    plat::DialogRobot robot;
    // Started and stopped at once: the dialog ends as soon as it exists.
    CActivityIndicator indicator(nullptr, CXString(u"Busy"), CXString(u"Wait"), 0, 10, 0, hClose);
    indicator.StopActivity(true);
    EXPECT_EQ(indicator.GetWindow(), nullptr);
  }
  CloseHandle(hClose);
}

namespace {

INT_PTR PlainDialogProc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG ? TRUE : FALSE; }

// A modeless dialog from the indicator's bar-only template, with the base
// units of its font given.
HWND MakeUnitsDialog(int iBaseX, int iBaseY) {
  plat::EnsureProgressClass();
  HWND hDlg = CreateDialogParamW(ghUtilitiesDllModule, MAKEINTRESOURCEW(174), nullptr, &PlainDialogProc, 0);
  if (hDlg != nullptr) plat::SetDialogBaseUnits(hDlg, iBaseX, iBaseY);
  return hDlg;
}

}  // namespace

TEST(DialogConversionUnits, PixelsBecomeUnitsThroughTheDialogsFont) {
  struct Case {
    int iBaseX, iBaseY;  // 7 x 15: 1.75 and 1.875 pixels per unit
    double dX, dY;
    SIZE sizePixels, sizeUnits;
    RECT rcUnits, rcPixels;
  };
  const Case kaCases[] = {
      {7, 15, 1.75, 1.875, {100, 100}, {57, 53}, {4, 8, 8, 16}, {7, 15, 14, 30}},
      {6, 13, 1.5, 1.625, {100, 100}, {66, 61}, {4, 8, 8, 16}, {6, 13, 12, 26}},
  };
  plat::DialogRobot robot;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iBaseX);
    HWND hDlg = MakeUnitsDialog(k.iBaseX, k.iBaseY);
    ASSERT_NE(hDlg, nullptr);
    DialogConversion oConversion;
    oConversion.initDialogConversions(hDlg);
    EXPECT_DOUBLE_EQ(oConversion.getPixelsPerUnitX(), k.dX);
    EXPECT_DOUBLE_EQ(oConversion.getPixelsPerUnitY(), k.dY);
    const SIZE kSize = oConversion.pixelsToDialogUnits(k.sizePixels);
    EXPECT_EQ(kSize.cx, k.sizeUnits.cx);
    EXPECT_EQ(kSize.cy, k.sizeUnits.cy);
    const RECT kRc = oConversion.dialogUnitsToPixels(k.rcUnits);
    EXPECT_EQ(kRc.left, k.rcPixels.left);
    EXPECT_EQ(kRc.top, k.rcPixels.top);
    EXPECT_EQ(kRc.right, k.rcPixels.right);
    EXPECT_EQ(kRc.bottom, k.rcPixels.bottom);
    DestroyWindow(hDlg);
  }
}

TEST(DialogConversionUnits, TheFirstDialogStaysInForceWhileItExists) {
  plat::DialogRobot robot;
  HWND hFirst = MakeUnitsDialog(7, 15);
  HWND hSecond = MakeUnitsDialog(6, 13);
  ASSERT_NE(hFirst, nullptr);
  ASSERT_NE(hSecond, nullptr);
  DialogConversion oConversion;
  oConversion.initDialogConversions(hFirst);
  oConversion.initDialogConversions(hSecond);
  EXPECT_DOUBLE_EQ(oConversion.getPixelsPerUnitX(), 1.75);
  EXPECT_EQ(oConversion.dialogUnitsToPixels(SIZE{4, 8}).cy, 15);
  DestroyWindow(hFirst);
  oConversion.initDialogConversions(hSecond);
  EXPECT_DOUBLE_EQ(oConversion.getPixelsPerUnitX(), 1.5);
  EXPECT_EQ(oConversion.dialogUnitsToPixels(SIZE{4, 8}).cy, 13);
  DestroyWindow(hSecond);
}
