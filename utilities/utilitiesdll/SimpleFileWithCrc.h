#pragma once
// A simple file whose content sits behind an 8-byte header: the CRC-32 of
// the payload (offset 8 to the end), then a flags word that is written but
// never read. Reads test the checksum before handing anything back; only
// whole-file reads and writes are offered. The byte-order mark mode does
// not apply: the payload is returned as stored.
#include "SimpleFile.h"

class TOOLBASE_API SimpleFileWithCrc : public SimpleFile {
 public:
  SimpleFileWithCrc(const CXString& krcsFilePathAndName, _CharacterEncodingMode eCharacterEncodingMode);
  ~SimpleFileWithCrc() override;

  // A file of exactly the header with checksum 0 holds an empty payload;
  // anything shorter or a mismatch raises ExceptionReadFile. The limit
  // bounds the payload.
  void ReadTheFile(ByteBuffer& rbufContent, DWORD dwSizeLimit) override;
  // Always refused; nothing on disk is touched.
  void ReadFromTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, ByteBuffer& rbufContent) override;
  void WriteTheFile(const ByteBuffer& krbufContent, FileAttributeActionEnum eAction) override;
  void WriteToTheFile(DWORD dwShareMode, DWORD dwPosition, DWORD dwCount, const BYTE* kpbData,
                      FileAttributeActionEnum eAction) override;

 protected:
  static const DWORD kdwIsCompressedFlag = 1;

  // The header (checksum of the payload, then the flags) and the payload.
  void WriteFramed(const ByteBuffer& krbufPayload, DWORD dwFlags, FileAttributeActionEnum eAction);
};
