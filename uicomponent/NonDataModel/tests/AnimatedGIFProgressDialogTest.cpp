/*
 * Checks the size, position, title and ending of the progress dialog, which appears some time
 * after its constructor returns. Tests therefore wait for the window before measuring it, with a
 * fixed work area in place so that centred positions can be calculated. StopActivity and the
 * destructor are both expected to end the dialog without a timeout being reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestWindowClass.h"
#include "../../../testsupport/WaitForWork.h"
#include "AnimatedGIFProgressDialog.h"
#include "DialogRobot.h"
#include "GdiFonts.h"
#include "UiDesktop.h"
#include "UiMenus.h"
#include "UiWindows.h"

namespace {

// Returns null if the window does not appear within the wait, so callers must check the result.
HWND WaitForDialog(AnimatedGIFProgressDialog& ro) {
  ordantest::WaitForWork([&] { return ro.GetDialogWindow() != nullptr; });
  return ro.GetDialogWindow();
}

// No font is selected first, so the size is that of the letter in the font a newly fetched device
// context holds.
SIZE CharacterOf(HWND hwnd) {
  SIZE size{0, 0};
  HDC hdc = GetDC(hwnd);
  GetTextExtentPoint32W(hdc, u"O", 1, &size);
  ReleaseDC(hwnd, hdc);
  return size;
}

class ProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog without an owner is centred in the work area, so the real screen size must not
    // matter.
    plat::SetWorkAreaForTesting(RECT{0, 0, 1000, 800});
    recordedreports::ClearReports();
  }
  void TearDown() override { plat::ResetDesktopForTesting(); }
  // Dialogs show while a robot watches.
  plat::DialogRobot m_oRobot;
};

TEST_F(ProgressDialogTest, DialogsTakeThePictureOrTheOwnerSizePlusOneCharacterAndLieCentred) {
  // A window class can be registered only once in a process; the static keeps a repeated run from
  // trying again.
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"ProgressOwner", nullptr);
  (void)s_fRegistered;
  // Covers 100, 50 to 400, 250, the reference rectangle used in the cases with an owner.
  HWND hwndOwner = CreateWindowExW(0, u"ProgressOwner", u"", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr,
                                   nullptr);
  const struct {
    const char* pszName;
    HWND hwndOwner;
    SIZE sizeBase;
    RECT rcReference;
    bool fSizeGiven;  // the five-argument form, with the base size
  } kaCases[] = {
      {"no owner: the picture plus 10 x 20", nullptr, SIZE{31, 41}, RECT{0, 0, 1000, 800}, false},
      // Larger than its owner by the character: placed at its edges.
      {"an owner: its size", hwndOwner, SIZE{300, 200}, RECT{100, 50, 400, 250}, false},
      // The given size, though it is the picture's plus 10 x 20.
      {"an owner and a size: the size", hwndOwner, SIZE{31, 41}, RECT{100, 50, 400, 250}, true},
      {"an owner and another size: the size", hwndOwner, SIZE{120, 90}, RECT{100, 50, 400, 250}, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    std::unique_ptr<AnimatedGIFProgressDialog> apo =
        c.fSizeGiven ? std::make_unique<AnimatedGIFProgressDialog>(c.hwndOwner, CXString(u"Searching"), 12001,
                                                                   SIZE{21, 21}, c.sizeBase)
                     : std::make_unique<AnimatedGIFProgressDialog>(c.hwndOwner, CXString(u"Searching"), 12001,
                                                                   SIZE{21, 21});
    AnimatedGIFProgressDialog& o = *apo;
    HWND hwnd = WaitForDialog(o);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(hwnd, m_oRobot.WaitForDialog(AnimatedGIFProgressDialog::kiTemplateId));
    const SIZE kChar = CharacterOf(hwnd);
    ASSERT_GT(kChar.cx, 0);
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(hwnd, &rc));
    // The height grows by the system's menu button height on top of the character, the width by
    // the character alone.
    const int kcx = c.sizeBase.cx + kChar.cx, kcy = c.sizeBase.cy + kChar.cy + GetSystemMetrics(SM_CYMENUSIZE);
    EXPECT_EQ(kcx, rc.right - rc.left);
    EXPECT_EQ(kcy, rc.bottom - rc.top);
    const int kcxRef = c.rcReference.right - c.rcReference.left, kcyRef = c.rcReference.bottom - c.rcReference.top;
    // With a character 9 wide and no owner, the width is 31 + 9 = 40 and the left edge (1000 - 40)
    // / 2 = 480. With the owner's own size as base the dialog is 309 wide, more than the owner's
    // 300, so it starts at the owner's left edge, 100.
    EXPECT_EQ(kcx < kcxRef ? c.rcReference.left + (kcxRef - kcx) / 2 : c.rcReference.left, rc.left);
    EXPECT_EQ(kcy < kcyRef ? c.rcReference.top + (kcyRef - kcy) / 2 : c.rcReference.top, rc.top);
    WCHAR sz[32] = {};
    GetWindowTextW(hwnd, sz, 32);
    EXPECT_EQ(std::u16string(u"Searching"), std::u16string(sz));
    // The picture window in the middle, above the character's line.
    ASSERT_NE(nullptr, o.GetPictureWindow());
    RECT rcPicture{};
    GetWindowRect(o.GetPictureWindow(), &rcPicture);
    EXPECT_EQ(21, rcPicture.right - rcPicture.left);
    // Centred across the dialog: for a width of 40 the 21 wide picture starts (40 - 21) / 2 = 9
    // pixels in.
    EXPECT_EQ(rc.left + (kcx - 21) / 2, rcPicture.left);
    o.StopActivity();
    // The window must be gone as soon as StopActivity returns, with no further waiting.
    EXPECT_EQ(nullptr, o.GetDialogWindow());
    EXPECT_FALSE(IsWindow(hwnd));
    // A second stop finds nothing to do.
    o.StopActivity();
  }
  EXPECT_EQ(0u, recordedreports::CountReports(u"timed out"));
  DestroyWindow(hwndOwner);
}

TEST_F(ProgressDialogTest, ADialogStoppedAtOnceStillEndsBeforeTheObjectGoes) {
  // The object is destroyed right after it is made, when its window may not exist yet. Several
  // rounds give that timing more chances to vary.
  for (int i = 0; i < 5; ++i) {
    AnimatedGIFProgressDialog o(nullptr, CXString(u"Quick"), 12001, SIZE{21, 21});
  }
  EXPECT_EQ(0u, recordedreports::CountReports(u"timed out"));
}

}  // namespace
