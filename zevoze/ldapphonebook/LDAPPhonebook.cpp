#include "LDAPPhonebook.h"

#include "ByteBuffer.h"
#include "CryptoHash.h"
#include "CryptoProvider.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "Logger.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "Winldap.h"

namespace {

constexpr ULONG kaulProbePorts[] = {LDAP_PORT, LDAP_SSL_PORT, LDAP_GC_PORT, LDAP_SSL_GC_PORT};
constexpr int kiProtocolLdap = 1;
constexpr int kiProtocolLdaps = 2;
constexpr ULONGLONG kullUnknownServerText = 4554;

LPCWSTR ProtocolName(int iProtocol) { return iProtocol == kiProtocolLdaps ? u"LDAPS" : u"LDAP"; }

}  // namespace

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
      m_fTraceEnabled(false) {
  SetMaxLDAPSearchResults();
  m_fTraceEnabled = Logger::IsLoggingEnabledW(CXString(u"LDAP"));
  if (m_fTraceEnabled)
    m_poTrace = std::make_unique<Logger>(CXString(u"LDAPTraceLog.txt"), CXString(u"LDAP Check"), false);
}

LDAPPhonebook::LDAPPhonebook(HANDLE hPrinter, const CXString& krcsPrinterName) : LDAPPhonebook() {
  m_csPrinterName = krcsPrinterName;
  m_csRegistryKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsPrinterName, hPrinter);
}

bool LDAPPhonebook::SetLDAPServerData(const _XLDAPServerData* kpData) {
  if (kpData == nullptr) return false;
  auto Text = [](const char16_t* psz) { return psz != nullptr ? CXString(psz) : CXString(); };
  m_csPrimaryIP = Text(kpData->pszPrimaryIP);
  m_csBackupIP = Text(kpData->pszBackupIP);
  m_csPrimaryHostName = Text(kpData->pszPrimaryHostName);
  m_csBackupHostName = Text(kpData->pszBackupHostName);
  m_ulPrimaryPort = kpData->ulPrimaryPort;
  m_ulBackupPort = kpData->ulBackupPort;
  m_csSearchRoot = Text(kpData->pszSearchRoot);
  m_iServerType = int(kpData->ulServerType);
  CXString* apcsFields[11] = {&m_csLoginNameField, &m_csNameField,  &m_csEmailAddressField, &m_csBusinessPhoneField,
                              &m_csBusinessAddressField, &m_csOfficeField, &m_csCityField, &m_csStateField,
                              &m_csZipCodeField, &m_csCountryField, &m_csInternetFaxField};
  for (size_t i = 0; i < 11; ++i) *apcsFields[i] = Text(kpData->apszAttributes[i]);
  return true;
}

LDAPPhonebook::~LDAPPhonebook() {
  if (m_poTrace) m_poTrace->CloseLogFile();
  CloseConnection();
}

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

CXString LDAPPhonebook::GetHost() const { return m_csPrimaryHostName.IsEmpty() ? m_csPrimaryIP : m_csPrimaryHostName; }

CXString LDAPPhonebook::GetBackupHost() const {
  return m_csBackupHostName.IsEmpty() ? m_csBackupIP : m_csBackupHostName;
}

CXString LDAPPhonebook::PreferencesKey() const {
  return m_csRegistryKeyName + CXString(u"\\") + OrdanUtilities::GetZevOzePreferencesKey();
}

void LDAPPhonebook::Trace(const CXString& krcsLine) {
  if (!m_fTraceEnabled || !m_poTrace) return;
  m_csTraceLine = krcsLine;
  m_poTrace->LogMessage(m_csTraceLine);
}

LONG LDAPPhonebook::GetLDAPPort(LONG lPort, bool fProbe) {
  LONG lResult = lPort;
  try {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csKey = PreferencesKey();
    const CXString csValue(u"LDAP Port");
    const LONG lStored = oUser.GetUserDataLongFromRegistry(csKey, csValue, 0, false);
    if (fProbe && lPort == 0) {
      lResult = lStored;
      if (lStored != 0) return lResult;
      const CXString csHost = GetHost();
      for (ULONG ulPort : kaulProbePorts) {
        lResult = static_cast<LONG>(ulPort);
        if (EstablishLDAPConnection(csHost, ulPort, false)) {
          CloseConnection();
          oUser.StoreUserDataLongInRegistry(csKey, csValue, false, lResult, false);
          return lResult;
        }
      }
      // Nothing answered: the last port tried, but stored only once found.
      return lResult;
    }
    lResult = lStored;
    if (fProbe && lPort != lStored) {
      if (EstablishLDAPConnection(GetHost(), static_cast<ULONG>(lPort), false)) {
        CloseConnection();
        return lPort;
      }
      return GetLDAPPort(0, true);
    }
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"LDAPPhonebook::GetLDAPPort: failed because %s",
                e.GetExceptionMesage());
  }
  return lResult;
}

void LDAPPhonebook::CloseConnection() {
  if (m_pLDAPConnection != nullptr) ldap_unbind(m_pLDAPConnection);
  m_pLDAPConnection = nullptr;
}

ULONG LDAPPhonebook::LDAPAttemptConnection(const CXString& krcsHost, ULONG ulPort, int iProtocol) {
  CloseConnection();
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  LPCWSTR pszHost = krcsHost.IsEmpty() ? nullptr : krcsHost.GetLpcwstr();
  const bool fSsl = iProtocol == kiProtocolLdaps;
  m_pLDAPConnection = fSsl ? ldap_sslinitW(pszHost, ulPort, 1) : ldap_initW(pszHost, ulPort);
  Trace(CXString::FormatString(u"%s(%s, %d) returned %s", fSsl ? u"ldap_sslinit" : u"ldap_init",
                               csHost.GetLpcwstr(), static_cast<int>(ulPort),
                               m_pLDAPConnection != nullptr ? u"a valid connection" : u"an invalid connection"));
  if (m_pLDAPConnection == nullptr) return 1;
  const int iVersion = LDAP_VERSION3;
  ULONG ulResult = ldap_set_optionW(m_pLDAPConnection, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  Trace(CXString::FormatString(u"ldap_set_option(LDAP_OPT_PROTOCOL_VERSION, LDAP_VERSION3) returned %s",
                               GetLDAPResult(ulResult).GetLpcwstr()));
  if (fSsl) {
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
  ulResult = ldap_connect(m_pLDAPConnection, nullptr);
  Trace(CXString::FormatString(u"ldap_connect(...) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
  return ulResult;
}

ULONG LDAPPhonebook::LDAPConnectionUsingPreferredMethod(const CXString& krcsHost, ULONG ulPort) {
  CXString csText = CXString::FormatString(u"%s:%ld", krcsHost.GetLpcwstr(), static_cast<LONG>(ulPort));
  csText.MakeLower();
  CXString csValueName;
  if (!MakeSHA256(csText, csValueName)) csValueName = CXString::FormatString(u"%u", ulPort);
  const CXString csKey = m_csRegistryKeyName + CXString(u"\\LDAP Connection");
  User oUser(CXString(u"PrinterDriver"));
  int iProtocol = kiProtocolLdaps;
  try {
    iProtocol = static_cast<int>(oUser.GetUserDataLongFromRegistry(csKey, csValueName, kiProtocolLdaps, false));
  } catch (const OrdanException& e) {
    OrdanException::DisplayExceptionMessage(
        false, true, &e, CXString(u"LDAPPhonebook.cpp"), __LINE__,
        CXString(u"LDAPPhonebook::LDAPConnectionUsingPreferredMethod"), nullptr, nullptr, CXString(),
        CXString(u"Note: Failure to read the last valid protocol for LDAP downloads will at worst affect "
                 u"performance, and is not a critical error."));
    iProtocol = kiProtocolLdaps;
  }
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  auto attempt = [&](int iTry) {
    Trace(CXString::FormatString(u"LDAPAttemptConnection (%s:%u), Protocol = %s", csHost.GetLpcwstr(), ulPort,
                                 ProtocolName(iTry)));
    const ULONG ul = LDAPAttemptConnection(krcsHost, ulPort, iTry);
    Trace(CXString::FormatString(u"LDAPAttemptConnection (%s:%u) returned %s", csHost.GetLpcwstr(), ulPort,
                                 GetLDAPResult(ul).GetLpcwstr()));
    return ul;
  };
  ULONG ulResult = attempt(iProtocol);
  if (ulResult == LDAP_SUCCESS) {
    Trace(CXString::FormatString(u"LDAPAttemptConnection - preferred method is %s\r\n", ProtocolName(iProtocol)));
    return LDAP_SUCCESS;
  }
  Trace(CXString(u"\r\nLDAPAttemptConnection - trying alternate method of connecting..."));
  for (int iTry : {kiProtocolLdap, kiProtocolLdaps}) {
    if (iTry == iProtocol) continue;
    ulResult = attempt(iTry);
    if (ulResult == LDAP_SUCCESS) {
      Trace(CXString::FormatString(u"LDAPAttemptConnection - preferred method is %s\r\n", ProtocolName(iTry)));
      try {
        oUser.StoreUserDataLongInRegistry(csKey, csValueName, false, iTry, false);
      } catch (const OrdanException&) {
        // Only the next first attempt is affected.
      }
      break;
    }
  }
  return ulResult;
}

bool LDAPPhonebook::EstablishLDAPConnection(const CXString& krcsHost, ULONG ulPort, bool fAnonymousOnly) {
  const CXString csHost = GetLDAPHostNameForDisplay(krcsHost);
  Trace(CXString::FormatString(u"\r\n\r\nEstablishLDAPConnection (%s:%u), %s Authentication", csHost.GetLpcwstr(),
                               ulPort, fAnonymousOnly ? u"Anonymous Only" : u"Non-Anonymous"));
  ULONG ulResult = LDAPConnectionUsingPreferredMethod(krcsHost, ulPort);
  Trace(CXString::FormatString(u"LDAPConnectionUsingPreferredMethod(%s:%u) returned %s\r", csHost.GetLpcwstr(),
                               ulPort, GetLDAPResult(ulResult).GetLpcwstr()));
  if (ulResult != LDAP_SUCCESS) {
    CloseConnection();
    return false;
  }
  bool fAnonymous = fAnonymousOnly;
  if (!fAnonymousOnly) {
    ulResult = ldap_bind_sW(m_pLDAPConnection, nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
    Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_NEGOTIATE) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
    if (ulResult != LDAP_SUCCESS) {
      ulResult = ldap_bind_sW(m_pLDAPConnection, nullptr, nullptr, LDAP_AUTH_DIGEST);
      Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_DIGEST) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
      fAnonymous = ulResult == LDAP_INVALID_CREDENTIALS;
    }
  }
  if (fAnonymous) {
    ulResult = ldap_bind_sW(m_pLDAPConnection, u"", u"", LDAP_AUTH_SIMPLE);
    Trace(CXString::FormatString(u"ldap_bind_s(LDAP_AUTH_SIMPLE) returned %s", GetLDAPResult(ulResult).GetLpcwstr()));
  }
  if (ulResult == LDAP_SUCCESS) {
    m_fConnectionFailed = false;
    return true;
  }
  CloseConnection();
  return false;
}

bool LDAPPhonebook::MakeSHA256(const CXString& krcsText, CXString& rcsOut) {
  rcsOut = CXString();
  HCRYPTPROV hProv = 0;
  if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
    return false;
  bool fDone = false;
  HCRYPTHASH hHash = 0;
  if (CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash)) {
    // As many bytes of the UTF-16LE text as it has characters: the value
    // name only has to be of fixed length, it keeps no secret.
    ByteBuffer oText;
    for (int i = 0; i < krcsText.GetLength(); ++i) {
      const WCHAR ch = krcsText.GetLpcwstr()[i];
      oText.push_back(static_cast<BYTE>(ch & 0xFF));
      oText.push_back(static_cast<BYTE>(ch >> 8));
    }
    BYTE abDigest[32] = {};
    DWORD cbDigest = sizeof abDigest;
    if (CryptHashData(hHash, oText.data(), static_cast<DWORD>(krcsText.GetLength()), 0) &&
        CryptGetHashParam(hHash, HP_HASHVAL, abDigest, &cbDigest, 0) && cbDigest == sizeof abDigest) {
      const ByteBuffer oHalf(abDigest, 16);
      rcsOut = oHalf.getAsHexBinaryString();
      fDone = !rcsOut.IsEmpty();
    }
    CryptDestroyHash(hHash);
  }
  CryptReleaseContext(hProv, 0);
  return fDone;
}

CXString LDAPPhonebook::GetLDAPHostNameForDisplay(const CXString& krcsHost) {
  return krcsHost.IsEmpty() ? TextResourceLoader::LoadStringW(kullUnknownServerText) : krcsHost;
}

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
