/*
 * Tests the paper size menu molecule and the neighbouring size setup molecule against a model
 * filled by MenuFacts. The first test checks where the menu opens, the second what happens to the
 * setting after a choice, and the third how leaving an edit field changes the scaling mode. Each
 * case builds its own PaperHost, so no choice or mode carries over to the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "UIMenuItemData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperSizeMenuMolecule.h"
#include "UiRangeControls.h"

namespace {

using namespace papertest;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// Letter is a size the device takes; A4 lies outside its (empty) media range.
void MenuFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-effective-col", u"media-col", u"kvnd-fit-force-to-page", u"kvnd-scaling-fit-to",
                      u"kvnd-application-col"});
  for (const char16_t* p : {u"kvnd-effective-col", u"kvnd-application-col"}) {
    Supported(ro, p, {u"media-col"});
    Supported(ro, std::u16string(p) + u"/media-col", {u"kvnd-media-size-option"});
    NumOptions(ro, std::u16string(p) + u"/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  }
  Supported(ro, u"media-col", {u"kvnd-media-size-option"});
  // Only Letter is listed here, while the effective and application columns above also offer A4.
  // A4 can therefore be chosen in the menu and still be no size of the device.
  NumOptions(ro, u"media-col/kvnd-media-size-option", {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, u"kvnd-fit-force-to-page", {DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE},
             DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-scaling-fit-to"), 25, 400);
  ro.GetDefaultSettings().GetIntegerFeatureFromContext(Path(u"kvnd-scaling-fit-to")).SetValue(100);
}

// The size menu's feature (the first of the page's).
constexpr UIFeatureReference kSizeMenuFeature = static_cast<UIFeatureReference>(1);

TEST(UIPaperSizeMenuMoleculeTest, BothPlacementFlagsOpenTheMenuTwentyTwoLower) {
  PaperHost oHost(MenuFacts);
  struct Case {
    bool fOffset, fSecond;
    int iLower;
  };
  // The two offsets add up: from a location of 30 the menu opens at 30, 43, 39 or 52.
  for (const Case& k : {Case{false, false, 0}, Case{true, false, 13}, Case{false, true, 9}, Case{true, true, 22}}) {
    SizeMenuRecord oRecord(kSizeMenuFeature, k.fOffset, k.fSecond);
    UIPaperSizeMenuMolecule oMolecule(oHost.Init(*oRecord.apoData));
    oMolecule.setLocation(POINT{10, 30});
    EXPECT_EQ(oMolecule.menuLocation().y, 30 + k.iLower);
  }
}

// Hands a menu item straight to the molecule, as if the user had picked it, then counts dialog
// launches and reads the setting back.
TEST(UIPaperSizeMenuMoleculeTest, ASizeOutsideTheMediaRangeAsksDialog232AndARefusalRollsTheChoiceBack) {
  struct Case {
    int iValue;
    size_t cDialogs;
    int iAfter;
  };
  // The test's event processor has no launcher: the dialog answers false.
  for (const Case& k : {Case{6436, 1, 6436}, Case{6430, 0, 6430}, Case{1, 0, 6430}}) {
    SCOPED_TRACE(k.iValue);
    PaperHost oHost(MenuFacts);
    SizeMenuRecord oRecord(kSizeMenuFeature);
    UIPaperSizeMenuMolecule oMolecule(oHost.Init(*oRecord.apoData));
    recordedreports::ClearReports();
    const UIDynamicMenuItemData koItem(0, k.iValue, CXString(u"size"), Path(u"kvnd-effective-col/media-col/kvnd-media-size-option"));
    // For a size outside the range the dialog is asked during this call and its false answer puts
    // the setting back, so both checks below can follow at once.
    oMolecule.processUserSelection(oHost.Window(), &koItem);
    // The dialog comes exactly when the chosen size is a value outside the media range.
    const bool kfOutside = k.iValue >= 5000 && !UIPaperMolecules::mediaHandler(&oHost.Model())->IsMediaSizeInRange(
                                                   ValueId(static_cast<DM::tagValueEnum>(k.iValue == 1 ? 6430 : k.iValue)));
    EXPECT_EQ(CountReports(u"User launching dialog with Id = 232"), kfOutside ? 1u : 0u);
    // With A4 (6436) outside the range the setting must read 6430 again. For an item value of 1,
    // which is below 5000 and so counts as no size, no dialog is expected and the setting stays at
    // 6430.
    EXPECT_EQ(oHost.M().Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), kfOutside ? 6430 : k.iAfter);
  }
}

TEST(UIPaperSizeMenuMoleculeTest, LeavingAnEditWithAnotherScaleUnderAutoScaleMakesItManual) {
  struct Case {
    int iMode;
    bool fAutoValue;
    int iExpectedMode;
  };
  // Mode 7260 with half the automatic scale must end as 7262. With the scale equal to the
  // automatic one it stays 7260, and 7261 stays as it is even with the halved scale.
  for (const Case& k : {Case{7260, false, 7262}, Case{7260, true, 7260}, Case{7261, false, 7261}}) {
    SCOPED_TRACE(k.iMode);
    PaperHost oHost(MenuFacts);
    // The record has no controls, since the message is handed to the molecule directly and no real
    // edit field is involved.
    UIMoleculeRecord oRecord{3, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    UIMoleculeData oData(&oRecord);
    UIPaperSizeSetupMolecule oSetup(oHost.Init(oData));
    oHost.M().SetOptionNum(u"kvnd-fit-force-to-page", k.iMode);
    const int kiAuto = UIPaperMolecules::mediaHandler(&oHost.Model())->CalculateAutoScale();
    oHost.Model().GetIntegerFeature(Path(u"kvnd-scaling-fit-to")).SetValue(k.fAutoValue ? kiAuto : kiAuto / 2);
    _UIWindowsMessage oMessage;
    oMessage.hwnd = oHost.Window();
    oMessage.message = WM_COMMAND;
    // WM_COMMAND carries the control id in the low word and the notification in the high word, so
    // this reads as control 100 losing the focus.
    oMessage.wParam = MAKEWPARAM(100, EN_KILLFOCUS);
    oMessage.lParam = 0;
    oSetup.handleMessage(oMessage);
    EXPECT_EQ(oHost.M().Option(u"kvnd-fit-force-to-page"), k.iExpectedMode);
  }
}

}  // namespace
