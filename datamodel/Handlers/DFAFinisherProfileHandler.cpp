/*
 * Follows the finishing template's capabilities and answers in two ways: a change of support
 * declares the profile list supported, a change of values rebuilds the list's items from the
 * supported templates. The integrator interfaces and the feature services are handed in by
 * separate calls and kept as plain pointers. A rebuild needs both, so a value change that comes
 * before them leaves the list as it is. Template and profile are values of two different features,
 * tied together by the same keyword string.
 */
#include "DFAFinisherProfileHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// static objects are set up.
const SettingIdentifier& FinishingTemplate() {
  static const SettingIdentifier koSetting(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE);
  return koSetting;
}

// The profile value of a template's keyword, made on first use. A new value
// the dictionary refuses (its run-time numbers spent, or the keyword taken by
// a feature sharing the values) is reported, and the profile left out.
bool FinisherProfileValueForTemplate(const FeatureId& kroProfiles, const ValueId& kroTemplate, ValueId& roProfile) {
  // The lookup comes first so that a rebuild takes up the value an earlier one made instead of
  // asking for the same keyword again.
  const CXString csKeyword = kroTemplate.GetAsQtsyString();
  if (ValueId::DoesValueIdExist(kroProfiles, csKeyword)) {
    roProfile = ValueId::GetValueIdForStringValue(kroProfiles, csKeyword);
    return true;
  }
  // Only these two exception types become a message and a false result; any other one passes on to
  // the caller.
  CXString csRefusal;
  try {
    roProfile = ValueId::CreateNewValue(kroProfiles, csKeyword, DM::VAL_UNSPECIFIED);
    return true;
  } catch (const ExceptionIndexOutOfBounds& kroRefusal) {
    csRefusal = kroRefusal.GetExceptionMesage();
  } catch (const ExceptionDuplicateDictionaryIndexEntry& kroRefusal) {
    csRefusal = kroRefusal.GetExceptionMesage();
  }
  X_UNREACHABLE(u"The finishing template '%s' gets no installed finishing profile value: %s This profile is left out.",
                csKeyword.GetLpcwstr(), csRefusal.GetLpcwstr());
  // roProfile is left as the caller passed it, so it may be used only after a true result.
  return false;
}

}  // namespace

DFAFinisherProfileHandler::DFAFinisherProfileHandler() = default;

DFAFinisherProfileHandler::~DFAFinisherProfileHandler() = default;

// Neither registration is removed.
void DFAFinisherProfileHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  // The two kinds of change are registered separately because each has its own priority;
  // ProcessNotification tells them apart by the change id.
  roObserverInterfaces.RegisterObserver(*this, koCapabilities, FinishingTemplate(),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  roObserverInterfaces.RegisterObserver(*this, koCapabilities, FinishingTemplate(),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void DFAFinisherProfileHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void DFAFinisherProfileHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void DFAFinisherProfileHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    if (kroChange.GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CAPABILITIES) return true;
    switch (kroChange.GetFeatureChangeId().GetFeatureChangeEnum()) {
      case DM::FEAT_CHANGE_SUPPORTED_CHANGED:
        X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
        // Tested again after the check, so that a check which only reports does not lead to a null
        // pointer being used.
        if (m_pSourceDataIntegratorInterfaces != nullptr) AddProfilesCapabilities();
        break;
      case DM::FEAT_CHANGE_VALUE_CHANGED:
        if (kroChange.GetSettingIdWithContext().GetLeafFeatureEnum() == DM::FEAT_FINISHING_TEMPLATE)
          RebuildProfilesFromTemplates();
        break;
      default:
        break;
    }
    return true;
  });
}

void DFAFinisherProfileHandler::AddProfilesCapabilities() {
  ICapabilitiesIntegrator& roCapabilities = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  // The notification says only that support changed, not which way, so the integrator is asked for
  // the present state.
  if (!roCapabilities.IsSupported(FinishingTemplate(), true, true)) return;
  const FeatureIdList koProfiles(DM::FEAT_INSTALLABLE_FINISHING_PROFILES);
  // The empty context fits the bare identifier by which the rebuild reads the list. User-defined
  // values are declared as well because the profile values are made at run time from template
  // keywords.
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(), koProfiles, true);
  roCapabilities.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(), koProfiles, true);
}

void DFAFinisherProfileHandler::RebuildProfilesFromTemplates() {
  // Only a connected device's templates are the installed profiles; current
  // values are unknown before the current settings are.
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // The cast gives null both for services not yet handed in and for services of another type, so
  // one test covers both.
  if (poFeatureServices == nullptr || m_pCapabilitiesIntegrator == nullptr) return;
  const DM::tagValueEnum eConnection =
      poFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_DEVICE_CONNECTION))
          .GetValue()
          .GetValueEnum();
  if (eConnection != DM::VAL_DEVICE_CONNECTION_CONNECTED &&
      eConnection != DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)
    return;

  ListOfValuesRef oProfiles =
      poFeatureServices->GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
  const unsigned int cProfiles = oProfiles.GetNumItems();
  if (cProfiles >= 2) {
    // The old values are collected before DeleteAllItems, as the list is the only place here that
    // tells which ones to withdraw.
    std::vector<ValueId> vOld;
    for (unsigned int i = 0; i < cProfiles; ++i) vOld.push_back(oProfiles.GetOptionFeature(i).GetValue());
    m_pCapabilitiesIntegrator->RemoveOptionsCapability(
        SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES), vOld);
  }
  oProfiles.DeleteAllItems();

  std::vector<ValueId> vTemplates;
  m_pCapabilitiesIntegrator->GetSupportedValues(FinishingTemplate(), vTemplates);
  const FeatureId koProfilesFeature(DM::FEAT_INSTALLABLE_FINISHING_PROFILES);
  for (const ValueId& kroTemplate : vTemplates) {
    ValueId oProfile;
    // The index equals the number of items written so far, one past the last, so each write
    // appends. A refused template leaves no gap: of A, B and C with B refused, A becomes item 0
    // and C item 1.
    if (FinisherProfileValueForTemplate(koProfilesFeature, kroTemplate, oProfile))
      oProfiles.GetOptionFeature(oProfiles.GetNumItems()).SetValue(oProfile, true, false);
  }
}
