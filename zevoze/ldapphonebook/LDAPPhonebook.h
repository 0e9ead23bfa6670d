#pragma once
// The LAN fax feature's link to an organisation's LDAP directory for one
// printer: the directory settings (primary and backup server, search root,
// the attribute names of a person's data), connection and bind with the
// protocol that last worked on a server, and the port found by probing,
// kept per user and printer as "LDAP Port". An object is used by one thread
// at a time; no LDAP call raises an exception, failures answer false or the
// LDAP result code.
#include <cstdint>
#include <memory>

#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class Logger;
struct PlatLdapSession;

class HUBMODEL_API LDAPPhonebook {
 public:
  LDAPPhonebook();
  // Stores the printer name and its registry key (an invalid handle throws).
  LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName);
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
  const CXString& GetSearchDirectoryRoot() const { return m_csSearchRoot; }
  const CXString& GetLoginNameField() const { return m_csLoginNameField; }
  const CXString& GetEmailAddressField() const { return m_csEmailAddressField; }

  // The host name, else the IP address.
  CXString GetHost() const;
  CXString GetBackupHost() const;
  ULONG GetHostPort() const { return m_ulPrimaryPort; }
  ULONG GetBackupPort() const { return m_ulBackupPort; }
  const CXString& GetAssociatedPrinter() const { return m_csPrinterName; }

  // With port 0 and probe: the stored "LDAP Port", else the first of 389,
  // 636, 3268 and 3269 that connects to the primary server, then stored; when
  // none connects the last one tried is answered and nothing is stored, so a
  // later call probes again. Without probe: the stored port (0: none). With
  // probe and another port: that port when it connects, else the probe.
  LONG GetLDAPPort(LONG lPort, bool fProbe);

  // Connected and bound (the platform user's log-on, then anonymous when
  // that is refused with LDAP_INVALID_CREDENTIALS; anonymous only when asked).
  bool EstablishLDAPConnection(const CXString& krcsHost, ULONG ulPort, bool fAnonymousOnly);
  void CloseConnection();
  // Tries the protocol that last worked on host and port first (LDAPS when
  // none is stored), then the other, and remembers the one that worked.
  ULONG LDAPConnectionUsingPreferredMethod(const CXString& krcsHost, ULONG ulPort);
  // Protocol 1 LDAP, 2 LDAPS.
  ULONG LDAPAttemptConnection(const CXString& krcsHost, ULONG ulPort, int iProtocol);

 private:
  // 2500 when the user's documents hold "default.qbk2", else 1000.
  void SetMaxLDAPSearchResults();
  int GetMaxLDAPSearchResults() const { return static_cast<int>(m_ulMaxSearchResults); }

 private:
  bool MakeSHA256(const CXString& krcsText, CXString& rcsOut);
  static CXString GetLDAPResult(ULONG ulCode);
  static CXString GetLDAPHostNameForDisplay(const CXString& krcsHost);
  void Trace(const CXString& krcsLine);
  CXString PreferencesKey() const;

  // Members marked unused are read by the settings check, the authentication
  // and the searches, which the phone book's own work adds.
  [[maybe_unused]] HANDLE m_hCheckThread;
  PlatLdapSession* m_pLDAPConnection;
  [[maybe_unused]] bool m_fInitialized;
  [[maybe_unused]] bool m_fAuthenticationFailed;
  CXString m_csRegistryKeyName;
  CXString m_csPrinterName;
  CXString m_csPortName;
  [[maybe_unused]] HWND m_hOwnerWindow;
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
  [[maybe_unused]] ULONG m_ulFaxMemory;
  [[maybe_unused]] ULONG m_ulDefaultPort;
  bool m_fConnectionFailed;
  ULONG m_ulMaxSearchResults;
  CXString m_csTraceLine;
  std::unique_ptr<Logger> m_poTrace;
  bool m_fTraceEnabled;
};
