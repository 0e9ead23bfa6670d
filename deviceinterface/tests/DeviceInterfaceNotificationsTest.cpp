// The device interface's reactions inside a model: dependent settings, the
// refresh rate, the colour permission, the tab-margin preset, the options
// collection, and which notifications reach its events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "BooleanFeatureRef.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "DownloadModelTestSupport.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "SettingsInstanceId.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "PlatformPath.h"
#include "StringFeatureRef.h"

namespace {

namespace DM = DataModelIds;
using dlmodel::F;
using dlmodel::Path;
using dlmodel::V;

// The features the rules read and write, with options where they are
// options (the first one current).
class NotifTestSource : public DataSource {
 public:
  void UpdateCurrentSettings(FeatureServices&) override {}
  int m_iRefreshRate = 1;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oTop;
    for (const char16_t* psz :
         {u"kvnd-device-bidi-refresh-rate", u"kvnd-tab-image-margin-shift", u"kvnd-tab-image-shift-units",
          u"kvnd-priv-ui-bypass-tab-margin", u"kvnd-ad-color-access-control", u"kvnd-ad-color-group-list",
          u"kvnd-privileged-color-print", u"kvnd-device-optional-memory", u"installable-options-actual-col",
          u"color-supported", u"kvnd-ms-color-mode", u"color-effects-type", u"kvnd-manual-tray-configured",
          u"media-col"})
      oTop.AddFeature(F(psz));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    FeatureIdList oOptions;
    for (const char16_t* psz : {u"installable-memory-actual", u"installable-hold-for-authentication-actual",
                                u"installable-input-paper-trays-actual"})
      oOptions.AddFeature(F(psz));
    roCaps.AddListOfFeaturesSupportedCapability(Path({u"installable-options-actual-col"}), oOptions, true);
    roCaps.AddIntegerRangeCapability(Path({u"kvnd-device-bidi-refresh-rate"}), 0, 2147483647);
    ro.GetDefaultSettings().GetIntegerFeature(F(u"kvnd-device-bidi-refresh-rate")).SetValue(m_iRefreshRate);
    roCaps.AddDimensionRangeCapability(Path({u"kvnd-tab-image-margin-shift"}), Dimension(0.0, Dimension::UNITS_INCHES),
                                       Dimension(10.0, Dimension::UNITS_INCHES));
    auto fnOptions = [&](const SettingIdentifier& kro, const char16_t* pszFeature,
                         std::initializer_list<const char16_t*> il) {
      roCaps.AddOptionsCapability(kro, dlmodel::Values(pszFeature, il), false);
    };
    roCaps.AddSupportedFeatureCapability(Path({u"media-col"}), F(u"input-tray"), true);
    fnOptions(Path({u"media-col", u"input-tray"}), u"input-tray", {u"tray-1", u"tray-3"});
    fnOptions(Path({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}),
              u"installable-input-paper-trays-actual", {u"2-trays", u"3-trays"});
    fnOptions(Path({u"kvnd-ms-color-mode"}), u"kvnd-ms-color-mode", {u"color", u"monochrome-grayscale"});
    fnOptions(Path({u"color-effects-type"}), u"color-effects-type", {u"color", u"monochrome-grayscale"});
    ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path({u"color-supported"})).SetValue(true);
    fnOptions(Path({u"kvnd-tab-image-shift-units"}), u"kvnd-tab-image-shift-units",
              {u"drv-units-inches", u"drv-units-millimeters"});
    fnOptions(Path({u"kvnd-priv-ui-bypass-tab-margin"}), u"kvnd-priv-ui-bypass-tab-margin",
              {u"kvnd-priv-ui-bypass-tab-margin-none", u"kvnd-priv-ui-bypass-tab-margin-inches",
               u"kvnd-priv-ui-bypass-tab-margin-mm", u"kvnd-priv-ui-bypass-tab-margin-custom"});
    fnOptions(Path({u"kvnd-ad-color-access-control"}), u"kvnd-ad-color-access-control", {u"Disabled", u"Enabled"});
    fnOptions(Path({u"kvnd-privileged-color-print"}), u"kvnd-privileged-color-print", {u"Yes", u"No"});
    fnOptions(Path({u"kvnd-device-optional-memory"}), u"kvnd-device-optional-memory", {u"128", u"256"});
    fnOptions(Path({u"installable-options-actual-col", u"installable-memory-actual"}), u"installable-memory-actual",
              {u"128", u"256"});
    fnOptions(Path({u"installable-options-actual-col", u"installable-hold-for-authentication-actual"}),
              u"installable-hold-for-authentication-actual", {u"user-id", u"pin"});
  }
};

class DeviceInterfaceNotificationsTest : public biditest::BidiTest {
 protected:
  void Build(const std::u16string& krstrMapData = u"PRINTERLANG=pscript;", const std::u16string& krstrCode = u"TST") {
    MakeProduct(krstrCode, u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((u"FAMPATH=" + krstrCode + u";" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
    m_apoInterface->m_oDevCapInterface.m_oCapabilitiesDocument.clear();
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> vpo{&m_oSource, &m_oTable, m_apoInterface.get()};
    m_apoModel->PopulateFromSourceData(vpo, false);
  }
  void TearDownModel() {
    m_apoModel.reset();
    m_apoInterface.reset();
  }
  void TearDown() override {
    TearDownModel();
    BidiTest::TearDown();
  }
  // The model's delivery of one change in a bundle (the tab-margin and
  // upgrade registrations last only while the model is populated).
  void Deliver(DM::SettingsEnum eSettings, const SettingIdentifier& kroSetting) {
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(eSettings), kroSetting,
                                                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    m_apoInterface->ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  DataModelFeatureServices& S() { return dlmodel::Services(*m_apoModel); }
  void SetOption(std::initializer_list<const char16_t*> il, const char16_t* pszValue) {
    const char16_t* pszLeaf = *(il.end() - 1);
    S().GetOptionFeature(Path(il)).SetValue(V(pszLeaf, pszValue), true, false);
  }

  NotifTestSource m_oTable;
  std::unique_ptr<DeviceInterface> m_apoInterface;
};

TEST_F(DeviceInterfaceNotificationsTest, TheRefreshRateIsAppliedOnceAndOnlyWhenItsIntervalFits) {
  struct Case {
    int iRate;
    int iExpected;
  };
  const int kiDefault = DeviceInterface::kiDefaultRefreshInterval;
  for (const Case& kr : {Case{10, 60000}, Case{357913, 357913 * 6000}, Case{357914, kiDefault},
                         Case{2147483647, kiDefault}}) {
    SCOPED_TRACE(kr.iRate);
    // The model's first current value is the first change the rule sees.
    m_oTable.m_iRefreshRate = kr.iRate;
    Build();
    EXPECT_EQ(kr.iRate, [&] {
      int i = 0;
      S().GetIntegerFeature(Path({u"kvnd-device-bidi-refresh-rate"})).GetValue(i, DM::E_UNSUPPORTED_OK);
      return i;
    }());
    EXPECT_EQ(kr.iExpected, m_apoInterface->m_iRefreshInterval);
    if (kr.iExpected != kiDefault) {
      EXPECT_EQ(kr.iExpected, RefreshRateOf::Of(m_apoInterface->m_oJobStatus));
    }
    // The rule has unregistered itself: a second change is not observed.
    S().GetIntegerFeature(Path({u"kvnd-device-bidi-refresh-rate"})).SetValue(20);
    EXPECT_EQ(kr.iExpected, m_apoInterface->m_iRefreshInterval);
    TearDownModel();
  }
}

TEST_F(DeviceInterfaceNotificationsTest, TheTabShiftPicksTheBypassPreset) {
  struct Case {
    const char16_t* pszUnits;
    double dShift;
    Dimension::UnitsEnum eUnits;
    const char16_t* pszBypass;
  };
  Build();
  for (const Case& kr : {Case{u"drv-units-inches", 0.5, Dimension::UNITS_INCHES, u"kvnd-priv-ui-bypass-tab-margin-inches"},
                         Case{u"drv-units-inches", 0.6, Dimension::UNITS_INCHES, u"kvnd-priv-ui-bypass-tab-margin-custom"},
                         Case{u"drv-units-millimeters", 12.7, Dimension::UNITS_MMS, u"kvnd-priv-ui-bypass-tab-margin-mm"},
                         Case{u"drv-units-millimeters", 5.0, Dimension::UNITS_MMS, u"kvnd-priv-ui-bypass-tab-margin-custom"},
                         Case{u"drv-units-inches", 0.0, Dimension::UNITS_INCHES, u"kvnd-priv-ui-bypass-tab-margin-none"}}) {
    SCOPED_TRACE(std::to_string(kr.dShift));
    SetOption({u"kvnd-tab-image-shift-units"}, kr.pszUnits);
    S().GetDimensionFeature(Path({u"kvnd-tab-image-margin-shift"})).SetValue(Dimension(kr.dShift, kr.eUnits));
    Deliver(DM::SETTINGS_CURRENT, Path({u"kvnd-tab-image-margin-shift"}));
    EXPECT_EQ(kr.pszBypass, dlmodel::OptionOf(*m_apoModel, Path({u"kvnd-priv-ui-bypass-tab-margin"})));
  }
}

TEST_F(DeviceInterfaceNotificationsTest, AnEnabledColourControlWithoutGroupsKeepsThePrivilege) {
  Build();
  SetOption({u"kvnd-privileged-color-print"}, u"No");
  SetOption({u"kvnd-ad-color-access-control"}, u"Enabled");
  EXPECT_EQ(u"Yes", dlmodel::OptionOf(*m_apoModel, Path({u"kvnd-privileged-color-print"})));
}

TEST_F(DeviceInterfaceNotificationsTest, TheOptionalMemoryGoesToTheMemoryEntryOfTheCollection) {
  Build();
  SetOption({u"kvnd-device-optional-memory"}, u"256");
  Deliver(DM::SETTINGS_CURRENT, Path({u"kvnd-device-optional-memory"}));
  EXPECT_EQ(u"256", dlmodel::OptionOf(*m_apoModel, Path({u"installable-options-actual-col", u"installable-memory-actual"})));
  SetOption({u"kvnd-device-optional-memory"}, u"128");
  Deliver(DM::SETTINGS_CURRENT, Path({u"installable-options-actual-col", u"kvnd-device-optional-memory"}));
  EXPECT_EQ(u"128", dlmodel::OptionOf(*m_apoModel, Path({u"installable-options-actual-col", u"installable-memory-actual"})));
}

TEST_F(DeviceInterfaceNotificationsTest, AnEventReachesItsRuleOnlyWhenItIsNotInsideABundle) {
  Build();
  // The stock-library service deletes its target first: the file shows
  // whether the event was handled.
  CXString csTarget(u"C:\\OrdanData\\stock.qvc");
  const std::filesystem::path koHost(plat::ToHostPath(csTarget.GetLpcwstr()));
  std::filesystem::create_directories(koHost.parent_path());
  std::ofstream(koHost) << "old";
  const EventNotification koEvent(EventId(DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE), &csTarget);
  NotificationBundle oBundle;
  oBundle.AddNotification(koEvent);
  m_apoInterface->ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_TRUE(std::filesystem::exists(koHost));
  m_apoInterface->ProcessNotification(koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_FALSE(std::filesystem::exists(koHost));
}

TEST_F(DeviceInterfaceNotificationsTest, TheHeldJobDefaultsToAPinWhenTheOptionsChangeAndNoneIsSet) {
  Build();
  const std::initializer_list<const char16_t*> kilHold = {u"installable-options-actual-col",
                                                          u"installable-hold-for-authentication-actual"};
  S().GetOptionFeature(Path(kilHold)).SetIsSpecified(false, false);
  Deliver(DM::SETTINGS_CURRENT, Path({u"installable-options-actual-col"}));
  EXPECT_EQ(u"pin", dlmodel::OptionOf(*m_apoModel, Path(kilHold)));
  EXPECT_TRUE(S().GetOptionFeature(Path(kilHold)).IsSpecified());
  SetOption(kilHold, u"user-id");
  Deliver(DM::SETTINGS_CURRENT, Path({u"installable-options-actual-col"}));
  EXPECT_EQ(u"user-id", dlmodel::OptionOf(*m_apoModel, Path(kilHold)));
}

TEST_F(DeviceInterfaceNotificationsTest, TheConfiguredManualTrayOfOneProductOffersTheSecondTray) {
  const struct {
    const char16_t* pszCode;
    bool fManual;
    const char16_t* pszTrays;
    const char16_t* pszOffered;
  } kaCases[] = {
      {u"M2T0", true, u"2-trays", u"tray-1 tray-3 tray-2"},
      {u"m2t0", true, u"2-trays", u"tray-1 tray-3 tray-2"},  // the code compared without regard to case
      {u"M2T0", false, u"2-trays", u"tray-1 tray-3"},
      {u"TST", true, u"2-trays", u"tray-1 tray-3"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(CXString(kr.pszCode).GetAsMultiByte(0).data()) + (kr.fManual ? " manual" : " none"));
    Build(u"PRINTERLANG=pscript;", kr.pszCode);
    SetOption({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}, kr.pszTrays);
    S().GetBooleanFeature(Path({u"kvnd-manual-tray-configured"})).SetValue(kr.fManual);
    Deliver(DM::SETTINGS_CURRENT, Path({u"kvnd-manual-tray-configured"}));
    EXPECT_EQ(kr.pszOffered, dlmodel::OptionsOf(*m_apoModel, Path({u"media-col", u"input-tray"})));
    TearDownModel();
  }
  // Three trays without the manual tray take the second away again.
  Build(u"PRINTERLANG=pscript;", u"M2T0");
  S().GetBooleanFeature(Path({u"kvnd-manual-tray-configured"})).SetValue(true);
  Deliver(DM::SETTINGS_CURRENT, Path({u"kvnd-manual-tray-configured"}));
  SetOption({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}, u"3-trays");
  S().GetBooleanFeature(Path({u"kvnd-manual-tray-configured"})).SetValue(false);
  Deliver(DM::SETTINGS_CURRENT, Path({u"kvnd-manual-tray-configured"}));
  EXPECT_EQ(u"tray-1 tray-3", dlmodel::OptionsOf(*m_apoModel, Path({u"media-col", u"input-tray"})));
}

}  // namespace
