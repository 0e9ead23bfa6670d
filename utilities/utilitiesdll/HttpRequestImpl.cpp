#include "HttpRequestImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "WinHttp.h"

namespace {

constexpr char16_t kszTelemetryDataFile[] = u"Telemetrydatafile.txt";

}  // namespace

HttpRequestImpl::HttpRequestImpl() : m_hSession(nullptr) {}

HttpRequestImpl::~HttpRequestImpl() { Close(); }

void* HttpRequestImpl::Open() {
  if (m_hSession == nullptr)
    m_hSession = WinHttpOpen(u"Application Insights SDK/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0);
  return m_hSession;
}

void HttpRequestImpl::Close() {
  if (m_hSession != nullptr) WinHttpCloseHandle(m_hSession);
  m_hSession = nullptr;
}

UINT32 HttpRequestImpl::Send(const ApplicationInsights::core::HttpRequest& kroRequest,
                             const std::function<void(const ApplicationInsights::core::HttpResponse&)>& krfnDone) {
  if (m_hSession == nullptr) return 0xFFFFFFFFu;
  HINTERNET hConnect = nullptr, hRequest = nullptr;
  auto Fail = [&]() -> UINT32 {
    const DWORD kdwError = GetLastError();
    if (hRequest != nullptr) WinHttpCloseHandle(hRequest);
    if (hConnect != nullptr) WinHttpCloseHandle(hConnect);
    return kdwError;
  };
  const std::u16string& krstrHost = kroRequest.GetHostname();
  if (krstrHost.empty() && kroRequest.GetDataFileFlag()) {
    // No endpoint configured: the dump modes keep their copy all the same.
    WCHAR szTemp[261] = {};
    const DWORD kcch = GetTempPathW(261, szTemp);
    if (kcch > 0 && kcch <= 260) Append(std::u16string(szTemp) + kszTelemetryDataFile, kroRequest.GetBody());
  }
  hConnect = WinHttpConnect(m_hSession, krstrHost.c_str(), INTERNET_DEFAULT_HTTPS_PORT, 0);
  if (hConnect == nullptr) return Fail();
  const int kiMethod = kroRequest.GetMethod();
  const char16_t* kpszVerb = kiMethod == 1 ? u"POST" : kiMethod == 0 ? u"GET" : u"PUT";
  hRequest = WinHttpOpenRequest(hConnect, kpszVerb, kroRequest.GetPath().c_str(), nullptr, WINHTTP_NO_REFERER,
                                WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
  if (hRequest == nullptr) return Fail();
  SetLastError(0);
  if (!WinHttpSetTimeouts(hRequest, 10000, 10000, 10000, 10000) && GetLastError() != 0) return Fail();
  std::string strBody = plat::Utf8Of(kroRequest.GetBody());
  std::u16string strHeaders;
  for (const auto& [krstrName, krstrValue] : kroRequest.GetHeaders()) strHeaders += krstrName + u": " + krstrValue + u"\r\n";
  if (kroRequest.GetDataFileFlag()) {
    WCHAR szTemp[261] = {};
    const DWORD kcch = GetTempPathW(261, szTemp);
    if (kcch > 0 && kcch <= 260) Append(std::u16string(szTemp) + kszTelemetryDataFile, kroRequest.GetBody());
  }
  const DWORD kcbBody = static_cast<DWORD>(strBody.size());
  if (!WinHttpSendRequest(hRequest, strHeaders.c_str(), static_cast<DWORD>(-1), strBody.data(), kcbBody, kcbBody, 0))
    return Fail();
  if (!WinHttpReceiveResponse(hRequest, nullptr)) return Fail();
  DWORD dwStatus = 0, cbStatus = sizeof dwStatus;
  if (!WinHttpQueryHeaders(hRequest, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &dwStatus, &cbStatus, WINHTTP_NO_HEADER_INDEX))
    return Fail();
  ApplicationInsights::core::HttpResponse oResponse;
  oResponse.iStatusCode = static_cast<INT32>(dwStatus);
  for (;;) {
    DWORD cbAvailable = 0;
    if (!WinHttpQueryDataAvailable(hRequest, &cbAvailable)) return Fail();
    if (cbAvailable == 0) break;
    std::vector<char> v(cbAvailable);
    DWORD cbRead = 0;
    if (!WinHttpReadData(hRequest, v.data(), cbAvailable, &cbRead)) return Fail();
    if (cbRead == 0) break;
    oResponse.strBody.append(v.data(), cbRead);
  }
  WinHttpCloseHandle(hRequest);
  WinHttpCloseHandle(hConnect);
  if (krfnDone) krfnDone(oResponse);
  return 0;
}

void HttpRequestImpl::Append(const std::u16string& krstrPath, const std::u16string& krstrBody) {
  const std::string strHost = plat::ToHostPath(krstrPath.c_str());
  if (strHost.empty()) return;
  // Never through a link a third party planted in the temporary folder.
  const int fd = ::open(strHost.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string strLine = plat::Utf8Of(krstrBody) + "\n";
  size_t iDone = 0;
  while (iDone < strLine.size()) {
    const ssize_t cb = ::write(fd, strLine.data() + iDone, strLine.size() - iDone);
    if (cb <= 0) break;
    iDone += static_cast<size_t>(cb);
  }
  ::close(fd);
}
