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

constexpr DM::tagFeatureEnum kOperations = DM::FEAT_OPERATIONS;
constexpr DM::tagFeatureEnum kCbrTimeRestricted = DM::FEAT_KVND_CBR_TIME_RESTRICTED;
constexpr DM::tagFeatureEnum kCbrUserRestricted = DM::FEAT_KVND_CBR_USER_RESTRICTED;
constexpr DM::tagFeatureEnum kCreatorNamePdl = DM::FEAT_CREATOR_NAME_PDL;
constexpr DM::tagFeatureEnum kWebLinkUserRestrictions = DM::FEAT_WEB_LINK_USER_RESTRICTIONS;
constexpr DM::tagValueEnum kOperationTwo = DM::VAL_2_8745;        // "2" of "operations"
constexpr DM::tagValueEnum kUnknownApplication = DM::VAL_UNKNOWN_APPLICATION;  // unknown-application

// "operations" at "2" and both anchors true, in the settings of the root.
void SetAnchorValues(const ListOfFeaturesRef& kroRoot) {
  kroRoot.GetOptionFeature(FeatureId(kOperations)).SetValue(ValueId(kOperationTwo), true, false);
  kroRoot.GetBooleanFeature(FeatureId(kCbrUserRestricted)).SetValue(true);
  kroRoot.GetBooleanFeature(FeatureId(kCbrTimeRestricted)).SetValue(true);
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
      koRoot, FeatureIdList{kOperations, kCbrUserRestricted, kCbrTimeRestricted}, true);
  roCapabilities.AddListOfFeaturesRequiredCapability(koRoot, FeatureIdList{kCbrUserRestricted, kCbrTimeRestricted},
                                                     true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(kOperations), {ValueId(kOperationTwo)}, true);
  SetAnchorValues(roIntegratorInterfaces.GetDefaultSettings());
}

void CbrDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(kCbrUserRestricted),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void CbrDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices != nullptr) SetAnchorValues(poFeatureServices->GetFeatures());
}

bool CbrDataSource::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void CbrDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const SettingIdentifier koUserRestricted(kCbrUserRestricted);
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
  if (m_pSourceDataIntegratorInterfaces == nullptr) return ValueId(kUnknownApplication);
  const CXString csApplication = Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces();
  return m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetValueIdForStringValue(
      FeatureId(kCreatorNamePdl), csApplication);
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
    StringFeatureRef oWebLink = poFeatureServices->GetStringFeature(SettingIdentifier(kWebLinkUserRestrictions));
    oWebLink.SetValue(m_csWebLinkUserRestrictions);
    oWebLink.SetIsSpecified(m_fWebLinkUserRestrictionsSpecified, false);
  } catch (...) {
    // Notifications are not held for good when a write throws.
    poFeatureServices->EndMassSet();
    throw;
  }
  poFeatureServices->EndMassSet();
}
