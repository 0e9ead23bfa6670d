/*
 * Looks up fax recipients and checks users against an LDAP directory, with a primary server and a
 * backup. Settings come from the printer's registry section or from a caller's structure, and
 * names and ports are checked on the way in. Connecting runs in layers: EstablishLDAPConnection
 * supplies the bind, ConnectAndBind chooses between LDAPS and plain LDAP and remembers what
 * worked, and LDAPAttemptConnection opens the single connection handle that the searches share. A
 * settings check can run on a worker thread that uses the same object, so public calls such as
 * SearchLDAPPhonebook first wait for it and the destructor joins it.
 */
#include "LDAPPhonebook.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "ByteBuffer.h"
#include "CryptoHash.h"
#include "CryptoProvider.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "Logger.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PhonebookDB.h"
#include "PlatformHandles.h"
#include "PlatformThreadCreation.h"
#include "Printer.h"
#include "UiWindows.h"
#include "User.h"
#include "WholeCharacters.h"
#include "Winldap.h"

namespace {

// GetLDAPPort tries these in this order and keeps the first that connects and binds: 389, 636,
// 3268, 3269.
constexpr ULONG kaulProbePorts[] = {LDAP_PORT, LDAP_SSL_PORT, LDAP_GC_PORT, LDAP_SSL_GC_PORT};
// These two values are also what is stored in the registry as the preferred protocol, so changing
// them would misread preferences already saved.
constexpr int kiProtocolLdap = 1;
constexpr int kiProtocolLdaps = 2;
// Resource text displayed in place of a host name that is empty.
constexpr ULONGLONG kullUnknownServerText = 4554;

// For trace lines. A value other than kiProtocolLdaps reads as LDAP, matching
// LDAPAttemptConnection, which opens a plain connection for it.
LPCWSTR ProtocolName(int iProtocol) { return iProtocol == kiProtocolLdaps ? u"LDAPS" : u"LDAP"; }

// The check's connections wait at most this long, and so does the
// destructor for a check still under way (plus a margin).
constexpr LONG klCheckConnectSeconds = 10;
// Five seconds more than the 10 second connect limit above.
constexpr DWORD kdwCheckJoinMs = 15000;
// The phone book whose settings check runs on this thread, if any.
thread_local const LDAPPhonebook* tl_poChecking = nullptr;

// The server types: the setting, the model's value and its text.
struct LdapServerType {
  int iSetting;
  int iValue;
  ULONGLONG ullText;
};
// The settings 0 to 4 have a row each; the row after this table, which is setting 5, serves for
// other numbers.
constexpr LdapServerType kaLdapServerTypes[] = {
    {0, 8252, 3219}, {1, 8253, 359}, {2, 8251, 2778}, {3, 8254, 4131}, {4, 8250, 1090},
};
constexpr LdapServerType koOtherLdapServerType = {5, 8255, 559};

// Setting 2 gives value 8251 and text 2778, while 5, 99 or -1 give the fallback row with value
// 8255. The reference stays valid, since both tables are constants of static lifetime.
const LdapServerType& FindLdapServerType(int iSetting) {
  for (const LdapServerType& kr : kaLdapServerTypes)
    if (kr.iSetting == iSetting) return kr;
  return koOtherLdapServerType;
}

// Up to cchMax units of the text, whole characters, into a field of cchMax + 1.
void CopyRecipientField(WCHAR* pszField, const CXString& krcs, int cchMax) {
  // The cut may come out shorter than cchMax so as not to split a character; the null is therefore
  // placed by the length of the cut text, not by cchMax.
  const CXString kcs = LeftWholeCharacters(krcs, cchMax);
  std::memcpy(pszField, kcs.GetLpcwstr(), size_t(kcs.GetLength()) * sizeof(WCHAR));
  pszField[kcs.GetLength()] = 0;
}

// An attribute list for the search calls, ending with a null.
class LdapAttributeList {
 public:
  // The terminating null is copied as part of the text, because the search calls read each name up
  // to its null.
  void Add(const CXString& krcs) { m_vTexts.emplace_back(krcs.GetLpcwstr(), size_t(krcs.GetLength()) + 1); }
  // The pointers are built anew on each call, since Add can move the stored strings. The returned
  // array belongs to this object and holds until the next Add or Get, so the object must outlive
  // the search call.
  LPWSTR* Get() {
    m_vPointers.clear();
    for (std::u16string& r : m_vTexts) m_vPointers.push_back(r.data());
    m_vPointers.push_back(nullptr);
    return m_vPointers.data();
  }

 private:
  std::vector<std::u16string> m_vTexts;
  std::vector<LPWSTR> m_vPointers;
};

// Reads the first value of an attribute with several and gives an empty text when the entry lacks
// the attribute. The value is copied before the library's array is freed.
CXString FirstLdapValue(LDAP* pld, LDAPMessage* pEntry, LPCWSTR pszName) {
  CXString cs;
  if (LPWSTR* ppszValues = ldap_get_valuesW(pld, pEntry, pszName)) {
    if (ppszValues[0] != nullptr) cs = CXString::FormatString(u"%s", ppszValues[0]);
    ldap_value_freeW(ppszValues);
  }
  return cs;
}

// An empty text counts as blank too, since the loop then finds nothing to object to.
bool IsBlankLdapText(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs[i] != u' ' && krcs[i] != u'\t') return false;
  return true;
}

}  // namespace

// Starts with server type 5, the fallback row of the type table, and with no connection. A connect
// limit of 0 seconds means the library's own timeout; the worker raises it for the length of its
// check.
LDAPPhonebook::LDAPPhonebook()
    : m_hCheckThread(nullptr),
      m_pLDAPConnection(nullptr),
      m_fInitialized(false),
      m_fAuthenticationFailed(false),
      m_hOwnerWindow(nullptr),
      m_ulPrimaryPort(0),
      m_ulBackupPort(0),
      m_iServerType(5),
      m_ulFaxMemory(0),
      m_ulDefaultPort(0),
      m_fConnectionFailed(false),
      m_ulMaxSearchResults(0),
      m_fTraceEnabled(false),
      m_hCheckThreadToJoin(nullptr),
      m_lConnectSeconds(0),
      m_fStopCheck(false),
      m_iConnectedProtocol(0),
      m_iPreferredProtocol(0) {
  // The constructors below delegate to this one, so the search limit and the trace log are set up
  // whichever is used.
  SetMaxLDAPSearchResults();
  m_fTraceEnabled = Logger::IsLoggingEnabledW(CXString(u"LDAP"));
  if (m_fTraceEnabled)
    m_poTrace = std::make_unique<Logger>(CXString(u"LDAPTraceLog.txt"), CXString(u"LDAP Check"), false);
}

// The registry key name is needed before connecting: the stored port and the preferred protocol
// are both kept under it.
LDAPPhonebook::LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName) : LDAPPhonebook() {
  m_csPrinterName = krcsPrinterName;
  m_csRegistryKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsPrinterName, hPrinter);
}

LDAPPhonebook::LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName, const CXString& krcsPortName,
                             ULONG ulDefaultPort)
    : LDAPPhonebook(hPrinter, krcsPrinterName) {
  m_csPortName = krcsPortName;
  // Set before the settings are read, because a stored port of 0 makes the read fall back on this
  // one.
  m_ulDefaultPort = ulDefaultPort;
  GetLDAPSettings();
}

// Takes the settings from a caller's structure in place of the registry. Null texts become empty
// ones, and a port out of range becomes 0, which is kept here, whereas GetLDAPSettings would go on
// to look for a port.
bool LDAPPhonebook::SetLDAPServerData(const _XLDAPServerData* kpData) {
  if (kpData == nullptr) return false;
  auto Text = [](const char16_t* psz) { return psz != nullptr ? CXString(psz) : CXString(); };
  m_csPrimaryIP = Text(kpData->pszPrimaryIP);
  m_csBackupIP = Text(kpData->pszBackupIP);
  m_csPrimaryHostName = Text(kpData->pszPrimaryHostName);
  m_csBackupHostName = Text(kpData->pszBackupHostName);
  m_ulPrimaryPort = AcceptedPort(kpData->ulPrimaryPort, u"primary port");
  m_ulBackupPort = AcceptedPort(kpData->ulBackupPort, u"backup port");
  m_csSearchRoot = Text(kpData->pszSearchRoot);
  m_iServerType = int(kpData->ulServerType);
  // The order must match that of apszAttributes: index 0 is the login name, 1 the name, 2 the
  // e-mail address, and 10 the internet fax number.
  CXString* apcsFields[11] = {&m_csLoginNameField, &m_csNameField,  &m_csEmailAddressField, &m_csBusinessPhoneField,
                              &m_csBusinessAddressField, &m_csOfficeField, &m_csCityField, &m_csStateField,
                              &m_csZipCodeField, &m_csCountryField, &m_csInternetFaxField};
  for (size_t i = 0; i < 11; ++i) *apcsFields[i] = AcceptedAttribute(Text(kpData->apszAttributes[i]), u"attribute");
  return true;
}

LDAPPhonebook::~LDAPPhonebook() {
  // The check works on this object: it is asked to end and waited for, not
  // killed. Each of its network waits is bounded, so it ends soon.
  m_fStopCheck = true;
  if (m_hCheckThreadToJoin != nullptr) {
    // Read before the wait, because the worker clears m_hCheckThread when its check ends and the
    // answer would be lost.
    const bool kfRunning = m_hCheckThread.load() != nullptr;
    if (WaitForSingleObject(m_hCheckThreadToJoin, kdwCheckJoinMs) != WAIT_OBJECT_0) {
      X_ASSERT(false, u"~LDAPPhonebook(): ERROR:  Unable to terminate Thread");
      // Its members must outlive it.
      WaitForSingleObject(m_hCheckThreadToJoin, INFINITE);
    } else if (kfRunning) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"===== ~LDAPPhonebook(): Terminated  Thread");
    }
    // This is the handle CreateThread returned, owned here. The one in m_hCheckThread is just a
    // sign that a check is under way and is not closed separately.
    CloseHandle(m_hCheckThreadToJoin);
    m_hCheckThreadToJoin = nullptr;
  }
  if (m_poTrace) m_poTrace->CloseLogFile();
  // Comes after the join, since the worker uses the same connection handle.
  CloseConnection();
}

bool LDAPPhonebook::GetLDAPSettings(const CXString& krcsPrinterName, const CXString& krcsPortName, bool) {
  // A running check reads the settings into this object too.
  WaitForCheckToEnd();
  try {
    // The printer is opened inside the try block, so a failure to open it ends in the debug
    // message and a false result. Members assigned before a failure keep their new values.
    Printer oPrinter(krcsPrinterName.GetLpcwstr(), false);
    LowRightsStorage oStore(oPrinter.GetPrinterHandle(false), krcsPrinterName.GetLpcwstr(),
                            OrdanUtilities::GetPrinterPortsKey().GetLpcwstr(), krcsPortName.GetLpcwstr(), nullptr,
                            Hkey_Local_Machine);
    // Kept in a variable because kpszSection points into its text for the whole of the reading.
    const CXString csSection = OrdanUtilities::GetZevOzeKey();
    const LPCWSTR kpszSection = csSection.GetLpcwstr();
    auto Text = [&](LPCWSTR pszName) { return oStore.GetStringValue(kpszSection, pszName, CXString()); };
    auto Number = [&](LPCWSTR pszName, LONG lDefault) { return oStore.GetLongValue(kpszSection, pszName, lDefault); };
    // Host name and address are read before the port: when the port is 0, GetLDAPPort may probe
    // the host that GetHost takes from these two.
    m_csPrimaryHostName = Text(u"XLDAPPriHostName");
    m_csPrimaryIP = Text(u"XLDAPPriIP");
    m_ulPrimaryPort = AcceptedPort(Number(u"XLDAPPriPort", LDAP_PORT), u"XLDAPPriPort");
    // Reached when the stored port is 0 or out of range; a value that is merely absent reads as
    // 389 and skips this. With probing on, the default port is tried, then a stored port or the
    // probe list.
    if (m_ulPrimaryPort == 0) m_ulPrimaryPort = ULONG(GetLDAPPort(LONG(m_ulDefaultPort), true));
    m_csBackupHostName = Text(u"XLDAPBackHostName");
    m_csBackupIP = Text(u"XLDAPBackIP");
    m_ulBackupPort = AcceptedPort(Number(u"XLDAPBackPort", LDAP_PORT), u"XLDAPBackPort");
    if (m_ulBackupPort == 0) m_ulBackupPort = ULONG(GetLDAPPort(LONG(m_ulDefaultPort), true));
    m_iServerType = int(Number(u"XLDAPServerType", 5));
    m_csSearchRoot = Text(u"XLDAPDirRoot");
    struct Field {
      LPCWSTR pszValue;
      CXString* pcs;
    } const kaFields[] = {
        {u"XLDAPAttribLoginName", &m_csLoginNameField}, {u"XLDAPAttribName", &m_csNameField},
        {u"XLDAPAttribEMail", &m_csEmailAddressField},  {u"XLDAPAttribPhone", &m_csBusinessPhoneField},
        {u"XLDAPAttribAddress", &m_csBusinessAddressField}, {u"XLDAPAttribOffice", &m_csOfficeField},
        {u"XLDAPAttribCity", &m_csCityField},           {u"XLDAPAttribState", &m_csStateField},
        {u"XLDAPAttribZip", &m_csZipCodeField},         {u"XLDAPAttribCountry", &m_csCountryField},
        {u"XLDAPAttribFax", &m_csInternetFaxField},
    };
    // A setting that is no attribute name becomes empty, and SearchLDAPPhonebook then leaves that
    // field out of its request.
    for (const Field& kr : kaFields) *kr.pcs = AcceptedAttribute(Text(kr.pszValue), kr.pszValue);
    m_ulFaxMemory = ULONG(Number(u"XZEVOzeMem", 0));
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"LDAPPhonebook::GetLDAPSettings: failed because %s",
                e.GetExceptionMesage());
    return false;
  }
  return true;
}

// Allows 2500 results if the file "default.qbk2" exists in the user's personal folder and 1000
// otherwise. SearchLDAPPhonebook passes the number to the server as its size limit.
void LDAPPhonebook::SetMaxLDAPSearchResults() {
  m_ulMaxSearchResults = 1000;
  try {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csPath = CXString::FormatString(u"%s\\%s", oUser.GetPersonalFolder().GetLpcwstr(), u"default.qbk2");
    OperatingSystem oOs;
    if (oOs.FileExists(csPath)) m_ulMaxSearchResults = 2500;
  } catch (const OrdanException&) {
    // No personal folder: the smaller limit.
  }
}

// The name wins over the address when both are set. The result is empty if neither is, and the
// connect call then gets a null host.
CXString LDAPPhonebook::GetHost() const { return m_csPrimaryHostName.IsEmpty() ? m_csPrimaryIP : m_csPrimaryHostName; }

CXString LDAPPhonebook::GetBackupHost() const {
  return m_csBackupHostName.IsEmpty() ? m_csBackupIP : m_csBackupHostName;
}

// Host "ldap1" with port 636 reads "ldap1:636". Port 0 means that none is known and is left out,
// and an empty host is replaced by the text for an unknown server.
CXString LDAPPhonebook::DisplayName(const CXString& krcsHost, const CXString& krcsIP, ULONG ulPort) const {
  CXString cs = GetLDAPHostNameForDisplay(krcsHost.IsEmpty() ? krcsIP : krcsHost);
  if (ulPort != 0) cs += CXString::FormatString(u":%d", int(ulPort));
  return cs;
}

CXString LDAPPhonebook::GetHostDisplayName() const {
  return DisplayName(m_csPrimaryHostName, m_csPrimaryIP, m_ulPrimaryPort);
}

CXString LDAPPhonebook::GetBackupHostDisplayName() const {
  return DisplayName(m_csBackupHostName, m_csBackupIP, m_ulBackupPort);
}

// Maps the stored setting to the model's value, so an unknown setting displays as the fallback
// type instead of failing.
int LDAPPhonebook::GetLDAPServerType() const { return FindLdapServerType(m_iServerType).iValue; }

CXString LDAPPhonebook::GetLDAPServerTypeDisplay() const {
  return TextResourceLoader::LoadStringW(FindLdapServerType(m_iServerType).ullText);
}

// The printer's own key with the preferences section below it; the port that GetLDAPPort finds is
// kept there.
CXString LDAPPhonebook::PreferencesKey() const {
  return m_csRegistryKeyName + CXString(u"\\") + OrdanUtilities::GetZevOzePreferencesKey();
}

void LDAPPhonebook::Trace(const CXString& krcsLine) {
  if (!m_fTraceEnabled || !m_poTrace) return;
  m_csTraceLine = krcsLine;
  m_poTrace->LogMessage(m_csTraceLine);
}

// Returns the port to use. Without probing that is the stored port, 0 if none. With probing, a
// given port that differs from the stored one is tried first, and 0 asks for the stored port or,
// failing that, the probe list. For example, 3890 with 389 stored returns 3890 if it answers and
// 389 if not.
LONG LDAPPhonebook::GetLDAPPort(LONG lPort, bool fProbe) {
  LONG lResult = lPort;
  try {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csKey = PreferencesKey();
    const CXString csValue(u"LDAP Port");
    // A stored number outside 0 to 65535 becomes 0 here and so counts as not stored.
    const LONG lStored = LONG(AcceptedPort(oUser.GetUserDataLongFromRegistry(csKey, csValue, 0, false), u"LDAP Port"));
    if (fProbe && lPort == 0) {
      lResult = lStored;
      if (lStored != 0) return lResult;
      const CXString csHost = GetHost();
      for (ULONG ulPort : kaulProbePorts) {
        lResult = static_cast<LONG>(ulPort);
        // This is a full connect and bind, not a mere port test, so each silent port may cost a
        // network wait for both protocols.
        if (EstablishLDAPConnection(csHost, ulPort, false)) {
          // Probing just wanted the answer; the caller makes its own connection later.
          CloseConnection();
          oUser.StoreUserDataLongInRegistry(csKey, csValue, false, lResult, false);
          return lResult;
        }
      }
      // Nothing answered: the last port tried, but stored only once found.
      return lResult;
    }
    lResult = lStored;
    // When the given port equals the stored one it is returned untested, since it was stored after
    // it had answered.
    if (fProbe && lPort != lStored) {
      if (EstablishLDAPConnection(GetHost(), static_cast<ULONG>(lPort), false)) {
        CloseConnection();
        return lPort;
      }
      // The recursion goes one level deep, because the branch for port 0 returns on each of its
      // paths.
      return GetLDAPPort(0, true);
    }
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"LDAPPhonebook::GetLDAPPort: failed because %s",
                e.GetExceptionMesage());
  }
  // After an exception this is the last port considered: the given one if the registry could not
  // be read, or the port just found if storing it failed.
  return lResult;
}

// May be called at any time, also twice in a row: the handle is cleared after the unbind, which
// frees it. Resetting the protocol keeps ConnectAndBind from comparing against a connection that
// is gone.
void LDAPPhonebook::CloseConnection() {
  if (m_pLDAPConnection != nullptr) ldap_unbind(m_pLDAPConnection);
  m_pLDAPConnection = nullptr;
  m_iConnectedProtocol = 0;
}

// Opens one connection by one protocol without binding, and returns an LDAP code. On success
// m_pLDAPConnection is ready for a bind and m_iConnectedProtocol tells how it was made. After a
// failure the handle may still be set, and the next attempt or CloseConnection frees it.
ULONG LDAPPhonebook::LDAPAttemptConnection(const CXString& krcsHost, ULONG ulPort, int iProtocol) {
  // The object holds one handle, so the old one is released before it is overwritten.
  CloseConnection();
  // The display name goes to the trace; the connect call below gets the real text, or null for an
  // empty host.
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  LPCWSTR pszHost = krcsHost.IsEmpty() ? nullptr : krcsHost.GetLpcwstr();
  const bool fSsl = iProtocol == kiProtocolLdaps;
  // Neither call contacts the server yet. That happens in ldap_connect, which is why the options
  // are set in between.
  m_pLDAPConnection = fSsl ? ldap_sslinitW(pszHost, ulPort, 1) : ldap_initW(pszHost, ulPort);
  Trace(CXString::FormatString(u"%s(%s, %d) returned %s", fSsl ? u"ldap_sslinit" : u"ldap_init",
                               csHost.GetLpcwstr(), static_cast<int>(ulPort),
                               m_pLDAPConnection != nullptr ? u"a valid connection" : u"an invalid connection"));
  // There is no library code to pass on here; 1 is LDAP_OPERATIONS_ERROR.
  if (m_pLDAPConnection == nullptr) return 1;
  const int iVersion = LDAP_VERSION3;
  // Version 3 must be chosen before connecting; StartTLS, which ConnectEncrypted uses on the plain
  // port, is an extension of that version.
  ULONG ulResult = ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  Trace(CXString::FormatString(u"ldap_set_option(LDAP_OPT_PROTOCOL_VERSION, LDAP_VERSION3) returned %s",
                               GetLDAPResult(ulResult).GetLpcwstr()));
  if (fSsl) {
    // Asks whether the handle really has SSL switched on and switches it on if not. If either call
    // fails the attempt ends here, so that an LDAPS attempt does not go on in plain.
    ULONG ulSsl = 0;
    ulResult = ldap_get_optionW(m_pLDAPConnection, LDAP_OPT_SSL, &ulSsl);
    Trace(CXString::FormatString(u"ldap_get_option(LDAP_OPT_SSL) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
    if (ulResult != LDAP_SUCCESS) return ulResult;
    if (ulSsl == 0) {
      ulResult = ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_SSL, LDAP_OPT_ON);
      Trace(CXString::FormatString(u"ldap_set_option(LDAP_OPT_SSL, LDAP_OPT_ON) returned %s",
                                   GetLDAPResult(ulResult).GetLpcwstr()));
      if (ulResult != LDAP_SUCCESS) return ulResult;
    }
  } else if (ulResult != LDAP_SUCCESS) {
    return ulResult;
  }
  // During a settings check this is 10 seconds; otherwise the limit is 0 and a null pointer leaves
  // the wait to the library.
  l_timeval tvWait{m_lConnectSeconds, 0};
  ulResult = ldap_connect(m_pLDAPConnection, m_lConnectSeconds > 0 ? &tvWait : nullptr);
  Trace(CXString::FormatString(u"ldap_connect(...) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
  if (ulResult == LDAP_SUCCESS) m_iConnectedProtocol = iProtocol;
  return ulResult;
}

// Tries the protocol that last worked for this host and port, then the other one. It leaves the
// registry place and the preferred protocol in members, which ConnectAndBind needs to store a
// change. The result is the code of the last attempt made.
ULONG LDAPPhonebook::LDAPConnectionUsingPreferredMethod(const CXString& krcsHost, ULONG ulPort) {
  CXString csText = CXString::FormatString(u"%s:%ld", krcsHost.GetLpcwstr(), static_cast<LONG>(ulPort));
  // Host names ignore case, so "LDAP1:389" and "ldap1:389" share one preference, while port 636 of
  // the same host gets its own.
  csText.MakeLower();
  CXString csValueName;
  // Without a hash the port number alone serves as the value name, and hosts on the same port then
  // share a preference.
  if (!MakeSHA256(csText, csValueName)) csValueName = CXString::FormatString(u"%u", ulPort);
  m_csPreferenceKey = m_csRegistryKeyName + CXString(u"\\LDAP Connection");
  m_csPreferenceName = csValueName;
  User oUser(CXString(u"PrinterDriver"));
  // LDAPS is tried first when nothing is stored or the registry cannot be read.
  int iProtocol = kiProtocolLdaps;
  try {
    iProtocol = static_cast<int>(oUser.GetUserDataLongFromRegistry(m_csPreferenceKey, csValueName, kiProtocolLdaps, false));
  } catch (const OrdanException& e) {
    OrdanException::DisplayExceptionMessage(
        false, true, &e, CXString(u"LDAPPhonebook.cpp"), __LINE__,
        CXString(u"LDAPPhonebook::LDAPConnectionUsingPreferredMethod"), nullptr, nullptr, CXString(),
        CXString(u"Note: Failure to read the last valid protocol for LDAP downloads will at worst affect "
                 u"performance, and is not a critical error."));
    iProtocol = kiProtocolLdaps;
  }
  m_iPreferredProtocol = iProtocol;
  ULONG ulResult = AttemptTraced(krcsHost, ulPort, iProtocol);
  if (ulResult == LDAP_SUCCESS) {
    Trace(CXString::FormatString(u"LDAPAttemptConnection - preferred method is %s\r\n", ProtocolName(iProtocol)));
    return LDAP_SUCCESS;
  }
  Trace(CXString(u"\r\nLDAPAttemptConnection - trying alternate method of connecting..."));
  // With LDAPS preferred, the loop tries LDAP and skips LDAPS, which has just failed. Once a stop
  // is requested it makes no further attempt, and the first failure code is returned.
  for (int iTry : {kiProtocolLdap, kiProtocolLdaps}) {
    if (iTry == iProtocol || StopRequested()) continue;
    ulResult = AttemptTraced(krcsHost, ulPort, iTry);
    // Stored only once a bind on it succeeds: a server that takes
    // connections and never answers connects in plain on any port.
    if (ulResult == LDAP_SUCCESS) {
      Trace(CXString::FormatString(u"LDAPAttemptConnection - preferred method is %s\r\n", ProtocolName(iTry)));
      break;
    }
  }
  return ulResult;
}

// Wraps LDAPAttemptConnection with a trace line before and after, so that the log pairs each
// attempt with its result.
ULONG LDAPPhonebook::AttemptTraced(const CXString& krcsHost, ULONG ulPort, int iProtocol) {
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  Trace(CXString::FormatString(u"LDAPAttemptConnection (%s:%u), Protocol = %s", csHost.GetLpcwstr(), ulPort,
                               ProtocolName(iProtocol)));
  const ULONG kul = LDAPAttemptConnection(krcsHost, ulPort, iProtocol);
  Trace(CXString::FormatString(u"LDAPAttemptConnection (%s:%u) returned %s", csHost.GetLpcwstr(), ulPort,
                               GetLDAPResult(kul).GetLpcwstr()));
  return kul;
}

// Connects, runs the caller's bind, and changes protocol once if the bind shows that the wrong one
// was used. The bind may run twice on different handles, so it has to read m_pLDAPConnection when
// called and not keep a copy. After a failure the connection may still be open, and the callers
// close it.
ULONG LDAPPhonebook::ConnectAndBind(const CXString& krcsHost, ULONG ulPort, const std::function<ULONG()>& krfnBind) {
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  ULONG ulResult = LDAPConnectionUsingPreferredMethod(krcsHost, ulPort);
  Trace(CXString::FormatString(u"LDAPConnectionUsingPreferredMethod(%s:%u) returned %s\r", csHost.GetLpcwstr(),
                               ulPort, GetLDAPResult(ulResult).GetLpcwstr()));
  if (ulResult != LDAP_SUCCESS) return ulResult;
  ulResult = krfnBind();
  // The preferred method connected, but its bind found no server that
  // speaks it there (the port's server changed, or a connection once
  // counted as working): the other method, once.
  const bool kfNoServer = ulResult == LDAP_PROTOCOL_ERROR || ulResult >= LDAP_SERVER_DOWN;
  // If the connection already uses the other protocol, both have been tried and the failure
  // stands.
  if (kfNoServer && m_iConnectedProtocol == m_iPreferredProtocol && !StopRequested()) {
    const int kiOther = m_iPreferredProtocol == kiProtocolLdap ? kiProtocolLdaps : kiProtocolLdap;
    Trace(CXString(u"\r\nLDAPAttemptConnection - the bind failed, trying alternate method of connecting..."));
    ulResult = AttemptTraced(krcsHost, ulPort, kiOther);
    if (ulResult == LDAP_SUCCESS) ulResult = krfnBind();
  }
  if (ulResult != LDAP_SUCCESS) return ulResult;
  // A bind went through: its method is the one to try first next time.
  if (m_iConnectedProtocol != m_iPreferredProtocol) {
    Trace(CXString::FormatString(u"LDAPAttemptConnection - %s is stored as the preferred method",
                                 ProtocolName(m_iConnectedProtocol)));
    try {
      User(CXString(u"PrinterDriver"))
          .StoreUserDataLongInRegistry(m_csPreferenceKey, m_csPreferenceName, false, m_iConnectedProtocol, false);
      // Updated after the store has succeeded, so the member goes on matching the registry if
      // storing throws.
      m_iPreferredProtocol = m_iConnectedProtocol;
    } catch (const OrdanException&) {
      // Only the next first attempt is affected.
    }
  }
  return LDAP_SUCCESS;
}

// Connects and binds without asking for a password. On success the connection is left open for the
// caller's search and the caller has to close it; on failure it is closed here. It clears
// m_fConnectionFailed but does not set it, since the caller may still have a backup server to try.
bool LDAPPhonebook::EstablishLDAPConnection(const CXString& krcsHost, ULONG ulPort, bool fAnonymousOnly) {
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  Trace(CXString::FormatString(u"\r\n\r\nEstablishLDAPConnection (%s:%u), %s Authentication", csHost.GetLpcwstr(),
                               ulPort, fAnonymousOnly ? u"Anonymous Only" : u"Non-Anonymous"));
  const auto Bind = [this, fAnonymousOnly] {
    ULONG ulResult = LDAP_SUCCESS;
    bool fAnonymous = fAnonymousOnly;
    if (!fAnonymousOnly) {
      // Null credentials stand for the user who is logged on, and the library negotiates the
      // method with the server.
      ulResult = ldap_bind_sW(m_pLDAPConnection, nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
      Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_NEGOTIATE) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
      if (ulResult != LDAP_SUCCESS) {
        ulResult = ldap_bind_sW(m_pLDAPConnection, nullptr, nullptr, LDAP_AUTH_DIGEST);
        Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_DIGEST) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
        // The anonymous bind follows only when digest was refused for its credentials. Other
        // errors, such as a server that is down, are returned as they are, so that ConnectAndBind
        // can judge them.
        fAnonymous = ulResult == LDAP_INVALID_CREDENTIALS;
      }
    }
    if (fAnonymous) {
      // An empty name and password make the simple bind anonymous. Its result replaces the earlier
      // refusal.
      ulResult = ldap_bind_sW(m_pLDAPConnection, u"", u"", LDAP_AUTH_SIMPLE);
      Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_SIMPLE) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
    }
    return ulResult;
  };
  if (ConnectAndBind(krcsHost, ulPort, Bind) == LDAP_SUCCESS) {
    m_fConnectionFailed = false;
    return true;
  }
  CloseConnection();
  return false;
}

// Gives a short registry value name for a host and port: the first half of the text's SHA-256
// digest as hex. The output is cleared first, so after a failure it is empty and the caller can
// choose another name.
bool LDAPPhonebook::MakeSHA256(const CXString& krcsText, CXString& rcsOut) {
  rcsOut = CXString();
  HCRYPTPROV hProv = 0;
  // CRYPT_VERIFYCONTEXT is enough, as hashing needs no stored key, and PROV_RSA_AES is a provider
  // type that offers SHA-256.
  if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
    return false;
  bool fDone = false;
  HCRYPTHASH hHash = 0;
  if (CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash)) {
    // The whole UTF-16LE text. Hashing only as many bytes as it has
    // characters gave one host's LDAP and LDAPS ports one preference: once
    // plain LDAP worked on 389, the LDAPS port was tried in plain first,
    // whose connect succeeds and whose bind never can.
    ByteBuffer oText;
    for (int i = 0; i < krcsText.GetLength(); ++i) {
      const WCHAR ch = krcsText.GetLpcwstr()[i];
      // Low byte first, then high byte: the letter a, 0x0061, gives 61 00. Writing the bytes one
      // by one fixes the order whatever the machine.
      oText.push_back(static_cast<BYTE>(ch & 0xFF));
      oText.push_back(static_cast<BYTE>(ch >> 8));
    }
    BYTE abDigest[32] = {};
    DWORD cbDigest = sizeof abDigest;
    if (CryptHashData(hHash, oText.data(), static_cast<DWORD>(oText.size()), 0) &&
        CryptGetHashParam(hHash, HP_HASHVAL, abDigest, &cbDigest, 0) && cbDigest == sizeof abDigest) {
      // 16 of the 32 bytes are used. Taking another number of them would change the names and lose
      // the preferences already stored.
      const ByteBuffer oHalf(abDigest, 16);
      rcsOut = oHalf.getAsHexBinaryString();
      fDone = !rcsOut.IsEmpty();
    }
    CryptDestroyHash(hHash);
  }
  // Released on both paths, whether or not the hash object could be made, and after that object is
  // destroyed.
  CryptReleaseContext(hProv, 0);
  return fDone;
}

// For display and trace only. The replacement text must not reach a connect call, which is why the
// callers keep the original host beside it.
CXString LDAPPhonebook::GetLDAPHostNameForDisplay(const CXString& krcsHost) {
  return krcsHost.IsEmpty() ? TextResourceLoader::LoadStringW(kullUnknownServerText) : krcsHost;
}

// Turns a code into its name for the trace. Codes without a row still give a usable text: 0x0f
// becomes "Unknown LDAP return value of 15".
CXString LDAPPhonebook::GetLDAPResult(ULONG ulCode) {
  struct Name {
    ULONG ulCode;
    LPCWSTR pszName;
  };
  static const Name kaNames[] = {
      {0x00, u"LDAP_SUCCESS"}, {0x01, u"LDAP_OPERATIONS_ERROR"}, {0x02, u"LDAP_PROTOCOL_ERROR"},
      {0x03, u"LDAP_TIMELIMIT_EXCEEDED"}, {0x04, u"LDAP_SIZELIMIT_EXCEEDED"}, {0x05, u"LDAP_COMPARE_FALSE"},
      {0x06, u"LDAP_COMPARE_TRUE"}, {0x07, u"LDAP_AUTH_METHOD_NOT_SUPPORTED"}, {0x08, u"LDAP_STRONG_AUTH_REQUIRED"},
      {0x09, u"LDAP_PARTIAL_RESULTS"}, {0x0a, u"LDAP_REFERRAL"}, {0x0b, u"LDAP_ADMIN_LIMIT_EXCEEDED"},
      {0x0c, u"LDAP_UNAVAILABLE_CRIT_EXTENSION"}, {0x0d, u"LDAP_CONFIDENTIALITY_REQUIRED"},
      {0x0e, u"LDAP_SASL_BIND_IN_PROGRESS"}, {0x10, u"LDAP_NO_SUCH_ATTRIBUTE"}, {0x11, u"LDAP_UNDEFINED_TYPE"},
      {0x12, u"LDAP_INAPPROPRIATE_MATCHING"}, {0x13, u"LDAP_CONSTRAINT_VIOLATION"},
      {0x14, u"LDAP_ATTRIBUTE_OR_VALUE_EXISTS"}, {0x15, u"LDAP_INVALID_SYNTAX"}, {0x20, u"LDAP_NO_SUCH_OBJECT"},
      {0x21, u"LDAP_ALIAS_PROBLEM"}, {0x22, u"LDAP_INVALID_DN_SYNTAX"}, {0x23, u"LDAP_IS_LEAF"},
      {0x24, u"LDAP_ALIAS_DEREF_PROBLEM"}, {0x30, u"LDAP_INAPPROPRIATE_AUTH"}, {0x31, u"LDAP_INVALID_CREDENTIALS"},
      {0x32, u"LDAP_INSUFFICIENT_RIGHTS"}, {0x33, u"LDAP_BUSY"}, {0x34, u"LDAP_UNAVAILABLE"},
      {0x35, u"LDAP_UNWILLING_TO_PERFORM"}, {0x36, u"LDAP_LOOP_DETECT"}, {0x3c, u"LDAP_SORT_CONTROL_MISSING"},
      {0x3d, u"LDAP_OFFSET_RANGE_ERROR"}, {0x40, u"LDAP_NAMING_VIOLATION"}, {0x41, u"LDAP_OBJECT_CLASS_VIOLATION"},
      {0x42, u"LDAP_NOT_ALLOWED_ON_NONLEAF"}, {0x43, u"LDAP_NOT_ALLOWED_ON_RDN"}, {0x44, u"LDAP_ALREADY_EXISTS"},
      {0x45, u"LDAP_NO_OBJECT_CLASS_MODS"}, {0x46, u"LDAP_RESULTS_TOO_LARGE"}, {0x47, u"LDAP_AFFECTS_MULTIPLE_DSAS"},
      {0x4c, u"LDAP_VIRTUAL_LIST_VIEW_ERROR"}, {0x50, u"LDAP_OTHER"}, {0x51, u"LDAP_SERVER_DOWN"},
      {0x52, u"LDAP_LOCAL_ERROR"}, {0x53, u"LDAP_ENCODING_ERROR"}, {0x54, u"LDAP_DECODING_ERROR"},
      {0x55, u"LDAP_TIMEOUT"}, {0x56, u"LDAP_AUTH_UNKNOWN"}, {0x57, u"LDAP_FILTER_ERROR"},
      {0x58, u"LDAP_USER_CANCELLED"}, {0x59, u"LDAP_PARAM_ERROR"}, {0x5a, u"LDAP_NO_MEMORY"},
      {0x5b, u"LDAP_CONNECT_ERROR"}, {0x5c, u"LDAP_NOT_SUPPORTED"}, {0x5d, u"LDAP_CONTROL_NOT_FOUND"},
      {0x5e, u"LDAP_NO_RESULTS_RETURNED"}, {0x5f, u"LDAP_MORE_RESULTS_TO_RETURN"}, {0x60, u"LDAP_CLIENT_LOOP"},
      {0x61, u"LDAP_REFERRAL_LIMIT_EXCEEDED"},
  };
  for (const Name& kr : kaNames)
    if (kr.ulCode == ulCode) return CXString(kr.pszName);
  return CXString::FormatString(u"Unknown LDAP return value of %u", ulCode);
}

// Makes a typed value literal inside a search filter, so that "a*(b)" becomes "a\2a\28b\29" and
// matches just those characters. Each character is looked at once, so the backslashes added here
// are not escaped again. Wildcards that are wanted must be added after this call, as
// SearchLDAPPhonebook does.
CXString LDAPPhonebook::EscapeFilterValue(const CXString& krcsValue) {
  CXString cs;
  for (int i = 0; i < krcsValue.GetLength(); ++i) {
    const WCHAR c = krcsValue[i];
    switch (c) {
      case u'*': cs += u"\\2a"; break;
      case u'(': cs += u"\\28"; break;
      case u')': cs += u"\\29"; break;
      case u'\\': cs += u"\\5c"; break;
      case 0: cs += u"\\00"; break;
      default: cs += c;
    }
  }
  return cs;
}

bool LDAPPhonebook::IsAttributeDescription(const CXString& krcsName) {
  const int kcch = krcsName.GetLength();
  if (kcch == 0) return false;
  auto IsDigit = [](WCHAR c) { return c >= u'0' && c <= u'9'; };
  auto IsLetter = [](WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (IsLetter(krcsName[0])) {
    for (int i = 1; i < kcch; ++i)
      if (!IsLetter(krcsName[i]) && !IsDigit(krcsName[i]) && krcsName[i] != u'-') return false;
    return true;
  }
  // numericoid: number *( "." number ), a number without leading zeros.
  bool fDot = false;
  for (int i = 0; i < kcch;) {
    if (!IsDigit(krcsName[i])) return false;
    const int kiStart = i;
    while (i < kcch && IsDigit(krcsName[i])) ++i;
    // A lone 0 is a valid part, as in "0.9"; 0 followed by more digits is not.
    if (krcsName[kiStart] == u'0' && i - kiStart > 1) return false;
    // The text ends after a digit, so it is valid if a dot came before: "2.5" is, "25" is not.
    if (i == kcch) return fDot;
    // What follows a number must be a dot, and the dot must have something after it.
    if (krcsName[i] != u'.' || i + 1 == kcch) return false;
    fDot = true;
    ++i;
  }
  return false;
}

// Attribute names go into the search filters as they are, without EscapeFilterValue, so a text
// with brackets or other filter signs must be dropped here. An empty name is accepted and means
// that the attribute is not configured.
CXString LDAPPhonebook::AcceptedAttribute(const CXString& krcsName, LPCWSTR pszSetting) {
  if (krcsName.IsEmpty() || IsAttributeDescription(krcsName)) return krcsName;
  X_DEBUG_MSG(DebugMessageCategories::zevoze,
              u"LDAPPhonebook: the %s \"%s\" is no LDAP attribute name and is not used", pszSetting,
              krcsName.Left(64).GetLpcwstr());
  return CXString();
}

// The wide signed parameter lets the range check see negative and oversized registry numbers
// before they are narrowed: 65535 passes, while -1 and 65536 give 0, which stands for no port.
ULONG LDAPPhonebook::AcceptedPort(LONGLONG llPort, LPCWSTR pszSetting) {
  if (llPort >= 0 && llPort <= 65535) return ULONG(llPort);
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"LDAPPhonebook: the %s %I64d is no TCP port and is not used",
              pszSetting, llPort);
  return 0;
}

// Returns at once on the worker thread itself, which calls the same methods and would otherwise
// wait for its own end until the time ran out, and also when no check was started.
void LDAPPhonebook::WaitForCheckToEnd() {
  // The check uses this object's connection and settings: one user at a time.
  if (tl_poChecking == this || m_hCheckThreadToJoin == nullptr) return;
  WaitForSingleObject(m_hCheckThreadToJoin, kdwCheckJoinMs);
}

// Connects to the primary server or, failing that, the backup, and leaves that connection open for
// a search. Once both have failed, later calls return false without touching the network until
// m_fConnectionFailed is cleared, as SearchLDAPPhonebook does before it calls.
bool LDAPPhonebook::IsLDAPConnectionUp() {
  WaitForCheckToEnd();
  if (m_fConnectionFailed) return false;
  if (EstablishLDAPConnection(GetHost(), m_ulPrimaryPort, false)) return true;
  // A stop requested during the first attempt skips the backup, so that the destructor waits for
  // one server less.
  if (!StopRequested() && EstablishLDAPConnection(GetBackupHost(), m_ulBackupPort, false)) return true;
  m_fConnectionFailed = true;
  return false;
}

// Method 1 checks a password, and rcsSecond is then that password. For other methods rcsSecond
// receives the login name found for the user, and method 0 restricts the bind to anonymous. The
// backup server is asked if the primary one gives no positive answer.
bool LDAPPhonebook::LDAPAuthentication(CXString& rcsUser, CXString& rcsSecond, int iMethod) {
  m_fAuthenticationFailed = false;
  auto Ask = [&](const CXString& krcsHost, ULONG ulPort) {
    return iMethod == 1 ? LDAPServerAuthentication(krcsHost, ulPort, rcsUser, rcsSecond)
                        : SimpleLDAPAuthentication(krcsHost, ulPort, iMethod, rcsUser, rcsSecond);
  };
  if (Ask(GetHost(), m_ulPrimaryPort)) return true;
  // Records that the primary server did not confirm the user, whatever the backup answers next.
  m_fAuthenticationFailed = true;
  return Ask(GetBackupHost(), m_ulBackupPort);
}

// Checks a password in two stages: an anonymous search finds the entry whose e-mail attribute
// equals krcsUser, then TryAuthentication binds with that entry's name and the password. The
// result is true only if the entry was found and a bind was accepted.
bool LDAPPhonebook::LDAPServerAuthentication(const CXString& krcsHost, ULONG ulPort, const CXString& krcsUser,
                                             const CXString& krcsPassword) {
  CloseConnection();
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  Trace(CXString::FormatString(u"\r\n\r\nLDAPServerAuthentication (%s:%u), Search String = %s", csHost.GetLpcwstr(),
                               ulPort, krcsUser.GetLpcwstr()));
  // Port 0 means that no server is configured, and an empty user would leave nothing to search
  // for.
  if (ulPort == 0 || krcsUser.IsEmpty()) return false;
  bool fFound = false, fBound = false;
  ULONG ulResult = ConnectAndBind(krcsHost, ulPort, [this] {
    const ULONG kul = ldap_simple_bind_sW(m_pLDAPConnection, u"", u"");
    Trace(CXString::FormatString(u"LDAPServerAuthentication - ldap_simple_bind_s(LDAPConnection, null, null) = %s",
                                 GetLDAPResult(kul).GetLpcwstr()));
    return kul;
  });
  if (ulResult == LDAP_SUCCESS) {
    // The distinguished name is not in this list because Search adds it by itself. The other
    // values serve for the second name tried below.
    const std::vector<CXString> kvWanted = {m_csLoginNameField, CXString(u"c"), CXString(u"ou"), CXString(u"o")};
    AttributeMap map;
    fFound = Search(m_csEmailAddressField.GetLpcwstr(), krcsUser.GetLpcwstr(), kvWanted, map);
    Trace(CXString::FormatString(u"LDAPServerAuthentication - Search(%s, %s) returned %s",
                                 m_csEmailAddressField.GetLpcwstr(), krcsUser.GetLpcwstr(),
                                 fFound ? u"Success" : u"Failure"));
    if (!fFound) {
      // Code 94 is 0x5e, LDAP_NO_RESULTS_RETURNED.
      Trace(CXString::FormatString(u"LDAPServerAuthentication - returning %s", GetLDAPResult(94).GetLpcwstr()));
    } else {
      // If the server gave no name, this yields an empty text, which TryAuthentication refuses
      // without connecting; the composed name is then tried.
      const CXString csDn = map[CXString(u"distinguishedname")];
      ulResult = TryAuthentication(krcsHost, ulPort, csDn, krcsPassword);
      Trace(CXString::FormatString(
          u"LDAPServerAuthentication - TryAuthentication with DistinguishedName(%s, %u, %s) returned %s",
          csHost.GetLpcwstr(), ulPort, csDn.GetLpcwstr(), GetLDAPResult(ulResult).GetLpcwstr()));
      fBound = ulResult == LDAP_SUCCESS;
      // The second form of the name is for servers that do not accept the first. It is not tried
      // once a stop is requested.
      if (!fBound && !StopRequested()) {
        // The name made of the login-name, country, unit and organisation
        // values the entry has.
        CXString csName;
        for (const CXString& krcsWanted : kvWanted) {
          CXString csKey = krcsWanted;
          // Search stores its keys in lower case, so the lookup must use lower case as well.
          csKey.MakeLower();
          const auto it = map.find(csKey);
          // Parts that are not configured or that the entry lacks are left out, giving for example
          // "uid=u17,c=DE,o=Example" when there is no unit.
          if (krcsWanted.IsEmpty() || it == map.end()) continue;
          if (!csName.IsEmpty()) csName += u",";
          csName += CXString::FormatString(u"%s=%s", krcsWanted.GetLpcwstr(), it->second.GetLpcwstr());
        }
        ulResult = TryAuthentication(krcsHost, ulPort, csName, krcsPassword);
        Trace(CXString::FormatString(
            u"LDAPServerAuthentication - TryAuthentication with UIDCountryOrgUnitOrg(%s, %u, %s) returned %s",
            csHost.GetLpcwstr(), ulPort, csName.GetLpcwstr(), GetLDAPResult(ulResult).GetLpcwstr()));
        fBound = ulResult == LDAP_SUCCESS;
      }
    }
  }
  m_fConnectionFailed = !fBound;
  CloseConnection();
  return fFound && fBound;
}

ULONG LDAPPhonebook::ConnectEncrypted(const CXString& krcsHost, ULONG ulPort) {
  // The password goes over an encrypted connection or not at all: LDAPS,
  // else StartTLS on the plain port, never a clear-text retry.
  ULONG ulResult = LDAPAttemptConnection(krcsHost, ulPort, kiProtocolLdaps);
  // Also returns when a stop is requested, so the plain port is not tried and the LDAPS failure is
  // passed on.
  if (ulResult == LDAP_SUCCESS || StopRequested()) return ulResult;
  ulResult = LDAPAttemptConnection(krcsHost, ulPort, kiProtocolLdap);
  if (ulResult != LDAP_SUCCESS) return ulResult;
  ULONG ulServer = 0;
  // Encryption has to be in place before the caller's bind sends the password.
  ulResult = ldap_start_tls_sW(m_pLDAPConnection, &ulServer, nullptr, nullptr, nullptr);
  Trace(CXString::FormatString(u"ldap_start_tls_s(...) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
  // Closing leaves no plain connection behind on which a password could still be sent.
  if (ulResult != LDAP_SUCCESS) CloseConnection();
  return ulResult;
}

// Tells by a bind on a connection of its own whether name and password are accepted. The
// connection used for the search is closed first and the new one afterwards, so callers must have
// copied what they need from search results and must reconnect to search again.
ULONG LDAPPhonebook::TryAuthentication(const CXString& krcsHost, ULONG ulPort, const CXString& krcsName,
                                       const CXString& krcsPassword) {
  CloseConnection();
  // A simple bind with an empty name would be anonymous and could succeed without checking
  // anything.
  if (krcsName.IsEmpty()) {
    Trace(CXString::FormatString(u"TryAuthentication - returning %s", GetLDAPResult(1).GetLpcwstr()));
    return 1;
  }
  ULONG ulResult = ConnectEncrypted(krcsHost, ulPort);
  Trace(CXString::FormatString(u"\r\n\r\nTryAuthentication - returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
  if (ulResult == LDAP_SUCCESS) {
    ulResult = ldap_simple_bind_sW(m_pLDAPConnection, krcsName.GetLpcwstr(), krcsPassword.GetLpcwstr());
    Trace(CXString::FormatString(u"TryAuthentication - ldap_simple_bind_s(%s) returned %s", krcsName.GetLpcwstr(),
                                 GetLDAPResult(ulResult).GetLpcwstr()));
  }
  CloseConnection();
  return ulResult;
}

// Finds the user's entry by e-mail address and hands back the login name; no password is checked.
// The result is true as soon as an entry is found, even if it has no login name, and rcsLoginName
// then keeps the value it came with.
bool LDAPPhonebook::SimpleLDAPAuthentication(const CXString& krcsHost, ULONG ulPort, int iMethod,
                                             const CXString& krcsUser, CXString& rcsLoginName) {
  CloseConnection();
  if (ulPort == 0 || krcsUser.IsEmpty()) return false;
  bool fFound = false;
  if (EstablishLDAPConnection(krcsHost, ulPort, iMethod == 0)) {
    AttributeMap map;
    fFound = Search(m_csEmailAddressField.GetLpcwstr(), krcsUser.GetLpcwstr(), {m_csLoginNameField}, map);
    Trace(CXString::FormatString(u"SimpleLDAPAuthentication - Search(%s, %s) returned %s",
                                 m_csEmailAddressField.GetLpcwstr(), krcsUser.GetLpcwstr(),
                                 fFound ? u"Success" : u"Failure"));
    if (fFound) {
      Trace(CXString::FormatString(u"SimpleLDAPAuthentication - Returned the %d map entries", int(map.size())));
      int i = 0;
      for (const auto& kr : map)
        Trace(CXString::FormatString(u"Entry %d - (%s, %s)", ++i, kr.first.GetLpcwstr(), kr.second.GetLpcwstr()));
      Trace(CXString());
      // The map's keys are lower case, so a field set as "sAMAccountName" is looked up as
      // "samaccountname".
      CXString csKey = m_csLoginNameField;
      csKey.MakeLower();
      const auto it = map.find(csKey);
      if (it != map.end()) {
        rcsLoginName = it->second;
        Trace(CXString::FormatString(u"SimpleLDAPAuthentication - Mapping search of (%s) returned (%s)",
                                     m_csLoginNameField.GetLpcwstr(), rcsLoginName.GetLpcwstr()));
      } else {
        Trace(CXString::FormatString(
            u"SimpleLDAPAuthentication - Mapping search of (%s) returned no results, so we are using (%s) instead!",
            m_csLoginNameField.GetLpcwstr(), rcsLoginName.GetLpcwstr()));
      }
    }
  }
  CloseConnection();
  return fFound;
}

// Fills the list with entries whose name begins with the prefix and returns their number, or one
// more when the server had further matches beyond the limit. Callers must therefore take the
// list's size, not the result, as the number of recipients. Failures give 0 and an empty list.
int LDAPPhonebook::SearchLDAPPhonebook(CXString csPrefix, std::vector<OdqSharedPtr<FAX_RECIPIENT>>& rvRecipients) {
  rvRecipients.clear();
  // Each search connects anew: a connection that failed once (a server
  // briefly gone, a wait cut short) is tried again, not kept for the book's
  // life.
  WaitForCheckToEnd();
  m_fConnectionFailed = false;
  if (!IsLDAPConnectionUp()) return 0;
  // Prefix "Mi" on field "cn" gives "(cn=Mi*)". A star typed by the user is escaped and matches
  // itself, and an empty prefix matches each entry that has the name attribute.
  const CXString csFilter = CXString::FormatString(u"(%s=%s*)", m_csNameField.GetLpcwstr(),
                                                   EscapeFilterValue(csPrefix).GetLpcwstr());
  LdapAttributeList oAttributes;
  for (const CXString* kpcs : {&m_csNameField, &m_csEmailAddressField, &m_csBusinessPhoneField, &m_csInternetFaxField})
    if (!kpcs->IsEmpty()) oAttributes.Add(*kpcs);
  const ULONG kulLimit = m_ulMaxSearchResults;
  // The option stays with the connection, and Search sets it to 1, so it is set before the search.
  ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_SIZELIMIT, &kulLimit);
  LDAPMessage* pResult = nullptr;
  const ULONG kulResult = ldap_search_sW(m_pLDAPConnection, m_csSearchRoot.GetLpcwstr(), LDAP_SCOPE_SUBTREE,
                                         csFilter.GetLpcwstr(), oAttributes.Get(), 0, &pResult);
  Trace(CXString::FormatString(u"SearchLDAPPhonebook - ldap_search_s(%s, LDAP_SCOPE_SUBTREE, %s, ...) returned %s",
                               m_csSearchRoot.GetLpcwstr(), csFilter.GetLpcwstr(),
                               GetLDAPResult(kulResult).GetLpcwstr()));
  auto Done = [&](int iAnswer) {
    if (pResult != nullptr) ldap_msgfree(pResult);
    return iAnswer;
  };
  // A search cut off at the limit still delivers the entries up to it, so that code is not a
  // failure here.
  if (kulResult != LDAP_SUCCESS && kulResult != LDAP_SIZELIMIT_EXCEEDED) return Done(0);
  const ULONG kulCount = ldap_count_entries(m_pLDAPConnection, pResult);
  // ldap_count_entries reports its own failure as the highest ULONG, which would otherwise be used
  // as a size for reserve and the loop.
  if (kulCount == 0 || kulCount == ULONG(-1)) return Done(0);
  rvRecipients.reserve(kulCount);
  LDAPMessage* pEntry = nullptr;
  for (ULONG ul = 0; ul < kulCount; ++ul) {
    pEntry = ul == 0 ? ldap_first_entry(m_pLDAPConnection, pResult) : ldap_next_entry(m_pLDAPConnection, pEntry);
    if (pEntry == nullptr) {
      // Fewer entries than counted means the result cannot be read properly, so nothing is
      // returned, not even the entries already taken.
      rvRecipients.clear();
      return Done(0);
    }
    auto shpo = OdqSharedPtr<FAX_RECIPIENT>::Make();
    FAX_RECIPIENT& r = *shpo;
    // Fields for which the entry has no attribute stay empty texts, and the test for name and fax
    // number below relies on that.
    std::memset(&r, 0, sizeof r);
    // The id is the position in the server's answer, starting at 1. Entries skipped below leave
    // gaps, so it is not an index into the list.
    r.sId = int16_t(ul + 1);
    r.iKind = DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_LDAP_ENTRY;
    // Holds the library's position between the attribute calls, and is freed after the loop.
    BerElement* pBer = nullptr;
    for (LPWSTR pszName = ldap_first_attributeW(m_pLDAPConnection, pEntry, &pBer); pszName != nullptr;
         pszName = ldap_next_attributeW(m_pLDAPConnection, pEntry, pBer)) {
      CXString csValue = FirstLdapValue(m_pLDAPConnection, pEntry, pszName);
      // Name and value are copied before the library's name is freed on the next line; the
      // comparisons below use the copy.
      const CXString csName(pszName);
      ldap_memfreeW(pszName);
      // Servers may return a name in another case than the one configured. A field that is not
      // configured matches nothing.
      auto Is = [&](const CXString& krcsField) { return !krcsField.IsEmpty() && csName.CompareNoCase(krcsField) == 0; };
      // The first match wins: if fax and phone are set to the same attribute, only the fax number
      // is filled.
      if (Is(m_csNameField)) {
        // Long names give up their spaces before they are cut: 34 characters with 4 spaces shrink
        // to 30 and fit whole. A name of 32 keeps its spaces and loses the last character.
        if (csValue.GetLength() > 32) csValue.Remove(u' ');
        CopyRecipientField(r.szName, csValue, 31);
      } else if (Is(m_csInternetFaxField)) {
        CopyRecipientField(r.szFaxNumber, csValue, 46);
      } else if (Is(m_csBusinessPhoneField)) {
        CopyRecipientField(r.szVoiceNumber, csValue, 46);
      } else if (Is(m_csEmailAddressField)) {
        CopyRecipientField(r.szEmail, csValue, 59);
      }
    }
    if (pBer != nullptr) ber_free(pBer, 0);
    // A recipient needs both a name and a fax number; other entries are dropped.
    if (r.szName[0] != 0 && r.szFaxNumber[0] != 0) rvRecipients.push_back(shpo);
  }
  const int kiCount = int(rvRecipients.size());
  // With a limit of 1000, a full list and more on the server give 1001. If three of the 1000
  // entries were dropped for want of a fax number, the result is 997 and says nothing of further
  // matches.
  return Done(kiCount + (ULONG(kiCount) == kulLimit && kulResult == LDAP_SIZELIMIT_EXCEEDED ? 1 : 0));
}

// Finds one entry whose attribute equals the value and puts its name and first values in the map.
// Needs an open connection, which it leaves open. The keys are lower case, and the entry's own
// name is under "distinguishedname".
bool LDAPPhonebook::Search(LPCWSTR pszAttribute, LPCWSTR pszValue, const std::vector<CXString>& krvWanted,
                           AttributeMap& rmap) {
  rmap.clear();
  if (m_pLDAPConnection == nullptr) return false;
  LdapAttributeList oWanted;
  for (size_t i = 0; i < krvWanted.size(); ++i) {
    Trace(CXString::FormatString(u"Search - Attribute #%u is %s", unsigned(i + 1), krvWanted[i].GetLpcwstr()));
    oWanted.Add(krvWanted[i]);
  }
  const CXString csFilter =
      CXString::FormatString(u"(%s=%s)", pszAttribute != nullptr ? pszAttribute : u"",
                             EscapeFilterValue(CXString(pszValue != nullptr ? pszValue : u"")).GetLpcwstr());
  Trace(CXString::FormatString(u"Search - Search filter is %s", csFilter.GetLpcwstr()));
  const ULONG kulOne = 1;
  // One entry is enough. If several match, the server reports the limit as exceeded, which is
  // accepted below.
  ULONG ulResult = ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_SIZELIMIT, &kulOne);
  Trace(CXString::FormatString(u"Search - ldap_set_option(LDAP_OPT_SIZELIMIT) returned %s",
                               GetLDAPResult(ulResult).GetLpcwstr()));
  // With no search root configured, the server's own root entry is asked for its default naming
  // context. The answer is kept in the member, so later searches start there and do not ask again.
  if (IsBlankLdapText(m_csSearchRoot)) {
    LDAPMessage* pRoot = nullptr;
    if (ldap_search_sW(m_pLDAPConnection, u"", LDAP_SCOPE_BASE, nullptr, nullptr, 0, &pRoot) == LDAP_SUCCESS) {
      if (LDAPMessage* pEntry = ldap_first_entry(m_pLDAPConnection, pRoot))
        m_csSearchRoot = FirstLdapValue(m_pLDAPConnection, pEntry, u"defaultNamingContext");
    }
    // Freed outside the success branch, as a failed search can leave a result too.
    if (pRoot != nullptr) ldap_msgfree(pRoot);
  }
  LDAPMessage* pResult = nullptr;
  ulResult = ldap_search_sW(m_pLDAPConnection, m_csSearchRoot.GetLpcwstr(), LDAP_SCOPE_SUBTREE,
                            csFilter.GetLpcwstr(), oWanted.Get(), 0, &pResult);
  Trace(CXString::FormatString(u"Search - ldap_search_s(%s, LDAP_SCOPE_SUBTREE, %s, ...) returned %s",
                               m_csSearchRoot.GetLpcwstr(), csFilter.GetLpcwstr(), GetLDAPResult(ulResult).GetLpcwstr()));
  auto Done = [&](bool fAnswer) {
    if (pResult != nullptr) ldap_msgfree(pResult);
    return fAnswer;
  };
  if (ulResult != LDAP_SUCCESS && ulResult != LDAP_SIZELIMIT_EXCEEDED) return Done(false);
  const ULONG kulCount = ldap_count_entries(m_pLDAPConnection, pResult);
  Trace(CXString::FormatString(u"Search - ldap_count_entries(...) returned %d", int(kulCount)));
  if (kulCount == 0 || kulCount == ULONG(-1)) return Done(false);
  LDAPMessage* pEntry = ldap_first_entry(m_pLDAPConnection, pResult);
  Trace(CXString::FormatString(u"Search - ldap_first_entry(...) returned %s", pEntry != nullptr ? u"an entry" : u"null"));
  if (pEntry == nullptr) return Done(false);
  LPWSTR pszDn = ldap_get_dnW(m_pLDAPConnection, pEntry);
  Trace(CXString::FormatString(u"Search - ldap_get_dn(...) returned %s", pszDn != nullptr ? pszDn : u"null"));
  if (pszDn != nullptr) {
    // Entered before the attributes, so an attribute of the same name cannot replace it, because
    // emplace leaves an existing key alone.
    rmap.emplace(CXString(u"distinguishedname"), CXString(pszDn));
    ldap_memfreeW(pszDn);
  }
  BerElement* pBer = nullptr;
  for (LPWSTR pszName = ldap_first_attributeW(m_pLDAPConnection, pEntry, &pBer); pszName != nullptr;
       pszName = ldap_next_attributeW(m_pLDAPConnection, pEntry, pBer)) {
    const CXString csValue = FirstLdapValue(m_pLDAPConnection, pEntry, pszName);
    Trace(CXString::FormatString(u"Search - the attempt to get an attribute returned (%s) returned %s", pszName,
                                 csValue.GetLpcwstr()));
    // Attributes without a value get no key, so for callers a missing key covers both an absent
    // and an empty attribute.
    if (!csValue.IsEmpty()) {
      CXString csKey(pszName);
      csKey.MakeLower();
      rmap.emplace(csKey, csValue);  // a key already there keeps its first value
    }
    ldap_memfreeW(pszName);
  }
  if (pBer != nullptr) ber_free(pBer, 0);
  // The map can still be empty here, if neither a name nor a value could be read; that counts as
  // not found.
  return Done(!rmap.empty());
}

// Tells whether the server accepts a search with the configured root and name field. The entries
// themselves are thrown away, and a search without matches also counts as success.
bool LDAPPhonebook::TryBasicSearch() {
  if (m_pLDAPConnection == nullptr) return false;
  // A small limit keeps the answer short. Exceeding it shows that the search works, hence the
  // second code accepted at the end.
  const ULONG kulTwo = 2;
  ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_SIZELIMIT, &kulTwo);
  LdapAttributeList oAttributes;
  for (const CXString* kpcs : {&m_csNameField, &m_csEmailAddressField, &m_csBusinessPhoneField, &m_csInternetFaxField})
    oAttributes.Add(*kpcs);
  const CXString csFilter = CXString::FormatString(u"(%s=*)", m_csNameField.GetLpcwstr());
  LDAPMessage* pResult = nullptr;
  const ULONG kulResult = ldap_search_sW(m_pLDAPConnection, m_csSearchRoot.GetLpcwstr(), LDAP_SCOPE_SUBTREE,
                                         csFilter.GetLpcwstr(), oAttributes.Get(), 0, &pResult);
  if (pResult != nullptr) ldap_msgfree(pResult);
  return kulResult == LDAP_SUCCESS || kulResult == LDAP_SIZELIMIT_EXCEEDED;
}

// Must run before CheckLDAPSettings, which does nothing until m_fInitialized is set. The flag
// comes last, so an exception from opening the printer leaves the check disabled.
void LDAPPhonebook::Initialize(HWND hOwner, const CXString& krcsPrinterName, const CXString& krcsPortName) {
  // The window to which the worker posts its result.
  m_hOwnerWindow = hOwner;
  m_csPrinterName = krcsPrinterName;
  m_csPortName = OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(krcsPortName, false);
  Printer oPrinter(krcsPrinterName.GetLpcwstr(), false);
  m_csRegistryKeyName =
      OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsPrinterName, oPrinter.GetPrinterHandle(false));
  m_fInitialized = true;
}

// Starts the check on a thread of its own and returns; the outcome arrives as a message at the
// owner window. Does nothing while a check is under way, before Initialize, or once the destructor
// has asked for an end.
void LDAPPhonebook::CheckLDAPSettings() {
  if (m_hCheckThread.load() != nullptr || !m_fInitialized || m_fStopCheck) return;
  // A check that ended has cleared its mark; its thread is gone or about to be.
  if (m_hCheckThreadToJoin != nullptr) {
    WaitForSingleObject(m_hCheckThreadToJoin, kdwCheckJoinMs);
    // The handle of the earlier check is closed before a new one takes its place, or it would be
    // lost.
    CloseHandle(m_hCheckThreadToJoin);
    m_hCheckThreadToJoin = nullptr;
  }
  // A mark is set before the thread runs, so the thread sees a check under
  // way; the handle replaces it unless the check already ended.
  HANDLE hMark = reinterpret_cast<HANDLE>(this);
  m_hCheckThread = hMark;
  const HANDLE h = CreateThread(nullptr, 0, &LDAPPhonebook::CheckLDAPSettingsWorkerThread, this, 0, nullptr);
  if (h == nullptr) {
    // No thread will clear the mark, so it is taken back here; otherwise further checks would be
    // blocked.
    m_hCheckThread = nullptr;
    return;
  }
  m_hCheckThreadToJoin = h;
  // Replaces the mark only if it is still there. If the worker has already finished and stored
  // null, a plain assignment would make the check look active for good.
  m_hCheckThread.compare_exchange_strong(hMark, h);
}

// Reads the settings, tries the servers and posts the outcome, working directly on the object that
// started it. That object must therefore stay alive until the thread ends, which the destructor
// ensures by joining it.
DWORD LDAPPhonebook::CheckLDAPSettingsWorkerThread(LPVOID pvThis) {
  auto* poThis = static_cast<LDAPPhonebook*>(pvThis);
  if (poThis == nullptr || poThis->m_hCheckThread.load() == nullptr) return 0;
  // Set before the calls below, because GetLDAPSettings and IsLDAPConnectionUp wait for a running
  // check and would otherwise wait for this very thread. It ends with the thread, so no reset is
  // needed.
  tl_poChecking = poThis;
  try {
    Printer oPrinter(poThis->m_csPrinterName.GetLpcwstr(), false);
    TextResourceLoader::Initialize(oPrinter.GetPrinterHandle(false), false);
    // Limits each connect to 10 seconds while the check runs, so that the thread ends soon after a
    // stop. It is set back to 0 afterwards, since searches share the member.
    poThis->m_lConnectSeconds = klCheckConnectSeconds;
    poThis->GetLDAPSettings(poThis->m_csPrinterName, poThis->m_csPortName, false);
    // A stop that came during the reading of the settings skips the connection attempts.
    const bool kfUp = !poThis->StopRequested() && poThis->IsLDAPConnectionUp();
    poThis->m_lConnectSeconds = 0;
    // A check its owner stopped posts nothing.
    if (!poThis->StopRequested())
      PostMessageW(poThis->m_hOwnerWindow, kfUp ? kuMessageConnected : kuMessageNotConnected, 0, 0);
    // Cleared after the message is posted, as from here on CheckLDAPSettings may start another
    // check.
    poThis->m_hCheckThread = nullptr;
  } catch (const std::exception& e) {
    // std::bad_alloc included. The mark stays: this object starts no
    // further check.
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(u"LDAPPhonebook.cpp"), __LINE__,
                                            CXString(u"CheckLDAPSettingsWorkerThread"), nullptr,
                                            poThis->m_hOwnerWindow, CXString(), CXString());
  } catch (...) {
    // An exception that left the thread function would end the process, so other types are caught
    // as well. As above, the mark stays set.
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(u"LDAPPhonebook.cpp"), __LINE__,
                                            CXString(u"CheckLDAPSettingsWorkerThread"), nullptr,
                                            poThis->m_hOwnerWindow, CXString(), CXString());
  }
  return 0;
}
