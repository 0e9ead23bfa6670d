#include "OrdanPortMonitor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>

#include "ByteBuffer.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
#include "LastError.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "SpoolerMonitors.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "UtilitiesStaticOrder.h"
#include "DebugMessageCategories.h"
#include "MiscRoutines.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "User.h"
#include "WideString.h"
#include "XMutex.h"
#include "PlatformGlobalMemory.h"
#include "PlatformResources.h"
#include "ResourceLoader.h"
#include "TextResourceLoader.h"
#include "PlatformShell.h"
#include "ThreadTokenManager.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_STATUS_VARIABLES)
GlobalStatusVariable<bool> OrdanPortMonitor::m_goOrdanPortMonitorInstallationAllowed;
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATUS_VARIABLES)
GlobalStatusVariable<bool> OrdanPortMonitor::m_goOrdanPortMonitorDisabled;
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATUS_VARIABLES) OrdanPortMonitorHandler OrdanPortMonitor::m_gohXCV;
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATUS_VARIABLES)
GlobalStatusVariable<OrdanPortMonitor::_OrdanPortMonitorStatus> OrdanPortMonitor::m_goOrdanPortMonitorStatus(
    OrdanPortMonitor::PortMonitor_NoStatus);
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATUS_VARIABLES) GlobalStatusVariable<bool> OrdanPortMonitor::goVirtualizedRegistry;
// After the low-rights store's status variables.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PORT_MONITOR_NAME)
GlobalStatusVariable<GlobalSmartPtr> OrdanPortMonitor::m_sPortMonitorName;

namespace {

constexpr char16_t kLowRightsStoragePath[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage";

struct HiveRow {
  HKEY hRoot;
  HKEY hRootThroughUsers;
  LPCWSTR pszBasePath;  // null: the sub-key is used unchanged
};

const HiveRow& Row(_HKEYREGISTRY_ eHive) {
  static const HiveRow kRows[HKeyRegistry::Hkey_Last + 1] = {
      {nullptr, nullptr, nullptr},
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, kLowRightsStoragePath},
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, kLowRightsStoragePath},  // and the SID
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, u"Software\\Ordan"},
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver"},
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0"},
      {HKEY_CURRENT_USER, HKEY_USERS, u"Software\\Ordan"},
      {HKEY_CURRENT_USER, HKEY_USERS, u"Software\\Ordan\\PrinterDriver"},
      {HKEY_CURRENT_USER, HKEY_USERS, u"Software\\Ordan\\PrinterDriver\\V5.0"},
      {HKEY_CURRENT_USER, HKEY_USERS, nullptr},
      {HKEY_CLASSES_ROOT, HKEY_CLASSES_ROOT, nullptr},
      {HKEY_USERS, HKEY_USERS, nullptr},
      {HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, nullptr},
      {HKEY_PERFORMANCE_DATA, HKEY_PERFORMANCE_DATA, nullptr},
      {HKEY_PERFORMANCE_TEXT, HKEY_PERFORMANCE_TEXT, nullptr},
      {HKEY_PERFORMANCE_NLSTEXT, HKEY_PERFORMANCE_NLSTEXT, nullptr},
      {HKEY_CURRENT_CONFIG, HKEY_CURRENT_CONFIG, nullptr},
      {HKEY_DYN_DATA, HKEY_DYN_DATA, nullptr},
      {HKEY_CURRENT_USER_LOCAL_SETTINGS, HKEY_CURRENT_USER_LOCAL_SETTINGS, nullptr},
      {nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr},
  };
  static const HiveRow kNone = {nullptr, nullptr, nullptr};
  return eHive <= HKeyRegistry::Hkey_Last ? kRows[eHive] : kNone;
}

}  // namespace

OrdanPortMonitor::OrdanPortMonitor(bool bSpoolerContext)
    : m_dwLastStatus(0), m_bSpoolerContext(bSpoolerContext) {}

OrdanPortMonitor::OrdanPortMonitor(const OrdanPortMonitor& other)
    : m_dwLastStatus(other.m_dwLastStatus),
      m_sUserSid(other.m_sUserSid),
      m_bSpoolerContext(other.m_bSpoolerContext) {}

OrdanPortMonitor& OrdanPortMonitor::operator=(const OrdanPortMonitor& other) {
  m_dwLastStatus = other.m_dwLastStatus;
  m_sUserSid = other.m_sUserSid;
  m_bSpoolerContext = other.m_bSpoolerContext;
  return *this;
}

OrdanPortMonitor::~OrdanPortMonitor() = default;

namespace {

constexpr UINT kuMonitorNameId = 4777;
constexpr char16_t kDefaultMonitorName[] = u"Ordan Virtualization Port";

// String 4777 of a text library, or the default name when the library or
// the string is missing or empty.
CXString MonitorNameFromLibrary(const CXString& krcsLibrary) {
  ResourceLoader oLoader;
  CXString csName;
  if (oLoader.LoadDll(krcsLibrary)) csName = oLoader.LoadStringW(kuMonitorNameId);
  return csName.IsEmpty() ? CXString(kDefaultMonitorName) : csName;
}

}  // namespace

LPCWSTR OrdanPortMonitor::GetPortMonitorName() {
  if (!m_sPortMonitorName.IsInitialized()) {
    CXString csLibrary = TextResourceLoader::GetLanguageDataFolderPath();
    csLibrary += u'\\';
    csLibrary += TextResourceLoader::GetLanguageFromID(GetSystemDefaultUILanguage());
    csLibrary += u"\\textpack.dll";
    const CXString csName = MonitorNameFromLibrary(csLibrary);
    const SIZE_T cb = sizeof(WCHAR) * (static_cast<SIZE_T>(csName.GetLength()) + 1);
    const HGLOBAL hBlock = GlobalAlloc(GPTR, cb);
    if (hBlock != nullptr) {
      std::memcpy(hBlock, csName.GetLpcwstr(), cb - sizeof(WCHAR));
      // Another thread may have published a name meanwhile: the first stays.
      m_sPortMonitorName.SetIfNotInitialized(hBlock);
    }
  }
  return m_sPortMonitorName.GetAsString();
}

void OrdanPortMonitor::GetPortMonitorNameForScrubber(LPCWSTR pszPublished) {
  if (pszPublished == nullptr) return;
  WCHAR szFolder[MAX_PATH + 1] = {0};
  CXString csLibrary(GetCurrentDirectoryW(MAX_PATH, szFolder) != 0 ? szFolder : u"");
  csLibrary += u"\\textpack.dll";
  const CXString csName = MonitorNameFromLibrary(csLibrary);
  // Never past the published block: a longer name is cut to it.
  const SIZE_T cchBlock = GlobalSize(const_cast<LPWSTR>(pszPublished)) / sizeof(WCHAR);
  if (cchBlock == 0) return;
  const SIZE_T cch = std::min<SIZE_T>(static_cast<SIZE_T>(csName.GetLength()), cchBlock - 1);
  LPWSTR pszTarget = const_cast<LPWSTR>(pszPublished);
  std::memcpy(pszTarget, csName.GetLpcwstr(), cch * sizeof(WCHAR));
  pszTarget[cch] = 0;
}

HANDLE OrdanPortMonitor::OpenOrdanPortMonitor() {
  if (m_goOrdanPortMonitorStatus.Get() == PortMonitor_NotReady) return nullptr;
  const HANDLE hKept = m_gohXCV.Get();
  if (OrdanPortMonitorHandler::IsValidHandle(hKept)) return hKept;
  CXString csOpen(u",XcvMonitor ");
  csOpen += GetPortMonitorName();
  std::u16string strOpen(csOpen.GetLpcwstr(), csOpen.GetLength());
  HANDLE hXcv = nullptr;
  if (!OpenPrinterW(strOpen.data(), &hXcv, nullptr)) hXcv = nullptr;
  m_gohXCV.Set(hXcv);
  return hXcv;
}

HANDLE OrdanPortMonitor::GetOrdanPortMonitorHandle() const {
  const HANDLE hKept = m_gohXCV.Get();
  return OrdanPortMonitorHandler::IsValidHandle(hKept) ? hKept : OpenOrdanPortMonitor();
}

void OrdanPortMonitor::CleanUp() { m_gohXCV.Set(nullptr); }

namespace {

// An ask the channel could not deliver (the broker out of reach, 1722) is
// made again by a later call, three asks in all: each may have waited the
// channel's own limit, and a broker that is really gone then leaves the
// monitor not ready for the process, as any other answer does.
constexpr int kiAsksOutOfReach = 3;
std::atomic<int> g_iAsksOutOfReach{0};

}  // namespace

bool OrdanPortMonitor::IsAskingAgain() {
  return m_goOrdanPortMonitorStatus.IsInitialized() && m_goOrdanPortMonitorStatus.Get() == PortMonitor_NotReachable;
}

bool OrdanPortMonitor::IsOrdanPortMonitorFunctional(bool fAsk) {
  m_dwLastStatus = 0;
  // The debug configuration opens its key while the library loads, before
  // the status variables exist: their not-initialised exception means "not
  // functional" here and must not escape into the caller.
  try {
    if (m_goOrdanPortMonitorStatus.Get() == PortMonitor_Functional) return true;
    GetOrdanPortMonitorHandle();
    const std::shared_ptr<void> spChannel = m_gohXCV.Acquire();
    const HANDLE hXcv = spChannel.get();
    _OrdanPortMonitorStatus eResult =
        OrdanPortMonitorHandler::IsValidHandle(hXcv) ? PortMonitor_Reachable : PortMonitor_NotReachable;
    if (fAsk && eResult == PortMonitor_Reachable) {
      DWORD cbNeeded = 0;
      // A call that fails leaves the status word unset: that is no answer.
      m_dwLastStatus = ERROR_INVALID_HANDLE;
      const BOOL fSent = XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &cbNeeded, &m_dwLastStatus);
      if (!fSent && m_dwLastStatus == 0) m_dwLastStatus = ERROR_INVALID_HANDLE;
      eResult = fSent && m_dwLastStatus == 0 ? PortMonitor_Functional : PortMonitor_NotReady;
      if (fSent && m_dwLastStatus == DWORD(RPC_S_SERVER_UNAVAILABLE)) {
        // The count starts again after any other status (a new process).
        const int kiAsks = IsAskingAgain() ? g_iAsksOutOfReach.load() + 1 : 1;
        g_iAsksOutOfReach.store(kiAsks);
        if (kiAsks < kiAsksOutOfReach) {
          m_goOrdanPortMonitorStatus.Set(PortMonitor_NotReachable);
          return false;
        }
      }
    }
    if (eResult == PortMonitor_Functional) m_goOrdanPortMonitorStatus.Set(PortMonitor_Functional);
    if (eResult == PortMonitor_NotReady) {
      goVirtualizedRegistry.Set(true);
      m_goOrdanPortMonitorStatus.Set(PortMonitor_NotReady);
    }
    return eResult == PortMonitor_Functional;
  } catch (const std::exception& e) {
    m_dwLastStatus = GetLastError();
    X_ASSERT(false, u"Exception thrown during IsOrdanPortMonitorFunctional - %s",
             OrdanException::GetExceptionDescription(e));
    SetLastError(m_dwLastStatus);
    return false;
  }
}

namespace {

DWORD StringSize(LPCWSTR psz) {
  if (psz == nullptr || psz[0] == 0) return 0;
  return static_cast<DWORD>(2 * (std::char_traits<char16_t>::length(psz) + 1));
}

void PutWord(ByteBuffer& rbuf, size_t offset, WORD w) {
  rbuf[offset] = static_cast<BYTE>(w);
  rbuf[offset + 1] = static_cast<BYTE>(w >> 8);
}

void PutDword(ByteBuffer& rbuf, size_t offset, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf[offset + i] = static_cast<BYTE>(dw >> (8 * i));
}

void PutString(ByteBuffer& rbuf, size_t offset, LPCWSTR psz, DWORD cb) {
  for (DWORD i = 0; i + 2 <= cb; i += 2) PutWord(rbuf, offset + i, psz[i / 2]);
}

}  // namespace

void OrdanPortMonitor::FillInQHTRegistryObject(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction,
                                               DWORD dwAccess, LPCWSTR pszSubKey, LPCWSTR pszValueName,
                                               LPCWSTR pszSid, const BYTE* pbData, DWORD cbData,
                                               ByteBuffer& rbufRecord) const {
  try {
    const DWORD cbSubKey = StringSize(pszSubKey);
    const DWORD cbValueName = StringSize(pszValueName);
    const DWORD cbSid = StringSize(pszSid);
    const bool fData = pbData != nullptr && cbData != 0;
    const uint64_t cbRecord =
        uint64_t(kdwQHTHeaderSize) + cbSubKey + cbValueName + cbSid + (fData ? cbData : 0) + 2;
    rbufRecord.clear();
    if (cbRecord > 0xFFFFFFFFu) return;  // the offsets could not say where the bodies lie
    rbufRecord.resize(static_cast<size_t>(cbRecord), 0);
    PutDword(rbufRecord, 0, kdwQHTSignature);
    PutWord(rbufRecord, 4, static_cast<WORD>(eHive));
    const uint64_t qwHandle = reinterpret_cast<uintptr_t>(hKey);
    PutDword(rbufRecord, 8, static_cast<DWORD>(qwHandle));
    PutDword(rbufRecord, 12, static_cast<DWORD>(qwHandle >> 32));
    PutWord(rbufRecord, 16, static_cast<WORD>(eFunction));
    PutDword(rbufRecord, 20, dwAccess);
    DWORD dwNext = kdwQHTHeaderSize;
    const auto place = [&](size_t fieldOffset, DWORD cb) {
      PutDword(rbufRecord, fieldOffset, cb != 0 ? dwNext : kdwQHTAbsent);
      const DWORD dwAt = dwNext;
      dwNext += cb;
      return dwAt;
    };
    PutString(rbufRecord, place(24, cbSubKey), pszSubKey, cbSubKey);
    PutString(rbufRecord, place(28, cbValueName), pszValueName, cbValueName);
    PutString(rbufRecord, place(32, cbSid), pszSid, cbSid);
    PutDword(rbufRecord, 36, fData ? cbData : 0);
    const DWORD dwData = place(40, fData ? cbData : 0);
    if (fData) std::memcpy(rbufRecord.data() + dwData, pbData, cbData);
  } catch (const std::exception& e) {
    m_dwLastStatus = GetLastError();
    X_ASSERT(false, u"Exception thrown during FillInQHTRegistryObject - %s",
             OrdanException::GetExceptionDescription(e));
    SetLastError(m_dwLastStatus);
    rbufRecord.clear();
  }
}

bool OrdanPortMonitor::XcvDataPort(const ByteBuffer& krbufRecord, BYTE* pbReply, DWORD cbReply,
                                   DWORD* pdwReply) const {
  m_dwLastStatus = ERROR_INVALID_HANDLE;
  // The lease keeps the channel open for this exchange even when another
  // thread replaces or clears it meanwhile.
  const std::shared_ptr<void> spChannel = m_gohXCV.Acquire();
  const HANDLE hXcv = spChannel.get();
  if (!OrdanPortMonitorHandler::IsValidHandle(hXcv)) return false;
  DWORD dwLocal = 0;
  DWORD* pdwCount = pdwReply != nullptr ? pdwReply : &dwLocal;
  const BOOL fSent = XcvDataW(hXcv, u"xregistry", krbufRecord.empty() ? nullptr : const_cast<BYTE*>(krbufRecord.data()),
                              krbufRecord.getDword(), pbReply, cbReply, pdwCount, &m_dwLastStatus);
  X_ASSERT((m_dwLastStatus != (DWORD)6L) && (m_dwLastStatus != (DWORD)87L), u"XcvDataPort - %s",
           OrdanUtilities::FormatLastErrorDisplayString(m_dwLastStatus, true));
  return fSent && m_dwLastStatus == 0;
}

bool OrdanPortMonitor::CallOrdanPortMonitor(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction,
                                            DWORD dwAccess, LPCWSTR pszSubKey, LPCWSTR pszValueName,
                                            LPCWSTR pszSid, const BYTE* pbInput, DWORD cbInput, BYTE* pbOutput,
                                            DWORD cbOutput, DWORD* pdwReply) const {
  ByteBuffer bufRecord;
  FillInQHTRegistryObject(eHive, hKey, eFunction, dwAccess, pszSubKey, pszValueName, pszSid, pbInput, cbInput,
                          bufRecord);
  return XcvDataPort(bufRecord, pbOutput, cbOutput, pdwReply);
}

bool OrdanPortMonitor::CallOrdanPortMonitor(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction,
                                            DWORD dwAccess, LPCWSTR pszSubKey, LPCWSTR pszValueName,
                                            LPCWSTR pszSid, const BYTE* pbInput, DWORD cbInput,
                                            ByteBuffer& rbufOutput, DWORD* pdwReply) const {
  bool fResult = false;
  DWORD dwReply = 0;
  try {
    ByteBuffer bufRecord;
    FillInQHTRegistryObject(eHive, hKey, eFunction, dwAccess, pszSubKey, pszValueName, pszSid, pbInput, cbInput,
                            bufRecord);
    if (rbufOutput.empty()) rbufOutput.resize(256);
    dwReply = rbufOutput.getDword();
    fResult = XcvDataPort(bufRecord, rbufOutput.data(), rbufOutput.getDword(), &dwReply);
    if (fResult) {
      rbufOutput.resize(std::min<size_t>(dwReply, rbufOutput.size()));
    } else {
      if (m_dwLastStatus == ERROR_MORE_DATA && dwReply != 0) {
        rbufOutput.resize(dwReply);
        fResult = XcvDataPort(bufRecord, rbufOutput.data(), rbufOutput.getDword(), &dwReply);
      }
      if (!fResult && m_dwLastStatus == ERROR_NO_MORE_ITEMS) {
        rbufOutput.resize(std::min<size_t>(dwReply, rbufOutput.size()));
        fResult = true;
      }
    }
  } catch (const std::exception& e) {
    m_dwLastStatus = GetLastError();
    X_ASSERT(false, u"Exception thrown during CallOrdanPortMonitor - %s", OrdanException::GetExceptionDescription(e));
    SetLastError(m_dwLastStatus);
  }
  if (pdwReply != nullptr) *pdwReply = dwReply;
  return fResult;
}

HKEY OrdanPortMonitor::GetRegHkeyFromContext(_HKEYREGISTRY_ hKey, bool fUsersColumn) {
  X_ASSERT((HKeyRegistry::Hkey_First <= hKey && hKey <= HKeyRegistry::Hkey_Last),
           u"Invalid HKeyRegistry (%d)", static_cast<int>(hKey));
  const HiveRow& krRow = Row(hKey);
  return fUsersColumn ? krRow.hRootThroughUsers : krRow.hRoot;
}

CXString OrdanPortMonitor::MakePath(LPCWSTR pszFirst, LPCWSTR pszSecond) {
  CXString csPath(pszFirst);
  if (pszSecond == nullptr || pszSecond[0] == 0) return csPath;
  if (!csPath.IsEmpty() && csPath[csPath.GetLength() - 1] != u'\\') csPath += u'\\';
  csPath += pszSecond;
  return csPath;
}

CXString OrdanPortMonitor::GetKeyPathFromHkey(_HKEYREGISTRY_ eHive, const CXString& krcsSid,
                                              const CXString& krcsSubKey, bool fWithSid) {
  if (eHive < HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage ||
      eHive > HKeyRegistry::Hkey_Current_User_Printer_Driver_V5)
    return krcsSubKey;
  const LPCWSTR pszFixed = Row(eHive).pszBasePath;
  CXString csBase;
  switch (eHive) {
    case HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User:
      csBase = MakePath(pszFixed, krcsSid);
      break;
    case HKeyRegistry::Hkey_Current_User_Ordan:
    case HKeyRegistry::Hkey_Current_User_Printer_Driver:
    case HKeyRegistry::Hkey_Current_User_Printer_Driver_V5:
      csBase = MakePath(fWithSid ? krcsSid.GetLpcwstr() : u"", pszFixed);
      break;
    default:
      csBase = pszFixed;
      break;
  }
  const int iBaseLength = csBase.GetLength();
  // The prefix compared in place, as CompareNoCase folds (no copy of it).
  if (krcsSubKey.GetLength() >= iBaseLength &&
      plat::u16nicmp(krcsSubKey.GetLpcwstr(), csBase.GetLpcwstr(), static_cast<size_t>(iBaseLength)) == 0)
    return krcsSubKey;
  return MakePath(csBase, krcsSubKey);
}

CXString OrdanPortMonitor::GetUserSID(const CXString& krcsCachedSid, bool fSpoolerContext) {
  if (!krcsCachedSid.IsEmpty()) return krcsCachedSid;
  // In the spooler the name is the spooler's own account's: step aside from
  // the client's impersonation while it is read.
  RevertToPrinterSelfWrapper oSelf;
  if (DriverLoadedContext().IsSpoolerContext()) oSelf.RemoveImpersonationToken();
  const CXString csName = fSpoolerContext ? ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)
                                          : ResourceAccessControl::GetNameBasedOnThreadOwner();
  oSelf.RestoreImpersonationToken();
  return csName;
}

bool OrdanPortMonitor::IsSIDRequired(_HKEYREGISTRY_ eHive, bool fNoSid) {
  return eHive == HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User ||
         (!fNoSid && eHive >= HKeyRegistry::Hkey_Current_User_Ordan && eHive <= HKeyRegistry::Hkey_Current_User);
}

LPCWSTR OrdanPortMonitor::GetUserSIDIfNeeded(_HKEYREGISTRY_ eHive, bool fNoSid) const {
  if (!IsSIDRequired(eHive, fNoSid)) return nullptr;
  m_sUserSid = GetUserSID(m_sUserSid, m_bSpoolerContext);
  return m_sUserSid.GetLpcwstr();
}

void OrdanPortMonitor::GetUserSIDIfNeeded(const CXString& krcsCachedSid, _HKEYREGISTRY_ eHive, bool fNoSid,
                                          CXString& rcsResult, bool fSpoolerContext) {
  if (IsSIDRequired(eHive, fNoSid))
    rcsResult = GetUserSID(krcsCachedSid, fSpoolerContext);
  else
    rcsResult.Empty();
}

// Registry requests: one exchange each (two for a reply that must grow).

namespace {
constexpr DWORD kdwKeyRead = 0x20019;
constexpr DWORD kdwKeyWrite = 0x20006;
constexpr DWORD kdwKeyAllWrite = 0x2001F;
constexpr HKEY khNoKey = nullptr;

LPCWSTR NameOrNull(const CXString& krcs) { return krcs.IsEmpty() ? nullptr : krcs.GetLpcwstr(); }

template <class T>
T FromLittleEndian(const BYTE* pb) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(pb[i]) << (8 * i);
  return static_cast<T>(v);
}

template <class T>
void ToLittleEndian(T value, BYTE* pb) {
  const uint64_t v = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) pb[i] = static_cast<BYTE>(v >> (8 * i));
}

// Where a request goes: a key handle (hive 0) or a hive with a key name
// below its base and the user's key name when the hive needs it.
struct Target {
  _HKEYREGISTRY_ eHive;
  HKEY hKey;
  LPCWSTR pszSubKey;
  LPCWSTR pszSid;
};

Target OnHandle(HKEY hKey) { return {HKeyRegistry::Hkey_Port_Monitor_Key, hKey, nullptr, nullptr}; }

// Appends the zero-terminated names of a reply, stopping at an empty name
// or at the reply's end (a name cut off by the end is dropped).
void ReadNames(const ByteBuffer& krbuf, DWORD dwReply, std::vector<CXString>& rvNames) {
  const size_t cb = std::min<size_t>(dwReply, krbuf.size()) & ~size_t(1);
  std::u16string strName;
  for (size_t i = 0; i + 2 <= cb; i += 2) {
    const char16_t c = char16_t(krbuf[i] | krbuf[i + 1] << 8);
    if (c != 0) {
      strName.push_back(c);
      continue;
    }
    if (strName.empty()) return;
    rvNames.emplace_back(strName.c_str(), static_cast<int>(strName.size()));
    strName.clear();
  }
}

// The requests, written once for both families.
class OrdanPortMonitorRequests {
 public:
  // Reads that clear or count the value change it too: the monitor opens
  // the key for setting values as well.
  static DWORD ReadAccess(OrdanPortMonitor::_QHTRegistryFunction eFunction) {
    switch (eFunction) {
      case OrdanPortMonitor::QHT_GetClearBooleanValue:
      case OrdanPortMonitor::QHT_GetIncLongValue:
      case OrdanPortMonitor::QHT_GetIncLong64Value:
        return kdwKeyAllWrite;
      default:
        return kdwKeyRead;
    }
  }
  template <class T>
  static bool ReadFixed(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                        const CXString& krcsValueName, T& rValue, const BYTE* pbInput = nullptr, DWORD cbInput = 0) {
    BYTE ab[sizeof(T)] = {};
    DWORD dwReply = 0;
    if (!kro.CallOrdanPortMonitor(t.eHive, t.hKey, eFunction, ReadAccess(eFunction), t.pszSubKey,
                                  NameOrNull(krcsValueName),
                                  t.pszSid, pbInput, cbInput, ab, sizeof(ab), &dwReply) ||
        dwReply != sizeof(T))
      return false;
    rValue = FromLittleEndian<T>(ab);
    return true;
  }
  template <class T>
  static bool ReadIncrement(const OrdanPortMonitor& kro, const Target& t,
                            OrdanPortMonitor::_QHTRegistryFunction eFunction, const CXString& krcsValueName,
                            T& rValue, T bound) {
    BYTE ab[sizeof(T)];
    ToLittleEndian<T>(bound, ab);
    return ReadFixed(kro, t, eFunction, krcsValueName, rValue, ab, sizeof(ab));
  }
  static bool ReadBool(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                       const CXString& krcsValueName, bool& rfValue) {
    BYTE b = 0;
    if (!ReadFixed(kro, t, eFunction, krcsValueName, b)) return false;
    rfValue = b != 0;
    return true;
  }
  static bool Write(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                    const CXString& krcsValueName, const BYTE* pb, DWORD cb) {
    return kro.CallOrdanPortMonitor(t.eHive, t.hKey, eFunction, kdwKeyWrite, t.pszSubKey, NameOrNull(krcsValueName),
                                    t.pszSid, cb != 0 ? pb : nullptr, cb, nullptr, 0);
  }
  template <class T>
  static bool WriteFixed(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                         const CXString& krcsValueName, T value) {
    BYTE ab[sizeof(T)];
    ToLittleEndian<T>(value, ab);
    return Write(kro, t, eFunction, krcsValueName, ab, sizeof(ab));
  }
  static bool WriteString(const OrdanPortMonitor& kro, const Target& t, const CXString& krcsValueName,
                          const CXString& krcsValue) {
    ByteBuffer buf;
    buf.append(krcsValue);
    buf.appendByte(0);
    buf.appendByte(0);
    return Write(kro, t, OrdanPortMonitor::QHT_SetStringValue, krcsValueName, buf.data(), buf.getDword());
  }
  static bool ReadString(const OrdanPortMonitor& kro, const Target& t, const CXString& krcsValueName,
                         CXString& rcsValue) {
    rcsValue.Empty();
    ByteBuffer buf;
    DWORD dwReply = 0;
    const bool fResult = kro.CallOrdanPortMonitor(t.eHive, t.hKey, OrdanPortMonitor::QHT_GetStringValue, kdwKeyRead,
                                                  t.pszSubKey, NameOrNull(krcsValueName), t.pszSid, nullptr, 0, buf,
                                                  &dwReply);
    const size_t cb = std::min<size_t>(dwReply, buf.size());
    if (fResult && cb >= 2) {
      size_t cch = cb / 2;
      if (buf[2 * cch - 2] == 0 && buf[2 * cch - 1] == 0) --cch;  // one terminator only
      std::u16string str(cch, u'\0');
      for (size_t i = 0; i < cch; ++i) str[i] = char16_t(buf[2 * i] | buf[2 * i + 1] << 8);
      rcsValue = CXString(str.c_str(), static_cast<int>(str.size()));
    }
    return fResult;
  }
  static bool ReadBytes(const OrdanPortMonitor& kro, const Target& t, const CXString& krcsValueName,
                        ByteBuffer& rbufValue) {
    const bool fResult = kro.CallOrdanPortMonitor(t.eHive, t.hKey, OrdanPortMonitor::QHT_GetBytesValue, kdwKeyRead,
                                                  t.pszSubKey, NameOrNull(krcsValueName), t.pszSid, nullptr, 0,
                                                  rbufValue);
    if (!fResult) rbufValue.clear();
    return fResult;
  }
  static int Count(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction) {
    LONG lCount = 0;
    if (!ReadFixed(kro, t, eFunction, CXString(), lCount) || kro.GetStatus() != 0) return 0;
    return lCount;
  }
  static DWORD Names(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                     std::vector<CXString>& rvNames) {
    ByteBuffer buf;
    DWORD dwReply = 0;
    const bool fResult = kro.CallOrdanPortMonitor(t.eHive, t.hKey, eFunction, kdwKeyRead, t.pszSubKey, nullptr,
                                                  t.pszSid, nullptr, 0, buf, &dwReply);
    const DWORD dwStatus = kro.GetStatus();
    if (fResult && (dwStatus == 0 || dwStatus == ERROR_NO_MORE_ITEMS) && dwReply != 0) ReadNames(buf, dwReply, rvNames);
    return dwStatus;
  }
  // A request answered with one byte, into the caller's bool when given.
  static bool OneByte(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                      DWORD dwAccess, LPCWSTR pszSubKey, LPCWSTR pszValueName, const BYTE* pbInput, DWORD cbInput,
                      bool* pfResult) {
    BYTE b = 0;
    const bool fResult = kro.CallOrdanPortMonitor(t.eHive, t.hKey, eFunction, dwAccess, pszSubKey, pszValueName,
                                                  t.pszSid, pbInput, cbInput, &b, 1);
    if (pfResult != nullptr) *pfResult = b != 0;
    return fResult;
  }
  static DWORD Key(const OrdanPortMonitor& kro, const Target& t, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                   DWORD dwAccess, const CXString& krcsKeyName, HKEY& rhKey) {
    BYTE ab[8] = {};
    DWORD dwReply = 0;
    if (kro.CallOrdanPortMonitor(t.eHive, t.hKey, eFunction, dwAccess, NameOrNull(krcsKeyName), nullptr, t.pszSid,
                                 nullptr, 0, ab, sizeof(ab), &dwReply) &&
        dwReply == sizeof(ab))
      rhKey = reinterpret_cast<HKEY>(static_cast<uintptr_t>(FromLittleEndian<uint64_t>(ab)));
    return kro.GetStatus();
  }
  static bool Rename(const OrdanPortMonitor& kro, const Target& t, const CXString& krcsOldName,
                     const CXString& krcsNewName, bool* pfResult) {
    ByteBuffer buf;
    if (!krcsNewName.IsEmpty()) {
      buf.append(krcsNewName);
      buf.appendByte(0);
      buf.appendByte(0);
    }
    return OneByte(kro, t, OrdanPortMonitor::QHT_RenameValue, kdwKeyWrite, t.pszSubKey, NameOrNull(krcsOldName),
                   buf.empty() ? nullptr : buf.data(), buf.getDword(), pfResult);
  }
};

using R = OrdanPortMonitorRequests;
}  // namespace

#define ORDAN_HIVE_TARGET(eHive, pszSubKey) \
  Target { eHive, khNoKey, pszSubKey, GetUserSIDIfNeeded(eHive, false) }

DWORD OrdanPortMonitor::CreateKey(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid,
                                  const CXString& krcsKeyName, HKEY& rhKey) {
  return R::Key(*this, {eHive, khNoKey, nullptr, NameOrNull(krcsSid)}, QHT_CreateKey, dwAccess, krcsKeyName, rhKey);
}

DWORD OrdanPortMonitor::CreateKey(HKEY hParent, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                                  HKEY& rhKey) {
  return R::Key(*this, {HKeyRegistry::Hkey_Port_Monitor_Key, hParent, nullptr, NameOrNull(krcsSid)}, QHT_CreateKey,
                dwAccess, krcsKeyName, rhKey);
}

DWORD OrdanPortMonitor::OpenKey(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid,
                                const CXString& krcsKeyName, HKEY& rhKey) {
  return R::Key(*this, {eHive, khNoKey, nullptr, NameOrNull(krcsSid)}, QHT_OpenKey, dwAccess, krcsKeyName, rhKey);
}

DWORD OrdanPortMonitor::OpenKey(HKEY hParent, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                                HKEY& rhKey) {
  return R::Key(*this, {HKeyRegistry::Hkey_Port_Monitor_Key, hParent, nullptr, NameOrNull(krcsSid)}, QHT_OpenKey,
                dwAccess, krcsKeyName, rhKey);
}

DWORD OrdanPortMonitor::CloseKey(HKEY hKey) {
  CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_CloseKey, kdwKeyWrite, nullptr, nullptr,
                       nullptr, nullptr, 0, nullptr, 0);
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::TestAccess(HKEY hKey, DWORD dwAccess, const CXString& krcsName) {
  R::OneByte(*this, OnHandle(hKey), QHT_TestAccess, dwAccess, nullptr, NameOrNull(krcsName), nullptr, 0, nullptr);
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::TestAccess(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid,
                                   const CXString& krcsSubKey) {
  R::OneByte(*this, {eHive, khNoKey, nullptr, NameOrNull(krcsSid)}, QHT_TestAccess, dwAccess, NameOrNull(krcsSubKey),
             nullptr, nullptr, 0, nullptr);
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DoesValueExist(HKEY hKey, const CXString& krcsValueName) {
  R::OneByte(*this, OnHandle(hKey), QHT_DoesValueExist, kdwKeyRead, nullptr, NameOrNull(krcsValueName), nullptr, 0,
             nullptr);
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DoesValueExist(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName) {
  R::OneByte(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_DoesValueExist, kdwKeyRead, pszSubKey,
             NameOrNull(krcsValueName), nullptr, 0, nullptr);
  return m_dwLastStatus;
}

bool OrdanPortMonitor::GetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool& rfValue) {
  return R::ReadBool(*this, OnHandle(hKey), QHT_GetBooleanValue, krcsValueName, rfValue);
}
bool OrdanPortMonitor::GetBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                       bool& rfValue) {
  return R::ReadBool(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetBooleanValue, krcsValueName, rfValue);
}
bool OrdanPortMonitor::GetLongValue(HKEY hKey, const CXString& krcsValueName, LONG& rlValue) {
  return R::ReadFixed(*this, OnHandle(hKey), QHT_GetLongValue, krcsValueName, rlValue);
}
bool OrdanPortMonitor::GetLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                    LONG& rlValue) {
  return R::ReadFixed(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetLongValue, krcsValueName, rlValue);
}
bool OrdanPortMonitor::GetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG& rllValue) {
  return R::ReadFixed(*this, OnHandle(hKey), QHT_GetLong64Value, krcsValueName, rllValue);
}
bool OrdanPortMonitor::GetLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                      LONGLONG& rllValue) {
  return R::ReadFixed(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetLong64Value, krcsValueName, rllValue);
}
bool OrdanPortMonitor::GetStringValue(HKEY hKey, const CXString& krcsValueName, CXString& rcsValue) {
  return R::ReadString(*this, OnHandle(hKey), krcsValueName, rcsValue);
}
bool OrdanPortMonitor::GetStringValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                      CXString& rcsValue) {
  rcsValue.Empty();
  return R::ReadString(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), krcsValueName, rcsValue);
}
bool OrdanPortMonitor::GetBytesValue(HKEY hKey, const CXString& krcsValueName, ByteBuffer& rbufValue) {
  return R::ReadBytes(*this, OnHandle(hKey), krcsValueName, rbufValue);
}
bool OrdanPortMonitor::GetBytesValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                     ByteBuffer& rbufValue) {
  return R::ReadBytes(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), krcsValueName, rbufValue);
}
bool OrdanPortMonitor::GetClearBooleanValue(HKEY hKey, const CXString& krcsValueName, bool& rfValue) {
  return R::ReadBool(*this, OnHandle(hKey), QHT_GetClearBooleanValue, krcsValueName, rfValue);
}
bool OrdanPortMonitor::GetClearBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                            bool& rfValue) {
  return R::ReadBool(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetClearBooleanValue, krcsValueName, rfValue);
}
bool OrdanPortMonitor::GetIncLongValue(HKEY hKey, const CXString& krcsValueName, LONG& rlValue, LONG lBound) {
  return R::ReadIncrement(*this, OnHandle(hKey), QHT_GetIncLongValue, krcsValueName, rlValue, lBound);
}
bool OrdanPortMonitor::GetIncLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                       LONG& rlValue, LONG lBound) {
  return R::ReadIncrement(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetIncLongValue, krcsValueName, rlValue,
                          lBound);
}
bool OrdanPortMonitor::GetIncLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG& rllValue,
                                         LONGLONG llBound) {
  return R::ReadIncrement(*this, OnHandle(hKey), QHT_GetIncLong64Value, krcsValueName, rllValue, llBound);
}
bool OrdanPortMonitor::GetIncLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                         LONGLONG& rllValue, LONGLONG llBound) {
  return R::ReadIncrement(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetIncLong64Value, krcsValueName, rllValue,
                          llBound);
}

bool OrdanPortMonitor::SetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool fValue) {
  return R::WriteFixed<BYTE>(*this, OnHandle(hKey), QHT_SetBooleanValue, krcsValueName, fValue ? 1 : 0);
}
bool OrdanPortMonitor::SetBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                       bool fValue) {
  return R::WriteFixed<BYTE>(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_SetBooleanValue, krcsValueName,
                             fValue ? 1 : 0);
}
bool OrdanPortMonitor::SetLongValue(HKEY hKey, const CXString& krcsValueName, LONG lValue) {
  return R::WriteFixed(*this, OnHandle(hKey), QHT_SetLongValue, krcsValueName, lValue);
}
bool OrdanPortMonitor::SetLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                    LONG lValue) {
  return R::WriteFixed(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_SetLongValue, krcsValueName, lValue);
}
bool OrdanPortMonitor::SetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG llValue) {
  return R::WriteFixed(*this, OnHandle(hKey), QHT_SetLong64Value, krcsValueName, llValue);
}
bool OrdanPortMonitor::SetLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                      LONGLONG llValue) {
  return R::WriteFixed(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_SetLong64Value, krcsValueName, llValue);
}
bool OrdanPortMonitor::SetStringValue(HKEY hKey, const CXString& krcsValueName, const CXString& krcsValue) {
  return R::WriteString(*this, OnHandle(hKey), krcsValueName, krcsValue);
}
bool OrdanPortMonitor::SetStringValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                      const CXString& krcsValue) {
  return R::WriteString(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), krcsValueName, krcsValue);
}
bool OrdanPortMonitor::SetBytesValue(HKEY hKey, const CXString& krcsValueName, const ByteBuffer& krbufValue) {
  return R::Write(*this, OnHandle(hKey), QHT_SetBytesValue, krcsValueName, krbufValue.data(), krbufValue.getDword());
}
bool OrdanPortMonitor::SetBytesValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                                     const ByteBuffer& krbufValue) {
  return R::Write(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_SetBytesValue, krcsValueName, krbufValue.data(),
                  krbufValue.getDword());
}

int OrdanPortMonitor::GetCountOfSubKeys(HKEY hKey) { return R::Count(*this, OnHandle(hKey), QHT_GetCountOfSubKeys); }
int OrdanPortMonitor::GetCountOfSubKeys(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey) {
  return R::Count(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetCountOfSubKeys);
}
int OrdanPortMonitor::GetCountOfValues(HKEY hKey) { return R::Count(*this, OnHandle(hKey), QHT_GetCountOfValues); }
int OrdanPortMonitor::GetCountOfValues(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey) {
  return R::Count(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_GetCountOfValues);
}
DWORD OrdanPortMonitor::EnumKeyNames(HKEY hKey, std::vector<CXString>& rvNames) {
  return R::Names(*this, OnHandle(hKey), QHT_EnumKeyNames, rvNames);
}
DWORD OrdanPortMonitor::EnumKeyNames(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, std::vector<CXString>& rvNames) {
  return R::Names(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_EnumKeyNames, rvNames);
}
DWORD OrdanPortMonitor::EnumValueNames(HKEY hKey, std::vector<CXString>& rvNames) {
  return R::Names(*this, OnHandle(hKey), QHT_EnumValueNames, rvNames);
}
DWORD OrdanPortMonitor::EnumValueNames(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, std::vector<CXString>& rvNames) {
  return R::Names(*this, ORDAN_HIVE_TARGET(eHive, pszSubKey), QHT_EnumValueNames, rvNames);
}

DWORD OrdanPortMonitor::DeleteValue(HKEY hKey, const CXString& krcsValueName, bool* pfResult) {
  R::OneByte(*this, OnHandle(hKey), QHT_DeleteValue, kdwKeyWrite, nullptr, NameOrNull(krcsValueName), nullptr, 0,
             pfResult);
  return m_dwLastStatus;
}
DWORD OrdanPortMonitor::DeleteValue(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, const CXString& krcsValueName,
                                    bool* pfResult) {
  R::OneByte(*this, ORDAN_HIVE_TARGET(eHive, pszKeyName), QHT_DeleteValue, kdwKeyWrite, pszKeyName,
             NameOrNull(krcsValueName), nullptr, 0, pfResult);
  return m_dwLastStatus;
}
DWORD OrdanPortMonitor::DeleteKey(HKEY hKey, const CXString& krcsSubKey, bool* pfResult) {
  R::OneByte(*this, OnHandle(hKey), QHT_DeleteKey, kdwKeyWrite, NameOrNull(krcsSubKey), nullptr, nullptr, 0,
             pfResult);
  return m_dwLastStatus;
}
DWORD OrdanPortMonitor::DeleteKey(_HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool* pfResult) {
  R::OneByte(*this, ORDAN_HIVE_TARGET(eHive, nullptr), QHT_DeleteKey, kdwKeyWrite, NameOrNull(krcsKeyName), nullptr,
             nullptr, 0, pfResult);
  return m_dwLastStatus;
}
LONG OrdanPortMonitor::DeleteKeyAndSubkeys(HKEY hKey, const CXString& krcsSubKey, bool* pfResult) {
  R::OneByte(*this, OnHandle(hKey), QHT_DeleteKeyAndSubkeys, kdwKeyWrite, NameOrNull(krcsSubKey), nullptr, nullptr,
             0, pfResult);
  return static_cast<LONG>(m_dwLastStatus);
}
LONG OrdanPortMonitor::DeleteKeyAndSubkeys(_HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool* pfResult) {
  R::OneByte(*this, ORDAN_HIVE_TARGET(eHive, nullptr), QHT_DeleteKeyAndSubkeys, kdwKeyAllWrite,
             NameOrNull(krcsKeyName), nullptr, nullptr, 0, pfResult);
  return static_cast<LONG>(m_dwLastStatus);
}
bool OrdanPortMonitor::RenameValue(HKEY hKey, const CXString& krcsOldName, const CXString& krcsNewName,
                                   bool* pfResult) {
  return R::Rename(*this, OnHandle(hKey), krcsOldName, krcsNewName, pfResult);
}
bool OrdanPortMonitor::RenameValue(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, const CXString& krcsOldName,
                                   const CXString& krcsNewName, bool* pfResult) {
  return R::Rename(*this, ORDAN_HIVE_TARGET(eHive, pszKeyName), krcsOldName, krcsNewName, pfResult);
}

bool OrdanPortMonitor::CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, HKEY hDestination,
                                             const CXString& krcsSourceSubKey, LPCWSTR pszDestinationSid,
                                             LPCWSTR pszSourceSid, bool* pfResult) {
  ByteBuffer bufSource;
  FillInQHTRegistryObject(eSourceHive, nullptr, QHT_SourceDescription, kdwKeyRead, NameOrNull(krcsSourceSubKey),
                          nullptr, pszSourceSid, nullptr, 0, bufSource);
  return R::OneByte(*this, {HKeyRegistry::Hkey_Port_Monitor_Key, hDestination, nullptr, pszDestinationSid},
                    QHT_CopyKeyAndSubkeysFrom, kdwKeyWrite, nullptr, nullptr,
                    bufSource.empty() ? nullptr : bufSource.data(), bufSource.getDword(), pfResult);
}

// ---- Multiple values ------------------------------------------------------

namespace {
constexpr DWORD kdwVALENTSignature = 0xDEADB0DEu;
constexpr DWORD kdwVALENTHeader = 24;
constexpr DWORD kdwVALENTEntry = 32;

DWORD ReadDword(const BYTE* pb) { return FromLittleEndian<DWORD>(pb); }
void WriteDword(BYTE* pb, DWORD dw) { ToLittleEndian<DWORD>(dw, pb); }
}  // namespace

bool OrdanPortMonitor::MakeVALENTArraySpoolerCompatible(const std::vector<value_entW>& krvEntries,
                                                        ByteBuffer& rbufBlock) {
  rbufBlock.clear();
  if (krvEntries.empty()) return false;
  const DWORD n = static_cast<DWORD>(krvEntries.size());
  const auto nameSize = [](const value_entW& e) { return StringSize(e.ve_valuename); };
  size_t cbBlock = kdwVALENTHeader + size_t(kdwVALENTEntry) * n;
  for (const value_entW& e : krvEntries) cbBlock += nameSize(e);
  rbufBlock.resize(cbBlock, 0);
  BYTE* pb = rbufBlock.data();
  WriteDword(pb, kdwVALENTSignature);
  pb[4] = 1;
  WriteDword(pb + 8, n);
  WriteDword(pb + 12, kdwVALENTEntry * n);
  WriteDword(pb + 16, kdwVALENTHeader);
  DWORD dwName = kdwVALENTHeader + kdwVALENTEntry * n;
  WriteDword(pb + 20, dwName);
  for (DWORD i = 0; i < n; ++i) {
    const value_entW& e = krvEntries[i];
    BYTE* pbEntry = pb + kdwVALENTHeader + kdwVALENTEntry * i;
    ToLittleEndian<uint64_t>(dwName, pbEntry);
    WriteDword(pbEntry + 8, e.ve_valuelen);
    ToLittleEndian<uint64_t>(e.ve_valueptr, pbEntry + 16);
    WriteDword(pbEntry + 24, e.ve_type);
    const DWORD cbName = nameSize(e);
    for (DWORD c = 0; c + 2 <= cbName; c += 2) {
      pb[dwName + c] = static_cast<BYTE>(e.ve_valuename[c / 2]);
      pb[dwName + c + 1] = static_cast<BYTE>(e.ve_valuename[c / 2] >> 8);
    }
    dwName += cbName;
  }
  return true;
}

bool OrdanPortMonitor::UpdateVALENTArrayFromSpooler(std::vector<value_entW>& rvEntries, ByteBuffer& rbufReply,
                                                    DWORD dwReply) {
  const uint64_t cbReply = rbufReply.size();
  if (cbReply < kdwVALENTHeader) return false;
  BYTE* pb = rbufReply.data();
  if (pb[16] != 0) return true;  // converted already
  const uint64_t qwBase = FromLittleEndian<uint64_t>(pb + 8);
  // The block follows the value data; its header, its array and every
  // entry's data must lie inside the reply, and it may not hold more entries
  // than the caller asked for.
  const uint64_t qwBlock = uint64_t(kdwVALENTHeader) + dwReply;
  if (qwBlock + kdwVALENTHeader > cbReply) return false;
  const DWORD n = ReadDword(pb + qwBlock + 8);
  const uint64_t qwArray = qwBlock + ReadDword(pb + qwBlock + 16);
  if (n > rvEntries.size() || qwArray + uint64_t(kdwVALENTEntry) * n > cbReply) return false;
  std::vector<value_entW> vNew(rvEntries);
  for (DWORD i = 0; i < n; ++i) {
    const BYTE* pbEntry = pb + qwArray + uint64_t(kdwVALENTEntry) * i;
    const DWORD cbValue = ReadDword(pbEntry + 8);
    const uint64_t qwData = FromLittleEndian<uint64_t>(pbEntry + 16) - qwBase;
    if (qwData < kdwVALENTHeader || qwData > qwBlock || cbValue > qwBlock - qwData) return false;
    vNew[i].ve_valuelen = cbValue;
    vNew[i].ve_valueptr = reinterpret_cast<DWORD_PTR>(pb + qwData);
    vNew[i].ve_type = ReadDword(pbEntry + 24);
  }
  pb[16] = 1;
  rvEntries.swap(vNew);
  return true;
}

DWORD OrdanPortMonitor::QueryMultipleValues(HKEY hKey, std::vector<value_entW>& rvEntries, ByteBuffer& rbufValues) {
  rbufValues.clear();
  ByteBuffer bufBlock;
  if (!MakeVALENTArraySpoolerCompatible(rvEntries, bufBlock)) return m_dwLastStatus;
  ByteBuffer bufRecord;
  FillInQHTRegistryObject(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_QueryMultipleValues, kdwKeyRead, nullptr,
                          nullptr, nullptr, bufBlock.data(), bufBlock.getDword(), bufRecord);
  DWORD dwReply = 0;
  bool fResult = XcvDataPort(bufRecord, nullptr, 0, &dwReply);
  if (!fResult && m_dwLastStatus == ERROR_MORE_DATA) {
    rbufValues.resize(bufBlock.size() + dwReply);
    fResult = XcvDataPort(bufRecord, rbufValues.data(), rbufValues.getDword(), &dwReply);
  }
  // A reply that does not describe the caller's entries within itself is a failure.
  if (fResult && !UpdateVALENTArrayFromSpooler(rvEntries, rbufValues, dwReply)) m_dwLastStatus = ERROR_INVALID_DATA;
  if (m_dwLastStatus != 0) rbufValues.clear();
  return m_dwLastStatus;
}

// ---- Low-rights data removal ------------------------------------------------

bool OrdanPortMonitor::RemoveCommand(LPCWSTR pszCommand, LPCWSTR pszInput) {
  const std::shared_ptr<void> spChannel = m_gohXCV.Acquire();
  const HANDLE hXcv = spChannel.get();
  const DWORD cbInput = StringSize(pszInput);
  std::u16string strInput(pszInput != nullptr ? pszInput : u"");
  BYTE bAnswer = 0;
  DWORD dwReply = 0;
  const BOOL fSent = XcvDataW(hXcv, pszCommand, cbInput != 0 ? reinterpret_cast<BYTE*>(strInput.data()) : nullptr,
                              cbInput, &bAnswer, 1, &dwReply, &m_dwLastStatus);
  return fSent && m_dwLastStatus == 0;
}

bool OrdanPortMonitor::RemoveLRSDataForUser(LPCWSTR pszSid) {
  CXString csOwn;
  if (pszSid == nullptr || pszSid[0] == 0) {
    csOwn = GetUserSID(CXString(), false);
    pszSid = csOwn.GetLpcwstr();
  }
  return RemoveCommand(u"XRemoveSID", pszSid);
}

bool OrdanPortMonitor::RemoveLRSData() { return RemoveCommand(u"XRemoveLRS", nullptr); }

// ---- Registry virtualisation ------------------------------------------------

bool OrdanPortMonitor::IsRegistryVirtualized() {
  if (!goVirtualizedRegistry.IsInitialized()) CheckForVirtualizedRegistry();
  return goVirtualizedRegistry.Get();
}

void OrdanPortMonitor::CheckForVirtualizedRegistry() {
  if (goVirtualizedRegistry.IsInitialized() || !OrdanPortMonitorHandler::IsValidHandle(m_gohXCV.Get())) return;
  try {
    const LONGLONG llNow = static_cast<LONGLONG>(std::time(nullptr));
    RevertToPrinterSelfWrapper oSelf;
    if (ThreadTokenManager::IsThisThreadImpersonating()) oSelf.RemoveImpersonationToken();
    CXString csName(u"VRCheck");
    GUID oGuid{};
    WCHAR szGuid[80] = {0};
    if (CoCreateGuid(&oGuid) == S_OK && StringFromGUID2(oGuid, szGuid, 80) != 0) csName = szGuid;
    const bool fSpooler = DriverLoadedContext().IsSpoolerContext();
    OrdanPortMonitor oMonitor(fSpooler);
    oMonitor.m_sUserSid = fSpooler ? CXString(u".DEFAULT") : ResourceAccessControl::GetNameBasedOnThreadOwner();
    const _HKEYREGISTRY_ eHive = HKeyRegistry::Hkey_Current_User_Printer_Driver_V5;
    const CXString csPath = GetKeyPathFromHkey(eHive, CXString(), CXString(), false);
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(GetRegHkeyFromContext(eHive, false), csPath.GetLpcwstr(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &hKey, nullptr) == ERROR_SUCCESS) {
      BYTE ab[8];
      ToLittleEndian<LONGLONG>(llNow, ab);
      RegSetValueExW(hKey, csName.GetLpcwstr(), 0, REG_QWORD, ab, sizeof(ab));
      RegCloseKey(hKey);
    }
    LONGLONG llRead = 0;
    if (!oMonitor.GetLong64Value(eHive, nullptr, csName, llRead)) llRead = 0;
    goVirtualizedRegistry.Set(llRead != llNow);
  } catch (const std::exception&) {
    goVirtualizedRegistry.Set(true);
  }
}

// ---- Installation, upgrade and removal --------------------------------------

namespace {

constexpr DWORD kdwMutexWait = 100;
constexpr DWORD kdwMutexTries = 100;  // about ten seconds
constexpr char16_t kEnvironment[] = u"Windows x64";
constexpr char16_t kLoader[] = u"keeploader.dll";
constexpr char16_t kMonitorLibrary[] = u"portkeep.dll";
constexpr char16_t kNoMutex[] = u"Unable to get Mutex after 1000 tries!";

CXString InFolder(const CXString& krcsFolder, LPCWSTR pszFile) {
  CXString cs = krcsFolder;
  cs += u'\\';
  cs += pszFile;
  return cs;
}

CXString DriverFile(LPCWSTR pszFile) { return InFolder(PrintDriver::GetPrinterDriverDirectoryRoot(CXString()), pszFile); }
CXString SystemFile(LPCWSTR pszFile) { return InFolder(OperatingSystem::GetSystemDirectoryW(), pszFile); }

// Steps that run with the spooler's own rights in the spooler context.
class WithoutImpersonation {
 public:
  explicit WithoutImpersonation(bool fSpoolerContext) {
    if (fSpoolerContext) m_oScope.RemoveImpersonationToken();
  }

 private:
  RevertToPrinterSelfWrapper m_oScope;
};

}  // namespace

#define ORDAN_MONITOR_CATCH(name, failure)                                                             \
  catch (const std::exception& e) {                                                                    \
    m_dwLastStatus = GetLastError();                                                                   \
    X_ASSERT(false, u"Exception thrown during " name u" - %s", OrdanException::GetExceptionDescription(e)); \
    SetLastError(m_dwLastStatus);                                                                      \
    return failure;                                                                                    \
  }

bool OrdanPortMonitor::IsOrdanPortMonitorInstalled(bool fScrubber) {
  try {
    const LPCWSTR pszName = GetPortMonitorName();
    if (pszName == nullptr) return false;
    if (fScrubber) GetPortMonitorNameForScrubber(pszName);
    DWORD cbNeeded = 0, cReturned = 0;
    EnumMonitorsW(nullptr, 1, nullptr, 0, &cbNeeded, &cReturned);
    m_dwLastStatus = GetLastError();
    if (m_dwLastStatus != ERROR_INSUFFICIENT_BUFFER) return false;
    ByteBuffer buf;
    buf.resize(cbNeeded);
    if (!EnumMonitorsW(nullptr, 1, buf.data(), cbNeeded, &cbNeeded, &cReturned)) return false;
    const auto* pInfo = reinterpret_cast<const MONITOR_INFO_1W*>(buf.data());
    for (DWORD i = 0; i < cReturned; ++i)
      if (pInfo[i].pName != nullptr && lstrcmpiW(pInfo[i].pName, pszName) == 0) return true;
    return false;
  }
  ORDAN_MONITOR_CATCH(u"IsOrdanPortMonitorInstalled", false)
}

bool OrdanPortMonitor::InstallAndUpgrade(bool fUpgrade) {
  try {
    XMutex oMutex(CXString(u"XPortMonitor_InstallAndUpgrade"));
    if (!oMutex.WaitWithRetry(kdwMutexWait, kdwMutexTries)) {
      X_ASSERT(false, kNoMutex);
      return false;
    }
    if (IsOrdanPortMonitorFunctional(false)) {
      if (!fUpgrade) return true;
      CopyOrReplaceLoader();
      return UpgradeOrdanPortMonitor();
    }
    if (!m_bSpoolerContext && !User::IsThreadRunningAsAdmin()) return false;
    bool fAdded = false;
    if (!IsOrdanPortMonitorInstalled(false)) {
      if (!AddOurMonitor()) return false;
      fAdded = true;
    }
    if (!fUpgrade) return true;
    if (!fAdded) CopyOrReplaceLoader();
    // The monitor's own upgrade, else a direct copy of its library.
    if (UpgradeOrdanPortMonitor()) return true;
    return CopyOrReplaceMonitor() != PortMonitor_NotCopied;
  }
  ORDAN_MONITOR_CATCH(u"InstallAndUpgrade", false)
}

bool OrdanPortMonitor::AddOurMonitor() {
  try {
    if (IsOrdanPortMonitorFunctional(false)) return false;
    XMutex oMutex(CXString(u"XPortMonitor_AddourMonitor"));
    if (GetLastError() == ERROR_ALREADY_EXISTS)
      return OrdanPortMonitorHandler::IsValidHandle(GetOrdanPortMonitorHandle());
    if (!oMutex.WaitWithRetry(kdwMutexWait, kdwMutexTries)) X_ASSERT(false, kNoMutex);
    if (OrdanPortMonitorHandler::IsValidHandle(GetOrdanPortMonitorHandle())) return true;
    WithoutImpersonation oSelf(m_bSpoolerContext);
    CopyOrReplaceLoader();
    MiscRoutines().SetTokenPrivs(u"SeLoadDriverPrivilege", 1);
    std::u16string strName(GetPortMonitorName()), strEnvironment(kEnvironment), strLoader(kLoader);
    MONITOR_INFO_2W oInfo{strName.data(), strEnvironment.data(), strLoader.data()};
    if (!AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo))) return false;
    return OrdanPortMonitorHandler::IsValidHandle(GetOrdanPortMonitorHandle());
  }
  ORDAN_MONITOR_CATCH(u"AddOurMonitor", false)
}

OrdanPortMonitor::_OrdanPortMonitorStatus OrdanPortMonitor::CopyOrReplaceLoader() {
  return CommonCopyOrReplace(DriverFile(kLoader), SystemFile(kLoader));
}

OrdanPortMonitor::_OrdanPortMonitorStatus OrdanPortMonitor::CopyOrReplaceMonitor() {
  return CommonCopyOrReplace(DriverFile(kMonitorLibrary), SystemFile(kMonitorLibrary));
}

OrdanPortMonitor::_OrdanPortMonitorStatus OrdanPortMonitor::CommonCopyOrReplace(const CXString& krcsSource,
                                                                                const CXString& krcsDestination) {
  try {
    XMutex oMutex(CXString(u"XPortMonitor_CommonCopyOrReplace"));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return PortMonitor_CopyBusy;
    if (!oMutex.WaitWithRetry(kdwMutexWait, kdwMutexTries)) {
      X_ASSERT(false, kNoMutex);
      return PortMonitor_NoStatus;
    }
    WithoutImpersonation oSelf(m_bSpoolerContext);
    switch (MiscRoutines().XCopyFile(krcsSource, krcsDestination, MiscRoutines::ReplaceIfNewer, false, false, true)) {
      case MiscRoutines::ReplacedNewer:
        return PortMonitor_Copied;
      case MiscRoutines::ReplacedAtRestart:
        return PortMonitor_CopiedRestartPending;
      default:
        return PortMonitor_NotCopied;
    }
  }
  ORDAN_MONITOR_CATCH(u"CommonCopyOrReplace", PortMonitor_NoStatus)
}

void OrdanPortMonitor::BuildUpgradeRequest(const CXString& krcsSource, const CXString& krcsDestination,
                                           ByteBuffer& rbuf) {
  const DWORD cbSource = 2 * (krcsSource.GetLength() + 1);
  const DWORD cbDestination = 2 * (krcsDestination.GetLength() + 1);
  rbuf.clear();
  rbuf.resize(12 + cbSource + cbDestination, 0);
  PutDword(rbuf, 0, 0x8D06F00Du);
  PutDword(rbuf, 4, 12);
  PutDword(rbuf, 8, 12 + cbSource);
  PutString(rbuf, 12, krcsSource.GetLpcwstr(), cbSource - 2);
  PutString(rbuf, 12 + cbSource, krcsDestination.GetLpcwstr(), cbDestination - 2);
}

bool OrdanPortMonitor::UpgradeOrdanPortMonitor() {
  try {
    XMutex oMutex(CXString(u"OrdanPortMonitor_UpgradeOrdanPortMonitor"));
    if (!oMutex.WaitWithRetry(kdwMutexWait, kdwMutexTries)) {
      X_ASSERT(false, kNoMutex);
      return false;
    }
    GetOrdanPortMonitorHandle();
    const std::shared_ptr<void> spChannel = m_gohXCV.Acquire();
    const HANDLE hXcv = spChannel.get();
    if (!OrdanPortMonitorHandler::IsValidHandle(hXcv)) return false;
    bool fUpgraded = false;
    {
      WithoutImpersonation oSelf(m_bSpoolerContext);
      ByteBuffer bufRequest;
      BuildUpgradeRequest(DriverFile(kMonitorLibrary), SystemFile(kMonitorLibrary), bufRequest);
      DWORD cbNeeded = 0, dwStatus = ERROR_INVALID_HANDLE;
      fUpgraded = XcvDataW(hXcv, u"upgrade", bufRequest.data(), bufRequest.getDword(), nullptr, 0, &cbNeeded,
                           &dwStatus) &&
                  dwStatus == 0;
    }
    return fUpgraded && IsOrdanPortMonitorFunctional(true);
  }
  ORDAN_MONITOR_CATCH(u"UpgradeOrdanPortMonitor", false)
}

bool OrdanPortMonitor::DeleteOurMonitor(bool fScrubber) {
  try {
    XMutex oMutex(CXString(u"XPortMonitor_DeleteOurMonitor"));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    if (!oMutex.WaitWithRetry(kdwMutexWait, kdwMutexTries)) {
      X_ASSERT(false, kNoMutex);
      return false;
    }
    const LPCWSTR pszName = GetPortMonitorName();
    if (pszName == nullptr || !IsOrdanPortMonitorInstalled(fScrubber)) return false;
    m_gohXCV.Set(nullptr);
    MiscRoutines().SetTokenPrivs(u"SeLoadDriverPrivilege", 1);
    std::u16string strName(pszName), strEnvironment(kEnvironment);
    if (DeleteMonitorW(nullptr, strEnvironment.data(), strName.data())) {
      deletePortMonitorDll(CXString(kMonitorLibrary));
      deletePortMonitorDll(CXString(kLoader));
      return true;
    }
    m_dwLastStatus = GetLastError();
    X_DEBUG_MSG(DebugMessageCategories::utils, u"DeleteMonitor failed - %s",
                OrdanUtilities::FormatLastErrorDisplayString(m_dwLastStatus, true));
    if (m_dwLastStatus == ERROR_PRINT_MONITOR_IN_USE) {
      deleteDllAfterSystemRestart(CXString(kMonitorLibrary));
      deleteDllAfterSystemRestart(CXString(kLoader));
    }
    return false;
  }
  ORDAN_MONITOR_CATCH(u"DeleteOurMonitor", false)
}

void OrdanPortMonitor::deletePortMonitorDll(const CXString& krcsFileName) {
  const CXString csPath = SystemFile(krcsFileName.GetLpcwstr());
  if (GetFileAttributesW(csPath.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES) {
    X_ASSERT(false,
             u"The PortMonitor Dll %s doesn't exists. Either it is already deleted or Port Monitor is not yet Installed",
             krcsFileName);
    return;
  }
  if (DeleteFileW(csPath.GetLpcwstr())) return;
  m_dwLastStatus = GetLastError();
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"The Portmonitor Dll %s is not Deleted - %s - marking the dll to be Deleted on Reboot", krcsFileName,
              OrdanUtilities::FormatLastErrorDisplayString(m_dwLastStatus, true));
  deleteDllAfterSystemRestart(krcsFileName);
}

void OrdanPortMonitor::deleteDllAfterSystemRestart(const CXString& krcsFileName) {
  const CXString csPath = SystemFile(krcsFileName.GetLpcwstr());
  if (MoveFileExW(csPath.GetLpcwstr(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Port Monitor Dll %s is successfully marked to be deleted after restart",
                krcsFileName);
    return;
  }
  m_dwLastStatus = GetLastError();
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"Port Monitor Dll %s marking for Deletion after restart is failed - Use Scrubber to delete it",
              krcsFileName);
}
