/*
 * Tests a spin molecule, in which an edit, a pair of arrows and an optional check box all show one
 * integer feature. SpinDefinition supplies the records, and RangedFeature gives the feature its
 * bounds while the host is being built. The tests type, click arrows and toggle the box through
 * real window messages, then compare edit, arrows and model. Typed values are checked when the
 * edit loses the focus, so a test that types has to move the focus away before it looks at the
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "UICheckBoxControl.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UISpinControl.h"
#include "UISpinMolecule.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kSpinKind = 12;

// A spin of the feature with an edit (error code 1 for a value out of range),
// a label, and a check box unless the placement is 0.
struct SpinDefinition {
  UITextRecord oLabel{0, 0, 8, 0, Literal(u"Contrast"), 0, 0};
  UISpinRecord oSpin{0, 10, 0, 0};
  UIEditRecord oEdit{-1, 11, 6, 0, 0x1 | 0x10000, UITextField{0}, nullptr, UITextField{0}, 0};
  UICheckRecord oCheck{nullptr, 0, Literal(u"Printer default"), 0, 0, 0, 0, 0, 0, 3};
  UIControlRecord aControls[4];
  UIMoleculeRecord oRecord;
  // The records point into this object, so it must stay in place while its molecule is in use. The
  // check box is the last control, so a count of 3 leaves it out. uEditOptions replaces the
  // options of the edit, which lets a test choose the error bit. Only the spin control carries the
  // feature.
  SpinDefinition(int32_t iFeature, bool fCheck, uint32_t uEditOptions = 0x1 | 0x10000) {
    oEdit.uOptions = uEditOptions;
    aControls[0] = Control(12, 1, &oLabel);
    aControls[1] = Control(7, iFeature, &oSpin);
    aControls[2] = Control(9, 1, &oEdit);
    aControls[3] = Control(6, 1, &oCheck);
    oRecord = Molecule(kSpinKind, aControls, fCheck ? 4 : 3);
  }
};

// Sets the support and the bounds but no value; a test that needs a starting value adds it to the
// default settings itself.
void RangedFeature(SourceDataIntegratorInterfaces& ro, int32_t iFeature, int iLow, int iHigh) {
  entrytest::Support(ro, {iFeature});
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(entrytest::F(iFeature)), iLow, iHigh);
}

TEST(UISpinMoleculeTest, ATypedValueOutOfRangeIsClampedEverywhereWithTheDialogOfItsErrorCode) {
  EntryHost oHost(
      [](SourceDataIntegratorInterfaces& ro) {
        RangedFeature(ro, DM::FEAT_ADJUST_CONTRAST, 0, 100);
        ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(20);
      },
      nullptr, true);
  // The answer has to be in place before the first value out of range is typed, because the dialog
  // opens while the focus is moving.
  oHost.Dialogs().Answer({}, true);
  struct Case {
    uint32_t uOptions;
    int iDialog;
  };
  // Error bits 16 to 19, 31 and 30 name dialogs 231, 244, 245, 246, 317, 318.
  const Case kaCases[] = {{0x1 | 0x10000, 231}, {0x1 | 0x20000, 244}, {0x1 | 0x40000, 245},
                          {0x1 | 0x80000, 246}, {0x1 | 0x80000000u, 317}, {0x1 | 0x40000000, 318}};
  plat::DialogRobot oRobot;
  int y = 10;
  // The loop variable must remain a reference into kaCases: the count of dialogs is checked by its
  // distance from the start of the array, which a copy would not have.
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    // The previous pass left the clamped 100 in the model, so the value is put back to 20 before
    // the next molecule is made.
    oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_ADJUST_CONTRAST)).SetValue(20);
    // The records must outlive the loop pass, since oHost is still in use after it. Holding
    // pointers keeps earlier definitions in place when the vector grows.
    static std::vector<std::unique_ptr<SpinDefinition>> s_v;
    s_v.push_back(std::make_unique<SpinDefinition>(DM::FEAT_ADJUST_CONTRAST, false, k.uOptions));
    auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(s_v.back()->oRecord, POINT{10, y += 25}));
    ASSERT_NE(p, nullptr);
    const int kiEdit = p->getEditControl()->getId();
    EXPECT_EQ(oRobot.Text(oHost.Window(), kiEdit), u"20");
    plat::MoveFocus(p->getEditControl()->getHwnd());
    // The range 0 to -1 selects the whole text, so 150 replaces the 20 instead of being inserted
    // into it.
    oRobot.SetSelection(oHost.Window(), kiEdit, 0, -1);
    SendMessageW(p->getEditControl()->getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"150"));
    plat::MoveFocus(nullptr);  // Tab away
    EXPECT_EQ(oRobot.Text(oHost.Window(), kiEdit), u"100");
    // The arrows keep a position of their own, so it is checked too: left at 20, the next arrow
    // click would start from the wrong number.
    EXPECT_EQ(SendMessageW(p->getSpinControl()->getHwnd(), UDM_GETPOS32, 0, 0), 100);
    int iValue = 0;
    EXPECT_TRUE(oHost.Integer(DM::FEAT_ADJUST_CONTRAST, iValue));
    EXPECT_EQ(iValue, 100);
    EXPECT_EQ(p->getLastRangeDialog(), k.iDialog);
    // The count runs on across the passes, so index plus one means that exactly one dialog was
    // opened in each pass.
    EXPECT_EQ(oHost.Dialogs().m_cShown, static_cast<int>(&k - kaCases) + 1) << "the dialog opened";
    EXPECT_EQ(oHost.Dialogs().m_strCaption, u"Value Out of Range");
    EXPECT_EQ(GetFocus(), p->getSpinControl()->getHwnd()) << "the focus goes to the arrows";
    p->deactivate();
  }
}

TEST(UISpinMoleculeTest, ArrowClicksStepAndWriteButStayAtTheBounds) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    RangedFeature(ro, DM::FEAT_ADJUST_CONTRAST, 0, 100);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(99);
  });
  SpinDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, false);
  auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  const HWND khSpin = p->getSpinControl()->getHwnd();
  struct Step {
    bool fUp;
    int iExpected;
  };
  // From 99 the first click reaches the bound of 100 and the second must stay there. The step down
  // to 99 shows that the blocked click left nothing behind to be undone first.
  for (const Step& k : {Step{true, 100}, Step{true, 100}, Step{false, 99}, Step{true, 100}}) {
    ASSERT_TRUE(plat::ClickUpDownArrow(khSpin, k.fUp));
    EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), entrytest::Digits(k.iExpected));
    int iValue = 0;
    oHost.Integer(DM::FEAT_ADJUST_CONTRAST, iValue);
    EXPECT_EQ(iValue, k.iExpected);
    // Stopping at a bound is not an error, so unlike a typed 150 it must not bring up a range
    // dialog.
    EXPECT_EQ(p->getLastRangeDialog(), 0);
  }
  p->deactivate();
}

TEST(UISpinMoleculeTest, TheUnspecifiedBoxEmptiesTheEditAndDisablesAllButItselfAndEachClickIsAUserChange) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    RangedFeature(ro, DM::FEAT_ADJUST_CONTRAST, 0, 100);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(30);
  });
  SpinDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, true);
  auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getCheckBox(), nullptr);
  plat::DialogRobot oRobot;
  const HWND kh = oHost.Window();
  EXPECT_EQ(oRobot.Text(kh, p->getEditControl()->getId()), u"30");
  EXPECT_FALSE(oRobot.IsChecked(kh, p->getCheckBox()->getId()));
  // Taken before the first click, so that the difference at the end counts the two clicks alone.
  const int kiChangesBefore = oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
  ASSERT_TRUE(oRobot.Click(kh, p->getCheckBox()->getId()));
  EXPECT_FALSE(oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_ADJUST_CONTRAST)).IsSpecified());
  // The controls are refreshed from the model here by a direct call, before their text and state
  // are read.
  p->updateFromDataModel();
  EXPECT_EQ(oRobot.Text(kh, p->getEditControl()->getId()), u"");
  EXPECT_TRUE(oRobot.IsChecked(kh, p->getCheckBox()->getId()));
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getEditControl()->getId()));
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getSpinControl()->getId()));
  EXPECT_FALSE(oRobot.IsEnabled(kh, p->getLabel()->getId()));
  // The box must stay enabled while the rest is disabled, since it is the only way back to a
  // specified value.
  EXPECT_TRUE(oRobot.IsEnabled(kh, p->getCheckBox()->getId()));
  // Clearing it specifies the feature again.
  ASSERT_TRUE(oRobot.Click(kh, p->getCheckBox()->getId()));
  EXPECT_TRUE(oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_ADJUST_CONTRAST)).IsSpecified());
  // Each click is the user's change, as a value typed is: the page's Apply hears of it.
  EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL) - kiChangesBefore, 2);
  p->updateFromDataModel();
  EXPECT_TRUE(oRobot.IsEnabled(kh, p->getEditControl()->getId()));
  // The edit shows 30 again, the value from the default settings, although it was empty while the
  // box was checked.
  EXPECT_EQ(oRobot.Text(kh, p->getEditControl()->getId()), u"30");
  p->deactivate();
}

TEST(UISpinMoleculeTest, TrapWidthsWithoutValueShowTheirDefaultOthersAnEmptyEdit) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    for (int32_t i : {DM::FEAT_TRAP_WIDTH_FAST, DM::FEAT_TRAP_WIDTH_SLOW, DM::FEAT_ADJUST_CONTRAST}) {
      RangedFeature(ro, i, 0, 100);
      // All three features get the same default of 7, so a difference in what the edits show can
      // come only from the feature.
      ro.GetDefaultSettings().GetIntegerFeature(FeatureId(entrytest::F(i))).SetValue(7);
    }
  });
  plat::DialogRobot oRobot;
  int y = 10;
  for (int32_t iFeature : {DM::FEAT_TRAP_WIDTH_FAST, DM::FEAT_TRAP_WIDTH_SLOW, DM::FEAT_ADJUST_CONTRAST}) {
    SCOPED_TRACE(iFeature);
    // The value is removed before the molecule is made, so the first display is already that of an
    // unspecified feature.
    oHost.Model().GetIntegerFeature(oHost.S(iFeature)).SetIsSpecified(false, false);
    static std::vector<std::unique_ptr<SpinDefinition>> s_v;
    s_v.push_back(std::make_unique<SpinDefinition>(iFeature, true));
    auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(s_v.back()->oRecord, POINT{10, y += 40}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()),
              iFeature == DM::FEAT_ADJUST_CONTRAST ? u"" : u"7");
    // The box is checked for the trap widths too: the 7 in their edit is a display only and does
    // not mean that the feature is specified.
    EXPECT_TRUE(oRobot.IsChecked(oHost.Window(), p->getCheckBox()->getId()));
    p->deactivate();
  }
}

TEST(UISpinMoleculeTest, ARequiredFeatureGetsNoBoxAndTheMoleculeIsNotTallerForIt) {
  for (bool fRequired : {false, true}) {
    SCOPED_TRACE(fRequired);
    // Capabilities are added while the host is being built, so each pass needs a host of its own.
    EntryHost oHost([fRequired](SourceDataIntegratorInterfaces& ro) {
      RangedFeature(ro, DM::FEAT_ADJUST_CONTRAST, 0, 100);
      if (fRequired)
        ro.GetCapabilitiesIntegrator().AddRequiredFeatureCapability(
            SettingIdentifier(), FeatureId(DM::FEAT_ADJUST_CONTRAST), true);
    });
    SpinDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, true);
    auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCheckBox() == nullptr, fRequired);
    // The box accounts for 10 units of the height. Both passes use the same definition, so the
    // difference comes from the required capability alone.
    EXPECT_EQ(p->getSize().cy, fRequired ? 20 : 30);
    p->deactivate();
  }
}

}  // namespace
