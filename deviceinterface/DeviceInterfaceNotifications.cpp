// The device interface's reactions to the settings and events it watches:
// dependent settings kept in step, the refresh rate, the restrictions once
// their default is known, the status hand-over and the device's files.
#include <cmath>
#include <cstdint>
#include <limits>

#include "BooleanFeatureRef.h"
#include "CActiveDirectoryGroup.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DeviceInterface.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "devicestatus.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiNotifRefreshUnitMs = 6000;

// The installable options each kept in step with its entry of the options
// collection (the same list the device interface registers for).
const char16_t* const kapszNotifUpgradeFeatures[] = {
    u"installable-ascii-job-ticket-actual",       u"installable-booklet-module-actual",
    u"installable-coil-punch-unit-actual",        u"installable-duplex-unit-actual",
    u"installable-enhanced-image-quality-actual", u"installable-envelope-tray-actual",
    u"installable-finisher-dfa-actual",           u"installable-hard-drive-actual",
    u"installable-high-capacity-feeder-actual",   u"installable-hole-punch-unit-actual",
    u"installable-input-paper-trays-actual",      u"installable-inserter-unit-actual",
    u"kvnd-dev-job-accounting-fdi-option-selection", u"kvnd-dev-job-accounting-system-selection",
    u"installable-job-storage-actual",            u"installable-document-encryption-actual",
    u"installable-document-encryption-all-job-actual", u"installable-fax-out-actual",
    u"installable-fax-email-notification-actual", u"kvnd-device-optional-memory",
    u"installable-output-bin-side-actual",        u"installable-output-delivery-unit-actual",
    u"installable-glinter-module-actual",         u"installable-product-family-actual",
    u"installable-print-engine-actual",           u"installable-productivity-pack-actual",
    u"installable-collation-selection-actual",    u"installable-square-fold-trimmer-actual",
    u"installable-tri-fold-actual",               u"installable-mailbox-unit-actual",
    u"installable-high-capacity-stacker-actual",  u"installable-hold-for-authentication-actual",
    u"installable-heavy-duty-media-kit-actual",   u"installable-perfect-binder-actual",
    u"kvnd-ui-installable-fax-passcode",          u"installable-two-sided-trimmer-actual",
    u"installable-output-bin-center-actual"};

DM::tagFeatureEnum NotifFeature(const char16_t* psz) { return FeatureId(CXString(psz)).GetFeatureEnum(); }
SettingIdentifier NotifSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
SettingIdentifier NotifPath(const char16_t* pszParent, const char16_t* pszChild) {
  return SettingIdentifier(FeatureId(CXString(pszParent)), FeatureId(CXString(pszChild)));
}
ValueId NotifValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(FeatureId(CXString(pszFeature)), CXString(pszValue));
}
bool NotifIsUpgradeFeature(DM::tagFeatureEnum eLeaf) {
  for (const char16_t* psz : kapszNotifUpgradeFeatures)
    if (NotifFeature(psz) == eLeaf) return true;
  return false;
}
bool NotifOptionIs(DataModelFeatureServices& ro, const SettingIdentifier& kroPath, const char16_t* pszFeature,
                   const char16_t* pszValue) {
  ValueId o(DM::VAL_UNSPECIFIED);
  ro.GetOptionFeature(kroPath).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o == NotifValue(pszFeature, pszValue);
}
bool NotifCodeListed(ConfiguredProductCodes::ListEnum eList, ProductData* pProduct) {
  if (pProduct == nullptr) return false;
  CXString cs = pProduct->GetPrinterProductUniqueId();
  cs.MakeUpper();
  return ConfiguredProductCodes::IsListed(eList, cs);
}

}  // namespace

void DeviceInterface::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpoChange == nullptr) continue;
      const SettingIdentifier& kroSetting = kpoChange->GetSettingIdWithContext();
      if (kroSetting.GetNumberOfComponents() == 0) continue;
      const DM::tagFeatureEnum keLeaf = kroSetting.GetLeafFeatureEnum();
      const DM::SettingsEnum keSettings = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
      if (keSettings == DM::SETTINGS_CAPABILITIES) {
        if (kpoChange->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED &&
            keLeaf == NotifFeature(u"kvnd-send-ordan-job-ticket") && m_pSourceDataIntegratorInterfaces != nullptr &&
            m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
                NotifSetting(u"kvnd-send-ordan-job-ticket"), true, true))
          m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
      } else if (keSettings == DM::SETTINGS_DEFAULT) {
        ProcessDefaultsChange(kroSetting, keLeaf);
      } else if (keSettings == DM::SETTINGS_CURRENT) {
        ProcessCurrentSettingsChange(keLeaf);
      }
    }
    return;  // an event inside a bundle is not one of this object's events
  }
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  auto* pcsPath = static_cast<CXString*>(kpoEvent->GetParam());
  switch (static_cast<int32_t>(kpoEvent->GetEventId().GetEventEnum())) {
    case DM::EVENT_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT:
      if (m_pFeatureServices != nullptr)
        static_cast<DataModelFeatureServices*>(m_pFeatureServices)
            ->UnregisterObserver(*this, EventId(DM::EVENT_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT),
                                 DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
      if (m_pDeviceStatus)
        m_pDeviceStatus->UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices,
                                         m_poCapabilitiesIntegrator);
      break;
    case 21052:  // the LAN fax and directory values
      UpdateZEVOzeRegistryInfo();
      break;
    case DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE:
      if (pcsPath != nullptr) GetStockLibraryDataFromDevice(*pcsPath);
      break;
    case DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE:
      if (pcsPath != nullptr) GetPaperCatalogFromDevice(*pcsPath);
      break;
    default:
      break;
  }
}

void DeviceInterface::ProcessDefaultsChange(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eLeaf) {
  const bool kfRestrictedFlag = kroSetting.GetNumberOfComponents() == 1 &&
                                kroSetting.GetCapabilityTypeEnum() == DM::CAPTYPE_NO_MORE_ENUMS &&
                                eLeaf == NotifFeature(u"kvnd-cbr-user-restricted");
  if (!kfRestrictedFlag) {
    if (NotifIsUpgradeFeature(eLeaf) && m_pSourceDataIntegratorInterfaces != nullptr) {
      ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
      ProcessInstallableOptionsUpgradeInParticularSettings(oDefaults, eLeaf);
    }
    return;
  }
  X_VERIFY(0 != m_poDataModelObserverInterfaces);
  if (m_poDataModelObserverInterfaces != nullptr)
    m_poDataModelObserverInterfaces->UnregisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_DEFAULT), NotifSetting(u"kvnd-cbr-user-restricted"),
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
  if (!m_bContextBasedRestrictionsInitialized) {
    m_bContextBasedRestrictionsInitialized = true;
    m_oContextBasedRestrictions.Initialize(ThreadedBidi::UPDATE_NEVER, m_sPort, m_pProductData, false);
  }
  const ByteBuffer kbufRestrictions = m_oContextBasedRestrictions.GetRestrictions();
  if (kbufRestrictions.empty()) return;
  X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces != nullptr) m_pSourceDataIntegratorInterfaces->ImportCBRs(kbufRestrictions);
}

void DeviceInterface::ProcessCurrentSettingsChange(DM::tagFeatureEnum eLeaf) {
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (eLeaf == NotifFeature(u"kvnd-ms-color-mode")) {
    InitializeDriverColorFeatures();
  } else if (NotifIsUpgradeFeature(eLeaf)) {
    if (pServices != nullptr) {
      ListOfFeaturesRef oCurrent = pServices->GetFeatures();
      ProcessInstallableOptionsUpgradeInParticularSettings(oCurrent, eLeaf);
    }
  } else if (eLeaf == NotifFeature(u"kvnd-device-bidi-refresh-rate")) {
    int iRate = 0;
    if (pServices != nullptr &&
        pServices->GetIntegerFeature(NotifSetting(u"kvnd-device-bidi-refresh-rate")).GetValue(iRate, DM::E_UNSUPPORTED_OK)) {
      // Computed wide: a rate whose interval does not fit 32 bits (or is
      // negative) changes nothing.
      const int64_t kllInterval = static_cast<int64_t>(iRate) * kiNotifRefreshUnitMs;
      if (kllInterval >= 0 && kllInterval <= std::numeric_limits<int32_t>::max()) {
        const int kiInterval = static_cast<int>(kllInterval);
        OwnedCriticalResource oLock(m_oCriticalResource);
        m_iRefreshInterval = kiInterval;
        if (m_pDeviceStatus) m_pDeviceStatus->SetRefreshRate(kiInterval);
        m_oJobStatus.SetRefreshRate(kiInterval);
      }
    }
    if (m_poDataModelObserverInterfaces != nullptr)
      m_poDataModelObserverInterfaces->UnregisterObserver(
          *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
          SettingIdentifier(FeatureId(DM::FEAT_ANY), FeatureId(CXString(u"kvnd-device-bidi-refresh-rate"))),
          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  } else if (eLeaf == NotifFeature(u"kvnd-ad-color-access-control")) {
    if (pServices == nullptr) return;
    bool fPrivileged = true;
    if (NotifOptionIs(*pServices, NotifSetting(u"kvnd-ad-color-access-control"), u"kvnd-ad-color-access-control",
                      u"Enabled")) {
      CXString csGroups;
      pServices->GetStringFeature(NotifSetting(u"kvnd-ad-color-group-list")).GetValue(csGroups, DM::E_UNSUPPORTED_OK);
      if (!csGroups.IsEmpty() && IsLoggedInUserAuthorizedToPrintColor(csGroups.GetLpcwstr()) == 0) fPrivileged = false;
    }
    pServices->GetOptionFeature(NotifSetting(u"kvnd-privileged-color-print"))
        .SetValue(NotifValue(u"kvnd-privileged-color-print", fPrivileged ? u"Yes" : u"No"), true, false);
  } else if (eLeaf == NotifFeature(u"installable-options-actual-col")) {
    if (pServices == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
    const SettingIdentifier koHold =
        NotifPath(u"installable-options-actual-col", u"installable-hold-for-authentication-actual");
    if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(koHold, true, true)) {
      OptionFeatureRef oHold = pServices->GetOptionFeature(koHold);
      if (!oHold.IsSpecified())
        oHold.SetValue(NotifValue(u"installable-hold-for-authentication-actual", u"pin"), true, false);
    }
  } else if (eLeaf == NotifFeature(u"kvnd-tab-image-margin-shift")) {
    if (pServices == nullptr) return;
    Dimension oShift;
    pServices->GetDimensionFeature(NotifSetting(u"kvnd-tab-image-margin-shift")).GetValue(oShift, DM::E_UNSUPPORTED_OK);
    ValueId oUnits(DM::VAL_UNSPECIFIED);
    pServices->GetOptionFeature(NotifSetting(u"kvnd-tab-image-shift-units")).GetValue(oUnits, DM::E_UNSUPPORTED_OK);
    double dTenths = 0;
    bool fKnownUnits = true;
    if (oUnits == NotifValue(u"kvnd-tab-image-shift-units", u"drv-units-millimeters"))
      dTenths = oShift.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS);
    else if (oUnits == NotifValue(u"kvnd-tab-image-shift-units", u"drv-units-inches"))
      dTenths = oShift.GetDoubleValue(Dimension::UNITS_TENTHS_OF_INCHES);
    else
      fKnownUnits = false;
    const long long kllTenths = std::llround(dTenths);
    const char16_t* pszBypass = u"kvnd-priv-ui-bypass-tab-margin-custom";
    if (!fKnownUnits || kllTenths == 0)
      pszBypass = u"kvnd-priv-ui-bypass-tab-margin-none";
    else if (kllTenths == 5)
      pszBypass = u"kvnd-priv-ui-bypass-tab-margin-inches";
    else if (kllTenths == 127)
      pszBypass = u"kvnd-priv-ui-bypass-tab-margin-mm";
    pServices->GetOptionFeature(NotifSetting(u"kvnd-priv-ui-bypass-tab-margin"))
        .SetValue(NotifValue(u"kvnd-priv-ui-bypass-tab-margin", pszBypass), true, false);
  } else if (eLeaf == NotifFeature(u"kvnd-manual-tray-configured")) {
    if (pServices == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
        !NotifCodeListed(ConfiguredProductCodes::MANUAL_TRAY_SECOND_TRAY, m_pProductData))
      return;
    ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
    const SettingIdentifier koTrays = NotifPath(u"installable-options-actual-col", u"installable-input-paper-trays-actual");
    const bool kfTraysSupported = roCaps.IsSupported(koTrays, true, true);
    OptionFeatureRef oTrays = pServices->GetOptionFeature(koTrays);
    const bool kfThreeTrays = oTrays.IsSpecified() && oTrays.GetValue() == NotifValue(u"installable-input-paper-trays-actual", u"3-trays");
    bool fManual = false;
    pServices->GetBooleanFeature(NotifSetting(u"kvnd-manual-tray-configured")).GetValue(fManual, DM::E_UNSUPPORTED_OK);
    const std::vector<ValueId> kvTray2{NotifValue(u"input-tray", u"tray-2")};
    if (fManual)
      roCaps.AddOptionsCapability(NotifPath(u"media-col", u"input-tray"), kvTray2, true);
    else if (kfTraysSupported && kfThreeTrays)
      roCaps.RemoveOptionsCapability(NotifPath(u"media-col", u"input-tray"), kvTray2);
  }
}

void DeviceInterface::ProcessInstallableOptionsUpgradeInParticularSettings(ListOfFeaturesRef& roSettings,
                                                                           DM::tagFeatureEnum eFeature) {
  const FeatureId koFeature(eFeature);
  OptionFeatureRef oStandAlone = roSettings.GetOptionFeature(koFeature);
  ValueId oValue(DM::VAL_UNSPECIFIED);
  const bool kfSpecified = oStandAlone.GetValue(oValue, DM::E_UNSUPPORTED_OK);
  FeatureId oEntry = koFeature;
  if (eFeature == NotifFeature(u"kvnd-device-optional-memory")) {
    oEntry = FeatureId(CXString(u"installable-memory-actual"));
  } else if (eFeature == NotifFeature(u"installable-output-delivery-unit-actual") &&
             NotifCodeListed(ConfiguredProductCodes::OUTPUT_UNIT_MAIN_TRAY, m_pProductData) &&
             oValue == NotifValue(u"installable-output-delivery-unit-actual", u"standard-finisher-main")) {
    oValue = NotifValue(u"installable-output-delivery-unit-actual", u"main-tray");
  }
  OptionFeatureRef oCollected = roSettings.GetOptionFeatureFromContext(
      SettingIdentifier(FeatureId(CXString(u"installable-options-actual-col")), oEntry));
  oCollected.SetValue(oValue, kfSpecified, false);
}

void DeviceInterface::InitializeDriverColorFeatures() {
  X_ASSERT(m_pProductData);
  if (m_pProductData == nullptr || m_pProductData->GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return;
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (pServices == nullptr) return;
  auto fnSupported = [&](const char16_t* psz) { return pServices->IsFeatureSupported(NotifSetting(psz), true); };
  auto fnIs = [&](const char16_t* pszFeature, const char16_t* pszValue) {
    return NotifOptionIs(*pServices, NotifSetting(pszFeature), pszFeature, pszValue);
  };
  bool fSync = !fnIs(u"kvnd-settings-mode", u"user-defaults-context") &&
               fnSupported(u"kvnd-dev-sync-app-and-driver-black-and-white") &&
               fnIs(u"kvnd-dev-sync-app-and-driver-black-and-white", u"sync-bw-on");
  fSync = fSync || (fnSupported(u"kvnd-sync-app-and-driver-black-and-white") &&
                    fnIs(u"kvnd-sync-app-and-driver-black-and-white", u"sync-bw-on"));
  fSync = fSync || Number(m_pProductData->GetInfo(CXString(u"VTKQ_SUPPORT")), false).GetDoubleValue() < 1;
  if (!fSync) return;
  X_ASSERT((m_pSourceDataIntegratorInterfaces && m_pFeatureServices));
  if (m_pSourceDataIntegratorInterfaces == nullptr || !IsColorDevice(*m_pSourceDataIntegratorInterfaces)) return;
  ValueId oMode(DM::VAL_UNSPECIFIED);
  pServices->GetOptionFeature(NotifSetting(u"kvnd-ms-color-mode")).GetValue(oMode, DM::E_UNSUPPORTED_OK);
  const bool kfMono = oMode == NotifValue(u"kvnd-ms-color-mode", u"monochrome-grayscale");
  auto fnSet = [&](const char16_t* pszFeature, const char16_t* pszValue) {
    pServices->GetOptionFeature(NotifSetting(pszFeature)).SetValue(NotifValue(pszFeature, pszValue), true, false);
  };
  if (fnSupported(u"color-adjustment-set")) {
    const bool kfSetMono = fnIs(u"color-adjustment-set", u"monochrome-grayscale");
    if (kfMono && !kfSetMono) {
      fnSet(u"color-adjustment-set", u"monochrome-grayscale");
      fnSet(u"kvnd-color-output-correction", u"automatic");
    } else if (!kfMono && kfSetMono) {
      fnSet(u"color-adjustment-set", u"automatic");
    }
  } else {
    const bool kfEffectsMono = fnIs(u"color-effects-type", u"monochrome-grayscale");
    if (kfMono && !kfEffectsMono)
      fnSet(u"color-effects-type", u"monochrome-grayscale");
    else if (!kfMono && kfEffectsMono)
      fnSet(u"color-effects-type", u"color");
  }
}
