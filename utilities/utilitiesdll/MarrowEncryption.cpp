// Derives an AES-256 key and IV from a password and an 8-byte salt through the Windows CryptoAPI,
// and runs CBC encryption or decryption with them, in one call or piece by piece. The string and
// buffer entry points convert the password, settle the salt, derive key and IV in AES_Initialize,
// pass the data to AES_Encrypt or AES_Decrypt and finish with Cleanup. m_fInitialized marks a
// cycle in progress: while it is set, further pieces skip the header and the derivation. Salt,
// key, IV and held-back bytes all belong to the object, so it can run one stream at a time.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "MarrowEncryption.h"

#include <cstddef>
#include <cstring>
#include <exception>

#include "CXString.h"
#include "CodePages.h"
#include "CryptoHash.h"
#include "CryptoKey.h"
#include "CryptoProvider.h"
#include "CryptoTypes.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// Eight single characters without a terminating zero, so that sizeof gives exactly the 8 bytes to
// compare and write; the salt follows at offset 8.
const BYTE kabHeader[8] = {'S', 'a', 'l', 't', 'e', 'd', '_', '_'};
// AES block size in bytes. The IV has the same length, so the constant serves both for cutting
// data into whole blocks and for the IV.
const DWORD kdwBlock = 16;

CXString ErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, false); }

// The self-test vector: kszSelfTestPlain under kszSelfTestPassword and
// kabSelfTestSalt, in the salted format.
const char16_t kszSelfTestPassword[] = u"Q7mR2xK9vL4pN8wT3zH6jB1cF5dG0sYe";
const BYTE kabSelfTestSalt[8] = {0x4F, 0x72, 0x64, 0x61, 0x6E, 0x53, 0x61, 0x6C};
// 336 bytes are 21 whole blocks of 16, the padding included.
const BYTE kabSelfTestCipher[336] = {
    0xC0, 0x90, 0xF1, 0x9B, 0x16, 0x3C, 0xEA, 0xAC, 0x36, 0xD0, 0x22, 0x75, 0xF2, 0xDD, 0xE4, 0x9E,
    0x1D, 0xBB, 0x11, 0x1A, 0xE6, 0x12, 0xAF, 0x7E, 0x61, 0xEE, 0xBE, 0x1B, 0x9F, 0x23, 0x8A, 0xD4,
    0xD0, 0x66, 0xD3, 0xC4, 0xBD, 0x01, 0x3F, 0x85, 0x0C, 0x96, 0x5B, 0x8C, 0x5F, 0xA9, 0x20, 0x95,
    0x3C, 0x7E, 0xB4, 0x0F, 0xE0, 0xFA, 0x49, 0x92, 0xA4, 0xCD, 0xA4, 0xDE, 0x64, 0xF6, 0x94, 0xBD,
    0xE6, 0x43, 0x3A, 0x26, 0x66, 0xFA, 0xC9, 0xBA, 0x72, 0xE8, 0x0A, 0x72, 0x51, 0x0D, 0xCC, 0x14,
    0x17, 0x8C, 0x77, 0x18, 0xB9, 0x66, 0xA1, 0x48, 0x4A, 0xE3, 0x0A, 0xE3, 0x56, 0x02, 0xA5, 0x7B,
    0x90, 0x92, 0x1B, 0x00, 0x07, 0xD4, 0xC1, 0x2B, 0x6F, 0x74, 0x23, 0xCE, 0xEF, 0x5E, 0xE0, 0x94,
    0x75, 0x53, 0x50, 0x7C, 0xF0, 0x0A, 0xCE, 0x57, 0xC0, 0xB7, 0x1E, 0x7A, 0xF1, 0x2E, 0xFC, 0x94,
    0xBB, 0x39, 0x9A, 0x42, 0x0C, 0x96, 0xD8, 0x8C, 0x86, 0x4E, 0xA4, 0xA2, 0x4A, 0xC2, 0xFB, 0x38,
    0xD5, 0xE7, 0x91, 0x9E, 0x5F, 0x84, 0x81, 0x36, 0x9E, 0xCA, 0x59, 0xC8, 0x6A, 0x92, 0xA1, 0xFB,
    0x6C, 0x12, 0xE9, 0xBD, 0x6B, 0x2C, 0x11, 0xE3, 0xDD, 0x93, 0xF7, 0xFA, 0x7D, 0x3F, 0xC3, 0xA5,
    0x98, 0x4E, 0x8D, 0xAB, 0x30, 0x9E, 0xCC, 0x33, 0x18, 0xB7, 0x08, 0x76, 0x79, 0xB0, 0x0F, 0xF3,
    0xB6, 0x39, 0x93, 0x8F, 0xDE, 0x68, 0x11, 0x7B, 0xBB, 0x3C, 0x4B, 0xCA, 0xED, 0xAF, 0x8C, 0x3E,
    0xAF, 0x52, 0xCB, 0x97, 0x60, 0xAF, 0xC8, 0xE9, 0x6B, 0xF5, 0x0B, 0xD3, 0x48, 0x84, 0xAE, 0xAC,
    0x29, 0xD5, 0x77, 0x11, 0x1E, 0x3F, 0x5E, 0x3D, 0xB4, 0xEB, 0x5C, 0x29, 0x23, 0xAE, 0xA1, 0xD9,
    0x71, 0x28, 0x6A, 0x39, 0x27, 0x62, 0x92, 0xEB, 0x34, 0x61, 0x0F, 0xF4, 0xD7, 0xDB, 0xED, 0xAB,
    0x2B, 0x87, 0xDF, 0x2D, 0xCC, 0x66, 0xB9, 0xD6, 0xE6, 0x25, 0x34, 0x19, 0xC2, 0x70, 0x88, 0xE8,
    0x66, 0x6D, 0x80, 0x6A, 0x61, 0x23, 0x6F, 0x8C, 0x2A, 0xEA, 0xEC, 0x36, 0x0B, 0x13, 0xCB, 0x8F,
    0xF1, 0xCB, 0xF7, 0x95, 0x25, 0x34, 0x39, 0x80, 0xFD, 0x47, 0x4B, 0x3C, 0x8C, 0xB0, 0x25, 0xDE,
    0x09, 0x39, 0xB5, 0x49, 0x7C, 0xCC, 0xBF, 0xDB, 0x92, 0x94, 0x4E, 0xE7, 0xA1, 0xA0, 0xD4, 0xFD,
    0x82, 0x1D, 0x11, 0x67, 0x52, 0x7A, 0xFB, 0x9F, 0x5B, 0x73, 0xAF, 0x9E, 0x24, 0x0C, 0x21, 0x45,
};

// Reports an exception caught inside an operation; the object stays usable.
void ReportCaught(const std::exception* kpoException, const char16_t* kpszMethod) {
  // The exception is null when a catch-all handler calls. __LINE__ is the line of this call for
  // every caller, so the method name is what tells them apart.
  OrdanException::DisplayExceptionMessage(false, false, kpoException, CXString(u"utilities/utilitiesdll/MarrowEncryption"),
                                          __LINE__, CXString(kpszMethod),
                                          &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                          CXString(), CXString());
}

}  // namespace

// This is the one constructor that sets m_fResetSaltOnCleanup: each finished cycle forgets its
// salt, and the next one draws a new salt or takes it from the header of the data to decrypt.
MarrowEncryption::MarrowEncryption(bool fUseRandomSalt, bool fEmitSalt, LONG lIterationCount)
    : m_fNewSaltWanted(fUseRandomSalt),
      m_fResetSaltOnCleanup(true),
      m_fEmitSalt(fEmitSalt),
      m_lIterationCount(lIterationCount) {
  // A failed acquire leaves the handle 0 and the object alive; GenerateKeyAndIV, ImportKey and
  // SelfTest then answer false.
  m_hProvider = GetCryptContext();
}

// The given salt serves every cycle, since m_fResetSaltOnCleanup keeps its default of false. At
// most 8 bytes are used, and a shorter salt is filled up with zeros: AA BB CC becomes AA BB CC 00
// 00 00 00 00.
MarrowEncryption::MarrowEncryption(const BYTE* kpbSalt, LONG lSaltLength, LONG lIterationCount)
    : m_fSaltValid(true), m_lIterationCount(lIterationCount) {
  if (kpbSalt != nullptr && lSaltLength > 0)
    std::memcpy(m_abSalt, kpbSalt, lSaltLength < 8 ? static_cast<size_t>(lSaltLength) : 8);
  m_hProvider = GetCryptContext();
}

MarrowEncryption::MarrowEncryption(LONG lIterationCount, LPCWSTR)
    : m_fNewSaltWanted(true), m_lIterationCount(lIterationCount) {
  // The provider must exist before GetRandomSalt, which draws from it. The salt drawn here then
  // outlives Cleanup, as the reset flag stays false.
  m_hProvider = GetCryptContext();
  GetRandomSalt();
}

MarrowEncryption::~MarrowEncryption() {
  // Hash and key handles were created under the provider and are worthless without it, so they go
  // before the context is released.
  Cleanup();
  DestroyProvider();
}

// The old salt is wiped first, so no byte of it remains behind a shorter new one. A null or empty
// salt leaves both flags alone, so a pending wish for a random salt stays in force. A salt set
// during a cycle does not change the key already derived; in reset mode it is gone after the next
// Cleanup.
void MarrowEncryption::SetSalt(const BYTE* kpbSalt, LONG lSaltLength) {
  std::memset(m_abSalt, 0, sizeof(m_abSalt));
  if (kpbSalt != nullptr && lSaltLength > 0) {
    std::memcpy(m_abSalt, kpbSalt, lSaltLength < 8 ? static_cast<size_t>(lSaltLength) : 8);
    m_fNewSaltWanted = false;
    m_fSaltValid = true;
  }
}

bool MarrowEncryption::SetSalt(const ByteBuffer& krbufSalt) {
  m_bufRecordedSalt = krbufSalt;
  return !krbufSalt.empty();
}

// Gives the salt recorded by the last derivation, or the one handed to the buffer overload of
// SetSalt since then. Unlike m_abSalt it survives Cleanup, so it can still be read after a
// finished cycle.
bool MarrowEncryption::GetSalt(ByteBuffer& rbufSalt) const {
  rbufSalt = m_bufRecordedSalt;
  return !rbufSalt.empty();
}

// In reset mode these bytes are zero once Cleanup has run; read them during the cycle or use
// GetSalt afterwards.
void MarrowEncryption::GetSaltValueUsedForEncryption(ByteBuffer& rbufSalt) const {
  rbufSalt.assign(m_abSalt, m_abSalt + sizeof(m_abSalt));
}

void MarrowEncryption::SetEmitSaltWithEncryptedData(bool fEmitSalt) { m_fEmitSalt = fEmitSalt; }

// GenerateKeyAndIV and ImportKey set the code back to 0 as well, so read it before starting
// another cycle.
DWORD MarrowEncryption::GetError(bool fClear) {
  const DWORD dwError = m_dwError;
  if (fClear) m_dwError = 0;
  return dwError;
}

// May be called repeatedly, because destroyed handles are set to 0. Clearing m_fInitialized is
// what makes the next piece start a new stream; left set, that piece would go out without a header
// and under the old key.
void MarrowEncryption::Cleanup() {
  DestroyHash();
  DestroyKey();
  // Outside this mode the salt was chosen for the object's whole life and must outlast the cycle.
  if (m_fResetSaltOnCleanup) {
    std::memset(m_abSalt, 0, sizeof(m_abSalt));
    m_fNewSaltWanted = true;
    m_fSaltValid = false;
  }
  m_fInitialized = false;
  // A stream cut short leaves nothing of its plaintext for the next cycle.
  m_bufPending.clear();
}

void MarrowEncryption::RecordError(DWORD dwError) { m_dwError = dwError; }

ULONG_PTR MarrowEncryption::GetCryptContext() {
  HCRYPTPROV hProvider = 0;
  // CRYPT_VERIFYCONTEXT asks for a context without a stored key container, which is enough here
  // because keys are imported from memory. The AES provider type is needed for both SHA-256 and
  // 256-bit AES keys.
  if (!CryptAcquireContextW(&hProvider, nullptr, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
    // The error code is fetched before anything else runs, since formatting and reporting may
    // overwrite it.
    RecordError(GetLastError());
    X_VERIFY(false, u"Could not acquire crypt context due to Error Code: %s", ErrorText(m_dwError).GetLpcwstr());
    return 0;
  }
  return hProvider;
}

// Answers true at once when no new salt is wanted, so callers need not check first. A successful
// draw clears the wish, which keeps one salt for the whole cycle; a failed one leaves the wish set
// and the salt marked as not valid, so the next use tries again.
bool MarrowEncryption::GetRandomSalt() {
  try {
    if (!m_fNewSaltWanted) return true;
    std::memset(m_abSalt, 0, sizeof(m_abSalt));
    if (m_hProvider != 0 && CryptGenRandom(m_hProvider, sizeof(m_abSalt), m_abSalt)) {
      m_fNewSaltWanted = false;
      m_fSaltValid = true;
      return true;
    }
    // Without a provider no API call was made that could have set a last error, so a fixed code is
    // recorded.
    RecordError(m_hProvider != 0 ? GetLastError() : static_cast<DWORD>(NTE_BAD_UID));
    m_fSaltValid = false;
    X_VERIFY(false, u"WinCrypt - RAND_bytes(...) failed  failed due to %s", ErrorText(m_dwError).GetLpcwstr());
  } catch (const std::exception& e) {
    ReportCaught(&e, u"MarrowEncryption::GetRandomSalt");
  } catch (...) {
    ReportCaught(nullptr, u"MarrowEncryption::GetRandomSalt");
  }
  return false;
}

void MarrowEncryption::DestroyKey() {
  if (m_hKey != 0) CryptDestroyKey(m_hKey);
  // A zero handle tells AES_Encrypt and AES_Decrypt to import the key again.
  m_hKey = 0;
}

void MarrowEncryption::DestroyHash() {
  if (m_hHash != 0) CryptDestroyHash(m_hHash);
  m_hHash = 0;
}

void MarrowEncryption::DestroyProvider() {
  if (m_hProvider != 0) CryptReleaseContext(m_hProvider, 0);
  m_hProvider = 0;
}

// The outer loop runs twice: the first digest becomes the key, and the second, which starts from
// the first, supplies the IV. A count of 3 makes three digests for the key and three more for the
// IV; a count of 0 or less works as 1. After a failure the IV at least is empty, so ImportKey
// refuses to go on.
bool MarrowEncryption::GenerateKeyAndIV(const ByteBuffer& krbufPassword, const ByteBuffer& krbufSalt,
                                        LONG lIterationCount) {
  m_bufKey.clear();
  m_bufIV.clear();
  DestroyHash();
  m_dwError = 0;
  // An empty password is refused here with the error code left at 0.
  if (m_hProvider == 0 || krbufPassword.empty()) return false;
  m_bufRecordedSalt = krbufSalt;
  ByteBuffer oPasswordAndSalt = krbufPassword;
  oPasswordAndSalt.insert(oPasswordAndSalt.end(), krbufSalt.begin(), krbufSalt.end());
  ByteBuffer oDigest;
  while (m_bufKey.empty() || m_bufIV.empty()) {
    // Each further pass of a larger count digests the previous digest with
    // P|S again, in a fresh digest object.
    for (LONG lPass = 0; lPass < (lIterationCount > 1 ? lIterationCount : 1); ++lPass) {
      // oDigest is still empty in the very first pass, so that pass hashes password and salt
      // alone.
      ByteBuffer oInput = oDigest;
      oInput.insert(oInput.end(), oPasswordAndSalt.begin(), oPasswordAndSalt.end());
      // A CryptoAPI hash object takes no more data once its value has been read, so the used one
      // is released before the next is created.
      DestroyHash();
      if (!CryptCreateHash(m_hProvider, CALG_SHA_256, 0, 0, &m_hHash)) {
        RecordError(GetLastError());
        X_VERIFY(false, u"Could not create hash due to Error Code: %s", ErrorText(m_dwError).GetLpcwstr());
        return false;
      }
      if (!CryptHashData(m_hHash, oInput.data(), static_cast<DWORD>(oInput.size()), 0)) {
        RecordError(GetLastError());
        X_VERIFY(false, u"Could not hash value due to Error Code: %s", ErrorText(m_dwError).GetLpcwstr());
        return false;
      }
      oDigest.assign(32, 0);
      DWORD cbDigest = 32;
      if (!CryptGetHashParam(m_hHash, HP_HASHVAL, oDigest.data(), &cbDigest, 0) || cbDigest != 32) {
        RecordError(GetLastError());
        X_VERIFY(false, u"Could not get hash value due to Error Code: %s", ErrorText(m_dwError).GetLpcwstr());
        return false;
      }
    }
    if (m_bufKey.empty())
      m_bufKey = oDigest;
    else
      m_bufIV.assign(oDigest.begin(), oDigest.begin() + kdwBlock);
  }
  DestroyHash();
  return true;
}

// Derives key and IV once per cycle. While m_fInitialized is set it answers true without looking
// at the password, so another password takes effect only after Cleanup. The key is not imported
// here; the first AES_Encrypt or AES_Decrypt does that.
bool MarrowEncryption::AES_Initialize(const BYTE* kpbPassword, DWORD dwPasswordLength, bool, bool) {
  try {
    if (m_fInitialized) return true;
    if (!m_fSaltValid) GetRandomSalt();
    // A null pointer becomes an empty password, which GenerateKeyAndIV refuses, whatever length
    // was passed.
    const ByteBuffer oPassword(kpbPassword, kpbPassword == nullptr ? 0 : dwPasswordLength);
    if (!GenerateKeyAndIV(oPassword, ByteBuffer(m_abSalt, sizeof(m_abSalt)), m_lIterationCount)) {
      X_VERIFY(false, u"Error generating Key and IV: %s", ErrorText(m_dwError).GetLpcwstr());
      return false;
    }
    m_fInitialized = true;
    return true;
  } catch (const std::exception& e) {
    ReportCaught(&e, u"MarrowEncryption::AES_Initialize");
  } catch (...) {
    ReportCaught(nullptr, u"MarrowEncryption::AES_Initialize");
  }
  return false;
}

// Makes a new key object from m_bufKey and m_bufIV, which starts the chaining at the IV again. It
// needs a completed derivation: sizes other than 32 and 16 are refused with the error code at 0.
// fReport is false for decryption, which then fails without a failed check from here.
bool MarrowEncryption::ImportKey(bool fReport) {
  DestroyKey();
  m_dwError = 0;
  if (m_bufKey.size() != 32 || m_bufIV.size() != kdwBlock || m_hProvider == 0) return false;
  // Layout: an 8-byte blob header, the key length as 4 bytes, then 32 key bytes, 44 in all.
  // Numbers are stored low byte first, so 0x10, 0x66, 0, 0 is 0x6610, CALG_AES_256.
  BYTE abBlob[44] = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, 0, 0x10, 0x66, 0, 0, 32, 0, 0, 0};
  std::memcpy(abBlob + 12, m_bufKey.data(), 32);
  const bool fImported = CryptImportKey(m_hProvider, abBlob, sizeof(abBlob), 0, 0, &m_hKey);
  std::memset(abBlob, 0, sizeof(abBlob));
  if (!fImported) {
    m_hKey = 0;
    RecordError(GetLastError());
    if (fReport) X_VERIFY(false, u"Error importing Key: %s", ErrorText(m_dwError).GetLpcwstr());
    return false;
  }
  const DWORD dwMode = CRYPT_MODE_CBC;
  const DWORD dwPadding = PKCS5_PADDING;
  // CryptSetKeyParam reads mode and padding as 32-bit values through a byte pointer; these small
  // constants fit in the lowest byte, which comes first in memory.
  BYTE abMode[4] = {static_cast<BYTE>(dwMode), 0, 0, 0};
  BYTE abPadding[4] = {static_cast<BYTE>(dwPadding), 0, 0, 0};
  const struct {
    DWORD dwParam;
    const BYTE* kpb;
    const char16_t* kpszMessage;
  } aoParams[] = {{KP_MODE, abMode, u"Error setting Key param: %s"},
                  {KP_PADDING, abPadding, u"Error setting Padding: %s"},
                  {KP_IV, m_bufIV.data(), u"Error setting IV: %s"}};
  // If one parameter is refused the key is destroyed, so a nonzero m_hKey means that mode, padding
  // and IV were all set.
  for (const auto& koParam : aoParams) {
    if (!CryptSetKeyParam(m_hKey, koParam.dwParam, koParam.kpb, 0)) {
      RecordError(GetLastError());
      if (fReport) X_VERIFY(false, koParam.kpszMessage, ErrorText(m_dwError).GetLpcwstr());
      DestroyKey();
      return false;
    }
  }
  return true;
}

// Example: a stream of 10, 30 and 5 bytes, the last one final. The first call holds its 10 bytes;
// the second has 40, encrypts 32 and holds 8; the third has 13 and pads them to 16. Apart from the
// header that is 48 bytes of output, the same as one call with all 45 would give.
bool MarrowEncryption::AES_Encrypt(const BYTE* kpbIn, DWORD dwLength, ByteBuffer& rbufOut, bool fEmitHeader,
                                   bool fFinal, bool) {
  rbufOut.clear();
  DestroyHash();
  // No input is still valid: a final call with nothing held produces one full block of padding.
  if (kpbIn == nullptr) dwLength = 0;
  // The key stays between the calls of a stream: it carries the chaining.
  if (m_hKey == 0 && !ImportKey(true)) {
    m_bufPending.clear();
    return false;
  }
  if (fEmitHeader) {
    rbufOut.assign(kabHeader, kabHeader + sizeof(kabHeader));
    rbufOut.insert(rbufOut.end(), m_abSalt, m_abSalt + sizeof(m_abSalt));
    // GenerateKeyAndIV recorded the salt it used, and the header has to carry that one, or a
    // reader would derive a different key.
    if (m_bufRecordedSalt.size() >= 8) std::memcpy(rbufOut.data() + 8, m_bufRecordedSalt.data(), 8);
  }
  // Whole blocks go at once; a final call pads what is left. The bytes held
  // from the last call come first, then the new ones, copied once, straight
  // into the output where they are encrypted in place.
  const size_t kcbHeld = m_bufPending.size();
  const size_t kcbAll = kcbHeld + dwLength;
  // CryptEncrypt takes a length that is not a multiple of the block size only in a final call, so
  // other calls round down.
  const DWORD cbNow = fFinal ? static_cast<DWORD>(kcbAll) : static_cast<DWORD>(kcbAll / kdwBlock * kdwBlock);
  // Not one whole block yet: everything is held, and the output has at most the header.
  if (cbNow == 0 && !fFinal) {
    m_bufPending.insert(m_bufPending.end(), kpbIn, kpbIn + dwLength);
    return true;
  }
  DWORD cbOut = cbNow;
  // With a null buffer CryptEncrypt only reports the size needed and does not move the chaining
  // on. In a final call 16 bytes need 32, because padding is added even to full blocks.
  if (!CryptEncrypt(m_hKey, 0, fFinal, 0, nullptr, &cbOut, 0)) {
    RecordError(GetLastError());
    X_VERIFY(false, u"Intial Encrypt failed: %s", ErrorText(m_dwError).GetLpcwstr());
    // A failed piece cannot be resumed, so output, held bytes and key are dropped together.
    rbufOut.clear();
    m_bufPending.clear();
    DestroyKey();
    return false;
  }
  if (cbOut % kdwBlock != 0) cbOut += kdwBlock - cbOut % kdwBlock;
  const size_t cbHeader = rbufOut.size();
  // Fewer than 16 bytes are held between calls, and cbNow is either the full total or at least 16.
  // So all held bytes go in here, and the rest comes from kpbIn.
  const size_t kcbFromHeld = kcbHeld < cbNow ? kcbHeld : cbNow;
  const size_t kcbFromIn = cbNow - kcbFromHeld;
  rbufOut.reserve(cbHeader + cbOut);
  rbufOut.insert(rbufOut.end(), m_bufPending.begin(), m_bufPending.begin() + static_cast<std::ptrdiff_t>(kcbFromHeld));
  if (kcbFromIn != 0) rbufOut.insert(rbufOut.end(), kpbIn, kpbIn + kcbFromIn);
  rbufOut.resize(cbHeader + cbOut);
  DWORD cbData = cbNow;
  // Encryption starts behind the header, which must stay readable. cbData goes in as the plaintext
  // length and comes back as the ciphertext length.
  if (!CryptEncrypt(m_hKey, 0, fFinal, 0, rbufOut.data() + cbHeader, &cbData, cbOut)) {
    RecordError(GetLastError());
    X_VERIFY(false, u"Error encrypting text: %s", ErrorText(m_dwError).GetLpcwstr());
    rbufOut.clear();
    m_bufPending.clear();
    DestroyKey();
    return false;
  }
  rbufOut.resize(cbHeader + cbData);
  // What is left of a block waits for the next call.
  m_bufPending.erase(m_bufPending.begin(), m_bufPending.begin() + static_cast<std::ptrdiff_t>(kcbFromHeld));
  if (kcbFromIn < dwLength) m_bufPending.insert(m_bufPending.end(), kpbIn + kcbFromIn, kpbIn + dwLength);
  // The chaining ends with the final block; a later call imports the key anew and starts from the
  // IV.
  if (fFinal) DestroyKey();
  return fFinal ? !rbufOut.empty() : true;
}

bool MarrowEncryption::AES_Encrypt(const ByteBuffer& krbufIn, ByteBuffer& rbufOut, bool fEmitHeader, bool fFinal,
                                   bool fReserve) {
  return AES_Encrypt(krbufIn.data(), static_cast<DWORD>(krbufIn.size()), rbufOut, fEmitHeader, fFinal, fReserve);
}

// An empty result can mean failure or, without fFinal, that no block was complete yet; the
// overloads returning bool tell the two apart.
ByteBuffer MarrowEncryption::AES_Encrypt(const ByteBuffer& krbufIn, bool fEmitHeader, bool fFinal, bool fReserve) {
  ByteBuffer oOut;
  AES_Encrypt(krbufIn, oOut, fEmitHeader, fFinal, fReserve);
  return oOut;
}

// Decrypts in place in rbufOut. Unlike encryption it holds nothing back, so each piece must be a
// whole number of 16-byte blocks. Only the final call checks and removes the padding: 48 bytes
// made from 45 come back as 45.
bool MarrowEncryption::AES_Decrypt(const BYTE* kpbIn, DWORD dwLength, ByteBuffer& rbufOut, bool, bool fFinal) {
  rbufOut.clear();
  if (m_hKey == 0 && !ImportKey(false)) return false;
  rbufOut.assign(kpbIn, kpbIn + (kpbIn == nullptr ? 0 : dwLength));
  DWORD cbData = static_cast<DWORD>(rbufOut.size());
  if (!CryptDecrypt(m_hKey, 0, fFinal, 0, rbufOut.data(), &cbData)) {
    RecordError(GetLastError());
    X_VERIFY(false, u"The new decrypt is not working...");
    rbufOut.clear();
    DestroyKey();
    return false;
  }
  rbufOut.resize(cbData);
  if (fFinal) DestroyKey();
  return true;
}

bool MarrowEncryption::AES_Decrypt(const ByteBuffer& krbufIn, ByteBuffer& rbufOut, bool fUnused, bool fFinal) {
  return AES_Decrypt(krbufIn.data(), static_cast<DWORD>(krbufIn.size()), rbufOut, fUnused, fFinal);
}

ByteBuffer MarrowEncryption::AES_Decrypt(const ByteBuffer& krbufIn, bool fUnused, bool fFinal) {
  ByteBuffer oOut;
  AES_Decrypt(krbufIn, oOut, fUnused, fFinal);
  return oOut;
}

// An empty password yields true and no bytes; it is GenerateKeyAndIV that turns it down.
bool MarrowEncryption::PasswordBytes(const CXString& krcsPassword, ByteBuffer& rbufPassword) {
  rbufPassword.clear();
  const int cch = krcsPassword.GetLength();
  if (cch == 0) return true;
  BOOL fUsedDefault = FALSE;
  // The first call measures, the second fills. Since the length is passed explicitly, no
  // terminating zero is counted, and none gets into the key derivation.
  const int cb = WideCharToMultiByte(CP_ACP, 0, krcsPassword.GetLpcwstr(), cch, nullptr, 0, nullptr, &fUsedDefault);
  if (cb > 0) {
    rbufPassword.assign(static_cast<size_t>(cb), 0);
    WideCharToMultiByte(CP_ACP, 0, krcsPassword.GetLpcwstr(), cch, reinterpret_cast<LPSTR>(rbufPassword.data()), cb,
                        nullptr, &fUsedDefault);
  }
  if (cb <= 0 || fUsedDefault) {
    // A character the code page lacks would become "?": many passwords
    // would share one key.
    rbufPassword.clear();
    X_VERIFY(false, u"The password holds characters that the ANSI code page cannot represent.");
    return false;
  }
  return true;
}

// Must run before AES_Initialize, because a salt taken here goes into the derivation. Returns the
// bytes to skip: 16, or 0 for data without a header, which is then treated as bare ciphertext.
DWORD MarrowEncryption::TakeHeader(const BYTE* kpbData, DWORD dwLength) {
  if (kpbData == nullptr || dwLength < 16 || std::memcmp(kpbData, kabHeader, sizeof(kabHeader)) != 0) return 0;
  // When the object already has its salt, the header is skipped but its salt is not taken.
  if (m_fNewSaltWanted) {
    std::memcpy(m_abSalt, kpbData + 8, sizeof(m_abSalt));
    m_fNewSaltWanted = false;
    m_fSaltValid = true;
  }
  return 16;
}

// A full cycle in one call. Do not use it in the middle of a stream: AES_Initialize would keep the
// stream's key and Cleanup would end the stream.
ByteBuffer MarrowEncryption::EncryptString(const CXString& krcsPassword, const CXString& krcsText) {
  ByteBuffer oResult;
  try {
    ByteBuffer oPassword;
    if (!PasswordBytes(krcsPassword, oPassword)) return oResult;
    const std::vector<char> vText = krcsText.GetAsMultiByte(CP_ACP);
    if (vText.empty()) return oResult;
    if (m_fNewSaltWanted) GetRandomSalt();
    if (AES_Initialize(oPassword.data(), static_cast<DWORD>(oPassword.size()), false, false)) {
      // The last element of the converted text is not encrypted. The check for an empty vector
      // above keeps size() - 1 from wrapping round.
      AES_Encrypt(reinterpret_cast<const BYTE*>(vText.data()), static_cast<DWORD>(vText.size() - 1), oResult, true,
                  true, true);
      Cleanup();
    }
  } catch (const std::exception& e) {
    oResult.clear();
    ReportCaught(&e, u"MarrowEncryption::EncryptString");
  } catch (...) {
    oResult.clear();
    ReportCaught(nullptr, u"MarrowEncryption::EncryptString");
  }
  return oResult;
}

// Returns the decrypted bytes as they are, without converting them back from the code page. An
// empty result stands for an encrypted empty text as well as for a failure.
ByteBuffer MarrowEncryption::DecryptString(const CXString& krcsPassword, const ByteBuffer& krbufData) {
  ByteBuffer oResult;
  try {
    ByteBuffer oPassword;
    if (!PasswordBytes(krcsPassword, oPassword)) return oResult;
    const DWORD cbSkip = TakeHeader(krbufData.data(), static_cast<DWORD>(krbufData.size()));
    if (AES_Initialize(oPassword.data(), static_cast<DWORD>(oPassword.size()), false, false)) {
      AES_Decrypt(krbufData.data() + cbSkip, static_cast<DWORD>(krbufData.size() - cbSkip), oResult, false, true);
      Cleanup();
    }
  } catch (const std::exception& e) {
    oResult.clear();
    ReportCaught(&e, u"MarrowEncryption::DecryptString");
  } catch (...) {
    oResult.clear();
    ReportCaught(nullptr, u"MarrowEncryption::DecryptString");
  }
  return oResult;
}

// Handles one piece of a stream. The first call derives the key and emits the header; later ones
// continue under that key and do not use the password for it. A final call or a failed encryption
// ends the cycle, so the next call opens a new stream. The input must not lie in rbufOut, which is
// emptied first.
bool MarrowEncryption::EncryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut,
                                         const CXString& krcsPassword, bool fFinal) {
  rbufOut.clear();
  if (kpbDataIn == nullptr) {
    X_VERIFY_AS(kpbDataIn, "pDataIn");
    return false;
  }
  X_VERIFY_AS(krcsPassword.IsBlank() == false, "csPassword.IsBlank() == false");
  bool fEmitHeader = false;
  if (!m_fInitialized) {
    ByteBuffer oPassword;
    if (!PasswordBytes(krcsPassword, oPassword)) return false;
    if (m_fNewSaltWanted) GetRandomSalt();
    if (!AES_Initialize(oPassword.data(), static_cast<DWORD>(oPassword.size()), false, false)) return false;
    fEmitHeader = true;
  }
  const bool fResult = AES_Encrypt(kpbDataIn, dwLength, rbufOut, fEmitHeader, fFinal, false);
  if (fFinal || !fResult) Cleanup();
  return fResult;
}

bool MarrowEncryption::EncryptByteBuffer(const ByteBuffer& krbufDataIn, ByteBuffer& rbufOut,
                                         const CXString& krcsPassword, bool fFinal) {
  // An empty buffer may have a null data pointer, which the other overload rejects. A dummy
  // address lets an empty final piece through, so a stream can be closed without more data.
  static const BYTE kbNothing = 0;
  return EncryptByteBuffer(krbufDataIn.empty() ? &kbNothing : krbufDataIn.data(),
                           static_cast<DWORD>(krbufDataIn.size()), rbufOut, krcsPassword, fFinal);
}

bool MarrowEncryption::DecryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut,
                                         const ByteBuffer& krbufPassword, bool fFinal) {
  rbufOut.clear();
  try {
    if (kpbDataIn == nullptr) {
      X_VERIFY_AS(kpbDataIn, "pDataIn");
      return false;
    }
    DWORD cbSkip = 0;
    if (!m_fInitialized) {
      // The header is looked for in the first piece only and must lie in it completely; with just
      // its first 10 bytes there, they would be taken for ciphertext.
      cbSkip = TakeHeader(kpbDataIn, dwLength);
      if (!AES_Initialize(krbufPassword.data(), static_cast<DWORD>(krbufPassword.size()), false, false)) return false;
    }
    const bool fResult = AES_Decrypt(kpbDataIn + cbSkip, dwLength - cbSkip, rbufOut, false, fFinal);
    if (fFinal || !fResult) Cleanup();
    return fResult;
  } catch (const std::exception& e) {
    rbufOut.clear();
    ReportCaught(&e, u"MarrowEncryption::DecryptByteBuffer");
  } catch (...) {
    rbufOut.clear();
    ReportCaught(nullptr, u"MarrowEncryption::DecryptByteBuffer");
  }
  return false;
}

bool MarrowEncryption::DecryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut,
                                         const CXString& krcsPassword, bool fFinal) {
  ByteBuffer oPassword;
  if (!PasswordBytes(krcsPassword, oPassword)) {
    // The overload that normally empties the output is not reached on this path.
    rbufOut.clear();
    return false;
  }
  return DecryptByteBuffer(kpbDataIn, dwLength, rbufOut, oPassword, fFinal);
}

bool MarrowEncryption::DecryptByteBuffer(const ByteBuffer& krbufDataIn, ByteBuffer& rbufOut,
                                         const CXString& krcsPassword, bool fFinal) {
  static const BYTE kbNothing = 0;
  return DecryptByteBuffer(krbufDataIn.empty() ? &kbNothing : krbufDataIn.data(),
                           static_cast<DWORD>(krbufDataIn.size()), rbufOut, krcsPassword, fFinal);
}

// Checks both directions: the vector must decrypt to something, and encrypting that again must
// reproduce all 352 bytes, 8 of marker, 8 of salt and 336 of ciphertext.
bool MarrowEncryption::SelfTest() {
  if (m_hProvider == 0) return false;
  ByteBuffer oVector(kabHeader, sizeof(kabHeader));
  oVector.insert(oVector.end(), kabSelfTestSalt, kabSelfTestSalt + sizeof(kabSelfTestSalt));
  oVector.insert(oVector.end(), kabSelfTestCipher, kabSelfTestCipher + sizeof(kabSelfTestCipher));
  const ByteBuffer oPlain = DecryptString(CXString(kszSelfTestPassword), oVector);
  if (oPlain.empty()) return false;
  // In reset mode the Cleanup inside DecryptString has erased the salt; without setting it again a
  // random one would be drawn and the output could not match.
  SetSalt(kabSelfTestSalt, sizeof(kabSelfTestSalt));
  ByteBuffer oOut;
  if (!EncryptByteBuffer(oPlain, oOut, CXString(kszSelfTestPassword), true)) return false;
  return oOut == oVector;
}

#undef ORDAN_FILE_CATEGORIES
