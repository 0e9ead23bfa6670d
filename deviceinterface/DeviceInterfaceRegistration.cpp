// What the device interface watches in the model, and the objects it hands
// to the model as further data sources.
#include <initializer_list>

#include "DataModelObserverInterfaces.h"
#include "DeviceInterface.h"
#include "devicestatus.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

// The installable options watched for upgrades; the current settings also
// watch the options collection itself, after the hold-for-authentication entry.
const char16_t* const kapszUpgradeFeatures[] = {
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
// Has to match one table entry character for character, because the loop over the current settings
// compares the texts. If that entry is renamed or removed, the options collection is no longer
// watched and nothing reports it.
const char16_t kszOptionsCollectionAfter[] = u"installable-hold-for-authentication-actual";

SettingIdentifier RegSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
// Puts FEAT_ANY in front of the feature, where RegSetting gives the feature alone.
SettingIdentifier RegAnyParent(const char16_t* psz) {
  return SettingIdentifier(FeatureId(DM::FEAT_ANY), FeatureId(CXString(psz)));
}

}  // namespace

// Hands out plain pointers to this object's own members and appends them behind whatever the list
// holds already. Ownership stays here, so the pointers are good only while this object lives, and
// the last one only while m_pDeviceStatus keeps its present object.
void DeviceInterface::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) {
  rvpoAdditionalSources.push_back(static_cast<DataSource*>(&m_oJobStatus));
  rvpoAdditionalSources.push_back(static_cast<DataSource*>(&m_oAutoConfigQlnk));
  rvpoAdditionalSources.push_back(static_cast<DataSource*>(&m_oDeviceCapabilitiesQlnk));
  // The device status may be absent; it is then left out, so that no null pointer enters the list.
  if (m_pDeviceStatus) rvpoAdditionalSources.push_back(static_cast<DataSource*>(m_pDeviceStatus.get()));
}

// The order matters: first the pointers from the earlier model are dropped, then the helpers
// forget it, and after that the new interface is stored and the observers are registered with it.
void DeviceInterface::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // A new model: what the last one handed over (it may be gone) is not used again.
  m_pFeatureServices = nullptr;
  // While this is null, the margin shift setting is neither registered nor unregistered for the
  // current settings.
  m_pSourceDataIntegratorInterfaces = nullptr;
  m_poCapabilitiesIntegrator = nullptr;
  // The list type is spelled out because the elements are pointers to different derived classes,
  // from which no common type could be deduced. Eight entries are addresses of members; the null
  // test below is there for the ninth, the optional device status.
  for (ThreadedBidi* po : std::initializer_list<ThreadedBidi*>{
           &m_oAutoConfig, &m_oAutoConfigQlnk, &m_oDeviceCapabilitiesQlnk, &m_oK52CustomType, &m_oK52ColorPin,
           &m_oTarvosVCDs, &m_oJobStatus, &m_oContextBasedRestrictions, m_pDeviceStatus.get()})
    if (po != nullptr) po->ForgetDataModel();
  // Keeps the address of the caller's object, so that object must live as long as it is used
  // through this member.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  const SettingsInstanceId koDefaults(DM::SETTINGS_DEFAULT);
  roObserverInterfaces.RegisterObserver(*this, koDefaults, RegSetting(u"kvnd-cbr-user-restricted"),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
  // The default settings watch just the table; the options collection is added for the current
  // settings alone.
  for (const char16_t* psz : kapszUpgradeFeatures)
    roObserverInterfaces.RegisterUpgradeObserver(*this, koDefaults, RegSetting(psz), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // Here the trigger is a change in whether the setting is supported, not a change of its value.
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        RegSetting(u"kvnd-send-ordan-job-ticket"),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void DeviceInterface::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  // These three are matched under any parent feature, unlike the settings registered further down.
  for (const char16_t* psz : {u"kvnd-ad-color-access-control", u"kvnd-device-bidi-refresh-rate", u"kvnd-manual-tray-configured"})
    roObserverInterfaces.RegisterObserver(*this, koCurrent, RegAnyParent(psz), koValueChanged,
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // An event registration names no settings instance and no kind of change, just the event and its
  // priority.
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT),
                                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  roObserverInterfaces.RegisterObserver(*this, koCurrent, RegSetting(u"kvnd-ms-color-mode"), koValueChanged,
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // The four helpers add their own observers only in check state 0; in another state they get no
  // notice of current settings from here.
  if (m_iDeviceModelCheckState == 0) {
    m_oK52ColorPin.RegisterForCurrentSettingsChanges(roObserverInterfaces);
    m_oAutoConfig.RegisterForCurrentSettingsChanges(roObserverInterfaces);
    m_oK52CustomType.RegisterForCurrentSettingsChanges(roObserverInterfaces);
    m_oTarvosVCDs.RegisterForCurrentSettingsChanges(roObserverInterfaces);
  }
  // The null test must stay in front: the call behind it goes through the pointer, which is empty
  // after a new model arrives until it is set again.
  if (m_pSourceDataIntegratorInterfaces != nullptr &&
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
          RegSetting(u"kvnd-tab-image-margin-shift"), true, true))
    roObserverInterfaces.RegisterObserver(*this, koCurrent, RegSetting(u"kvnd-tab-image-margin-shift"), koValueChanged,
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const char16_t* psz : kapszUpgradeFeatures) {
    roObserverInterfaces.RegisterUpgradeObserver(*this, koCurrent, RegSetting(psz), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // Compare gives 0 for equal texts. The collection is registered straight after its marker
    // entry: with 37 table entries there are 38 registrations, and the collection is the 33rd.
    if (CXString(psz).Compare(kszOptionsCollectionAfter) == 0)
      roObserverInterfaces.RegisterUpgradeObserver(*this, koCurrent, RegSetting(u"installable-options-actual-col"),
                                                   DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

// Repeats the setting, kind of change and priority used at registration. If one of them is altered
// there, it has to be altered here too.
void DeviceInterface::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  roObserverInterfaces.UnregisterObserver(*this, koCurrent, RegSetting(u"kvnd-ms-color-mode"), koValueChanged,
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  if (m_pSourceDataIntegratorInterfaces != nullptr &&
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
          RegSetting(u"kvnd-tab-image-margin-shift"), true, true))
    roObserverInterfaces.UnregisterObserver(*this, koCurrent, RegSetting(u"kvnd-tab-image-margin-shift"),
                                            koValueChanged, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}
