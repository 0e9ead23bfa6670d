#pragma once
// The smart-card resource manager, a card's cryptographic provider and the
// certificate calls that read a card holder's identity, over a card reader
// that tests set up (plat::SetSmartCardReaderForTesting) holding DER
// certificates; OpenSSL reads them. Without a reader the service is not
// running. Only what reading a card holder's names takes is here.
#include <string>
#include <vector>

#include "CryptoTypes.h"
#include "PlatcryptoExport.h"

typedef CRYPTOAPI_BLOB CRYPT_DATA_BLOB;
typedef ULONG_PTR SCARDCONTEXT;
typedef ULONG_PTR HCERTSTORE;

#define NTE_NO_KEY 0x8009000DL
#define CRYPT_E_NOT_FOUND 0x80092004L
#define SCARD_SCOPE_USER 0
#define SCARD_AUTOALLOCATE 0xFFFFFFFFu
#define SCARD_PROVIDER_CSP 2
#define SCARD_S_SUCCESS 0L
#define SCARD_E_INVALID_HANDLE static_cast<LONG>(0x80100003u)
#define SCARD_E_INVALID_PARAMETER static_cast<LONG>(0x80100004u)
#define SCARD_E_INSUFFICIENT_BUFFER static_cast<LONG>(0x80100008u)
#define SCARD_E_UNKNOWN_CARD static_cast<LONG>(0x8010000Du)
#define SCARD_E_NO_SERVICE static_cast<LONG>(0x8010001Du)
#define SCARD_E_SERVICE_STOPPED static_cast<LONG>(0x8010001Eu)
#define SCARD_E_NO_READERS_AVAILABLE static_cast<LONG>(0x8010002Eu)
#define SCARD_E_NO_SUCH_CERTIFICATE static_cast<LONG>(0x8010002Cu)

#define PP_ENUMCONTAINERS 2
#define PP_USER_CERTSTORE 42
#define CRYPT_FIRST 1
#define CRYPT_NEXT 2
#define AT_KEYEXCHANGE 1
#define X509_ASN_ENCODING 0x00000001u
#define PKCS_7_ASN_ENCODING 0x00010000u
#define CERT_NAME_UPN_TYPE 8
#define CRYPT_DECODE_ALLOC_FLAG 0x8000u
#define X509_UNICODE_NAME (reinterpret_cast<LPCSTR>(20))
#define CERT_RDN_IA5_STRING 7
#define CERT_RDN_UNICODE_STRING 12
#define szOID_DOMAIN_COMPONENT "0.9.2342.19200300.100.1.25"

typedef struct _CERT_RDN_ATTR {
  LPSTR pszObjId;
  DWORD dwValueType;
  CRYPT_DATA_BLOB Value;  // X509_UNICODE_NAME: the value's UTF-16 units, without a terminator
} CERT_RDN_ATTR, *PCERT_RDN_ATTR;
typedef struct _CERT_RDN {
  DWORD cRDNAttr;
  PCERT_RDN_ATTR rgRDNAttr;
} CERT_RDN, *PCERT_RDN;
typedef struct _CERT_NAME_INFO {
  DWORD cRDN;
  PCERT_RDN rgRDN;
} CERT_NAME_INFO, *PCERT_NAME_INFO;
typedef struct _CERT_INFO {
  CRYPT_DATA_BLOB Subject;  // the subject name's DER
} CERT_INFO, *PCERT_INFO;
typedef struct _CERT_CONTEXT {
  DWORD dwCertEncodingType;
  BYTE* pbCertEncoded;
  DWORD cbCertEncoded;
  PCERT_INFO pCertInfo;
  HCERTSTORE hCertStore;
} CERT_CONTEXT;
typedef const CERT_CONTEXT* PCCERT_CONTEXT;

// No reader: SCARD_E_NO_SERVICE.
PLATCRYPTO_API LONG SCardEstablishContext(DWORD dwScope, const void* pvReserved1, const void* pvReserved2,
                                          SCARDCONTEXT* phContext);
PLATCRYPTO_API LONG SCardReleaseContext(SCARDCONTEXT hContext);
// Multi-strings; with SCARD_AUTOALLOCATE the address of a pointer that
// receives a block to free with SCardFreeMemory.
PLATCRYPTO_API LONG SCardListReadersW(SCARDCONTEXT hContext, LPCWSTR mszGroups, LPWSTR mszReaders,
                                      DWORD* pcchReaders);
PLATCRYPTO_API LONG SCardListCardsW(SCARDCONTEXT hContext, const BYTE* pbAtr, const void* rgquidInterfaces,
                                    DWORD cguidInterfaceCount, LPWSTR mszCards, DWORD* pcchCards);
PLATCRYPTO_API LONG SCardGetCardTypeProviderNameW(SCARDCONTEXT hContext, LPCWSTR szCardName, DWORD dwProviderId,
                                                  LPWSTR szProvider, DWORD* pcchProvider);
PLATCRYPTO_API LONG SCardFreeMemory(SCARDCONTEXT hContext, const void* pvMem);

// A card provider's first container name (ASCII) and its user store.
PLATCRYPTO_API BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                                      DWORD dwFlags);
// The card's key-exchange key, whose certificate KP_CERTIFICATE reads.
PLATCRYPTO_API BOOL CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey);

PLATCRYPTO_API PCCERT_CONTEXT CertCreateCertificateContext(DWORD dwCertEncodingType, const BYTE* pbCertEncoded,
                                                           DWORD cbCertEncoded);
PLATCRYPTO_API BOOL CertFreeCertificateContext(PCCERT_CONTEXT pCertContext);
// CERT_NAME_UPN_TYPE: the subject alternative name's user principal name;
// the characters written with the terminator (1, an empty text, for none).
PLATCRYPTO_API DWORD CertGetNameStringW(PCCERT_CONTEXT pCertContext, DWORD dwType, DWORD dwFlags,
                                        void* pvTypePara, LPWSTR pszNameString, DWORD cchNameString);
// X509_UNICODE_NAME into a CERT_NAME_INFO; with CRYPT_DECODE_ALLOC_FLAG
// pvStructInfo receives a block to free with LocalFree.
PLATCRYPTO_API BOOL CryptDecodeObjectEx(DWORD dwCertEncodingType, LPCSTR lpszStructType, const BYTE* pbEncoded,
                                        DWORD cbEncoded, DWORD dwFlags, void* pDecodePara, void* pvStructInfo,
                                        DWORD* pcbStructInfo);
// The store's next certificate after pPrevCertContext (which it frees).
PLATCRYPTO_API PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT pPrevCertContext);
PLATCRYPTO_API BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD dwFlags);

namespace plat {

// A reader with a card in it.
struct SmartCardReader {
  std::u16string strReader = u"Test Reader 0";
  // The answer SCardListReadersW gives when it is not SCARD_S_SUCCESS.
  LONG lListReadersResult = SCARD_S_SUCCESS;
  std::vector<std::u16string> vCardTypes;  // the subsystem's known card types
  std::u16string strProvider;              // the cryptographic provider of every card type
  std::vector<BYTE> vKeyExchangeCertificate;
  std::vector<std::vector<BYTE>> vUserStore;
};
// Copies the reader; null takes it away (the service is not running).
PLATCRYPTO_API void SetSmartCardReaderForTesting(const SmartCardReader* pkReader);

}  // namespace plat

namespace platcrypto {
bool IsCardProviderName(LPCWSTR szProvider);
BOOL AcquireCardProvider(HCRYPTPROV* phProv, LPCWSTR szContainer, DWORD dwProvType, DWORD dwFlags);
}  // namespace platcrypto
