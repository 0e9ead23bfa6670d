#pragma once
// The model the paper-size handler tests run against: a capabilities test
// model with its integrator, application feature services over real
// page-size dictionaries, and a platform root of the test's own (the
// dictionaries and the custom sizes live in the per-user registry). A rig
// built on a thread of its own leaves the test thread's vocabulary fresh.
#include <initializer_list>

#include "ApplicationFeatureServicesDouble.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FreshPlatformRoot.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SupportedPaths.h"
#include "Settings.h"
#include "TextResourceLoader.h"

namespace mediasizetests {

namespace DM = DataModelIds;

inline DM::tagFeatureEnum Feat(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
inline DM::tagValueEnum Val(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

inline Dimension Thousandths(int iValue) {
  return Dimension(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS);
}
inline int InThousandths(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
}

// Entered first and left last, around everything the rig builds: the
// platform root and the product's English texts on the rig's thread.
struct OwnPlatformRoot {
  OwnPlatformRoot() {
    fEntered = oRoot.Enter("ordan-mediasize", u"mediasize-user", false) &&
               TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  }
  ~OwnPlatformRoot() {
    TextResourceLoader::ForgetThreadsForTesting();
    oRoot.Leave();
  }
  ordantest::FreshPlatformRoot oRoot;
  bool fEntered = false;
};

class MediaSizeRig {
 public:
  MediaSizeRig() = default;
  MediaSizeRig(const MediaSizeRig&) = delete;
  MediaSizeRig& operator=(const MediaSizeRig&) = delete;

  bool RootEntered() const { return m_oRoot.fEntered; }

  // The member features of a context (the job level for an empty identifier).
  void Support(const SettingIdentifier& kroContext, std::initializer_list<int32_t> kFeatures) {
    capabilitiestests::Support(m_oModel.Capabilities(), kroContext, kFeatures);
  }
  // The chain of a path supported from the job level down.
  void SupportPath(const SettingIdentifier& kroPath) { mediasizetests::SupportPath(m_oModel, kroPath); }

  DM::tagValueEnum Option(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  }
  void SetOption(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Of the standard defaults, read from their store; -1 when none is there.
  int DefaultLength(const SettingIdentifier& kroSetting) {
    Dimension o;
    if (m_oModel.m_oStandard.GetDimensionValue(kroSetting, o) != Settings::SSET_SPECIFIED) return -1;
    return InThousandths(o);
  }
  DM::tagValueEnum DefaultOption(const SettingIdentifier& kroSetting) {
    ValueId o;
    if (m_oModel.m_oStandard.GetOptionValue(kroSetting, o) != Settings::SSET_SPECIFIED) return DM::VAL_UNSPECIFIED;
    return o.GetValueEnum();
  }
  // -1 when the setting holds no specified length.
  int Length(const SettingIdentifier& kroSetting) {
    Dimension o;
    if (!m_oModel.GetDimensionFeature(kroSetting).GetValue(o, DM::E_UNSUPPORTED_OK)) return -1;
    return InThousandths(o);
  }
  void SetLength(const SettingIdentifier& kroSetting, int iThousandths) {
    m_oModel.GetDimensionFeature(kroSetting).SetValue(Thousandths(iThousandths));
  }

  OwnPlatformRoot m_oRoot;
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  // Without a loader: no display strings, whose look-ups would report the
  // sizes the product names no text for.
  portiontests::ApplicationFeatureServicesDouble m_oServices{nullptr};
};

}  // namespace mediasizetests
