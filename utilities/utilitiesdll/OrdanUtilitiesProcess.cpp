// Module names and the process's interactive context.
#include "DebugMessageManager.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"

namespace {

// toolbase's own module: the image that holds this function.
HINSTANCE ToolbaseModule() {
  static const HMODULE s_hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&ToolbaseModule));
  return s_hModule;
}

void WriteUtilsMessage(const CXString& krcsText, unsigned uLine, LPCWSTR pszMethod) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  if (!roManager.IsInitialized() || !roManager.IsEnabled() || !roManager.AreMessagesEnabledByConfiguration())
    return;
  const DebugMessageCategories oRequested = DebugMessageCategories::utildll | DebugMessageCategories::utils;
  DebugMessageCategories oMatched;
  if (!roManager.AllowsMessageWithTheseCategories(oRequested, oMatched)) return;
  roManager.AddMessage(
      false, oRequested, oMatched, true,
      OrdanDebugMessage(krcsText, roManager.IsShowFileName() ? CXString(u"utilities/utilitiesdll/OrdanUtilities") : CXString(),
                        uLine, roManager.IsShowMethod() ? CXString(pszMethod) : CXString()));
}

}  // namespace

namespace OrdanUtilities {

CXString getModuleName(HINSTANCE hModule) {
  CXString csName;
  constexpr DWORD kcchBuffer = MAX_PATH + 1;
  LPWSTR pszBuffer = csName.GetBuffer(kcchBuffer);
  const DWORD dwLength = GetModuleFileNameW(hModule, pszBuffer, kcchBuffer);
  if (dwLength == 0) pszBuffer[0] = 0;
  csName.ReleaseBuffer();
  return csName;
}

CXString getModuleName() { return getModuleName(ToolbaseModule()); }

CXString getModulePath(HINSTANCE hModule) {
  const CXString csName = getModuleName(hModule);
  const int iSlash = csName.ReverseFind(u'\\');
  if (iSlash < 0) return CXString();
  return csName.Left(iSlash + 1);
}

CXString getModulePath() { return getModulePath(ToolbaseModule()); }

bool MayBeANonInteractiveProcess() {
  DWORD dwSessionId = 0;
  const bool fSessionKnown = ProcessIdToSessionId(GetCurrentProcessId(), &dwSessionId) != FALSE;
  if (!fSessionKnown) {
    WriteUtilsMessage(formatString(u"ProcessIdToSessionId() failed with error: %s",
                                   FormatLastErrorDisplayString(GetLastError(), true)),
                      __LINE__, u"OrdanUtilities::MayBeANonInteractiveProcess");
  }
  if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0) && (!fSessionKnown || dwSessionId == 0)) return true;

  HWINSTA hStation = GetProcessWindowStation();
  if (!hStation) return true;
  DWORD dwNeeded = 0;
  GetUserObjectInformationW(hStation, UOI_FLAGS, nullptr, 0, &dwNeeded);
  if (dwNeeded < sizeof(USEROBJECTFLAGS)) return true;
  USEROBJECTFLAGS oFlags{};
  if (!GetUserObjectInformationW(hStation, UOI_FLAGS, &oFlags, sizeof(oFlags), &dwNeeded)) return true;
  return (oFlags.dwFlags & WSF_VISIBLE) == 0;
}

}  // namespace OrdanUtilities
