/*
 * Tests XDevmode against DEVMODEs built byte by byte in memory: finding the private part, reading
 * its items, caching attribute lists and writing back. Helpers turn lists into the bytes of item
 * 1, Part and MakeDevmode wrap items into a DEVMODE, and a test reads it through XDevmode, often
 * changes it, then reads the same buffer through a second object. StoreItem and RemoveItem change
 * the object until GenerateBinary writes the buffer, while SetAttributeBytesIndexedList writes it
 * itself. Because objects on a thread share caches, several tests follow a good part with a
 * damaged or unwritten one. The last fixture adds a printer in a fresh platform root.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "FreshPlatformRoot.h"
#include "Hash32.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestText.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"

using recordedreports::CountReports;
using recordedreports::MessageOf;
using xdevmodebytes::Core;
using xdevmodebytes::Item;
using xdevmodebytes::MakeDevmode;
using xdevmodebytes::Part;

namespace {

std::vector<uint8_t> Bytes(const ByteBuffer& buf) { return std::vector<uint8_t>(buf.begin(), buf.end()); }
std::vector<uint8_t> Filled(size_t n, uint8_t b) { return std::vector<uint8_t>(n, b); }
// The value becomes four bytes, so an item made from it takes 8 bytes of the part: two for the id,
// two for the length, four for the data. The item walk test counts on this.
std::vector<uint8_t> Long(int32_t v) { return Bytes(ByteBuffer::createFromLongValue(v)); }

// A list of one integer feature. Tests that need more features add them to the result.
AttributeBytesIndexedList ListOf(LONG lFeature, LONG lValue) {
  AttributeBytesIndexedList list;
  list.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesIntegerValue(lValue));
  return list;
}

// A state of item 1 holding these lists, one per name space.
ByteBuffer StateOf(
    const std::vector<std::pair<const AttributeBytesNameSpacesId*, AttributeBytesIndexedList>>& lists) {
  // Each list becomes a raw list under its name space id, and the whole set is then serialised in
  // one go. The result is what item 1 holds, so the tests need not know the format of that state.
  AttributeBytesNameSpaces spaces;
  for (const auto& entry : lists) {
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(entry.second);
    spaces.SetNameSpaceAttributes(*entry.first, raw);
  }
  return PersistentAttributes(spaces).GetPersistentAttributesState();
}

const AttributeBytesNameSpacesId& DocProp() { return PersistentAttributes::GetDataModelDocPropNameSpaceId(); }
const AttributeBytesNameSpacesId& DevCaps() {
  return PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId();
}

// An absent feature gives -1, which keeps it apart from the small positive values the tests store.
// A test that stored -1 could not tell the two apart.
LONG IntegerOf(const AttributeBytesIndexedList& list, LONG lFeature) {
  bool fFound = false;
  const LONG lValue = list.GetIntegerValue(AttributeBytesFeatureId(lFeature), &fFound);
  return fFound ? lValue : -1;
}

// Object kinds under test: with the thread's caches (made over a DEVMODE)
// and without (default-constructed, then initialised).
struct Wrapped {
  XDevmode oCached;
  XDevmode oPlain;
  bool fPlainResult;
  // Members are initialised in the order they are declared, so oPlain exists by the time
  // fPlainResult is set from its Initialize call. Moving fPlainResult above oPlain would call a
  // method on an object not yet constructed.
  explicit Wrapped(DEVMODEW* pdm) : oCached(pdm), fPlainResult(oPlain.Initialize(pdm)) {}
};

class XDevmodeTest : public recordedreports::RecordingTest {};

// The driver's data name the start of the private part in a word, at offset 114 for PostScript and
// at 8 for GPD. A candidate counts if its size and signature are right and all its 5956 bytes lie
// within dmDriverExtra. Each case breaks one of these conditions or lets both words compete.
TEST_F(XDevmodeTest, LocatesThePrivatePartBehindEitherCoreDriversData) {
  // Two parts told apart by the number in item 9.
  const std::vector<uint8_t> kPartA = Part({{9, Long(1)}});
  const std::vector<uint8_t> kPartB = Part({{9, Long(2)}});
  struct Case {
    const char* name;
    std::function<xdevmodebytes::Devmode()> make;
    long lExpected;  // item 9 of the part found, 0 for none
  };
  const Case cases[] = {
      {"PostScript layout", [&] { return MakeDevmode(Core::PostScript, 200, kPartA); }, 1},
      {"GPD layout", [&] { return MakeDevmode(Core::Gpd, 40, kPartA); }, 1},
      {"PostScript wins over GPD",
       [&] {
         // GPD word at 8 names part A at 200; PostScript word at 114 part B behind it.
         auto dm = MakeDevmode(Core::Gpd, 200, kPartA, 5956);
         // Part B starts at 200 + 5956 = 6156, right behind part A, and the 5956 spare bytes
         // requested above are exactly enough to hold it. With both words valid, item 9 tells
         // which one was followed: 2 for PostScript, 1 for GPD.
         xdevmodebytes::PutWord(dm.Private() + 114, 200 + 5956);
         std::memcpy(dm.Private() + 200 + 5956, kPartB.data(), kPartB.size());
         return dm;
       },
       2},
      {"PostScript candidate ending past dmDriverExtra",
       [&] { return MakeDevmode(Core::PostScript, 200, kPartA, 0, 200 + 5955); }, 0},
      {"rejected PostScript candidate falls back to the GPD one",
       [&] {
         auto dm = MakeDevmode(Core::Gpd, 200, kPartA, 16);
         xdevmodebytes::PutWord(dm.Private() + 114, 216);  // would end 16 bytes past dmDriverExtra
         return dm;
       },
       1},
      {"GPD candidate ending past dmDriverExtra",
       [&] { return MakeDevmode(Core::Gpd, 40, kPartA, 0, 40 + 5955); }, 0},
      {"header reaching dmDriverExtra", [&] { return MakeDevmode(Core::Gpd, 40, kPartA, 0, 40 + 12); }, 0},
      {"wrong signature",
       [&] {
         auto dm = MakeDevmode(Core::PostScript, 200, kPartA);
         // Byte 4 is the first of the four signature bytes, so one changed byte there is enough
         // for the part to be passed over.
         dm.PartBytes()[4] = 'Q';
         return dm;
       },
       0},
      {"wrong size",
       [&] {
         auto dm = MakeDevmode(Core::PostScript, 200, kPartA);
         // The first dword of the part must be its exact size, 5956. A value one lower is refused
         // although all the bytes are there.
         xdevmodebytes::PutDword(dm.PartBytes(), 5955);
         return dm;
       },
       0},
      {"size word zero", [&] { return MakeDevmode(Core::PostScript, 0, kPartA); }, 0},
      {"public part of 219 bytes",
       [&] {
         auto dm = MakeDevmode(Core::PostScript, 200, kPartA);
         // A full DEVMODEW has 220 bytes, and one byte less is already too short. The driver's
         // data begin dmSize bytes into the buffer, so lowering the field also moves the place
         // where they are looked for.
         dm.get()->dmSize = 219;
         return dm;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dm = c.make();
    OEMDEV* pOem = XDevmode::GetOemDevmodeFromDevmode(dm.get());
    XDevmode x(dm.get());
    LONG lItem = 0;
    // A missing item counts as 0 here. The parts hold 1 or 2, so 0 can only mean that no part was
    // found, and the next two checks confirm it through the pointers.
    EXPECT_EQ(x.GetLongItem(9, lItem) ? lItem : 0, c.lExpected);
    EXPECT_EQ(pOem != nullptr, c.lExpected != 0);
    EXPECT_EQ(x.GetPOemDm(), pOem);
  }
}

TEST_F(XDevmodeTest, WritesSignatureAndCrcAsThePlatformCrcComputesIt) {
  // The part starts without items, so whatever stands behind the header after the write comes from
  // the two StoreItem calls.
  auto dm = MakeDevmode(Core::PostScript, 200, Part({}));
  XDevmode x(dm.get());
  ASSERT_TRUE(x.StoreItem(DEVMODE_KEY_APP_NAME, ByteBuffer(CXString(u"winword.exe"))));
  ASSERT_TRUE(x.StoreItem(4, ByteBuffer(CXString(u"someone"))));
  // StoreItem changes only the object. The bytes checked below are in the buffer because of this
  // call.
  ASSERT_TRUE(x.GenerateBinary(x.GetPOemDm()));
  const uint8_t* p = dm.PartBytes();
  EXPECT_EQ(std::vector<uint8_t>(p + 4, p + 8), (std::vector<uint8_t>{0x31, 0x4D, 0x44, 0x4F}));
  // The CRC is read from offset 56 and computed again over the finished part, so it must have been
  // stored after the items and the count were in place.
  EXPECT_EQ(xdevmodebytes::GetDword(p + 56), xdevmodebytes::PartCrc(p));
  // The item count is a little-endian word at offset 60, and the first item header follows at 62.
  EXPECT_EQ(p[60] | p[61] << 8, 2);
  // Ascending ids: 2 before 4.
  EXPECT_EQ(p[62], 2);
  // The text winword.exe is 11 characters, 22 bytes without a terminating NUL. Behind the 4 byte
  // header of item 2 the next header therefore starts at 62 + 4 + 22 = 88.
  EXPECT_EQ(p[62 + 4 + 22], 4);

  XDevmode reread(dm.get());
  CXString csName;
  ASSERT_TRUE(reread.GetStringItem(DEVMODE_KEY_APP_NAME, csName));
  EXPECT_EQ(recordedreports::Str(csName), u"winword.exe");
}

// A cleared part is bound as an empty private part, whatever it held, and
// takes items afterwards.
TEST_F(XDevmodeTest, AClearedPartHasItsHeaderAndNothingElse) {
  // Filling the part with 0xAB first shows that clearing overwrites every byte, not just those
  // that make up the header.
  auto dm = MakeDevmode(Core::Gpd, 572, Filled(XDevmode::kdwOemDevmodeSize, 0xAB));
  XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(dm.PartBytes()));
  const uint8_t* p = dm.PartBytes();
  // Read as little-endian dwords, these are the size 0x1744 = 5956, the signature, 1, and 0x170C =
  // 5900. The zeros that follow also cover the CRC at 56 and the count at 60.
  EXPECT_EQ(std::vector<uint8_t>(p, p + 16),
            (std::vector<uint8_t>{0x44, 0x17, 0, 0, 0x31, 0x4D, 0x44, 0x4F, 1, 0, 0, 0, 0x0C, 0x17, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(p + 16, p + XDevmode::kdwOemDevmodeSize),
            Filled(XDevmode::kdwOemDevmodeSize - 16, 0));
  XDevmode x;
  // False means there are no items to read, not that the object is unusable: the part is bound all
  // the same, as the next line shows. A caller that gave up on false could not put items into a
  // cleared part.
  EXPECT_FALSE(x.Initialize(dm.get()));
  ASSERT_EQ(x.GetPOemDm(), reinterpret_cast<OEMDEV*>(dm.PartBytes()));
  ASSERT_TRUE(x.StoreItem(4, ByteBuffer(CXString(u"someone"))));
  ASSERT_TRUE(x.GenerateBinary(x.GetPOemDm()));
  CXString csName;
  EXPECT_TRUE(XDevmode(dm.get()).GetStringItem(4, csName));
  EXPECT_EQ(MessageOf([] { XDevmode::ClearOemDevmode(nullptr); }),
            u"Invalid argument, NULL Pointer to Devmode.");
}

// Initialize returns false only for the part with CRC 0 and count 0. A part whose CRC does not
// match still gives true but shows no items, so the return value alone does not say that items can
// be read.
TEST_F(XDevmodeTest, InitialisesOnlyAPartWithItemsToRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> part;
    bool fInitialize;
    bool fItem7;
  };
  const uint32_t kdwZero = 0, kdwWrong = 0x12345678;
  std::vector<uint8_t> emptyWithJunk = Part({}, &kdwZero);
  // Offset 62 is the low byte of the first id and 64 the low byte of its length. A walk that
  // ignored the count would thus find an item 7 of length 0.
  emptyWithJunk[62] = 7;  // an item 7 the count of 0 does not admit
  emptyWithJunk[64] = 0;
  const Case cases[] = {
      {"items under a correct CRC", Part({{7, Long(3)}}), true, true},
      {"CRC 0 and count 0", emptyWithJunk, false, false},
      {"wrong CRC", Part({{7, Long(3)}}, &kdwWrong), true, false},
      {"CRC 0 with items", Part({{7, Long(3)}}, &kdwZero), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dm = MakeDevmode(Core::PostScript, 200, c.part);
    XDevmode plain;
    EXPECT_EQ(plain.Initialize(dm.get()), c.fInitialize);
    XDevmode cached(dm.get());
    // Both kinds of object must agree, as one may answer from the thread's caches and the other
    // starts from a default construction.
    for (XDevmode* p : {&plain, &cached}) {
      EXPECT_EQ(p->HasItem(7), c.fItem7);
      if (!c.fItem7) {
        WORD wId = 0;
        // The WORD wraps from 65535 to 0, which ends the loop after all 65536 ids have been tried.
        // A plain comparison with 65535 as the upper limit would not end.
        do {
          ASSERT_EQ(p->FindItem(wId), nullptr) << wId;
        } while (++wId != 0);
      }
    }
  }
}

TEST_F(XDevmodeTest, AWrongCrcDoesNotBorrowTheListOfAPartThatCarriedIt) {
  auto good = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 7)}}))}}));
  // Reading the list through the first object gives the cache its chance to keep it under this
  // CRC.
  XDevmode first(good.get());
  ASSERT_EQ(IntegerOf(first.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED),
            7);
  // The same CRC over other bytes.
  auto damaged = good;
  // Byte 5000 is covered by the CRC, but the stored CRC is left as it was. A cache that looked
  // only at the stored value would hand out the list of the good part.
  damaged.PartBytes()[5000] ^= 1;
  XDevmode second(damaged.get());
  EXPECT_TRUE(second.GetAttributeBytesIndexedListRef().IsEmpty());
  EXPECT_EQ(second.FindItem(1), nullptr);
}

// The rounds make the remembered checks be replaced and then needed again. A check remembered by
// stored CRC alone would accept the damaged copy, which is read right after its good twin.
TEST_F(XDevmodeTest, PartsCheckedInTurnKeepTheirItemsAndADamagedCopyLosesThem) {
  // More parts than the checks keep, each read twice in turn, each followed
  // by a copy with one byte changed under the same stored CRC.
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t lValue = 1; lValue <= 6; ++lValue) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << " value " << lValue);
      auto dm = MakeDevmode(Core::PostScript, 200, Part({{9, Long(lValue)}}));
      LONG lItem = 0;
      EXPECT_TRUE(XDevmode(dm.get()).GetLongItem(9, lItem));
      EXPECT_EQ(lItem, lValue);
      auto damaged = dm;
      // The changed byte lies far behind the single item, so the item itself is intact. It must
      // still be refused, because the CRC covers the whole part.
      damaged.PartBytes()[3000 + lValue] ^= 1;
      EXPECT_EQ(XDevmode(damaged.get()).FindItem(9), nullptr);
    }
  }
}

TEST_F(XDevmodeTest, TheFirstOfTwoItemsWithOneIdWins) {
  // Item 5 appears twice with different lengths, one byte and two, and item 3 stands between them.
  // The ids are out of order on purpose, since reading must not depend on the ascending order that
  // writing produces.
  auto dm = MakeDevmode(Core::Gpd, 40, Part({{5, {'a'}}, {3, {'x'}}, {5, {'b', 'b'}}}));
  for (int pass = 0; pass < 2; ++pass) {  // the second pass is served by the thread's cache
    SCOPED_TRACE(pass);
    Wrapped w(dm.get());
    for (XDevmode* p : {&w.oCached, &w.oPlain}) {
      const ByteBuffer* kpItem = p->FindItem(5);
      ASSERT_NE(kpItem, nullptr);
      EXPECT_EQ(Bytes(*kpItem), (std::vector<uint8_t>{'a'}));
      EXPECT_TRUE(p->HasItem(3));
    }
  }
}

TEST_F(XDevmodeTest, TheItemWalkStopsAtTheFirstItemRunningPastThePart) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    // Each item takes 4 bytes of header plus its data, from the 5894 bytes behind the 62 byte
    // header. With item 7 using 8 and the tail header 4, there is room for 5882 data bytes: 62 + 8
    // + 4 + 5882 = 5956.
    uint16_t wCount;        // claimed
    uint16_t wTailLength;   // length written for one more item behind them (0: no header)
    // This counts distinct ids, since it is measured with HasItem. In the last case the walk goes
    // on through zero bytes after items 7 and 8, and the repeated item 0 adds one: 3 in all.
    size_t cItemsExpected;  // read
  };
  const Case cases[] = {
      {"data past the end", {{7, Long(1)}}, 2, 5894 - 8 - 4 + 1, 1},
      {"data up to the end", {{7, Long(1)}}, 2, 5894 - 8 - 4, 2},
      {"header past the end", {{7, Filled(5888, 1)}}, 2, 0, 1},
      {"header at the very end", {{7, Filled(5890, 1)}}, 2, 0, 1},
      {"count above the items",
       {{7, Long(1)}, {8, Long(2)}},
       9,
       0,
       3},  // zero bytes read as item 0, length 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> part = Part(c.items);
    // Finds the first byte behind the items, where the next header belongs. For one item of 4 data
    // bytes that is 62 + 8 = 70.
    size_t at = 62;
    for (const Item& item : c.items) at += 4 + item.data.size();
    if (c.wTailLength != 0) {
      xdevmodebytes::PutWord(&part[at], 8);
      xdevmodebytes::PutWord(&part[at + 2], c.wTailLength);
    }
    xdevmodebytes::PutWord(&part[60], c.wCount);
    // The CRC must come last: the tail header and the count were changed after Part had computed
    // it. With the old value the part would be refused as a whole and the walk would not be
    // tested.
    xdevmodebytes::PutDword(&part[56], xdevmodebytes::PartCrc(part.data()));
    auto dm = MakeDevmode(Core::PostScript, 200, part);
    Wrapped w(dm.get());
    for (XDevmode* p : {&w.oCached, &w.oPlain}) {
      size_t cFound = 0;
      WORD wId = 0;
      do {
        cFound += p->HasItem(wId) ? 1 : 0;
      } while (++wId != 0);
      EXPECT_EQ(cFound, c.cItemsExpected);
      // Item 7 comes first in every case, so stopping at a bad item must not lose the ones read
      // before it.
      EXPECT_TRUE(p->HasItem(7));
    }
  }
}

TEST_F(XDevmodeTest, StoringItemOneWritesItsHashAndDropsTheCachedList) {
  auto dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))}}));
  XDevmode x(dm.get());
  // This reference is used only until item 1 is stored. Storing drops the list behind it, so the
  // later checks ask for the list again.
  const AttributeBytesIndexedList& krBefore = x.GetAttributeBytesIndexedListRef();
  ASSERT_EQ(IntegerOf(krBefore, DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 1);
  // The part was built with item 1 alone. Reading it does not add a hash; storing does.
  EXPECT_FALSE(x.HasItem(DEVMODE_KEY_DATAMODEL_DATA_HASH));

  const ByteBuffer kState = StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2)},
                                     {&DevCaps(), ListOf(DataModelIds::FEAT_MS_TRUE_TYPE_OPTION, 3)}});
  ASSERT_TRUE(x.StoreItem(DEVMODE_KEY_DATAMODEL_DATA, kState));
  AttributeBytesRawList raw;
  // The expected hash is taken over the document list alone, although the stored state also has a
  // device capabilities list. A change to device capabilities by itself would therefore leave the
  // hash the same.
  raw.ImportFromIndexedList(ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2));
  LONG lHash = 0;
  ASSERT_TRUE(x.GetLongItem(DEVMODE_KEY_DATAMODEL_DATA_HASH, lHash));
  EXPECT_EQ(static_cast<DWORD>(lHash), Hash32::GetHash32(raw.GetAttributeBytesRawListState()));
  EXPECT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED),
            2);  // before the write
  EXPECT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(DevCaps()), DataModelIds::FEAT_MS_TRUE_TYPE_OPTION),
            3);

  ASSERT_TRUE(x.GenerateBinary(x.GetPOemDm()));
  XDevmode reread(dm.get());
  EXPECT_EQ(IntegerOf(reread.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED),
            2);
  EXPECT_TRUE(reread.GetLongItem(DEVMODE_KEY_DATAMODEL_DATA_HASH, lHash));
  // An empty state has no list to hash and gives 0.
  EXPECT_EQ(XDevmode::GetDataModelDataHash(ByteBuffer()), 0u);
}

TEST_F(XDevmodeTest, AListReadBeforeTheWriteIsNotCachedUnderTheOldCrc) {
  auto dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))}}));
  // The copy is taken before anything is stored, so it keeps the old bytes along with the old CRC.
  const auto kOriginal = dm;
  {
    XDevmode x(dm.get());
    ASSERT_TRUE(x.StoreItem(DEVMODE_KEY_DATAMODEL_DATA,
                            StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2)}})));
    // The object now has the value 2 while the DEVMODE still carries the CRC of the value 1. If
    // this list went into the thread's cache under that CRC, the object made below would read 2
    // instead of 1.
    ASSERT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 2);
  }
  auto original = kOriginal;
  XDevmode y(original.get());
  EXPECT_EQ(IntegerOf(y.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 1);
}

TEST_F(XDevmodeTest, GenerateBinaryWithoutAChangeLeavesEveryByte) {
  const uint32_t kdwWrong = 1;
  std::vector<uint8_t> junkBehindItems =
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))},
            {5, {1}},
            {5, {2}}});
  // A byte behind the items belongs to no item, and the second item 5 is hidden by the first. A
  // part rebuilt from the items as read would lose both, so they reveal any needless rewrite.
  junkBehindItems[5900] = 0x5A;
  // The CRC is renewed to make this part a valid one. Otherwise the case would only repeat the one
  // with the wrong CRC.
  xdevmodebytes::PutDword(&junkBehindItems[56], xdevmodebytes::PartCrc(junkBehindItems.data()));
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"duplicates and bytes behind the items", junkBehindItems},
      {"wrong CRC", Part({{5, {1}}}, &kdwWrong)},
      {"no items", Part({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    auto dm = MakeDevmode(Core::PostScript, 200, c.second, 32);
    const std::vector<uint8_t> kBefore = dm.bytes;
    Wrapped w(dm.get());
    for (XDevmode* p : {&w.oCached, &w.oPlain}) {
      // Reading items and the list first makes sure that reading does not count as a change.
      p->HasItem(1);
      p->GetAttributeBytesIndexedListRef();
      // With no change there is nothing to write, and that is a success. The parts with a wrong
      // CRC keep it, rather than being given a new one.
      EXPECT_TRUE(p->GenerateBinary(p->GetPOemDm()));
    }
    // The comparison takes in the public part, the driver's data and the 32 bytes behind the
    // private part as well.
    EXPECT_EQ(dm.bytes, kBefore);
  }
}

// There are two limits. StoreItem refuses data whose length does not fit a WORD, and
// GenerateBinary refuses items that together exceed the 5894 byte area. An item of 5891 bytes
// passes the first and fails the second: with its header it needs 5895.
TEST_F(XDevmodeTest, ItemsThatDoNotFitAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* name;
    size_t cbData;
    bool fStored;
    bool fWritten;
  };
  const Case cases[] = {
      {"item area exactly full", 5894 - 4, true, true},
      {"one byte over the item area", 5894 - 4 + 1, true, false},
      {"largest item", 65535, true, false},
      {"item over 65535 bytes", 65536, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports add up over the cases, so they are cleared to let each case expect exactly one.
    recordedreports::ClearReports();
    auto dm = MakeDevmode(Core::PostScript, 200, Part({{5, {1}}}), 64);
    // The 64 bytes behind the part act as a guard area: a write running past the end would change
    // them.
    std::memset(dm.PartBytes() + 5956, 0xAB, 64);
    const std::vector<uint8_t> kBefore = dm.bytes;
    XDevmode x(dm.get());
    EXPECT_EQ(x.StoreItem(5, ByteBuffer(c.cbData, 0x11)), c.fStored);
    // A refused item does not replace the old one, which keeps its single byte.
    EXPECT_EQ(x.FindItem(5)->size(), c.fStored ? c.cbData : 1u);
    if (!c.fStored) {
      EXPECT_EQ(CountReports(u"does not fit the private DEVMODE"), 1u);
      continue;
    }
    EXPECT_EQ(x.GenerateBinary(x.GetPOemDm()), c.fWritten);
    if (!c.fWritten) {
      EXPECT_EQ(dm.bytes, kBefore);
      EXPECT_EQ(CountReports(u"nothing written"), 1u);
      // A refused write does not clear the mark that items changed. If it did, this second call
      // would report success with nothing written.
      EXPECT_FALSE(x.GenerateBinary(x.GetPOemDm()));  // still changed, still refused
      continue;
    }
    EXPECT_EQ(std::vector<uint8_t>(dm.bytes.end() - 64, dm.bytes.end()), Filled(64, 0xAB));
    XDevmode reread(dm.get());
    EXPECT_EQ(reread.FindItem(5)->size(), c.cbData);
  }
}

// A list the part cannot take is refused: false, every byte of the DEVMODE
// and the items read as they were, and a later write writes the old ones.
// Removing item 1 takes its hash with it.
TEST_F(XDevmodeTest, AListThePartCannotTakeIsRefusedAndItemOneCanBeRemoved) {
  auto dm = MakeDevmode(Core::PostScript, 200,
                        Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))},
                              {5, {1}}}));
  const std::vector<uint8_t> kBefore = dm.bytes;
  AttributeBytesIndexedList oLarge = ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2);
  // The text alone takes 8000 bytes as UTF-16, against an item area of 5894.
  const std::u16string strText = ordantest::SeededIdeographs(4000, 99);
  oLarge.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME),
                           AttributeBytesStringValue(CXString(strText.c_str())));
  XDevmode x(dm.get());
  EXPECT_FALSE(x.SetAttributeBytesIndexedList(DocProp(), oLarge));
  EXPECT_EQ(dm.bytes, kBefore);
  EXPECT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 1);
  // Item 23 is the hash that goes with item 1. The refused list must not leave its hash behind
  // next to the old list.
  EXPECT_EQ(x.FindItem(23), nullptr);
  // Nothing counts as changed after the refusal, so this succeeds and leaves the bytes as they
  // were.
  EXPECT_TRUE(x.GenerateBinary(x.GetPOemDm()));
  EXPECT_EQ(dm.bytes, kBefore);

  EXPECT_TRUE(x.SetAttributeBytesIndexedList(DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 3)));
  ASSERT_NE(x.FindItem(23), nullptr);
  EXPECT_TRUE(x.RemoveItem(1));
  // The second removal finds no item and says so with false.
  EXPECT_FALSE(x.RemoveItem(1));
  EXPECT_EQ(x.FindItem(23), nullptr);
  // Unlike setting the list, removing an item changes only the object, so the buffer needs this
  // call before it is read again.
  EXPECT_TRUE(x.GenerateBinary(x.GetPOemDm()));
  XDevmode reread(dm.get());
  EXPECT_EQ(reread.FindItem(1), nullptr);
  EXPECT_EQ(reread.FindItem(23), nullptr);
  ASSERT_NE(reread.FindItem(5), nullptr);
}

// The stored hash must equal the one computed from the stored state, not merely from the list
// passed in. The cases include an empty list and a state without a document list, where a hash
// item must still be present.
TEST_F(XDevmodeTest, SettingTheListStoresTheHashItsStateReadsBackTo) {
  AttributeBytesIndexedList oTwo = ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2);
  oTwo.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME),
                         AttributeBytesStringValue(CXString(u"name")));
  struct Case {
    const char* name;
    const AttributeBytesNameSpacesId* kpNameSpace;
    AttributeBytesIndexedList list;
  } const cases[] = {
      {"a document list", &DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 5)},
      {"a document list of two", &DocProp(), oTwo},
      {"an empty document list", &DocProp(), AttributeBytesIndexedList()},
      {"a device list: no document list", &DevCaps(), ListOf(DataModelIds::FEAT_MS_TRUE_TYPE_OPTION, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dm = MakeDevmode(
        Core::PostScript, 200,
        Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))}}));
    XDevmode x(dm.get());
    ASSERT_TRUE(x.SetAttributeBytesIndexedList(*c.kpNameSpace, c.list));
    const ByteBuffer* kpState = x.FindItem(DEVMODE_KEY_DATAMODEL_DATA);
    ASSERT_NE(kpState, nullptr);
    LONG lHash = 0;
    ASSERT_TRUE(x.GetLongItem(DEVMODE_KEY_DATAMODEL_DATA_HASH, lHash));
    EXPECT_EQ(static_cast<DWORD>(lHash), XDevmode::GetDataModelDataHash(*kpState));
    // There is no GenerateBinary in between: setting the list has already written the items into
    // the DEVMODE.
    XDevmode reread(dm.get());
    ASSERT_TRUE(reread.GetLongItem(DEVMODE_KEY_DATAMODEL_DATA_HASH, lHash));
    EXPECT_EQ(static_cast<DWORD>(lHash), XDevmode::GetDataModelDataHash(*reread.FindItem(DEVMODE_KEY_DATAMODEL_DATA)));
  }
}

TEST_F(XDevmodeTest, SettingTheListKeepsOnlyItsNameSpace) {
  auto dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)},
                               {&DevCaps(), ListOf(DataModelIds::FEAT_MS_TRUE_TYPE_OPTION, 3)}}))}}));
  XDevmode x(dm.get());
  // Reading the device list first puts it into the object, so the last check shows that setting
  // the document list also drops lists already read from other name spaces.
  ASSERT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(DevCaps()), DataModelIds::FEAT_MS_TRUE_TYPE_OPTION),
            3);
  x.SetAttributeBytesIndexedList(DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 4));
  XDevmode reread(dm.get());
  EXPECT_EQ(IntegerOf(reread.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED),
            4);
  // Setting a list replaces all of item 1 with that one name space. A caller who wants to keep the
  // other lists has to store a full state with StoreItem.
  EXPECT_TRUE(reread.GetAttributeBytesIndexedListRef(DevCaps()).IsEmpty());
  EXPECT_TRUE(x.GetAttributeBytesIndexedListRef(DevCaps()).IsEmpty());
}

TEST_F(XDevmodeTest, ANameSpaceOfNeitherKindIsReportedAndStillRead) {
  const AttributeBytesNameSpacesId kOther(77);
  auto dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&kOther, ListOf(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, 5)}}))}}));
  XDevmode x(dm.get());
  // The unexpected id is reported once, but the list is still looked up and returned.
  EXPECT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(kOther), DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE),
            5);
  EXPECT_EQ(CountReports(u"koNameSpaceId == PersistentAttributes::GetDataModelDocPropNameSpaceId()"), 1u);
}

TEST_F(XDevmodeTest, ANullDevmodeIsRefusedWithTheSystemsTexts) {
  // The constructor and the static lookup throw on null, while Initialize reports and returns
  // false. Callers of Initialize have to check its result, as no exception will tell them.
  EXPECT_EQ(MessageOf([] { XDevmode x(nullptr); }), u"XDevmode():  Invalid argument, NULL pPublicDevmode.");
  EXPECT_EQ(MessageOf([] { XDevmode::GetOemDevmodeFromDevmode(nullptr); }),
            u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.");
  XDevmode empty;
  EXPECT_FALSE(empty.Initialize(nullptr));
  EXPECT_EQ(CountReports(u"XDevmode::Initialize(): pPublicDevmode is NULL."), 1u);
  EXPECT_EQ(empty.GetPPublicDevmode(), nullptr);
  EXPECT_EQ(CountReports(u"m_pPublicDevmode is NULL. This is probably a coding error"), 1u);
  // A default-constructed object without a DEVMODE can still be asked for items and can take them.
  // Only the write fails, as there is no part to write to.
  EXPECT_FALSE(empty.HasItem(1));
  EXPECT_TRUE(empty.GetAttributeBytesIndexedListRef().IsEmpty());
  EXPECT_TRUE(empty.StoreItem(4, ByteBuffer(CXString(u"u"))));
  EXPECT_FALSE(empty.GenerateBinary(empty.GetPOemDm()));
  EXPECT_EQ(CountReports(u"DEVMODE pointer is NULL in call to XDevmode.GenerateBinary"), 1u);
}

TEST_F(XDevmodeTest, OnlyAFullPublicPartHasItsNamesCut) {
  for (WORD dmSize : {WORD(219), WORD(220)}) {
    SCOPED_TRACE(dmSize);
    auto dm = MakeDevmode(Core::PostScript, 200, Part({}));
    dm.get()->dmSize = dmSize;
    // Both name fields have 32 characters, so index 31 is the last. A name filling the field would
    // have no terminating NUL.
    dm.get()->dmDeviceName[31] = u'D';
    dm.get()->dmFormName[31] = u'F';
    XDevmode x(dm.get());
    // The cut is made in the caller's own buffer. At dmSize 219 it must stay away, since the
    // public part is not complete.
    EXPECT_EQ(dm.get()->dmDeviceName[31], dmSize < 220 ? u'D' : u'\0');
    EXPECT_EQ(dm.get()->dmFormName[31], dmSize < 220 ? u'F' : u'\0');
    EXPECT_EQ(x.GetPPublicDevmode(), dm.get());
  }
}

TEST_F(XDevmodeTest, DevmodeSizeCountsBothParts) {
  auto dm = MakeDevmode(Core::PostScript, 200, Part({}));
  EXPECT_EQ(XDevmode::GetDevmodeSize(dm.get()), 220u + 200u + 5956u);
  // A dmSize of 0 gives 0 even though dmDriverExtra still has its 6156 bytes. The driver part
  // alone is not a usable size.
  dm.get()->dmSize = 0;
  EXPECT_EQ(XDevmode::GetDevmodeSize(dm.get()), 0u);
  EXPECT_EQ(CountReports(u"dmSize is zero. Uninitialized buffer?"), 1u);
  EXPECT_EQ(XDevmode::GetDevmodeSize(nullptr), 0u);
  EXPECT_EQ(CountReports(u"NULL pointer to devmode"), 1u);
}

TEST_F(XDevmodeTest, AbsentItemsLeaveTheOutParametersAlone) {
  // The item holds three characters and a NUL, 8 bytes in all.
  auto dm =
      MakeDevmode(Core::PostScript, 200, Part({{2, Bytes(ByteBuffer(CXString(u"app")).appendNullChar())}}));
  XDevmode x(dm.get());
  CXString csText(u"unchanged");
  LONG lValue = 42;
  EXPECT_FALSE(x.GetStringItem(3, csText));
  EXPECT_FALSE(x.GetLongItem(3, lValue));
  EXPECT_EQ(recordedreports::Str(csText), u"unchanged");
  EXPECT_EQ(lValue, 42);
  ASSERT_TRUE(x.GetStringItem(2, csText));
  EXPECT_EQ(recordedreports::Str(csText), u"app");  // one trailing NUL dropped
}

TEST_F(XDevmodeTest, RebindingForgetsTheItemsAndTheList) {
  auto a = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 1)}}))},
            {6, {1}}}));
  auto b = MakeDevmode(
      Core::Gpd, 40,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 2)}}))}}));
  XDevmode x(a.get());
  ASSERT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 1);
  // Item 8 exists only in the object, as nothing has been written. Binding to the second DEVMODE
  // must drop it, or a later write would put it into the wrong buffer.
  ASSERT_TRUE(x.StoreItem(8, ByteBuffer(1, 0)));
  EXPECT_TRUE(x.Initialize(b.get()));
  EXPECT_FALSE(x.HasItem(6));
  EXPECT_FALSE(x.HasItem(8));
  EXPECT_EQ(IntegerOf(x.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 2);
  EXPECT_TRUE(x.GenerateBinary(x.GetPOemDm()));  // nothing changed since the rebinding
}

class XDevmodeUserDefaultTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    recordedreports::RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-xdevmode", u"xdevmode-admin", true));
  }
  // The printer handle is closed while the fresh root is still in place, because the printer
  // belongs to it. Tests set m_hPrinter themselves, and a null value means none was opened.
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
};

TEST_F(XDevmodeUserDefaultTest, TheSavedIcmMethodIsRestoredAndItsItemRemoved) {
  m_hPrinter = ordantest::AddTestPrinter(u"XDevmode printer");
  ASSERT_NE(m_hPrinter, nullptr);
  auto dm = MakeDevmode(Core::PostScript, 200, Part({{DEVMODE_KEY_ICM_METHOD, Long(3)}, {6, {9}}}));
  // The public field says 1 and the saved item says 3, so the result shows which of them was used.
  dm.get()->dmICMMethod = 1;
  PRINTER_INFO_9W info{dm.get()};
  // Level 9 sets the default DEVMODE of the current user, which is the one read back below.
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&info), 0));

  XDevmode x;
  EXPECT_TRUE(x.InitializeWithUserDefaultDevmode(m_hPrinter));
  DEVMODEW* pOwned = x.GetPPublicDevmode();
  ASSERT_NE(pOwned, nullptr);
  // The object works on a DEVMODE of its own, so restoring the method does not touch the test's
  // buffer.
  EXPECT_NE(pOwned, dm.get());
  EXPECT_EQ(pOwned->dmICMMethod, 3u);
  EXPECT_FALSE(x.HasItem(DEVMODE_KEY_ICM_METHOD));
  // A second object over the same buffer shows that the removal was written there, and not just
  // made in the first object's items.
  XDevmode reread(pOwned);
  EXPECT_FALSE(reread.HasItem(DEVMODE_KEY_ICM_METHOD));
  EXPECT_TRUE(reread.HasItem(6));

  // Without the item nothing changes.
  auto plain = MakeDevmode(Core::PostScript, 200, Part({{6, {9}}}));
  plain.get()->dmICMMethod = 1;
  PRINTER_INFO_9W plainInfo{plain.get()};
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&plainInfo), 0));
  EXPECT_TRUE(x.InitializeWithUserDefaultDevmode(m_hPrinter));
  EXPECT_EQ(x.GetPPublicDevmode()->dmICMMethod, 1u);
  EXPECT_TRUE(x.HasItem(6));
}

// Without a default of the user's own the printer's default serves; without
// any default the printer wrapper's failure reaches the caller, and the
// XDevmode keeps what it was bound to.
TEST_F(XDevmodeUserDefaultTest, WithoutTheUsersOwnDefaultThePrintersServesAndWithoutAnyTheFailureReachesTheCaller) {
  m_hPrinter = ordantest::AddTestPrinter(u"XDevmode printer without defaults");
  ASSERT_NE(m_hPrinter, nullptr);
  auto bound = MakeDevmode(Core::PostScript, 200, Part({{6, {9}}}));
  XDevmode x(bound.get());
  ASSERT_TRUE(x.HasItem(6));
  recordedreports::ClearReports();
  const std::u16string kstrMessage = MessageOf([&] { x.InitializeWithUserDefaultDevmode(m_hPrinter); });
  // Searching backwards from position 0 can match only at the start, so this checks how the
  // message begins. The error number that follows is left open.
  EXPECT_EQ(kstrMessage.rfind(u"GetPrinterInfo(8) failed with Windows error", 0), 0u) << ordantest::Narrow(kstrMessage);
  // The failure comes before the object is bound to anything new, so a caller who catches it can
  // go on with the old DEVMODE.
  EXPECT_EQ(x.GetPPublicDevmode(), bound.get());
  EXPECT_TRUE(x.HasItem(6));

  auto printers = MakeDevmode(Core::PostScript, 200, Part({{7, {5}}}));
  Printer oPrinter(m_hPrinter);
  // The structure is copied, but its strings still point into the buffer the wrapper returned.
  // Level 2 sets the other fields too, so they are passed on as read and only pDevMode is
  // replaced.
  PRINTER_INFO_2W info = *static_cast<PRINTER_INFO_2W*>(oPrinter.GetPrinterInfo(2));
  info.pDevMode = printers.get();
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 2, reinterpret_cast<LPBYTE>(&info), 0));
  recordedreports::ClearReports();
  EXPECT_TRUE(x.InitializeWithUserDefaultDevmode(m_hPrinter));
  EXPECT_NE(x.GetPPublicDevmode(), printers.get());
  EXPECT_TRUE(x.HasItem(7));
  EXPECT_FALSE(x.HasItem(6));
  // A user without a default of their own is an ordinary case, and falling back to the printer's
  // must not be reported as a failure.
  EXPECT_EQ(CountReports(u"Failed to retrieve user default devmode."), 0u);
}

}  // namespace

TEST_F(XDevmodeTest, ObjectsOfEitherKindOverTheSameSettingsShareOneImportOfThem) {
  auto dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 3)}}))}}));
  auto copy = dm;  // the same bytes elsewhere
  // Equal values would not prove sharing, so the test compares the address of the record for this
  // feature. One address for all objects means the state was imported once.
  const AttributeBytesFeatureId koSides(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED);
  Wrapped first(dm.get());
  const AttributeBytes* kpRecord = first.oPlain.GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(koSides);
  ASSERT_NE(kpRecord, nullptr);
  // The copy has the same bytes at another address, so sharing has to go by content and not by the
  // DEVMODE pointer.
  Wrapped again(dm.get()), elsewhere(copy.get());
  for (XDevmode* p : {&first.oCached, &again.oPlain, &again.oCached, &elsewhere.oPlain, &elsewhere.oCached}) {
    EXPECT_EQ(p->GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(koSides), kpRecord);
    EXPECT_EQ(IntegerOf(p->GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 3);
  }
  // Settings stored since read as stored.
  ASSERT_TRUE(again.oPlain.StoreItem(
      1, StateOf({{&DocProp(), ListOf(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, 4)}})));
  EXPECT_EQ(IntegerOf(again.oPlain.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 4);
  // The list is shared, so storing through one object must give that object a new list. Changing
  // the shared one in place would alter what the others read.
  EXPECT_EQ(IntegerOf(first.oPlain.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED), 3);
}
