#pragma once
// A media handler over a capabilities test model, under a platform root of
// its own, with the test double as the plug-in's application feature
// services, and the model's features and values the media tests name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "FeatureChangeNotification.h"
#include "FreshPlatformRoot.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "PlatformVersion.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "User.h"

namespace mediatests {

namespace DM = DataModelIds;

// The integrating model with its supplemental defaults too.
class MediaTestIntegrator : public portiontests::PortionTestIntegrator {
 public:
  explicit MediaTestIntegrator(capabilitiestests::CapabilitiesTestModel& roModel)
      : PortionTestIntegrator(roModel), m_roMediaModel(roModel) {}
  ListOfFeaturesRef GetSupplementalDefaultSettings() override {
    return ListOfFeaturesRef(
        FeatureRefComponents(
            m_roMediaModel,
            m_roMediaModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
            m_roMediaModel.m_oCapabilities, m_roMediaModel.m_oCapabilities, m_roMediaModel.m_oDefaults),
        SettingIdentifier());
  }

 private:
  capabilitiestests::CapabilitiesTestModel& m_roMediaModel;
};

// A custom size the user saved (sides in thousandths of a millimetre).
inline void SaveCustomSize(const char16_t* pszName, LONG lWidth, LONG lLength, bool fMetric) {
  User oUser(CXString(u"PrinterDriver"));
  const CXString csKey = CXString(u"Ordan Custom Paper Sizes\\") + CXString(pszName);
  oUser.StoreUserDataLongInRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), false, lWidth,
                                    false);
  oUser.StoreUserDataLongInRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), false, lLength,
                                    false);
  oUser.StoreUserDataBooleanInRegistry(csKey, CXString(u"IsMetricUnits"), false, fMetric, false);
}

// The leaf features of the changes that reach the handler, with the
// priority of their delivery, before the handler works on them.
class RecordingMediaHandler : public MediaHandler {
 public:
  using MediaHandler::MediaHandler;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification& kro) {
      vLeaves.push_back(kro.GetSettingIdWithContext().GetLeafFeatureEnum());
      vDeliveries.emplace_back(kro.GetSettingIdWithContext().GetLeafFeatureEnum(), uiPriority);
      return true;
    });
    MediaHandler::ProcessNotification(kroNotification, uiPriority);
  }
  bool Received(DM::tagFeatureEnum e) const {
    return std::find(vLeaves.begin(), vLeaves.end(), e) != vLeaves.end();
  }
  bool Received(DM::tagFeatureEnum e, unsigned int uiPriority) const {
    return std::find(vDeliveries.begin(), vDeliveries.end(),
                     std::make_pair(static_cast<int32_t>(e), uiPriority)) != vDeliveries.end();
  }
  std::vector<int32_t> vLeaves;
  std::vector<std::pair<int32_t, unsigned int>> vDeliveries;
};

inline Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }

// The locale's country for the next regional answers ("1" is Letter, "49" A4).
inline void UseCountry(const char16_t* pszCountry) {
  plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, pszCountry);
}

class MediaHandlerFixture : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("ordan-media", u"media-user", false));
    recordedreports::RecordingTest::SetUp();
  }
  void TearDown() override {
    plat::ResetLocaleInfoForTesting();
    m_oRoot.Leave();
  }

  ValueId Current(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue();
  }
  void Set(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
  }
  // A failed check on the expression was reported from the method (a
  // qualified name such as "MediaHandler::GetPageSize").
  static bool Reported(const char16_t* pszExpression, const std::u16string& krstrMethod) {
    for (const auto& krLine : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string strLine = recordedreports::Str(krLine.csLine);
      if (strLine.find(pszExpression) != std::u16string::npos &&
          strLine.find(u"Method:\t" + krstrMethod + u"()") != std::u16string::npos)
        return true;
    }
    return false;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  capabilitiestests::CapabilitiesTestModel m_oModel;
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  MediaTestIntegrator m_oIntegrator{m_oModel};
};

}  // namespace mediatests
