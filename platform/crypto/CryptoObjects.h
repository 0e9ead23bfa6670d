#pragma once
// The objects behind provider, hash and key handles. A handle is a number
// issued from a table, so a stale or made-up handle is refused, never used.
#include <memory>
#include <vector>

#include "CryptoTypes.h"

struct evp_md_ctx_st;
struct evp_cipher_ctx_st;

namespace platcrypto {

struct ProviderObject {
  // A smart card's provider: its default container's key-exchange
  // certificate and its user certificate store (DER certificates).
  bool card = false;
  std::vector<BYTE> keyExchangeCertificate;
  std::vector<std::vector<BYTE>> userStore;
};

struct HashObject {
  ~HashObject();
  ALG_ID algorithm = 0;
  evp_md_ctx_st* context = nullptr;
  bool finished = false;
  std::vector<BYTE> value;
};

struct KeyObject {
  ~KeyObject();
  ALG_ID algorithm = 0;
  std::vector<BYTE> key;
  std::vector<BYTE> iv = std::vector<BYTE>(16, 0);
  DWORD mode = CRYPT_MODE_CBC;
  DWORD padding = PKCS5_PADDING;
  // The running stream; null between streams.
  evp_cipher_ctx_st* context = nullptr;
  bool encrypting = false;
  // A card key's certificate (KP_CERTIFICATE); empty for other keys.
  std::vector<BYTE> certificate;
};

ULONG_PTR AddProvider(std::shared_ptr<ProviderObject> object);
ULONG_PTR AddHash(std::shared_ptr<HashObject> object);
ULONG_PTR AddKey(std::shared_ptr<KeyObject> object);
std::shared_ptr<ProviderObject> FindProvider(ULONG_PTR handle);
std::shared_ptr<HashObject> FindHash(ULONG_PTR handle);
std::shared_ptr<KeyObject> FindKey(ULONG_PTR handle);
bool RemoveProvider(ULONG_PTR handle);
bool RemoveHash(ULONG_PTR handle);
bool RemoveKey(ULONG_PTR handle);

// Sets the platform's last error and answers FALSE.
BOOL Fail(DWORD dwError);
// Copies the bytes out with the platform's size protocol: the size alone
// when there is no buffer, ERROR_MORE_DATA when it is too small.
BOOL CopyOut(const BYTE* pbSource, DWORD dwSize, BYTE* pbData, DWORD* pdwDataLen);

}  // namespace platcrypto
