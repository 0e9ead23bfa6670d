#include "ResolutionHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfFeaturesSettingsReference.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ResolutionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

}  // namespace

ResolutionHandler::ResolutionHandler()
    : m_koPrimaryFeature(DM::FEAT_PRINTER_RESOLUTION),
      m_koSecondaryFeature(DM::FEAT_PRINTER_RESOLUTION_OPTION),
      m_koPrimarySetting(DM::FEAT_PRINTER_RESOLUTION),
      m_koSecondarySetting(DM::FEAT_PRINTER_RESOLUTION_OPTION),
      m_koJobLevelSetting() {}

ResolutionHandler::~ResolutionHandler() = default;

void ResolutionHandler::Observe(DataModelObserverInterfaces& roObserverInterfaces, ObservationEnum eObservation,
                                bool fRegister) {
  struct Row {
    DM::SettingsEnum eInstance;
    const SettingIdentifier& kroSetting;
    DM::FeatureChangeEnum eChange;
    DM::ObserverPriorityEnum ePriority;
  };
  const Row kaRows[] = {
      {DM::SETTINGS_CAPABILITIES, m_koJobLevelSetting, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED,
       DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
      {DM::SETTINGS_CAPABILITIES, m_koJobLevelSetting, DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
       DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
      {DM::SETTINGS_CAPABILITIES, m_koPrimarySetting, DM::FEAT_CHANGE_VALUE_CHANGED,
       DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC},
      {DM::SETTINGS_CAPABILITIES, m_koSecondarySetting, DM::FEAT_CHANGE_VALUE_CHANGED,
       DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC},
      {DM::SETTINGS_DEFAULT, m_koPrimarySetting, DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
      {DM::SETTINGS_DEFAULT, m_koSecondarySetting, DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
      {DM::SETTINGS_CURRENT, m_koPrimarySetting, DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
      {DM::SETTINGS_CURRENT, m_koSecondarySetting, DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
  };
  const Row& kroRow = kaRows[eObservation];
  const SettingsInstanceId koInstance(kroRow.eInstance);
  const FeatureChangeId koChange(kroRow.eChange);
  if (fRegister)
    roObserverInterfaces.RegisterObserver(*this, koInstance, kroRow.kroSetting, koChange, kroRow.ePriority);
  else
    roObserverInterfaces.UnregisterObserver(*this, koInstance, kroRow.kroSetting, koChange, kroRow.ePriority);
}

void ResolutionHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  for (ObservationEnum e : {OBSERVE_JOB_SUPPORTED, OBSERVE_JOB_REQUIRED, OBSERVE_PRIMARY_SUPPORTED_VALUES,
                            OBSERVE_SECONDARY_SUPPORTED_VALUES, OBSERVE_PRIMARY_DEFAULT, OBSERVE_SECONDARY_DEFAULT})
    Observe(roObserverInterfaces, e, true);
  m_fRegisteredForIntegrateSourceDataChanges = true;
}

void ResolutionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

// The capability observations stay until the model is fully set up.
void ResolutionHandler::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void ResolutionHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  Observe(roObserverInterfaces, OBSERVE_PRIMARY_CURRENT, true);
  Observe(roObserverInterfaces, OBSERVE_SECONDARY_CURRENT, true);
  m_fRegisteredForCurrentSettingsChanges = true;
}

void ResolutionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ResolutionHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  for (ObservationEnum e : {OBSERVE_JOB_SUPPORTED, OBSERVE_JOB_REQUIRED, OBSERVE_PRIMARY_SUPPORTED_VALUES,
                            OBSERVE_SECONDARY_SUPPORTED_VALUES})
    Observe(roObserverInterfaces, e, false);
}

bool ResolutionHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void ResolutionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (dynamic_cast<const NotificationBundle*>(&kroNotification) == nullptr) return;
  bool fProcessingRequired = false;
  bool fSettingsChanged = false;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    switch (kroChange.GetSettingsInstanceId().GetSettingsEnum()) {
      case DM::SETTINGS_CAPABILITIES: {
        const DM::FeatureChangeEnum keChange = kroChange.GetFeatureChangeId().GetFeatureChangeEnum();
        if (keChange == DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED && kroSetting.IsFeatJob()) {
          m_fJobLevelSupportedChanged = fProcessingRequired = true;
        } else if (keChange == DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED && kroSetting.IsFeatJob()) {
          m_fJobLevelRequiredChanged = fProcessingRequired = true;
        } else if (kroSetting == m_koPrimarySetting) {
          m_fPrimarySupportedValuesChanged = fProcessingRequired = true;
        } else if (kroSetting == m_koSecondarySetting) {
          m_fSecondarySupportedValuesChanged = fProcessingRequired = true;
        }
        break;
      }
      case DM::SETTINGS_DEFAULT:
        m_setChangedDefaultSettings.insert(kroSetting);
        fProcessingRequired = fSettingsChanged = true;
        break;
      case DM::SETTINGS_CURRENT:
        m_setChangedCurrentSettings.insert(kroSetting);
        fProcessingRequired = fSettingsChanged = true;
        break;
      default:
        break;
    }
    return true;
  });

  X_VERIFY((fProcessingRequired),
           u"Not expecting this method to be called without being told that something we care about changed! Tell "
           u"Selvo about this.");
  if (!fProcessingRequired) return;

  if (m_fJobLevelSupportedChanged) {
    ProcessJobLevelSupportedChanges();
    m_fJobLevelSupportedChanged = false;
  }
  if (m_fJobLevelRequiredChanged) {
    ProcessJobLevelRequiredChanges();
    m_fJobLevelRequiredChanged = false;
  }
  if (m_fPrimarySupportedValuesChanged) {
    ProcessPrimarySupportedValueChanges();
    m_fPrimarySupportedValuesChanged = false;
  }
  if (m_fSecondarySupportedValuesChanged) {
    ProcessSecondarySupportedValueChanges();
    m_fSecondarySupportedValuesChanged = false;
  }
  if (fSettingsChanged) ProcessAllFeatureChanges();
}

void ResolutionHandler::ProcessJobLevelSupportedChanges() {
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilitiesIntegrator = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();

  if (roCapabilitiesIntegrator.IsSupported(m_koPrimarySetting, true, true)) {
    if (!roCapabilitiesIntegrator.IsSupported(m_koSecondarySetting, true, true)) {
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_SUPPORTED, false);
      roCapabilitiesIntegrator.AddListOfFeaturesSupportedCapability(m_koJobLevelSetting,
                                                                    FeatureIdList(m_koSecondaryFeature), true);
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_SUPPORTED, true);
    }
    m_fPrimaryFeatureIsSupported = true;
  } else {
    X_ASSERT((!m_fGotJobLevelSupportedFeatures || !m_fPrimaryFeatureIsSupported),
             u"The job-level supported list previously indicated support for %s, but now that feature has been "
             u"removed! We don't expect features to go away. Tell Selvo about this, please.",
             m_koPrimaryFeature.GetDumpDisplayString(false));
    const bool kfSecondarySupported = roCapabilitiesIntegrator.IsSupported(m_koSecondarySetting, true, true);
    if (kfSecondarySupported)
      ORDAN_CHECK_FAIL_(Verify, "(!roCapabilitiesIntegrator.IsSupported( m_koSecondaryFeature ))", true,
                        u"The job-level supported list includes support for %s, but not %s. This isn't expected. "
                        u"Tell Selvo about this, please.",
                        m_koSecondaryFeature.GetDumpDisplayString(false),
                        m_koPrimaryFeature.GetDumpDisplayString(false));
    if (kfSecondarySupported) {
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_SUPPORTED, false);
      roCapabilitiesIntegrator.RemoveFeatureCapability(m_koSecondarySetting);
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_SUPPORTED, true);
    }
    m_fPrimaryFeatureIsSupported = false;
  }
  m_fGotJobLevelSupportedFeatures = true;
}

void ResolutionHandler::ProcessJobLevelRequiredChanges() {
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilitiesIntegrator = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const ListOfFeaturesSettingsReference oRequiredFeaturesSettingsReference =
      roCapabilitiesIntegrator.GetRequiredFeaturesCapability(m_koJobLevelSetting);

  if (oRequiredFeaturesSettingsReference.IsFeatureIdInList(m_koPrimaryFeature)) {
    if (!oRequiredFeaturesSettingsReference.IsFeatureIdInList(m_koSecondaryFeature)) {
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_REQUIRED, false);
      roCapabilitiesIntegrator.AddListOfFeaturesRequiredCapability(m_koJobLevelSetting,
                                                                   FeatureIdList(m_koSecondaryFeature), true);
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_REQUIRED, true);
    }
    m_fPrimaryFeatureIsRequired = true;
  } else {
    X_ASSERT((!m_fGotJobLevelRequiredFeatures || !m_fPrimaryFeatureIsRequired),
             u"The job-level required list previously indicated that %s is required, but now that feature has been "
             u"removed from the required list! We don't expect features to go away. You can safely ignore this "
             u"assertion in your testing, but please tell Selvo if you see this message.",
             m_koPrimaryFeature.GetDumpDisplayString(false));
    X_VERIFY((!oRequiredFeaturesSettingsReference.IsFeatureIdInList( m_koSecondaryFeature )),
             u"The job-level required list includes %s, but not %s. This isn't expected. Tell Selvo about this, please.",
             m_koSecondaryFeature.GetDumpDisplayString(false), m_koPrimaryFeature.GetDumpDisplayString(false));
    if (oRequiredFeaturesSettingsReference.IsFeatureIdInList(m_koSecondaryFeature)) {
      // No operation takes a feature out of a required list: it stays.
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_REQUIRED, false);
      X_UNREACHABLE(u"This block of code requires a RemoveRequiredFeatureCapability() method to be implemented, but "
                    u"there isn't one right now. You can safely ignore this assertion in your testing, but please tell "
                    u"Selvo if you see this message.");
      Observe(*m_poDataModelObserverInterfaces, OBSERVE_JOB_REQUIRED, true);
    }
    m_fPrimaryFeatureIsRequired = false;
  }
  m_fGotJobLevelRequiredFeatures = true;
}

void ResolutionHandler::ProcessPrimarySupportedValueChanges() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilitiesIntegrator = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();

  std::vector<Resolution> vResolutions;
  roCapabilitiesIntegrator.GetResolutions(m_koPrimarySetting, vResolutions, false);
  std::vector<ValueId> vValues;
  for (const Resolution& kroResolution : vResolutions) {
    ValueId oValue;
    if (GetOrCreateValueIdFromResolution(roCapabilitiesIntegrator, kroResolution, oValue)) vValues.push_back(oValue);
  }

  Observe(*m_poDataModelObserverInterfaces, OBSERVE_SECONDARY_SUPPORTED_VALUES, false);
  if (vValues.empty()) {
    std::vector<ValueId> vSupported;
    roCapabilitiesIntegrator.GetSupportedValues(m_koSecondarySetting, vSupported);
    roCapabilitiesIntegrator.RemoveOptionsCapability(m_koSecondarySetting, vSupported);
  } else {
    roCapabilitiesIntegrator.AddOptionsCapability(m_koSecondarySetting, vValues, false);
  }
  Observe(*m_poDataModelObserverInterfaces, OBSERVE_SECONDARY_SUPPORTED_VALUES, true);
}

void ResolutionHandler::ProcessSecondarySupportedValueChanges() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilitiesIntegrator = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();

  std::vector<ValueId> vSupported;
  roCapabilitiesIntegrator.GetSupportedValues(m_koSecondarySetting, vSupported);
  std::vector<Resolution> vResolutions;
  for (const ValueId& kroValue : vSupported) {
    const auto kitEntry = m_oResolutionForValueIdMap.find(kroValue);
    if (kitEntry != m_oResolutionForValueIdMap.end()) {
      vResolutions.push_back(kitEntry->second);
      continue;
    }
    X_UNREACHABLE(u"Unexpected Option value of %s in the supported list for %s. There's no corresponding Resolution "
                  u"for it in the map. Tell Selvo if you see this message, please.",
                  kroValue.GetDisplayString(), m_koSecondarySetting.GetDumpDisplayString());
  }

  Observe(*m_poDataModelObserverInterfaces, OBSERVE_PRIMARY_SUPPORTED_VALUES, false);
  if (vResolutions.empty()) {
    std::vector<Resolution> vOld;
    roCapabilitiesIntegrator.GetResolutions(m_koPrimarySetting, vOld, false);
    roCapabilitiesIntegrator.RemoveResolutionsCapability(m_koPrimarySetting, vOld);
  } else {
    roCapabilitiesIntegrator.AddResolutionsCapability(m_koPrimarySetting, vResolutions, false);
  }
  Observe(*m_poDataModelObserverInterfaces, OBSERVE_PRIMARY_SUPPORTED_VALUES, true);
}

void ResolutionHandler::ProcessAllFeatureChanges() {
  // A set whose step cannot run is dropped, so that no stale change is
  // carried over later.
  if (!m_setChangedDefaultSettings.empty()) {
    X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
    if (m_pSourceDataIntegratorInterfaces != nullptr)
      DealWithSettingChanges(m_fRegisteredForIntegrateSourceDataChanges, SettingsInstanceId(DM::SETTINGS_DEFAULT),
                             m_pSourceDataIntegratorInterfaces->GetDefaultSettings(), m_setChangedDefaultSettings);
    m_setChangedDefaultSettings.clear();
  }
  if (!m_setChangedCurrentSettings.empty()) {
    X_ASSERT(0 != m_pFeatureServices);
    if (DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices))
      DealWithSettingChanges(m_fRegisteredForCurrentSettingsChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                             poFeatureServices->GetFeatures(), m_setChangedCurrentSettings);
    m_setChangedCurrentSettings.clear();
  }
}

void ResolutionHandler::DealWithSettingChanges(bool fRegistered, const SettingsInstanceId& kroInstance,
                                               const ListOfFeaturesRef& kroRoot, ChangedSettings& rsetChanged) {
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) {
    rsetChanged.clear();
    return;
  }
  const bool kfDefaults = kroInstance.GetSettingsEnum() == DM::SETTINGS_DEFAULT;
  const ResolutionFeatureRef oPrimary = kroRoot.GetResolutionFeatureFromContext(m_koPrimarySetting);
  OptionFeatureRef oSecondary = kroRoot.GetOptionFeatureFromContext(m_koSecondarySetting);

  if (rsetChanged.count(m_koPrimarySetting) != 0) {
    // The option follows the resolution, also when both changed.
    Resolution oResolution;
    const bool kfHasValue = kfDefaults ? oPrimary.GetDefaultValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED)
                                       : oPrimary.GetValue(oResolution, DM::E_ASSERT_IF_UNSUPPORTED);
    const ObservationEnum keObservation = kfDefaults ? OBSERVE_SECONDARY_DEFAULT : OBSERVE_SECONDARY_CURRENT;
    if (fRegistered) Observe(*m_poDataModelObserverInterfaces, keObservation, false);
    if (!kfHasValue) {
      oSecondary.SetIsSpecified(false, false);
    } else {
      ValueId oValue;
      const auto kitEntry = m_oValueIdForResolutionMap.find(oResolution);
      bool fHaveValue = kitEntry != m_oValueIdForResolutionMap.end();
      if (fHaveValue)
        oValue = kitEntry->second;
      else
        fHaveValue = GetOrCreateValueIdFromResolution(m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator(),
                                                      oResolution, oValue);
      // Without a value for the resolution the option keeps its own.
      if (fHaveValue) oSecondary.SetValue(oValue, true, false);
    }
    if (fRegistered) Observe(*m_poDataModelObserverInterfaces, keObservation, true);
  } else if (rsetChanged.count(m_koSecondarySetting) != 0) {
    ValueId oValue;
    const bool kfHasValue = kfDefaults ? oSecondary.GetDefaultValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED)
                                       : oSecondary.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
    const ObservationEnum keObservation = kfDefaults ? OBSERVE_PRIMARY_DEFAULT : OBSERVE_PRIMARY_CURRENT;
    if (fRegistered) Observe(*m_poDataModelObserverInterfaces, keObservation, false);
    ResolutionFeatureRef oPrimaryToSet(oPrimary);
    if (!kfHasValue || oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) {
      if (oPrimaryToSet.IsSpecified()) oPrimaryToSet.SetIsSpecified(false, false);
    } else {
      const auto kitEntry = m_oResolutionForValueIdMap.find(oValue);
      if (kitEntry != m_oResolutionForValueIdMap.end()) {
        oPrimaryToSet.SetValue(kitEntry->second);
      } else {
        X_UNREACHABLE(u"Unexpected Option value of %s. There's no corresponding Resolution for it in the map. Tell "
                      u"Selvo if you see this message, please.",
                      oValue.GetDumpDisplayString(true));
      }
    }
    if (fRegistered) Observe(*m_poDataModelObserverInterfaces, keObservation, true);
  }
  rsetChanged.clear();
}

bool ResolutionHandler::GetOrCreateValueIdFromResolution(ICapabilitiesIntegrator& roCapabilitiesIntegrator,
                                                         const Resolution& kroResolution, ValueId& roValue) {
  const auto iterEntry = m_oValueIdForResolutionMap.find(kroResolution);
  if (iterEntry != m_oValueIdForResolutionMap.end()) {
    X_ASSERT((m_oResolutionForValueIdMap.end() != m_oResolutionForValueIdMap.find( iterEntry->second )),
             u"The Resolution, %s, is in ValueIdForResolutionMap with a ValueId of %s, but the ValueId is not in the "
             u"ResolutionForValueIdMap!",
             kroResolution.GetDumpDisplayString(true), iterEntry->second.GetDisplayString());
    roValue = iterEntry->second;
    return true;
  }
  const LONG klCrossFeed = kroResolution.GetCrossFeedValue();
  const LONG klFeed = kroResolution.GetFeedValue();
  const CXString kcsKeyword =
      CXString::FormatString(u"%ld x %ld x %ld", klCrossFeed, klFeed, static_cast<LONG>(kroResolution.GetUnits()));
  const CXString kcsDisplayString = CXString::FormatString(u"%ld x %ld", klCrossFeed, klFeed);
  try {
    // A keyword made earlier in this thread (by another model) is found again.
    roValue = roCapabilitiesIntegrator.GetOrDefineValue(m_koSecondaryFeature, kcsKeyword, &kcsDisplayString);
  } catch (const ExceptionIndexOutOfBounds& kroRefused) {
    X_UNREACHABLE(u"No option value of %s could be made for %s; the resolution is left out. %s",
                  m_koSecondaryFeature.GetDumpDisplayString(false), kroResolution.GetDumpDisplayString(true),
                  kroRefused.GetExceptionMesage());
    return false;
  }
  m_oValueIdForResolutionMap.emplace(kroResolution, roValue);
  m_oResolutionForValueIdMap.emplace(roValue, kroResolution);
  return true;
}
