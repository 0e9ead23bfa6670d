/*
 * Implements the CryptoAPI calls for AES keys on top of OpenSSL's EVP ciphers. A KeyObject holds
 * the key bytes, mode, IV and padding, plus a cipher context that exists only while a stream is
 * running. CryptEncrypt and CryptDecrypt open that context through BeginStream, run whole blocks
 * through it in place and drop it after the final call or a cipher failure. Padding is added and
 * checked here, not by OpenSSL. CryptSetKeyParam also drops the context, so settings belong before
 * the first block of a stream.
 */
#include "CryptoKey.h"

#include <openssl/evp.h>

#include <cstring>

#include "CryptoObjects.h"
#include "LastError.h"
#include "SmartCard.h"

namespace {

constexpr DWORD kdwBlockSize = 16;

using platcrypto::CopyOut;
using platcrypto::Fail;

// Gives the key length in bytes; 0 means the algorithm is not an AES one known here, and
// CryptImportKey refuses it.
DWORD KeyLengthOf(ALG_ID algorithm) {
  switch (algorithm) {
    case CALG_AES_128: return 16;
    case CALG_AES_192: return 24;
    case CALG_AES_256: return 32;
    default: return 0;
  }
}

// The AES variant follows from the length of the stored key, not from the algorithm id. For
// imported keys the default case is the 32-byte one, since KeyLengthOf admits only 16, 24 and 32.
const EVP_CIPHER* CipherOf(const platcrypto::KeyObject& key) {
  const bool fCbc = key.mode == CRYPT_MODE_CBC;
  switch (key.key.size()) {
    case 16: return fCbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return fCbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    default: return fCbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
  }
}

DWORD ReadLe32(const BYTE* pb) {
  return static_cast<DWORD>(pb[0]) | (static_cast<DWORD>(pb[1]) << 8) | (static_cast<DWORD>(pb[2]) << 16) |
         (static_cast<DWORD>(pb[3]) << 24);
}

// May be called with no stream running, because EVP_CIPHER_CTX_free accepts null. Clearing the
// pointer is what makes the next BeginStream build a new context.
void EndStream(platcrypto::KeyObject& key) {
  EVP_CIPHER_CTX_free(key.context);
  key.context = nullptr;
}

// Starts a stream in the wanted direction unless one is running.
bool BeginStream(platcrypto::KeyObject& key, bool fEncrypt) {
  // A running stream keeps its context so that CBC chains across calls. Changing direction midway
  // drops the chain and starts again from the stored IV.
  if (key.context != nullptr && key.encrypting == fEncrypt) return true;
  EndStream(key);
  key.context = EVP_CIPHER_CTX_new();
  if (key.context == nullptr) return false;
  // OpenSSL copies the IV into its context, so key.iv stays as set and each new stream starts from
  // the same value. ECB takes none.
  const unsigned char* iv = key.mode == CRYPT_MODE_CBC ? key.iv.data() : nullptr;
  if (EVP_CipherInit_ex(key.context, CipherOf(key), nullptr, key.key.data(), iv, fEncrypt ? 1 : 0) != 1) {
    EndStream(key);
    return false;
  }
  // With OpenSSL's padding left on, a decrypting update would hold back the last block, and
  // RunInPlace would see 16 bytes too few and report failure.
  EVP_CIPHER_CTX_set_padding(key.context, 0);
  key.encrypting = fEncrypt;
  return true;
}

// Needs a context from BeginStream and a length in whole blocks; a partial block would stay inside
// the context and make the output shorter than the input.
bool RunInPlace(platcrypto::KeyObject& key, BYTE* pbData, DWORD dwLength) {
  if (dwLength == 0) return true;
  int outLength = 0;
  return EVP_CipherUpdate(key.context, pbData, &outLength, pbData, static_cast<int>(dwLength)) == 1 &&
         static_cast<DWORD>(outLength) == dwLength;
}

BOOL CopyOutDword(DWORD dwValue, BYTE* pbData, DWORD* pdwDataLen) {
  BYTE bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(dwValue >> (8 * i));
  return CopyOut(bytes, 4, pbData, pdwDataLen);
}

}  // namespace

BOOL CryptImportKey(HCRYPTPROV hProv, const BYTE* pbData, DWORD dwDataLen, HCRYPTKEY hPubKey, DWORD dwFlags,
                    HCRYPTKEY* phKey) {
  if (phKey == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *phKey = 0;
  if (!platcrypto::FindProvider(hProv)) return Fail(static_cast<DWORD>(NTE_BAD_UID));
  // Only plain-text blobs: no wrapping key, and CRYPT_EXPORTABLE is the only flag.
  if (hPubKey != 0) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  if ((dwFlags & ~0x1u) != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  // The fixed part takes 12 bytes: the blob type at offset 0, the algorithm at 4 and the key
  // length at 8. The key bytes follow at 12.
  if (pbData == nullptr || dwDataLen < 12) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  if (pbData[0] != PLAINTEXTKEYBLOB) return Fail(static_cast<DWORD>(NTE_BAD_TYPE));
  const ALG_ID algorithm = ReadLe32(pbData + 4);
  const DWORD dwKeyLength = KeyLengthOf(algorithm);
  if (dwKeyLength == 0) return Fail(static_cast<DWORD>(NTE_BAD_ALGID));
  // The subtraction cannot wrap, as at least 12 bytes were required above. An AES-128 blob must
  // state 16 and hold 28 bytes or more; bytes after the key are ignored.
  if (ReadLe32(pbData + 8) != dwKeyLength || dwDataLen - 12 < dwKeyLength) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  auto key = std::make_shared<platcrypto::KeyObject>();
  key->algorithm = algorithm;
  key->key.assign(pbData + 12, pbData + 12 + dwKeyLength);
  *phKey = platcrypto::AddKey(std::move(key));
  return TRUE;
}

BOOL CryptSetKeyParam(HCRYPTKEY hKey, DWORD dwParam, const BYTE* pbData, DWORD dwFlags) {
  auto key = platcrypto::FindKey(hKey);
  if (!key) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  if (pbData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  switch (dwParam) {
    case KP_IV:
      // No length is passed in, so the caller must supply 16 readable bytes here and 4 for the
      // DWORD settings.
      key->iv.assign(pbData, pbData + kdwBlockSize);
      break;
    case KP_MODE: {
      const DWORD dwMode = ReadLe32(pbData);
      if (dwMode != CRYPT_MODE_CBC && dwMode != CRYPT_MODE_ECB) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
      key->mode = dwMode;
      break;
    }
    case KP_PADDING:
      if (ReadLe32(pbData) != PKCS5_PADDING) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
      key->padding = PKCS5_PADDING;
      break;
    default:
      return Fail(static_cast<DWORD>(NTE_BAD_TYPE));
  }
  // A changed setting starts the next stream afresh.
  EndStream(*key);
  return TRUE;
}

BOOL CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  auto key = platcrypto::FindKey(hKey);
  if (!key) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  switch (dwParam) {
    case KP_IV: return CopyOut(key->iv.data(), kdwBlockSize, pbData, pdwDataLen);
    case KP_MODE: return CopyOutDword(key->mode, pbData, pdwDataLen);
    case KP_PADDING: return CopyOutDword(key->padding, pbData, pdwDataLen);
    case KP_ALGID: return CopyOutDword(key->algorithm, pbData, pdwDataLen);
    case KP_BLOCKLEN: return CopyOutDword(kdwBlockSize * 8, pbData, pdwDataLen);
    case KP_KEYLEN: return CopyOutDword(static_cast<DWORD>(key->key.size() * 8), pbData, pdwDataLen);
    case KP_CERTIFICATE:
      // CryptImportKey does not fill in a certificate.
      if (key->certificate.empty()) return Fail(static_cast<DWORD>(SCARD_E_NO_SUCH_CERTIFICATE));
      return CopyOut(key->certificate.data(), static_cast<DWORD>(key->certificate.size()), pbData, pdwDataLen);
    default: return Fail(static_cast<DWORD>(NTE_BAD_TYPE));
  }
}

BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  DWORD dwBufLen) {
  auto key = platcrypto::FindKey(hKey);
  if (!key) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  if (hHash != 0) return Fail(static_cast<DWORD>(NTE_BAD_HASH));
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD dwLength = *pdwDataLen;
  if (!Final && dwLength % kdwBlockSize != 0) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  // The final call always adds padding, a whole block when the data already ends on a boundary: 20
  // bytes get 12 and become 32, 16 bytes get 16 and also become 32.
  const DWORD dwPad = Final ? kdwBlockSize - dwLength % kdwBlockSize : 0;
  // Keeps the sum below from wrapping: 0xFFFFFFF8 bytes would need 8 more, which no longer fits a
  // DWORD.
  if (dwLength > 0xFFFFFFFFu - dwPad) return Fail(static_cast<DWORD>(NTE_BAD_LEN));
  const DWORD dwOutput = dwLength + dwPad;
  // The size query and the short-buffer answer both return before BeginStream, so a running stream
  // is not disturbed and the call can be repeated.
  if (pbData == nullptr) {
    *pdwDataLen = dwOutput;
    return TRUE;
  }
  if (dwBufLen < dwOutput) {
    *pdwDataLen = dwOutput;
    return Fail(ERROR_MORE_DATA);
  }
  if (!BeginStream(*key, true)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // PKCS#5 padding: each added byte holds the number of bytes added. The buffer check above has
  // made room for them, and a call that is not final writes none.
  std::memset(pbData + dwLength, static_cast<int>(dwPad), dwPad);
  const bool fDone = RunInPlace(*key, pbData, dwOutput);
  if (Final || !fDone) EndStream(*key);
  if (!fDone) return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  *pdwDataLen = dwOutput;
  return TRUE;
}

BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen) {
  auto key = platcrypto::FindKey(hKey);
  if (!key) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  if (hHash != 0) return Fail(static_cast<DWORD>(NTE_BAD_HASH));
  if (dwFlags != 0) return Fail(static_cast<DWORD>(NTE_BAD_FLAGS));
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD dwLength = *pdwDataLen;
  // Encrypted data is whole blocks, and a final call needs at least one to carry the padding. A
  // final call refused here still ends the stream, so the next one does not chain onto it.
  if (dwLength % kdwBlockSize != 0 || (Final && dwLength == 0)) {
    if (Final) EndStream(*key);
    return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  }
  if (dwLength > 0 && pbData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (!BeginStream(*key, false)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  const bool fDone = RunInPlace(*key, pbData, dwLength);
  if (Final || !fDone) EndStream(*key);
  if (!fDone) {
    std::memset(pbData, 0, dwLength);
    return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  }
  if (!Final) return TRUE;
  // The last byte tells how many bytes to strip. If it is 12, the last 12 bytes must all be 12,
  // and 32 bytes of input leave 20; 0 or anything above 16 is refused.
  const DWORD dwPad = pbData[dwLength - 1];
  bool fPaddingOk = dwPad >= 1 && dwPad <= kdwBlockSize;
  for (DWORD i = 0; fPaddingOk && i < dwPad; ++i) fPaddingOk = pbData[dwLength - 1 - i] == dwPad;
  if (!fPaddingOk) {
    // No half-decrypted bytes are left behind.
    std::memset(pbData, 0, dwLength);
    return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  }
  *pdwDataLen = dwLength - dwPad;
  return TRUE;
}

BOOL CryptDestroyKey(HCRYPTKEY hKey) {
  if (!platcrypto::RemoveKey(hKey)) return Fail(static_cast<DWORD>(NTE_BAD_KEY));
  return TRUE;
}
