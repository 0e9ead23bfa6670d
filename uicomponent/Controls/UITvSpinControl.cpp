/*
 * Shows an integer setting as an up-down item and writes back what the user picks. The base class
 * holds the whole flow of initialisation, activation, notification and selection change, and
 * reaches the setting's value and range through virtual methods. The points variant overrides just
 * those, so that the item counts in points while the updater receives thousandths of a millimetre.
 * Range, shown value and written value must therefore agree on the unit of the selection.
 */
#include "UITvSpinControl.h"

#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "Number.h"
#include "OrdanDebugMsg.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "UIDescriptors.h"

namespace {

// Used both when reading and when writing points, so that the two directions round alike.
constexpr double kdTvSpinRounding = 0.499999;

}  // namespace

UITvSpinControl::UITvSpinControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                 IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator) {}

UITvSpinControl::~UITvSpinControl() = default;

// Starts from the definition's bounds, or 0 and 0 without a record, and replaces them only when
// the capabilities list at least one value. The maximum is the first parameter, which is easy to
// swap by mistake.
void UITvSpinControl::getRange(int& riMaximum, int& riMinimum) {
  const auto* kpSpin = static_cast<const UITvSpinRecord*>(m_krData.getKindRecord());
  riMinimum = kpSpin != nullptr ? kpSpin->iMinimum : 0;
  riMaximum = kpSpin != nullptr ? kpSpin->iMaximum : 0;
  if (isWildcard() || m_pFeatureServices == nullptr) return;
  const OdqUniquePtr<RangeCapability> kapoRanges = m_pFeatureServices->GetIntegerFeature(m_oSetting).GetRangeCapabilities();
  if (!kapoRanges || kapoRanges->GetNumberOfValues() == 0) return;
  const RangeOfInteger koRange = kapoRanges->GetLargestAndSmallestRangeValues();
  riMinimum = koRange.GetLowerBound();
  riMaximum = koRange.GetUpperBound();
}

// A wildcard or absent feature services give 0, whether or not 0 lies within the range.
int UITvSpinControl::modelValue() {
  int iValue = 0;
  if (!isWildcard() && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetIntegerFeature(m_oSetting).GetValue(iValue, DataModelIds::E_UNSUPPORTED_OK);
  return iValue;
}

void UITvSpinControl::writeValue(int iShown) {
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateIntegerValue(m_oSetting, iShown);
}

void UITvSpinControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  int iMaximum = 0, iMinimum = 0;
  getRange(iMaximum, iMinimum);
  // An up-down item takes exactly two parameters. The second carries the bounds, the minimum in
  // IconID and the maximum in lParam.
  m_apoParams = std::make_unique<OPTPARAM[]>(2);
  m_apoParams[0] = OPTPARAM{};
  m_apoParams[0].cbSize = sizeof(OPTPARAM);
  m_apoParams[1] = OPTPARAM{};
  m_apoParams[1].cbSize = sizeof(OPTPARAM);
  // The step through LONG_PTR keeps the sign, so a minimum of -5 is still -5 when the field is
  // read as a signed number.
  m_apoParams[1].IconID = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(iMinimum));
  m_apoParams[1].lParam = iMaximum;
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_UDARROW, 2, m_apoParams.get());
  m_csName = definitionName();
  fillOptItem(pItem, m_csName, m_apoType.get());
  pItem->Sel = modelValue();
}

// Marks the item changed only when the value differs, so a notification that repeats the shown
// value causes no redraw.
LONG UITvSpinControl::readSelection() {
  if (m_pOptItem == nullptr) return 0;
  const int kiValue = modelValue();
  if (m_pOptItem->Sel == kiValue) return 0;
  m_pOptItem->Sel = kiValue;
  m_pOptItem->Flags |= OPTIF_CHANGED;
  return 1;
}

LONG UITvSpinControl::activate() {
  if (isWildcard()) return 0;
  // The name is virtual, so the points item registers under its own; deactivate has to pass the
  // same one.
  registerSetting(className());
  // Kept in a variable so that the selection is read before the item state is updated, and the
  // larger of the two results is returned.
  const LONG klSelection = readSelection();
  return std::max(klSelection, updateItemState());
}

LONG UITvSpinControl::deactivate() {
  unregisterSetting(className());
  return 0;
}

LONG UITvSpinControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND) {
  if (isWildcard() || !isOwnItem(pCurrentItem) || m_pOptItem == nullptr) return 0;
  // Sel is the value itself here, not an index as in a drop-down, so it needs no lookup.
  writeValue(static_cast<int>(m_pOptItem->Sel));
  return 0;
}

// Acted on one by one, as met.
void UITvSpinControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  UITvChanges oChanges;
  if (!readBundle(kroNotification, oChanges, false)) return;
  if (oChanges.fValue) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
    readSelection();
  }
  if (oChanges.fState) updateItemState();
}

void UITvSpinControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvSpinControl dump"); }

UITvPointsSpinControl::~UITvPointsSpinControl() = default;

// The bounds have to be in the unit of the selection, which is points, so the definition's numbers
// are taken without asking the capabilities.
void UITvPointsSpinControl::getRange(int& riMaximum, int& riMinimum) {
  const auto* kpSpin = static_cast<const UITvSpinRecord*>(m_krData.getKindRecord());
  riMinimum = kpSpin != nullptr ? kpSpin->iMinimum : 0;
  riMaximum = kpSpin != nullptr ? kpSpin->iMaximum : 0;
}

int UITvPointsSpinControl::modelValue() {
  if (isWildcard() || m_pFeatureServices == nullptr) return 0;
  // The Dimension carries its unit along, so the conversion to points is left to it.
  Dimension oValue;
  m_pFeatureServices->GetIntegerFeature(m_oSetting).GetDimensionValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  return oValue.GetValue(Dimension::UNITS_POINTS).GetIntValue(kdTvSpinRounding);
}

void UITvPointsSpinControl::writeValue(int iShown) {
  // For 12 points the result is 12 × 25400 / 72 = 4233.33 thousandths of a millimetre, which
  // GetIntValue then turns into a whole number for the updater.
  const Dimension koPoints(static_cast<double>(iShown), Dimension::UNITS_POINTS);
  if (m_pDataUpdater != nullptr)
    m_pDataUpdater->updateIntegerValue(m_oSetting,
                                       koPoints.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(kdTvSpinRounding));
}

void UITvPointsSpinControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvPointsSpinControl dump");
}
