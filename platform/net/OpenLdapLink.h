#pragma once
// The few OpenLDAP calls behind Winldap.cpp, kept apart because the two
// client libraries name their types and constants alike. No call ends its
// caller by SIGPIPE when the server has gone: it fails instead.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platldap {

struct ConnectOptions {
  int iVersion = 3;
  int iTimeoutSeconds = 5;      // the connection and each exchange
  std::string strTrustedPem;    // for ldaps: the authorities trusted instead of the system's
};

// A connected handle to the URI, or null. An ldaps URI checks the server's
// certificate and name.
void* Connect(const std::string& krstrUri, const ConnectOptions& kroOptions);
void SetVersion(void* pHandle, int iVersion);
// The server's result code, or -1 when the exchange failed.
int SimpleBind(void* pHandle, const std::string& krstrName, const std::string& krstrPassword);
void Close(void* pHandle);
// Turns a plain connection into TLS (the server's certificate and name
// checked as for ldaps); the server's result code, or a negative one of the
// client's.
int StartTls(void* pHandle, const std::string& krstrTrustedPem);

// What one search keeps at most without a size limit of its own, and the
// bytes of its names and values: far above any directory's look-up (a fax
// phone book asks for at most 2500 entries).
constexpr size_t kiMaximumEntries = 100000;
constexpr size_t kcbMaximumAnswer = size_t(64) << 20;

// The bounds above, or smaller ones a test set (0: the default of each).
void KeptAtMost(size_t& riEntries, size_t& rcbAnswer);
void SetKeptAtMostForTesting(size_t iEntries, size_t cbAnswer);

// A search by pages: iPageSize entries asked for in each (the server may
// send more: the bounds hold all the same); strCookie where the next page
// starts, empty for the first and after the last.
struct Paging {
  int iPageSize = 0;
  std::string strCookie;
};

struct Entry {
  std::string strDn;
  std::vector<std::pair<std::string, std::vector<std::string>>> vAttributes;  // in the server's order
};

// The server's result code, or OpenLDAP's own negative code of the client's
// failure (-1 the server is down, -7 a bad filter, ...); the entries received
// are kept also when the size limit cut the answer short. An empty filter
// takes every entry; a null attribute list asks for all of them. The server
// is asked for iSizeLimit entries (0: no limit); whatever it sends, at most
// iKeepEntries entries of at most cbKeep bytes together (names and values)
// are kept: the search then ends with LDAP_SIZELIMIT_EXCEEDED. With
// poPaging, one page is read and the cookie set to the next one's.
int Search(void* pHandle, const std::string& krstrBase, int iScope, const std::string& krstrFilter,
           const std::vector<std::string>* kpvAttributes, bool fTypesOnly, int iSizeLimit, int iTimeLimit,
           size_t iKeepEntries, size_t cbKeep, std::vector<Entry>& rvEntries, Paging* poPaging = nullptr);

}  // namespace platldap
