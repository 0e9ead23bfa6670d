/*
 * Carries out the WinHTTP calls on libcurl, with every handle a pointer to one heap object tagged
 * as session, connection or request. Host and port are copied from the connection into the
 * request, so a request does not need its parents once it is open. WinHttpSendRequest does the
 * whole exchange and blocks until it ends; it leaves the outcome, status and body in the request,
 * where the later calls read them without touching the network. The test routes and the authority
 * file are process-wide and kept under one lock, which is not held during an exchange. The handles
 * have no lock of their own, so one request must not be used by two threads at once.
 */
#include "WinHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "CodePages.h"
#include "LastError.h"

#ifndef ERROR_INVALID_OPERATION
#define ERROR_INVALID_OPERATION 4317L
#endif

namespace {

enum class WinHttpKind { session, connection, request };

// One type serves all three kinds, so that a handle's kind can be read before anything else is
// known about it. The verb, the path and the fields of the exchange matter only in a request.
struct WinHttpObject {
  WinHttpKind eKind = WinHttpKind::session;
  std::u16string strHost;
  INTERNET_PORT nPort = 0;
  std::u16string strVerb, strPath;
  bool fSecure = false;
  // Milliseconds. A new request starts with these values.
  long lResolveMs = 0, lConnectMs = 60000, lSendMs = 30000, lReceiveMs = 30000;
  // True only after an exchange that ended well; with fDone false, dwError holds the failure, or 0
  // when nothing was sent yet.
  bool fDone = false;
  DWORD dwError = 0;
  long lStatus = 0;
  std::string strBody;
  // Bytes of strBody already handed out; never more than its size, since the subtractions below
  // rely on that.
  size_t iRead = 0;
};

WinHttpObject* NewWinHttpObject(WinHttpKind eKind) {
  auto* p = new WinHttpObject();
  p->eKind = eKind;
  return p;
}

struct WinHttpRoute {
  int iPort;
  bool fPlain;
};

// Guards the routes, the authority path and the flag below.
std::mutex g_oWinHttpLock;
std::map<std::u16string, WinHttpRoute> g_mWinHttpRoutes;
std::string g_strWinHttpAuthority;
bool g_fWinHttpEnvironmentRead = false;

// Programs that a test starts take the seams from their environment:
// "ORDAN_TEST_WINHTTP_ROUTE" = host "=" port, with ",plain" for a peer
// without TLS, and "ORDAN_TEST_WINHTTP_CA" = a PEM file. Called locked.
void WinHttpReadTestEnvironment() {
  // Read once per process: changes to the environment after the first send have no effect.
  if (g_fWinHttpEnvironmentRead) return;
  g_fWinHttpEnvironmentRead = true;
  if (const char* pszRoute = std::getenv("ORDAN_TEST_WINHTTP_ROUTE"); pszRoute != nullptr) {
    std::string str(pszRoute);
    const size_t iEq = str.find('=');
    if (iEq != std::string::npos) {
      const bool fPlain = str.find(",plain") != std::string::npos;
      // atoi stops at the first character that is no digit, so "host=8443,plain" gives port 8443
      // and the plain flag. Text without a number gives 0 and is ignored, like a port out of
      // range.
      const int iPort = std::atoi(str.c_str() + iEq + 1);
      if (iPort > 0 && iPort < 65536)
        g_mWinHttpRoutes[std::u16string(str.begin(), str.begin() + static_cast<long>(iEq))] = WinHttpRoute{iPort, fPlain};
    }
  }
  if (const char* pszCa = std::getenv("ORDAN_TEST_WINHTTP_CA"); pszCa != nullptr) g_strWinHttpAuthority = pszCa;
}

// The gate for calls that need a certain kind of handle; it sets the last error itself, so callers
// just return. A closed handle cannot be recognised: the object must still be alive.
WinHttpObject* WinHttpOf(HINTERNET h, WinHttpKind eKind) {
  auto* p = static_cast<WinHttpObject*>(h);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (p->eKind != eKind) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return p;
}

// Holds the answer's body up to the maximum; a longer one ends the exchange.
struct WinHttpSink {
  std::string* pstrBody;
  bool fTooLarge = false;
};

// libcurl calls this for each piece of the body; answering fewer bytes than it offered makes it
// abort the exchange.
size_t WinHttpCollect(char* p, size_t cb, size_t n, void* pUser) {
  auto* pSink = static_cast<WinHttpSink*>(pUser);
  // Compares with the room left instead of adding up, and the body never exceeds the maximum, so
  // the subtraction cannot wrap. With 216 bytes left, a piece of 216 is taken and one of 217
  // refused.
  if (cb * n > kcbWinHttpMaximumAnswer - pSink->pstrBody->size()) {
    // libcurl reports the abort as a plain write error; this flag lets the sender tell an
    // oversized answer from other failures.
    pSink->fTooLarge = true;
    return 0;
  }
  pSink->pstrBody->append(p, cb * n);
  return cb * n;
}

// Failures not listed, such as a connection lost midway, count as a connection error.
DWORD WinHttpErrorOf(CURLcode e) {
  switch (e) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_WINHTTP_TIMEOUT;
    case CURLE_URL_MALFORMAT:
      return ERROR_WINHTTP_INVALID_URL;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_WINHTTP_SECURE_FAILURE;
    default:
      return ERROR_WINHTTP_CONNECTION_ERROR;
  }
}

}  // namespace

HINTERNET WinHttpOpen(LPCWSTR, DWORD, LPCWSTR, LPCWSTR, DWORD) {
  // The static runs libcurl's global set-up once, even with several threads opening sessions, and
  // keeps its result: after a failure every later open fails too.
  static const CURLcode keInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (keInit != CURLE_OK) {
    SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
    return nullptr;
  }
  return NewWinHttpObject(WinHttpKind::session);
}

HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pszServerName, INTERNET_PORT nServerPort, DWORD) {
  // The session is only checked for its kind; the connection keeps no link to it.
  if (WinHttpOf(hSession, WinHttpKind::session) == nullptr) return nullptr;
  if (pszServerName == nullptr || *pszServerName == 0) {
    SetLastError(ERROR_WINHTTP_INVALID_URL);
    return nullptr;
  }
  auto* p = NewWinHttpObject(WinHttpKind::connection);
  p->strHost = pszServerName;
  p->nPort = nServerPort;
  return p;
}

HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pszVerb, LPCWSTR pszObjectName, LPCWSTR, LPCWSTR, LPCWSTR*,
                             DWORD dwFlags) {
  const WinHttpObject* pConnect = WinHttpOf(hConnect, WinHttpKind::connection);
  if (pConnect == nullptr) return nullptr;
  auto* p = NewWinHttpObject(WinHttpKind::request);
  p->strHost = pConnect->strHost;
  p->nPort = pConnect->nPort;
  // A null verb or path falls back to a GET of the root.
  p->strVerb = pszVerb != nullptr ? pszVerb : u"GET";
  p->strPath = pszObjectName != nullptr ? pszObjectName : u"/";
  p->fSecure = (dwFlags & WINHTTP_FLAG_SECURE) != 0;
  return p;
}

// Takes any kind of handle, but opening a request does not copy timeouts from its connection: set
// them on the request, before sending. -1 and 0 are both accepted and leave the matching limit
// unset in the send.
BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolve, int nConnect, int nSend, int nReceive) {
  auto* p = static_cast<WinHttpObject*>(hInternet);
  if (p == nullptr || nResolve < -1 || nConnect < -1 || nSend < -1 || nReceive < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  p->lResolveMs = nResolve;
  p->lConnectMs = nConnect;
  p->lSendMs = nSend;
  p->lReceiveMs = nReceive;
  return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR pszHeaders, DWORD dwHeadersLength, LPVOID pOptional,
                        DWORD dwOptionalLength, DWORD, DWORD_PTR) {
  WinHttpObject* p = WinHttpOf(hRequest, WinHttpKind::request);
  if (p == nullptr) return FALSE;
  WinHttpRoute oRoute{0, false};
  std::string strAuthority;
  {
    // Route and authority are copied out under the lock, so that a slow exchange does not block
    // other requests or the test seams.
    std::lock_guard<std::mutex> oLock(g_oWinHttpLock);
    WinHttpReadTestEnvironment();
    if (auto it = g_mWinHttpRoutes.find(p->strHost); it != g_mWinHttpRoutes.end()) oRoute = it->second;
    strAuthority = g_strWinHttpAuthority;
  }
  const std::string strHost = plat::Utf8Of(p->strHost);
  // TLS asked for by the flag is given up only for a host with a plain test route.
  const bool fTls = p->fSecure && !(oRoute.iPort != 0 && oRoute.fPlain);
  const std::string strUrl = std::string(fTls ? "https://" : "http://") + strHost + ":" + std::to_string(p->nPort) +
                             plat::Utf8Of(p->strPath);
  CURL* pCurl = curl_easy_init();
  if (pCurl == nullptr) {
    SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
    return FALSE;
  }
  curl_slist* pHeaders = nullptr;
  if (pszHeaders != nullptr) {
    // Length (DWORD)-1 reads up to the terminator; any other length is taken as it is, and the
    // text needs no terminator then.
    std::u16string strAll = dwHeadersLength == static_cast<DWORD>(-1) ? std::u16string(pszHeaders)
                                                                     : std::u16string(pszHeaders, dwHeadersLength);
    size_t i = 0;
    // Splits at CR LF and skips empty lines. For "A: 1\r\nB: 2" the first line ends at 4 and the
    // next starts at 6; the second ends at the text's end, 10, and i becomes 12, which ends the
    // loop.
    while (i < strAll.size()) {
      size_t iEnd = strAll.find(u"\r\n", i);
      if (iEnd == std::u16string::npos) iEnd = strAll.size();
      if (iEnd > i) pHeaders = curl_slist_append(pHeaders, plat::Utf8Of(strAll.substr(i, iEnd - i)).c_str());
      i = iEnd + 2;
    }
  }
  // A header with no value removes libcurl's own: without this it may send "Expect: 100-continue"
  // with a larger body and wait for the server's go-ahead.
  pHeaders = curl_slist_append(pHeaders, "Expect:");
  curl_slist* pConnectTo = nullptr;
  // Redirects only the connection. The URL keeps the real host, so the Host header and the name
  // checked in the certificate stay those of the host.
  if (oRoute.iPort != 0) {
    pConnectTo = curl_slist_append(
        pConnectTo, (strHost + ":" + std::to_string(p->nPort) + ":127.0.0.1:" + std::to_string(oRoute.iPort)).c_str());
    curl_easy_setopt(pCurl, CURLOPT_CONNECT_TO, pConnectTo);
  }
  const std::string strVerb = plat::Utf8Of(p->strVerb);
  curl_easy_setopt(pCurl, CURLOPT_URL, strUrl.c_str());
  curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, strVerb.c_str());
  // For other verbs a body is always set, if need be an empty one; a body passed with GET is
  // ignored. libcurl does not copy these bytes, so the caller's buffer must last until the
  // exchange ends, which it does as this call blocks. The explicit size lets the body hold zero
  // bytes.
  if (strVerb != "GET") {
    curl_easy_setopt(pCurl, CURLOPT_POSTFIELDS, pOptional != nullptr ? static_cast<const char*>(pOptional) : "");
    curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(pOptional != nullptr ? dwOptionalLength : 0));
  }
  curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
  // Keeps libcurl from using signals for its timeouts, which would be unfit for a process with
  // several threads.
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (p->lConnectMs > 0) curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT_MS, p->lConnectMs);
  // libcurl has one limit for the whole transfer, connecting included, so the two times are added:
  // the defaults give 30000 + 30000 = 60000 ms. If either is not positive, no overall limit is
  // set.
  if (p->lReceiveMs > 0 && p->lSendMs > 0) curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, p->lSendMs + p->lReceiveMs);
  if (!strAuthority.empty()) curl_easy_setopt(pCurl, CURLOPT_CAINFO, strAuthority.c_str());
  // Clears what an earlier exchange left, so that a request can be sent again and is read from the
  // start.
  p->strBody.clear();
  p->iRead = 0;
  WinHttpSink oSink{&p->strBody};
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, WinHttpCollect);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &oSink);
  // A declared length over the maximum ends the exchange before the body.
  curl_easy_setopt(pCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kcbWinHttpMaximumAnswer));
  const CURLcode eResult = curl_easy_perform(pCurl);
  // Must come before the cleanup, which frees the handle that holds the status. The header and
  // route lists were in use until the transfer ended and are freed only after it.
  curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &p->lStatus);
  curl_easy_cleanup(pCurl);
  curl_slist_free_all(pHeaders);
  if (pConnectTo != nullptr) curl_slist_free_all(pConnectTo);
  // Success means that an answer arrived whole, whatever its status: a 404 or 500 counts as done,
  // and callers must query the code.
  p->fDone = eResult == CURLE_OK;
  // The size limit can strike in two ways, by the declared length or while collecting; both give
  // the same error.
  p->dwError = p->fDone ? 0
               : oSink.fTooLarge || eResult == CURLE_FILESIZE_EXCEEDED
                   ? static_cast<DWORD>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE)
                   : WinHttpErrorOf(eResult);
  if (!p->fDone) {
    // Nothing of a refused answer is kept.
    std::string().swap(p->strBody);
    SetLastError(p->dwError);
    return FALSE;
  }
  return TRUE;
}

// Does no waiting: it repeats the stored outcome of the send, or ERROR_INVALID_OPERATION when
// nothing was sent.
BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID) {
  WinHttpObject* p = WinHttpOf(hRequest, WinHttpKind::request);
  if (p == nullptr) return FALSE;
  if (!p->fDone) {
    SetLastError(p->dwError != 0 ? p->dwError : ERROR_INVALID_OPERATION);
    return FALSE;
  }
  return TRUE;
}

BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR, LPVOID pBuffer, LPDWORD pdwBufferLength,
                         LPDWORD) {
  WinHttpObject* p = WinHttpOf(hRequest, WinHttpKind::request);
  if (p == nullptr) return FALSE;
  // The status exists only after a successful exchange, and the buffer must hold a DWORD; every
  // refusal gives the same error.
  if (!p->fDone || dwInfoLevel != (WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER) || pBuffer == nullptr ||
      pdwBufferLength == nullptr || *pdwBufferLength < sizeof(DWORD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *static_cast<DWORD*>(pBuffer) = static_cast<DWORD>(p->lStatus);
  *pdwBufferLength = sizeof(DWORD);
  return TRUE;
}

// Counts what is left unread; 0 means the end of the body. The maximum of 16 MiB keeps the count
// within a DWORD.
BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD pdwAvailable) {
  WinHttpObject* p = WinHttpOf(hRequest, WinHttpKind::request);
  if (p == nullptr || pdwAvailable == nullptr) return FALSE;
  *pdwAvailable = static_cast<DWORD>(p->strBody.size() - p->iRead);
  return TRUE;
}

BOOL WinHttpReadData(HINTERNET hRequest, LPVOID pBuffer, DWORD dwToRead, LPDWORD pdwRead) {
  WinHttpObject* p = WinHttpOf(hRequest, WinHttpKind::request);
  if (p == nullptr || pBuffer == nullptr || pdwRead == nullptr) return FALSE;
  // Limited to what is left: a body of 10 bytes read 8 at a time gives 8, 2 and then 0. Reading at
  // the end succeeds with 0 bytes, which is how a read loop knows to stop.
  const size_t cb = std::min<size_t>(dwToRead, p->strBody.size() - p->iRead);
  std::copy_n(p->strBody.data() + p->iRead, cb, static_cast<char*>(pBuffer));
  p->iRead += cb;
  *pdwRead = static_cast<DWORD>(cb);
  return TRUE;
}

// Frees just this object, whatever its kind; handles opened from it stay valid and need their own
// close. A handle must be closed only once.
BOOL WinHttpCloseHandle(HINTERNET hInternet) {
  if (hInternet == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete static_cast<WinHttpObject*>(hInternet);
  return TRUE;
}

namespace plat {

// The host must match the name given to WinHttpConnect exactly, case included. A change counts
// from the next send; an exchange under way keeps the route it copied.
void WinHttpRouteHostForTesting(const std::u16string& krstrHost, int iPort, bool fPlain) {
  std::lock_guard<std::mutex> oLock(g_oWinHttpLock);
  if (iPort == 0)
    g_mWinHttpRoutes.erase(krstrHost);
  else
    g_mWinHttpRoutes[krstrHost] = WinHttpRoute{iPort, fPlain};
}

void WinHttpTrustCertificateFileForTesting(const std::string& krstrPemPath) {
  std::lock_guard<std::mutex> oLock(g_oWinHttpLock);
  // Only the path is kept; the file itself is read during an exchange, so it must still exist
  // then.
  g_strWinHttpAuthority = krstrPemPath;
}

}  // namespace plat
