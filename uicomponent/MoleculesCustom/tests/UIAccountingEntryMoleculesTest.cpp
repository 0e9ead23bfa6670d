// The accounting entry molecules: when the account ID is required, codes of
// white space alone, the family and billing codes, the editable list only
// while the device never prompts, and the custom prompt dialog that is
// valid only after a choice changed.
#include <gtest/gtest.h>

#include <string>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "BooleanFeatureRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIAccountingComboBoxMolecule.h"
#include "UIAccountingEditMolecule.h"
#include "UICustomAccountingPromptMolecule.h"
#include "UIEntryControlData.h"
#include "UIFNAccountingEditMolecule.h"
#include "UiWindows.h"

namespace accountingentrytest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// Feature numbers used twice over: Facts declares them supported, and the tests bind an edit to
// them.
constexpr int32_t kUserId = 244, kBillingId = 606;

// The starting point of each test: a standard system, codes not asked at print time, the default
// group account. A test overrides just the fields it is about, so changing a default here shifts
// the cases that leave it alone.
struct AccountingFacts {
  int32_t iSystem = 7621;
  int32_t iToggled = 11297;
  int32_t iPrompt = 7641;
  int32_t iAccountType = 7680;
  bool fCustomPrompts = true;
  bool fDisableAccountId = false;
};

// Declares the choices of an option and makes iDefault its default value. The identifier may be a
// nested path, which is why the default is reached through the context and not by a bare feature
// id. iDefault is not compared with vi here.
void Options(SourceDataIntegratorInterfaces& ro, const SettingIdentifier& kro, std::vector<int32_t> vi, int32_t iDefault) {
  std::vector<ValueId> v;
  for (int32_t i : vi) v.push_back(ValueId(entrytest::V(i)));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(kro, v, true);
  ro.GetDefaultSettings().GetOptionFeatureFromContext(kro).SetValue(ValueId(entrytest::V(iDefault)), true, false);
}

// Turns the plain numbers of AccountingFacts into capabilities and defaults of the model. It runs
// inside the EntryHost constructor's callback, which holds the facts by reference, so the tests
// fill them in before they create the host.
void Facts(SourceDataIntegratorInterfaces& ro, const AccountingFacts& kr) {
  entrytest::Support(
      ro, {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION,
           DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED, kUserId, DM::FEAT_KVND_JOB_ACCOUNT_ID,
           DM::FEAT_JOB_ACCOUNT_TYPE, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE, kBillingId});
  // Left out, these three features are unsupported; the custom prompt test uses that as its second
  // case.
  if (kr.fCustomPrompts) entrytest::Support(ro, {778, 779, 780});
  // The accounting system is not a top-level feature: it is listed as a member of the installable
  // options collection, and its options are then added under the two-step path of collection and
  // member.
  FeatureIdList o;
  o.AddFeature(entrytest::F(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL)), o, true);
  Options(
      ro,
      SettingIdentifier(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                        entrytest::F(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION)),
      {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING},
      kr.iSystem);
  Options(ro, SettingIdentifier(entrytest::F(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)),
          {DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF}, kr.iToggled);
  Options(ro, SettingIdentifier(entrytest::F(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION)),
          {DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB}, kr.iPrompt);
  Options(ro, SettingIdentifier(entrytest::F(DM::FEAT_JOB_ACCOUNT_TYPE)),
          {DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT, DM::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT, DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT}, kr.iAccountType);
  // This disables the account ID for explorer mode, so a test that wants the effect also has to
  // switch the settings mode of its host.
  if (kr.fDisableAccountId) entrytest::DisableInExplorerMode(ro, DM::FEAT_KVND_JOB_ACCOUNT_ID);
}

// Builds the record chain for one edit molecule: the molecule record points to the control record,
// which points to the edit record. All three live in this object and refer to each other by
// address, so a copy would still point into the object it was copied from.
class EditRecords {
 public:
  EditRecords(int32_t iKind, int32_t iFeature) {
    m_oControl = Control(9, iFeature, &m_oEdit);
    m_oMolecule = Molecule(iKind, &m_oControl, 1);
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  UIEditRecord m_oEdit{100, 11, 32, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  UIControlRecord m_oControl{};
  UIMoleculeRecord m_oMolecule{};
};

}  // namespace accountingentrytest

using namespace accountingentrytest;

// Creates the account ID edit for combinations of system, toggle and account type, and checks the
// required state and the validity apart from each other. The pair of rows with 7682 and 11297
// shows why: both are required, but only the one with the text 77 is valid.
TEST(UIAccountingEntryMoleculesTest, TheAccountIdIsRequiredByTheSystemTheToggleAndTheAccountType) {
  struct {
    int32_t iSystem, iToggled, iAccountType;
    const char16_t* pszText;
    bool fRequired, fValid;
  } kaCases[] = {
      {7621, 11297, 7680, u"", false, true},   // standard, default group account: optional
      {7621, 11297, 7682, u"", true, false},   // group account: required
      {7621, 11297, 7682, u"77", true, true},
      {7621, 11296, 7682, u"", false, true},   // asked at print time
      {7622, 11297, 7680, u"", true, false},   // another system: required while not prompted
      {7622, 11296, 7680, u"", false, true},
  };
  for (const auto& c : kaCases) {
    // The trace packs two numbers into one: 7621 and 7682 give 762107682, which still fits 32
    // bits. The toggle and the text are not part of it, so rows that differ only in those print
    // the same trace.
    SCOPED_TRACE(c.iSystem * 100000 + c.iAccountType);
    AccountingFacts oFacts;
    oFacts.iSystem = c.iSystem;
    oFacts.iToggled = c.iToggled;
    oFacts.iAccountType = c.iAccountType;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
    // The text is in the model before the molecule is made, so the checks see it without any
    // typing.
    oHost.Model().GetStringFeature(oHost.S(DM::FEAT_KVND_JOB_ACCOUNT_ID)).SetValue(CXString(c.pszText));
    EditRecords oRecords(83, DM::FEAT_KVND_JOB_ACCOUNT_ID);
    auto* p = dynamic_cast<UIAccountingEditMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->updateRequiredState(), c.fRequired);
    EXPECT_EQ(p->validateData(), c.fValid);
    // The count needs to be above zero and not an exact number, since both calls above, and
    // activation too, may raise the event.
    EXPECT_GT(oHost.Events().Count(21024), 0);
    p->deactivate();
  }
  // The user ID is required when the device never prompts (its flag is not applied).
  AccountingFacts oFacts;
  oFacts.iPrompt = 7640;
  EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
  EditRecords oRecords(83, kUserId);
  auto* p = dynamic_cast<UIAccountingEditMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->updateRequiredState());
  // The user ID is given no text in this host, yet the edit is valid although the line above
  // reports it as required.
  EXPECT_TRUE(p->validateData());
  p->deactivate();
}

// All rows have the codes asked at print time, so an empty code passes. Three blanks fail in both
// kinds of edit, unless the account ID is disabled; "a b" passes because it holds more than white
// space.
TEST(UIAccountingEntryMoleculesTest, WithThePromptOnAnEmptyCodeIsValidButWhiteSpaceAloneIsNot) {
  struct {
    int32_t iKind;
    const char16_t* pszText;
    bool fDisabled, fValid;
  } kaCases[] = {
      {83, u"", false, true}, {83, u"   ", false, false}, {83, u"   ", true, true}, {83, u"a b", false, true},
      {84, u"", false, true}, {84, u"   ", false, false}, {84, u"   ", true, true},
  };
  for (const auto& c : kaCases) {
    // Kind 83 with the account ID disabled traces as 831, enabled as 830.
    SCOPED_TRACE(c.iKind * 10 + (c.fDisabled ? 1 : 0));
    AccountingFacts oFacts;
    oFacts.iToggled = 11296;
    oFacts.fDisableAccountId = c.fDisabled;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
    // The mode is switched before the molecule is made, so the disabled state already holds when
    // it is created.
    if (c.fDisabled) oHost.SetSettingsMode(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT);
    oHost.Model().GetStringFeature(oHost.S(DM::FEAT_KVND_JOB_ACCOUNT_ID)).SetValue(CXString(c.pszText));
    EditRecords oRecords(c.iKind, DM::FEAT_KVND_JOB_ACCOUNT_ID);
    UIMolecule* p = oHost.Make(oRecords.Get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->validateData(), c.fValid);
    p->deactivate();
  }
}

// The blanks go into the user ID passcode while the edit under test belongs to the billing ID,
// whose own text is left unset. A refusal therefore comes from another code of the family and not
// from the edit's own.
TEST(UIAccountingEntryMoleculesTest, FamilyCodesOfWhiteSpaceAloneAreRefusedWhileThePromptIsOff) {
  struct {
    int32_t iSystem, iToggled, iPrompt;
    const char16_t* pszPasscode;
    bool fValid;
  } kaCases[] = {
      {7629, 11297, 7641, u"  ", false},  // a user-ID passcode of blanks
      {7629, 11297, 7641, u"12", true},
      {7629, 11296, 7640, u"  ", true},   // billing that never prompts: a plain edit
      {7621, 11296, 7641, u"  ", true},   // only the own code counts
  };
  for (const auto& c : kaCases) {
    // The first two rows trace as 762901, the third as 762900 and the last as 762100.
    SCOPED_TRACE(c.iSystem * 100 + (c.iToggled - 11296));
    AccountingFacts oFacts;
    oFacts.iSystem = c.iSystem;
    oFacts.iToggled = c.iToggled;
    oFacts.iPrompt = c.iPrompt;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
    oHost.Model()
        .GetStringFeature(oHost.S(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE))
        .SetValue(CXString(c.pszPasscode));
    EditRecords oRecords(84, kBillingId);
    UIMolecule* p = oHost.Make(oRecords.Get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->validateData(), c.fValid);
    p->deactivate();
  }
}

TEST(UIAccountingEntryMoleculesTest, TheCustomPromptDialogIsValidOnlyAfterAChoiceChanged) {
  for (bool fSupported : {true, false}) {
    SCOPED_TRACE(fSupported);
    AccountingFacts oFacts;
    oFacts.fCustomPrompts = fSupported;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
    const UIMoleculeRecord koRecord = Molecule(86, nullptr, 0);
    UIMolecule* p = oHost.Make(koRecord);
    ASSERT_NE(p, nullptr);
    // A dialog in which nothing was changed yet is not valid, whether or not the custom prompts
    // are supported.
    EXPECT_FALSE(p->validateData());
    if (fSupported) {
      // Setting the choice and then setting it back makes the dialog invalid again, so validity
      // depends on a difference from the starting values and not on a change having happened once.
      oHost.Model().GetBooleanFeature(oHost.S(779)).SetValue(true);
      EXPECT_TRUE(p->validateData());
      oHost.Model().GetBooleanFeature(oHost.S(779)).SetValue(false);
      EXPECT_FALSE(p->validateData());
    }
    p->deactivate();
  }
}

// The label beside the account type has one text for each state of the toggle. The expected text
// is loaded from the string resources, so a new wording there does not break the test.
TEST(UIAccountingEntryMoleculesTest, TheAccountTypeShowsWhetherTheCodesAreAskedAtPrintTime) {
  for (int32_t iToggled : {11297, 11296}) {
    AccountingFacts oFacts;
    oFacts.iToggled = iToggled;
    EntryHost oHost([&oFacts](SourceDataIntegratorInterfaces& ro) { Facts(ro, oFacts); });
    UIComboRecord oCombo{nullptr, 0, 1, 0, 0, 0};
    const UIControlRecord kaControls[] = {Control(1, DM::FEAT_JOB_ACCOUNT_TYPE, &oCombo)};
    auto* p = dynamic_cast<UIAccountingComboBoxMolecule*>(oHost.Make(Molecule(82, kaControls, 1)));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPromptLabel(), nullptr);
    // GetWindowTextW counts the terminating null in the 128, so a label longer than 127 characters
    // would be cut and the comparison would fail.
    WCHAR wsz[128] = {};
    GetWindowTextW(p->getPromptLabel(), wsz, 128);
    EXPECT_EQ(std::u16string(wsz), ordantest::Str(TextResourceLoader::LoadStringW(iToggled == 11297 ? 2657 : 2707)));
    p->deactivate();
  }
}
