#pragma once
// devlink's HTTP transport over libcurl: one GET per call, into memory or a
// file. The stop event, when given, ends a transfer as soon as it is set.
// Every answer is bounded (SetMaximumSize): a larger one ends the transfer,
// and nothing of it is kept. Credentials go only over https with the
// server's certificate checked, or over plain http with Digest; a server
// that asks for anything else over plain http never receives them. A device
// address is turned into a URL by DevlinkPeers.
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

enum HTTP_REQ_STATUS : int {
  HTTP_REQ_SUCCESS = 0,
  HTTP_REQ_FAILED = 1,
  HTTP_REQ_REFUSED_OR_STOPPED = 2,  // 401/403, or the stop event; repeating callers stop
  HTTP_REQ_TOO_LARGE = 3,           // the answer exceeded the maximum
  HTTP_REQ_CREDENTIALS_WITHHELD = 4,  // no protected way to send them; repeating callers stop
};

class PLATNET_API XHttp {
 public:
  // Without a time-out the transfer may take 30 s.
  XHttp(HANDLE hStopEvent, DWORD dwTimeoutMs, HWND hWnd);
  XHttp(HANDLE hStopEvent, HWND hWnd);
  ~XHttp();
  XHttp(const XHttp&) = delete;
  XHttp& operator=(const XHttp&) = delete;

  // What a device document may hold; the default maximum of every object.
  static constexpr ULONGLONG kcbDeviceDocumentMaximum = 4ull << 20;
  // The largest answer the object's transfers take, in bytes (0: the default).
  void SetMaximumSize(ULONGLONG cbMaximum);
  // Why the last transfer failed, for the caller's report (empty after a
  // success).
  const std::string& LastError() const { return m_strLastError; }

  // GET "http://" + host + "/" + path (path with its query, used as given).
  // With credentials, "https://" first; only a device that offers no TLS
  // at all is asked over http, with Digest. Success only for a 2xx answer,
  // with the body in rvBody; any other answer leaves rvBody empty.
  HTTP_REQ_STATUS DownloadHttpContent(LPCWSTR pszHost, LPCWSTR pszPath, std::vector<BYTE>& rvBody, bool fUnused,
                                      LPCWSTR pszUser, LPCWSTR pszPassword);

  // A full URL (http or https) into memory or a file, under this object's
  // stop event and time-out; true on success. An https server's
  // certificate must be trusted and name the URL's host. The file is
  // written with the caller's rights and replaced only by a whole answer: a
  // failed or refused download leaves it as it was.
  bool DownloadHttpContentToByteBufferUsingFullURL(LPCWSTR pszUrl, bool fUnused, LPCWSTR pszUser,
                                                   LPCWSTR pszPassword, DWORD dwUnused, std::vector<BYTE>& rvBody);
  bool DownloadHttpContentToFileUsingFullURL(LPCWSTR pszUrl, LPCWSTR pszFilePath, bool fUnused, LPCWSTR pszUser,
                                             LPCWSTR pszPassword, DWORD dwUnused);

  // A query value in a form every server decodes: the text's UTF-8 bytes,
  // each outside RFC 3986's unreserved set (A-Z a-z 0-9 - . _ ~) written
  // as %XX.
  static void UnderscoreEncodeStringForUseAsUrlParameter(std::u16string& rstrText);

  // A POST of the body (of that content type) to a full https URL, under
  // this object's stop event and time-out; the server's certificate is
  // checked as above. rdwStatus gets the answer's HTTP status (0 when none
  // came). True for a 2xx answer, with its body in rvAnswer. The body may
  // carry credentials: it is never logged.
  bool PostToFullURL(LPCWSTR pszUrl, const std::string& krstrContentType, const std::string& krstrBody,
                     std::vector<BYTE>& rvAnswer, DWORD& rdwStatus);

 private:
  HTTP_REQ_STATUS Transfer(const std::string& krstrUrl, std::vector<BYTE>* pvBody, const std::string* kpstrFile,
                           LPCWSTR pszUser, LPCWSTR pszPassword, const std::string* kpstrPost = nullptr,
                           const std::string* kpstrContentType = nullptr, DWORD* pdwStatus = nullptr);
  HTTP_REQ_STATUS Fail(HTTP_REQ_STATUS eStatus, const std::string& krstrWhy);
  HANDLE m_hStopEvent;
  DWORD m_dwTimeoutMs;
  ULONGLONG m_cbMaximum = kcbDeviceDocumentMaximum;
  std::string m_strLastError;
  bool m_fNoTls = false;  // the last https transfer found no TLS at the address
};
