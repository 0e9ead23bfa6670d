#pragma once
// AES keys imported from plain-text key blobs; CBC (default) or ECB, PKCS#5
// padding, the IV zero until set. A stream of calls that are not final chains
// its blocks; the final call pads (encrypting) or checks and removes the
// padding (decrypting) and starts the next stream afresh.
#include "CryptoTypes.h"
#include "PlatcryptoExport.h"

// A PLAINTEXTKEYBLOB: BLOBHEADER, the key size (DWORD), the key bytes.
PLATCRYPTO_API BOOL CryptImportKey(HCRYPTPROV hProv, const BYTE* pbData, DWORD dwDataLen, HCRYPTKEY hPubKey,
                                   DWORD dwFlags, HCRYPTKEY* phKey);
// KP_MODE, KP_PADDING (DWORD values) and KP_IV (16 bytes).
PLATCRYPTO_API BOOL CryptSetKeyParam(HCRYPTKEY hKey, DWORD dwParam, const BYTE* pbData, DWORD dwFlags);
// KP_MODE, KP_PADDING, KP_ALGID, KP_BLOCKLEN, KP_KEYLEN (bits) and KP_IV.
PLATCRYPTO_API BOOL CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen,
                                     DWORD dwFlags);
// In place: *pdwDataLen bytes in, the ciphertext length out. A null pbData
// asks for the output size; dwBufLen smaller than it gives ERROR_MORE_DATA.
// Data that is not final must be a whole number of blocks (NTE_BAD_DATA).
PLATCRYPTO_API BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                                 DWORD* pdwDataLen, DWORD dwBufLen);
// In place; bad padding on the final block gives NTE_BAD_DATA.
PLATCRYPTO_API BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                                 DWORD* pdwDataLen);
PLATCRYPTO_API BOOL CryptDestroyKey(HCRYPTKEY hKey);
