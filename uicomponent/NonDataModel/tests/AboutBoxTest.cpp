/*
 * Drives the about box through a dialog robot and checks what a user would see and click.
 * ShowAboutBox is the shared path: it registers a handler, calls Display, and the handler measures
 * the controls, samples pixels from a saved picture and runs the close action passed in by the
 * test. The measurements come back in a Shown, whose defaults stand for a box that never appeared.
 * Measuring must precede closing, because the window handles are of no use afterwards. Positions
 * are compared in dialog units, so the expected numbers do not depend on the pixel size of the
 * dialog font.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AboutBox.h"
#include "DialogConversion.h"
#include "DialogRobot.h"
#include "GdiSurface.h"
#include "UiPainting.h"
#include "UiShell.h"

namespace {

struct Shown {
  bool fShown = false;
  std::vector<int> vIds;              // the children in creation order
  bool fLinkVisible = false;
  RECT rcTitleUnits{};                // the title line in dialog units
  std::vector<RECT> vLineUnits;       // the further lines
  RECT rcVersionUnits{};
  COLORREF crUpper = CLR_INVALID;     // a pixel of the upper band area
  COLORREF crLower = CLR_INVALID;     // a pixel of the lower band area
  COLORREF crSmallPicture = CLR_INVALID;  // on the ring of the small picture
};

// Gives the place of h relative to the outer corner of the dialog window, since both rectangles
// come from GetWindowRect in screen coordinates. The conversion has to be initialised with the
// same dialog first, because dialog units follow that dialog's font.
RECT UnitsOf(HWND hDlg, HWND h) {
  DialogConversion oConversion;
  oConversion.initDialogConversions(hDlg);
  RECT rcDlg{}, rc{};
  GetWindowRect(hDlg, &rcDlg);
  GetWindowRect(h, &rc);
  return oConversion.pixelsToDialogUnits(
      RECT{rc.left - rcDlg.left, rc.top - rcDlg.top, rc.right - rcDlg.left, rc.bottom - rcDlg.top});
}

// Shows the box, records what it shows, and closes it with the action given.
Shown ShowAboutBox(_AboutBoxParameters& rParameters, const std::function<void(plat::DialogRobot&, HWND)>& krfnClose) {
  Shown o;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    // The handler runs for whichever dialog is shown, so other templates are passed over and leave
    // fShown false.
    if (uTemplate != AboutBox::kiTemplateId) return;
    o.fShown = true;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) o.vIds.push_back(GetDlgCtrlID(h));
    o.fLinkVisible = oRobot.IsVisible(hDlg, AboutBox::kiLinkButtonId);
    // The title's control id follows the last picture id, and that depends on the layout: 100 to
    // 102 are taken in layout 0, 100 to 103 in layout 2, and only 100 otherwise, including for an
    // unknown layout such as 7.
    const int kiFirstText = rParameters.layout == 0 ? 103 : rParameters.layout == 2 ? 104 : 101;
    o.rcTitleUnits = UnitsOf(hDlg, GetDlgItem(hDlg, kiFirstText));
    const size_t kcLines = rParameters.lines != nullptr ? rParameters.lines->size() : 0;
    for (size_t i = 0; i < kcLines; ++i) o.vLineUnits.push_back(UnitsOf(hDlg, GetDlgItem(hDlg, kiFirstText + 1 + int(i))));
    // The version line comes after the further lines. With layout 0 and two lines the title is
    // 103, the lines are 104 and 105, and the version is 106; with no lines it follows the title
    // directly.
    o.rcVersionUnits = UnitsOf(hDlg, GetDlgItem(hDlg, kiFirstText + 1 + int(kcLines)));
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    const std::string kstrPng = ::testing::TempDir() + "aboutbox-" + std::to_string(getpid()) + ".png";
    if (plat::SaveWindowTreePng(hDlg, kstrPng)) {
      std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
      DialogConversion oConversion;
      oConversion.initDialogConversions(hDlg);
      // Only the left and top of these rectangles are used, so each one names a single sample
      // pixel.
      const RECT krcUpper = oConversion.dialogUnitsToPixels(RECT{4, 120, 5, 121});
      const RECT krcLower = oConversion.dialogUnitsToPixels(RECT{4, 185, 5, 186});
      // If the picture cannot be saved or read, the colours stay CLR_INVALID and the band layouts
      // fail their colour checks.
      if (sp) {
        o.crUpper = sp->GetPixel(krcUpper.left, krcUpper.top);
        o.crLower = sp->GetPixel(krcLower.left, krcLower.top);
        const RECT krcPicture = oConversion.dialogUnitsToPixels(RECT{242, 163, 243, 164});
        // The corner of the picture is given in dialog units, but the step of 51 and 30 from there
        // to the ring is in pixels.
        o.crSmallPicture = sp->GetPixel(krcPicture.left + 51, krcPicture.top + 30);
      }
      // Setting ABOUTBOX_KEEP_PNG leaves the picture on disk for a look at a failed run.
      if (std::getenv("ABOUTBOX_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
    }
    // Comes last, as the close action may destroy the window that everything above reads.
    krfnClose(oRobot, hDlg);
  });
  AboutBox oBox(nullptr);
  oBox.Display(&rParameters);
  return o;
}

void CloseWithEscape(plat::DialogRobot& rRobot, HWND hDlg) { rRobot.CloseBox(hDlg); }

TEST(AboutBoxTest, EachLayoutMakesItsControlsInOrderAndTheBandsShowTheirColours) {
  struct Case {
    int iLayout;
    std::vector<int> vPictureIds;  // before the text lines
    COLORREF crUpper;              // CLR_INVALID: not a band
  };
  std::vector<CXString> vLines{CXString(u"Line one"), CXString(u"Line two")};
  // A COLORREF holds blue, green and red from the high byte down, so 0x0049CF is red CF, green 49,
  // blue 00, and 0xC56F1A is red 1A, green 6F, blue C5. Layout 7 is expected to give the same
  // controls as layouts 1 and 3.
  for (const Case& k : {Case{0, {100, 101, 102}, 0x0049CF}, Case{1, {100}, CLR_INVALID},
                        Case{2, {100, 101, 102, 103}, 0xC56F1A}, Case{3, {100}, CLR_INVALID}, Case{7, {100}, CLR_INVALID}}) {
    SCOPED_TRACE(k.iLayout);
    _AboutBoxParameters oParameters;
    oParameters.title = CXString(u"Ordan Office Printer");
    oParameters.version = CXString(u"1.2.3.4");
    oParameters.lines = &vLines;
    oParameters.layout = k.iLayout;
    oParameters.closeOnAnyCommand = true;
    const Shown o = ShowAboutBox(oParameters, CloseWithEscape);
    ASSERT_TRUE(o.fShown);
    // The link button is the first child even without a link; it exists but is hidden.
    std::vector<int> vExpected{AboutBox::kiLinkButtonId};
    vExpected.insert(vExpected.end(), k.vPictureIds.begin(), k.vPictureIds.end());
    const int kiFirstText = k.vPictureIds.back() + 1;
    // Four texts follow the pictures: the title, two lines and the version. For layout 2 these are
    // 104 to 107.
    for (int i = 0; i < 4; ++i) vExpected.push_back(kiFirstText + i);
    EXPECT_EQ(o.vIds, vExpected);
    EXPECT_FALSE(o.fLinkVisible);
    if (k.crUpper != CLR_INVALID) {
      EXPECT_EQ(o.crUpper, k.crUpper);
      EXPECT_EQ(o.crLower, COLORREF(0xFFFFFF));
      EXPECT_EQ(o.crSmallPicture, COLORREF(0x0049CF));
    }
    // The title ends at 77, the lines stack up to 32, the version starts
    // its own height below 78.
    EXPECT_NEAR(o.rcTitleUnits.bottom, 77, 1);
    ASSERT_EQ(o.vLineUnits.size(), 2u);
    EXPECT_NEAR(o.vLineUnits[1].bottom, 32, 1);
    EXPECT_NEAR(o.vLineUnits[0].bottom, o.vLineUnits[1].top, 1);
    EXPECT_NEAR(o.rcVersionUnits.top, 78 + (o.rcVersionUnits.bottom - o.rcVersionUnits.top), 1);
  }
}

TEST(AboutBoxTest, AWrappedTitleGrowsUpwardsAndKeepsItsLowerEdge) {
  _AboutBoxParameters oParameters;
  oParameters.title = CXString(u"An office printer whose name is far too long to stand on one line of the about box");
  const Shown o = ShowAboutBox(oParameters, CloseWithEscape);
  ASSERT_TRUE(o.fShown);
  // The lower edge is the same 77 as for a short title, so the extra height has to go upwards.
  EXPECT_NEAR(o.rcTitleUnits.bottom, 77, 1);
  EXPECT_GT(o.rcTitleUnits.bottom - o.rcTitleUnits.top, 20);  // two lines of 20 points
}

TEST(AboutBoxTest, TheLinkButtonOpensItsAddressAndOnlyABlankLinkHidesIt) {
  for (const char16_t* psz : {u"", u"   ", u"https://www.example.com/support"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(psz)));
    // Only the web address starts with h; for the empty text psz[0] is the terminating zero, which
    // also counts as blank.
    const bool kfBlank = psz[0] != u'h';
    _AboutBoxParameters oParameters;
    oParameters.link = CXString(psz);
    // Drops what earlier steps recorded, so the count below covers this box alone.
    plat::TakeShellExecutions();
    bool fStillOpen = false;
    const Shown o = ShowAboutBox(oParameters, [&](plat::DialogRobot& rRobot, HWND hDlg) {
      if (!kfBlank) {
        rRobot.Click(hDlg, AboutBox::kiLinkButtonId);
        // Has to be read before CloseBox, since the point is that a click on the link leaves the
        // box open.
        fStillOpen = IsWindow(hDlg) && IsWindowVisible(hDlg);
      }
      rRobot.CloseBox(hDlg);
    });
    EXPECT_EQ(o.fLinkVisible, !kfBlank);
    const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
    if (kfBlank) {
      EXPECT_TRUE(v.empty());
    } else {
      EXPECT_TRUE(fStillOpen);
      ASSERT_EQ(v.size(), 1u);
      EXPECT_EQ(v[0].strVerb, u"open");
      EXPECT_EQ(v[0].strFile, psz);
      EXPECT_EQ(v[0].nShow, SW_SHOWNORMAL);
    }
  }
}

TEST(AboutBoxTest, AClickOnATextLineOrPictureClosesOnlyWithCloseOnAnyCommandAndABandNever) {
  struct Case {
    int iControl;  // layout 0: 100 upper band, 102 picture, 103 title
    bool fCloseOnAnyCommand;
    bool fCloses;
  };
  // The third case sets closeOnAnyCommand and still expects the box to stay, because control 100
  // is a band.
  for (const Case& k : {Case{103, true, true}, Case{102, true, true}, Case{100, true, false}, Case{103, false, false}}) {
    SCOPED_TRACE(k.iControl);
    _AboutBoxParameters oParameters;
    oParameters.title = CXString(u"Title");
    oParameters.closeOnAnyCommand = k.fCloseOnAnyCommand;
    bool fClosed = false;
    ShowAboutBox(oParameters, [&](plat::DialogRobot& rRobot, HWND hDlg) {
      plat::ClickWindow(GetDlgItem(hDlg, k.iControl));
      // A destroyed window is not visible either, so both a hidden and a destroyed box count as
      // closed.
      fClosed = !IsWindowVisible(hDlg) || !IsWindow(hDlg);
      // A box that survived the click must still be closed here, or Display would have no reason
      // to return.
      if (!fClosed) {
        // Escape's IDCANCEL with another notification code leaves it open.
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
        EXPECT_TRUE(IsWindowVisible(hDlg));
        rRobot.CloseBox(hDlg);
      }
    });
    EXPECT_EQ(fClosed, k.fCloses);
  }
}

}  // namespace
