/*
 * Builds one push button from its definition record and answers the base class's questions about
 * what a click should do. Construction finds the record, seeds the control ids and works out the
 * size; the platform button comes later, when createButtonControl is called with a parent window.
 * The parameter queries read the same record and fall back to neutral values when there is none.
 * The button is owned here, while the base class sees it through m_pButtonControl.
 */
#include "UIButtonMolecule.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIDescriptors.h"

UIButtonMolecule::UIButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIButtonBaseMolecule(krInit) {
  UIButtonMolecule::doConstruction();
}

// m_pButtonControl points to the same object as m_pButton, so it is cleared too; the base
// destructor, which runs afterwards, then meets null instead of a freed button.
UIButtonMolecule::~UIButtonMolecule() {
  delete m_pButton;
  m_pButton = nullptr;
  m_pButtonControl = nullptr;
}

void UIButtonMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIButtonMolecule dump");
  if (m_pButtonControlData != nullptr) {
    const UIButtonRecord& kr = m_pButtonControlData->kind();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =         %s", static_cast<LPCWSTR>(UIDecodeTextField(kr.name)));
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Action =       %d", static_cast<int>(kr.iAction));
    if (kr.iAction == 27 || kr.iAction == 29)
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Param =        %d", static_cast<int>(kr.parameter));
  }
  UIButtonBaseMolecule::dump();
}

bool UIButtonMolecule::isAlternativeLayout() {
  return readBooleanFeature(m_pFeatureServices, DataModelIds::FEAT_PRIV_UI_AL_SAVE_THESE_SETTINGS,
                            false);
}

void UIButtonMolecule::doConstruction() {
  int iLabelHeight = 8;
  m_pButtonControlData = static_cast<const UIButtonControlData*>(readButtonDefinition(14, iLabelHeight));
  if (m_pButtonControlData == nullptr) {
    X_ASSERT(m_pButtonControlData, u"A push-button molecule without its button");
    return;
  }
  const UIButtonRecord& kr = m_pButtonControlData->kind();
  setControlIdSeeds(kr.iAction, kr.parameter, false);
  // With a label height of 8 the molecule is 22 high, and without a label 13; the alternative
  // layout takes off 5, giving 17 and 8.
  m_size = SIZE{kr.iWidth, m_hasLabel != 0 ? iLabelHeight + 14 : 13};
  if (isAlternativeLayout()) m_size.cy -= 5;
}

void UIButtonMolecule::createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iId) {
  const UIButtonRecord& kr = static_cast<const UIButtonControlData&>(krDefinition).kind();
  POINT pt = m_location;
  // Placement 0 puts the label above, so the button moves down 9 to clear it.
  if (m_hasLabel != 0 && m_labelPlacement == 0) pt.y += 9;
  SIZE size{kr.iWidth == -1 ? m_width : kr.iWidth, 13};
  if (isAlternativeLayout()) {
    // Rows are 7 apart: row 2 starts 14 below the molecule's own location.
    pt.y += 7 * kr.iRow;
    size.cy = 18;
  }
  m_pButton = new UIButtonControl(hwndParent, iId, *m_pServices, hFont, pt, size, false, isDefaultButton());
  m_pButton->setButtonDisplayName(UIDecodeTextField(kr.name));
  m_pButtonControl = m_pButton;
}

// The record has one parameter field, read as a number here, as text in getParamString and as an
// event id in getEventId; the action decides which reading makes sense.
int UIButtonMolecule::getParam() {
  return m_pButtonControlData != nullptr ? static_cast<int>(m_pButtonControlData->kind().parameter) : 0;
}

CXString UIButtonMolecule::getParamString() {
  return m_pButtonControlData != nullptr ? UIDecodeTextField(m_pButtonControlData->kind().parameter) : CXString();
}

ButtonAction UIButtonMolecule::getAction() {
  return static_cast<ButtonAction>(m_pButtonControlData != nullptr ? m_pButtonControlData->kind().iAction : 0);
}

SettingIdentifier UIButtonMolecule::getParamFeatureId() {
  if (m_pButtonControlData == nullptr) return SettingIdentifier(DataModelIds::FEAT_ANY);
  return m_pButtonControlData->getSettingIdentifier(getContext());
}

DataModelIds::EventEnum UIButtonMolecule::getEventId() { return static_cast<DataModelIds::EventEnum>(getParam()); }

bool UIButtonMolecule::isDefaultButton() { return false; }
