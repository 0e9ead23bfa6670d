// Supported-feature notifications with the real store and capabilities
// manager: a change of a list's supported features reaches the current and
// default settings as value changes, once per item of every enclosing list of
// collections; features that stop being supported lose their pending reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeFilterCreator.h"
#include "DeferSettingsNotifications.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureChangeUnregisterOperator.h"
#include "ListValue.h"
#include "NotificationBundle.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "StringValue.h"
#include "SupportedFeatureNotificationManager.h"
#include "TestIds.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using ordantest::kImmediate;

using Entry = std::pair<int32_t, SettingIdentifier>;

}  // namespace

// Readable failures: the instance and the setting's path.
void PrintTo(const Entry& kro, std::ostream* pos) {
  *pos << kro.first << " ";
  // A step prints as feature[index]/, and a step without an item shows the value of kNoItemIndex.
  // The empty identifier prints the instance number alone.
  for (const auto& krStep : kro.second.GetFeatIndexPairs()) *pos << krStep.first << "[" << krStep.second << "]/";
}

namespace {

// The instance and setting of each value change delivered.
class ValueChangeLog : public IObserver {
 public:
  // A bundle fails the cast and is ignored, so the log has to be registered at a priority where
  // notifications come singly, as the tests do with kImmediate. Repeats are kept and the order is
  // that of delivery, so comparing the whole log also checks for duplicates.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&kroNotification);
    if (kpo == nullptr) return;
    // The kind of change is not stored, because ObserveInstance registers the log for value
    // changes alone.
    vLog.emplace_back(kpo->GetSettingsInstanceId().GetSettingsEnum(), kpo->GetSettingIdWithContext());
  }
  void Dump(bool) const override {}
  std::vector<Entry> vLog;
};

// Builds an Entry for an expected list, turning the enum into the plain number that the log
// stores.
Entry Text(DM::SettingsEnum eInstance, const SettingIdentifier& kroSetting) { return Entry(eInstance, kroSetting); }

// Value changes of every setting of the instance.
void ObserveInstance(bool fRegister, CapabilitiesTestModel& roModel, ValueChangeLog& roLog, unsigned int uiPriority,
                     DM::SettingsEnum eInstance) {
  // The same call registers and unregisters, and the operator passed in decides which. Keep the
  // two argument lists alike, since the removal describes the registration by instance, setting,
  // kind and priority.
  if (fRegister) {
    FeatureChangeRegisterOperator oOperator(roModel.m_oFeatureChanges);
    roModel.m_oFeatureChanges.RegistrationOperation(
        oOperator, roLog, SettingsInstanceId(eInstance), SettingIdentifier(DM::FEAT_ANY),
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), uiPriority);
  } else {
    FeatureChangeUnregisterOperator oOperator(roModel.m_oFeatureChanges);
    roModel.m_oFeatureChanges.RegistrationOperation(
        oOperator, roLog, SettingsInstanceId(eInstance), SettingIdentifier(DM::FEAT_ANY),
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), uiPriority);
  }
}

// The manager under test works on a complete model, which is declared first because the manager is
// built from it. Observers that a test registers on its own have to be removed by that test, as
// the fixture looks after m_oLog only.
class SupportedFeatureNotificationManagerTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The tests write the defaults through m_oStandard and expect its reports under
    // SETTINGS_DEFAULT, so its context is made active before anything else happens.
    m_oModel.m_oStandard.GetSettingsContext().SetInactive(false);
    // Support() sets the whole list and does not add to it. Later tests therefore repeat these
    // features to keep them, and leave one out to make it unsupported.
    Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT});
  }
  void TearDown() override {
    // m_oLog is destroyed before m_oModel, which holds the registrations, so they are taken back
    // while both still exist.
    for (unsigned int uiPriority : m_vRegistered) Observe(false, m_oLog, uiPriority);
  }
  void Observe(bool fRegister, ValueChangeLog& roLog, unsigned int uiPriority) {
    for (DM::SettingsEnum e : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT})
      ObserveInstance(fRegister, m_oModel, roLog, uiPriority, e);
  }
  // m_oLog hears both instances until the end of the test.
  void ObserveBoth(unsigned int uiPriority) {
    Observe(true, m_oLog, uiPriority);
    // The priority is remembered because the removal in TearDown() has to name it again.
    m_vRegistered.push_back(uiPriority);
  }
  // Start-up order of the model: the defaults first, then the current settings.
  void Monitor() {
    // The order can be seen in the results: where both instances report, the logs below expect the
    // defaults before the current settings.
    m_oManager.MonitorInstance(SettingsInstanceId(DM::SETTINGS_DEFAULT));
    m_oManager.MonitorInstance(SettingsInstanceId(DM::SETTINGS_CURRENT));
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  static OdqUniquePtr<AttributeValue> Int(int32_t i) { return OdqUniquePtr<AttributeValue>(new IntegerValue(i)); }

  CapabilitiesTestModel m_oModel;
  SupportedFeatureNotificationManager m_oManager{m_oModel};
  ValueChangeLog m_oLog;
  std::vector<unsigned int> m_vRegistered;
};

TEST_F(SupportedFeatureNotificationManagerTest, StartUpMonitorsBothInstancesAndHandsTheManagerOut) {
  Monitor();
  // The instances are listed in the order in which they were added, so a change to Monitor() shows
  // up here.
  ASSERT_EQ(m_oManager.GetMonitoredInstances().size(), 2u);
  EXPECT_EQ(m_oManager.GetMonitoredInstances()[0].GetSettingsEnum(), DM::SETTINGS_DEFAULT);
  EXPECT_EQ(m_oManager.GetMonitoredInstances()[1].GetSettingsEnum(), DM::SETTINGS_CURRENT);
  EXPECT_EQ(m_oModel.m_oCurrent.GetSettingsContext().m_poSupportedFeatureNotificationManager, &m_oManager);
  // The defaults come in several sets, and the check goes through the active one, which is the set
  // that has to know the manager.
  EXPECT_EQ(m_oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_ACTIVE)
                .GetSettingsContext()
                .m_poSupportedFeatureNotificationManager,
            &m_oManager);
  EXPECT_EQ(m_oManager.GetSpecifiedSettingsObject(SettingsInstanceId(DM::SETTINGS_CURRENT)), &m_oModel.m_oCurrent);
  // The capabilities are no instance this lookup serves. The caller gets a null pointer together
  // with a report, so a result must be tested before it is used.
  EXPECT_EQ(m_oManager.GetSpecifiedSettingsObject(SettingsInstanceId(DM::SETTINGS_CAPABILITIES)), nullptr);
  EXPECT_EQ(CountReports(u"Specified SettingsInstanceId, SETTINGS_CAPABILITIES, is not supported by this method!"), 1u);
  // Monitoring twice adds nothing.
  Monitor();
  EXPECT_EQ(m_oManager.GetMonitoredInstances().size(), 2u);
}

TEST_F(SupportedFeatureNotificationManagerTest, ANewlySupportedTopLevelFeatureIsReportedOncePerInstance) {
  // The job level needs no specified parent; a top-level collection must be
  // specified in each instance that hears of it.
  const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
  // Setting a member is enough to make media-col specified, and it is done in both instances so
  // that both can report for it in the second case.
  m_oModel.m_oCurrent.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(1));
  m_oModel.m_oStandard.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(1));
  Monitor();
  ValueChangeLog& oLog = m_oLog;
  // Observing starts after Monitor(), because start-up itself reports supported features that the
  // settings lack, and those would end up in the log.
  ObserveBoth(kImmediate);
  struct Case {
    const char* kpszName;
    SettingIdentifier oParent;
    int32_t iFeature;
  };
  const Case kaCases[] = {
      {"job level", SettingIdentifier(), DM::FEAT_JOB_NAME},
      {"top-level collection", koMediaCol, DM::FEAT_MEDIA_TYPE},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.kpszName);
    // This sets a known starting list, and the log is cleared of whatever that caused. The next
    // call keeps copies and adds one feature, so exactly one setting for each instance may be
    // reported.
    Support(Caps(), kroCase.oParent, {DM::FEAT_COPIES});
    oLog.vLog.clear();
    Support(Caps(), kroCase.oParent, {DM::FEAT_COPIES, kroCase.iFeature});
    // A member of the job level is a path of one step, while a member of a collection extends the
    // path of its parent. Hence the two constructors.
    const SettingIdentifier koAdded = kroCase.oParent.IsFeatJob()
                                          ? SettingIdentifier(F(kroCase.iFeature))
                                          : SettingIdentifier(kroCase.oParent, FeatureId(F(kroCase.iFeature)));
    EXPECT_EQ(oLog.vLog, (std::vector<Entry>{Text(DM::SETTINGS_DEFAULT, koAdded),
                                                   Text(DM::SETTINGS_CURRENT, koAdded)}));
  }
  // An instance without the parent specified hears nothing.
  oLog.vLog.clear();
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  Support(Caps(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT});
  // Supporting cover-front is itself a change at the job level, so the log is cleared once more.
  // Neither instance has cover-front specified, and the media-type added inside it has no one to
  // reach.
  oLog.vLog.clear();
  Support(Caps(), koCover, {DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(oLog.vLog.empty());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, InsideAListOfCollectionsEachItemGetsItsOwnReport) {
  // The capability is named through item 0 and stands for the whole list. The reports must still
  // carry the index of each item that the settings really hold.
  const SettingIdentifier koParent(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL);
  for (unsigned int uiItems : {3u, 1u, 0u}) {
    SCOPED_TRACE(uiItems);
    // A fresh model for each size keeps the items of the previous round out. With three items the
    // expected indexes are 0, 1 and 2, and with none the log must stay empty.
    CapabilitiesTestModel oModel;
    Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_PAGE_INSERT});
    for (unsigned int i = 0; i < uiItems; ++i)
      oModel.m_oCurrent.SetValue(
          SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(1));
    SupportedFeatureNotificationManager oManager(oModel);
    // Both instances are monitored, but the log is registered for the current settings alone, and
    // only after this, so start-up reports do not reach it.
    oManager.MonitorInstance(SettingsInstanceId(DM::SETTINGS_DEFAULT));
    oManager.MonitorInstance(SettingsInstanceId(DM::SETTINGS_CURRENT));
    ValueChangeLog oLog;
    ObserveInstance(true, oModel, oLog, kImmediate, DM::SETTINGS_CURRENT);
    Support(oModel.Capabilities(), koParent, {DM::FEAT_MEDIA_TYPE});
    std::vector<Entry> vExpected;
    for (unsigned int i = 0; i < uiItems; ++i)
      vExpected.push_back(
          Text(DM::SETTINGS_CURRENT,
               SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)));
    EXPECT_EQ(oLog.vLog, vExpected);
    // The log and the model are local to this round, so the registration is removed by hand before
    // either goes away.
    ObserveInstance(false, oModel, oLog, kImmediate, DM::SETTINGS_CURRENT);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, AFeatureThatStopsBeingSupportedLosesItsPendingReports) {
  // The current settings hold their reports back; the defaults report at once.
  Monitor();
  ObserveBoth(kImmediate);
  const SettingIdentifier koJobName(DM::FEAT_JOB_NAME);
  const SettingsContext& kroCurrent = m_oModel.m_oCurrent.GetSettingsContext();
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  // The current settings defer for as long as this object lives, and resetting it ends the
  // deferral.
  OdqUniquePtr<DeferSettingsNotifications> apoDefer = m_oModel.GetDeferSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT);
  // The same change takes two routes: the defaults report job-name at once, and the current
  // settings hold their report.
  Support(Caps(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, DM::FEAT_JOB_NAME});
  EXPECT_TRUE(kroCurrent.DeferredNotificationExists(koJobName, koValueChanged));
  // Leaving job-name out withdraws it again. The held report is looked up before the deferral
  // ends, which shows that it was revoked and not sent.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT});
  EXPECT_FALSE(kroCurrent.DeferredNotificationExists(koJobName, koValueChanged));
  apoDefer.reset();
  // The report of the defaults had already been delivered and cannot be taken back. The withdrawal
  // adds no value change of its own.
  EXPECT_EQ(m_oLog.vLog, (std::vector<Entry>{Text(DM::SETTINGS_DEFAULT, koJobName)}));
}

TEST_F(SupportedFeatureNotificationManagerTest, NothingIsReportedWithoutAMonitoredInstanceOrWhenSwitchedOff) {
  ValueChangeLog& oLog = m_oLog;
  ObserveBoth(kImmediate);
  // Handed to the capabilities manager, but monitoring nothing yet.
  m_oModel.m_oCapabilities.SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(&m_oManager);
  // This list adds media-type and drops two features. With no instance monitored there is no one
  // to tell, so the manager reports the unexpected call once and sends nothing.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(oLog.vLog.empty());
  EXPECT_EQ(CountReports(u"Not expecting this method to be called unless we're monitoring at least one "
                         u"SettingsInstanceId!"),
            1u);
  Monitor();
  // Start-up reported the supported features the settings lack.
  oLog.vLog.clear();
  SharedFeatureIdSet::FeatureIdSet oAdded;
  // The set is handed to the capabilities manager directly, so the stored capabilities stay as
  // they are and the two calls below differ in their last argument alone.
  oAdded.insert(OdqSharedPtr<const FeatureId>(new FeatureId(DM::FEAT_MEDIA_WEIGHT_METRIC)));
  m_oModel.m_oCapabilities.NotifyAndReportListOfFeaturesChanges(Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
                                                                oAdded, SharedFeatureIdSet::FeatureIdSet(), true);
  EXPECT_TRUE(oLog.vLog.empty());
  // With true as the last argument the change stays silent. With false it produces two entries, as
  // two instances are monitored.
  m_oModel.m_oCapabilities.NotifyAndReportListOfFeaturesChanges(Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
                                                                oAdded, SharedFeatureIdSet::FeatureIdSet(), false);
  EXPECT_EQ(oLog.vLog.size(), 2u);
}

TEST_F(SupportedFeatureNotificationManagerTest, AListOfValuesContributesItsSupportedFeaturesForEveryItem) {
  AttributeFilterCreator oCreator(m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
  const OdqUniquePtr<AttributeFilter> kapoFilter =
      oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE);
  const SettingIdentifier koSheets(DM::FEAT_PAGE_INSERT);
  // The features are again supported through item 0. The sheets set media-col, which is not in
  // this list, so the test can tell supported members from members that are merely set.
  Support(Caps(), SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u), {DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  for (unsigned int i = 0; i < 2; ++i)
    m_oModel.m_oCurrent.SetValue(
        SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(1));
  Settings::SettingsStateEnum eState;
  const OdqUniquePtr<AttributeValue> kapoSheets = m_oModel.m_oCurrent.GetValue(koSheets, eState);
  // The calls below dereference this value and use it as a list, so the test stops here if it is
  // missing. kapoSheets has to stay alive until the last of them.
  ASSERT_TRUE(kapoSheets && kapoSheets->IsList());

  SetOfSettingIds oFound;
  bool fIsList = false;
  m_oManager.IdentifyParticipatingSupportedFeaturesInThisParent(koSheets, true, kapoSheets->GetListValue(), *kapoFilter,
                                                                oFound, fIsList);
  EXPECT_TRUE(fIsList);
  std::vector<SettingIdentifier> vExpected;
  for (unsigned int i = 0; i < 2; ++i) {
    // Each item contributes itself and its two supported features, so two items give 2 x (1 + 2) =
    // 6 settings. Media-col is absent although both items set it, because support decides and not
    // the content.
    vExpected.emplace_back(DM::FEAT_PAGE_INSERT, i);
    vExpected.emplace_back(SettingIdentifier(DM::FEAT_PAGE_INSERT, i), FeatureId(DM::FEAT_COPIES));
    vExpected.emplace_back(SettingIdentifier(DM::FEAT_PAGE_INSERT, i), FeatureId(DM::FEAT_JOB_NAME));
  }
  // Both sides are compared as sets, so neither the order in which settings are found nor a
  // repeated insertion matters.
  const SetOfSettingIds::SettingIdSet koExpected(vExpected.begin(), vExpected.end());
  EXPECT_EQ(SetOfSettingIds::SettingIdSet(oFound.begin(), oFound.end()), koExpected);
  // Not asked to identify: only the kind of list is answered.
  SetOfSettingIds oNone;
  // Put back to false, so that the true expected below has to come from the second call.
  fIsList = false;
  m_oManager.IdentifyParticipatingSupportedFeaturesInThisParent(koSheets, false, kapoSheets->GetListValue(), *kapoFilter,
                                                                oNone, fIsList);
  EXPECT_TRUE(fIsList);
  EXPECT_TRUE(oNone.IsEmpty());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, TheJobLevelContributesItsSupportedFeaturesAsTopLevelSettings) {
  // The job level (the empty identifier, kvnd-job) is a context parent like
  // any other; its members are named by paths of one element.
  ASSERT_EQ(FeatureId::GetFeatureIdRef(DM::FEAT_JOB).GetParentTypeEnum(), DM::E_UNMANAGED_CONTEXT_PARENT);
  AttributeFilterCreator oCreator(m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
  const OdqUniquePtr<AttributeFilter> kapoFilter =
      oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE);
  const SettingIdentifier koJobLevel;
  m_oModel.m_oCurrent.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(2));
  // The job level has no setting of its own to fetch, so its members are passed as the root list
  // of the instance.
  const ListValue& kroRoot = m_oModel.m_oCurrent.GetRootList();
  for (bool fIdentify : {true, false}) {
    SCOPED_TRACE(fIdentify);
    SetOfSettingIds oFound;
    // Starts as true, the opposite of the answer expected, so a call that leaves it untouched
    // would fail the check.
    bool fIsList = true;
    m_oManager.IdentifyParticipatingSupportedFeaturesInThisParent(koJobLevel, fIdentify, kroRoot, *kapoFilter, oFound,
                                                                  fIsList);
    EXPECT_FALSE(fIsList);
    std::vector<SettingIdentifier> vExpected;
    // When asked to identify, the job level yields the three features that SetUp() made supported,
    // although copies is the only one set here. It does not add itself, unlike the items of a
    // list. When not asked, the set stays empty.
    if (fIdentify)
      for (int32_t i : {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT})
        vExpected.emplace_back(F(i));
    const SetOfSettingIds::SettingIdSet koExpected(vExpected.begin(), vExpected.end());
    EXPECT_EQ(SetOfSettingIds::SettingIdSet(oFound.begin(), oFound.end()), koExpected);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, ANewlySpecifiedParentLeavesItsMembersToTheManager) {
  // cover-front supports copies and media-col; job-name is set there but not
  // supported, and media-col is supported but not set.
  AttributeFilterCreator oCreator(m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  const SettingIdentifier koCopies(koCover, FeatureId(DM::FEAT_COPIES));
  const SettingIdentifier koJobName(koCover, FeatureId(DM::FEAT_JOB_NAME));
  const SettingIdentifier koMediaCol(koCover, FeatureId(DM::FEAT_MEDIA_COL));
  Support(Caps(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT});
  Support(Caps(), koCover, {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL});
  // Three members cover the combinations: copies is set and supported, job-name is set only, and
  // media-col is supported only. The two cases below differ in exactly the last two.
  m_oModel.m_oCurrent.SetValue(koCopies, Int(1));
  m_oModel.m_oCurrent.SetValue(koJobName, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a"))));
  Settings::SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apoCover = m_oModel.m_oCurrent.GetValue(koCover, eState);
  ASSERT_TRUE(apoCover && apoCover->IsList());
  // The context keeps a plain pointer to a local object, so it is set back to null at the end,
  // before oCreator is destroyed.
  m_oModel.m_oCurrent.GetSettingsContext().m_poAttributeFilterCreator = &oCreator;
  ValueChangeLog& oLog = m_oLog;
  ObserveBoth(kImmediate);
  struct Case {
    const char* kpszName;
    bool fManager;
    std::vector<SettingIdentifier> vReported;
  };
  // The case without the manager has to run first, since the test has no way to stop monitoring
  // once it has begun. Without it the members that are set are reported, with it the members that
  // are supported.
  const Case kaCases[] = {
      {"without the manager", false, {koCopies, koJobName}},
      {"with the manager", true, {koCopies, koMediaCol}},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.kpszName);
    if (kroCase.fManager) Monitor();
    // Monitor() sends its start-up reports to the log, which already observes, so they are cleared
    // before the call under test.
    oLog.vLog.clear();
    m_oModel.m_oCurrent.ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(
        koCover, apoCover->GetListValue(), false, false);
    std::vector<Entry> vExpected;
    // Going through the ordered set puts the expected entries in setting order, because the log is
    // compared with its order and the reports come sorted that way.
    for (const SettingIdentifier& kro : SetOfSettingIds::SettingIdSet(kroCase.vReported.begin(), kroCase.vReported.end()))
      vExpected.push_back(Text(DM::SETTINGS_CURRENT, kro));
    EXPECT_EQ(oLog.vLog, vExpected);
  }
  m_oModel.m_oCurrent.GetSettingsContext().m_poAttributeFilterCreator = nullptr;
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, StartUpReportsTheSupportedFeaturesTheSettingsLack) {
  // The job level supports job-name and media-col, which the settings lack;
  // cover-front lacks media-type; each of three sheets lacks copies and
  // job-name. An unspecified cover-front is not searched.
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  Support(
      Caps(), SettingIdentifier(),
      {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT});
  Support(Caps(), koCover, {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  Support(Caps(), SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u),
          {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_COL});
  for (bool fCoverSpecified : {true, false}) {
    SCOPED_TRACE(fCoverSpecified ? "cover-front specified" : "cover-front unspecified");
    CapabilitiesTestModel oModel;
    // The capabilities are prepared once in the fixture's model and copied into the fresh model of
    // each round, so the two rounds differ only in whether cover-front is specified.
    oModel.m_oCapabilities.GetCapabilitiesSettings() = Caps();
    Settings& roCurrent = oModel.m_oCurrent;
    roCurrent.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(1));
    roCurrent.SetValue(SettingIdentifier(koCover, FeatureId(DM::FEAT_COPIES)), Int(1));
    if (!fCoverSpecified) {
      const bool kfUnspecified = false;
      // Passes no value, only a specified state of false. Copies was set inside cover-front just
      // above, so the round shows that the state of the parent decides and not the member stored
      // in it.
      roCurrent.SetValueHelper(koCover, OdqUniquePtr<AttributeValue>(), &kfUnspecified, false, false, nullptr);
    }
    for (unsigned int i = 0; i < 3; ++i)
      roCurrent.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
                         Int(1));
    ValueChangeLog oLog;
    // Here the log is registered before the manager does anything, because the start-up reports
    // are what is being tested.
    ObserveInstance(true, oModel, oLog, kImmediate, DM::SETTINGS_CURRENT);
    SupportedFeatureNotificationManager oManager(oModel);
    // Called directly and not through MonitorInstance(), so the search for missing features is
    // tested on its own.
    oManager.ReportMissingSupportedFeatures(SettingsInstanceId(DM::SETTINGS_CURRENT));
    std::vector<SettingIdentifier> vMissing{SettingIdentifier(DM::FEAT_JOB_NAME),
                                            SettingIdentifier(DM::FEAT_MEDIA_COL)};
    // With cover-front specified there are 2 + 1 + 3 x 2 = 9 reports, and without it 8. An
    // unspecified cover-front is not reported as missing either.
    if (fCoverSpecified) vMissing.emplace_back(koCover, FeatureId(DM::FEAT_MEDIA_TYPE));
    for (unsigned int i = 0; i < 3; ++i) {
      vMissing.emplace_back(SettingIdentifier(DM::FEAT_PAGE_INSERT, i), FeatureId(DM::FEAT_COPIES));
      vMissing.emplace_back(SettingIdentifier(DM::FEAT_PAGE_INSERT, i), FeatureId(DM::FEAT_JOB_NAME));
    }
    std::vector<Entry> vExpected;
    for (const SettingIdentifier& kro : SetOfSettingIds::SettingIdSet(vMissing.begin(), vMissing.end()))
      vExpected.push_back(Text(DM::SETTINGS_CURRENT, kro));
    EXPECT_EQ(oLog.vLog, vExpected);
    ObserveInstance(false, oModel, oLog, kImmediate, DM::SETTINGS_CURRENT);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SupportedFeatureNotificationManagerTest, StartUpOfBothInstancesReportsWhatEachLacks) {
  // The current settings hold job-name, the defaults nothing: the defaults
  // hear of both features, the current settings of copies only.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  m_oModel.m_oCurrent.SetValue(SettingIdentifier(DM::FEAT_JOB_NAME),
                               OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a"))));
  // Observing comes before Monitor() this time, so the log receives what start-up reports.
  ObserveBoth(kImmediate);
  Monitor();
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koJobName(DM::FEAT_JOB_NAME);
  // Three entries: the defaults lack both features, and the current settings already hold
  // job-name. The defaults come first because Monitor() starts with them.
  EXPECT_EQ(m_oLog.vLog, (std::vector<Entry>{Text(DM::SETTINGS_DEFAULT, koCopies), Text(DM::SETTINGS_DEFAULT, koJobName),
                                             Text(DM::SETTINGS_CURRENT, koCopies)}));
}

TEST_F(SupportedFeatureNotificationManagerTest, ABundleOfManagedParentsIsProcessedInstanceByInstance) {
  // cover-front (a managed context parent) supports copies and media-type
  // and is specified in both instances with copies set.
  AttributeFilterCreator oCreator(m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  const SettingIdentifier koCopies(koCover, FeatureId(DM::FEAT_COPIES));
  const SettingIdentifier koMediaType(koCover, FeatureId(DM::FEAT_MEDIA_TYPE));
  Support(Caps(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT});
  Support(Caps(), koCover, {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  Settings* apoSettings[] = {&m_oModel.m_oCurrent, &m_oModel.m_oStandard};
  // Both instances are prepared alike, with copies set so that cover-front is specified and with
  // the filter creator that is taken out again at the end of the test.
  for (Settings* po : apoSettings) {
    po->SetValue(koCopies, Int(1));
    po->GetSettingsContext().m_poAttributeFilterCreator = &oCreator;
  }
  Monitor();
  ObserveBoth(kImmediate);
  const FeatureChangeId koSpecified(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const SettingsInstanceId koDefault(DM::SETTINGS_DEFAULT);
  // The default's notification comes first in the bundle. The parent comes
  // three times for the current settings (a change of its supported
  // features names it too) and is processed once; a feature that is no
  // parent and an unmanaged context parent are passed over.
  NotificationBundle oBundle;
  // The bundle is put together by hand and given to ProcessNotification() directly, so no observer
  // manager decides which notifications it contains or in what order.
  oBundle.AddNotification(FeatureChangeNotification(koDefault, koCover, koSpecified));
  oBundle.AddNotification(FeatureChangeNotification(koCurrent, koCover, koSpecified));
  oBundle.AddNotification(FeatureChangeNotification(koCurrent, koCover, koValueChanged));
  oBundle.AddNotification(FeatureChangeNotification(koCurrent, koCopies, koValueChanged));
  oBundle.AddNotification(
      FeatureChangeNotification(koCurrent, SettingIdentifier(DM::FEAT_PAGE_INSERT), koSpecified));
  oBundle.AddNotification(
      FeatureChangeNotification(koCurrent, Cap(koCover, DM::CAPTYPE_SUPPORTED_FEATURES), koValueChanged));
  struct Case {
    const char* kpszName;
    bool fDefaultSpecified;
    std::vector<Entry> vExpected;
  };
  // The reports are grouped by instance, the current settings before the defaults, even though the
  // bundle opens with the defaults. Each group names the supported members: copies, which is set,
  // and media-type, which is not.
  const Case kaCases[] = {
      {"both specified",
       true,
       {Text(DM::SETTINGS_CURRENT, koCopies), Text(DM::SETTINGS_CURRENT, koMediaType),
        Text(DM::SETTINGS_DEFAULT, koCopies), Text(DM::SETTINGS_DEFAULT, koMediaType)}},
      {"default unspecified", false, {Text(DM::SETTINGS_CURRENT, koCopies), Text(DM::SETTINGS_CURRENT, koMediaType)}},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.kpszName);
    const bool kfSpecified = kroCase.fDefaultSpecified;
    // Changes only whether the defaults have cover-front specified. When it is unspecified, their
    // notification in the bundle leads to no reports, and the current settings are not affected.
    m_oModel.m_oStandard.SetValueHelper(koCover, OdqUniquePtr<AttributeValue>(), &kfSpecified, false, false, nullptr);
    ClearReports();
    // Cleared after the state was changed, since that change may be reported as well and does not
    // belong to the result.
    m_oLog.vLog.clear();
    m_oManager.ProcessNotification(oBundle, kImmediate);
    EXPECT_EQ(m_oLog.vLog, kroCase.vExpected);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  // A single notification is no bundle.
  m_oLog.vLog.clear();
  // The same notification as the second one in the bundle, but sent alone. The manager works on
  // bundles, so it has no effect.
  m_oManager.ProcessNotification(FeatureChangeNotification(koCurrent, koCover, koSpecified), kImmediate);
  EXPECT_TRUE(m_oLog.vLog.empty());
  for (Settings* po : apoSettings) po->GetSettingsContext().m_poAttributeFilterCreator = nullptr;
}

TEST_F(SupportedFeatureNotificationManagerTest, AnImportIntoAMonitoredInstanceLetsTheManagerNameTheChanges) {
  // media-col is specified in the current settings and supports two
  // features; the import brings one of them. The manager, not the landing,
  // names what changed: every supported member of each specified parent,
  // the job level (whose members are the top-level settings) among them.
  const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
  // Media-type is supported but neither set before the import nor contained in it. If it is
  // reported, the manager must have named it.
  Support(Caps(), koMediaCol, {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  m_oModel.m_oCurrent.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(1));
  Monitor();
  ObserveBoth(kImmediate);
  // Whatever the preparation staged is delivered now and then cleared, so the pass after the
  // import carries the results of the import alone.
  m_oModel.m_oFeatureChanges.NotifyObservers();
  m_oLog.vLog.clear();

  // The data is built from the inside out: copies with the value 2 goes into a list, and that list
  // becomes the value of media-col in the outer one.
  AttributeBytesRawList oMediaCol;
  oMediaCol.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(DM::FEAT_COPIES), AttributeBytesIntegerValue(2)));
  AttributeBytesRawList oData;
  oData.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMediaCol)));
  // The translator is made anew for each import and takes ownership of its filter, whose last
  // argument switches the filtering off.
  auto Import = [&](bool fNoFiltering) {
    AttributeBytesListTranslator oTranslator(OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                                 m_oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, fNoFiltering)),
                                             m_oModel.m_oCurrent);
    oTranslator.ImportSettings(oData, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                               AttributeTranslator::E_ACTION_REPLACE);
  };
  Import(false);
  // The mark for a running import has to be gone as soon as ImportSettings() returns. Left
  // standing, it would outlast the import it belongs to.
  EXPECT_FALSE(m_oManager.IsImportInProgress());
  int32_t iCopies = 0;
  m_oModel.m_oCurrent.GetIntegerValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), iCopies);
  // The stored 1 has been replaced by the imported 2, so the reports checked next belong to an
  // import that really landed.
  EXPECT_EQ(iCopies, 2);
  m_oModel.m_oFeatureChanges.NotifyObservers();
  std::vector<Entry> vLog = m_oLog.vLog;
  // The order of the reports is not under test, so both sides are sorted. The comparison looks at
  // the setting alone, which is enough because the five expected settings differ and share one
  // instance.
  std::sort(vLog.begin(), vLog.end(), [](const Entry& a, const Entry& b) { return a.second < b.second; });
  // Three supported members of the job level and two of media-col. The import itself carried only
  // media-col with copies, so page-insert, the top-level copies and media-type come from the
  // manager.
  std::vector<Entry> vExpected = {
      Text(DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_COPIES)),
      Text(DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_PAGE_INSERT)),
      Text(DM::SETTINGS_CURRENT, koMediaCol),
      Text(DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES)),
      Text(DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))};
  std::sort(vExpected.begin(), vExpected.end(), [](const Entry& a, const Entry& b) { return a.second < b.second; });
  EXPECT_EQ(vLog, vExpected);

  // The manager was registered for the import only: a second import leaves
  // its registrations as they were, and a no-filtering import never sets it.
  Import(true);
  // Checked again after an import without filtering, which must leave the mark unset as well.
  EXPECT_FALSE(m_oManager.IsImportInProgress());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
