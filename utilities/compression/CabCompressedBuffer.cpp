// Turns plain data into a one-file cabinet and back entirely in memory, and reads data stored in
// zlib form by dressing it up as a cabinet. Both directions wrap the caller's buffers as
// CabBufferAsFile objects and drive a context object through a fixed series of steps, then cut the
// output to the size the output file reports. The last result of each direction is kept, and equal
// input is answered from it without running the library. One class-wide lock covers both the
// library work and these kept results. The overrides at the end plug the static operations into
// CompressedBuffer's storing and restoring.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabCompressedBuffer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "CabBufferAsFile.h"
#include "CabCompressionContext.h"
#include "CabDecompressionContext.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"

// CompressBuffer, DoUncompressBuffer and Stored each take this lock themselves. It guards the two
// kept conversions as well as the library calls, so any new code that touches KeptCompression() or
// KeptDecompression() must hold it too.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CAB_COMPRESSED_BUFFER) CriticalResource CabCompressedBuffer::m_scCabCompressedBufferResource;

namespace {

// The in-memory file names are the tails of the older footer signatures.
const char* UncompressedDataName() { return CompressedBuffer::m_skrchSignatureBytes40 + 4; }
const char* CompressedDataName() { return CompressedBuffer::m_skrchSignatureBytes37 + 4; }

// An empty input still needs a buffer to stand for the file.
BYTE g_bEmptyData = 0;

// The size fields of a cabinet data block are 16 bits wide, so 65535 is the largest value PutLe16
// can write there without losing high bits.
constexpr DWORD kdwMaxCfDataField = 65535;
// The sum is 36 (header) + 8 (folder) + 16 (fixed part of the file entry) + 23 (name with its zero
// and one more zero byte) + 8 (data-block header) = 91. MakeZlibDataLookLikeCabinetData writes
// exactly this many bytes around the block, so a change to the name there changes this number.
constexpr DWORD kdwCabinetOverhead = 91;  // header, folder, file entry with name, data-block header

// The zlib trailer: Adler-32 of the original data, big-endian.
DWORD Adler32(const ByteBuffer& krbuf) {
  constexpr DWORD kdwModulus = 65521;
  // The first sum starts at 1, so empty data gives 1 and not 0. A single byte 0x61 gives a = 98
  // and b = 98, hence 0x00620062.
  DWORD a = 1;
  DWORD b = 0;
  size_t i = 0;
  while (i < krbuf.size()) {
    // The sums are reduced once per run of up to 5552 bytes instead of after each byte. That is
    // the longest run for which b still fits in 32 bits when every byte is 255, so a longer run
    // would spoil the checksum.
    const size_t end = std::min(krbuf.size(), i + 5552);  // no overflow before the modulus
    for (; i < end; ++i) {
      a += krbuf[i];
      b += a;
    }
    a %= kdwModulus;
    b %= kdwModulus;
  }
  return (b << 16) | a;
}

// Reads the last four bytes of the stream, high byte first, so that the value compares directly
// with the result of Adler32. The buffer must hold at least four bytes, since the pointer is
// formed by counting back from its end.
DWORD ZlibTrailer(const ByteBuffer& krbufZlib) {
  const BYTE* kpb = krbufZlib.data() + krbufZlib.size() - 4;
  return (static_cast<DWORD>(kpb[0]) << 24) | (static_cast<DWORD>(kpb[1]) << 16) | (static_cast<DWORD>(kpb[2]) << 8) |
         kpb[3];
}

// The last cabinet made and the last one opened, with the data on the other
// side: the model state of a DEVMODE is stored and read again and again with
// the same bytes, and a cabinet depends on nothing but its data. Only inputs
// up to this size are kept; read and written under the class's lock.
constexpr size_t kcbKeptInput = 64 * 1024;

// One remembered conversion: the exact input bytes and the output they gave. There is a single
// slot for each direction, so a new conversion replaces the one before it.
struct KeptConversion {
  bool fValid = false;
  ByteBuffer bufInput;
  ByteBuffer bufOutput;

  bool Matches(const BYTE* kpb, size_t cb) const {
    // The sizes are compared first, so memcmp never reads past either buffer. For size 0 it is
    // skipped, because an empty buffer's data pointer need not be usable.
    return fValid && bufInput.size() == cb && (cb == 0 || std::memcmp(bufInput.data(), kpb, cb) == 0);
  }
  // The input as it was before the conversion.
  static ByteBuffer KeyOf(const BYTE* kpb, size_t cb) {
    ByteBuffer bufKey;
    // An input above the limit gives an empty key, which saves the copy. Keep must therefore be
    // told the real input size, since the key alone cannot tell a large input from an empty one.
    if (cb <= kcbKeptInput) bufKey.assign(kpb, kpb + cb);
    return bufKey;
  }
  void Keep(ByteBuffer&& rbufKey, size_t cbInput, const ByteBuffer& krbufOutput) {
    // The slot is marked invalid before anything in it changes. If copying the output throws, the
    // slot stays invalid and cannot pair the new input with the old output.
    fValid = false;
    // An input of 65537 bytes leaves the slot invalid, so the earlier entry is given up too.
    // Without this test the empty key of a large input would be stored and would later match an
    // empty input.
    if (cbInput > kcbKeptInput) return;
    bufInput = std::move(rbufKey);
    bufOutput = krbufOutput;
    fValid = true;
  }
};

// Never destroyed: a compression may run while statics go at exit.
KeptConversion& KeptCompression() {
  static KeptConversion* s_poKept = new KeptConversion;
  return *s_poKept;
}

KeptConversion& KeptDecompression() {
  static KeptConversion* s_poKept = new KeptConversion;
  return *s_poKept;
}

// Writes byte by byte, low byte first, as the cabinet format wants, whatever the processor's own
// byte order: 0x226C becomes 6C 22.
void PutLe16(ByteBuffer& rbuf, WORD w) {
  rbuf.appendByte(static_cast<BYTE>(w));
  rbuf.appendByte(static_cast<BYTE>(w >> 8));
}

void PutCabLe32(ByteBuffer& rbuf, DWORD dw) {
  PutLe16(rbuf, static_cast<WORD>(dw));
  PutLe16(rbuf, static_cast<WORD>(dw >> 16));
}

}  // namespace

// The level -1 is handed on to CompressedBuffer; CompressBuffer takes a level but does not look at
// it.
CabCompressedBuffer::CabCompressedBuffer() : CompressedBuffer(CFE_MS_CABINET, -1) {}

CabCompressedBuffer::CabCompressedBuffer(const CabCompressedBuffer& krcOther) : CompressedBuffer(krcOther) {}

CabCompressedBuffer& CabCompressedBuffer::operator=(const CabCompressedBuffer& krcOther) {
  // This class adds no data members of its own, so the base assignment copies the whole state. A
  // member added here later must be copied here and in the copy constructor.
  CompressedBuffer::operator=(krcOther);
  return *this;
}

CabCompressedBuffer::~CabCompressedBuffer() = default;

CabCompressedBuffer::CabCompressedBuffer(LONG lCompressionLevel) : CompressedBuffer(CFE_MS_CABINET, lCompressionLevel) {}

CabCompressedBuffer::CabCompressedBuffer(const ByteBuffer& krbufState) : CompressedBuffer(CFE_MS_CABINET, -1) {
  // Runs in the constructor body, when the base part is complete, so virtual calls made from here
  // reach this class's overrides, such as ConvertCompressedDataToNativeFormat.
  InitializeWithCompressedBufferState(krbufState);
}

CabCompressedBuffer::CabCompressedBuffer(const ByteBuffer& krbufState, bool& rfSucceeded)
    : CompressedBuffer(CFE_MS_CABINET, -1) {
  // The outcome is handed back through the reference because a constructor has no return value.
  // The caller must look at it before using the object, as TryToUncompressStateData does.
  rfSucceeded = TryToInitializeWithCompressedBufferState(krbufState);
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithBufferState(const ByteBuffer& krbufState) {
  return std::unique_ptr<CabCompressedBuffer>(new CabCompressedBuffer(krbufState));
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithUncompressedData(const ByteBuffer& krbufData,
                                                                                     LONG lCompressionLevel) {
  std::unique_ptr<CabCompressedBuffer> apcBuffer(new CabCompressedBuffer(lCompressionLevel));
  apcBuffer->Store(krbufData);
  return apcBuffer;
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithCompressedData(const ByteBuffer& krbufCabinet) {
  ByteBuffer bufData;
  // The given cabinet is not adopted as it stands: it is unpacked and its data stored anew. A
  // cabinet that does not decompress therefore fails here, before an object exists.
  UncompressBuffer(krbufCabinet, bufData);
  std::unique_ptr<CabCompressedBuffer> apcBuffer(new CabCompressedBuffer());
  apcBuffer->Store(bufData);
  return apcBuffer;
}

std::unique_ptr<CompressedBuffer> CabCompressedBuffer::Clone() const {
  return std::unique_ptr<CompressedBuffer>(new CabCompressedBuffer(*this));
}

void CabCompressedBuffer::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"Contains Cabinet data");
  goDbgMsgMgr.IncrementIndentLevel();
  CompressedBuffer::Dump();
  goDbgMsgMgr.DecrementIndentLevel();
}

void CabCompressedBuffer::GetCompressedData(ByteBuffer& rbufCompressedData) const {
  CompressedBuffer::GetCompressedData(rbufCompressedData);
}

void CabCompressedBuffer::CompressBuffer(const BYTE* kpbData, DWORD dwDataSize, ByteBuffer& rbufCabinet,
                                         LONG lCompressionLevel) {
  OwnedCriticalResource oLock(m_scCabCompressedBufferResource);
  // Sizes travel as a signed LONG from here on, so anything above 0x7FFFFFFF would turn negative
  // in the casts below. A null pointer is accepted only together with size 0.
  if (dwDataSize > static_cast<DWORD>(CabBufferAsFile::klMaxDataSize) || (kpbData == nullptr && dwDataSize != 0)) {
    X_THROW(ExceptionCompression, u"Cannot compress %lu bytes at 0x%p: a cabinet file holds at most %ld bytes.",
            dwDataSize, kpbData, CabBufferAsFile::klMaxDataSize);
  }
  // The cast is there because CabBufferAsFile takes a non-const array; the input file is only
  // read. For size 0 the pointer is replaced by the address of a real byte, while the size passed
  // on stays 0.
  BYTE* pbData = dwDataSize != 0 ? const_cast<BYTE*>(kpbData) : &g_bEmptyData;
  KeptConversion& roKept = KeptCompression();
  // The compression level is not part of the key. That holds only as long as the level has no
  // influence on the cabinet; if it gets one, the key must include it.
  if (roKept.Matches(pbData, dwDataSize)) {
    rbufCabinet = roKept.bufOutput;
    return;
  }
  // The key is copied before the output buffer is cleared and before the library runs, so it shows
  // the input as the caller passed it.
  ByteBuffer bufKey = KeptConversion::KeyOf(pbData, dwDataSize);
  rbufCabinet.clear();
  CabBufferAsFile cInputFile(UncompressedDataName(), pbData, static_cast<LONG>(dwDataSize),
                             static_cast<LONG>(dwDataSize));
  CabBufferAsFile cOutputFile(CXString(CompressedDataName()), rbufCabinet);
  {
    // The context lives in an inner scope, so it is gone before the output buffer is resized,
    // while cOutputFile outlives it and can still tell its data size. If a step throws, the
    // context's destructor closes the library handle.
    CabCompressionContext cContext(cInputFile, cOutputFile);
    cContext.OpenCabinetContext();
    cContext.AddFile();
    cContext.FlushFolder();
    cContext.FlushCabinet();
    cContext.CloseCabinetContext(true);
  }
  // The output is exactly what was written.
  rbufCabinet.resize(static_cast<size_t>(cOutputFile.GetDataSize()));
  roKept.Keep(std::move(bufKey), dwDataSize, rbufCabinet);
}

void CabCompressedBuffer::UncompressBuffer(const ByteBuffer& krbufCabinet, ByteBuffer& rbufData) {
  // No footer size is known here, so the only limit is the largest size a buffer file can hold.
  DoUncompressBuffer(krbufCabinet, rbufData, static_cast<DWORD>(CabBufferAsFile::klMaxDataSize));
}

void CabCompressedBuffer::DoUncompressBuffer(const ByteBuffer& krbufCabinet, ByteBuffer& rbufData,
                                             DWORD dwMaximumSize) {
  OwnedCriticalResource oLock(m_scCabCompressedBufferResource);
  if (krbufCabinet.size() > static_cast<size_t>(CabBufferAsFile::klMaxDataSize)) {
    X_THROW(ExceptionCompression, u"Cannot decompress %I64u bytes: a cabinet file holds at most %ld bytes.",
            static_cast<ULONGLONG>(krbufCabinet.size()), CabBufferAsFile::klMaxDataSize);
  }
  const LONG lCabinetSize = static_cast<LONG>(krbufCabinet.size());
  // Read only: no object but the output is ever opened for writing.
  BYTE* pbCabinet = lCabinetSize != 0 ? const_cast<BYTE*>(krbufCabinet.data()) : &g_bEmptyData;
  // The limit is later cast to LONG, and SetMaximumDataSize turns a negative value into 0. Without
  // the clamp a limit of 0x80000000 would become 0 and refuse all output.
  const DWORD kdwLimit = dwMaximumSize > static_cast<DWORD>(CabBufferAsFile::klMaxDataSize)
                             ? static_cast<DWORD>(CabBufferAsFile::klMaxDataSize)
                             : dwMaximumSize;
  // The same cabinet gives the same data, within this call's limit too.
  KeptConversion& roKept = KeptDecompression();
  // A kept result must also fit this call's limit. With 5000 bytes kept and a limit of 4000 the
  // library runs again and fails at the limit, just as it would had nothing been kept.
  if (roKept.Matches(pbCabinet, static_cast<size_t>(lCabinetSize)) && roKept.bufOutput.size() <= kdwLimit) {
    rbufData = roKept.bufOutput;
    return;
  }
  ByteBuffer bufKey = KeptConversion::KeyOf(pbCabinet, static_cast<size_t>(lCabinetSize));
  rbufData.clear();
  CabBufferAsFile cInputFile(CompressedDataName(), pbCabinet, lCabinetSize, lCabinetSize);
  CabBufferAsFile cOutputFile(CXString(UncompressedDataName()), rbufData);
  // Must be set before the context runs, because the limit is applied to each write as the library
  // delivers data.
  cOutputFile.SetMaximumDataSize(static_cast<LONG>(kdwLimit));
  {
    CabDecompressionContext cContext(cInputFile, cOutputFile);
    cContext.OpenCabinetContext();
    cContext.ValidateCabinet();
    cContext.DecompressCabinetFile();
    cContext.CloseCabinetContext(true);
  }
  // Sized by what was really decompressed.
  rbufData.resize(static_cast<size_t>(cOutputFile.GetDataSize()));
  // Reached only after all steps succeeded. A conversion that throws leaves the slot with its
  // earlier, still valid entry.
  roKept.Keep(std::move(bufKey), static_cast<size_t>(lCabinetSize), rbufData);
}

bool CabCompressedBuffer::TryToUncompressStateData(ByteBuffer& rbufState) {
  bool fSucceeded = false;
  CabCompressedBuffer cBuffer(rbufState, fSucceeded);
  if (!fSucceeded) return false;
  // Restored aside: a failure leaves the caller's stored form as it was.
  ByteBuffer bufOriginal;
  try {
    cBuffer.GetOriginalData(bufOriginal);
  } catch (...) {
    return false;
  }
  // The swap is the last step and the only one that changes the caller's buffer.
  rbufState.swap(bufOriginal);
  return true;
}

void CabCompressedBuffer::CompressData(const BYTE* kpbData, DWORD dwDataSize, ByteBuffer& rbufCompressed,
                                       LONG lCompressionLevel) const {
  CompressBuffer(kpbData, dwDataSize, rbufCompressed, lCompressionLevel);
}

void CabCompressedBuffer::UncompressData(const ByteBuffer& krbufCompressed, DWORD dwOriginalDataSize,
                                         ByteBuffer& rbufOriginalData) const {
  if (dwOriginalDataSize > 0) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Reserving (i.e., pre-allocating) %ld bytes of memory for the output buffer.", dwOriginalDataSize);
    // Room for the expected size is taken once, so the output need not grow with each block the
    // library writes. A size of 0 skips this and then acts as a limit of 0 bytes below.
    if (rbufOriginalData.capacity() < dwOriginalDataSize) rbufOriginalData.reserve(dwOriginalDataSize);
  }
  // A cabinet holding more than the footer says is damaged: it fails rather
  // than growing the output without bound.
  DoUncompressBuffer(krbufCompressed, rbufOriginalData, dwOriginalDataSize);
}

// A stored form just made gives back its original data: reading it again
// (the model state of a DEVMODE is written, then read) finds it kept, keyed
// by the stored form's whole bytes.
void CabCompressedBuffer::Stored(const BYTE* kpbOriginalData, DWORD dwOriginalDataSize) const {
  const size_t kcbState = GetCompressedBufferStateSize();
  // Tested before the lock is taken and before any bytes are copied. A large stored form or empty
  // original data leaves the present slot untouched, unlike Keep, which would invalidate it for a
  // large input.
  if (kcbState > kcbKeptInput || dwOriginalDataSize == 0) return;
  OwnedCriticalResource oLock(m_scCabCompressedBufferResource);
  ByteBuffer bufKey = KeptConversion::KeyOf(GetCompressedBufferStateLpbyte(), kcbState);
  KeptDecompression().Keep(std::move(bufKey), kcbState,
                           ByteBuffer(kpbOriginalData, dwOriginalDataSize));
}

bool CabCompressedBuffer::ConvertCompressedDataToNativeFormat(CompressionFormatEnum eStoredFormat,
                                                              LONG lCompressionLevel, DWORD dwOriginalDataSize,
                                                              ByteBuffer& rbufCompressedData,
                                                              bool fThrowOnFailure) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"format=%d", static_cast<int>(eStoredFormat));
  // A cabinet is already the native form, so the data is left alone. Of the other formats only
  // zlib is converted.
  if (eStoredFormat == CFE_MS_CABINET) return true;
  if (eStoredFormat != CFE_ZLIB) {
    if (fThrowOnFailure) {
      X_THROW(ExceptionIncompatibleCompressionFormat, u"Compression data is in an unrecognized format (%d)!",
              static_cast<int>(eStoredFormat));
    }
    return false;
  }

  X_DEBUG_MSG(DebugMessageCategories(),
              u"Uncompress the ZLIB data to get the original data (%ld bytes). Try to make it look like CAB data, "
              u"since ZlibCompressedBuffer is not supported.",
              dwOriginalDataSize);
  // The rewritten cabinet has a single MSZIP data block, and such a block covers at most 32768
  // bytes of original data. A size of 32767 passes and 32768 is refused.
  if (dwOriginalDataSize > kdwMaxZlibOriginalDataSize) {
    if (fThrowOnFailure) {
      X_THROW(ExceptionIncompatibleCompressionFormat,
              u"Compression data is in Zlib format and the original data size is %ld bytes. Original data > 32K "
              u"(%ld) bytes cannot be uncompressed by this class.",
              dwOriginalDataSize, kdwMaxZlibOriginalDataSize);
    }
    return false;
  }
  // Both steps, unpacking and compressing again, work on local buffers, and rbufCompressedData is
  // swapped only at the end. Exceptions thrown inside, including the two X_THROW checks, end in
  // the handlers below, so with fThrowOnFailure false they become a plain false.
  try {
    ByteBuffer bufCabinet;
    MakeZlibDataLookLikeCabinetData(rbufCompressedData, dwOriginalDataSize, bufCabinet);
    ByteBuffer bufOriginal;
    DoUncompressBuffer(bufCabinet, bufOriginal, dwOriginalDataSize);
    // The limit passed to DoUncompressBuffer stops output that is too long; this test catches
    // output that is too short.
    if (bufOriginal.getDword() != dwOriginalDataSize) {
      X_THROW(ExceptionIncompatibleCompressionFormat,
              u"The ZLIB data gave %ld bytes where its footer promises %ld bytes.", bufOriginal.getDword(),
              dwOriginalDataSize);
    }
    // The stream's own checksum catches data cut to a smaller footer size.
    if (Adler32(bufOriginal) != ZlibTrailer(rbufCompressedData)) {
      X_THROW(ExceptionIncompatibleCompressionFormat,
              u"The ZLIB data of %ld bytes does not match its Adler-32 checksum (0x%08lx).", dwOriginalDataSize,
              ZlibTrailer(rbufCompressedData));
    }
    X_DEBUG_MSG(DebugMessageCategories(), u"Compress the original data (%ld) into the native CAB format.",
                bufOriginal.getDword());
    ByteBuffer bufNative;
    CompressBuffer(bufOriginal.getLpbyte(), bufOriginal.getDword(), bufNative, lCompressionLevel);
    rbufCompressedData.swap(bufNative);
    return true;
  } catch (const std::exception& e) {
    if (!fThrowOnFailure) return false;
    OrdanException::DisplayExceptionMessage(
        false, true, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        u"CabCompressedBuffer::ConvertCompressedDataToNativeFormat",
        &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(),
        OrdanUtilities::SafeFormatString(
            u"Exception thrown while trying to convert the ZLIB data into CAB format. Original data size was %ld "
            u"bytes. Note that original Zlib data > 32K (%ld) bytes will always fail when trying to use "
            u"CabCompressedBuffer.",
            dwOriginalDataSize, kdwMaxZlibOriginalDataSize));
  } catch (...) {
    if (!fThrowOnFailure) return false;
    OrdanException::DisplayExceptionMessage(
        false, true, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        u"CabCompressedBuffer::ConvertCompressedDataToNativeFormat",
        &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(),
        OrdanUtilities::SafeFormatString(
            u"Exception thrown while trying to convert the ZLIB data into CAB format. Original data size was %ld "
            u"bytes. Note that original Zlib data > 32K (%ld) bytes will always fail when trying to use "
            u"CabCompressedBuffer.",
            dwOriginalDataSize, kdwMaxZlibOriginalDataSize));
  }
  // Both handlers come here when fThrowOnFailure is set. The caller thus sees one exception type
  // whatever the cause was, and the cause itself has gone into the displayed message.
  X_THROW(ExceptionIncompatibleCompressionFormat, u"Compression data is in Zlib format, which could not be converted by this class!");
}

void CabCompressedBuffer::MakeZlibDataLookLikeCabinetData(const ByteBuffer& krbufZlibData, DWORD dwOriginalDataSize,
                                                          ByteBuffer& rbufCabinet) const {
  // Zlib data without room for its two-byte header and four-byte trailer
  // cannot be converted.
  const DWORD dwBlockSize = krbufZlibData.getDword() >= 6 ? krbufZlibData.getDword() : 0;
  // Both sizes must fit the 16-bit fields of the data block. A zlib stream of 5 bytes counts as
  // size 0 and is refused here as well. Nothing is appended in these cases, so the caller's
  // cabinet buffer stays as it came.
  if (dwBlockSize == 0 || dwBlockSize > kdwMaxCfDataField || dwOriginalDataSize > kdwMaxCfDataField) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"The size of the MSZIP compressed data (%ld) and/or the size of the original data (%ld) is larger "
                u"than can be reported in the CFDATA structure (%ld)",
                dwBlockSize, dwOriginalDataSize, kdwMaxCfDataField);
    return;
  }
  static const char kszName[] = "//Uncompressed-Data//";
  rbufCabinet.reserve(rbufCabinet.size() + kdwCabinetOverhead + dwBlockSize);
  // Header.
  rbufCabinet.appendLpbyte(reinterpret_cast<const BYTE*>("MSCF"), 4);
  PutCabLe32(rbufCabinet, 0);
  // The cabinet's total size. A zlib stream of 100 bytes gives 191: 91 bytes around it, and 100 in
  // the block, since the two header bytes are replaced and not dropped.
  PutCabLe32(rbufCabinet, dwBlockSize + kdwCabinetOverhead);
  PutCabLe32(rbufCabinet, 0);
  // The header takes 36 bytes and the one folder entry 8, so the file entry starts at 44.
  PutCabLe32(rbufCabinet, 44);  // first file entry
  PutCabLe32(rbufCabinet, 0);
  rbufCabinet.appendByte(3);  // version 1.3
  rbufCabinet.appendByte(1);
  PutLe16(rbufCabinet, 1);  // folders
  PutLe16(rbufCabinet, 1);  // files
  PutLe16(rbufCabinet, 0);  // flags
  PutLe16(rbufCabinet, 0);  // set identifier
  PutLe16(rbufCabinet, 0);  // cabinet number
  // Folder.
  PutCabLe32(rbufCabinet, 83);  // first data block
  PutLe16(rbufCabinet, 1);   // data blocks
  PutLe16(rbufCabinet, 1);   // MSZIP
  // File.
  PutCabLe32(rbufCabinet, dwOriginalDataSize);
  PutCabLe32(rbufCabinet, 0);
  PutLe16(rbufCabinet, 0);       // folder index
  // The date packs year since 1980, month and day into 7, 4 and 5 bits: 0x226C holds 17, 3 and 12.
  // The time below packs hour, minute and half seconds into 5, 6 and 5 bits: 0x59BA holds 11, 13
  // and 26, and 26 stands for 52 seconds.
  PutLe16(rbufCabinet, 0x226C);  // 12 March 1997
  PutLe16(rbufCabinet, 0x59BA);  // 11:13:52
  PutLe16(rbufCabinet, 0);       // attributes
  // sizeof counts the closing zero, so 22 bytes are written. With the extra zero byte after it the
  // file entry ends at 44 + 16 + 23 = 83, the data-block offset given in the folder entry.
  rbufCabinet.appendLpbyte(reinterpret_cast<const BYTE*>(kszName), sizeof(kszName));
  rbufCabinet.appendByte(0);
  // Data block: "CK" in place of the zlib header, the trailer stays.
  PutCabLe32(rbufCabinet, 0);  // no checksum
  // The block size counts the two bytes of "CK" but not the 8-byte block header. It equals the
  // zlib size because "CK" takes the place of a header of the same length.
  PutLe16(rbufCabinet, static_cast<WORD>(dwBlockSize));
  PutLe16(rbufCabinet, static_cast<WORD>(dwOriginalDataSize));
  rbufCabinet.appendLpbyte(reinterpret_cast<const BYTE*>("CK"), 2);
  // Copies from the third byte on. The checksum at the end is carried along: the deflate data
  // marks its own last block, so the decoder has no use for the bytes behind it.
  rbufCabinet.appendLpbyte(krbufZlibData.getLpbyte() + 2, dwBlockSize - 2);
}

#undef ORDAN_FILE_CATEGORIES
