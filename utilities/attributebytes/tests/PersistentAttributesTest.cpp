// The persistent-attributes state: header, compressed name spaces, the
// trusted and untrusted imports and the checks on the way in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "../../compression/tests/CompressionTestSupport.h"
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "CabCompressedBuffer.h"
#include "DebugMessageManager.h"
#include "CurrentBuildDriverVersion.h"
#include "ExceptionClasses.h"
#include "AttributeBytesIndexedList.h"
#include "PersistentAttributes.h"
#include "PersistentAttributesLists.h"

using namespace compresstest;

namespace {

// Builds a list of integer records from pairs of feature number and value, added in the order
// given.
AttributeBytesRawList ListOf(std::initializer_list<std::pair<LONG, LONG>> records) {
  AttributeBytesRawList list;
  for (const auto& [feature, value] : records) {
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(feature), AttributeBytesIntegerValue(value)));
  }
  return list;
}

// The name spaces most tests here start from: 1 holds two records, 3 holds one with a negative
// value, and 2 is left out so that tests can ask for one that is missing.
AttributeBytesNameSpaces SomeNameSpaces() {
  AttributeBytesNameSpaces nameSpaces;
  nameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(1), ListOf({{100, 1}, {101, 2}}));
  nameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(3), ListOf({{7, -5}}));
  return nameSpaces;
}

ByteBuffer PersistedBytes(std::initializer_list<int> values) {
  ByteBuffer out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

// Name spaces are compared in these tests through their uncompressed bytes, so a difference in any
// stored record shows up as unequal buffers.
ByteBuffer NameSpacesState(const AttributeBytesNameSpaces& nameSpaces) {
  ByteBuffer state;
  nameSpaces.GetAttributeBytesNameSpacesState(state);
  return state;
}

template <class E>
CXString MessageOf(const std::function<void()>& f) {
  // The expected class is caught first. Another standard exception is reported as a failure and
  // gives an empty string, so a caller looking for text in it does not find it either.
  try {
    f();
  } catch (const E& e) {
    return e.GetExceptionMesage();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other exception: " << e.what();
    return CXString();
  }
  ADD_FAILURE() << "no exception";
  return CXString();
}

}  // namespace

class PersistentAttributesTest : public CompressionTest {};

TEST_F(PersistentAttributesTest, DefaultStateIsHeaderAndCompressedEmptyNameSpaces) {
  PersistentAttributes attributes;
  const ByteBuffer state = attributes.GetPersistentAttributesState();
  // The 16 header bytes are the header's own size (0x10), the format version 0x20070001 and the
  // driver version in the remaining eight, the two numbers with the low byte first.
  ByteBuffer header = PersistedBytes({0x10, 0, 0, 0, 0x01, 0x00, 0x07, 0x20});
  header.append(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer());
  // Stops the test unless there is something between the 16-byte header and the 13-byte footer;
  // the slices and the comparison below would otherwise reach outside the buffer.
  ASSERT_GT(state.size(), 16u + 13u);
  EXPECT_EQ(ByteBuffer(state.begin(), state.begin() + 16), header);

  const ByteBuffer emptyState = NameSpacesState(AttributeBytesNameSpaces());
  // The footer is a method byte, a four-byte level of -1, the uncompressed size and a
  // four-character mark: 1 + 4 + 4 + 4 = 13 bytes. Unlike the numbers in the header, the size has
  // its high byte first.
  ByteBuffer footer = PersistedBytes({0x02, 0xFF, 0xFF, 0xFF, 0xFF});
  AppendBe32(footer, static_cast<uint32_t>(emptyState.size()));
  footer.appendLpbyte(reinterpret_cast<const BYTE*>("COM5"), 4);
  EXPECT_EQ(ByteBuffer(state.end() - 13, state.end()), footer);
  // The compressed data starts straight after the header, and a cabinet begins with these four
  // characters.
  EXPECT_EQ(std::memcmp(state.data() + 16, "MSCF", 4), 0);
  EXPECT_TRUE(attributes.GetAttributeBytesNameSpaces().IsEmpty());
  EXPECT_EQ(attributes.GetPersistentAttributesStateSize(), state.size());

  const PersistentAttributes::PersistentAttributesHeaderType parsed = PersistentAttributes::ReadHeader(header);
  EXPECT_EQ(parsed.m_dwSize, 16u);
  EXPECT_EQ(parsed.m_dwFormatVersion, 0x20070001u);
  EXPECT_TRUE(parsed.m_oContentVersion == gkoCurrentBuildDriverVersion);
  // Parsing the header and writing it out again must give the same 16 bytes, so ReadHeader and
  // GetHeaderBytes have to agree on every field.
  EXPECT_EQ(PersistentAttributes::GetHeaderBytes(parsed), header);
}

// The empty state is compressed once a process; every default state is
// still the bytes a state of empty name spaces made now would be.
TEST_F(PersistentAttributesTest, DefaultStatesAreCompressedOnceAndAreTheEmptyNameSpacesState) {
  const PersistentAttributes first;
  PersistentAttributes reset(SomeNameSpaces());
  // Read only after the first default object exists. If no default state had been made in this
  // process yet, its single compression is then already in the count and cannot disturb the
  // comparison below.
  const unsigned kcBefore = PersistentAttributes::CompressionsForTesting();
  const PersistentAttributes second;
  reset = PersistentAttributes();
  EXPECT_EQ(PersistentAttributes::CompressionsForTesting(), kcBefore);

  // With parentheses in place of the braces this would declare a function. Name spaces passed in
  // explicitly, even empty ones, do not use the shared default state, so the counter goes up by
  // one.
  const PersistentAttributes made{AttributeBytesNameSpaces()};
  EXPECT_EQ(PersistentAttributes::CompressionsForTesting(), kcBefore + 1);
  EXPECT_EQ(first.GetPersistentAttributesState(), made.GetPersistentAttributesState());
  EXPECT_EQ(second.GetPersistentAttributesState(), made.GetPersistentAttributesState());
  EXPECT_EQ(reset.GetPersistentAttributesState(), made.GetPersistentAttributesState());
  EXPECT_TRUE(second.GetAttributeBytesNameSpaces().IsEmpty());
}

// The same name spaces compressed again, and the same state decompressed
// again, are taken from the last ones worked out: the same bytes, without
// the work. Other bytes are worked out, and a damaged state fails each time.
TEST_F(PersistentAttributesTest, TheSameStatesAreNotCompressedOrDecompressedTwice) {
  // Name spaces no other test makes.
  const auto Unique = [] {
    // The counter and the remembered results outlive a single test. Name spaces that another test
    // had already compressed could be found ready, and the counts below would come out too low.
    AttributeBytesNameSpaces nameSpaces = SomeNameSpaces();
    nameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(4), ListOf({{4242, 4243}}));
    return nameSpaces;
  };
  // This counter covers compressing and decompressing alike. From kcStart it goes to +1 for the
  // first state, stays there for the repeat, reaches +2 for the three reads together and +4 after
  // the other name spaces are written and read.
  const unsigned kcStart = PersistentAttributes::CodingsForTesting();
  const PersistentAttributes first(Unique());
  const ByteBuffer kbufState = first.GetPersistentAttributesState();
  EXPECT_EQ(PersistentAttributes::CodingsForTesting(), kcStart + 1);
  EXPECT_EQ(PersistentAttributes(Unique()).GetPersistentAttributesState(), kbufState);
  EXPECT_EQ(PersistentAttributes::CodingsForTesting(), kcStart + 1);

  for (int i = 0; i < 3; ++i) {
    const PersistentAttributes read(kbufState, false, nullptr);
    EXPECT_EQ(NameSpacesState(read.GetAttributeBytesNameSpaces()), NameSpacesState(Unique()));
  }
  // Only the first of the three reads did any work. It still had to decompress, although the same
  // state had just been compressed: results of one direction do not serve the other.
  EXPECT_EQ(PersistentAttributes::CodingsForTesting(), kcStart + 2);

  AttributeBytesNameSpaces other = Unique();
  other.SetNameSpaceAttributes(AttributeBytesNameSpacesId(2), ListOf({{5, 5}}));
  const ByteBuffer kbufOther = PersistentAttributes(other).GetPersistentAttributesState();
  EXPECT_NE(kbufOther, kbufState);
  EXPECT_EQ(NameSpacesState(PersistentAttributes(kbufOther, false, nullptr).GetAttributeBytesNameSpaces()),
            NameSpacesState(other));
  EXPECT_EQ(PersistentAttributes::CodingsForTesting(), kcStart + 4);

  ByteBuffer damaged = kbufState;
  // Changes the last character of the footer's mark. All other bytes match the state remembered
  // above, so a lookup that compared less than the whole state would wrongly succeed.
  damaged[damaged.size() - 1] = '6';
  for (int i = 0; i < 2; ++i)
    EXPECT_THROW(PersistentAttributes(damaged, false, nullptr), ExceptionMissingOrBadCompressedBufferFooter);
}

TEST_F(PersistentAttributesTest, NameSpacesTravelThroughTheStateTrustedOrNot) {
  const AttributeBytesNameSpaces nameSpaces = SomeNameSpaces();
  PersistentAttributes written(nameSpaces);
  AttributeBytesRawList list;
  written.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), list);
  EXPECT_TRUE(list == ListOf({{100, 1}, {101, 2}}));
  written.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDevicePropNameSpaceId(), list);
  // The list still held the two records from the call before. Asking for a name space without
  // records must empty it, not leave it as it was.
  EXPECT_TRUE(list.IsEmpty());

  const ByteBuffer state = written.GetPersistentAttributesState();
  for (bool trusted : {true, false}) {
    SCOPED_TRACE(trusted);
    // Starts from a version that the state does not contain, so the check below shows that the
    // constructor really filled it in.
    DriverVersion version(9, 9, 9, 9);
    PersistentAttributes read(state, trusted, &version);
    EXPECT_TRUE(version == gkoCurrentBuildDriverVersion);
    // The imported bytes are given back as they came. Nothing may change here whether the name
    // spaces were decoded on import or are still waiting for the first read.
    EXPECT_EQ(read.GetPersistentAttributesState(), state);
    EXPECT_EQ(NameSpacesState(read.GetAttributeBytesNameSpaces()), NameSpacesState(nameSpaces));
    read.GetAttributeBytesListForNameSpace(PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId(), list);
    EXPECT_TRUE(list == ListOf({{7, -5}}));

    // The copies are taken after read has decoded its name spaces, so both the state bytes and the
    // decoded contents have to come across.
    PersistentAttributes copy(read);
    PersistentAttributes assigned;
    assigned = read;
    EXPECT_EQ(copy.GetPersistentAttributesState(), state);
    EXPECT_EQ(NameSpacesState(assigned.GetAttributeBytesNameSpaces()), NameSpacesState(nameSpaces));
  }
}

TEST_F(PersistentAttributesTest, HeadersThatAreNotCurrentAreRefused) {
  const ByteBuffer state = PersistentAttributes(SomeNameSpaces()).GetPersistentAttributesState();
  // One byte less than a header. The import is a trusted one, so trust does not switch off the
  // header checks.
  EXPECT_TRUE(Contains(MessageOf<ExceptionMissingOrBadPersistentAttributesFormat>(
                           [&] { PersistentAttributes(ByteBuffer(state.begin(), state.begin() + 15), true, nullptr); }),
                       u"The ByteBuffer data is not big enough (15 bytes) to contain the required header  (16 "
                       u"bytes)!"));
  struct Case {
    size_t offset;
    BYTE value;
  };
  // One byte is changed at a time: the size becomes 17, the format version 0x20070002, and then
  // 0x21070001. Any of the three is enough to refuse the state.
  const Case cases[] = {{0, 0x11}, {4, 0x02}, {7, 0x21}};
  for (const Case& c : cases) {
    // A bare header and a full state are both tried, since the header must be refused on its own
    // contents, whatever follows it.
    for (size_t length : {size_t(16), state.size()}) {
      ByteBuffer changed(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(length));
      changed[c.offset] = c.value;
      PersistentAttributes attributes(SomeNameSpaces());
      // Taken before the import so that a refused header can be shown to leave the object's state
      // untouched.
      const ByteBuffer before = attributes.GetPersistentAttributesState();
      DriverVersion version;
      EXPECT_TRUE(Contains(MessageOf<ExceptionMissingOrBadPersistentAttributesFormat>([&] {
                             attributes.ImportPersistentAttributesState(changed, version, true, false);
                           }),
                           u"Import request ignored. Don't have header structure of the most recent version."));
      EXPECT_EQ(attributes.GetPersistentAttributesState(), before);
    }
  }
}

TEST_F(PersistentAttributesTest, DamagedFooterIsCaughtByUntrustedImportOrOnFirstRead) {
  const ByteBuffer good = PersistentAttributes(SomeNameSpaces()).GetPersistentAttributesState();
  ByteBuffer damaged = good;
  damaged[damaged.size() - 1] = '6';
  EXPECT_THROW(PersistentAttributes(damaged, false, nullptr), ExceptionMissingOrBadCompressedBufferFooter);

  // The trusted import accepts the damaged footer, as it does not decompress. The error comes up
  // only when the name spaces are first asked for, so callers of GetAttributeBytesNameSpaces must
  // expect it to throw.
  PersistentAttributes trusted(damaged, true, nullptr);
  EXPECT_EQ(trusted.GetPersistentAttributesState(), damaged);
  EXPECT_THROW(trusted.GetAttributeBytesNameSpaces(), ExceptionMissingOrBadCompressedBufferFooter);
  // The second call must fail like the first: a failed decoding may not leave the object believing
  // that it holds decoded, empty name spaces.
  EXPECT_THROW(trusted.GetAttributeBytesNameSpaces(), ExceptionMissingOrBadCompressedBufferFooter);

  // A trusted import replaces decoded name spaces with the imported ones.
  PersistentAttributes decoded(SomeNameSpaces());
  // Makes sure that decoded name spaces exist before the import. If the import replaced only the
  // bytes, the old contents would still be returned afterwards.
  EXPECT_FALSE(decoded.GetAttributeBytesNameSpaces().IsEmpty());
  DriverVersion version;
  decoded.ImportPersistentAttributesState(PersistentAttributes().GetPersistentAttributesState(), version, true, false);
  EXPECT_TRUE(decoded.GetAttributeBytesNameSpaces().IsEmpty());
}

TEST_F(PersistentAttributesTest, UntrustedImportChecksEverythingAndChangesNothingOnFailure) {
  const AttributeBytesNameSpaces nameSpaces = SomeNameSpaces();
  const ByteBuffer good = PersistentAttributes(nameSpaces).GetPersistentAttributesState();
  const ByteBuffer header(good.begin(), good.begin() + 16);
  const ByteBuffer nsState = NameSpacesState(nameSpaces);
  ByteBuffer cabinet;
  // Compresses the name spaces directly, without header or footer, so that each case can add a
  // footer of its own.
  CabCompressedBuffer::CompressBuffer(nsState.getLpbyte(), nsState.getDword(), cabinet, -1);

  struct Case {
    const char* name;
    ByteBuffer compressedData;
    const char16_t* message;
  };
  // The cabinet itself is whole, but the footer claims 10 bytes more than it unpacks to. Only
  // comparing the two sizes after decompressing can find this.
  ByteBuffer longer = cabinet;  // footer claims more than the cabinet holds
  AppendCurrentFooter(longer, 2, -1, nsState.getDword() + 10);
  // Here the footer is right and the cabinet is cut in half, so the footer checks pass and the
  // cabinet library has to report the failure.
  ByteBuffer truncated(cabinet.begin(), cabinet.begin() + static_cast<std::ptrdiff_t>(cabinet.size() / 2));
  AppendCurrentFooter(truncated, 2, -1, nsState.getDword());
  // Cabinet, footer and size of 100 all agree, so decompression succeeds. It is the missing
  // signature in the decompressed data that gives this one away.
  ByteBuffer notNameSpaces;  // a valid cabinet of something else
  const ByteBuffer other = MixedData(100);
  CabCompressedBuffer::CompressBuffer(other.getLpbyte(), other.getDword(), notNameSpaces, -1);
  AppendCurrentFooter(notNameSpaces, 2, -1, 100);
  const Case cases[] = {
      {"longer", longer, u"Size of decompressed data"},
      {"truncated", truncated, u"Cabinet Library returned FALSE"},
      {"not name spaces", notNameSpaces, u"Import request ignored. This expected signature is missing"},
      {"nothing", ByteBuffer(), u"Footer information missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a valid header, so what is refused is the data behind it. With nothing
    // added, the state is the bare header and has no footer.
    ByteBuffer state = header;
    state.append(c.compressedData);
    PersistentAttributes attributes(nameSpaces);
    const ByteBuffer before = attributes.GetPersistentAttributesState();
    DriverVersion version;
    try {
      // The third argument makes the import untrusted, so the faults must show up in this call and
      // not at a later read.
      attributes.ImportPersistentAttributesState(state, version, false, false);
      ADD_FAILURE() << "accepted";
    } catch (const OrdanException& e) {
      // Only the common base class is caught; the message is what tells which check refused the
      // state.
      EXPECT_TRUE(Contains(e.GetExceptionMesage(), c.message)) << e.what();
    }
    // Bytes and decoded name spaces are both compared. An import that stored the new bytes before
    // checking them would fail the first, one that cleared the contents early the second.
    EXPECT_EQ(attributes.GetPersistentAttributesState(), before);
    EXPECT_EQ(NameSpacesState(attributes.GetAttributeBytesNameSpaces()), nsState);
  }
}

TEST_F(PersistentAttributesTest, StateWithZlibCompressedDataIsReadAndKeptAsItIs) {
  const AttributeBytesNameSpaces nameSpaces = SomeNameSpaces();
  const ByteBuffer nsState = NameSpacesState(nameSpaces);
  ByteBuffer state = PersistentAttributes::GetHeaderBytes({16, 0x20070001, DriverVersion(3, 1, 4, 1)});
  state.append(ZlibCompress(nsState));
  // Method 1 with level 6 marks zlib data, where the states written above have method 2 and level
  // -1. The reader has to choose the decompressor from the footer.
  AppendCurrentFooter(state, 1, 6, nsState.getDword());
  for (bool trusted : {false, true}) {
    DriverVersion version;
    PersistentAttributes read(state, trusted, &version);
    EXPECT_TRUE(version == DriverVersion(3, 1, 4, 1));
    // Reading does not convert the state to the current method; the zlib bytes are returned
    // unchanged, also after the untrusted import has decompressed them.
    EXPECT_EQ(read.GetPersistentAttributesState(), state);
    EXPECT_EQ(NameSpacesState(read.GetAttributeBytesNameSpaces()), nsState);
  }
}

TEST_F(PersistentAttributesTest, DumpOfStateData) {
  const ByteBuffer state = PersistentAttributes(SomeNameSpaces()).GetPersistentAttributesState();
  // Removes the lines written so far, so the texts searched for below can only come from the dump.
  GetDebugMessageManager().ClearRecordedLines();
  PersistentAttributes::DumpStateData(state, true);
  EXPECT_TRUE(AnyRecordedLineContains(u"m_dwSize          = 16 (expecting 16)"));
  EXPECT_TRUE(AnyRecordedLineContains(u"m_dwFormatVersion = 0x20070001 (expecting 0x20070001)"));
  EXPECT_TRUE(AnyRecordedLineContains(u"Size of the AttributeBytesNameSpaces data = "));
  // Ten bytes cannot hold the 16-byte header, so the dump throws and does not print a partial one.
  EXPECT_THROW(PersistentAttributes::DumpStateData(ByteBuffer(10, 0), true), ExceptionMissingOrBadPersistentAttributesFormat);
}

namespace {

OdqSharedPtr<ByteBuffer> SharedState(const AttributeBytesNameSpaces& kroNameSpaces) {
  return OdqSharedPtr<ByteBuffer>::Make(PersistentAttributes(kroNameSpaces).GetPersistentAttributesState());
}

AttributeBytesIndexedList ImportedList(const OdqSharedPtr<ByteBuffer>& krspState, LONG lNameSpace) {
  AttributeBytesIndexedList list;
  PersistentAttributesLists::ImportNameSpaceList(krspState, AttributeBytesNameSpacesId(lNameSpace), list);
  return list;
}

// The integer records of the features the tests use (5, 7, 100 and 101),
// and nothing else held.
std::vector<std::pair<LONG, LONG>> RecordsOf(const AttributeBytesIndexedList& kroList) {
  // Features are asked for in a fixed order, so the result does not depend on how the list keeps
  // its records and can be compared with a literal.
  std::vector<std::pair<LONG, LONG>> records;
  for (LONG lFeature : {5, 7, 100, 101}) {
    bool fFound = false;
    // The flag tells a missing record from one whose value is zero, which the returned number
    // alone could not.
    const LONG lValue = kroList.GetIntegerValue(AttributeBytesFeatureId(lFeature), &fFound);
    if (fFound) records.emplace_back(lFeature, lValue);
  }
  // A record of a feature that is not asked for above would otherwise go unnoticed; the count
  // exposes it.
  EXPECT_EQ(kroList.GetNumberOfAttributeBytes(), records.size());
  return records;
}

}  // namespace

TEST_F(PersistentAttributesTest, ANameSpacesListIsImportedOnceForTheSameBytesAndAfreshForOthers) {
  const auto spA = SharedState(SomeNameSpaces());
  // A separate buffer with equal contents: a remembered import must be found by the bytes, not by
  // the address of the buffer.
  const auto spSameBytes = OdqSharedPtr<ByteBuffer>::Make(*spA);
  AttributeBytesNameSpaces other;
  other.SetNameSpaceAttributes(AttributeBytesNameSpacesId(1), ListOf({{100, 9}}));
  const auto spB = SharedState(other);

  const AttributeBytesIndexedList first = ImportedList(spA, 1);
  ASSERT_EQ(RecordsOf(first), (std::vector<std::pair<LONG, LONG>>{{100, 1}, {101, 2}}));
  // Lists that share one import return the same address for a record, which is how sharing is
  // detected below. The list first has to stay alive throughout, or the address could be used
  // again by a later import and match by chance.
  const AttributeBytes* kpFirstRecord = first.GetAttributeBytesPtr(AttributeBytesFeatureId(100));
  struct Case {
    const char* name;
    OdqSharedPtr<ByteBuffer> spState;
    LONG lNameSpace;
    std::vector<std::pair<LONG, LONG>> vRecords;
    bool fSharesTheFirstImport;
  };
  // The order of the cases matters. The last one asks for the first state again after another name
  // space, a missing one and other bytes have been imported, so more than the latest import has to
  // be remembered.
  const Case cases[] = {
      {"the same buffer", spA, 1, {{100, 1}, {101, 2}}, true},
      {"the same bytes in another buffer", spSameBytes, 1, {{100, 1}, {101, 2}}, true},
      {"another name space of the bytes", spA, 3, {{7, -5}}, false},
      {"a name space the state lacks", spA, 2, {}, false},
      {"other bytes", spB, 1, {{100, 9}}, false},
      {"the first again", spA, 1, {{100, 1}, {101, 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AttributeBytesIndexedList list = ImportedList(c.spState, c.lNameSpace);
    EXPECT_EQ(RecordsOf(list), c.vRecords);
    // Where sharing is not expected the addresses must differ, so a result remembered for one name
    // space may not be returned for another of the same bytes.
    EXPECT_EQ(list.GetAttributeBytesPtr(AttributeBytesFeatureId(100)) == kpFirstRecord, c.fSharesTheFirstImport);
  }

  // Past the states kept, each still reads as it holds.
  for (LONG lValue = 20; lValue < 30; ++lValue) {
    AttributeBytesNameSpaces many;
    many.SetNameSpaceAttributes(AttributeBytesNameSpacesId(1), ListOf({{100, lValue}}));
    EXPECT_EQ(RecordsOf(ImportedList(SharedState(many), 1)), (std::vector<std::pair<LONG, LONG>>{{100, lValue}}));
  }
  // Only the contents are compared this time, not the address, since the first import may have
  // been dropped meanwhile and made again.
  EXPECT_EQ(RecordsOf(ImportedList(spA, 1)), (std::vector<std::pair<LONG, LONG>>{{100, 1}, {101, 2}}));
}

TEST_F(PersistentAttributesTest, ADamagedStatesListThrowsAndLeavesTheListAsItWas) {
  const auto spGood = SharedState(SomeNameSpaces());
  // Copies the bytes into a new buffer, so the damage done next does not reach spGood, which is
  // read at the end.
  auto spDamaged = OdqSharedPtr<ByteBuffer>::Make(*spGood);
  (*spDamaged)[spDamaged->size() - 1] = '6';
  for (int pass = 0; pass < 2; ++pass) {  // nothing of the failed read is kept
    SCOPED_TRACE(pass);
    AttributeBytesIndexedList list;
    // A record that the state does not contain. If the import cleared the list or added to it
    // before failing, the comparison after the throw would show it.
    list.SetAttributeBytes(AttributeBytesFeatureId(5), AttributeBytesIntegerValue(5));
    EXPECT_THROW(PersistentAttributesLists::ImportNameSpaceList(spDamaged, AttributeBytesNameSpacesId(1), list),
                 ExceptionMissingOrBadCompressedBufferFooter);
    EXPECT_EQ(RecordsOf(list), (std::vector<std::pair<LONG, LONG>>{{5, 5}}));
  }
  // The failed reads do not spoil the undamaged state, which differs from the damaged one in its
  // last byte only.
  EXPECT_EQ(RecordsOf(ImportedList(spGood, 1)), (std::vector<std::pair<LONG, LONG>>{{100, 1}, {101, 2}}));
}
