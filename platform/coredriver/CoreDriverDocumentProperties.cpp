#include "CoreDriverDocumentProperties.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "CoreDriverOemFiles.h"
#include "CoreDriverPropSheets.h"
#include "CoreDriverUi.h"
#include "LastError.h"
#include "Spooler.h"
#include "UiSystemWords.h"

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
  std::vector<uint64_t> vBuffer;
  const DRIVER_INFO_3W* kpInfo = CoreDriverInfo3(hPrinter, vBuffer);
  if (kpInfo == nullptr || kpInfo->pConfigFile == nullptr) return false;
  const std::u16string kstrConfig = LowerFileName(kpInfo->pConfigFile);
  if (kstrConfig != u"unidrvui.dll" && kstrConfig != u"ps5ui.dll") return false;
  roDriver.eKind = kstrConfig == u"ps5ui.dll" ? CoreDriverKind::PostScript : CoreDriverKind::Gpd;
  // The UI plug-in the print path loads too: the one the driver's plug-in
  // file names.
  roDriver.strPluginPath = CoreDriverOemFile(kpInfo->pDataFile, kszOemUiPluginKey);
  return !roDriver.strPluginPath.empty();
}

}  // namespace

std::u16string CoreDriverUiPluginPath(HANDLE hPrinter) {
  ServedDriver oDriver;
  return FindServedDriver(hPrinter, oDriver) ? oDriver.strPluginPath : std::u16string();
}

bool CoreDriverKindOfPrinter(HANDLE hPrinter, CoreDriverKind& reKind) {
  ServedDriver oDriver;
  if (hPrinter == nullptr || !FindServedDriver(hPrinter, oDriver)) return false;
  reKind = oDriver.eKind;
  return true;
}

namespace {

std::atomic<void (*)(CoreDriverHelper&, bool)> g_pfnSheetsHelperObserver{nullptr};

// The helper a sheet's plug-in holds gets the driver's features and the
// sheet's DEVMODE for calls without one, for as long as the sheet runs.
class SheetsHelper {
 public:
  SheetsHelper(CoreDriverUi& roUi, CoreDriverKind eKind, DEVMODEW* pDm, bool fDocument)
      : m_poHelper(roUi.LastHelperObject() != nullptr ? roUi.LastHelperObject()->CoreHelper() : nullptr) {
    if (m_poHelper == nullptr) return;
    m_poHelper->AddCoreDriverFeatures(eKind);
    m_poHelper->SetCurrentDevmode(pDm);
    m_fDocument = fDocument;
  }
  ~SheetsHelper() {
    if (m_poHelper != nullptr) m_poHelper->SetCurrentDevmode(nullptr);
  }
  SheetsHelper(const SheetsHelper&) = delete;
  SheetsHelper& operator=(const SheetsHelper&) = delete;
  CoreDriverHelper* Get() const { return m_poHelper; }
  void Retarget(DEVMODEW* pDm) {
    if (m_poHelper != nullptr) m_poHelper->SetCurrentDevmode(pDm);
  }
  // Just before the sheets run.
  void Show() const {
    if (const auto kpfn = g_pfnSheetsHelperObserver.load(); kpfn != nullptr && m_poHelper != nullptr)
      kpfn(*m_poHelper, m_fDocument);
  }

 private:
  CoreDriverHelper* m_poHelper;
  bool m_fDocument = false;
};

}  // namespace

void CoreDriverSetSheetsHelperObserverForTesting(void (*pfnObserver)(CoreDriverHelper&, bool)) {
  g_pfnSheetsHelperObserver.store(pfnObserver);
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
  // The core driver's own private part comes along from a DEVMODE that
  // carries one of its size (a rotated landscape is kept there).
  const size_t kiWord = CoreDriverDevmode::SizeWordPosition(eKind);
  const WORD kcbCore = roTarget.CorePartSize();
  if (pSource->dmSize >= sizeof(DEVMODEW) && pSource->dmDriverExtra >= kcbCore && kcbCore >= kiWord + 2) {
    const BYTE* kpbCore = reinterpret_cast<const BYTE*>(pSource) + pSource->dmSize;
    if (size_t(kpbCore[kiWord] | (kpbCore[kiWord + 1] << 8)) == kcbCore)
      std::memcpy(roTarget.CorePart(), kpbCore, kcbCore);
  }
  OEMDMPARAM oParam{};
  oParam.hPrinter = hPrinter;
  oParam.pPublicDMIn = pSource;
  oParam.pPublicDMOut = pOut;
  // The private data follows the public part whatever its size.
  oParam.pOEMDMIn = pSource->dmSize >= sizeof(DEVMODEW) ? PluginPartOf(pSource, eKind, cbPlugin) : nullptr;
  oParam.pOEMDMOut = roTarget.CorePart() + roTarget.CorePartSize();
  oParam.cbBufSize = cbPlugin;
  return roUi.DevMode(OEMDM_MERGE, oParam);
}

LONG Refuse(DWORD dwError) {
  SetLastError(dwError);
  return -1;
}

DWORD PluginFailure(HRESULT hr) { return CoreDriverPluginFailure(hr, ERROR_INVALID_FUNCTION); }

// Why the plug-in did not load: a damaged file is not a missing one, and
// neither is one the loader found no memory for.
DWORD LoadFailure(const std::u16string& krstrPath) {
  const DWORD kdwLoader = GetLastError();
  const DWORD kdwDamaged = CoreDriverDamagedPluginError(krstrPath.c_str());
  if (kdwDamaged != 0) return kdwDamaged;
  return kdwLoader == ERROR_NOT_ENOUGH_MEMORY ? kdwLoader : DWORD(ERROR_MOD_NOT_FOUND);
}

constexpr ULONG_PTR kuPluginGroup = 0x10002;  // the plug-in's group behind the core driver's page
constexpr LRESULT kCpsuiCancel = 0, kCpsuiOk = 1;
// The printer sheets' flag for a user who may not change the printer.
constexpr DWORD kdwPrinterSheetsNoPermission = 0x01;

// The printer opened with all access for the sheets, as the system opens
// it before it shows them to a user who may change it; null (the caller's
// handle serves, with the flag) for one who may not.
HANDLE OpenForChanges(const std::u16string& krstrPrinter) {
  std::u16string strName = krstrPrinter;
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE h = nullptr;
  const DWORD kdwError = GetLastError();
  if (strName.empty() || !OpenPrinterW(strName.data(), &h, &oDefaults)) h = nullptr;
  SetLastError(kdwError);
  return h;
}

// The error a refused call answers with, set again as the call returns:
// what runs as its locals go (the plug-in's release, its module unloaded)
// sets errors of its own. A function's first local, named Refuse, so that
// its refusals read as the others do.
class LastingRefusal {
 public:
  LastingRefusal() = default;
  LastingRefusal(const LastingRefusal&) = delete;
  LastingRefusal& operator=(const LastingRefusal&) = delete;
  ~LastingRefusal() {
    if (m_dwError != 0) SetLastError(m_dwError);
  }
  LONG operator()(DWORD dwError) {
    m_dwError = dwError;
    return ::Refuse(dwError);
  }

 private:
  DWORD m_dwError = 0;
};

// One sheet session of the plug-in as the core driver runs it: its
// initialisation adds the pages, the common property-sheet UI shows them,
// then the plug-in hears the result and the destruction. The sheet's answer
// (PropertySheetW's), -1 when the plug-in failed or nothing could be shown;
// rdwFailure then says why: the memory the plug-in or the sheet ran out of
// (ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY), else ERROR_CANCELLED.
INT_PTR RunPluginSheets(IPrintOemUI2& roPlugin, bool fDocument, HANDLE hPrinter, DEVMODEW* pDm, void* pPluginPart,
                        LPCWSTR pszCaption, HWND hWnd, DWORD& rdwFailure, DWORD dwFlags = 0) {
  const auto kCall = [&](CoreDriverPropSheetGroup& roGroup, LPARAM lParam) {
    roGroup.Param().pOEMDM = pPluginPart;
    return fDocument ? roPlugin.DocumentPropertySheets(&roGroup.Info(), lParam)
                     : roPlugin.DevicePropertySheets(&roGroup.Info(), lParam);
  };
  INT_PTR iResult = -1;
  {
    CoreDriverPropSheetGroup oGroup(kuPluginGroup, PROPSHEETUI_REASON_INIT, hPrinter, pDm, dwFlags);
    if (SUCCEEDED(kCall(oGroup, 0))) iResult = oGroup.Sheet().Show(pszCaption, hWnd);
  }
  const DWORD kdwFailed = GetLastError();
  rdwFailure = iResult < 0 && (kdwFailed == ERROR_NOT_ENOUGH_MEMORY || kdwFailed == ERROR_OUTOFMEMORY)
                   ? kdwFailed
                   : DWORD(ERROR_CANCELLED);
  SETRESULT_INFO oSetResult{};
  oSetResult.cbSize = sizeof(oSetResult);
  oSetResult.Result = iResult > 0 ? kCpsuiOk : kCpsuiCancel;
  {
    CoreDriverPropSheetGroup oGroup(kuPluginGroup, PROPSHEETUI_REASON_SET_RESULT, hPrinter, pDm, dwFlags);
    kCall(oGroup, reinterpret_cast<LPARAM>(&oSetResult));
  }
  {
    CoreDriverPropSheetGroup oGroup(kuPluginGroup, PROPSHEETUI_REASON_DESTROY, hPrinter, pDm, dwFlags);
    kCall(oGroup, iResult > 0 ? 1 : 0);
  }
  return iResult;
}

}  // namespace

LONG CoreDriverDocumentProperties(HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                                  DEVMODEW* pDevModeInput, DWORD fMode, BOOL* pfServed) {
  LastingRefusal Refuse;
  ServedDriver oDriver;
  const bool kfServed = hPrinter != nullptr && FindServedDriver(hPrinter, oDriver);
  if (pfServed != nullptr) *pfServed = kfServed ? TRUE : FALSE;
  if (!kfServed) return -1;
  if ((fMode & DM_OUT_BUFFER) != 0 && pDevModeOutput == nullptr) return Refuse(ERROR_INVALID_PARAMETER);

  CoreDriverUi oUi;
  if (!oUi.LoadPlugin(oDriver.strPluginPath.c_str(), CoreDriverPluginLoad::Kept))
    return Refuse(LoadFailure(oDriver.strPluginPath));
  if (const HRESULT khrMade = oUi.CreatePlugin(); FAILED(khrMade)) return Refuse(PluginFailure(khrMade));
  std::u16string strName;
  if (pDeviceName != nullptr) strName = pDeviceName;
  oUi.Publish(kCoreDriverOffersBoth, strName.empty() ? std::u16string(u"Printer") : strName);
  SheetsHelper oHelper(oUi, oDriver.eKind, nullptr, true);

  OEMDMPARAM oSize{};
  oSize.hPrinter = hPrinter;
  if (const HRESULT khrSize = oUi.DevMode(OEMDM_SIZE, oSize); FAILED(khrSize)) return Refuse(PluginFailure(khrSize));
  const DWORD kcbPlugin = std::min<DWORD>(oSize.cbBufSize, 0xFFFFu - kcbCoreDriverCorePart);
  const LONG klSize = LONG(sizeof(DEVMODEW) + kcbCoreDriverCorePart + kcbPlugin);
  if (fMode == 0) return klSize;
  if ((fMode & (DM_OUT_BUFFER | DM_IN_PROMPT)) == 0) return 1;  // IDOK: nothing to hand back

  CoreDriverDevmode oDevmode(oDriver.eKind, kcbCoreDriverCorePart, WORD(kcbPlugin));
  DEVMODEW* pDm = oDevmode.Get();
  // Calls without a DEVMODE stand for this one while it lives.
  oHelper.Retarget(pDm);
  std::memset(pDm->dmDeviceName, 0, sizeof(pDm->dmDeviceName));
  std::memcpy(pDm->dmDeviceName, strName.data(), std::min<size_t>(strName.size(), CCHDEVICENAME - 1) * sizeof(WCHAR));
  OEMDMPARAM oDefault{};
  oDefault.hPrinter = hPrinter;
  oDefault.pPublicDMIn = pDm;
  oDefault.pPublicDMOut = pDm;
  oDefault.pOEMDMOut = kcbPlugin != 0 ? oDevmode.CorePart() + kcbCoreDriverCorePart : nullptr;
  oDefault.cbBufSize = kcbPlugin;
  // A plug-in that found no memory for its DEVMODE fails the call as memory.
  const auto Failed = [&Refuse](HRESULT hr) { return Refuse(PluginFailure(hr)); };
  if (const HRESULT khr = oUi.DevMode(OEMDM_DEFAULT, oDefault); FAILED(khr)) return Failed(khr);

  std::vector<BYTE> vCurrent = CurrentDefault(hPrinter);
  if (!vCurrent.empty()) {
    const HRESULT khr =
        MergeInto(oUi, hPrinter, oDevmode, reinterpret_cast<DEVMODEW*>(vCurrent.data()), oDriver.eKind, kcbPlugin);
    if (khr == E_OUTOFMEMORY) return Failed(khr);
  }
  if ((fMode & DM_IN_BUFFER) != 0 && pDevModeInput != nullptr) {
    const HRESULT khr = MergeInto(oUi, hPrinter, oDevmode, pDevModeInput, oDriver.eKind, kcbPlugin);
    if (khr == E_OUTOFMEMORY) return Failed(khr);
  }
  LONG lAnswer = 1;  // IDOK
  if ((fMode & DM_IN_PROMPT) != 0) {
    // The pages write their settings into the sheet's DEVMODE on OK and
    // Apply; a sheet cancelled with nothing applied hands back the one it
    // started from, whatever a refused OK left in it.
    const std::vector<BYTE> kvStart(reinterpret_cast<const BYTE*>(oDevmode.Get()),
                                    reinterpret_cast<const BYTE*>(oDevmode.Get()) + oDevmode.Size());
    oHelper.Show();
    DWORD dwFailure = 0;
    const INT_PTR kiSheets =
        RunPluginSheets(*oUi.Plugin(), true, hPrinter, oDevmode.Get(), oDefault.pOEMDMOut,
                        uidialogs::SystemWordText(uidialogs::SystemWord::PrintingPreferences), nullptr, dwFailure);
    if (kiSheets < 0) {
      oUi.ReleasePlugin();
      return Refuse(dwFailure);
    }
    if (kiSheets == 0) std::memcpy(oDevmode.Get(), kvStart.data(), kvStart.size());
    lAnswer = kiSheets > 0 ? 1 : 2;  // IDOK, IDCANCEL
  }
  // The input and output may be one buffer: the result is written last.
  if ((fMode & DM_OUT_BUFFER) != 0) std::memcpy(pDevModeOutput, oDevmode.Get(), oDevmode.Size());
  oUi.ReleasePlugin();
  return lAnswer;
}

bool CoreDriverMergeTakesPluginPart(HANDLE hPrinter, LPWSTR pDeviceName, const DEVMODEW* kpDm,
                                    std::vector<BYTE>& rvMerged) {
  rvMerged.clear();
  CoreDriverKind eKind = CoreDriverKind::Gpd;
  BOOL fServed = FALSE;
  const LONG klSize = CoreDriverDocumentProperties(hPrinter, pDeviceName, nullptr, nullptr, 0, &fServed);
  if (!fServed || kpDm == nullptr || !CoreDriverKindOfPrinter(hPrinter, eKind) ||
      klSize <= LONG(sizeof(DEVMODEW) + kcbCoreDriverCorePart))
    return true;
  const DWORD kcbPlugin = DWORD(klSize) - sizeof(DEVMODEW) - kcbCoreDriverCorePart;
  const auto* kpb = reinterpret_cast<const BYTE*>(kpDm);
  const std::vector<BYTE> kvIn(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
  // The merge of a copy of the input (the input as it came stays apart from
  // what the merge may leave in its buffer).
  const auto Merge = [&](std::vector<BYTE> vSource, std::vector<BYTE>& rvOut) {
    std::vector<uint64_t> vMerged((size_t(klSize) + 7) / 8);
    auto* pMerged = reinterpret_cast<DEVMODEW*>(vMerged.data());
    if (CoreDriverDocumentProperties(hPrinter, pDeviceName, pMerged, reinterpret_cast<DEVMODEW*>(vSource.data()),
                                     DM_IN_BUFFER | DM_OUT_BUFFER, nullptr) != 1)
      return false;
    const auto* kpbMerged = reinterpret_cast<const BYTE*>(pMerged);
    rvOut.assign(kpbMerged, kpbMerged + klSize);
    return true;
  };
  if (!Merge(kvIn, rvMerged)) return true;
  std::vector<BYTE> vCopy = kvIn;
  const void* kpvIn = kpDm->dmSize >= sizeof(DEVMODEW)
                          ? PluginPartOf(reinterpret_cast<DEVMODEW*>(vCopy.data()), eKind, kcbPlugin)
                          : nullptr;
  const void* kpvMerged = PluginPartOf(reinterpret_cast<DEVMODEW*>(rvMerged.data()), eKind, kcbPlugin);
  if (kpvMerged == nullptr || (kpvIn != nullptr && std::memcmp(kpvIn, kpvMerged, kcbPlugin) == 0)) return true;
  if (kpvIn == nullptr) return false;
  // The plug-in may add to what it takes (its own records of the merge):
  // its part was taken when the merge makes of it something other than
  // what it makes of no part at all.
  std::memset(const_cast<void*>(kpvIn), 0, kcbPlugin);
  std::vector<BYTE> vWithout;
  if (!Merge(vCopy, vWithout)) return true;
  const void* kpvWithout = PluginPartOf(reinterpret_cast<DEVMODEW*>(vWithout.data()), eKind, kcbPlugin);
  return kpvWithout != nullptr && std::memcmp(kpvWithout, kpvMerged, kcbPlugin) != 0;
}

BOOL CoreDriverPrinterProperties(HWND hWnd, HANDLE hPrinter, BOOL* pfServed) {
  LastingRefusal Refuse;
  ServedDriver oDriver;
  const bool kfServed = hPrinter != nullptr && FindServedDriver(hPrinter, oDriver);
  if (pfServed != nullptr) *pfServed = kfServed ? TRUE : FALSE;
  if (!kfServed) return FALSE;
  CoreDriverUi oUi;
  if (!oUi.LoadPlugin(oDriver.strPluginPath.c_str(), CoreDriverPluginLoad::Kept))
    return Refuse(LoadFailure(oDriver.strPluginPath)), FALSE;
  if (const HRESULT khrMade = oUi.CreatePlugin(); FAILED(khrMade)) return Refuse(PluginFailure(khrMade)), FALSE;
  std::u16string strName;
  {
    DWORD cbNeeded = 0;
    GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
    std::vector<uint64_t> vBuffer((cbNeeded + 7) / 8 + 1);
    if (cbNeeded != 0 && GetPrinterW(hPrinter, 2, reinterpret_cast<LPBYTE>(vBuffer.data()), cbNeeded, &cbNeeded)) {
      const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_2W*>(vBuffer.data());
      if (kpInfo->pPrinterName != nullptr) strName = kpInfo->pPrinterName;
    }
  }
  oUi.Publish(kCoreDriverOffersBoth, strName.empty() ? std::u16string(u"Printer") : strName);
  std::vector<BYTE> vCurrent = CurrentDefault(hPrinter);
  DEVMODEW* pDm = vCurrent.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(vCurrent.data());
  // As for the document sheets: the driver's features, over the printer's
  // current default DEVMODE.
  SheetsHelper oHelper(oUi, oDriver.eKind, pDm, false);
  OEMDMPARAM oSize{};
  oSize.hPrinter = hPrinter;
  const DWORD kcbPlugin = SUCCEEDED(oUi.DevMode(OEMDM_SIZE, oSize)) ? oSize.cbBufSize : 0;
  void* pPluginPart = pDm != nullptr ? PluginPartOf(pDm, oDriver.eKind, kcbPlugin) : nullptr;
  // The frame's caption in the user's language, as the system words it.
  const std::u16string kstrCaption = uidialogs::SystemWordWith(
      uidialogs::SystemWord::PrinterProperties,
      strName.empty() ? uidialogs::SystemWordText(uidialogs::SystemWord::UnnamedPrinter) : strName);
  oHelper.Show();
  const HANDLE khChanges = OpenForChanges(strName);
  DWORD dwFailure = 0;
  const INT_PTR kiSheets =
      RunPluginSheets(*oUi.Plugin(), false, khChanges != nullptr ? khChanges : hPrinter, pDm, pPluginPart,
                      kstrCaption.c_str(), hWnd, dwFailure, khChanges != nullptr ? 0 : kdwPrinterSheetsNoPermission);
  oUi.ReleasePlugin();
  // The plug-in held it until it went.
  if (khChanges != nullptr) ClosePrinter(khChanges);
  if (kiSheets < 0) return Refuse(dwFailure), FALSE;
  return TRUE;
}

namespace {

// The plug-in of the named printer's driver, made and given the driver's UI
// helper, as the core driver makes it for an event; false when the
// printer's driver is not one it serves (or the printer is unknown).
bool WithEventPlugin(LPCWSTR pPrinterName, BOOL* pfServed, HRESULT (*pfnCall)(IPrintOemUI2&, void*), void* pv) {
  if (pfServed != nullptr) *pfServed = FALSE;
  if (pPrinterName == nullptr || *pPrinterName == 0) return false;
  std::u16string strName = pPrinterName;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return false;
  ServedDriver oDriver;
  const bool kfServed = FindServedDriver(hPrinter, oDriver);
  ClosePrinter(hPrinter);
  if (!kfServed) return false;
  if (pfServed != nullptr) *pfServed = TRUE;
  CoreDriverUi oUi;
  if (!oUi.LoadPlugin(oDriver.strPluginPath.c_str(), CoreDriverPluginLoad::Kept))
    return Refuse(LoadFailure(oDriver.strPluginPath)), false;
  if (const HRESULT khrMade = oUi.CreatePlugin(); FAILED(khrMade)) return Refuse(PluginFailure(khrMade)), false;
  oUi.Publish(kCoreDriverOffersDriverUI, strName);
  const HRESULT khr = pfnCall(*oUi.Plugin(), pv);
  oUi.ReleasePlugin();
  return SUCCEEDED(khr);
}

struct PrinterEventCall {
  LPWSTR pPrinterName;
  INT iDriverEvent;
  DWORD dwFlags;
  LPARAM lParam;
};

struct UpgradeCall {
  DWORD dwLevel;
  LPBYTE pInfo;
};

}  // namespace

BOOL CoreDriverPrinterEvent(LPCWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam, BOOL* pfServed) {
  std::u16string strName = pPrinterName != nullptr ? pPrinterName : u"";
  PrinterEventCall oCall{strName.data(), iDriverEvent, dwFlags, lParam};
  return WithEventPlugin(pPrinterName, pfServed,
                         [](IPrintOemUI2& roPlugin, void* pv) {
                           auto* p = static_cast<PrinterEventCall*>(pv);
                           return roPlugin.PrinterEvent(p->pPrinterName, p->iDriverEvent, p->dwFlags, p->lParam);
                         },
                         &oCall)
             ? TRUE
             : FALSE;
}

BOOL CoreDriverUpgradePrinter(DWORD dwLevel, LPBYTE pDriverUpgradeInfo, BOOL* pfServed) {
  if (pfServed != nullptr) *pfServed = FALSE;
  // Both levels begin with the printer's name.
  if (pDriverUpgradeInfo == nullptr || (dwLevel != 1 && dwLevel != 2)) return FALSE;
  const auto* kpInfo = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo);
  UpgradeCall oCall{dwLevel, pDriverUpgradeInfo};
  return WithEventPlugin(kpInfo->pPrinterName, pfServed,
                         [](IPrintOemUI2& roPlugin, void* pv) {
                           auto* p = static_cast<UpgradeCall*>(pv);
                           return roPlugin.UpgradePrinter(p->dwLevel, p->pInfo);
                         },
                         &oCall)
             ? TRUE
             : FALSE;
}

namespace {

// A plug-in that asks DeviceCapabilitiesW while it answers one is given the
// core driver's own value: the driver is not asked again on that thread.
thread_local bool t_fAnsweringCapabilities = false;

// Room enough for any answer of the plug-in's (374 papers of 64 characters
// are 48 KiB), when the caller's buffer is smaller than the answer it asked for.
constexpr DWORD kcbCapabilitiesScratch = 1u << 20;

}  // namespace

int CoreDriverDeviceCapabilities(LPCWSTR pDevice, WORD wCapability, LPWSTR pOutput, DWORD cbOutput,
                                 const DEVMODEW* pDevMode, int iOld, BOOL* pfServed) {
  if (pfServed != nullptr) *pfServed = FALSE;
  if (pDevice == nullptr || *pDevice == 0 || t_fAnsweringCapabilities) return iOld;
  std::u16string strName = pDevice;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return iOld;
  ServedDriver oDriver;
  if (!FindServedDriver(hPrinter, oDriver)) {
    ClosePrinter(hPrinter);
    return iOld;
  }
  if (pfServed != nullptr) *pfServed = TRUE;
  int iResult = iOld;
  CoreDriverUi oUi;
  if (oUi.LoadPlugin(oDriver.strPluginPath.c_str(), CoreDriverPluginLoad::Kept) && SUCCEEDED(oUi.CreatePlugin())) {
    oUi.Publish(kCoreDriverOffersDriverUI, strName);
    // The plug-in may write into the DEVMODE (it ends the name fields): a
    // copy of the caller's, or of the printer's current default.
    std::vector<BYTE> vDm;
    if (pDevMode != nullptr && pDevMode->dmSize >= offsetof(DEVMODEW, dmFields)) {
      const auto* kpb = reinterpret_cast<const BYTE*>(pDevMode);
      vDm.assign(kpb, kpb + pDevMode->dmSize + pDevMode->dmDriverExtra);
    } else {
      vDm = CurrentDefault(hPrinter);
    }
    if (!vDm.empty() && vDm.size() < sizeof(DEVMODEW)) vDm.resize(sizeof(DEVMODEW), 0);
    DEVMODEW* pDm = vDm.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(vDm.data());
    void* pPluginPart = nullptr;
    if (pDm != nullptr && pDm->dmDriverExtra != 0) {
      OEMDMPARAM oSize{};
      oSize.hPrinter = hPrinter;
      const DWORD kcbPlugin = SUCCEEDED(oUi.DevMode(OEMDM_SIZE, oSize)) ? oSize.cbBufSize : 0;
      pPluginPart = PluginPartOf(pDm, oDriver.eKind, kcbPlugin);
    }
    // A caller that said its room gets no more than that: the plug-in
    // writes into room of its own, and the caller's part is copied back.
    std::vector<uint64_t> vScratch;
    void* pAnswer = pOutput;
    if (pOutput != nullptr && cbOutput != plat::kcbDeviceCapabilitiesRoomUnknown) {
      vScratch.assign((std::max(cbOutput, kcbCapabilitiesScratch) + 7) / 8, 0);
      std::memcpy(vScratch.data(), pOutput, cbOutput);
      pAnswer = vScratch.data();
    }
    DWORD dwResult = DWORD(iOld);
    t_fAnsweringCapabilities = true;
    const HRESULT khr = oUi.Plugin()->DeviceCapabilities(nullptr, hPrinter, strName.data(), wCapability, pAnswer,
                                                         pDm, pPluginPart, DWORD(iOld), &dwResult);
    t_fAnsweringCapabilities = false;
    if (SUCCEEDED(khr)) iResult = int(dwResult);
    if (pAnswer != pOutput) std::memcpy(pOutput, vScratch.data(), cbOutput);
    oUi.ReleasePlugin();
  }
  ClosePrinter(hPrinter);
  return iResult;
}

namespace {

// The core driver answers the spooler's DEVMODE calls while it is loaded.
struct CoreDriverUiRegistration {
  CoreDriverUiRegistration() {
    SpoolerSetCoreDriverUi(CoreDriverDocumentProperties);
    SpoolerSetCoreDriverUiPrinterProperties(CoreDriverPrinterProperties);
    SpoolerSetCoreDriverUiPrinterEvents(CoreDriverPrinterEvent, CoreDriverUpgradePrinter);
    SpoolerSetCoreDriverUiDeviceCapabilities(CoreDriverDeviceCapabilities);
  }
  ~CoreDriverUiRegistration() {
    SpoolerSetCoreDriverUi(nullptr);
    SpoolerSetCoreDriverUiPrinterProperties(nullptr);
    SpoolerSetCoreDriverUiPrinterEvents(nullptr, nullptr);
    SpoolerSetCoreDriverUiDeviceCapabilities(nullptr);
  }
} g_oCoreDriverUiRegistration;

}  // namespace
