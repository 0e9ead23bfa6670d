/*
 * Keeps the trim-height range, the trim-position range and a size-adjusted default height in step
 * with the media and its feed edge. The model hands over its interfaces through the integrate and
 * update calls, and ProcessNotification then drives the work. Capability changes declare the
 * position features and the private default height, changes of media size or feed edge recompute
 * the limits, and the driver-default event applies a height stored per media size. These steps
 * share the stored interface pointers, the last media width and the map of stored heights.
 * Notifications have no effect until IntegrateSourceData has run.
 */
#include "UIBookletTwoSidedTrimCapabilitiesHandler.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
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
// Features are pushed in list order, so the list reads as the path from the outer collection down
// to the leaf.
SettingIdentifier ThtPath(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
// FEAT_ANY stands in for the parent because the same leaf can occur under several, as the booklet
// trim height does under booklet making and pad printing. Used for registering observers, not for
// reading values.
SettingIdentifier ThtAny(int i) {
  return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i));
}
// The final trim height, the booklet's and the pad's, in this order.
const SettingIdentifier* ThtHeights() {
  // Built once, on the first call, and shared afterwards. The pointer does not carry the length,
  // so the loops that count to 3 must change together with this array. Index 0 must stay the
  // trimmer's final height, because other methods address it by that index.
  static const SettingIdentifier kao[] = {
      ThtPath({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}),
      ThtPath({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT}),
      ThtPath({DM::FEAT_PAD_PRINTING, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT})};
  return kao;
}
// The x dimension of the effective media, which feedEdge uses unless long-edge feed is chosen.
const SettingIdentifier& ThtWidth() {
  static const SettingIdentifier ko =
      ThtPath({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION});
  return ko;
}
// The y dimension of the effective media, which feedEdge uses for long-edge feed.
const SettingIdentifier& ThtLength() {
  static const SettingIdentifier ko =
      ThtPath({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION});
  return ko;
}
// The limits are whole thousandths of a millimetre, which a double holds exactly at these sizes,
// so the conversion loses nothing.
Dimension ThtMicro(long long ll) { return Dimension(static_cast<double>(ll), Dimension::UNITS_THOUSANDTHS_OF_MMS); }
}  // namespace

UIBookletTwoSidedTrimCapabilitiesHandler::UIBookletTwoSidedTrimCapabilitiesHandler() = default;

UIBookletTwoSidedTrimCapabilitiesHandler::~UIBookletTwoSidedTrimCapabilitiesHandler() = default;

// An edge of 297000 gives 247000 to 285000. An edge of 210000 would give a minimum of 160000, so
// the floor of 182000 applies and the maximum is 198000. The minimum starts to follow the edge
// once the edge exceeds 232000.
void UIBookletTwoSidedTrimCapabilitiesHandler::CalculateTrimHeightLimits(long long llEdge, long long& rllMinimum,
                                                                         long long& rllMaximum) {
  // Signed: an edge shorter than 50 mm gives the least minimum, not a
  // wrapped-round one; a maximum below 0 becomes 0.
  rllMaximum = std::max(0LL, llEdge - 12000);
  rllMinimum = llEdge - 50000 > 182000 ? llEdge - 50000 : 182000;
}

// Support changes of the two trimmer leaves lead to the capabilities branch of
// ProcessNotification, and the driver-default event leads to ApplySizeAdjustedTrimHeight.
void UIBookletTwoSidedTrimCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (int i : {DM::FEAT_TRIM_FINAL_HEIGHT, DM::FEAT_TRIM_POSITION_OFFSET})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), ThtAny(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_DEFAULT_ALL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Both pointers are kept but not owned, so the objects must outlive the notifications. They are
// set together, which is why ProcessNotification tests just the capabilities integrator.
void UIBookletTwoSidedTrimCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  m_pCapabilitiesIntegrator = &ro.GetCapabilitiesIntegrator();
}

// Media size and feed edge are the inputs of the calculation and are registered at immediate
// priority; the trim settings follow at low sync priority. Of the current settings in a bundle,
// ProcessNotification acts on those first three alone.
void UIBookletTwoSidedTrimCapabilitiesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (const SettingIdentifier& kro : {ThtWidth(), ThtLength(), ThtAny(DM::FEAT_UI_TRIM_FEED_EDGE)})
    ro.RegisterObserver(*this, koCurrent, kro, koValue, DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  for (int i : {DM::FEAT_TRIM_FINAL_HEIGHT, DM::FEAT_TRIM_POSITION_OFFSET,
                DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT,
                DM::FEAT_UI_BOOKLET_TRIM_POSITION})
    ro.RegisterObserver(*this, koCurrent, ThtAny(i), koValue, DM::OBSERVER_PRIORITY_FEATURE_SYNC_LOW);
}

// Stores the same pointer as UpdateCurrentSettings, so the later of the two calls counts. Until
// one of them has run, readMedia falls back to the default settings.
void UIBookletTwoSidedTrimCapabilitiesHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& ro) {
  m_pFeatureServices = &ro;
}

void UIBookletTwoSidedTrimCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIBookletTwoSidedTrimCapabilitiesHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

// One supported height out of the three is enough. Before integration the answer is false.
bool UIBookletTwoSidedTrimCapabilitiesHandler::IsTrimHeightSupported() {
  if (m_pCapabilitiesIntegrator == nullptr) return false;
  for (int i = 0; i < 3; ++i)
    if (m_pCapabilitiesIntegrator->IsSupported(ThtHeights()[i], true, true)) return true;
  return false;
}

// Must run after UpdateTrimHeightCapability, which compares the new width with the one kept here;
// storing it earlier would make the two equal and hide the change. Without feature services the
// old width stays.
void UIBookletTwoSidedTrimCapabilitiesHandler::rememberMediaWidth() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po != nullptr) po->GetDimensionFeature(ThtWidth()).GetValue(m_oLastMediaWidth, DM::E_UNSUPPORTED_OK);
}

// Accepts a single feature change, a bundle of them, or an event. A single change in the current
// settings is acted on whatever its feature, while the bundle path checks the leaf first.
void UIBookletTwoSidedTrimCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&kroNotification)) {
    if (kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) return;
    if (IsTrimHeightSupported()) UpdateTrimHeightCapability(kpo->GetFeatureChangeId().GetFeatureChangeEnum());
    rememberMediaWidth();
    return;
  }
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      // Bundle entries of another type are passed over without ending the loop.
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpo == nullptr) continue;
      const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
      const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
      if (keInstance == DM::SETTINGS_CURRENT &&
          (kiLeaf == DM::FEAT_X_DIMENSION || kiLeaf == DM::FEAT_UI_TRIM_FEED_EDGE ||
           kiLeaf == DM::FEAT_Y_DIMENSION)) {
        if (IsTrimHeightSupported()) UpdateTrimHeightCapability(kpo->GetFeatureChangeId().GetFeatureChangeEnum());
        // Done even when no trim height is supported, so that the next comparison starts from the
        // width last seen.
        rememberMediaWidth();
      } else if (keInstance == DM::SETTINGS_CAPABILITIES && IsTrimHeightSupported()) {
        // Declaring the private default height opens the way for UpdateTrimHeightCapability, which
        // returns early while that feature is unsupported. Its own range is a wide 0 to 10000 mm;
        // the computed limits go on the three heights of ThtHeights instead.
        AddTrimPositionCapabilities();
        m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(
            SettingIdentifier(DM::FEAT_JOB),
            FeatureId(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT), true);
        m_pCapabilitiesIntegrator->AddDimensionRangeCapability(
            SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT),
            Dimension(0.0, Dimension::UNITS_MMS), Dimension(10000.0, Dimension::UNITS_MMS));
      }
    }
    return;
  }
  // The integrator is known to be non-null by now, and ApplySizeAdjustedTrimHeight relies on that.
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification))
    if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_DEFAULT_ALL) ApplySizeAdjustedTrimHeight();
}

// Treats booklet making and pad printing alike. The height gets no range here because its range
// depends on the media edge and comes from UpdateTrimHeightCapability.
void UIBookletTwoSidedTrimCapabilitiesHandler::AddTrimPositionCapabilities() {
  for (const SettingIdentifier& kroParent :
       {ThtPath({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING}), ThtPath({DM::FEAT_PAD_PRINTING})}) {
    m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(
        kroParent, FeatureId(DM::FEAT_UI_BOOKLET_TRIM_HEIGHT), true);
    m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(
        kroParent, FeatureId(DM::FEAT_UI_BOOKLET_TRIM_POSITION), true);
    const SettingIdentifier koPosition(kroParent, FeatureId(DM::FEAT_UI_BOOKLET_TRIM_POSITION));
    m_pCapabilitiesIntegrator->AddDimensionRangeCapability(koPosition, Dimension(-2.0, Dimension::UNITS_MMS),
                                                           Dimension(2.0, Dimension::UNITS_MMS));
    // The position already has its support and its range of -2 to 2 mm when the default of 0 is
    // written.
    if (m_pSourceDataIntegratorInterfaces != nullptr)
      m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetDimensionFeatureFromContext(koPosition).SetValue(
          Dimension(0.0, Dimension::UNITS_MMS));
  }
}

// Prefers the current settings and turns to the defaults when the feature services are not stored
// or are of another type. The return value speaks for the length alone and rfWidth for the width,
// so a caller that needs both must test both.
bool UIBookletTwoSidedTrimCapabilitiesHandler::readMedia(Dimension& roWidth, Dimension& roLength, bool& rfWidth) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po != nullptr) {
    rfWidth = po->GetDimensionFeature(ThtWidth()).GetValue(roWidth, DM::E_UNSUPPORTED_OK);
    return po->GetDimensionFeature(ThtLength()).GetValue(roLength, DM::E_UNSUPPORTED_OK);
  }
  if (m_pSourceDataIntegratorInterfaces == nullptr) return false;
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  rfWidth = oDefaults.GetDimensionFeatureFromContext(ThtWidth()).GetValue(roWidth, DM::E_UNSUPPORTED_OK);
  return oDefaults.GetDimensionFeatureFromContext(ThtLength()).GetValue(roLength, DM::E_UNSUPPORTED_OK);
}

// Returns the length for long-edge feed and the width otherwise, which includes an unsupported
// feed-edge feature and absent feature services. Media of 210 by 297 mm gives 297000 for long-edge
// feed and 210000 in the other cases.
long long UIBookletTwoSidedTrimCapabilitiesHandler::feedEdge(const Dimension& kroWidth, const Dimension& kroLength) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  bool fLongEdge = false;
  if (po != nullptr && po->IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_TRIM_FEED_EDGE), true))
    fLongEdge = static_cast<int>(po->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_TRIM_FEED_EDGE))
                                     .GetValue()
                                     .GetValueEnum()) == DM::VAL_UI_TRIM_FEED_EDGE_LONG_EDGE_FEED;
  return fLongEdge ? kroLength.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999) : kroWidth.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
}

// Recomputes the range and takes its maximum as the new value. Without feature services that value
// goes to the default settings instead of the current ones.
void UIBookletTwoSidedTrimCapabilitiesHandler::UpdateTrimHeightCapability(DM::FeatureChangeEnum eChange) {
  if (!m_pCapabilitiesIntegrator->IsSupported(
          SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT), true, true))
    return;
  Dimension oWidth, oLength;
  bool fWidth = false;
  // Nothing has been changed up to here, so an unreadable length leaves ranges and values as they
  // were.
  if (!readMedia(oWidth, oLength, fWidth)) return;
  long long llMinimum = 0, llMaximum = 0;
  CalculateTrimHeightLimits(feedEdge(oWidth, oLength), llMinimum, llMaximum);
  // The ranges are set before the values, so the maximum written below is already the upper end of
  // the range in force.
  for (int i = 0; i < 3; ++i)
    m_pCapabilitiesIntegrator->AddDimensionRangeCapability(ThtHeights()[i], ThtMicro(llMinimum), ThtMicro(llMaximum));
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) {
    // This pointer is non-null here: without feature services, readMedia succeeds only by reading
    // the defaults through it.
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetDimensionFeature(FeatureId(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT))
        .SetValue(ThtMicro(llMaximum));
    return;
  }
  po->GetDimensionFeature(SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT))
      .SetValue(ThtMicro(llMaximum));
  if (eChange != DM::FEAT_CHANGE_FEATURE_IMPORTED && !(oWidth == m_oLastMediaWidth) &&
      po->IsFeatureSupported(ThtHeights()[0], true)) {
    DimensionFeatureRef oFinal = po->GetDimensionFeature(ThtHeights()[0]);
    const bool kfWasSpecified = oFinal.IsSpecified();
    oFinal.SetValue(ThtMicro(llMaximum));
    oFinal.SetIsSpecified(kfWasSpecified, false);
  }
  // Support is tested per height, since IsTrimHeightSupported is content with one of the three.
  for (int i = 0; i < 3; ++i)
    if (po->IsFeatureSupported(ThtHeights()[i], true)) po->GetDimensionFeature(ThtHeights()[i]).SetValue(ThtMicro(llMaximum));
}

// Heights are kept under the value of the media size option. The one stored for the current size
// goes to the private default and, where supported, to the trimmer's final height.
void UIBookletTwoSidedTrimCapabilitiesHandler::ApplySizeAdjustedTrimHeight() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  // GetFeature may yield no object, which counts as not specified.
  const OdqUniquePtr<FeatureRef> kapoFinal = po->GetFeature(ThtHeights()[0]);
  const bool kfSpecified = kapoFinal && kapoFinal->IsSpecified();
  const int kiSize =
      static_cast<int>(po->GetOptionFeature(ThtPath({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                     DM::FEAT_MEDIA_SIZE_OPTION}))
                           .GetValue()
                           .GetValueEnum());
  const bool kfAdjusted = m_pCapabilitiesIntegrator->IsSupported(
      SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT), true, true);
  // A size that already has an entry is not computed again. For an edge of 297000 the stored
  // height is 285000.
  if (kfAdjusted && kfSpecified && m_mapSizeAdjustedDefaults.find(kiSize) == m_mapSizeAdjustedDefaults.end()) {
    Dimension oWidth, oLength;
    bool fWidth = false;
    // Both dimensions must have been read, because the result is kept for later events.
    if (readMedia(oWidth, oLength, fWidth) && fWidth) {
      long long llMinimum = 0, llMaximum = 0;
      CalculateTrimHeightLimits(feedEdge(oWidth, oLength), llMinimum, llMaximum);
      m_mapSizeAdjustedDefaults[kiSize] = std::make_unique<Dimension>(ThtMicro(llMaximum));
      m_pCapabilitiesIntegrator->AddDimensionRangeCapability(ThtHeights()[0], ThtMicro(llMinimum), ThtMicro(llMaximum));
    }
  }
  const std::unique_ptr<Dimension>& krapo = m_mapSizeAdjustedDefaults[kiSize];
  // Without a stored height both features keep their values.
  if (!krapo) return;
  po->GetDimensionFeature(SettingIdentifier(DM::FEAT_PRIV_SIZE_ADJUSTED_DEFAULT_BOOKLET_TRIM_HEIGHT))
      .SetValue(*krapo);
  if (po->IsFeatureSupported(ThtHeights()[0], true)) po->GetDimensionFeature(ThtHeights()[0]).SetValue(*krapo);
}
