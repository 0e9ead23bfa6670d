#include "UIOneTouchMolecule.h"

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "AttributeBytesFeatureId.h"
#include "ConfiguredProductCodes.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "SettingsInstanceId.h"
#include "TelemetryUtil4Driver.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace onetouch {

namespace DM = DataModelIds;

constexpr int kButtonIds = 2455;
constexpr UINT kPresetChosen = 0x0402;
constexpr unsigned int kFeaturePriority = 26018, kEventPriority = 26023;

}  // namespace onetouch

UIOneTouchMolecule::UIOneTouchMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {}

UIOneTouchMolecule::~UIOneTouchMolecule() = default;

void UIOneTouchMolecule::dump() const { dumpFrame("UIOneTouchMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {}); }

bool UIOneTouchMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == onetouch::kPresetChosen && krMessage.wParam != 0 && m_pFeatureServices != nullptr) {
    auto* psz = reinterpret_cast<WCHAR*>(krMessage.wParam);
    m_pFeatureServices->ProcessEvent(
        EventWithFeatureNotification(EventId(DataModelIds::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING),
                                     SettingIdentifier(DM::FEAT_PRIV_1VODOR_SETTINGS), psz));
  }
  return true;
}

void UIOneTouchMolecule::fillPresetNames() {
  using namespace onetouch;
  m_vNames.clear();
  const SettingIdentifier ko(DM::FEAT_PRIV_1VODOR_SETTINGS);
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  const OdqUniquePtr<const OptionCapability> kapo = m_pFeatureServices->GetOptionFeature(ko).GetOptionCapabilities();
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i));
    if (!kro.GetInterpretedState().IsDisabled()) m_vNames.push_back(kro.GetValueId().GetDisplayString());
  }
}

int UIOneTouchMolecule::iconOf(const CXString& krcsIcon) {
  if (krcsIcon.IsEmpty() || krcsIcon.GetLength() > 10) return kiDefaultIcon;
  long long ll = 0;
  for (int i = 0; i < krcsIcon.GetLength(); ++i) {
    const char16_t ch = krcsIcon.GetAt(i);
    if (ch < u'0' || ch > u'9') return kiDefaultIcon;
    ll = ll * 10 + (ch - u'0');
  }
  return ll > 0x7FFFFFFF ? kiDefaultIcon : static_cast<int>(ll);
}

void UIOneTouchMolecule::readDescriptions() {
  using namespace onetouch;
  m_vPresets.clear();
  const CXString kcsProduct = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  RegistryKey oRoot(Hkey_Current_User);
  LONG lStatus = 0;
  std::unique_ptr<RegistryKey> apoKey =
      RegistryKey::CreateRegistryKey(oRoot, CXString(u"1VodorSettingsDesc\\") + kcsProduct, 0x20019, lStatus, false);
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(kButtonIds, 103, -1, -1) : 24550;
  const ByteBuffer kbufDefault(CXString(u"Not Found"));
  for (size_t u = 0; u < m_vNames.size(); ++u) {
    CXString csIcon, csDescription;
    if (apoKey) {
      const ByteBuffer kbuf = apoKey->GetBytesValue(m_vNames[u], kbufDefault);
      if (!(kbuf == kbufDefault)) {
        CXString csAll;
        for (size_t k = 0; k + 1 < kbuf.size(); k += 2)
          csAll += static_cast<char16_t>(kbuf.data()[k] | (kbuf.data()[k + 1] << 8));
        const int kiTab = csAll.Find(u'\t');
        csIcon = kiTab >= 0 ? csAll.Left(kiTab) : csAll;
        csDescription = kiTab >= 0 ? csAll.Mid(kiTab + 1) : CXString();
      }
    }
    m_vPresets.push_back(OneTouchInfo{m_vNames[u], csDescription, static_cast<ULONGLONG>(iconOf(csIcon)),
                                      kiBase + static_cast<int>(u)});
  }
}

void UIOneTouchMolecule::createOneTouchControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  readDescriptions();
  if (m_pServices == nullptr) return;
  m_apoControl = std::make_unique<UIOneTouchCustomControl>(hwndParent, hFont, hBoldFont, m_vPresets, *m_pServices);
}

void UIOneTouchMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  if (m_fCreated) return;
  fillPresetNames();
  createOneTouchControl(hwndParent, hFont, hBoldFont);
  m_fCreated = true;
}

bool UIOneTouchMolecule::listModified() {
  const SettingIdentifier ko(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED);
  bool f = false;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true) &&
         m_pFeatureServices->GetBooleanFeature(ko).GetValue(f, DataModelIds::E_UNSUPPORTED_OK) && f;
}

void UIOneTouchMolecule::setListModified(bool f) {
  const SettingIdentifier ko(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED);
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true))
    m_pFeatureServices->GetBooleanFeature(ko).SetValue(f);
}

void UIOneTouchMolecule::activate() {
  using namespace onetouch;
  if (m_pFeatureServices != nullptr) {
    m_pFeatureServices->RegisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
        SettingIdentifier(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED), kFeaturePriority);
    m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_REFRESH_SCROLL_BAR), kEventPriority);
  }
  if (m_apoControl && listModified()) {
    m_vPresets.clear();
    m_apoControl.reset();
    fillPresetNames();
    setListModified(false);
    createOneTouchControl(m_hwndParent, m_hFont, m_hBoldFont);
  } else if (m_apoControl) {
    m_apoControl->CustomPaint();
  }
  // The code, from the printer's INI file where there is a printer, is
  // compared ignoring case.
  HANDLE hPrinter = m_pProductData != nullptr ? m_pProductData->GetAssociatedPrinterHandle() : nullptr;
  CXString csProduct = Printer::IsValidHandle(hPrinter) ? Printer(hPrinter).GetPrinterProductUniqueIdFromIniFile()
                       : m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId()
                                                   : CXString();
  csProduct.MakeUpper();
  if (!ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ONE_TOUCH_NO_PAGE_VIEW, csProduct)) reportPageView();
}

void UIOneTouchMolecule::deactivate() {
  using namespace onetouch;
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      SettingIdentifier(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED), kFeaturePriority);
  m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_REFRESH_SCROLL_BAR), kEventPriority);
}

void UIOneTouchMolecule::reportPageView() {
  using namespace onetouch;
  // The printer's cached device settings first, then the model's setting.
  HANDLE hPrinter = m_pProductData != nullptr ? m_pProductData->GetAssociatedPrinterHandle() : nullptr;
  bool fShare = false;
  CXString csLanguage;
  if (Printer::IsValidHandle(hPrinter)) {
    Printer oPrinter(hPrinter);
    const DeviceSettingsManager koDevice(oPrinter);
    bool fFound = false;
    fShare =
        koDevice.GetOptionValueFromAttributeBytes(
            AttributeBytesFeatureId(DM::FEAT_SHARE_DIAGNOSTIC_DATA), &fFound) == DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED &&
        fFound;
    fFound = false;
    const LONG klLanguage =
        koDevice.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_LANGUAGE), &fFound);
    if (fFound) csLanguage = ValueId(static_cast<DM::tagValueEnum>(klLanguage)).GetAsQtsyString();
  }
  const SettingIdentifier koShare(DM::FEAT_SHARE_DIAGNOSTIC_DATA);
  if (!fShare && m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koShare, true)) {
    ValueId oShare;
    fShare = m_pFeatureServices->GetOptionFeature(koShare).GetValue(oShare, DM::E_UNSUPPORTED_OK) &&
             static_cast<int>(oShare.GetValueEnum()) == DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED;
  }
  if (!fShare) return;
  TelemetryUtil4Driver::TextProperties mapText;
  mapText[CXString(u"ScreenNameId")] = CXString(u"25");
  const SettingIdentifier koLanguage(DM::FEAT_LANGUAGE);
  ValueId oLanguage;
  if (csLanguage.IsEmpty() && m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koLanguage, true) &&
      m_pFeatureServices->GetOptionFeature(koLanguage).GetValue(oLanguage, DM::E_UNSUPPORTED_OK))
    csLanguage = oLanguage.GetAsQtsyString();
  mapText[CXString(u"ClientAppLang")] = TextResourceLoader::GetTelemetryStringForLanguage(csLanguage);
  TelemetryUtil4Driver::LaunchTelemetryHelperExe(Printer::IsValidHandle(hPrinter) ? hPrinter : nullptr,
                                                 CXString(u"PageView|RunEventType:V3"), mapText,
                                                 TelemetryUtil4Driver::NumberProperties());
}

void UIOneTouchMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  using namespace onetouch;
  if (const auto* kp = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kp->GetEventId().GetEventEnum() == DM::EVENT_REFRESH_SCROLL_BAR && m_apoControl) m_apoControl->CustomSetVScrollPos(0);
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpChange == nullptr || kpChange->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        static_cast<int>(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum()) !=
            DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED)
      continue;
    if (!m_apoControl || !listModified()) continue;
    m_vNames.clear();
    m_vPresets.clear();
    m_apoControl->DeleteOneTouchButtonControls();
    fillPresetNames();
    readDescriptions();
    setListModified(false);
    m_apoControl->RefreshOneTouchButtonControls(m_vPresets);
    return;
  }
}
