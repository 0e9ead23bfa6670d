#include "FilterUtilitiesDll.h"

#include <atomic>
#include <memory>
#include <string>

#include "CodePages.h"
#include "DllDelayLoader.h"
#include "DebugOutput.h"
#include "LastError.h"
#include "ModuleEntry.h"
#include "PlatformThreads.h"
#include "RegistryKey.h"
#include "StaticLibStaticOrder.h"

HMODULE ghFiltkitModule = nullptr;

namespace {

BOOL FiltkitDllMain(HMODULE hModule, DWORD dwReason, LPVOID);

// The loader's part for this library, once the shared static library's
// ordered statics exist.
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER + 10) ModuleEntry goLibraryEntry(&FiltkitDllMain);

// DllMain: records the module and opens the delay-load hook; nothing else
// at any reason.
BOOL FiltkitDllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    ghFiltkitModule = hModule;
    DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  }
  return TRUE;
}

std::atomic<void (*)(DWORD)> g_pfnSleep{nullptr};

constexpr DWORD kDebugSleepMilliseconds = 30000;
constexpr DWORD kDbgPrintMaximum = 32768;
constexpr DWORD kMaximumSize = 2147483647;

std::string ToAnsi(const std::u16string& krstr) {
  if (krstr.empty()) return std::string();
  const int cb = WideCharToMultiByte(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), nullptr, 0, nullptr,
                                     nullptr);
  std::string str(cb > 0 ? static_cast<size_t>(cb) : 0, '\0');
  if (cb > 0) {
    WideCharToMultiByte(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), str.data(), cb, nullptr, nullptr);
  }
  return str;
}

}  // namespace

void DebugSleep() {
  bool fSleep = true;
  RegistryKey oMachine(HKeyRegistry::Hkey_Local_Machine);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  if (RegistryKey::OpenRegistryKey(apoKey, oMachine, u"Software\\Ordan\\MarrowDebugConfig", KEY_READ, lStatus) &&
      apoKey) {
    fSleep = apoKey->GetBooleanValue(u"SleepForDebugging", false);
  }
  if (!fSleep) return;
  void (*pfnSleep)(DWORD) = g_pfnSleep.load();
  if (pfnSleep != nullptr) {
    pfnSleep(kDebugSleepMilliseconds);
  } else {
    Sleep(kDebugSleepMilliseconds);
  }
}

BOOL RealDebugMessage(DWORD dwSize, LPCSTR pszFormat, plat::FormatArgList args) {
  if (pszFormat == nullptr || dwSize == 0) return FALSE;
  if (dwSize >= kMaximumSize) {
    OutputDebugStringA("");
    return FALSE;
  }
  std::u16string strWide;
  BOOL fResult = plat::FormatNarrowToWide(strWide, pszFormat, args) ? TRUE : FALSE;
  std::string strText = ToAnsi(strWide);
  if (strText.size() > dwSize) {
    strText.resize(dwSize);
    fResult = FALSE;
  }
  OutputDebugStringA(strText.c_str());
  return fResult;
}

BOOL RealDebugMessageW(DWORD dwSize, LPCWSTR pszFormat, plat::FormatArgList args) {
  if (pszFormat == nullptr || dwSize == 0) return FALSE;
  if (dwSize >= kMaximumSize) {
    OutputDebugStringW(u"");
    return FALSE;
  }
  std::u16string strText;
  BOOL fResult = plat::FormatWide(strText, pszFormat, args) ? TRUE : FALSE;
  if (strText.size() > dwSize) {
    strText.resize(dwSize);
    fResult = FALSE;
  }
  OutputDebugStringW(strText.c_str());
  return fResult;
}

BOOL DbgPrint(LPCSTR pszFormat, plat::FormatArgList args) {
  if (pszFormat == nullptr) return FALSE;
  return RealDebugMessage(kDbgPrintMaximum, pszFormat, args);
}

HRESULT GetGDIStatusErrorAsHResult(Gdiplus::Status status) {
  switch (status) {
    case Gdiplus::Ok:
      return S_OK;
    case Gdiplus::InvalidParameter:
      return E_INVALIDARG;
    case Gdiplus::OutOfMemory:
    case Gdiplus::InsufficientBuffer:
      return E_OUTOFMEMORY;
    case Gdiplus::ObjectBusy:
      return E_PENDING;
    case Gdiplus::NotImplemented:
      return E_NOTIMPL;
    case Gdiplus::Win32Error:
      return HRESULT_FROM_WIN32(GetLastError());
    case Gdiplus::FileNotFound:
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case Gdiplus::AccessDenied:
      return E_ACCESSDENIED;
    default:
      return E_FAIL;
  }
}

GDIPlus::GDIPlus() : m_gdiplusToken(0), m_startStatus(Gdiplus::GdiplusNotInitialized) {
  Gdiplus::GdiplusStartupInput oInput;
  oInput.GdiplusVersion = 1;
  oInput.DebugEventCallback = nullptr;
  oInput.SuppressBackgroundThread = FALSE;
  oInput.SuppressExternalCodecs = FALSE;
  m_startStatus = Gdiplus::GdiplusStartup(&m_gdiplusToken, &oInput, nullptr);
}

GDIPlus::~GDIPlus() {
  // A failed start-up has no token to return.
  if (m_startStatus == Gdiplus::Ok) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  m_startStatus = Gdiplus::GdiplusNotInitialized;
}

namespace filtkit {

void SetDebugSleepForTesting(void (*pfnSleep)(DWORD)) { g_pfnSleep = pfnSleep; }

}  // namespace filtkit
