#pragma once
// The LAN fax feature's link to an organisation's LDAP directory for one
// printer: the directory settings (primary and backup server, search root,
// the attribute names of a person's data), connection and bind with the
// protocol that last worked on a server, and the port found by probing,
// kept per user and printer as "LDAP Port"; the search for fax recipients
// and for one entry; the login of LDAP-authenticated printing; a settings
// check on a thread of its own that posts its outcome to a window. An object
// is used by one thread at a time (its check thread while that runs); no
// LDAP call raises an exception, failures answer false or the LDAP result
// code. A password is only ever sent over an encrypted connection (LDAPS,
// else StartTLS on the plain port); without one the login fails.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "TextResourceLoader.h"

class Logger;
struct PlatLdapSession;
struct FAX_RECIPIENT;

class HUBMODEL_API LDAPPhonebook {
 public:
  using AttributeMap = std::map<CXString, CXString, CXStringCodeUnitLess>;

  LDAPPhonebook();
  // Stores the printer name and its registry key (an invalid handle throws).
  LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName);
  // As above with the port name, then reads the settings.
  LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName, const CXString& krcsPortName, ULONG ulDefaultPort);
  // Stops a running check and waits for it (each of its network waits is
  // bounded); nothing is posted afterwards.
  ~LDAPPhonebook();
  LDAPPhonebook(const LDAPPhonebook&) = delete;
  LDAPPhonebook& operator=(const LDAPPhonebook&) = delete;

  // The settings handed over from device data; null texts are empty.
  struct _XLDAPServerData {
    const char16_t* pszPrimaryIP = nullptr;
    const char16_t* pszBackupIP = nullptr;
    const char16_t* pszPrimaryHostName = nullptr;
    const char16_t* pszBackupHostName = nullptr;
    ULONG ulPrimaryPort = 0;
    ULONG ulBackupPort = 0;
    uint64_t ullUnused = 0;
    const char16_t* pszSearchRoot = nullptr;
    ULONG ulServerType = 0;
    const char16_t* apszAttributes[11] = {};  // login name, name, e-mail, ... fax number
  };
  // Copies every field into the settings; true.
  bool SetLDAPServerData(const _XLDAPServerData* kpData);
  // The printer's LAN fax directory settings ("XLDAP..." values of the
  // port's "Fax" key in the low-rights store); a port of 0 is probed. False
  // when the store refused (members read so far keep their new values).
  bool GetLDAPSettings(const CXString& krcsPrinterName, const CXString& krcsPortName, bool fUnused);
  bool GetLDAPSettings() { return GetLDAPSettings(m_csPrinterName, m_csPortName, false); }

  // The host name, else the IP address.
  CXString GetHost() const;
  CXString GetBackupHost() const;
  // As GetHost, else text 4554; ":port" follows a port that is not 0.
  CXString GetHostDisplayName() const;
  CXString GetBackupHostDisplayName() const;
  const CXString& GetHostName() const { return m_csPrimaryHostName; }
  const CXString& GetHostIP() const { return m_csPrimaryIP; }
  ULONG GetHostPort() const { return m_ulPrimaryPort; }
  const CXString& GetBackupHostName() const { return m_csBackupHostName; }
  const CXString& GetBackupIP() const { return m_csBackupIP; }
  ULONG GetBackupPort() const { return m_ulBackupPort; }
  const CXString& GetSearchDirectoryRoot() const { return m_csSearchRoot; }
  const CXString& GetAssociatedPrinter() const { return m_csPrinterName; }
  const CXString& GetLoginNameField() const { return m_csLoginNameField; }
  const CXString& GetNameField() const { return m_csNameField; }
  const CXString& GetEmailAddressField() const { return m_csEmailAddressField; }
  const CXString& GetBusinessPhoneField() const { return m_csBusinessPhoneField; }
  const CXString& GetBusinessAddressField() const { return m_csBusinessAddressField; }
  const CXString& GetOfficeField() const { return m_csOfficeField; }
  const CXString& GetCityField() const { return m_csCityField; }
  const CXString& GetStateField() const { return m_csStateField; }
  const CXString& GetZipCodeField() const { return m_csZipCodeField; }
  const CXString& GetCountryField() const { return m_csCountryField; }
  const CXString& GetInternetFaxField() const { return m_csInternetFaxField; }
  // The model's value for the server type (8250-8255), and its text.
  int GetLDAPServerType() const;
  CXString GetLDAPServerTypeDisplay() const;
  ULONG GetFaxMemory() const { return m_ulFaxMemory; }

  // With port 0 and probe: the stored "LDAP Port", else the first of 389,
  // 636, 3268 and 3269 that connects to the primary server, then stored; when
  // none connects the last one tried is answered and nothing is stored, so a
  // later call probes again. Without probe: the stored port (0: none). With
  // probe and another port: that port when it connects, else the probe.
  LONG GetLDAPPort(LONG lPort, bool fProbe);

  // Connected and bound (the platform user's log-on, then anonymous when
  // that is refused with LDAP_INVALID_CREDENTIALS; anonymous only when asked).
  // A bind that finds no server speaking the preferred protocol (the
  // connection fails under it) is tried once more with the other.
  bool EstablishLDAPConnection(const CXString& krcsHost, ULONG ulPort, bool fAnonymousOnly);
  // A bound connection to the primary, else the backup server; once both
  // failed, false without trying until a connection succeeds again.
  bool IsLDAPConnectionUp();
  // Waits (bounded) for a running settings check, which uses the same
  // connection and settings; nothing on the check's own thread.
  void WaitForCheckToEnd();
  void CloseConnection();
  // Tries the protocol that last worked on host and port first (LDAPS when
  // none is stored), then the other. Which one connected is stored as the
  // preferred one only once a bind on it succeeded (EstablishLDAPConnection,
  // the login): a server that takes connections and never answers connects
  // in plain on any port, and a preference it left would keep asking its
  // LDAPS port in plain.
  ULONG LDAPConnectionUsingPreferredMethod(const CXString& krcsHost, ULONG ulPort);
  // Protocol 1 LDAP, 2 LDAPS.
  ULONG LDAPAttemptConnection(const CXString& krcsHost, ULONG ulPort, int iProtocol);

  // The login of LDAP-authenticated printing, primary server first, then
  // the backup. Method 1: rcsSecond is the password, checked by a bind as
  // the entry whose e-mail attribute is the user text; other methods look
  // the entry up (anonymously for 0) and rcsSecond receives its login name.
  bool LDAPAuthentication(CXString& rcsUser, CXString& rcsSecond, int iMethod);
  bool LDAPServerAuthentication(const CXString& krcsHost, ULONG ulPort, const CXString& krcsUser,
                                const CXString& krcsPassword);
  // A bind as the name over an encrypted connection only; 1 for an empty
  // name, else the last LDAP code.
  ULONG TryAuthentication(const CXString& krcsHost, ULONG ulPort, const CXString& krcsName,
                          const CXString& krcsPassword);
  bool SimpleLDAPAuthentication(const CXString& krcsHost, ULONG ulPort, int iMethod, const CXString& krcsUser,
                                CXString& rcsLoginName);

  // Directory recipients whose name begins with the prefix (name and fax
  // number both present), at most the result limit; the answer is their
  // number, plus 1 when the directory had more. Each search tries to
  // connect, whatever failed before.
  int SearchLDAPPhonebook(CXString csPrefix, std::vector<OdqSharedPtr<FAX_RECIPIENT>>& rvRecipients);
  // The first entry whose attribute equals the value: its distinguished
  // name (key "distinguishedname") and the first value of each wanted
  // attribute, keyed in lower case. An empty search root becomes the
  // directory's default naming context first.
  bool Search(LPCWSTR pszAttribute, LPCWSTR pszValue, const std::vector<CXString>& krvWanted, AttributeMap& rmap);
  // 2500 when the user's documents hold "default.qbk2", else 1000.
  void SetMaxLDAPSearchResults();
  int GetMaxLDAPSearchResults() const { return static_cast<int>(m_ulMaxSearchResults); }

  // A value as it goes into a search filter: "*", "(", ")", "\" and NUL
  // written as "\2a", "\28", "\29", "\5c" and "\00" (RFC 4515), so typed
  // text can never change the filter.
  static CXString EscapeFilterValue(const CXString& krcsValue);
  // An attribute name from the device or the stored settings as it may go
  // into a filter: an attribute description of RFC 4512 (a letter, then
  // letters, digits and hyphens; or a dotted numeric identifier). Anything
  // else is refused with a report and answers empty.
  static bool IsAttributeDescription(const CXString& krcsName);
  static CXString AcceptedAttribute(const CXString& krcsName, LPCWSTR pszSetting);
  // A port from the device or the stored settings: 1 to 65535, or 0 for
  // none; anything else is refused with a report and answered as 0.
  static ULONG AcceptedPort(LONGLONG llPort, LPCWSTR pszSetting);

  // The settings check: the window that receives WM_APP + 1000 (connected)
  // or WM_APP + 1001 (neither server), the printer and its port.
  void Initialize(HWND hOwner, const CXString& krcsPrinterName, const CXString& krcsPortName);
  // Starts the check thread once initialized, unless a check runs.
  void CheckLDAPSettings();
  static constexpr UINT kuMessageConnected = 0x8000 + 1000;
  static constexpr UINT kuMessageNotConnected = 0x8000 + 1001;

 private:
  bool TryBasicSearch();
  bool MakeSHA256(const CXString& krcsText, CXString& rcsOut);
  static CXString GetLDAPResult(ULONG ulCode);
  static CXString GetLDAPHostNameForDisplay(const CXString& krcsHost);
  static DWORD CheckLDAPSettingsWorkerThread(LPVOID pvThis);
  void Trace(const CXString& krcsLine);
  CXString PreferencesKey() const;
  CXString DisplayName(const CXString& krcsHost, const CXString& krcsIP, ULONG ulPort) const;
  // A connection over LDAPS, else StartTLS on the plain port.
  ULONG ConnectEncrypted(const CXString& krcsHost, ULONG ulPort);
  // LDAPAttemptConnection between its two trace lines.
  ULONG AttemptTraced(const CXString& krcsHost, ULONG ulPort, int iProtocol);
  // Connected with the preferred method and bound by the function (the
  // other method once when the bind finds no server speaking it); the
  // method a bind succeeded on becomes the preferred one.
  ULONG ConnectAndBind(const CXString& krcsHost, ULONG ulPort, const std::function<ULONG()>& krfnBind);
  bool StopRequested() const { return m_fStopCheck.load(); }

  std::atomic<HANDLE> m_hCheckThread;
  PlatLdapSession* m_pLDAPConnection;
  bool m_fInitialized;
  bool m_fAuthenticationFailed;
  CXString m_csRegistryKeyName;
  CXString m_csPrinterName;
  CXString m_csPortName;
  HWND m_hOwnerWindow;
  CXString m_csPrimaryHostName;
  CXString m_csPrimaryIP;
  ULONG m_ulPrimaryPort;
  CXString m_csBackupHostName;
  CXString m_csBackupIP;
  ULONG m_ulBackupPort;
  CXString m_csSearchRoot;
  int m_iServerType;
  CXString m_csLoginNameField;
  CXString m_csNameField;
  CXString m_csEmailAddressField;
  CXString m_csBusinessPhoneField;
  CXString m_csBusinessAddressField;
  CXString m_csOfficeField;
  CXString m_csCityField;
  CXString m_csStateField;
  CXString m_csZipCodeField;
  CXString m_csCountryField;
  CXString m_csInternetFaxField;
  ULONG m_ulFaxMemory;
  ULONG m_ulDefaultPort;
  bool m_fConnectionFailed;
  ULONG m_ulMaxSearchResults;
  CXString m_csTraceLine;
  std::unique_ptr<Logger> m_poTrace;
  bool m_fTraceEnabled;
  // The check thread's own handle, kept for the join; its network wait; the
  // destructor's request to end.
  HANDLE m_hCheckThreadToJoin;
  LONG m_lConnectSeconds;
  std::atomic<bool> m_fStopCheck;
  // The protocol of the open connection (0: none); the one stored for the
  // host and port last connected to, and where it is stored.
  int m_iConnectedProtocol;
  int m_iPreferredProtocol;
  CXString m_csPreferenceKey;
  CXString m_csPreferenceName;
};
