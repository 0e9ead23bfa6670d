#include "ListOfFeaturesCapabilitiesHelper.h"

#include "CapabilitiesManager.h"
#include "ListOfFeaturesSettingsReference.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdIndexedSets.h"

Settings::SettingsStateEnum ListOfFeaturesCapabilitiesHelper::GetCapabilities(
    const Settings& kroCapabilities, const SettingIdentifier& kroCapabilityIdWithContext) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  m_roList = kroCapabilities.GetListOfFeatureValues(kroCapabilityIdWithContext, eState);
  return eState;
}

OdqUniquePtr<SettingIdentifier> ListOfFeaturesCapabilitiesHelper::GetParentCapabilityId(
    const SettingIdentifier& kroCapabilityIdWithContext) const {
  if (kroCapabilityIdWithContext.GetNumberOfComponents() == 0) return OdqUniquePtr<SettingIdentifier>();
  OdqUniquePtr<SettingIdentifier> apoParent = CapabilitiesHelper::GetParentCapabilityId(kroCapabilityIdWithContext);
  if (apoParent) return apoParent;
  return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(SettingIdentifier(), m_eCapabilityType));
}

void ListOfFeaturesCapabilitiesHelper::CopyParentCapabilities(Settings& roCapabilities,
                                                              const SettingIdentifier& kroFoundAt,
                                                              const SettingIdentifier& kroRequested,
                                                              const SettingIdentifier& kroQuery) {
  if (m_eCapabilityType == DataModelIds::CAPTYPE_SUPPORTED_FEATURES) {
    CapabilitiesHelper::CopyParentCapabilities(roCapabilities, kroFoundAt, kroRequested, kroQuery);
    GetCapabilities(roCapabilities, kroRequested);
    return;
  }
  // Only what the destination supports is inherited.
  const OdqSharedPtr<SharedFeatureIdIndexedSets> shpoDestination = m_roManager.GetSupportedFeatures(kroQuery, false);
  const SharedFeatureIdIndexedSets& oDestinationSupportedFeatures = *shpoDestination;
  X_VERIFY((!oDestinationSupportedFeatures.AreAllEmpty()),
           u"The supported feature list does not exist or is unspecified for this feature (%s). This should never "
           u"happen here. This method will skip copying if you ignore this assertion.",
           kroQuery.GetDumpDisplayString());
  if (oDestinationSupportedFeatures.AreAllEmpty()) return;
  const SharedFeatureIdSet oCommon =
      m_roList.GetAsSharedFeatureIdIndexedSets().GetIntersection(oDestinationSupportedFeatures);
  roCapabilities.SetOrMergeListOfFeatureValuesHelper(kroRequested, oCommon.GetSetRef(), false,
                                                     nullptr);
  GetCapabilities(roCapabilities, kroRequested);
}
