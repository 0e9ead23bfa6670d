#pragma once
// A checksummed file (flags 0) whose payload is the caller's bytes
// protected for the current user, obfuscated, or as they are, by the kind
// given at construction. An empty transformed result is never stored nor
// returned; random access is refused.
#include "SimpleFileWithCrc.h"

class TOOLBASE_API SimpleFileWithEncryption : public SimpleFileWithCrc {
 public:
  // Kind 2 has no cipher and is stored as kind 0; any unknown kind is
  // refused by the whole-file operations.
  enum _SimpleFileWithEncryptionEnum : int32_t {
    SFE_NONE = 0,
    SFE_WINCRYPT = 1,
    SFE_OPENSSL = 2,
    SFE_OBFUSCATE = 3,
  };

  SimpleFileWithEncryption(const CXString& krcsFilePathAndName, _SimpleFileWithEncryptionEnum eEncryptionKind);
  ~SimpleFileWithEncryption() override;

  void ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) override;
  void ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, ByteBuffer& rbufContent) override;
  void WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) override;
  void WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                      FileAttributeActionEnum eAction) override;

 private:
  _SimpleFileWithEncryptionEnum m_eEncryptionKind;
};
