/*
 * Carries the platform's LDAP client calls onto the platldap functions over OpenLDAP. A session
 * merely records host, port and options until Connect opens its handle; bind, StartTLS and search
 * go through Connect themselves, so ldap_connect is needed just to set a time-out. A search copies
 * the answer into a tree of UTF-16 messages, and the entry, attribute and value calls then read
 * that tree without touching the network. Texts and value arrays are handed out as fresh copies
 * that the caller frees, while entries are borrowed from their result. The test settings kept here
 * are shared by the whole process under one lock.
 */
#include "Winldap.h"

#include <strings.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>

#include "CodePages.h"
#include "Directory.h"
#include "NetText.h"
#include "OpenLdapLink.h"

struct PlatLdapSession {
  std::string strHost;  // empty: the domain's directory
  // 0 leaves the choice to Connect, which picks 389 or 636 by fSsl at that moment, so LDAP_OPT_SSL
  // may still change after the session is made.
  ULONG ulPort = 0;
  bool fSsl = false;
  int iVersion = LDAP_VERSION2;
  ULONG ulSizeLimit = LDAP_NO_LIMIT;
  ULONG ulTimeLimit = LDAP_NO_LIMIT;
  // Connect sets this at most once; from then on a non-null value makes further Connect calls
  // return at once.
  void* pld = nullptr;  // OpenLDAP's handle once connected
};

// A search result owns its entries; an entry points back to its result.
struct PlatLdapMessage {
  PlatLdapMessage* pResult = nullptr;  // null for the result itself
  // Position in pResult->vEntries; ldap_next_entry steps from it and ldap_count_entries subtracts
  // it.
  size_t iIndex = 0;
  std::vector<std::unique_ptr<PlatLdapMessage>> vEntries;
  std::u16string strDn;
  // False for an empty name, as the root entry has, so that ldap_get_dnW answers null instead of
  // an empty text.
  bool fHasDn = false;
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> vAttributes;
};

// The state of one walk over an entry's attributes: the index of the next one to hand out. The
// caller holds it, so two walks over the same entry do not disturb each other, but it must stay
// with the entry it was started on.
struct PlatBerElement {
  size_t iNext = 0;
};

namespace {

// Guards the three settings below. It is held just long enough to read or change them, not across
// a network call, so a slow server does not hold up other sessions.
std::mutex g_portLock;
std::map<ULONG, int> g_mapPorts;
std::string g_strTrustedPem;
int g_iWaitLimit = 0;

using platnet::Utf8;

// "host" of "ldap://host:port/..." ("[...]" kept whole).
std::string HostOfUri(const std::string& krstrUri) {
  const size_t i = krstrUri.find("://");
  std::string str = i == std::string::npos ? krstrUri : krstrUri.substr(i + 3);
  str = str.substr(0, str.find('/'));
  // An IPv6 address has colons of its own, so it ends at the bracket and not at the last colon:
  // "[::1]:389" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host comes
  // out empty, which Connect refuses.
  if (!str.empty() && str[0] == '[') return str.substr(0, str.find(']') + 1);
  // Without a colon rfind gives npos and the whole text is kept.
  return str.substr(0, str.rfind(':'));
}

// Connect pastes the host into a URI, so characters that would end the host part or start another
// are refused: "srv/x" would otherwise push the port into the path. A space is refused too, so a
// list of hosts separated by spaces does not connect. An empty host passes here; Connect tests for
// that itself.
bool SafeHost(const std::string& krstrHost) {
  for (char c : krstrHost)
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == ' ' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Opens the session's connection if it has none. A session already connected succeeds at once and
// pTimeout is ignored. On failure pld stays null, so the next call that needs a connection tries
// again.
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
    // The lookup uses the port already resolved: with 389 mapped to 10389, a session on port 0
    // without SSL is redirected just as one that names 389. The host stays the same.
    auto it = g_mapPorts.find(ulPort);
    if (it != g_mapPorts.end()) iPort = it->second;
  }
  const std::string strUri = std::string(p->fSsl ? "ldaps://" : "ldap://") + strHost + ":" + std::to_string(iPort);
  platldap::ConnectOptions oOptions;
  oOptions.iVersion = p->iVersion;
  // A zero or null time-out keeps the default of ConnectOptions. The option counts whole seconds,
  // so half a second (tv_sec 0, tv_usec 500000) becomes 1 instead of 0, and 900 seconds are cut to
  // 600.
  if (pTimeout != nullptr && (pTimeout->tv_sec > 0 || pTimeout->tv_usec > 0))
    oOptions.iTimeoutSeconds = pTimeout->tv_sec > 0 ? std::min<int>(pTimeout->tv_sec, 600) : 1;
  {
    std::lock_guard<std::mutex> lock(g_portLock);
    // The cap can shorten the wait but not lengthen it; 0 switches it off.
    if (g_iWaitLimit > 0) oOptions.iTimeoutSeconds = std::min(oOptions.iTimeoutSeconds, g_iWaitLimit);
    oOptions.strTrustedPem = g_strTrustedPem;
  }
  void* pld = platldap::Connect(strUri, oOptions);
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
    // The version is kept for a connection still to come and also passed to one already open. The
    // limits below need no such step, as a search reads them from the session when it runs.
    const int iVersion = *static_cast<const int*>(invalue);
    if (iVersion != LDAP_VERSION2 && iVersion != LDAP_VERSION3) return LDAP_PARAM_ERROR;
    ld->iVersion = iVersion;
    if (ld->pld != nullptr) platldap::SetVersion(ld->pld, iVersion);
    return LDAP_SUCCESS;
  }
  if (option == LDAP_OPT_SSL) {
    if (ld->pld != nullptr) return LDAP_UNAVAILABLE;  // taken only before connecting
    // The pointer itself is the value and is not read through: LDAP_OPT_ON is address 1 and
    // LDAP_OPT_OFF is null. A pointer to a variable holding 0 would therefore switch SSL on.
    ld->fSsl = invalue != nullptr;
    return LDAP_SUCCESS;
  }
  if (option == LDAP_OPT_SIZELIMIT || option == LDAP_OPT_TIMELIMIT) {
    if (invalue == nullptr) return LDAP_PARAM_ERROR;
    (option == LDAP_OPT_SIZELIMIT ? ld->ulSizeLimit : ld->ulTimeLimit) = *static_cast<const ULONG*>(invalue);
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
  if (option == LDAP_OPT_SIZELIMIT || option == LDAP_OPT_TIMELIMIT) {
    *static_cast<ULONG*>(outvalue) = option == LDAP_OPT_SIZELIMIT ? ld->ulSizeLimit : ld->ulTimeLimit;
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
  // Neither method is carried out, but the call connects first, so an unreachable server shows as
  // LDAP_SERVER_DOWN and not as a refused log-on. Null and empty texts count alike as not given;
  // with either a name or a credential the answer is LDAP_AUTH_METHOD_NOT_SUPPORTED.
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
  // Writing through a volatile pointer keeps the compiler from dropping the stores to a string
  // that is about to be destroyed.
  for (size_t i = 0; i < strPassword.size(); ++i) pch[i] = 0;
  // Server codes are passed on as they are, 0x31 for refused credentials for example; a negative
  // result is the client's own failure and becomes LDAP_SERVER_DOWN whatever its number.
  return iResult < 0 ? static_cast<ULONG>(LDAP_SERVER_DOWN) : static_cast<ULONG>(iResult);
}

ULONG ldap_simple_bind_sW(LDAP* ld, LPCWSTR dn, LPCWSTR passwd) { return ldap_bind_sW(ld, dn, passwd, LDAP_AUTH_SIMPLE); }

ULONG ldap_start_tls_sW(LDAP* ExternalHandle, ULONG* ServerReturnValue, LDAPMessage** result, void*, void*) {
  // Both outputs are set before the first check, so they hold defined values on the early returns
  // as well.
  if (result != nullptr) *result = nullptr;
  if (ServerReturnValue != nullptr) *ServerReturnValue = 0;
  if (ExternalHandle == nullptr) return LDAP_PARAM_ERROR;
  const ULONG ulConnect = Connect(ExternalHandle, nullptr);
  if (ulConnect != LDAP_SUCCESS) return ulConnect;
  std::string strTrusted;
  {
    // The path is copied out so that the lock is free again during the exchange with the server.
    std::lock_guard<std::mutex> lock(g_portLock);
    strTrusted = g_strTrustedPem;
  }
  const int iResult = platldap::StartTls(ExternalHandle->pld, strTrusted);
  // Client failures from -1 to -12 map to 0x51 to 0x5C: -1 gives LDAP_SERVER_DOWN and -11 gives
  // 0x50 + 11 = 0x5B, LDAP_CONNECT_ERROR. *ServerReturnValue stays 0 then, since the code is not
  // the server's.
  if (iResult < 0) return iResult >= -12 ? static_cast<ULONG>(0x50 - iResult) : static_cast<ULONG>(LDAP_SERVER_DOWN);
  if (ServerReturnValue != nullptr) *ServerReturnValue = static_cast<ULONG>(iResult);
  return static_cast<ULONG>(iResult);
}

// The session must not be used afterwards. Search results hold no pointer to it, so they outlive
// it and still need their own ldap_msgfree.
ULONG ldap_unbind(LDAP* ld) {
  if (ld == nullptr) return LDAP_PARAM_ERROR;
  platldap::Close(ld->pld);
  delete ld;
  return LDAP_SUCCESS;
}

namespace {

std::u16string Utf16(const std::string& krstr) {
  // MultiByteToWideChar fails on a length of 0, so empty text is answered before it. The first
  // call below measures and the second fills: the two UTF-8 bytes of "é" need one unit.
  if (krstr.empty()) return {};
  const int cch = MultiByteToWideChar(CP_UTF8, 0, krstr.data(), static_cast<int>(krstr.size()), nullptr, 0);
  if (cch <= 0) return {};
  std::u16string str(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, krstr.data(), static_cast<int>(krstr.size()), str.data(), cch);
  return str;
}

// Allocates with new[], which ldap_memfreeW and ldap_value_freeW match with delete[]. Null means
// memory ran out. A null character inside the text is copied too, but a caller reading up to the
// terminator stops at it.
LPWSTR NewText(const std::u16string& krstr) {
  auto* psz = new (std::nothrow) char16_t[krstr.size() + 1];
  if (psz == nullptr) return nullptr;
  std::memcpy(psz, krstr.data(), krstr.size() * sizeof(char16_t));
  psz[krstr.size()] = 0;
  return psz;
}

// Folds ASCII letters only, whatever the locale. Both texts must end together, so "cn" matches
// "CN" but not "cnx".
bool SameName(const std::u16string& krstrA, LPCWSTR pszB) {
  size_t i = 0;
  for (; i < krstrA.size() && pszB[i] != 0; ++i) {
    char16_t a = krstrA[i], b = pszB[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return false;
  }
  return i == krstrA.size() && pszB[i] == 0;
}

bool SameText(const std::string& krstrA, const char* pszB) {
  return krstrA.size() == std::strlen(pszB) && strncasecmp(krstrA.c_str(), pszB, krstrA.size()) == 0;
}

// Tells the two uses of LDAPMessage apart: entries point to their result, a result points to
// nothing.
bool IsEntry(const LDAPMessage* kp) { return kp != nullptr && kp->pResult != nullptr; }

}  // namespace

ULONG ldap_search_sW(LDAP* ld, LPCWSTR base, ULONG scope, LPCWSTR filter, LPWSTR attrs[], ULONG attrsonly,
                     LDAPMessage** res) {
  if (res != nullptr) *res = nullptr;
  if (ld == nullptr || res == nullptr || scope > LDAP_SCOPE_SUBTREE) return LDAP_PARAM_ERROR;
  const ULONG ulConnect = Connect(ld, nullptr);
  if (ulConnect != LDAP_SUCCESS) return ulConnect;
  std::vector<std::string> vAttributes;
  if (attrs != nullptr)
    for (LPWSTR* pp = attrs; *pp != nullptr; ++pp) vAttributes.push_back(Utf8(*pp));
  // The root entry names its default naming context as a domain's directory
  // does: the first naming context.
  const bool kfRootEntry = scope == LDAP_SCOPE_BASE && (base == nullptr || base[0] == 0);
  bool fDefaultContext = false;
  if (kfRootEntry) {
    fDefaultContext = attrs == nullptr;
    for (const std::string& kr : vAttributes) fDefaultContext = fDefaultContext || SameText(kr, "defaultNamingContext");
    // The list now passed on would otherwise limit the answer to namingContexts, so a caller who
    // asked for everything gets "*" added first. A caller who asked for defaultNamingContext alone
    // also finds namingContexts among the entry's attributes.
    if (fDefaultContext) {
      if (attrs == nullptr) vAttributes.push_back("*");
      vAttributes.push_back("namingContexts");
    }
  }
  std::vector<platldap::Entry> vEntries;
  // A limit that does not fit an int would turn negative, so it is sent as 0, no limit: 0xFFFFFFFF
  // becomes 0 while 500 stays 500.
  const int iSizeLimit = ld->ulSizeLimit > 0x7FFFFFFFu ? 0 : static_cast<int>(ld->ulSizeLimit);
  const int iTimeLimit = ld->ulTimeLimit > 0x7FFFFFFFu ? 0 : static_cast<int>(ld->ulTimeLimit);
  size_t iKeepEntries = 0, cbKeep = 0;
  platldap::KeptAtMost(iKeepEntries, cbKeep);
  // A server that sends more than the size limit asks is cut there.
  if (iSizeLimit > 0) iKeepEntries = std::min(iKeepEntries, static_cast<size_t>(iSizeLimit));
  const int iResult = platldap::Search(ld->pld, Utf8(base), static_cast<int>(scope), Utf8(filter),
                                       attrs != nullptr || fDefaultContext ? &vAttributes : nullptr, attrsonly != 0,
                                       iSizeLimit, iTimeLimit, iKeepEntries, cbKeep, vEntries);
  // The client's own failures: OpenLDAP counts them down from -1, the
  // platform up from LDAP_SERVER_DOWN in the same order.
  if (iResult < 0) return iResult >= -12 ? static_cast<ULONG>(0x50 - iResult) : static_cast<ULONG>(LDAP_SERVER_DOWN);
  if (fDefaultContext && vEntries.size() == 1) {
    auto& rvAttributes = vEntries[0].vAttributes;
    const std::vector<std::string>* kpvContexts = nullptr;
    bool fHasDefault = false;
    for (const auto& kr : rvAttributes) {
      if (SameText(kr.first, "namingContexts")) kpvContexts = &kr.second;
      fHasDefault = fHasDefault || SameText(kr.first, "defaultNamingContext");
    }
    // A defaultNamingContext sent by the server wins, and an empty value list adds nothing. The
    // first context is copied before emplace_back, because that call may move the attributes
    // kpvContexts points into.
    if (!fHasDefault && kpvContexts != nullptr && !kpvContexts->empty()) {
      std::vector<std::string> vDefault{kpvContexts->front()};
      rvAttributes.emplace_back("defaultNamingContext", std::move(vDefault));
    }
  }
  // The tree stays in a unique_ptr until it is complete, so an exception while copying frees it
  // and leaves *res null.
  auto apoResult = std::make_unique<PlatLdapMessage>();
  for (platldap::Entry& ro : vEntries) {
    auto apoEntry = std::make_unique<PlatLdapMessage>();
    apoEntry->pResult = apoResult.get();
    apoEntry->iIndex = apoResult->vEntries.size();
    apoEntry->strDn = Utf16(ro.strDn);
    apoEntry->fHasDn = !ro.strDn.empty();
    for (auto& rAttribute : ro.vAttributes) {
      std::vector<std::u16string> vValues;
      for (const std::string& krValue : rAttribute.second) vValues.push_back(Utf16(krValue));
      apoEntry->vAttributes.emplace_back(Utf16(rAttribute.first), std::move(vValues));
    }
    apoResult->vEntries.push_back(std::move(apoEntry));
  }
  *res = apoResult.release();
  return static_cast<ULONG>(iResult);
}

// Given an entry, counts from that entry to the end: in a result of 5, the entry at index 2 gives
// 5 - 2 = 3.
ULONG ldap_count_entries(LDAP* ld, LDAPMessage* res) {
  if (ld == nullptr || res == nullptr) return static_cast<ULONG>(-1);
  const LDAPMessage* kpResult = IsEntry(res) ? res->pResult : res;
  return static_cast<ULONG>(kpResult->vEntries.size() - (IsEntry(res) ? res->iIndex : 0));
}

// The entry belongs to the result and is valid until ldap_msgfree; it is not freed by itself.
LDAPMessage* ldap_first_entry(LDAP* ld, LDAPMessage* res) {
  if (ld == nullptr || res == nullptr || IsEntry(res) || res->vEntries.empty()) return nullptr;
  return res->vEntries.front().get();
}

LDAPMessage* ldap_next_entry(LDAP* ld, LDAPMessage* entry) {
  if (ld == nullptr || !IsEntry(entry)) return nullptr;
  const size_t iNext = entry->iIndex + 1;
  return iNext < entry->pResult->vEntries.size() ? entry->pResult->vEntries[iNext].get() : nullptr;
}

LPWSTR ldap_first_attributeW(LDAP* ld, LDAPMessage* entry, BerElement** ptr) {
  if (ptr != nullptr) *ptr = nullptr;
  if (ld == nullptr || !IsEntry(entry) || ptr == nullptr) return nullptr;
  *ptr = new (std::nothrow) PlatBerElement;
  // If the allocation failed, *ptr is null and the next call answers null for it. An entry without
  // attributes also gives null, but *ptr is set then and still needs ber_free.
  return ldap_next_attributeW(ld, entry, *ptr);
}

LPWSTR ldap_next_attributeW(LDAP* ld, LDAPMessage* entry, BerElement* ptr) {
  if (ld == nullptr || !IsEntry(entry) || ptr == nullptr || ptr->iNext >= entry->vAttributes.size()) return nullptr;
  return NewText(entry->vAttributes[ptr->iNext++].first);
}

LPWSTR* ldap_get_valuesW(LDAP* ld, LDAPMessage* entry, LPCWSTR attr) {
  if (ld == nullptr || !IsEntry(entry) || attr == nullptr) return nullptr;
  for (const auto& krAttribute : entry->vAttributes) {
    if (!SameName(krAttribute.first, attr)) continue;
    const std::vector<std::u16string>& krvValues = krAttribute.second;
    // The trailing parentheses fill the array with nulls. That provides the terminator and lets
    // ldap_value_freeW clean up a half-filled array: if the third text fails, it frees two and
    // stops at the null. An attribute without values gives an array holding just the terminator,
    // not null.
    auto* ppsz = new (std::nothrow) LPWSTR[krvValues.size() + 1]();
    if (ppsz == nullptr) return nullptr;
    for (size_t i = 0; i < krvValues.size(); ++i) {
      ppsz[i] = NewText(krvValues[i]);
      if (ppsz[i] == nullptr) {
        ldap_value_freeW(ppsz);
        return nullptr;
      }
    }
    return ppsz;
  }
  return nullptr;
}

ULONG ldap_count_valuesW(LPWSTR* vals) {
  ULONG ul = 0;
  if (vals != nullptr)
    while (vals[ul] != nullptr) ++ul;
  return ul;
}

// Stops at the first null, so the array must be one that ldap_get_valuesW built, with its
// terminator in place.
ULONG ldap_value_freeW(LPWSTR* vals) {
  if (vals == nullptr) return LDAP_SUCCESS;
  for (LPWSTR* pp = vals; *pp != nullptr; ++pp) delete[] *pp;
  delete[] vals;
  return LDAP_SUCCESS;
}

LPWSTR ldap_get_dnW(LDAP* ld, LDAPMessage* entry) {
  if (ld == nullptr || !IsEntry(entry) || !entry->fHasDn) return nullptr;
  return NewText(entry->strDn);
}

void ldap_memfreeW(LPWSTR block) { delete[] block; }

void ber_free(BerElement* pBerElement, int) { delete pBerElement; }

ULONG ldap_msgfree(LDAPMessage* res) {
  // An entry is owned by its result's vector; deleting it here would free it a second time when
  // the result goes.
  if (res != nullptr && !IsEntry(res)) delete res;
  return LDAP_SUCCESS;
}

// Read when a connection is made or StartTLS begins, so a connection already open is not affected.
void plat::TrustLdapCertificatesForTesting(const std::string& krstrPemPath) {
  std::lock_guard<std::mutex> lock(g_portLock);
  g_strTrustedPem = krstrPemPath;
}

void plat::LimitLdapWaitForTesting(int iSeconds) {
  std::lock_guard<std::mutex> lock(g_portLock);
  g_iWaitLimit = iSeconds;
}

void plat::LimitLdapAnswersForTesting(ULONG ulEntries, size_t cbAnswer) {
  platldap::SetKeptAtMostForTesting(ulEntries, cbAnswer);
}

// Applies to connections made afterwards; a session already connected keeps its port.
void plat::MapLdapPortForTesting(ULONG ulWellKnown, int iReal) {
  std::lock_guard<std::mutex> lock(g_portLock);
  if (iReal == 0) g_mapPorts.erase(ulWellKnown);
  else g_mapPorts[ulWellKnown] = iReal;
}
