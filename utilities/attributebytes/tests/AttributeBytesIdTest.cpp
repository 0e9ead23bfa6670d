/*
 * Pins down the stored bytes, the ordering, the default values and the dump text of the attribute
 * identifiers. One table pairs identifiers with their exact bytes and drives writing, reading,
 * comparing and cloning together. Reading goes through a walker that moves a pointer and counts
 * down the bytes left, so the tests can check how much was consumed as well as which exception
 * came out. Where a failed check is expected, a FailedCheckRecorder is created first and its count
 * or text is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIdFactory.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesNewCapabilityId.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueId.h"

using namespace abtest;

namespace {

// The walker changes the pointer and the count it is given, so both are local copies here. The
// remaining count is handed back after a successful read; when the walker throws, *pdwLeft keeps
// its old value.
std::unique_ptr<AttributeBytesId> Read(const ByteBuffer& buf, DWORD* pdwLeft = nullptr) {
  const BYTE* p = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  std::unique_ptr<AttributeBytesId> po = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(p, dwLeft);
  if (pdwLeft != nullptr) *pdwLeft = dwLeft;
  return po;
}

// The identifier is a shared_ptr because the vector is filled from an initializer list, which
// copies its elements; a unique_ptr would not compile there.
struct GoldenId {
  const char* name;
  std::shared_ptr<AttributeBytesId> id;
  std::vector<BYTE> bytes;
};

// A row starts with the kind byte, and numbers follow with the low byte first: 7001 is 0x1B59,
// hence 59 1B 00 00. A keyword is a 16-bit count of units, then the units without a terminator, so
// an empty one is just the two zero count bytes. In the capability 3 of 42 row the type precedes
// the feature, the reverse of the constructor's arguments.
std::vector<GoldenId> GoldenIds() {
  return {
      {"feature 42", std::make_shared<AttributeBytesFeatureId>(42), {0x02, 0x2A, 0, 0, 0}},
      {"feature -1", std::make_shared<AttributeBytesFeatureId>(-1), {0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"capability 3 of 42",
       std::make_shared<AttributeBytesCapabilityId>(42, 3),
       {0x07, 0x03, 0, 0x2A, 0, 0, 0}},
      {"new feature Ab",
       std::make_shared<AttributeBytesNewFeatureId>(CXString(u"Ab")),
       {0x03, 0x02, 0, 0x41, 0, 0x62, 0}},
      {"new capability 2 of Ab",
       std::make_shared<AttributeBytesNewCapabilityId>(CXString(u"Ab"), 2),
       {0x08, 0x02, 0, 0x02, 0, 0x41, 0, 0x62, 0}},
      {"new value empty", std::make_shared<AttributeBytesNewValueId>(CXString(u"")), {0x05, 0, 0}},
      {"value 7001", std::make_shared<AttributeBytesValueId>(7001), {0x04, 0x59, 0x1B, 0, 0}},
      {"list item 2", std::make_shared<AttributeBytesListOfValuesItemId>(2), {0x06, 0x02, 0, 0, 0}},
      {"name space 3", std::make_shared<AttributeBytesNameSpacesId>(3), {0x09, 0x03, 0, 0, 0}},
  };
}

}  // namespace

TEST(AttributeBytesIdTest, GoldenVectorsBothWays) {
  for (const GoldenId& g : GoldenIds()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(Vec(g.id->GetTypeAndIdentifierState()), g.bytes);
    ByteBuffer buf = Bytes({0xEE});  // the overload replaces the whole content
    g.id->GetTypeAndIdentifierState(buf);
    EXPECT_EQ(Vec(buf), g.bytes);

    ByteBuffer in(g.bytes.data(), static_cast<DWORD>(g.bytes.size()));
    in.push_back(0x77);  // a following byte stays unread
    DWORD dwLeft = 0;
    std::unique_ptr<AttributeBytesId> po = Read(in, &dwLeft);
    // Only the appended 0x77 may be left, which proves that the reader took exactly the golden
    // bytes.
    EXPECT_EQ(dwLeft, 1u);
    EXPECT_EQ(po->GetAttributeBytesIdType(), g.id->GetAttributeBytesIdType());
    EXPECT_TRUE(po->IsEqual(*g.id));
    // Equal identifiers must not sort before each other in either direction, or an ordered index
    // could hold the same identifier twice.
    EXPECT_FALSE(po->LessThan(*g.id));
    EXPECT_FALSE(g.id->LessThan(*po));
    EXPECT_TRUE(po->Clone()->IsEqual(*g.id));
  }
}

TEST(AttributeBytesIdTest, ShortInputFailsAtTheFieldAndReportsWhatWasLeft) {
  // Kind byte consumed, then 3 of 4 bytes.
  const ByteBuffer buf = Bytes({0x02, 0x2A, 0, 0});
  // The walker is called directly instead of through Read because the pointer and the count are
  // inspected after the throw.
  const BYTE* p = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  const std::u16string msg = ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>(
      [&] { AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(p, dwLeft); });
  EXPECT_NE(msg.find(u"(3 bytes)"), std::u16string::npos);
  EXPECT_NE(msg.find(u"at least 4 bytes"), std::u16string::npos);
  // The kind byte stays consumed but the incomplete field takes nothing: 4 bytes less 1 leaves 3,
  // with the pointer one past the start.
  EXPECT_EQ(dwLeft, 3u);
  EXPECT_EQ(p, buf.getLpbyte() + 1);

  // With no input at all, the kind byte is already the field that fails, so the message asks for 1
  // byte.
  const std::u16string empty =
      ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>([] { Read(ByteBuffer()); });
  EXPECT_NE(empty.find(u"(0 bytes)"), std::u16string::npos);
  EXPECT_NE(empty.find(u"at least 1 bytes"), std::u16string::npos);

  // A keyword count with its top bit set never reads.
  EXPECT_THROW(Read(Bytes({0x03, 0x00, 0x80, 0x41, 0x00})), ExceptionNotEnoughBytesForDesiredDataType);
  // A count larger than what is left.
  EXPECT_THROW(Read(Bytes({0x05, 0x03, 0x00, 0x41, 0x00})), ExceptionNotEnoughBytesForDesiredDataType);
  // Capability: type read, feature missing.
  EXPECT_THROW(Read(Bytes({0x07, 0x03, 0x00, 0x2A})), ExceptionNotEnoughBytesForDesiredDataType);
}

TEST(AttributeBytesIdTest, KindsWithoutClassAreUnhandledSyntax) {
  FailedCheckRecorder oChecks;
  for (int iKind : {0, 10, 255}) {
    SCOPED_TRACE(iKind);
    EXPECT_THROW(Read(Bytes({iKind, 0, 0, 0, 0})), ExceptionUnhandledSyntax);
  }
  // Unknown numbers are reported as unreachable and named UNKNOWN!.
  const std::u16string msg = ThrownMessage<ExceptionUnhandledSyntax>([] { Read(Bytes({10})); });
  EXPECT_EQ(msg, u"Unhandled AttributeBytesId type, UNKNOWN! (10/0xa).");
  // Taken after the unknown kinds have run, so that the one extra check expected below belongs to
  // kind 1 alone.
  const int iBefore = oChecks.Count();
  const std::u16string unspecified = ThrownMessage<ExceptionUnhandledSyntax>([] { Read(Bytes({1})); });
  EXPECT_EQ(unspecified, u"Unhandled AttributeBytesId type, ABIDE_UNSPECIFIED (1/0x1).");
  EXPECT_EQ(oChecks.Count(), iBefore + 1);
  EXPECT_TRUE(oChecks.Contains(u"ABIDE_UNSPECIFIED, doesn't correspond"));
}

// The kind decides first and the payload only within one kind, so feature 300 sorts before value
// 1.
TEST(AttributeBytesIdTest, OrderingAcrossAndWithinKinds) {
  const AttributeBytesFeatureId f7(7), f300(300), fMinus1(-1), f0(0);
  const AttributeBytesValueId v1(1);
  EXPECT_TRUE(f300.LessThan(v1));  // any feature before any value
  EXPECT_FALSE(v1.LessThan(f300));
  EXPECT_TRUE(f7.LessThan(f300));
  // Numbers compare as signed, although -1 is stored as four FF bytes.
  EXPECT_TRUE(fMinus1.LessThan(f0));

  const AttributeBytesNewFeatureId kwB(CXString(u"B")), kwa(CXString(u"a")), kwAb(CXString(u"Ab")),
      kwAbc(CXString(u"Abc"));
  // Keywords compare by code unit, not alphabetically: B is 0x42 and a is 0x61. A keyword that is
  // a prefix of another comes first.
  EXPECT_TRUE(kwB.LessThan(kwa));
  EXPECT_TRUE(kwAb.LessThan(kwAbc));
  EXPECT_FALSE(kwAbc.LessThan(kwAb));
  EXPECT_TRUE(f300.LessThan(kwB));  // kind 2 before kind 3

  // Keywords stop at a zero unit.
  const char16_t a[] = {u'A', 0, u'x'};
  const char16_t b[] = {u'A', 0, u'y'};
  // The explicit length of 3 gets the zero and the unit behind it into the string; a plain literal
  // would end at the zero.
  const AttributeBytesNewFeatureId z1(CXString(a, 3)), z2(CXString(b, 3));
  EXPECT_TRUE(z1.IsEqual(z2));
  EXPECT_FALSE(z1.LessThan(z2));
  EXPECT_FALSE(z2.LessThan(z1));
  // Unsigned units: U+FFFF after U+0041.
  EXPECT_TRUE(
      AttributeBytesNewValueId(CXString(u"A")).LessThan(AttributeBytesNewValueId(CXString(u"\xFFFF"))));

  const AttributeBytesCapabilityId c15(1, 5), c23(2, 3), c24(2, 4);
  // The feature outranks the type: (1, 5) comes before (2, 3) although 5 is greater than 3.
  EXPECT_TRUE(c15.LessThan(c23));
  EXPECT_FALSE(c23.LessThan(c15));
  EXPECT_TRUE(c23.LessThan(c24));
  const AttributeBytesNewCapabilityId n1(CXString(u"Ab"), 5), n2(CXString(u"Ab"), 6), n3(CXString(u"B"), 1);
  EXPECT_TRUE(n1.LessThan(n2));
  EXPECT_TRUE(n2.LessThan(n3));

  // Equal payloads of different kinds are not equal.
  EXPECT_FALSE(AttributeBytesFeatureId(5).IsEqual(AttributeBytesValueId(5)));
  EXPECT_TRUE(AttributeBytesFeatureId(5) == AttributeBytesFeatureId(5));
}

TEST(AttributeBytesIdTest, FactoryMakesDefaults) {
  AttributeBytesIdFactory oFactory;
  // Kinds 2 to 9 are the ones with a class, the same range that the golden table covers.
  for (int iKind = 2; iKind <= 9; ++iKind) {
    std::unique_ptr<AttributeBytesId> po =
        oFactory.CreateAttributeBytesId(static_cast<AttributeBytesId::AttributeBytesIdEnum>(iKind));
    EXPECT_EQ(po->GetAttributeBytesIdType(), iKind);
  }
  auto poCap = oFactory.CreateAttributeBytesId(AttributeBytesId::ABIDE_NEWCAPABILITY);
  const auto& kroCap = static_cast<const AttributeBytesNewCapabilityId&>(*poCap);
  EXPECT_TRUE(kroCap.GetNewFeatureId().IsEmpty());
  EXPECT_EQ(kroCap.GetCapabilityTypeEnum(), 0);
  auto poFeature = oFactory.CreateAttributeBytesId(AttributeBytesId::ABIDE_FEATURE);
  EXPECT_EQ(static_cast<const AttributeBytesFeatureId&>(*poFeature).GetFeatureId(), 0);
}

TEST(AttributeBytesIdTest, DisplayStrings) {
  EXPECT_EQ(Str(AttributeBytesFeatureId(42).GetDumpDisplayString(false)),
            u"ABIDE_FEATURE AttributeBytes Id: 42 (0x2a)");
  EXPECT_EQ(Str(AttributeBytesNewValueId(CXString(u"Tray 1")).GetDumpDisplayString(false)),
            u"ABIDE_NEWVALUE AttributeBytes Id: Tray 1");
  EXPECT_EQ(Str(AttributeBytesListOfValuesItemId(4).GetDumpDisplayString(true)),
            u"ABIDE_LISTOFVALUESITEM AttributeBytes Id: index 4");
  EXPECT_EQ(Str(AttributeBytesNameSpacesId(3).GetDumpDisplayString(true)),
            u"ABIDE_NAMESPACE AttributeBytes Id: 3");
  EXPECT_EQ(Str(AttributeBytesCapabilityId(42, 3).GetDumpDisplayString(false)),
            u"ABIDE_CAPABILITY AttributeBytes Id: feature 42 (0x2a), type 3 (0x3)");
  EXPECT_EQ(Str(AttributeBytesNewCapabilityId(CXString(u"Ab"), 2).GetDumpDisplayString(false)),
            u"ABIDE_NEWCAPABILITY AttributeBytes Id: feature Ab, type 2 (0x2)");
  FailedCheckRecorder oChecks;
  // Kind 0 has no name, so the fallback text comes back and one failed check is reported, which
  // the recorder catches.
  EXPECT_EQ(
      Str(AttributeBytesId::GetDebugDisplayString(static_cast<AttributeBytesId::AttributeBytesIdEnum>(0))),
      u"UNKNOWN!");
  EXPECT_EQ(oChecks.Count(), 1);
}

TEST(AttributeBytesIdTest, WriterRefusesKeywordsTheReaderCannotReadBack) {
  // 32768 is 0x8000, the first length whose 16-bit count has its top bit set, and the reader
  // refuses such a count. Hence the writer has to throw, and 32767 is the limit.
  const std::u16string sLong(32768, u'k');
  const CXString csLong(sLong.c_str());
  EXPECT_THROW(AttributeBytesNewFeatureId(csLong).GetTypeAndIdentifierState(), ExceptionInvalidArgument);
  EXPECT_THROW(AttributeBytesNewCapabilityId(csLong, 1).GetTypeAndIdentifierState(),
               ExceptionInvalidArgument);
  // The largest keyword that fits round-trips.
  CXString csMax = csLong.Left(32767);
  const ByteBuffer buf = AttributeBytesNewValueId(csMax).GetTypeAndIdentifierState();
  // One kind byte, two count bytes and 65534 bytes of units make 65537 bytes, so the size no
  // longer fits 16 bits.
  EXPECT_EQ(buf.size(), 1u + 2u + 2u * 32767u);
  EXPECT_TRUE(Read(buf)->IsEqual(AttributeBytesNewValueId(csMax)));
}
