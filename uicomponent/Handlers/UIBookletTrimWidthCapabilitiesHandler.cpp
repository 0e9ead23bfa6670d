/*
 * Turns changes of the media length into a new range and default for the booklet trim width.
 * Notifications drive the work: a capability change declares a private size-adjusted feature, a
 * length change recalculates the limits if that feature is supported, and the default-all event
 * writes back a width remembered per media size. The data source callbacks only store pointers,
 * which the notification code then shares, so IntegrateSourceData has to run before a notification
 * has an effect. Lengths are calculated as whole thousandths of a millimetre and become Dimension
 * objects only when handed to the model.
 */
#include "UIBookletTrimWidthCapabilitiesHandler.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "Number.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
// Pushes the features in list order, so callers write a path from the outer collection down to the
// setting itself. The values travel as int and are cast back to the enum here.
SettingIdentifier TwPath(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
// The path is built on the first call and lives until the program ends, so handing out a reference
// is sound and no other file's static initialisation has to come first.
const SettingIdentifier& TwTrimWidth() {
  static const SettingIdentifier ko =
      TwPath({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_TRIM_WIDTH});
  return ko;
}
const SettingIdentifier& TwLength() {
  static const SettingIdentifier ko =
      TwPath({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION});
  return ko;
}
// Takes whole thousandths of a millimetre, the unit CalculateTrimWidthLimits works in: 2000
// becomes 2 mm.
Dimension TwMicro(long long ll) { return Dimension(static_cast<double>(ll), Dimension::UNITS_THOUSANDTHS_OF_MMS); }
}  // namespace

UIBookletTrimWidthCapabilitiesHandler::UIBookletTrimWidthCapabilitiesHandler() = default;

UIBookletTrimWidthCapabilitiesHandler::~UIBookletTrimWidthCapabilitiesHandler() = default;

// Works on half the length, since a booklet sheet is folded once. A length of 297000 gives a half
// of 148500, hence a minimum of 128500, a maximum of 146500 and a default of 140500. A length of
// 30000 gives a half of 15000: the minimum would be -5000 and becomes 0, while the maximum is
// 13000 and the default 7000. As the three offsets differ and share one clamp, minimum <= default
// <= maximum holds for every length.
void UIBookletTrimWidthCapabilitiesHandler::CalculateTrimWidthLimits(long long llLength, long long& rllMinimum,
                                                                     long long& rllMaximum, long long& rllDefault) {
  const long long kllHalf = llLength / 2;
  // Signed: short media make no bound wrap round to a huge width.
  rllMinimum = std::max(0LL, kllHalf - 20000);
  rllMaximum = std::max(0LL, kllHalf - 2000);
  rllDefault = std::max(0LL, kllHalf - 8000);
}

// These two registrations feed the capabilities branch and the event branch of
// ProcessNotification; the media length is observed separately, on the current settings.
void UIBookletTrimWidthCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), TwTrimWidth(),
                      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_DEFAULT_ALL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Keeps addresses only, without ownership, so both objects must outlive the notifications that use
// them. Until this has run, ProcessNotification returns at once.
void UIBookletTrimWidthCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  m_pCapabilitiesIntegrator = &ro.GetCapabilitiesIntegrator();
}

void UIBookletTrimWidthCapabilitiesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), TwLength(), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

// Stores the same pointer as UpdateCurrentSettings, so whichever ran last decides which services
// the later steps write to.
void UIBookletTrimWidthCapabilitiesHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& ro) {
  m_pFeatureServices = &ro;
}

void UIBookletTrimWidthCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIBookletTrimWidthCapabilitiesHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

// A missing integrator counts as unsupported, so callers need no null check of their own.
bool UIBookletTrimWidthCapabilitiesHandler::isTrimWidthSupported() {
  return m_pCapabilitiesIntegrator != nullptr && m_pCapabilitiesIntegrator->IsSupported(TwTrimWidth(), true, true);
}

// Tells the notification kinds apart by dynamic_cast. The null check at the top also covers the
// two methods called from here, which use the integrator unchecked.
void UIBookletTrimWidthCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&kroNotification)) {
    if (kpo->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT && isTrimWidthSupported())
      UpdateTrimWidthCapability();
    return;
  }
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      // A bundle can mix kinds; entries that are not feature changes are passed over and the rest
      // still handled.
      if (kpo == nullptr) continue;
      const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
      if (keInstance == DM::SETTINGS_CURRENT && isTrimWidthSupported()) {
        UpdateTrimWidthCapability();
      } else if (keInstance == DM::SETTINGS_CAPABILITIES && isTrimWidthSupported()) {
        // Declares the private feature whose support UpdateTrimWidthCapability and
        // ApplySizeAdjustedTrimWidth test before they calculate limits.
        m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(
            SettingIdentifier(DM::FEAT_JOB),
            FeatureId(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH), true);
        // This range is fixed and wide, 0 to 10000 mm, and does not follow the media length; only
        // the trim width's own range does.
        m_pCapabilitiesIntegrator->AddDimensionRangeCapability(
            SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH),
            Dimension(0.0, Dimension::UNITS_MMS), Dimension(10000.0, Dimension::UNITS_MMS));
      }
    }
    return;
  }
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification))
    if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_DEFAULT_ALL) ApplySizeAdjustedTrimWidth();
}

// Reads the length from the feature services if they are of the expected type, otherwise from the
// default settings, and writes the new default back to the same side.
void UIBookletTrimWidthCapabilitiesHandler::UpdateTrimWidthCapability() {
  if (!m_pCapabilitiesIntegrator->IsSupported(
          SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH), true, true))
    return;
  // The cast also yields null when no services have been stored yet, which selects the default
  // settings below.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  Dimension oLength;
  bool fRead = false;
  if (po != nullptr) fRead = po->GetDimensionFeature(TwLength()).GetValue(oLength, DM::E_UNSUPPORTED_OK);
  else if (m_pSourceDataIntegratorInterfaces != nullptr)
    fRead = m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetDimensionFeatureFromContext(TwLength()).GetValue(
        oLength, DM::E_UNSUPPORTED_OK);
  // Without a length the previous range and default stay as they are.
  if (!fRead) return;
  long long llMinimum = 0, llMaximum = 0, llDefault = 0;
  CalculateTrimWidthLimits(oLength.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999), llMinimum, llMaximum, llDefault);
  m_pCapabilitiesIntegrator->AddDimensionRangeCapability(TwTrimWidth(), TwMicro(llMinimum), TwMicro(llMaximum));
  // The else branch may use the integrator interfaces unchecked: with po null, a length can only
  // have been read through them.
  if (po != nullptr)
    po->GetDimensionFeature(SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH))
        .SetValue(TwMicro(llDefault));
  else
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetDimensionFeature(FeatureId(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH))
        .SetValue(TwMicro(llDefault));
  // The supplemental defaults receive the trim width's default whichever side supplied the length.
  if (m_pSourceDataIntegratorInterfaces != nullptr)
    m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings().GetDimensionFeatureFromContext(TwTrimWidth()).SetValue(
        TwMicro(llDefault));
}

// Works only on live feature services, with no fallback to the default settings. The remembered
// widths are keyed by the enum value of the effective media size option.
void UIBookletTrimWidthCapabilitiesHandler::ApplySizeAdjustedTrimWidth() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const OdqUniquePtr<FeatureRef> kapoWidth = po->GetFeature(TwTrimWidth());
  const bool kfSpecified = kapoWidth && kapoWidth->IsSpecified();
  const int kiSize =
      static_cast<int>(po->GetOptionFeature(TwPath({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                    DM::FEAT_MEDIA_SIZE_OPTION}))
                           .GetValue()
                           .GetValueEnum());
  const bool kfAdjusted = m_pCapabilitiesIntegrator->IsSupported(
      SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH), true, true);
  if (kfAdjusted && kfSpecified && m_mapSizeAdjustedDefaults.find(kiSize) == m_mapSizeAdjustedDefaults.end()) {
    Dimension oLength;
    if (po->GetDimensionFeature(TwLength()).GetValue(oLength, DM::E_UNSUPPORTED_OK)) {
      long long llMinimum = 0, llMaximum = 0, llDefault = 0;
      CalculateTrimWidthLimits(oLength.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999), llMinimum, llMaximum, llDefault);
      // The range is set from the same length as the stored default, so that default lies inside
      // it.
      m_pCapabilitiesIntegrator->AddDimensionRangeCapability(TwTrimWidth(), TwMicro(llMinimum), TwMicro(llMaximum));
      m_mapSizeAdjustedDefaults[kiSize] = std::make_unique<Dimension>(TwMicro(llDefault));
    }
  }
  const std::unique_ptr<Dimension>& krapo = m_mapSizeAdjustedDefaults[kiSize];
  if (!krapo) return;
  // Both settings get the same stored width, which keeps the private feature and the visible trim
  // width equal.
  po->GetDimensionFeature(SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_WIDTH))
      .SetValue(*krapo);
  po->GetDimensionFeature(TwTrimWidth()).SetValue(*krapo);
}
