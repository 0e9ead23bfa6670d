#pragma once
// The platform's HTTP client API for the telemetry transport, over libcurl:
// one session, a connection per host and port, one request per exchange.
// The exchange runs in WinHttpSendRequest; WinHttpReceiveResponse answers
// its outcome. Failures answer FALSE or null with the last error. The
// answer's body is held whole for WinHttpReadData, up to
// kcbWinHttpMaximumAnswer bytes (a telemetry answer is a few hundred): a
// longer one, declared or sent, fails the exchange with
// ERROR_WINHTTP_INVALID_SERVER_RESPONSE and nothing of it is kept.
#include <string>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

#define WINHTTP_ACCESS_TYPE_DEFAULT_PROXY 0u
#define WINHTTP_NO_PROXY_NAME nullptr
#define WINHTTP_NO_PROXY_BYPASS nullptr
#define WINHTTP_NO_REFERER nullptr
#define WINHTTP_DEFAULT_ACCEPT_TYPES nullptr
#define WINHTTP_FLAG_SECURE 0x00800000u
#define WINHTTP_QUERY_STATUS_CODE 19u
#define WINHTTP_QUERY_FLAG_NUMBER 0x20000000u
#define WINHTTP_HEADER_NAME_BY_INDEX nullptr
#define WINHTTP_NO_HEADER_INDEX nullptr
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define ERROR_WINHTTP_TIMEOUT 12002L
#define ERROR_WINHTTP_INTERNAL_ERROR 12004L
#define ERROR_WINHTTP_INVALID_URL 12005L
#define ERROR_WINHTTP_NAME_NOT_RESOLVED 12007L
#define ERROR_WINHTTP_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_WINHTTP_CANNOT_CONNECT 12029L
#define ERROR_WINHTTP_CONNECTION_ERROR 12030L
#define ERROR_WINHTTP_INVALID_SERVER_RESPONSE 12152L
#define ERROR_WINHTTP_SECURE_FAILURE 12175L

inline constexpr size_t kcbWinHttpMaximumAnswer = size_t(16) << 20;

PLATNET_API HINTERNET WinHttpOpen(LPCWSTR pszAgent, DWORD dwAccessType, LPCWSTR pszProxy, LPCWSTR pszBypass,
                                  DWORD dwFlags);
PLATNET_API HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pszServerName, INTERNET_PORT nServerPort,
                                     DWORD dwReserved);
// The flag WINHTTP_FLAG_SECURE asks for TLS with the peer's certificate checked.
PLATNET_API HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pszVerb, LPCWSTR pszObjectName,
                                         LPCWSTR pszVersion, LPCWSTR pszReferrer, LPCWSTR* ppszAcceptTypes,
                                         DWORD dwFlags);
PLATNET_API BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolveTimeout, int nConnectTimeout, int nSendTimeout,
                                    int nReceiveTimeout);
// Headers "name: value\r\n..." (length (DWORD)-1: up to the terminator).
PLATNET_API BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR pszHeaders, DWORD dwHeadersLength, LPVOID pOptional,
                                    DWORD dwOptionalLength, DWORD dwTotalLength, DWORD_PTR dwContext);
PLATNET_API BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID pReserved);
// Only the status code as a number is known.
PLATNET_API BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR pszName, LPVOID pBuffer,
                                     LPDWORD pdwBufferLength, LPDWORD pdwIndex);
PLATNET_API BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD pdwNumberOfBytesAvailable);
PLATNET_API BOOL WinHttpReadData(HINTERNET hRequest, LPVOID pBuffer, DWORD dwNumberOfBytesToRead,
                                 LPDWORD pdwNumberOfBytesRead);
PLATNET_API BOOL WinHttpCloseHandle(HINTERNET hInternet);

namespace plat {

// Test seams, process-wide: requests for the host reach 127.0.0.1:iPort
// (0 removes the route; fPlain: without TLS, for a test peer that speaks
// plain HTTP), and the certificate authority in a PEM file is trusted
// besides the system's (empty: the system's only).
PLATNET_API void WinHttpRouteHostForTesting(const std::u16string& krstrHost, int iPort, bool fPlain);
PLATNET_API void WinHttpTrustCertificateFileForTesting(const std::string& krstrPemPath);

}  // namespace plat
