#include "CoreDriverDocumentProperties.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverUi.h"
#include "LastError.h"
#include "Spooler.h"

namespace {

std::u16string LowerFileName(const std::u16string& krstrPath) {
  const size_t kiSlash = krstrPath.find_last_of(u"\\/");
  std::u16string str = kiSlash == std::u16string::npos ? krstrPath : krstrPath.substr(kiSlash + 1);
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return str;
}

// What the core driver needs of the printer's driver.
struct ServedDriver {
  std::u16string strPluginPath;
  CoreDriverKind eKind = CoreDriverKind::Gpd;
};

bool FindServedDriver(HANDLE hPrinter, ServedDriver& roDriver) {
  DWORD cbNeeded = 0;
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return false;
  std::vector<uint64_t> vBuffer((cbNeeded + 7) / 8);
  if (!GetPrinterDriverW(hPrinter, nullptr, 3, reinterpret_cast<LPBYTE>(vBuffer.data()), cbNeeded, &cbNeeded))
    return false;
  const auto* kpInfo = reinterpret_cast<const DRIVER_INFO_3W*>(vBuffer.data());
  if (kpInfo->pConfigFile == nullptr) return false;
  const std::u16string kstrConfig = LowerFileName(kpInfo->pConfigFile);
  if (kstrConfig != u"unidrvui.dll" && kstrConfig != u"ps5ui.dll") return false;
  roDriver.eKind = kstrConfig == u"ps5ui.dll" ? CoreDriverKind::PostScript : CoreDriverKind::Gpd;
  for (LPCWSTR psz = kpInfo->pDependentFiles; psz != nullptr && *psz != 0; psz += std::char_traits<char16_t>::length(psz) + 1) {
    if (LowerFileName(psz) == u"dlgplug.dll") {
      roDriver.strPluginPath = psz;
      return true;
    }
  }
  return false;
}

}  // namespace

std::u16string CoreDriverUiPluginPath(HANDLE hPrinter) {
  ServedDriver oDriver;
  return FindServedDriver(hPrinter, oDriver) ? oDriver.strPluginPath : std::u16string();
}

namespace {

// The printer's current default DEVMODE: the user's, else the global one.
std::vector<BYTE> CurrentDefault(HANDLE hPrinter) {
  for (const DWORD kdwLevel : {9u, 8u}) {
    DWORD cbNeeded = 0;
    GetPrinterW(hPrinter, kdwLevel, nullptr, 0, &cbNeeded);
    if (cbNeeded == 0) continue;
    std::vector<uint64_t> vBuffer((cbNeeded + 7) / 8);
    if (!GetPrinterW(hPrinter, kdwLevel, reinterpret_cast<LPBYTE>(vBuffer.data()), cbNeeded, &cbNeeded)) continue;
    const DEVMODEW* kpDm = reinterpret_cast<const PRINTER_INFO_9W*>(vBuffer.data())->pDevMode;
    if (kpDm == nullptr || kpDm->dmSize < offsetof(DEVMODEW, dmFields)) continue;
    const auto* kpb = reinterpret_cast<const BYTE*>(kpDm);
    return std::vector<BYTE>(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
  }
  return {};
}

// The plug-in's part of a DEVMODE: behind the core part its size word
// records, when both lie within dmDriverExtra.
void* PluginPartOf(DEVMODEW* pDm, CoreDriverKind eKind, DWORD cbPlugin) {
  const size_t kiWord = CoreDriverDevmode::SizeWordPosition(eKind);
  if (pDm->dmDriverExtra < kiWord + 2) return nullptr;
  BYTE* pCore = reinterpret_cast<BYTE*>(pDm) + pDm->dmSize;
  const size_t kcbCore = size_t(pCore[kiWord] | (pCore[kiWord + 1] << 8));
  if (kcbCore + cbPlugin > pDm->dmDriverExtra || cbPlugin == 0) return nullptr;
  return pCore + kcbCore;
}

// The core driver's merge: the source's public fields (device name and
// sizes kept), then the plug-in's merge of its part.
HRESULT MergeInto(CoreDriverUi& roUi, HANDLE hPrinter, CoreDriverDevmode& roTarget, DEVMODEW* pSource,
                  CoreDriverKind eKind, DWORD cbPlugin) {
  DEVMODEW* pOut = roTarget.Get();
  const size_t kcbFirst = offsetof(DEVMODEW, dmSpecVersion);
  const size_t kcbCommon = std::min<size_t>(pSource->dmSize, sizeof(DEVMODEW));
  const WORD kwSize = pOut->dmSize, kwExtra = pOut->dmDriverExtra;
  if (kcbCommon > kcbFirst)
    std::memcpy(reinterpret_cast<BYTE*>(pOut) + kcbFirst, reinterpret_cast<const BYTE*>(pSource) + kcbFirst,
                kcbCommon - kcbFirst);
  pOut->dmSize = kwSize;
  pOut->dmDriverExtra = kwExtra;
  OEMDMPARAM oParam{};
  oParam.hPrinter = hPrinter;
  oParam.pPublicDMIn = pSource;
  oParam.pPublicDMOut = pOut;
  oParam.pOEMDMIn = pSource->dmSize == sizeof(DEVMODEW) ? PluginPartOf(pSource, eKind, cbPlugin) : nullptr;
  oParam.pOEMDMOut = roTarget.CorePart() + roTarget.CorePartSize();
  oParam.cbBufSize = cbPlugin;
  return roUi.DevMode(OEMDM_MERGE, oParam);
}

LONG Refuse(DWORD dwError) {
  SetLastError(dwError);
  return -1;
}

}  // namespace

LONG CoreDriverDocumentProperties(HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                                  DEVMODEW* pDevModeInput, DWORD fMode, BOOL* pfServed) {
  ServedDriver oDriver;
  const bool kfServed = hPrinter != nullptr && FindServedDriver(hPrinter, oDriver);
  if (pfServed != nullptr) *pfServed = kfServed ? TRUE : FALSE;
  if (!kfServed) return -1;
  if ((fMode & DM_IN_PROMPT) != 0) return Refuse(ERROR_NOT_SUPPORTED);
  if ((fMode & DM_OUT_BUFFER) != 0 && pDevModeOutput == nullptr) return Refuse(ERROR_INVALID_PARAMETER);

  CoreDriverUi oUi;
  if (!oUi.LoadPlugin(oDriver.strPluginPath.c_str())) return Refuse(ERROR_MOD_NOT_FOUND);
  if (FAILED(oUi.CreatePlugin())) return Refuse(ERROR_INVALID_FUNCTION);
  std::u16string strName;
  if (pDeviceName != nullptr) strName = pDeviceName;
  oUi.Publish(kCoreDriverOffersBoth, strName.empty() ? std::u16string(u"Printer") : strName);

  OEMDMPARAM oSize{};
  oSize.hPrinter = hPrinter;
  if (FAILED(oUi.DevMode(OEMDM_SIZE, oSize))) return Refuse(ERROR_INVALID_FUNCTION);
  const DWORD kcbPlugin = std::min<DWORD>(oSize.cbBufSize, 0xFFFFu - kcbCoreDriverCorePart);
  const LONG klSize = LONG(sizeof(DEVMODEW) + kcbCoreDriverCorePart + kcbPlugin);
  if (fMode == 0) return klSize;
  if ((fMode & DM_OUT_BUFFER) == 0) return 1;  // IDOK: nothing to hand back

  CoreDriverDevmode oDevmode(oDriver.eKind, kcbCoreDriverCorePart, WORD(kcbPlugin));
  DEVMODEW* pDm = oDevmode.Get();
  std::memset(pDm->dmDeviceName, 0, sizeof(pDm->dmDeviceName));
  std::memcpy(pDm->dmDeviceName, strName.data(), std::min<size_t>(strName.size(), CCHDEVICENAME - 1) * sizeof(WCHAR));
  OEMDMPARAM oDefault{};
  oDefault.hPrinter = hPrinter;
  oDefault.pPublicDMIn = pDm;
  oDefault.pPublicDMOut = pDm;
  oDefault.pOEMDMOut = kcbPlugin != 0 ? oDevmode.CorePart() + kcbCoreDriverCorePart : nullptr;
  oDefault.cbBufSize = kcbPlugin;
  if (FAILED(oUi.DevMode(OEMDM_DEFAULT, oDefault))) return Refuse(ERROR_INVALID_FUNCTION);

  std::vector<BYTE> vCurrent = CurrentDefault(hPrinter);
  if (!vCurrent.empty())
    MergeInto(oUi, hPrinter, oDevmode, reinterpret_cast<DEVMODEW*>(vCurrent.data()), oDriver.eKind, kcbPlugin);
  if ((fMode & DM_IN_BUFFER) != 0 && pDevModeInput != nullptr)
    MergeInto(oUi, hPrinter, oDevmode, pDevModeInput, oDriver.eKind, kcbPlugin);
  // The input and output may be one buffer: the result is written last.
  std::memcpy(pDevModeOutput, oDevmode.Get(), oDevmode.Size());
  oUi.ReleasePlugin();
  return 1;  // IDOK
}

namespace {

// The core driver answers the spooler's DEVMODE calls while it is loaded.
struct CoreDriverUiRegistration {
  CoreDriverUiRegistration() { SpoolerSetCoreDriverUi(CoreDriverDocumentProperties); }
  ~CoreDriverUiRegistration() { SpoolerSetCoreDriverUi(nullptr); }
} g_oCoreDriverUiRegistration;

}  // namespace
