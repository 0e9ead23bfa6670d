#include "OrdanPortMonitor.h"

#include <algorithm>
#include <cstring>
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
#include "UtilitiesStaticOrder.h"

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

LPCWSTR OrdanPortMonitor::GetPortMonitorName() {
  // The localised name of the text library is not consulted: the monitor is
  // registered under the default name.
  return u"Ordan Virtualization Port";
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

bool OrdanPortMonitor::IsOrdanPortMonitorFunctional(bool fAsk) {
  m_dwLastStatus = 0;
  // The debug configuration opens its key while the library loads, before
  // the status variables exist: their not-initialised exception means "not
  // functional" here and must not escape into the caller.
  try {
    if (m_goOrdanPortMonitorStatus.Get() == PortMonitor_Functional) return true;
    const HANDLE hXcv = GetOrdanPortMonitorHandle();
    _OrdanPortMonitorStatus eResult =
        OrdanPortMonitorHandler::IsValidHandle(hXcv) ? PortMonitor_Reachable : PortMonitor_NotReachable;
    if (fAsk && eResult == PortMonitor_Reachable) {
      DWORD cbNeeded = 0;
      // A call that fails leaves the status word unset: that is no answer.
      m_dwLastStatus = ERROR_INVALID_HANDLE;
      const BOOL fSent = XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &cbNeeded, &m_dwLastStatus);
      if (!fSent && m_dwLastStatus == 0) m_dwLastStatus = ERROR_INVALID_HANDLE;
      eResult = fSent && m_dwLastStatus == 0 ? PortMonitor_Functional : PortMonitor_NotReady;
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

bool OrdanPortMonitor::NotSent() const {
  m_dwLastStatus = ERROR_INVALID_HANDLE;
  return false;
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
  const HANDLE hXcv = m_gohXCV.Get();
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
  if (krcsSubKey.GetLength() >= iBaseLength && krcsSubKey.Left(iBaseLength).CompareNoCase(csBase) == 0)
    return krcsSubKey;
  return MakePath(csBase, krcsSubKey);
}

CXString OrdanPortMonitor::GetUserSID(const CXString& krcsCachedSid, bool fSpoolerContext) {
  if (!krcsCachedSid.IsEmpty()) return krcsCachedSid;
  // In the spooler the name is the spooler's own account's: step aside from
  // the client's impersonation while it is read.
  std::unique_ptr<plat::Identity::ThreadScope> apoSelf;
  if (DriverLoadedContext().IsSpoolerContext() && plat::Identity::IsThreadActingAsOther())
    apoSelf = std::make_unique<plat::Identity::ThreadScope>(plat::Identity::Process());
  return fSpoolerContext ? ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)
                         : ResourceAccessControl::GetNameBasedOnThreadOwner();
}

// Registry requests. Each is one exchange with the monitor; without a
// transceive handle none is sent and the request fails with status 6.

DWORD OrdanPortMonitor::CreateKey(_HKEYREGISTRY_, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::CreateKey(HKEY, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::OpenKey(_HKEYREGISTRY_, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::OpenKey(HKEY, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::CloseKey(HKEY) {
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DoesValueExist(HKEY, const CXString&) {
  NotSent();
  return m_dwLastStatus;
}

namespace {
constexpr DWORD kdwKeyRead = 0x20019;
constexpr DWORD kdwKeyWrite = 0x20006;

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
}  // namespace

// A fixed-size value read on a key handle: the reply must be the value's size.
template <class T>
static bool ReadFixed(const OrdanPortMonitor& kroMonitor, HKEY hKey, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                      const CXString& krcsValueName, T& rValue) {
  BYTE ab[sizeof(T)] = {};
  DWORD dwReply = 0;
  if (!kroMonitor.CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, eFunction, kdwKeyRead, nullptr,
                                       NameOrNull(krcsValueName), nullptr, nullptr, 0, ab, sizeof(ab), &dwReply) ||
      dwReply != sizeof(T))
    return false;
  rValue = FromLittleEndian<T>(ab);
  return true;
}

template <class T>
static bool WriteFixed(const OrdanPortMonitor& kroMonitor, HKEY hKey, OrdanPortMonitor::_QHTRegistryFunction eFunction,
                       const CXString& krcsValueName, T value) {
  BYTE ab[sizeof(T)];
  ToLittleEndian<T>(value, ab);
  return kroMonitor.CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, eFunction, kdwKeyWrite, nullptr,
                                         NameOrNull(krcsValueName), nullptr, ab, sizeof(ab), nullptr, 0);
}

bool OrdanPortMonitor::GetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool& rfValue) {
  BYTE b = 0;
  if (!ReadFixed(*this, hKey, QHT_GetBooleanValue, krcsValueName, b)) return false;
  rfValue = b != 0;
  return true;
}

bool OrdanPortMonitor::GetLongValue(HKEY hKey, const CXString& krcsValueName, LONG& rlValue) {
  return ReadFixed(*this, hKey, QHT_GetLongValue, krcsValueName, rlValue);
}

bool OrdanPortMonitor::GetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG& rllValue) {
  return ReadFixed(*this, hKey, QHT_GetLong64Value, krcsValueName, rllValue);
}

bool OrdanPortMonitor::GetStringValue(HKEY hKey, const CXString& krcsValueName, CXString& rcsValue) {
  ByteBuffer buf;
  if (!CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_GetStringValue, kdwKeyRead, nullptr,
                            NameOrNull(krcsValueName), nullptr, nullptr, 0, buf))
    return false;
  rcsValue = buf.getAsStringValue();
  return true;
}

bool OrdanPortMonitor::GetBytesValue(HKEY hKey, const CXString& krcsValueName, ByteBuffer& rbufValue) {
  ByteBuffer buf;
  if (!CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_GetBytesValue, kdwKeyRead, nullptr,
                            NameOrNull(krcsValueName), nullptr, nullptr, 0, buf))
    return false;
  rbufValue = buf;
  return true;
}

bool OrdanPortMonitor::GetClearBooleanValue(HKEY, const CXString&, bool&) { return NotSent(); }
bool OrdanPortMonitor::GetIncLongValue(HKEY, const CXString&, LONG&, LONG) { return NotSent(); }
bool OrdanPortMonitor::GetIncLong64Value(HKEY, const CXString&, LONGLONG&, LONGLONG) { return NotSent(); }

bool OrdanPortMonitor::SetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool fValue) {
  return WriteFixed<BYTE>(*this, hKey, QHT_SetBooleanValue, krcsValueName, fValue ? 1 : 0);
}

bool OrdanPortMonitor::SetLongValue(HKEY hKey, const CXString& krcsValueName, LONG lValue) {
  return WriteFixed(*this, hKey, QHT_SetLongValue, krcsValueName, lValue);
}

bool OrdanPortMonitor::SetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG llValue) {
  return WriteFixed(*this, hKey, QHT_SetLong64Value, krcsValueName, llValue);
}

bool OrdanPortMonitor::SetStringValue(HKEY hKey, const CXString& krcsValueName, const CXString& krcsValue) {
  ByteBuffer buf;
  buf.append(krcsValue);
  buf.appendByte(0);
  buf.appendByte(0);
  return CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_SetStringValue, kdwKeyWrite, nullptr,
                              NameOrNull(krcsValueName), nullptr, buf.data(), buf.getDword(), nullptr, 0);
}

bool OrdanPortMonitor::SetBytesValue(HKEY hKey, const CXString& krcsValueName, const ByteBuffer& krbufValue) {
  return CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, QHT_SetBytesValue, kdwKeyWrite, nullptr,
                              NameOrNull(krcsValueName), nullptr, krbufValue.empty() ? nullptr : krbufValue.data(),
                              krbufValue.getDword(), nullptr, 0);
}

DWORD OrdanPortMonitor::QueryMultipleValues(HKEY, std::vector<value_entW>& rvEntries,
                                            ByteBuffer& rbufValues) {
  rbufValues.clear();
  if (rvEntries.empty()) return m_dwLastStatus;
  NotSent();
  return m_dwLastStatus;
}

int OrdanPortMonitor::GetCountOfSubKeys(HKEY) {
  NotSent();
  return 0;
}

int OrdanPortMonitor::GetCountOfValues(HKEY) {
  NotSent();
  return 0;
}

DWORD OrdanPortMonitor::EnumKeyNames(HKEY, std::vector<CXString>&) {
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::EnumValueNames(HKEY, std::vector<CXString>&) {
  NotSent();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteValue(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteValue(_HKEYREGISTRY_, LPCWSTR, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKey(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKey(_HKEYREGISTRY_, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKeyAndSubkeys(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKeyAndSubkeys(_HKEYREGISTRY_, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

bool OrdanPortMonitor::RenameValue(HKEY, const CXString&, const CXString&, bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}

bool OrdanPortMonitor::RenameValue(_HKEYREGISTRY_, LPCWSTR, const CXString&, const CXString&,
                                   bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}

bool OrdanPortMonitor::CopyKeyAndSubkeysFrom(_HKEYREGISTRY_, HKEY, const CXString&, LPCWSTR, LPCWSTR,
                                             bool* pfResult) {
  const bool fResult = NotSent();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}
