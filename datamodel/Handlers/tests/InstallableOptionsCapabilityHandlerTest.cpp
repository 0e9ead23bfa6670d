// The installable options handler: installed hardware reported in the
// current settings takes the coating, media naming and named-paper features
// out of the capabilities, caps the job's media width for a single engine
// and moves media off a post-fuser inserter that is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "InstallableOptionsCapabilityHandler.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"

namespace installableoptionstests {

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

constexpr DM::tagFeatureEnum kIoInsertSheet = DataModelIds::FEAT_INSERT_SHEET;
// A member of the installed options that the handler does not watch.
constexpr DM::tagFeatureEnum kIoHardDriveActual = DataModelIds::FEAT_INSTALLABLE_HARD_DRIVE_ACTUAL;

constexpr DM::tagValueEnum kIoHardDriveNotInstalled = DataModelIds::VAL_NOT_INSTALLED_7858;
constexpr DM::tagValueEnum kIoPostFuserInserter = DataModelIds::VAL_POST_FUSER_INSERTER;
constexpr DM::tagValueEnum kIoTray1 = DataModelIds::VAL_1_7120;
constexpr DM::tagValueEnum kIoInserterNotInstalled = DataModelIds::VAL_NOT_INSTALLED_8300;
constexpr DM::tagValueEnum kIoInserterInstalled = DataModelIds::VAL_INSTALLED_8301;
constexpr DM::tagValueEnum kIoDualEngine = DataModelIds::VAL_DUAL;
constexpr DM::tagValueEnum kIoSingleEngine = DataModelIds::VAL_SINGLE;
constexpr DM::tagValueEnum kIoPackNotInstalled = DataModelIds::VAL_NOT_INSTALLED_8680;
constexpr DM::tagValueEnum kIoPackInstalled = DataModelIds::VAL_INSTALLED_8681;
constexpr DM::tagValueEnum kIoProfessionalFinisher = DataModelIds::VAL_PROFESSIONAL_FINISHER;
constexpr DM::tagValueEnum kIoProfessionalMff = DataModelIds::VAL_PROFESSIONAL_MFF;
constexpr DM::tagValueEnum kIoProfessionalPlusMff = DataModelIds::VAL_PROFESSIONAL_PLUS_MFF;

const std::vector<int32_t> kvIoMediaColMembers = {
    SV::kMediaKey,         SV::kMediaSize,        SV::kMediaDescription, SV::kMediaFrontCoating,
    SV::kMediaBackCoating, SV::kMediaSidesCoated, SV::kMediaCoating};
const std::vector<int32_t> kvIoContextMembers = {SV::kMedia, SV::kMediaCol, SV::kUseMediaByName,
                                                 SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin};

std::vector<int32_t> Sorted(std::vector<int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<int32_t> Without(const std::vector<int32_t>& krv, const std::vector<int32_t>& krvGone) {
  std::vector<int32_t> v;
  for (int32_t i : krv)
    if (std::find(krvGone.begin(), krvGone.end(), i) == krvGone.end()) v.push_back(i);
  return Sorted(v);
}

FeatureIdList IoList(const std::vector<int32_t>& krv) {
  FeatureIdList o;
  for (int32_t i : krv) o.AddFeature(SV::F(i));
  return o;
}

// A model whose job and front cover each hold media, a media collection and
// the naming features, with the installed options collection; the handler is
// started on it as the model starts its data sources.
class InstallableOptionsRig {
 public:
  explicit InstallableOptionsRig(bool fProductivityPackSupported = true, bool fPaperCatalog = false,
                                 bool fWidthRange = true) {
    recordedreports::ClearReports();
    ICapabilitiesIntegrator& ro = Capabilities();
    std::vector<int32_t> vJob = kvIoContextMembers;
    vJob.insert(vJob.end(), {SV::kCoverFront, SV::kInstallableOptionsActualCol, kIoInsertSheet});
    if (fPaperCatalog) vJob.push_back(SV::kPaperCatalog);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), IoList(vJob), true);
    m_vJobMembers = vJob;
    std::vector<int32_t> vOptions = {SV::kInserterUnitActual, SV::kOutputDeliveryUnitActual,
                                     SV::kPrintEngineActual, kIoHardDriveActual};
    if (fProductivityPackSupported) vOptions.push_back(SV::kProductivityPackActual);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(SV::kInstallableOptionsActualCol),
                                            IoList(vOptions), true);
    for (const SettingIdentifier& kroContext : Contexts()) {
      if (!kroContext.IsFeatJob())
        ro.AddListOfFeaturesSupportedCapability(kroContext, IoList(kvIoContextMembers), true);
      ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, SV::kMediaCol),
                                              IoList(kvIoMediaColMembers), true);
    }
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(SV::kMediaCol, SV::kMediaSize),
                                            IoList({SV::kXDimension, SV::kYDimension}), true);
    if (fWidthRange)
      ro.AddDimensionRangeCapability(Width(), Dimension(100.0, Dimension::UNITS_MMS),
                                     Dimension(660.0, Dimension::UNITS_MMS));
    ro.AddDimensionRangeCapability(Height(), Dimension(140.0, Dimension::UNITS_MMS),
                                   Dimension(1300.0, Dimension::UNITS_MMS));
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(kIoInsertSheet), IoList({SV::kMedia}), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();

    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }

  ~InstallableOptionsRig() { EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u); }
  InstallableOptionsRig(const InstallableOptionsRig&) = delete;
  InstallableOptionsRig& operator=(const InstallableOptionsRig&) = delete;

  ICapabilitiesIntegrator& Capabilities() { return m_oModel.m_oCapabilities; }
  static std::vector<SettingIdentifier> Contexts() {
    return {SettingIdentifier(), SettingIdentifier(SV::kCoverFront)};
  }
  static SettingIdentifier Width() {
    return SettingIdentifier(SV::kMediaCol, SV::kMediaSize, SV::kXDimension);
  }
  static SettingIdentifier Height() {
    return SettingIdentifier(SV::kMediaCol, SV::kMediaSize, SV::kYDimension);
  }
  static SettingIdentifier Option(DM::tagFeatureEnum eMember) {
    return SettingIdentifier(SV::kInstallableOptionsActualCol, eMember);
  }

  // The device reports an installed option; the model releases the change.
  void Report(DM::tagFeatureEnum eMember, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(Option(eMember)).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // What the rig makes the context support.
  std::vector<int32_t> Members(const SettingIdentifier& kroContext) const {
    return Sorted(kroContext.IsFeatJob() ? m_vJobMembers : kvIoContextMembers);
  }
  std::vector<int32_t> Supported(const SettingIdentifier& kroContext) {
    return SupportedFeatures(m_oModel, kroContext);
  }
  std::vector<int32_t> SupportedInMediaCol(const SettingIdentifier& kroContext) {
    return Supported(SettingIdentifier(kroContext, SV::kMediaCol));
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  InstallableOptionsCapabilityHandler m_oHandler;
  std::vector<int32_t> m_vJobMembers;
};

TEST(InstallableOptionsCapabilityHandlerTest,
     AProfessionalMailboxRemovesTheCoatingsOnlyWhileTheProductivityPackIsOffered) {
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eUnit;
    bool fPackSupported;
    bool fRemoved;
  } kaCases[] = {
      {"professional-mff", kIoProfessionalMff, true, true},
      {"professional-plus-mff", kIoProfessionalPlusMff, true, true},
      {"professional-mff without the pack", kIoProfessionalMff, false, false},
      {"another unit", kIoProfessionalFinisher, true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r(c.fPackSupported);
    r.Report(SV::kOutputDeliveryUnitActual, c.eUnit);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      EXPECT_EQ(r.SupportedInMediaCol(kroContext),
                c.fRemoved ? Without(kvIoMediaColMembers, {SV::kMediaSidesCoated, SV::kMediaFrontCoating,
                                                           SV::kMediaBackCoating, SV::kMediaCoating})
                           : Sorted(kvIoMediaColMembers));
      EXPECT_EQ(r.Supported(kroContext), r.Members(kroContext));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest,
     AProductivityPackNotInstalledRemovesTheMediaNamingFromEveryContextOfMedia) {
  const struct Case {
    const char* pszName;
    DM::tagValueEnum ePack;
    bool fRemoved;
  } kaCases[] = {
      {"installed", kIoPackInstalled, false},
      {"not-installed", kIoPackNotInstalled, true},
      {"no value", DM::VAL_UNSPECIFIED, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    r.Report(SV::kProductivityPackActual, c.ePack);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      EXPECT_EQ(r.Supported(kroContext),
                c.fRemoved
                    ? Without(r.Members(kroContext), {SV::kMedia, SV::kUseMediaByName,
                                                      SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin})
                    : r.Members(kroContext));
      EXPECT_EQ(r.SupportedInMediaCol(kroContext),
                c.fRemoved ? Without(kvIoMediaColMembers, {SV::kMediaKey, SV::kMediaDescription})
                           : Sorted(kvIoMediaColMembers));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest, ASingleEngineCapsTheJobWidthAt491MillimetresKeepingTheMinimum) {
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eEngine;
    double dMaximumBeforeMm;
    double dMaximumAfterMm;
  } kaCases[] = {
      {"single", kIoSingleEngine, 660.0, 491.0},
      {"dual", kIoDualEngine, 660.0, 660.0},
      // Never widened past what the model offers.
      {"single on narrower media", kIoSingleEngine, 330.0, 330.0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    r.Capabilities().AddDimensionRangeCapability(InstallableOptionsRig::Width(),
                                                 Dimension(100.0, Dimension::UNITS_MMS),
                                                 Dimension(c.dMaximumBeforeMm, Dimension::UNITS_MMS));
    r.Report(SV::kPrintEngineActual, c.eEngine);
    Dimension oLeast, oGreatest;
    ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Width(), oLeast, oGreatest, true));
    EXPECT_EQ(oLeast, Dimension(100.0, Dimension::UNITS_MMS));
    EXPECT_EQ(oGreatest, Dimension(c.dMaximumAfterMm, Dimension::UNITS_MMS));
    ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Height(), oLeast, oGreatest, true));
    EXPECT_EQ(oLeast, Dimension(140.0, Dimension::UNITS_MMS));
    EXPECT_EQ(oGreatest, Dimension(1300.0, Dimension::UNITS_MMS));
  }
}

// Without a width range to read, the failed read is reported and the
// engine's limit is written above a zero minimum.
TEST(InstallableOptionsCapabilityHandlerTest, ASingleEngineWithoutAWidthRangeWritesTheEngineLimit) {
  InstallableOptionsRig r(true, false, false);
  r.Report(SV::kPrintEngineActual, kIoSingleEngine);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 1u);
  recordedreports::ClearReports();
  Dimension oLeast, oGreatest;
  ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Width(), oLeast, oGreatest, true));
  EXPECT_EQ(oLeast, Dimension());
  EXPECT_EQ(oGreatest, Dimension(491.0, Dimension::UNITS_MMS));
}

TEST(InstallableOptionsCapabilityHandlerTest,
     WithThePaperCatalogAnInserterNotInstalledMovesOnlyPostFuserMediaToTheirCollection) {
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eInserter;
    bool fMoved;  // the job's post-fuser media
  } kaCases[] = {
      {"not-installed", kIoInserterNotInstalled, true},
      {"installed", kIoInserterInstalled, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r(true, true);
    const SettingIdentifier koJobMedia(SV::kMedia);
    const SettingIdentifier koCoverMedia(SV::kCoverFront, SV::kMedia);
    r.m_oModel.GetOptionFeature(koJobMedia).SetValue(ValueId(kIoPostFuserInserter), true, false);
    r.m_oModel.GetOptionFeature(koCoverMedia).SetValue(ValueId(kIoTray1), true, false);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();

    r.Report(SV::kInserterUnitActual, c.eInserter);
    EXPECT_EQ(r.m_oModel.GetListOfFeatures(SettingIdentifier(SV::kMediaCol)).IsSpecified(), c.fMoved);
    EXPECT_EQ(r.m_oModel.GetOptionFeature(koJobMedia).IsSpecified(), !c.fMoved);
    EXPECT_FALSE(
        r.m_oModel.GetListOfFeatures(SettingIdentifier(SV::kCoverFront, SV::kMediaCol)).IsSpecified());
    EXPECT_TRUE(r.m_oModel.GetOptionFeature(koCoverMedia).IsSpecified());
    // The capabilities stay as they were.
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      EXPECT_EQ(r.Supported(kroContext), r.Members(kroContext));
      EXPECT_EQ(r.SupportedInMediaCol(kroContext), Sorted(kvIoMediaColMembers));
    }
  }
}

// Without the paper catalog, inserts that offer the post-fuser inserter take
// the named-paper features away; "media" goes too until the inserter has
// been seen installed, and from then on stays.
TEST(InstallableOptionsCapabilityHandlerTest,
     WithoutThePaperCatalogTheInserterTakesTheNamedPaperFeaturesAway) {
  const struct Case {
    const char* pszName;
    std::vector<int32_t> vInsertMedia;
    std::vector<DM::tagValueEnum> vReports;
    std::vector<int32_t> vGone;  // from the job and the front cover
  } kaCases[] = {
      {"not installed",
       {kIoTray1, kIoPostFuserInserter},
       {kIoInserterNotInstalled},
       {SV::kMedia, SV::kMediaOrMediaKeyName}},
      {"installed", {kIoPostFuserInserter}, {kIoInserterInstalled}, {SV::kMediaOrMediaKeyName}},
      {"installed, then not installed",
       {kIoPostFuserInserter},
       {kIoInserterInstalled, kIoInserterNotInstalled},
       {SV::kMediaOrMediaKeyName}},
      // The second run finds "media" gone and takes by-name away too.
      {"not installed twice",
       {kIoPostFuserInserter},
       {kIoInserterNotInstalled, kIoInserterInstalled},
       {SV::kMedia, SV::kMediaOrMediaKeyName, SV::kUseMediaByName}},
      {"inserts without the post-fuser inserter", {kIoTray1}, {kIoInserterNotInstalled}, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    std::vector<ValueId> vInsertMedia;
    for (int32_t i : c.vInsertMedia) vInsertMedia.emplace_back(SV::V(i));
    r.Capabilities().AddOptionsCapability(SettingIdentifier(kIoInsertSheet, SV::kMedia), vInsertMedia, false);
    for (DM::tagValueEnum eReport : c.vReports) r.Report(SV::kInserterUnitActual, eReport);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      EXPECT_EQ(r.Supported(kroContext), Without(r.Members(kroContext), c.vGone));
      EXPECT_EQ(r.SupportedInMediaCol(kroContext), Sorted(kvIoMediaColMembers));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest, OnlyTheFourWatchedMembersAreDeliveredAndActedOn) {
  InstallableOptionsRig r;
  const std::vector<int32_t> kvJob = r.Supported(SettingIdentifier());

  // Another member is never delivered; delivered by hand, it does nothing,
  // and neither does an event in the bundle.
  r.Report(kIoHardDriveActual, kIoHardDriveNotInstalled);
  NotificationBundle oBundle;
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                    InstallableOptionsRig::Option(kIoHardDriveActual),
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  r.m_oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  EXPECT_EQ(r.Supported(SettingIdentifier()), kvJob);

  // Unregistered, the handler hears nothing more.
  r.m_oHandler.UnregisterForCurrentSettingsChanges(r.m_oModel);
  r.Report(SV::kProductivityPackActual, kIoPackNotInstalled);
  EXPECT_EQ(r.Supported(SettingIdentifier()), kvJob);

  // Registered again, it does.
  r.m_oHandler.RegisterForCurrentSettingsChanges(r.m_oModel);
  r.Report(SV::kProductivityPackActual, DM::VAL_UNSPECIFIED);
  EXPECT_EQ(
      r.Supported(SettingIdentifier()),
      Without(kvJob, {SV::kMedia, SV::kUseMediaByName, SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin}));
}

// A model that notes the current-settings observations made on it.
class ObservationRecordingModel : public CapabilitiesTestModel {
 public:
  struct Observation {
    bool fRegister;
    DM::SettingsEnum eInstance;
    std::vector<int32_t> vPath;
    unsigned int uiPriority;
    bool operator==(const Observation&) const = default;
  };
  using CapabilitiesTestModel::RegisterObserver;
  using CapabilitiesTestModel::UnregisterObserver;
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance,
                        SettingIdentifier&& rroSetting, unsigned int uiPriority) override {
    Note(true, kroInstance, rroSetting, uiPriority);
    CapabilitiesTestModel::RegisterObserver(roObserver, kroInstance, std::move(rroSetting), uiPriority);
  }
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance,
                          SettingIdentifier&& rroSetting, unsigned int uiPriority) override {
    Note(false, kroInstance, rroSetting, uiPriority);
    CapabilitiesTestModel::UnregisterObserver(roObserver, kroInstance, std::move(rroSetting), uiPriority);
  }
  std::vector<Observation> m_vObservations;

 private:
  void Note(bool fRegister, const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
            unsigned int uiPriority) {
    std::vector<int32_t> vPath;
    for (const auto& krPair : kroSetting.GetFeatIndexPairs()) vPath.push_back(krPair.first);
    m_vObservations.push_back({fRegister, kroInstance.GetSettingsEnum(), vPath, uiPriority});
  }
};

// The inserter is synchronised after the capability changes of the other
// three, which share one earlier priority; unregistering names the same.
TEST(InstallableOptionsCapabilityHandlerTest,
     TheFourMembersAreWatchedInTheCurrentSettingsTheInserterAtALaterPriority) {
  ObservationRecordingModel oModel;
  InstallableOptionsCapabilityHandler oHandler;
  oHandler.RegisterForCurrentSettingsChanges(oModel);
  oHandler.UnregisterForCurrentSettingsChanges(oModel);
  std::vector<ObservationRecordingModel::Observation> vExpected;
  for (bool fRegister : {true, false}) {
    for (const auto& krMember : std::vector<std::pair<int32_t, unsigned int>>{
             {SV::kInserterUnitActual, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
             {SV::kOutputDeliveryUnitActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
             {SV::kProductivityPackActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
             {SV::kPrintEngineActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC}})
      vExpected.push_back({fRegister,
                           DM::SETTINGS_CURRENT,
                           {SV::kInstallableOptionsActualCol, krMember.first},
                           krMember.second});
  }
  EXPECT_EQ(oModel.m_vObservations, vExpected);
}

}  // namespace installableoptionstests
