#include "Winldap.h"

#include <map>
#include <mutex>
#include <new>
#include <string>

#include "CodePages.h"
#include "Directory.h"
#include "NetText.h"
#include "OpenLdapLink.h"

struct PlatLdapSession {
  std::string strHost;  // empty: the domain's directory
  ULONG ulPort = 0;
  bool fSsl = false;
  int iVersion = LDAP_VERSION2;
  void* pld = nullptr;  // OpenLDAP's handle once connected
};

namespace {

std::mutex g_portLock;
std::map<ULONG, int> g_mapPorts;

using platnet::Utf8;

// "host" of "ldap://host:port/..." ("[...]" kept whole).
std::string HostOfUri(const std::string& krstrUri) {
  const size_t i = krstrUri.find("://");
  std::string str = i == std::string::npos ? krstrUri : krstrUri.substr(i + 3);
  str = str.substr(0, str.find('/'));
  if (!str.empty() && str[0] == '[') return str.substr(0, str.find(']') + 1);
  return str.substr(0, str.rfind(':'));
}

bool SafeHost(const std::string& krstrHost) {
  for (char c : krstrHost)
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == ' ' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

ULONG Connect(PlatLdapSession* p, const l_timeval* pTimeout) {
  if (p->pld != nullptr) return LDAP_SUCCESS;
  std::string strHost = p->strHost;
  if (strHost.empty()) {
    const std::string strDomain = plat::GetDirectoryServer();
    if (strDomain.empty()) return LDAP_SERVER_DOWN;
    strHost = HostOfUri(strDomain);
  }
  // Port 0 is the protocol's own port.
  const ULONG ulPort = p->ulPort != 0 ? p->ulPort : (p->fSsl ? LDAP_SSL_PORT : LDAP_PORT);
  if (strHost.empty() || !SafeHost(strHost) || ulPort > 65535) return LDAP_SERVER_DOWN;
  int iPort = static_cast<int>(ulPort);
  {
    std::lock_guard<std::mutex> lock(g_portLock);
    auto it = g_mapPorts.find(ulPort);
    if (it != g_mapPorts.end()) iPort = it->second;
  }
  const std::string strUri = std::string(p->fSsl ? "ldaps://" : "ldap://") + strHost + ":" + std::to_string(iPort);
  int iSeconds = 5;
  if (pTimeout != nullptr && pTimeout->tv_sec >= 0 && pTimeout->tv_sec < 5) iSeconds = pTimeout->tv_sec;
  void* pld = platldap::Connect(strUri, p->iVersion, iSeconds);
  if (pld == nullptr) return LDAP_SERVER_DOWN;
  p->pld = pld;
  return LDAP_SUCCESS;
}

LDAP* NewSession(LPCWSTR pszHost, ULONG ulPort, bool fSsl) {
  auto* p = new (std::nothrow) PlatLdapSession;
  if (p == nullptr) return nullptr;
  p->strHost = Utf8(pszHost);
  p->ulPort = ulPort;
  p->fSsl = fSsl;
  return p;
}

}  // namespace

LDAP* ldap_initW(LPCWSTR HostName, ULONG PortNumber) { return NewSession(HostName, PortNumber, false); }

LDAP* ldap_sslinitW(LPCWSTR HostName, ULONG PortNumber, int secure) {
  return NewSession(HostName, PortNumber, secure != 0);
}

ULONG ldap_set_optionW(LDAP* ld, int option, const void* invalue) {
  if (ld == nullptr) return LDAP_PARAM_ERROR;
  if (option == LDAP_OPT_PROTOCOL_VERSION) {
    if (invalue == nullptr) return LDAP_PARAM_ERROR;
    const int iVersion = *static_cast<const int*>(invalue);
    if (iVersion != LDAP_VERSION2 && iVersion != LDAP_VERSION3) return LDAP_PARAM_ERROR;
    ld->iVersion = iVersion;
    if (ld->pld != nullptr) platldap::SetVersion(ld->pld, iVersion);
    return LDAP_SUCCESS;
  }
  if (option == LDAP_OPT_SSL) {
    if (ld->pld != nullptr) return LDAP_UNAVAILABLE;  // taken only before connecting
    ld->fSsl = invalue != nullptr;
    return LDAP_SUCCESS;
  }
  return LDAP_PARAM_ERROR;
}

ULONG ldap_get_optionW(LDAP* ld, int option, void* outvalue) {
  if (ld == nullptr || outvalue == nullptr) return LDAP_PARAM_ERROR;
  if (option == LDAP_OPT_SSL) {
    *static_cast<ULONG*>(outvalue) = ld->fSsl ? 1u : 0u;
    return LDAP_SUCCESS;
  }
  if (option == LDAP_OPT_PROTOCOL_VERSION) {
    *static_cast<int*>(outvalue) = ld->iVersion;
    return LDAP_SUCCESS;
  }
  return LDAP_PARAM_ERROR;
}

ULONG ldap_connect(LDAP* ld, l_timeval* timeout) {
  if (ld == nullptr) return LDAP_PARAM_ERROR;
  return Connect(ld, timeout);
}

ULONG ldap_bind_sW(LDAP* ld, LPCWSTR dn, LPCWSTR cred, ULONG method) {
  if (ld == nullptr) return LDAP_PARAM_ERROR;
  if (method == LDAP_AUTH_NEGOTIATE || method == LDAP_AUTH_DIGEST) {
    const ULONG ul = Connect(ld, nullptr);
    if (ul != LDAP_SUCCESS) return ul;
    const bool fLogOn = (dn == nullptr || dn[0] == 0) && (cred == nullptr || cred[0] == 0);
    return fLogOn ? LDAP_INVALID_CREDENTIALS : LDAP_AUTH_METHOD_NOT_SUPPORTED;
  }
  if (method != LDAP_AUTH_SIMPLE) return LDAP_AUTH_METHOD_NOT_SUPPORTED;
  const ULONG ul = Connect(ld, nullptr);
  if (ul != LDAP_SUCCESS) return ul;
  const std::string strName = Utf8(dn);
  std::string strPassword = Utf8(cred);
  const int iResult = platldap::SimpleBind(ld->pld, strName, strPassword);
  // The password's copy goes before the answer.
  volatile char* pch = strPassword.data();
  for (size_t i = 0; i < strPassword.size(); ++i) pch[i] = 0;
  return iResult < 0 ? static_cast<ULONG>(LDAP_SERVER_DOWN) : static_cast<ULONG>(iResult);
}

ULONG ldap_unbind(LDAP* ld) {
  if (ld == nullptr) return LDAP_PARAM_ERROR;
  platldap::Close(ld->pld);
  delete ld;
  return LDAP_SUCCESS;
}

void plat::MapLdapPortForTesting(ULONG ulWellKnown, int iReal) {
  std::lock_guard<std::mutex> lock(g_portLock);
  if (iReal == 0) g_mapPorts.erase(ulWellKnown);
  else g_mapPorts[ulWellKnown] = iReal;
}
