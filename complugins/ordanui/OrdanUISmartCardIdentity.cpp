// The card holder's user name and domain, read from the smart card's
// certificates.
#include <cstring>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CryptoKey.h"
#include "CryptoProvider.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanUI.h"
#include "SmartCard.h"
#include "User.h"

namespace {

constexpr DWORD kcchUpn = 320;
constexpr size_t kcchDomain = 256;

// The part of a principal name before its first at sign.
CXString SmartCardNameBeforeAt(const CXString& krcsName) {
  const int kiAt = krcsName.Find(u'@');
  return kiAt >= 0 ? krcsName.Left(kiAt) : krcsName;
}

CXString SmartCardPrincipalName(PCCERT_CONTEXT kpContext) {
  char16_t aszName[kcchUpn] = {};
  CertGetNameStringW(kpContext, CERT_NAME_UPN_TYPE, 0, nullptr, aszName, kcchUpn);
  return CXString(aszName);
}

// The subject's domain components, last relative name first, each followed
// by "." within the bounded text; the final "." dropped.
bool SmartCardDomainOfSubject(PCCERT_CONTEXT kpContext, CXString& rcsDomain) {
  void* pvInfo = nullptr;
  DWORD cbInfo = 0;
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, X509_UNICODE_NAME,
                           kpContext->pCertInfo->Subject.pbData, kpContext->pCertInfo->Subject.cbData,
                           CRYPT_DECODE_ALLOC_FLAG, nullptr, &pvInfo, &cbInfo))
    return false;
  const auto* kpInfo = static_cast<const CERT_NAME_INFO*>(pvInfo);
  std::u16string strDomain;
  bool fHasComponent = false;
  for (DWORD i = 0; i < kpInfo->cRDN; ++i)
    for (DWORD j = 0; j < kpInfo->rgRDN[i].cRDNAttr; ++j)
      fHasComponent = fHasComponent || std::strcmp(kpInfo->rgRDN[i].rgRDNAttr[j].pszObjId, szOID_DOMAIN_COMPONENT) == 0;
  auto BoundedAppend = [&strDomain](const std::u16string& krPart) {
    const size_t kcchRoom = kcchDomain - 1 - strDomain.size();
    strDomain += krPart.substr(0, kcchRoom);
  };
  if (fHasComponent) {
    for (DWORD i = kpInfo->cRDN; i-- > 0;) {
      for (DWORD j = 0; j < kpInfo->rgRDN[i].cRDNAttr; ++j) {
        const CERT_RDN_ATTR& krAttribute = kpInfo->rgRDN[i].rgRDNAttr[j];
        if (std::strcmp(krAttribute.pszObjId, szOID_DOMAIN_COMPONENT) != 0 ||
            krAttribute.dwValueType != CERT_RDN_IA5_STRING)
          continue;
        BoundedAppend(std::u16string(reinterpret_cast<const char16_t*>(krAttribute.Value.pbData),
                                     krAttribute.Value.cbData / sizeof(char16_t)));
        BoundedAppend(u".");
      }
    }
  }
  LocalFree(pvInfo);
  if (!strDomain.empty() && strDomain.back() == u'.') strDomain.pop_back();
  rcsDomain = CXString(strDomain.c_str());
  return true;
}

}  // namespace

bool OrdanUI::ReadUserNameAndDomainNameFromSmartCard(CXString& rcsUserName, CXString& rcsDomainName) {
  rcsUserName.Empty();
  rcsDomainName.Empty();
  SCARDCONTEXT hContext = 0;
  if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &hContext) == SCARD_S_SUCCESS && hContext != 0) {
    LPWSTR pszCards = nullptr;
    DWORD cchCards = SCARD_AUTOALLOCATE;
    if (SCardListCardsW(hContext, nullptr, nullptr, 0, reinterpret_cast<LPWSTR>(&pszCards), &cchCards) ==
            SCARD_S_SUCCESS &&
        pszCards != nullptr && *pszCards != 0) {
      LPWSTR pszProvider = nullptr;
      DWORD cchProvider = SCARD_AUTOALLOCATE;
      if (SCardGetCardTypeProviderNameW(hContext, pszCards, SCARD_PROVIDER_CSP, reinterpret_cast<LPWSTR>(&pszProvider),
                                        &cchProvider) == SCARD_S_SUCCESS) {
        HCRYPTPROV hProv = 0;
        if (CryptAcquireContextW(&hProv, nullptr, pszProvider, PROV_RSA_FULL, 0)) {
          BYTE abContainer[2000] = {};
          DWORD cbContainer = sizeof(abContainer);
          if (CryptGetProvParam(hProv, PP_ENUMCONTAINERS, abContainer, &cbContainer, CRYPT_FIRST)) {
            HCRYPTKEY hKey = 0;
            if (CryptGetUserKey(hProv, AT_KEYEXCHANGE, &hKey)) {
              DWORD cbCertificate = 0;
              if (CryptGetKeyParam(hKey, KP_CERTIFICATE, nullptr, &cbCertificate, 0) && cbCertificate != 0) {
                ByteBuffer bufCertificate(cbCertificate, 0);
                if (CryptGetKeyParam(hKey, KP_CERTIFICATE, bufCertificate.data(), &cbCertificate, 0)) {
                  if (PCCERT_CONTEXT kpContext = CertCreateCertificateContext(
                          X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, bufCertificate.data(), cbCertificate)) {
                    const CXString kcsUpn = SmartCardPrincipalName(kpContext);
                    if (!kcsUpn.IsEmpty()) rcsUserName = SmartCardNameBeforeAt(kcsUpn);
                    SmartCardDomainOfSubject(kpContext, rcsDomainName);
                    CertFreeCertificateContext(kpContext);
                  }
                }
              }
              CryptDestroyKey(hKey);
            }
          }
          // A card with several identities gives the one of the user at
          // the computer when it holds it.
          CXString csLoggedOn;
          if (User::GetUserPrincipalName(csLoggedOn)) csLoggedOn = SmartCardNameBeforeAt(csLoggedOn);
          HCERTSTORE hStore = 0;
          DWORD cbStore = sizeof(hStore);
          if (CryptGetProvParam(hProv, PP_USER_CERTSTORE, reinterpret_cast<BYTE*>(&hStore), &cbStore, 0)) {
            PCCERT_CONTEXT kpCertificate = nullptr;
            while ((kpCertificate = CertEnumCertificatesInStore(hStore, kpCertificate)) != nullptr) {
              const CXString kcsName = SmartCardNameBeforeAt(SmartCardPrincipalName(kpCertificate));
              if (!kcsName.IsBlank() && !csLoggedOn.IsEmpty() && kcsName.CompareNoCase(csLoggedOn) == 0) {
                rcsUserName = kcsName;
                CertFreeCertificateContext(kpCertificate);
                break;
              }
            }
            CertCloseStore(hStore, 0);
          }
          CryptReleaseContext(hProv, 0);
        }
        SCardFreeMemory(hContext, pszProvider);
      }
    }
    if (pszCards != nullptr) SCardFreeMemory(hContext, pszCards);
    SCardReleaseContext(hContext);
  }
  if (rcsUserName.IsEmpty()) {
    X_ASSERT(false, u"Unable to get user name from smart card!");
    return false;
  }
  return true;
}
