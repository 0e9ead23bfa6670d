#include "OrdanPortMonitor.h"

#include <memory>

#include "ByteBuffer.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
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

bool OrdanPortMonitor::IsOrdanPortMonitorFunctional(bool fAsk) {
  m_dwLastStatus = 0;
  // No transceive handle can be had (the spooler offers no monitor channel),
  // so the monitor is not reachable and is never asked.
  return false;
}

bool OrdanPortMonitor::XcvDataPort() {
  m_dwLastStatus = ERROR_INVALID_HANDLE;
  return false;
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
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::CreateKey(HKEY, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::OpenKey(_HKEYREGISTRY_, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::OpenKey(HKEY, DWORD, const CXString&, const CXString&, HKEY& rhKey) {
  rhKey = nullptr;
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::CloseKey(HKEY) {
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DoesValueExist(HKEY, const CXString&) {
  XcvDataPort();
  return m_dwLastStatus;
}

bool OrdanPortMonitor::GetBooleanValue(HKEY, const CXString&, bool&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetLongValue(HKEY, const CXString&, LONG&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetLong64Value(HKEY, const CXString&, LONGLONG&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetStringValue(HKEY, const CXString&, CXString&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetBytesValue(HKEY, const CXString&, ByteBuffer&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetClearBooleanValue(HKEY, const CXString&, bool&) { return XcvDataPort(); }
bool OrdanPortMonitor::GetIncLongValue(HKEY, const CXString&, LONG&, LONG) { return XcvDataPort(); }
bool OrdanPortMonitor::GetIncLong64Value(HKEY, const CXString&, LONGLONG&, LONGLONG) { return XcvDataPort(); }
bool OrdanPortMonitor::SetBooleanValue(HKEY, const CXString&, bool) { return XcvDataPort(); }
bool OrdanPortMonitor::SetLongValue(HKEY, const CXString&, LONG) { return XcvDataPort(); }
bool OrdanPortMonitor::SetLong64Value(HKEY, const CXString&, LONGLONG) { return XcvDataPort(); }
bool OrdanPortMonitor::SetStringValue(HKEY, const CXString&, const CXString&) { return XcvDataPort(); }
bool OrdanPortMonitor::SetBytesValue(HKEY, const CXString&, const ByteBuffer&) { return XcvDataPort(); }

DWORD OrdanPortMonitor::QueryMultipleValues(HKEY, std::vector<value_entW>& rvEntries,
                                            ByteBuffer& rbufValues) {
  rbufValues.clear();
  if (rvEntries.empty()) return m_dwLastStatus;
  XcvDataPort();
  return m_dwLastStatus;
}

int OrdanPortMonitor::GetCountOfSubKeys(HKEY) {
  XcvDataPort();
  return 0;
}

int OrdanPortMonitor::GetCountOfValues(HKEY) {
  XcvDataPort();
  return 0;
}

DWORD OrdanPortMonitor::EnumKeyNames(HKEY, std::vector<CXString>&) {
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::EnumValueNames(HKEY, std::vector<CXString>&) {
  XcvDataPort();
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteValue(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteValue(_HKEYREGISTRY_, LPCWSTR, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKey(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKey(_HKEYREGISTRY_, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKeyAndSubkeys(HKEY, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

DWORD OrdanPortMonitor::DeleteKeyAndSubkeys(_HKEYREGISTRY_, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return m_dwLastStatus;
}

bool OrdanPortMonitor::RenameValue(HKEY, const CXString&, const CXString&, bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}

bool OrdanPortMonitor::RenameValue(_HKEYREGISTRY_, LPCWSTR, const CXString&, const CXString&,
                                   bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}

bool OrdanPortMonitor::CopyKeyAndSubkeysFrom(_HKEYREGISTRY_, HKEY, const CXString&, LPCWSTR, LPCWSTR,
                                             bool* pfResult) {
  const bool fResult = XcvDataPort();
  if (pfResult != nullptr) *pfResult = fResult;
  return fResult;
}
