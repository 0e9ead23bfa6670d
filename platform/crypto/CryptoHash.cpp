/*
 * Implements the CryptoAPI hash calls on top of OpenSSL's EVP digests. CryptCreateHash puts a
 * running digest context into a HashObject and hands out a handle; the other calls look that
 * object up by handle and work on its shared state. CryptHashData feeds the context until
 * HP_HASHVAL is read into a large enough buffer, which finalises the digest and caches its value.
 * Refused calls go through Fail with an error code.
 */
#include "CryptoHash.h"

#include <openssl/evp.h>

#include <cstring>

#include "CryptoObjects.h"
#include "LastError.h"

namespace {

const EVP_MD* DigestOf(ALG_ID algorithm) {
  switch (algorithm) {
    case CALG_MD5: return EVP_md5();
    case CALG_SHA1: return EVP_sha1();
    case CALG_SHA_256: return EVP_sha256();
    case CALG_SHA_384: return EVP_sha384();
    case CALG_SHA_512: return EVP_sha512();
    default: return nullptr;
  }
}

using platcrypto::CopyOut;
using platcrypto::Fail;

// A digest context can be finalised only once, so the value is stored in the object and later
// reads are served from there. The finished flag is set last, after the value is in place.
bool Finish(platcrypto::HashObject& hash) {
  if (hash.finished) return true;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(hash.context, digest, &length) != 1) return false;
  hash.value.assign(digest, digest + length);
  hash.finished = true;
  return true;
}

}  // namespace

BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash) {
  if (phHash == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *phHash = 0;
  if (!platcrypto::FindProvider(hProv)) return Fail(static_cast<DWORD>(NTE_BAD_UID));
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  // Keyed hashes (MACs) are not offered.
  if (hKey != 0) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  // A null digest marks an algorithm outside the DigestOf table; it is refused before any object
  // is built.
  const EVP_MD* digest = DigestOf(Algid);
  if (digest == nullptr) return Fail(static_cast<DWORD>(NTE_BAD_ALGID));
  auto hash = std::make_shared<platcrypto::HashObject>();
  hash->algorithm = Algid;
  hash->context = EVP_MD_CTX_new();
  if (hash->context == nullptr || EVP_DigestInit_ex(hash->context, digest, nullptr) != 1)
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  *phHash = platcrypto::AddHash(std::move(hash));
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
  auto hash = platcrypto::FindHash(hHash);
  if (!hash) return Fail(static_cast<DWORD>(NTE_BAD_HASH));
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  if (hash->finished) return Fail(static_cast<DWORD>(NTE_BAD_HASH_STATE));
  // Tested before the pointer, so an empty chunk may come with a null pbData and leaves the digest
  // as it was.
  if (dwDataLen == 0) return TRUE;
  if (pbData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (EVP_DigestUpdate(hash->context, pbData, dwDataLen) != 1) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  auto hash = platcrypto::FindHash(hHash);
  if (!hash) return Fail(static_cast<DWORD>(NTE_BAD_HASH));
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  switch (dwParam) {
    case HP_ALGID: {
      BYTE bytes[4];
      for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(hash->algorithm >> (8 * i));
      return CopyOut(bytes, 4, pbData, pdwDataLen);
    }
    case HP_HASHSIZE: {
      // The size comes from the digest type, so asking for it leaves the hash open. SHA-256 gives
      // 32, written low byte first as 20 00 00 00.
      const DWORD dwSize = static_cast<DWORD>(EVP_MD_CTX_get_size(hash->context));
      BYTE bytes[4];
      for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(dwSize >> (8 * i));
      return CopyOut(bytes, 4, pbData, pdwDataLen);
    }
    case HP_HASHVAL: {
      if (pbData == nullptr) {
        *pdwDataLen = static_cast<DWORD>(EVP_MD_CTX_get_size(hash->context));
        return TRUE;
      }
      // The size test comes before Finish, so a short buffer does not close the hash: for SHA-256
      // with *pdwDataLen at 20, the caller gets 32 back and may still add data.
      const DWORD dwSize = static_cast<DWORD>(EVP_MD_CTX_get_size(hash->context));
      if (*pdwDataLen < dwSize) {
        *pdwDataLen = dwSize;
        return Fail(ERROR_MORE_DATA);
      }
      if (!Finish(*hash)) return Fail(static_cast<DWORD>(NTE_BAD_HASH_STATE));
      return CopyOut(hash->value.data(), static_cast<DWORD>(hash->value.size()), pbData, pdwDataLen);
    }
    default:
      return Fail(static_cast<DWORD>(NTE_BAD_TYPE));
  }
}

BOOL CryptDestroyHash(HCRYPTHASH hHash) {
  if (!platcrypto::RemoveHash(hHash)) return Fail(static_cast<DWORD>(NTE_BAD_HASH));
  return TRUE;
}
