// The job-ticket data source over a small model whose capabilities are
// written directly: supported-features changes and default changes reach it
// through the model's feature-change observer manager, its constraints go to
// a recording integrator, and the integrator interfaces of the test record
// every registration and each default change made between them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "BooleanFeatureRef.h"
#include "BooleanValue.h"
#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "PrintJtkfDataSource.h"
#include "RecordedReports.h"
#include "SettingCapability.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SharedFeatureIdSet.h"
#include "SourceDataIntegratorInterfaces.h"
#include "SpecialPagesServices.h"
#include "TestIds.h"

namespace DM = DataModelIds;

namespace printjtkfdatasourcetest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::Cap;
using ordantest::F;

namespace {

// The first test expects this priority in all six registration records, so registering or
// unregistering at any other priority fails it.
constexpr unsigned int kPriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;

// Default-constructed, so it names no feature; capabilities stored under it are the job-level
// ones, as opposed to those of the kvnd-print-jtkf setting below.
const SettingIdentifier kJob;
const SettingIdentifier kPrintJtkfSetting{DM::FEAT_PRINT_Jtkf};

// One call to register (fRegister true) or unregister. The defaulted comparison lets a whole
// vector be checked with one EXPECT_EQ, which also checks the order of the calls. The observer
// itself is not kept.
struct Registration {
  bool fRegister;
  int32_t iInstance;
  SettingIdentifier oSetting;
  int32_t iChange;
  unsigned int uiPriority;
  bool operator==(const Registration&) const = default;
};

// A small model that also offers the integrator interfaces: registrations
// are recorded and made on the model; the standard defaults are the defaults.
class JtkfModel : public CapabilitiesTestModel,
                  public SourceDataIntegratorInterfaces,
                  public IConstraintsIntegratorMkII {
 public:
  using CapabilitiesTestModel::RegisterObserver;
  using CapabilitiesTestModel::UnregisterObserver;

  // Records first and forwards second. The qualified call goes straight to the base model; an
  // unqualified one would dispatch back to this override and never end.
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                        const FeatureChangeId& kroChange, unsigned int uiPriority) override {
    Record(true, kroInstance, kroSetting, kroChange, uiPriority);
    CapabilitiesTestModel::RegisterObserver(roObserver, kroInstance, kroSetting, kroChange, uiPriority);
  }
  // The cast picks the const-reference overload above, so a temporary identifier is recorded
  // exactly once and by the same path as a named one.
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                        const FeatureChangeId& kroChange, unsigned int uiPriority) override {
    RegisterObserver(roObserver, kroInstance, static_cast<const SettingIdentifier&>(rroSetting), kroChange, uiPriority);
  }
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance,
                          const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange,
                          unsigned int uiPriority) override {
    // Mirrors registration: the record is made before the model drops the observer, with fRegister
    // false so that both kinds can share one ordered list.
    Record(false, kroInstance, kroSetting, kroChange, uiPriority);
    CapabilitiesTestModel::UnregisterObserver(roObserver, kroInstance, kroSetting, kroChange, uiPriority);
  }
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                          const FeatureChangeId& kroChange, unsigned int uiPriority) override {
    UnregisterObserver(roObserver, kroInstance, static_cast<const SettingIdentifier&>(rroSetting), kroChange,
                       uiPriority);
  }

  // SourceDataIntegratorInterfaces: the three the data source uses.
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override {
    // The model's own capabilities answer unless a test has set the pointer. The pointer is not
    // owned, so the integrator it names must outlive its use by the data source.
    return m_poCapabilitiesIntegrator != nullptr ? *m_poCapabilitiesIntegrator : m_oCapabilities;
  }
  // The model is its own constraints integrator, which is how definitions made by the data source
  // end up in vshpoConstraints.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return *this; }
  ListOfFeaturesRef GetDefaultSettings() override {
    return m_oDefaults.GetDefaultSettingsOfType(DefaultSettings::DEFAULT_SETTINGS_STANDARD);
  }
  void ImportKmsfDocument(const ByteBuffer&, bool, const std::vector<CXString>&, const ValueId&,
                          AttributeTranslator::SourceOfTranslatorDataEnum,
                          AttributeTranslator::ImportListOfValuesActionEnum) override {
    Unexpected();
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum) override {
    return Unexpected<OdqUniquePtr<DvcfTranslator>>();
  }
  void ImportCBRs(const ByteBuffer&) override { Unexpected(); }
  void ImportXmlConstraints(const CXString&) override { Unexpected(); }
  void ImportXmlConstraints(const ByteBuffer&) override { Unexpected(); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { return Unexpected<ListOfFeaturesRef>(); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return Unexpected<IDefaultSettings&>(); }
  MediaHandler& GetMediaHandler() override { return Unexpected<MediaHandler&>(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override {
    return Unexpected<MediaSizeRangeConditionHandler&>();
  }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override {
    return Unexpected<MediaSizeTypeConditionHandler&>();
  }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { return Unexpected<TrayMediaTypeHandler&>(); }
  UpgradeServices& GetUpgradeServices() override { return Unexpected<UpgradeServices&>(); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DM::FeaturesParticipatingInFormatEnum) override {
    return Unexpected<OdqUniquePtr<AttributeBytesListTranslator>>();
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DM::FeaturesParticipatingInFormatEnum) override {
    return Unexpected<OdqUniquePtr<AttributeBytesListTranslator>>();
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId&) override {
    return Unexpected<OdqUniquePtr<SpecialPagesServices>>();
  }

  // IConstraintsIntegratorMkII: definitions are kept in order.
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    // Arrival order is the index that ExpectConstraint and ExpectFinal use. Keeping the shared
    // pointer keeps the definition alive for checks made later in the test.
    vshpoConstraints.push_back(kshpo);
    vsTimeline.push_back("constraint");
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override { Unexpected(); }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override { Unexpected(); }

  // "none", "unspecified", "on" or "off": the standard default of kvnd-print-jtkf.
  std::string PrintJtkfDefault() {
    // The call needs somewhere to put the state, but only the returned value decides the answer
    // here.
    Settings::SettingsStateEnum eState;
    const OdqUniquePtr<AttributeValue> kapo = m_oStandard.GetValue(kPrintJtkfSetting, eState);
    // The order of the checks matters: a null pointer must be caught before it is dereferenced,
    // and an unspecified value still carries a boolean, so testing the boolean first would show it
    // as "off".
    if (!kapo) return "none";
    if (!kapo->IsSpecified()) return "unspecified";
    // The cast is unchecked and relies on this setting holding nothing but a BooleanValue.
    return static_cast<const BooleanValue&>(*kapo).GetValue() ? "on" : "off";
  }

  std::vector<Registration> vRegistrations;
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> vshpoConstraints;
  // Another integrator the data source asks instead of the model's.
  ICapabilitiesIntegrator* m_poCapabilitiesIntegrator = nullptr;
  // Constraints and the default as each change of it left it.
  std::vector<std::string> vsTimeline;

 private:
  // ADD_FAILURE marks the test as failed even if some caller catches the exception. Because the
  // throw leaves the function, no value of T has to be made, so one template serves void,
  // reference and owning pointer results alike.
  template <class T = void>
  T Unexpected() {
    ADD_FAILURE() << "not used by the data source";
    throw std::logic_error("unexpected");
  }
  // Shared by both directions. The timeline learns of a default change indirectly: the default's
  // observer is registered again after the value was written, so the value read at that moment is
  // the new one. Unregistering adds nothing to the timeline.
  void Record(bool fRegister, const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
              const FeatureChangeId& kroChange, unsigned int uiPriority) {
    vRegistrations.push_back({fRegister, kroInstance.GetSettingsEnum(), kroSetting,
                              kroChange.GetFeatureChangeEnum(), uiPriority});
    // Observation 3 comes back after each change of the default.
    if (fRegister && kroInstance.GetSettingsEnum() == DM::SETTINGS_DEFAULT && m_fIntegrating)
      vsTimeline.push_back("default " + PrintJtkfDefault());
  }

 public:
  // False until the fixture's Register has finished, which keeps the very first registration for
  // the default out of the timeline. A model used without that fixture method leaves it false and
  // logs constraints only.
  bool m_fIntegrating = false;
};

// Builds "feature equals fValue". It serves as the target of every expected constraint and as the
// trigger for features that are themselves boolean.
Condition Is(int32_t iFeature, bool fValue) { return Condition(ConstrainableFeature(F(iFeature)), DM::EQUAL_TO, fValue); }
// With fUnspecified true the condition is "equals unspecified", the neutral form used in the final
// preference. With false it is "not equal to unspecified", meaning the job sets the feature, which
// is the form used as a trigger.
Condition Unspecified(const ConstrainableFeature& kroFeature, bool fUnspecified) {
  return Condition(kroFeature, fUnspecified ? DM::EQUAL_TO : DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED);
}
Condition Unspecified(int32_t iFeature, bool fUnspecified) {
  return Unspecified(ConstrainableFeature(F(iFeature)), fUnspecified);
}
// The cast hands the number over as a tagValueEnum, an enumerated value rather than a plain
// integer.
Condition HoldIs(int32_t iValue) {
  return Condition(ConstrainableFeature(DM::FEAT_HOLD_FOR_AUTHENTICATION), DM::EQUAL_TO,
                   static_cast<DM::tagValueEnum>(iValue));
}
// Joins two conditions with default options. Longer chains are nested from the left, so a, b, c is
// written And(And(a, b), c).
Condition And(const Condition& kroFirst, const Condition& kroSecond) {
  return Condition(kroFirst, kroSecond, ComplexConditionOptions());
}

// An integrator that answers support of kvnd-print-jtkf and its feature
// sets as the test sets them.
class ScriptedCapabilities : public CapabilitiesManager {
 public:
  explicit ScriptedCapabilities(JtkfModel& ro) : CapabilitiesManager(ro, DM::DM_MODE_DOC_AND_DEVICE, false, nullptr, nullptr) {}
  using CapabilitiesManager::IsSupported;
  // Says yes for every setting, so support never depends on what the model's job-level list holds.
  // The using declaration above keeps the base's other overloads visible, which this override
  // would otherwise hide.
  bool IsSupported(const SettingIdentifier&, bool, bool) override { return true; }
  // Ignores both arguments and hands out whatever shpoSets holds at the time. The pointer is empty
  // until a test fills it, so it has to be set before the notification that makes the data source
  // ask.
  OdqSharedPtr<SharedFeatureIdIndexedSets> GetSupportedFeatures(const SettingIdentifier&, bool) override {
    return shpoSets;
  }
  OdqSharedPtr<SharedFeatureIdIndexedSets> shpoSets;
};

class PrintJtkfDataSourceTest : public RecordingTest {
 protected:
  // The population phases the data source takes part in.
  void Register() {
    // Registration comes before integration. A notification that arrives between the two is
    // reported and dropped, as the last test shows, so nothing may be notified until both calls
    // are done.
    m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSource.IntegrateSourceData(m_oModel);
    m_oModel.m_fIntegrating = true;
  }
  // The write only changes the model; NotifyObservers then delivers the change, so the data source
  // has already reacted when the helper returns and tests can check straight away.
  void JobLevel(std::initializer_list<int32_t> kFeatures) {
    Support(m_oModel.Capabilities(), kJob, kFeatures);
    m_oModel.NotifyObservers();
  }
  // The list given is the complete new list, not an addition. Calling with copies and then with
  // job-name alone therefore means that copies was removed.
  void FeatureList(std::initializer_list<int32_t> kFeatures) {
    Support(m_oModel.Capabilities(), kPrintJtkfSetting, kFeatures);
    m_oModel.NotifyObservers();
  }
  // The if and then conditions and whether the constraint is a preference.
  void ExpectConstraint(size_t uiIndex, const Condition& kroIf, bool fPrintJtkf, bool fPreference) {
    SCOPED_TRACE(testing::Message() << "constraint " << uiIndex);
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
    // carries on with its remaining checks.
    ASSERT_LT(uiIndex, m_oModel.vshpoConstraints.size());
    const ConstraintMkIIDefinition& kro = *m_oModel.vshpoConstraints[uiIndex];
    EXPECT_TRUE(Condition(kro.GetTriggerCondition()) == kroIf);
    EXPECT_TRUE(Condition(kro.GetTargetCondition()) == Is(DM::FEAT_PRINT_Jtkf, fPrintJtkf));
    // A preference and a restriction can have equal conditions, so the type is compared
    // separately.
    EXPECT_EQ(kro.GetConstraintOptions()->GetConstraintType(),
              fPreference ? DM::CT_INTERATTRIBUTE_PREFERENCE : DM::CT_INTERATTRIBUTE_RESTRICTION);
  }
  // The final preference, whose condition may be empty.
  void ExpectFinal(size_t uiIndex, const Condition& kroNeutral) {
    SCOPED_TRACE(testing::Message() << "final constraint " << uiIndex);
    ASSERT_LT(uiIndex, m_oModel.vshpoConstraints.size());
    const ConstraintMkIIDefinition& kro = *m_oModel.vshpoConstraints[uiIndex];
    // A caller expresses "no condition" with a default-constructed Condition, whose inner pointer
    // is null. The definition must then have a null trigger pointer too, and it is checked through
    // the pointer because there is no condition to refer to.
    if (kroNeutral.GetICondition().get() == nullptr)
      EXPECT_EQ(kro.GetTriggerConditionPtr().get(), nullptr);
    else
      EXPECT_TRUE(Condition(kro.GetTriggerCondition()) == kroNeutral);
    // Whatever its trigger, the final preference has the default-like outcome: kvnd-print-jtkf
    // off.
    EXPECT_TRUE(Condition(kro.GetTargetCondition()) == Is(DM::FEAT_PRINT_Jtkf, false));
    EXPECT_EQ(kro.GetConstraintOptions()->GetConstraintType(), DM::CT_INTERATTRIBUTE_PREFERENCE);
  }

  // Members are destroyed in reverse order, so the source goes first, while the model it
  // registered with still exists.
  JtkfModel m_oModel;
  PrintJtkfDataSource m_oSource;
};

// IntegrateSourceData is not called between the two, so both lists of subjects are shown not to
// depend on integration. The expected order of unregistering is the same as that of registering,
// not its reverse.
TEST_F(PrintJtkfDataSourceTest, RegistersForItsThreeSubjectsAndUnregistersThemInTheSameOrder) {
  m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
  m_oSource.UnregisterForIntegrateSourceDataChanges(m_oModel);
  const std::vector<Registration> kvExpected{
      {true, DM::SETTINGS_CAPABILITIES, kJob, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kPriority},
      {true, DM::SETTINGS_CAPABILITIES, kPrintJtkfSetting, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kPriority},
      {true, DM::SETTINGS_DEFAULT, kPrintJtkfSetting, DM::FEAT_CHANGE_VALUE_CHANGED, kPriority},
      {false, DM::SETTINGS_CAPABILITIES, kJob, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kPriority},
      {false, DM::SETTINGS_CAPABILITIES, kPrintJtkfSetting, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kPriority},
      {false, DM::SETTINGS_DEFAULT, kPrintJtkfSetting, DM::FEAT_CHANGE_VALUE_CHANGED, kPriority},
  };
  EXPECT_EQ(m_oModel.vRegistrations, kvExpected);
  // Unregistered, it hears nothing more.
  m_oSource.IntegrateSourceData(m_oModel);
  JobLevel({DM::FEAT_PRINT_Jtkf});
  // The job-level list does name kvnd-print-jtkf, which would turn the default on for a registered
  // source. "none" shows that no value was ever written.
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "none");
  // It contributes nothing to exports.
  AttributeBytesNameSpacesId oNameSpace;
  AttributeBytesRawList oList;
  EXPECT_FALSE(m_oSource.ExportSettings(oNameSpace, oList));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Covers the list arriving before support is known. Once support comes, the default is on while
// the constraints are being added and goes off after the last of them.
TEST_F(PrintJtkfDataSourceTest, AFeatureListBeforeSupportWaitsThenSupportTurnsTheDefaultOnMakesTheConstraintsAndTurnsItOff) {
  Register();
  FeatureList({DM::FEAT_COPIES});
  EXPECT_TRUE(m_oModel.vshpoConstraints.empty());
  // Drops anything logged so far, so that the expected sequence holds only what the support
  // notification causes.
  m_oModel.vsTimeline.clear();
  JobLevel({DM::FEAT_COPIES, DM::FEAT_PRINT_Jtkf});
  const std::vector<std::string> kvExpected{"default on", "constraint", "constraint", "default off"};
  EXPECT_EQ(m_oModel.vsTimeline, kvExpected);
  // Specifying copies prefers kvnd-print-jtkf on; leaving copies unspecified prefers it off. The
  // two conditions are exact opposites.
  ExpectConstraint(0, Unspecified(DM::FEAT_COPIES, false), true, true);
  ExpectFinal(1, Unspecified(DM::FEAT_COPIES, true));
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "off");

  // Support reported again changes nothing.
  m_oModel.vsTimeline.clear();
  // The extra job-name makes this list differ from the previous one, while support for
  // kvnd-print-jtkf itself is unchanged.
  JobLevel({DM::FEAT_COPIES, DM::FEAT_PRINT_Jtkf, DM::FEAT_JOB_NAME});
  EXPECT_TRUE(m_oModel.vsTimeline.empty());
  EXPECT_EQ(m_oModel.vshpoConstraints.size(), 2u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Nine features are listed, yet only five get a constraint of their own, and the final preference
// makes six. The requesting user's name, the originating user's name and domain, and forms-col get
// none.
TEST_F(PrintJtkfDataSourceTest, EachListedFeatureGetsItsConstraintAndTheFinalPreferenceJoinsTheNeutralConditions) {
  Register();
  JobLevel({DM::FEAT_PRINT_Jtkf});
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "on");
  m_oModel.vsTimeline.clear();
  // Feature-number order: 43, 82, 199, 200, 206, 210, 278, 765, 943.
  FeatureList({DM::FEAT_HOLD_FOR_AUTHENTICATION, DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION,
               DM::FEAT_MEDIA_COL, DM::FEAT_REQUESTING_USER_NAME, DM::FEAT_COPIES,
               DM::FEAT_JOB_ORIGINATING_USER_NAME, DM::FEAT_JOB_ORIGINATING_USER_DOMAIN, DM::FEAT_FORMS_COL});
  // media-col is a collection, so it is judged by one member: the two-part identifier names the
  // order count inside it.
  const ConstrainableFeature koOrderCount(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT));
  // Constraints come in feature-number order, not in the order the list was written. Of the five,
  // only the one for copies is a preference; the other four are restrictions.
  ExpectConstraint(0, Unspecified(DM::FEAT_COPIES, false), true, true);
  // Exceptions and inserts are triggered by the boolean "one or more" features, not by the listed
  // features being specified.
  ExpectConstraint(1, Is(DM::FEAT_ONE_OR_MORE_EXCEPTIONS, true), true, false);
  ExpectConstraint(2, Is(DM::FEAT_ONE_OR_MORE_INSERTS, true), true, false);
  ExpectConstraint(3, Unspecified(koOrderCount, false), true, false);
  // Here the trigger and the neutral condition name two different values, user ID and none, rather
  // than one being the negation of the other.
  ExpectConstraint(4, HoldIs(DM::VAL_HOLD_FOR_AUTHENTICATION_USER_ID), true, false);
  // Each constraint above contributes its neutral form, joined in the same order, so
  // kvnd-print-jtkf is preferred off only when all five features are neutral.
  ExpectFinal(
      5, And(And(And(And(Unspecified(DM::FEAT_COPIES, true), Is(DM::FEAT_ONE_OR_MORE_EXCEPTIONS, false)),
                     Is(DM::FEAT_ONE_OR_MORE_INSERTS, false)),
                 Unspecified(koOrderCount, true)),
             HoldIs(DM::VAL_HOLD_FOR_AUTHENTICATION_NONE)));
  EXPECT_EQ(m_oModel.vshpoConstraints.size(), 6u);
  // A 1setOf collection gets no constraint; the report names it.
  EXPECT_EQ(CountReports(u"appears in the kvnd-print-jtkf features list. It's a 1setOf Collection feature."), 1u);
  EXPECT_EQ(CountReports(u"forms-col"), 1u);
  EXPECT_EQ(m_oModel.vsTimeline.back(), "default off");
}

// This feature adds neither a constraint nor a neutral condition. The final preference is still
// made, with nothing to test, and the default still goes off as it does after any processed list.
TEST_F(PrintJtkfDataSourceTest, AListOfOnlyTheRequestingUserNameGivesOnlyTheFinalPreferenceWithAnEmptyCondition) {
  Register();
  JobLevel({DM::FEAT_PRINT_Jtkf});
  FeatureList({DM::FEAT_REQUESTING_USER_NAME});
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 1u);
  ExpectFinal(0, Condition());
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "off");
}

// Traces the count: the first list gives 1 + 1 = 2 definitions, the second adds one for job-name
// and a new final one for 4, and the third adds only a final one for 5.
TEST_F(PrintJtkfDataSourceTest, ALaterListAddsConstraintsForItsNewFeaturesOnlyAndReportsRemovedOnes) {
  Register();
  JobLevel({DM::FEAT_PRINT_Jtkf});
  FeatureList({DM::FEAT_COPIES});
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 2u);
  FeatureList({DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 4u);
  ExpectConstraint(2, Unspecified(DM::FEAT_JOB_NAME, false), true, true);
  // The second final preference covers job-name alone. It does not repeat copies, whose neutral
  // condition stays in the earlier final preference.
  ExpectFinal(3, Unspecified(DM::FEAT_JOB_NAME, true));
  EXPECT_EQ(CountReports(u"subsequently removed"), 0u);

  // Dropping a feature is reported with the count; its constraints stay.
  FeatureList({DM::FEAT_JOB_NAME});
  EXPECT_EQ(CountReports(u"We've already added constraints for 1 features that have been subsequently removed from "
                         u"the kvnd-print-jtkf feature list!"),
            1u);
  // The failed check is reported with its own expression, so one dropped feature raises both texts
  // once.
  EXPECT_EQ(CountReports(u"(setRemovedPrintJtkfFeatures.empty())"), 1u);
  // The third list has no new feature, so its final preference has nothing to join and its
  // condition is empty.
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 5u);
  ExpectFinal(4, Condition());
}

// The outcome depends on how earlier features are tracked. They start out as possibly removed,
// here {copies}, and each occurrence in the new sets takes one out; a feature no longer found
// there counts as new.
TEST_F(PrintJtkfDataSourceTest, AFeatureInTwoSetsOfALaterListCountsAsNewAtItsSecondOccurrence) {
  // The sets come from lists of a scratch model: {copies, job-name} and {copies}.
  JtkfModel oScratch;
  Support(oScratch.Capabilities(), kPrintJtkfSetting, {DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  // media-col serves only as a second key under which the scratch model can hold another list.
  Support(oScratch.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_COPIES});
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoFirst = oScratch.m_oCapabilities.GetSupportedFeatures(kPrintJtkfSetting, true);
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSecond =
      oScratch.m_oCapabilities.GetSupportedFeatures(SettingIdentifier(DM::FEAT_MEDIA_COL), true);
  ScriptedCapabilities oScripted(m_oModel);
  // Set before Register, so every question the data source asks goes to the scripted integrator.
  m_oModel.m_poCapabilitiesIntegrator = &oScripted;
  Register();
  oScripted.shpoSets = OdqSharedPtr<SharedFeatureIdIndexedSets>(new SharedFeatureIdIndexedSets(kshpoSecond->GetSharedFeatureIdSetRef(0)));
  // The two helpers still write to the model, but only to raise notifications; the sets the data
  // source reads come from oScripted.
  JobLevel({DM::FEAT_PRINT_Jtkf});
  FeatureList({DM::FEAT_COPIES});
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 2u);

  SharedFeatureIdSet oFirst = kshpoFirst->GetSharedFeatureIdSetRef(0);
  SharedFeatureIdSet oSecond = kshpoSecond->GetSharedFeatureIdSetRef(0);
  oScripted.shpoSets = OdqSharedPtr<SharedFeatureIdIndexedSets>(new SharedFeatureIdIndexedSets(oFirst));
  oScripted.shpoSets->SetSharedFeatureIdSet(oSecond, 1);
  // Makes sure the sets were kept apart. Merged into one, copies would occur once and the case
  // under test would not arise.
  ASSERT_EQ(oScripted.shpoSets->GetNumSharedFeatureIdSets(), 2u);
  FeatureList({DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  // copies leaves REMOVED in the first set and is new in the second.
  ASSERT_EQ(m_oModel.vshpoConstraints.size(), 5u);
  // Although job-name is found first, the constraints again come in feature order, with copies
  // ahead. Two constraints and a final one bring the total from 2 to 5.
  ExpectConstraint(2, Unspecified(DM::FEAT_COPIES, false), true, true);
  ExpectConstraint(3, Unspecified(DM::FEAT_JOB_NAME, false), true, true);
  ExpectFinal(4, And(Unspecified(DM::FEAT_COPIES, true), Unspecified(DM::FEAT_JOB_NAME, true)));
  // The first set already accounted for copies, so nothing is left over to report as removed.
  EXPECT_EQ(CountReports(u"subsequently removed"), 0u);
}

// Each case brings the data source to one state of knowledge, then writes the default as another
// source would and expects the value that belongs to that state.
TEST_F(PrintJtkfDataSourceTest, ADefaultChangedByAnotherSourceIsPutBack) {
  struct Case {
    const char* kpszName;
    std::vector<int32_t> vJobLevel;  // empty: no job-level news
    bool fList;
    bool fOtherValue;
    std::string sExpected;
  };
  // Where the expected value is on or off, the foreign value is its opposite, so an unchanged
  // default fails. Known lack of support outranks a list and gives "unspecified"; a list without
  // any job-level news gives "off".
  const Case kCases[] = {
      {"list processed", {DM::FEAT_PRINT_Jtkf}, true, true, "off"},
      {"supported, no list yet", {DM::FEAT_PRINT_Jtkf}, false, false, "on"},
      {"no support", {DM::FEAT_COPIES}, false, true, "unspecified"},
      {"no support, list", {DM::FEAT_COPIES}, true, true, "unspecified"},
      {"list only", {}, true, true, "off"},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszName);
    // A fresh pair per case keeps knowledge from one case out of the next.
    JtkfModel oModel;
    PrintJtkfDataSource oSource;
    oSource.RegisterForIntegrateSourceDataChanges(oModel);
    oSource.IntegrateSourceData(oModel);
    // An empty vector sends no notification at all. That differs from a list lacking
    // kvnd-print-jtkf, which tells the data source that support is absent.
    if (!kro.vJobLevel.empty()) {
      std::vector<FeatureId> vFeatures;
      for (int32_t i : kro.vJobLevel) vFeatures.push_back(FI(i));
      oModel.Capabilities().SetListOfFeatureValues(Cap(kJob, DM::CAPTYPE_SUPPORTED_FEATURES), vFeatures);
      oModel.NotifyObservers();
    }
    if (kro.fList) {
      Support(oModel.Capabilities(), kPrintJtkfSetting, {DM::FEAT_COPIES});
      oModel.NotifyObservers();
    }
    oModel.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_PRINT_Jtkf))
        .SetValue(kro.fOtherValue);
    // Delivers the foreign change; the data source answers by writing its own value, which is read
    // on the next line.
    oModel.NotifyObservers();
    EXPECT_EQ(oModel.PrintJtkfDefault(), kro.sExpected);
  }
  // Before anything is known, a change is left alone.
  JtkfModel oModel;
  PrintJtkfDataSource oSource;
  oSource.RegisterForIntegrateSourceDataChanges(oModel);
  oSource.IntegrateSourceData(oModel);
  // With neither support nor a list known there is no value to restore, so the foreign "on" must
  // survive.
  oModel.GetDefaultSettings().GetBooleanFeature(FeatureId(DM::FEAT_PRINT_Jtkf)).SetValue(true);
  oModel.NotifyObservers();
  EXPECT_EQ(oModel.PrintJtkfDefault(), "on");
}

// Follows one model from no support, through support gained, to support lost.
TEST_F(PrintJtkfDataSourceTest, ADeviceWithoutSupportGivesAnUnspecifiedFalseAndLosingSupportIsReported) {
  Register();
  JobLevel({DM::FEAT_COPIES});
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "unspecified");
  Settings::SettingsStateEnum eState;
  const OdqUniquePtr<AttributeValue> kapo = m_oModel.m_oStandard.GetValue(kPrintJtkfSetting, eState);
  ASSERT_TRUE(kapo);
  // The value is unspecified but still holds false, which PrintJtkfDefault cannot show because it
  // stops at "unspecified".
  EXPECT_FALSE(static_cast<const BooleanValue&>(*kapo).GetValue());
  // A list without support makes no constraint.
  FeatureList({DM::FEAT_COPIES});
  EXPECT_TRUE(m_oModel.vshpoConstraints.empty());
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "unspecified");

  // Support, its constraints, then support withdrawn: reported, the
  // default follows and the constraints stay.
  JobLevel({DM::FEAT_COPIES, DM::FEAT_PRINT_Jtkf});
  // The list sent while support was missing was kept, so gaining support is enough to make its two
  // definitions without sending it again.
  EXPECT_EQ(m_oModel.vshpoConstraints.size(), 2u);
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "off");
  // Gaining support is not an error; only the withdrawal below may raise this report.
  EXPECT_EQ(CountReports(u"(!m_fGotJobLevelSupportedFeatures || !m_fPrintJtkfIsSupported)"), 0u);
  JobLevel({DM::FEAT_COPIES});
  EXPECT_EQ(CountReports(u"(!m_fGotJobLevelSupportedFeatures || !m_fPrintJtkfIsSupported)"), 1u);
  EXPECT_EQ(CountReports(u"The job-level supported list previously indicated support for kvnd-print-jtkf, but now "
                         u"that feature has been removed!"),
            1u);
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "unspecified");
  EXPECT_EQ(m_oModel.vshpoConstraints.size(), 2u);
}

// Registered but never integrated, the source has no interfaces to work with. Each of the two
// notifications is reported once and then ignored, so neither the constraints nor the default
// change.
TEST_F(PrintJtkfDataSourceTest, NotificationsBeforeIntegrationAreReportedAndChangeNothing) {
  m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
  JobLevel({DM::FEAT_PRINT_Jtkf});
  FeatureList({DM::FEAT_COPIES});
  EXPECT_EQ(CountReports(u"0 != m_pSourceDataIntegratorInterfaces"), 2u);
  EXPECT_TRUE(m_oModel.vshpoConstraints.empty());
  EXPECT_EQ(m_oModel.PrintJtkfDefault(), "none");
}

}  // namespace

}  // namespace printjtkfdatasourcetest
