#pragma once
// A checksummed file whose payload is the compressed-buffer state (MS
// Cabinet form, footer included) of the caller's bytes; the flags word says
// so but is never read. The size limit of a read bounds the stored state.
#include "SimpleFileWithCrc.h"

class TOOLBASE_API SimpleFileWithCompression : public SimpleFileWithCrc {
 public:
  SimpleFileWithCompression(const CXString& krcsFilePathAndName, _CharacterEncodingMode eCharacterEncodingMode);
  ~SimpleFileWithCompression() override;

  void ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) override;
  void ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, ByteBuffer& rbufContent) override;
  void WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) override;
  void WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                      FileAttributeActionEnum eAction) override;
};
