/*
 * Lays two groups of colour controls over each other and shows one at a time: the first when the
 * model's colour mode is basic, the second otherwise. doConstruction picks the groups from the
 * child molecules, which m_vMolecules owns, and the layout methods give both the same place.
 * Activation and the mode-change event both end in showModeChild, which reads the mode from the
 * model. Separately, the last function tells whether the black-and-white sliders are needed.
 */
#include "UIColorAdjustmentsMolecule.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "UIColumn.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {}  // namespace

UIColorAdjustmentsMolecule::UIColorAdjustmentsMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIColorAdjustmentsMolecule::doConstruction();
}

UIColorAdjustmentsMolecule::~UIColorAdjustmentsMolecule() = default;

// Children are created here only while m_vMolecules is empty, so those already present are not
// doubled.
void UIColorAdjustmentsMolecule::doConstruction() {
  // Without a container definition the children are stacked ones.
  if (m_vMolecules.empty() && UIMolecule::m_pMoleculeData != nullptr && UIMolecule::m_pMoleculeData->getContainer() == nullptr) {
    UIColumn oStack;
    for (const auto& krapChild : UIMolecule::m_pMoleculeData->getChildren()) createMolecule(*krapChild, oStack, UIMolecule::m_pDataUpdater);
  }
  m_pFirstChild = m_pSecondChild = nullptr;
  int iCount = 0;
  // Position decides the role: the first composite child is the basic group, the second its
  // counterpart. Children of other types are not counted. Swapping the two in the definition swaps
  // what each mode shows.
  for (const auto& krap : m_vMolecules) {
    auto* p = dynamic_cast<UICompositeMolecule*>(krap.get());
    if (p == nullptr) continue;
    if (iCount == 0) m_pFirstChild = p;
    if (iCount == 1) m_pSecondChild = p;
    ++iCount;
  }
  X_ASSERT((iCount == 2));
  int iHeight = 0;
  for (UICompositeMolecule* p : {m_pFirstChild, m_pSecondChild})
    if (p != nullptr) iHeight = std::max<int>(iHeight, p->getSize().cy);
  m_size = SIZE{0, iHeight};
}

void UIColorAdjustmentsMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  m_location = ptLocation;
  m_width = iWidth;
  // Both groups take the same place; a definition's container gives the
  // column-wide molecule its margin, as it would give its columns.
  POINT ptGroups = ptLocation;
  int iGroupWidth = iWidth;
  // The margin comes off both sides: an offset of 7 turns a width of 200 into 186. A width of 14
  // or less would leave nothing, so the groups then keep the full width.
  if (hasColumnLayout() && m_iLayoutOffset1 > 0 && iWidth > 2 * m_iLayoutOffset1) {
    ptGroups.x += m_iLayoutOffset1;
    iGroupWidth -= 2 * m_iLayoutOffset1;
  }
  if (m_pSecondChild != nullptr) m_pSecondChild->setLocationAndWidth(ptGroups, iGroupWidth);
  if (m_pFirstChild != nullptr) m_pFirstChild->setLocationAndWidth(ptGroups, iGroupWidth);
  // A group of the definition knows its height once laid out: the taller
  // one's is this molecule's, so the molecules below are not covered.
  for (UICompositeMolecule* p : {m_pFirstChild, m_pSecondChild})
    if (p != nullptr) m_size.cy = std::max<LONG>(m_size.cy, p->getSize().cy);
}

void UIColorAdjustmentsMolecule::setLocation(POINT ptLocation) {
  // Moved as a whole: both groups keep sharing the place, not the columns
  // their definition lists them in.
  POINT ptGroups = ptLocation;
  if (m_pFirstChild != nullptr) {
    // The groups keep their offset from this molecule's origin.
    ptGroups.x += m_pFirstChild->getLocation().x - m_location.x;
    ptGroups.y += m_pFirstChild->getLocation().y - m_location.y;
  }
  // Overwritten only after the offset has been worked out from the old value. With the molecule at
  // x 10 and its first group at 17, a move to 50 puts both groups at 57.
  m_location = ptLocation;
  if (m_pSecondChild != nullptr) m_pSecondChild->setLocation(ptGroups);
  if (m_pFirstChild != nullptr) m_pFirstChild->setLocation(ptGroups);
}

// Registers for the event and not for the mode setting, so a mode written by other code shows at
// the next event or activation. showModeChild runs after the children's own activation and has the
// last word on visibility.
void UIColorAdjustmentsMolecule::activate() {
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_CHANGE_COLOR_MODE), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  for (const auto& krap : m_vMolecules) krap->activate();
  showModeChild();
}

void UIColorAdjustmentsMolecule::deactivate() {
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_CHANGE_COLOR_MODE), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  for (const auto& krap : m_vMolecules) krap->deactivate();
}

void UIColorAdjustmentsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent != nullptr && kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_CHANGE_COLOR_MODE) {
    // Writes the new mode first, because showModeChild reads it back from the model.
    toggleColorMode();
    showModeChild();
  }
  UIMolecule::ProcessNotification(kroNotification, uiPriority);
}

// A value other than basic counts as advanced, so toggling it gives basic. Without support for the
// mode nothing is written.
void UIColorAdjustmentsMolecule::toggleColorMode() {
  if (UIMolecule::m_pFeatureServices == nullptr ||
      !UIMolecule::m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_NL_COLOR_MODE),
                                                          true))
    return;
  OptionFeatureRef oMode =
      UIMolecule::m_pFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_NL_COLOR_MODE));
  const bool kfBasic = static_cast<int>(oMode.GetValue().GetValueEnum()) == DM::VAL_PRIV_NL_COLOR_MODE_BASIC;
  oMode.SetValue(ValueId(static_cast<DM::tagValueEnum>(kfBasic ? DM::VAL_PRIV_NL_COLOR_MODE_ADVANCED
                                                               : DM::VAL_PRIV_NL_COLOR_MODE_BASIC)),
                 true, false);
}

// Without services or the mode feature kfBasic is false, and the second group is the one shown.
void UIColorAdjustmentsMolecule::showModeChild() {
  const bool kfBasic =
      UIMolecule::m_pFeatureServices != nullptr &&
      UIMolecule::m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_NL_COLOR_MODE),
                                                         true) &&
      static_cast<int>(UIMolecule::m_pFeatureServices
                           ->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_NL_COLOR_MODE))
                           .GetValue()
                           .GetValueEnum()) == DM::VAL_PRIV_NL_COLOR_MODE_BASIC;
  if (m_pFirstChild != nullptr) m_pFirstChild->setShow(kfBasic);
  if (m_pSecondChild != nullptr) m_pSecondChild->setShow(!kfBasic);
}

// Gives 1 when the device is not reported as colour and supports lightness or darkness. An
// unsupported colour capability does not count as colour, so the sliders can still be wanted then.
int UIBWSlidersMolecule::needsToExist() {
  if (UIMolecule::m_pFeatureServices == nullptr) return 0;
  const SettingIdentifier koCapability = SettingIdentifier(DM::FEAT_COLORCAPABILITY);
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koCapability, true) &&
      static_cast<int>(UIMolecule::m_pFeatureServices->GetOptionFeature(koCapability).GetValue().GetValueEnum()) == DataModelIds::VAL_COLORCAPABILITY_COLORCAP_COLOR)
    return 0;
  return UIMolecule::m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_ADJUST_LIGHTNESS),
                                                            true) ||
                 UIMolecule::m_pFeatureServices->IsFeatureSupported(
                     SettingIdentifier(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), true)
             ? 1
             : 0;
}
