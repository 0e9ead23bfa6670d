#include "CbrDataSource.h"

#include <vector>

#include "Application.h"
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace {

// "operations" at "2" and both anchors true, in the settings of the root.
void SetAnchorValues(const ListOfFeaturesRef& kroRoot) {
  kroRoot.GetOptionFeature(FeatureId(DM::FEAT_OPERATIONS)).SetValue(ValueId(DM::VAL_OPERATIONS_2), true, false);
  kroRoot.GetBooleanFeature(FeatureId(DM::FEAT_CBR_USER_RESTRICTED)).SetValue(true);
  kroRoot.GetBooleanFeature(FeatureId(DM::FEAT_CBR_TIME_RESTRICTED)).SetValue(true);
}

}  // namespace

CbrDataSource::CbrDataSource() = default;

CbrDataSource::~CbrDataSource() = default;

void CbrDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
}

void CbrDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koRoot;
  roCapabilities.AddListOfFeaturesSupportedCapability(
      koRoot,
      FeatureIdList{DM::FEAT_OPERATIONS, DM::FEAT_CBR_USER_RESTRICTED,
                    DM::FEAT_CBR_TIME_RESTRICTED},
      true);
  roCapabilities.AddListOfFeaturesRequiredCapability(
      koRoot, FeatureIdList{DM::FEAT_CBR_USER_RESTRICTED, DM::FEAT_CBR_TIME_RESTRICTED}, true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_OPERATIONS), {ValueId(DM::VAL_OPERATIONS_2)},
                                      true);
  SetAnchorValues(roIntegratorInterfaces.GetDefaultSettings());
}

void CbrDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_CBR_USER_RESTRICTED),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void CbrDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices != nullptr) SetAnchorValues(poFeatureServices->GetFeatures());
}

bool CbrDataSource::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void CbrDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const SettingIdentifier koUserRestricted(DM::FEAT_CBR_USER_RESTRICTED);
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification& kroChange) {
    if (kroChange.GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        !(kroChange.GetSettingIdWithContext() == koUserRestricted)) {
      return true;
    }
    X_VERIFY(0 != m_pFeatureServices);
    if (m_pFeatureServices != nullptr) WriteWebLinkUserRestrictions();
    return true;
  });
}

ValueId CbrDataSource::GetCurrentApplication() {
  X_VERIFY((0 != m_pSourceDataIntegratorInterfaces),
           u"The SourceDataIntegratorInterfaces member pointer is NULL. This method can only do the work if we've "
           u"received the SourceDataIntegratorInterfaces already.");
  if (m_pSourceDataIntegratorInterfaces == nullptr) return ValueId(DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION);
  const CXString csApplication = Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces();
  return m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetValueIdForStringValue(
      FeatureId(DM::FEAT_CREATOR_NAME_PDL), csApplication);
}

void CbrDataSource::SetWebLinkUserRestrictions(const CXString& krcsValue, bool fIsSpecified) {
  m_csWebLinkUserRestrictions = krcsValue;
  m_fWebLinkUserRestrictionsSpecified = fIsSpecified;
  if (m_pFeatureServices != nullptr) WriteWebLinkUserRestrictions();
}

void CbrDataSource::WriteWebLinkUserRestrictions() {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  poFeatureServices->BeginMassSet();
  try {
    StringFeatureRef oWebLink =
        poFeatureServices->GetStringFeature(SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS));
    oWebLink.SetValue(m_csWebLinkUserRestrictions);
    oWebLink.SetIsSpecified(m_fWebLinkUserRestrictionsSpecified, false);
  } catch (...) {
    // Notifications are not held for good when a write throws.
    poFeatureServices->EndMassSet();
    throw;
  }
  poFeatureServices->EndMassSet();
}
