/*
 * Tests the molecule that edits an integer range through a low and a high edit, with a check box
 * that switches the range on and off. RangeModel fills the model while the host is being built,
 * RangeDefinition supplies the records, and the host's Make turns them into a live molecule.
 * Besides the range feature itself, the low edit, the high edit and the switch have companion
 * features of their own, and the tests read or set some of these to see that they agree with the
 * controls.
 */
#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "RangeFeatureRef.h"
#include "UICheckBoxControl.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIRangeOfIntegerMolecule.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kRangeKind = 29;

// The control records point at the text, edit and check records in the same object, so a
// definition must stay in place while it is in use. Both edits share oEdit and differ only in
// their feature. The check box comes last, so that a count of 5 instead of 6 is enough to leave it
// out.
struct RangeDefinition {
  UITextRecord oLow{0, 0, 8, 0, Literal(u"From"), 0, 0};
  UITextRecord oHigh{0, 0, 8, 0, Literal(u"To"), 0, 0};
  UIEditRecord oEdit{40, 11, 0, 0, 0x1, UITextField{0}, nullptr, UITextField{0}, 0};
  UICheckRecord oCheck{nullptr, 0, Literal(u"Only these passes"), 0, 0, 0, 0, 0, 0, 0};
  UIControlRecord aControls[6];
  UIMoleculeRecord oRecord;
  explicit RangeDefinition(bool fCheck = true) {
    aControls[0] = Control(12, 1, &oLow);
    aControls[1] = Control(12, 1, &oHigh);
    aControls[2] = Control(9, DM::FEAT_COPIES, &oEdit);
    aControls[3] = Control(9, DM::FEAT_ADJUST_CONTRAST, &oEdit);
    aControls[4] = Control(25, DM::FEAT_COLORANT_PRINT_PASS_RANGE, nullptr);
    aControls[5] = Control(6, DM::FEAT_COLOR_SUPPORTED, &oCheck);
    oRecord = Molecule(kRangeKind, aControls, fCheck ? 6 : 5);
  }
};

// The range starts at its full width, from iLow to iHigh. The companions accept -1000 to 1000,
// wide enough for bounds such as -50 and 100 to be copied into them. The range is disabled in
// explorer mode, which the validation test uses to get a disabled range by changing the mode
// alone.
void RangeModel(SourceDataIntegratorInterfaces& ro, int iLow, int iHigh) {
  entrytest::Support(ro, {DM::FEAT_COLORANT_PRINT_PASS_RANGE, DM::FEAT_COLOR_SUPPORTED, DM::FEAT_COPIES,
                          DM::FEAT_ADJUST_CONTRAST});
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(
      SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), iLow, iHigh);
  for (int32_t i : {DM::FEAT_COPIES, DM::FEAT_ADJUST_CONTRAST})
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(entrytest::F(i)), -1000, 1000);
  ro.GetDefaultSettings()
      .GetRangeFeature(FeatureId(DM::FEAT_COLORANT_PRINT_PASS_RANGE))
      .SetValue(iLow, iHigh);
  entrytest::DisableInExplorerMode(ro, DM::FEAT_COLORANT_PRINT_PASS_RANGE);
}

TEST(UIRangeOfIntegerMoleculeTest, TheEditsTakeTheDigitsOfTheLargerBoundAndASign) {
  struct Case {
    int iLow, iHigh, iLimit;
  };
  // The limit is the digit count of the bound with the larger magnitude, plus one if a bound is
  // negative: -50..100 gives 3 + 1 = 4, and -5..5 gives 1 + 1 = 2. The last case has 10 digits and
  // a sign, and its low bound is the smallest int whose magnitude still fits an int.
  for (const Case& k : {Case{-50, 100, 4}, Case{0, 9, 1}, Case{0, 10, 2}, Case{-5, 5, 2}, Case{-2147483647, 0, 11}}) {
    SCOPED_TRACE(::testing::Message() << k.iLow << ".." << k.iHigh);
    EXPECT_EQ(UIRangeOfIntegerMolecule::textLimitFor(k.iLow, k.iHigh), k.iLimit);
  }
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangeModel(ro, -50, 100); });
  RangeDefinition oDefinition;
  auto* p = dynamic_cast<UIRangeOfIntegerMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.Limit(oHost.Window(), p->getLowEdit()->getId()), 4u);
  EXPECT_EQ(oRobot.Limit(oHost.Window(), p->getHighEdit()->getId()), 4u);
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getLowEdit()->getId()), u"-50");
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getHighEdit()->getId()), u"100");
  int iLow = 0;
  EXPECT_TRUE(oHost.Integer(DM::FEAT_COPIES, iLow)) << "the companions follow the range";
  EXPECT_EQ(iLow, -50);
  p->deactivate();
}

TEST(UIRangeOfIntegerMoleculeTest, AClearedSwitchWritesFalseDisablesTheEditsAndCommitUnspecifiesTheRange) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangeModel(ro, 1, 8); });
  RangeDefinition oDefinition;
  auto* p = dynamic_cast<UIRangeOfIntegerMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  const HWND kh = oHost.Window();
  EXPECT_TRUE(oRobot.IsChecked(kh, p->getCheckBox()->getId()));
  ASSERT_TRUE(oRobot.Click(kh, p->getCheckBox()->getId()));
  // Starting from true, the check below can pass only if the model really delivers false.
  bool fOn = true;
  EXPECT_TRUE(
      oHost.Model().GetBooleanFeature(oHost.S(DM::FEAT_COLOR_SUPPORTED)).GetValue(fOn, DM::E_UNSUPPORTED_OK));
  EXPECT_FALSE(fOn);
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getLowEdit()->getId()));
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getHighEdit()->getId()));
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getLabel()->getId()));
  // The switch itself has to stay enabled, or the user could not turn the range on again.
  EXPECT_TRUE(oRobot.IsEnabled(kh, p->getCheckBox()->getId()));
  p->commitData();
  EXPECT_FALSE(oHost.Model().GetRangeFeature(oHost.S(DM::FEAT_COLORANT_PRINT_PASS_RANGE)).IsSpecified());
  p->deactivate();
}

TEST(UIRangeOfIntegerMoleculeTest, AnEmptyEditWithTheSwitchOnIsRefusedUnlessTheRangeIsDisabled) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { RangeModel(ro, 1, 8); });
  RangeDefinition oDefinition;
  auto* p = dynamic_cast<UIRangeOfIntegerMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  struct Case {
    const char16_t* pszHigh;
    bool fOn, fDisabled, fValid;
  };
  // The first case differs from each of the others in one point: a disabled range, a filled edit
  // or a cleared switch is each enough to make the data valid.
  for (const Case& k : {Case{u"", true, false, false}, Case{u"", true, true, true}, Case{u"5", true, false, true},
                        Case{u"", false, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "on " << k.fOn << " disabled " << k.fDisabled);
    oHost.SetSettingsMode(k.fDisabled ? DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT : DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    // The box and its companion agree (a companion changed alone is answered
    // by copying the controls into it).
    SendMessageW(p->getCheckBox()->getHwnd(), BM_SETCHECK, k.fOn ? BST_CHECKED : BST_UNCHECKED, 0);
    oHost.Model().GetBooleanFeature(oHost.S(DM::FEAT_COLOR_SUPPORTED)).SetValue(k.fOn);
    SetWindowTextW(p->getHighEdit()->getHwnd(), k.pszHigh);
    EXPECT_EQ(p->validateData(), k.fValid);
  }
  p->deactivate();
}

}  // namespace
