// What a chosen menu entry does, and the tooltips beside the entries.
#include <cstring>
#include <string>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "HKeyRegistry.h"
#include "IDataUpdater.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "Printer.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIButtonControl.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UiDialogs.h"
#include "UIMenuItemData.h"
#include "UIMenuMolecule.h"
#include "UIPopupMenu.h"
#include "UIPopupMenuItem.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiPopupMenus.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace menuchoices {

namespace DM = DataModelIds;

constexpr int kUserDefined = 1;
constexpr int kWatermarkOnOk = 21147, kFitDialog = 232;
constexpr int kColorCorrectionMolecule = 97;
constexpr int kHintText = 4899;
constexpr int kNoDescription = 2707;
constexpr int kDefaultSettingsText = 4861;
constexpr unsigned short kMenuClosing = 0xFFFF;

SettingIdentifier Under(const ListOfFeaturesRef& kroContext, std::initializer_list<int> il) {
  SettingIdentifier o(kroContext.GetFeatureIdWithContextRef());
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

bool ReadBoolean(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature) {
  bool f = false;
  if (!ro.IsFeatureSupported(kroFeature, true)) return false;
  if (!ro.GetBooleanFeature(kroFeature).GetValue(f, DM::E_UNSUPPORTED_OK)) return false;
  return f;
}

int ReadOption(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature) {
  if (!ro.IsFeatureSupported(kroFeature, true)) return DM::VAL_UNSPECIFIED;
  ValueId oValue(DM::VAL_UNSPECIFIED);
  ro.GetOptionFeature(kroFeature).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

void WriteOption(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature, DM::tagValueEnum eValue) {
  if (!ro.IsFeatureSupported(kroFeature, true)) return;
  ro.GetOptionFeature(kroFeature).SetValue(ValueId(eValue), true, false);
}

CXString Text(int iId) { return TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(iId)); }

}  // namespace menuchoices

void UIMenuMolecule::processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem) {
  using namespace menuchoices;
  if (kpItem == nullptr) return;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const ListOfFeaturesRef koContext = getContext();
  const ListOfFeaturesRef koRoot = ro.GetFeatures();
  // The finishing rules, before the item is looked at.
  const SettingIdentifier koTrimSelection = Under(
      koRoot, {DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM});
  const int kiTrim = ReadOption(ro, koTrimSelection);
  const bool kfTrimDialog = ReadBoolean(ro, Under(koRoot, {DM::FEAT_FINISHING_TRIMMING_DIALOG}));
  const SettingIdentifier koTrimChoice =
      Under(koRoot, {DM::FEAT_PRIV_UI_FINISHINGS_TRIMMING_MENU_SELECTION});
  if (ro.IsFeatureSupported(koTrimChoice, true))
    ro.GetBooleanFeature(koTrimChoice).SetValue(kiTrim == DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM);
  const SettingIdentifier koFeature = kpItem->getFeatureSetting(koContext);
  const SettingIdentifier koPadStatus = Under(koRoot, {DM::FEAT_PRIV_UI_PAD_PRINT_STATUS});
  if (koFeature == makeSettingIdentifier(koRoot, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM)) {
    if (ReadOption(ro, koPadStatus) == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)
      WriteOption(ro, koTrimSelection, DM::VAL_UNSPECIFIED);
    if (ReadOption(ro, Under(koRoot, {DM::FEAT_UI_FINSHING_BOOKLET})) != DM::VAL_UNSPECIFIED)
      WriteOption(ro, koTrimSelection, DM::VAL_UNSPECIFIED);
  }
  const bool kfPadDialog = ReadBoolean(ro, Under(koRoot, {DM::FEAT_FINISHING_PAD_DIALOG}));
  if (koFeature == makeSettingIdentifier(koRoot, DM::FEAT_UI_FINSHING_NONE) ||
      koFeature == makeSettingIdentifier(koRoot, DM::FEAT_UI_FINSHING_PRINTER_DEF)) {
    if (!kfTrimDialog && !kfPadDialog) {
      WriteOption(ro, koTrimSelection, DM::VAL_UNSPECIFIED);
      if (ReadOption(ro, koPadStatus) == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)
        WriteOption(ro, koPadStatus, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED);
    }
    WriteOption(ro, Under(koRoot, {DM::FEAT_PAD_PRINTING, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}),
                DM::VAL_UNSPECIFIED);
  }

  switch (kpItem->getKind()) {
    case 0:
    case 9: {
      OdqUniquePtr<TransactionRef> apoTransaction = ro.GetOpenTransactionRef();
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"User selected Value=%d of Feature=%d", kpItem->getValue(),
                  static_cast<int>(koFeature.GetLeafFeatureEnum()));
      setFeatureValue(koFeature, kpItem->getValue());
      if (m_pButton != nullptr && koFeature == m_menuFeatureId) m_pButton->setButtonDisplayName(kpItem->getDisplayText());
      if (m_pBitmapButton != nullptr) updateBitmapButtonImage();
      if (kpItem->getActionCode() != 0) processAction(kpItem, hwndOwner);
      if (apoTransaction && !apoTransaction->IsClosed()) apoTransaction->Close(true);
      break;
    }
    case 1:
      processAction(kpItem, hwndOwner);
      break;
    case 2: {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"User selected to toggle Feature=%d",
                  static_cast<int>(koFeature.GetLeafFeatureEnum()));
      const bool kfOn = ReadBoolean(ro, koFeature);
      if (m_pDataUpdater != nullptr) m_pDataUpdater->updateBooleanValue(koFeature, !kfOn);
      break;
    }
    default:
      break;
  }
}

void UIMenuMolecule::setFeatureValue(SettingIdentifier oFeature, int iValue) {
  // The user-defined entry stands for a value of its own dialog; it is never written.
  if (iValue == menuchoices::kUserDefined || m_pDataUpdater == nullptr) return;
  m_pDataUpdater->updateOptionValue(oFeature, static_cast<DataModelIds::tagValueEnum>(iValue));
}

void UIMenuMolecule::processAction(const UIMenuItemBaseData* kpItem, HWND hwndOwner) {
  using namespace menuchoices;
  if (kpItem == nullptr || m_pEventProcessor == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const SettingIdentifier koFeature = kpItem->getFeatureSetting(koContext);
  const int kiAction = kpItem->getActionCode();
  const auto keAction = static_cast<ButtonAction>(kiAction);
  const int kiDialog = kpItem->getActionParameter();
  const auto keEvent = static_cast<DM::EventEnum>(kpItem->getActionEvent());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User selected Action=%d, on Feature %d", kiAction,
              static_cast<int>(koFeature.GetLeafFeatureEnum()));
  UIEventProcessor& roEvents = *m_pEventProcessor;
  switch (kiAction) {
    case 3: case 16: case 20: case 21: case 23: case 24: case 48:
      roEvents.notifyDataModel(keAction, koFeature, nullptr);
      break;
    case 17: case 18:
      roEvents.notifyDataModel(keAction, koFeature, this, m_hWndParent);
      break;
    case 57: case 58: case 60:
      roEvents.notifyDataModel(keAction, koFeature, nullptr, m_hWndParent);
      break;
    case 47: case 49: {
      int iDialog = kiDialog;
      roEvents.notifyDataModel(keAction, koFeature, &iDialog);
      break;
    }
    case 27:
      roEvents.displayDialog(kiDialog, koContext, m_hWndParent);
      break;
    case 29:
      roEvents.displayConditionalDialog(kiDialog, koContext, m_hWndParent);
      if (kpItem->getSecondActionParameter() != 0)
        roEvents.displayDialog(kpItem->getSecondActionParameter(), koContext, m_hWndParent);
      break;
    case 30:
      roEvents.calculateAndDisplayDialog(kiDialog, koContext, m_hWndParent);
      break;
    case 37:
      roEvents.displayPropertySheet(kiDialog, koContext, m_hWndParent, nullptr);
      break;
    case 75:
      roEvents.calculateAndDisplayPropertySheet(kiDialog, koContext, m_hWndParent);
      break;
    case 32:
      roEvents.notifyDataModel(keEvent, nullptr);
      break;
    case 34:
      roEvents.notifyDataModel(keEvent, static_cast<void*>(m_hWndParent));
      break;
    case 33:
      if (DataModelFeatureServices* p = roEvents.getFeatureServices())
        p->ProcessEvent(EventWithFeatureNotification(EventId(keEvent), koFeature, nullptr));
      break;
    case 66:
    case 67: {
      if (!roEvents.displayDialog(kiDialog, koContext, m_hWndParent)) break;
      DataModelFeatureServices& ro = *m_pFeatureServices;
      const ListOfFeaturesRef koRoot = ro.GetFeatures();
      const bool kfWatermark = ReadBoolean(ro, Under(koRoot, {DM::FEAT_PRIV_UI_WM}));
      CXString csName;
      const SettingIdentifier koNew = Under(koRoot, {DM::FEAT_PRIV_UI_NEW_WATERMARK_NAME});
      if (ro.IsFeatureSupported(koNew, true)) ro.GetStringFeature(koNew).GetValue(csName, DM::E_UNSUPPORTED_OK);
      const SettingIdentifier koTarget = Under(
          koRoot,
          {kfWatermark ? DM::FEAT_PRIV_UI_WATERMARK_NAME : DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME});
      if (ro.IsFeatureSupported(koTarget, true)) ro.GetStringFeature(koTarget).SetValue(csName);
      int iSignal = kiAction == 66 ? 1 : -1;
      roEvents.notifyDataModel(static_cast<DM::EventEnum>(kWatermarkOnOk), &iSignal);
      break;
    }
    case 77: {
      DataModelFeatureServices& ro = *m_pFeatureServices;
      OdqUniquePtr<TransactionRef> apoTransaction = ro.GetOpenTransactionRef();
      const SettingIdentifier koFit = makeSettingIdentifier(koContext, DM::FEAT_FIT_TO_NEW_SIZE);
      ValueId oSize(DM::VAL_UNSPECIFIED);
      if (ro.IsFeatureSupported(koFit, true)) ro.GetOptionFeature(koFit).GetValue(oSize, DM::E_UNSUPPORTED_OK);
      // The model's media handler, through its integrator interfaces.
      auto* pIntegrator = dynamic_cast<SourceDataIntegratorInterfaces*>(&ro);
      const bool kfInRange = pIntegrator == nullptr || pIntegrator->GetMediaHandler().IsMediaSizeInRange(oSize);
      if (kpItem->getValue() >= 5000 && !kfInRange &&
          !roEvents.displayDialog(kFitDialog, koContext, hwndOwner)) {
        if (apoTransaction) apoTransaction->Close(false);
        break;
      }
      if (apoTransaction) apoTransaction->Close(true);
      break;
    }
    default:
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Unhandled menu action: %d", kiAction);
      break;
  }
}

CXString UIMenuMolecule::descriptionFromBytes(const BYTE* kpbData, size_t cbData) {
  if (kpbData == nullptr) return CXString();
  // Whole UTF-16 units only; a terminator ends the text when there is one.
  const size_t kcUnits = cbData / 2;
  std::u16string str(kcUnits, u'\0');
  if (kcUnits != 0) std::memcpy(str.data(), kpbData, kcUnits * 2);
  const size_t knEnd = str.find(u'\0');
  if (knEnd != std::u16string::npos) str.resize(knEnd);
  const size_t knTab = str.find(u'\t');
  if (knTab != std::u16string::npos) str.erase(0, knTab + 1);
  return CXString(str.c_str(), static_cast<int>(str.size()));
}

CXString UIMenuMolecule::lookUpDescription(const CXString& krcsItemText, int iItemFeature) {
  using namespace menuchoices;
  const CXString kcsProduct = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  const CXString kcsKey = CXString(u"NamedSettingsDesc\\") + kcsProduct;
  bool fFound = false;
  CXString csDescription;
  if (iItemFeature == DM::FEAT_SAVED_SETTINGS) {
    RegistryKey oRoot(Hkey_Current_User);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(oRoot, kcsKey, 0x20019, lStatus, false);
    if (apoKey) {
      const ByteBuffer kbufDefault(CXString(u"Not Found"));
      const ByteBuffer kbuf = apoKey->GetBytesValue(krcsItemText, kbufDefault);
      if (!kbuf.empty() && !(kbuf == kbufDefault)) {
        csDescription = descriptionFromBytes(kbuf.data(), kbuf.size());
        fFound = true;
      }
    }
  } else {
    CXString csPrinter;
    const SettingIdentifier koName = Under(m_pFeatureServices->GetFeatures(), {DM::FEAT_KVND_PRINTER_NAME});
    if (m_pFeatureServices->IsFeatureSupported(koName, true))
      m_pFeatureServices->GetStringFeature(koName).GetValue(csPrinter, DM::E_UNSUPPORTED_OK);
    if (!csPrinter.IsEmpty()) {
      Printer oPrinter(csPrinter.GetLpcwstr(), false);
      HANDLE hPrinter = oPrinter.GetPrinterHandle(false);
      if (hPrinter != nullptr) {
        oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
            hPrinter, kcsKey.GetLpcwstr(), krcsItemText.GetLpcwstr());
        if (oPrinter.GetPrinterDataSize() != 0 && oPrinter.GetPrinterDataPtr() != nullptr) {
          csDescription = descriptionFromBytes(oPrinter.GetPrinterDataPtr(), oPrinter.GetPrinterDataSize());
          fFound = true;
        }
      }
    }
  }
  if (!fFound) return krcsItemText;
  if (!csDescription.IsEmpty() && csDescription.Compare(Text(kNoDescription).GetLpcwstr()) == 0) csDescription = CXString();
  return csDescription;
}

bool UIMenuMolecule::handleMenuSelect(const _UIWindowsMessage& krMessage) {
  using namespace menuchoices;
  if (m_pPopupMenu == nullptr) return false;
  const int kiId = LOWORD(krMessage.wParam);
  const UINT kuFlags = HIWORD(krMessage.wParam);
  const bool kfColorHint =
      m_pProductData != nullptr && getKind() == kColorCorrectionMolecule &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_COLOR_CORRECTION_MENU_HINT,
                                       m_pProductData->GetPrinterProductUniqueId());
  const int kiMenuFeature = static_cast<int>(m_stateFeatureId.GetLeafFeatureEnum());
  const bool kfSavedSettings =
      kiMenuFeature == DM::FEAT_SAVED_SETTINGS || kiMenuFeature == DM::FEAT_SHARED_SAVED_SETTINGS;
  if (!kfColorHint && !kfSavedSettings) return false;
  const auto fnRemove = [&]() {
    if (m_pToolTips != nullptr) m_pToolTips->DeleteToolFromToolTip(krMessage.hwnd);
    return true;
  };
  if ((kuFlags & MF_POPUP) != 0 || (kuFlags == kMenuClosing && krMessage.lParam == 0)) return fnRemove();
  UIPopupMenuItem* pItem = nullptr;
  for (const auto& krap : m_pPopupMenu->getItems())
    if ((pItem = krap->findItem(kiId)) != nullptr) break;
  const CXString kcsText = pItem != nullptr ? pItem->getText() : CXString();
  const UIMenuItemBaseData* kpData = pItem != nullptr ? pItem->getMenuItemData(kiId) : nullptr;
  const int kiValue = kpData != nullptr ? kpData->getValue() : 0;
  CXString csTip;
  if (kfColorHint) {
    csTip = kiValue == DM::VAL_UI_COLOR_OUTPUT_FILL_ON ? Text(kHintText) : CXString();
  } else {
    if (kiValue == DM::VAL_SAVED_SETTINGS_ADMIN_SETTINGS ||
        kiValue == DM::VAL_SAVED_SETTINGS_USER_SETTINGS ||
        kiValue == DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS || kiValue == 2459)
      return fnRemove();
    if (kcsText.IsEmpty()) return fnRemove();
    const int kiItemFeature =
        kpData != nullptr ? static_cast<int>(kpData->getFeatureSetting(getContext()).GetLeafFeatureEnum()) : 0;
    csTip = lookUpDescription(kcsText, kiItemFeature);
    if (kiValue == DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS) csTip = Text(kDefaultSettingsText);
    if (csTip.Compare(Text(1817).GetLpcwstr()) == 0) csTip = Text(4863);
    if (csTip.Compare(Text(1337).GetLpcwstr()) == 0) csTip = Text(4865);
  }
  // The entry's rectangle by the position it was appended at.
  RECT rc{};
  const int kiPosition = pItem != nullptr ? m_pPopupMenu->getItemPosition(pItem) : -1;
  if (pItem == nullptr || kiPosition < 0 ||
      !GetMenuItemRect(krMessage.hwnd, pItem->getMenuHandle(), static_cast<UINT>(kiPosition), &rc))
    return true;
  m_csToolTipText = csTip;
  // The owner's tool is replaced at each selection.
  if (m_pToolTips != nullptr) m_pToolTips->DeleteToolFromToolTip(krMessage.hwnd);
  if (m_pToolTips != nullptr)
    m_pToolTips->AddToolAndTrackingTipMessage(krMessage.hwnd, TextResourceLoader::GetInstance(),
                                              reinterpret_cast<INT_PTR>(m_csToolTipText.GetLpcwstr()),
                                              rc.left + m_minItemWidth - 20, rc.top + 10);
  return true;
}
