#include "UIHyperlinkTextMolecule.h"

#include "DataModelFeatureServices.h"
#include "CapabilitiesNode.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "OrdanDebugMsg.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIHyperlinkTextControl.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "UiDialogs.h"

namespace {
constexpr UINT kMsgHyperlinkSpace = 0x8012;  // WM_APP + 18: the space key released over the link
constexpr WORD kStnClicked = 0;
constexpr WORD kStnDblClk = 1;
constexpr UINT kLinkTargetTextId = 4316;
}  // namespace

UIHyperlinkTextMolecule::UIHyperlinkTextMolecule(const _UIMoleculeInitStruct& krInit) : UITextBaseMolecule(krInit) {
  UIHyperlinkTextMolecule::doConstruction();
}

UIHyperlinkTextMolecule::~UIHyperlinkTextMolecule() { delete m_pHyperlink; }

bool UIHyperlinkTextMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (m_pHyperlink != nullptr) {
    const int iId = m_pHyperlink->getId();
    const bool fClick = krMessage.message == WM_COMMAND && LOWORD(krMessage.wParam) == iId &&
                        (HIWORD(krMessage.wParam) == kStnClicked || HIWORD(krMessage.wParam) == kStnDblClk);
    const bool fSpace = krMessage.message == kMsgHyperlinkSpace && LOWORD(krMessage.wParam) == iId;
    if ((fClick || fSpace) && m_pEventProcessor != nullptr) m_pEventProcessor->launchBrowser(m_linkTarget, krMessage.hwnd);
  }
  return handleControlMessage(krMessage, m_pHyperlink);
}

void UIHyperlinkTextMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIHyperlinkTextMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pHyperlink != nullptr) m_pHyperlink->dump();
}

void UIHyperlinkTextMolecule::doConstruction() {
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 13) continue;
    const auto& krLink = static_cast<const UIHyperlinkTextControlData&>(*krap);
    m_size = SIZE{0, krLink.kind().iHeight};
    m_featureId = makeSettingIdentifierFromReference(getContext(), krLink.getFeature());
    m_pHyperlinkControlData = &krLink;
  }
}

void UIHyperlinkTextMolecule::createTextControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont,
                                                const UIControlData& krDefinition, int iControlId,
                                                UIToolTips* pToolTips) {
  const auto& krLink = static_cast<const UIHyperlinkTextControlData&>(krDefinition);
  m_pHyperlinkControlData = &krLink;
  m_hParent = hwndParent;
  m_pHyperlink = new UIHyperlinkTextControl(hwndParent, iControlId, *m_pServices, hFont, hBoldFont, m_location,
                                            SIZE{m_width, m_size.cy}, krLink.kind().iStyle);
  m_pHyperlink->boldText(krLink.kind().bBold != 0);
  SetDlgItemTextW(hwndParent, iControlId, definitionText(krLink.kind().text, krLink.kind().iStringRequest));
  m_pHyperlink->setLinkKind(krLink.kind().iLinkKind);
  m_pTextControl = m_pHyperlink;
  m_linkFromFeature = krLink.kind().iLinkSource;
  if (m_linkFromFeature != 0) {
    if (m_pFeatureServices != nullptr && m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY)
      m_pFeatureServices->GetStringFeature(m_featureId).GetValue(m_linkTarget, DataModelIds::E_UNSUPPORTED_OK);
  } else {
    m_linkTarget = TextResourceLoader::LoadStringW(kLinkTargetTextId);
  }
  if (pToolTips != nullptr) pToolTips->AddToolAndTipMessage(m_pHyperlink->getHwnd(), m_linkTarget);
}

void UIHyperlinkTextMolecule::updateText() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pHyperlinkControlData == nullptr ||
      m_pHyperlink == nullptr || m_pFeatureServices == nullptr)
    return;
  if (!UIDecodeTextField(m_pHyperlinkControlData->kind().text).IsEmpty() ||
      m_pHyperlinkControlData->kind().iStringRequest != 0)
    return;
  CXString csValue;
  m_pFeatureServices->GetStringFeature(m_featureId).GetValue(csValue, DataModelIds::E_UNSUPPORTED_OK);
  m_pTextControl->setText(csValue);
}

void UIHyperlinkTextMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pHyperlink == nullptr ||
      m_pFeatureServices == nullptr)
    return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return;
  const InterpretedState& oState = apoCaps->GetInterpretedState();
  m_pHyperlink->setEnable(!oState.IsDisabled() && !m_linkTarget.IsEmpty());
  setShow(!oState.IsHidden());
}
