/*
 * Seals data into a self-describing blob with AES-256-GCM and opens it again. Both directions
 * fetch the user's or machine's key from ProtectionKeyFile, rebuild the same additional data from
 * header, entropy and account, and run RunGcm in place. The header travels in clear because
 * opening needs its scope to pick the key and its nonce to start the cipher. Results go out in
 * LocalAlloc blocks that belong to the caller.
 */
#include "DataProtection.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "CryptoObjects.h"
#include "Identity.h"
#include "LastError.h"
#include "MessageText.h"
#include "ProtectionKeyFile.h"

namespace {

// A user's blob names its account in what it authenticates (the second
// form), so one account's key opens no other account's blob; the first
// form, made before, still opens for what was stored with it.
constexpr BYTE kMagic[4] = {'O', 'D', 'P', '2'};
constexpr BYTE kFirstMagic[4] = {'O', 'D', 'P', '1'};
constexpr DWORD kdwNonceSize = 12;
constexpr DWORD kdwTagSize = 16;
// Magic 4, flags 4 and nonce 12 make 20 bytes, so the ciphertext starts at offset 20 and the nonce
// at offset 8.
constexpr DWORD kdwHeaderSize = sizeof(kMagic) + 4 + kdwNonceSize;
constexpr DWORD kdwScopeMachine = 1;
constexpr DWORD kdwKnownFlags = CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_AUDIT;

using platcrypto::Fail;

// Fixed little-endian order, independent of the host: 0x00000102 is stored as 02 01 00 00. GetLe32
// is the inverse and reads four bytes without a length check, so the caller must know they are
// there.
void PutLe32(std::vector<BYTE>& out, DWORD dw) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(dw >> (8 * i)));
}

DWORD GetLe32(const BYTE* pb) {
  return static_cast<DWORD>(pb[0]) | (static_cast<DWORD>(pb[1]) << 8) | (static_cast<DWORD>(pb[2]) << 16) |
         (static_cast<DWORD>(pb[3]) << 24);
}

// A missing blob and an empty one are both valid; what is refused is a length without a pointer. A
// caller that needs the blob tests for null itself.
bool IsValidBlob(const DATA_BLOB* pBlob) { return pBlob == nullptr || pBlob->cbData == 0 || pBlob->pbData != nullptr; }

// Authenticated with the data: the blob's header, the caller's entropy and,
// for a user's blob of the second form, the account's SID.
std::vector<BYTE> AdditionalData(const BYTE* pbHeader, const DATA_BLOB* pEntropy) {
  std::vector<BYTE> aad(pbHeader, pbHeader + kdwHeaderSize);
  const DWORD dwEntropy = pEntropy != nullptr ? pEntropy->cbData : 0;
  // The length goes in front of the entropy, so entropy and the SID that follows cannot be shifted
  // into each other and yield the same bytes. Missing and empty entropy both give length 0 and are
  // interchangeable.
  PutLe32(aad, dwEntropy);
  if (dwEntropy > 0) aad.insert(aad.end(), pEntropy->pbData, pEntropy->pbData + dwEntropy);
  // The form is read from the header itself, so sealing and opening take the same branch. A
  // machine blob gets no SID, since any account must be able to open it. The SID is that of the
  // identity current at the time of the call.
  if (std::memcmp(pbHeader, kMagic, sizeof(kMagic)) == 0 && GetLe32(pbHeader + sizeof(kMagic)) != kdwScopeMachine) {
    const std::u16string sid = plat::Identity::Current().Sid();
    PutLe32(aad, static_cast<DWORD>(sid.size()));
    for (char16_t c : sid) {
      aad.push_back(static_cast<BYTE>(c));
      aad.push_back(static_cast<BYTE>(c >> 8));
    }
  }
  return aad;
}

// Seals or opens in place. False when the tag does not match.
bool RunGcm(bool fEncrypt, const std::array<BYTE, 32>& key, const BYTE* pbNonce, const std::vector<BYTE>& aad,
            BYTE* pbData, DWORD dwLength, BYTE* pbTag) {
  // The order of calls matters: choose the cipher, set the nonce length, then give key and nonce,
  // then the additional data, then the text. The -1 keeps the direction chosen by the first call.
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (ctx == nullptr) return false;
  int outLength = 0;
  bool fOk = EVP_CipherInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, fEncrypt ? 1 : 0) == 1 &&
             EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kdwNonceSize), nullptr) == 1 &&
             EVP_CipherInit_ex(ctx, nullptr, nullptr, key.data(), pbNonce, -1) == 1 &&
             EVP_CipherUpdate(ctx, nullptr, &outLength, aad.data(), static_cast<int>(aad.size())) == 1;
  if (fOk && dwLength > 0)
    fOk = EVP_CipherUpdate(ctx, pbData, &outLength, pbData, static_cast<int>(dwLength)) == 1 &&
          static_cast<DWORD>(outLength) == dwLength;
  // When opening, the expected tag must be in place before the final step, which does the
  // comparison. When sealing, the tag exists only after that step and is read there. A failed open
  // has already written unverified text to pbData, so the caller must discard it.
  if (fOk && !fEncrypt) fOk = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kdwTagSize), pbTag) == 1;
  BYTE finalBlock[16];
  if (fOk) fOk = EVP_CipherFinal_ex(ctx, finalBlock, &outLength) == 1;
  if (fOk && fEncrypt) fOk = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kdwTagSize), pbTag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return fOk;
}

bool CopyToLocalBlock(const BYTE* pb, DWORD cb, DATA_BLOB* pOut) {
  // Empty data still gets a block of one byte, so pbData is a real pointer that the caller can
  // free, with cbData 0. pOut is written only when the allocation succeeded.
  BYTE* pbBlock = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, cb == 0 ? 1 : cb));
  if (pbBlock == nullptr) return false;
  if (cb > 0) std::memcpy(pbBlock, pb, cb);
  pOut->pbData = pbBlock;
  pOut->cbData = cb;
  return true;
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                      CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  // Cleared before any check, so a caller that frees the output after a failure finds null and not
  // a stale pointer.
  if (pDataOut != nullptr) {
    pDataOut->cbData = 0;
    pDataOut->pbData = nullptr;
  }
  if (pDataIn == nullptr || pDataOut == nullptr || !IsValidBlob(pDataIn) || !IsValidBlob(pOptionalEntropy) ||
      (dwFlags & ~kdwKnownFlags) != 0)
    return Fail(ERROR_INVALID_PARAMETER);
  const bool fMachine = (dwFlags & CRYPTPROTECT_LOCAL_MACHINE) != 0;
  std::array<BYTE, 32> key{};
  // GetKey has set the last error, so it is passed on unchanged.
  if (!platcrypto::ProtectionKeyFile::GetKey(fMachine, key)) return FALSE;

  std::vector<BYTE> blob(kMagic, kMagic + sizeof(kMagic));
  PutLe32(blob, fMachine ? kdwScopeMachine : 0);
  // Grows the blob from 8 to 20 bytes, which makes room for the nonce. Each blob needs a fresh
  // one: reusing a nonce under the same key breaks GCM.
  blob.resize(kdwHeaderSize);
  if (RAND_bytes(blob.data() + sizeof(kMagic) + 4, kdwNonceSize) != 1) {
    OPENSSL_cleanse(key.data(), key.size());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  // Plaintext: description length, description, data.
  DWORD dwDescription = 0;
  while (szDataDescr != nullptr && szDataDescr[dwDescription] != 0 && dwDescription < 0x10000) ++dwDescription;
  // Keeps the whole blob within 0x7FFFFFFF bytes, as OpenSSL takes lengths as int. The loop above
  // stops the description at 0x10000 units, so the subtraction cannot wrap; a longer description
  // is cut there.
  if (pDataIn->cbData > 0x7FFFFFFFu - kdwHeaderSize - kdwTagSize - 4 - 2 * dwDescription) {
    OPENSSL_cleanse(key.data(), key.size());
    return Fail(ERROR_INVALID_PARAMETER);
  }
  PutLe32(blob, dwDescription);
  for (DWORD i = 0; i < dwDescription; ++i) {
    blob.push_back(static_cast<BYTE>(szDataDescr[i]));
    blob.push_back(static_cast<BYTE>(szDataDescr[i] >> 8));
  }
  if (pDataIn->cbData > 0) blob.insert(blob.end(), pDataIn->pbData, pDataIn->pbData + pDataIn->cbData);
  const DWORD dwPlain = static_cast<DWORD>(blob.size()) - kdwHeaderSize;
  // The tag's room is added before pointers into the blob are taken, because a resize may move its
  // memory.
  blob.resize(blob.size() + kdwTagSize);
  // The header must be final by now, nonce included, as its 20 bytes are authenticated.
  const std::vector<BYTE> aad = AdditionalData(blob.data(), pOptionalEntropy);
  const bool fSealed = RunGcm(true, key, blob.data() + sizeof(kMagic) + 4, aad, blob.data() + kdwHeaderSize, dwPlain,
                              blob.data() + kdwHeaderSize + dwPlain);
  OPENSSL_cleanse(key.data(), key.size());
  if (!fSealed) {
    OPENSSL_cleanse(blob.data(), blob.size());
    return Fail(static_cast<DWORD>(NTE_BAD_DATA));
  }
  if (!CopyToLocalBlock(blob.data(), static_cast<DWORD>(blob.size()), pDataOut)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                        CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  if (pDataOut != nullptr) {
    pDataOut->cbData = 0;
    pDataOut->pbData = nullptr;
  }
  if (ppszDataDescr != nullptr) *ppszDataDescr = nullptr;
  if (pDataIn == nullptr || pDataOut == nullptr || !IsValidBlob(pDataIn) || !IsValidBlob(pOptionalEntropy) ||
      (dwFlags & ~kdwKnownFlags) != 0)
    return Fail(ERROR_INVALID_PARAMETER);
  const DWORD cb = pDataIn->cbData;
  // The smallest blob is 40 bytes: header 20, description length 4, tag 16. Testing the size first
  // keeps the magic comparison and the later reads inside the input, and makes dwPlain at least 4.
  if (cb < kdwHeaderSize + 4 + kdwTagSize || (std::memcmp(pDataIn->pbData, kMagic, sizeof(kMagic)) != 0 &&
                                               std::memcmp(pDataIn->pbData, kFirstMagic, sizeof(kFirstMagic)) != 0))
    return Fail(ERROR_INVALID_DATA);
  const DWORD dwScope = GetLe32(pDataIn->pbData + sizeof(kMagic));
  if (dwScope > kdwScopeMachine) return Fail(ERROR_INVALID_DATA);
  std::array<BYTE, 32> key{};
  if (!platcrypto::ProtectionKeyFile::GetKey(dwScope == kdwScopeMachine, key)) return FALSE;

  const DWORD dwPlain = cb - kdwHeaderSize - kdwTagSize;
  // Works on a copy, so the caller's blob stays as it was and can be opened again.
  std::vector<BYTE> plain(pDataIn->pbData + kdwHeaderSize, pDataIn->pbData + kdwHeaderSize + dwPlain);
  BYTE tag[kdwTagSize];
  std::memcpy(tag, pDataIn->pbData + kdwHeaderSize + dwPlain, kdwTagSize);
  const std::vector<BYTE> aad = AdditionalData(pDataIn->pbData, pOptionalEntropy);
  const bool fOpened = RunGcm(false, key, pDataIn->pbData + sizeof(kMagic) + 4, aad, plain.data(), dwPlain, tag);
  OPENSSL_cleanse(key.data(), key.size());
  const DWORD dwDescription = fOpened ? GetLe32(plain.data()) : 0;
  // Dividing the room instead of doubling the length avoids overflow. For the description "ab" and
  // 3 data bytes dwPlain is 11, the limit is (11 - 4) / 2 = 3, the length 2 passes and the data
  // starts at offset 8.
  if (!fOpened || dwDescription > (dwPlain - 4) / 2) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return Fail(ERROR_INVALID_DATA);
  }
  const DWORD dwDataOffset = 4 + 2 * dwDescription;
  if (ppszDataDescr != nullptr) {
    auto* psz = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, (dwDescription + 1) * sizeof(WCHAR)));
    if (psz == nullptr) {
      OPENSSL_cleanse(plain.data(), plain.size());
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    for (DWORD i = 0; i < dwDescription; ++i)
      psz[i] = static_cast<WCHAR>(plain[4 + 2 * i] | (plain[5 + 2 * i] << 8));
    psz[dwDescription] = 0;
    *ppszDataDescr = psz;
  }
  const bool fCopied = CopyToLocalBlock(plain.data() + dwDataOffset, dwPlain - dwDataOffset, pDataOut);
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!fCopied) {
    // Both outputs are delivered or neither: the description already handed out is taken back.
    if (ppszDataDescr != nullptr) {
      LocalFree(*ppszDataDescr);
      *ppszDataDescr = nullptr;
    }
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  return TRUE;
}
