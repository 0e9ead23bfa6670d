#pragma once
// The growable byte sequence of the whole system, with the little-endian field
// encodings every binary format is built from.
//
// A walk over serialised fields is a cursor and a remaining count owned by the
// caller; every walking reader checks the count first and throws
// ExceptionNotEnoughBytesForDesiredDataType when too few bytes remain, leaving
// both untouched (a counted field's count, once read, stays consumed).
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API ByteBuffer : public std::vector<BYTE> {
 public:
  // Largest counted string (UTF-16 units) and persisted buffer (bytes) the
  // writers accept; longer ones are refused rather than cut to the low bits.
  static constexpr int kMaxCountedStringLength = 0x7FFF;
  static constexpr DWORD kMaxPersistedSize = 0xFFFF;

  ByteBuffer();
  ByteBuffer(size_type count, BYTE fill);
  ByteBuffer(const_iterator first, const_iterator last);
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer(const BYTE* klpkbSrc, DWORD dwLength);
  explicit ByteBuffer(const CXString& str);
  ~ByteBuffer();

  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;

  // Factories: one encoded value each.
  static ByteBuffer createFromLongValue(LONG lValue);
  static ByteBuffer createFromIntValue(INT iValue);
  static ByteBuffer createFromLong64Value(LONG64 llValue);
  static ByteBuffer createFromShortValue(SHORT sValue);
  static ByteBuffer createFromWordValue(WORD wValue);
  static ByteBuffer createFromByteValue(BYTE bValue);
  static ByteBuffer createFromBoolValue(bool fValue);
  static ByteBuffer createFromTime64Value(const LONG64& rtValue);
  static ByteBuffer createFromHexBinaryString(const CXString& strHex);

  // Access and modification. Every append returns the buffer so calls chain.
  BYTE* getLpbyte();              // null when empty
  const BYTE* getLpbyte() const;  // null when empty
  DWORD getDword() const;         // byte count
  ByteBuffer& setWithLpbyte(const BYTE* klpkbSrc, DWORD dwLength);
  ByteBuffer& appendLpbyte(const BYTE* klpkbSrc, DWORD dwLength);
  ByteBuffer& append(const ByteBuffer& other);
  ByteBuffer& append(const CXString& str);  // UTF-16LE, no terminator
  ByteBuffer& appendNullChar();             // 00 00
  ByteBuffer& appendNullByte();             // 00
  ByteBuffer& appendByte(BYTE b);
  ByteBuffer& appendLongValue(LONG lValue);  // 4 bytes, little-endian
  // Runs the writer on this buffer; when it throws, the buffer is cut back
  // to what it held and the exception goes on.
  template <class Writer>
  void appendAllOrNothing(Writer&& rWrite) {
    const size_type uiOldSize = size();
    try {
      rWrite(*this);
    } catch (...) {
      resize(uiOldSize);
      throw;
    }
  }
  ByteBuffer& appendAscii(const CXString& str);  // ANSI code page, no terminator
  // new[] copy (one zero byte when empty); release with delete[].
  BYTE* copyAsLpbyte(DWORD& rdwLength) const;
  CXString getAsStringValue() const;
  CXString getAsStringValueFromAnsiBuffer() const;
  CXString getAsHexBinaryString() const;
  CXString GetDumpDisplayString() const;
  void DumpAsHexBinary() const;
  void dumpAsCharacters() const;

  // Hex-binary text: two upper-case digits per byte, no separators.
  static CXString ConvertByteBufferToHexBinaryString(const ByteBuffer& kbuf);
  static bool ConvertHexBinaryStringToByteBuffer(const CXString& kstrHex, ByteBuffer& rbufOut,
                                                 bool fAssertIfInvalid);
  static bool ConvertValueToSingleHexChar(BYTE bValue, WCHAR& rwcOut, bool fLowerCase, bool fAssertIfInvalid);
  static bool ConvertSingleHexCharToValue(WCHAR wc, BYTE& rbOut, bool fAssertIfInvalid);

  // Walking readers.
  static BYTE WalkBufferToGetByte(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static bool WalkBufferToGetBool(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static SHORT WalkBufferToGetShort(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static WORD WalkBufferToGetWord(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static LONG WalkBufferToGetLong(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static INT WalkBufferToGetInt(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static LONG64 WalkBufferToGetLong64(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static LONG64 WalkBufferToGetTime64(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static CXString WalkBufferToGetCountedString(const BYTE*& rpCursor, DWORD& rdwRemaining);
  static void WalkBufferToGetCountedBytes(const BYTE*& rpCursor, DWORD& rdwRemaining, ByteBuffer& rbufOut);
  // The same field without a copy: where its bytes start in the walked
  // buffer, with their number in rdwCount.
  static const BYTE* WalkBufferToGetCountedBytesInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining,
                                                        DWORD& rdwCount);

  // Whole-buffer readers: the matching walking reader over all of the buffer;
  // bytes after the field are ignored.
  BYTE getAsByteValue() const;
  bool getAsBoolValue() const;
  SHORT getAsShortValue() const;
  WORD getAsWordValue() const;
  LONG getAsLongValue() const;
  INT getAsIntValue() const;
  LONG64 getAsLong64Value() const;
  LONG64 getAsTime64Value() const;
  CXString getAsStringValueFromCountedStringFormat() const;

  // Counted formats. Both throw ExceptionInvalidArgument when the source does
  // not fit its count (over 32767 UTF-16 units / over 0x7FFFFFFF bytes).
  static ByteBuffer createCountedStringFormatFromString(const CXString& kstr);
  static ByteBuffer createCountedBytesFormat(const ByteBuffer& kbufSrc);

  // Persisted form: 16-bit byte count, then the bytes. The writers return
  // false and write nothing when the buffer holds more than 65535 bytes.
  // The cursor writer needs room for 2 + size bytes.
  bool persistToByteStream(BYTE*& rpCursor) const;
  bool persistToByteStream(ByteBuffer& rbufOut) const;
  // Unbounded form: the caller guarantees the stream holds the whole field.
  ByteBuffer& initializeFromByteStream(const BYTE*& rpCursor);
  // Bounded form for outside input: a walking reader like the others.
  ByteBuffer& initializeFromByteStream(const BYTE*& rpCursor, DWORD& rdwRemaining);
};
