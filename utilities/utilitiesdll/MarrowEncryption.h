#pragma once
// Password-based AES-256-CBC (PKCS#7) in the salted format of the "enc"
// command: "Salted__", the 8-byte salt, the ciphertext. Key = SHA-256(P|S),
// IV = first 16 bytes of SHA-256(key|P|S). Failures are reported as failed
// checks and answered with false or an empty result. A stream of
// EncryptByteBuffer calls hands back each whole block as it arrives and
// keeps at most one partial block; the joined pieces are the format.
// Passwords and text go through the ANSI code page; a password that code
// page cannot hold is refused. One thread at a time per object.
#include "ByteBuffer.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API MarrowEncryption {
 public:
  explicit MarrowEncryption(bool fUseRandomSalt = true, bool fEmitSalt = true, LONG lIterationCount = 1);
  MarrowEncryption(const BYTE* kpbSalt, LONG lSaltLength, LONG lIterationCount);
  MarrowEncryption(LONG lIterationCount, LPCWSTR kpszUnused);
  ~MarrowEncryption();
  MarrowEncryption(const MarrowEncryption&) = delete;
  MarrowEncryption& operator=(const MarrowEncryption&) = delete;

  void SetSalt(const BYTE* kpbSalt, LONG lSaltLength);
  bool SetSalt(const ByteBuffer& krbufSalt);
  bool GetSalt(ByteBuffer& rbufSalt) const;
  void GetSaltValueUsedForEncryption(ByteBuffer& rbufSalt) const;
  void SetEmitSaltWithEncryptedData(bool fEmitSalt);
  DWORD GetError(bool fClear);
  // Ends a cycle: handles go; in random-salt mode the salt too.
  void Cleanup();

  bool GenerateKeyAndIV(const ByteBuffer& krbufPassword, const ByteBuffer& krbufSalt, LONG lIterationCount);
  bool AES_Initialize(const BYTE* kpbPassword, DWORD dwPasswordLength, bool fUnused1, bool fUnused2);

  bool AES_Encrypt(const ByteBuffer& krbufIn, ByteBuffer& rbufOut, bool fEmitHeader, bool fFinal, bool fReserve);
  bool AES_Encrypt(const BYTE* kpbIn, DWORD dwLength, ByteBuffer& rbufOut, bool fEmitHeader, bool fFinal,
                   bool fReserve);
  ByteBuffer AES_Encrypt(const ByteBuffer& krbufIn, bool fEmitHeader, bool fFinal, bool fReserve);
  bool AES_Decrypt(const BYTE* kpbIn, DWORD dwLength, ByteBuffer& rbufOut, bool fUnused, bool fFinal);
  bool AES_Decrypt(const ByteBuffer& krbufIn, ByteBuffer& rbufOut, bool fUnused, bool fFinal);
  ByteBuffer AES_Decrypt(const ByteBuffer& krbufIn, bool fUnused, bool fFinal);

  ByteBuffer EncryptString(const CXString& krcsPassword, const CXString& krcsText);
  ByteBuffer DecryptString(const CXString& krcsPassword, const ByteBuffer& krbufData);
  bool EncryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut, const CXString& krcsPassword,
                         bool fFinal);
  bool EncryptByteBuffer(const ByteBuffer& krbufDataIn, ByteBuffer& rbufOut, const CXString& krcsPassword,
                         bool fFinal);
  bool DecryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut, const ByteBuffer& krbufPassword,
                         bool fFinal);
  bool DecryptByteBuffer(const BYTE* kpbDataIn, DWORD dwLength, ByteBuffer& rbufOut, const CXString& krcsPassword,
                         bool fFinal);
  bool DecryptByteBuffer(const ByteBuffer& krbufDataIn, ByteBuffer& rbufOut, const CXString& krcsPassword,
                         bool fFinal);

  // Decrypts a built-in vector and encrypts it again under its own salt.
  bool SelfTest();

 private:
  bool GetRandomSalt();
  ULONG_PTR GetCryptContext();
  void DestroyKey();
  void DestroyHash();
  void DestroyProvider();
  bool ImportKey(bool fReport);
  // Skips a "Salted__" header, taking its salt when a new one is wanted.
  DWORD TakeHeader(const BYTE* kpbData, DWORD dwLength);
  // The password in the ANSI code page; false (reported) when it cannot
  // be held there.
  bool PasswordBytes(const CXString& krcsPassword, ByteBuffer& rbufPassword);
  void RecordError(DWORD dwError);

  bool m_fInitialized = false;
  bool m_fNewSaltWanted = false;
  bool m_fSaltValid = false;
  DWORD m_dwError = 0;
  bool m_fResetSaltOnCleanup = false;
  bool m_fEmitSalt = false;
  BYTE m_abSalt[8] = {};
  ULONG_PTR m_hProvider = 0;
  ULONG_PTR m_hKey = 0;
  ULONG_PTR m_hHash = 0;
  ByteBuffer m_bufRecordedSalt;
  ByteBuffer m_bufKey;
  ByteBuffer m_bufIV;
  ByteBuffer m_bufPending;
  LONG m_lIterationCount = 1;
};
