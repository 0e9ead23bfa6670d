#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CompressedBuffer.h"

#include <utility>

#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

const char CompressedBuffer::m_skrchSignatureBytes[] = "COM5";
const char CompressedBuffer::m_skrchSignatureBytes40[] = "COM4//Uncompressed-Data//";
const char CompressedBuffer::m_skrchSignatureBytes37[] = "COMP//Compressed-Data//";

namespace {

constexpr DWORD kdwFooterSize = 13;
constexpr DWORD kdwFooter40Size = 12;
constexpr DWORD kdwFooter37Size = 8;
constexpr DWORD kdwSignatureSize = 4;

void AppendBigEndian32(ByteBuffer& rbuf, DWORD dwValue) {
  const BYTE ab[4] = {static_cast<BYTE>(dwValue >> 24), static_cast<BYTE>(dwValue >> 16),
                      static_cast<BYTE>(dwValue >> 8), static_cast<BYTE>(dwValue)};
  rbuf.appendLpbyte(ab, 4);
}

DWORD ReadBigEndian32(const BYTE* kpb) {
  return (static_cast<DWORD>(kpb[0]) << 24) | (static_cast<DWORD>(kpb[1]) << 16) |
         (static_cast<DWORD>(kpb[2]) << 8) | static_cast<DWORD>(kpb[3]);
}

}  // namespace

CompressedBuffer::CompressedBuffer(CompressionFormatEnum eFormat, LONG lCompressionLevel)
    : m_dwOriginalDataSize(0), m_lCompressionLevel(lCompressionLevel), m_eCompressionFormat(eFormat) {
  X_DEBUG_MSG(DebugMessageCategories(), u"Reserving %ld bytes for footer information.", kdwFooterSize);
  m_bufState.reserve(kdwFooterSize);
  AddFooterInfo(0, m_lCompressionLevel, m_eCompressionFormat);
}

CompressedBuffer::CompressedBuffer(const CompressedBuffer& krcOther)
    : m_bufState(krcOther.m_bufState),
      m_dwOriginalDataSize(krcOther.m_dwOriginalDataSize),
      m_lCompressionLevel(krcOther.m_lCompressionLevel),
      m_eCompressionFormat(krcOther.m_eCompressionFormat) {}

CompressedBuffer& CompressedBuffer::operator=(const CompressedBuffer& krcOther) {
  if (this != &krcOther) {
    m_bufState = krcOther.m_bufState;
    m_dwOriginalDataSize = krcOther.m_dwOriginalDataSize;
    m_lCompressionLevel = krcOther.m_lCompressionLevel;
    m_eCompressionFormat = krcOther.m_eCompressionFormat;
  }
  return *this;
}

CompressedBuffer::~CompressedBuffer() = default;

DWORD CompressedBuffer::GetSizeOfFooterInfo() { return kdwFooterSize; }
DWORD CompressedBuffer::GetSizeOf40FooterInfo() { return kdwFooter40Size; }
DWORD CompressedBuffer::GetSizeOf37FooterInfo() { return kdwFooter37Size; }

LPCWSTR CompressedBuffer::GetCompressionFormatDisplayName(int iFormat) {
  switch (iFormat) {
    case CFE_ZLIB:
      return u"ZLib";
    case CFE_MS_CABINET:
      return u"MS Cabinet";
    default:
      return u"Unknown!";
  }
}

void CompressedBuffer::Store(const ByteBuffer& krbufOriginalData) {
  Store(krbufOriginalData.getLpbyte(), krbufOriginalData.getDword());
}

void CompressedBuffer::Store(const BYTE* kpbOriginalData, DWORD dwOriginalDataSize) {
  // Built aside, so that a failed compression leaves the old stored form whole.
  ByteBuffer bufNewState;
  if (dwOriginalDataSize != 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Storing %ld bytes of original source data.", dwOriginalDataSize);
    CompressData(kpbOriginalData, dwOriginalDataSize, bufNewState, m_lCompressionLevel);
  } else {
    X_DEBUG_MSG(DebugMessageCategories(), u"Original data size is 0. Update the member variables.");
  }
  m_bufState.swap(bufNewState);
  AddFooterInfo(dwOriginalDataSize, m_lCompressionLevel, m_eCompressionFormat);
  m_dwOriginalDataSize = dwOriginalDataSize;
  Stored(kpbOriginalData, dwOriginalDataSize);
  Dump();
}

void CompressedBuffer::Stored(const BYTE*, DWORD) const {}

void CompressedBuffer::GetOriginalData(ByteBuffer& rbufOriginalData) const {
  Dump();
  if (m_dwOriginalDataSize > 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Make the caller's buffer %ld bytes in size to store the original data.",
                m_dwOriginalDataSize);
    // The decompressor sizes the output by what it really wrote.
    rbufOriginalData.clear();
    UncompressData(m_bufState, m_dwOriginalDataSize, rbufOriginalData);
  } else {
    X_DEBUG_MSG(DebugMessageCategories(), u"Original data size is zero, so the result will be an empty buffer.");
    rbufOriginalData.clear();
  }
}

DWORD CompressedBuffer::GetOriginalDataSize() const { return m_dwOriginalDataSize; }
LONG CompressedBuffer::GetCompressionLevel() const { return m_lCompressionLevel; }
CompressedBuffer::CompressionFormatEnum CompressedBuffer::GetCompressionFormat() const {
  return m_eCompressionFormat;
}

ByteBuffer CompressedBuffer::GetCompressedBufferState() const { return m_bufState; }
DWORD CompressedBuffer::GetCompressedBufferStateSize() const { return m_bufState.getDword(); }
DWORD CompressedBuffer::GetCompressedBufferStateDword() const { return m_bufState.getDword(); }
const BYTE* CompressedBuffer::GetCompressedBufferStateLpbyte() const { return m_bufState.getLpbyte(); }

void CompressedBuffer::GetCompressedData(ByteBuffer& rbufCompressedData) const {
  const DWORD dwSize = m_bufState.getDword();
  const DWORD dwData = dwSize >= kdwFooterSize ? dwSize - kdwFooterSize : 0;
  rbufCompressedData.assign(m_bufState.begin(), m_bufState.begin() + dwData);
}

void CompressedBuffer::InitializeWithCompressedBufferState(const ByteBuffer& krbufState) {
  DWORD dwOriginalDataSize = 0;
  LONG lLevel = -1;
  CompressionFormatEnum eStoredFormat = CFE_ZLIB;
  DWORD dwFooterSize = 0;
  GetFooterInfo(krbufState, dwOriginalDataSize, lLevel, eStoredFormat, dwFooterSize, true);
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Compressed data of size %ld contains original data of size %ld (compression level %ld). "
              u"The format is %ld. Footer is %ld bytes.",
              krbufState.getDword(), dwOriginalDataSize, lLevel, static_cast<int>(eStoredFormat), dwFooterSize);

  ByteBuffer bufData(krbufState.begin(), krbufState.end() - dwFooterSize);
  ConvertCompressedDataToNativeFormat(eStoredFormat, lLevel, dwOriginalDataSize, bufData, true);

  m_bufState.swap(bufData);
  m_dwOriginalDataSize = dwOriginalDataSize;
  m_lCompressionLevel = lLevel;
  AddFooterInfo(m_dwOriginalDataSize, m_lCompressionLevel, m_eCompressionFormat);
}

bool CompressedBuffer::TryToInitializeWithCompressedBufferState(const ByteBuffer& krbufState) {
  DWORD dwOriginalDataSize = 0;
  LONG lLevel = -1;
  CompressionFormatEnum eStoredFormat = CFE_ZLIB;
  DWORD dwFooterSize = 0;
  if (!GetFooterInfo(krbufState, dwOriginalDataSize, lLevel, eStoredFormat, dwFooterSize, false)) return false;

  ByteBuffer bufData(krbufState.begin(), krbufState.end() - dwFooterSize);
  if (!ConvertCompressedDataToNativeFormat(eStoredFormat, lLevel, dwOriginalDataSize, bufData, false)) return false;

  m_bufState.swap(bufData);
  m_dwOriginalDataSize = dwOriginalDataSize;
  m_lCompressionLevel = lLevel;
  AddFooterInfo(m_dwOriginalDataSize, m_lCompressionLevel, m_eCompressionFormat);
  return true;
}

void CompressedBuffer::AddFooterInfo(DWORD dwOriginalDataSize, LONG lCompressionLevel,
                                     CompressionFormatEnum eFormat) {
  X_DEBUG_MSG(DebugMessageCategories(), u"size=%ld, level=%ld", dwOriginalDataSize, lCompressionLevel);
  X_DEBUG_MSG(DebugMessageCategories(), u"adding the compression format after the compressed data in the buffer.");
  m_bufState.appendByte(static_cast<BYTE>(eFormat));
  X_DEBUG_MSG(DebugMessageCategories(), u"adding the compression level after the compression format in the buffer.");
  AppendBigEndian32(m_bufState, static_cast<DWORD>(lCompressionLevel));
  X_DEBUG_MSG(DebugMessageCategories(), u"adding the original size after the compression level in the buffer.");
  AppendBigEndian32(m_bufState, dwOriginalDataSize);
  X_DEBUG_MSG(DebugMessageCategories(), u"Adding the signature bytes to the end of the buffer.");
  m_bufState.appendLpbyte(reinterpret_cast<const BYTE*>(m_skrchSignatureBytes), kdwSignatureSize);
}

bool CompressedBuffer::GetFooterInfo(const ByteBuffer& krbufState, DWORD& rdwOriginalDataSize,
                                     LONG& rlCompressionLevel, CompressionFormatEnum& reFormat,
                                     DWORD& rdwFooterSize, bool fThrowOnFailure) const {
  const DWORD n = krbufState.getDword();
  bool fCurrent = false;
  bool f40 = false;
  bool f37 = false;
  if (n >= kdwFooter37Size) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Checking for valid signature bytes at the end of the buffer.");
    const BYTE* kpbSignature = krbufState.getLpbyte() + n - kdwSignatureSize;
    fCurrent = f40 = f37 = true;
    for (int i = static_cast<int>(kdwSignatureSize) - 1; i >= 0 && (fCurrent || f40 || f37); --i) {
      const BYTE b = kpbSignature[i];
      if (fCurrent && b != static_cast<BYTE>(m_skrchSignatureBytes[i])) {
        X_DEBUG_MSG(DebugMessageCategories(),
                    u"Current version signature mismatch. Byte in buffer ('%c') doesn't match expected byte #%d "
                    u"('%c') in current signature.",
                    b, i + 1, m_skrchSignatureBytes[i]);
        fCurrent = false;
      }
      if (f40 && b != static_cast<BYTE>(m_skrchSignatureBytes40[i])) {
        X_DEBUG_MSG(DebugMessageCategories(),
                    u"Version 4.0 signature mismatch. Byte in buffer ('%c') doesn't match expected byte #%d ('%c') "
                    u"in v4.0 signature.",
                    b, i + 1, m_skrchSignatureBytes40[i]);
        f40 = false;
      }
      if (f37 && b != static_cast<BYTE>(m_skrchSignatureBytes37[i])) {
        X_DEBUG_MSG(DebugMessageCategories(),
                    u"Version 3.7 signature mismatch. Byte in buffer ('%c') doesn't match expected byte #%d ('%c') "
                    u"in v3.7 signature.",
                    b, i + 1, m_skrchSignatureBytes37[i]);
        f37 = false;
      }
    }
  }
  if (!fCurrent && !f40 && !f37) {
    if (fThrowOnFailure) {
      X_THROW(ExceptionMissingOrBadCompressedBufferFooter,
              u"Footer information missing (buffer is %ld bytes versus footer size of %ld, %ld, or %ld) OR "
              u"signature bytes were invalid (%s). CompressedBuffer ByteBuffer is invalid!",
              n, kdwFooterSize, kdwFooter40Size, kdwFooter37Size, n >= kdwFooter37Size ? u"yes" : u"no");
    }
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"Footer information missing (buffer is %ld bytes versus footer size of %ld, %ld, or %ld) OR "
                u"signature bytes were invalid (%s). CompressedBuffer ByteBuffer is invalid!",
                n, kdwFooterSize, kdwFooter40Size, kdwFooter37Size, n >= kdwFooter37Size ? u"yes" : u"no");
    return false;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"The signature matches %s",
              fCurrent ? u"Current" : (f40 ? u"v4.0" : u"v3.7"));

  const BYTE* kpb = krbufState.getLpbyte();
  const DWORD dwOriginalDataSize = ReadBigEndian32(kpb + n - 8);
  X_DEBUG_MSG(DebugMessageCategories(), u"Retrieved an original data size of %ld.", dwOriginalDataSize);
  LONG lLevel = -1;
  CompressionFormatEnum eFormat = CFE_ZLIB;
  DWORD dwFooterSize = kdwFooter37Size;
  if ((fCurrent && n >= kdwFooterSize) || (f40 && n >= kdwFooter40Size)) {
    lLevel = static_cast<LONG>(ReadBigEndian32(kpb + n - 12));
    X_DEBUG_MSG(DebugMessageCategories(), u"Retrieved a compression level of %ld.", lLevel);
    if (fCurrent && n >= kdwFooterSize) {
      eFormat = static_cast<CompressionFormatEnum>(kpb[n - 13]);
      dwFooterSize = kdwFooterSize;
      X_DEBUG_MSG(DebugMessageCategories(), u"Retrieved a compression format of %d.", static_cast<int>(eFormat));
    } else {
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"This is an older version footer (%s) or the buffer (%ld bytes) is not big enough (%ld bytes). "
                  u"Use default compression format.",
                  f40 ? u"true" : u"false", n, kdwFooterSize);
      dwFooterSize = kdwFooter40Size;
    }
  } else {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"This is an older version footer (%s) or the buffer (%ld bytes) is not big enough (%ld bytes). "
                u"Use default compression level.",
                f37 ? u"true" : u"false", n, kdwFooter40Size);
  }

  // A size that the compressed bytes cannot yield, or beyond any settings
  // data, is a damaged or forged footer: refuse it before anyone sizes a
  // buffer by it.
  const ULONGLONG ullYield = static_cast<ULONGLONG>(n - dwFooterSize) * kdwMaxExpansionPerByte;
  if (dwOriginalDataSize > kdwMaxOriginalDataSize || dwOriginalDataSize > ullYield) {
    if (fThrowOnFailure) {
      X_THROW(ExceptionMissingOrBadCompressedBufferFooter,
              u"Footer information is implausible: an original data size of %lu bytes cannot come from %lu bytes "
              u"of compressed data (limit %lu bytes). CompressedBuffer ByteBuffer is invalid!",
              dwOriginalDataSize, n - dwFooterSize, kdwMaxOriginalDataSize);
    }
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"Footer information is implausible: an original data size of %lu bytes cannot come from %lu bytes "
                u"of compressed data (limit %lu bytes). CompressedBuffer ByteBuffer is invalid!",
                dwOriginalDataSize, n - dwFooterSize, kdwMaxOriginalDataSize);
    return false;
  }

  rdwOriginalDataSize = dwOriginalDataSize;
  rlCompressionLevel = lLevel;
  reFormat = eFormat;
  rdwFooterSize = dwFooterSize;
  return true;
}

void CompressedBuffer::Dump() const {
  const DWORD dwStateSize = m_bufState.getDword();
  const DWORD dwData = dwStateSize >= kdwFooterSize ? dwStateSize - kdwFooterSize : 0;
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Contains %ld bytes of data (%ld bytes of footer info and %ld bytes of compressed data).", dwStateSize,
              kdwFooterSize, dwData);
  const ULONGLONG ullRatio =
      m_dwOriginalDataSize == 0 ? 100 : static_cast<ULONGLONG>(dwData) * 100 / m_dwOriginalDataSize;
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Original data is %ld bytes (compressed to %ld%% of original size in %d (%s) format with compression "
              u"level %ld).",
              m_dwOriginalDataSize, static_cast<DWORD>(ullRatio), static_cast<int>(m_eCompressionFormat),
              GetCompressionFormatDisplayName(m_eCompressionFormat), m_lCompressionLevel);
}

#undef ORDAN_FILE_CATEGORIES
