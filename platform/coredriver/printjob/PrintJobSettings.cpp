#include "PrintJobSettings.h"

#include <cstring>

#include <cstdio>

#include "ClassFactory.h"
#include "ComBase.h"
#include "CoreDriverUi.h"
#include "Devmode.h"
#include "IOrdanDriverSettingsHelper.h"
#include "LastError.h"
#include "PrintOemUI.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

constexpr char16_t kszSettingsApiKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi";

std::string PrintJobNarrow(const std::u16string& krstr) {
  std::string str;
  for (char16_t ch : krstr) str.push_back(ch < 0x80 ? char(ch) : '?');
  return str;
}

std::string ResultText(HRESULT hr) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "0x%08X", unsigned(hr));
  return sz;
}

bool EndsWithNoCase(const std::u16string& krstr, const std::u16string& krEnd) {
  if (krstr.size() < krEnd.size()) return false;
  for (size_t i = 0; i < krEnd.size(); ++i) {
    char16_t a = krstr[krstr.size() - krEnd.size() + i], b = krEnd[i];
    if (a >= u'A' && a <= u'Z') a = char16_t(a - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

// The UI plug-in among the driver's files (a multi-string).
std::u16string SettingsPluginPath(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &cbNeeded);
  std::vector<BYTE> vInfo(cbNeeded);
  if (cbNeeded == 0 || !GetPrinterDriverW(hPrinter, nullptr, 3, vInfo.data(), cbNeeded, &cbNeeded)) return {};
  const auto* kpInfo = reinterpret_cast<const DRIVER_INFO_3W*>(vInfo.data());
  for (LPCWSTR psz = kpInfo->pDependentFiles; psz != nullptr && *psz != 0;) {
    const std::u16string kstr = psz;
    if (EndsWithNoCase(kstr, u"\\dlgplug.dll")) return kstr;
    psz += kstr.size() + 1;
  }
  return {};
}

bool MachineAccessKey(LONG& rlKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszSettingsApiKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD dwKey = 0, dwType = 0, cb = sizeof(dwKey);
  const bool kfRead = RegQueryValueExW(hKey, u"FullAccessKey1", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwKey),
                                       &cb) == ERROR_SUCCESS &&
                      dwType == REG_DWORD;
  RegCloseKey(hKey);
  rlKey = LONG(dwKey);
  return kfRead;
}

bool IsInteger(const std::u16string& krstr, LONG& rl) {
  if (krstr.empty() || krstr.size() > 9) return false;
  size_t i = krstr[0] == u'-' ? 1 : 0;
  if (i == krstr.size()) return false;
  long l = 0;
  for (; i < krstr.size(); ++i) {
    if (krstr[i] < u'0' || krstr[i] > u'9') return false;
    l = l * 10 + (krstr[i] - u'0');
  }
  rl = LONG(krstr[0] == u'-' ? -l : l);
  return true;
}

// A text or keyword first; an attribute of another type takes the value as
// an integer or a Boolean when it reads as one.
HRESULT SetSetting(IOrdanDriverSettingsHelper& ro, const PrintJobSetting& krSetting) {
  HRESULT hr = ro.SetStringOrKeywordValue(krSetting.strName.c_str(), krSetting.strValue.c_str());
  if (hr != OrdanSettingsApiResult::kWrongValueType) return hr;
  LONG l = 0;
  if (IsInteger(krSetting.strValue, l)) return ro.SetIntValue(krSetting.strName.c_str(), l);
  if (krSetting.strValue == u"true" || krSetting.strValue == u"false")
    return ro.SetBooleanValue(krSetting.strName.c_str(), BOOLEAN(krSetting.strValue == u"true"));
  return hr;
}

HRESULT ApplyThroughHelper(IOrdanDriverSettingsHelper& ro, LONG lKey, const std::u16string& krPrinter,
                           const std::vector<PrintJobSetting>& krvSettings, std::vector<BYTE>& rvDevmode,
                           std::string& rstrWhy) {
  HRESULT hr = ro.CreateDevmodeSessionObject(lKey, krPrinter.c_str(), reinterpret_cast<DEVMODEW*>(rvDevmode.data()));
  if (FAILED(hr)) {
    rstrWhy = "the settings interface opens no session (" + ResultText(hr) + ")";
    return hr;
  }
  for (const PrintJobSetting& krSetting : krvSettings) {
    hr = SetSetting(ro, krSetting);
    if (FAILED(hr)) {
      rstrWhy = "setting " + PrintJobNarrow(krSetting.strName) + "=" + PrintJobNarrow(krSetting.strValue) +
                " refused: " + ResultText(hr);
      return hr;
    }
  }
  hr = ro.Apply();
  if (FAILED(hr)) rstrWhy = "the settings are not applied: " + ResultText(hr);
  return hr;
}

}  // namespace

HRESULT ApplyPrintJobSettings(const std::u16string& krPrinter, const std::vector<PrintJobSetting>& krvSettings,
                              std::vector<BYTE>& rvDevmode, std::string& rstrWhy, CoreDriverUi& roPlugin) {
  std::u16string strPrinter = krPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
    rstrWhy = "the printer is not known";
    return E_INVALIDARG;
  }
  const std::u16string kstrPlugin = SettingsPluginPath(hPrinter);
  const bool kfPluginLoaded = !krvSettings.empty() && !kstrPlugin.empty() && roPlugin.LoadPlugin(kstrPlugin.c_str());
  DWORD dwError = 0;
  if (rvDevmode.empty()) {
    const LONG kcb = DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), nullptr, nullptr, 0);
    if (kcb > LONG(sizeof(DEVMODEW))) {
      rvDevmode.assign(size_t(kcb), 0);
      if (DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), reinterpret_cast<DEVMODEW*>(rvDevmode.data()),
                              nullptr, DM_OUT_BUFFER) != 1)  // IDOK
        rvDevmode.clear();
    }
    if (rvDevmode.empty()) dwError = GetLastError();
  }
  ClosePrinter(hPrinter);
  if (rvDevmode.empty()) {
    rstrWhy = "the printer's driver gives no DEVMODE (error " + std::to_string(dwError) + ")";
    return E_FAIL;
  }
  if (krvSettings.empty()) return S_OK;
  LONG lKey = 0;
  if (!MachineAccessKey(lKey)) {
    rstrWhy = "the machine has no access key of the settings interface";
    return OrdanSettingsApiResult::kBadAccessKey;
  }
  void* pvFactory = nullptr;
  if (!kfPluginLoaded || FAILED(roPlugin.GetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory)) ||
      pvFactory == nullptr) {
    rstrWhy = "the driver's UI plug-in offers no settings interface";
    return E_NOINTERFACE;
  }
  auto* poFactory = static_cast<IClassFactory*>(pvFactory);
  void* pv = nullptr;
  HRESULT hr = poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv);
  poFactory->Release();
  if (FAILED(hr) || pv == nullptr) {
    rstrWhy = "the driver's UI plug-in offers no settings interface (" + ResultText(hr) + ")";
    return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  auto* poHelper = static_cast<IOrdanDriverSettingsHelper*>(pv);
  hr = ApplyThroughHelper(*poHelper, lKey, krPrinter, krvSettings, rvDevmode, rstrWhy);
  poHelper->Release();
  return hr;
}
