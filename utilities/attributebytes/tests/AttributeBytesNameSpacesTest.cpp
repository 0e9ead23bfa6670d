/*
 * Pins down how a collection of attribute lists, each filed under a numeric name space id, is
 * written to bytes and read back. Two byte constants serve as golden data: the longer one embeds
 * the shorter one as its nested list, so the round-trip and damage tests work from the same
 * content. The tests go from the empty state to a full round trip, then to ordering, replacement
 * and copying in memory, and last to imports that must fail without changing their target.
 */
#include <gtest/gtest.h>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesTestSupport.h"
#include "CurrentBuildDriverVersion.h"
#include "DriverVersion.h"

using namespace abtest;

namespace {

// 23 bytes: the four-byte signature that opens a raw list state, then two records. The size
// matters because the constant below embeds this list and states its length.
const ByteBuffer kTwoRecordList = Bytes({0x41, 0x42, 0x52, 0x4C, 0x02, 0x0A, 0, 0, 0,    0x03, 0x00, 0x07,
                                         0,    0,    0,    0x02, 0x0C, 0,    0, 0, 0x05, 0x00, 0x01});

// 32 bytes of prefix plus the 23 of the list give 55. The prefix holds the length 0x17, which is
// 23, so a change to the list's size needs that byte changed too. Bytes 4 to 11 are the version as
// four two-byte parts, low byte first: 1, 2, 3, 4.
const ByteBuffer kExample55 = Concat(
    {Bytes({0x41, 0x42, 0x4E, 0x53, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x41, 0x42, 0x49, 0x4C,
            0x41, 0x42, 0x52, 0x4C, 0x09, 0x03, 0,    0,    0,    0x0B, 0x00, 0x00, 0x17, 0,    0,    0}),
     kTwoRecordList});

// Feature id and integer value are the same number, so lists made from different numbers compare
// unequal and a test can tell by value which list it got back.
AttributeBytesRawList ListOf(LONG lFeature) {
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesIntegerValue(lFeature)));
  return oList;
}

}  // namespace

TEST(AttributeBytesNameSpacesTest, EmptyState) {
  const AttributeBytesNameSpaces oEmpty;
  ByteBuffer buf;
  oEmpty.GetAttributeBytesNameSpacesState(buf);
  // Stops the test on a wrong size, because the slices below index up to byte 20. That is 4 bytes
  // of signature, 8 of version and 8 for two more signatures that are written even when nothing is
  // filed.
  ASSERT_EQ(buf.size(), 20u);
  EXPECT_EQ(Vec(ByteBuffer(buf.begin(), buf.begin() + 4)), Vec(Bytes({0x41, 0x42, 0x4E, 0x53})));
  EXPECT_EQ(Vec(ByteBuffer(buf.begin() + 4, buf.begin() + 12)),
            Vec(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer()));
  EXPECT_EQ(Vec(ByteBuffer(buf.begin() + 12, buf.end())),
            Vec(Bytes({0x41, 0x42, 0x49, 0x4C, 0x41, 0x42, 0x52, 0x4C})));
  DriverVersion oVersion;
  const AttributeBytesNameSpaces oRead(buf, &oVersion);
  EXPECT_TRUE(oRead.IsEmpty());
  EXPECT_TRUE(oVersion == gkoCurrentBuildDriverVersion);
}

TEST(AttributeBytesNameSpacesTest, GoldenStateBothWays) {
  EXPECT_EQ(kExample55.size(), 55u);
  DriverVersion oVersion;
  AttributeBytesNameSpaces oRead(kExample55, &oVersion);
  EXPECT_TRUE(oVersion == DriverVersion(1, 2, 3, 4));
  EXPECT_EQ(oRead.GetNumberOfNameSpaces(), 1u);
  AttributeBytesRawList oList;
  oRead.GetNameSpaceAttributes(AttributeBytesNameSpacesId(3), oList);
  EXPECT_TRUE(oList == AttributeBytesRawList(kTwoRecordList));

  // Written back: the same bytes but for the running build's version.
  ByteBuffer buf;
  oRead.GetAttributeBytesNameSpacesState(buf);
  ByteBuffer expected = kExample55;
  const ByteBuffer version = gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer();
  // Overwrites bytes 4 to 11 in place. The version must stay eight bytes long, or the copy would
  // run into the signature that starts at byte 12.
  std::copy(version.begin(), version.end(), expected.begin() + 4);
  EXPECT_EQ(Vec(buf), Vec(expected));

  // Builds the same content through the setter, with no import involved, so a reading error that a
  // writing error happens to cancel out still shows up.
  AttributeBytesNameSpaces oBuilt;
  oBuilt.SetNameSpaceAttributes(AttributeBytesNameSpacesId(3), AttributeBytesRawList(kTwoRecordList));
  ByteBuffer bufBuilt;
  oBuilt.GetAttributeBytesNameSpacesState(bufBuilt);
  EXPECT_EQ(Vec(bufBuilt), Vec(expected));
  // The constructor takes a null version pointer.
  EXPECT_EQ(AttributeBytesNameSpaces(kExample55, nullptr).GetNumberOfNameSpaces(), 1u);
}

TEST(AttributeBytesNameSpacesTest, OrderIndexAndReplacement) {
  AttributeBytesNameSpaces oSpaces;
  // The ids go in unsorted so that index order can be told from insertion order: by insertion,
  // index 0 would give the list of 7.
  for (LONG l : {7, 3, 5}) oSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(l), ListOf(l));
  // Filing under an id already present replaces its list, so the count stays at 3.
  oSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(3), ListOf(33));
  ASSERT_EQ(oSpaces.GetNumberOfNameSpaces(), 3u);
  const LONG expected[] = {33, 5, 7};
  for (DWORD i = 0; i < 3; ++i) {
    AttributeBytesRawList oList;
    oSpaces.GetNameSpaceByIndex(i, oList);
    EXPECT_TRUE(oList == ListOf(expected[i]));
  }
  // A failing lookup must leave the output list alone, so it starts with known content that is
  // compared after the throw. Index 3 is the first one past the end.
  AttributeBytesRawList oUntouched = ListOf(1);
  EXPECT_EQ(ThrownMessage<ExceptionIndexOutOfBounds>([&] { oSpaces.GetNameSpaceByIndex(3, oUntouched); }),
            u"Invalid index (3) supplied! There are only 3 items.");
  EXPECT_TRUE(oUntouched == ListOf(1));

  EXPECT_FALSE(oSpaces.Exists(AttributeBytesNameSpacesId(8)));
  EXPECT_THROW(oSpaces.GetNameSpaceAttributes(AttributeBytesNameSpacesId(8), oUntouched),
               ExceptionFeatureNotFound);
  // Deleting an id that isn't filed is accepted quietly, unlike the lookup above, which throws.
  oSpaces.DeleteNameSpaceAttributes(AttributeBytesNameSpacesId(8));
  EXPECT_EQ(oSpaces.GetNumberOfNameSpaces(), 3u);
  oSpaces.DeleteNameSpaceAttributes(AttributeBytesNameSpacesId(5));
  EXPECT_EQ(oSpaces.GetNumberOfNameSpaces(), 2u);

  // Copies behave as independent values.
  AttributeBytesNameSpaces oCopy(oSpaces);
  // Id 7 is in both objects, so storage shared between copy and source would show up as 70 in the
  // source.
  oCopy.SetNameSpaceAttributes(AttributeBytesNameSpacesId(7), ListOf(70));
  AttributeBytesRawList oList;
  oSpaces.GetNameSpaceAttributes(AttributeBytesNameSpacesId(7), oList);
  EXPECT_TRUE(oList == ListOf(7));
}

TEST(AttributeBytesNameSpacesTest, BadStatesLeaveTheNameSpacesAsTheyWere) {
  AttributeBytesNameSpaces oSpaces;
  // Id 1 occurs in none of the states imported below, so finding it afterwards shows that the old
  // content survived.
  oSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(1), ListOf(1));
  EXPECT_EQ(
      ThrownMessage<ExceptionMissingOrBadAttributeBytesFormat>([&] {
        // Twelve bytes are enough for signature and version, so the failure reported is the
        // signature, which differs from the third byte on.
        oSpaces.ImportAttributeBytesNameSpacesState(Bytes({0x41, 0x42, 0x49, 0x4C, 1, 0, 2, 0, 3, 0, 4, 0}));
      }),
      u"Import request ignored. This expected signature is missing or doesn't match.");
  const std::u16string version = ThrownMessage<ExceptionNotEnoughBytesForDesiredDataType>([&] {
    // The signature matches, but just 6 of the version's 8 bytes are present, so the message has
    // to name the version.
    oSpaces.ImportAttributeBytesNameSpacesState(Bytes({0x41, 0x42, 0x4E, 0x53, 1, 0, 2, 0, 3, 0}));
  });
  EXPECT_NE(version.find(u"DriverVersion"), std::u16string::npos);
  EXPECT_THROW(oSpaces.ImportAttributeBytesNameSpacesState(Bytes({0x41, 0x42})),
               ExceptionNotEnoughBytesForDesiredDataType);
  // Damaged after the header: a name space filed twice, a truncated record.
  ByteBuffer twice = kExample55;
  // The extra record repeats id 3 with a nested list of 4 bytes, just a signature. The failure
  // therefore comes after a valid name space has already been read.
  twice.append(Bytes({0x09, 0x03, 0, 0, 0, 0x0B, 0x00, 0x00, 0x04, 0, 0, 0, 0x41, 0x42, 0x52, 0x4C}));
  EXPECT_THROW(oSpaces.ImportAttributeBytesNameSpacesState(twice), ExceptionDuplicateAttributeId);
  // The stated length is still 23, but 22 bytes follow it.
  ByteBuffer truncated(kExample55.begin(), kExample55.end() - 1);
  EXPECT_THROW(oSpaces.ImportAttributeBytesNameSpacesState(truncated),
               ExceptionNotEnoughBytesForDesiredDataType);
  ASSERT_EQ(oSpaces.GetNumberOfNameSpaces(), 1u);
  EXPECT_TRUE(oSpaces.Exists(AttributeBytesNameSpacesId(1)));

  // Any version is accepted and handed back.
  ByteBuffer older = kExample55;
  older[4] = 0;
  older[6] = 0;
  EXPECT_TRUE(oSpaces.ImportAttributeBytesNameSpacesState(older) == DriverVersion(0, 0, 3, 4));
  EXPECT_TRUE(oSpaces.Exists(AttributeBytesNameSpacesId(3)));
}
