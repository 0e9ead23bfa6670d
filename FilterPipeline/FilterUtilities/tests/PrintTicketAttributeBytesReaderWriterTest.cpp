// The model's settings read from and committed into the DEVMODE snapshot of
// a print ticket: the bag walk within the private part, the CRC check before
// parsing, the 5400-byte limit both ways and a commit that changes all or
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "AttributeBytesDataBlobValue.h"
#include "DataModelIds.h"
#include "FilterTicketTestSupport.h"
#include "GlobalCaches.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "RecordedReports.h"

// A named name space: the unity batch joins this file with others.
namespace readerwritertest {

using filterticket::Bytes;
using filterticket::DevCaps;
using filterticket::DevmodeWithSettings;
using filterticket::DevmodeWithState;
using filterticket::DocProp;
using filterticket::IntegerSettings;
using filterticket::StateOf;
using filterticket::TicketWithDevmode;
using recordedreports::CountReports;
using xdevmodebytes::Core;
using xdevmodebytes::Item;
using xdevmodebytes::kcbPart;
using xdevmodebytes::MakeDevmode;
using xdevmodebytes::Part;

constexpr char16_t kCrcReport[] = u"CRC check failed for OemDevmode property bag. AttributeBytes cannot be read.";
constexpr char16_t kNoAttributesReport[] = u"No PersistentAttributes have been read from devmode";
constexpr char16_t kTooLargeReport[] = u"dwSize <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE";
constexpr char16_t kDoesNotFitReport[] = u"do not fit the devmode property bag";

// Reaches the name space the object holds.
class Peer : public PrintTicketAttributeBytesReaderWriter {
 public:
  using PrintTicketAttributeBytesReaderWriter::PrintTicketAttributeBytesReaderWriter;
  using PrintTicketAttributeBytesReaderWriter::WritePersistedAttributesToDevmodePropertyBag;
  LONG LastNameSpace() const { return m_LastNameSpaceId; }
  bool HoldsAttributes() const { return m_apoPersistentAttributes != nullptr; }
};

LONG IntegerOf(const AttributeBytesIndexedList& list, LONG lFeature) {
  bool fFound = false;
  const LONG lValue = list.GetIntegerValue(AttributeBytesFeatureId(lFeature), &fFound);
  return fFound ? lValue : -1;
}

// Settings of one incompressible blob of n bytes.
AttributeBytesIndexedList BlobSettings(size_t n) {
  ByteBuffer blob;
  uint32_t seed = 7;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    blob.push_back(static_cast<uint8_t>(seed >> 16));
  }
  AttributeBytesIndexedList list;
  list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_BACKUP_IPV4), AttributeBytesDataBlobValue(blob));
  return list;
}

// A blob whose settings serialise (as `size` measures them) to exactly the
// target size.
AttributeBytesIndexedList SettingsOfSize(size_t target, const std::function<size_t(const AttributeBytesIndexedList&)>& size) {
  // The state is the blob and about 180 bytes of framing.
  for (size_t n = target > 240 ? target - 240 : 0; n <= target; ++n) {
    AttributeBytesIndexedList list = BlobSettings(n);
    if (size(list) == target) return list;
  }
  ADD_FAILURE() << "no blob serialises to " << target << " bytes";
  return {};
}

size_t ReadSize(const AttributeBytesIndexedList& list) { return StateOf(list).size(); }
// As a commit serialises: the settings and an (empty) device-capabilities list.
size_t CommitSize(const AttributeBytesIndexedList& list) {
  const AttributeBytesIndexedList kEmpty;
  return StateOf(list, &kEmpty).size();
}

const uint8_t* PartOf(std::vector<uint8_t>& devmode) {
  return reinterpret_cast<const uint8_t*>(
      PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(reinterpret_cast<DEVMODEW*>(devmode.data())));
}

std::vector<uint8_t> HeldDevmode(PrintTicketAttributeBytesReaderWriter& rw) {
  DEVMODEW* pdm = rw.GetPublicDevmodePtr();
  if (pdm == nullptr) return {};
  const uint8_t* pb = reinterpret_cast<const uint8_t*>(pdm);
  return std::vector<uint8_t>(pb, pb + pdm->dmSize + pdm->dmDriverExtra);
}

std::vector<uint8_t> SnapshotOf(IXMLDOMDocument2* dom) {
  ByteBuffer buf;
  PrintTicketXmlDocument(dom).GetDevmodeFromPrintTicket(buf);
  return Bytes(buf);
}

class PrintTicketAttributeBytesReaderWriterTest : public recordedreports::RecordingTest {};

TEST_F(PrintTicketAttributeBytesReaderWriterTest, ReadsOnlyWhatLiesWithinACheckedPart) {
  const std::vector<uint8_t> kSettings = Bytes(StateOf(IntegerSettings({{18, 3}, {19, 4}})));
  const uint32_t kBadCrc = 0x12345678;
  const std::vector<uint8_t> kAt5400 = Bytes(StateOf(SettingsOfSize(5400, ReadSize)));
  const std::vector<uint8_t> kAt5401 = Bytes(StateOf(SettingsOfSize(5401, ReadSize)));
  ASSERT_EQ(kAt5400.size(), 5400u);
  ASSERT_EQ(kAt5401.size(), 5401u);
  // Entry 1 whose length runs past the part: another entry fills the bag up
  // to 50 bytes before its end, where entry 1 starts.
  const size_t kcbFiller = kcbPart - 62 - 4 - 50;
  std::vector<uint8_t> overrun = Part({{7, std::vector<uint8_t>(kcbFiller, 9)}});
  xdevmodebytes::PutWord(&overrun[60], 2);
  xdevmodebytes::PutWord(&overrun[62 + 4 + kcbFiller], 1);
  xdevmodebytes::PutWord(&overrun[62 + 4 + kcbFiller + 2], uint32_t(kSettings.size()));
  std::memcpy(&overrun[62 + 8 + kcbFiller], kSettings.data(), 46);
  xdevmodebytes::PutDword(&overrun[56], xdevmodebytes::PartCrc(overrun.data()));
  // A header that would start past the end: the entry count claims more.
  std::vector<uint8_t> shortBag = Part({{7, std::vector<uint8_t>(kcbPart - 62 - 4 - 2, 9)}});
  xdevmodebytes::PutWord(&shortBag[60], 2);
  xdevmodebytes::PutDword(&shortBag[56], xdevmodebytes::PartCrc(shortBag.data()));

  struct Case {
    const char* name;
    std::vector<uint8_t> part;
    size_t expected;
    bool crcReport;
  } cases[] = {
      {"entry 1 behind another", Part({{5, {1, 2, 3}}, {1, kSettings}}), 2, false},
      {"CRC mismatch", Part({{1, kSettings}}, &kBadCrc), 0, true},
      {"no entry 1", Part({{5, {1, 2, 3}}, {23, {0, 0, 0, 0}}}), 0, false},
      {"entry 1 of 5400 bytes", Part({{1, kAt5400}}), 1, false},
      {"entry 1 of 5401 bytes", Part({{1, kAt5401}}), 0, false},
      {"entry 1 running past the part", overrun, 0, false},
      {"entry header past the part", shortBag, 0, false},
      {"entry 1 that does not parse", Part({{1, std::vector<uint8_t>(64, 0xAB)}}), 0, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    xdevmodebytes::Devmode dm = MakeDevmode(Core::PostScript, 200, c.part);
    XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
    PrintTicketXmlDocument doc(dom.get());
    Peer rw(&doc, true);
    EXPECT_EQ(rw.GetAttributeBytesIndexedListRef().GetNumberOfAttributeBytes(), c.expected);
    EXPECT_EQ(rw.LastNameSpace(), c.expected > 0 ? DocProp().GetNameSpaceId() : -1);
    EXPECT_EQ(CountReports(kCrcReport), c.crcReport ? 1u : 0u);
    // An empty read is tried again, and gives the same.
    EXPECT_EQ(rw.GetAttributeBytesIndexedListRef().GetNumberOfAttributeBytes(), c.expected);
  }
}

// An empty read is tried again each time; what it handed out before stays a
// valid list (emptied and refilled in place).
TEST_F(PrintTicketAttributeBytesReaderWriterTest, AListHandedOutStaysValidAcrossReads) {
  const uint32_t kBadCrc = 1;
  xdevmodebytes::Devmode broken = MakeDevmode(Core::PostScript, 200, Part({{1, {1}}}, &kBadCrc));
  xdevmodebytes::Devmode good = DevmodeWithSettings({{18, 3}});
  Peer rw;
  ByteBuffer bytes(broken.bytes.data(), static_cast<DWORD>(broken.bytes.size()));
  rw.SetDevmode(bytes);
  AttributeBytesIndexedList& first = rw.GetAttributeBytesIndexedListRef();
  AttributeBytesIndexedList& second = rw.GetAttributeBytesIndexedListRef();
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(first.IsEmpty());
  ByteBuffer goodBytes(good.bytes.data(), static_cast<DWORD>(good.bytes.size()));
  rw.SetDevmode(goodBytes);
  EXPECT_TRUE(first.IsEmpty()) << "cleared with the old DEVMODE";
  EXPECT_EQ(&rw.GetAttributeBytesIndexedListRef(), &first);
  EXPECT_EQ(IntegerOf(first, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3);
  rw.GetAttributeBytesIndexedListRef(DevCaps());
  EXPECT_TRUE(first.IsEmpty()) << "the other name space holds nothing";
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, WithoutSettingsReadsAnEmptyList) {
  xdevmodebytes::Devmode noPart = MakeDevmode(Core::PostScript, 200, {}, 6000);
  XmlRef<IXMLDOMDocument2> plain = TicketWithDevmode({});
  XmlRef<IXMLDOMDocument2> foreign = TicketWithDevmode(noPart.bytes);
  PrintTicketXmlDocument plainDoc(plain.get()), foreignDoc(foreign.get());
  Peer noTicket, withoutSnapshot(&plainDoc, false), withoutPart(&foreignDoc, false), setForeign;
  ByteBuffer foreignBytes(noPart.bytes.data(), static_cast<DWORD>(noPart.bytes.size()));
  setForeign.SetDevmode(foreignBytes);
  // A DEVMODE whose size fields claim more than it holds.
  Peer truncated;
  xdevmodebytes::Devmode dm = DevmodeWithSettings({{18, 3}});
  ByteBuffer cut(dm.bytes.data(), static_cast<DWORD>(dm.bytes.size() - 1));
  truncated.SetDevmode(cut);
  for (Peer* p : {&noTicket, &withoutSnapshot, &withoutPart, &setForeign, &truncated}) {
    EXPECT_TRUE(p->GetAttributeBytesIndexedListRef().IsEmpty());
    EXPECT_EQ(p->LastNameSpace(), -1);
    recordedreports::ClearReports();
    p->CommitChangesToPrintTicket();
    EXPECT_EQ(CountReports(kNoAttributesReport), 1u);
  }
  EXPECT_EQ(noTicket.GetPublicDevmodePtr(), nullptr);
  EXPECT_EQ(Bytes(foreignBytes), HeldDevmode(setForeign)) << "a refused commit changes nothing";
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, KeepsOneNameSpaceAndReparsesOnASwitch) {
  const AttributeBytesIndexedList kCaps = IntegerSettings({{40, 1}});
  xdevmodebytes::Devmode dm = DevmodeWithState(StateOf(IntegerSettings({{18, 3}, {19, 4}}), &kCaps));
  XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
  PrintTicketXmlDocument doc(dom.get());
  Peer rw(&doc, true);
  AttributeBytesIndexedList& first = rw.GetAttributeBytesIndexedListRef();
  EXPECT_EQ(IntegerOf(first, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3);
  first.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(8));
  EXPECT_EQ(&first, &rw.GetAttributeBytesIndexedListRef()) << "the cached list, edits and all";
  EXPECT_EQ(IntegerOf(static_cast<const Peer&>(rw).GetAttributeBytesIndexedListRef(),
                      DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            8);
  EXPECT_EQ(CountReports(u"This is just a note, not an error."), 0u);

  const AttributeBytesIndexedList& caps = rw.GetAttributeBytesIndexedListRef(DevCaps());
  EXPECT_EQ(CountReports(u"This is just a note, not an error."), 1u);
  EXPECT_EQ(IntegerOf(caps, DataModelIds::FEAT_DELAY_PRINT_MINUTE), 1);
  EXPECT_EQ(rw.LastNameSpace(), DevCaps().GetNameSpaceId());
  recordedreports::ClearReports();
  rw.CommitChangesToPrintTicket();
  EXPECT_EQ(CountReports(u"Can't save specified namespace"), 1u);
  EXPECT_EQ(IntegerOf(rw.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3)
      << "parsed again, the edit gone";
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, CommitWritesTheSettingsTheHashAndTheCrc) {
  const AttributeBytesIndexedList kCaps = IntegerSettings({{40, 1}, {41, 2}});
  // Entry 1 grows and then shrinks below another entry that must follow it.
  xdevmodebytes::Devmode dm = MakeDevmode(
      Core::PostScript, 200,
      Part({{1, Bytes(StateOf(IntegerSettings({{18, 3}}), &kCaps))}, {23, {1, 2, 3, 4, 5}}, {9, {7, 7, 7}}}));
  XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
  PrintTicketXmlDocument doc(dom.get());
  for (size_t blob : {size_t(2000), size_t(0)}) {
    SCOPED_TRACE(blob);
    Peer rw(&doc, true);
    AttributeBytesIndexedList& list = rw.GetAttributeBytesIndexedListRef();
    list = blob > 0 ? BlobSettings(blob) : IntegerSettings({});
    list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(12));
    recordedreports::ClearReports();
    rw.CommitChangesToPrintTicket();
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    EXPECT_VALID_PRINT_SCHEMA(dom.get());

    std::vector<uint8_t> stored = SnapshotOf(dom.get());
    EXPECT_EQ(stored, HeldDevmode(rw));
    const uint8_t* part = PartOf(stored);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(xdevmodebytes::GetDword(part + 56), xdevmodebytes::PartCrc(part));
    // Entry 1, then the hash with its first four bytes cleared, then entry 9.
    const size_t cb1 = part[64] | part[65] << 8;
    const uint8_t* next = part + 66 + cb1;
    EXPECT_EQ(std::vector<uint8_t>(next, next + 9), (std::vector<uint8_t>{23, 0, 5, 0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(std::vector<uint8_t>(next + 9, next + 16), (std::vector<uint8_t>{9, 0, 3, 0, 7, 7, 7}));
    EXPECT_TRUE(std::all_of(next + 16, part + kcbPart, [](uint8_t b) { return b == 0; })) << "zeros behind";

    Peer reread(&doc, true);
    const AttributeBytesIndexedList& back = reread.GetAttributeBytesIndexedListRef();
    EXPECT_EQ(IntegerOf(back, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 12);
    EXPECT_EQ(back.GetNumberOfAttributeBytes(), blob > 0 ? 2u : 1u);
    EXPECT_EQ(IntegerOf(reread.GetAttributeBytesIndexedListRef(DevCaps()),
                        DataModelIds::FEAT_DELAY_PRINT_AM_PM),
              2)
        << "capabilities kept";
  }
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, CommitsUpTo5400BytesAndRefusesMoreUnchanged) {
  for (size_t size : {size_t(5400), size_t(5401)}) {
    SCOPED_TRACE(size);
    xdevmodebytes::Devmode dm = DevmodeWithSettings({{18, 3}});
    XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
    const std::string before = filtkittest::Xml(dom.get());
    PrintTicketXmlDocument doc(dom.get());
    Peer rw(&doc, true);
    rw.GetAttributeBytesIndexedListRef() = SettingsOfSize(size, CommitSize);
    recordedreports::ClearReports();
    rw.CommitChangesToPrintTicket();
    if (size == 5400) {
      EXPECT_EQ(CountReports(u"Failure!"), 0u);
      Peer reread(&doc, true);
      EXPECT_EQ(reread.GetAttributeBytesIndexedListRef().GetNumberOfAttributeBytes(), 1u);
      std::vector<uint8_t> stored = SnapshotOf(dom.get());
      EXPECT_EQ(PartOf(stored)[64] | PartOf(stored)[65] << 8, 5400);
    } else {
      EXPECT_EQ(CountReports(kTooLargeReport), 1u);
      EXPECT_EQ(before, filtkittest::Xml(dom.get()));
      EXPECT_EQ(dm.bytes, HeldDevmode(rw));
    }
  }
}

// Entry 1 late in the bag: new data that would end past the part, or push
// the entries behind it out of the part, is refused.
TEST_F(PrintTicketAttributeBytesReaderWriterTest, RefusesNewDataThatWouldNotFitThePart) {
  const AttributeBytesIndexedList kNoCaps;
  const std::vector<uint8_t> kSmall = Bytes(StateOf(IntegerSettings({{18, 3}}), &kNoCaps));
  const size_t kcbFiller = 3000;
  struct Case {
    const char* name;
    std::vector<Item> items;
  } cases[] = {
      {"ends past the part", {{7, std::vector<uint8_t>(kcbFiller, 9)}, {1, kSmall}}},
      {"pushes an entry out", {{1, kSmall}, {7, std::vector<uint8_t>(kcbPart - 62 - 8 - kSmall.size() - 2, 9)}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    xdevmodebytes::Devmode dm = MakeDevmode(Core::PostScript, 200, Part(c.items));
    XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
    const std::string before = filtkittest::Xml(dom.get());
    PrintTicketXmlDocument doc(dom.get());
    Peer rw(&doc, true);
    ASSERT_EQ(IntegerOf(rw.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3);
    rw.GetAttributeBytesIndexedListRef() = BlobSettings(3000);
    recordedreports::ClearReports();
    rw.CommitChangesToPrintTicket();
    EXPECT_EQ(CountReports(kDoesNotFitReport), 1u);
    EXPECT_EQ(before, filtkittest::Xml(dom.get()));
    EXPECT_EQ(dm.bytes, HeldDevmode(rw));
    // What was read stays, so a smaller change still commits.
    rw.GetAttributeBytesIndexedListRef() = IntegerSettings({{18, 5}});
    rw.CommitChangesToPrintTicket();
    EXPECT_EQ(IntegerOf(Peer(&doc, true).GetAttributeBytesIndexedListRef(),
                        DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
              5);
  }
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, ABagWithoutEntryOneTakesNoData) {
  xdevmodebytes::Devmode dm = MakeDevmode(Core::PostScript, 200, Part({{23, {1, 2, 3, 4}}}));
  Peer rw;
  ByteBuffer bytes(dm.bytes.data(), static_cast<DWORD>(dm.bytes.size()));
  rw.SetDevmode(bytes);
  EXPECT_FALSE(rw.WritePersistedAttributesToDevmodePropertyBag(StateOf(IntegerSettings({{18, 3}}))));
  EXPECT_EQ(CountReports(u"has no DEVMODE_KEY_DATAMODEL_DATA entry"), 1u);
  EXPECT_EQ(dm.bytes, HeldDevmode(rw));
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, CommitWithoutAReadReportsAndWritesNothing) {
  xdevmodebytes::Devmode dm = DevmodeWithSettings({{18, 3}});
  XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
  const std::string before = filtkittest::Xml(dom.get());
  PrintTicketXmlDocument doc(dom.get());
  Peer rw(&doc, true);
  rw.CommitChangesToPrintTicket();
  EXPECT_EQ(CountReports(kNoAttributesReport), 1u);
  EXPECT_EQ(before, filtkittest::Xml(dom.get()));
}

// A list the thread's cache supplies (keyed by the part's CRC) is used
// unless bypassed, and can still be committed.
TEST_F(PrintTicketAttributeBytesReaderWriterTest, UsesTheThreadsListCacheUnlessBypassed) {
  recordedreports::OnNewThread([] {
    xdevmodebytes::Devmode dm = DevmodeWithSettings({{18, 3}});
    const uint32_t crc = xdevmodebytes::GetDword(dm.PartBytes() + 56);
    GlobalCaches::AddXDevmodeAttributeBytesIndexedListCacheEntry(u"test", DocProp(), crc,
                                                                IntegerSettings({{18, 6}}));
    XmlRef<IXMLDOMDocument2> dom = TicketWithDevmode(dm.bytes);
    PrintTicketXmlDocument doc(dom.get());
    Peer bypass(&doc, true), cached(&doc, false);
    EXPECT_EQ(IntegerOf(bypass.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
              3);
    AttributeBytesIndexedList& list = cached.GetAttributeBytesIndexedListRef();
    EXPECT_EQ(IntegerOf(list, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 6);
    EXPECT_FALSE(cached.HoldsAttributes());
    list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_NUP), AttributeBytesIntegerValue(1));
    cached.CommitChangesToPrintTicket();
    Peer reread(&doc, true);
    const AttributeBytesIndexedList& back = reread.GetAttributeBytesIndexedListRef();
    EXPECT_EQ(IntegerOf(back, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 6);
    EXPECT_EQ(IntegerOf(back, DataModelIds::FEAT_MS_INTERNAL_NUP), 1);
  });
}

TEST_F(PrintTicketAttributeBytesReaderWriterTest, SetClearAndAssignReturnToTheUnreadState) {
  xdevmodebytes::Devmode first = DevmodeWithSettings({{18, 3}});
  xdevmodebytes::Devmode second = DevmodeWithSettings({{18, 4}});
  Peer rw;
  ByteBuffer bytes(first.bytes.data(), static_cast<DWORD>(first.bytes.size()));
  rw.SetDevmode(bytes);
  AttributeBytesIndexedList& list = rw.GetAttributeBytesIndexedListRef();
  EXPECT_EQ(IntegerOf(list, DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3);
  list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(9));
  rw.ClearCachedIndexedList();
  EXPECT_EQ(rw.LastNameSpace(), -1);
  EXPECT_EQ(IntegerOf(rw.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), 3)
      << "the DEVMODE parsed again";

  Peer other;
  other = rw;
  EXPECT_FALSE(rw.HoldsAttributes()) << "moved over";
  EXPECT_TRUE(other.HoldsAttributes());
  EXPECT_EQ(other.LastNameSpace(), DocProp().GetNameSpaceId());
  EXPECT_EQ(IntegerOf(other.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            3);
  EXPECT_EQ(HeldDevmode(other), first.bytes);

  ByteBuffer replaced(second.bytes.data(), static_cast<DWORD>(second.bytes.size()));
  other.SetDevmode(replaced);
  EXPECT_FALSE(other.HoldsAttributes());
  EXPECT_EQ(IntegerOf(other.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            4);
}

}  // namespace readerwritertest
