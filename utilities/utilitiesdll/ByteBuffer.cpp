/*
 * Implements a byte vector for building and reading little-endian binary data. Writers append
 * numbers, UTF-16 text and counted blocks. The walking readers take them off again through a
 * cursor and a count of remaining bytes, both owned by the caller and moved together, and throw
 * when too few bytes are left. The getAs readers for numbers run one walking reader from the start
 * of the buffer and ignore what follows. Hex text and debug dumps work on the same bytes. Reader
 * and writer must agree on the count in front of a block: 16 bits for strings and the persisted
 * form, 32 bits for counted bytes.
 */
#include "ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "CXString.h"
#include "CodePages.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace {

// Little-endian, whatever the host. On a little-endian host one unaligned
// load: the loop below stays a loop of shifts at -O2, read for every number
// of every record walked.
template <class T>
T ReadLittleEndian(const BYTE* p) {
  if constexpr (std::endian::native == std::endian::little) {
    T v;
    // memcpy allows any alignment; reading through a cast pointer would not, and records place
    // numbers at odd offsets.
    std::memcpy(&v, p, sizeof(T));
    return v;
  } else {
    uint64_t v = 0;
    // Each byte is widened before the shift, because a shift of up to 56 bits does not fit an int.
    // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return static_cast<T>(v);
  }
}

template <class T>
void AppendLittleEndian(ByteBuffer& buf, T value) {
  // Going through 64 bits lets one loop serve each width. Only the low sizeof(T) bytes are
  // written, lowest first: a 16-bit 0x1234 appends 34 12.
  const uint64_t v = static_cast<uint64_t>(value);
  BYTE bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<BYTE>(v >> (8 * i));
  buf.insert(buf.end(), bytes, bytes + sizeof(T));
}

template <class T>
ByteBuffer EncodeLittleEndian(T value) {
  ByteBuffer buf;
  buf.reserve(sizeof(T));
  AppendLittleEndian(buf, value);
  return buf;
}

// The UTF-16 units of a string as little-endian byte pairs.
void AppendUtf16(ByteBuffer& buf, LPCWSTR text, int length) {
  // Also keeps a negative length from turning into a huge size in the resize below.
  if (length <= 0) return;
  const size_t start = buf.size();
  buf.resize(start + 2 * static_cast<size_t>(length));
  // The address is taken after the resize, which may have moved the storage; start is an offset
  // and stays valid.
  BYTE* out = buf.data() + start;
  for (int i = 0; i < length; ++i) {
    // Low byte first on each host: the letter A (0x0041) is stored as 41 00.
    out[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
}

// Reads 2 * units bytes without a check of its own, so callers compare the count with the bytes
// they have first.
CXString Utf16FromLittleEndian(const BYTE* p, int units) {
  CXString str;
  if (units <= 0) return str;
  WCHAR* out = str.GetBufferSetLength(units);
  for (int i = 0; i < units; ++i)
    out[i] = static_cast<WCHAR>(p[2 * i] | (static_cast<WCHAR>(p[2 * i + 1]) << 8));
  // The exact count is passed, so the length does not depend on where a zero unit stands in the
  // text.
  str.ReleaseBuffer(units);
  return str;
}

// The whole-buffer readers start a walk over all of the buffer.
struct Walk {
  // Borrowed from the buffer, which must stay alive and unchanged during the walk. For an empty
  // buffer it is null, and with remaining at 0 the readers throw before they use it.
  const BYTE* cursor;
  DWORD remaining;
  explicit Walk(const ByteBuffer& buf)
      : cursor(buf.empty() ? nullptr : buf.data()),
        remaining(buf.size() > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(buf.size())) {}
};

// A size for a "%lu" message, capped at the largest 32-bit count.
DWORD SizeForMessage(size_t n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(n); }

// The bytes as "%c" shows them, each taken as a character code; a zero byte
// formats to the empty text.
CXString CharactersForDump(const ByteBuffer& buf) {
  std::u16string text;
  text.reserve(buf.size());
  for (const BYTE b : buf)
    if (b != 0) text.push_back(static_cast<WCHAR>(b));
  return CXString(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

ByteBuffer::ByteBuffer() = default;
ByteBuffer::ByteBuffer(size_type count, BYTE fill) : std::vector<BYTE>(count, fill) {}
ByteBuffer::ByteBuffer(const_iterator first, const_iterator last) : std::vector<BYTE>(first, last) {}
ByteBuffer::ByteBuffer(const ByteBuffer& other) = default;
ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept = default;
// A null source with a length other than zero is reported by appendLpbyte and leaves the new
// buffer empty.
ByteBuffer::ByteBuffer(const BYTE* klpkbSrc, DWORD dwLength) { appendLpbyte(klpkbSrc, dwLength); }
// Stores the UTF-16 bytes without a terminator: "AB" becomes 41 00 42 00.
ByteBuffer::ByteBuffer(const CXString& str) { append(str); }
ByteBuffer::~ByteBuffer() = default;
ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) = default;
ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept = default;

// ---------------------------------------------------------------------------
// Factories

ByteBuffer ByteBuffer::createFromLongValue(LONG lValue) { return EncodeLittleEndian<uint32_t>(lValue); }
// Conversion to the unsigned type of the same width keeps the bits, so -2 is stored as FE FF FF FF
// and getAsIntValue returns -2 again.
ByteBuffer ByteBuffer::createFromIntValue(INT iValue) { return EncodeLittleEndian<uint32_t>(iValue); }
ByteBuffer ByteBuffer::createFromLong64Value(LONG64 llValue) { return EncodeLittleEndian<uint64_t>(llValue); }
ByteBuffer ByteBuffer::createFromShortValue(SHORT sValue) { return EncodeLittleEndian<uint16_t>(sValue); }
ByteBuffer ByteBuffer::createFromWordValue(WORD wValue) { return EncodeLittleEndian<uint16_t>(wValue); }
ByteBuffer ByteBuffer::createFromByteValue(BYTE bValue) { return EncodeLittleEndian<uint8_t>(bValue); }
// Stored as one byte, 1 or 0. The reader is wider and takes each value other than 0 as true.
ByteBuffer ByteBuffer::createFromBoolValue(bool fValue) {
  return EncodeLittleEndian<uint8_t>(fValue ? 1 : 0);
}
ByteBuffer ByteBuffer::createFromTime64Value(const LONG64& rtValue) {
  return EncodeLittleEndian<uint64_t>(rtValue);
}

// Invalid text is reported and gives an empty buffer, the same result as empty text. A caller who
// must tell them apart needs ConvertHexBinaryStringToByteBuffer and its return value.
ByteBuffer ByteBuffer::createFromHexBinaryString(const CXString& strHex) {
  ByteBuffer buf;
  ConvertHexBinaryStringToByteBuffer(strHex, buf, true);
  return buf;
}

// ---------------------------------------------------------------------------
// Access and modification

BYTE* ByteBuffer::getLpbyte() { return empty() ? nullptr : data(); }
// Null for an empty buffer, so callers can test the pointer; data() of an empty vector need not be
// null.
const BYTE* ByteBuffer::getLpbyte() const { return empty() ? nullptr : data(); }
// The length in bytes, not a number read from the content.
DWORD ByteBuffer::getDword() const { return static_cast<DWORD>(size()); }

// klpkbSrc must not point into this buffer, because clear() gives up those bytes before they are
// copied.
ByteBuffer& ByteBuffer::setWithLpbyte(const BYTE* klpkbSrc, DWORD dwLength) {
  clear();
  return appendLpbyte(klpkbSrc, dwLength);
}

ByteBuffer& ByteBuffer::appendLpbyte(const BYTE* klpkbSrc, DWORD dwLength) {
  // Tested before the pointer, so a null source with length 0 is accepted without a report.
  if (dwLength == 0) return *this;
  if (klpkbSrc == nullptr) {
    X_ASSERT((klpkbSrc != 0), u"ByteBuffer::appendLpbyte(): NULL byte buffer passed in!");
    return *this;
  }
  // The source must lie outside this buffer: insert does not allow a range of the vector itself.
  // The overload for a ByteBuffer handles that case.
  insert(end(), klpkbSrc, klpkbSrc + dwLength);
  return *this;
}

ByteBuffer& ByteBuffer::append(const ByteBuffer& other) {
  // Grow first, then copy: also right when a buffer is appended to itself.
  const size_t n = other.size();
  if (n == 0) return *this;
  // Appending a 3-byte buffer to itself: n = 3 and start = 3 are fixed first, the size becomes 6,
  // and bytes 0 to 2 are copied to 3 to 5.
  const size_t start = size();
  resize(start + n);
  std::memcpy(data() + start, other.data(), n);
  return *this;
}

ByteBuffer& ByteBuffer::append(const CXString& str) {
  AppendUtf16(*this, str.GetLpcwstr(), str.GetLength());
  return *this;
}

// Two zero bytes, one UTF-16 unit. getAsStringValue drops one such unit from the end again.
ByteBuffer& ByteBuffer::appendNullChar() {
  push_back(0);
  push_back(0);
  return *this;
}

ByteBuffer& ByteBuffer::appendNullByte() {
  push_back(0);
  return *this;
}

ByteBuffer& ByteBuffer::appendByte(BYTE b) {
  push_back(b);
  return *this;
}

ByteBuffer& ByteBuffer::appendLongValue(LONG lValue) {
  AppendLittleEndian<uint32_t>(*this, static_cast<uint32_t>(lValue));
  return *this;
}

// Converts in two passes, first for the size and then for the bytes. The active code page decides
// the result, so the same text can give other bytes on a system with another code page. The length
// is passed explicitly, so no terminator is appended.
ByteBuffer& ByteBuffer::appendAscii(const CXString& str) {
  const int length = str.GetLength();
  if (length == 0) return *this;
  int iNumCharsNeeded =
      WideCharToMultiByte(CP_ACP, 0, str.GetLpcwstr(), length, nullptr, 0, nullptr, nullptr);
  // The text is not empty here, so a size of 0 means that the conversion failed.
  if (0 == iNumCharsNeeded) {
    X_VERIFY((0 != iNumCharsNeeded),
             u"ByteBuffer::appendAscii(): WideCharToMultiByte() returned 0 when querying for the required "
             u"size of conversion buffer for '%s'!",
             str.GetLpcwstr());
    return *this;
  }
  // The conversion goes to a separate block, so a failure in the second pass leaves this buffer as
  // it was.
  std::vector<CHAR> block(static_cast<size_t>(iNumCharsNeeded), 0);
  iNumCharsNeeded = WideCharToMultiByte(CP_ACP, 0, str.GetLpcwstr(), length, block.data(), iNumCharsNeeded,
                                        nullptr, nullptr);
  if (0 == iNumCharsNeeded) {
    X_VERIFY((0 != iNumCharsNeeded),
             u"ByteBuffer::appendAscii(): WideCharToMultiByte() returned 0 when trying to convert '%s'!",
             str.GetLpcwstr());
    return *this;
  }
  insert(end(), block.begin(), block.end());
  return *this;
}

// The caller owns the returned block and must free it with delete[].
BYTE* ByteBuffer::copyAsLpbyte(DWORD& rdwLength) const {
  // For an empty buffer the length is 0 although a block of one zero byte is returned, so callers
  // get a pointer they can free in both cases.
  rdwLength = getDword();
  if (empty()) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Buffer empty. Setting single byte to NULL.");
    BYTE* block = new BYTE[1];
    block[0] = 0;
    return block;
  }
  BYTE* block = new BYTE[size()];
  std::memcpy(block, data(), size());
  return block;
}

CXString ByteBuffer::getAsStringValue() const {
  // Halving drops an odd last byte: 5 bytes are read as 2 units.
  int units = static_cast<int>(std::min<size_t>(size() / 2, 0x7FFFFFFF));
  if (units == 0) return CXString();
  const BYTE* p = data();
  // The bytes 41 00 00 00 00 00 are 3 units and become 2, the letter A and one zero unit that
  // stays in the text.
  if (p[2 * (units - 1)] == 0 && p[2 * (units - 1) + 1] == 0) --units;  // one terminator at most
  return Utf16FromLittleEndian(p, units);
}

// Converts from the active code page, the counterpart of appendAscii. The byte count is explicit,
// so a zero byte is converted like the others and does not end the text.
CXString ByteBuffer::getAsStringValueFromAnsiBuffer() const {
  if (empty() || size() > 0x7FFFFFFF) return CXString();
  const int bytes = static_cast<int>(size());
  const LPCSTR src = reinterpret_cast<LPCSTR>(data());
  const int units = MultiByteToWideChar(CP_ACP, 0, src, bytes, nullptr, 0);
  if (units <= 0) return CXString();
  CXString str;
  WCHAR* out = str.GetBufferSetLength(units);
  const int written = MultiByteToWideChar(CP_ACP, 0, src, bytes, out, units);
  if (written <= 0) {
    // Closes the buffer opened by GetBufferSetLength before the string is given up.
    str.ReleaseBuffer(0);
    return CXString();
  }
  str.ReleaseBuffer(written);
  return str;
}

CXString ByteBuffer::getAsHexBinaryString() const { return ConvertByteBufferToHexBinaryString(*this); }
CXString ByteBuffer::GetDumpDisplayString() const { return ConvertByteBufferToHexBinaryString(*this); }

void ByteBuffer::DumpAsHexBinary() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"%s", getAsHexBinaryString());
}

void ByteBuffer::dumpAsCharacters() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"%s", CharactersForDump(*this));
}

// ---------------------------------------------------------------------------
// Hex binary form

CXString ByteBuffer::ConvertByteBufferToHexBinaryString(const ByteBuffer& kbuf) {
  CXString str;
  if (kbuf.empty()) return str;
  const int length = static_cast<int>(2 * kbuf.size());
  WCHAR* out = str.GetBufferSetLength(length);
  // High half first, in upper case: 0x3F becomes the characters 3 and F. The masks keep both
  // values within 0 to 15, so neither conversion can fail.
  for (size_t i = 0; i < kbuf.size(); ++i) {
    ConvertValueToSingleHexChar(static_cast<BYTE>(kbuf[i] >> 4), out[2 * i], false, true);
    ConvertValueToSingleHexChar(static_cast<BYTE>(kbuf[i] & 0x0F), out[2 * i + 1], false, true);
  }
  str.ReleaseBuffer(length);
  return str;
}

bool ByteBuffer::ConvertValueToSingleHexChar(BYTE bValue, WCHAR& rwcOut, bool fLowerCase,
                                             bool fAssertIfInvalid) {
  if (bValue <= 9) {
    rwcOut = static_cast<WCHAR>(u'0' + bValue);
    return true;
  }
  if (bValue <= 15) {
    // The value 11 gives the letter one place after A, which is B.
    rwcOut = static_cast<WCHAR>((fLowerCase ? u'a' : u'A') + (bValue - 10));
    return true;
  }
  // The report depends on the flag, but the outcome does not: a value above 15 sets '0' and
  // returns false either way.
  X_ASSERT((!fAssertIfInvalid),
           u"The incoming value, 0x%x, cannot be converted to a single hex character. The '0' character "
           u"will be passed back and false will be returned.",
           static_cast<unsigned>(bValue));
  rwcOut = u'0';
  return false;
}

// Accepts both letter cases. On a bad character the output is 0, the same as for '0', so the
// return value has to be checked.
bool ByteBuffer::ConvertSingleHexCharToValue(WCHAR wc, BYTE& rbOut, bool fAssertIfInvalid) {
  if (wc >= u'0' && wc <= u'9') {
    rbOut = static_cast<BYTE>(wc - u'0');
    return true;
  }
  if (wc >= u'a' && wc <= u'f') {
    rbOut = static_cast<BYTE>(wc - u'a' + 10);
    return true;
  }
  if (wc >= u'A' && wc <= u'F') {
    rbOut = static_cast<BYTE>(wc - u'A' + 10);
    return true;
  }
  X_ASSERT((!fAssertIfInvalid),
           u"The incoming character, %c, is in an invalid format. Only expecting characters in the ranges "
           u"'0'-'9', 'a'-'f', and 'A'-'F'. Evaluating the overall number as zero and returning false.",
           wc);
  rbOut = 0;
  return false;
}

bool ByteBuffer::ConvertHexBinaryStringToByteBuffer(const CXString& kstrHex, ByteBuffer& rbufOut,
                                                    bool fAssertIfInvalid) {
  // Old content is gone whatever the outcome. Empty text is valid and gives an empty buffer with
  // true.
  rbufOut.clear();
  const int length = kstrHex.GetLength();
  if (length <= 0) return true;
  const LPCWSTR text = kstrHex.GetLpcwstr();
  // An odd count reads as if a "0" stood in front: ABC is 0A BC.
  const bool odd = (length % 2) != 0;
  const int total = length + (odd ? 1 : 0);
  // Shifts the text by one place when the count is odd. For ABC, total is 4: position 0 is the
  // added 0 and positions 1 to 3 are A, B and C, so the pairs are 0A and BC.
  auto charAt = [&](int i) -> WCHAR { return odd ? (i == 0 ? u'0' : text[i - 1]) : text[i]; };
  rbufOut.reserve(static_cast<size_t>(total / 2));
  for (int i = 0; i < total; i += 2) {
    const WCHAR first = charAt(i);
    const WCHAR second = charAt(i + 1);
    BYTE hi = 0;
    BYTE lo = 0;
    // Reporting is switched off for the single characters, so a bad pair causes one report below
    // that shows both of them.
    if (!ConvertSingleHexCharToValue(first, hi, false) || !ConvertSingleHexCharToValue(second, lo, false)) {
      // Drops the pairs already converted, so a failed call leaves no partial result.
      rbufOut.clear();
      X_ASSERT((!fAssertIfInvalid),
               u"Conversion problem(s) with this pair of characters in the input string, %c & %c. One or "
               u"both of these is not a hex character. Clearing the caller's buffer and returning false.",
               first, second);
      return false;
    }
    rbufOut.push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Walking readers

// The throw stands in each reader so that the report names the reader and its line.
#define BB_NEED(needed)                                                         \
  do {                                                                          \
    if (rdwRemaining < static_cast<DWORD>(needed)) [[unlikely]] {               \
      X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormat, \
              static_cast<LONG>(rdwRemaining), static_cast<LONG>(needed));      \
    }                                                                           \
  } while (0)

namespace {
// The arguments are the bytes left and then the bytes needed, both cast to LONG to match %ld.
const WCHAR kNotEnoughBytesFormat[] =
    u"Cannot convert to the desired data type because the size of the source buffer is too small (%ld "
    u"bytes)! It needs to be at least %ld bytes.";
const WCHAR kNotEnoughBytesFormatTime64[] =
    u"Cannot convert to the desired data type because the size of the source buffer is too small (%ld "
    u"bytes)! It needs to be at least %ld bytes. We persist data in this format, so this could be trouble. "
    u"Talk to Selvo if you see this message.";
}  // namespace

// The check comes before the read and both moves, so a throw leaves cursor and count as they were.
// The other readers of a single number keep the same order.
BYTE ByteBuffer::WalkBufferToGetByte(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(1);
  const BYTE v = rpCursor[0];
  rpCursor += 1;
  rdwRemaining -= 1;
  return v;
}

bool ByteBuffer::WalkBufferToGetBool(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  return WalkBufferToGetByte(rpCursor, rdwRemaining) != 0;
}

// The sign comes from the type: the bytes FF FF are -1 here and 65535 in WalkBufferToGetWord.
SHORT ByteBuffer::WalkBufferToGetShort(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(2);
  const SHORT v = ReadLittleEndian<SHORT>(rpCursor);
  rpCursor += 2;
  rdwRemaining -= 2;
  return v;
}

WORD ByteBuffer::WalkBufferToGetWord(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(2);
  const WORD v = ReadLittleEndian<WORD>(rpCursor);
  rpCursor += 2;
  rdwRemaining -= 2;
  return v;
}

// ReadLittleEndian takes sizeof(LONG) bytes while the check and the steps say 4, so LONG must be
// 32 bits wide on each platform.
LONG ByteBuffer::WalkBufferToGetLong(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(4);
  const LONG v = ReadLittleEndian<LONG>(rpCursor);
  rpCursor += 4;
  rdwRemaining -= 4;
  return v;
}

INT ByteBuffer::WalkBufferToGetInt(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(4);
  const INT v = ReadLittleEndian<INT>(rpCursor);
  rpCursor += 4;
  rdwRemaining -= 4;
  return v;
}

LONG64 ByteBuffer::WalkBufferToGetLong64(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  BB_NEED(8);
  const LONG64 v = ReadLittleEndian<LONG64>(rpCursor);
  rpCursor += 8;
  rdwRemaining -= 8;
  return v;
}

// Same 8 bytes as WalkBufferToGetLong64, but with a message of its own when the buffer is too
// short.
LONG64 ByteBuffer::WalkBufferToGetTime64(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  if (rdwRemaining < 8) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormatTime64,
            static_cast<LONG>(rdwRemaining), static_cast<LONG>(8));
  }
  const LONG64 v = ReadLittleEndian<LONG64>(rpCursor);
  rpCursor += 8;
  rdwRemaining -= 8;
  return v;
}

// The count is in characters, not bytes: 02 00 41 00 42 00 reads as "AB" and moves the cursor by
// 6. When the text is cut short the throw comes after the count was taken, so the cursor then
// stands 2 bytes further on and a caller who wants to retry must restore it.
CXString ByteBuffer::WalkBufferToGetCountedString(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const SHORT count = WalkBufferToGetShort(rpCursor, rdwRemaining);
  // A negative count never fits, however large the buffer.
  const DWORD needed = 2u * static_cast<DWORD>(static_cast<LONG>(count));
  if (count < 0 || rdwRemaining < needed) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormat, static_cast<LONG>(rdwRemaining),
            static_cast<LONG>(needed));
  }
  // count is known to be at least 0 and its bytes to be present, which Utf16FromLittleEndian
  // relies on.
  CXString str = Utf16FromLittleEndian(rpCursor, count);
  rpCursor += needed;
  rdwRemaining -= needed;
  return str;
}

void ByteBuffer::WalkBufferToGetCountedBytes(const BYTE*& rpCursor, DWORD& rdwRemaining,
                                             ByteBuffer& rbufOut) {
  const LONG count = WalkBufferToGetLong(rpCursor, rdwRemaining);
  const DWORD needed = static_cast<DWORD>(count);
  // The count is read as signed, so a stored value from 0x80000000 up is refused even if that many
  // bytes were left.
  if (count < 0 || rdwRemaining < needed) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormat, static_cast<LONG>(rdwRemaining),
            static_cast<LONG>(needed));
  }
  // Reached after the check, so a throw leaves the caller's buffer untouched. rbufOut must not be
  // the buffer being walked, because clearing it would take away the bytes under the cursor.
  rbufOut.clear();
  if (needed != 0) rbufOut.insert(rbufOut.end(), rpCursor, rpCursor + needed);
  rpCursor += needed;
  rdwRemaining -= needed;
}

// Returns a pointer into the walked data instead of a copy. It is valid as long as that data is
// neither changed nor freed, and the caller does not own it.
const BYTE* ByteBuffer::WalkBufferToGetCountedBytesInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining,
                                                           DWORD& rdwCount) {
  const LONG count = WalkBufferToGetLong(rpCursor, rdwRemaining);
  const DWORD needed = static_cast<DWORD>(count);
  if (count < 0 || rdwRemaining < needed) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormat, static_cast<LONG>(rdwRemaining),
            static_cast<LONG>(needed));
  }
  // With a count of 0 this is the start of whatever comes next, or the end of the data, so
  // rdwCount must be looked at before the pointer is read.
  const BYTE* kpbBytes = rpCursor;
  rpCursor += needed;
  rdwRemaining -= needed;
  rdwCount = needed;
  return kpbBytes;
}

// ---------------------------------------------------------------------------
// Whole-buffer readers

BYTE ByteBuffer::getAsByteValue() const {
  // The walk moves a local cursor, so the buffer does not change and repeated calls give the same
  // value. An empty buffer throws.
  Walk w(*this);
  return WalkBufferToGetByte(w.cursor, w.remaining);
}
bool ByteBuffer::getAsBoolValue() const {
  Walk w(*this);
  return WalkBufferToGetBool(w.cursor, w.remaining);
}
SHORT ByteBuffer::getAsShortValue() const {
  Walk w(*this);
  return WalkBufferToGetShort(w.cursor, w.remaining);
}
WORD ByteBuffer::getAsWordValue() const {
  Walk w(*this);
  return WalkBufferToGetWord(w.cursor, w.remaining);
}
LONG ByteBuffer::getAsLongValue() const {
  // Needs at least 4 bytes and reads the first 4; a longer buffer is accepted.
  Walk w(*this);
  return WalkBufferToGetLong(w.cursor, w.remaining);
}
INT ByteBuffer::getAsIntValue() const {
  Walk w(*this);
  return WalkBufferToGetInt(w.cursor, w.remaining);
}
LONG64 ByteBuffer::getAsLong64Value() const {
  Walk w(*this);
  return WalkBufferToGetLong64(w.cursor, w.remaining);
}
LONG64 ByteBuffer::getAsTime64Value() const {
  Walk w(*this);
  return WalkBufferToGetTime64(w.cursor, w.remaining);
}
CXString ByteBuffer::getAsStringValueFromCountedStringFormat() const {
  // Bytes after the counted text are ignored, so a buffer with several strings gives the first
  // one.
  Walk w(*this);
  return WalkBufferToGetCountedString(w.cursor, w.remaining);
}

// ---------------------------------------------------------------------------
// Counted formats

ByteBuffer ByteBuffer::createCountedStringFormatFromString(const CXString& kstr) {
  const int length = kstr.GetLength();
  // The reader takes the count as a signed 16-bit number and refuses negative ones, so a count
  // above 32767 could not be read back.
  if (length > kMaxCountedStringLength) {
    // Keeping the low 16 bits would write a count that reads back as another string.
    X_THROW(ExceptionInvalidArgument,
            u"The string holds %ld characters, but a counted string holds at most %ld.",
            static_cast<LONG>(length), static_cast<LONG>(kMaxCountedStringLength));
  }
  ByteBuffer buf;
  // Two bytes for the count and two for each character, so the appends below do not have to grow
  // the buffer.
  buf.reserve(2 + 2 * static_cast<size_t>(length));
  AppendLittleEndian<uint16_t>(buf, static_cast<uint16_t>(length));
  AppendUtf16(buf, kstr.GetLpcwstr(), length);
  return buf;
}

ByteBuffer ByteBuffer::createCountedBytesFormat(const ByteBuffer& kbufSrc) {
  // WalkBufferToGetCountedBytes reads the count as a signed 32-bit number, which sets this limit.
  if (kbufSrc.size() > 0x7FFFFFFFu) {
    X_THROW(ExceptionInvalidArgument, u"The buffer holds %lu bytes, but counted bytes hold at most %ld.",
            SizeForMessage(kbufSrc.size()), static_cast<LONG>(0x7FFFFFFF));
  }
  ByteBuffer buf;
  buf.reserve(4 + kbufSrc.size());
  // The count is in bytes: the source AA BB CC becomes 03 00 00 00 AA BB CC.
  AppendLittleEndian<uint32_t>(buf, static_cast<uint32_t>(kbufSrc.size()));
  buf.insert(buf.end(), kbufSrc.begin(), kbufSrc.end());
  return buf;
}

// ---------------------------------------------------------------------------
// Persisted form

bool ByteBuffer::persistToByteStream(BYTE*& rpCursor) const {
  // Both conditions are tested before the first write, so on false the stream and the cursor are
  // unchanged. The room behind the cursor cannot be tested here: the caller must provide size() +
  // 2 writable bytes.
  if (size() > kMaxPersistedSize || rpCursor == nullptr) {
    X_ASSERT(((size() <= kMaxPersistedSize) && (rpCursor != nullptr)),
             u"ByteBuffer::persistToByteStream(): cannot persist %lu bytes with a 16-bit count (at most "
             u"%ld), or no stream was given. Nothing was written.",
             SizeForMessage(size()), static_cast<LONG>(kMaxPersistedSize));
    return false;
  }
  const WORD count = static_cast<WORD>(size());
  rpCursor[0] = static_cast<BYTE>(count & 0xFF);
  rpCursor[1] = static_cast<BYTE>(count >> 8);
  // An empty buffer writes just its count of zero; its data pointer may be null and is not handed
  // to memcpy.
  if (count != 0) std::memcpy(rpCursor + 2, data(), count);
  // Moves past count and bytes, so the next object can be written straight after: 3 bytes move the
  // cursor by 5.
  rpCursor += 2 + count;
  return true;
}

bool ByteBuffer::persistToByteStream(ByteBuffer& rbufOut) const {
  if (size() > kMaxPersistedSize) {
    X_ASSERT((size() <= kMaxPersistedSize),
             u"ByteBuffer::persistToByteStream(): cannot persist %lu bytes with a 16-bit count (at most "
             u"%ld). Nothing was written.",
             SizeForMessage(size()), static_cast<LONG>(kMaxPersistedSize));
    return false;
  }
  // Grow first, then copy: also right when a buffer is persisted into itself.
  const size_t n = size();
  // Persisting AA BB into itself: n = 2 and start = 2, the size becomes 6, and the result is AA BB
  // 02 00 AA BB.
  const size_t start = rbufOut.size();
  rbufOut.resize(start + 2 + n);
  // Taken after the resize, since growing may move the storage. In the self case data() below
  // refers to the new storage as well.
  BYTE* out = rbufOut.data() + start;
  out[0] = static_cast<BYTE>(n & 0xFF);
  out[1] = static_cast<BYTE>(n >> 8);
  if (n != 0) std::memcpy(out + 2, data(), n);
  return true;
}

// There is no count of remaining bytes here, so the caller must know that the stream holds the
// whole record. Where the length is in doubt, the overload with rdwRemaining checks it.
ByteBuffer& ByteBuffer::initializeFromByteStream(const BYTE*& rpCursor) {
  // Done before the pointer test, so a null stream leaves an empty buffer and not the old content.
  // The stream must not lie inside this buffer.
  clear();
  if (rpCursor == nullptr) {
    X_ASSERT((rpCursor != nullptr), u"ByteBuffer::initializeFromByteStream(): NULL stream passed in!");
    return *this;
  }
  const WORD count = ReadLittleEndian<WORD>(rpCursor);
  rpCursor += 2;
  if (count != 0) insert(end(), rpCursor, rpCursor + count);
  // Leaves the cursor at the next record, also when the count was 0.
  rpCursor += count;
  return *this;
}

ByteBuffer& ByteBuffer::initializeFromByteStream(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const WORD count = WalkBufferToGetWord(rpCursor, rdwRemaining);
  // The count itself has already been taken, so when this throws the cursor stands behind it and
  // rdwRemaining is 2 lower.
  if (rdwRemaining < count) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType, kNotEnoughBytesFormat, static_cast<LONG>(rdwRemaining),
            static_cast<LONG>(static_cast<DWORD>(count)));
  }
  // Cleared after both checks, unlike in the overload above, so a record that is cut short leaves
  // the old content in place.
  clear();
  if (count != 0) insert(end(), rpCursor, rpCursor + count);
  rpCursor += count;
  rdwRemaining -= count;
  return *this;
}
