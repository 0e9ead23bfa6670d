/*
 * Checks how a record, an identifier joined to a typed value, is written to bytes, read back,
 * compared and copied. The expected bytes are spelled out by hand, so writer and reader are each
 * held to the layout and not merely to one another. Reading goes through a constructor, through an
 * import into an existing record, or through a walk that advances the caller's pointer and
 * remaining count. The tests build their own records and share only one constant buffer.
 */
#include <gtest/gtest.h>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueId.h"

using namespace abtest;

namespace {

// The identifier's kind byte, 42 in four bytes with the low byte first, then the value's kind byte
// 0x03, its flag byte 0x00 (specified) and 5 in four bytes: eleven in all.
const ByteBuffer kF42I5 = Bytes({0x02, 0x2A, 0, 0, 0, 0x03, 0x00, 0x05, 0, 0, 0});

}  // namespace

TEST(AttributeBytesRecordTest, GoldenVectorsBothWays) {
  const AttributeBytes oRecord(AttributeBytesFeatureId(42), AttributeBytesIntegerValue(5));
  EXPECT_EQ(Vec(oRecord.GetAttributeBytesState()), Vec(kF42I5));
  const AttributeBytes oNew(AttributeBytesNewFeatureId(CXString(u"Ab")),
                            AttributeBytesBooleanValue(false, false));
  EXPECT_EQ(Vec(oNew.GetAttributeBytesState()),
            Vec(Bytes({0x03, 0x02, 0, 0x41, 0, 0x62, 0, 0x05, 0x01, 0x00})));

  // Both reading paths give back an equal record; extra bytes are ignored.
  EXPECT_TRUE(AttributeBytes(Concat({kF42I5, Bytes({0xFF, 0xFF})})) == oRecord);
  const BYTE* p = kF42I5.getLpbyte();
  DWORD dwLeft = kF42I5.getDword();
  OdqSharedPtr<AttributeBytes> sp = AttributeBytes::WalkBufferToCreateAttributeBytes(p, dwLeft);
  EXPECT_TRUE(*sp == oRecord);
  EXPECT_EQ(dwLeft, 0u);
  EXPECT_EQ(sp.use_count(), 1u);
  EXPECT_EQ(
      Str(oRecord.GetDumpDisplayString(false)),
      u"ID=ABIDE_FEATURE AttributeBytes Id: 42 (0x2a) value=ABVTE_INTEGER value <specified>: Value=5 (0x5)");
}

TEST(AttributeBytesRecordTest, FailedImportLeavesTheRecordWhole) {
  AttributeBytes oRecord(AttributeBytesFeatureId(7), AttributeBytesIntegerValue(7));
  // Two bytes short of the value.
  EXPECT_THROW(oRecord.ImportAttributeBytesState(Bytes({0x02, 0x2A, 0, 0, 0, 0x03, 0x00, 0x05, 0})),
               ExceptionNotEnoughBytesForDesiredDataType);
  // The short buffer held a complete identifier, 42, yet the record still has 7: an import must
  // have read both halves before it replaces either.
  EXPECT_TRUE(oRecord == AttributeBytes(AttributeBytesFeatureId(7), AttributeBytesIntegerValue(7)));
  // An empty buffer fails on the kind byte.
  const std::u16string msg = ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>(
      [&] { oRecord.ImportAttributeBytesState(ByteBuffer()); });
  EXPECT_NE(msg.find(u"(0 bytes)! It needs to be at least 1 bytes."), std::u16string::npos);
  EXPECT_THROW(AttributeBytes(Bytes({0x02, 0x2A})), ExceptionNotEnoughBytesForDesiredDataType);
  oRecord.ImportAttributeBytesState(kF42I5);
  EXPECT_TRUE(oRecord == AttributeBytes(AttributeBytesFeatureId(42), AttributeBytesIntegerValue(5)));
}

TEST(AttributeBytesRecordTest, EqualityAndOrder) {
  const AttributeBytes a(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1));
  const AttributeBytes b(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(2));
  const AttributeBytes c(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1, false));
  const AttributeBytes d(AttributeBytesValueId(0), AttributeBytesIntegerValue(0));
  EXPECT_FALSE(a == b);
  // The order does not look at the values here: a and b share feature 1, so neither comes first. A
  // container sorted by this order would take them for duplicates, although == tells them apart.
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a == c);
  // The feature identifier sorts before the value identifier although its number is the larger, 1
  // against 0.
  EXPECT_TRUE(a < d);
  // Copies are deep.
  AttributeBytes e(a);
  e.SetAttributeBytesValue(AttributeBytesIntegerValue(9));
  const AttributeBytes& kroSelf = e;
  e = kroSelf;
  EXPECT_TRUE(a == AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  e = a;
  EXPECT_TRUE(e == a);
  e.SetAttributeBytesId(e.GetAttributeBytesId());  // itself: unchanged
  EXPECT_TRUE(e == a);
}

TEST(AttributeBytesRecordTest, RecordsBackToBack) {
  const AttributeBytes r1(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1));
  const AttributeBytes r2(AttributeBytesNewFeatureId(CXString(u"x")), AttributeBytesBooleanValue(true));
  const AttributeBytes r3(AttributeBytesValueId(3), AttributeBytesIntegerValue(-3, false));
  const ByteBuffer buf = Concat(
      {r1.GetAttributeBytesState(), r2.GetAttributeBytesState(), r3.GetAttributeBytesState(), Bytes({0xAA})});
  const BYTE* p = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  // Records carry no separator and no overall length, so each walk must stop exactly at its
  // record's end for the next to start right: 11, 8 and 11 bytes, leaving the 0xAA.
  EXPECT_TRUE(*AttributeBytes::WalkBufferToCreateAttributeBytes(p, dwLeft) == r1);
  EXPECT_TRUE(*AttributeBytes::WalkBufferToCreateAttributeBytes(p, dwLeft) == r2);
  EXPECT_TRUE(*AttributeBytes::WalkBufferToCreateAttributeBytes(p, dwLeft) == r3);
  EXPECT_EQ(dwLeft, 1u);
  EXPECT_EQ(p, buf.getLpbyte() + buf.size() - 1);
}
