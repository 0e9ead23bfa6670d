#include "WatermarkVerticalFeature.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "EventNotification.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "OptionFeatureRef.h"
#include "PlatformFiles.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "User.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::Str;

constexpr auto kWmWatermark = static_cast<DM::tagFeatureEnum>(155);
constexpr auto kWmSavedSetting = static_cast<DM::tagFeatureEnum>(1091);

// A watermark feature that counts what it is told.
class CountingWatermarkFeature : public WatermarkVerticalFeature {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    ++m_iNotifications;
    WatermarkVerticalFeature::ProcessNotification(kroNotification, uiPriority);
  }
  int m_iNotifications = 0;
};

class WatermarkVerticalFeatureTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("watermarkfeature", u"watermark-user", false));
  }
  void TearDown() override { m_oRoot.Leave(); }

  static void SupportWatermarks(capabilitiestests::CapabilitiesTestModel& roModel) {
    roModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList({kWmWatermark, kWmSavedSetting}), true);
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(WatermarkVerticalFeatureTest, TheIniPathIsTheUsersOnceComputedAndItsFolderIsMade) {
  WatermarkVerticalFeature oFeature;
  const CXString csFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory() + CXString(u"\\Ordan");
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(csFolder.GetLpcwstr()));
  const CXString& krcsPath = oFeature.GetWatermarkINIPath();
  EXPECT_EQ(Str(csFolder) + u"\\OdqWmV5.ini", Str(krcsPath));
  const DWORD dwAttributes = GetFileAttributesW(csFolder.GetLpcwstr());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttributes);
  EXPECT_NE(0u, dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(&krcsPath, &oFeature.GetWatermarkINIPath());
  EXPECT_EQ(Str(csFolder) + u"\\OdqWmV5.ini", Str(oFeature.GetWatermarkINIPath()));
}

TEST_F(WatermarkVerticalFeatureTest, TheCurrentAndTheSelectedWatermarkAreTheModels) {
  WatermarkVerticalFeature oFeature;
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetSelectedWatermarkValue().GetValueEnum());
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  oFeature.UpdateCurrentSettings(oModel);
  EXPECT_EQ(&oModel, oFeature.GetFeatureServices());
  // The feature reads and writes the model's current kvnd-watermark.
  EXPECT_EQ(oModel.GetOptionFeature(SettingIdentifier(kWmWatermark)).GetValue().GetValueEnum(),
            oFeature.GetCurrentWatermarkValue().GetValueEnum());
  oFeature.SetSelectedWatermarkValue(ValueId(DM::VAL_UNSPECIFIED));
  oFeature.SetWatermarkFeatureToSelectedValue(oModel);
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oModel.GetOptionFeature(SettingIdentifier(kWmWatermark)).GetValue().GetValueEnum());
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
}

TEST_F(WatermarkVerticalFeatureTest, ItHearsTheWatermarkPagesEventsWhileRegistered) {
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  CountingWatermarkFeature oFeature;
  oFeature.RegisterForCurrentSettingsChanges(oModel);
  const struct {
    const char* pszCase;
    DM::EventEnum eEvent;
    int iHeard;
  } kaEvents[] = {
      {"EVENT_DRIVER_UI_ADD", static_cast<DM::EventEnum>(21007), 1},
      {"EVENT_DRIVER_UI_WM_REMOVE", static_cast<DM::EventEnum>(21009), 1},
      {"EVENT_DRIVER_UI_MODIFY", static_cast<DM::EventEnum>(21011), 1},
      {"EVENT_DRIVER_DEFAULT_ALL", DM::EVENT_DRIVER_DEFAULT_ALL, 1},
      {"EVENT_DRIVER_UI_TAB_ACTIVATED", static_cast<DM::EventEnum>(21023), 1},
      {"EVENT_UPDATE_WATERMARK_LIST_NEW", static_cast<DM::EventEnum>(21148), 1},
      {"EVENT_UPDATE_WATERMARK_LIST_UPDATE", static_cast<DM::EventEnum>(21149), 1},
      {"EVENT_DRIVER_UI_LOAD is not the feature's", static_cast<DM::EventEnum>(21012), 0},
  };
  for (const auto& kr : kaEvents) {
    SCOPED_TRACE(kr.pszCase);
    oFeature.m_iNotifications = 0;
    oModel.ProcessEvent(EventNotification(EventId(kr.eEvent)));
    EXPECT_EQ(kr.iHeard, oFeature.m_iNotifications);
  }

  oFeature.UnregisterForCurrentSettingsChanges(oModel);
  oFeature.m_iNotifications = 0;
  oModel.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21007))));
  EXPECT_EQ(0, oFeature.m_iNotifications);
}

TEST_F(WatermarkVerticalFeatureTest, ClosingASheetDropsBothModelReferences) {
  capabilitiestests::CapabilitiesTestModel oModel;
  SupportWatermarks(oModel);
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  const struct {
    const char* pszCase;
    bool fIntegrated, fCurrent;
  } kaCases[] = {{"integrated and current", true, true}, {"current only", false, true}, {"neither", false, false}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    WatermarkVerticalFeature oFeature;
    if (kr.fIntegrated) oFeature.IntegrateSourceData(oIntegrator);
    if (kr.fCurrent) oFeature.UpdateCurrentSettings(oModel);
    EXPECT_EQ(kr.fIntegrated, oFeature.GetSourceDataIntegratorInterfaces() != nullptr);
    EXPECT_EQ(kr.fCurrent, oFeature.GetFeatureServices() != nullptr);
    oFeature.ClearDataModelReferences();
    EXPECT_EQ(nullptr, oFeature.GetSourceDataIntegratorInterfaces());
    EXPECT_EQ(nullptr, oFeature.GetFeatureServices());
    // Without the model the current watermark is unspecified.
    EXPECT_EQ(DM::VAL_UNSPECIFIED, oFeature.GetCurrentWatermarkValue().GetValueEnum());
  }
}

}  // namespace
