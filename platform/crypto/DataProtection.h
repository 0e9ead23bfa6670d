#pragma once
// Data protection bound to the calling user (or, with
// CRYPTPROTECT_LOCAL_MACHINE, to the machine): AES-256-GCM under a random key
// kept in a file of the user's folder below the platform root (mode 0600).
// The optional entropy is authenticated with the data, so a blob opens only
// for the same user (or machine) and the same entropy. Output blobs are
// LocalAlloc blocks; free them with LocalFree.
//
// Blob: "ODP1", flags (DWORD), 12-byte nonce, ciphertext, 16-byte tag; the
// plaintext is the description's length in UTF-16 units (DWORD), the
// description and the data.
#include "CryptoTypes.h"
#include "PlatcryptoExport.h"

PLATCRYPTO_API BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                                     PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                                     DATA_BLOB* pDataOut);
// ERROR_INVALID_DATA when the blob is damaged or belongs to another user,
// scope or entropy. *ppszDataDescr, when asked for, is a LocalAlloc block.
PLATCRYPTO_API BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                                       PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                                       DATA_BLOB* pDataOut);
