#pragma once
// Hash objects: MD5, SHA-1 and the SHA-2 family. Once the value has been read
// a hash accepts no more data (NTE_BAD_HASH_STATE).
#include "CryptoTypes.h"
#include "PlatcryptoExport.h"

PLATCRYPTO_API BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags,
                                    HCRYPTHASH* phHash);
PLATCRYPTO_API BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
// HP_HASHVAL, HP_HASHSIZE or HP_ALGID. A null pbData asks for the size; a
// buffer too small gives ERROR_MORE_DATA with the size in *pdwDataLen.
PLATCRYPTO_API BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                                      DWORD dwFlags);
PLATCRYPTO_API BOOL CryptDestroyHash(HCRYPTHASH hHash);
