#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"

namespace {

ByteBuffer BufferBytes(std::initializer_list<int> values) {
  ByteBuffer buf;
  for (int v : values) buf.push_back(static_cast<BYTE>(v));
  return buf;
}

std::u16string Text(const CXString& s) {
  return std::u16string(s.GetLpcwstr(), static_cast<size_t>(s.GetLength()));
}

// Whether a debug line written since the last clear holds `text`; true when
// debug messages are off, since nothing can be seen then.
bool Reported(const std::u16string& text) {
  DebugMessageManager& mgr = GetDebugMessageManager();
  if (!mgr.IsInitialized() || !mgr.IsEnabled() || !mgr.AreMessagesEnabledByConfiguration()) return true;
  for (const auto& line : mgr.GetRecordedLines())
    if (Text(line.csLine).find(text) != std::u16string::npos) return true;
  return false;
}

std::string Hex(const ByteBuffer& buf) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < buf.size(); ++i) {
    if (i) out += ' ';
    out += kDigits[buf[i] >> 4];
    out += kDigits[buf[i] & 15];
  }
  return out;
}

// ---------------------------------------------------------------------------
// Every field encoding: the writer's bytes, then a walk that reads the value
// back and consumes exactly those bytes.

struct FieldCase {
  const char* name;
  std::function<ByteBuffer()> write;
  std::string bytes;
  // Reads the field from the walk and checks the value.
  std::function<void(const BYTE*&, DWORD&)> readAndCheck;
};

ByteBuffer PersistedForm(const ByteBuffer& src) {
  ByteBuffer out;
  EXPECT_TRUE(src.persistToByteStream(out));
  return out;
}

std::vector<FieldCase> FieldCases() {
  return {
      {"byte", [] { return ByteBuffer::createFromByteValue(0xAB); }, "AB",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetByte(p, n), 0xAB); }},
      {"bool true", [] { return ByteBuffer::createFromBoolValue(true); }, "01",
       [](const BYTE*& p, DWORD& n) { EXPECT_TRUE(ByteBuffer::WalkBufferToGetBool(p, n)); }},
      {"bool false", [] { return ByteBuffer::createFromBoolValue(false); }, "00",
       [](const BYTE*& p, DWORD& n) { EXPECT_FALSE(ByteBuffer::WalkBufferToGetBool(p, n)); }},
      {"short", [] { return ByteBuffer::createFromShortValue(-2); }, "FE FF",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetShort(p, n), -2); }},
      {"word", [] { return ByteBuffer::createFromWordValue(0x1234); }, "34 12",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetWord(p, n), 0x1234); }},
      {"long", [] { return ByteBuffer::createFromLongValue(0x01020304); }, "04 03 02 01",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetLong(p, n), 0x01020304); }},
      {"negative long", [] { return ByteBuffer::createFromLongValue(-2); }, "FE FF FF FF",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetLong(p, n), -2); }},
      {"int", [] { return ByteBuffer::createFromIntValue(INT32_MIN); }, "00 00 00 80",
       [](const BYTE*& p, DWORD& n) { EXPECT_EQ(ByteBuffer::WalkBufferToGetInt(p, n), INT32_MIN); }},
      {"long64", [] { return ByteBuffer::createFromLong64Value(0x0123456789ABCDEFLL); },
       "EF CD AB 89 67 45 23 01",
       [](const BYTE*& p, DWORD& n) {
         EXPECT_EQ(ByteBuffer::WalkBufferToGetLong64(p, n), 0x0123456789ABCDEFLL);
       }},
      {"time64",
       [] {
         const LONG64 t = -0x0102030405060708LL;
         return ByteBuffer::createFromTime64Value(t);
       },
       "F8 F8 F9 FA FB FC FD FE",
       [](const BYTE*& p, DWORD& n) {
         EXPECT_EQ(ByteBuffer::WalkBufferToGetTime64(p, n), -0x0102030405060708LL);
       }},
      {"counted string", [] { return ByteBuffer::createCountedStringFormatFromString(CXString(u"Hi")); },
       "02 00 48 00 69 00",
       [](const BYTE*& p, DWORD& n) {
         EXPECT_EQ(Text(ByteBuffer::WalkBufferToGetCountedString(p, n)), u"Hi");
       }},
      {"empty counted string", [] { return ByteBuffer::createCountedStringFormatFromString(CXString()); },
       "00 00",
       [](const BYTE*& p, DWORD& n) {
         EXPECT_EQ(ByteBuffer::WalkBufferToGetCountedString(p, n).GetLength(), 0);
       }},
      {"counted string, unit above 0xFF",
       [] { return ByteBuffer::createCountedStringFormatFromString(CXString(u"\u20AC")); }, "01 00 AC 20",
       [](const BYTE*& p, DWORD& n) {
         EXPECT_EQ(Text(ByteBuffer::WalkBufferToGetCountedString(p, n)), u"\u20AC");
       }},
      {"counted bytes",
       [] {
         return ByteBuffer::createCountedBytesFormat(BufferBytes({0xDE, 0xAD}));
       },
       "02 00 00 00 DE AD",
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out = BufferBytes({1, 2, 3});
         ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
         EXPECT_EQ(Hex(out), "DE AD");
       }},
      {"empty counted bytes", [] { return ByteBuffer::createCountedBytesFormat(ByteBuffer()); },
       "00 00 00 00",
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out = BufferBytes({1});
         ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
         EXPECT_TRUE(out.empty());
       }},
      {"persisted buffer",
       [] {
         return PersistedForm(BufferBytes({0xDE, 0xAD}));
       },
       "02 00 DE AD",
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out;
         out.initializeFromByteStream(p, n);
         EXPECT_EQ(Hex(out), "DE AD");
       }},
      {"empty persisted buffer", [] { return PersistedForm(ByteBuffer()); }, "00 00",
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out = BufferBytes({7});
         out.initializeFromByteStream(p, n);
         EXPECT_TRUE(out.empty());
       }},
  };
}

TEST(ByteBufferFields, EachEncodingIsLittleEndianAndReadsBack) {
  for (const FieldCase& c : FieldCases()) {
    SCOPED_TRACE(c.name);
    const ByteBuffer written = c.write();
    EXPECT_EQ(Hex(written), c.bytes);

    // Followed by a marker byte, the reader must stop exactly at the marker.
    ByteBuffer stream = written;
    stream.push_back(0x5A);
    const BYTE* p = stream.data();
    DWORD n = stream.getDword();
    c.readAndCheck(p, n);
    EXPECT_EQ(p, stream.data() + written.size());
    EXPECT_EQ(n, 1u);
  }
}

TEST(ByteBufferFields, FieldsFollowOneAnotherWithoutPadding) {
  ByteBuffer stream;
  stream.append(ByteBuffer::createFromByteValue(0x11))
      .append(ByteBuffer::createFromLongValue(0x22334455))
      .append(ByteBuffer::createFromBoolValue(true))
      .append(ByteBuffer::createFromLong64Value(-1))
      .append(ByteBuffer::createFromWordValue(0xBEEF))
      .append(ByteBuffer::createCountedStringFormatFromString(CXString(u"Hi")))
      .append(ByteBuffer::createFromShortValue(7));
  EXPECT_EQ(Hex(stream), "11 55 44 33 22 01 FF FF FF FF FF FF FF FF EF BE 02 00 48 00 69 00 07 00");

  const BYTE* p = stream.data();
  DWORD n = stream.getDword();
  EXPECT_EQ(ByteBuffer::WalkBufferToGetByte(p, n), 0x11);
  EXPECT_EQ(ByteBuffer::WalkBufferToGetLong(p, n), 0x22334455);
  EXPECT_TRUE(ByteBuffer::WalkBufferToGetBool(p, n));
  EXPECT_EQ(ByteBuffer::WalkBufferToGetLong64(p, n), -1);
  EXPECT_EQ(ByteBuffer::WalkBufferToGetWord(p, n), 0xBEEF);
  EXPECT_EQ(Text(ByteBuffer::WalkBufferToGetCountedString(p, n)), u"Hi");
  EXPECT_EQ(ByteBuffer::WalkBufferToGetShort(p, n), 7);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(p, stream.data() + stream.size());
}

TEST(ByteBufferFields, WholeBufferReadersIgnoreTrailingBytes) {
  const ByteBuffer feff00 = BufferBytes({0xFE, 0xFF, 0x00});
  EXPECT_EQ(feff00.getAsWordValue(), 65534);
  EXPECT_EQ(feff00.getAsShortValue(), -2);
  EXPECT_EQ(feff00.getAsByteValue(), 0xFE);
  EXPECT_TRUE(BufferBytes({0x02}).getAsBoolValue());
  EXPECT_EQ(BufferBytes({1, 0, 0, 0, 9}).getAsLongValue(), 1);
  EXPECT_EQ(BufferBytes({1, 0, 0, 0, 9}).getAsIntValue(), 1);
  EXPECT_EQ(ByteBuffer::createFromLong64Value(-5).getAsLong64Value(), -5);
  EXPECT_EQ(ByteBuffer::createFromTime64Value(1234567890123LL).getAsTime64Value(), 1234567890123LL);
  EXPECT_EQ(Text(BufferBytes({2, 0, 'H', 0, 'i', 0, 'x'}).getAsStringValueFromCountedStringFormat()), u"Hi");
}

TEST(ByteBufferFields, LongThenByteWalkEndsAtTheEnd) {
  const ByteBuffer buf = BufferBytes({0x01, 0x00, 0x00, 0x00, 0xFF});
  const BYTE* p = buf.data();
  DWORD n = buf.getDword();
  EXPECT_EQ(ByteBuffer::WalkBufferToGetLong(p, n), 1);
  EXPECT_EQ(ByteBuffer::WalkBufferToGetByte(p, n), 255);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(p, buf.data() + buf.size());
}

// ---------------------------------------------------------------------------
// Short input: every reader fails with the exception and reads nothing past
// the end. The input lives in its own heap block of exactly the offered size,
// so a sanitizer build catches any overread.

struct ScalarReader {
  const char* name;
  DWORD size;
  std::function<void(const BYTE*&, DWORD&)> read;
};

std::vector<ScalarReader> ScalarReaders() {
  return {
      {"byte", 1, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetByte(p, n); }},
      {"bool", 1, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetBool(p, n); }},
      {"short", 2, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetShort(p, n); }},
      {"word", 2, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetWord(p, n); }},
      {"long", 4, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetLong(p, n); }},
      {"int", 4, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetInt(p, n); }},
      {"long64", 8, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetLong64(p, n); }},
      {"time64", 8, [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetTime64(p, n); }},
      {"counted string count", 2,
       [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetCountedString(p, n); }},
      {"counted bytes count", 4,
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out;
         ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
       }},
      {"persisted count", 2,
       [](const BYTE*& p, DWORD& n) {
         ByteBuffer out;
         out.initializeFromByteStream(p, n);
       }},
  };
}

TEST(ByteBufferWalk, ScalarReadersFailCleanlyOnShortInput) {
  for (const ScalarReader& r : ScalarReaders()) {
    for (DWORD have = 0; have < r.size; ++have) {
      SCOPED_TRACE(std::string(r.name) + " with " + std::to_string(have) + " bytes");
      std::vector<BYTE> block(have, 0x00);
      const BYTE* start = have ? block.data() : nullptr;
      const BYTE* p = start;
      DWORD n = have;
      EXPECT_THROW(r.read(p, n), ExceptionNotEnoughBytesForDesiredDataType);
      EXPECT_EQ(p, start);
      EXPECT_EQ(n, have);
    }
  }
}

TEST(ByteBufferWalk, WholeBufferReadersThrowOnEmptyBuffer) {
  const ByteBuffer empty;
  EXPECT_THROW(empty.getAsByteValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsBoolValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsShortValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsWordValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsLongValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsIntValue(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsLong64Value(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsTime64Value(), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(empty.getAsStringValueFromCountedStringFormat(), ExceptionNotEnoughBytesForDesiredDataType);
  // One byte short of a long.
  EXPECT_THROW(BufferBytes({1, 2, 3}).getAsLongValue(), ExceptionNotEnoughBytesForDesiredDataType);
}

// A counted field whose body is short fails after its count was consumed.
struct CountedCase {
  const char* name;
  std::vector<BYTE> input;
  DWORD consumedBeforeFailure;
  std::function<void(const BYTE*&, DWORD&)> read;
};

TEST(ByteBufferWalk, CountedReadersFailOnShortOrNegativeBody) {
  auto str = [](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetCountedString(p, n); };
  auto bytes = [](const BYTE*& p, DWORD& n) {
    ByteBuffer out = BufferBytes({9});
    ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
    EXPECT_EQ(Hex(out), "09");  // untouched
  };
  auto persisted = [](const BYTE*& p, DWORD& n) {
    ByteBuffer out = BufferBytes({9});
    try {
      out.initializeFromByteStream(p, n);
    } catch (...) {
      EXPECT_EQ(Hex(out), "09");  // untouched
      throw;
    }
  };
  const std::vector<CountedCase> cases = {
      {"string 3 units in 4 bytes", {0x03, 0x00, 0x41, 0x00, 0x42, 0x00}, 2, str},
      {"string odd body", {0x02, 0x00, 0x41, 0x00, 0x42}, 2, str},
      {"string count -1", {0xFF, 0xFF, 0x41, 0x00}, 2, str},
      {"string count -32768", {0x00, 0x80}, 2, str},
      {"bytes count -1", {0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 4, bytes},
      {"bytes count 0x80000000", {0x00, 0x00, 0x00, 0x80, 0x00}, 4, bytes},
      {"bytes 3 in 2", {0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB}, 4, bytes},
      {"persisted 3 in 2", {0x03, 0x00, 0xAA, 0xBB}, 2, persisted},
      {"persisted 0xFFFF in 1", {0xFF, 0xFF, 0xAA}, 2, persisted},
  };
  for (const CountedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> block = c.input;
    const BYTE* p = block.data();
    DWORD n = static_cast<DWORD>(block.size());
    EXPECT_THROW(c.read(p, n), ExceptionNotEnoughBytesForDesiredDataType);
    EXPECT_EQ(p, block.data() + c.consumedBeforeFailure);
    EXPECT_EQ(n, block.size() - c.consumedBeforeFailure);
  }
}

// The exception a walk raises, with its message, method and file.
struct Raised {
  std::u16string message;
  std::u16string method;
  std::u16string file;
};

Raised RaisedBy(const std::function<void(const BYTE*&, DWORD&)>& read, std::vector<BYTE> input,
                DWORD remaining) {
  const BYTE* p = input.data();
  try {
    read(p, remaining);
  } catch (const ExceptionNotEnoughBytesForDesiredDataType& e) {
    return {Text(e.GetExceptionMesage()), Text(e.GetExceptionLocationFunctionName()),
            Text(e.GetExceptionLocationFileName())};
  }
  ADD_FAILURE() << "no exception";
  return {};
}

TEST(ByteBufferWalk, FailureReportsRemainingAndNeededBytes) {
  const std::u16string kStandard =
      u"Cannot convert to the desired data type because the size of the source buffer is too small (";
  Raised r = RaisedBy([](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetLong(p, n); }, {1, 2, 3}, 3);
  EXPECT_EQ(r.message, kStandard + u"3 bytes)! It needs to be at least 4 bytes.");
  EXPECT_EQ(r.method, u"ByteBuffer::WalkBufferToGetLong");
  EXPECT_EQ(r.file, u"utilities/utilitiesdll/ByteBuffer");

  // The bool reader reports the byte reader it uses.
  r = RaisedBy([](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetBool(p, n); }, {1}, 0);
  EXPECT_EQ(r.message, kStandard + u"0 bytes)! It needs to be at least 1 bytes.");
  EXPECT_EQ(r.method, u"ByteBuffer::WalkBufferToGetByte");

  // A counted string reports its body: 6 needed, 4 left after the count.
  r = RaisedBy([](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetCountedString(p, n); },
               {0x03, 0x00, 0x41, 0x00, 0x42, 0x00}, 6);
  EXPECT_EQ(r.message, kStandard + u"4 bytes)! It needs to be at least 6 bytes.");
  EXPECT_EQ(r.method, u"ByteBuffer::WalkBufferToGetCountedString");

  r = RaisedBy(
      [](const BYTE*& p, DWORD& n) {
        ByteBuffer out;
        ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
      },
      {0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 5);
  EXPECT_EQ(r.message, kStandard + u"1 bytes)! It needs to be at least -1 bytes.");
  EXPECT_EQ(r.method, u"ByteBuffer::WalkBufferToGetCountedBytes");

  // time64 has its own, longer text.
  r = RaisedBy([](const BYTE*& p, DWORD& n) { ByteBuffer::WalkBufferToGetTime64(p, n); },
               std::vector<BYTE>(7), 7);
  EXPECT_EQ(r.message,
            kStandard +
                u"7 bytes)! It needs to be at least 8 bytes. We persist data in this format, so this "
                u"could be trouble. Talk to Selvo if you see this message.");
}

TEST(ByteBufferWalk, EmptyCountedStringConsumesTheCount) {
  const ByteBuffer buf = BufferBytes({0, 0});
  const BYTE* p = buf.data();
  DWORD n = 2;
  EXPECT_EQ(ByteBuffer::WalkBufferToGetCountedString(p, n).GetLength(), 0);
  EXPECT_EQ(n, 0u);
}

// ---------------------------------------------------------------------------
// Writers refuse what their count cannot hold instead of keeping the low bits.

TEST(ByteBufferWriters, CountedStringRefusesMoreThan32767Units) {
  const CXString longest(u'x', 32767);
  const ByteBuffer ok = ByteBuffer::createCountedStringFormatFromString(longest);
  EXPECT_EQ(ok.size(), 2u + 2u * 32767u);
  EXPECT_EQ(ok.getAsStringValueFromCountedStringFormat().GetLength(), 32767);

  EXPECT_THROW(ByteBuffer::createCountedStringFormatFromString(CXString(u'x', 32768)),
               ExceptionInvalidArgument);
  // 65538 units would have been written with the count 2.
  EXPECT_THROW(ByteBuffer::createCountedStringFormatFromString(CXString(u'x', 65538)),
               ExceptionInvalidArgument);
}

TEST(ByteBufferWriters, PersistedFormRefusesMoreThan65535Bytes) {
  const ByteBuffer largest(65535, 0xA5);
  ByteBuffer out = BufferBytes({0x77});
  ASSERT_TRUE(largest.persistToByteStream(out));
  EXPECT_EQ(out.size(), 1u + 2u + 65535u);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xFF);
  ByteBuffer back;
  const BYTE* p = out.data() + 1;
  DWORD n = out.getDword() - 1;
  back.initializeFromByteStream(p, n);
  EXPECT_EQ(back, largest);

  const ByteBuffer tooLarge(65536 + 3, 0xA5);  // low 16 bits would say 3
  ByteBuffer untouched = BufferBytes({0x77});
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_FALSE(tooLarge.persistToByteStream(untouched));
  EXPECT_EQ(Hex(untouched), "77");
  EXPECT_TRUE(Reported(u"cannot persist 65539 bytes with a 16-bit count"));

  std::vector<BYTE> stream(8, 0xEE);
  BYTE* cursor = stream.data();
  EXPECT_FALSE(tooLarge.persistToByteStream(cursor));
  EXPECT_EQ(cursor, stream.data());
  EXPECT_EQ(stream, std::vector<BYTE>(8, 0xEE));
}

TEST(ByteBufferWriters, PersistThroughCursorAndReadBackUnbounded) {
  const ByteBuffer src = BufferBytes({0xDE, 0xAD, 0xBE});
  std::vector<BYTE> stream(5 + 2, 0);
  BYTE* cursor = stream.data();
  ASSERT_TRUE(src.persistToByteStream(cursor));
  EXPECT_EQ(cursor, stream.data() + 5);
  EXPECT_EQ(Hex(ByteBuffer(stream.data(), 5)), "03 00 DE AD BE");

  const BYTE* in = stream.data();
  ByteBuffer back = BufferBytes({1, 2});
  back.initializeFromByteStream(in);
  EXPECT_EQ(back, src);
  EXPECT_EQ(in, stream.data() + 5);

  const ByteBuffer zero = BufferBytes({0, 0});
  in = zero.data();
  back.initializeFromByteStream(in);
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(in, zero.data() + 2);
}

TEST(ByteBufferWriters, PersistingIntoItselfAppendsTheOldBytes) {
  ByteBuffer buf = BufferBytes({0xAA, 0xBB});
  ASSERT_TRUE(buf.persistToByteStream(buf));
  EXPECT_EQ(Hex(buf), "AA BB 02 00 AA BB");
}

// ---------------------------------------------------------------------------
// Factories, construction, copies.

TEST(ByteBufferBasics, FactoriesEncodeLittleEndian) {
  EXPECT_EQ(Hex(ByteBuffer::createFromLong64Value(0x0123456789ABCDEFLL)), "EF CD AB 89 67 45 23 01");
  EXPECT_EQ(Hex(ByteBuffer::createFromShortValue(-2)), "FE FF");
  EXPECT_EQ(Hex(ByteBuffer::createFromBoolValue(true)), "01");
  EXPECT_EQ(Hex(ByteBuffer::createFromIntValue(0x0A0B0C0D)), "0D 0C 0B 0A");
  EXPECT_EQ(Hex(ByteBuffer::createFromHexBinaryString(CXString(u"0aFf"))), "0A FF");
}

TEST(ByteBufferBasics, CopiesOwnTheirBytes) {
  ByteBuffer original = BufferBytes({1, 2, 3});
  ByteBuffer copy(original);
  ByteBuffer assigned;
  assigned = original;
  copy[0] = 9;
  assigned.push_back(4);
  EXPECT_EQ(Hex(original), "01 02 03");
  EXPECT_EQ(Hex(copy), "09 02 03");
  EXPECT_EQ(Hex(assigned), "01 02 03 04");
  EXPECT_NE(copy.data(), original.data());

  ByteBuffer moved(std::move(copy));
  EXPECT_EQ(Hex(moved), "09 02 03");

  const ByteBuffer range(original.begin() + 1, original.end());
  EXPECT_EQ(Hex(range), "02 03");
  EXPECT_EQ(Hex(ByteBuffer(3, 0x7F)), "7F 7F 7F");
  const BYTE raw[] = {0x10, 0x20};
  EXPECT_EQ(Hex(ByteBuffer(raw, 2)), "10 20");
  // The vector's own operations stay available.
  EXPECT_THROW(original.at(3), std::out_of_range);
}

TEST(ByteBufferBasics, StringsBecomeUtf16LittleEndian) {
  ByteBuffer ab{CXString(u"AB")};
  EXPECT_EQ(Hex(ab), "41 00 42 00");
  ab.appendNullChar();
  EXPECT_EQ(Hex(ab), "41 00 42 00 00 00");
  EXPECT_TRUE(ByteBuffer{CXString()}.empty());
  ByteBuffer euro;
  euro.append(CXString(u"\u20AC")).appendNullByte().appendByte(0x33);
  EXPECT_EQ(Hex(euro), "AC 20 00 33");
}

TEST(ByteBufferBasics, Utf16Reading) {
  struct Case {
    ByteBuffer in;
    std::u16string out;
  };
  const std::vector<Case> cases = {
      {BufferBytes({0x41, 0, 0x42, 0, 0, 0}), u"AB"},
      {BufferBytes({0x41, 0, 0, 0, 0, 0}), std::u16string(u"A\0", 2)},
      {BufferBytes({0x41, 0, 0x42}), u"A"},
      {BufferBytes({0x41}), u""},
      {ByteBuffer(), u""},
      {BufferBytes({0xAC, 0x20}), u"\u20AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.in));
    EXPECT_EQ(Text(c.in.getAsStringValue()), c.out);
  }
}

TEST(ByteBufferBasics, RawPointersAndCopies) {
  ByteBuffer buf;
  EXPECT_EQ(buf.getLpbyte(), nullptr);
  buf.appendLpbyte(nullptr, 0);  // nothing, and nothing reported
  EXPECT_TRUE(buf.empty());
  GetDebugMessageManager().ClearRecordedLines();
  buf.appendLpbyte(nullptr, 5);  // reported, buffer unchanged
  EXPECT_TRUE(buf.empty());
  EXPECT_TRUE(Reported(u"ByteBuffer::appendLpbyte(): NULL byte buffer passed in!"));

  DWORD len = 99;
  BYTE* block = buf.copyAsLpbyte(len);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(block[0], 0);
  delete[] block;

  const BYTE raw[] = {5, 6, 7};
  buf.setWithLpbyte(raw, 3);
  buf.setWithLpbyte(raw + 1, 2);
  EXPECT_EQ(Hex(buf), "06 07");
  EXPECT_EQ(buf.getDword(), 2u);
  block = buf.copyAsLpbyte(len);
  EXPECT_EQ(len, 2u);
  EXPECT_EQ(block[0], 6);
  EXPECT_EQ(block[1], 7);
  delete[] block;

  buf.append(buf);
  EXPECT_EQ(Hex(buf), "06 07 06 07");
}

// ---------------------------------------------------------------------------
// Hex-binary text.

TEST(ByteBufferHex, TextToBytes) {
  struct Case {
    const char16_t* text;
    bool ok;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {u"0aFf", true, "0A FF"}, {u"ABC", true, "0A BC"},
      {u"", true, ""},          {u"1G", false, ""},
      {u":0", false, ""},       {u"0A 1", false, ""},
      {u"0x0A", false, ""},     {u"\uFF10\uFF11", false, ""},
      {u"7", true, "07"},       {u"00ff00", true, "00 FF 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(ByteBuffer(CXString(c.text))));
    ByteBuffer out = BufferBytes({0x99});
    EXPECT_EQ(ByteBuffer::ConvertHexBinaryStringToByteBuffer(CXString(c.text), out, false), c.ok);
    EXPECT_EQ(Hex(out), c.bytes);
  }
}

TEST(ByteBufferHex, BytesToText) {
  EXPECT_EQ(Text(ByteBuffer::ConvertByteBufferToHexBinaryString(BufferBytes({0x0A, 0xFF}))), u"0AFF");
  EXPECT_EQ(Text(ByteBuffer::ConvertByteBufferToHexBinaryString(ByteBuffer())), u"");
  const ByteBuffer all = [] {
    ByteBuffer b;
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<BYTE>(i));
    return b;
  }();
  const CXString text = all.getAsHexBinaryString();
  EXPECT_EQ(text.GetLength(), 512);
  EXPECT_EQ(Text(all.GetDumpDisplayString()), Text(text));
  EXPECT_EQ(Text(text).substr(0, 8), u"00010203");
  EXPECT_EQ(Text(text).substr(504), u"FCFDFEFF");
  ByteBuffer back;
  ASSERT_TRUE(ByteBuffer::ConvertHexBinaryStringToByteBuffer(text, back, true));
  EXPECT_EQ(back, all);
}

TEST(ByteBufferHex, SingleCharacters) {
  WCHAR wc = 0;
  EXPECT_TRUE(ByteBuffer::ConvertValueToSingleHexChar(11, wc, false, true));
  EXPECT_EQ(wc, u'B');
  EXPECT_TRUE(ByteBuffer::ConvertValueToSingleHexChar(11, wc, true, true));
  EXPECT_EQ(wc, u'b');
  EXPECT_FALSE(ByteBuffer::ConvertValueToSingleHexChar(16, wc, false, false));
  EXPECT_EQ(wc, u'0');
  EXPECT_FALSE(ByteBuffer::ConvertValueToSingleHexChar(200, wc, false, true));  // reported, goes on

  BYTE b = 99;
  EXPECT_TRUE(ByteBuffer::ConvertSingleHexCharToValue(u'f', b, true));
  EXPECT_EQ(b, 15);
  EXPECT_FALSE(ByteBuffer::ConvertSingleHexCharToValue(u'g', b, false));
  EXPECT_EQ(b, 0);
  b = 99;
  EXPECT_FALSE(ByteBuffer::ConvertSingleHexCharToValue(u'\u0661', b, true));  // Arabic-Indic one
  EXPECT_EQ(b, 0);
}

// ---------------------------------------------------------------------------
// ANSI text (windows-1252 unless the platform says otherwise).

TEST(ByteBufferAnsi, AppendAndReadBack) {
  ByteBuffer buf;
  buf.appendAscii(CXString(u"A\u00E9\u20AC"));
  EXPECT_EQ(Hex(buf), "41 E9 80");
  buf.appendAscii(CXString());
  EXPECT_EQ(buf.size(), 3u);
  EXPECT_EQ(Text(buf.getAsStringValueFromAnsiBuffer()), u"A\u00E9\u20AC");
  // A trailing zero byte stays in the text, unlike the UTF-16 reader.
  EXPECT_EQ(Text(BufferBytes({0x41, 0x00}).getAsStringValueFromAnsiBuffer()), std::u16string(u"A\0", 2));
  EXPECT_EQ(ByteBuffer().getAsStringValueFromAnsiBuffer().GetLength(), 0);
}

// ---------------------------------------------------------------------------
// Dumps write one debug message each.

TEST(ByteBufferDump, HexAndCharacterDumps) {
  DebugMessageManager& mgr = GetDebugMessageManager();
  if (!mgr.IsInitialized() || !mgr.IsEnabled() || !mgr.AreMessagesEnabledByConfiguration())
    GTEST_SKIP() << "debug messages are off";
  mgr.ClearRecordedLines();
  const ByteBuffer buf = BufferBytes({0x41, 0x0A, 0xFF});
  buf.DumpAsHexBinary();
  buf.dumpAsCharacters();
  const auto lines = mgr.GetRecordedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0].oMessage.GetMessageText()), u"410AFF");
  EXPECT_EQ(Text(lines[0].oMessage.GetMethodName()), u"ByteBuffer::DumpAsHexBinary");
  EXPECT_EQ(Text(lines[1].oMessage.GetMessageText()), u"A\n\u00FF");
  EXPECT_EQ(Text(lines[1].oMessage.GetMethodName()), u"ByteBuffer::dumpAsCharacters");
  EXPECT_EQ(Text(lines[1].oMessage.GetPathAndFileName()), u"utilities/utilitiesdll/ByteBuffer");
}

}  // namespace
