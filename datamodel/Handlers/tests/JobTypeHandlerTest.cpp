// The job types the job-type handler offers from the job features the
// device supports, and the companion features it adds while the model
// integrates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BooleanFeatureRef.h"
#include "FeatureNumbers.h"
#include "JobTypeHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::Support;

constexpr int32_t kJobType = 36;
constexpr int32_t kSecureSavedJob = 38;
constexpr int32_t kSaveLocation = 66;
constexpr int32_t kJobHoldUntil = 153;
constexpr int32_t kJobSaveDisposition = 202;
constexpr int32_t kSaveInfo = 203;
constexpr int32_t kFormSave = 204;
constexpr int32_t kFaxOutCol = 332;
using ordantest::kJobPassword;
using ordantest::kJobPrintWithSavedJobs;
constexpr int32_t kProofPrint = 642;
constexpr int32_t kJobHoldUntilTime = 827;
constexpr int32_t kMailboxNumber = 839;
constexpr int32_t kPasswordOverride = 960;
constexpr int32_t kPasswordBackup = 965;

DM::tagFeatureEnum Feat(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }

void SupportSaving(CapabilitiesTestModel& roModel, int32_t iWhere) {
  Support(roModel.Capabilities(), SettingIdentifier(), {kJobSaveDisposition});
  if (iWhere == 0) return;
  Support(roModel.Capabilities(), SettingIdentifier(Feat(kJobSaveDisposition)), {kSaveInfo});
  Support(roModel.Capabilities(), SettingIdentifier(Feat(kJobSaveDisposition), Feat(kSaveInfo)), {iWhere});
}

void SupportHolds(CapabilitiesTestModel& roModel, std::initializer_list<int32_t> kaHolds) {
  Support(roModel.Capabilities(), SettingIdentifier(), {kJobHoldUntil});
  roModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(Feat(kJobHoldUntil)),
                                               capabilitiestests::Values(kaHolds), false);
}

TEST(JobTypeHandlerTest, TheOfferedJobTypesFollowTheSupportedJobFeatures) {
  struct Case {
    const char* pszWhat;
    std::function<void(CapabilitiesTestModel&)> fnSupport;
    std::vector<int32_t> vTypes;  // in the order offered
    std::vector<int32_t> vCompanions;
  } kaCases[] = {
      {"nothing", [](CapabilitiesTestModel&) {}, {7890, 7904}, {}},
      {"job password",
       [](CapabilitiesTestModel& r) { Support(r.Capabilities(), SettingIdentifier(), {kJobPassword}); },
       {7890, 7904, 7891},
       {kPasswordOverride, kPasswordBackup}},
      {"proof print",
       [](CapabilitiesTestModel& r) { Support(r.Capabilities(), SettingIdentifier(), {kProofPrint}); },
       {7890, 7904, 7899},
       {}},
      {"hold-until time",
       [](CapabilitiesTestModel& r) { Support(r.Capabilities(), SettingIdentifier(), {kJobHoldUntilTime}); },
       {7890, 7904, 7893},
       {}},
      {"fax",
       [](CapabilitiesTestModel& r) { Support(r.Capabilities(), SettingIdentifier(), {kFaxOutCol}); },
       {7890, 7904, 7894},
       {}},
      {"saving to a mailbox",
       [](CapabilitiesTestModel& r) { SupportSaving(r, kMailboxNumber); },
       {7890, 7904, 7895},
       {kSecureSavedJob}},
      {"saving to a location",
       [](CapabilitiesTestModel& r) { SupportSaving(r, kSaveLocation); },
       {7890, 7904, 7900},
       {}},
      {"saving elsewhere", [](CapabilitiesTestModel& r) { SupportSaving(r, 0); }, {7890, 7904, 7898}, {}},
      {"personal release",
       [](CapabilitiesTestModel& r) {
         SupportHolds(r, {7090, 7092});
       },
       {7890, 7904, 7897},
       {}},
      {"indefinite hold", [](CapabilitiesTestModel& r) { SupportHolds(r, {7090}); }, {7890, 7904, 7902}, {}},
      {"no known hold", [](CapabilitiesTestModel& r) { SupportHolds(r, {}); }, {7890, 7904}, {}},
      {"everything",
       [](CapabilitiesTestModel& r) {
         SupportSaving(r, kSaveLocation);
         SupportHolds(r, {7092});
         // One list of the job level's supported features, which the two above wrote alone.
         Support(r.Capabilities(), SettingIdentifier(),
                 {kJobPassword, kProofPrint, kJobHoldUntilTime, kFaxOutCol, kJobSaveDisposition, kJobHoldUntil,
                  kJobPrintWithSavedJobs, kFormSave});
       },
       {7890, 7904, 7891, 7899, 7893, 7894, 7900, 7897, 7901, 7903},
       {kPasswordOverride, kPasswordBackup}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CapabilitiesTestModel oModel;
    c.fnSupport(oModel);
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    JobTypeHandler oHandler;
    oHandler.IntegrateSourceData(oIntegrator);

    std::vector<ValueId> vOffered;
    oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(Feat(kJobType)), vOffered);
    std::vector<int32_t> vTypes;
    for (const ValueId& kroValue : vOffered) vTypes.push_back(kroValue.GetValueEnum());
    EXPECT_EQ(vTypes, c.vTypes);

    const ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(Feat(kJobType))).GetValue().GetValueEnum(),
              static_cast<DM::tagValueEnum>(7890));
    const std::vector<int32_t> vRoot = portiontests::SupportedFeatures(oModel, SettingIdentifier());
    EXPECT_EQ(std::count(vRoot.begin(), vRoot.end(), kJobType), 1);
    for (int32_t iCompanion : {kSecureSavedJob, kPasswordOverride, kPasswordBackup}) {
      const bool fExpected = std::count(c.vCompanions.begin(), c.vCompanions.end(), iCompanion) == 1;
      EXPECT_EQ(std::count(vRoot.begin(), vRoot.end(), iCompanion), fExpected ? 1 : 0) << iCompanion;
    }
    if (std::count(c.vCompanions.begin(), c.vCompanions.end(), kSecureSavedJob) == 1) {
      bool fSecure = false;
      oDefaults.GetBooleanFeature(FeatureId(Feat(kSecureSavedJob))).GetValue(fSecure, DM::E_UNSUPPORTED_OK);
      EXPECT_TRUE(fSecure);
    }
  }
}

}  // namespace
