#pragma once
// The platform's LDAP client calls the directory code makes, on OpenLDAP.
// A session names a server by host and port; nothing goes on the wire before
// ldap_connect (or a bind, which connects first). An empty or null host is
// the domain's directory: the server plat::SetDirectoryServer names (none:
// every connection fails with LDAP_SERVER_DOWN). A test can send a
// well-known port (389, 636, ...) to the port its server listens on.
// Connections wait at most 5 seconds; SSL sessions speak LDAPS.
// The process has no domain log-on here: LDAP_AUTH_NEGOTIATE and
// LDAP_AUTH_DIGEST binds without a name and credential are refused with
// LDAP_INVALID_CREDENTIALS, as a directory refuses an unknown log-on.
#include "PlatnetExport.h"
#include "PlatformTypes.h"

typedef struct PlatLdapSession LDAP, *PLDAP;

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
#define LDAP_AUTH_METHOD_NOT_SUPPORTED 0x07
#define LDAP_INVALID_CREDENTIALS 0x31
#define LDAP_UNAVAILABLE 0x34
#define LDAP_SERVER_DOWN 0x51
#define LDAP_LOCAL_ERROR 0x52
#define LDAP_PARAM_ERROR 0x59
#define LDAP_CONNECT_ERROR 0x5b

#define LDAP_OPT_PROTOCOL_VERSION 0x11
#define LDAP_OPT_SSL 0x0a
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
// LDAP_OPT_SSL: invalue is LDAP_OPT_ON or LDAP_OPT_OFF, taken before connecting.
PLATNET_API ULONG ldap_set_optionW(LDAP* ld, int option, const void* invalue);
// LDAP_OPT_SSL writes a ULONG, 1 on and 0 off; LDAP_OPT_PROTOCOL_VERSION an int.
PLATNET_API ULONG ldap_get_optionW(LDAP* ld, int option, void* outvalue);
// A null timeout waits the platform's own time.
PLATNET_API ULONG ldap_connect(LDAP* ld, l_timeval* timeout);
PLATNET_API ULONG ldap_bind_sW(LDAP* ld, LPCWSTR dn, LPCWSTR cred, ULONG method);
// Ends the session and frees it.
PLATNET_API ULONG ldap_unbind(LDAP* ld);

namespace plat {

// Port ulWellKnown of any host reaches port iReal instead (0: the mapping goes).
PLATNET_API void MapLdapPortForTesting(ULONG ulWellKnown, int iReal);

}  // namespace plat
