#pragma once
// The platform's LDAP client calls the directory code makes, on OpenLDAP.
// A session names a server by host and port; nothing goes on the wire before
// ldap_connect (or a bind, which connects first). An empty or null host is
// the domain's directory: the server plat::SetDirectoryServer names (none:
// every connection fails with LDAP_SERVER_DOWN). A test can send a
// well-known port (389, 636, ...) to the port its server listens on.
// Connections wait at most 5 seconds unless ldap_connect names another
// time, and each exchange as long. SSL sessions speak LDAPS and accept only a
// server whose certificate a trusted authority signed for the host's name.
// Searches answer with the entries received (also when the size limit cut
// the answer short), copied into a result of our own: entries, names and
// values stay valid until their free call. Whatever the server sends, a
// search keeps at most its size limit's entries (without one, 100000) and
// 64 MiB of names and values: the rest is abandoned and the search answers
// LDAP_SIZELIMIT_EXCEEDED with what it kept; one answer of the server larger
// than that is not taken in (LDAP_SERVER_DOWN, no result).
// A server that went away fails the call under way (LDAP_SERVER_DOWN; an
// unbind still frees the session): no call ends its caller by SIGPIPE.
// The process has no domain log-on here: LDAP_AUTH_NEGOTIATE and
// LDAP_AUTH_DIGEST binds without a name and credential are refused with
// LDAP_INVALID_CREDENTIALS, as a directory refuses an unknown log-on.
#include "PlatnetExport.h"
#include "PlatformTypes.h"

#include <string>

typedef struct PlatLdapSession LDAP, *PLDAP;
typedef struct PlatLdapMessage LDAPMessage, *PLDAPMessage;
typedef struct PlatBerElement BerElement;

struct l_timeval {
  LONG tv_sec;
  LONG tv_usec;
};

#define LDAP_PORT 389
#define LDAP_SSL_PORT 636
#define LDAP_GC_PORT 3268
#define LDAP_SSL_GC_PORT 3269

#define LDAP_SUCCESS 0x00
#define LDAP_PROTOCOL_ERROR 0x02
#define LDAP_TIMELIMIT_EXCEEDED 0x03
#define LDAP_SIZELIMIT_EXCEEDED 0x04
#define LDAP_AUTH_METHOD_NOT_SUPPORTED 0x07
#define LDAP_NO_SUCH_OBJECT 0x20
#define LDAP_INVALID_CREDENTIALS 0x31
#define LDAP_UNAVAILABLE 0x34
#define LDAP_SERVER_DOWN 0x51
#define LDAP_LOCAL_ERROR 0x52
#define LDAP_FILTER_ERROR 0x57
#define LDAP_PARAM_ERROR 0x59
#define LDAP_NO_MEMORY 0x5a
#define LDAP_CONNECT_ERROR 0x5b

#define LDAP_OPT_PROTOCOL_VERSION 0x11
#define LDAP_OPT_SSL 0x0a
#define LDAP_OPT_SIZELIMIT 0x03
#define LDAP_OPT_TIMELIMIT 0x04
#define LDAP_NO_LIMIT 0
#define LDAP_SCOPE_BASE 0x00
#define LDAP_SCOPE_ONELEVEL 0x01
#define LDAP_SCOPE_SUBTREE 0x02
#define LDAP_VERSION2 2
#define LDAP_VERSION3 3
#define LDAP_OPT_ON (reinterpret_cast<void*>(1))
#define LDAP_OPT_OFF (reinterpret_cast<void*>(0))

#define LDAP_AUTH_SIMPLE 0x80u
#define LDAP_AUTH_NEGOTIATE 0x0486u
#define LDAP_AUTH_DIGEST 0x4086u

// Null only when no session can be made.
PLATNET_API LDAP* ldap_initW(LPCWSTR HostName, ULONG PortNumber);
PLATNET_API LDAP* ldap_sslinitW(LPCWSTR HostName, ULONG PortNumber, int secure);
// LDAP_OPT_PROTOCOL_VERSION: invalue points to an int (2 or 3);
// LDAP_OPT_SSL: invalue is LDAP_OPT_ON or LDAP_OPT_OFF, taken before connecting;
// LDAP_OPT_SIZELIMIT, LDAP_OPT_TIMELIMIT: invalue points to a ULONG (0: none).
PLATNET_API ULONG ldap_set_optionW(LDAP* ld, int option, const void* invalue);
// LDAP_OPT_SSL writes a ULONG, 1 on and 0 off; LDAP_OPT_PROTOCOL_VERSION an
// int; the limits a ULONG.
PLATNET_API ULONG ldap_get_optionW(LDAP* ld, int option, void* outvalue);
// A null timeout waits the platform's own time.
PLATNET_API ULONG ldap_connect(LDAP* ld, l_timeval* timeout);
PLATNET_API ULONG ldap_bind_sW(LDAP* ld, LPCWSTR dn, LPCWSTR cred, ULONG method);
PLATNET_API ULONG ldap_simple_bind_sW(LDAP* ld, LPCWSTR dn, LPCWSTR passwd);
// StartTLS on the session's connection (made first when there is none); the
// server's certificate is checked as for SSL sessions. The controls are not
// taken (pass null); *ServerReturnValue receives the server's code and
// *result null.
PLATNET_API ULONG ldap_start_tls_sW(LDAP* ExternalHandle, ULONG* ServerReturnValue, LDAPMessage** result,
                                    void* ServerControls, void* ClientControls);
// Ends the session and frees it.
PLATNET_API ULONG ldap_unbind(LDAP* ld);

// A synchronous search; *res receives a result (free it with ldap_msgfree)
// whenever the server answered, also with an error code, else null. A null
// or empty filter takes every entry; attrs ends with a null (null: all).
PLATNET_API ULONG ldap_search_sW(LDAP* ld, LPCWSTR base, ULONG scope, LPCWSTR filter, LPWSTR attrs[], ULONG attrsonly,
                                 LDAPMessage** res);
// (ULONG)-1 for a null result.
PLATNET_API ULONG ldap_count_entries(LDAP* ld, LDAPMessage* res);
PLATNET_API LDAPMessage* ldap_first_entry(LDAP* ld, LDAPMessage* res);
PLATNET_API LDAPMessage* ldap_next_entry(LDAP* ld, LDAPMessage* entry);
// The entry's attribute names in turn (free each with ldap_memfreeW, the
// walk's state with ber_free); null after the last.
PLATNET_API LPWSTR ldap_first_attributeW(LDAP* ld, LDAPMessage* entry, BerElement** ptr);
PLATNET_API LPWSTR ldap_next_attributeW(LDAP* ld, LDAPMessage* entry, BerElement* ptr);
// The attribute's values as texts ending with a null (case-insensitive
// name; free with ldap_value_freeW); null when the entry lacks it.
PLATNET_API LPWSTR* ldap_get_valuesW(LDAP* ld, LDAPMessage* entry, LPCWSTR attr);
PLATNET_API ULONG ldap_count_valuesW(LPWSTR* vals);
PLATNET_API ULONG ldap_value_freeW(LPWSTR* vals);
// The entry's distinguished name (free with ldap_memfreeW); null for none.
PLATNET_API LPWSTR ldap_get_dnW(LDAP* ld, LDAPMessage* entry);
PLATNET_API void ldap_memfreeW(LPWSTR block);
PLATNET_API void ber_free(BerElement* pBerElement, int fbuf);
// Frees a search result with its entries (an entry alone is not freed).
PLATNET_API ULONG ldap_msgfree(LDAPMessage* res);

namespace plat {

// Port ulWellKnown of any host reaches port iReal instead (0: the mapping goes).
PLATNET_API void MapLdapPortForTesting(ULONG ulWellKnown, int iReal);
// LDAPS and StartTLS sessions trust the authorities of this PEM file
// instead of the system's (empty: the system's again).
PLATNET_API void TrustLdapCertificatesForTesting(const std::string& krstrPemPath);
// A search (also a directory search's page) keeps at most this many entries
// without a size limit, and this many bytes of names and values (0: the
// default of each).
PLATNET_API void LimitLdapAnswersForTesting(ULONG ulEntries, size_t cbAnswer);
// No network wait lasts longer than this many seconds (0: no cap).
PLATNET_API void LimitLdapWaitForTesting(int iSeconds);

}  // namespace plat
