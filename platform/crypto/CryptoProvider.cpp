/*
 * Opens and releases provider contexts and fills buffers with random bytes. A request is first
 * offered to the smart card side by provider name; what remains must be the AES provider, without
 * a container. A context is an entry in the handle table, and CryptGenRandom checks that the entry
 * exists before it draws bytes.
 */
#include "CryptoProvider.h"

#include <openssl/rand.h>

#include <string_view>

#include "CryptoObjects.h"
#include "LastError.h"
#include "SmartCard.h"

namespace {

// A null or empty name selects the AES provider as the default.
bool IsAesProviderName(LPCWSTR szProvider) {
  if (szProvider == nullptr || *szProvider == 0) return true;
  const std::u16string_view name(szProvider);
  return name == MS_ENH_RSA_AES_PROV_W || name == u"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)";
}

}  // namespace

BOOL CryptAcquireContextW(HCRYPTPROV* phProv, LPCWSTR szContainer, LPCWSTR szProvider, DWORD dwProvType,
                          DWORD dwFlags) {
  if (phProv == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phProv = 0;
  // Comes before the AES checks because a card provider has its own type and flag rules, which
  // would fail below.
  if (platcrypto::IsCardProviderName(szProvider))
    return platcrypto::AcquireCardProvider(phProv, szContainer, dwProvType, dwFlags);
  if (!IsAesProviderName(szProvider)) {
    SetLastError(static_cast<DWORD>(NTE_KEYSET_NOT_DEF));
    return FALSE;
  }
  if (dwProvType != PROV_RSA_AES) {
    SetLastError(static_cast<DWORD>(NTE_PROV_TYPE_NOT_DEF));
    return FALSE;
  }
  // Lets single bits of CRYPT_VERIFYCONTEXT through: 0x10000000 passes here, but the next test
  // wants its four bits together and refuses it.
  if ((dwFlags & ~(CRYPT_VERIFYCONTEXT | CRYPT_SILENT | CRYPT_MACHINE_KEYSET)) != 0) {
    SetLastError(static_cast<DWORD>(NTE_BAD_FLAGS));
    return FALSE;
  }
  // No key containers: only ephemeral (verification) contexts.
  if ((dwFlags & CRYPT_VERIFYCONTEXT) != CRYPT_VERIFYCONTEXT || (szContainer != nullptr && *szContainer != 0)) {
    SetLastError(static_cast<DWORD>(NTE_BAD_KEYSET));
    return FALSE;
  }
  *phProv = platcrypto::AddProvider(std::make_shared<platcrypto::ProviderObject>());
  return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
  if (dwFlags != 0) {
    SetLastError(static_cast<DWORD>(NTE_BAD_FLAGS));
    return FALSE;
  }
  // Drops the provider entry alone; keys and hashes are separate entries and stay valid.
  if (!platcrypto::RemoveProvider(hProv)) {
    SetLastError(static_cast<DWORD>(NTE_BAD_UID));
    return FALSE;
  }
  return TRUE;
}

BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer) {
  if (!platcrypto::FindProvider(hProv)) {
    SetLastError(static_cast<DWORD>(NTE_BAD_UID));
    return FALSE;
  }
  if (dwLen == 0) return TRUE;
  if (pbBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // RAND_bytes takes an int: fill in pieces.
  DWORD dwDone = 0;
  // A length of 0x90000000 takes three rounds: 0x40000000 twice, then 0x10000000. If a later round
  // fails, the earlier pieces stay in the buffer.
  while (dwDone < dwLen) {
    const DWORD dwPiece = (dwLen - dwDone) > 0x40000000u ? 0x40000000u : (dwLen - dwDone);
    if (RAND_bytes(pbBuffer + dwDone, static_cast<int>(dwPiece)) != 1) {
      SetLastError(static_cast<DWORD>(NTE_BAD_DATA));
      return FALSE;
    }
    dwDone += dwPiece;
  }
  return TRUE;
}
