#include "XHttp.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "CodePages.h"
#include "DevlinkPeers.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformSecurity.h"

namespace {

constexpr DWORD kdwDefaultTimeoutMs = 30000;

void EnsureCurl() {
  static std::once_flag s_oOnce;
  std::call_once(s_oOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Utf8(LPCWSTR psz) { return psz == nullptr ? std::string() : plat::Utf8Of(psz); }

struct Sink {
  std::vector<BYTE>* pvBody = nullptr;
  FILE* pFile = nullptr;
  ULONGLONG cbMaximum = 0;
  ULONGLONG cbTaken = 0;
  bool fTooLarge = false;
};

size_t OnBody(char* pData, size_t cSize, size_t cCount, void* pUser) {
  Sink* pSink = static_cast<Sink*>(pUser);
  const size_t cb = cSize * cCount;
  // Past the maximum the transfer ends: a short count aborts it.
  if (cb > pSink->cbMaximum - pSink->cbTaken) {
    pSink->fTooLarge = true;
    return 0;
  }
  pSink->cbTaken += cb;
  if (pSink->pFile != nullptr) return fwrite(pData, 1, cb, pSink->pFile);
  pSink->pvBody->insert(pSink->pvBody->end(), reinterpret_cast<BYTE*>(pData), reinterpret_cast<BYTE*>(pData) + cb);
  return cb;
}

int OnProgress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const HANDLE hStop = static_cast<HANDLE>(pUser);
  return hStop != nullptr && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0 ? 1 : 0;
}

// Connects and shakes hands only, checking no certificate: nothing goes
// over the connection.
CURLcode HandshakeOnly(const std::string& krstrUrl, curl_slist* pConnectTo, DWORD dwTimeoutMs) {
  CURL* pCurl = curl_easy_init();
  if (pCurl == nullptr) return CURLE_FAILED_INIT;
  curl_easy_setopt(pCurl, CURLOPT_URL, krstrUrl.c_str());
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(dwTimeoutMs));
  curl_easy_setopt(pCurl, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 0L);
  if (pConnectTo != nullptr) curl_easy_setopt(pCurl, CURLOPT_CONNECT_TO, pConnectTo);
  const CURLcode keResult = curl_easy_perform(pCurl);
  curl_easy_cleanup(pCurl);
  return keResult;
}

}  // namespace

XHttp::XHttp(HANDLE hStopEvent, DWORD dwTimeoutMs, HWND) : m_hStopEvent(hStopEvent), m_dwTimeoutMs(dwTimeoutMs) {}

XHttp::XHttp(HANDLE hStopEvent, HWND) : m_hStopEvent(hStopEvent), m_dwTimeoutMs(kdwDefaultTimeoutMs) {}

XHttp::~XHttp() = default;

void XHttp::SetMaximumSize(ULONGLONG cbMaximum) {
  m_cbMaximum = cbMaximum != 0 ? cbMaximum : kcbDeviceDocumentMaximum;
}

HTTP_REQ_STATUS XHttp::Fail(HTTP_REQ_STATUS eStatus, const std::string& krstrWhy) {
  m_strLastError = krstrWhy;
  return eStatus;
}

HTTP_REQ_STATUS XHttp::Transfer(const std::string& krstrUrl, std::vector<BYTE>* pvBody, const std::string* kpstrFile,
                                LPCWSTR pszUser, LPCWSTR pszPassword, const std::string* kpstrPost,
                                const std::string* kpstrContentType, DWORD* pdwStatus) {
  if (pdwStatus != nullptr) *pdwStatus = 0;
  m_strLastError.clear();
  m_fNoTls = false;
  EnsureCurl();
  if (m_hStopEvent != nullptr && WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0)
    return Fail(HTTP_REQ_REFUSED_OR_STOPPED, "stopped");
  const bool kfSecure = krstrUrl.rfind("https://", 0) == 0;
  CURL* pCurl = curl_easy_init();
  if (pCurl == nullptr) return Fail(HTTP_REQ_FAILED, "no transfer could be made");
  Sink oSink;
  std::vector<BYTE> vScratch;
  oSink.pvBody = pvBody != nullptr ? pvBody : &vScratch;
  oSink.cbMaximum = m_cbMaximum;
  // A file is written as the caller, as the platform writes files, and
  // beside its place until the answer is whole: a failed transfer leaves
  // what the place held.
  // Both go through the folder the check judged.
  plat::JudgedFile oFile, oPart;
  if (kpstrFile != nullptr) {
    if (!plat::PlatformSecurity::CheckFileOpen(*kpstrFile, GENERIC_WRITE, true, oFile)) {
      curl_easy_cleanup(pCurl);
      return Fail(HTTP_REQ_FAILED, "access to the file " + *kpstrFile + " is denied");
    }
    static std::atomic<unsigned> s_uPart{0};
    oPart =
        oFile.Sibling(oFile.Name() + ".part" + std::to_string(getpid()) + "-" + std::to_string(s_uPart++));
    const int fd = oPart.Open(O_WRONLY | O_CREAT | O_EXCL, 0666);
    oSink.pFile = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (oSink.pFile == nullptr) {
      if (fd >= 0) {
        close(fd);
        oPart.Remove(false);
      }
      curl_easy_cleanup(pCurl);
      return Fail(HTTP_REQ_FAILED, "the file could not be written");
    }
    plat::NotePartFileMade(oPart.Path());
  }
  curl_easy_setopt(pCurl, CURLOPT_URL, krstrUrl.c_str());
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_dwTimeoutMs));
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &oSink);
  curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, m_hStopEvent);
  // A declared length above the maximum ends the transfer before the body.
  curl_easy_setopt(pCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_cbMaximum));
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string strUser = Utf8(pszUser), strPassword = Utf8(pszPassword);
  if (pszUser != nullptr) {
    // Over a plain connection only Digest: Basic (and the rest of "any")
    // would hand the password to whoever answers at the address.
    curl_easy_setopt(pCurl, CURLOPT_HTTPAUTH, kfSecure ? CURLAUTH_ANY : CURLAUTH_DIGEST);
    curl_easy_setopt(pCurl, CURLOPT_USERNAME, strUser.c_str());
    curl_easy_setopt(pCurl, CURLOPT_PASSWORD, strPassword.c_str());
  }
  // The tests' seams: a mapped host is reached on its loopback port under
  // its own name (so a certificate for the name still has to match), and a
  // certificate authority of the test is trusted.
  curl_slist* pHeaders = nullptr;
  if (kpstrPost != nullptr) {
    curl_easy_setopt(pCurl, CURLOPT_POST, 1L);
    curl_easy_setopt(pCurl, CURLOPT_POSTFIELDS, kpstrPost->data());
    curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(kpstrPost->size()));
    if (kpstrContentType != nullptr)
      pHeaders = curl_slist_append(pHeaders, ("Content-Type: " + *kpstrContentType).c_str());
    curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
  }
  curl_slist* pConnectTo = nullptr;
  const std::string strHost = DevlinkPeers::HostOfUrl(krstrUrl);
  const int iMapped = strHost.empty() ? 0 : DevlinkPeers::LoopbackPortOf(std::u16string(strHost.begin(), strHost.end()));
  if (iMapped != 0) {
    pConnectTo = curl_slist_append(pConnectTo, (strHost + "::127.0.0.1:" + std::to_string(iMapped)).c_str());
    curl_easy_setopt(pCurl, CURLOPT_CONNECT_TO, pConnectTo);
  }
  // A device trusted by its own certificate is checked against it alone,
  // without the system's store.
  std::string strAuthority = DevlinkPeers::TrustedCertificateFile();
  if (strAuthority.empty()) strAuthority = DevlinkPeers::SystemCertificatesForTesting();
  if (!strAuthority.empty()) {
    curl_easy_setopt(pCurl, CURLOPT_CAINFO, strAuthority.c_str());
    curl_easy_setopt(pCurl, CURLOPT_CAPATH, nullptr);
  }
  // A test's silent device is as a host that cannot be reached.
  CURLcode eResult = iMapped == 0 && DevlinkPeers::IsSilentForTesting(std::u16string(strHost.begin(), strHost.end()))
                         ? CURLE_COULDNT_CONNECT
                         : curl_easy_perform(pCurl);
  // A machine without certificate authorities trusts no device; whether the
  // device speaks TLS at all (or is a plain one, asked in plain next) is
  // still told by a handshake that sends nothing.
  const bool kfNoAuthorities = kfSecure && eResult == CURLE_SSL_CACERT_BADFILE;
  if (kfNoAuthorities) {
    const CURLcode keHandshake = HandshakeOnly(krstrUrl, pConnectTo, m_dwTimeoutMs);
    eResult = keHandshake == CURLE_OK ? CURLE_PEER_FAILED_VERIFICATION : keHandshake;
  }
  if (pConnectTo != nullptr) curl_slist_free_all(pConnectTo);
  if (pHeaders != nullptr) curl_slist_free_all(pHeaders);
  long lStatus = 0;
  curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &lStatus);
  long lOffered = 0;
  curl_easy_getinfo(pCurl, CURLINFO_HTTPAUTH_AVAIL, &lOffered);
  if (pdwStatus != nullptr) *pdwStatus = static_cast<DWORD>(lStatus);
  curl_easy_cleanup(pCurl);
  const bool kfFileWritten = oSink.pFile == nullptr || fclose(oSink.pFile) == 0;
  HTTP_REQ_STATUS eStatus = HTTP_REQ_SUCCESS;
  if (!kfFileWritten) {
    eStatus = Fail(HTTP_REQ_FAILED, "the file could not be written");
  } else if (eResult == CURLE_ABORTED_BY_CALLBACK) {
    eStatus = Fail(HTTP_REQ_REFUSED_OR_STOPPED, "stopped");
  } else if (pszUser != nullptr && !kfSecure && lStatus == 401 && (lOffered & CURLAUTH_DIGEST) == 0) {
    eStatus = Fail(HTTP_REQ_CREDENTIALS_WITHHELD,
                   "the device asks for credentials over plain http without Digest; they were not sent");
  } else if (lStatus == 401 || lStatus == 403) {
    // A refusal whatever its page's size: its caller stops asking.
    eStatus = Fail(HTTP_REQ_REFUSED_OR_STOPPED, "refused with status " + std::to_string(lStatus));
  } else if (oSink.fTooLarge || eResult == CURLE_FILESIZE_EXCEEDED) {
    eStatus = Fail(HTTP_REQ_TOO_LARGE, "the answer exceeds the maximum of " + std::to_string(m_cbMaximum) + " bytes");
  } else if (eResult != CURLE_OK) {
    m_fNoTls = kfSecure && (eResult == CURLE_COULDNT_CONNECT || eResult == CURLE_SSL_CONNECT_ERROR);
    eStatus = Fail(eResult == CURLE_PEER_FAILED_VERIFICATION ? HTTP_REQ_CREDENTIALS_WITHHELD : HTTP_REQ_FAILED,
                   std::string("the transfer failed: ") +
                       (kfNoAuthorities && eResult == CURLE_PEER_FAILED_VERIFICATION
                            ? "no certificate authority is installed to check the device's certificate"
                            : curl_easy_strerror(eResult)));
  } else if (lStatus < 200 || lStatus > 299) {
    eStatus = Fail(HTTP_REQ_FAILED, "answered with status " + std::to_string(lStatus));
  }
  if (kpstrFile != nullptr && eStatus == HTTP_REQ_SUCCESS) {
    struct stat oWas;
    const bool kfExisted = oFile.Stat(oWas);
    if (!plat::JudgedFile::Rename(oPart, oFile, 0))
      eStatus = Fail(HTTP_REQ_FAILED, "the file could not be written");
    else if (!kfExisted)
      plat::PlatformSecurity::FileCreated(oFile, false);
  }
  if (eStatus != HTTP_REQ_SUCCESS) {
    oSink.pvBody->clear();
    if (kpstrFile != nullptr) oPart.Remove(false);
  }
  if (kpstrFile != nullptr) plat::NotePartFileGone(oPart.Path());
  return eStatus;
}

HTTP_REQ_STATUS XHttp::DownloadHttpContent(LPCWSTR pszHost, LPCWSTR pszPath, std::vector<BYTE>& rvBody, bool,
                                           LPCWSTR pszUser, LPCWSTR pszPassword) {
  rvBody.clear();
  if (pszHost == nullptr || *pszHost == 0) return Fail(HTTP_REQ_FAILED, "no device address");
  if (pszUser == nullptr) return Transfer(DevlinkPeers::HttpUrl(pszHost, Utf8(pszPath)), &rvBody, nullptr, nullptr, nullptr);
  const HTTP_REQ_STATUS keSecure =
      Transfer(DevlinkPeers::HttpsUrl(pszHost, Utf8(pszPath)), &rvBody, nullptr, pszUser, pszPassword);
  // A certificate that is not trusted withholds the credentials; only an
  // address without TLS is asked in plain (Transfer allows Digest only).
  if (keSecure != HTTP_REQ_FAILED || !m_fNoTls) {
    if (keSecure == HTTP_REQ_CREDENTIALS_WITHHELD)
      m_strLastError = "the device's certificate is not trusted; the credentials were not sent (" + m_strLastError + ")";
    return keSecure;
  }
  return Transfer(DevlinkPeers::HttpUrl(pszHost, Utf8(pszPath)), &rvBody, nullptr, pszUser, pszPassword);
}

bool XHttp::DownloadHttpContentToByteBufferUsingFullURL(LPCWSTR pszUrl, bool, LPCWSTR pszUser, LPCWSTR pszPassword,
                                                        DWORD, std::vector<BYTE>& rvBody) {
  rvBody.clear();
  return Transfer(Utf8(pszUrl), &rvBody, nullptr, pszUser, pszPassword) == HTTP_REQ_SUCCESS;
}

bool XHttp::DownloadHttpContentToFileUsingFullURL(LPCWSTR pszUrl, LPCWSTR pszFilePath, bool, LPCWSTR pszUser,
                                                  LPCWSTR pszPassword, DWORD) {
  if (pszFilePath == nullptr) return false;
  const std::string strFile = plat::ToHostPath(pszFilePath);
  return Transfer(Utf8(pszUrl), nullptr, &strFile, pszUser, pszPassword) == HTTP_REQ_SUCCESS;
}

void XHttp::UnderscoreEncodeStringForUseAsUrlParameter(std::u16string& rstrText) {
  static const char kszHex[] = "0123456789ABCDEF";
  const std::string strBytes = Utf8(rstrText.c_str());
  std::u16string strOut;
  for (unsigned char c : strBytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      strOut.push_back(c);
    } else {
      strOut.push_back(u'%');
      strOut.push_back(static_cast<char16_t>(kszHex[c >> 4]));
      strOut.push_back(static_cast<char16_t>(kszHex[c & 15]));
    }
  }
  rstrText.swap(strOut);
}

bool XHttp::PostToFullURL(LPCWSTR pszUrl, const std::string& krstrContentType, const std::string& krstrBody,
                          std::vector<BYTE>& rvAnswer, DWORD& rdwStatus) {
  rvAnswer.clear();
  rdwStatus = 0;
  const std::string strUrl = Utf8(pszUrl);
  // Credentials travel in the body: never over a plain connection.
  if (strUrl.rfind("https://", 0) != 0) {
    Fail(HTTP_REQ_CREDENTIALS_WITHHELD, "a POST goes over https only");
    return false;
  }
  return Transfer(strUrl, &rvAnswer, nullptr, nullptr, nullptr, &krstrBody, &krstrContentType, &rdwStatus) ==
         HTTP_REQ_SUCCESS;
}
