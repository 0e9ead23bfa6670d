// Copies: the label and explanation follow where the copies come from and
// the device's largest count. Job type: secure print on a device that holds
// jobs by user id and encrypts nothing has no setup.
#include <gtest/gtest.h>

#include <string>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "IButtonControl.h"
#include "OptionFeatureRef.h"
#include "RecordedReports.h"
#include "UIBitmapButtonControlData.h"
#include "UIControl.h"
#include "UICopiesSelectionMolecule.h"
#include "UIJobTypeMolecule.h"
#include "UiWindows.h"

namespace copiesjobtypetest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

// The zeroed buffer yields an empty string when the window has no text or the call fails; longer
// text is cut to 255 characters.
std::u16string WindowText(HWND h) {
  WCHAR wsz[256] = {};
  GetWindowTextW(h, wsz, 256);
  return wsz;
}
// Expected texts come from the same resource loader the program uses, so the tests compare ids and
// do not depend on the wording.
std::u16string TextId(ULONGLONG ull) { return ordantest::Str(TextResourceLoader::LoadStringW(ull)); }

}  // namespace copiesjobtypetest

using namespace copiesjobtypetest;

TEST(UICopiesAndJobTypeMoleculesTest, TheCopiesTextsFollowTheChoiceAndTheLargestCount) {
  // The first two rows differ only in the maximum: with 5401 chosen, 99999 gives label 2769 and
  // 999 gives 2756, while the explanation stays 1524. The last row has an explanation but no
  // label.
  struct {
    int32_t iSelection;
    int iMaximum;
    ULONGLONG ullLabel, ullExplanation;  // 0: empty
  } kaCases[] = {
      {5401, 99999, 2769, 1524}, {5401, 999, 2756, 1524}, {5400, 999, 2639, 2980}, {5402, 999, 0, 834},
  };
  for (const auto& c : kaCases) {
    // Packs both values into one number for the failure message: 5401 and 999 read 540100999. The
    // maxima stay below 100000, so the two parts cannot run together.
    SCOPED_TRACE(c.iSelection * 100000 + c.iMaximum);
    EntryHost oHost([&c](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(ro, {DM::FEAT_COPIES, DM::FEAT_COPIES_SELECTION});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(
          SettingIdentifier(entrytest::F(DM::FEAT_COPIES)), 1, c.iMaximum);
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(
          SettingIdentifier(entrytest::F(DM::FEAT_COPIES_SELECTION)),
          {ValueId(DataModelIds::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES),
           ValueId(DataModelIds::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES),
           ValueId(DataModelIds::VAL_COPIES_SELECTION_PRINTER_DEFAULT_COPIES)},
          true);
      // The choice is in place before the molecule is made, so the texts checked below are the
      // ones it shows at creation, without any event.
      ro.GetDefaultSettings()
          .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_COPIES_SELECTION)))
          .SetValue(ValueId(entrytest::V(c.iSelection)), true, false);
    });
    // The dash is a starting text that no row expects. For 5402 the label must come out empty,
    // which shows that the molecule replaced the text and did not merely leave it alone. Both
    // controls can share the record because they differ only in their place in the array: label,
    // then explanation.
    const UITextRecord koText{0, 0, 8, 0, Literal(u"-"), 0, 0};
    const UIControlRecord kaControls[] = {Control(12, 1, &koText), Control(12, 1, &koText)};
    // The cast gives null both when no molecule was made and when it is of another type, so one
    // ASSERT covers both.
    auto* p = dynamic_cast<UICopiesSelectionMolecule*>(oHost.Make(Molecule(53, kaControls, 2)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(WindowText(p->getLabel()), c.ullLabel == 0 ? u"" : TextId(c.ullLabel));
    EXPECT_EQ(WindowText(p->getExplanation()), TextId(c.ullExplanation));
    p->deactivate();
  }
}

TEST(UICopiesAndJobTypeMoleculesTest, SecurePrintHeldByUserIdWithoutEncryptionHasNoSetup) {
  // The button goes off only when jobs are held by user id (10216) and encryption is either
  // unsupported or at 11061. Either 11062 or holding by 10215 keeps it on. The 0 in iEncryption is
  // a filler: the value is not set when encryption is unsupported.
  struct {
    int32_t iHold;
    bool fEncryptionSupported;
    int32_t iEncryption;
    bool fButtonEnabled;
  } kaCases[] = {
      {10216, false, 0, false}, {10216, true, 11061, false}, {10216, true, 11062, true}, {10215, false, 0, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iHold * 100000 + c.iEncryption);
    EntryHost oHost([&c](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(ro, {DM::FEAT_JOB_TYPE, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL});
      // The installable options are features nested in a parent feature. The parent lists its
      // children here, and a child missing from the list is a different case from one that is
      // listed but not installed; rows one and two cover both.
      FeatureIdList o;
      o.AddFeature(entrytest::F(DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL));
      if (c.fEncryptionSupported) o.AddFeature(entrytest::F(DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL));
      ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(
          SettingIdentifier(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL)), o, true);
      // A nested feature is addressed by parent and child together, which is why its default is
      // set through GetOptionFeatureFromContext and not through GetOptionFeature as for the job
      // type.
      const SettingIdentifier koHold(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                     entrytest::F(DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL));
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(koHold, {ValueId(DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN), ValueId(DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID)}, true);
      ro.GetDefaultSettings().GetOptionFeatureFromContext(koHold).SetValue(ValueId(entrytest::V(c.iHold)), true, false);
      if (c.fEncryptionSupported) {
        const SettingIdentifier koEncryption(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                             entrytest::F(DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL));
        ro.GetCapabilitiesIntegrator().AddOptionsCapability(koEncryption, {ValueId(DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL_NOT_INSTALLED), ValueId(DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL_INSTALLED)}, true);
        ro.GetDefaultSettings().GetOptionFeatureFromContext(koEncryption).SetValue(ValueId(entrytest::V(c.iEncryption)), true, false);
      }
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(
          SettingIdentifier(entrytest::F(DM::FEAT_JOB_TYPE)),
          {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)}, true);
      ro.GetDefaultSettings()
          .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_JOB_TYPE)))
          .SetValue(ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT), true, false);
    });
    // The second record's id, 7891, is what updateOptionButton receives below. These records are
    // locals that the control array points to, so they must stay in scope while the molecule is
    // made.
    const UIOptionDataRecord kaOptions[] = {UIOptionDataRecord{7890, 0, 0, 0, 0, 0, 0}, UIOptionDataRecord{7891, 0, 27, 66, 0, 0, 0}};
    const UIComboRecord koCombo{kaOptions, 2, 0, 0, 0, 0};
    // The setup button is named by its bitmap button's tip.
    const UIBitmapButtonRecord koButton = [] {
      UIBitmapButtonRecord o{0, 0, 11, 11};
      o.toolTipText = 3283;
      return o;
    }();
    const UIControlRecord kaControls[] = {Control(1, DM::FEAT_JOB_TYPE, &koCombo),
                                          UIControlRecord{15, 1, &koButton}};
    auto* p = dynamic_cast<UIJobTypeMolecule*>(oHost.Make(Molecule(90, kaControls, 2)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->holdsByUserId(), c.iHold == 10216);
    // Both checks after this go through the pointer, so a missing button has to end the test here.
    ASSERT_NE(p->getOptionButton(), nullptr);
    EXPECT_EQ(WindowText(p->getOptionButton()->getControlPtr()->getHwnd()), TextId(3283));
    // Called directly, so the state is worked out for this option without having to pick it in the
    // combo box.
    p->updateOptionButton(7891);
    EXPECT_EQ(IsWindowEnabled(p->getOptionButton()->getControlPtr()->getHwnd()) != FALSE, c.fButtonEnabled);
    p->deactivate();
  }
}

// The job page's job type: choosing print with opens the print-with
// dialog, where the stored jobs are picked.
#include "DialogRobot.h"
#include "TestText.h"
#include "UIDefinitionRecords.h"

namespace {

TEST(UICopiesAndJobTypeMoleculesTest, ChoosingPrintWithOnTheJobPageOpensThePrintWithDialog) {
  entrytest::EntryHost oHost(
      [](SourceDataIntegratorInterfaces& ro) {
        entrytest::Support(ro, {36, 636});
        ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE),
                                                            {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DataModelIds::VAL_JOB_TYPE_PRINT_WITH)}, true);
        ro.GetDefaultSettings().GetOptionFeature(FeatureId(DataModelIds::FEAT_JOB_TYPE)).SetValue(ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT), true, false);
      },
      nullptr, true);
  // The record comes from the program's own definitions by name, unlike the hand-built ones above,
  // so this also checks that the real job type combo can be created.
  const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord("mol_job_type_combo");
  ASSERT_NE(kpRecord, nullptr);
  UIMolecule* p = oHost.Make(*kpRecord);
  ASSERT_NE(p, nullptr);
  HWND hCombo = handlertest::DialogLauncher::FindClass(oHost.Window(), u"ComboBox");
  ASSERT_NE(hCombo, nullptr);
  plat::DialogRobot oRobot;
  const std::vector<std::u16string> kvItems = oRobot.Items(oHost.Window(), GetDlgCtrlID(hCombo));
  // The comparison fixes the order as well as the wording; index 1, picked below, is therefore
  // "Print with".
  EXPECT_EQ(kvItems, (std::vector<std::u16string>{u"Normal print", u"Print with"}));
  // The answer has to be ready before the pick, because the dialog opens while the pick is being
  // handled.
  oHost.Dialogs().Answer({}, false);
  EXPECT_TRUE(oRobot.Pick(oHost.Window(), GetDlgCtrlID(hCombo), 1));
  // Comparing the whole list shows that exactly one dialog opened, not just that this one was
  // among them.
  EXPECT_EQ(oHost.Dialogs().m_vCaptions, std::vector<std::u16string>{u"Print With"});
  p->deactivate();
}

}  // namespace

namespace {

// The button captioned so, or with the caption cut short to its width ("...").
int JtButton(HWND hwnd, const std::u16string& krs) {
  // Carries the wanted caption into the callback and the control id out of it. The id stays 0 when
  // nothing matches, which callers read as not found.
  struct Search {
    const std::u16string* pstr;
    int id;
  } o{&krs, 0};
  // The enumeration finishes before the call returns, so passing the address of a local is fine.
  // It also reaches nested child windows, not only direct ones.
  EnumChildWindows(
      hwnd,
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<Search*>(l);
        WCHAR sz[128] = {};
        GetWindowTextW(h, sz, 128);
        std::u16string str(sz);
        // Dots are stripped whether they mark a cut or belong to the caption. "One-Tou..." becomes
        // "One-Tou" and matches the first seven characters of "One-Touch Settings..."; an uncut
        // "Saved Settings..." becomes "Saved Settings" and matches too.
        if (str.size() > 3 && str.compare(str.size() - 3, 3, u"...") == 0) str.resize(str.size() - 3);
        // Without the empty check, a child with no caption would match everything, since comparing
        // zero characters gives equality. TRUE moves on to the next window; FALSE further down
        // stops at the first match.
        if (str.empty() || p->pstr->compare(0, str.size(), str) != 0) return TRUE;
        p->id = GetDlgCtrlID(h);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&o));
  return o.id;
}

// The job page leads to the management of the saved settings and of the
// one-touch presets.
TEST(UICopiesAndJobTypeMoleculesTest, TheJobPageOpensTheSavedSettingsAndOneTouchManagement) {
  struct Case {
    const char16_t* pszButton;
    const char16_t* pszTitle;
    const char16_t* pszOther;
  } const kaCases[] = {
      {u"Saved Settings...", u"Edit Saved Settings", u"One-Touch Settings..."},
      {u"One-Touch Settings...", u"Edit One-Touch Settings", u"Saved Settings..."},
  };
  // Each case gets a fresh host, so the captions recorded for one button cannot appear in the
  // other's check.
  for (const Case& k : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(CXString(k.pszButton)));
    entrytest::EntryHost oHost(
        [](SourceDataIntegratorInterfaces& ro) {
          entrytest::Support(ro, {36, 220, 2464});
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE), {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT)}, true);
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_SAVED_SETTINGS), {ValueId(DataModelIds::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS)}, true);
        },
        nullptr, true);
    const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord("mol_job_page");
    ASSERT_NE(kpRecord, nullptr);
    oHost.UseToolTips();  // a font: the captions are measured
    UIMolecule* p = oHost.Make(*kpRecord);
    ASSERT_NE(p, nullptr);
    const int kiButton = JtButton(oHost.Window(), k.pszButton);
    // Control id 0 means not found, so the test stops before it would click on nothing.
    ASSERT_NE(kiButton, 0);
    EXPECT_NE(JtButton(oHost.Window(), k.pszOther), 0) << "both lists are offered";
    oHost.Dialogs().Answer({}, false);
    plat::DialogRobot oRobot;
    EXPECT_TRUE(oRobot.Click(oHost.Window(), kiButton));
    EXPECT_EQ(oHost.Dialogs().m_vCaptions, std::vector<std::u16string>{k.pszTitle});
    p->deactivate();
  }
  // A printer without saved settings or one-touch presets offers neither.
  entrytest::EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    // Neither of the other two features is supported here and no saved settings options are added,
    // yet the page itself must still be created; only its two buttons are missing.
    entrytest::Support(ro, {36});
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE), {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT)}, true);
  });
  // The same font setup as above keeps the two runs comparable, so the absence of the buttons
  // comes from the features and not from captions that could not be measured.
  oHost.UseToolTips();
  // The lookup is used without a check because the loop above has already left the test if this
  // record is missing.
  UIMolecule* p = oHost.Make(*FindUIMoleculeRecord("mol_job_page"));
  ASSERT_NE(p, nullptr);
  for (const Case& k : kaCases) EXPECT_EQ(JtButton(oHost.Window(), k.pszButton), 0);
  p->deactivate();
}

}  // namespace
