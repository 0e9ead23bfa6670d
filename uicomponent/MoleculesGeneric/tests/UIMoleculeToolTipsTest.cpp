// The tips that control definitions name, and check box texts cut short
// with the whole text as their tip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "TextResourceLoader.h"
#include "UICheckBoxControl.h"
#include "UIComboBoxMolecule.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIPickOneControlData.h"
#include "UISpinControl.h"
#include "UISpinMolecule.h"
#include "UIToolTips.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kToolTipText = 1785;  // a text of the text library

// The loaded text is copied into a std::u16string so that EXPECT_EQ compares characters and not
// pointers.
std::u16string Library(int32_t i) { return std::u16string(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(i))); }

// The tip id is the last field given to the control record. A fresh page and molecule are built
// for each pass, so a tip registered in the first cannot show up in the second.
TEST(UIMoleculeToolTipsTest, AComboGetsTheTipItsListDefinitionNamesAndNoneWithout) {
  using namespace pickonetest;
  // With id 0 the definition names no tip, and the tip window must then report an empty text for
  // the combo.
  for (const int32_t kiTip : {kToolTipText, 0}) {
    SCOPED_TRACE(kiTip);
    PickOneFixture oFixture;
    // The combo record below keeps only v.data(), so this vector has to outlive the molecule and
    // must not grow after that pointer is taken.
    std::vector<UIOptionDataRecord> v{
        UIOptionDataRecord{DM::VAL_SIDES_ONE_SIDED, reinterpret_cast<UITextField>(u"One"), 0, 0, 0, 0, 0},
        UIOptionDataRecord{DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, reinterpret_cast<UITextField>(u"Long"), 0, 0, 0, 0,
                           0}};
    const UIComboRecord koCombo{v.data(), 2, 0, 0, 0, 0};
    const UIControlRecord kaControls[1]{
        UIControlRecord{1, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &koCombo, kiTip}};
    const UIMoleculeRecord koMolecule{5, 6, 0, 1, 1, 0, 0, kaControls, 1, nullptr, 0, nullptr};
    const UIMoleculeData koData(&koMolecule);
    UIComboBoxMolecule oCombo(oFixture.init(koData));
    UIToolTips oTips(oFixture.page().hwnd());
    oCombo.setLocationAndWidth(POINT{10, 10}, 200);
    // The tip window goes in with the page and the fonts, so oTips has to exist before the
    // molecule is initialized.
    oCombo.initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), &oTips);
    plat::DialogRobot oRobot;
    // The tip is looked up by the window handle of the combo's list control, which exists only
    // once the molecule has been initialized.
    EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), oCombo.getComboListControl()->getHwnd()),
              kiTip != 0 ? Library(kiTip) : std::u16string());
  }
}

// Two sources of tips are checked on one molecule: the spin and edit controls take the tip their
// records name, while the check box names none and gets one only when its text does not fit.
TEST(UIMoleculeToolTipsTest, ASpinsControlsGetTheirTipsAndATooLongBoxTextBecomesItsTip) {
  using entrytest::Literal;
  struct Case {
    const char16_t* pszBox;
    int iWidth;
    std::u16string strBoxTip;
  };
  // This string serves as the box text and as the expected tip. The case holds a bare pointer into
  // it, so it is declared outside the loop and stays alive through both passes.
  const std::u16string kstrLong = u"Use the printer's own default setting for this value";
  // "Default" fits into a width of 150 and leaves the tip empty. The long sentence does not fit
  // into 60, so the tip must carry all of it and not the shortened form.
  for (const Case& k : {Case{u"Default", 150, u""}, Case{kstrLong.c_str(), 60, kstrLong}}) {
    SCOPED_TRACE(k.iWidth);
    // The contrast feature is made supported and given the range 0 to 100 before the molecule that
    // edits it is made.
    entrytest::EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(ro, {DM::FEAT_ADJUST_CONTRAST});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST), 0,
                                                               100);
    });
    // The tip window is asked for before Make, which builds the controls that are to have tips.
    UIToolTips& roTips = oHost.UseToolTips();
    UISpinRecord oSpin{0, 10, 0, 0};
    UIEditRecord oEdit{-1, 11, 6, 0, 0x1, UITextField{0}, nullptr, UITextField{0}, 0};
    UICheckRecord oCheck{nullptr, 0, Literal(k.pszBox), 0, 0, 0, 0, 0, 0, 3};
    // The check box record has tip id 0 while the other two have 1785, so a tip found on the box
    // can only come from its own text.
    const UIControlRecord kaControls[3]{
        UIControlRecord{7, static_cast<UIFeatureReference>(DM::FEAT_ADJUST_CONTRAST), &oSpin, kToolTipText},
        UIControlRecord{9, 1, &oEdit, kToolTipText}, UIControlRecord{6, 1, &oCheck, 0}};
    // The cast also checks that a definition of kind 12 yields a spin molecule; for another type p
    // is null and the assertion below ends the test before p is used.
    auto* p = dynamic_cast<UISpinMolecule*>(oHost.Make(entrytest::Molecule(12, kaControls, 3), POINT{10, 20}, k.iWidth));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getCheckBox(), nullptr);
    plat::DialogRobot oRobot;
    EXPECT_EQ(oRobot.ToolText(roTips.getWindow(), p->getSpinControl()->getHwnd()), Library(kToolTipText));
    EXPECT_EQ(oRobot.ToolText(roTips.getWindow(), p->getEditControl()->getHwnd()), Library(kToolTipText));
    EXPECT_EQ(oRobot.ToolText(roTips.getWindow(), p->getCheckBox()->getHwnd()), k.strBoxTip);
    p->deactivate();
  }
}

}  // namespace

#include "InfoButton.h"
#include "UIEditMolecule.h"

namespace {

// The feature is disabled with an information message while the settings
// mode is explorer-app-defaults.
void DisableWithInformation(SourceDataIntegratorInterfaces& ro, int32_t iFeature) {
  ConstraintMkIIOptions oOptions(DataModelIds::DBE_DISABLE_CONTROLS);
  // The message id is set before the options are passed to the rule. The library text is borrowed
  // from the tip test, and the info button test checks only that a button appears, not what it
  // says.
  oOptions.SetInfoBtnMsgId(kToolTipText);
  // The first condition is the trigger and the second is what it brings about. The shared pointer
  // takes ownership of the new definition.
  ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
          Condition(ConstrainableFeature(paneltest::F(DM::FEAT_SETTINGS_MODE)), DataModelIds::EQUAL_TO,
                    paneltest::V(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT)),
          Condition(
              DisableCondition(ConstrainableFeature(paneltest::F(iFeature)), DataModelIds::IN_SET, ValSet())),
          oOptions)));
}

// One live molecule goes through the whole course: no button, button shown, hidden, shown again,
// moved, and gone. Each step starts from the state the one before it left, so their order matters.
TEST(UIMoleculeToolTipsTest, AnEntryMoleculesInfoButtonComesAndGoesWithTheMessageAndFollowsTheLabel) {
  using entrytest::Literal;
  // Kind 12 is built from a label, a spin and an edit control, kind 41 from a label and an edit
  // control only.
  for (const int iKind : {12, 41}) {
    SCOPED_TRACE(iKind);
    // The disabled feature has to be the one the molecule edits: contrast for kind 12, the job
    // name for kind 41. Disabling the other one would leave this molecule without a message.
    const int32_t kiFeature = iKind == 12 ? DM::FEAT_ADJUST_CONTRAST : DM::FEAT_JOB_NAME;
    entrytest::EntryHost oHost([kiFeature](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(ro, {DM::FEAT_ADJUST_CONTRAST, DM::FEAT_JOB_NAME});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST), 0,
                                                               100);
      DisableWithInformation(ro, kiFeature);
    });
    oHost.UseToolTips();
    UITextRecord oLabel{0, 0, 8, 0, Literal(u"Setting"), 0, 0};
    UISpinRecord oSpin{0, 10, 0, 0};
    UIEditRecord oEdit{-1, 11, 6, 0, iKind == 12 ? 0x1u : 0u, UITextField{0}, nullptr, UITextField{0}, 0};
    const UIControlRecord kaSpin[3]{
        UIControlRecord{12, 1, &oLabel},
        UIControlRecord{7, static_cast<UIFeatureReference>(DM::FEAT_ADJUST_CONTRAST), &oSpin},
        UIControlRecord{9, 1, &oEdit}};
    const UIControlRecord kaEdit[2]{
        UIControlRecord{12, 1, &oLabel},
        UIControlRecord{9, static_cast<UIFeatureReference>(DM::FEAT_JOB_NAME), &oEdit}};
    UIMoleculeRecord oRecord = iKind == 12 ? entrytest::Molecule(12, kaSpin, 3) : entrytest::Molecule(41, kaEdit, 2);
    // The flag lets the molecule have an info button, but does not create one: the next check
    // still finds none until a message exists.
    oRecord.bInfoButton = 1;
    UIMolecule* p = oHost.Make(oRecord);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInfoButton(), nullptr) << "no message yet";
    oHost.SetSettingsMode(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT);
    // This has to be an assertion that ends the test, because the following lines use the button's
    // window handle.
    ASSERT_NE(p->getInfoButton(), nullptr) << "the disabling brings its message";
    EXPECT_TRUE(IsWindowVisible(p->getInfoButton()->getHwnd()));
    p->setShow(false);
    EXPECT_FALSE(IsWindowVisible(p->getInfoButton()->getHwnd())) << "hidden with the molecule";
    p->setShow(true);
    // Both rectangles come from GetWindowRect and so are in screen coordinates, which makes their
    // left edges comparable. The button was shown again just before.
    const RECT krcBefore = [&] { RECT rc{}; GetWindowRect(p->getInfoButton()->getHwnd(), &rc); return rc; }();
    // Only x changes, by 10. The check asks that the button moved to the right, not that it moved
    // by exactly 10.
    p->setLocation(POINT{p->getLocation().x + 10, p->getLocation().y});
    RECT rcAfter{};
    GetWindowRect(p->getInfoButton()->getHwnd(), &rcAfter);
    EXPECT_GT(rcAfter.left, krcBefore.left) << "moves with the molecule";
    // Leaving the mode puts the rule out of force, and getInfoButton returns null again. A button
    // pointer must therefore not be kept across a change of mode.
    oHost.SetSettingsMode(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    EXPECT_EQ(p->getInfoButton(), nullptr) << "gone with the message";
    p->deactivate();
  }
}

}  // namespace
