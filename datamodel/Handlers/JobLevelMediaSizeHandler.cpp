#include "JobLevelMediaSizeHandler.h"

#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::EventEnum kJlmsPostImportSavedSettings = DM::EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION;

// The three sizes and the settings that steer them.
const SettingIdentifier& JlmsJobSize() {
  static const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}
const SettingIdentifier& JlmsApplicationSize() {
  static const SettingIdentifier koSetting(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}
const SettingIdentifier& JlmsEffectiveSize() {
  static const SettingIdentifier koSetting(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}

// Whether a change of the size options' registration takes part: nothing of
// the media database, and of an effective collection only its paper.
bool IsJlmsCollectedSizeChange(const SettingIdentifier& kroSetting) {
  if (kroSetting.Contains(FeatureId(DM::FEAT_MEDIA_COL_DATABASE))) return false;
  if (!kroSetting.Contains(FeatureId(DM::FEAT_EFFECTIVE_COL))) return true;
  if (kroSetting.IsFeatJob()) return false;
  switch (static_cast<int32_t>(kroSetting.GetLeafFeatureEnum())) {
    case DM::FEAT_MEDIA_SIZE:
    case DM::FEAT_MEDIA_SIZE_OPTION:
    case DM::FEAT_X_DIMENSION:
    case DM::FEAT_Y_DIMENSION:
    case DM::FEAT_MEDIA_TYPE:
    case DM::FEAT_MEDIA_COL:
      return true;
    default:
      return false;
  }
}

}  // namespace

JobLevelMediaSizeHandler::JobLevelMediaSizeHandler() = default;

JobLevelMediaSizeHandler::~JobLevelMediaSizeHandler() = default;

void JobLevelMediaSizeHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), JlmsApplicationSize(),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
}

void JobLevelMediaSizeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void JobLevelMediaSizeHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  roObserverInterfaces.RegisterObserver(*this, EventId(kJlmsPostImportSavedSettings),
                                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void JobLevelMediaSizeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

DataModelFeatureServices* JobLevelMediaSizeHandler::GetCurrentSettings() const {
  X_VERIFY(m_pFeatureServices);
  return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
}

void JobLevelMediaSizeHandler::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() == kJlmsPostImportSavedSettings)
      RestoreOutputSizeAfterSavedSettingsImport();
    return;
  }
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  std::set<SettingIdentifier> setChanged;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (uiPriority == DM::OBSERVER_PRIORITY_DELAYED) {
      if (poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE))
              .GetValue()
              .GetValueEnum() != DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
        FollowApplicationMediaSize(kroSetting);
    } else if (IsJlmsCollectedSizeChange(kroSetting)) {
      setChanged.insert(kroSetting);
    }
    return true;
  });
  if (!setChanged.empty()) SynchronizeMediaSizeOptions(setChanged);
}

void JobLevelMediaSizeHandler::FollowApplicationMediaSize(const SettingIdentifier& kroApplicationSize) {
  DataModelFeatureServices& roServices = *GetCurrentSettings();
  const ValueId koApplication = roServices.GetOptionFeature(kroApplicationSize).GetValue();
  OptionFeatureRef oLast =
      roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_LAST_UI_APP_MEDIA_SIZE_OPTION));
  if (koApplication == oLast.GetValue()) return;
  roServices.GetOptionFeature(JlmsEffectiveSize()).SetValue(koApplication, true, false);
  // The bookkeeping option takes any size, offered or not: an option
  // reference stores the value whatever the capabilities say, in a
  // transaction of its own, and notifies.
  oLast.SetValue(koApplication, true, false);
}

void JobLevelMediaSizeHandler::SynchronizeMediaSizeOptions(const std::set<SettingIdentifier>& krsetChanged) {
  DataModelFeatureServices& roServices = *GetCurrentSettings();
  auto Value = [&roServices](const SettingIdentifier& kroSetting) {
    return roServices.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  };
  auto Set = [&roServices](const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    roServices.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
  };
  const SettingIdentifier koFit(DM::FEAT_FIT_FORCE_TO_PAGE);
  const SettingIdentifier koHonor(DM::FEAT_HONOR_OUTPUT_SIZE);

  const bool kfEffectiveChanged = krsetChanged.count(JlmsEffectiveSize()) != 0;
  if (kfEffectiveChanged && Value(JlmsEffectiveSize()) == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    Set(JlmsApplicationSize(), DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);

  if (kfEffectiveChanged || krsetChanged.count(JlmsApplicationSize()) != 0) {
    const DM::tagValueEnum keApplication = Value(JlmsApplicationSize());
    const DM::tagValueEnum keEffective = Value(JlmsEffectiveSize());
    const bool kfAutoScale = Value(koFit) == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE;
    if (!kfAutoScale && keApplication == keEffective) Set(koHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE);
    const bool kfClientSizeSupported =
        m_pCapabilitiesIntegrator != nullptr &&
        m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL,
                                                                 DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
                                               true, true);
    if (kfAutoScale || kfClientSizeSupported || keApplication != keEffective)
      Set(JlmsJobSize(), keEffective);
    else
      roServices.GetOptionFeature(JlmsJobSize()).SetIsSpecified(false, false);
  } else if (krsetChanged.count(JlmsJobSize()) != 0) {
    const DM::tagValueEnum keJob = Value(JlmsJobSize());
    if (keJob == DM::VAL_UNSPECIFIED) {
      Set(JlmsEffectiveSize(), Value(JlmsApplicationSize()));
      Set(koHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE);
    } else {
      Set(JlmsEffectiveSize(), keJob);
    }
  }

  const DM::tagValueEnum kePdl = Value(SettingIdentifier(DM::FEAT_DRIVER_PDL));
  if (kePdl != DM::VAL_DRIVER_PDL_PS && kePdl != DM::VAL_DRIVER_PDL_XPS && Value(koFit) == DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE &&
      Value(JlmsApplicationSize()) != Value(JlmsEffectiveSize()))
    Set(SettingIdentifier(DM::FEAT_MS_ADV_PRINTING_FEATURES), DM::VAL_MS_ADV_PRINTING_FEAT_ON);
}

void JobLevelMediaSizeHandler::RestoreOutputSizeAfterSavedSettingsImport() {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  const SettingIdentifier koApplicationSize(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                            DM::FEAT_MEDIA_SIZE);
  const SettingIdentifier koEffectiveSize(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                          DM::FEAT_MEDIA_SIZE);
  const DM::tagValueEnum keHonor =
      poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE))
          .GetValue()
          .GetValueEnum();
  const ValueId koApplication = poServices->GetOptionFeature(JlmsApplicationSize()).GetValue();
  Dimension oWidth, oLength;
  const bool kfWidthRead =
      poServices->GetDimensionFeature(SettingIdentifier(koApplicationSize, DM::FEAT_X_DIMENSION))
          .GetValue(oWidth, DM::E_ASSERT_IF_UNSUPPORTED);
  const bool kfLengthRead =
      poServices->GetDimensionFeature(SettingIdentifier(koApplicationSize, DM::FEAT_Y_DIMENSION))
          .GetValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED);
  if (keHonor != DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE) return;
  poServices->GetOptionFeature(JlmsEffectiveSize()).SetValue(koApplication, true, false);
  if (!kfWidthRead || !kfLengthRead) return;
  poServices->GetDimensionFeature(SettingIdentifier(koEffectiveSize, DM::FEAT_X_DIMENSION)).SetValue(oWidth);
  poServices->GetDimensionFeature(SettingIdentifier(koEffectiveSize, DM::FEAT_Y_DIMENSION)).SetValue(oLength);
}
