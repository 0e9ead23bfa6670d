#include "K52ColorPin.h"

#include <exception>

#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageCategories.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "MicrosoftXmlParser.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformThreads.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;
const char16_t kszPinDisplay[] = u"kvnd-ui-display-color-access-pin";
const char16_t kszEmptyPin[] = u"=~=~";
constexpr int kiPinLength = 4;

SettingIdentifier PinSetting(const char16_t* pszFeature) { return SettingIdentifier(FeatureId(CXString(pszFeature))); }
ValueId PinValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(FeatureId(CXString(pszFeature)), CXString(pszValue));
}
bool PinOptionIs(DataModelFeatureServices& ro, const char16_t* pszFeature, const char16_t* pszValue) {
  if (!ro.IsFeatureSupported(PinSetting(pszFeature), true)) return false;
  ValueId o(DM::VAL_UNSPECIFIED);
  ro.GetOptionFeature(PinSetting(pszFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o == PinValue(pszFeature, pszValue);
}
CXString PinStringOf(DataModelFeatureServices& ro, const char16_t* pszFeature) {
  CXString cs;
  ro.GetStringFeature(PinSetting(pszFeature)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}
CXString PinChildText(XmlDomNode& ro, const char16_t* pszName, bool& rfFound) {
  std::unique_ptr<XmlDomNode> apo = ro.FindNamedChildElementNode(CXString(pszName));
  rfFound = apo && apo->isValid();
  return rfFound ? apo->GetTextValue() : CXString();
}

}  // namespace

K52ColorPin::K52ColorPin()
    : ThreadedBidi(DM::EVENT_UPDATE_K52_COLOR_PIN_DATA, DATA_MODEL_REQUIRED_WITHOUT_WAITING, CXString(u"XK52ColorPin"),
                   1, 600),
      m_hPinEnteredEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_iColorAccessPinLength(0),
      m_bPermissionsValid(false),
      m_bHasColorPermission(false),
      m_bCachedColorPermission(true),
      m_bCapabilitiesAdded(false),
      m_bRecheckRequested(false) {
  SetRefreshRate(100000000);
}

K52ColorPin::~K52ColorPin() {
  ShutDownThreads();
  if (m_hPinEnteredEvent != nullptr) CloseHandle(m_hPinEnteredEvent);
}

void K52ColorPin::Dump() const {}

bool K52ColorPin::ProceedWithBidi() {
  if (m_oProductData.GetControllerFamily(true) != DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) return false;
  const double dPlatform = m_oProductData.GetPlatformVersion();
  return !(dPlatform < 3.5) && !(dPlatform > 3.6);
}

void K52ColorPin::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  if (!m_bProceedWithBidi) return;
  for (const char16_t* psz : {u"kvnd-login-name", u"kvnd-device-bidi-ip-address", u"kvnd-color-access"})
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), PinSetting(psz),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void K52ColorPin::SetColorAccessPin(const CXString& krcsPin) {
  const CXString csPin = krcsPin.IsEmpty() ? CXString(kszEmptyPin) : krcsPin;
  m_bufColorAccessPin = DataEncrypter::EncryptString(csPin);
  m_iColorAccessPinLength = csPin.GetLength();
}

void K52ColorPin::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices.load());
  if (kpoBundle != nullptr && pServices != nullptr) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpoChange == nullptr || kpoChange->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
      const CXString& krcsName = kpoChange->GetSettingIdWithContext().GetFeatureIdByRef().GetUniqueName();
      if (krcsName.Compare(u"kvnd-login-name") == 0)
        m_sLoginName = PinStringOf(*pServices, u"kvnd-login-name");
      else if (krcsName.Compare(u"kvnd-device-bidi-ip-address") == 0)
        m_sIpAddress = PinStringOf(*pServices, u"kvnd-device-bidi-ip-address");
      else if (krcsName.Compare(u"kvnd-color-access") == 0)
        SetColorAccessPin(PinStringOf(*pServices, u"kvnd-color-access"));
      if (m_sLoginName.IsEmpty() || m_sIpAddress.IsEmpty()) continue;
      if (PinOptionIs(*pServices, u"kvnd-device-bidi-communication", u"bidi-communication-off")) {
        const bool fMono =
            PinOptionIs(*pServices, u"kvnd-device-black-and-white-only", u"black-and-white-only-enabled");
        pServices->GetOptionFeature(PinSetting(kszPinDisplay))
            .SetValue(PinValue(kszPinDisplay, fMono ? u"color-access-no-permission" : u"color-access-show_ui"), true,
                      false);
      } else if (!pServices->IsFeatureSupported(PinSetting(u"kvnd-color-access"), true)) {
        ShutDownThreads();
      } else if (m_iColorAccessPinLength == kiPinLength) {
        if (WaitForSingleObject(m_hPinEnteredEvent, 0) != WAIT_OBJECT_0) {
          SetEvent(m_hPinEnteredEvent);
        } else if (m_eUpdateMode == UPDATE_DATAMODEL_REPEATEDLY) {
          m_bRecheckRequested = true;
          UpdateImmediately();
          if (!m_bHasColorPermission)
            pServices->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_INVALID_COLOR_PIN)));
        }
      }
    }
  }
  ThreadedBidi::ProcessNotification(kroNotification, uiPriority);
}

HANDLE K52ColorPin::RunDownloadThread() { return StartThread(&K52ColorPin::RunK52ColorPinDownload); }

DWORD K52ColorPin::RunK52ColorPinDownload(LPVOID pvK52ColorPinObj) {
  K52ColorPin* pK52ColorPinObj = static_cast<K52ColorPin*>(pvK52ColorPinObj);
  X_ASSERT(pK52ColorPinObj, u"Invalid K52ColorPin object passed to RunK52ColorPinDownload");
  if (pK52ColorPinObj == nullptr) return 0;
  K52ColorPin& ro = *pK52ColorPinObj;
  ro.m_oThreadTokenManager.SetThreadToken();
  const HANDLE ahWait[] = {ro.m_hPinEnteredEvent, ro.m_hStopEvent};
  if (WaitForMultipleObjects(2, ahWait, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
  XHttp oHttp(ro.m_hStopEvent, nullptr);
  Sleep(100);
  ByteBuffer bufAnswer;
  HTTP_REQ_STATUS eStatus = HTTP_REQ_FAILED;
  try {
    // The PIN in clear lives only for the request.
    CXString csPin = DataEncrypter::DecryptString(ro.m_bufColorAccessPin);
    eStatus = oHttp.DownloadHttpContent(ro.m_sIpAddress.GetLpcwstr(), u"permissions.xml", bufAnswer, true,
                                        ro.m_sLoginName.GetLpcwstr(), csPin.GetLpcwstr());
    for (int i = 0; i < csPin.GetLength(); ++i) csPin.SetAt(i, u'\0');
  } catch (const std::exception&) {
    return 0;  // a PIN that no longer decrypts asks nothing
  }
  // Refused, or no protected way to send the PIN: asking again changes nothing.
  if (eStatus == HTTP_REQ_REFUSED_OR_STOPPED || eStatus == HTTP_REQ_CREDENTIALS_WITHHELD) ro.m_bStopLooping = true;
  if (eStatus != HTTP_REQ_SUCCESS) {
    const std::string& krstrWhy = oHttp.LastError();
    X_DEBUG_MSG(DebugMessageCategories::devintfc, u"The colour permission was not asked: %s",
                CXString(std::u16string(krstrWhy.begin(), krstrWhy.end()).c_str()).GetLpcwstr());
    return 0;
  }
  ro.ReadPermissionsAnswer(bufAnswer);
  return 0;
}

bool K52ColorPin::ReadPermissionsAnswer(const ByteBuffer& krbufAnswer) {
  if (krbufAnswer.empty() || krbufAnswer.getAsStringValueFromAnsiBuffer().Find(u"<permissionSupport>") < 0) return false;
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufAnswer.data(), static_cast<DWORD>(krbufAnswer.size()));
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (apoRoot->isValid()) {
      std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
      std::unique_ptr<XmlDomNode> apoVersion =
          apoRootNode->FindNamedChildElementNodeRecursive(CXString(u"version"), 0);
      std::unique_ptr<XmlDomNode> apoPrinter =
          apoRootNode->FindNamedChildElementNodeRecursive(CXString(u"printer"), 0);
      if (apoVersion && apoVersion->isValid() && apoVersion->GetTextValue().Compare(u"0.1") == 0 && apoPrinter &&
          apoPrinter->isValid()) {
        bool fPinSet = false, fUser = false;
        const CXString csPinSet = PinChildText(*apoPrinter, u"colorAccessPinSet", fPinSet);
        if (fPinSet) {
          if (csPinSet.Compare(u"Yes") != 0) {
            m_bHasColorPermission = true;
          } else {
            const CXString csUser = PinChildText(*apoPrinter, u"userColorPermissions", fUser);
            if (fUser) m_bHasColorPermission = csUser.Compare(u"Yes") == 0;
          }
        }
      }
    }
  } catch (...) {
  }
  m_bPermissionsValid = true;
  return true;
}

void K52ColorPin::AddCapabilityOnce() {
  ICapabilitiesIntegrator* pCaps = m_pCapabilitiesIntegrator.load();
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices.load());
  if (m_bCapabilitiesAdded || pCaps == nullptr || pServices == nullptr) return;
  if (!pServices->IsFeatureSupported(PinSetting(u"kvnd-color-access"), true)) return;
  FeatureIdList oList;
  oList.AddFeature(FeatureId(CXString(kszPinDisplay)));
  pCaps->AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
  pCaps->AddListOfFeaturesRequiredCapability(SettingIdentifier(), oList, true);
  pCaps->AddOptionsCapability(PinSetting(kszPinDisplay),
                              {PinValue(kszPinDisplay, u"color-access-no-permission"),
                               PinValue(kszPinDisplay, u"color-access-has-permission"),
                               PinValue(kszPinDisplay, u"color-access-show_ui")},
                              false);
  m_bCapabilitiesAdded = true;
}

void K52ColorPin::ShowPermission(bool fHasPermission) {
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices.load());
  if (pServices == nullptr || !pServices->IsFeatureSupported(PinSetting(kszPinDisplay), true)) return;
  pServices->GetOptionFeature(PinSetting(kszPinDisplay))
      .SetValue(PinValue(kszPinDisplay, fHasPermission ? u"color-access-has-permission" : u"color-access-no-permission"),
                true, false);
}

bool K52ColorPin::UpdateDataModelWithBidiInfo() {
  if (!m_bPermissionsValid) return UpdateDataModelWithCachedBidiInfo();
  AddCapabilityOnce();
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices.load());
  if (pServices == nullptr) return true;
  if (PinOptionIs(*pServices, u"kvnd-device-black-and-white-only", u"black-and-white-only-enabled"))
    m_bHasColorPermission = false;
  ShowPermission(m_bHasColorPermission);
  if (m_bHasColorPermission && m_bRecheckRequested) {
    if (pServices->IsFeatureSupported(PinSetting(u"kvnd-color-output-correction"), true)) {
      pServices->GetOptionFeature(PinSetting(u"kvnd-color-output-correction"))
          .SetValue(PinValue(u"kvnd-color-output-correction", u"automatic"), true, false);
    } else if (pServices->IsFeatureSupported(PinSetting(u"color-effects-type"), true)) {
      pServices->GetOptionFeature(PinSetting(u"color-effects-type"))
          .SetValue(PinValue(u"color-effects-type", u"color"), true, false);
    } else {
      m_bRecheckRequested = false;
      return true;
    }
  }
  m_bRecheckRequested = false;
  return true;
}

bool K52ColorPin::UpdateDataModelWithCachedBidiInfo() {
  AddCapabilityOnce();
  auto* pServices = static_cast<DataModelFeatureServices*>(m_pFeatureServices.load());
  if (pServices != nullptr &&
      PinOptionIs(*pServices, u"kvnd-device-black-and-white-only", u"black-and-white-only-enabled"))
    m_bCachedColorPermission = false;
  ShowPermission(m_bCachedColorPermission);
  return true;
}

bool K52ColorPin::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  if (!m_bPermissionsValid) return false;
  rbufBytes = ByteBuffer::createFromLongValue(m_bHasColorPermission ? 1 : 0);
  return true;
}

bool K52ColorPin::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  if (rbufBytes.empty()) return false;
  LONG l = 0;
  for (size_t i = 0; i < 4 && i < rbufBytes.size(); ++i) l |= LONG(rbufBytes[i]) << (8 * i);
  m_bCachedColorPermission = l == 1;
  return true;
}
