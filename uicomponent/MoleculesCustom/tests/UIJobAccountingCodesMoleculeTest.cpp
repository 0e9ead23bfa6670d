// The job accounting codes: the variant and dialog by the device's systems,
// the limits, and the codes the billing types require, leave optional or do
// not use, with the codes the configuration locked for the process.
#include <gtest/gtest.h>

#include <string>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "BooleanFeatureRef.h"
#include "ConfiguredSettings.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIFnJobAccountingCodesMolecule.h"
#include "UIJobAccountingCodesMolecule.h"
#include "UIPellorJobAccountingCodesMolecule.h"
#include "UIZidJobAccountingCodesMolecule.h"
#include "FeatureIdList.h"
#include "TestPrinter.h"
#include "Identity.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace jobaccountingtest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// What a test says about its device: the accounting systems it offers, the one currently selected,
// and the controller family. The family can change the dialog even when the systems are the same.
struct Device {
  std::vector<int32_t> viSystems;
  int32_t iSystem;
  int32_t iFamily = 8432;
};

// Each test runs this while its host is being built, so the capabilities and defaults are in place
// before a dialog is calculated or a molecule is made.
void DeviceFacts(SourceDataIntegratorInterfaces& ro, const Device& kr) {
  entrytest::Support(ro,
                     {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID,
                      DM::FEAT_KVND_JOB_ACCOUNT_ID, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE,
                      DM::FEAT_JOB_BILLING_ID_PASSCODE, DM::FEAT_KVND_JOB_BILLING_ID, 1003, 1004, 1005});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  FeatureIdList o;
  o.AddFeature(entrytest::F(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  roCaps.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL)), o, true);
  std::vector<ValueId> v;
  for (int32_t i : kr.viSystems) v.push_back(ValueId(entrytest::V(i)));
  // The accounting system is a feature inside the installable options collection, so its
  // identifier names both levels. The same pair is used for the options, for the current value and
  // for the configured setting that System() builds.
  const SettingIdentifier koSystem(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                   entrytest::F(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  roCaps.AddOptionsCapability(koSystem, v, true);
  ro.GetDefaultSettings().GetOptionFeatureFromContext(koSystem).SetValue(ValueId(entrytest::V(kr.iSystem)), true, false);
  // Only the device's own family is offered, and it is also made the default below, so nothing
  // else can be selected.
  roCaps.AddOptionsCapability(SettingIdentifier(entrytest::F(DM::FEAT_PRINTER_CONTROLLER_FAMILY)),
                              {ValueId(entrytest::V(kr.iFamily))}, true);
  // The codes are not asked at print time.
  entrytest::Support(ro, {1168});
  roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED), {ValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON), ValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF)}, true);
  ro.GetDefaultSettings().GetOptionFeature(FeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)).SetValue(ValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF), true, false);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_PRINTER_CONTROLLER_FAMILY)))
      .SetValue(ValueId(entrytest::V(kr.iFamily)), true, false);
}

// The accounting molecule with the children of one of the three dialogs.
class CodesRecords {
 public:
  // Children: (molecule kind, feature).
  explicit CodesRecords(std::vector<std::pair<int32_t, int32_t>> v) {
    m_vControls.reserve(v.size());
    for (const auto& kr : v) m_vControls.push_back(Control(9, kr.second, &m_oEdit));
    // Starts only when all controls are stored, because each child keeps the address of its
    // control and a vector that still grew could move them. The pair {84,
    // DM::FEAT_KVND_JOB_ACCOUNT_ID} becomes a child of kind 84 with one edit control on that
    // feature.
    for (size_t i = 0; i < v.size(); ++i) {
      m_vChildren.push_back(Molecule(v[i].first, &m_vControls[i], 1));
      m_vChildren.back().iAlignment = 8;
    }
    // The accounting molecule has no controls of its own, only children. Its pointer into
    // m_vChildren is taken after the last push_back for the same reason, so this object has to
    // outlive the making of the molecule.
    m_oMolecule = Molecule(241, nullptr, 0);
    m_oMolecule.pChildren = m_vChildren.data();
    m_oMolecule.iChildCount = static_cast<int32_t>(m_vChildren.size());
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  UIEditRecord m_oEdit{100, 11, 80, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  std::vector<UIControlRecord> m_vControls;
  std::vector<UIMoleculeRecord> m_vChildren;
  UIMoleculeRecord m_oMolecule{};
};

// Asks the edit window itself, so the result is the limit in force after the molecule applied its
// own, not the one written in the record.
int LimitOf(UIEditMolecule* p) { return static_cast<int>(SendMessageW(p->getEditControl()->getHwnd(), EM_GETLIMITTEXT, 0, 0)); }

}  // namespace jobaccountingtest

using namespace jobaccountingtest;

TEST(UIJobAccountingCodesMoleculeTest, TheDevicesSystemsChooseTheVariantAndTheDialog) {
  // The last system of each row is also the current one. Rows two and three offer the same systems
  // and differ only in family: 8431 gives dialog 158 with 64 characters, 8432 gives dialog 159
  // with 32.
  struct {
    std::vector<int32_t> viSystems;
    int32_t iFamily;
    int32_t iDialog;
    int iLimit;  // of the user ID; 0: no molecule
  } kaCases[] = {
      {{7620, 7621}, 8432, 158, 32},
      {{7620, 7622}, 8431, 158, 64},  // the family takes the standard dialog
      {{7620, 7622}, 8432, 159, 32},
      {{7620, 7621, 7628}, 8432, 160, 80},
      {{7620}, 8432, 0, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iDialog);
    recordedreports::ClearReports();
    Device oDevice{c.viSystems, c.viSystems.back(), c.iFamily};
    EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) { DeviceFacts(ro, oDevice); });
    EXPECT_EQ(UIJobAccountingCodesMolecule::calculateDialogIdFromCapabilities(&oHost.Model()), c.iDialog);
    // One set of records serves every row. The user ID is bound twice, by a child of kind 83 and
    // one of kind 84, so that each variant finds a child it can take as its user ID field.
    CodesRecords oRecords({{83, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID},
                           {83, DM::FEAT_KVND_JOB_ACCOUNT_ID},
                           {84, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID}});
    UIMolecule* p = oHost.Make(oRecords.Get());
    EXPECT_EQ(p != nullptr, c.iLimit != 0);
    // Two calls since the reports were cleared have looked at the device's systems: the dialog
    // calculation and the making of the molecule. A device with no accounting types is therefore
    // expected to be reported twice.
    const size_t kcReports = recordedreports::CountReports(u"doesn't support any accounting types");
    EXPECT_EQ(kcReports, c.iDialog == 0 ? 2u : 0u);
    recordedreports::ClearReports();
    // Leaving here hides no failure, as the expectation above has already checked that a missing
    // molecule belongs to a row with limit 0.
    if (p == nullptr) continue;
    UIEditMolecule* pUserId = nullptr;
    // A cast to the wrong variant gives null and leaves pUserId alone. The three expectations that
    // follow require the class to match the row's dialog, and the assertion after them catches a
    // variant without a user ID field.
    if (auto* pEn = dynamic_cast<UIPellorJobAccountingCodesMolecule*>(p)) pUserId = pEn->getUserId();
    if (auto* pZid = dynamic_cast<UIZidJobAccountingCodesMolecule*>(p)) pUserId = pZid->getUserId();
    if (auto* pFn = dynamic_cast<UIFnJobAccountingCodesMolecule*>(p)) pUserId = pFn->getField(UIFnJobAccountingCodesMolecule::FIELD_USER_ID);
    EXPECT_EQ(c.iDialog == 158, dynamic_cast<UIPellorJobAccountingCodesMolecule*>(p) != nullptr);
    EXPECT_EQ(c.iDialog == 159, dynamic_cast<UIZidJobAccountingCodesMolecule*>(p) != nullptr);
    EXPECT_EQ(c.iDialog == 160, dynamic_cast<UIFnJobAccountingCodesMolecule*>(p) != nullptr);
    ASSERT_NE(pUserId, nullptr);
    EXPECT_EQ(LimitOf(pUserId), c.iLimit);
    p->deactivate();
  }
}

TEST(UIJobAccountingCodesMoleculeTest, BillingEmptiesAndDisablesTheCodesItDoesNotUse) {
  Device oDevice{{7620, 7631}, 7631};
  EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) { DeviceFacts(ro, oDevice); });
  // The codes are filled before the molecule exists, so finding them empty later shows that making
  // it under system 7631 removed them from the model, not just from the edit windows.
  for (int32_t i : {DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE,
                    DM::FEAT_KVND_JOB_ACCOUNT_ID})
    oHost.Model().GetStringFeature(oHost.S(i)).SetValue(CXString(u"77"));
  CodesRecords oRecords({{84, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID},
                         {84, DM::FEAT_KVND_JOB_ACCOUNT_ID},
                         {84, DM::FEAT_KVND_JOB_BILLING_ID},
                         {41, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE},
                         {41, DM::FEAT_JOB_BILLING_ID_PASSCODE}});
  auto* p = dynamic_cast<UIFnJobAccountingCodesMolecule*>(oHost.Make(oRecords.Get()));
  ASSERT_NE(p, nullptr);
  using Fn = UIFnJobAccountingCodesMolecule;
  for (Fn::FieldEnum e : {Fn::FIELD_USER_ID, Fn::FIELD_USER_ID_PASSCODE, Fn::FIELD_ACCOUNT_ID}) {
    SCOPED_TRACE(static_cast<int>(e));
    ASSERT_NE(p->getField(e), nullptr);
    EXPECT_FALSE(IsWindowEnabled(p->getField(e)->getEditControl()->getHwnd()));
    // The text is read back from the model through the field's own feature, which also ties each
    // field to the feature it was bound to.
    CXString cs;
    oHost.String(static_cast<int32_t>(p->getField(e)->getFeatureId().GetLeafFeatureEnum()), cs);
    EXPECT_TRUE(cs.IsEmpty());
  }
  // Starts as true so that a read that leaves f untouched fails the first check. By the third read
  // f is false, so the true expected there has to come from the model as well.
  bool f = true;
  oHost.Model().GetBooleanFeature(oHost.S(1003)).GetValue(f, DM::E_UNSUPPORTED_OK);
  EXPECT_FALSE(f);
  oHost.Model().GetBooleanFeature(oHost.S(1004)).GetValue(f, DM::E_UNSUPPORTED_OK);
  EXPECT_FALSE(f);
  oHost.Model().GetBooleanFeature(oHost.S(1005)).GetValue(f, DM::E_UNSUPPORTED_OK);
  EXPECT_TRUE(f);
  // The billing ID is required; its passcode waits for a billing ID.
  UIEditMolecule* pBilling = p->getField(Fn::FIELD_BILLING_ID);
  // No billing ID was entered, so validation has to fail here; once B-12 is written to the model,
  // the same field has to pass.
  EXPECT_FALSE(pBilling->validateData());
  EXPECT_EQ(Fn::fieldRule(7631, Fn::FIELD_BILLING_ID_PASSCODE), 2);
  oHost.Model().GetStringFeature(oHost.S(DM::FEAT_KVND_JOB_BILLING_ID)).SetValue(CXString(u"B-12"));
  EXPECT_TRUE(pBilling->validateData());
  p->deactivate();
}

TEST(UIJobAccountingCodesMoleculeTest, ACodeTheConfigurationSetStaysLockedForLaterMolecules) {
  using Fn = UIFnJobAccountingCodesMolecule;
  Device oDevice{{7620, 7629}, 7629};
  // The unlocked pass has to come first, because a lock lasts for the rest of the process and
  // nothing in this test takes it back. Each pass makes a new host, so only the static lock can
  // carry over.
  for (bool fLocked : {false, true}) {
    SCOPED_TRACE(fLocked);
    // Set before the molecule is made, since the field's enabled state is checked straight after
    // creation.
    if (fLocked) Fn::setEnforced(7629, Fn::FIELD_USER_ID);
    EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) { DeviceFacts(ro, oDevice); });
    CodesRecords oRecords({{84, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID},
                           {84, DM::FEAT_KVND_JOB_ACCOUNT_ID},
                           {84, DM::FEAT_KVND_JOB_BILLING_ID}});
    auto* p = dynamic_cast<Fn*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(IsWindowEnabled(p->getField(Fn::FIELD_USER_ID)->getEditControl()->getHwnd()) != FALSE, !fLocked);
    EXPECT_TRUE(IsWindowEnabled(p->getField(Fn::FIELD_ACCOUNT_ID)->getEditControl()->getHwnd()));
    p->deactivate();
  }
  EXPECT_TRUE(Fn::isEnforced(7629, Fn::FIELD_USER_ID));
  // Locks are kept by accounting type as well as by field, so the user ID locked for 7629 stays
  // open for 7628.
  EXPECT_FALSE(Fn::isEnforced(7628, Fn::FIELD_USER_ID));
}

TEST(UIJobAccountingCodesMoleculeTest, TheConfiguredProductFamilyKeepsTheStandardDialogToThirtyTwoCharacters) {
  // Both passes use family 8431, which leads to the standard dialog. Only the text in feature 543
  // differs: N3L0 brings the user ID down to 32 characters, any other text here keeps 64.
  for (const char16_t* psz : {u"N3L0", u"X9X9"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(psz)));
    Device oDevice{{7620, 7622}, 7622, 8431};
    EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) {
      DeviceFacts(ro, oDevice);
      entrytest::Support(ro, {543});
    });
    // Written to the live model before the molecule is made, because the limit is checked straight
    // after creation.
    oHost.Model().GetStringFeature(oHost.S(543)).SetValue(CXString(psz));
    CodesRecords oRecords({{83, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID}, {83, DM::FEAT_KVND_JOB_ACCOUNT_ID}});
    auto* p = dynamic_cast<UIPellorJobAccountingCodesMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LimitOf(p->getUserId()), std::u16string(psz) == u"N3L0" ? 32 : 64);
    p->deactivate();
  }
}

namespace jobaccountingtest {

// The configuration manager's answer for the printer, and what it was asked.
struct Configured {
  std::vector<UIConfiguredSetting> v;
  std::u16string strPrinter, strDriver;
  int32_t iMode = 0;
  int cCalls = 0;
};
// Global because the reader is installed as a plain function pointer and cannot carry state of its
// own. It holds both the answer to give and the record of the question, so each case resets it
// whole.
Configured g_oConfigured;

// Stands in for the configuration manager: it notes what was asked, hands out a copy of the
// prepared settings, and returns false when there are none, as in the "nothing configured" case.
bool ConfiguredReader(const CXString& krcsModel, const CXString& krcsPrinter, int32_t iMode, const CXString&, HANDLE,
                      std::vector<UIConfiguredSetting>& rv) {
  ++g_oConfigured.cCalls;
  g_oConfigured.strDriver = krcsModel.GetLpcwstr();
  g_oConfigured.strPrinter = krcsPrinter.GetLpcwstr();
  g_oConfigured.iMode = iMode;
  rv = g_oConfigured.v;
  return !rv.empty();
}

// Builds a configured code with a text value. The kind decides whether it counts: the cases below
// expect kinds 2 and 3 to mark their field and kind 1, a job setting, to be passed over.
UIConfiguredSetting Code(int32_t iKind, int32_t iFeature, const char16_t* psz) {
  UIConfiguredSetting o;
  o.iKind = iKind;
  o.eFeature = entrytest::F(iFeature);
  o.iValueKind = 5;
  o.csStringValue = CXString(psz);
  return o;
}

// Builds the configured accounting system. Unlike a code, it is named by its full identifier,
// collection and feature, and carries an option value instead of a text.
UIConfiguredSetting System(int32_t iValue) {
  UIConfiguredSetting o;
  o.iKind = 2;
  o.fHasSettingIdentifier = true;
  o.oSettingIdentifier = SettingIdentifier(entrytest::F(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                           entrytest::F(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  o.iValueKind = 2;
  o.eValue = entrytest::V(iValue);
  return o;
}

}  // namespace jobaccountingtest

TEST(UIJobAccountingCodesMoleculeTest, TheConfiguredSystemAndCodesOfThePrinterLockTheirCodes) {
  using Fn = UIFnJobAccountingCodesMolecule;
  // The setter returns the reader that was installed before, which is put back after the last case
  // so that later tests do not get these answers.
  const auto kpfnOld = ConfiguredSettings::setReader(&ConfiguredReader);
  struct Case {
    const char* pszName;
    int32_t iCurrent;  // the device's current system
    std::vector<UIConfiguredSetting> v;
    int32_t iType;
    std::vector<bool> vfFields;  // user ID, its passcode, account ID, billing ID, its passcode
  };
  // The current system takes part in the result. The configured internal system gives 7623 when
  // the device is at 7623, but 7630 when it is at 7631. Codes are reported by position: a user ID
  // passcode of 1234 sets only the second flag.
  const Case kaCases[] = {
      {"nothing configured", 7631, {}, 7620, {false, false, false, false, false}},
      {"standard becomes local billing secure",
       7628,
       {System(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD), Code(2, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID, u"u1"),
        Code(3, DM::FEAT_KVND_JOB_ACCOUNT_ID, u"a1"), Code(2, DM::FEAT_KVND_JOB_BILLING_ID, u"b1")},
       7628,
       {true, false, true, true, false}},
      {"network becomes network billing",
       7629,
       {System(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)},
       7629,
       {false, false, false, false, false}},
      {"internal under user-only",
       7623,
       {System(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER), Code(2, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE, u"1234")},
       7623,
       {false, true, false, false, false}},
      {"internal elsewhere",
       7631,
       {System(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER)},
       7630,
       {false, false, false, false, false}},
      {"job settings and unsupported codes count for nothing",
       7631,
       {System(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING), Code(1, DM::FEAT_KVND_JOB_BILLING_ID, u"b"),
        Code(2, DM::FEAT_DEVICE_EXCEL_FORMID_FALLBACK, u"x"),
        Code(2, DM::FEAT_JOB_BILLING_ID_PASSCODE, u"9")},
       7631,
       {false, false, false, false, true}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    g_oConfigured = Configured{};
    g_oConfigured.v = k.v;
    // All the systems that the cases can resolve to are offered each time, so the outcome depends
    // on the configured value and the current system alone.
    Device oDevice{{7620, 7623, 7628, 7629, 7630, 7631}, k.iCurrent};
    EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) {
      DeviceFacts(ro, oDevice);
      entrytest::Support(ro, {255});
      // The printer name is an option whose values are free text. The feature is first declared to
      // take user-defined values, then the name is defined as a value, and that value becomes the
      // only option and the default.
      FeatureIdList oUserDefined;
      oUserDefined.AddFeature(FeatureId(DataModelIds::FEAT_KVND_PRINTER_NAME));
      ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(DM::FEAT_JOB), oUserDefined, true);
      const CXString kcsName(u"Accounting Queue");
      const ValueId koQueue = ro.GetCapabilitiesIntegrator().GetOrDefineValue(FeatureId(DataModelIds::FEAT_KVND_PRINTER_NAME), kcsName, &kcsName);
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_KVND_PRINTER_NAME), {koQueue}, true);
      ro.GetDefaultSettings().GetOptionFeature(FeatureId(DataModelIds::FEAT_KVND_PRINTER_NAME)).SetValue(koQueue, true, false);
    });
    // An administrator installs the printer in the host's fresh root.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Accounting Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    // The printer names its driver, so the driver is added first. Both have to exist before the
    // molecule is made, because the reader is expected to receive the driver's name along with the
    // queue's.
    const HANDLE khPrinter = ordantest::AddTestPrinter(u"Accounting Queue", u"LPT1:", u"Ordan Accounting Driver");
    ASSERT_NE(khPrinter, nullptr);
    CodesRecords oRecords({{84, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID},
                           {84, DM::FEAT_KVND_JOB_ACCOUNT_ID},
                           {84, DM::FEAT_KVND_JOB_BILLING_ID}});
    auto* p = dynamic_cast<Fn*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g_oConfigured.cCalls, 1) << "read once, at creation";
    EXPECT_EQ(g_oConfigured.strPrinter, u"Accounting Queue");
    EXPECT_EQ(g_oConfigured.strDriver, u"Ordan Accounting Driver");
    EXPECT_EQ(g_oConfigured.iMode, 3);
    const Fn::ConfiguredCodes ko = p->readConfiguredAccountingCodes();
    EXPECT_EQ(ko.iType, k.iType);
    // The flags are an array of five, compared in the order user ID, its passcode, account ID,
    // billing ID and its passcode.
    EXPECT_EQ(std::vector<bool>(ko.afFields, ko.afFields + 5), k.vfFields);
    p->deactivate();
    ClosePrinter(khPrinter);
  }
  ConfiguredSettings::setReader(kpfnOld);
  // Only the codes each configured type locks, for the life of the process.
  EXPECT_TRUE(Fn::isEnforced(7628, Fn::FIELD_USER_ID));
  // The first configured case marked the user ID, account ID and billing ID, yet just the first
  // two are locked: a field has to be configured and also be one that its type locks.
  EXPECT_TRUE(Fn::isEnforced(7628, Fn::FIELD_ACCOUNT_ID));
  EXPECT_FALSE(Fn::isEnforced(7628, Fn::FIELD_BILLING_ID)) << "7628 does not lock the billing ID";
  EXPECT_TRUE(Fn::isEnforced(7623, Fn::FIELD_USER_ID_PASSCODE));
  EXPECT_FALSE(Fn::isEnforced(7623, Fn::FIELD_USER_ID));
  EXPECT_TRUE(Fn::isEnforced(7631, Fn::FIELD_BILLING_ID_PASSCODE));
  EXPECT_FALSE(Fn::isEnforced(7631, Fn::FIELD_BILLING_ID)) << "a job setting locks nothing";
}

// The shipped dialogs: each of 158 to 160 holds the accounting molecule with
// the codes its variant binds, labelled, and opens for the device's system.
TEST(UIJobAccountingCodesMoleculeTest, EachAccountingDialogShowsTheCodesOfItsVariant) {
  // The edit count is a minimum, so a dialog may hold further edit fields. The labels are searched
  // for one by one, and those not found are collected so that a failure tells how many are
  // missing.
  struct Case {
    std::vector<int32_t> viSystems;
    int32_t iFamily;
    int32_t iDialog;
    std::vector<std::u16string> vLabels;
    int cEdits;
  } const kaCases[] = {
      {{7620, 7621}, 8432, 158, {u"User ID:", u"Account ID:"}, 2},
      {{7620, 7622}, 8432, 159, {u"User ID:", u"Account ID:"}, 2},
      {{7620, 7631}, 8432, 160, {u"User ID:", u"Account ID:", u"Billing ID:", u"Passcode:", u"Billing passcode:"}, 5},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    Device oDevice{k.viSystems, k.viSystems.back(), k.iFamily};
    EntryHost oHost([&oDevice](SourceDataIntegratorInterfaces& ro) { DeviceFacts(ro, oDevice); }, nullptr, true);
    ASSERT_EQ(UIJobAccountingCodesMolecule::calculateDialogIdFromCapabilities(&oHost.Model()), k.iDialog);
    std::vector<std::u16string> vMissing;
    int cEdits = 0;
    // The callback runs while the dialog is open, the only time its controls can be searched. It
    // stores what it finds in locals captured by reference, and the checks follow once
    // displayDialog has returned.
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vLabels)
            if (handlertest::DialogLauncher::FindControl(hDlg, krs) == 0) vMissing.push_back(krs);
          cEdits = handlertest::DialogLauncher::CountVisibleEdits(hDlg);
        },
        false);
    oHost.Dialogs().Events()->displayDialog(k.iDialog, oHost.Model().GetFeatures(), nullptr);
    // If no dialog had opened, the callback would not have run and the list of missing labels
    // would be empty too, so the number of dialogs shown is checked first.
    EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
    EXPECT_TRUE(vMissing.empty()) << vMissing.size() << " labels missing";
    EXPECT_GE(cEdits, k.cEdits);
  }
}
