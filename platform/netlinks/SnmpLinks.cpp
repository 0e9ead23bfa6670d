// net-snmp's functions, loaded at their first call.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>
#include <net-snmp/library/snmpIPBaseDomain.h>
#include <net-snmp/library/snmpUDPDomain.h>
#include <net-snmp/library/snmpUDPIPv6Domain.h>

#include "NetLinks.h"

// Gives callers net-snmp's functions without linking it, each found in the library at its first
// call and then called through a kept pointer. A request runs through them in order: a session is
// initialised and added over a UDP transport, a PDU is built and sent, and a select loop then
// reads answers or runs timeouts. Sessions, settings and log handlers live in the library, which
// Symbol never closes, so the kept pointers stay good. The domain headers declare the transport
// functions, whose types the macro needs.
#define SNMP_FUNCTION(name) NETLINKS_FUNCTION(NETLINKS_SNMP_SONAME, name)

int netsnmp_ds_set_boolean(int iStore, int iWhich, int iValue) {
  return SNMP_FUNCTION(netsnmp_ds_set_boolean)(iStore, iWhich, iValue);
}
netsnmp_log_handler* netsnmp_register_loghandler(int iType, int iPriority) {
  return SNMP_FUNCTION(netsnmp_register_loghandler)(iType, iPriority);
}
void netsnmp_large_fd_set_cleanup(netsnmp_large_fd_set* pSet) { SNMP_FUNCTION(netsnmp_large_fd_set_cleanup)(pSet); }
// Must come before the set's first use, and netsnmp_large_fd_set_cleanup after its last, since a
// large set may hold allocated memory.
void netsnmp_large_fd_set_init(netsnmp_large_fd_set* pSet, int cSize) {
  SNMP_FUNCTION(netsnmp_large_fd_set_init)(pSet, cSize);
}
int netsnmp_large_fd_set_select(int cFds, netsnmp_large_fd_set* pRead, netsnmp_large_fd_set* pWrite,
                                netsnmp_large_fd_set* pExcept, struct timeval* pTimeout) {
  return SNMP_FUNCTION(netsnmp_large_fd_set_select)(cFds, pRead, pWrite, pExcept, pTimeout);
}
void netsnmp_set_mib_directory(const char* pszFolder) { SNMP_FUNCTION(netsnmp_set_mib_directory)(pszFolder); }
netsnmp_variable_list* snmp_add_null_var(netsnmp_pdu* pPdu, const oid* pName, size_t cName) {
  return SNMP_FUNCTION(snmp_add_null_var)(pPdu, pName, cName);
}
netsnmp_transport* netsnmp_udp_transport(const struct netsnmp_ep* pEndpoint, int fLocal) {
  return SNMP_FUNCTION(netsnmp_udp_transport)(pEndpoint, fLocal);
}
netsnmp_transport* netsnmp_udp6_transport(const struct netsnmp_ep* pEndpoint, int fLocal) {
  return SNMP_FUNCTION(netsnmp_udp6_transport)(pEndpoint, fLocal);
}
netsnmp_pdu* snmp_clone_pdu(netsnmp_pdu* pPdu) { return SNMP_FUNCTION(snmp_clone_pdu)(pPdu); }
void snmp_free_pdu(netsnmp_pdu* pPdu) { SNMP_FUNCTION(snmp_free_pdu)(pPdu); }
// Frees what the variable points to but not the variable itself, so it also suits one that is not
// on the heap.
void snmp_free_var_internals(netsnmp_variable_list* pVariable) { SNMP_FUNCTION(snmp_free_var_internals)(pVariable); }
netsnmp_variable_list* snmp_pdu_add_variable(netsnmp_pdu* pPdu, const oid* pName, size_t cName, u_char type,
                                             const void* pvValue, size_t cbValue) {
  return SNMP_FUNCTION(snmp_pdu_add_variable)(pPdu, pName, cName, type, pvValue, cbValue);
}
netsnmp_pdu* snmp_pdu_create(int iType) { return SNMP_FUNCTION(snmp_pdu_create)(iType); }
// Returns 0 on failure, and the PDU is then still the caller's to free. After any other answer the
// library owns it, and freeing it here too would free it twice.
int snmp_sess_async_send(void* pvSession, netsnmp_pdu* pPdu, netsnmp_callback pfnCallback, void* pvMagic) {
  return SNMP_FUNCTION(snmp_sess_async_send)(pvSession, pPdu, pfnCallback, pvMagic);
}
int snmp_sess_close(void* pvSession) { return SNMP_FUNCTION(snmp_sess_close)(pvSession); }
// The pointer returned is the opaque session that the calls taking pvSession expect; the
// netsnmp_session passed in is not.
void* snmp_sess_add(netsnmp_session* pSession, netsnmp_transport* pTransport,
                    int (*pfnPreParse)(netsnmp_session*, netsnmp_transport*, void*, int),
                    int (*pfnPostParse)(netsnmp_session*, netsnmp_pdu*, int)) {
  return SNMP_FUNCTION(snmp_sess_add)(pSession, pTransport, pfnPreParse, pfnPostParse);
}
// Overwrites the whole structure with defaults, so the caller sets its own fields after this call,
// not before.
void snmp_sess_init(netsnmp_session* pSession) { SNMP_FUNCTION(snmp_sess_init)(pSession); }
int snmp_sess_read2(void* pvSession, netsnmp_large_fd_set* pSet) { return SNMP_FUNCTION(snmp_sess_read2)(pvSession, pSet); }
// Adds the session's descriptors to the set and works out how long select may wait. The caller
// then passes ready descriptors to snmp_sess_read2, or calls snmp_sess_timeout when none came in
// time.
int snmp_sess_select_info2(void* pvSession, int* pcFds, netsnmp_large_fd_set* pSet, struct timeval* pTimeout,
                           int* pfBlock) {
  return SNMP_FUNCTION(snmp_sess_select_info2)(pvSession, pcFds, pSet, pTimeout, pfBlock);
}
size_t snmpv3_get_engineID(u_char* pbBuffer, size_t cbBuffer) {
  return SNMP_FUNCTION(snmpv3_get_engineID)(pbBuffer, cbBuffer);
}
void snmp_sess_timeout(void* pvSession) { SNMP_FUNCTION(snmp_sess_timeout)(pvSession); }
int snmp_set_var_objid(netsnmp_variable_list* pVariable, const oid* pName, size_t cName) {
  return SNMP_FUNCTION(snmp_set_var_objid)(pVariable, pName, cName);
}
// Returns 0 on success, as snmp_set_var_objid does, the opposite sense to snmp_sess_async_send.
int snmp_set_var_typed_value(netsnmp_variable_list* pVariable, u_char type, const void* pvValue, size_t cbValue) {
  return SNMP_FUNCTION(snmp_set_var_typed_value)(pVariable, type, pvValue, cbValue);
}
