/*
 * Turns a length between the model's thousandths of a millimetre and the whole number shown in the
 * spin's edit and up-down. The constructor picks the units and learns whether the feature is a
 * dimension or an integer; activate then registers for both features and fills the controls
 * through updateFromDataModel, which runs updateUnits before converting. Typed or spun numbers go
 * the other way, from updateDataModel or commitData through writeLength. m_minimum and m_maximum
 * stay in thousandths, and m_displayUnits is the unit in which numbers are shown and read back, so
 * it must be current before any conversion.
 */
#include "UIDimensionSpinMolecule.h"

#include <cmath>

#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "RangeOfDimensionCapability.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "UICheckBoxControl.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UISpinControl.h"
#include "UITextControl.h"
#include "UiRangeControls.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kDimFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
// The maximum marker lies below the minimum one, so the pair cannot be a real range. Both must
// equal the initial values of m_maximum and m_minimum in the header, or getRange would hand out
// the markers instead of loading the range.
constexpr int kDimMaximumMarker = -111111, kDimMinimumMarker = 11111;
// The mask covers the three decimals flags that the functions below return, 8 + 16 + 32 = 0x38. A
// new flag value must be added here too, or updateUnits would leave it set after a change of unit.
constexpr DWORD kDimDecimalsMask = 0x38;

// A unit that is not listed gives 0, which leaves the edit with no decimals flag.
int InchEditFlags(int iUnits) { return iUnits == 1 || iUnits == 10 ? 8 : iUnits == 2 ? 16 : 0; }
int MetricEditFlags(int iUnits) {
  return iUnits == 6 || iUnits == 10 ? 8 : iUnits == 7 ? 16 : iUnits == 8 ? 32 : 0;
}

}  // namespace

UIDimensionSpinMolecule::UIDimensionSpinMolecule(const _UIMoleculeInitStruct& krInit)
    : UISpinMolecule(krInit), m_unitsFeatureId(DM::FEAT_ANY) {
  // Control data of another type leaves the units at their header defaults and both edit flags at
  // 0. The base constructor has run by now, so its control data, context and feature services can
  // be used.
  if (const auto* pSpin = dynamic_cast<const UIDimensionSpinControlData*>(m_pSpinControlData)) {
    m_unitsFeatureId = makeSettingIdentifierFromReference(getContext(), pSpin->getUnitsFeature());
    m_inchUnits = pSpin->getInchUnits();
    m_inchEditFlags = InchEditFlags(m_inchUnits);
    m_metricUnits = pSpin->getMetricUnits();
    m_metricEditFlags = MetricEditFlags(m_metricUnits);
  }
  // Without a supported units feature m_displayUnits keeps its header default. E_UNSUPPORTED_OK is
  // passed for the read, and whatever is not millimetres counts as inch.
  if (m_unitsFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(m_unitsFeatureId, true)) {
    ValueId oUnits;
    m_pFeatureServices->GetOptionFeature(m_unitsFeatureId).GetValue(oUnits, DM::E_UNSUPPORTED_OK);
    m_displayUnits = oUnits.GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS ? m_metricUnits : m_inchUnits;
  }
  // The default is a dimension feature, so a kind other than integer, also one that could not be
  // read, is treated as a dimension from here on.
  if (UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).iKind == FEATURE_REF_INTEGER_FEATURE)
    m_fDimensionFeature = 0;
}

UIDimensionSpinMolecule::~UIDimensionSpinMolecule() = default;

int UIDimensionSpinMolecule::toUnits(double dThousandths, int iUnits) {
  const Dimension koLength(dThousandths, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  return koLength.GetValue(static_cast<Dimension::UnitsEnum>(iUnits)).GetIntValue(0.499999);
}

// The result is not rounded, so that a dimension feature gets the exact length; writeLength rounds
// it for an integer feature.
double UIDimensionSpinMolecule::toThousandths(int iValue, int iUnits) {
  const Dimension koLength(static_cast<double>(iValue), static_cast<Dimension::UnitsEnum>(iUnits));
  return koLength.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetDoubleValue();
}

void UIDimensionSpinMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIDimensionSpinMolecule dump");
  UISpinMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Units = %d", m_displayUnits);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Units Feature = %d",
              static_cast<int>(m_unitsFeatureId.GetLeafFeatureEnum()));
}

// Tries the sources in order: the capability of the dimension feature or the range of the integer
// feature, then the two parameters of the control data. The parameters are taken as thousandths of
// a millimetre as well, since updateUnits converts them like the others. With no source at hand
// the members keep what they held.
void UIDimensionSpinMolecule::initializeRange() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) {
    X_ASSERT((m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY));
    return;
  }
  if (m_pFeatureServices != nullptr && m_fDimensionFeature != 0) {
    OdqUniquePtr<RangeOfDimensionCapability> apo =
        m_pFeatureServices->GetDimensionFeature(m_featureId).GetRangeOfDimensionCapabilities();
    // A dimension feature without a range capability drops out of this block to the control data
    // below; the integer range is not tried for it.
    if (apo) {
      Dimension oLow, oHigh;
      apo->GetRangeValues(oLow, oHigh);
      m_minimum = oLow.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
      m_maximum = oHigh.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
      return;
    }
  } else if (UIEntryMoleculeSupport::integerRange(m_pFeatureServices, m_featureId, m_minimum, m_maximum)) {
    return;
  }
  if (m_pSpinControlData != nullptr) {
    m_minimum = m_pSpinControlData->getSpinParameter1();
    m_maximum = m_pSpinControlData->getSpinParameter2();
  }
}

// Loads the range on first use and returns it in thousandths of a millimetre, not in the unit
// shown. The maximum comes first in the parameters.
void UIDimensionSpinMolecule::getRange(int& riMaximum, int& riMinimum) {
  if (m_maximum == kDimMaximumMarker && m_minimum == kDimMinimumMarker) initializeRange();
  riMaximum = m_maximum;
  riMinimum = m_minimum;
}

void UIDimensionSpinMolecule::updateUnits() {
  if (m_unitsFeatureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  // The limits are read afresh on each call, but the controls get them below only when the unit
  // changed or m_fRangeApplied was cleared.
  initializeRange();
  ValueId oUnits;
  m_pFeatureServices->GetOptionFeature(m_unitsFeatureId).GetValue(oUnits, DM::E_UNSUPPORTED_OK);
  const bool kfMetric = oUnits.GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  const int kiUnits = kfMetric ? m_metricUnits : m_inchUnits;
  const int kiFlags = kfMetric ? m_metricEditFlags : m_inchEditFlags;
  if (!m_fRangeApplied || m_displayUnits != kiUnits) {
    m_displayUnits = kiUnits;
    // The limits are rounded in the new unit, so m_displayUnits is set first. A maximum of 25400,
    // for example, is 25.4 mm and is sent as the count of units that make up one inch.
    const int kiLow = toUnits(m_minimum, m_displayUnits), kiHigh = toUnits(m_maximum, m_displayUnits);
    if (m_pSpinControl) SendMessageW(m_pSpinControl->getHwnd(), UDM_SETRANGE32, static_cast<WPARAM>(kiLow), kiHigh);
    if (m_pEditControl) {
      // The old decimals flag is cleared before the new one is set, and the other options stay.
      // Going from 8 to 32, for example, (8 & ~0x38) | 32 leaves 32 and not 40.
      m_pEditControl->setOptions((m_pEditControl->getOptions() & ~kDimDecimalsMask) | static_cast<DWORD>(kiFlags));
      m_pEditControl->setRange(kiLow, kiHigh);
    }
  }
  if (m_pUnitsLabel && m_pUnitsLabelControlData != nullptr && m_pUnitsLabelControlData->kind().iStringRequest != 0)
    UIEntryMoleculeSupport::setWindowText(
        m_pUnitsLabel->getHwnd(),
        UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), m_pUnitsLabelControlData->kind().text,
                                               m_pUnitsLabelControlData->kind().iStringRequest,
                                               m_featureId.GetLeafFeatureEnum()));
  m_fRangeApplied = true;
}

void UIDimensionSpinMolecule::updateFromDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  updateState();
  // This must come before toUnits below, because it may change m_displayUnits.
  updateUnits();
  double dThousandths = 0;
  bool fHasValue = false;
  if (m_fDimensionFeature != 0) {
    Dimension oLength;
    fHasValue = m_pFeatureServices->GetDimensionFeature(m_featureId).GetValue(oLength, DM::E_UNSUPPORTED_OK);
    dThousandths = oLength.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetDoubleValue();
  } else {
    int i = 0;
    fHasValue = m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(i, DM::E_UNSUPPORTED_OK);
    // An integer feature already holds thousandths of a millimetre, so it needs no conversion
    // here.
    dThousandths = i;
  }
  const int kiValue = toUnits(dThousandths, m_displayUnits);
  setUpDownPosition(kiValue);
  if (m_pEditControl) m_pEditControl->setEditInt(kiValue, false);
  // The box is inverted: checked means that the feature has no value.
  if (m_pCheckBox) SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, fHasValue ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Converts from the unit on display, so iValue must have been read while m_displayUnits was in
// force. An integer feature is written only while isSpecified holds, and is rounded to the nearest
// thousandth: 1234.5 becomes 1235.
void UIDimensionSpinMolecule::writeLength(int iValue) {
  if (m_pDataUpdater == nullptr || m_pFeatureServices == nullptr) return;
  const double kdThousandths = toThousandths(iValue, m_displayUnits);
  if (m_fDimensionFeature != 0) {
    m_pDataUpdater->updateDimensionValue(m_featureId, Dimension(kdThousandths, Dimension::UNITS_THOUSANDTHS_OF_MMS));
  } else if (isSpecified()) {
    m_pDataUpdater->updateIntegerValue(m_featureId, static_cast<int>(std::lround(kdThousandths)));
  }
}

void UIDimensionSpinMolecule::updateDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  int iValue = upDownPosition();
  // While typing commits at once, the number is taken from the edit's text instead of the up-down
  // position.
  if (m_fCommitWhileTyping && m_pEditControl) {
    int iError = 0;
    iValue = m_pEditControl->getNumericValue(false, iError);
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), iValue);
  writeLength(iValue);
  // Giving a number also ends the "no value" state, so the box is cleared.
  if (m_pCheckBox) SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
}

void UIDimensionSpinMolecule::commitData() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || !isSpecified()) return;
  const int kiValue = validateEditValue();
  // The up-down is brought to the validated number, so that the next step starts from what is
  // stored.
  if (kiValue != upDownPosition()) setUpDownPosition(kiValue);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), kiValue);
  writeLength(kiValue);
  if (m_pCheckBox && m_pFeatureServices != nullptr) {
    // The box is applied after the write, so a checked box leaves the feature unspecified although
    // a length was just written.
    const bool kfSpecified = SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) != BST_CHECKED;
    if (m_fDimensionFeature != 0)
      m_pFeatureServices->GetDimensionFeature(m_featureId).SetIsSpecified(kfSpecified, false);
    else
      m_pFeatureServices->GetIntegerFeature(m_featureId).SetIsSpecified(kfSpecified, false);
  }
}

// Registers before the first read, so that a later change is notified. A units feature handed over
// by an owner must be set before this call.
void UIDimensionSpinMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  if (m_unitsFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_unitsFeatureId,
                                         kDimFeaturePriority);
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) {
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kDimFeaturePriority);
    updateFromDataModel();
  }
}

// Mirrors activate with the same identifiers and priority. Both feature identifiers must stay
// unchanged between the two calls, or the registration would not be matched.
void UIDimensionSpinMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  if (m_unitsFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_unitsFeatureId,
                                           kDimFeaturePriority);
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                           kDimFeaturePriority);
}

void UIDimensionSpinMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
  roFeatures.InsertSetting(m_unitsFeatureId);
}

void UIDimensionSpinMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pBundle == nullptr) return;
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // GetNext has already advanced the iterator, so skipping a notification of another type cannot
    // loop forever.
    if (pChange == nullptr) continue;
    const DM::SettingsEnum keInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      if (m_unitsFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY) updateUnits();
      // With the flag cleared, the updateUnits inside updateFromDataModel sends the range again
      // even if the unit stayed the same, which is how changed limits reach the controls.
      m_fRangeApplied = false;
      updateFromDataModel();
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               pChange->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateFromDataModel();
    }
  }
}
