/*
 * Checks that two ways of reading a raw attribute list agree: the list's own iterator, which
 * yields record objects, and a reader that yields plain numbers for common shapes and objects for
 * the rest. Each way is walked recursively into a list of text lines, failures included, and the
 * two texts are compared. Records that come as numbers are first rebuilt into objects, so both
 * walks are dumped by the same function. One test uses an intact list with many record shapes; the
 * other repeats the comparison over truncated and altered copies of its bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListReader.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "NarrowText.h"
#include "OrdanException.h"

using namespace abtest;
using ordantest::Narrow;

namespace {

// A record as its dump, a nested list as its kind and flag followed by its
// records one level deeper, and a failure as its class and message: what a
// walk of a list and its nested lists meets, in order, until it fails.
void Note(std::vector<std::string>& rv, int iDepth, const std::string& krText) {
  // Two spaces per level make the nesting part of the compared text, so a record met at the wrong
  // depth counts as a difference.
  rv.push_back(std::string(static_cast<size_t>(iDepth) * 2, ' ') + krText);
}

std::string DumpOf(const AttributeBytes& kro) { return Narrow(Str(kro.GetDumpDisplayString(true))); }

// The exception is taken by reference so that typeid can name the class that was thrown. The
// name's spelling depends on the compiler, which does no harm here because both walks run in the
// same build.
void NoteFailure(std::vector<std::string>& rv, int iDepth, const OrdanException& kre) {
  Note(rv, iDepth,
       std::string("throws ") + typeid(kre).name() + ": " + Narrow(Str(kre.GetExceptionMesage())));
}

// Through the list's iterator, each record read into one record object, as
// an import reads without the reader.
void WalkThroughIterator(const AttributeBytesRawList& kroList, int iDepth, std::vector<std::string>& rv) {
  std::unique_ptr<AttributeBytesListIterator> po = kroList.GetIterator();
  std::unique_ptr<AttributeBytes> apoRecord;
  try {
    while (kroList.IsValid(*po)) {
      // The first record has to be created from a returned object; later ones are read into that
      // same object, so content left over from the previous record would show up in the dump.
      if (apoRecord)
        kroList.ReadNextAttributeBytes(*po, *apoRecord);
      else
        apoRecord = std::make_unique<AttributeBytes>(kroList.GetNextAttributeBytes(*po));
      Note(rv, iDepth, DumpOf(*apoRecord));
      const AttributeBytesValue& kroValue = apoRecord->GetAttributeBytesValue();
      if (kroValue.IsList()) {
        // The nested walk reads into records of its own, as an import does.
        const AttributeBytesRawList oNested = kroValue.GetListValue().GetRawList();
        // The named copy keeps the nested list alive for the whole inner walk.
        WalkThroughIterator(oNested, iDepth + 1, rv);
      }
    }
  } catch (const OrdanException& kre) {
    NoteFailure(rv, iDepth, kre);
    // Rethrowing lets each enclosing level add its own failure line. A failure at depth 2 leaves
    // three lines, at depths 2, 1 and 0, so the text also shows where the walk was.
    throw;
  }
}

// Covers the kinds that a single number identifies. A kind outside these three fails the test and
// returns null; capabilities need a second number and are built by the caller.
std::unique_ptr<AttributeBytesId> IdOf(BYTE bKind, LONG lNumber) {
  std::unique_ptr<AttributeBytesId> apoId;
  if (bKind == AttributeBytesId::ABIDE_FEATURE)
    apoId = std::make_unique<AttributeBytesFeatureId>(lNumber);
  else if (bKind == AttributeBytesId::ABIDE_VALUE)
    apoId = std::make_unique<AttributeBytesValueId>(lNumber);
  else if (bKind == AttributeBytesId::ABIDE_LISTOFVALUESITEM)
    apoId = std::make_unique<AttributeBytesListOfValuesItemId>(lNumber);
  EXPECT_TRUE(apoId) << static_cast<int>(bKind);
  return apoId;
}

// Turns the reader's numbers back into a full record object, so that its dump can be compared with
// what the iterator gives. Id and value are built separately, and both are moved into the record.
AttributeBytes RecordOf(const AttributeBytesRawListReader::NumberedRecord& kro) {
  std::unique_ptr<AttributeBytesId> apoId =
      kro.bIdType == AttributeBytesId::ABIDE_CAPABILITY
          ? std::make_unique<AttributeBytesCapabilityId>(kro.lId, kro.sCapabilityType)
          : IdOf(kro.bIdType, kro.lId);
  std::unique_ptr<AttributeBytesValue> apoValue;
  if (kro.bValueType == AttributeBytesValue::ABVTE_OPTION) {
    // For a choice, lValue holds the number of the chosen id and bChosenType its kind, so the
    // chosen id is built the same way as the record's own.
    apoValue = std::make_unique<AttributeBytesOptionValue>(IdOf(kro.bChosenType, kro.lValue), kro.fSpecified);
  } else if (kro.bValueType == AttributeBytesValue::ABVTE_INTEGER) {
    apoValue = std::make_unique<AttributeBytesIntegerValue>(kro.lValue, kro.fSpecified);
  } else if (kro.bValueType == AttributeBytesValue::ABVTE_BOOLEAN) {
    // A switch must arrive as exactly 0 or 1. Without this check, the test for non-zero in the
    // next step would hide a value such as 5.
    EXPECT_TRUE(kro.lValue == 0 || kro.lValue == 1) << kro.lValue;
    apoValue = std::make_unique<AttributeBytesBooleanValue>(kro.lValue != 0, kro.fSpecified);
  } else {
    // Lists are the one remaining value type. The nested bytes come as a pointer and a length
    // without the leading list signature, so those four bytes are put in front before a raw list
    // is built from them.
    EXPECT_EQ(kro.bValueType, AttributeBytesValue::ABVTE_LIST);
    // The nested records are in the state the list value holds.
    const ByteBuffer kbufNested =
        Concat({Bytes({0x41, 0x42, 0x52, 0x4C}), ByteBuffer(kro.kpbNested, kro.dwNestedLength)});
    auto apoList =
        std::make_unique<AttributeBytesListValue>(kro.bKindOfList, AttributeBytesRawList(kbufNested));
    // The constructor call passes no specified flag, so it is set afterwards; otherwise an
    // unspecified list would lose that state in the rebuilt record.
    apoList->SetIsSpecified(kro.fSpecified);
    apoValue = std::move(apoList);
  }
  return AttributeBytes(std::move(apoId), std::move(apoValue));
}

// Mirrors the iterator walk line for line: the same depth, the same dump and the same rethrow on
// failure. Any difference in the text then comes from the reading itself.
void WalkThroughReader(AttributeBytesRawListReader& roReader, int iDepth, std::vector<std::string>& rv) {
  std::unique_ptr<AttributeBytes> apoRecord;
  try {
    while (!roReader.IsAtEnd()) {
      // Fresh, zeroed numbers for each record, so a field the reader leaves unset can't carry over
      // from the one before.
      AttributeBytesRawListReader::NumberedRecord oNumbers{};
      // True means the numbers were filled in, false that the record was read into apoRecord. The
      // branch taken decides which of the two may be used.
      if (roReader.ReadNext(oNumbers, apoRecord)) {
        Note(rv, iDepth, DumpOf(RecordOf(oNumbers)));
        if (oNumbers.bValueType == AttributeBytesValue::ABVTE_LIST) {
          // Opens the nested list straight from the numbers, without building a list object first.
          AttributeBytesRawListReader oNested = AttributeBytesRawListReader::Nested(oNumbers);
          WalkThroughReader(oNested, iDepth + 1, rv);
        }
      } else {
        Note(rv, iDepth, DumpOf(*apoRecord));
        const AttributeBytesValue& kroValue = apoRecord->GetAttributeBytesValue();
        if (kroValue.IsList()) {
          // A list whose record came as an object is walked by a reader too, so numbered records
          // inside it are still covered.
          AttributeBytesRawListReader oNested(kroValue.GetListValue().GetRawList());
          WalkThroughReader(oNested, iDepth + 1, rv);
        }
      }
    }
  } catch (const OrdanException& kre) {
    NoteFailure(rv, iDepth, kre);
    throw;
  }
}

// Runs a walk and returns its lines even when it fails. The vector lives outside the try block, so
// lines noted before the exception are kept, with the failure lines at the end. Other exception
// types pass through and fail the test.
template <class Walk>
std::vector<std::string> Walked(Walk&& walk) {
  std::vector<std::string> v;
  try {
    walk(v);
  } catch (const OrdanException&) {
  }
  return v;
}

// Records of every shape the reader reads as numbers, and of others around
// them; lists nest three deep, one empty.
AttributeBytesRawList MixedList() {
  // The innermost list. Its third record has a text id and a text value, so it must come as an
  // object between numbered neighbours.
  AttributeBytesRawList oInner;
  oInner.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)));
  oInner.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true, false)));
  oInner.AddAttributeBytes(AttributeBytes(AttributeBytesNewFeatureId(CXString(u"kvnd-priv-x")),
                                          AttributeBytesStringValue(CXString(u"ab"))));
  AttributeBytesRawList oItem;
  oItem.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(210), AttributeBytesListValue(1, oInner)));
  oItem.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(43), AttributeBytesIntegerValue(-1, false)));
  oItem.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(44), AttributeBytesOptionValue(AttributeBytesFeatureId(45))));
  AttributeBytesRawList oItems;
  oItems.AddAttributeBytes(
      AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oItem)));
  // Four different bytes, so a mix-up in byte order would change the number.
  oItems.AddAttributeBytes(
      AttributeBytes(AttributeBytesListOfValuesItemId(1), AttributeBytesIntegerValue(0x01020304)));
  oItems.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(2),
                                          AttributeBytesOptionValue(AttributeBytesValueId(0x7F000001))));
  oItems.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(3),
                                          AttributeBytesOptionValue(AttributeBytesListOfValuesItemId(5), false)));
  // The chosen id is a text here, not a number. If the reader handed it over as numbers, IdOf
  // would report a failure.
  oItems.AddAttributeBytes(AttributeBytes(
      AttributeBytesListOfValuesItemId(4),
      AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"kvnd-choice")))));
  // Same items as the specified list, so records 149 and 150 differ in id and flag alone.
  AttributeBytesListValue oUnspecified(0, oItems);
  oUnspecified.SetIsSpecified(false);
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(149), AttributeBytesListValue(0, oItems)));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(150), oUnspecified));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesNewFeatureId(CXString(u"kvnd-priv-list")),
                                         AttributeBytesListValue(1, oInner)));
  // An empty nested list adds a line for its own record and none below it.
  oList.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(22), AttributeBytesListValue(1, AttributeBytesRawList())));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesValueId(-7), AttributeBytesBooleanValue(true)));
  // The smallest 32-bit value, written as a subtraction because 2147483648 by itself doesn't fit a
  // 32-bit int.
  oList.AddAttributeBytes(
      AttributeBytes(AttributeBytesValueId(8), AttributeBytesIntegerValue(-2147483647 - 1)));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(15),
                                         AttributeBytesOptionValue(AttributeBytesValueId(99), false)));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(23), AttributeBytesBooleanValue(false)));
  // Capabilities: a list of choices, a count, a switch, a text.
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesCapabilityId(149, 4), AttributeBytesListValue(0, oItems)));
  // A large id with a negative type: the type must keep its sign and must not spill into the id.
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesCapabilityId(0x12345678, -2), AttributeBytesIntegerValue(9, false)));
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesCapabilityId(23, 0x7FFF), AttributeBytesBooleanValue(true)));
  oList.AddAttributeBytes(
      AttributeBytes(AttributeBytesCapabilityId(24, 9), AttributeBytesStringValue(CXString(u"cap text"))));
  return oList;
}

// Compares both walks over one state, which may be damaged. Failing is not required: a changed
// value byte can still give a readable record, and then both sides must read the same changed
// record.
void ExpectSameWalks(const ByteBuffer& kbufState) {
  // Built outside Walked, so an exception from this constructor would fail the test. The callers
  // therefore leave the four signature bytes intact.
  const AttributeBytesRawList oList(kbufState);
  const std::vector<std::string> vIterator =
      Walked([&](std::vector<std::string>& rv) { WalkThroughIterator(oList, 0, rv); });
  const std::vector<std::string> vReader = Walked([&](std::vector<std::string>& rv) {
    AttributeBytesRawListReader oReader(oList);
    WalkThroughReader(oReader, 0, rv);
  });
  EXPECT_EQ(vReader, vIterator);
}

}  // namespace

TEST(AttributeBytesRawListReaderTest, ReadsWhatTheIteratorReads) {
  const ByteBuffer kbufState = MixedList().GetAttributeBytesRawListState();
  const AttributeBytesRawList oList(kbufState);
  std::vector<std::string> vReader;
  AttributeBytesRawListReader oReader(oList);
  // Called without Walked: on an intact list, any exception has to fail the test.
  WalkThroughReader(oReader, 0, vReader);
  std::vector<std::string> vIterator;
  WalkThroughIterator(oList, 0, vIterator);
  EXPECT_EQ(vReader, vIterator);
  // The 12 top-level records bring 36 nested ones. The shared items list counts 11 (5 items, 3
  // records in the first item, 3 innermost) and is used three times, and the text-id list adds 3
  // more: 12 + 33 + 3 = 48. A new record in MixedList changes this sum.
  EXPECT_EQ(vReader.size(), 48u);
  // The numbered records, nested lists included, come as numbers.
  AttributeBytesRawListReader oTop(oList);
  std::unique_ptr<AttributeBytes> apoRecord;
  AttributeBytesRawListReader::NumberedRecord oNumbers{};
  ASSERT_TRUE(oTop.ReadNext(oNumbers, apoRecord));
  EXPECT_EQ(oNumbers.lId, 149);
  EXPECT_EQ(oNumbers.bKindOfList, 0);
  EXPECT_TRUE(oNumbers.fSpecified);
  // The second record is the unspecified list under id 150.
  ASSERT_TRUE(oTop.ReadNext(oNumbers, apoRecord));
  EXPECT_FALSE(oNumbers.fSpecified);
  // The third record has a text id, so it comes as an object although its value is a list.
  EXPECT_FALSE(oTop.ReadNext(oNumbers, apoRecord));
  ASSERT_TRUE(apoRecord);
  EXPECT_TRUE(apoRecord->GetAttributeBytesValue().IsList());
  EXPECT_TRUE(AttributeBytesRawListReader(AttributeBytesRawList()).IsAtEnd());
  // A choice of a one-number identifier comes as numbers too: the kind and
  // number chosen, and whether it is specified.
  std::vector<std::string> vChoices;
  // Stays on the top level, so the choices inside the nested lists don't appear and id 15 is the
  // one match.
  for (AttributeBytesRawListReader oWalk(oList); !oWalk.IsAtEnd();) {
    // The result of ReadNext must be tested first: after false, oNumbers doesn't describe the
    // current record.
    if (!oWalk.ReadNext(oNumbers, apoRecord) || oNumbers.bValueType != AttributeBytesValue::ABVTE_OPTION) continue;
    vChoices.push_back(std::to_string(oNumbers.lId) + ":" + std::to_string(oNumbers.bChosenType) + "/" +
                       std::to_string(oNumbers.lValue) + (oNumbers.fSpecified ? "" : " unspecified"));
  }
  EXPECT_EQ(vChoices, std::vector<std::string>{"15:" + std::to_string(AttributeBytesId::ABIDE_VALUE) + "/99 unspecified"});
  // So does a capability with a number or a list: its feature and type.
  std::vector<std::string> vCapabilities;
  for (AttributeBytesRawListReader oWalk(oList); !oWalk.IsAtEnd();) {
    // The fourth capability holds a text and comes as an object, so it is skipped here and three
    // are expected.
    if (!oWalk.ReadNext(oNumbers, apoRecord) || oNumbers.bIdType != AttributeBytesId::ABIDE_CAPABILITY) continue;
    vCapabilities.push_back(std::to_string(oNumbers.lId) + "/" + std::to_string(oNumbers.sCapabilityType) + ":" +
                            std::to_string(oNumbers.bValueType));
  }
  EXPECT_EQ(vCapabilities, (std::vector<std::string>{
                               "149/4:" + std::to_string(AttributeBytesValue::ABVTE_LIST),
                               std::to_string(0x12345678) + "/-2:" + std::to_string(AttributeBytesValue::ABVTE_INTEGER),
                               "23/32767:" + std::to_string(AttributeBytesValue::ABVTE_BOOLEAN)}));
  // Read into the object instead, the same record.
  AttributeBytesRawListReader oWhole(oList);
  // apoRecord still holds a record from the loops above. Reading the first record over it must
  // give the same dump as the iterator, although ReadNext delivers this record as numbers.
  oWhole.ReadNextIntoRecord(apoRecord);
  std::unique_ptr<AttributeBytesListIterator> apoIt = oList.GetIterator();
  EXPECT_EQ(DumpOf(*apoRecord), DumpOf(oList.GetNextAttributeBytes(*apoIt)));
}

TEST(AttributeBytesRawListReaderTest, ADamagedRecordFailsWhereTheIteratorFails) {
  // Every cut of the whole state, and single bytes spoiled where the
  // shapes read as numbers are told apart: kinds, counts, signatures.
  const ByteBuffer kbufState = MixedList().GetAttributeBytesRawListState();
  // Starts at 4 to keep the signature whole; that cut leaves an empty list. A cut that falls
  // between two records just shortens the walk, while one inside a record must fail alike on both
  // sides.
  for (DWORD dwCut = 4; dwCut < kbufState.getDword(); ++dwCut) {
    SCOPED_TRACE(dwCut);
    ExpectSameWalks(ByteBuffer(kbufState.getLpbyte(), dwCut));
  }
  const BYTE kabSpoilers[] = {0x00, 0x01, 0x03, 0x05, 0x0B, 0x0D, 0x41, 0x7F, 0x80, 0xFF};
  // One byte is changed at a time, on a new copy of the state, so each mismatch can be traced to a
  // single position and value.
  for (DWORD dwAt = 4; dwAt < kbufState.getDword(); ++dwAt) {
    for (const BYTE kb : kabSpoilers) {
      ByteBuffer bufSpoiled = kbufState;
      // The byte already has this value, so the copy would be the undamaged state.
      if (bufSpoiled[dwAt] == kb) continue;
      bufSpoiled[dwAt] = kb;
      // Adds position and value to the failure output, for instance "17 := 255"; without it, a
      // mismatch among thousands of runs couldn't be placed.
      SCOPED_TRACE(testing::Message() << dwAt << " := " << static_cast<int>(kb));
      ExpectSameWalks(bufSpoiled);
    }
  }
}
