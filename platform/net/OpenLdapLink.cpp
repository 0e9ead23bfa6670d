#include "OpenLdapLink.h"

#include <ldap.h>
#include <sys/time.h>

void* platldap::Connect(const std::string& krstrUri, int iVersion, int iTimeoutSeconds) {
  LDAP* pld = nullptr;
  if (ldap_initialize(&pld, krstrUri.c_str()) != LDAP_SUCCESS || pld == nullptr) return nullptr;
  ldap_set_option(pld, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  const timeval tv{iTimeoutSeconds, 0};
  ldap_set_option(pld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
  ldap_set_option(pld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  if (ldap_connect(pld) != LDAP_SUCCESS) {
    ldap_unbind_ext_s(pld, nullptr, nullptr);
    return nullptr;
  }
  return pld;
}

void platldap::SetVersion(void* pHandle, int iVersion) {
  ldap_set_option(static_cast<LDAP*>(pHandle), LDAP_OPT_PROTOCOL_VERSION, &iVersion);
}

int platldap::SimpleBind(void* pHandle, const std::string& krstrName, const std::string& krstrPassword) {
  berval bv{krstrPassword.size(), const_cast<char*>(krstrPassword.data())};
  const int i = ldap_sasl_bind_s(static_cast<LDAP*>(pHandle), krstrName.c_str(), LDAP_SASL_SIMPLE, &bv, nullptr,
                                 nullptr, nullptr);
  return i < 0 ? -1 : i;
}

void platldap::Close(void* pHandle) {
  if (pHandle != nullptr) ldap_unbind_ext_s(static_cast<LDAP*>(pHandle), nullptr, nullptr);
}
