#include "UIFaxCoverSheetImageMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIFaxCoverSheetImageControl.h"
#include "UIImageControlData.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kFcsImageKind = 30,
  kFcsMoleculeKind = 71,
  kFcsEventAdd = 21007,
  kFcsEventRemove = 21009,
  kFcsEventModify = 21011,
  kFcsEventDrawWatermark = 21120,
};
constexpr UINT kuFcsDrawRequest = WM_APP + 1002;  // 0x83EA, sent by the preview before it draws the texts

SettingIdentifier FcsAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// A feature of the fax collection: directly in it, or in its cover-sheet collection.
SettingIdentifier FcsFax(int iFeature) { return FcsAt({DM::FEAT_FAX_OUT_COL, iFeature}); }
SettingIdentifier FcsSheet(int iFeature) {
  return FcsAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL, iFeature});
}

const int kaiFcsFaxFeatures[] = {DM::FEAT_ZEVOZE_COVERSHEET, DM::FEAT_ZEVOZE_RECIPIENTINFO,
                                 DM::FEAT_ZEVOZE_SENDERINFO};
const int kaiFcsSheetFeatures[] = {
    DM::FEAT_ZEVOZE_COVERSHEET_TEXT,        DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK,
    DM::FEAT_ZEVOZE_COVERSHEET_NAME,        DM::FEAT_ZEVOZE_COVERSHEET_ORGANIZATION,
    DM::FEAT_ZEVOZE_COVERSHEET_VOICENUMBER, DM::FEAT_ZEVOZE_COVERSHEET_FAXNUMBER,
    DM::FEAT_ZEVOZE_COVERSHEET_EMAIL,       DM::FEAT_ZEVOZE_COVERSHEET_NOTES,
    DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE};
const int kaiFcsEvents[] = {kFcsEventAdd, kFcsEventRemove, kFcsEventModify};
}  // namespace

UIFaxCoverSheetImageMolecule::UIFaxCoverSheetImageMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UIFaxCoverSheetImageMolecule::doConstruction();
}

UIFaxCoverSheetImageMolecule::~UIFaxCoverSheetImageMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pPreview;
}

void UIFaxCoverSheetImageMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls())
    if (krap->getKind() == kFcsImageKind) m_pImageControlData = krap.get();
  X_ASSERT((m_pImageControlData));
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(m_pImageControlData);
  if (kpImage != nullptr && kpImage->hasKind()) m_sizePreview = SIZE{kpImage->kind().iWidth, kpImage->kind().iHeight};
  m_size = m_sizePreview;
}

void UIFaxCoverSheetImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  const int kiId = m_pControlIdGenerator != nullptr
                       ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                                                 kFcsMoleculeKind, -1, -1)
                       : DM::FEAT_ZEVOZE_COVERSHEET_COL;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kFcsImageKind) {
      reportUnknownControl(u"UIFaxCoverSheetImageMolecule");
      continue;
    }
    delete m_pPreview;
    m_pPreview = new UIFaxCoverSheetImageControl(hwndParent, kiId, *m_pServices, hFont, m_location, m_sizePreview);
    const auto* kpImage = dynamic_cast<const UIImageControlData*>(krap.get());
    if (kpImage == nullptr || !kpImage->hasKind()) continue;
    if (kpImage->kind().iCursor != 0) m_pPreview->setCursor(CURSOR_TYPE_HAND);
    if (kpImage->kind().uToolTipText != 0 && pToolTips != nullptr && pToolTips->getWindow() != nullptr) {
      TOOLINFOW oTool{};
      oTool.cbSize = sizeof(oTool);
      oTool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      oTool.hwnd = hwndParent;
      oTool.uId = reinterpret_cast<UINT_PTR>(m_pPreview->getHwnd());
      oTool.hinst = nullptr;
      const CXString kcsTip = TextResourceLoader::LoadStringW(kpImage->kind().uToolTipText);
      oTool.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(kcsTip));
      SendMessageW(pToolTips->getWindow(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&oTool));
    }
  }
}

void UIFaxCoverSheetImageMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (int iEvent : kaiFcsEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(iEvent));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  auto fnFeature = [&](const SettingIdentifier& kro) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  };
  for (int i : kaiFcsFaxFeatures) fnFeature(FcsFax(i));
  for (int i : kaiFcsSheetFeatures) fnFeature(FcsSheet(i));
}

void UIFaxCoverSheetImageMolecule::activate() {
  observe(true);
  if (m_pPreview != nullptr) {
    UpdateCoverSheetShown(false);
    UpdateNotes();
    UpdateRecipientInfo(false);
    UpdateSenderInfoShown(false);
    UpdateSenderName(false);
    UpdateSenderOrganization(false);
    UpdateSenderEmail(false);
    UpdateSenderVoiceNumber(false);
    UpdateSenderFaxNumber(false);
    UpdateMediaSize();
  }
  UpdateFromAnchorPointState();
}

void UIFaxCoverSheetImageMolecule::deactivate() { observe(false); }

void UIFaxCoverSheetImageMolecule::invalidate(bool fErase) {
  if (m_pPreview == nullptr || m_pPreview->getHwnd() == nullptr) return;
  HWND hwnd = m_pPreview->getHwnd();
  HWND hParent = GetParent(hwnd);
  RECT rc{0, 0, 0, 0};
  GetWindowRect(hwnd, &rc);
  MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  InvalidateRect(hParent, &rc, fErase ? TRUE : FALSE);
}

int UIFaxCoverSheetImageMolecule::optionValue(const SettingIdentifier& kro, bool fDefaultWhenUnspecified) const {
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(kro, true)) return 0;
  const OptionFeatureRef koOption = m_pFeatureServices->GetOptionFeature(kro);
  ValueId oValue;
  if (!koOption.GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK)) return 0;
  int iValue = static_cast<int>(oValue.GetValueEnum());
  if (iValue == DM::VAL_UNSPECIFIED && fDefaultWhenUnspecified) {
    ValueId oDefault;
    if (koOption.GetDefaultValue(oDefault, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK)) iValue = static_cast<int>(oDefault.GetValueEnum());
  }
  return iValue;
}

void UIFaxCoverSheetImageMolecule::UpdateCoverSheetShown(bool fRedraw) {
  if (m_pPreview == nullptr || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(FcsFax(DM::FEAT_ZEVOZE_COVERSHEET), true))
    return;
  m_pPreview->m_fShow =
      optionValue(FcsFax(DM::FEAT_ZEVOZE_COVERSHEET), false) == DM::VAL_ZEVOZE_COVERSHEET_ON;
  if (fRedraw) invalidate(true);
}

void UIFaxCoverSheetImageMolecule::UpdateMediaSize() {
  if (m_pPreview == nullptr || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(FcsSheet(DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE), true))
    return;
  int iSize = optionValue(FcsSheet(DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE), true);
  if (iSize == DM::VAL_UNSPECIFIED || iSize == 0) iSize = DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
  m_pPreview->m_iPaper = iSize;
  m_pPreview->m_fRebuild = true;
  invalidate(true);
}

void UIFaxCoverSheetImageMolecule::updateText(int iFeature, CXString& rcsTarget, bool fRedraw) {
  if (m_pPreview == nullptr || m_pFeatureServices == nullptr) return;
  const SettingIdentifier koText = FcsSheet(iFeature);
  if (!m_pFeatureServices->IsFeatureSupported(koText, true)) return;
  CXString cs;
  // A text that cannot be read leaves the preview's as it was.
  if (!m_pFeatureServices->GetStringFeature(koText).GetValue(cs, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK)) return;
  rcsTarget = cs;
  if (fRedraw) invalidate(false);
}

void UIFaxCoverSheetImageMolecule::UpdateNotes() {
  if (m_pPreview != nullptr) updateText(DM::FEAT_ZEVOZE_COVERSHEET_NOTES, m_pPreview->m_csMessage, true);
}
void UIFaxCoverSheetImageMolecule::UpdateSenderName(bool fRedraw) {
  if (m_pPreview != nullptr)
    updateText(DM::FEAT_ZEVOZE_COVERSHEET_NAME, m_pPreview->m_csSender1, fRedraw);
}
void UIFaxCoverSheetImageMolecule::UpdateSenderOrganization(bool fRedraw) {
  if (m_pPreview != nullptr)
    updateText(DM::FEAT_ZEVOZE_COVERSHEET_ORGANIZATION, m_pPreview->m_csSender2, fRedraw);
}
void UIFaxCoverSheetImageMolecule::UpdateSenderEmail(bool fRedraw) {
  if (m_pPreview != nullptr)
    updateText(DM::FEAT_ZEVOZE_COVERSHEET_EMAIL, m_pPreview->m_csSender3, fRedraw);
}
void UIFaxCoverSheetImageMolecule::UpdateSenderVoiceNumber(bool fRedraw) {
  if (m_pPreview != nullptr)
    updateText(DM::FEAT_ZEVOZE_COVERSHEET_VOICENUMBER, m_pPreview->m_csSenderLabelled1, fRedraw);
}
void UIFaxCoverSheetImageMolecule::UpdateSenderFaxNumber(bool fRedraw) {
  if (m_pPreview != nullptr)
    updateText(DM::FEAT_ZEVOZE_COVERSHEET_FAXNUMBER, m_pPreview->m_csSenderLabelled2, fRedraw);
}

void UIFaxCoverSheetImageMolecule::UpdateRecipientInfo(bool fRedraw) {
  if (m_pPreview == nullptr || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(FcsFax(DM::FEAT_ZEVOZE_RECIPIENTINFO), true))
    return;
  const int kiInfo = optionValue(FcsFax(DM::FEAT_ZEVOZE_RECIPIENTINFO), false);
  CXString csText;
  if (kiInfo == DM::VAL_ZEVOZE_RECIPIENTINFO_SHOW) {
    const SettingIdentifier koList = FcsFax(DM::FEAT_RECIPIENTS_COL);
    if (m_pFeatureServices->IsFeatureSupported(koList, true)) {
      const ListOfValuesRef koItems = m_pFeatureServices->GetListOfValues(koList);
      const unsigned int kuiCount = koItems.IsSpecified() ? koItems.GetNumItems() : 0;
      for (unsigned int ui = 0; ui < kuiCount; ++ui) {
        CXString csName;
        koItems.GetListOfFeatures(ui)
            .GetStringFeatureFromContext(FcsAt({DM::FEAT_RECIPIENT_NAME}))
            .GetValue(csName, DM::E_UNSUPPORTED_OK);
        if (ui != 0) csText += CXString(u"; ");
        csText += csName;
      }
    }
  } else if (kiInfo == DM::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM) {
    const SettingIdentifier koCustom = FcsSheet(DM::FEAT_ZEVOZE_COVERSHEET_TEXT);
    if (m_pFeatureServices->IsFeatureSupported(koCustom, true))
      m_pFeatureServices->GetStringFeature(koCustom).GetValue(csText, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  }
  m_pPreview->m_fShowRecipients =
      kiInfo == DM::VAL_ZEVOZE_RECIPIENTINFO_SHOW || kiInfo == DM::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM;
  m_pPreview->m_csRecipients = csText;
  if (fRedraw) invalidate(false);
}

void UIFaxCoverSheetImageMolecule::UpdateSenderInfoShown(bool fRedraw) {
  if (m_pPreview == nullptr || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(FcsFax(DM::FEAT_ZEVOZE_SENDERINFO), true))
    return;
  // A custom sender block is not shown in the preview either.
  m_pPreview->m_fShowSender =
      optionValue(FcsFax(DM::FEAT_ZEVOZE_SENDERINFO), false) == DM::VAL_ZEVOZE_SENDERINFO_SHOW;
  if (fRedraw) invalidate(false);
}

void UIFaxCoverSheetImageMolecule::UpdateFromAnchorPointState() {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier koAnchor = FcsAt({DM::FEAT_ANCHOR_POINT});
  const OdqUniquePtr<FeatureRef> kapo = m_pFeatureServices->GetFeature(koAnchor);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  if (!kapoCaps) return;
  const InterpretedState koState = kapoCaps->GetInterpretedState();
  if (m_pPreview != nullptr) m_pPreview->setEnable(!koState.IsDisabled());
  setShow(!koState.IsHidden());
}

void UIFaxCoverSheetImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const int kiEvent = static_cast<int>(kpEvent->GetEventId().GetEventEnum());
    if (kiEvent == kFcsEventAdd || kiEvent == kFcsEventRemove || kiEvent == kFcsEventModify) invalidate(false);
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const int kiInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (kiInstance == DM::SETTINGS_CAPABILITIES) {
      if (kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) UpdateFromAnchorPointState();
      continue;
    }
    if (kiInstance != DM::SETTINGS_CURRENT) continue;
    switch (static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum())) {
      case DM::FEAT_ZEVOZE_COVERSHEET:
        UpdateCoverSheetShown(true);
        break;
      case DM::FEAT_ZEVOZE_RECIPIENTINFO:
      case DM::FEAT_ZEVOZE_COVERSHEET_TEXT:
        UpdateRecipientInfo(true);
        break;
      case DM::FEAT_ZEVOZE_SENDERINFO:
        UpdateSenderInfoShown(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK:
        invalidate(false);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_NAME:
        UpdateSenderName(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_ORGANIZATION:
        UpdateSenderOrganization(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_VOICENUMBER:
        UpdateSenderVoiceNumber(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_FAXNUMBER:
        UpdateSenderFaxNumber(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_EMAIL:
        UpdateSenderEmail(true);
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_NOTES:
        UpdateNotes();
        break;
      case DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE:
        UpdateMediaSize();
        break;
      default: break;
    }
  }
}

bool UIFaxCoverSheetImageMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const auto* kpImage = dynamic_cast<const UIImageControlData*>(m_pImageControlData);
  if (krMessage.message == WM_COMMAND && m_pPreview != nullptr &&
      static_cast<int>(LOWORD(krMessage.wParam)) == m_pPreview->getId() && kpImage != nullptr && kpImage->hasKind() &&
      kpImage->kind().iCursor != 0)
    return false;
  if (krMessage.message == kuFcsDrawRequest) {
    // The observer draws the cover-sheet watermark into the page record
    // before the preview goes on to the texts.
    if (m_pFeatureServices != nullptr)
      m_pFeatureServices->ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(kFcsEventDrawWatermark)),
                                                         reinterpret_cast<void*>(krMessage.lParam)));
  }
  return m_pPreview != nullptr && handleControlMessage(krMessage, m_pPreview);
}

void UIFaxCoverSheetImageMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pPreview != nullptr) m_pPreview->move(kptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kptOffset, false);
}

void UIFaxCoverSheetImageMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pPreview != nullptr) m_pPreview->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

void UIFaxCoverSheetImageMolecule::dump() const {
  dumpFrame("UIFaxCoverSheetImageMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {m_pPreview});
}
