// The driver capability word of PrintDriver: detection, the process-wide
// cache by driver name, and the driver's installation state on a printer.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnerHold.h"
#include "PlatformRoot.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Registry.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "User.h"

namespace {

using printersupport::kDriverDataKey;
using printersupport::kUtils;

CXString Lower(CXString cs) {
  cs.MakeLower();
  return cs;
}

// The handle as the traces print it (%lx: its low 32 bits).
DWORD HandleNumber(HANDLE h) { return DWORD(reinterpret_cast<uintptr_t>(h)); }

bool Holds(const CXString& krcs, LPCWSTR pszText) { return krcs.Find(pszText) >= 0; }

struct StateText {
  unsigned short usState;
  LPCWSTR pszWritten;
  LPCWSTR pszRecognised;
};
constexpr StateText kStates[] = {
    {INSTALLSTATE_PHASE1_STARTED, u"Phase1Started", u"phase1started"},
    {INSTALLSTATE_PHASE1_DONE, u"Phase1Done", u"phase1done"},
    {INSTALLSTATE_PHASE2A_DONE, u"Phase2ADone", u"phase2adone"},
    {INSTALLSTATE_PHASE2B_DONE, u"Phase2BDone", u"phase2bdone"},
    {INSTALLSTATE_COMPLETED, u"yes", u"phase2cdone"},
};

// A colour request is never cached by driver name, and the plug-ins ask it
// on fresh objects several times a job: the printer's colour text is kept by
// handle (the spooler never hands out a handle's value again) and who asked,
// while the registry reads behind it hold (a write of the printer's data
// moves them).
using KeptColours = plat::RegistryStateCache<std::pair<HANDLE, std::u16string>, CXString, 64>;
KeptColours& TheKeptColours() {
  static auto* s_pKept = new KeptColours();  // outlives every static user
  return *s_pKept;
}

template <class Read>
CXString KeptColourText(HANDLE hPrinter, Read read) {
  const auto kKey = std::make_pair(hPrinter, plat::Identity::Current().AccessText());
  CXString csText;
  if (TheKeptColours().Recall(kKey, [&](const CXString& krcsKept) { csText = krcsKept; })) return csText;
  plat::RegistryReadRecording oRecording;
  csText = read();
  plat::RegistryReadStamp oStamp;
  // An empty answer (a failure, reported at each ask) is read again.
  if (!csText.IsEmpty() && oRecording.Seal(oStamp)) TheKeptColours().Keep(kKey, std::move(oStamp), csText);
  return csText;
}

}  // namespace

ULONGLONG PrintDriver::GetDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest) {
  CXString csDriverName;
  return GetDriverCapability(hPrinter, ullRequest, csDriverName);
}

ULONGLONG PrintDriver::GetDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest, CXString& rcsDriverName) {
  if (!Printer::IsValidHandle(hPrinter))
    X_THROW(ExceptionPrintDriverFailure,
            u"PrintDriver::GetDriverInfo(HANDLE hPrinter, PrintDriverInfoType eType): Invalid Printer Handle");
  ULONGLONG ullAnswer = m_ullCapabilities & ullRequest;
  if (ullAnswer != 0) return ullAnswer;
  // The name is read through an object of its own: this object's driver
  // information stays as it was.
  if (rcsDriverName.IsEmpty()) rcsDriverName = PrintDriver().GetDriverName(hPrinter);
  // The cache takes its lock for the look-up and the store, never while a
  // detector asks the spooler.
  ULONGLONG ullCached = 0;
  if (m_CapabilityCaches.CheckCacheEntry(rcsDriverName, ullCached)) {
    m_ullCapabilities = ullCached;
    ullAnswer = m_ullCapabilities & ullRequest;
    if (ullAnswer != 0) return ullAnswer;
  }
  if (ullRequest == DRVCAP_COLOR_MODE_MASK) return GetColorModeFromHandle(hPrinter) & ullRequest;
  ullAnswer = DetectCapability(hPrinter, ullRequest) & ullRequest;
  if (rcsDriverName.IsEmpty()) rcsDriverName = PrintDriver().GetDriverName(hPrinter);
  m_CapabilityCaches.AddCacheEntry(rcsDriverName, m_ullCapabilities);
  return ullAnswer;
}

ULONGLONG PrintDriver::DetectCapability(HANDLE hPrinter, ULONGLONG ullRequest) {
  switch (ullRequest) {
    case DRVCAP_BASE_DRIVER_MASK:
      return GetBaseDriverTypeFromDriverInfo2(hPrinter);
    case DRVCAP_PDL_MASK:
      return GetPDLTypeFromHandle(hPrinter);
    case DRVCAP_INBOX_MODE_MASK:
      return GetInboxModeFromHandle(hPrinter);
    default:
      return 0;
  }
}

ULONGLONG PrintDriver::GetCapabilities(HANDLE hPrinter) {
  for (ULONGLONG ullRequest :
       {DRVCAP_BASE_DRIVER_MASK, DRVCAP_PDL_MASK, DRVCAP_COLOR_MODE_MASK, DRVCAP_INBOX_MODE_MASK})
    GetDriverCapability(hPrinter, ullRequest);
  return m_ullCapabilities;
}

ULONGLONG PrintDriver::GetBaseDriverTypeFromDriverInfo2(HANDLE hPrinter) {
  ULONGLONG ullResult = 0;
  // An 8-byte value: read field by field, little-endian.
  BYTE abStored[8] = {};
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  if (Printer::GetPrinterDataExMandatoryWrapper(hPrinter, kDriverDataKey, u"xBaseDriverCaps", &dwType, abStored,
                                                sizeof(abStored), &cbNeeded) == ERROR_SUCCESS) {
    for (int i = 7; i >= 0; --i) ullResult = ullResult << 8 | abStored[i];
  }
  if (ullResult == 0) {
    try {
      const auto* lpDi2 = static_cast<const DRIVER_INFO_2W*>(GetDriverInfo(hPrinter, 2));
      if (lpDi2 == nullptr) {
        X_ASSERT(lpDi2);
        return 0;
      }
      X_ASSERT(lpDi2->pDriverPath);
      X_ASSERT(lpDi2->pConfigFile);
      X_ASSERT(lpDi2->pName);
      const CXString csDriverPath = Lower(CXString(lpDi2->pDriverPath));
      const CXString csConfigFile = Lower(CXString(lpDi2->pConfigFile));
      CXString csName(lpDi2->pName);
      csName.MakeUpper();
      auto CoreVersion = [&](ULONGLONG& rullLow) {
        OperatingSystem oOs;
        ULONGLONG ullVersion = 0;
        if (!oOs.GetFileVersion(CXString(lpDi2->pDriverPath), ullVersion)) return false;
        if ((ullVersion >> 32) != 0x00000003) return false;  // major 0, minor 3
        rullLow = ullVersion & 0xFFFFFFFF;
        return true;
      };
      ULONGLONG ullLow = 0;
      if (Holds(csDriverPath, u"unidrv.dll")) {
        ullResult = DRVCAP_BASE_UNIDRV;
        if (CoreVersion(ullLow)) {
          if (ullLow >= 0x05100004) ullResult |= DRVCAP_CORE_BUILD1296;
          if (ullLow >= 0x14840000) ullResult |= DRVCAP_CORE_BUILD5252;
        }
      } else if (Holds(csDriverPath, u"pscript5.dll")) {
        ullResult = DRVCAP_BASE_PSCRIPT | DRVCAP_PDL_POSTSCRIPT;
        if (CoreVersion(ullLow) && ullLow >= 0x14840000) ullResult |= DRVCAP_CORE_BUILD5252;
      } else if (Holds(csDriverPath, u"mxdwdrv.dll")) {
        ullResult = Holds(csName, u" PDF") ? DRVCAP_PDL_PDF : DRVCAP_PDL_XPS;
        if (Holds(csConfigFile, u"ps5ui.dll")) {
          ullResult |= DRVCAP_BASE_XPS_PSCRIPT_UI;
        } else if (Holds(csConfigFile, u"unidrvui.dll")) {
          ullResult |= DRVCAP_BASE_XPS_UNIDRV_UI;
        } else {
          X_THROW(ExceptionPrintDriverFailure,
                  u"GetBaseDriverTypeFromDriverInfo2() failed because the base driver UI dll,%s, didn't match "
                  u"'ps5ui' or 'unidrvui'.",
                  csConfigFile.GetLpcwstr());
        }
        ullResult |= DRVCAP_CORE_BUILD5252;
      }
    } catch (const ExceptionOperatingSystemFailure& e) {
      X_THROW(ExceptionPrintDriverFailure, u"GetBaseDriverTypeFromDriverInfo2() failed because %s",
              e.GetExceptionMesage().GetLpcwstr());
    }
  }
  m_ullCapabilities |= ullResult;
  return ullResult;
}

ULONGLONG PrintDriver::GetPDLTypeFromHandle(HANDLE hPrinter) {
  ULONGLONG iPDLType = 0;
  try {
    X_DEBUG_MSG(kUtils, u"PrintDriver::GetPDLTypeFromHandle Handle Dump #1 0x%lx).", HandleNumber(hPrinter));
    CXString csPersonality = GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, u"xPDL");
    if (csPersonality.IsEmpty()) {
      const std::vector<CXString> vLanguages = GetDeviceFeatureValueStringsEx(hPrinter, u"DsDriver", u"printLanguage");
      if (!vLanguages.empty()) csPersonality = vLanguages.front();
    }
    X_DEBUG_MSG(kUtils, u"PrintDriver::GetPDLTypeFromHandle Handle Dump #2 0x%lx).", HandleNumber(hPrinter));
    if (csPersonality.IsEmpty()) {
      X_ASSERT(!csPersonality.IsEmpty(),
               u"PrintDriver::GetPDLTypeFromHandle(): Unable to find personality in the registry.  Fallback failed "
               u"too.");
    } else {
      csPersonality.MakeLower();
      static const struct {
        LPCWSTR pszText;
        ULONGLONG ullBit;
      } kPersonalities[] = {{u"postscript", DRVCAP_PDL_POSTSCRIPT}, {u"hpgl2", DRVCAP_PDL_HPGL2},
                            {u"pclxl", DRVCAP_PDL_PCLXL},           {u"xraster", DRVCAP_PDL_RASTER},
                            {u"xps", DRVCAP_PDL_XPS},               {u"pdf", DRVCAP_PDL_PDF}};
      for (const auto& krPersonality : kPersonalities) {
        if (Holds(csPersonality, krPersonality.pszText)) {
          iPDLType = krPersonality.ullBit;
          break;
        }
      }
      m_ullCapabilities |= iPDLType;
    }
    X_DEBUG_MSG(kUtils, u"PrintDriver::GetPDLTypeFromHandle Handle Dump #3 0x%lx).", HandleNumber(hPrinter));
  } catch (const OrdanException& e) {
    if (dynamic_cast<const ExceptionPrinterFailure*>(&e) == nullptr &&
        dynamic_cast<const ExceptionPrintDriverFailure*>(&e) == nullptr)
      throw;
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"PrintDriver::GetPDLTypeFromHandle(0x%lx) failed with error %s", HandleNumber(hPrinter),
                e.GetExceptionMesage().GetLpcwstr());
  }
  X_ASSERT(iPDLType, u"Failed to identify PDL! Returning zero. Many assertions will liklely follow.\n\nNew assertion "
                     u"added Feb2015.");
  return iPDLType;
}

ULONGLONG PrintDriver::GetColorModeFromHandle(HANDLE hPrinter) {
  ULONGLONG ullResult = 0;
  try {
    const CXString csColor = KeptColourText(hPrinter, [&] {
      return GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, u"xColor");
    });
    X_ASSERT(!csColor.IsEmpty(),
             u"PrintDriver::GetColorModeFromHandle(): Unable to read driver color/mono value from PrinterDriverData.");
    const CXString csLower = Lower(csColor);
    if (Holds(csLower, u"color")) {
      ullResult = DRVCAP_COLOR;
    } else if (Holds(csLower, u"monochrome")) {
      ullResult = DRVCAP_MONOCHROME;
    }
    X_DEBUG_MSG(kUtils, u"PrintDriver::GetColorModeFromHandle Handle Dump #2 0x%lx).", HandleNumber(hPrinter));
  } catch (const ExceptionPrintDriverFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"PrintDriver::GetColorModeFromName(0x%lx) failed with error %s", HandleNumber(hPrinter),
                e.GetExceptionMesage().GetLpcwstr());
    ullResult = DRVCAP_MONOCHROME;
  }
  X_DEBUG_MSG(kUtils, u"PrintDriver::GetColorModeFromHandle Handle Dump #3 0x%lx).", HandleNumber(hPrinter));
  m_ullCapabilities |= ullResult;
  return ullResult;
}

ULONGLONG PrintDriver::GetInboxModeFromHandle(HANDLE hPrinter) {
  ULONGLONG ullResult = DRVCAP_NOT_INBOX;
  try {
    const CXString csValue = GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, u"xInbox");
    X_ASSERT(!csValue.IsEmpty(),
             u"PrintDriver::GetInboxModeFromHandle() failed reading inbox flag from PrinterDriverData.");
    if (Holds(Lower(csValue), u"yes")) ullResult = DRVCAP_INBOX;
  } catch (const ExceptionPrintDriverFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"PrintDriver::GetInboxModeFromHandle(LPCTSTR) failed with error %s", e.GetExceptionMesage().GetLpcwstr());
  }
  m_ullCapabilities |= ullResult;
  return ullResult;
}

namespace {

// The print-processor bits: those the word holds, else read once ("yes" in
// the text means installed) and kept in the word.
template <class Read>
ULONGLONG PrintProcessorBits(ULONGLONG& rullWord, Read read) {
  if ((rullWord & DRVCAP_PRINT_PROCESSOR_MASK) != 0) return rullWord & DRVCAP_PRINT_PROCESSOR_MASK;
  ULONGLONG ullResult = DRVCAP_NO_PRINT_PROCESSOR;
  try {
    if (Holds(Lower(read()), u"yes")) ullResult = DRVCAP_PRINT_PROCESSOR;
  } catch (const ExceptionPrintDriverFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"PrintDriver::GetPrintProcessorInstalledFromHandle(LPCTSTR) failed with error %s",
                e.GetExceptionMesage().GetLpcwstr());
  }
  rullWord |= ullResult;
  return ullResult;
}

}  // namespace

ULONGLONG PrintDriver::GetPrintProcessorInstalledFromName(LPCWSTR kszPrinterName) {
  return PrintProcessorBits(m_ullCapabilities,
                            [&] { return GetDeviceFeatureValueString(kszPrinterName, u"xPrintProc"); });
}

ULONGLONG PrintDriver::GetPrintProcessorInstalledFromHandle(HANDLE hPrinter) {
  return PrintProcessorBits(m_ullCapabilities,
                            [&] { return GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, u"xPrintProc"); });
}

bool PrintDriver::IsWcsSupported(HANDLE hPrinter) {
  if (!OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0)) return false;
  if ((GetDriverCapability(hPrinter, DRVCAP_COLOR_MODE_MASK) & DRVCAP_COLOR) == 0) return false;
  GetDriverCapability(hPrinter, DRVCAP_PDL_MASK);
  const auto* lpDi3 = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
  if (lpDi3 == nullptr) {
    X_ASSERT(lpDi3);
    return false;
  }
  if (lpDi3->pDependentFiles == nullptr) {
    X_ASSERT(lpDi3->pDependentFiles);
    return false;
  }
  for (LPCWSTR p = lpDi3->pDependentFiles; *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
    if (Lower(CXString(p)).Find(u"tindale01.dll") > 0) return true;
  return false;
}

namespace {

// The mark of a printer's first installation phase under way: a file of
// the root's "spooler/installing", named after a hash of the printer's key
// (a printer's name is anybody's text), that the process running the phase
// holds (progargs::HoldForOwner) until it records the next state. A process
// killed in the phase holds nothing: its "Phase1Started" is left behind,
// never under way. Empty without a root.
std::string InstallationMarkPath(const CXString& krcsKeyName) {
  const std::string kstrFolder = plat::PlatformRoot::Folder("spooler/installing");
  if (kstrFolder.empty()) return std::string();
  unsigned long long ull = 14695981039346656037ull;
  for (const WCHAR* p = krcsKeyName.GetLpcwstr(); *p != 0; ++p) ull = (ull ^ unsigned(*p)) * 1099511628211ull;
  char sz[17];
  std::snprintf(sz, sizeof sz, "%016llx", ull);
  return kstrFolder + "/" + sz + ".mark";
}

CXString KeyNameOf(HANDLE hPrinter, Printer& roPrinter) {
  CXString csName;
  roPrinter.GetPrinterName(csName);
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(csName, hPrinter);
}

// The marks this process holds, by path, each with its descriptor.
std::mutex g_installingLock;
std::map<std::string, int>& HeldInstallationMarks() {
  static auto* s_pHeld = new std::map<std::string, int>();  // outlives every static user
  return *s_pHeld;
}

// Holds the printer's mark for the phase under way, or lets go of it.
void MarkInstallation(const CXString& krcsKeyName, bool fUnderWay) {
  const std::string kstrPath = InstallationMarkPath(krcsKeyName);
  if (kstrPath.empty()) return;
  std::lock_guard<std::mutex> oLock(g_installingLock);
  auto& rmHeld = HeldInstallationMarks();
  const auto kit = rmHeld.find(kstrPath);
  if (kit != rmHeld.end() && !fUnderWay) {
    close(kit->second);
    rmHeld.erase(kit);
  }
  if (kit != rmHeld.end() || !fUnderWay) return;
  const int kfdMade = open(kstrPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (kfdMade >= 0) close(kfdMade);
  const int kfd = progargs::HoldForOwner(kstrPath.c_str());
  if (kfd >= 0) rmHeld.emplace(kstrPath, kfd);
}

}  // namespace

bool PrintDriver::InstallationUnderWay(HANDLE hPrinter) {
  try {
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    const std::string kstrPath = InstallationMarkPath(KeyNameOf(hPrinter, oPrinter));
    return !kstrPath.empty() && progargs::PathHeld(kstrPath.c_str());
  } catch (const ExceptionPrinterFailure&) {
    return false;
  }
}

void PrintDriver::SetInstallationState(HANDLE hPrinter, unsigned short usState) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    LPCWSTR pszText = nullptr;
    if (usState == INSTALLSTATE_NONE) pszText = u"No";
    for (const StateText& krState : kStates)
      if (krState.usState == usState) pszText = krState.pszWritten;
    if (pszText == nullptr) {
      X_ASSERT(0, u"PrintDriver::SetInstallationState(): Illegal state argument: %u", unsigned(usState));
      pszText = u"No";
    }
    const CXString csText(pszText);
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    const CXString csKeyName = KeyNameOf(hPrinter, oPrinter);
    // Held before the state is written: nobody sees the phase without its owner.
    MarkInstallation(csKeyName, usState == INSTALLSTATE_PHASE1_STARTED);
    if (oPrinter.IsRemotePrinterConnection(hPrinter)) {
      oUser.StoreDataStringInHklmRegistry(csKeyName, CXString(u"xInstallCompleted"), false, csText, true);
      X_DEBUG_MSG(kUtils, u"****SetInstallationState(%s) called for Ordan HKLM.", pszText);
      return;
    }
    RevertToPrinterSelfWrapper oRevert;
    if (DriverLoadedContext().IsSpoolerContext()) oRevert.RemoveImpersonationToken();
    const bool bRC = oPrinter.SetPrinterDataEx(hPrinter, kDriverDataKey, u"xInstallCompleted", REG_SZ,
                                               const_cast<WCHAR*>(csText.GetLpcwstr()),
                                               DWORD((csText.GetLength() + 1) * sizeof(WCHAR)));
    X_ASSERT(bRC, u"SetInstallationState() failed writing PrinterData!");
    X_DEBUG_MSG(kUtils, u"****SetInstallationState(%s) called for PrinterDriverData.", pszText);
  } catch (const ExceptionPrintDriverFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"An exception occurred in SetInstallationState(): %s.",
            e.GetExceptionMesage().GetLpcwstr());
  }
}

namespace {

unsigned short StateOfText(CXString csText) {
  csText.MakeLower();
  if (csText.IsEmpty() || Holds(csText, u"no")) return INSTALLSTATE_NONE;
  for (const StateText& krState : kStates)
    if (Holds(csText, krState.pszRecognised)) return krState.usState;
  if (Holds(csText, u"yes")) return INSTALLSTATE_COMPLETED;
  return INSTALLSTATE_NONE;
}

// A local printer's state, by handle (the spooler never hands out a handle's
// value again) and who asked: the driver asks it at every step of a job, and
// only a write of the printer's data changes it.
using KeptStates = plat::RegistryStateCache<std::pair<HANDLE, std::u16string>, unsigned short, 64>;
KeptStates& TheKeptStates() {
  static auto* s_pKept = new KeptStates();  // outlives every static user
  return *s_pKept;
}

}  // namespace

unsigned short PrintDriver::GetInstallationStateFromHandle(HANDLE hPrinter) {
  try {
    const auto kKey = std::make_pair(hPrinter, plat::Identity::Current().AccessText());
    unsigned short usKept = INSTALLSTATE_NONE;
    if (TheKeptStates().Recall(kKey, [&](unsigned short usState) { usKept = usState; })) return usKept;
    plat::RegistryReadRecording oRecording;
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    // A connection's state is whether its files were fetched: not kept.
    if (oPrinter.IsRemotePrinterConnection(hPrinter))
      return StateOfText(HasProductCabBeenExtracted(hPrinter) ? CXString(u"yes") : CXString());
    const unsigned short kusState =
        StateOfText(GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, u"xInstallCompleted"));
    plat::RegistryReadStamp oStamp;
    if (oRecording.Seal(oStamp)) TheKeptStates().Keep(kKey, std::move(oStamp), kusState);
    return kusState;
  } catch (const ExceptionPrintDriverFailure&) {
    return INSTALLSTATE_NONE;
  } catch (const ExceptionPrinterFailure&) {
    return INSTALLSTATE_NONE;
  }
}
