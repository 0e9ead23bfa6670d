// The passcode rules: from the model's string capabilities, their defaults
// when the model lacks the passcode, the six-character devices, another
// feature as an unreachable case, and the check of a passcode against them.
#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "PasscodeStoreTestSupport.h"
#include "PasscodeUtility.h"
#include "PortionTestIntegrator.h"
#include "StringFeatureRef.h"
#include "WorkflowObject.h"
#include "WorkflowTestSupport.h"

namespace {

using namespace passcodetest;


const SettingIdentifier kJobPasswordSetting(DataModelIds::FEAT_JOB_PASSWORD);
const SettingIdentifier kSavePasswordSetting(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_PASSWORD);

struct Rules {
  bool fMinFound;
  int iMin;
  bool fMaxFound;
  int iMax;
  bool fCharsFound;
  std::u16string strChars;
};

Rules RulesOf(PasscodeUtility& ro, int32_t iFeature) {
  Rules r{};
  r.iMin = ro.GetMinimumPasscodeLength(F(iFeature), r.fMinFound);
  r.iMax = ro.GetMaximumPasscodeLength(F(iFeature), r.fMaxFound);
  CXString cs;
  ro.GetValidCharacters(cs, F(iFeature), r.fCharsFound);
  r.strChars = recordedreports::Str(cs);
  return r;
}

void ExpectRules(const Rules& krActual, const Rules& krExpected) {
  EXPECT_EQ(krActual.fMinFound, krExpected.fMinFound);
  EXPECT_EQ(krActual.iMin, krExpected.iMin);
  EXPECT_EQ(krActual.fMaxFound, krExpected.fMaxFound);
  EXPECT_EQ(krActual.iMax, krExpected.iMax);
  EXPECT_EQ(krActual.fCharsFound, krExpected.fCharsFound);
  EXPECT_EQ(krActual.strChars, krExpected.strChars);
}

class PasscodeUtilityTest : public PasscodeStoreTest {
 protected:
  // Each level of the path supported in its parent.
  void SupportPath(const SettingIdentifier& kroPath) {
    SettingIdentifier oContext;
    for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
      Caps().AddSupportedFeatureCapability(oContext, FeatureId(krPair.first), true);
      oContext.PushFeature(krPair.first, krPair.second);
    }
  }
  void Offer(const SettingIdentifier& kroSetting, int iMin, int iMax, const char16_t* pszCharacters) {
    SupportPath(kroSetting);
    Caps().AddIntegerRangeCapability(kroSetting, iMin, iMax);
    Caps().AddSupportedCharactersCapability(kroSetting, CXString(pszCharacters));
  }
  // The device's secure print and the printer's product code.
  void Device(bool fSecurePrint, const char16_t* pszProduct) {
    SupportPath(SettingIdentifier(DataModelIds::FEAT_DEVICE_SECURE_PRINT));
    SupportPath(SettingIdentifier(DataModelIds::FEAT_PRINTER_PRODUCT_UID));
    m_oModel.GetBooleanFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_SECURE_PRINT)).SetValue(fSecurePrint);
    m_oModel.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRINTER_PRODUCT_UID)).SetValue(CXString(pszProduct));
  }
  ICapabilitiesIntegrator& Caps() { return m_oIntegrator.GetCapabilitiesIntegrator(); }

  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
};

TEST_F(PasscodeUtilityTest, WithoutThePasscodeInTheModelTheRulesAreAbsentWithTheirDefaults) {
  const struct Case {
    int32_t iFeature;
    int iMax;
  } kaCases[] = {{638, 12}, {2055, 12}, {640, 20}, {2318, 20}};
  PasscodeUtility oNoModel(nullptr, nullptr, nullptr);
  PasscodeUtility oModel(&m_oModel, nullptr, nullptr);
  for (PasscodeUtility* po : {&oNoModel, &oModel}) {
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.iFeature);
      ExpectRules(RulesOf(*po, c.iFeature), {false, 0, false, c.iMax, false, u"0123456789"});
      // No rule exists: nothing is refused.
      EXPECT_TRUE(po->IsValidPasscode(F(c.iFeature), CXString(u"12a4")));
    }
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(PasscodeUtilityTest, AnotherFeatureIsUnreachableAndAnswersTheSecurePrintDefaults) {
  PasscodeUtility oModel(&m_oModel, nullptr, nullptr);
  Offer(kJobPasswordSetting, 4, 8, u"0123456789");
  for (int32_t iFeature : {65, 639, 0}) {
    SCOPED_TRACE(iFeature);
    recordedreports::ClearReports();
    ExpectRules(RulesOf(oModel, iFeature), {false, 0, false, 12, false, u"0123456789"});
    EXPECT_EQ(recordedreports::CountReports(u"unreachable code"), 3u);
  }
  recordedreports::ClearReports();
}

TEST_F(PasscodeUtilityTest, TheModelsStringCapabilitiesGiveTheRulesAndSixCharacterDevicesTheirSix) {
  Offer(kJobPasswordSetting, 4, 8, u"0123456789");
  Offer(kSavePasswordSetting, 5, 16, u"0123456789abc");
  const struct Case {
    const char* pszWhat;
    bool fDevice;
    bool fSecurePrint;
    const char16_t* pszProduct;
    Rules oJob;
    Rules oSave;
  } kaCases[] = {
      {"the capabilities", false, false, u"", {true, 4, true, 8, true, u"0123456789"},
       {true, 5, true, 16, true, u"0123456789abc"}},
      {"secure print off", true, false, u"P6S0", {true, 4, true, 8, true, u"0123456789"},
       {true, 5, true, 16, true, u"0123456789abc"}},
      {"another product", true, true, u"S5K0", {true, 4, true, 8, true, u"0123456789"},
       {true, 5, true, 16, true, u"0123456789abc"}},
      {"a six-character device", true, true, u"P6S0", {true, 6, true, 6, true, u"0123456789"},
       {true, 6, true, 6, true, u"0123456789abc"}},
      {"the other one", true, true, u"P8S0", {true, 6, true, 6, true, u"0123456789"},
       {true, 6, true, 6, true, u"0123456789abc"}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    if (c.fDevice) Device(c.fSecurePrint, c.pszProduct);
    PasscodeUtility oRules(&m_oModel, nullptr, nullptr);
    for (int32_t iFeature : {638, 2055}) ExpectRules(RulesOf(oRules, iFeature), c.oJob);
    for (int32_t iFeature : {640, 2318}) ExpectRules(RulesOf(oRules, iFeature), c.oSave);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(PasscodeUtilityTest, APasscodeIsCheckedAgainstLengthsAndCharacters) {
  Offer(kJobPasswordSetting, 4, 8, u"0123456789");
  Offer(kSavePasswordSetting, 0, 6, u"");
  PasscodeUtility oRules(&m_oModel, nullptr, nullptr);
  const struct Case {
    int32_t iFeature;
    const char16_t* pszPasscode;
    bool fValid;
  } kaCases[] = {
      {638, u"1234", true},      {638, u"12345678", true}, {638, u"12a4", false},
      {638, u"123", false},      {638, u"123456789", false}, {638, u"", false},
      {638, u"\uff11234", false},  // a full-width digit is no digit
      {640, u"", true},          {640, u"a b!\u00e9", true},  // no characters named: any
      {640, u"1234567", false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszPasscode));
    EXPECT_EQ(oRules.IsValidPasscode(F(c.iFeature), CXString(c.pszPasscode)), c.fValid);
  }
}

TEST_F(PasscodeUtilityTest, SavedJobLimitsComeFromTheModelAndASaveNameNeverExceeds40) {
  PasscodeUtility oRules(&m_oModel, nullptr, nullptr);
  const SettingIdentifier koName(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_NAME);
  const SettingIdentifier koMailbox(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER);
  const struct Case {
    const char* pszCase;
    int32_t iFeature;
    bool fFromModel;
    int iMin, iMax;
  } kaBefore[] = {
      {"save-name unsupported", 65, false, 1, 40},
      {"save-location", 66, false, 1, 40},
      {"mailbox, no product code: untouched", 839, false, -7, -7},
      {"another feature: untouched", 640, true, -7, -7},
  };
  for (const Case& c : kaBefore) {
    SCOPED_TRACE(c.pszCase);
    bool fFromModel = true;
    int iMin = -7, iMax = -7;
    oRules.GetSavedJobLengthInfo(F(c.iFeature), fFromModel, iMin, iMax);
    EXPECT_EQ(c.fFromModel, fFromModel);
    EXPECT_EQ(c.iMin, iMin);
    EXPECT_EQ(c.iMax, iMax);
  }
  // A product code: 200 mailboxes for the configured code, 500 otherwise.
  SupportPath(SettingIdentifier(DataModelIds::FEAT_PRINTER_PRODUCT_UID));
  for (const auto& [kpszCode, kiMax] : {std::pair{u"M2B0", 200}, std::pair{u"X1Y2", 500}}) {
    m_oModel.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRINTER_PRODUCT_UID)).SetValue(CXString(kpszCode));
    bool fFromModel = true;
    int iMin = -7, iMax = -7;
    oRules.GetSavedJobLengthInfo(DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER, fFromModel, iMin, iMax);
    EXPECT_FALSE(fFromModel);
    EXPECT_EQ(1, iMin);
    EXPECT_EQ(kiMax, iMax);
  }
  // From the model: the name's minimum characters (the maximum stays 40),
  // the mailbox number's range.
  Offer(koName, 3, 255, u"");
  SupportPath(koMailbox);
  Caps().AddIntegerRangeCapability(koMailbox, 10, 90);
  bool fFromModel = false;
  int iMin = 0, iMax = 0;
  oRules.GetSavedJobLengthInfo(DataModelIds::FEAT_SAVE_NAME, fFromModel, iMin, iMax);
  EXPECT_TRUE(fFromModel);
  EXPECT_EQ(3, iMin);
  EXPECT_EQ(40, iMax);
  oRules.GetSavedJobLengthInfo(DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER, fFromModel, iMin, iMax);
  EXPECT_TRUE(fFromModel);
  EXPECT_EQ(10, iMin);
  EXPECT_EQ(90, iMax);
}

// The workflow's answers, and the kinds it was asked for.
std::vector<LONG> g_vAskedKinds;
HANDLE g_hAskedPrinter = nullptr;
bool AnswerPasscodeRule(HANDLE hPrinter, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) {
  g_vAskedKinds.push_back(lKind);
  g_hAskedPrinter = hPrinter;
  switch (lKind) {
    case 2: rlLength = 3; return true;
    case 3: rlLength = 9; return true;
    case 4: rcsValidCharacters = u"01"; return true;
    case 6: rlLength = 30; return true;
    default: return false;  // no minimum nor characters for saved jobs
  }
}

using PasscodeUtilityWorkflowTest = workflowtest::WorkflowBindingTest;

TEST_F(PasscodeUtilityWorkflowTest, AWorkflowObjectAnswersForThePrinterInsteadOfTheModel) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  WorkflowObject oWorkflow(khPrinter);
  ASSERT_TRUE(oWorkflow.IsWorkflowInitialized());
  static_cast<TestWorkflow*>(oWorkflow.GetWorkflowPtr())->m_pfnPasscodeRule = &AnswerPasscodeRule;
  // A model that would answer otherwise is not asked.
  capabilitiestests::CapabilitiesTestModel oModel;
  PasscodeUtility oRules(&oModel, &oWorkflow, khPrinter);
  const struct Case {
    int32_t iFeature;
    std::vector<LONG> vKinds;
    Rules oRules;
  } kaCases[] = {
      {638, {2, 3, 4}, {true, 3, true, 9, true, u"01"}},
      {2055, {2, 3, 4}, {true, 3, true, 9, true, u"01"}},
      {640, {5, 6, 7}, {false, 0, true, 30, false, u"0123456789"}},
      {2318, {5, 6, 7}, {false, 0, true, 30, false, u"0123456789"}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iFeature);
    g_vAskedKinds.clear();
    ExpectRules(RulesOf(oRules, c.iFeature), c.oRules);
    EXPECT_EQ(g_vAskedKinds, c.vKinds);
    EXPECT_EQ(g_hAskedPrinter, khPrinter);
  }
  EXPECT_FALSE(oRules.IsValidPasscode(DataModelIds::FEAT_JOB_PASSWORD, CXString(u"0120")));
  EXPECT_TRUE(oRules.IsValidPasscode(DataModelIds::FEAT_JOB_PASSWORD, CXString(u"0110")));
  static_cast<TestWorkflow*>(oWorkflow.GetWorkflowPtr())->m_pfnPasscodeRule = nullptr;
}

}  // namespace

namespace {

// A workflow without cached saved-job limits gives none: the caller's
// values stay, never a zero that would leave a prompt without room.
TEST_F(PasscodeUtilityWorkflowTest, SavedJobLimitsTheWorkflowDoesNotHoldLeaveTheOutputsAlone) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  WorkflowObject oWorkflow(khPrinter);
  ASSERT_TRUE(oWorkflow.IsWorkflowInitialized());
  PasscodeUtility oRules(nullptr, &oWorkflow, khPrinter);
  for (int32_t iFeature : {65, 66, 839}) {
    SCOPED_TRACE(iFeature);
    bool fFromModel = true;
    int iMin = 3, iMax = 16;
    oRules.GetSavedJobLengthInfo(F(iFeature), fFromModel, iMin, iMax);
    EXPECT_FALSE(fFromModel);
    EXPECT_EQ(iMin, 3);
    EXPECT_EQ(iMax, 16);
  }
}

}  // namespace
