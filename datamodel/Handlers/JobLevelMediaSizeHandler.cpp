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

constexpr DM::tagFeatureEnum kJlmsMediaSize = DM::FEAT_MEDIA_SIZE;
constexpr DM::tagFeatureEnum kJlmsXDimension = DM::FEAT_X_DIMENSION;
constexpr DM::tagFeatureEnum kJlmsYDimension = DM::FEAT_Y_DIMENSION;
constexpr DM::tagFeatureEnum kJlmsFitForceToPage = DM::FEAT_KVND_FIT_FORCE_TO_PAGE;
constexpr DM::tagFeatureEnum kJlmsMsAdvPrinting = DM::FEAT_KVND_MS_ADV_PRINTING_FEAT;
constexpr DM::tagFeatureEnum kJlmsEffectiveCol = DM::FEAT_KVND_EFFECTIVE_COL;
constexpr DM::tagFeatureEnum kJlmsApplicationCol = DM::FEAT_KVND_APPLICATION_COL;
constexpr DM::tagFeatureEnum kJlmsMediaColDatabase = DM::FEAT_MEDIA_COL_DATABASE;
constexpr DM::tagFeatureEnum kJlmsLastAppMediaSize = DM::FEAT_KVND_LAST_UI_APP_MEDIA_SIZE_OPTION;
constexpr DM::tagFeatureEnum kJlmsHonorOutputSize = DM::FEAT_KVND_HONOR_OUTPUT_SIZE;
constexpr DM::tagFeatureEnum kJlmsClientDefaults = DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL;
constexpr DM::tagValueEnum kJlmsMixedSizes = DM::VAL_MIXED_SIZES;
constexpr DM::tagValueEnum kJlmsHonorTrue = DM::VAL_HONOR_LAST_OUTPUT_SIZE_TRUE;
constexpr DM::tagValueEnum kJlmsHonorFalse = DM::VAL_HONOR_LAST_OUTPUT_SIZE_FALSE;
constexpr DM::tagValueEnum kJlmsAutoScale = DM::VAL_AUTO_SCALE;
constexpr DM::tagValueEnum kJlmsNoScale = DM::VAL_NO_SCALE;
constexpr DM::tagValueEnum kJlmsPdlPs = DM::VAL_PDL_PS;
constexpr DM::tagValueEnum kJlmsPdlXps = DM::VAL_PDL_XPS;
constexpr DM::tagValueEnum kJlmsMsOn = DM::VAL_MS_ON_5151;
constexpr DM::EventEnum kJlmsPostImportSavedSettings = DM::EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION;

// The three sizes and the settings that steer them.
const SettingIdentifier& JlmsJobSize() {
  static const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION);
  return koSetting;
}
const SettingIdentifier& JlmsApplicationSize() {
  static const SettingIdentifier koSetting(kJlmsApplicationCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION);
  return koSetting;
}
const SettingIdentifier& JlmsEffectiveSize() {
  static const SettingIdentifier koSetting(kJlmsEffectiveCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION);
  return koSetting;
}

// Whether a change of the size options' registration takes part: nothing of
// the media database, and of an effective collection only its paper.
bool IsJlmsCollectedSizeChange(const SettingIdentifier& kroSetting) {
  if (kroSetting.Contains(FeatureId(kJlmsMediaColDatabase))) return false;
  if (!kroSetting.Contains(FeatureId(kJlmsEffectiveCol))) return true;
  if (kroSetting.IsFeatJob()) return false;
  switch (static_cast<int32_t>(kroSetting.GetLeafFeatureEnum())) {
    case kJlmsMediaSize:
    case DM::FEAT_KVND_MEDIA_SIZE_OPTION:
    case kJlmsXDimension:
    case kJlmsYDimension:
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
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION),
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
      if (poServices->GetOptionFeature(SettingIdentifier(kJlmsHonorOutputSize)).GetValue().GetValueEnum() !=
          kJlmsHonorTrue)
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
  OptionFeatureRef oLast = roServices.GetOptionFeature(SettingIdentifier(kJlmsLastAppMediaSize));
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
  const SettingIdentifier koFit(kJlmsFitForceToPage);
  const SettingIdentifier koHonor(kJlmsHonorOutputSize);

  const bool kfEffectiveChanged = krsetChanged.count(JlmsEffectiveSize()) != 0;
  if (kfEffectiveChanged && Value(JlmsEffectiveSize()) == kJlmsMixedSizes) Set(JlmsApplicationSize(), kJlmsMixedSizes);

  if (kfEffectiveChanged || krsetChanged.count(JlmsApplicationSize()) != 0) {
    const DM::tagValueEnum keApplication = Value(JlmsApplicationSize());
    const DM::tagValueEnum keEffective = Value(JlmsEffectiveSize());
    const bool kfAutoScale = Value(koFit) == kJlmsAutoScale;
    if (!kfAutoScale && keApplication == keEffective) Set(koHonor, kJlmsHonorFalse);
    const bool kfClientSizeSupported =
        m_pCapabilitiesIntegrator != nullptr &&
        m_pCapabilitiesIntegrator->IsSupported(
            SettingIdentifier(kJlmsClientDefaults, DM::FEAT_MEDIA_COL, kJlmsMediaSize), true, true);
    if (kfAutoScale || kfClientSizeSupported || keApplication != keEffective)
      Set(JlmsJobSize(), keEffective);
    else
      roServices.GetOptionFeature(JlmsJobSize()).SetIsSpecified(false, false);
  } else if (krsetChanged.count(JlmsJobSize()) != 0) {
    const DM::tagValueEnum keJob = Value(JlmsJobSize());
    if (keJob == DM::VAL_UNSPECIFIED) {
      Set(JlmsEffectiveSize(), Value(JlmsApplicationSize()));
      Set(koHonor, kJlmsHonorFalse);
    } else {
      Set(JlmsEffectiveSize(), keJob);
    }
  }

  const DM::tagValueEnum kePdl = Value(SettingIdentifier(DM::FEAT_KVND_DRIVER_PDL));
  if (kePdl != kJlmsPdlPs && kePdl != kJlmsPdlXps && Value(koFit) == kJlmsNoScale &&
      Value(JlmsApplicationSize()) != Value(JlmsEffectiveSize()))
    Set(SettingIdentifier(kJlmsMsAdvPrinting), kJlmsMsOn);
}

void JobLevelMediaSizeHandler::RestoreOutputSizeAfterSavedSettingsImport() {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  const SettingIdentifier koApplicationSize(kJlmsApplicationCol, DM::FEAT_MEDIA_COL, kJlmsMediaSize);
  const SettingIdentifier koEffectiveSize(kJlmsEffectiveCol, DM::FEAT_MEDIA_COL, kJlmsMediaSize);
  const DM::tagValueEnum keHonor =
      poServices->GetOptionFeature(SettingIdentifier(kJlmsHonorOutputSize)).GetValue().GetValueEnum();
  const ValueId koApplication = poServices->GetOptionFeature(JlmsApplicationSize()).GetValue();
  Dimension oWidth, oLength;
  const bool kfWidthRead = poServices->GetDimensionFeature(SettingIdentifier(koApplicationSize, kJlmsXDimension))
                               .GetValue(oWidth, DM::E_ASSERT_IF_UNSUPPORTED);
  const bool kfLengthRead = poServices->GetDimensionFeature(SettingIdentifier(koApplicationSize, kJlmsYDimension))
                                .GetValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED);
  if (keHonor != kJlmsHonorFalse) return;
  poServices->GetOptionFeature(JlmsEffectiveSize()).SetValue(koApplication, true, false);
  if (!kfWidthRead || !kfLengthRead) return;
  poServices->GetDimensionFeature(SettingIdentifier(koEffectiveSize, kJlmsXDimension)).SetValue(oWidth);
  poServices->GetDimensionFeature(SettingIdentifier(koEffectiveSize, kJlmsYDimension)).SetValue(oLength);
}
