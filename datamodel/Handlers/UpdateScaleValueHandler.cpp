/*
 * Recalculates a percentage when the effective page size, the application's page size or the fit
 * choice changes. ProcessNotification first gathers the usable changes of a bundle in a set, and
 * ProcessChangedFeatures then looks in it for those three settings. UpdateScaleValue decides
 * whether a scale is wanted and limits it, while CalculateAutoScale works out the ratio from the
 * page size dictionary. Both read the current values from the feature services, so
 * UpdateCurrentSettings must have run before a change can have an effect.
 */
#include "UpdateScaleValueHandler.h"

#include <algorithm>
#include <limits>

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "Dimension.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "MediaSizeOptionSettings.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PlatformArithmetic.h"
#include "RangeCapability.h"
#include "SettingsInstanceId.h"
#include "ThreadOwned.h"

namespace DM = DataModelIds;

namespace {

// Half a unit or more, in the first five decimals, rounds away from zero.
constexpr double kScaleRoundingThreshold = 0.499999;

// The holder is thread_local, so each thread goes through one of its own.
const SettingIdentifier& FitForceToPage() {
  static thread_local plat::ThreadOwned<const SettingIdentifier> koSetting;
  return koSetting.Get(DM::FEAT_FIT_FORCE_TO_PAGE);
}

// Unspecified and mixed sizes do not name one page with a width and a length, so no ratio can be
// formed from them.
bool IsRealPageSize(DM::tagValueEnum eValue) {
  return eValue != DM::VAL_UNSPECIFIED && eValue != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
}

// Whole thousandths of a millimetre keep the ratio in integers: a side of 210 mm becomes 210000.
int SideInThousandthsOfMillimetres(const Dimension& kroSide) {
  return kroSide.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(kScaleRoundingThreshold);
}

}  // namespace

UpdateScaleValueHandler::UpdateScaleValueHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

UpdateScaleValueHandler::~UpdateScaleValueHandler() = default;

void UpdateScaleValueHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UpdateScaleValueHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  // Both registrations use FEAT_ANY as their outer level, so they can bring in more settings than
  // the calculation needs. IsChangedFeatureUsable and the lookup in ProcessChangedFeatures narrow
  // them down.
  roObserverInterfaces.RegisterObserver(*this, koCurrent,
                                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_FIT_FORCE_TO_PAGE),
                                        koValueChanged, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  roObserverInterfaces.RegisterObserver(
      *this, koCurrent, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      koValueChanged, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UpdateScaleValueHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void UpdateScaleValueHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A set, so that a setting changed twice in one bundle counts once. Nothing is calculated until
  // the whole bundle has been read.
  std::shared_ptr<ChangedFeatures> shpoChanged = std::make_shared<ChangedFeatures>();
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&shpoChanged](const FeatureChangeNotification& kro) {
        const SettingIdentifier& kroSetting = kro.GetSettingIdWithContext();
        if (IsChangedFeatureUsable(&kroSetting)) shpoChanged->insert(kroSetting);
        return true;
      });
  ProcessChangedFeatures(std::move(shpoChanged));
}

// Sorts out changes by where the setting lies. The media database is refused first, whatever else
// the setting contains; anything outside the effective collection is accepted; inside it, the leaf
// decides. For example, a media size option within the effective collection passes, while a leaf
// not listed below does not.
bool UpdateScaleValueHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) {
  X_VERIFY(kpoChangedFeature);
  if (kpoChangedFeature == nullptr) return false;
  if (kpoChangedFeature->Contains(FeatureId(DM::FEAT_MEDIA_COL_DATABASE))) return false;
  if (!kpoChangedFeature->Contains(FeatureId(DM::FEAT_EFFECTIVE_COL))) return true;
  switch (static_cast<int32_t>(kpoChangedFeature->GetLeafFeatureEnum())) {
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

void UpdateScaleValueHandler::ProcessChangedFeatures(std::shared_ptr<ChangedFeatures> shpoChanged) {
  // One recalculation for the whole bundle.
  for (const SettingIdentifier* kpoSetting :
       {&MediaSizeOptionSettings::EffectiveMediaSizeOption(),
        &MediaSizeOptionSettings::ApplicationMediaSizeOption(), &FitForceToPage()}) {
    // The first match is enough, because UpdateScaleValue reads all three settings itself and does
    // not need to know which one changed.
    if (shpoChanged->count(*kpoSetting) != 0) {
      UpdateScaleValue();
      break;
    }
  }
  shpoChanged.reset();
}

void UpdateScaleValueHandler::UpdateScaleValue() {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  // With any other fit choice the scale is not this handler's to set, so the stored value stays.
  if (poFeatureServices->GetOptionFeature(FitForceToPage()).GetValue().GetValueEnum() != DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE)
    return;

  IntegerFeatureRef oScale =
      poFeatureServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_SCALING_FIT_TO));
  const DM::tagValueEnum keEffective =
      poFeatureServices->GetOptionFeature(MediaSizeOptionSettings::EffectiveMediaSizeOption())
          .GetValue()
          .GetValueEnum();
  const DM::tagValueEnum keApplication =
      poFeatureServices->GetOptionFeature(MediaSizeOptionSettings::ApplicationMediaSizeOption())
          .GetValue()
          .GetValueEnum();
  // Without a real size on both sides the setting keeps its last value.
  if (!IsRealPageSize(keEffective) || !IsRealPageSize(keApplication)) return;

  // The largest scale the model allows; the capability holds at least one range.
  int iUpperLimit = std::numeric_limits<int32_t>::max();
  const OdqUniquePtr<RangeCapability> kapoRanges = oScale.GetRangeCapabilities();
  if (kapoRanges && kapoRanges->GetNumberOfValues() > 0) {
    // Starts at the lowest number so that the first range replaces it. Without ranges the limit
    // stays at the largest integer and has no effect. Both bounds are compared, so their order
    // within a range does not matter: ranges 25 to 100 and 150 to 400 give 400.
    iUpperLimit = std::numeric_limits<int32_t>::min();
    for (unsigned int i = 0; i < kapoRanges->GetNumberOfValues(); ++i) {
      const RangeOfInteger& kroRange = kapoRanges->GetRangeValueByIndex(i);
      iUpperLimit = std::max({iUpperLimit, kroRange.GetLowerBound(), kroRange.GetUpperBound()});
    }
  }

  // With a limit of 400, a calculated 500 is stored as 400 and a calculated 94 stays 94.
  const int32_t kiScale = std::min(iUpperLimit, CalculateAutoScale());
  // A page side of 0 gives no usable scale: the setting keeps its value.
  X_ASSERT((kiScale > 0), u"The automatic scale came out at %ld; \"kvnd-scaling-fit-to\" keeps its value.",
           static_cast<LONG>(kiScale));
  // The assertion above only reports; this return is what keeps the value from being stored.
  if (kiScale <= 0) return;
  oScale.SetValue(kiScale);
}

// Answers the percentage before the model's limit is applied. Where the services, the dictionary
// or a usable size is missing the answer is 100, the scale at which the page keeps its size; as
// that is above 0, the caller treats it like any calculated scale.
int32_t UpdateScaleValueHandler::CalculateAutoScale() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return 100;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return 100;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return 100;

  const ValueId koEffective =
      poFeatureServices->GetOptionFeature(MediaSizeOptionSettings::EffectiveMediaSizeOption()).GetValue();
  const ValueId koApplication =
      poFeatureServices->GetOptionFeature(MediaSizeOptionSettings::ApplicationMediaSizeOption()).GetValue();
  if (!IsRealPageSize(koEffective.GetValueEnum()) || koApplication.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    return 100;

  const PageSizeDictionaryEntry& kroEffective = pPageSizeDictionary->GetPageSizeEntryRef(koEffective);
  const PageSizeDictionaryEntry& kroApplication = pPageSizeDictionary->GetPageSizeEntryRef(koApplication);
  const int iEffectiveWidth = SideInThousandthsOfMillimetres(kroEffective.GetWidth());
  const int iEffectiveLength = SideInThousandthsOfMillimetres(kroEffective.GetLength());
  const int iApplicationWidth = SideInThousandthsOfMillimetres(kroApplication.GetWidth());
  const int iApplicationLength = SideInThousandthsOfMillimetres(kroApplication.GetLength());
  // A zero effective side is reported here, but the calculation goes on: its percentage becomes 0,
  // which the caller refuses as well.
  X_ASSERT((iEffectiveWidth != 0));
  X_ASSERT((iEffectiveLength != 0));
  // A zero application side makes MulDiv answer -1, which the caller refuses.
  const int iWidthPercentage = MulDiv(100, iEffectiveWidth, iApplicationWidth);
  const int iLengthPercentage = MulDiv(100, iEffectiveLength, iApplicationLength);
  // The smaller percentage makes both sides fit. A page of 210 by 297 mm printed on 215.9 by 279.4
  // mm gives about 103 for the width and 94 for the length, so the answer is 94; at 103 the length
  // would run over. A 0 or -1 from either side is also the smaller one, so a good ratio on the
  // other side cannot hide it.
  return std::min(iWidthPercentage, iLengthPercentage);
}
