#pragma once
// Provider contexts and random numbers. Only verification contexts of the
// AES provider type exist: this platform keeps no key containers.
#include "CryptoTypes.h"
#include "PlatcryptoExport.h"

// Null or the AES provider's name, PROV_RSA_AES and CRYPT_VERIFYCONTEXT;
// NTE_KEYSET_NOT_DEF for another provider, NTE_PROV_TYPE_NOT_DEF for another
// type, NTE_BAD_KEYSET when a key container is asked for.
PLATCRYPTO_API BOOL CryptAcquireContextW(HCRYPTPROV* phProv, LPCWSTR szContainer, LPCWSTR szProvider,
                                         DWORD dwProvType, DWORD dwFlags);
PLATCRYPTO_API BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
// Fills the buffer from the system's cryptographic random source.
PLATCRYPTO_API BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer);
