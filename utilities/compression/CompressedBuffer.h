#pragma once
// The stored form of compressed data: the compressed bytes followed by a
// footer that names the format, the compression level and the original size,
// so that whoever reads the bytes back knows how to restore them. Derived
// classes do the compressing; this class owns the footer.
//
// Footer (big-endian integers, offsets from the end of the stored form):
//   current, 13 bytes: format byte, level, original size, "COM5"
//   version 4.0, 12 bytes (read only): level, original size, "COM4"
//   version 3.7, 8 bytes (read only): original size, "COMP"
#include <memory>

#include "ByteBuffer.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API CompressedBuffer {
 public:
  // Fixed underlying type: a footer's format byte may hold any value.
  enum CompressionFormatEnum : int { CFE_ZLIB = 1, CFE_MS_CABINET = 2 };

  // Only the first four characters are footer signatures; the tails name the
  // in-memory files of the cabinet form.
  static const char m_skrchSignatureBytes[];
  static const char m_skrchSignatureBytes40[];
  static const char m_skrchSignatureBytes37[];

  // Largest original size a stored footer may claim, and the most that one
  // byte of deflate data can expand to; a footer claiming more is refused.
  static constexpr DWORD kdwMaxOriginalDataSize = 0x40000000;
  static constexpr DWORD kdwMaxExpansionPerByte = 1032;

  virtual ~CompressedBuffer();
  virtual std::unique_ptr<CompressedBuffer> Clone() const = 0;
  virtual void Dump() const;

  void Store(const ByteBuffer& krbufOriginalData);
  void Store(const BYTE* kpbOriginalData, DWORD dwOriginalDataSize);
  // The output holds exactly the bytes that decompressing the state gave.
  void GetOriginalData(ByteBuffer& rbufOriginalData) const;
  DWORD GetOriginalDataSize() const;
  LONG GetCompressionLevel() const;
  CompressionFormatEnum GetCompressionFormat() const;

  ByteBuffer GetCompressedBufferState() const;
  DWORD GetCompressedBufferStateSize() const;
  DWORD GetCompressedBufferStateDword() const;
  const BYTE* GetCompressedBufferStateLpbyte() const;

  static LPCWSTR GetCompressionFormatDisplayName(int iFormat);
  static DWORD GetSizeOfFooterInfo();
  static DWORD GetSizeOf40FooterInfo();
  static DWORD GetSizeOf37FooterInfo();

 protected:
  CompressedBuffer(CompressionFormatEnum eFormat, LONG lCompressionLevel);
  CompressedBuffer(const CompressedBuffer& krcOther);
  CompressedBuffer& operator=(const CompressedBuffer& krcOther);

  virtual void CompressData(const BYTE* kpbData, DWORD dwDataSize, ByteBuffer& rbufCompressed,
                            LONG lCompressionLevel) const = 0;
  // The state is handed over whole, footer included.
  virtual void UncompressData(const ByteBuffer& krbufCompressed, DWORD dwOriginalDataSize,
                              ByteBuffer& rbufOriginalData) const = 0;
  // Told of each stored form just made from its original data.
  virtual void Stored(const BYTE* kpbOriginalData, DWORD dwOriginalDataSize) const;
  virtual bool ConvertCompressedDataToNativeFormat(CompressionFormatEnum eStoredFormat, LONG lCompressionLevel,
                                                   DWORD dwOriginalDataSize, ByteBuffer& rbufCompressedData,
                                                   bool fThrowOnFailure) const = 0;

  void GetCompressedData(ByteBuffer& rbufCompressedData) const;
  void InitializeWithCompressedBufferState(const ByteBuffer& krbufState);
  bool TryToInitializeWithCompressedBufferState(const ByteBuffer& krbufState);

 private:
  void AddFooterInfo(DWORD dwOriginalDataSize, LONG lCompressionLevel, CompressionFormatEnum eFormat);
  bool GetFooterInfo(const ByteBuffer& krbufState, DWORD& rdwOriginalDataSize, LONG& rlCompressionLevel,
                     CompressionFormatEnum& reFormat, DWORD& rdwFooterSize, bool fThrowOnFailure) const;

  ByteBuffer m_bufState;
  DWORD m_dwOriginalDataSize;
  LONG m_lCompressionLevel;
  CompressionFormatEnum m_eCompressionFormat;
};
