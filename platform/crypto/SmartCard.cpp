/*
 * Models one smart card reader, its card's provider and the certificate calls that go with it,
 * from a description set by SetSmartCardReaderForTesting. Without a reader, establishing a context
 * fails and no provider name is taken for a card's. CryptAcquireContextW hands matching names to
 * AcquireCardProvider, which copies the card's certificates into a provider object;
 * CryptGetProvParam and CryptGetUserKey then work from that copy. Contexts, stores, certificates
 * and the reader sit in one state behind one mutex. Certificate contexts stay registered until
 * CertFreeCertificateContext removes them.
 */
#include "SmartCard.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "CryptoObjects.h"
#include "LastError.h"
#include "MessageText.h"

namespace {

// A certificate context with its encoding and subject.
struct CertificateBlock {
  // Points into the other members, so a block must stay at its address once filled; it is held by
  // unique_ptr and not moved or copied.
  CERT_CONTEXT context{};
  CERT_INFO info{};
  std::vector<BYTE> encoded;
  std::vector<BYTE> subject;
};

// The mutex guards every other member. It is not recursive.
struct CardState {
  std::mutex mutex;
  std::unordered_map<const CERT_CONTEXT*, std::unique_ptr<CertificateBlock>> certificates;
  std::optional<plat::SmartCardReader> reader;
  // Presence of the handle is what counts; the flag's value is not read.
  std::unordered_map<ULONG_PTR, bool> contexts;
  // Each opened store holds its own list of encoded certificates, independent of the provider it
  // came from.
  std::unordered_map<ULONG_PTR, std::vector<std::vector<BYTE>>> stores;
  // Shared by card contexts and stores, so the two kinds do not get the same number. It is raised
  // before use: the first handle is 0x5C01.
  ULONG_PTR next = 0x5C00;
};

CardState& State() {
  static CardState* state = new CardState;  // outlives the statics that may release handles
  return *state;
}

bool KnownContext(SCARDCONTEXT hContext) {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.contexts.count(hContext) != 0;
}

// Returns a copy taken under the lock, so a caller can work on it without the lock and sees one
// consistent reader even if another is set meanwhile.
std::optional<plat::SmartCardReader> Reader() {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.reader;
}

// A multi-string of the texts: each with its terminator, then one more.
std::u16string MultiString(const std::vector<std::u16string>& krTexts) {
  // "ab" and "c" become a, b, 0, c, 0, 0, which is 6 units. An empty list gives the closing
  // terminator alone.
  std::u16string str;
  for (const std::u16string& krText : krTexts) {
    str += krText;
    str.push_back(0);
  }
  str.push_back(0);
  return str;
}

// The platform's size protocol for characters, with SCARD_AUTOALLOCATE.
LONG CopyOutText(const std::u16string& krText, LPWSTR pszOut, DWORD* pcch) {
  // Counts are in UTF-16 units and include terminators, which the text must already contain, since
  // exactly its units are copied.
  if (pcch == nullptr) return SCARD_E_INVALID_PARAMETER;
  const DWORD kcch = static_cast<DWORD>(krText.size());
  // Tested before the size comparison because the value is a marker and not a size. In this mode
  // pszOut is really the address of a pointer, which receives a block that SCardFreeMemory
  // releases.
  if (*pcch == SCARD_AUTOALLOCATE) {
    if (pszOut == nullptr) return SCARD_E_INVALID_PARAMETER;
    auto* pBlock = static_cast<char16_t*>(LocalAlloc(0, kcch * sizeof(char16_t)));
    if (pBlock == nullptr) return SCARD_E_INSUFFICIENT_BUFFER;
    std::memcpy(pBlock, krText.data(), kcch * sizeof(char16_t));
    *reinterpret_cast<char16_t**>(pszOut) = pBlock;
    *pcch = kcch;
    return SCARD_S_SUCCESS;
  }
  if (pszOut == nullptr) {
    *pcch = kcch;
    return SCARD_S_SUCCESS;
  }
  // The required count is reported with the error, so the caller can allocate and call again.
  if (*pcch < kcch) {
    *pcch = kcch;
    return SCARD_E_INSUFFICIENT_BUFFER;
  }
  std::memcpy(pszOut, krText.data(), kcch * sizeof(char16_t));
  *pcch = kcch;
  return SCARD_S_SUCCESS;
}

struct X509Deleter {
  void operator()(X509* p) const { X509_free(p); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr ParseCertificate(const BYTE* pb, DWORD cb) {
  // d2i_X509 advances the pointer it is given, so it gets a copy and pb stays at the start.
  const unsigned char* p = pb;
  return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(cb)));
}


// Builds a registered context that owns copies of its bytes, so the caller's buffer may go away
// afterwards. Returns null, without setting the last error, when the bytes do not parse as a
// certificate.
PCCERT_CONTEXT MakeContext(const BYTE* pb, DWORD cb, HCERTSTORE hStore) {
  X509Ptr cert = ParseCertificate(pb, cb);
  if (!cert) return nullptr;
  auto apBlock = std::make_unique<CertificateBlock>();
  // Kept because apBlock is empty once it is moved into the map; the block itself does not move.
  CertificateBlock* pBlock = apBlock.get();
  pBlock->encoded.assign(pb, pb + cb);
  unsigned char* pSubject = nullptr;
  // OpenSSL allocates the encoded subject here, so it is copied and then released with
  // OPENSSL_free. On failure the subject stays empty and the context is still made.
  const int kcbSubject = i2d_X509_NAME(X509_get_subject_name(cert.get()), &pSubject);
  if (kcbSubject > 0) pBlock->subject.assign(pSubject, pSubject + kcbSubject);
  OPENSSL_free(pSubject);
  pBlock->info.Subject.cbData = static_cast<DWORD>(pBlock->subject.size());
  pBlock->info.Subject.pbData = pBlock->subject.data();
  pBlock->context.dwCertEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  pBlock->context.pbCertEncoded = pBlock->encoded.data();
  pBlock->context.cbCertEncoded = cb;
  pBlock->context.pCertInfo = &pBlock->info;
  pBlock->context.hCertStore = hStore;
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The key is the address handed to the caller, which is how CertFreeCertificateContext finds the
  // block again.
  state.certificates[&pBlock->context] = std::move(apBlock);
  return &pBlock->context;
}

std::u16string Utf8ToUtf16(const unsigned char* pb, int cb) {
  std::u16string str;
  for (int i = 0; i < cb;) {
    unsigned int u = pb[i];
    // The lead byte's top bits give the number of bytes that follow, or -1 for a byte that cannot
    // start a sequence.
    int extra = u < 0x80 ? 0 : (u >> 5) == 6 ? 1 : (u >> 4) == 14 ? 2 : (u >> 3) == 30 ? 3 : -1;
    // A bad lead byte, or a sequence that runs past the end, yields one U+FFFD and decoding
    // resumes at the next byte. For a single byte the limit is raised by one, so the last byte
    // passes.
    if (extra < 0 || i + extra >= cb + (extra == 0 ? 1 : 0)) {
      str.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    // Strips the length bits of the lead byte. For E2 82 AC extra is 2, the mask 0x0F leaves 2,
    // and the loop gives 0x82 and then 0x20AC.
    if (extra > 0) u &= (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) u = (u << 6) | (pb[i + k] & 0x3Fu);
    i += extra + 1;
    if (u >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which gives
      // D83D and DE00.
      u -= 0x10000;
      str.push_back(char16_t(0xD800 + (u >> 10)));
      str.push_back(char16_t(0xDC00 + (u & 0x3FF)));
    } else {
      str.push_back(char16_t(u));
    }
  }
  return str;
}

// The user principal name of the subject alternative name, if any.
std::u16string UserPrincipalName(X509* pCert) {
  std::u16string strName;
  auto* pNames = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(pCert, NID_subject_alt_name, nullptr, nullptr));
  if (pNames == nullptr) return strName;
  ASN1_OBJECT* pUpn = OBJ_txt2obj("1.3.6.1.4.1.311.20.2.3", 1);
  // Stops at the first non-empty match, so later names do not replace it.
  for (int i = 0; i < sk_GENERAL_NAME_num(pNames) && strName.empty(); ++i) {
    GENERAL_NAME* pName = sk_GENERAL_NAME_value(pNames, i);
    // The type must be tested first: d is a union, and otherName is valid for GEN_OTHERNAME alone.
    if (pName->type != GEN_OTHERNAME || OBJ_cmp(pName->d.otherName->type_id, pUpn) != 0) continue;
    const ASN1_TYPE* kpValue = pName->d.otherName->value;
    // A value of another string type is skipped and leaves the result empty.
    if (kpValue != nullptr && kpValue->type == V_ASN1_UTF8STRING)
      strName = Utf8ToUtf16(ASN1_STRING_get0_data(kpValue->value.utf8string),
                            ASN1_STRING_length(kpValue->value.utf8string));
  }
  ASN1_OBJECT_free(pUpn);
  GENERAL_NAMES_free(pNames);
  return strName;
}

}  // namespace

// Copies the description, so the caller keeps its own; null removes the reader. Contexts, stores
// and providers made before stay as they are.
void plat::SetSmartCardReaderForTesting(const SmartCardReader* pkReader) {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (pkReader != nullptr)
    state.reader = *pkReader;
  else
    state.reader.reset();
}

LONG SCardEstablishContext(DWORD dwScope, const void*, const void*, SCARDCONTEXT* phContext) {
  if (phContext == nullptr) return SCARD_E_INVALID_PARAMETER;
  *phContext = 0;
  if (dwScope != SCARD_SCOPE_USER) return SCARD_E_INVALID_PARAMETER;
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A missing reader is reported here as a missing service; the list calls, which need a context
  // made earlier, report a stopped service instead.
  if (!state.reader) return SCARD_E_NO_SERVICE;
  *phContext = ++state.next;
  state.contexts[*phContext] = true;
  return SCARD_S_SUCCESS;
}

LONG SCardReleaseContext(SCARDCONTEXT hContext) {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Erasing doubles as the validity check, so releasing a handle twice fails the second time.
  return state.contexts.erase(hContext) != 0 ? SCARD_S_SUCCESS : SCARD_E_INVALID_HANDLE;
}

LONG SCardListReadersW(SCARDCONTEXT hContext, LPCWSTR, LPWSTR mszReaders, DWORD* pcchReaders) {
  if (!KnownContext(hContext)) return SCARD_E_INVALID_HANDLE;
  const std::optional<plat::SmartCardReader> koReader = Reader();
  if (!koReader) return SCARD_E_SERVICE_STOPPED;
  // A result configured on the reader is returned as it stands, before the output parameters are
  // looked at.
  if (koReader->lListReadersResult != SCARD_S_SUCCESS) return koReader->lListReadersResult;
  return CopyOutText(MultiString({koReader->strReader}), mszReaders, pcchReaders);
}

LONG SCardListCardsW(SCARDCONTEXT hContext, const BYTE*, const void*, DWORD, LPWSTR mszCards, DWORD* pcchCards) {
  if (!KnownContext(hContext)) return SCARD_E_INVALID_HANDLE;
  const std::optional<plat::SmartCardReader> koReader = Reader();
  if (!koReader) return SCARD_E_SERVICE_STOPPED;
  // A reader without card types succeeds with an empty multi-string of one terminator.
  return CopyOutText(MultiString(koReader->vCardTypes), mszCards, pcchCards);
}

LONG SCardGetCardTypeProviderNameW(SCARDCONTEXT hContext, LPCWSTR szCardName, DWORD dwProviderId,
                                   LPWSTR szProvider, DWORD* pcchProvider) {
  if (!KnownContext(hContext)) return SCARD_E_INVALID_HANDLE;
  const std::optional<plat::SmartCardReader> koReader = Reader();
  if (!koReader || szCardName == nullptr) return SCARD_E_UNKNOWN_CARD;
  bool fKnown = false;
  for (const std::u16string& krType : koReader->vCardTypes) fKnown = fKnown || krType == szCardName;
  if (!fKnown || dwProviderId != SCARD_PROVIDER_CSP) return SCARD_E_UNKNOWN_CARD;
  std::u16string strName = koReader->strProvider;
  // CopyOutText does not add a terminator, so it has to be part of the text.
  strName.push_back(0);
  return CopyOutText(strName, szProvider, pcchProvider);
}

LONG SCardFreeMemory(SCARDCONTEXT, const void* pvMem) {
  // Matches the LocalAlloc in CopyOutText. The context is not looked at, so memory can be freed
  // after its context has been released.
  if (pvMem != nullptr) LocalFree(const_cast<void*>(pvMem));
  return SCARD_S_SUCCESS;
}

bool platcrypto::IsCardProviderName(LPCWSTR szProvider) {
  const std::optional<plat::SmartCardReader> koReader = Reader();
  // The comparison is exact, case included. A reader with an empty provider name matches nothing,
  // which leaves an empty request to the AES default.
  return koReader && szProvider != nullptr && !koReader->strProvider.empty() && koReader->strProvider == szProvider;
}

BOOL platcrypto::AcquireCardProvider(HCRYPTPROV* phProv, LPCWSTR szContainer, DWORD dwProvType, DWORD dwFlags) {
  const std::optional<plat::SmartCardReader> koReader = Reader();
  // The reader is fetched anew and may have been removed since the name was matched, so it is
  // tested again.
  if (!koReader) return Fail(static_cast<DWORD>(NTE_KEYSET_NOT_DEF));
  if (dwProvType != PROV_RSA_FULL) return Fail(static_cast<DWORD>(NTE_PROV_TYPE_NOT_DEF));
  // Unlike the AES provider, a card takes CRYPT_SILENT as its one flag, so CRYPT_VERIFYCONTEXT is
  // refused. A named container is refused too; only the default one can be opened.
  if ((dwFlags & ~CRYPT_SILENT) != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  if (szContainer != nullptr && *szContainer != 0) return Fail(static_cast<DWORD>(NTE_BAD_KEYSET));
  auto provider = std::make_shared<ProviderObject>();
  provider->card = true;
  provider->keyExchangeCertificate = koReader->vKeyExchangeCertificate;
  // Copied, so the provider keeps showing the same card after the reader is changed or removed.
  provider->userStore = koReader->vUserStore;
  *phProv = AddProvider(std::move(provider));
  return TRUE;
}

BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  auto provider = platcrypto::FindProvider(hProv);
  if (!provider) return platcrypto::Fail(static_cast<DWORD>(NTE_BAD_UID));
  if (pdwDataLen == nullptr) return platcrypto::Fail(ERROR_INVALID_PARAMETER);
  if (!provider->card) return platcrypto::Fail(static_cast<DWORD>(NTE_BAD_TYPE));
  if (dwParam == PP_ENUMCONTAINERS) {
    // There is a single container, so a call that asks for the next one is told that the list has
    // ended.
    if (dwFlags != CRYPT_FIRST) return platcrypto::Fail(ERROR_NO_MORE_ITEMS);
    static const char kszContainer[] = "Card Key Container";
    // The name goes out as single-byte characters with its terminator, 19 bytes in all.
    return platcrypto::CopyOut(reinterpret_cast<const BYTE*>(kszContainer), sizeof(kszContainer), pbData,
                               pdwDataLen);
  }
  if (dwParam == PP_USER_CERTSTORE) {
    CardState& state = State();
    HCERTSTORE hStore = 0;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      // A fresh handle over its own copy of the certificates, which stays usable after the
      // provider is released. CertCloseStore drops it.
      hStore = ++state.next;
      state.stores[hStore] = provider->userStore;
    }
    // The data returned is the handle itself, so the caller's buffer must hold an HCERTSTORE.
    return platcrypto::CopyOut(reinterpret_cast<const BYTE*>(&hStore), sizeof(hStore), pbData, pdwDataLen);
  }
  return platcrypto::Fail(static_cast<DWORD>(NTE_BAD_TYPE));
}

BOOL CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey) {
  auto provider = platcrypto::FindProvider(hProv);
  if (!provider) return platcrypto::Fail(static_cast<DWORD>(NTE_BAD_UID));
  if (phUserKey == nullptr) return platcrypto::Fail(ERROR_INVALID_PARAMETER);
  // An AES provider, another key spec and a card without a key-exchange certificate all give the
  // same answer, NTE_NO_KEY.
  if (!provider->card || dwKeySpec != AT_KEYEXCHANGE || provider->keyExchangeCertificate.empty())
    return platcrypto::Fail(static_cast<DWORD>(NTE_NO_KEY));
  // The key object carries the certificate and nothing else: its key bytes are empty and its
  // algorithm is 0.
  auto key = std::make_shared<platcrypto::KeyObject>();
  key->certificate = provider->keyExchangeCertificate;
  *phUserKey = platcrypto::AddKey(std::move(key));
  return TRUE;
}

PCCERT_CONTEXT CertCreateCertificateContext(DWORD dwCertEncodingType, const BYTE* pbCertEncoded,
                                            DWORD cbCertEncoded) {
  if ((dwCertEncodingType & X509_ASN_ENCODING) == 0 || pbCertEncoded == nullptr || cbCertEncoded == 0) {
    SetLastError(static_cast<DWORD>(E_INVALIDARG));
    return nullptr;
  }
  PCCERT_CONTEXT kpContext = MakeContext(pbCertEncoded, cbCertEncoded, 0);
  // MakeContext fails without setting an error, so it is set here.
  if (kpContext == nullptr) SetLastError(static_cast<DWORD>(NTE_BAD_DATA));
  return kpContext;
}

BOOL CertFreeCertificateContext(PCCERT_CONTEXT pCertContext) {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The pointer is looked up by address and not read, so null or an unknown address yields an
  // error. On success the encoded bytes and subject go with the context, and pointers into them
  // become invalid.
  if (state.certificates.erase(pCertContext) == 0) return platcrypto::Fail(static_cast<DWORD>(E_INVALIDARG));
  return TRUE;
}

DWORD CertGetNameStringW(PCCERT_CONTEXT pCertContext, DWORD dwType, DWORD, void*, LPWSTR pszNameString,
                         DWORD cchNameString) {
  std::u16string strName;
  if (pCertContext != nullptr && dwType == CERT_NAME_UPN_TYPE) {
    // Parses the encoded bytes again, as the context does not keep the X509 object.
    X509Ptr cert = ParseCertificate(pCertContext->pbCertEncoded, pCertContext->cbCertEncoded);
    if (cert) strName = UserPrincipalName(cert.get());
  }
  // Counts include the terminator, so a result of 1 means that no name was found or that the type
  // is not supported.
  const DWORD kcchNeeded = static_cast<DWORD>(strName.size()) + 1;
  if (pszNameString == nullptr || cchNameString == 0) return kcchNeeded;
  // A short buffer gets a truncated but terminated name: for 10 units and room for 5, 4 are copied
  // and 5 is returned.
  const DWORD kcchCopy = kcchNeeded <= cchNameString ? kcchNeeded - 1 : cchNameString - 1;
  std::memcpy(pszNameString, strName.data(), kcchCopy * sizeof(char16_t));
  pszNameString[kcchCopy] = 0;
  return kcchCopy + 1;
}

BOOL CryptDecodeObjectEx(DWORD dwCertEncodingType, LPCSTR lpszStructType, const BYTE* pbEncoded, DWORD cbEncoded,
                         DWORD dwFlags, void*, void* pvStructInfo, DWORD* pcbStructInfo) {
  // The structure type is compared as a pointer value, not as text. Only the allocating form is
  // supported, so pvStructInfo is the address of a pointer to be filled.
  if ((dwCertEncodingType & X509_ASN_ENCODING) == 0 || lpszStructType != X509_UNICODE_NAME ||
      pbEncoded == nullptr || pcbStructInfo == nullptr || (dwFlags & CRYPT_DECODE_ALLOC_FLAG) == 0 ||
      pvStructInfo == nullptr)
    return platcrypto::Fail(static_cast<DWORD>(E_INVALIDARG));
  const unsigned char* p = pbEncoded;
  X509_NAME* pName = d2i_X509_NAME(nullptr, &p, static_cast<long>(cbEncoded));
  if (pName == nullptr) return platcrypto::Fail(static_cast<DWORD>(NTE_BAD_DATA));
  // One block: the name, its relative names, their attributes, then the
  // object identifiers and values.
  struct Attribute {
    int iSet;
    std::string strOid;
    DWORD dwType;
    std::u16string strValue;
  };
  std::vector<Attribute> vAttributes;
  int iSets = 0;
  for (int i = 0; i < X509_NAME_entry_count(pName); ++i) {
    const X509_NAME_ENTRY* kpEntry = X509_NAME_get_entry(pName, i);
    char szOid[80] = {};
    OBJ_obj2txt(szOid, sizeof(szOid), X509_NAME_ENTRY_get_object(kpEntry), 1);
    const ASN1_STRING* kpValue = X509_NAME_ENTRY_get_data(kpEntry);
    unsigned char* pUtf8 = nullptr;
    // Brings the various ASN.1 string types to UTF-8. On failure the result is negative, pUtf8
    // stays null and the attribute is kept with an empty value.
    const int kcbUtf8 = ASN1_STRING_to_UTF8(&pUtf8, kpValue);
    const DWORD kdwType = ASN1_STRING_type(kpValue) == V_ASN1_IA5STRING ? CERT_RDN_IA5_STRING : CERT_RDN_UNICODE_STRING;
    const int kiSet = X509_NAME_ENTRY_set(kpEntry);
    // Set numbers count from 0, so the highest one plus 1 is the number of relative names.
    // Attributes with the same number belong to one multi-valued name.
    iSets = kiSet + 1 > iSets ? kiSet + 1 : iSets;
    vAttributes.push_back({kiSet, szOid, kdwType, kcbUtf8 > 0 ? Utf8ToUtf16(pUtf8, kcbUtf8) : std::u16string()});
    OPENSSL_free(pUtf8);
  }
  X509_NAME_free(pName);
  size_t cb = sizeof(CERT_NAME_INFO) + size_t(iSets) * sizeof(CERT_RDN) + vAttributes.size() * sizeof(CERT_RDN_ATTR);
  for (const Attribute& krAttribute : vAttributes)
    cb += krAttribute.strOid.size() + 1 + (krAttribute.strValue.size() + 1) * sizeof(char16_t) + 2;
  // Zeroed memory is needed because cRDNAttr is counted up from 0 below. Pointers in the result
  // lead back into this block, so one LocalFree releases the whole.
  BYTE* pBlock = static_cast<BYTE*>(LocalAlloc(LMEM_ZEROINIT, cb));
  if (pBlock == nullptr) return platcrypto::Fail(ERROR_NOT_ENOUGH_MEMORY);
  auto* pInfo = reinterpret_cast<CERT_NAME_INFO*>(pBlock);
  auto* pSets = reinterpret_cast<CERT_RDN*>(pBlock + sizeof(CERT_NAME_INFO));
  auto* pAttributes = reinterpret_cast<CERT_RDN_ATTR*>(reinterpret_cast<BYTE*>(pSets) + size_t(iSets) * sizeof(CERT_RDN));
  BYTE* pText = reinterpret_cast<BYTE*>(pAttributes + vAttributes.size());
  pInfo->cRDN = DWORD(iSets);
  pInfo->rgRDN = pSets;
  size_t uiAttribute = 0;
  // A relative name refers to a contiguous run of attributes, so they are written set by set and
  // keep their order within a set.
  for (int iSet = 0; iSet < iSets; ++iSet) {
    pSets[iSet].rgRDNAttr = pAttributes + uiAttribute;
    for (const Attribute& krAttribute : vAttributes) {
      if (krAttribute.iSet != iSet) continue;
      CERT_RDN_ATTR& rOut = pAttributes[uiAttribute++];
      ++pSets[iSet].cRDNAttr;
      rOut.pszObjId = reinterpret_cast<LPSTR>(pText);
      std::memcpy(pText, krAttribute.strOid.c_str(), krAttribute.strOid.size() + 1);
      pText += krAttribute.strOid.size() + 1;
      // The identifier can end at an odd address, and the UTF-16 value must start at an even one;
      // the spare bytes pay for this step.
      if ((reinterpret_cast<ULONG_PTR>(pText) & 1) != 0) ++pText;
      rOut.dwValueType = krAttribute.dwType;
      // The size leaves out the terminator, though one is written: "Ann" has cbData 6 and takes 8
      // bytes.
      rOut.Value.cbData = DWORD(krAttribute.strValue.size() * sizeof(char16_t));
      rOut.Value.pbData = pText;
      std::memcpy(pText, krAttribute.strValue.c_str(), (krAttribute.strValue.size() + 1) * sizeof(char16_t));
      pText += (krAttribute.strValue.size() + 1) * sizeof(char16_t);
    }
  }
  *static_cast<void**>(pvStructInfo) = pBlock;
  *pcbStructInfo = DWORD(cb);
  return TRUE;
}

// Steps through a store without keeping a cursor: the position is worked out from the previous
// context's bytes. Start with null and pass each result back in; the call consumes it, so the
// caller must not free or use it again.
PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT pPrevCertContext) {
  size_t uiNext = 0;
  CardState& state = State();
  std::vector<BYTE> vNext;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.stores.find(hCertStore);
    if (it == state.stores.end()) {
      SetLastError(static_cast<DWORD>(E_INVALIDARG));
      if (pPrevCertContext != nullptr) CertFreeCertificateContext(pPrevCertContext);
      return nullptr;
    }
    // The previous context's position: the index after the one with its bytes.
    if (pPrevCertContext != nullptr) {
      for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i].size() == pPrevCertContext->cbCertEncoded &&
            std::memcmp(it->second[i].data(), pPrevCertContext->pbCertEncoded, it->second[i].size()) == 0) {
          uiNext = i + 1;
          break;
        }
    }
    // Copied out under the lock, because the store may be closed as soon as the lock is released.
    if (uiNext < it->second.size()) vNext = it->second[uiNext];
  }
  // Its bytes were needed up to here to find the position.
  if (pPrevCertContext != nullptr) CertFreeCertificateContext(pPrevCertContext);
  if (vNext.empty()) {
    // The normal end of an enumeration, told apart from an unknown store by the error code.
    SetLastError(static_cast<DWORD>(CRYPT_E_NOT_FOUND));
    return nullptr;
  }
  return MakeContext(vNext.data(), DWORD(vNext.size()), hCertStore);
}

BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD) {
  CardState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Contexts taken from the store own their bytes and stay valid. An unknown or already closed
  // handle also succeeds.
  state.stores.erase(hCertStore);
  return TRUE;
}
