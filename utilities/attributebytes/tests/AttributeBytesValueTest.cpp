/*
 * Checks the typed values: their byte layouts, the rounding of lengths, equality and order,
 * refusals on writing and reading, and the display text. A value is written as a kind byte, a flag
 * byte and then a payload whose shape depends on the kind. Reading starts from the kind byte,
 * which picks the class to create, and tests then cast the result to that class. A table of
 * hand-written vectors drives the round trip, while the other tests build small buffers for one
 * rule at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeOfDimensionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesResolutionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueFactory.h"
#include "AttributeBytesValueId.h"
#include "Dimension.h"
#include "UtcTime.h"

using namespace abtest;

namespace {

// Reads one value from the start of the buffer and, when asked, reports how many bytes were left
// over. Callers pass temporary buffers and use the value afterwards, so the value must own its
// data and not point into buf. If the read throws, *pdwLeft is not written.
std::unique_ptr<AttributeBytesValue> ReadValueRecord(const ByteBuffer& buf, DWORD* pdwLeft = nullptr) {
  const BYTE* p = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  std::unique_ptr<AttributeBytesValue> po = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(p, dwLeft);
  if (pdwLeft != nullptr) *pdwLeft = dwLeft;
  return po;
}

Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }
Dimension Thou(double d) { return Dimension(d, Dimension::UNITS_THOUSANDTHS_OF_MMS); }

struct GoldenValue {
  const char* name;
  // Shared, because the braced list in GoldenValues copies its elements into the vector, which a
  // unique_ptr member would not allow.
  std::shared_ptr<AttributeBytesValue> value;
  std::vector<BYTE> bytes;
};

// Multi-byte numbers are stored low byte first, so 7001 (0x1B59) appears as 0x59, 0x1B. The
// resolution is built as 600 by 1200 but 1200 (0x04B0) is written first, since feed precedes
// cross-feed. One inch is stored as 25400 thousandths of a millimetre (0x6338). The range of
// lengths runs from 3 down to -3 and is written as given, without swapping the ends.
std::vector<GoldenValue> GoldenValues() {
  return {
      {"integer 5", std::make_shared<AttributeBytesIntegerValue>(5), {0x03, 0x00, 0x05, 0, 0, 0}},
      {"unspecified boolean true",
       std::make_shared<AttributeBytesBooleanValue>(true, false),
       {0x05, 0x01, 0x01}},
      {"option value 7001",
       std::make_shared<AttributeBytesOptionValue>(AttributeBytesValueId(7001)),
       {0x02, 0x00, 0x04, 0x59, 0x1B, 0, 0}},
      {"string A",
       std::make_shared<AttributeBytesStringValue>(CXString(u"A")),
       {0x04, 0x00, 0x01, 0x00, 0x41, 0x00}},
      {"resolution 600x1200 units 1",
       std::make_shared<AttributeBytesResolutionValue>(600, 1200, 1),
       {0x09, 0x00, 0xB0, 0x04, 0, 0, 0x58, 0x02, 0, 0, 0x01, 0x00}},
      {"range -1..2",
       std::make_shared<AttributeBytesRangeValue>(-1, 2),
       {0x06, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0}},
      {"length 1 inch",
       std::make_shared<AttributeBytesDimensionValue>(Dimension(1.0, Dimension::UNITS_INCHES)),
       {0x08, 0x00, 0x38, 0x63, 0, 0}},
      {"range of lengths",
       std::make_shared<AttributeBytesRangeOfDimensionValue>(Thou(3), Thou(-3)),
       {0x07, 0x00, 0x03, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}},
      {"blob 01 02",
       std::make_shared<AttributeBytesDataBlobValue>(Bytes({1, 2})),
       {0x0A, 0x00, 0x02, 0, 0, 0, 0x01, 0x02}},
      {"empty list kind 1",
       std::make_shared<AttributeBytesListValue>(1, AttributeBytesRawList()),
       {0x0B, 0x00, 0x01, 0x04, 0, 0, 0, 0x41, 0x42, 0x52, 0x4C}},
  };
}

}  // namespace

TEST(AttributeBytesValueTest, GoldenVectorsBothWays) {
  for (const GoldenValue& g : GoldenValues()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(Vec(g.value->GetTypeAndValueState()), g.bytes);
    ByteBuffer in(g.bytes.data(), static_cast<DWORD>(g.bytes.size()));
    // A byte that belongs to nobody follows the value. The count of 1 left over then proves that
    // the reader stopped at the value's own end and did not take the rest of the buffer.
    in.push_back(0x99);
    DWORD dwLeft = 0;
    std::unique_ptr<AttributeBytesValue> po = ReadValueRecord(in, &dwLeft);
    EXPECT_EQ(dwLeft, 1u);
    EXPECT_TRUE(po->IsEqual(*g.value)) << Str(po->GetDumpDisplayString(false)).size();
    EXPECT_EQ(po->IsSpecified(), g.value->IsSpecified());
    EXPECT_TRUE(po->Clone()->IsEqual(*g.value));
    // Writing the value that was read must give the same bytes again, so nothing in the layout is
    // lost or normalised on the way in.
    EXPECT_EQ(Vec(po->GetTypeAndValueState()), g.bytes);
  }
}

TEST(AttributeBytesValueTest, SpecifiedFlag) {
  EXPECT_TRUE(AttributeBytesIntegerValue().IsSpecified());
  for (int iKind = 2; iKind <= 12; ++iKind)
    EXPECT_TRUE(
        AttributeBytesValueFactory()
            .CreateAttributeBytesValue(static_cast<AttributeBytesValue::AttributeBytesValueEnum>(iKind))
            ->IsSpecified());
  // Any flag byte but 0 reads as unspecified; a Boolean byte other than 0 is true.
  auto po = ReadValueRecord(Bytes({0x05, 0x7F, 0x02}));
  EXPECT_FALSE(po->IsSpecified());
  // The cast holds because the kind byte 0x05 made the factory create a Boolean value.
  EXPECT_TRUE(static_cast<const AttributeBytesBooleanValue&>(*po).GetValue());
  // Values differing only in the flag are not equal, yet order equal.
  const AttributeBytesIntegerValue a(4, true), b(4, false);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_FALSE(a.LessThan(b));
  EXPECT_FALSE(b.LessThan(a));
}

TEST(AttributeBytesValueTest, LengthsAreWholeThousandthsOfAMillimetre) {
  // A half is rounded away from zero on both sides, so 2.5 becomes 3 and -2.5 becomes -3, while
  // 2.4 drops to 2.
  struct Case {
    double dThousandths;
    LONG lWritten;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {25400.0, 25400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dThousandths);
    const ByteBuffer buf = AttributeBytesDimensionValue(Thou(c.dThousandths)).GetTypeAndValueState();
    ASSERT_EQ(buf.size(), 6u);
    // Steps over the kind and flag bytes to the four-byte length.
    const BYTE* p = buf.getLpbyte() + 2;
    DWORD dwLeft = 4;
    EXPECT_EQ(ByteBuffer::WalkBufferToGetLong(p, dwLeft), c.lWritten);
  }
  // The unit is not stored: 25.4 mm and 1 inch both become 25400, and their bytes cannot be told
  // apart.
  EXPECT_EQ(
      Vec(AttributeBytesDimensionValue(Mm(25.4)).GetTypeAndValueState()),
      Vec(AttributeBytesDimensionValue(Dimension(1.0, Dimension::UNITS_INCHES)).GetTypeAndValueState()));
  auto po = ReadValueRecord(Bytes({0x08, 0x00, 0x03, 0, 0, 0}));
  const Dimension oRead = static_cast<const AttributeBytesDimensionValue&>(*po).GetValue();
  // Whatever unit a length was made in, it comes back in thousandths of a millimetre, the unit of
  // the stored number.
  EXPECT_EQ(oRead.GetUnits(), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  EXPECT_DOUBLE_EQ(oRead.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS), 3.0);

  // 10.0004 mm is 10000.4 thousandths and 10.0001 mm is 10000.1; both round to 10000, so lengths
  // that would be written alike compare equal.
  EXPECT_TRUE(AttributeBytesDimensionValue(Mm(10.0004)).IsEqual(AttributeBytesDimensionValue(Mm(10.0001))));
  EXPECT_TRUE(AttributeBytesDimensionValue(Dimension(8.5, Dimension::UNITS_INCHES))
                  .IsEqual(AttributeBytesDimensionValue(Mm(215.9))));
  // One thousandth is the smallest step the order has to tell apart: 215900 comes before 215901.
  EXPECT_TRUE(AttributeBytesDimensionValue(Mm(215.9)).LessThan(AttributeBytesDimensionValue(Mm(215.901))));
  EXPECT_TRUE(AttributeBytesRangeOfDimensionValue(Mm(1), Mm(2))
                  .LessThan(AttributeBytesRangeOfDimensionValue(Mm(1), Mm(3))));
}

TEST(AttributeBytesValueTest, WriterRefusesWhatTheReaderCouldNotReadBack) {
  // A length beyond the 32-bit field.
  EXPECT_THROW(AttributeBytesDimensionValue(Dimension(3.0e6, Dimension::UNITS_MMS)).GetTypeAndValueState(),
               ExceptionInvalidArgument);
  // -3.0e6 mm is -3000000000 thousandths, below the lowest 32-bit value, -2147483648. The first
  // length is fine, so the second one must be checked as well.
  EXPECT_THROW(AttributeBytesRangeOfDimensionValue(Mm(0), Mm(-3.0e6)).GetTypeAndValueState(),
               ExceptionInvalidArgument);
  // The largest number the field can hold is still accepted, so the limit is inclusive.
  EXPECT_NO_THROW(AttributeBytesDimensionValue(Thou(2147483647.0)).GetTypeAndValueState());
  // A string over the 16-bit count.
  const std::u16string sLong(40000, u's');
  // 40000 units would fit an unsigned 16-bit count, which reaches 65535, but not a signed one,
  // which ends at 32767; the writer refuses it.
  const CXString csLong(sLong.c_str());
  // The byte already in the buffer stands for a caller's earlier output. A writer that put down
  // the kind and flag before checking the length would leave them behind it.
  ByteBuffer buf = Bytes({0xAB});
  EXPECT_THROW(AttributeBytesStringValue(csLong).GetTypeAndValueState(buf), ExceptionInvalidArgument);
  EXPECT_EQ(Vec(buf), Vec(Bytes({0xAB})));  // the output is left alone
}

TEST(AttributeBytesValueTest, OrderingAndEquality) {
  // Resolutions: feed first, units ignored by the order but not by equality.
  const AttributeBytesResolutionValue r1(600, 1200, 1), r2(600, 1200, 2), r3(1200, 600, 1);
  EXPECT_FALSE(r1.LessThan(r2));
  EXPECT_FALSE(r2.LessThan(r1));
  EXPECT_FALSE(r1.IsEqual(r2));
  // r3 has feed 600 and cross-feed 1200, r1 the reverse. With feed compared first r3 is the
  // lesser; comparing cross-feed first would turn the result round.
  EXPECT_TRUE(r3.LessThan(r1));
  // Blobs: unsigned bytes, prefix first.
  const AttributeBytesDataBlobValue b12(Bytes({1, 2})), b120(Bytes({1, 2, 0})), bFF(Bytes({0xFF}));
  EXPECT_FALSE(b12.IsEqual(b120));
  EXPECT_TRUE(b12.LessThan(b120));
  // As signed bytes 0xFF would be -1 and sort first. The shorter blob also comes last here, so
  // contents count before length.
  EXPECT_TRUE(b12.LessThan(bFF));
  EXPECT_FALSE(bFF.LessThan(b12));
  // Kinds first.
  const AttributeBytesIntegerValue i99(99);
  const AttributeBytesStringValue sA(CXString(u"A"));
  EXPECT_FALSE(i99.IsEqual(sA));
  // Kind 0x03 comes before kind 0x04. Deciding by kind first gives values of different classes an
  // order without comparing their payloads.
  EXPECT_TRUE(i99.LessThan(sA));
  EXPECT_FALSE(sA.LessThan(i99));
  EXPECT_TRUE(AttributeBytesBooleanValue(false).LessThan(AttributeBytesBooleanValue(true)));
  // The low ends, 1 and 2, decide; the high ends, 9 and 0, would say the opposite.
  EXPECT_TRUE(AttributeBytesRangeValue(1, 9).LessThan(AttributeBytesRangeValue(2, 0)));
  EXPECT_TRUE(AttributeBytesOptionValue(AttributeBytesValueId(5))
                  .LessThan(AttributeBytesOptionValue(AttributeBytesValueId(6))));
  EXPECT_TRUE(
      AttributeBytesStringValue(CXString(u"Ab")).LessThan(AttributeBytesStringValue(CXString(u"Abc"))));
}

TEST(AttributeBytesValueTest, ShortInputAndUnknownKinds) {
  // Blob count beyond what is left: reported as the bytes needed.
  const std::u16string msg = ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>([] {
    // The count field says 16 while only two bytes follow. The count has to be checked against
    // what is left before anything is copied, and the message gives the count, not the shortfall.
    ReadValueRecord(Bytes({0x0A, 0x00, 0x10, 0, 0, 0, 1, 2}));
  });
  EXPECT_NE(msg.find(u"at least 16 bytes"), std::u16string::npos);
  EXPECT_THROW(ReadValueRecord(Bytes({0x03, 0x00, 5, 0, 0})), ExceptionNotEnoughBytesForDesiredDataType);
  // A kind byte with no flag byte after it is already too short.
  EXPECT_THROW(ReadValueRecord(Bytes({0x03})), ExceptionNotEnoughBytesForDesiredDataType);
  const std::u16string dt = ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>([] {
    ReadValueRecord(Bytes({0x0C, 0x00, 1, 2, 3}));
  });
  EXPECT_NE(dt.find(u"Talk to Selvo"), std::u16string::npos);
  // Both four-byte numbers are complete, but only one of the two bytes of the units field is
  // there.
  EXPECT_THROW(ReadValueRecord(Bytes({0x09, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 1})),
               ExceptionNotEnoughBytesForDesiredDataType);
  // The recorder clears earlier lines when it is made, so it has to be created just before the
  // reads whose reports are counted.
  FailedCheckRecorder oChecks;
  EXPECT_EQ(ThrownMessage<ExceptionUnhandledSyntax>([] {
              ReadValueRecord(Bytes({0x01, 0x00}));
            }),
            u"Unhandled AttributeBytesValue syntax, ABVTE_UNSPECIFIED (1/0x1).");
  EXPECT_EQ(oChecks.Count(), 1);
  // Kind 1 above has a name but cannot be read as a value. Kind 13 lies past the last kind, 12,
  // and so is reported without a name; both throw the same class.
  EXPECT_EQ(ThrownMessage<ExceptionUnhandledSyntax>([] {
              ReadValueRecord(Bytes({0x0D, 0x00}));
            }),
            u"Unhandled AttributeBytesValue syntax, UNKNOWN! (13/0xd).");
}

TEST(AttributeBytesValueTest, OptionValueAccessors) {
  const AttributeBytesOptionValue oFeature(AttributeBytesFeatureId(12));
  EXPECT_EQ(oFeature.GetFeatureIdValue().GetFeatureId(), 12);
  // The typed accessors check the kind of the identifier held and throw on a mismatch, so a
  // feature identifier is not handed out as a value identifier.
  const std::u16string msg =
      ThrownMessage<ExceptionAttributeValueTypeMismatch>([&] { oFeature.GetValueIdValue(); });
  EXPECT_EQ(
      msg,
      u"The AttributeBytesId value is of a different type (ABIDE_FEATURE) than expected by this method.");
  const AttributeBytesOptionValue oDefault;
  // A default option value still holds an identifier, so GetValue has something to return before
  // any SetValue.
  EXPECT_EQ(oDefault.GetValue().GetAttributeBytesIdType(), AttributeBytesId::ABIDE_LISTOFVALUESITEM);
  // Copies own their identifier.
  AttributeBytesOptionValue oCopy(oFeature);
  oCopy.SetValue(AttributeBytesValueId(3));
  EXPECT_EQ(oFeature.GetFeatureIdValue().GetFeatureId(), 12);
  EXPECT_EQ(oCopy.GetValueIdValue().GetValueId(), 3);
  // The list accessor can be called on a value of another kind; it throws, and the message names
  // the kind the object really has.
  EXPECT_EQ(ThrownMessage<ExceptionAttributeValueTypeMismatch>([&] { oFeature.GetListValue(); }),
            u"Can't convert a 'ABVTE_OPTION' object to an AttributeBytesListValue!");
}

TEST(AttributeBytesValueTest, DateTimeTravelsAsSecondsWithoutZone) {
  UtcTime oTime;
  oTime.SetWithTime64(1710498645);  // 2024-03-15T10:30:45Z
  const AttributeBytesDateTimeValue oValue(oTime);
  const ByteBuffer buf = oValue.GetTypeAndValueState();
  // 1710498645 is 0x65F42355, written as eight bytes with the low byte first. No zone is written,
  // which is why the dump below shows the zone as unknown after reading.
  EXPECT_EQ(Vec(buf), Vec(Bytes({0x0C, 0x00, 0x55, 0x23, 0xF4, 0x65, 0, 0, 0, 0})));
  auto po = ReadValueRecord(buf);
  EXPECT_TRUE(po->IsEqual(oValue));
  const UtcTime oRead = static_cast<const AttributeBytesDateTimeValue&>(*po).GetValue();
  EXPECT_EQ(Str(oRead.GetAsIso8601StringInUTC()), u"2024-03-15T10:30:45Z");
  const std::u16string dump = Str(po->GetDumpDisplayString(false));
  EXPECT_NE(dump.find(u"[time zone minutes: 0 (unknown)]"), std::u16string::npos);
  // Earlier first.
  UtcTime oLater;
  oLater.SetWithTime64(1710498646);
  EXPECT_TRUE(oValue.LessThan(AttributeBytesDateTimeValue(oLater)));
  EXPECT_FALSE(AttributeBytesDateTimeValue(oLater).LessThan(oValue));
}

TEST(AttributeBytesValueTest, DisplayStrings) {
  EXPECT_EQ(Str(AttributeBytesIntegerValue(5).GetDumpDisplayString(false)),
            u"ABVTE_INTEGER value <specified>: Value=5 (0x5)");
  EXPECT_EQ(Str(AttributeBytesBooleanValue(true, false).GetDumpDisplayString(false)),
            u"ABVTE_BOOLEAN value <unspecified>: Value=TRUE");
  EXPECT_EQ(Str(AttributeBytesStringValue(CXString(u"x")).GetDumpDisplayString(false)),
            u"ABVTE_STRING value <specified>: Value='x'");
  EXPECT_EQ(Str(AttributeBytesRangeValue(1, 2).GetDumpDisplayString(false)),
            u"ABVTE_RANGE value <specified>: Low Value=1 High Value=2");
  EXPECT_EQ(Str(AttributeBytesResolutionValue(600, 1200, 1).GetDumpDisplayString(false)),
            u"ABVTE_RESOLUTION value <specified>: Cross-Feed Value=600, Feed Value=1200, Units Value=1");
  EXPECT_EQ(Str(AttributeBytesOptionValue(AttributeBytesValueId(6000)).GetDumpDisplayString(false)),
            u"ABVTE_OPTION value <specified>: Value=ABIDE_VALUE AttributeBytes Id: 6000 (0x1770)");
  // The text keeps the unit the length was made with. The same length read back from bytes would
  // carry thousandths of a millimetre instead.
  EXPECT_EQ(
      Str(AttributeBytesDimensionValue(Dimension(1.0, Dimension::UNITS_INCHES)).GetDumpDisplayString(false)),
      u"ABVTE_DIMENSION value <specified>: Value=1.00 [Inches]");
  // Up to 79 bytes the contents follow the size in the text; from 80 bytes on only the size is
  // shown.
  ByteBuffer b79(79, 0x41), b80(80, 0x41);
  EXPECT_NE(Str(AttributeBytesDataBlobValue(b79).GetDumpDisplayString(false)).find(u"Value=79 bytes, '"),
            std::u16string::npos);
  EXPECT_EQ(Str(AttributeBytesDataBlobValue(b80).GetDumpDisplayString(false)),
            u"ABVTE_DATABLOB value <specified>: Value=80 bytes");
  EXPECT_EQ(Str(AttributeBytesListValue(1, AttributeBytesRawList()).GetDumpDisplayString(false)),
            u"ABVTE_LIST value <specified>: Value is a list (of type 1 / 0x1)");
}
