// OpenLDAP's functions (with liblber's, which libldap brings), loaded at
// their first call.
#include <ldap.h>

#include "NetLinks.h"

// Gives callers ordinary definitions of libldap's and liblber's functions, so that a module links
// without either library. A call hands its arguments unchanged to the real function and returns
// that function's result, so ownership and error codes are the library's. Each forwarder keeps its
// own static pointer, which netlinks::Symbol fills at the first call. If that call throws
// std::bad_alloc, the pointer stays unset and the next call looks again. Signatures must agree
// with ldap.h, whose declarations give the pointers their types.
#define LDAP_FUNCTION(name) NETLINKS_FUNCTION(NETLINKS_LDAP_SONAME, name)

// A liblber function is found through libldap's handle, because dlsym also searches the libraries
// that the handle's library depends on. The search starts at that handle, so it finds the
// library's function and not this definition, which would call itself without end.
struct berval* ber_bvdup(struct berval* pValue) { return LDAP_FUNCTION(ber_bvdup)(pValue); }
void ber_bvfree(struct berval* pValue) { LDAP_FUNCTION(ber_bvfree)(pValue); }
// With fFreeBuffer 0 the element goes but its buffer stays. That is the form for the element of an
// attribute walk, whose buffer belongs to the message.
void ber_free(BerElement* pBer, int fFreeBuffer) { LDAP_FUNCTION(ber_free)(pBer, fFreeBuffer); }
void ber_memfree(void* pv) { LDAP_FUNCTION(ber_memfree)(pv); }
int ber_sockbuf_ctrl(Sockbuf* pSockbuf, int iOption, void* pvArgument) {
  return LDAP_FUNCTION(ber_sockbuf_ctrl)(pSockbuf, iOption, pvArgument);
}
int ldap_connect(LDAP* pLdap) { return LDAP_FUNCTION(ldap_connect)(pLdap); }
LDAPControl* ldap_control_find(LDAP_CONST char* pszOid, LDAPControl** ppControls, LDAPControl*** pppNext) {
  return LDAP_FUNCTION(ldap_control_find)(pszOid, ppControls, pppNext);
}
void ldap_control_free(LDAPControl* pControl) { LDAP_FUNCTION(ldap_control_free)(pControl); }
void ldap_controls_free(LDAPControl** ppControls) { LDAP_FUNCTION(ldap_controls_free)(ppControls); }
int ldap_create_page_control(LDAP* pLdap, ber_int_t iPageSize, struct berval* pCookie, int fCritical,
                             LDAPControl** ppControl) {
  return LDAP_FUNCTION(ldap_create_page_control)(pLdap, iPageSize, pCookie, fCritical, ppControl);
}
// Starts a walk whose position is kept in *ppBer; ldap_next_attribute takes that same element on.
// The names returned are the caller's to free with ldap_memfree, and the element with ber_free.
char* ldap_first_attribute(LDAP* pLdap, LDAPMessage* pEntry, BerElement** ppBer) {
  return LDAP_FUNCTION(ldap_first_attribute)(pLdap, pEntry, ppBer);
}
char* ldap_next_attribute(LDAP* pLdap, LDAPMessage* pEntry, BerElement* pBer) {
  return LDAP_FUNCTION(ldap_next_attribute)(pLdap, pEntry, pBer);
}
// The entry returned points into the chain and is not a copy: it is not freed by itself, and it is
// gone once ldap_msgfree has freed the chain.
LDAPMessage* ldap_first_entry(LDAP* pLdap, LDAPMessage* pChain) {
  return LDAP_FUNCTION(ldap_first_entry)(pLdap, pChain);
}
LDAPMessage* ldap_next_entry(LDAP* pLdap, LDAPMessage* pEntry) { return LDAP_FUNCTION(ldap_next_entry)(pLdap, pEntry); }
char* ldap_get_dn(LDAP* pLdap, LDAPMessage* pEntry) { return LDAP_FUNCTION(ldap_get_dn)(pLdap, pEntry); }
int ldap_get_option(LDAP* pLdap, int iOption, void* pvOut) { return LDAP_FUNCTION(ldap_get_option)(pLdap, iOption, pvOut); }
int ldap_set_option(LDAP* pLdap, int iOption, LDAP_CONST void* pvIn) {
  return LDAP_FUNCTION(ldap_set_option)(pLdap, iOption, pvIn);
}
// The values are counted, not NUL-terminated, so binary attributes come through whole. The array
// ends with a null pointer and is freed with ldap_value_free_len.
struct berval** ldap_get_values_len(LDAP* pLdap, LDAPMessage* pEntry, LDAP_CONST char* pszAttribute) {
  return LDAP_FUNCTION(ldap_get_values_len)(pLdap, pEntry, pszAttribute);
}
int ldap_initialize(LDAP** ppLdap, LDAP_CONST char* pszUrl) { return LDAP_FUNCTION(ldap_initialize)(ppLdap, pszUrl); }
void ldap_memfree(void* pv) { LDAP_FUNCTION(ldap_memfree)(pv); }
int ldap_msgfree(LDAPMessage* pMessage) { return LDAP_FUNCTION(ldap_msgfree)(pMessage); }
// The cookie written here goes into ldap_create_page_control for the next page; an empty one means
// that the last page has been read.
int ldap_parse_pageresponse_control(LDAP* pLdap, LDAPControl* pControl, ber_int_t* piCount, struct berval* pCookie) {
  return LDAP_FUNCTION(ldap_parse_pageresponse_control)(pLdap, pControl, piCount, pCookie);
}
// A nonzero fFree frees pResult as well, so the caller must not pass it to ldap_msgfree
// afterwards.
int ldap_parse_result(LDAP* pLdap, LDAPMessage* pResult, int* piError, char** ppszMatchedDn, char** ppszMessage,
                      char*** pppszReferrals, LDAPControl*** pppControls, int fFree) {
  return LDAP_FUNCTION(ldap_parse_result)(pLdap, pResult, piError, ppszMatchedDn, ppszMessage, pppszReferrals,
                                          pppControls, fFree);
}
int ldap_sasl_bind_s(LDAP* pLdap, LDAP_CONST char* pszDn, LDAP_CONST char* pszMechanism, struct berval* pCredentials,
                     LDAPControl** ppServerControls, LDAPControl** ppClientControls, struct berval** ppServerCredentials) {
  return LDAP_FUNCTION(ldap_sasl_bind_s)(pLdap, pszDn, pszMechanism, pCredentials, ppServerControls, ppClientControls,
                                         ppServerCredentials);
}
int ldap_search_ext_s(LDAP* pLdap, LDAP_CONST char* pszBase, int iScope, LDAP_CONST char* pszFilter, char** ppszAttributes,
                      int fAttributesOnly, LDAPControl** ppServerControls, LDAPControl** ppClientControls,
                      struct timeval* pTimeout, int iSizeLimit, LDAPMessage** ppResult) {
  return LDAP_FUNCTION(ldap_search_ext_s)(pLdap, pszBase, iScope, pszFilter, ppszAttributes, fAttributesOnly,
                                          ppServerControls, ppClientControls, pTimeout, iSizeLimit, ppResult);
}
// Returns once the request is sent, unlike ldap_search_ext_s, which waits for the answer. The id
// in *piMessageId is what ldap_result waits on and what ldap_abandon_ext gives up.
int ldap_search_ext(LDAP* pLdap, LDAP_CONST char* pszBase, int iScope, LDAP_CONST char* pszFilter, char** ppszAttributes,
                    int fAttributesOnly, LDAPControl** ppServerControls, LDAPControl** ppClientControls,
                    struct timeval* pTimeout, int iSizeLimit, int* piMessageId) {
  return LDAP_FUNCTION(ldap_search_ext)(pLdap, pszBase, iScope, pszFilter, ppszAttributes, fAttributesOnly,
                                        ppServerControls, ppClientControls, pTimeout, iSizeLimit, piMessageId);
}
// Three outcomes share the return value: -1 for an error, 0 when the time ran out, otherwise the
// type of the message in *ppResult.
int ldap_result(LDAP* pLdap, int iMessageId, int iAll, struct timeval* pTimeout, LDAPMessage** ppResult) {
  return LDAP_FUNCTION(ldap_result)(pLdap, iMessageId, iAll, pTimeout, ppResult);
}
int ldap_msgtype(LDAPMessage* pMessage) { return LDAP_FUNCTION(ldap_msgtype)(pMessage); }
int ldap_abandon_ext(LDAP* pLdap, int iMessageId, LDAPControl** ppServerControls, LDAPControl** ppClientControls) {
  return LDAP_FUNCTION(ldap_abandon_ext)(pLdap, iMessageId, ppServerControls, ppClientControls);
}
int ldap_start_tls_s(LDAP* pLdap, LDAPControl** ppServerControls, LDAPControl** ppClientControls) {
  return LDAP_FUNCTION(ldap_start_tls_s)(pLdap, ppServerControls, ppClientControls);
}
// Ends the session and frees the handle, so pLdap must not be used after it, whatever it returns.
int ldap_unbind_ext_s(LDAP* pLdap, LDAPControl** ppServerControls, LDAPControl** ppClientControls) {
  return LDAP_FUNCTION(ldap_unbind_ext_s)(pLdap, ppServerControls, ppClientControls);
}
void ldap_value_free_len(struct berval** ppValues) { LDAP_FUNCTION(ldap_value_free_len)(ppValues); }
