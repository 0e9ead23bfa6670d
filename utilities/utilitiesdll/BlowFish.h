#pragma once
// The published Blowfish block cipher (64-bit blocks, 16 rounds) in
// electronic-codebook mode, in place, halves read big-endian. Lengths that
// are not a multiple of 8 are reported and refused with the data unchanged.
// A keyed object may encipher from several threads; rekeying may not.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API BlowFish {
 public:
  BlowFish();
  ~BlowFish();
  BlowFish(const BlowFish&) = delete;
  BlowFish& operator=(const BlowFish&) = delete;

  // The unkeyed tables; no password.
  void Reset();
  // Rekeys from scratch; an empty key leaves the object reset. Bytes past
  // the 72nd have no effect.
  void SetPassword(const BYTE* kpbKey, DWORD dwLength);
  void SetPassword(const ByteBuffer& krbufKey);
  bool HasPassword() const;

  bool EncryptData(BYTE* pbData, DWORD dwLength);
  bool DecryptData(BYTE* pbData, DWORD dwLength);
  bool EncryptData(ByteBuffer& rbufData);
  bool DecryptData(ByteBuffer& rbufData);

 private:
  void BlowFish_Encipher(DWORD& rdwLeft, DWORD& rdwRight) const;
  void BlowFish_Decipher(DWORD& rdwLeft, DWORD& rdwRight) const;
  DWORD F(DWORD dwHalf) const;
  // Every 8-byte block in place, halves big-endian; the length is whole.
  void ProcessBlocks(BYTE* pbData, DWORD dwLength, bool fEncipher) const;

  std::unique_ptr<DWORD[]> m_pdwPArray;
  std::unique_ptr<DWORD[]> m_pdwSBoxes;
  bool m_fHasPassword = false;
};
