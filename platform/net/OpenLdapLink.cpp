#include "OpenLdapLink.h"

#include <ldap.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "NoPipeSignal.h"

namespace {

// Ends a connection attempt that outlives its time: with a server that takes
// the connection and never answers, the client library's TLS handshake
// would retry without end. The socket is shut down, so the handshake fails.
class ConnectWatch {
 public:
  explicit ConnectWatch(int iSeconds)
      : m_thread([this, iSeconds] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (m_cv.wait_for(lock, std::chrono::seconds(iSeconds), [this] { return m_fDone; })) return;
          m_fFired = true;
          if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
        }) {}
  ~ConnectWatch() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_fDone = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  ConnectWatch(const ConnectWatch&) = delete;
  ConnectWatch& operator=(const ConnectWatch&) = delete;
  void SetSocket(int fd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fd = fd;
    if (m_fFired && fd >= 0) shutdown(fd, SHUT_RDWR);
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_fDone = false;
  bool m_fFired = false;
  int m_fd = -1;
  std::thread m_thread;  // last: starts once the members above exist
};

// The client library writes the unbind and the TLS goodbye to a connection
// whose server has gone: each call holds SIGPIPE back (plat::NoPipeSignal).
using plat::NoPipeSignal;

// The watch of the attempt this thread is making, if any.
thread_local ConnectWatch* t_poWatch = nullptr;

class WatchedAttempt {
 public:
  explicit WatchedAttempt(int iSeconds) : m_oWatch(iSeconds) { t_poWatch = &m_oWatch; }
  ~WatchedAttempt() { t_poWatch = nullptr; }
  WatchedAttempt(const WatchedAttempt&) = delete;
  WatchedAttempt& operator=(const WatchedAttempt&) = delete;
  void SetSocket(int fd) { m_oWatch.SetSocket(fd); }

 private:
  ConnectWatch m_oWatch;
};

// Every read and write on the connection's socket waits at most the network
// time: a server that takes the connection and never answers (a TLS
// handshake left hanging) cannot hold the caller.
int BoundSocketWaits(LDAP* pld, Sockbuf* pSockbuf, LDAPURLDesc*, sockaddr*, ldap_conncb*) {
  int fd = -1;
  if (ber_sockbuf_ctrl(pSockbuf, LBER_SB_OPT_GET_FD, &fd) != 1 || fd < 0) return 0;
  timeval* ptv = nullptr;
  if (ldap_get_option(pld, LDAP_OPT_NETWORK_TIMEOUT, &ptv) != LDAP_OPT_SUCCESS || ptv == nullptr) return 0;
  const timeval tv = *ptv;
  ldap_memfree(ptv);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  // No one answer of the server is taken larger than a whole search may be.
  ber_len_t cbMaximum = platldap::kcbMaximumAnswer + (ber_len_t(64) << 10);
  ber_sockbuf_ctrl(pSockbuf, LBER_SB_OPT_SET_MAX_INCOMING, &cbMaximum);
  if (t_poWatch != nullptr) t_poWatch->SetSocket(fd);
  return 0;
}

void ForgetSocket(LDAP*, Sockbuf*, ldap_conncb*) {
  if (t_poWatch != nullptr) t_poWatch->SetSocket(-1);
}

ldap_conncb g_oBoundWaits = {&BoundSocketWaits, &ForgetSocket, nullptr};

void DemandCertificate(LDAP* pld, const std::string& krstrTrustedPem) {
  int iDemand = LDAP_OPT_X_TLS_DEMAND;
  ldap_set_option(pld, LDAP_OPT_X_TLS_REQUIRE_CERT, &iDemand);
  if (!krstrTrustedPem.empty()) ldap_set_option(pld, LDAP_OPT_X_TLS_CACERTFILE, krstrTrustedPem.c_str());
  int iServer = 0;
  ldap_set_option(pld, LDAP_OPT_X_TLS_NEWCTX, &iServer);
}

}  // namespace

void* platldap::Connect(const std::string& krstrUri, const ConnectOptions& kroOptions) {
  const NoPipeSignal kNoSignal;
  LDAP* pld = nullptr;
  if (ldap_initialize(&pld, krstrUri.c_str()) != LDAP_SUCCESS || pld == nullptr) return nullptr;
  int iVersion = kroOptions.iVersion;
  ldap_set_option(pld, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  const timeval tv{kroOptions.iTimeoutSeconds, 0};
  ldap_set_option(pld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
  // A server that accepts but never answers holds no caller longer.
  ldap_set_option(pld, LDAP_OPT_TIMEOUT, &tv);
  ldap_set_option(pld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  // A wait that a caught signal interrupts (the host's SIGCHLD, a profiler's
  // timer) is waited again, for the time left: otherwise the library answers
  // it as a server that went down.
  // (A switch is on for any pointer but LDAP_OPT_OFF.)
  static const int kiOn = 1;
  ldap_set_option(pld, LDAP_OPT_RESTART, &kiOn);
  ldap_set_option(pld, LDAP_OPT_CONNECT_CB, &g_oBoundWaits);
  if (krstrUri.rfind("ldaps://", 0) == 0) DemandCertificate(pld, kroOptions.strTrustedPem);
  int iConnect = 0;
  {
    const WatchedAttempt oWatch(kroOptions.iTimeoutSeconds);
    iConnect = ldap_connect(pld);
  }
  if (iConnect != LDAP_SUCCESS) {
    ldap_unbind_ext_s(pld, nullptr, nullptr);
    return nullptr;
  }
  return pld;
}

void platldap::SetVersion(void* pHandle, int iVersion) {
  ldap_set_option(static_cast<LDAP*>(pHandle), LDAP_OPT_PROTOCOL_VERSION, &iVersion);
}

int platldap::SimpleBind(void* pHandle, const std::string& krstrName, const std::string& krstrPassword) {
  const NoPipeSignal kNoSignal;
  berval bv{krstrPassword.size(), const_cast<char*>(krstrPassword.data())};
  const int i = ldap_sasl_bind_s(static_cast<LDAP*>(pHandle), krstrName.c_str(), LDAP_SASL_SIMPLE, &bv, nullptr,
                                 nullptr, nullptr);
  return i < 0 ? -1 : i;
}

int platldap::StartTls(void* pHandle, const std::string& krstrTrustedPem) {
  const NoPipeSignal kNoSignal;
  auto* pld = static_cast<LDAP*>(pHandle);
  DemandCertificate(pld, krstrTrustedPem);
  timeval* ptv = nullptr;
  int iSeconds = 5;
  if (ldap_get_option(pld, LDAP_OPT_NETWORK_TIMEOUT, &ptv) == LDAP_OPT_SUCCESS && ptv != nullptr) {
    iSeconds = static_cast<int>(ptv->tv_sec > 0 ? ptv->tv_sec : 1);
    ldap_memfree(ptv);
  }
  WatchedAttempt oWatch(iSeconds);
  int fd = -1;
  if (ldap_get_option(pld, LDAP_OPT_DESC, &fd) == LDAP_OPT_SUCCESS) oWatch.SetSocket(fd);
  return ldap_start_tls_s(pld, nullptr, nullptr);
}

void platldap::Close(void* pHandle) {
  const NoPipeSignal kNoSignal;
  if (pHandle != nullptr) ldap_unbind_ext_s(static_cast<LDAP*>(pHandle), nullptr, nullptr);
}

namespace {

std::atomic<size_t> g_iKeptEntries{platldap::kiMaximumEntries};
std::atomic<size_t> g_cbKeptAnswer{platldap::kcbMaximumAnswer};

}  // namespace

void platldap::KeptAtMost(size_t& riEntries, size_t& rcbAnswer) {
  riEntries = g_iKeptEntries.load();
  rcbAnswer = g_cbKeptAnswer.load();
}

void platldap::SetKeptAtMostForTesting(size_t iEntries, size_t cbAnswer) {
  g_iKeptEntries = iEntries != 0 ? iEntries : kiMaximumEntries;
  g_cbKeptAnswer = cbAnswer != 0 ? cbAnswer : kcbMaximumAnswer;
}

int platldap::Search(void* pHandle, const std::string& krstrBase, int iScope, const std::string& krstrFilter,
                     const std::vector<std::string>* kpvAttributes, bool fTypesOnly, int iSizeLimit, int iTimeLimit,
                     size_t iKeepEntries, size_t cbKeep, std::vector<Entry>& rvEntries, Paging* poPaging) {
  const NoPipeSignal kNoSignal;
  rvEntries.clear();
  auto* pld = static_cast<LDAP*>(pHandle);
  std::vector<char*> vAttributes;
  if (kpvAttributes != nullptr) {
    for (const std::string& kr : *kpvAttributes) vAttributes.push_back(const_cast<char*>(kr.c_str()));
    // An empty list asks for no attribute at all.
    if (vAttributes.empty()) vAttributes.push_back(const_cast<char*>(LDAP_NO_ATTRS));
    vAttributes.push_back(nullptr);
  }
  LDAPControl* pPageControl = nullptr;
  if (poPaging != nullptr && poPaging->iPageSize > 0) {
    berval oCookie{poPaging->strCookie.size(), poPaging->strCookie.data()};
    if (ldap_create_page_control(pld, static_cast<ber_int_t>(poPaging->iPageSize),
                                 poPaging->strCookie.empty() ? nullptr : &oCookie, 0, &pPageControl) != LDAP_SUCCESS)
      return LDAP_NO_MEMORY;
  }
  if (poPaging != nullptr) poPaging->strCookie.clear();  // set again only by a whole page
  LDAPControl* apControls[] = {pPageControl, nullptr};
  timeval tvLimit{iTimeLimit, 0};
  int iMessage = 0;
  int rc = ldap_search_ext(pld, krstrBase.c_str(), iScope, krstrFilter.empty() ? nullptr : krstrFilter.c_str(),
                           kpvAttributes != nullptr ? vAttributes.data() : nullptr, fTypesOnly ? 1 : 0,
                           pPageControl != nullptr ? apControls : nullptr, nullptr,
                           iTimeLimit > 0 ? &tvLimit : nullptr, iSizeLimit, &iMessage);
  if (pPageControl != nullptr) ldap_control_free(pPageControl);
  if (rc != LDAP_SUCCESS) return rc;
  // Each answer waits as long as the search may last, else the exchange's time.
  timeval tvWait{iTimeLimit, 0};
  if (iTimeLimit <= 0) {
    timeval* ptv = nullptr;
    tvWait = {5, 0};
    if (ldap_get_option(pld, LDAP_OPT_TIMEOUT, &ptv) == LDAP_OPT_SUCCESS && ptv != nullptr) {
      tvWait = *ptv;
      ldap_memfree(ptv);
    }
  }
  // The entries are taken one answer at a time, so that a server that sends
  // more than asked (or without end) is stopped at the bound.
  size_t cbKept = 0;
  for (;;) {
    LDAPMessage* pMessage = nullptr;
    timeval tv = tvWait;
    const int iType = ldap_result(pld, iMessage, LDAP_MSG_ONE, &tv, &pMessage);
    if (iType <= 0) {
      if (pMessage != nullptr) ldap_msgfree(pMessage);
      if (iType < 0) {
        rc = LDAP_SERVER_DOWN;
        ldap_get_option(pld, LDAP_OPT_RESULT_CODE, &rc);
      } else {
        rc = LDAP_TIMEOUT;
      }
      ldap_abandon_ext(pld, iMessage, nullptr, nullptr);
      return rc;
    }
    if (iType == LDAP_RES_SEARCH_RESULT) {
      int iResult = LDAP_OTHER;
      LDAPControl** ppControls = nullptr;
      rc = ldap_parse_result(pld, pMessage, &iResult, nullptr, nullptr, nullptr,
                             poPaging != nullptr ? &ppControls : nullptr, 1);
      if (ppControls != nullptr) {
        if (LDAPControl* pResponse = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, ppControls, nullptr)) {
          ber_int_t iCount = 0;
          berval oCookie{};
          if (ldap_parse_pageresponse_control(pld, pResponse, &iCount, &oCookie) == LDAP_SUCCESS) {
            poPaging->strCookie.assign(oCookie.bv_val != nullptr ? oCookie.bv_val : "", oCookie.bv_len);
            ber_memfree(oCookie.bv_val);
          }
        }
        ldap_controls_free(ppControls);
      }
      return rc == LDAP_SUCCESS ? iResult : rc;
    }
    if (iType != LDAP_RES_SEARCH_ENTRY) {
      ldap_msgfree(pMessage);  // references and intermediate answers are not followed
      continue;
    }
    Entry oEntry;
    size_t cbEntry = 0;
    if (char* pszDn = ldap_get_dn(pld, pMessage)) {
      oEntry.strDn = pszDn;
      cbEntry += oEntry.strDn.size();
      ldap_memfree(pszDn);
    }
    BerElement* pBer = nullptr;
    for (char* pszName = ldap_first_attribute(pld, pMessage, &pBer); pszName != nullptr;
         pszName = ldap_next_attribute(pld, pMessage, pBer)) {
      std::vector<std::string> vValues;
      if (berval** ppValues = ldap_get_values_len(pld, pMessage, pszName)) {
        for (berval** pp = ppValues; *pp != nullptr; ++pp) {
          vValues.emplace_back((*pp)->bv_val, (*pp)->bv_len);
          cbEntry += (*pp)->bv_len;
        }
        ldap_value_free_len(ppValues);
      }
      cbEntry += std::char_traits<char>::length(pszName);
      oEntry.vAttributes.emplace_back(pszName, std::move(vValues));
      ldap_memfree(pszName);
    }
    if (pBer != nullptr) ber_free(pBer, 0);
    ldap_msgfree(pMessage);
    if (rvEntries.size() >= iKeepEntries || cbEntry > cbKeep - cbKept) {
      ldap_abandon_ext(pld, iMessage, nullptr, nullptr);
      return LDAP_SIZELIMIT_EXCEEDED;
    }
    cbKept += cbEntry;
    rvEntries.push_back(std::move(oEntry));
  }
}
