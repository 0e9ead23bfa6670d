/*
 * Shows an option feature in a permanently open list box, on top of the option handling of
 * UIComboListBaseMolecule. Construction scans the control definitions for the list, its feature
 * and the heights that fix the molecule's size. When createControl runs later, it builds the
 * window from that same definition and has addOptions fill it. Selection messages then arrive at
 * handleControlCommand, which either writes the chosen value to the model or, for a disabled
 * entry, calls setCurrentSelection instead.
 */
#include "UIListBoxMolecule.h"

#include <algorithm>

#include "UIImageControlData.h"
#include "UIMoleculePicture.h"

#include <algorithm>

#include "InfoButton.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"

namespace {
// Static because getOptionDataList returns a reference, which must outlive the call even when no
// list definition was found.
const UIOptionDataList& EmptyListOptions() {
  static const UIOptionDataList s_v;
  return s_v;
}
}  // namespace

UIListBoxMolecule::UIListBoxMolecule(const _UIMoleculeInitStruct& krInit) : UIComboListBaseMolecule(krInit) {
  UIListBoxMolecule::doConstruction();
}

UIListBoxMolecule::~UIListBoxMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  // m_pListControl is a second pointer to the same control, set in createControl. It is cleared,
  // not deleted, so the control is freed once and the base destructor, which runs next, finds no
  // dangling pointer.
  delete m_pListBoxControl;
  m_pListControl = nullptr;
}

void UIListBoxMolecule::doConstruction() {
  m_bHasLabel = false;
  m_bHasOptionButton = false;
  // 75 is the height used when no list control is defined; createControl falls back to the same
  // number.
  int iListHeight = 75, iImageHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) m_bHasLabel = true;
    if (krap->getKind() == 18) {
      m_bHasImage = true;
      if (const UIImageControlData* kp = UIMoleculePicture::imageData(krap.get())) iImageHeight = kp->kind().iHeight;
    }
    if (krap->getKind() == 15) m_bHasOptionButton = true;
    if (krap->getKind() != 2) continue;
    m_pListControlData = static_cast<const UIListControlData*>(krap.get());
    iListHeight = m_pListControlData->kind().iHeight;
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    createOptionFeatureHelper();
  }
  // The picture stands beside the list, so the taller one counts, and a label adds 9 on top. A
  // list of 40 with a picture of 60 and a label gives 60 + 9 = 69.
  m_size = SIZE{0, std::max(iListHeight, iImageHeight) + (m_bHasLabel ? 9 : 0)};
}

void UIListBoxMolecule::createControl(HWND hwndParent, HFONT hFont, const UIControlData&, int iControlId) {
  // The 9 must match the label height added in doConstruction, or the list would run past the
  // reserved size.
  const POINT kpt{m_location.x, m_location.y + (m_bHasLabel ? 9 : 0)};
  const SIZE ksize{m_width, m_pListControlData != nullptr ? m_pListControlData->kind().iHeight : 75};
  m_pListBoxControl = new UIListBoxControl(hwndParent, iControlId, *m_pServices, hFont, kpt, ksize, false, 0, true);
  m_pListControl = m_pListBoxControl;
  addOptions();
}

bool UIListBoxMolecule::handleControlCommand(const _UIWindowsMessage& krMessage, int iControlId, int iCode) {
  if (m_pListBoxControl == nullptr || iControlId != m_pListBoxControl->getId()) return false;
  // Other notifications from this list are consumed without any action.
  if (iCode != LBN_SELCHANGE) return true;
  const int kiIndex = m_pListBoxControl->getCurrentSelection(false);
  const auto* kp = static_cast<_UIOptionDataStruct*>(m_pListBoxControl->getOptionData(kiIndex));
  const int kiValue = kp != nullptr ? kp->valueEnum : static_cast<int>(DataModelIds::VAL_UNSPECIFIED);
  // The list box lets the user select a disabled entry, so it is caught here and its value never
  // reaches the model.
  if (m_pListBoxControl->isOptionDisabled(kiIndex))
    setCurrentSelection();
  else
    setSelectionInDataModel(krMessage.hwnd, kiValue, true);
  return true;
}

void UIListBoxMolecule::setSelectedIndex(int iIndex) {
  if (m_pListBoxControl != nullptr && iIndex >= 0 && iIndex < m_pListBoxControl->getCount())
    m_pListBoxControl->setCurrentSelection(iIndex);
}

int UIListBoxMolecule::getSelectionChangeCode() { return LBN_SELCHANGE; }

int UIListBoxMolecule::getSelectedControlId(HWND) {
  return m_pListBoxControl != nullptr ? m_pListBoxControl->getId() : -1;
}

const UIOptionDataList& UIListBoxMolecule::getOptionDataList() {
  return m_pListControlData != nullptr ? m_pListControlData->getOptionData() : EmptyListOptions();
}

const UIOptionData* UIListBoxMolecule::findOptionData(int iValueEnum) {
  for (const UIOptionData* kp : getOptionDataList())
    if (kp->getValueEnum() == iValueEnum) return kp;
  return nullptr;
}

bool UIListBoxMolecule::includesUnlistedOptions() {
  return m_pListControlData != nullptr && m_pListControlData->kind().bIncludeUnlisted != 0;
}
