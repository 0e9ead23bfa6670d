#include "OpenLdapLink.h"

#include <ldap.h>
#include <sys/time.h>

void* platldap::Connect(const std::string& krstrUri, const ConnectOptions& kroOptions) {
  LDAP* pld = nullptr;
  if (ldap_initialize(&pld, krstrUri.c_str()) != LDAP_SUCCESS || pld == nullptr) return nullptr;
  int iVersion = kroOptions.iVersion;
  ldap_set_option(pld, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  const timeval tv{kroOptions.iTimeoutSeconds, 0};
  ldap_set_option(pld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
  // A server that accepts but never answers holds no caller longer.
  ldap_set_option(pld, LDAP_OPT_TIMEOUT, &tv);
  ldap_set_option(pld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  if (krstrUri.rfind("ldaps://", 0) == 0) {
    int iDemand = LDAP_OPT_X_TLS_DEMAND;
    ldap_set_option(pld, LDAP_OPT_X_TLS_REQUIRE_CERT, &iDemand);
    if (!kroOptions.strTrustedPem.empty())
      ldap_set_option(pld, LDAP_OPT_X_TLS_CACERTFILE, kroOptions.strTrustedPem.c_str());
    int iServer = 0;
    ldap_set_option(pld, LDAP_OPT_X_TLS_NEWCTX, &iServer);
  }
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

int platldap::Search(void* pHandle, const std::string& krstrBase, int iScope, const std::string& krstrFilter,
                     const std::vector<std::string>* kpvAttributes, bool fTypesOnly, int iSizeLimit, int iTimeLimit,
                     std::vector<Entry>& rvEntries) {
  rvEntries.clear();
  auto* pld = static_cast<LDAP*>(pHandle);
  std::vector<char*> vAttributes;
  if (kpvAttributes != nullptr) {
    for (const std::string& kr : *kpvAttributes) vAttributes.push_back(const_cast<char*>(kr.c_str()));
    // An empty list asks for no attribute at all.
    if (vAttributes.empty()) vAttributes.push_back(const_cast<char*>(LDAP_NO_ATTRS));
    vAttributes.push_back(nullptr);
  }
  timeval tvLimit{iTimeLimit, 0};
  LDAPMessage* pResult = nullptr;
  const int rc = ldap_search_ext_s(pld, krstrBase.c_str(), iScope, krstrFilter.empty() ? nullptr : krstrFilter.c_str(),
                                   kpvAttributes != nullptr ? vAttributes.data() : nullptr, fTypesOnly ? 1 : 0,
                                   nullptr, nullptr, iTimeLimit > 0 ? &tvLimit : nullptr, iSizeLimit, &pResult);
  if (pResult != nullptr) {
    for (LDAPMessage* pEntry = ldap_first_entry(pld, pResult); pEntry != nullptr;
         pEntry = ldap_next_entry(pld, pEntry)) {
      Entry oEntry;
      if (char* pszDn = ldap_get_dn(pld, pEntry)) {
        oEntry.strDn = pszDn;
        ldap_memfree(pszDn);
      }
      BerElement* pBer = nullptr;
      for (char* pszName = ldap_first_attribute(pld, pEntry, &pBer); pszName != nullptr;
           pszName = ldap_next_attribute(pld, pEntry, pBer)) {
        std::vector<std::string> vValues;
        if (berval** ppValues = ldap_get_values_len(pld, pEntry, pszName)) {
          for (berval** pp = ppValues; *pp != nullptr; ++pp) vValues.emplace_back((*pp)->bv_val, (*pp)->bv_len);
          ldap_value_free_len(ppValues);
        }
        oEntry.vAttributes.emplace_back(pszName, std::move(vValues));
        ldap_memfree(pszName);
      }
      if (pBer != nullptr) ber_free(pBer, 0);
      rvEntries.push_back(std::move(oEntry));
    }
    ldap_msgfree(pResult);
  }
  return rc;
}
