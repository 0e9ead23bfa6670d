#include "Printer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "Application.h"
#include "ByteBuffer.h"
#include "Crc32.h"
#include "CriticalResource.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "PrinterSupport.h"
#include "Registry.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SetThreadTokenWrapper.h"
#include "Spooler.h"
#include "SpoolerPorts.h"
#include "ThreadTokenManager.h"
#include "UtilitiesStaticOrder.h"
#include "XProcess.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINTER) CriticalResource Printer::m_scPortCachesResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINTER) std::map<CXString, CXString, Printer::NameLess> Printer::m_PortCaches;

namespace {

using printersupport::kDriverDataKey;
using printersupport::kNoLevel;
constexpr DWORD kNoType = 0xFFFFFFFF;

using printersupport::kUtils;
using printersupport::kUtilsErrors;

// Per-thread restrictions on writing the driver's printer data.
thread_local bool t_fRestrictOnRendering = false;
thread_local bool t_fRestrictFromDeviceCapabilities = false;

LPCWSTR NameOrNull(LPCWSTR psz) { return psz != nullptr ? psz : u"NULL"; }

using printersupport::LastErrorText;
CXString ErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, true); }

// The debug line and the check of a failed printer-data write; false, with
// the status as the last error.
bool ReportFailedPrinterDataWrite(LPCWSTR pszDebugFormat, LPCWSTR pszAssertFormat, LPCWSTR kszKeyName,
                                  LPCWSTR kszValueName, DWORD dwReturnStatus) {
  const CXString csError = ErrorText(dwReturnStatus);
  X_DEBUG_MSG(kUtilsErrors, pszDebugFormat, NameOrNull(kszValueName), csError.GetLpcwstr());
  X_ASSERT(dwReturnStatus == 0L || dwReturnStatus == 5L, pszAssertFormat, NameOrNull(kszKeyName),
           csError.GetLpcwstr());
  SetLastError(dwReturnStatus);
  return false;
}


// Registry work on behalf of a printer runs with the spooler's own rights
// when this code runs in the spooler; the client's token comes back when the
// scope ends, also on an exception.
class SpoolerIdentityScope {
 public:
  SpoolerIdentityScope() {
    if (DriverLoadedContext().IsSpoolerContext()) m_fRemoved = m_oRevert.RemoveImpersonationToken();
  }
  ~SpoolerIdentityScope() {
    if (m_fRemoved) m_oRevert.RestoreImpersonationToken();
  }
  SpoolerIdentityScope(const SpoolerIdentityScope&) = delete;
  SpoolerIdentityScope& operator=(const SpoolerIdentityScope&) = delete;

 private:
  RevertToPrinterSelfWrapper m_oRevert;
  bool m_fRemoved = false;
};

CXString MirrorKeyPath(const CXString& krcsArea, LPCWSTR pKeyName) {
  return krcsArea + u"\\Mirrored\\" + (pKeyName != nullptr ? pKeyName : u"");
}

DWORD ReadRegistryDword(HKEY hKey, LPCWSTR pszName, DWORD dwDefault) {
  DWORD dwType = 0;
  DWORD dwValue = 0;
  DWORD cb = sizeof(dwValue);
  if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cb) !=
          ERROR_SUCCESS ||
      dwType != REG_DWORD || cb != sizeof(dwValue))
    return dwDefault;
  return dwValue;
}

// Finding a printer's area reads its name (and, for a hidden printer, its
// printer data) through the same wrappers: while it runs, a nested lookup
// takes the printer as not mirrored instead of recursing without end.
thread_local bool t_fInMirrorLookup = false;

// Each value missing from a printer's data asks whether the data is
// mirrored: the answer is kept by handle (the spooler never hands out a
// handle's value again) and who asked, while its reads hold.
struct MirrorAnswer {
  CXString csArea;
  bool fMirrored = false;
};
using KeptMirrorAnswers = plat::RegistryStateCache<std::pair<HANDLE, std::u16string>, MirrorAnswer, 64>;
KeptMirrorAnswers& TheKeptMirrorAnswers() {
  static auto* s_pKept = new KeptMirrorAnswers();  // outlives every static user
  return *s_pKept;
}

// The printer's area when its data is mirrored; false otherwise.
bool MirroredArea(HANDLE hPrinter, CXString& rcsArea) {
  if (t_fInMirrorLookup) return false;
  const auto kKey = std::make_pair(hPrinter, plat::Identity::Current().AccessText());
  bool fMirrored = false;
  if (TheKeptMirrorAnswers().Recall(kKey, [&](const MirrorAnswer& krKept) {
        rcsArea = krKept.csArea;
        fMirrored = krKept.fMirrored;
      }))
    return fMirrored;
  plat::RegistryReadRecording oRecording;
  t_fInMirrorLookup = true;
  try {
    rcsArea = Printer::GetRegPathForMirroredPrinterData(hPrinter);
  } catch (...) {
    t_fInMirrorLookup = false;
    throw;
  }
  t_fInMirrorLookup = false;
  fMirrored = Printer::IsPrinterDataMirrored(rcsArea);
  plat::RegistryReadStamp oStamp;
  if (oRecording.Seal(oStamp)) TheKeptMirrorAnswers().Keep(kKey, std::move(oStamp), MirrorAnswer{rcsArea, fMirrored});
  return fMirrored;
}

// Runs a by-handle form on a handle opened by name for the call (with all
// access for writes and deletes). A failure of the printer object on the way
// is written as the debug message and answers the fallback.
template <class Result, class Call>
Result OnTemporaryHandle(LPCWSTR kszPrinterName, bool fAllAccess, LPCWSTR pszFailure, Result fallback, Call call) {
  try {
    Printer oTemporary;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    return call(oTemporary.CreateHandle(kszPrinterName, fAllAccess ? &oDefaults : nullptr));
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, pszFailure, e.GetExceptionMesage().GetLpcwstr());
    return fallback;
  }
}

// The calling thread acts as the print client of the call for the scope
// (the impersonated retries): the client whose token a spooler thread saved
// when it reverted to itself, else the logged-in user of the calling
// application's own session, when that user's token can be had. Never the
// user of another session.
class PrintClientScope {
 public:
  PrintClientScope() {
    const HANDLE hClient = RevertToPrinterSelfWrapper::GetSavedPrinterClientToken();
    if (hClient != nullptr) {
      m_oToken.ApplyImpersonationToken(hClient);  // the wrapper keeps the token
      return;
    }
    const HANDLE hToken = m_oProcess.GetTokenForLoggedInUser();
    if (Printer::IsValidHandle(hToken)) m_oToken.ApplyImpersonationToken(hToken);
  }
  PrintClientScope(const PrintClientScope&) = delete;
  PrintClientScope& operator=(const PrintClientScope&) = delete;

 private:
  XProcess m_oProcess;  // releases the token after the impersonation ends
  SetThreadTokenWrapper m_oToken;
};

}  // namespace

CXString printersupport::LastErrorText() {
  return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
}

bool Printer::NameLess::operator()(const CXString& krcsLeft, const CXString& krcsRight) const {
  const int cLeft = krcsLeft.GetLength();
  const int cRight = krcsRight.GetLength();
  const LPCWSTR pLeft = krcsLeft.GetLpcwstr();
  const LPCWSTR pRight = krcsRight.GetLpcwstr();
  return std::lexicographical_compare(pLeft, pLeft + cLeft, pRight, pRight + cRight);
}

// ---------------------------------------------------------------------------
// Construction and handles.

Printer::Printer()
    : m_hPrinter(INVALID_HANDLE_VALUE),
      m_fOwnsPrinterHandle(false),
      m_dwPrinterInfoLevel(0),
      m_dwPrinterDataType(kNoType) {}

Printer::Printer(HANDLE hPrinter)
    : m_hPrinter(nullptr), m_fOwnsPrinterHandle(false), m_dwPrinterInfoLevel(0), m_dwPrinterDataType(kNoType) {
  SetPrinterHandle(hPrinter, false);
}

Printer::Printer(LPCWSTR kszPrinterName, bool fAllAccess)
    : m_hPrinter(nullptr), m_fOwnsPrinterHandle(false), m_dwPrinterInfoLevel(0), m_dwPrinterDataType(kNoType) {
  try {
    if (fAllAccess) {
      CreateAllAccessHandle(kszPrinterName);
    } else {
      CreateHandle(kszPrinterName, nullptr);
    }
  } catch (const ExceptionPrinterFailure& e) {
    m_hPrinter = nullptr;
    m_fOwnsPrinterHandle = false;
    X_ASSERT(false, u"Printer::Printer(%s) failed because %s", NameOrNull(kszPrinterName),
             e.GetExceptionMesage().GetLpcwstr());
  }
}

Printer::~Printer() { ClosePrinterHandleIfOwned(); }

HANDLE Printer::CreateGreatestAccessHandleAllowed(LPCWSTR kszPrinterName) {
  X_ASSERT(kszPrinterName != 0);
  X_DEBUG_MSG(kUtils, u"Printer::CreateGreatestAccessHandleAllowed (%s)", NameOrNull(kszPrinterName));
  HANDLE hNew = INVALID_HANDLE_VALUE;
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(kszPrinterName), &hNew, &oDefaults)) {
    X_DEBUG_MSG(kUtils,
                u"Printer::CreateGreatestAccessHandleAllowed (%s): Failed to create All Access handle, trying a "
                u"normal one.",
                NameOrNull(kszPrinterName));
    hNew = INVALID_HANDLE_VALUE;
    if (!OpenPrinterW(const_cast<LPWSTR>(kszPrinterName), &hNew, nullptr)) {
      const CXString csError = LastErrorText();
      X_THROW(ExceptionPrinterFailure,
              u"Printer::CreateGreatestAccessHandleAllowed(%s): OpenPrinter API failed with Windows error %s!",
              NameOrNull(kszPrinterName), csError.GetLpcwstr());
    }
  }
  SetPrinterHandle(hNew, true);
  return m_hPrinter;
}

HANDLE Printer::CreateHandle(LPCWSTR kszPrinterName, _PRINTER_DEFAULTSW* pDefaults) {
  X_ASSERT(kszPrinterName != 0);
  X_DEBUG_MSG(kUtils, u"Printer::CreateHandle (%s, %p)", NameOrNull(kszPrinterName),
              static_cast<const void*>(pDefaults));
  HANDLE hNew = INVALID_HANDLE_VALUE;
  if (!OpenPrinterW(const_cast<LPWSTR>(kszPrinterName), &hNew, pDefaults)) {
    const CXString csError = LastErrorText();
    X_THROW(ExceptionPrinterFailure,
            u"Printer::CreateHandle(LPCTSTR %s, PRINTER_DEFAULTS*): OpenPrinter API failed with Windows error %s!",
            NameOrNull(kszPrinterName), csError.GetLpcwstr());
  }
  SetPrinterHandle(hNew, true);
  return m_hPrinter;
}

HANDLE Printer::CreateHandle(LPCWSTR kszPrinterName) { return CreateHandle(kszPrinterName, nullptr); }

HANDLE Printer::CreateAllAccessHandle(LPCWSTR kszPrinterName) {
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  return CreateHandle(kszPrinterName, &oDefaults);
}

HANDLE Printer::CreateHandle(HANDLE hPrinter, _PRINTER_DEFAULTSW* pDefaults) {
  if (m_fOwnsPrinterHandle && hPrinter == m_hPrinter) {
    X_ASSERT(hPrinter != m_hPrinter,
             u"Printer::CreateHandle(HANDLE, PRINTER_DEFAULTS*): Called with the handle already owned by this "
             u"printer object. Failed!  Note: An exception will be thrown at the next line following this "
             u"assertion.");
    X_THROW(ExceptionPrinterFailure,
            u"Printer::CreateHandle(HANDLE, PRINTER_DEFAULTS*): Called with the handle already owned by this "
            u"printer object. Failed!");
  }
  CXString csName;
  if (!GetPrinterName(hPrinter, csName))
    X_THROW(ExceptionPrinterFailure, u"Printer::CreateHandle(HANDLE, PRINTER_DEFAULTS*): failed!");
  return CreateHandle(csName.GetLpcwstr(), pDefaults);
}

HANDLE Printer::CreateAllAccessHandle(HANDLE hPrinter) {
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  return CreateHandle(hPrinter, &oDefaults);
}

HANDLE Printer::TryToCreateHandle(LPCWSTR kszPrinterName, _PRINTER_DEFAULTSW* pDefaults) {
  X_ASSERT(kszPrinterName != 0);
  X_DEBUG_MSG(kUtils, u"Printer::CreateHandle (%s, %p)", NameOrNull(kszPrinterName),
              static_cast<const void*>(pDefaults));
  HANDLE hNew = INVALID_HANDLE_VALUE;
  if (!OpenPrinterW(const_cast<LPWSTR>(kszPrinterName), &hNew, pDefaults)) return INVALID_HANDLE_VALUE;
  SetPrinterHandle(hNew, true);
  return m_hPrinter;
}

HANDLE Printer::GetPrinterHandle(bool fReleaseOwnership) {
  if (IsValidHandle(m_hPrinter)) {
    if (fReleaseOwnership) m_fOwnsPrinterHandle = false;
    return m_hPrinter;
  }
  X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterHandle(): The current printer handle is invalid!");
  return INVALID_HANDLE_VALUE;
}

void Printer::SetPrinterHandle(HANDLE hPrinter, bool fTakeOwnership) {
  if (m_fOwnsPrinterHandle && hPrinter == m_hPrinter) {
    X_ASSERT(hPrinter != m_hPrinter,
             u"Printer::SetPrinterHandle: Called with the handle already owned by this printer object. This will "
             u"cause the handle to be closed before it is set! Failed!");
    // Closing it first would leave the object holding a dead handle.
    return;
  }
  ClosePrinterHandleIfOwned();
  m_hPrinter = hPrinter;
  m_fOwnsPrinterHandle = fTakeOwnership;
}

bool Printer::ClosePrinterHandleIfOwned() {
  if (!m_fOwnsPrinterHandle) return false;
  if (!IsValidHandle(m_hPrinter)) {
    X_ASSERT(IsValidHandle(m_hPrinter), u"Printer::ClosePrinterHandle(): Owned printer handle is unexpectedly invalid: %p",
             static_cast<const void*>(m_hPrinter));
    return true;
  }
  if (ClosePrinter(m_hPrinter)) {
    m_hPrinter = INVALID_HANDLE_VALUE;
    m_fOwnsPrinterHandle = false;
  } else {
    const CXString csError = LastErrorText();
    X_ASSERT(0, u"Printer::ClosePrinterHandleIfOwned(): ::ClosePrinter() failed: %s", csError.GetLpcwstr());
  }
  return true;
}

bool Printer::IsValidHandle() const { return IsValidHandle(m_hPrinter); }

bool Printer::IsValidHandle(HANDLE hPrinter) { return hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE; }

// ---------------------------------------------------------------------------
// Information.

void Printer::ClearPrinterInfo() {
  if (!m_oPrinterInfoBuffer.empty()) {
    m_dwPrinterInfoLevel = kNoLevel;
    m_oPrinterInfoBuffer.clear();
  }
}

void* Printer::GetPrinterInfoPtr() { return m_oPrinterInfoBuffer.empty() ? nullptr : m_oPrinterInfoBuffer.data(); }

void* Printer::GetPrinterInfo(HANDLE hPrinter, DWORD dwLevel) {
  if (!IsValidHandle(hPrinter)) {
    X_ASSERT(IsValidHandle(hPrinter));
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo(HANDLE, DWORD): Printer handle is invalid!");
    return nullptr;
  }
  ClearPrinterInfo();
  // Most answers fit the room the buffer keeps (a kilobyte at least): the
  // first read is then also the size query, one call instead of two. The
  // answer lies in its first cbNeeded bytes. A larger one is read again at
  // the size the first read named, as after a size query.
  constexpr size_t kcbFirstRead = 1024;
  m_oPrinterInfoBuffer.assign(std::max(kcbFirstRead, m_oPrinterInfoBuffer.capacity()), 0);
  DWORD cbSize = 0;
  // The structure holds pointers: read into 8-byte aligned storage.
  if (GetPrinterW(hPrinter, dwLevel, m_oPrinterInfoBuffer.data(), DWORD(m_oPrinterInfoBuffer.size()), &cbSize)) {
    m_oPrinterInfoBuffer.resize(std::min(size_t(cbSize), m_oPrinterInfoBuffer.size()));
    SetLastError(0);
    m_dwPrinterInfoLevel = dwLevel;
    return GetPrinterInfoPtr();
  }
  if (cbSize == 0) {
    const DWORD dwSizeError = GetLastError();
    m_oPrinterInfoBuffer.clear();
    return GetPrinterInfoAfterSizeFailure(hPrinter, dwLevel, dwSizeError);
  }
  DWORD cbNeeded = cbSize;
  // Past the room: the read at the size named.
  if (size_t(cbSize) > m_oPrinterInfoBuffer.size()) {
    SetLastError(0);
    m_oPrinterInfoBuffer.assign(cbSize, 0);
    cbNeeded = 0;
    if (GetPrinterW(hPrinter, dwLevel, m_oPrinterInfoBuffer.data(), cbSize, &cbNeeded)) {
      SetLastError(0);
      m_dwPrinterInfoLevel = dwLevel;
      return GetPrinterInfoPtr();
    }
  }
  {
    const CXString csError = LastErrorText();
    CXString csArea;
    const bool fMirrored = MirroredArea(hPrinter, csArea);
    if (!fMirrored)
      ORDAN_CHECK_FAIL_(Assert, "IsPrinterDataMirrored(GetRegPathForMirroredPrinterData(hPrinter))", true,
               u"Printer::GetPrinterInfo(): Unable to get PRINTER_INFO_%d due to Windows error %s.\n\nNew as of "
               u"30-SEP-09: Size query returned cbNeeded=%d, get query returned: cbNeeded=%d (It is an OS bug or "
               u"race condition if these don't match.) Will retry once. If a second assertion does not appear, "
               u"then it succeeded, and the cause was an OS bug related to caching printer info.",
               int(dwLevel), csError.GetLpcwstr(), int(cbSize), int(cbNeeded));
  }
  // One retry with the size the failed read asked for.
  m_oPrinterInfoBuffer.assign(cbNeeded, 0);
  if (GetPrinterW(hPrinter, dwLevel, m_oPrinterInfoBuffer.empty() ? nullptr : m_oPrinterInfoBuffer.data(),
                  cbNeeded, &cbNeeded)) {
    SetLastError(0);
    m_dwPrinterInfoLevel = dwLevel;
    return GetPrinterInfoPtr();
  }
  const DWORD dwError = GetLastError();
  const CXString csError = ErrorText(dwError);
  X_ASSERT(0, u"Printer::GetPrinterInfo(): Retry failed: Unable to get PRINTER_INFO_%d due to Windows error %s.",
           int(dwLevel), csError.GetLpcwstr());
  m_oPrinterInfoBuffer.clear();
  m_dwPrinterInfoLevel = kNoLevel;
  SetLastError(dwError);
  return nullptr;
}

bool Printer::MayRetryImpersonated(bool fInRetry) {
  return !fInRetry && IsIppPrinter() && !ThreadTokenManager::IsThisThreadImpersonating();
}

void* Printer::GetPrinterInfoAfterSizeFailure(HANDLE hPrinter, DWORD dwLevel, DWORD dwError) {
  if (dwLevel == 5 && dwError == ERROR_INVALID_LEVEL) return GetPrinterInfo2AndConvertToPrinterInfo5(hPrinter);
  if (dwLevel == 9 && dwError == ERROR_NOT_SUPPORTED) return GetPrinterInfo2AndConvertToPrinterInfo9(hPrinter);
  if (dwLevel != 4) {
    if (MayRetryImpersonated(m_fInImpersonatedGetPrinterInfoRetry)) {
      void* pResult = nullptr;
      {
        PrintClientScope oClient;
        m_fInImpersonatedGetPrinterInfoRetry = true;
        pResult = GetPrinterInfo(hPrinter, dwLevel);
        m_fInImpersonatedGetPrinterInfoRetry = false;
      }
      if (pResult != nullptr) return pResult;
    }
    if (!SetThreadTokenWrapper::IsThisThreadImpersonating()) {
      if (dwLevel == 2)
        ORDAN_CHECK_FAIL_(Assert, "dwLevel != 2 || SetThreadTokenWrapper::IsThisThreadImpersonating()", true,
                          u"GetPrinterInfo() failed for Level 2. (See next assertion for more info.)\n\nThe thread is "
                          u"not impersonating the user, but retrying while impersonating the logged in user was not "
                          u"successful. Impersonation is often required for IPP connections even if it is not "
                          u"otherwise necessary.");
      if (dwLevel == 8)
        ORDAN_CHECK_FAIL_(Assert, "dwLevel != 8 || SetThreadTokenWrapper::IsThisThreadImpersonating()", true,
                          u"GetPrinterInfo() failed for Level 8. (See next assertion for more info.)\n\nThe thread is "
                          u"not impersonating the user, but retrying while impersonating the logged in user was not "
                          u"successful. Impersonation is often required for IPP connections even if it is not "
                          u"otherwise necessary.");
    }
  }
  const CXString csError = ErrorText(dwError);
  X_ASSERT(0, u"Printer::GetPrinterInfo(): Unable to get size of PRINTER_INFO_%d due to Windows error %s",
           int(dwLevel), csError.GetLpcwstr());
  SetLastError(dwError);
  return nullptr;
}

void* Printer::GetPrinterInfo2AndConvertToPrinterInfo5(HANDLE hPrinter) {
  X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo2AndConvertToPrinterInfo5(): Attempting workaround - make a "
                            u"PRINTER_INFO_5 from a PRINTER_INFO_2");
  return ConvertFromPrinterInfo2(hPrinter, 5, u"Printer::GetPrinterInfo2AndConvertToPrinterInfo5()");
}

void* Printer::GetPrinterInfo2AndConvertToPrinterInfo9(HANDLE hPrinter) {
  X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo2AndConvertToPrinterInfo9(): Attempting workaround - make a "
                            u"PRINTER_INFO_9 from a PRINTER_INFO_2");
  return ConvertFromPrinterInfo2(hPrinter, 9, u"Printer::GetPrinterInfo2AndConvertToPrinterInfo9()");
}

void* Printer::ConvertFromPrinterInfo2(HANDLE hPrinter, DWORD dwLevel, LPCWSTR pszMethod) {
  DWORD cbSize = 0;
  if (GetPrinterW(hPrinter, 2, nullptr, 0, &cbSize) || cbSize != 0) {
    SetLastError(0);
  } else {
    const CXString csError = LastErrorText();
    X_ASSERT(0, u"%s: Unable to get size of PRINTER_INFO_%d due to Windows error %s", pszMethod, 2,
             csError.GetLpcwstr());
  }
  m_oPrinterInfoBuffer.assign(cbSize, 0);
  if (!m_oPrinterInfoBuffer.empty() &&
      GetPrinterW(hPrinter, 2, m_oPrinterInfoBuffer.data(), cbSize, &cbSize) && !m_oPrinterInfoBuffer.empty()) {
    SetLastError(0);
    // The level-2 fields are taken before the start of the buffer is rewritten.
    PRINTER_INFO_2W oTwo;
    std::memcpy(&oTwo, m_oPrinterInfoBuffer.data(), sizeof(oTwo));
    if (dwLevel == 5) {
      PRINTER_INFO_5W oFive{oTwo.pPrinterName, oTwo.pPortName, oTwo.Attributes, 0, 0};
      std::memcpy(m_oPrinterInfoBuffer.data(), &oFive, sizeof(oFive));
    } else {
      PRINTER_INFO_9W oNine{oTwo.pDevMode};
      std::memcpy(m_oPrinterInfoBuffer.data(), &oNine, sizeof(oNine));
    }
    m_dwPrinterInfoLevel = dwLevel;
    return GetPrinterInfoPtr();
  }
  const CXString csError = LastErrorText();
  X_ASSERT(0, u"%s: Unable to get PRINTER_INFO_%d due to Windows error %s", pszMethod, 2, csError.GetLpcwstr());
  m_oPrinterInfoBuffer.clear();
  m_dwPrinterInfoLevel = kNoLevel;
  return nullptr;
}

bool Printer::SetPrinterInfo(HANDLE hPrinter, DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand) {
  if (!IsValidHandle(hPrinter)) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::SetPrinterInfo(HANDLE, DWORD): Printer handle is invalid!");
    return false;
  }
  if (SetPrinterW(hPrinter, dwLevel, pPrinterInfo, dwCommand)) return true;
  const DWORD dwError = GetLastError();
  const CXString csError = ErrorText(dwError);
  if (dwError == ERROR_IO_PENDING) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::flow,
                u"Printer::SetPrinterInfo() with PRINTER_INFO_%d structure returned Windows error %s (this seems to "
                u"be harmless when seen in RepublishInformation based on explanation from Microsoft.)",
                int(dwLevel), csError.GetLpcwstr());
    return false;
  }
  if (MayRetryImpersonated(m_fInImpersonatedSetPrinterInfoRetry)) {
    bool fDone = false;
    {
      PrintClientScope oClient;
      m_fInImpersonatedSetPrinterInfoRetry = true;
      fDone = SetPrinterInfo(hPrinter, dwLevel, pPrinterInfo, dwCommand);
      m_fInImpersonatedSetPrinterInfoRetry = false;
    }
    if (fDone) return true;
  }
  X_DEBUG_MSG(kUtilsErrors,
              u"Printer::SetPrinterInfo() with PRINTER_INFO_%d structure returned Windows error %s (No assertion will "
              u"be fired if 'access denied', 'no token', or 'error_success' because these occur normally on Vista.)",
              int(dwLevel), csError.GetLpcwstr());
  bool fQuiet = dwError == ERROR_SUCCESS || dwError == ERROR_ACCESS_DENIED || dwError == ERROR_NO_TOKEN;
  if (dwError == ERROR_NOT_SUPPORTED && dwLevel == 9)
    fQuiet = Application().GetCallingApplicationFilename().Compare(u"w3wp.exe") == 0;
  if (dwError == ERROR_INVALID_PARAMETER) fQuiet = IsIppPrinter();
  if (!fQuiet)
    X_ASSERT(0, u"Printer::SetPrinterInfo(): Unable to SetPrinter with PRINTER_INFO_%d structure due to Windows "
                u"error %s",
             int(dwLevel), csError.GetLpcwstr());
  return false;
}

bool Printer::SetPrinterInfo(LPCWSTR kszPrinterName, DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand) {
  return OnTemporaryHandle(kszPrinterName, true, u"Printer:SetPrinterInfo(LPCTSTR, DWORD, PBYTE, DWORD) failed because %s",
                           false, [&](HANDLE h) { return SetPrinterInfo(h, dwLevel, pPrinterInfo, dwCommand); });
}

bool Printer::SetPrinterInfo(DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand) {
  return SetPrinterInfo(m_hPrinter, dwLevel, pPrinterInfo, dwCommand);
}

void* Printer::GetPrinterInfo(LPCWSTR kszPrinterName, DWORD dwLevel) {
  return OnTemporaryHandle<void*>(kszPrinterName, false, u"Printer:GetPrinterInfo(LPCTSTR, DWORD) failed because %s",
                                  nullptr, [&](HANDLE h) { return GetPrinterInfo(h, dwLevel); });
}

void* Printer::GetPrinterInfo(DWORD dwLevel) { return GetPrinterInfo(m_hPrinter, dwLevel); }

CXString Printer::GetServerName(HANDLE hPrinter) {
  CXString csServer;
  try {
    const auto* pInfo = static_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(hPrinter, 4));
    if (pInfo != nullptr && pInfo->pServerName != nullptr) csServer = pInfo->pServerName;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetServerName: failed because %s", e.GetExceptionMesage().GetLpcwstr());
  }
  return csServer;
}

CXString Printer::GetServerName() { return GetServerName(m_hPrinter); }

// ---------------------------------------------------------------------------
// Names and connection kind.

bool Printer::GetPrinterName(HANDLE hPrinter, CXString& rcsName) {
  // Most names fit a small room: one read instead of a size query and a read.
  {
    alignas(8) BYTE room[sizeof(PRINTER_INFO_4W) + 2 * 260 * sizeof(WCHAR)];
    DWORD cbNeeded = 0;
    if (IsValidHandle(hPrinter) && GetPrinterW(hPrinter, 4, room, DWORD(sizeof(room)), &cbNeeded)) {
      const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_4W*>(room);
      if (kpInfo->pPrinterName != nullptr) {
        rcsName = kpInfo->pPrinterName;
        return true;
      }
    }
  }
  const auto* pPrinterInfo4 = static_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(hPrinter, 4));
  if (pPrinterInfo4 == nullptr) {
    const DWORD dwError = GetLastError();
    X_ASSERT(pPrinterInfo4, u"GetPrinterName() failed: GetPrinterInfo(level 4) failed unexpectedly.");
    rcsName.Empty();
    const CXString csError = ErrorText(dwError);
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo(HANDLE, DWORD): Unable to get PRINTER_INFO_4 due to Windows error %s",
                csError.GetLpcwstr());
    return false;
  }
  if (pPrinterInfo4->pPrinterName == nullptr) {
    X_ASSERT(pPrinterInfo4->pPrinterName, u"GetPrinterName() failed, pPrinterInfo4->pPrinterName unexpectedly NULL.");
    rcsName.Empty();
    return true;
  }
  rcsName = pPrinterInfo4->pPrinterName;
  return true;
}

bool Printer::GetPrinterName(CXString& rcsName) { return GetPrinterName(m_hPrinter, rcsName); }

CXString Printer::GetPrinterName() {
  CXString csName;
  if (IsValidHandle(m_hPrinter)) GetPrinterName(m_hPrinter, csName);
  return csName;
}

bool Printer::GetPrintDriverName(HANDLE hPrinter, CXString& rcsName) {
  const auto* pPrinterInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (pPrinterInfo2 == nullptr) {
    const DWORD dwError = GetLastError();
    X_ASSERT(pPrinterInfo2, u"GetPrintDriverName() failed: GetPrinterInfo(level 2) failed unexpectedly.");
    rcsName.Empty();
    const CXString csError = ErrorText(dwError);
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo(HANDLE, DWORD): Unable to get PRINTER_INFO_2 due to Windows error %s",
                csError.GetLpcwstr());
    return false;
  }
  if (pPrinterInfo2->pDriverName == nullptr) {
    X_ASSERT(pPrinterInfo2->pDriverName, u"GetPrintDriverName() failed, pPrinterInfo2->pDriverName unexpectedly NULL.");
    rcsName.Empty();
    return true;
  }
  rcsName = pPrinterInfo2->pDriverName;
  return true;
}

bool Printer::GetPrintDriverName(CXString& rcsName) { return GetPrintDriverName(m_hPrinter, rcsName); }

bool Printer::GetShareName(HANDLE hPrinter, CXString& rcsName) {
  const auto* pPrinterInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (pPrinterInfo2 == nullptr) {
    const DWORD dwError = GetLastError();
    X_ASSERT(pPrinterInfo2, u"GetShareName() failed: GetPrinterInfo(level 2) failed unexpectedly.");
    rcsName.Empty();
    const CXString csError = ErrorText(dwError);
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterInfo(HANDLE, DWORD): Unable to get PRINTER_INFO_2 due to Windows error %s",
                csError.GetLpcwstr());
    return false;
  }
  if (pPrinterInfo2->pShareName == nullptr) {
    X_ASSERT(pPrinterInfo2->pShareName, u"GetShareName() failed, pPrinterInfo2->pShareName unexpectedly NULL.");
    rcsName.Empty();
    return true;
  }
  rcsName = pPrinterInfo2->pShareName;
  return true;
}

bool Printer::GetShareName(CXString& rcsName) { return GetShareName(m_hPrinter, rcsName); }

bool Printer::IsHiddenGuidPrinter(LPCWSTR kpszPrinterName) {
  X_ASSERT(kpszPrinterName);
  if (kpszPrinterName == nullptr) return false;
  return CXString(kpszPrinterName).Find(u"\\\\CSR|") != -1;
}

bool Printer::IsRemotePrinterConnection(HANDLE hPrinter) {
  try {
    const auto* ppi4 = static_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(hPrinter, 4));
    if (ppi4 == nullptr) {
      X_ASSERT(ppi4, u"Printer::IsRemotePrinterConnection() failed, unable to get PRINTER_INFO_4.");
      return false;
    }
    X_DEBUG_MSG(kUtils, u"PRINTER_ATTRIBUTE_NETWORK = %s and PRINTER_ATTRIBUTE_LOCAL = %s",
                (ppi4->Attributes & PRINTER_ATTRIBUTE_NETWORK) != 0 ? u"True" : u"False",
                (ppi4->Attributes & PRINTER_ATTRIBUTE_LOCAL) != 0 ? u"True" : u"False");
    return ppi4->pServerName != nullptr;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::IsRemotePrinterConnection: failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::IsRemotePrinterConnection(LPCWSTR kszPrinterName) {
  try {
    Printer oTemporary;
    oTemporary.CreateHandle(kszPrinterName, nullptr);
    return oTemporary.IsRemotePrinterConnection(oTemporary.m_hPrinter);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::IsRemotePrinterConnection: failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::IsRemotePrinterConnection() { return IsRemotePrinterConnection(m_hPrinter); }

bool Printer::IsIppPrinter() {
  try {
    const auto* ppi4 = static_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(m_hPrinter, 4));
    if (ppi4 == nullptr) {
      X_ASSERT(ppi4, u"Printer::IsIppPrinter() failed, unable to get PRINTER_INFO_4.");
      return false;
    }
    if (ppi4->pPrinterName == nullptr) return false;
    CXString csName(ppi4->pPrinterName);
    csName.MakeLower();
    return csName.Find(u"\\http:") != -1 || csName.Find(u"\\https:") != -1 || csName.Find(u"ipp://") != -1;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::IsIppPrinter(): failed because %s", e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

CXString Printer::GetRegPathForMirroredPrinterData(HANDLE hPrinter) {
  Printer oTemporary;
  oTemporary.SetPrinterHandle(hPrinter, false);
  CXString csName;
  oTemporary.GetPrinterName(hPrinter, csName);
  const CXString csKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(csName, hPrinter);
  return CXString(u"Software\\Ordan\\PrinterDriver\\V5.0\\") + csKeyName;
}

bool Printer::IsPrinterDataMirrored(CXString csRegPath) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, csRegPath.GetLpcwstr(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  const DWORD dwMirroring = ReadRegistryDword(hKey, u"Mirroring", 0);
  RegCloseKey(hKey);
  return dwMirroring == 1;
}

// ---------------------------------------------------------------------------
// Model identity.

namespace {

// A value of fixed-size room as text up to its first NUL; a value that fills
// the room without a NUL reads as empty.
CXString ReadIdentityText(HANDLE hPrinter, LPCWSTR kszValueName, DWORD cbRoom, DWORD& rdwResult) {
  std::vector<WCHAR> room(cbRoom / sizeof(WCHAR), 0);
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  rdwResult = Printer::GetPrinterDataExMandatoryWrapper(hPrinter, kDriverDataKey, kszValueName, &dwType,
                                                        reinterpret_cast<BYTE*>(room.data()), cbRoom, &cbNeeded);
  if (rdwResult != ERROR_SUCCESS) return CXString();
  const size_t cchRead = std::min<size_t>(cbNeeded / sizeof(WCHAR), room.size());
  const auto end = std::find(room.begin(), room.begin() + cchRead, WCHAR(0));
  if (end == room.begin() + cchRead && cchRead == room.size()) return CXString();
  return CXString(room.data(), int(end - room.begin()));
}

}  // namespace

CXString Printer::GetPrinterProductUniqueIdFromIniFile() {
  DWORD dwResult = 0;
  const CXString csValue = ReadIdentityText(m_hPrinter, u"xProdUID", 100, dwResult);
  if (csValue.GetLength() == 3 || csValue.GetLength() == 4) return csValue;
  const CXString csError = ErrorText(dwResult);
  X_DEBUG_MSG(kUtilsErrors,
              u"Printer::GetPrinterProductUniqueIdFromIniFile() failed reading PrinterDriverData, or is <3 or >4 "
              u"chars.  Value=%s\nContext = %s\nWindows Error = %s\n",
              csValue.GetLpcwstr(), DriverLoadedContext::GetContextNameForDebugSpew(), csError.GetLpcwstr());
  return CXString();
}

CXString Printer::GetPrinterModelIdFromIniFile() {
  DWORD dwResult = 0;
  const CXString csValue = ReadIdentityText(m_hPrinter, u"xModelId", 200, dwResult);
  if (csValue.GetLength() >= 2) return csValue;
  const CXString csError = ErrorText(dwResult);
  const LPCWSTR pszContext = DriverLoadedContext::GetContextNameForDebugSpew();
  if (csValue.IsEmpty()) {
    X_DEBUG_MSG(kUtilsErrors,
                u"Printer::GetPrinterModelId() failed reading PrinterDriverData. Printer Handle=%p\nContext = "
                u"%s\nWindows Error = %s\n",
                static_cast<const void*>(m_hPrinter), pszContext, csError.GetLpcwstr());
  } else if (csValue.Compare(u"0") == 0) {
    X_DEBUG_MSG(kUtilsErrors,
                u"Printer::GetPrinterModelId() was called before xModelId had been initialized in PrinterDriverData, "
                u"so the Model Id read was '0', which is not valid.\nContext = %s\nWindows Error = %s\n",
                pszContext, csError.GetLpcwstr());
  } else {
    X_DEBUG_MSG(kUtilsErrors,
                u"Printer::GetPrinterModelId() xModelId in PrinterDriverData is invalid.  It must be at least two "
                u"chars.  Value=%s.\nContext = %s\nWindows Error = %s\n",
                csValue.GetLpcwstr(), pszContext, csError.GetLpcwstr());
  }
  return CXString();
}

DWORD Printer::GetPrinterModelVersion() {
  DWORD dwResult = 0;
  const CXString csValue = ReadIdentityText(m_hPrinter, u"xModelVersion", 100, dwResult);
  const CXString csError = ErrorText(dwResult);
  const LPCWSTR pszContext = DriverLoadedContext::GetContextNameForDebugSpew();
  if (csValue.IsEmpty()) {
    X_ASSERT(0,
             u"Printer::GetPrinterModelVersion() failed reading PrinterDriverData. Printer Handle=%p\nContext = "
             u"%s\nWindows Error = %s\n",
             static_cast<const void*>(m_hPrinter), pszContext, csError.GetLpcwstr());
    return 1;
  }
  // Leading blanks and a sign, then digits up to the first other character.
  const LPCWSTR psz = csValue.GetLpcwstr();
  int i = 0;
  while (psz[i] == u' ' || psz[i] == u'\t') ++i;
  bool fNegative = false;
  if (psz[i] == u'+' || psz[i] == u'-') fNegative = psz[i++] == u'-';
  int64_t llValue = 0;
  for (; psz[i] >= u'0' && psz[i] <= u'9'; ++i) llValue = std::min<int64_t>(llValue * 10 + (psz[i] - u'0'), INT32_MAX);
  const int32_t iValue = fNegative ? -int32_t(llValue) : int32_t(llValue);
  if (iValue == 0) {
    X_ASSERT(0,
             u"Printer::GetPrinterModelVersion(): %s read from PrinterDriverDatais not a valid model version.\nContext "
             u"= %s\nWindows Error = %s\n",
             csValue.GetLpcwstr(), pszContext, csError.GetLpcwstr());
    return 1;
  }
  return DWORD(iValue);
}

// ---------------------------------------------------------------------------
// Port cache.

bool Printer::GetPrinterPort(HANDLE hPrinter, CXString& rcsPort) {
  XTIMING();
  rcsPort.Empty();
  CXString csName;
  GetPrinterName(hPrinter, csName);
  // A printer whose name cannot be read has no entry of its own: every such
  // printer would share the empty name's port.
  if (csName.IsEmpty()) {
    const auto* pPrinterInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
    if (pPrinterInfo2 == nullptr) {
      X_ASSERT(pPrinterInfo2, u"GetPrinterPort() failed: GetPrinterInfo(level 2) failed unexpectedly.");
    } else if (pPrinterInfo2->pPortName != nullptr) {
      rcsPort = pPrinterInfo2->pPortName;
    }
    return !rcsPort.IsEmpty();
  }
  OwnedCriticalResource oLock(m_scPortCachesResource);
  const auto it = m_PortCaches.find(csName);
  if (it != m_PortCaches.end()) {
    X_DEBUG_MSG(kUtils, u"Printer::GetPrinterPort(): Found Cached Value, using it instead of querying for data");
    rcsPort = it->second;
  }
  if (rcsPort.IsEmpty()) {
    const auto* pPrinterInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
    if (pPrinterInfo2 == nullptr) {
      X_ASSERT(pPrinterInfo2, u"GetPrinterPort() failed: GetPrinterInfo(level 2) failed unexpectedly.");
    } else if (pPrinterInfo2->pPortName == nullptr) {
      X_ASSERT(pPrinterInfo2->pPortName, u"GetPrinterPort() failed, pPrinterInfo2->pPortName unexpectedly NULL.");
      m_PortCaches[csName] = CXString();
    } else {
      rcsPort = pPrinterInfo2->pPortName;
      m_PortCaches[csName] = rcsPort;
    }
  }
  return !rcsPort.IsEmpty();
}

bool Printer::GetPrinterPort(CXString& rcsPort) {
  if (m_hPrinter == nullptr) return false;
  return GetPrinterPort(m_hPrinter, rcsPort);
}

bool Printer::UpdatePortCacheAsPortChanged(HANDLE hPrinter) {
  CXString csName;
  GetPrinterName(hPrinter, csName);
  if (csName.IsEmpty()) return false;
  OwnedCriticalResource oLock(m_scPortCachesResource);
  const auto* pPrinterInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (pPrinterInfo2 == nullptr) {
    X_ASSERT(pPrinterInfo2, u"GetPrinterPort() failed: GetPrinterInfo(level 2) failed unexpectedly.");
    return false;
  }
  CXString csPort;
  if (pPrinterInfo2->pPortName == nullptr) {
    X_ASSERT(pPrinterInfo2->pPortName, u"GetPrinterPort() failed, pPrinterInfo2->pPortName unexpectedly NULL.");
  } else {
    csPort = pPrinterInfo2->pPortName;
  }
  m_PortCaches[csName] = csPort;
  return !csPort.IsEmpty();
}

bool Printer::UpdatePortCacheAsPortChanged() {
  if (m_hPrinter == nullptr) return false;
  return UpdatePortCacheAsPortChanged(m_hPrinter);
}

void Printer::GetPortInfo(HANDLE hPrinter, CXString& rcsDescription) {
  XTIMING();
  if (!IsValidHandle(hPrinter)) X_ASSERT(0);
  rcsDescription.Empty();
  const auto* l_pPrnInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (l_pPrnInfo2 == nullptr) {
    X_ASSERT(l_pPrnInfo2, u"Printer::GetPortInfo(): GetPrinterInfo(2) failed: %s", LastErrorText().GetLpcwstr());
    return;
  }
  if (l_pPrnInfo2->pPortName == nullptr) return;
  const CXString csPort(l_pPrnInfo2->pPortName);
  DWORD cbNeeded = 0;
  DWORD cReturned = 0;
  EnumPortsW(nullptr, 2, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<BYTE> oPorts(cbNeeded, 0);
  if (cbNeeded == 0 || !EnumPortsW(nullptr, 2, oPorts.data(), cbNeeded, &cbNeeded, &cReturned)) return;
  const auto* pPorts = reinterpret_cast<const PORT_INFO_2W*>(oPorts.data());
  for (DWORD i = 0; i < cReturned && size_t(i + 1) * sizeof(PORT_INFO_2W) <= oPorts.size(); ++i) {
    if (pPorts[i].pPortName == nullptr || csPort.CompareNoCase(pPorts[i].pPortName) != 0) continue;
    if (pPorts[i].pDescription != nullptr) rcsDescription = pPorts[i].pDescription;
    return;
  }
}

// ---------------------------------------------------------------------------
// Printer data of the object.

BYTE* Printer::GetPrinterDataPtr() { return m_oPrinterDataBuffer.empty() ? nullptr : m_oPrinterDataBuffer.data(); }

BYTE* Printer::GetCrc32PrinterDataPtr() {
  // A value shorter than its tag has no tagged bytes to check.
  if (m_oPrinterDataBuffer.size() < 4) return nullptr;
  const BYTE* p = m_oPrinterDataBuffer.data();
  const DWORD dwTag = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
  if (Crc32::GetCrc(p + 4, DWORD(m_oPrinterDataBuffer.size() - 4)) == dwTag) return m_oPrinterDataBuffer.data() + 4;
  ClearPrinterData();
  return nullptr;
}

DWORD Printer::GetCrc32PrinterDataSize() const {
  return m_oPrinterDataBuffer.size() < 4 ? 0 : DWORD(m_oPrinterDataBuffer.size() - 4);
}

void Printer::ClearPrinterData() {
  if (!m_oPrinterDataBuffer.empty()) {
    m_dwPrinterDataType = kNoType;
    m_oPrinterDataBuffer.clear();
  }
}

DWORD Printer::CallGetPrinterDataExWithRetries(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName,
                                               DWORD* pdwType, std::vector<BYTE>& roBuffer) {
  constexpr DWORD iMaxRetries = 5;
  DWORD cbNeeded = 0;
  DWORD cbRequest = DWORD(roBuffer.size());
  DWORD dwResult = GetPrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValueName, pdwType,
                                                    roBuffer.empty() ? nullptr : roBuffer.data(), cbRequest,
                                                    &cbNeeded);
  SetLastError(dwResult);
  const DWORD dwInitialError = dwResult;
  DWORD i = 0;
  while ((dwResult == ERROR_MORE_DATA || dwResult == ERROR_INSUFFICIENT_BUFFER) && i < iMaxRetries) {
    X_DEBUG_MSG(kUtils, u"!!!Printer::CallGetPrinterDataExWithRetries: Retrying GetPrinterData(%s) due to ERROR_MORE_DATA.",
                NameOrNull(kszValueName));
    if (i == iMaxRetries - 1) Sleep(0);
    cbRequest = std::max(cbRequest, cbNeeded);
    roBuffer.resize(cbRequest, 0);
    dwResult = GetPrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValueName, pdwType,
                                                roBuffer.empty() ? nullptr : roBuffer.data(), cbRequest, &cbNeeded);
    SetLastError(dwResult);
    ++i;
  }
  if (dwResult == ERROR_SUCCESS) {
    if (i == iMaxRetries) {
      X_ASSERT_AS(
          i < iMaxRetries, "i<iMaxRetries",
          u"::GetPrinterDataEx() initially failed with error %u, failed %u retries, and only succeeded after "
          u"calling sleep(0) to let other threads run. The %uth retry was successful and the driver has "
          u"fully recovered, but this indicates a bug in the OS.  \n\n\tPlease tell Yuvo so he can follow up on "
          u"this. (Assertion added 11-JUN-09.)",
          dwInitialError, DWORD(4), DWORD(5));
    } else if (i >= 2) {
      X_ASSERT_AS(
          i < 2 || i == iMaxRetries, "i<2 || i == iMaxRetries",
          u"::GetPrinterDataEx() initially failed with error %u, and required %u retries before it "
          u"succeeded. The driver has fully recovered. \n\n\tPlease tell Yuvo so he can track this. (Assertion added "
          u"11-JUN-09.)",
          dwInitialError, i);
    }
  }
  roBuffer.resize(cbNeeded, 0);
  return dwResult;
}

void* Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
    HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  X_ASSERT(IsValidHandle(hPrinter));
  const LPCWSTR kszPrinterFeatureName = kszValueName;
  X_ASSERT(kszPrinterFeatureName);
  ClearPrinterData();
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  // Most values fit a first read into the room the buffer keeps (a few
  // hundred bytes at least): one call answers them; a larger one is read
  // again at the size the first call named.
  constexpr size_t kcbFirstRead = 256;
  m_oPrinterDataBuffer.resize(std::max(kcbFirstRead, m_oPrinterDataBuffer.capacity()));
  DWORD dwResult = GetPrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValueName, &dwType,
                                                    m_oPrinterDataBuffer.data(),
                                                    DWORD(m_oPrinterDataBuffer.size()), &cbNeeded);
  SetLastError(dwResult);
  if (dwResult == ERROR_MORE_DATA || dwResult == ERROR_INSUFFICIENT_BUFFER) {
    if (cbNeeded != 0) {
      m_oPrinterDataBuffer.assign(cbNeeded, 0);
      dwResult = CallGetPrinterDataExWithRetries(hPrinter, kszKeyName, kszValueName, &dwType, m_oPrinterDataBuffer);
    }
  } else if (dwResult == ERROR_SUCCESS) {
    m_oPrinterDataBuffer.resize(std::min(size_t(cbNeeded), m_oPrinterDataBuffer.size()));
  }
  if (dwResult != ERROR_SUCCESS || m_oPrinterDataBuffer.empty()) {
    m_oPrinterDataBuffer.clear();
    return nullptr;
  }
  m_dwPrinterDataType = dwType;
  return GetPrinterDataPtr();
}

bool Printer::SetPrinterDataString(HANDLE hPrinter, LPCWSTR kszValueName, const CXString& krcsValue) {
  const DWORD dwReturnCode = SetPrinterDataExMandatoryWrapper(
      hPrinter, kDriverDataKey, kszValueName, REG_SZ,
      reinterpret_cast<BYTE*>(const_cast<WCHAR*>(krcsValue.GetLpcwstr())),
      DWORD((krcsValue.GetLength() + 1) * sizeof(WCHAR)));
  SetLastError(dwReturnCode);
  if (dwReturnCode == ERROR_SUCCESS) return true;
  const CXString csError = ErrorText(dwReturnCode);
  X_ASSERT(dwReturnCode == 0L, u"Printer::SetPrinterDataString(): Failed setting %s to %s due to Windows error %s",
           NameOrNull(kszValueName), krcsValue.GetLpcwstr(), csError.GetLpcwstr());
  SetLastError(dwReturnCode);
  return false;
}

bool Printer::SetPrinterDataString(LPCWSTR kszValueName, const CXString& krcsValue) {
  return SetPrinterDataString(m_hPrinter, kszValueName, krcsValue);
}

bool Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
    HANDLE hPrinter, const CXString& krcsValueName, ByteBuffer& rbufData) {
  X_DEBUG_MSG(kUtils, u"Attempting To call GetPrinterDataEx");
  Printer oReader;
  if (oReader.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          hPrinter, kDriverDataKey, krcsValueName.GetLpcwstr()) == nullptr)
    return false;
  rbufData.setWithLpbyte(oReader.GetPrinterDataPtr(), oReader.GetPrinterDataSize());
  return true;
}

std::unique_ptr<ByteBuffer>
Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
    HANDLE hPrinter, const CXString& krcsKeyName, const CXString& krcsValueName) {
  Printer oReader;
  if (oReader.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          hPrinter, krcsKeyName.GetLpcwstr(), krcsValueName.GetLpcwstr()) == nullptr)
    return nullptr;
  auto apoData = std::make_unique<ByteBuffer>();
  apoData->setWithLpbyte(oReader.GetPrinterDataPtr(), oReader.GetPrinterDataSize());
  return apoData;
}

// ---------------------------------------------------------------------------
// Typed printer-data access.

void* Printer::GetPrinterDataEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return OnTemporaryHandle<void*>(
      kszPrinterName, false, u"Printer:GetPrinterDataEx(LPCTSTR, LPCTSTR, LPCTSTR) failed because %s", nullptr,
      [&](HANDLE h) { return GetPrinterDataEx(h, kszKeyName, kszValueName); });
}

void* Printer::GetPrinterDataEx(LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return GetPrinterDataEx(m_hPrinter, kszKeyName, kszValueName);
}

void* Printer::GetPrinterData(HANDLE hPrinter, LPCWSTR kszValueName) {
  return GetPrinterDataEx(hPrinter, kDriverDataKey, kszValueName);
}

void* Printer::GetPrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  return OnTemporaryHandle<void*>(kszPrinterName, false, u"Printer:GetPrinterData(LPCTSTR, LPCTSTR) failed because %s",
                                  nullptr, [&](HANDLE h) { return GetPrinterData(h, kszValueName); });
}

void* Printer::GetPrinterData(LPCWSTR kszValueName) { return GetPrinterData(m_hPrinter, kszValueName); }

bool Printer::GetPrinterData(LPCWSTR kszValueName, ByteBuffer& rbufData) {
  X_DEBUG_MSG(kUtils, u"Attempting To call GetPrinterDataEx");
  if (GetPrinterDataEx(m_hPrinter, kDriverDataKey, kszValueName) == nullptr) return false;
  rbufData.setWithLpbyte(GetPrinterDataPtr(), GetPrinterDataSize());
  return true;
}

CXString Printer::GetPrinterDataString(LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  GetPrinterDataEx(m_hPrinter, kszKeyName, kszValueName);
  m_oPrinterDataBuffer.push_back(0);
  m_oPrinterDataBuffer.push_back(0);
  // Whole characters only: a value of an odd byte count ends where its bytes end.
  const size_t cch = m_oPrinterDataBuffer.size() / sizeof(WCHAR);
  std::u16string csText(cch, u'\0');
  std::memcpy(csText.data(), m_oPrinterDataBuffer.data(), cch * sizeof(WCHAR));
  return CXString(csText.c_str());
}

bool Printer::SetPrinterDataEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType,
                               void* pPrinterData, DWORD cbData) {
  X_ASSERT(IsValidHandle(hPrinter));
  const LPCWSTR kszPrinterFeatureName = kszValueName;
  X_ASSERT(kszPrinterFeatureName);
  X_ASSERT(pPrinterData);
  ClearPrinterData();
  // Bytes that are not there are neither copied nor written.
  if (pPrinterData == nullptr && cbData != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  m_oPrinterDataBuffer.assign(static_cast<const BYTE*>(pPrinterData), static_cast<const BYTE*>(pPrinterData) + cbData);
  m_dwPrinterDataType = dwType;
  const DWORD dwReturnStatus = SetPrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValueName, dwType,
                                                                static_cast<BYTE*>(pPrinterData), cbData);
  SetLastError(dwReturnStatus);
  if (dwReturnStatus == ERROR_SUCCESS) return true;
  return ReportFailedPrinterDataWrite(
      u"Printer::SetPrinterDataEx(HANDLE, LPCTSTR, LPCTSTR): Unable to get requested printer feature %s due to Windows "
      u"error %s",
      u"Printer::SetPrinterDataEx(): Failed setting key %s due to Windows error %s", kszKeyName, kszValueName,
      dwReturnStatus);
}

namespace {
using printersupport::kWritingServersData;
constexpr char16_t kDeletingServersData[] =
    u"CODING ERROR: A Point and Print client is deleting PrinterDriverData which is owned by the server! This "
    u"interferes with Point and Print.";
}  // namespace

bool Printer::SetPrinterDataEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType,
                               void* pPrinterData, DWORD cbData) {
  return OnTemporaryHandle(kszPrinterName, true,
                           u"Printer:SetPrinterDataEx(LPCTSTR, LPCTSTR, LPCTSTR, DWORD, PVOID, DWORD) failed because %s",
                           false, [&](HANDLE hPrinter) {
                             X_ASSERT(!IsRemotePrinterConnection(hPrinter), kWritingServersData);
                             return SetPrinterDataEx(hPrinter, kszKeyName, kszValueName, dwType, pPrinterData, cbData);
                           });
}

bool Printer::SetPrinterDataEx(LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData,
                               DWORD cbData) {
  X_ASSERT(!IsRemotePrinterConnection(m_hPrinter), kWritingServersData);
  return SetPrinterDataEx(m_hPrinter, kszKeyName, kszValueName, dwType, pPrinterData, cbData);
}

bool Printer::SetPrinterData(HANDLE hPrinter, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData,
                             DWORD cbData) {
  return SetPrinterDataEx(hPrinter, kDriverDataKey, kszValueName, dwType, pPrinterData, cbData);
}

bool Printer::SetPrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData,
                             DWORD cbData) {
  return OnTemporaryHandle(kszPrinterName, true,
                           u"Printer:SetPrinterData(LPCTSTR, LPCTSTR, DWORD, PVOID, DWORD) failed because %s", false,
                           [&](HANDLE hPrinter) {
                             X_ASSERT(!IsRemotePrinterConnection(hPrinter), kWritingServersData);
                             return SetPrinterData(hPrinter, kszValueName, dwType, pPrinterData, cbData);
                           });
}

bool Printer::SetPrinterData(LPCWSTR kszValueName, DWORD dwType, void* pPrinterData, DWORD cbData) {
  return SetPrinterData(m_hPrinter, kszValueName, dwType, pPrinterData, cbData);
}

bool Printer::ZeroOutPrinterData(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType) {
  X_ASSERT(IsValidHandle(hPrinter));
  const LPCWSTR kszPrinterFeatureName = kszValueName;
  X_ASSERT(kszPrinterFeatureName);
  ClearPrinterData();
  BYTE abZero[4] = {0, 0, 0, 0};
  const DWORD dwReturnStatus =
      SetPrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValueName, dwType, abZero, sizeof(abZero));
  SetLastError(dwReturnStatus);
  if (dwReturnStatus == ERROR_SUCCESS) return true;
  return ReportFailedPrinterDataWrite(
      u"Printer::ZeroOutPrinterData(HANDLE, LPCTSTR, LPCTSTR): Unable to get requested printer feature %s due to "
      u"Windows error %s",
      u"Printer::ZeroOutPrinterData(): Failed setting key %s due to Windows error %s", kszKeyName, kszValueName,
      dwReturnStatus);
}

void Printer::EnumPrinterDataEx(HANDLE hPrinter, CXString csKeyName, std::vector<CXString>& rvNames) {
  X_ASSERT(IsValidHandle(hPrinter));
  rvNames.clear();
  DWORD cbNeeded = 0;
  DWORD nValues = 0;
  EnumPrinterDataExMandatoryWrapper(hPrinter, csKeyName.GetLpcwstr(), nullptr, 0, &cbNeeded, &nValues);
  if (nValues == 0) return;
  // Records hold pointers: 8-byte aligned storage.
  std::vector<ULONGLONG> oScratch((size_t(cbNeeded) + 7) / 8, 0);
  BYTE* pScratch = reinterpret_cast<BYTE*>(oScratch.data());
  const DWORD dwRetVal =
      EnumPrinterDataExMandatoryWrapper(hPrinter, csKeyName.GetLpcwstr(), pScratch, cbNeeded, &cbNeeded, &nValues);
  if (dwRetVal == ERROR_SUCCESS) {
    for (DWORD i = 0; i < nValues; ++i) {
      PRINTER_ENUM_VALUESW oRecord;
      std::memcpy(&oRecord, pScratch + size_t(i) * sizeof(oRecord), sizeof(oRecord));
      rvNames.emplace_back(oRecord.pValueName != nullptr ? CXString(oRecord.pValueName) : CXString());
    }
    return;
  }
  if (dwRetVal == ERROR_FILE_NOT_FOUND) return;
  const CXString csError = ErrorText(dwRetVal);
  X_ASSERT(dwRetVal == 0L || dwRetVal == 2L, u"Printer::EnumPrinterDataEx(): Failed for key %s due to Windows error %s",
           csKeyName.GetLpcwstr(), csError.GetLpcwstr());
}

void Printer::EnumPrinterDataEx(CXString csKeyName, std::vector<CXString>& rvNames) {
  EnumPrinterDataEx(m_hPrinter, csKeyName, rvNames);
}

void Printer::EnumPrinterKeyW(HANDLE hPrinter, CXString csKeyName, std::vector<CXString>& rvSubkeys) {
  X_ASSERT(IsValidHandle(hPrinter));
  rvSubkeys.clear();
  DWORD cbNeeded = 0;
  ::EnumPrinterKeyW(hPrinter, csKeyName.GetLpcwstr(), nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return;
  std::vector<WCHAR> oScratch(size_t(cbNeeded) / sizeof(WCHAR) + 1, 0);
  const DWORD dwRetVal = ::EnumPrinterKeyW(hPrinter, csKeyName.GetLpcwstr(), oScratch.data(), cbNeeded, &cbNeeded);
  if (dwRetVal == ERROR_SUCCESS) {
    // The list ends with an empty name; the extra zero keeps a list without
    // its end inside the scratch buffer.
    for (size_t i = 0; i < oScratch.size() && oScratch[i] != 0;) {
      const CXString csName(oScratch.data() + i);
      rvSubkeys.push_back(csName);
      i += size_t(csName.GetLength()) + 1;
    }
    return;
  }
  if (dwRetVal == ERROR_FILE_NOT_FOUND) return;
  const CXString csError = ErrorText(dwRetVal);
  X_ASSERT(dwRetVal == 0L || dwRetVal == 2L, u"Printer::EnumPrinterKey(): Failed for key %s due to Windows error %s",
           csKeyName.GetLpcwstr(), csError.GetLpcwstr());
}

bool Printer::DeletePrinterDataEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValName) {
  X_ASSERT(IsValidHandle(hPrinter));
  X_ASSERT(kszKeyName);
  X_ASSERT(kszValName);
  X_ASSERT(!IsRemotePrinterConnection(hPrinter), kDeletingServersData);
  ClearPrinterData();
  const DWORD dwReturnStatus = DeletePrinterDataExMandatoryWrapper(hPrinter, kszKeyName, kszValName);
  if (dwReturnStatus == ERROR_SUCCESS) return true;
  const CXString csError = ErrorText(dwReturnStatus);
  X_DEBUG_MSG(kUtilsErrors,
              u"Printer::DeletePrinterDataEx(HANDLE, LPCTSTR, LPCTSTR): Unable to delete requested printer key %s, "
              u"value %s due to Windows error %s",
              NameOrNull(kszKeyName), NameOrNull(kszValName), csError.GetLpcwstr());
  X_ASSERT(dwReturnStatus == 0L || dwReturnStatus == 2L,
           u"Printer::DeletePrinterDataEx(): Unable to delete requested printer key %s, value %s due to Windows "
           u"error %s",
           NameOrNull(kszKeyName), NameOrNull(kszValName), csError.GetLpcwstr());
  return false;
}

bool Printer::DeletePrinterData(HANDLE hPrinter, LPCWSTR kszValueName) {
  X_ASSERT(IsValidHandle(hPrinter));
  const LPCWSTR kszPrinterFeatureName = kszValueName;
  X_ASSERT(kszPrinterFeatureName);
  X_ASSERT(!IsRemotePrinterConnection(hPrinter), kDeletingServersData);
  ClearPrinterData();
  const DWORD dwReturnStatus = DeletePrinterDataExMandatoryWrapper(hPrinter, kDriverDataKey, kszValueName);
  if (dwReturnStatus == ERROR_SUCCESS) return true;
  const CXString csError = ErrorText(dwReturnStatus);
  X_DEBUG_MSG(kUtilsErrors,
              u"Printer::DeletePrinterData(HANDLE, LPCTSTR): Unable to get requested printer feature %s due to "
              u"Windows error %s",
              NameOrNull(kszValueName), csError.GetLpcwstr());
  X_ASSERT(dwReturnStatus == 0L || dwReturnStatus == 2L,
           u"Printer::DeletePrinterData(): Unable to delete requested value %s due to Windows error %s",
           NameOrNull(kszValueName), csError.GetLpcwstr());
  return false;
}

bool Printer::DeletePrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  return OnTemporaryHandle(kszPrinterName, true, u"Printer:DeletePrinterData(LPCTSTR, LPCTSTR) failed because %s", false,
                           [&](HANDLE hPrinter) {
                             X_ASSERT(!IsRemotePrinterConnection(hPrinter), kDeletingServersData);
                             return DeletePrinterData(hPrinter, kszValueName);
                           });
}

bool Printer::DeletePrinterData(LPCWSTR kszValueName) {
  X_ASSERT(!IsRemotePrinterConnection(m_hPrinter), kDeletingServersData);
  return DeletePrinterData(m_hPrinter, kszValueName);
}

// ---------------------------------------------------------------------------
// Mandatory wrappers and mirroring.

DWORD Printer::GetPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName,
                                                DWORD* pType, BYTE* pData, DWORD nSize, DWORD* pcbNeeded) {
  const DWORD dwResult = GetPrinterDataExW(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
  if (dwResult != ERROR_FILE_NOT_FOUND) return dwResult;
  CXString csArea;
  if (!MirroredArea(hPrinter, csArea)) return ERROR_FILE_NOT_FOUND;
  SpoolerIdentityScope oIdentity;
  HKEY hKey = nullptr;
  const LSTATUS lOpen =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, MirrorKeyPath(csArea, pKeyName).GetLpcwstr(), 0, KEY_READ, &hKey);
  if (lOpen != ERROR_SUCCESS) return DWORD(lOpen);
  if (pcbNeeded == nullptr) {
    RegCloseKey(hKey);
    return ERROR_INVALID_PARAMETER;
  }
  *pcbNeeded = nSize;
  DWORD dwStatus = DWORD(RegQueryValueExW(hKey, pValueName, nullptr, pType, pData, pcbNeeded));
  // Answer a size query as the spooler does.
  if (dwStatus == ERROR_SUCCESS && pData == nullptr && *pcbNeeded > nSize) dwStatus = ERROR_MORE_DATA;
  RegCloseKey(hKey);
  return dwStatus;
}

DWORD Printer::SetPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                                                BYTE* pData, DWORD cbData) {
  CXString csArea;
  if (MirroredArea(hPrinter, csArea)) {
    SpoolerIdentityScope oIdentity;
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, MirrorKeyPath(csArea, pKeyName).GetLpcwstr(), 0, nullptr, 0, KEY_WRITE,
                        nullptr, &hKey, nullptr) == ERROR_SUCCESS) {
      RegSetValueExW(hKey, pValueName, 0, Type, pData, cbData);
      RegCloseKey(hKey);
    }
  }
  if (IsValidHandle(hPrinter) && pKeyName != nullptr && pValueName != nullptr && pData != nullptr && cbData != 0) {
    DWORD dwStoredType = 0;
    DWORD cbStored = 0;
    const DWORD dwSize = GetPrinterDataExW(hPrinter, pKeyName, pValueName, &dwStoredType, nullptr, 0, &cbStored);
    if (cbStored == cbData && dwStoredType == Type && (dwSize == ERROR_MORE_DATA || dwSize == ERROR_INSUFFICIENT_BUFFER)) {
      std::vector<BYTE> stored(cbStored);
      DWORD cbRead = 0;
      if (GetPrinterDataExW(hPrinter, pKeyName, pValueName, &dwStoredType, stored.data(), cbStored, &cbRead) ==
              ERROR_SUCCESS &&
          cbRead == cbData && std::memcmp(stored.data(), pData, cbData) == 0)
        return ERROR_SUCCESS;
    }
  }
  return SetPrinterDataExW(hPrinter, pKeyName, pValueName, Type, pData, cbData);
}

DWORD Printer::EnumPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, BYTE* pEnumValues,
                                                 DWORD cbEnumValues, DWORD* pcbEnumValues, DWORD* pnEnumValues) {
  const DWORD dwResult =
      EnumPrinterDataExW(hPrinter, pKeyName, pEnumValues, cbEnumValues, pcbEnumValues, pnEnumValues);
  if (pnEnumValues == nullptr || *pnEnumValues != 0) return dwResult;
  // A size query reports its count only with the records; a spooler answer
  // of ERROR_MORE_DATA means values exist.
  if (dwResult == ERROR_MORE_DATA) return dwResult;
  CXString csArea;
  if (!MirroredArea(hPrinter, csArea)) return dwResult;
  if (pcbEnumValues == nullptr) return ERROR_INVALID_PARAMETER;
  *pcbEnumValues = 0;
  *pnEnumValues = 0;
  SpoolerIdentityScope oIdentity;
  HKEY hKey = nullptr;
  const LSTATUS lOpen =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, MirrorKeyPath(csArea, pKeyName).GetLpcwstr(), 0, KEY_READ, &hKey);
  if (lOpen != ERROR_SUCCESS) return DWORD(lOpen);
  // Each value is read once and kept for the fill, so a value that grows in
  // between cannot make the fill overrun the caller's block.
  struct MirroredValue {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<MirroredValue> values;
  for (DWORD i = 0;; ++i) {
    std::vector<char16_t> name(16384);
    DWORD cch = DWORD(name.size());
    DWORD dwType = 0;
    if (RegEnumValueW(hKey, i, name.data(), &cch, nullptr, &dwType, nullptr, nullptr) != ERROR_SUCCESS) break;
    MirroredValue v{std::u16string(name.data(), cch), 0, {}};
    DWORD cb = 0;
    if (RegQueryValueExW(hKey, v.name.c_str(), nullptr, &v.type, nullptr, &cb) == ERROR_SUCCESS) {
      v.data.resize(cb);
      if (cb != 0) RegQueryValueExW(hKey, v.name.c_str(), nullptr, &v.type, v.data.data(), &cb);
      v.data.resize(std::min<size_t>(cb, v.data.size()));
    }
    values.push_back(std::move(v));
  }
  RegCloseKey(hKey);
  if (values.empty()) return ERROR_SUCCESS;
  size_t cbNeeded = values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (const MirroredValue& v : values) cbNeeded += (v.name.size() + 1) * sizeof(char16_t) + v.data.size();
  *pnEnumValues = DWORD(values.size());
  *pcbEnumValues = DWORD(cbNeeded);
  if (pEnumValues == nullptr || cbEnumValues < cbNeeded) return ERROR_MORE_DATA;
  auto* pRecords = reinterpret_cast<PRINTER_ENUM_VALUESW*>(pEnumValues);
  BYTE* pAppendedData = pEnumValues + values.size() * sizeof(PRINTER_ENUM_VALUESW);
  for (size_t i = 0; i < values.size(); ++i) {
    const MirroredValue& v = values[i];
    const size_t cbName = (v.name.size() + 1) * sizeof(char16_t);
    std::memcpy(pAppendedData, v.name.c_str(), cbName);
    pRecords[i].pValueName = reinterpret_cast<LPWSTR>(pAppendedData);
    pRecords[i].cbValueName = DWORD(cbName);
    pRecords[i].dwType = v.type;
    pAppendedData += cbName;
    if (!v.data.empty()) std::memcpy(pAppendedData, v.data.data(), v.data.size());
    pRecords[i].pData = pAppendedData;
    pRecords[i].cbData = DWORD(v.data.size());
    pAppendedData += v.data.size();
  }
  X_ASSERT_AS(cbNeeded == size_t(pAppendedData - pEnumValues), "cbNeeded == (pAppendedData - pEnumValues)");
  return ERROR_SUCCESS;
}

DWORD Printer::DeletePrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  CXString csArea;
  if (MirroredArea(hPrinter, csArea)) {
    SpoolerIdentityScope oIdentity;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, MirrorKeyPath(csArea, pKeyName).GetLpcwstr(), 0, KEY_WRITE, &hKey) ==
        ERROR_SUCCESS) {
      RegDeleteValueW(hKey, pValueName);
      RegCloseKey(hKey);
    }
  }
  return DeletePrinterDataExW(hPrinter, pKeyName, pValueName);
}

bool Printer::SetFlagToEnablePrinterDriverDataMirroring(HANDLE hPrinter, bool fEnable) {
  const CXString csArea = GetRegPathForMirroredPrinterData(hPrinter);
  SpoolerIdentityScope oIdentity;
  HKEY hKey = nullptr;
  const LSTATUS lStatus = RegCreateKeyExW(HKEY_LOCAL_MACHINE, csArea.GetLpcwstr(), 0, nullptr, 0, 0x2001F, nullptr,
                                          &hKey, nullptr);
  if (lStatus != ERROR_SUCCESS) {
    const CXString csError = ErrorText(DWORD(lStatus));
    X_ASSERT(0, u"Printer::SetFlagToEnablePrinterDriverDataMirroring() failed setting the flag typically only used "
                u"for Samba: %s",
             csError.GetLpcwstr());
    return false;
  }
  const DebugMessageCategories kFlow =
      DebugMessageCategories::flow | DebugMessageCategories::utils | DebugMessageCategories::xmsg;
  DWORD dwMirroring = 0;
  if (!fEnable) {
    X_DEBUG_MSG(kFlow, u"PrinterData registry mirroring in local HKLM would have been disabled, but no existing "
                       u"mirrored data has been deleted.");
  } else if (ReadRegistryDword(hKey, u"PreventInitOfMirroring", 0) == 1) {
    X_DEBUG_MSG(kFlow, u"PrinterData registry mirroring in local HKLM would have been enabled, but was prevented by "
                       u"'PreventInitOfMirroring=1' in reg.-The only known case where redirection would occur is "
                       u"with a Samba print server.");
  } else {
    X_DEBUG_MSG(kFlow, u"PrinterData registry mirroring in local HKLM enabled-The only known case where this occurs "
                       u"is with a Samba print server.");
    dwMirroring = 1;
  }
  RegSetValueExW(hKey, u"Mirroring", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwMirroring), sizeof(dwMirroring));
  const bool fOn = ReadRegistryDword(hKey, u"Mirroring", 0) == 1;
  RegCloseKey(hKey);
  return fOn;
}

void Printer::SetflagToRestrictPrinterDriverDataOnRendering(bool fRestrict) { t_fRestrictOnRendering = fRestrict; }
bool Printer::GetflagToRestrictPrinterDriverDataOnRendering() { return t_fRestrictOnRendering; }
void Printer::SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(bool fRestrict) {
  t_fRestrictFromDeviceCapabilities = fRestrict;
}
bool Printer::GetflagToRestrictPrinterDriverDataFromDeviceCapabilities() { return t_fRestrictFromDeviceCapabilities; }
