/*
 * Shows a static text whose content is fixed by its definition or taken from a string feature.
 * Construction reads the definition and binds the feature, the base's initialize calls
 * createTextControl, and the base's activate and notifications call updateText and updateState.
 * Both updates do nothing until the control exists.
 */
#include "UITextMolecule.h"

#include "DataModelFeatureServices.h"
#include "CapabilitiesNode.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "OrdanDebugMsg.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiDialogs.h"

UITextMolecule::UITextMolecule(const _UIMoleculeInitStruct& krInit) : UITextBaseMolecule(krInit) {
  UITextMolecule::doConstruction();
}

// m_pTextControl in the base points to this same object and is not deleted there, so this is the
// single delete.
UITextMolecule::~UITextMolecule() { delete m_pText; }

void UITextMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITextMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pText != nullptr) m_pText->dump();
}

void UITextMolecule::doConstruction() {
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 12) continue;
    const auto& krText = static_cast<const UITextControlData&>(*krap);
    // The width stays 0 here; the control is created with m_width, which layout supplies, and only
    // the height comes from the definition.
    m_size = SIZE{0, krText.kind().iHeight};
    m_featureId = makeSettingIdentifierFromReference(getContext(), krText.getFeature());
    m_pTextControlData = &krText;
  }
  // A text of a feature the model hides is hidden from the start: a page of
  // such texts only is no page to show.
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (apoCaps && apoCaps->GetInterpretedState().IsHidden()) setShow(false);
}

void UITextMolecule::createTextControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont, const UIControlData& krDefinition,
                                       int iControlId, UIToolTips*) {
  // The cast relies on the definition being of kind 12; the base does not check that for this
  // class.
  const auto& krText = static_cast<const UITextControlData&>(krDefinition);
  m_pTextControlData = &krText;
  m_pText = new UITextControl(hwndParent, iControlId, *m_pServices, hFont, hBoldFont, m_location,
                              SIZE{m_width, m_size.cy}, true, krText.kind().iStyle);
  m_pText->boldText(krText.kind().bBold != 0);
  // The text is set through the control's id, so the control has to exist first.
  SetDlgItemTextW(hwndParent, iControlId, definitionText(krText.kind().text, krText.kind().iStringRequest));
  // From here on the base's move, show and dump reach the control.
  m_pTextControl = m_pText;
}

void UITextMolecule::updateText() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pTextControlData == nullptr ||
      m_pText == nullptr || m_pFeatureServices == nullptr)
    return;
  // A fixed text or a string request takes precedence. Only an empty text with request 0 lets the
  // feature's value through.
  if (!UIDecodeTextField(m_pTextControlData->kind().text).IsEmpty() || m_pTextControlData->kind().iStringRequest != 0)
    return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  // The type is checked before GetStringFeature, so a text bound to another type of feature keeps
  // what it has.
  if (!apoFeature || apoFeature->GetFeatureRefType() != FEATURE_REF_STRING_FEATURE) return;
  CXString csValue;
  m_pFeatureServices->GetStringFeature(m_featureId).GetValue(csValue, DataModelIds::E_UNSUPPORTED_OK);
  m_pTextControl->setText(csValue);
}

void UITextMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pText == nullptr || m_pFeatureServices == nullptr)
    return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return;
  const InterpretedState& oState = apoCaps->GetInterpretedState();
  bool fEnabled = !oState.IsDisabled();
  // Bit 0 of bFlags exempts the text from read-only greying: for a read-only feature, bFlags 0
  // disables it and bFlags 1 leaves it enabled. A disabled state wins in both cases.
  if (m_pTextControlData != nullptr && (m_pTextControlData->kind().bFlags & 1) == 0) fEnabled = fEnabled && !m_bReadOnly;
  m_pText->setEnable(fEnabled);
  setShow(!oState.IsHidden());
}
