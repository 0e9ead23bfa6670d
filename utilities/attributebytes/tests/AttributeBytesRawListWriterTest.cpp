// The writer that puts a raw list together ahead of need: its records, its
// nested lists and its refusals are byte for byte those of the raw list's
// own writers, across the sizes at which its room grows.
#include <gtest/gtest.h>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListWriter.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "ExceptionClasses.h"

namespace attributebytesrawlistwritertest {

using namespace abtest;
// A kind and a LONG, made with Feature, Value or ListItem. It lets the writer put down a record's
// identifier without an identifier object being created.
typedef AttributeBytesRawListWriter::NumberedId NumberedId;

namespace {

// The identifier object a numbered identifier stands for.
std::unique_ptr<AttributeBytesId> IdOf(NumberedId oId) {
  // Whatever is neither a feature nor a value becomes a list-of-values item. A further numbered
  // kind would need a case of its own here, or the expected bytes would be made from the wrong
  // class.
  switch (oId.eKind) {
    case AttributeBytesId::ABIDE_FEATURE:
      return std::make_unique<AttributeBytesFeatureId>(oId.lNumber);
    case AttributeBytesId::ABIDE_VALUE:
      return std::make_unique<AttributeBytesValueId>(oId.lNumber);
    default:
      return std::make_unique<AttributeBytesListOfValuesItemId>(oId.lNumber);
  }
}

}  // namespace

// Five identifiers, two flags and four numbers give 40 combinations. For each one, four records
// are written from plain numbers and compared with the bytes the raw list makes from objects.
TEST(AttributeBytesRawListWriterTest, RecordsFromNumbersAreTheRecordObjectsBytes) {
  const NumberedId kaIds[] = {NumberedId::Feature(0x7FFFFFFF), NumberedId::Feature(43), NumberedId::Value(-2),
                              NumberedId::ListItem(0), NumberedId::ListItem(142)};
  // Zero, all bits set, the smallest LONG and 258, whose low bytes 02 and 01 differ and so reveal
  // the byte order. The same numbers also serve as identifiers inside the options.
  const LONG kalNumbers[] = {0, -1, static_cast<LONG>(0x80000000u), 258};
  for (const NumberedId& kroId : kaIds) {
    for (bool fSpecified : {true, false}) {
      for (LONG lNumber : kalNumbers) {
        SCOPED_TRACE(testing::Message() << kroId.eKind << " " << kroId.lNumber << " " << fSpecified << " "
                                        << lNumber);
        const std::unique_ptr<AttributeBytesId> apoId = IdOf(kroId);
        AttributeBytesRawList oExpected;
        oExpected.AddAttributeBytes(*apoId, AttributeBytesIntegerValue(lNumber, fSpecified));
        // The boolean follows from the number: 0 gives false, the other three give true.
        oExpected.AddAttributeBytes(*apoId, AttributeBytesBooleanValue(lNumber != 0, fSpecified));
        // The option value takes ownership of its identifier through the unique_ptr, while the
        // writer needs just the number and its kind for the same bytes.
        oExpected.AddAttributeBytes(
            *apoId, AttributeBytesOptionValue(std::make_unique<AttributeBytesValueId>(lNumber), fSpecified));
        oExpected.AddAttributeBytes(
            *apoId, AttributeBytesOptionValue(std::make_unique<AttributeBytesFeatureId>(lNumber), fSpecified));
        AttributeBytesRawListWriter oWriter;
        oWriter.AddIntegerRecord(kroId, lNumber, fSpecified);
        oWriter.AddBooleanRecord(kroId, lNumber != 0, fSpecified);
        oWriter.AddOptionRecord(kroId, NumberedId::Value(lNumber), fSpecified);
        oWriter.AddOptionRecord(kroId, NumberedId::Feature(lNumber), fSpecified);
        // The four records are compared as one state of 4 + 11 + 8 + 12 + 12 = 47 bytes, so a
        // wrong length in one of them also shifts everything behind it.
        EXPECT_EQ(Vec(oWriter.TakeList().GetAttributeBytesRawListState()),
                  Vec(oExpected.GetAttributeBytesRawListState()));
      }
    }
  }
}

TEST(AttributeBytesRawListWriterTest, NestedListsAndOtherRecordsMatchTheRawListsInPlaceWriters) {
  // The same calls on both: list records under numbered and other
  // identifiers, closed, dropped empty and dropped with records, and records
  // that only their own writers write.
  const AttributeBytesFeatureId koFeature(30);
  const AttributeBytesCapabilityId koCapability(12, 3);
  const AttributeBytesNewFeatureId koNamed(CXString(u"kvnd-x"));
  const AttributeBytesStringValue koString(CXString(u"ab"));
  const AttributeBytesIntegerValue koInteger(7, false);

  AttributeBytesRawList oExpected;
  // The raw list's own in-place calls make the expected bytes. Lists close from the inside out,
  // since the outer count includes the nested record.
  const AttributeBytesRawList::OpenRecord oOuterExpected = oExpected.OpenListRecord(koFeature, 1, true);
  oExpected.AddAttributeBytes(koNamed, koString);
  const AttributeBytesRawList::OpenRecord oNestedExpected = oExpected.OpenListRecord(koCapability, 0, false);
  oExpected.AddAttributeBytes(AttributeBytesListOfValuesItemId(0), koInteger);
  oExpected.AddAttributeBytes(koCapability, koString);
  oExpected.CloseListRecord(oNestedExpected);
  oExpected.CloseListRecord(oOuterExpected);
  const AttributeBytesRawList::OpenRecord oNamedExpected = oExpected.OpenListRecord(koNamed, 1, true);
  oExpected.AddAttributeBytes(koFeature, koInteger);
  oExpected.CloseListRecord(oNamedExpected);

  AttributeBytesRawListWriter oWriter;
  // The head is written from a number here and from the koFeature object on the expected side, so
  // the two forms of OpenListRecord are held to the same bytes.
  const AttributeBytesRawListWriter::OpenRecord oOuter = oWriter.OpenListRecord(NumberedId::Feature(30), 1, true);
  EXPECT_FALSE(oWriter.HasNestedRecords(oOuter));
  oWriter.AddAttributeBytes(koNamed, koString);
  EXPECT_TRUE(oWriter.HasNestedRecords(oOuter));
  const AttributeBytesRawListWriter::OpenRecord oNested = oWriter.OpenListRecord(koCapability, 0, false);
  // Written from numbers in the middle of records written from objects: both ways append to the
  // same open list and may be mixed.
  oWriter.AddIntegerRecord(NumberedId::ListItem(0), 7, false);
  oWriter.AddAttributeBytes(koCapability, koString);
  oWriter.CloseListRecord(oNested);
  // oExpected has no counterpart to these two rounds. The states can match only if a drop removes
  // the head together with any record inside it and leaves the outer list open for its close.
  for (bool fWithRecord : {false, true}) {
    const AttributeBytesRawListWriter::OpenRecord oDropped = oWriter.OpenListRecord(koFeature, 1, true);
    if (fWithRecord) oWriter.AddBooleanRecord(NumberedId::Feature(41), true, true);
    oWriter.DropListRecord(oDropped);
  }
  oWriter.CloseListRecord(oOuter);
  const AttributeBytesRawListWriter::OpenRecord oNamed = oWriter.OpenListRecord(koNamed, 1, true);
  oWriter.AddAttributeBytes(koFeature, koInteger);
  oWriter.CloseListRecord(oNamed);
  // TakeList comes after every list is closed, when the counts in the heads are final.
  const AttributeBytesRawList oWritten = oWriter.TakeList();
  EXPECT_EQ(Vec(oWritten.GetAttributeBytesRawListState()), Vec(oExpected.GetAttributeBytesRawListState()));
  EXPECT_TRUE(oWritten == oExpected);
}

TEST(AttributeBytesRawListWriterTest, ListsOfEverySizeAroundTheRoomsGrowthAndTheWriterStartsAgainEmpty) {
  // 11-byte records: the first room (256 bytes) ends inside the 24th; then
  // it doubles. A list of lists makes room for heads and counts as well.
  AttributeBytesRawListWriter oWriter;
  // One writer serves all the sizes, so a list must also come out right when a previous one was
  // taken from the same writer. With n records the state has 4 + 12 + 4 + 11n + 8 bytes: 28 for
  // none, 11028 for 1000.
  for (int cRecords : {0, 1, 23, 24, 25, 47, 48, 1000, 100000}) {
    SCOPED_TRACE(cRecords);
    AttributeBytesRawList oExpected;
    const AttributeBytesRawList::OpenRecord oExpectedList =
        oExpected.OpenListRecord(AttributeBytesFeatureId(200), 0, true);
    const AttributeBytesRawListWriter::OpenRecord oList = oWriter.OpenListRecord(NumberedId::Feature(200), 0, true);
    for (int i = 0; i < cRecords; ++i) {
      // Number and value change with i, so a record lost, repeated or overwritten while the room
      // grows cannot look like its neighbour.
      oExpected.AddAttributeBytes(AttributeBytesListOfValuesItemId(i), AttributeBytesIntegerValue(i * 7));
      oWriter.AddIntegerRecord(NumberedId::ListItem(i), i * 7, true);
    }
    oExpected.CloseListRecord(oExpectedList);
    oWriter.CloseListRecord(oList);
    oExpected.AddAttributeBytes(AttributeBytesFeatureId(1), AttributeBytesBooleanValue(false));
    // A record after the close shows that the writer is back at the top level and goes on behind
    // the nested list, not inside it.
    oWriter.AddBooleanRecord(NumberedId::Feature(1), false, true);
    const AttributeBytesRawList oWritten = oWriter.TakeList();
    // Sizes are compared first and the lists as a single truth value, which keeps a failure
    // message short where the state runs to over a million bytes.
    EXPECT_EQ(oWritten.GetAttributeBytesRawListStateSize(), oExpected.GetAttributeBytesRawListStateSize());
    EXPECT_TRUE(oWritten == oExpected);
  }
  // Nothing has been written since the last TakeList, so a list with any record in it would mean
  // that the writer had kept something.
  EXPECT_TRUE(oWriter.TakeList().IsEmpty());
}

TEST(AttributeBytesRawListWriterTest, ARecordThatCannotBeWrittenLeavesNoByteBehind) {
  // A counted string holds at most 32767 UTF-16 units, in a value or in a
  // run-time feature's name; the raw list refuses the same records with the
  // same messages.
  const CXString kstrTooLong(std::u16string(ByteBuffer::kMaxCountedStringLength + 1, u'x').c_str());
  const AttributeBytesStringValue koTooLong(kstrTooLong);
  const AttributeBytesNewFeatureId koTooLongName(kstrTooLong);
  const AttributeBytesFeatureId koFeature(11);
  const AttributeBytesIntegerValue koInteger(1);
  // References and pointers to the objects above, which must outlive the table. kpoValue also
  // selects the call: with a value a record is added, without one a list record is opened.
  struct Case {
    const char* pszName;
    const AttributeBytesId& kroId;
    const AttributeBytesValue* kpoValue;  // null: a list record's head
  };
  const Case kaCases[] = {{"value", koFeature, &koTooLong},
                          {"identifier", koTooLongName, &koInteger},
                          {"list under the identifier", koTooLongName, nullptr}};
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    AttributeBytesRawList oList;
    oList.AddAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7));
    // Copied before the refused call, so it holds exactly the one good record that both the list
    // and the writer must still have afterwards.
    const AttributeBytesRawList oExpected = oList;
    AttributeBytesRawListWriter oWriter;
    oWriter.AddIntegerRecord(NumberedId::Feature(10), 7, true);
    // The raw list's message is captured first and becomes the standard for the writer, so the
    // text itself is not repeated here. In the list case the open call throws, so there is no open
    // record to close or drop.
    const std::u16string strExpected = ThrownMessage<ExceptionInvalidArgument>([&] {
      if (krCase.kpoValue != nullptr)
        oList.AddAttributeBytes(krCase.kroId, *krCase.kpoValue);
      else
        oList.OpenListRecord(krCase.kroId, 1, true);
    });
    // Two missing messages would compare equal, so the expected one must have some text.
    EXPECT_FALSE(strExpected.empty());
    EXPECT_EQ(ThrownMessage<ExceptionInvalidArgument>([&] {
                if (krCase.kpoValue != nullptr)
                  oWriter.AddAttributeBytes(krCase.kroId, *krCase.kpoValue);
                else
                  oWriter.OpenListRecord(krCase.kroId, 1, true);
              }),
              strExpected);
    EXPECT_TRUE(oList == oExpected);
    // The writer stays usable after the refusal: TakeList still gives the record written before
    // it, with nothing of the refused one behind.
    EXPECT_TRUE(oWriter.TakeList() == oExpected);
  }
}

}  // namespace attributebytesrawlistwritertest
