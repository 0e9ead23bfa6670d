/*
 * Exercises the list that holds attribute records in identifier order: adding, replacing,
 * deleting, storing, importing, copying, iterating and typed reading. Lists are built record by
 * record or by an import, then examined by identifier, by iterator or as bytes. Calls that fail
 * must leave the earlier content in place, which is why several tests put a known record or value
 * in the target first. The typed getters do not throw on a missing record; they answer a default
 * and clear an optional found flag, while reading a record as the wrong type also reports a failed
 * check.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesTestSupport.h"
#include "AttributeBytesValueId.h"
#include "Dimension.h"
#include "SettingsListReader.h"
#include "UtcTime.h"

using namespace abtest;

namespace {

// Two four-byte signatures: the indexed list's own, then that of the raw list state nested inside
// it. Records follow directly, so an empty list is just these eight bytes.
const ByteBuffer kEmptyState = Bytes({0x41, 0x42, 0x49, 0x4C, 0x41, 0x42, 0x52, 0x4C});

AttributeBytes Rec(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue) {
  return AttributeBytes(kroId, kroValue);
}

// Walks the list with its own iterator calls, so the vector shows the order in which the list
// holds its records. The vector has its own AttributeBytes objects and stays usable when the list
// changes.
std::vector<AttributeBytes> Records(const AttributeBytesIndexedList& kroList) {
  std::vector<AttributeBytes> v;
  for (AttributeBytesIndexedListIterator it = kroList.GetIndexedListIterator();
       kroList.IsValidIndexedListIterator(it); kroList.IncrementIndexedListIterator(it))
    v.push_back(kroList.GetAttributeBytesRefFromIndexedListIterator(it));
  return v;
}

using TestReader = ordantest::SettingsListReader;

}  // namespace

TEST(AttributeBytesIndexedListTest, EmptyList) {
  const AttributeBytesIndexedList oList;
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(oList.LengthIsExactlyOne());
  ByteBuffer buf;
  oList.GetAttributeBytesIndexedListState(buf);
  EXPECT_EQ(Vec(buf), Vec(kEmptyState));
  // The constructor must accept what the writer produced for an empty list, so no records is a
  // valid state and not a short one.
  const AttributeBytesIndexedList oRead(kEmptyState);
  EXPECT_TRUE(oRead.IsEmpty());
}

TEST(AttributeBytesIndexedListTest, RecordsKeepIdentifierOrder) {
  // Added as feature 12, value 7, feature 10 and expected as feature 10, feature 12, value 7:
  // features sort before values whatever their numbers, and by number among themselves.
  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(12), AttributeBytesBooleanValue(true)));
  oList.AddAttributeBytes(Rec(AttributeBytesValueId(7), AttributeBytesIntegerValue(1)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(7)));
  const std::vector<AttributeBytes> v = Records(oList);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(v[0].GetAttributeBytesId().IsEqual(AttributeBytesFeatureId(10)));
  EXPECT_TRUE(v[1].GetAttributeBytesId().IsEqual(AttributeBytesFeatureId(12)));
  EXPECT_TRUE(v[2].GetAttributeBytesId().IsEqual(AttributeBytesValueId(7)));
  ByteBuffer buf;
  oList.GetAttributeBytesIndexedListState(buf);
  // The stored state is the signatures followed by the records' own states in list order, with no
  // count or separator between them.
  const ByteBuffer kExpected =
      Concat({Bytes({0x41, 0x42, 0x49, 0x4C, 0x41, 0x42, 0x52, 0x4C}), v[0].GetAttributeBytesState(),
              v[1].GetAttributeBytesState(), v[2].GetAttributeBytesState()});
  EXPECT_EQ(Vec(buf), Vec(kExpected));
  const AttributeBytesIndexedList oRead(buf);
  EXPECT_EQ(oRead.GetNumberOfAttributeBytes(), 3u);
  const std::vector<AttributeBytes> vRead = Records(oRead);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(vRead[i] == v[i]);
}

// Records added in and out of order are held in identifier order, and one
// held already is refused wherever it lies, the last one included.
TEST(AttributeBytesIndexedListTest, RecordsInAnyOrderAreHeldInOrderAndRefusedTwice) {
  // fRefused says whether an add in the row threw. In the rows where it is true the repeated
  // feature comes last, so everything before it has been stored by then.
  const struct {
    const char* name;
    std::vector<LONG> features;
    bool fRefused;
  } kCases[] = {
      {"ascending", {1, 2, 5, 9}, false},   {"descending", {9, 5, 2, 1}, false},
      {"mixed", {5, 1, 9, 2}, false},        {"the last again", {1, 2, 5, 5}, true},
      {"the first again", {1, 2, 5, 1}, true}, {"a middle one again", {1, 2, 5, 2}, true},
      {"one before the last again", {5, 9, 5}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AttributeBytesIndexedList oList;
    bool fRefused = false;
    for (LONG l : c.features) {
      try {
        oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(l), AttributeBytesIntegerValue(l)));
      } catch (const ExceptionDuplicateAttributeId&) {
        // The loop goes on after a refusal, and the comparison below then shows that the refused
        // add neither removed nor doubled a record.
        fRefused = true;
      }
    }
    EXPECT_EQ(fRefused, c.fRefused);
    std::vector<LONG> vHeld;
    for (const AttributeBytes& kro : Records(oList))
      vHeld.push_back(static_cast<const AttributeBytesFeatureId&>(kro.GetAttributeBytesId()).GetFeatureId());
    // The expected content is the input sorted with repeats removed: 5, 9, 5 becomes 5, 9.
    std::vector<LONG> vExpected = c.features;
    std::sort(vExpected.begin(), vExpected.end());
    vExpected.erase(std::unique(vExpected.begin(), vExpected.end()), vExpected.end());
    EXPECT_EQ(vHeld, vExpected);
  }
}

TEST(AttributeBytesIndexedListTest, DuplicatesReplacementAndDeletion) {
  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(1)));
  const std::u16string msg = ThrownMessage<ExceptionDuplicateAttributeId>(
      [&] { oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(2))); });
  // rfind with position 0 can only match at the start, so a result of 0 means that the message
  // begins with this text; the rest of the message is left open.
  EXPECT_EQ(msg.rfind(u"An entry already exists in the list for=ID=ABIDE_FEATURE", 0), 0u);
  // The refused add must not have overwritten the value 1 stored first. Replacing is the job of
  // SetAttributeBytes, which the next step uses on the same identifier.
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(10)), 1);
  oList.SetAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(2));
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(10)), 2);
  EXPECT_EQ(oList.GetNumberOfAttributeBytes(), 1u);
  // Setting from the stored record's own identifier.
  const AttributeBytes& kroStored = oList.GetAttributeBytesRef(AttributeBytesFeatureId(10));
  // The identifier passed in lives inside the record that is being replaced, so the call must not
  // let go of that record while it still needs the identifier.
  oList.SetAttributeBytes(kroStored.GetAttributeBytesId(), AttributeBytesIntegerValue(3));
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(10)), 3);
  // Deleting an identifier that is not in the list does nothing and does not throw.
  oList.DeleteAttributesBytes(AttributeBytesFeatureId(11));
  EXPECT_EQ(oList.GetNumberOfAttributeBytes(), 1u);
  oList.DeleteAttributesBytes(AttributeBytesFeatureId(10));
  EXPECT_TRUE(oList.IsEmpty());

  // The two look-ups differ on a miss: the Ptr form answers null, the Ref form throws with the
  // identifier's dump text in the message.
  EXPECT_EQ(oList.GetAttributeBytesPtr(AttributeBytesFeatureId(10)), nullptr);
  EXPECT_EQ(
      ThrownMessage<ExceptionFeatureNotFound>(
          [&] { oList.GetAttributeBytesRef(AttributeBytesFeatureId(10)); }),
      u"Request for a non-existent attribute (ABIDE_FEATURE AttributeBytes Id: 10 (0xa))! Consider using the "
      u"'xxxPtr' method, instead, and check the return code.");
}

TEST(AttributeBytesIndexedListTest, FailedImportsKeepWhatWasStored) {
  // Feature 1 is the witness: whatever the imports below do before they fail, this one record with
  // value 1 must be all the list holds at the end.
  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  // A raw list holding feature 10 twice.
  AttributeBytesRawList oTwice;
  // Feature 5 comes before the repeated feature 10, so an import that stored records as it went
  // would leave 5 behind when it threw.
  oTwice.AddAttributeBytes(Rec(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(5)));
  oTwice.AddAttributeBytes(Rec(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(10)));
  oTwice.AddAttributeBytes(Rec(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(11)));
  EXPECT_THROW(oList.ImportFromRawList(oTwice), ExceptionDuplicateAttributeId);
  EXPECT_THROW(oList.ImportFromOtherList(oTwice), ExceptionDuplicateAttributeId);
  // A raw list accepts the repeat, so its state behind the indexed list's signature gives a
  // well-formed buffer whose only problem is the duplicate.
  ByteBuffer bufTwice = Concat({Bytes({0x41, 0x42, 0x49, 0x4C}), oTwice.GetAttributeBytesRawListState()});
  EXPECT_THROW(oList.ImportAttributeBytesIndexedListState(bufTwice), ExceptionDuplicateAttributeId);
  // Wrong signatures, short and damaged states.
  EXPECT_THROW(oList.ImportAttributeBytesIndexedListState(Bytes({0x41, 0x42, 0x52, 0x4C})),
               ExceptionMissingOrBadAttributeBytesFormat);
  // The outer signature is right here, but the nested one repeats it instead of being the raw
  // list's, so both have to be checked.
  EXPECT_THROW(
      oList.ImportAttributeBytesIndexedListState(Bytes({0x41, 0x42, 0x49, 0x4C, 0x41, 0x42, 0x49, 0x4C})),
      ExceptionMissingOrBadAttributeBytesFormat);
  // Two bytes are too few for a signature, which counts as missing bytes and not as a bad format.
  EXPECT_THROW(oList.ImportAttributeBytesIndexedListState(Bytes({0x41, 0x42})),
               ExceptionNotEnoughBytesForDesiredDataType);
  // Both signatures and the identifier of feature 1 are complete, but a single byte is all there
  // is of the value, so the failure comes in the middle of a record.
  EXPECT_THROW(
      oList.ImportAttributeBytesIndexedListState(Concat({kEmptyState, Bytes({0x02, 0x01, 0, 0, 0, 0x03})})),
      ExceptionNotEnoughBytesForDesiredDataType);
  ASSERT_EQ(oList.GetNumberOfAttributeBytes(), 1u);
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(1)), 1);
}

TEST(AttributeBytesIndexedListTest, CopiesShareRecordsButNotMembership) {
  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(2), AttributeBytesIntegerValue(2)));
  AttributeBytesIndexedList oCopy(oList);
  // Comparing addresses, not contents, proves that the copy refers to the same record object.
  EXPECT_EQ(oCopy.GetAttributeBytesPtr(AttributeBytesFeatureId(1)),
            oList.GetAttributeBytesPtr(AttributeBytesFeatureId(1)));
  // Removing the record from the copy drops only the copy's reference; the original list still
  // finds it.
  oCopy.DeleteAttributesBytes(AttributeBytesFeatureId(1));
  EXPECT_NE(oList.GetAttributeBytesPtr(AttributeBytesFeatureId(1)), nullptr);
  AttributeBytesIndexedList oOther;
  oOther.ImportFromOtherList(oList);  // shares the very records
  EXPECT_EQ(oOther.GetAttributeBytesPtr(AttributeBytesFeatureId(2)),
            oList.GetAttributeBytesPtr(AttributeBytesFeatureId(2)));
  const AttributeBytesIndexedList& kroSelf = oOther;
  // Self-assignment must keep both records. An assignment that emptied the target before reading
  // the source would lose them, as the two are one list here.
  oOther = kroSelf;
  EXPECT_EQ(oOther.GetNumberOfAttributeBytes(), 2u);
}

TEST(AttributeBytesIndexedListTest, IteratorFailures) {
  const AttributeBytesIndexedList oList;
  // On an empty list the first iterator is already the end, so reading through it has to throw in
  // both forms, while incrementing it is harmless.
  AttributeBytesIndexedListIterator it = oList.GetIndexedListIterator();
  EXPECT_THROW(oList.GetNextAttributeBytesFromIndexedListIterator(it), ExceptionIndexOutOfBounds);
  EXPECT_THROW(oList.GetAttributeBytesRefFromIndexedListIterator(it), ExceptionIndexOutOfBounds);
  oList.IncrementIndexedListIterator(it);  // at the end: stays there
  EXPECT_FALSE(oList.IsValidIndexedListIterator(it));
  const AttributeBytesRawList oRaw;
  std::unique_ptr<AttributeBytesListIterator> poForeign = oRaw.GetIterator();
  // The abstract iterator type hides which list made it, so the indexed list checks the concrete
  // type at run time and refuses one made by a raw list.
  EXPECT_EQ(ThrownMessage<ExceptionAttributeValueTypeMismatch>([&] { oList.IsValid(*poForeign); }),
            u"Incoming AttributeBytesListIterator is the wrong type for this class!");
  // The same end-of-list rule is checked through the abstract iterator, whose calls take a
  // different route from the concrete one.
  std::unique_ptr<AttributeBytesListIterator> poOwn = oList.GetIterator();
  EXPECT_THROW(oList.GetNextAttributeBytes(*poOwn), ExceptionIndexOutOfBounds);
  EXPECT_THROW(oList.GetAttributeBytesRef(*poOwn), ExceptionIndexOutOfBounds);
}

TEST(AttributeBytesIndexedListTest, TypedReadsWithFoundFlags) {
  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(7)));
  // The second argument marks the value as unspecified. The record exists, yet a typed read treats
  // it like a missing one: it answers 0, not 8, and clears the flag.
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(2), AttributeBytesIntegerValue(8, false)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(3), AttributeBytesStringValue(CXString(u"text"))));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(4), AttributeBytesBooleanValue(true)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(5), AttributeBytesRangeValue(-2, 9)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(6), AttributeBytesDataBlobValue(Bytes({1, 2, 3}))));
  oList.AddAttributeBytes(
      Rec(AttributeBytesFeatureId(7), AttributeBytesDimensionValue(Dimension(2.0, Dimension::UNITS_MMS))));
  UtcTime oTime;
  // A fixed time, so that a successful read can be told from a miss, which answers the current
  // time.
  oTime.SetWithTime64(86400);
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(8), AttributeBytesDateTimeValue(oTime)));
  // Filed under list item 0 and not under a feature, for the read by index further down.
  oList.AddAttributeBytes(Rec(AttributeBytesListOfValuesItemId(0), AttributeBytesRangeValue(3, 4)));

  bool fFound = false;
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(1), &fFound), 7);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(99), &fFound), 0);
  EXPECT_FALSE(fFound);
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(2), &fFound), 0);  // unspecified
  EXPECT_FALSE(fFound);
  {
    FailedCheckRecorder oChecks;
    // Set to true first because the previous read left it false; only then does false afterwards
    // show that the mismatched read wrote the flag.
    fFound = true;
    EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(3), &fFound), 0);  // a string
    EXPECT_FALSE(fFound);
    EXPECT_EQ(oChecks.Count(), 1);
    EXPECT_TRUE(oChecks.Contains(u"is not the expected ABVTE_INTEGER feature, it is ABVTE_STRING."));
  }
  EXPECT_EQ(Str(oList.GetStringValue(AttributeBytesFeatureId(3), &fFound)), u"text");
  EXPECT_TRUE(fFound);
  EXPECT_TRUE(oList.GetStringValue(AttributeBytesFeatureId(99)).IsEmpty());
  EXPECT_TRUE(oList.GetBooleanValue(AttributeBytesFeatureId(4)));
  LONG lLow = 1, lHigh = 1;
  oList.GetRangeOfIntegerValue(AttributeBytesFeatureId(5), lLow, lHigh, &fFound);
  EXPECT_EQ(lLow, -2);
  EXPECT_EQ(lHigh, 9);
  // Unlike the data blob read below, a miss here overwrites both outputs with 0, so the -2 and 9
  // from the previous read do not survive.
  oList.GetRangeOfIntegerValue(AttributeBytesFeatureId(99), lLow, lHigh, &fFound);
  EXPECT_EQ(lLow, 0);
  EXPECT_EQ(lHigh, 0);
  EXPECT_FALSE(fFound);
  oList.GetRangeOfIntegerValueByIndex(0, lLow, lHigh, &fFound);
  EXPECT_EQ(lLow, 3);
  EXPECT_TRUE(fFound);
  ByteBuffer buf = Bytes({9});
  oList.GetDataBlobValue(AttributeBytesFeatureId(99), buf, &fFound);
  EXPECT_EQ(Vec(buf), Vec(Bytes({9})));  // untouched on a miss
  oList.GetDataBlobValue(AttributeBytesFeatureId(6), buf, &fFound);
  EXPECT_EQ(Vec(buf), Vec(Bytes({1, 2, 3})));
  EXPECT_TRUE(oList.GetDimensionValue(AttributeBytesFeatureId(7)) == Dimension(2.0, Dimension::UNITS_MMS));
  EXPECT_TRUE(oList.GetDimensionValue(AttributeBytesFeatureId(99), &fFound) == Dimension());
  EXPECT_TRUE(oList.GetDateTimeValue(AttributeBytesFeatureId(8)) == oTime);
  // A miss answers the current time.
  const UtcTime oBefore;
  // The exact answer cannot be known, so it is only required not to lie before oBefore, which was
  // taken just ahead of the call.
  const UtcTime oMiss = oList.GetDateTimeValue(AttributeBytesFeatureId(99), &fFound);
  EXPECT_FALSE(fFound);
  EXPECT_FALSE(oMiss < oBefore);
}

TEST(AttributeBytesIndexedListTest, OptionReads) {
  AttributeBytesIndexedList oList;
  // The three records cover the cases an option read distinguishes: a plain number, a keyword in
  // place of a number, and the number 5001, which the getters also answer when they have no plain
  // number to give.
  oList.AddAttributeBytes(
      Rec(AttributeBytesFeatureId(1), AttributeBytesOptionValue(AttributeBytesValueId(6000))));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(2),
                              AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"Custom")))));
  oList.AddAttributeBytes(
      Rec(AttributeBytesFeatureId(3), AttributeBytesOptionValue(AttributeBytesValueId(5001))));
  bool fFound = false;
  EXPECT_EQ(oList.GetOptionValue(AttributeBytesFeatureId(1), &fFound), 6000);
  EXPECT_TRUE(fFound);
  FailedCheckRecorder oChecks;
  // The record is there, so the flag is true, but a keyword cannot be returned as a number: the
  // answer is 5001 and a failed check is reported.
  EXPECT_EQ(oList.GetOptionValue(AttributeBytesFeatureId(2), &fFound), 5001);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(oChecks.Count(), 1);
  CXString csNew(u"untouched");
  // This form expects keywords: it answers 11342 as the sign that the result is in csNew. On a
  // miss it answers 5001 and leaves the string alone, as the read of feature 99 shows.
  EXPECT_EQ(oList.GetOptionValueOrNewId(AttributeBytesFeatureId(2), csNew), 11342);
  EXPECT_EQ(Str(csNew), u"Custom");
  EXPECT_EQ(Str(oList.GetNewOptionValueId(AttributeBytesFeatureId(2))), u"Custom");
  csNew = u"untouched";
  EXPECT_EQ(oList.GetOptionValueOrNewId(AttributeBytesFeatureId(99), csNew, &fFound), 5001);
  EXPECT_EQ(Str(csNew), u"untouched");
  EXPECT_TRUE(oList.GetNewOptionValueId(AttributeBytesFeatureId(1), &fFound).IsEmpty());
  EXPECT_TRUE(fFound);  // found stays with the record
  // The count runs on from the 1 above, so the calls since then have added exactly one failed
  // check.
  EXPECT_EQ(oChecks.Count(), 2);

  TestReader oReader;
  oReader.m_oList = oList;
  // The reader puts the caller's default in place of 5001. Feature 99 is missing and feature 3
  // stores 5001 itself, so both give 6001, while feature 1 keeps its 6000.
  EXPECT_EQ(oReader.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(99), 6001), 6001);
  EXPECT_EQ(oReader.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(3), 6001), 6001);
  EXPECT_EQ(oReader.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(1), 6001), 6000);
  EXPECT_EQ(oReader.GetValueTypeFromAttributeBytes(AttributeBytesFeatureId(1)),
            AttributeBytesValue::ABVTE_OPTION);
  EXPECT_EQ(oReader.GetValueTypeFromAttributeBytes(AttributeBytesFeatureId(99)),
            AttributeBytesValue::ABVTE_UNSPECIFIED);
  EXPECT_TRUE(oReader.IsSpecifiedInAttributeBytes(AttributeBytesFeatureId(1)));
  EXPECT_FALSE(oReader.IsSpecifiedInAttributeBytes(AttributeBytesFeatureId(99)));
  EXPECT_FALSE(oReader.IsAttributeBytesListEmpty());
  EXPECT_TRUE(oReader.GetDataBlobValueFromAttributeBytes(AttributeBytesFeatureId(99)).empty());
}

TEST(AttributeBytesIndexedListTest, CollectionsAndPaperSizes) {
  // Two incomplete sizes: this one has only feature 173, which is read as the height, and the next
  // only feature 172, read as the width.
  AttributeBytesRawList oSize;
  oSize.AddAttributeBytes(Rec(AttributeBytesFeatureId(173),
                              AttributeBytesDimensionValue(Dimension(297.0, Dimension::UNITS_MMS))));
  AttributeBytesRawList oWidthOnly;
  oWidthOnly.AddAttributeBytes(Rec(AttributeBytesFeatureId(172),
                                   AttributeBytesDimensionValue(Dimension(210.0, Dimension::UNITS_MMS))));
  AttributeBytesListValue oUnspecified(1, oSize);
  // The list value still has its content but no longer counts as specified, so GetCollection must
  // refuse it just as it refuses a missing record.
  oUnspecified.SetIsSpecified(false);

  AttributeBytesIndexedList oList;
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(1), AttributeBytesListValue(0, oSize)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(2), AttributeBytesListValue(1, oWidthOnly)));
  oList.AddAttributeBytes(Rec(AttributeBytesFeatureId(3), oUnspecified));
  oList.AddAttributeBytes(Rec(AttributeBytesListOfValuesItemId(4), AttributeBytesListValue(1, oSize)));

  AttributeBytesIndexedList oOut;
  // Feature 50 makes the output's state visible: it stays after a failed GetCollection, and a
  // successful one replaces it instead of adding to it.
  oOut.AddAttributeBytes(Rec(AttributeBytesFeatureId(50), AttributeBytesIntegerValue(50)));
  EXPECT_FALSE(oList.GetCollection(AttributeBytesFeatureId(3), oOut));
  EXPECT_EQ(oOut.GetNumberOfAttributeBytes(), 1u);  // left as it was
  EXPECT_FALSE(oList.GetCollection(AttributeBytesFeatureId(99), oOut));
  EXPECT_TRUE(oList.GetCollection(AttributeBytesFeatureId(2), oOut));
  // Still one record, but now feature 172 in place of feature 50.
  EXPECT_EQ(oOut.GetNumberOfAttributeBytes(), 1u);
  EXPECT_NE(oOut.GetAttributeBytesPtr(AttributeBytesFeatureId(172)), nullptr);
  EXPECT_TRUE(oList.GetCollectionByIndex(4, oOut));
  EXPECT_NE(oOut.GetAttributeBytesPtr(AttributeBytesFeatureId(173)), nullptr);

  // One inch is neither the default nor a stored size, so a dimension that the call resets can be
  // told from one it leaves alone.
  Dimension oWidth(1.0, Dimension::UNITS_INCHES), oHeight(1.0, Dimension::UNITS_INCHES);
  bool fFound = false;
  // The missing width is reset to the default Dimension, and the height alone is enough for the
  // flag to be true.
  oList.GetPaperSizeValues(AttributeBytesFeatureId(1), oWidth, oHeight, &fFound);
  EXPECT_TRUE(fFound);
  EXPECT_TRUE(oWidth == Dimension());
  EXPECT_TRUE(oHeight == Dimension(297.0, Dimension::UNITS_MMS));
  // With just a width the flag is false although the width has been written, so a false flag does
  // not mean that the outputs are unchanged.
  oList.GetPaperSizeValues(AttributeBytesFeatureId(2), oWidth, oHeight, &fFound);
  EXPECT_FALSE(fFound);
  EXPECT_TRUE(oWidth == Dimension(210.0, Dimension::UNITS_MMS));
  EXPECT_TRUE(oHeight == Dimension());
  Dimension oKeep(5.0, Dimension::UNITS_MMS);
  // With no record at all neither output is touched, in contrast to a record that lacks one
  // dimension. Passing one object for both is enough to see that.
  oList.GetPaperSizeValues(AttributeBytesFeatureId(99), oKeep, oKeep, &fFound);
  EXPECT_FALSE(fFound);
  EXPECT_TRUE(oKeep == Dimension(5.0, Dimension::UNITS_MMS));
}

TEST(AttributeBytesIndexedListTest, ListsOfValuesAndFeatures) {
  // Items 0 and 2 leave a gap at 1. The number of records, 2, sets how many indexes are read, so
  // indexes 0 and 1 are asked for.
  AttributeBytesIndexedList oValues;
  oValues.AddAttributeBytes(
      Rec(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(6100))));
  oValues.AddAttributeBytes(Rec(AttributeBytesListOfValuesItemId(2),
                                AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"N")))));
  const std::vector<std::pair<LONG, CXString>> v = oValues.GetListOfValues();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].first, 6100);
  EXPECT_TRUE(v[0].second.IsEmpty());
  EXPECT_EQ(v[1].first, 5001);  // item 1 is missing; item 2 is never read
  EXPECT_TRUE(v[1].second.IsEmpty());

  // The middle item holds a value identifier where a feature is expected. It is skipped with one
  // failed check and reading goes on, so 13 still follows 11.
  AttributeBytesIndexedList oFeatures;
  oFeatures.AddAttributeBytes(
      Rec(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesFeatureId(11))));
  oFeatures.AddAttributeBytes(
      Rec(AttributeBytesListOfValuesItemId(1), AttributeBytesOptionValue(AttributeBytesValueId(3))));
  oFeatures.AddAttributeBytes(
      Rec(AttributeBytesListOfValuesItemId(2), AttributeBytesOptionValue(AttributeBytesFeatureId(13))));
  FailedCheckRecorder oChecks;
  EXPECT_EQ(oFeatures.GetListOfFeatures(), (std::vector<LONG>{11, 13}));
  EXPECT_EQ(oChecks.Count(), 1);
}

TEST(AttributeBytesIndexedListTest, SharedRecordsStayIndexedWhenChangedInPlace) {
  // A caller that changes a shared record's identifier can confuse look-ups
  // but never leave the index pointing at a freed identifier.
  AttributeBytesIndexedList oList;
  // The test keeps its own reference, so it can change the record behind the list's back and later
  // see whether the list has released its share.
  OdqSharedPtr<AttributeBytes> sp(
      new AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(1)));
  oList.AddAttributeBytes(sp);
  sp->SetAttributeBytesId(AttributeBytesFeatureId(2));
  // The record was added as feature 1 but is found as feature 2, so the look-up compares the
  // identifier the record has now, not a copy taken when it was added.
  EXPECT_EQ(oList.GetIntegerValue(AttributeBytesFeatureId(2)), 1);
  oList.DeleteAllAttributeBytes();
  // A count of 1 means that the list gave up its reference and only the test's own is left, even
  // though the identifier changed while the record was indexed.
  EXPECT_EQ(sp.use_count(), 1u);
}
