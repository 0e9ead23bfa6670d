/*
 * Checks that AttributeBytesRawList keeps its records as one serialized state, a four-byte
 * signature followed by the records back to back. Lists are built by appending records, by opening
 * and closing list records in place, by importing an indexed list or by reading a state; the
 * results are then compared as bytes, as lists or record by record through an iterator. The
 * failure tests rest on two rules: the signature is checked when a state comes in, while a record
 * is checked when an iterator reaches it, and a refused operation leaves the list or iterator
 * where it was. The helpers in the unnamed namespace supply one two-record list, as bytes and as
 * an object, that many of the tests share.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "AttributeBytesTestSupport.h"
#include "NarrowText.h"

using namespace abtest;

namespace {

// A record is an identifier kind byte (0x02 for a feature), the identifier as four bytes with the
// lowest first, a value type byte (0x03 integer, 0x05 boolean), a flag byte that is 0 for a
// specified value and 1 for an unspecified one, and the payload. An integer payload takes four
// bytes and a boolean one, so the records are 11 and 8 bytes long and the state is 4 + 11 + 8 =
// 23.
const ByteBuffer kRawTwoRecordList =
    Bytes({0x41, 0x42, 0x52, 0x4C,                                // ABRL
           0x02, 0x0A, 0,    0,    0, 0x03, 0x00, 0x07, 0, 0, 0,  // feature 10 = 7
           0x02, 0x0C, 0,    0,    0, 0x05, 0x00, 0x01});         // feature 12 = true

// Builds the list through record objects, so comparing it with kRawTwoRecordList sets the writer
// against bytes spelled out by hand. Each call returns a fresh list, which a test may change or
// move from without touching another.
AttributeBytesRawList TwoRecordList() {
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));
  return oList;
}

// Walks the list through the base class interface, so it serves raw and indexed lists alike. The
// records come back in the list's own iteration order, and an exception from a damaged record
// passes through to the caller.
std::vector<AttributeBytes> Records(const AttributeBytesList& kroList) {
  std::vector<AttributeBytes> v;
  // The iterator holds the position and GetNextAttributeBytes moves it on, so IsValid has to be
  // asked before each read; a read past the last record throws.
  std::unique_ptr<AttributeBytesListIterator> po = kroList.GetIterator();
  while (kroList.IsValid(*po)) v.push_back(kroList.GetNextAttributeBytes(*po));
  return v;
}

}  // namespace

// An empty list still has a state: the signature alone, four bytes. Code that tests for emptiness
// by the size of the state would therefore get it wrong.
TEST(AttributeBytesRawListTest, EmptyList) {
  const AttributeBytesRawList oList;
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(oList.LengthIsExactlyOne());
  EXPECT_EQ(Vec(oList.GetAttributeBytesRawListState()), Vec(Bytes({0x41, 0x42, 0x52, 0x4C})));
  // With no record to stand on, a new iterator is invalid from the start.
  EXPECT_FALSE(oList.IsValidRawListIterator(oList.GetRawListIterator()));
}

// Writing and reading are checked separately against fixed bytes. A round trip alone would still
// pass if both sides changed the format in the same way.
TEST(AttributeBytesRawListTest, GoldenStateBothWays) {
  const AttributeBytesRawList oList = TwoRecordList();
  EXPECT_EQ(Vec(oList.GetAttributeBytesRawListState()), Vec(kRawTwoRecordList));
  const AttributeBytesRawList oRead(kRawTwoRecordList);
  EXPECT_TRUE(oRead == oList);
  const std::vector<AttributeBytes> v = Records(oRead);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0] == AttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)));
  EXPECT_TRUE(v[1] == AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));

  // The list-value record that holds it, kind 1, under feature 20.
  const AttributeBytes oHolder(AttributeBytesFeatureId(20), AttributeBytesListValue(1, oList));
  // The head of a list record is 12 bytes: five for the identifier (0x14 is 20), then the type
  // 0x0B, the flag, the kind of list and a four-byte count. The count 0x17 is 23, the whole nested
  // state including its own signature, not the number of records.
  const ByteBuffer kHolder =
      Concat({Bytes({0x02, 0x14, 0, 0, 0, 0x0B, 0x00, 0x01, 0x17, 0, 0, 0}), kRawTwoRecordList});
  EXPECT_EQ(Vec(oHolder.GetAttributeBytesState()), Vec(kHolder));
  const AttributeBytes oHolderRead(kHolder);
  EXPECT_TRUE(oHolderRead == oHolder);
  AttributeBytesRawList oNested;
  // GetValue fills a list the caller supplies, so the nested list can be compared on its own,
  // apart from the record that carried it.
  oHolderRead.GetAttributeBytesValue().GetListValue().GetValue(oNested);
  EXPECT_TRUE(oNested == oList);
}

// Calling the state getter on an rvalue gives up the list's buffer. The bytes must equal those an
// ordinary call returns, with no spare room showing behind the last record, and the list must be
// empty afterwards.
TEST(AttributeBytesRawListTest, AListAboutToGoHandsItsBufferOverAsTheSameState) {
  // Empty and with records, written record by record (the buffer has room
  // behind them) or read from a state (it has none).
  EXPECT_EQ(Vec(TwoRecordList().GetAttributeBytesRawListState()), Vec(kRawTwoRecordList));
  for (int cRecords : {0, 1, 2, 3}) {
    SCOPED_TRACE(cRecords);
    AttributeBytesRawList oWritten;
    for (int i = 0; i < cRecords; ++i)
      oWritten.AddAttributeBytes(AttributeBytesFeatureId(10 + i), AttributeBytesIntegerValue(i));
    // Taken from an lvalue, so oWritten keeps its records and can still be moved from below. The
    // same bytes also seed oRead, which gives both lists equal content but a different origin.
    const ByteBuffer bufExpected = oWritten.GetAttributeBytesRawListState();
    AttributeBytesRawList oRead(bufExpected);
    EXPECT_EQ(Vec(std::move(oWritten).GetAttributeBytesRawListState()), Vec(bufExpected));
    // The list is looked at after the move on purpose: a list that has given its buffer away must
    // report itself empty, not merely be fit for destruction.
    EXPECT_TRUE(oWritten.IsEmpty());
    EXPECT_EQ(Vec(std::move(oRead).GetAttributeBytesRawListState()), Vec(bufExpected));
    EXPECT_TRUE(oRead.IsEmpty());
  }
}

// Constructing from an rvalue buffer takes the buffer over, but the checks have to come before the
// taking. If the constructor moved first and threw afterwards, the caller would lose the bytes
// together with the list.
TEST(AttributeBytesRawListTest, AStateTakenOverIsTheListACopyReadsAndARefusedOneStaysTheCallers) {
  // Records are checked only when reached, so the last state is taken too.
  for (const ByteBuffer& krbufState :
       {Bytes({0x41, 0x42, 0x52, 0x4C}), kRawTwoRecordList, Bytes({0x41, 0x42, 0x52, 0x4C, 0x02, 0x01})}) {
    SCOPED_TRACE(krbufState.size());
    // krbufState is const and is needed again for the comparison, so a separate copy is given
    // away.
    ByteBuffer bufState = krbufState;
    const AttributeBytesRawList oTaken(std::move(bufState));
    EXPECT_TRUE(oTaken == AttributeBytesRawList(krbufState));
    EXPECT_EQ(Vec(oTaken.GetAttributeBytesRawListState()), Vec(krbufState));
  }
  // The third byte is 0x49 where a raw list has 0x52, so the state is long enough for a signature
  // but carries the wrong one.
  const ByteBuffer kbufBadSignature = Bytes({0x41, 0x42, 0x49, 0x4C, 0x02, 1, 0, 0, 0});
  ByteBuffer bufState = kbufBadSignature;
  EXPECT_THROW(AttributeBytesRawList{std::move(bufState)}, ExceptionMissingOrBadAttributeBytesFormat);
  // The std::move in the refused call was only a cast; since nothing was taken from the buffer, it
  // must still hold all nine bytes.
  EXPECT_EQ(Vec(bufState), Vec(kbufBadSignature));
  // Three bytes cannot hold the signature, and that is reported as too few bytes and not as a bad
  // signature. Callers can tell the two cases apart by the exception type.
  const ByteBuffer kbufShort = Bytes({0x41, 0x42, 0x52});
  bufState = kbufShort;
  EXPECT_THROW(AttributeBytesRawList{std::move(bufState)}, ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_EQ(Vec(bufState), Vec(kbufShort));
}

TEST(AttributeBytesRawListTest, RecordsWrittenInPlaceMatchTheRecordObjects) {
  // The same nested lists both ways: a list record under feature 30 holding
  // a record and a list record (kind 0, unspecified) under feature 20 that
  // holds the two-record list, then a plain record after it.
  const AttributeBytesListValue oInner(0, TwoRecordList());
  // The specified flag belongs to the list value and not to its records, so clearing it on a copy
  // changes one byte of the written head and leaves the nested state alone.
  AttributeBytesListValue oInnerUnspecified(oInner);
  oInnerUnspecified.SetIsSpecified(false);
  AttributeBytesRawList oMiddle;
  oMiddle.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(-1, false)));
  oMiddle.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(20), oInnerUnspecified));
  AttributeBytesRawList oExpected;
  // The sizes add up from the inside: oMiddle is 4 + 11 + (12 + 23) = 50 bytes, so the record
  // under feature 30 takes 12 + 50 = 62 and the finished list, with the 8-byte boolean record, 4 +
  // 62 + 8 = 74.
  oExpected.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(30), AttributeBytesListValue(1, oMiddle)));
  oExpected.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));

  AttributeBytesRawList oInPlace;
  // From here until the matching close, appended records go into the nested list. The count stands
  // in front of them in the bytes, so its final value is not known before CloseListRecord.
  const AttributeBytesRawList::OpenRecord oOuter = oInPlace.OpenListRecord(AttributeBytesFeatureId(30), 1, true);
  // The nested list already exists at this point, yet its signature must not be taken for a
  // record.
  EXPECT_FALSE(oInPlace.HasNestedRecords(oOuter));
  oInPlace.AddAttributeBytes(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(-1, false));
  EXPECT_TRUE(oInPlace.HasNestedRecords(oOuter));
  // A second list opened inside the first. The inner one has to be closed before the outer,
  // because the outer count covers the inner record as well.
  const AttributeBytesRawList::OpenRecord oNested = oInPlace.OpenListRecord(AttributeBytesFeatureId(20), 0, false);
  oInPlace.AddAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7));
  oInPlace.AddAttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true));
  oInPlace.CloseListRecord(oNested);
  // A list opened and dropped, empty or not, leaves no byte behind.
  for (bool fWithRecord : {false, true}) {
    // Dropping happens while the outer list is open and already has records, so the cut must fall
    // exactly where the dropped head began. One byte too many or too few would show up in the
    // final comparison.
    const AttributeBytesRawList::OpenRecord oDropped = oInPlace.OpenListRecord(AttributeBytesFeatureId(40), 1, true);
    if (fWithRecord) oInPlace.AddAttributeBytes(AttributeBytesFeatureId(41), AttributeBytesIntegerValue(1));
    oInPlace.DropListRecord(oDropped);
  }
  oInPlace.CloseListRecord(oOuter);
  // Once the outer list is closed, the same call appends to the top level again. This record has
  // to become a sibling of feature 30 and not its last child.
  oInPlace.AddAttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true));
  EXPECT_EQ(Vec(oInPlace.GetAttributeBytesRawListState()), Vec(oExpected.GetAttributeBytesRawListState()));
  // Reading the list back proves more than equal bytes: two top-level records mean that the closed
  // outer count spans exactly its nested records.
  const std::vector<AttributeBytes> v = Records(oInPlace);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0] == Records(oExpected)[0]);
}

TEST(AttributeBytesRawListTest, EveryWriterWritesTheRecordsBytes) {
  // Records of one-number identifiers with integer or boolean values are put
  // together apart from the identifiers' and values' own writers: each pair
  // of kinds, numbers at the ends of their ranges and both flags, written by
  // every list writer, gives the record's bytes, and where the bytes are
  // spelled out here, those bytes.
  const AttributeBytesFeatureId koFeature(0x7FFFFFFF);
  const AttributeBytesValueId koValueId(-2);
  const AttributeBytesListOfValuesItemId koItem(0);
  const AttributeBytesCapabilityId koCapability(12, 3);
  const AttributeBytesNewFeatureId koNamed(CXString(u"kvnd-x"));
  // The smallest LONG. The cast from the unsigned pattern avoids negating a literal that does not
  // fit, and the written payload is 00 00 00 80.
  const AttributeBytesIntegerValue koInteger(static_cast<LONG>(0x80000000u));
  // 258 is 0x0102, so its two low bytes differ (02 01 00 00) and a swapped byte order cannot go
  // unnoticed.
  const AttributeBytesIntegerValue koUnspecifiedInteger(258, false);
  const AttributeBytesBooleanValue koTrue(true);
  const AttributeBytesBooleanValue koUnspecifiedFalse(false, false);
  const AttributeBytesStringValue koString(CXString(u"ab"));
  const AttributeBytesOptionValue koOption(AttributeBytesValueId(7));
  // Identifier and value are held by reference, so the objects declared above must outlive the
  // table. Temporaries written straight into a row would be gone before the loop reads them.
  struct Case {
    const AttributeBytesId& kroId;
    const AttributeBytesValue& kroValue;
    std::vector<BYTE> vExpected;  // empty: the record object's bytes only
  };
  const Case kaCases[] = {
      {koFeature, koInteger, {0x02, 0xFF, 0xFF, 0xFF, 0x7F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {koFeature, koUnspecifiedFalse, {0x02, 0xFF, 0xFF, 0xFF, 0x7F, 0x05, 0x01, 0x00}},
      {koValueId, koUnspecifiedInteger, {0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x03, 0x01, 0x02, 0x01, 0x00, 0x00}},
      {koItem, koTrue, {0x06, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01}},
      {koItem, koString, {}},
      {koFeature, koOption, {}},
      {koCapability, koInteger, {}},
      {koNamed, koTrue, {}},
      {koNamed, koString, {}},
  };
  for (const Case& krCase : kaCases) {
    const AttributeBytes oRecord(krCase.kroId, krCase.kroValue);
    // Names the record in every failure below; without it a mismatch would not show which
    // identifier and value were being written.
    SCOPED_TRACE(ordantest::Narrow(Str(oRecord.GetDumpDisplayString(true))));
    const ByteBuffer bufRecord = oRecord.GetAttributeBytesState();
    if (!krCase.vExpected.empty()) {
      EXPECT_EQ(Vec(bufRecord), krCase.vExpected);
    }
    const ByteBuffer bufState = Concat({Bytes({0x41, 0x42, 0x52, 0x4C}), bufRecord});
    AttributeBytesIndexedList oIndexed;
    oIndexed.AddAttributeBytes(oRecord);
    AttributeBytesRawList oFromIndexed;
    // An import builds the raw list by a path of its own, so it is held to the same bytes as the
    // direct writers.
    oFromIndexed.ImportFromIndexedList(oIndexed);
    EXPECT_EQ(Vec(oFromIndexed.GetAttributeBytesRawListState()), Vec(bufState));
    // Writer 0 takes an identifier and a value apart, writer 1 a finished record and writer 2 a
    // shared pointer to one. A list may mix them freely, so their bytes must agree.
    for (int iWriter = 0; iWriter < 3; ++iWriter) {
      SCOPED_TRACE(iWriter);
      AttributeBytesRawList oList;
      if (iWriter == 0) oList.AddAttributeBytes(krCase.kroId, krCase.kroValue);
      if (iWriter == 1) oList.AddAttributeBytes(oRecord);
      if (iWriter == 2) oList.AddAttributeBytes(OdqSharedPtr<AttributeBytes>(new AttributeBytes(oRecord)));
      EXPECT_EQ(Vec(oList.GetAttributeBytesRawListState()), Vec(bufState));
      EXPECT_TRUE(Records(oList).at(0) == oRecord);
    }
    // The head of a list record under the same identifier.
    AttributeBytesRawList oInPlace;
    // Opened as unspecified, which is why the expected value further down has its flag cleared
    // too. Running this for every case covers the list heads of named and capability identifiers
    // as well as the one-number ones.
    const AttributeBytesRawList::OpenRecord oOpen = oInPlace.OpenListRecord(krCase.kroId, 1, false);
    oInPlace.AddAttributeBytes(krCase.kroId, krCase.kroValue);
    oInPlace.CloseListRecord(oOpen);
    AttributeBytesRawList oNested;
    oNested.AddAttributeBytes(oRecord);
    // The expected bytes take the long way round, through a list object, a list value and a
    // record, and share no in-place open or close with the list under test.
    AttributeBytesListValue oList(1, oNested);
    oList.SetIsSpecified(false);
    EXPECT_EQ(Vec(oInPlace.GetAttributeBytesRawListState()),
              Vec(Concat({Bytes({0x41, 0x42, 0x52, 0x4C}), AttributeBytes(krCase.kroId, oList).GetAttributeBytesState()})));
  }
}

// A raw list is a sequence and not a set: equal records are both kept, the order of adding is the
// order of reading, and equality depends on that order.
TEST(AttributeBytesRawListTest, DuplicatesOrderAndCounting) {
  AttributeBytesRawList oList;
  const AttributeBytes oRecord(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(5));
  oList.AddAttributeBytes(oRecord);
  EXPECT_TRUE(oList.LengthIsExactlyOne());
  oList.AddAttributeBytes(OdqSharedPtr<AttributeBytes>(new AttributeBytes(oRecord)));
  EXPECT_FALSE(oList.LengthIsExactlyOne());
  // Two equal integer records make 4 + 2 * 11 = 26 bytes; the signature is written once however
  // many records follow.
  EXPECT_EQ(oList.GetAttributeBytesRawListState().size(), 4u + 2u * oRecord.GetAttributeBytesState().size());
  const std::vector<AttributeBytes> v = Records(oList);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0] == v[1]);

  AttributeBytesRawList a, b;
  a.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  a.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(2), AttributeBytesIntegerValue(2)));
  b.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(2), AttributeBytesIntegerValue(2)));
  b.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  // Both lists hold the same two records, but in opposite order, so their states differ and the
  // lists are unequal.
  EXPECT_FALSE(a == b);
  oList.DeleteAllAttributeBytes();
  EXPECT_TRUE(oList.IsEmpty());
}

TEST(AttributeBytesRawListTest, IteratorFailures) {
  const AttributeBytesRawList oList = TwoRecordList();
  AttributeBytesRawListIterator it = oList.GetRawListIterator();
  // The results are thrown away; the two reads serve to carry the iterator past both records, so
  // the third finds nothing.
  oList.GetNextAttributeBytesFromRawListIterator(it);
  oList.GetNextAttributeBytesFromRawListIterator(it);
  EXPECT_EQ(
      ThrownMessage<ExceptionIndexOutOfBounds>([&] { oList.GetNextAttributeBytesFromRawListIterator(it); }),
      u"Invalid iterator supplied!");
  // An iterator of the other list class.
  const AttributeBytesIndexedList oIndexed;
  // An indexed list's iterator passes the compiler because both lists share the base iterator
  // type, so the mismatch has to be caught at run time. That must happen in IsValid as well as in
  // the read, since callers ask IsValid first.
  std::unique_ptr<AttributeBytesListIterator> poForeign = oIndexed.GetIterator();
  EXPECT_EQ(ThrownMessage<ExceptionAttributeValueTypeMismatch>([&] { oList.IsValid(*poForeign); }),
            u"Incoming AttributeBytesListIterator is the wrong type for this class!");
  EXPECT_THROW(oList.GetNextAttributeBytes(*poForeign), ExceptionAttributeValueTypeMismatch);
}

// An import replaces the content of an existing list, so the new state has to pass its checks
// before the old one is let go.
TEST(AttributeBytesRawListTest, BadStatesLeaveTheListAsItWas) {
  AttributeBytesRawList oList = TwoRecordList();
  EXPECT_EQ(ThrownMessage<ExceptionMissingOrBadAttributeBytesFormat>([&] {
              oList.ImportAttributeBytesRawListState(Bytes({0x41, 0x42, 0x49, 0x4C, 0x02, 1, 0, 0, 0}));
            }),
            u"Import request ignored. This expected signature is missing or doesn't match.");
  EXPECT_TRUE(oList == TwoRecordList());
  EXPECT_THROW(oList.ImportAttributeBytesRawListState(Bytes({0x41, 0x42, 0x52})),
               ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_TRUE(oList == TwoRecordList());

  // Records are checked only when reached.
  oList.ImportAttributeBytesRawListState(Bytes({0x41, 0x42, 0x52, 0x4C, 0x02, 0x01}));
  // The two bytes behind the signature are too few even for an identifier, yet they count as
  // content, so a list can be non-empty and still have no readable record.
  EXPECT_FALSE(oList.IsEmpty());
  AttributeBytesRawListIterator it = oList.GetRawListIterator();
  EXPECT_THROW(oList.GetNextAttributeBytesFromRawListIterator(it), ExceptionNotEnoughBytesForDesiredDataType);
  // A failed read must not advance the iterator. A loop that catches the exception and carries on
  // while the iterator is valid would therefore meet the same record again and never end.
  EXPECT_TRUE(oList.IsValidRawListIterator(it));  // stays at position 0
  // Reading once more fails in the same way, which shows that the first failure changed nothing.
  EXPECT_THROW(oList.GetNextAttributeBytesFromRawListIterator(it), ExceptionNotEnoughBytesForDesiredDataType);
}

TEST(AttributeBytesRawListTest, ListValues) {
  const AttributeBytesListValue k1(1, TwoRecordList()), k0(0, TwoRecordList());
  // The kind of list counts for equality but not for LessThan: with the same records, kinds 1 and
  // 0 are unequal and yet neither is less. Code that takes "neither less" to mean "equal" would
  // treat these two as one.
  EXPECT_FALSE(k1.IsEqual(k0));
  EXPECT_FALSE(k1.LessThan(k0));
  EXPECT_FALSE(k0.LessThan(k1));
  // Between different types the order goes by type and not by payload: integers come before lists,
  // and lists before date-times.
  EXPECT_TRUE(k1.LessThan(AttributeBytesDateTimeValue()));
  EXPECT_FALSE(k1.LessThan(AttributeBytesIntegerValue(1)));
  EXPECT_TRUE(AttributeBytesIntegerValue(1).LessThan(k1));
  EXPECT_TRUE(k1.IsList());
  EXPECT_FALSE(AttributeBytesIntegerValue(1).IsList());

  // A damaged nested state leaves the value's list (and kind) as they were.
  AttributeBytes oRecord(AttributeBytesFeatureId(20), k1);
  // The outer parts are sound here: feature 20, a list type, kind 0 and a count of 4 that matches
  // the four bytes left. Only the nested signature is wrong, so the failure comes after the new
  // kind could already have been stored.
  EXPECT_THROW(oRecord.ImportAttributeBytesState(
                   Bytes({0x02, 0x14, 0, 0, 0, 0x0B, 0x00, 0x00, 0x04, 0, 0, 0, 0x41, 0x42, 0x49, 0x4C})),
               ExceptionMissingOrBadAttributeBytesFormat);
  EXPECT_TRUE(oRecord == AttributeBytes(AttributeBytesFeatureId(20), k1));
  // Count beyond what is left.
  EXPECT_THROW(oRecord.ImportAttributeBytesState(
                   Bytes({0x02, 0x14, 0, 0, 0, 0x0B, 0x00, 0x00, 0x05, 0, 0, 0, 0x41, 0x42, 0x52, 0x4C})),
               ExceptionNotEnoughBytesForDesiredDataType);
}

TEST(AttributeBytesRawListTest, ListsNestInLists) {
  // Three levels: the innermost list inside a list value inside a list.
  AttributeBytesRawList oInner = TwoRecordList();
  AttributeBytesRawList oMiddle;
  oMiddle.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(30), AttributeBytesListValue(0, oInner)));
  oMiddle.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(31), AttributeBytesIntegerValue(31)));
  AttributeBytesRawList oOuter;
  oOuter.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(40), AttributeBytesListValue(1, oMiddle)));
  oOuter.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(41), AttributeBytesBooleanValue(false)));

  // The outer state alone is passed on, 4 + (12 + 50) + 8 = 74 bytes. Whatever is read below must
  // come out of those bytes and cannot lean on the objects that made them.
  const AttributeBytesRawList oRead(oOuter.GetAttributeBytesRawListState());
  EXPECT_TRUE(oRead == oOuter);
  const std::vector<AttributeBytes> vOuter = Records(oRead);
  ASSERT_EQ(vOuter.size(), 2u);
  EXPECT_TRUE(vOuter[1] == AttributeBytes(AttributeBytesFeatureId(41), AttributeBytesBooleanValue(false)));
  AttributeBytesRawList oMiddleRead;
  // Refers into vOuter[0], so vOuter has to stay alive and unchanged while this reference is used.
  const AttributeBytesListValue& kroMiddleValue = vOuter[0].GetAttributeBytesValue().GetListValue();
  EXPECT_EQ(kroMiddleValue.GetKindOfList(), 1);
  kroMiddleValue.GetValue(oMiddleRead);
  const std::vector<AttributeBytes> vMiddle = Records(oMiddleRead);
  ASSERT_EQ(vMiddle.size(), 2u);
  AttributeBytesRawList oInnerRead;
  vMiddle[0].GetAttributeBytesValue().GetListValue().GetValue(oInnerRead);
  EXPECT_TRUE(oInnerRead == oInner);
  EXPECT_EQ(Records(oInnerRead).size(), 2u);
}

// ReadNextAttributeBytes reuses the record passed in, where GetNextAttributeBytes returns a new
// one. Nothing of the previous record may show through: no flag, no tail of a longer name and no
// leftover nested records.
TEST(AttributeBytesRawListTest, RecordsReadIntoOneRecordAreTheRecordsReadApart) {
  // Kinds change from record to record and repeat with other payloads and
  // flags; a nested list is followed by a shorter one.
  AttributeBytesRawList oLonger = TwoRecordList();
  oLonger.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(13), AttributeBytesIntegerValue(-13)));
  AttributeBytesRawList oShorter;
  oShorter.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(14), AttributeBytesBooleanValue(false, false)));
  // The order matters. Neighbours of the same kind make a held object be read into again,
  // neighbours of different kinds make it be replaced, and the list of 34 bytes comes right before
  // the one of 12, so bytes left over from the longer one would show.
  const AttributeBytes aRecords[] = {
      AttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)),
      AttributeBytes(AttributeBytesFeatureId(11), AttributeBytesIntegerValue(-3, false)),
      AttributeBytes(AttributeBytesNewFeatureId(CXString(u"kvnd-priv-long-name")), AttributeBytesStringValue(CXString(u"abc"))),
      AttributeBytes(AttributeBytesNewFeatureId(CXString(u"kvnd-priv-x")), AttributeBytesStringValue(CXString(u""), false)),
      AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"v")))),
      AttributeBytes(AttributeBytesFeatureId(15), AttributeBytesOptionValue(AttributeBytesFeatureId(99), false)),
      AttributeBytes(AttributeBytesFeatureId(20), AttributeBytesListValue(1, oLonger)),
      AttributeBytes(AttributeBytesFeatureId(21), AttributeBytesListValue(0, oShorter)),
      AttributeBytes(AttributeBytesFeatureId(22), AttributeBytesListValue(1, AttributeBytesRawList())),
      AttributeBytes(AttributeBytesFeatureId(23), AttributeBytesBooleanValue(true)),
      AttributeBytes(AttributeBytesFeatureId(24), AttributeBytesBooleanValue(false, false)),
      AttributeBytes(AttributeBytesListOfValuesItemId(3), AttributeBytesIntegerValue(0x01020304)),
      AttributeBytes(AttributeBytesListOfValuesItemId(4), AttributeBytesIntegerValue(-1)),
      AttributeBytes(AttributeBytesValueId(-7), AttributeBytesBooleanValue(true, false)),
      AttributeBytes(AttributeBytesValueId(8), AttributeBytesBooleanValue(true)),
      AttributeBytes(AttributeBytesValueId(9), AttributeBytesIntegerValue(9)),
      AttributeBytes(AttributeBytesFeatureId(25), AttributeBytesIntegerValue(25)),
      // Choices after choices: the held identifier read into again, of the
      // same kind with another payload, flag or a shorter name.
      AttributeBytes(AttributeBytesFeatureId(26), AttributeBytesOptionValue(AttributeBytesValueId(5))),
      AttributeBytes(AttributeBytesFeatureId(27), AttributeBytesOptionValue(AttributeBytesValueId(6), false)),
      AttributeBytes(AttributeBytesFeatureId(28), AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"kvnd-longer-choice")))),
      AttributeBytes(AttributeBytesFeatureId(29), AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"w")))),
      AttributeBytes(AttributeBytesFeatureId(30), AttributeBytesOptionValue(AttributeBytesFeatureId(31))),
  };
  AttributeBytesRawList oRaw;
  AttributeBytesIndexedList oIndexed;
  for (const AttributeBytes& kro : aRecords) {
    oRaw.AddAttributeBytes(kro);
    oIndexed.AddAttributeBytes(kro);
  }
  // The casts give both pointers the same type, which the braced list needs before the loop can
  // deduce its element type.
  for (const AttributeBytesList* kpoList : {static_cast<const AttributeBytesList*>(&oRaw),
                                            static_cast<const AttributeBytesList*>(&oIndexed)}) {
    SCOPED_TRACE(kpoList == &oRaw ? "raw" : "indexed");
    // The expected records come from the same list and not from aRecords, because an indexed list
    // need not iterate in the order in which records were added.
    const std::vector<AttributeBytes> vApart = Records(*kpoList);
    std::unique_ptr<AttributeBytesListIterator> po = kpoList->GetIterator();
    AttributeBytes oRecord = kpoList->GetNextAttributeBytes(*po);
    ASSERT_FALSE(vApart.empty());
    EXPECT_TRUE(oRecord == vApart[0]);
    for (size_t i = 1; i < vApart.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(kpoList->IsValid(*po));
      kpoList->ReadNextAttributeBytes(*po, oRecord);
      EXPECT_TRUE(oRecord == vApart[i]);
    }
    EXPECT_FALSE(kpoList->IsValid(*po));
  }
  // Read in place, the nested list holds exactly the shorter list's bytes.
  std::unique_ptr<AttributeBytesListIterator> po = oRaw.GetIterator();
  AttributeBytes oRecord = oRaw.GetNextAttributeBytes(*po);
  // The first read took entry 0, so seven more leave the record on entry 7, feature 21 with
  // oShorter. Entry 6 held the longer list in the same record just before.
  for (int i = 0; i < 7; ++i) oRaw.ReadNextAttributeBytes(*po, oRecord);
  EXPECT_TRUE(oRecord.GetAttributeBytesValue().GetListValue().GetRawList() == oShorter);
}

TEST(AttributeBytesRawListTest, ARecordThatCannotBeReadIntoARecordLeavesTheIteratorOnIt) {
  AttributeBytesRawList oList;
  // The added third record announces an integer but has one payload byte of four. The first two
  // stay readable, so the failure comes in the middle of a walk.
  oList.ImportAttributeBytesRawListState(Concat({kRawTwoRecordList, Bytes({0x02, 0x0D, 0, 0, 0, 0x03, 0x00, 0x07})}));
  std::unique_ptr<AttributeBytesListIterator> po = oList.GetIterator();
  AttributeBytes oRecord = oList.GetNextAttributeBytes(*po);
  oList.ReadNextAttributeBytes(*po, oRecord);
  EXPECT_TRUE(oRecord == AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));
  // The record holds a boolean at this point and the damaged one is an integer, so this is a
  // failure while the value's type changes. The pairs below cover failures where the types stay
  // the same.
  EXPECT_THROW(oList.ReadNextAttributeBytes(*po, oRecord), ExceptionNotEnoughBytesForDesiredDataType);
  ASSERT_TRUE(oList.IsValid(*po));
  // The other way of reading must fail on the same record, which shows that the iterator did not
  // move.
  EXPECT_THROW(oList.GetNextAttributeBytes(*po), ExceptionNotEnoughBytesForDesiredDataType);
  // A record of the kinds the record holds, one byte short.
  const std::pair<ByteBuffer, ByteBuffer> kaShort[] = {
      {Bytes({0x02, 0x0A, 0, 0, 0, 0x03, 0x00, 0x07, 0, 0, 0}), Bytes({0x02, 0x0D, 0, 0, 0, 0x03, 0x00, 0x07, 0, 0})},
      {Bytes({0x02, 0x0C, 0, 0, 0, 0x05, 0x00, 0x01}), Bytes({0x02, 0x0D, 0, 0, 0, 0x05, 0x00})},
      // A choice of a value.
      {Bytes({0x02, 0x0E, 0, 0, 0, 0x02, 0x00, 0x04, 0x05, 0, 0, 0}), Bytes({0x02, 0x0F, 0, 0, 0, 0x02, 0x00, 0x04, 0x06, 0, 0})},
  };
  // In each pair the first record is whole and sets up the target, and the second has the same
  // kinds but is cut: an integer with three bytes of four, a boolean with no payload, and a choice
  // whose identifier has three bytes of four.
  for (const auto& krShort : kaShort) {
    AttributeBytesRawList oShort;
    oShort.ImportAttributeBytesRawListState(Concat({Bytes({0x41, 0x42, 0x52, 0x4C}), krShort.first, krShort.second}));
    std::unique_ptr<AttributeBytesListIterator> poShort = oShort.GetIterator();
    AttributeBytes oRead = oShort.GetNextAttributeBytes(*poShort);
    EXPECT_THROW(oShort.ReadNextAttributeBytes(*poShort, oRead), ExceptionNotEnoughBytesForDesiredDataType);
    ASSERT_TRUE(oShort.IsValid(*poShort));
    EXPECT_THROW(oShort.ReadNextAttributeBytes(*poShort, oRead), ExceptionNotEnoughBytesForDesiredDataType);
  }
  // Past the end of a list.
  const AttributeBytesRawList oWhole = TwoRecordList();
  std::unique_ptr<AttributeBytesListIterator> poWhole = oWhole.GetIterator();
  // oRecord was last used in a failed read. It still serves as a target, so a caller need not make
  // a new record after an exception.
  oWhole.ReadNextAttributeBytes(*poWhole, oRecord);
  oWhole.ReadNextAttributeBytes(*poWhole, oRecord);
  EXPECT_THROW(oWhole.ReadNextAttributeBytes(*poWhole, oRecord), ExceptionIndexOutOfBounds);
}

TEST(AttributeBytesRawListTest, ImportsBetweenListClasses) {
  AttributeBytesIndexedList oIndexed;
  // Added with 12 before 10, yet the raw list comes out as 10, 12: the indexed list gives its
  // records back ordered by identifier, and the import follows that order.
  oIndexed.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));
  oIndexed.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)));
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oIndexed);
  EXPECT_TRUE(oRaw == TwoRecordList());
  AttributeBytesRawList oRaw2;
  // This record must vanish: an import replaces what the list held and does not append to it.
  oRaw2.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(99), AttributeBytesIntegerValue(99)));
  oRaw2.ImportFromOtherList(oIndexed);
  EXPECT_TRUE(oRaw2 == TwoRecordList());
  // Here source and target are the same object. Emptying the target before reading the source
  // would lose both records.
  oRaw2.ImportFromOtherList(oRaw2);  // itself: unchanged
  EXPECT_TRUE(oRaw2 == TwoRecordList());
}

TEST(AttributeBytesRawListTest, ARecordTheWriterRefusesLeavesTheListAsItWas) {
  // Records are written in place into the list: a refused identifier or
  // value, at any depth, must take back what it already wrote.
  const CXString csLong(std::u16string(32768, u'k').c_str());
  AttributeBytesRawList oNestedRefused;
  oNestedRefused.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(5)));
  oNestedRefused.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(6), AttributeBytesIntegerValue(6)));
  // Functions and not finished records, so the refused record is made anew for each use. They
  // capture csLong by reference and must not outlive it.
  const std::vector<std::pair<const char*, std::function<AttributeBytes()>>> kaCases = {
      {"identifier", [&] { return AttributeBytes(AttributeBytesNewFeatureId(csLong), AttributeBytesIntegerValue(1)); }},
      {"value", [&] { return AttributeBytes(AttributeBytesFeatureId(9), AttributeBytesStringValue(csLong)); }},
      {"option's identifier",
       [&] { return AttributeBytes(AttributeBytesFeatureId(9), AttributeBytesOptionValue(AttributeBytesNewValueId(csLong))); }},
  };
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.first);
    AttributeBytesRawList oList = TwoRecordList();
    EXPECT_THROW(oList.AddAttributeBytes(krCase.second()), ExceptionInvalidArgument);
    // The whole state is compared, not just the number of records, because a leftover identifier
    // or head would spoil the bytes for every later reader.
    EXPECT_EQ(oList.GetAttributeBytesRawListState(), kRawTwoRecordList);
    // The same record inside a nested list: the outer list is untouched too.
    AttributeBytesRawList oInner = TwoRecordList();
    EXPECT_THROW(oInner.AddAttributeBytes(krCase.second()), ExceptionInvalidArgument);
    AttributeBytesRawList oOuter = TwoRecordList();
    // The refusal came when the record was added to oInner, so the list moved in here is an
    // ordinary one. The outer list gains one list record on top of its two, which makes three.
    oOuter.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(40), AttributeBytesListValue(1, std::move(oInner))));
    EXPECT_EQ(Records(oOuter).size(), 3u);
  }
}

TEST(AttributeBytesRawListTest, AListTakenOverByAValueWritesTheSameBytesAsACopy) {
  AttributeBytesRawList oTaken = TwoRecordList();
  // The value takes the list's buffer and leaves oTaken empty. Where the records came from must
  // not show in comparisons or in the written bytes.
  const AttributeBytesListValue koMoved(0, std::move(oTaken));
  const AttributeBytesListValue koCopied(0, TwoRecordList());
  EXPECT_TRUE(oTaken.IsEmpty());
  EXPECT_TRUE(koMoved.IsEqual(koCopied));
  EXPECT_EQ(koMoved.GetTypeAndValueState(), koCopied.GetTypeAndValueState());
  EXPECT_TRUE(koMoved.GetRawList() == TwoRecordList());
  // Appending writes what the whole state holds, after what was there.
  ByteBuffer buf = Bytes({0xEE});
  koMoved.AppendTypeAndValueState(buf);
  ByteBuffer bufExpected = Bytes({0xEE});
  bufExpected.append(koCopied.GetTypeAndValueState());
  EXPECT_EQ(buf, bufExpected);
}
