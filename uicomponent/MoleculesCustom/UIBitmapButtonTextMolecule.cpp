#include "UIBitmapButtonTextMolecule.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "OptionFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonTextControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace bitmapbuttontext {

namespace DM = DataModelIds;

constexpr DM::EventEnum kSaveAsApplicationSettings = static_cast<DM::EventEnum>(21021);
constexpr int kSavedText = 4888, kSavedCaption = 4879;

bool Boolean(DataModelFeatureServices* p, int iFeature) {
  const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature));
  bool f = false;
  return p != nullptr && p->IsFeatureSupported(ko, true) && p->GetBooleanFeature(ko).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
}

// A feature-valued parameter's leaf.
bool FeatureParameter(int iAction) {
  switch (iAction) {
    case 16: case 17: case 21: case 23: case 24: case 40: case 41: case 43: case 44:
      return true;
    default:
      return false;
  }
}

}  // namespace bitmapbuttontext

UIBitmapButtonTextMolecule::UIBitmapButtonTextMolecule(const _UIMoleculeInitStruct& krInit) : UIButtonBaseMolecule(krInit) {
  UIBitmapButtonTextMolecule::doConstruction();
}

UIBitmapButtonTextMolecule::~UIBitmapButtonTextMolecule() = default;

void UIBitmapButtonTextMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const auto* kpData = dynamic_cast<const UIBitmapButtonTextControlData*>(krap.get());
    if (kpData == nullptr) continue;
    m_pData = kpData;
    m_pRecord = kpData->kind();
    m_featureId = krap->record().feature != 0 ? makeSettingIdentifierFromReference(getContext(), krap->record().feature)
                                              : SettingIdentifier(DataModelIds::FEAT_ANY);
  }
  if (m_pRecord != nullptr) m_size = SIZE{m_pRecord->iWidth, m_pRecord->iRowHeight - 10};
}

int UIBitmapButtonTextMolecule::needsToExist() {
  using namespace bitmapbuttontext;
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(m_featureId, true))
    return 0;
  if (Boolean(m_pFeatureServices, DM::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS)) return 1;
  const int kiLeaf = static_cast<int>(m_featureId.GetLeafFeatureEnum());
  return kiLeaf == DM::FEAT_SAVED_SETTINGS || kiLeaf == DM::FEAT_APPLICATION_SAVED_SETTINGS_ALLOWED
             ? 0
             : 1;
}

int UIBitmapButtonTextMolecule::getParam() {
  if (m_pRecord == nullptr) return 0;
  if (bitmapbuttontext::FeatureParameter(m_pRecord->iAction))
    return static_cast<int>(m_pData->getSettingIdentifier(getContext()).GetLeafFeatureEnum());
  return static_cast<int>(m_pRecord->parameter);
}

CXString UIBitmapButtonTextMolecule::getParamString() { return CXString(); }

ButtonAction UIBitmapButtonTextMolecule::getAction() {
  return static_cast<ButtonAction>(m_pRecord != nullptr ? m_pRecord->iAction : 0);
}

SettingIdentifier UIBitmapButtonTextMolecule::getParamFeatureId() {
  if (m_pRecord == nullptr || !bitmapbuttontext::FeatureParameter(m_pRecord->iAction)) return SettingIdentifier(DataModelIds::FEAT_ANY);
  return m_pData->getSettingIdentifier(getContext());
}

DataModelIds::EventEnum UIBitmapButtonTextMolecule::getEventId() {
  return static_cast<DataModelIds::EventEnum>(m_pRecord != nullptr ? static_cast<int>(m_pRecord->parameter) : 0);
}

void UIBitmapButtonTextMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pButtonToolTips = pToolTips;
  if (m_fInitialized) return;
  m_fInitialized = true;
  updateBitmapButtonImage();
}

void UIBitmapButtonTextMolecule::updateBitmapButtonImage() {
  using namespace bitmapbuttontext;
  if (m_pRecord == nullptr || m_pServices == nullptr) return;
  const int kiRowHeight = m_pRecord->iRowHeight;
  int iRows = m_pRecord->iRowCount, iY = 0;
  if (Boolean(m_pFeatureServices, DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS)) {
    ValueId oMode;
    const SettingIdentifier koMode(DM::FEAT_SETTINGS_MODE);
    const bool kfExplorer =
        m_pFeatureServices->IsFeatureSupported(koMode, true) &&
        m_pFeatureServices->GetOptionFeature(koMode).GetValue(oMode, DM::E_UNSUPPORTED_OK) &&
        static_cast<int>(oMode.GetValueEnum()) == DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT;
    if (kfExplorer && iRows > 2) --iRows;
    iY = (iRows - 1) * kiRowHeight + 4 * iRows + 25;
  } else {
    iY = kiRowHeight * (iRows - 1) + 4 * iRows;
  }
  if (!Boolean(m_pFeatureServices, DM::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS)) {
    RECT rc{};
    GetClientRect(m_hwndParent, &rc);
    iY = rc.bottom / 7;
  }
  auto text = [this](UITextField u) {
    const CXString kcs = UIDecodeTextField(u);
    return m_pStringGenerator != nullptr ? m_pStringGenerator->replaceTokens(u'%', kcs) : kcs;
  };
  const CXString kcsTitle = text(m_pRecord->title), kcsDescription = text(m_pRecord->description);
  const int kiId = m_pControlIdGenerator != nullptr
                       ? m_pControlIdGenerator->getBaseControlId(static_cast<int>(getContext().GetFeatureIdWithContextRef().GetLeafFeatureEnum()), 104, -1, -1)
                       : 1040;
  m_apoControl = std::make_unique<UIBitmapButtonTextControl>(m_hwndParent, kiId, *m_pServices, m_hFont, m_hBoldFont,
                                                             static_cast<ULONGLONG>(m_pRecord->image), POINT{4, iY},
                                                             SIZE{m_size.cx - 3, m_size.cy + 10}, kcsTitle, kcsDescription);
  m_apoControl->setButtonDisplayName(kcsTitle);
  m_pButtonControl = m_apoControl.get();
}

bool UIBitmapButtonTextMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  using namespace bitmapbuttontext;
  if (!m_apoControl) return false;
  if (krMessage.message == WM_DRAWITEM) {
    const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(krMessage.lParam);
    if (kp == nullptr || static_cast<int>(kp->CtlID) != m_apoControl->getId()) return false;
    m_apoControl->Draw(kp);
    return true;
  }
  if (krMessage.message != WM_COMMAND || LOWORD(krMessage.wParam) != m_apoControl->getId() ||
      HIWORD(krMessage.wParam) != BN_CLICKED)
    return false;
  if (getParam() == kiSaveAsApplicationDefaults) {
    if (m_pFeatureServices != nullptr)
      m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
          EventId(kSaveAsApplicationSettings), SettingIdentifier(DM::FEAT_SAVED_SETTINGS), nullptr));
    CXString cs = TextResourceLoader::LoadStringW(kSavedText);
    if (m_pStringGenerator != nullptr) cs = m_pStringGenerator->replaceTokens(u'%', cs);
    const UINT kuRtl = TextResourceLoader::IsRightToLeftLanguage() ? (MB_RTLREADING | MB_RIGHT) : 0u;
    MessageBoxW(m_hwndParent, cs.GetLpcwstr(), TextResourceLoader::LoadStringW(kSavedCaption).GetLpcwstr(), MB_OK | kuRtl);
  } else {
    handleButtonClick(krMessage);
  }
  if (m_hwndParent != nullptr) SendMessageW(m_hwndParent, WM_COMMAND, IDOK, 0);
  return true;
}
