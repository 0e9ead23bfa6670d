// The base of the finishing capability managers and of the finishing
// helpers: the finisher-database rules, the rule vocabulary and its support
// gate, the shared synchronisation rules, and the list tidying.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "../../../deviceinterface/tests/FinisherDatabaseTestAccess.h"
#include "ByteBuffer.h"
#include "ConditionOptions.h"
#include "ConstraintMkIIDefinition.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FinisherDatabase.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SimpleCondition.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIFinishingCapabilityManager.h"
#include "UIFinishingHelper.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// Keeps the constraint definitions handed to it, in order of arrival, so that tests can count them
// or look into a particular one.
class FinishingRecordingIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    m_vDefinitions.push_back(kshpo);
  }
  // Removals are ignored, so the number of recorded definitions doesn't fall unless a test clears
  // the vector itself.
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> m_vDefinitions;
};

// Integration as the finishing code sees it: only the constraints integrator.
class FinishingInterfaces : public SourceDataIntegratorInterfaces {
 public:
  // This and the capabilities integrator below are the two services that really answer. The other
  // overrides throw, so a test fails clearly if the finishing code begins to use one of them.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_oRules; }
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_oModel.m_oCapabilities; }
  ListOfFeaturesRef GetDefaultSettings() override { Unused(); }
  void ImportKmsfDocument(const ByteBuffer&, bool, const std::vector<CXString>&, const ValueId&,
                          AttributeTranslator::SourceOfTranslatorDataEnum,
                          AttributeTranslator::ImportListOfValuesActionEnum) override {
    Unused();
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum) override { Unused(); }
  void ImportCBRs(const ByteBuffer&) override { Unused(); }
  void ImportXmlConstraints(const CXString&) override { Unused(); }
  void ImportXmlConstraints(const ByteBuffer&) override { Unused(); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { Unused(); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { Unused(); }
  MediaHandler& GetMediaHandler() override { Unused(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override { Unused(); }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override { Unused(); }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { Unused(); }
  UpgradeServices& GetUpgradeServices() override { Unused(); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DM::FeaturesParticipatingInFormatEnum) override {
    Unused();
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DM::FeaturesParticipatingInFormatEnum) override {
    Unused();
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId&) override {
    Unused();
  }
  size_t Count() const { return m_oRules.m_vDefinitions.size(); }

  FinishingRecordingIntegrator m_oRules;
  capabilitiestests::CapabilitiesTestModel m_oModel;

 private:
  // Being marked noreturn lets the overrides that return a reference or an object consist of this
  // call alone, with no value to make up.
  [[noreturn]] static void Unused() { throw std::logic_error("not used by the finishing code"); }
};

// Turns the name of a finishing, such as "20", into its enum value by way of the finishings
// feature, so the tests can use the same names as the finisher document.
DM::tagValueEnum FinishingsValue(const char16_t* psz) {
  return ValueId(FeatureId(DM::FEAT_FINISHINGS), CXString(psz)).GetValueEnum();
}
ValueId OutputUnit(const char16_t* psz) {
  return ValueId(FeatureId(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL), CXString(psz));
}

// Stands for a finishing value with "kvnd-" and its number where the
// feature has such a value.
class TestFinishingHelper : public UIFinishingHelper {
 public:
  using UIFinishingHelper::UIFinishingHelper;
  using UIFinishingHelper::addBookletExclusionConstraint;
  using UIFinishingHelper::addExclusionConstraint;
  using UIFinishingHelper::addFinishingSyncConstraints;
  using UIFinishingHelper::addFlagExclusionConstraint;
  using UIFinishingHelper::addPrinterDefaultExclusionConstraint;
  using UIFinishingHelper::addSingleFinishingExclusionConstraint;
  // One value of the simple staple choice for every finishing value, but
  // none for "3": the rules are counted, not read.
  DM::tagValueEnum getUIValueForFinishingValue(ValueId oFinishing, DM::tagFeatureEnum) override {
    if (oFinishing.GetValueEnum() == ValueId(FeatureId(DM::FEAT_FINISHINGS), CXString(u"3")).GetValueEnum())
      return DM::VAL_UNSPECIFIED;
    return DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20;
  }
};

// Opens the protected parts of the manager to the tests and replaces its device-dependent steps
// with small ones: support is read from a set, and the helper is the counting one above.
class TestFinishingManager : public UIFinishingCapabilityManager {
 public:
  explicit TestFinishingManager(ProductData* pProduct) : UIFinishingCapabilityManager(pProduct) {}
  using UIFinishingCapabilityManager::addCapabilityConstraints;
  using UIFinishingCapabilityManager::addUnsupportedSettingConstraint;
  using UIFinishingCapabilityManager::initializeFinisherDatabase;
  using UIFinishingCapabilityManager::normalizeValueList;

  // Has to run before Helper() is used, as it creates the object that Helper() returns. It also
  // stores the interfaces through which rules are added.
  void addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& ro) override {
    m_pSourceDataIntegratorInterfaces = &ro;
    m_pFinishingHelper = new TestFinishingHelper(&ro, this);
  }
  void removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces&) override {}
  void initializeCurrentSettings(FeatureServices& ro) override { m_pFeatureServices = &ro; }
  void updateFinishingUIFeatures(bool) override {}
  // Support is whatever the test put in the set, so the support gate can be tried without a device
  // or a capability model.
  bool isFeatureSupported(DM::tagFeatureEnum e) override { return m_setSupported.count(e) != 0; }
  // The step in which a concrete manager adds its finisher rules. It first notes how many rules
  // exist at that moment, which lets a test prove that it runs ahead of the helper's rules.
  void addCapabilityConstraints(ICapabilitiesIntegrator&) override {
    // Reads through m_pInterfaces, which therefore has to be set before any constraints are added;
    // the fixture does so in SetUp.
    m_vOrder.push_back(m_pInterfaces->Count());
    // If the database can't be set up, no finisher rule is added. The note above has been taken by
    // then, so the call is still visible to the test.
    if (!initializeFinisherDatabase()) return;
    addCapabilityConstraints(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, {OutputUnit(u"booklet-finisher")},
                             {ValueId(FinishingsValue(u"20")), ValueId(FinishingsValue(u"2000"))});
  }
  void clearFinishingUIFeatures() override {}
  // The cast holds because addSupportedFinishingUIFeatures creates a TestFinishingHelper and
  // nothing else.
  TestFinishingHelper& Helper() { return *static_cast<TestFinishingHelper*>(m_pFinishingHelper); }

  std::set<DM::tagFeatureEnum> m_setSupported;
  FinishingInterfaces* m_pInterfaces = nullptr;
  std::vector<size_t> m_vOrder;
};

// Three output units with different abilities: "not-installed" lists just 3, "booklet-finisher"
// has 20 and 28 but not 2000, and "installed" has 20, 28 and 2000. The rule counts in the tests
// follow from these gaps.
const char kFinishingFinisherDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<finisher-capabilities>
  <installable-output-delivery-unit-actual>
    <name>not-installed</name>
    <finishings><value>3</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>booklet-finisher</name>
    <finishings><value>3</value><value>20</value><value>28</value><value>1000</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>installed</name>
    <finishings><value>20</value><value>28</value><value>2000</value></finishings>
  </installable-output-delivery-unit-actual>
</finisher-capabilities>
)";

// Joins the manager, the recording interfaces and a finisher database filled from the document
// above. The base class's SetUp runs first.
class UIFinishingCapabilityManagerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_oManager.m_pInterfaces = &m_oInterfaces;
    m_oManager.addSupportedFinishingUIFeatures(m_oInterfaces);
    // One is taken off the size to leave out the string literal's closing zero, which isn't part
    // of the XML.
    const ByteBuffer oDocument(reinterpret_cast<const BYTE*>(kFinishingFinisherDocument),
                               DWORD(sizeof kFinishingFinisherDocument - 1));
    // The entries are built straight from the document because the manager is created with a null
    // ProductData and has no product to read them from.
    ASSERT_TRUE(FinisherDatabaseTestAccess::ParseandBuildFinisherDBEntries(*m_oManager.getFinisherDatabase(), oDocument));
  }
  FinishingInterfaces m_oInterfaces;
  TestFinishingManager m_oManager{nullptr};
};

// For each listed finisher there are two possible outcomes. One that can't do the feature at all
// gets a single rule for the whole feature; one that can gets a rule for each offered value
// missing from its list.
TEST_F(UIFinishingCapabilityManagerTest, EachFinisherGetsAFeatureRuleOrOneRulePerValueItLacks) {
  const auto kvUnits = [](std::initializer_list<const char16_t*> il) {
    std::vector<ValueId> v;
    for (const char16_t* p : il) v.push_back(OutputUnit(p));
    return v;
  };
  // The values on offer in most cases. Against them "booklet-finisher" lacks 2000 and gets one
  // rule, "installed" lacks none and gets no rule, and "not-installed" lacks all three.
  const std::vector<ValueId> kvStaples = {ValueId(FinishingsValue(u"20")), ValueId(FinishingsValue(u"28")),
                                          ValueId(FinishingsValue(u"2000"))};
  // For "not-installed" the staple feature gives 1 rule, the feature rule, but the simple feature
  // gives 3, one for each of 20, 28 and 2000. Units are handled one by one without removing
  // duplicates, so the same finisher listed twice doubles its rule. A unit that is unknown or
  // unspecified adds nothing.
  const struct {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    std::vector<ValueId> vUnits;
    std::vector<ValueId> vFinishings;
    size_t cRules;
  } kaCases[] = {
      {"lacks one offered staple value", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
       kvUnits({u"booklet-finisher"}), kvStaples, 1},
      {"lists every value", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kvUnits({u"installed"}), kvStaples, 0},
      {"cannot staple", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kvUnits({u"not-installed"}), kvStaples, 1},
      {"cannot fold, no values", DM::FEAT_UI_FINSHING_FOLD, kvUnits({u"installed"}), {}, 1},
      {"simple never gets the feature rule", DM::FEAT_UI_FINSHING_SIMPLE, kvUnits({u"not-installed"}),
       kvStaples, 3},
      {"capable with no values", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kvUnits({u"installed"}), {}, 0},
      {"listed twice, rules twice", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
       kvUnits({u"booklet-finisher", u"booklet-finisher"}), kvStaples, 2},
      {"unknown unit gets nothing", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kvUnits({u"oct-mailbox"}),
       kvStaples, 0},
      {"unspecified unit gets nothing",
       DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
       {ValueId(DM::VAL_UNSPECIFIED)},
       kvStaples,
       0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The recorder is shared by all the cases, so it is emptied before each one and the count
    // belongs to that case alone.
    m_oInterfaces.m_oRules.m_vDefinitions.clear();
    m_oManager.addCapabilityConstraints(c.eFeature, c.vUnits, c.vFinishings);
    EXPECT_EQ(m_oInterfaces.Count(), c.cRules);
  }
}

// The booklet feature has no entry in the mapping used for the check. The call is expected to
// report this once and still add one rule, so the feature isn't left open without notice.
TEST_F(UIFinishingCapabilityManagerTest, AFeatureOutsideTheTableIsReportedAndKeptUnspecified) {
  recordedreports::ClearReports();
  m_oManager.addCapabilityConstraints(DM::FEAT_UI_FINSHING_BOOKLET, {OutputUnit(u"installed")},
                                      {ValueId(FinishingsValue(u"20"))});
  EXPECT_EQ(m_oInterfaces.Count(), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"unreachable"), 1u);
}

TEST_F(UIFinishingCapabilityManagerTest, CapabilityRulesComeFirstAndHelperRulesStillComeWhenTheDatabaseFails) {
  // No product data: the database cannot be read.
  recordedreports::ClearReports();
  // Fold is marked as supported so that the helper has its full set of shared rules to add after
  // the capability step.
  m_oManager.m_setSupported = {DM::FEAT_UI_FINSHING_FOLD};
  // Runs the whole sequence: the capability step first, then the helper's synchronisation rules.
  // The failed database stops the first from adding anything but doesn't stop the second.
  m_oManager.addFinishingConstraints(m_oInterfaces);
  EXPECT_EQ(recordedreports::CountReports(u"Unable to initialize finisher database."), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"(bIsDatabaseInitialized)"), 1u);
  // One entry means that the capability step ran once, and its value of 0 means that no rule had
  // been recorded before it. The size is asserted first because the next line reads that entry.
  ASSERT_EQ(m_oManager.m_vOrder.size(), 1u);
  EXPECT_EQ(m_oManager.m_vOrder[0], 0u);
  EXPECT_EQ(m_oInterfaces.Count(), 10u);  // four fold pairs, two booklet-creation rules
}

// The booklet-creation rules are added whatever is supported, while the fold pairs depend on fold
// support. That gives 4 × 2 + 2 = 10 rules with fold and 2 without it; booklet support changes
// nothing.
TEST_F(UIFinishingCapabilityManagerTest, TheSharedSynchronisationRulesFollowFoldSupport) {
  const struct {
    const char* pszName;
    std::set<DM::tagFeatureEnum> setSupported;
    size_t cRules;
  } kaCases[] = {
      {"fold supported", {DM::FEAT_UI_FINSHING_FOLD}, 10},
      {"no fold: only the booklet-creation rules", {}, 2},
      {"no fold, booklet supported", {DM::FEAT_UI_FINSHING_BOOKLET}, 2},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    m_oInterfaces.m_oRules.m_vDefinitions.clear();
    m_oManager.m_setSupported = c.setSupported;
    m_oManager.Helper().addSynchronizationConstraints();
    EXPECT_EQ(m_oInterfaces.Count(), c.cRules);
  }
}

// Synchronising a finishing value with its feature value takes one rule in each direction. The two
// differ in how the target treats an unspecified value, so their order is part of what is checked.
TEST_F(UIFinishingCapabilityManagerTest, ASyncPairGivesTwoRulesOnlyTheFirstTargetSkippingUnspecified) {
  m_oManager.m_setSupported = {DM::FEAT_UI_FINSHING_FOLD};
  // Both sides are named "1000", but each is looked up in its own feature: the first as a value of
  // the fold feature, the second as a value of the finishings.
  m_oManager.Helper().addFinishingSyncConstraints(
      DM::FEAT_UI_FINSHING_FOLD,
      ValueId(FeatureId(DM::FEAT_UI_FINSHING_FOLD), CXString(u"1000")).GetValueEnum(),
      FinishingsValue(u"1000"));
  ASSERT_EQ(m_oInterfaces.Count(), 2u);
  // Tells whether a rule's target carries the condition that its value isn't unspecified. A target
  // that is not a SimpleCondition gives false and also fails the EXPECT inside, so the
  // EXPECT_FALSE below can't pass for that reason unnoticed.
  const auto kTreatment = [this](size_t i) {
    const auto* kpo = dynamic_cast<const SimpleCondition*>(&m_oInterfaces.m_oRules.m_vDefinitions[i]->GetTargetCondition());
    EXPECT_NE(kpo, nullptr);
    return kpo != nullptr && kpo->GetConditionOptions().GetTreatmentOfUnspecified() &&
           *kpo->GetConditionOptions().GetTreatmentOfUnspecified() == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
  };
  EXPECT_TRUE(kTreatment(0));
  EXPECT_FALSE(kTreatment(1));
}

// Each case sets which features are supported, calls one of the helper's methods and counts the
// rules. For most of them a single unsupported feature is enough to suppress the rule.
TEST_F(UIFinishingCapabilityManagerTest, ExclusionRulesNeedEveryGatedFeature) {
  TestFinishingHelper& ro = m_oManager.Helper();
  const auto kA = DM::FEAT_UI_FINSHING_SIMPLE_STAPLE;
  const auto kB = DM::FEAT_UI_FINSHING_HOLE_PUNCH;
  // Two cases need a closer look. With a collection path, just the last feature of the path has to
  // be supported; the collection itself isn't in the set and the rule is still added. The booklet
  // exclusion asks for the named feature alone and adds its rule even though booklet is
  // unsupported.
  const struct {
    const char* pszName;
    std::set<DM::tagFeatureEnum> setSupported;
    std::function<void()> fnAdd;
    size_t cRules;
  } kaCases[] = {
      {"exclusion, both", {kA, kB}, [&] { ro.addExclusionConstraint(kA, kB); }, 1},
      {"exclusion, only B", {kB}, [&] { ro.addExclusionConstraint(kA, kB); }, 0},
      {"exclusion in a collection gates on the leaf",
       {kA, kB},
       [&] {
         ro.addExclusionConstraint(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, kA),
                                   SettingIdentifier(kB));
       },
       1},
      {"printer default missing", {kA}, [&] { ro.addPrinterDefaultExclusionConstraint(kA); }, 0},
      {"printer default",
       {kA, DM::FEAT_UI_FINSHING_PRINTER_DEF},
       [&] { ro.addPrinterDefaultExclusionConstraint(kA); },
       1},
      {"flag, only A",
       {DM::FEAT_UI_FINSHING_NONE},
       [&] { ro.addFlagExclusionConstraint(DM::FEAT_UI_FINSHING_NONE, kB); },
       0},
      {"booklet, booklet unsupported", {kA}, [&] { ro.addBookletExclusionConstraint(kA); }, 1},
      {"single finishing", {kA, kB}, [&] { ro.addSingleFinishingExclusionConstraint(kA, kB); }, 1},
      {"single finishing, only A", {kA}, [&] { ro.addSingleFinishingExclusionConstraint(kA, kB); }, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The rules are cleared and the support set replaced before the call, because the helper
    // consults the set at the moment it adds a rule.
    m_oInterfaces.m_oRules.m_vDefinitions.clear();
    m_oManager.m_setSupported = c.setSupported;
    c.fnAdd();
    EXPECT_EQ(m_oInterfaces.Count(), c.cRules);
  }
}

TEST_F(UIFinishingCapabilityManagerTest, WritingWithoutFeatureServicesChangesNothing) {
  // Before the current settings exist there is nothing to write to.
  m_oManager.Helper().setOptionValueIfSupported(DM::FEAT_UI_FINSHING_SIMPLE, FinishingsValue(u"20"));
  EXPECT_EQ(m_oInterfaces.Count(), 0u);
}

// Counts changed features and not notifications: one notification can bundle several changes, and
// each is counted separately.
class FinishingChangeCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification&) {
      ++m_cChanges;
      return true;
    });
  }
  int m_cChanges = 0;
};

// Writing the value that is already there must not notify anyone, otherwise features kept in step
// with each other would cause needless further changes.
TEST_F(UIFinishingCapabilityManagerTest, OnlyASupportedFeatureWithAnotherValueIsWrittenAndNotified) {
  capabilitiestests::CapabilitiesTestModel& ro = m_oInterfaces.m_oModel;
  // The staple feature is declared as supported, then given its allowed values, and the capability
  // changes are delivered before anything is written. Fold is not declared, which makes it the
  // unsupported feature of the last case.
  ro.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(),
                                                   FeatureId(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE), true);
  ro.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE),
                                          {ValueId(DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20), ValueId(DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002)}, true);
  ro.m_oFeatureChanges.NotifyObservers();
  // From here on the helper has a model to write to; without this call a write would leave the
  // model unchanged.
  m_oManager.Helper().setFeatureServices(ro);
  FinishingChangeCounter oChanges;
  ro.RegisterObserver(oChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // The order of the cases matters. The first writes 8066 and causes one change, and the second
  // writes the same number again and must find it already in place. The third tries a feature that
  // the model doesn't support.
  const struct {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    int iValue;
    int cChanges;
  } kaCases[] = {
      {"a new value", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, 8066, 1},
      {"the same value again", DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, 8066, 0},
      {"an unsupported feature", DM::FEAT_UI_FINSHING_FOLD, 8040, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    oChanges.m_cChanges = 0;
    m_oManager.Helper().setOptionValueIfSupported(c.eFeature, static_cast<DM::tagValueEnum>(c.iValue));
    // The counter is read after this call, which passes the pending feature changes on to the
    // observers.
    ro.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oChanges.m_cChanges, c.cChanges);
  }
  // The staple value is still the one from the first case, so neither of the later writes touched
  // it.
  EXPECT_EQ(ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE))
                .GetValue()
                .GetValueEnum(),
            8066);
  // The refused write must not have brought the fold feature into existence either.
  EXPECT_FALSE(ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_FOLD), true));
}

// After tidying, a list is either specified with real items or unspecified and empty. The cases
// start from the states in between as well as from those that should stay as they are.
TEST_F(UIFinishingCapabilityManagerTest, TidyingTheFinishingsListLeavesNoLoneUnspecifiedItem) {
  capabilitiestests::CapabilitiesTestModel& ro = m_oInterfaces.m_oModel;
  ro.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_FINISHINGS), true);
  ro.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_FINISHINGS),
                                          {ValueId(FinishingsValue(u"3")), ValueId(FinishingsValue(u"20"))},
                                          true);
  ro.m_oFeatureChanges.NotifyObservers();
  const ValueId koUnspecified(DM::VAL_UNSPECIFIED);
  // A lone unspecified item and an empty but specified list both end up empty and unspecified.
  // Real items survive if the list is specified, but are removed if it isn't: two items with the
  // flag off become none.
  const struct {
    const char* pszName;
    std::vector<ValueId> vItems;
    bool fSpecified;
    unsigned int cItems;
    bool fSpecifiedAfter;
  } kaCases[] = {
      {"one unspecified item", {koUnspecified}, true, 0, false},
      {"empty and specified", {}, true, 0, false},
      {"two items, specified", {ValueId(FinishingsValue(u"3")), ValueId(FinishingsValue(u"20"))}, true, 2, true},
      {"one item, specified", {ValueId(FinishingsValue(u"20"))}, true, 1, true},
      {"items, not specified", {ValueId(FinishingsValue(u"3")), ValueId(FinishingsValue(u"20"))}, false, 0, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ListOfValuesRef oList = ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
    oList.DeleteAllItems();
    // Asking for the item at index GetNumItems(), one past the last, adds a new one, so the list
    // grows by one on each pass. The count asserted below confirms it.
    for (const ValueId& kro : c.vItems) oList.GetOptionFeature(oList.GetNumItems()).SetValue(kro, true, false);
    // The flag is set after the items are filled in, so the case's own value is what the tidying
    // sees, whatever adding items did to it.
    oList.SetIsSpecified(c.fSpecified, false);
    ro.m_oFeatureChanges.NotifyObservers();
    // Makes sure that the starting state is really the one the case describes; otherwise an
    // expected count of 0 could be met by a list that was never filled.
    ASSERT_EQ(ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS)).GetNumItems(), c.vItems.size());
    m_oManager.normalizeValueList(ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS)));
    // The list is fetched again from the model, so the checks read what was stored and not the
    // reference handed to the tidying.
    const ListOfValuesRef koAfter = ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
    EXPECT_EQ(koAfter.GetNumItems(), c.cItems);
    EXPECT_EQ(koAfter.IsSpecified(), c.fSpecifiedAfter);
  }
}

}  // namespace
