#pragma once
// The system's compressed buffer: a one-file MSZIP cabinet made through the
// platform's cabinet library, followed by the footer of CompressedBuffer.
// The static operations are the general buffer compressor and decompressor;
// one process-wide lock serialises every cabinet operation. Data stored by
// older builds in the zlib form (original size up to 32767 bytes) is read by
// rewriting it as a one-block cabinet.
#include <memory>

#include "ByteBuffer.h"
#include "CompressedBuffer.h"
#include "CriticalResource.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CabCompressedBuffer : public CompressedBuffer {
 public:
  // Largest original size of zlib data that can still be converted.
  static constexpr DWORD kdwMaxZlibOriginalDataSize = 32767;

  CabCompressedBuffer();
  CabCompressedBuffer(const CabCompressedBuffer& krcOther);
  CabCompressedBuffer& operator=(const CabCompressedBuffer& krcOther);
  ~CabCompressedBuffer() override;

  static std::unique_ptr<CabCompressedBuffer> CreateWithBufferState(const ByteBuffer& krbufState);
  static std::unique_ptr<CabCompressedBuffer> CreateWithUncompressedData(const ByteBuffer& krbufData,
                                                                         LONG lCompressionLevel);
  static std::unique_ptr<CabCompressedBuffer> CreateWithCompressedData(const ByteBuffer& krbufCabinet);

  std::unique_ptr<CompressedBuffer> Clone() const override;
  void Dump() const override;

  // The output becomes exactly the cabinet (level accepted, not used).
  static void CompressBuffer(const BYTE* kpbData, DWORD dwDataSize, ByteBuffer& rbufCabinet, LONG lCompressionLevel);
  // The output becomes exactly the file held in the cabinet; bytes after the
  // cabinet's end (a footer) are ignored.
  static void UncompressBuffer(const ByteBuffer& krbufCabinet, ByteBuffer& rbufData);
  // Replaces a stored form by its original data; false, with the buffer as
  // it was, when it is no stored form or does not decompress.
  static bool TryToUncompressStateData(ByteBuffer& rbufState);

  void GetCompressedData(ByteBuffer& rbufCompressedData) const;

  static CriticalResource m_scCabCompressedBufferResource;

 protected:
  void CompressData(const BYTE* kpbData, DWORD dwDataSize, ByteBuffer& rbufCompressed,
                    LONG lCompressionLevel) const override;
  void UncompressData(const ByteBuffer& krbufCompressed, DWORD dwOriginalDataSize,
                      ByteBuffer& rbufOriginalData) const override;
  void Stored(const BYTE* kpbOriginalData, DWORD dwOriginalDataSize) const override;
  bool ConvertCompressedDataToNativeFormat(CompressionFormatEnum eStoredFormat, LONG lCompressionLevel,
                                           DWORD dwOriginalDataSize, ByteBuffer& rbufCompressedData,
                                           bool fThrowOnFailure) const override;

 private:
  explicit CabCompressedBuffer(LONG lCompressionLevel);
  explicit CabCompressedBuffer(const ByteBuffer& krbufState);
  CabCompressedBuffer(const ByteBuffer& krbufState, bool& rfSucceeded);

  // The decompressor behind UncompressBuffer; a file longer than the limit
  // fails instead of growing the output further.
  static void DoUncompressBuffer(const ByteBuffer& krbufCabinet, ByteBuffer& rbufData, DWORD dwMaximumSize);
  void MakeZlibDataLookLikeCabinetData(const ByteBuffer& krbufZlibData, DWORD dwOriginalDataSize,
                                       ByteBuffer& rbufCabinet) const;
};
