/*
 * Stores print job items through managers that either send them as printer escapes or keep them in
 * property bags found through a named file mapping. Process id and instance number form the
 * mapping's name, so managers of one instance attach to one collection, and each manager's key
 * selects its bag there. Storing an item makes the bag when needed, and releasing the last bag
 * frees the collection and closes the mapping. A mapping outlives the managers that used it, so
 * the tests use separate instance numbers and release the bags they made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "LastError.h"
#include "MessageText.h"
#include "PlatformFileMapping.h"
#include "PlatformHandles.h"
#include "PlatformThreads.h"
#include "RecordedReports.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

using recordedreports::CountReports;

// Capability bits handed to the managers. The XPS or the PDF bit selects the bags, even beside
// other bits; PostScript alone leaves the escape in use.
constexpr ULONGLONG kullXps = 0x400;
constexpr ULONGLONG kullPdf = 0x80000;
constexpr ULONGLONG kullPostScript = 0x200;

// Turns a number into a bag's key. No device context stands behind it, so such keys go with
// capabilities that select bags and not with the escape.
HANDLE KeyOf(ULONG_PTR upKey) { return reinterpret_cast<HANDLE>(upKey); }

// A fresh platform root for the mappings, and an empty debug record.
class VirtualizedPDevJobDataMgrTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("virtualpdev", u"tester", false));
  }
  void TearDown() override { m_oRoot.Leave(); }

  // Uses the class's own formatter with this process's id, so the tests look for exactly the name
  // a manager of that instance uses.
  static std::u16string MappingName(DWORD dwInstance) {
    WCHAR achName[260];
    VirtualizedPDevJobDataMgr::FormatMappingName(GetCurrentProcessId(), dwInstance, achName);
    return achName;
  }
  // Probes by opening. The handle is closed at once, since an open one would keep the mapping
  // alive after a manager had closed it. When the open fails nothing else is called, so the caller
  // can still read its last error.
  static bool MappingExists(DWORD dwInstance) {
    HANDLE h = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, MappingName(dwInstance).c_str());
    if (h == nullptr) return false;
    CloseHandle(h);
    return true;
  }
  // Runs `edit` on the mapping's record.
  template <class Edit>
  static void EditRecord(DWORD dwInstance, Edit edit) {
    // A second view of the same named mapping: the edit reaches the bytes that later managers
    // read, without going through their code. The 72 mapped bytes bound the offsets an edit may
    // use, 0 to 71.
    HANDLE h = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, MappingName(dwInstance).c_str());
    ASSERT_NE(nullptr, h);
    auto* pb = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 72));
    ASSERT_NE(nullptr, pb);
    edit(pb);
    UnmapViewOfFile(pb);
    CloseHandle(h);
  }
  // Lowest byte first, whatever the alignment of pb: 0x1234 becomes 34 12 and six zero bytes.
  static void WriteQword(BYTE* pb, ULONGLONG ull) {
    for (int i = 0; i < 8; ++i) pb[i] = static_cast<BYTE>(ull >> (8 * i));
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(VirtualizedPDevJobDataMgrTest, OnlyXpsAndPdfDriversKeepItemsInBags) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Bag printer", nullptr, nullptr);
  ASSERT_NE(nullptr, hdc);
  std::vector<std::string> vEscapes;
  // Records the input bytes of each escape with their length, as they contain zeros, and answers 1
  // to the sender.
  ASSERT_TRUE(plat::SetPrinterEscapeHandler(hdc, [&](int, int cjIn, const char* pIn, int, char*) {
    vEscapes.emplace_back(pIn, static_cast<size_t>(cjIn));
    return 1;
  }));
  struct Case {
    const char* name;
    ULONGLONG ullCapabilities;
    bool fEscape;
  } cases[] = {
      {"no language", 0, true},
      {"PostScript", kullPostScript, true},
      {"PCL XL and colour", 0x40 | 0x800, true},
      {"every other bit", ~(kullXps | kullPdf), true},
      {"XPS", kullXps, false},
      {"PDF", kullPdf, false},
      {"XPS with the PostScript UI", kullXps | kullPostScript | 4, false},
  };
  DWORD dwInstance = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vEscapes.clear();
    // Instances 101 to 107, one for each case, so a mapping that is found was made by that case's
    // manager.
    ++dwInstance;
    VirtualizedPDevJobDataMgr oMgr(hdc, nullptr, dwInstance, c.ullCapabilities);
    EXPECT_EQ(c.fEscape, oMgr.IsUsingEscape());
    // Looked up before Initialize is called: with a valid key the constructor alone makes the
    // mapping. The explicit call below then has to succeed on a manager that is already set up.
    EXPECT_EQ(!c.fEscape, MappingExists(dwInstance));
    EXPECT_TRUE(oMgr.Initialize(c.ullCapabilities));
    oMgr.StorePDevItemViaVirtualizedPDev(41, 7);
    if (c.fEscape) {
      // Item 41 is 0x29; it is followed by 4 and by the value 7, each as four bytes with the
      // lowest first, and by three more zero bytes. The length 15 is given because a plain C
      // string would end at the first zero.
      EXPECT_EQ(std::vector<std::string>{std::string("\x29\0\0\0\x04\0\0\0\x07\0\0\0\0\0\0", 15)}, vEscapes);
      EXPECT_EQ(nullptr, oMgr.GetVirtualPDevPropertyBags());
      EXPECT_FALSE(oMgr.ReleaseVirtualPDevPropertyBag());
    } else {
      EXPECT_TRUE(vEscapes.empty());
      // The hdc serves as the bag's key here. The value 7 is kept as its four bytes, without the
      // leading fields the escape carries.
      VirtualPDevPropertyBagEntry* poEntry = oMgr.GetVirtualPDevPropertyBagEntry(41);
      ASSERT_NE(nullptr, poEntry);
      EXPECT_EQ((VirtualPDevItemValue{7, 0, 0, 0}), poEntry->vbValue);
      EXPECT_TRUE(oMgr.ReleaseVirtualPDevPropertyBag());
    }
  }
  EXPECT_EQ(0u, CountReports(u"Failed Assertion"));
  DeleteDC(hdc);
}

TEST_F(VirtualizedPDevJobDataMgrTest, ManagersOfOneInstanceShareOneCollection) {
  VirtualizedPDevJobDataMgr oFirst(KeyOf(0x1000), KeyOf(0x77), 5, kullXps);
  ASSERT_NE(nullptr, oFirst.GetVirtualPDevPropertyBags());
  EXPECT_TRUE(oFirst.GetViewData().fCreatedHere);
  const std::u16string strCreated = u"+&&&& VirtualizedPDevJobDataMgr: Created file mapping for virtual PDevs. PID=" +
                                    recordedreports::Str(CXString::FormatString(u"%u.", GetCurrentProcessId()));
  EXPECT_EQ(1u, CountReports(strCreated.c_str()));
  // The record names its time in both forms.
  EXPECT_NE(0, oFirst.GetViewData().llCreationTime);
  // The text has the layout of the C library's ctime: 24 characters, a line feed at index 24 and
  // the terminator at index 25.
  EXPECT_EQ('\n', oFirst.GetViewData().achCreationTime[24]);
  EXPECT_EQ('\0', oFirst.GetViewData().achCreationTime[25]);

  // Same instance with another language bit, then another key, then another instance. Only the
  // instance decides which collection a manager gets.
  VirtualizedPDevJobDataMgr oSameKey(KeyOf(0x1000), KeyOf(0x77), 5, kullPdf);
  VirtualizedPDevJobDataMgr oOtherKey(KeyOf(0x2000), KeyOf(0x77), 5, kullXps);
  VirtualizedPDevJobDataMgr oOtherInstance(KeyOf(0x1000), KeyOf(0x77), 6, kullXps);
  EXPECT_EQ(oFirst.GetVirtualPDevPropertyBags(), oSameKey.GetVirtualPDevPropertyBags());
  EXPECT_EQ(oFirst.GetVirtualPDevPropertyBags(), oOtherKey.GetVirtualPDevPropertyBags());
  EXPECT_FALSE(oSameKey.GetViewData().fCreatedHere);
  // A manager that attaches sees the first handle recorded by the creator, while fCreatedHere
  // above differs between the two.
  EXPECT_EQ(oFirst.GetViewData().hMapFileFirstHandle, oSameKey.GetViewData().hMapFileFirstHandle);
  EXPECT_NE(oFirst.GetVirtualPDevPropertyBags(), oOtherInstance.GetVirtualPDevPropertyBags());
  EXPECT_TRUE(oOtherInstance.GetViewData().fCreatedHere);

  oFirst.StorePDevItemViaVirtualizedPDev(16, ByteBuffer::createFromLongValue(1234));
  VirtualPDevPropertyBagEntry* poEntry = oSameKey.GetVirtualPDevPropertyBagEntry(16);
  ASSERT_NE(nullptr, poEntry);
  // 1234 is 0x04D2, hence D2 04 00 00. It was stored through one manager and is read through
  // another with the same key.
  EXPECT_EQ((VirtualPDevItemValue{0xD2, 0x04, 0, 0}), poEntry->vbValue);
  // This manager shares the collection but has another key, so the item in the first key's bag is
  // not visible to it.
  EXPECT_EQ(nullptr, oOtherKey.GetVirtualPDevPropertyBagEntry(16));
  EXPECT_EQ(nullptr, oOtherInstance.GetVirtualPDevPropertyBagEntry(16));
  EXPECT_EQ(0u, CountReports(u"Failed Assertion"));

  EXPECT_TRUE(oFirst.ReleaseVirtualPDevPropertyBag());
  // Nothing was stored in instance 6, so it has no bag to release. One is made first, because
  // releasing a last bag is what closes the mapping.
  EXPECT_TRUE(oOtherInstance.GetOrCreateVirtualPDevPropertyBag() != nullptr);
  EXPECT_TRUE(oOtherInstance.ReleaseVirtualPDevPropertyBag());
}

TEST_F(VirtualizedPDevJobDataMgrTest, AnAlteredRecordIsRefusedAndNothingInItIsFollowed) {
  VirtualizedPDevJobDataMgr oCreator(KeyOf(0x1000), nullptr, 9, kullXps);
  const VirtualPDevPropertyBags* poBags = oCreator.GetVirtualPDevPropertyBags();
  ASSERT_NE(nullptr, poBags);
  oCreator.StorePDevItemViaVirtualizedPDev(3, 3);

  // The check value fills bytes 0 to 7 and the collection's address starts at byte 56, as the
  // planted records below show. The offsets lie outside the check value: 56 and 63 are the ends of
  // the address, 64 the byte after it and 71 the last one mapped.
  for (size_t cbAt : {8u, 16u, 41u, 42u, 48u, 56u, 63u, 64u, 71u}) {
    SCOPED_TRACE(cbAt);
    recordedreports::ClearReports();
    // The XOR is sure to change the byte, and repeating it below restores the old value without
    // having to remember it.
    EditRecord(9, [&](BYTE* pb) { pb[cbAt] ^= 0x5A; });
    VirtualizedPDevJobDataMgr oReader(KeyOf(0x1000), nullptr, 9, kullXps);
    EXPECT_EQ(nullptr, oReader.GetVirtualPDevPropertyBags());
    EXPECT_EQ(1u, CountReports(u"eError != XVPJDM_HashCheckFailed"));
    EXPECT_EQ(1u, CountReports(u"Data was corrupt-hash did not match."));
    // Nothing is stored without a collection; lookups say so.
    oReader.StorePDevItemViaVirtualizedPDev(3, 99);
    EXPECT_EQ(1u, CountReports(u"GetOrCreateVirtualPDevPropertyBagEntry() unexpectedly returned NULL."));
    // The refused reader releases nothing, so the creator's bag is still there for the next
    // offset.
    EXPECT_FALSE(oReader.ReleaseVirtualPDevPropertyBag());
    EditRecord(9, [&](BYTE* pb) { pb[cbAt] ^= 0x5A; });
    // With the byte restored, a new manager gets the old collection again: the refusal has harmed
    // neither the record nor the bags.
    VirtualizedPDevJobDataMgr oAgain(KeyOf(0x1000), nullptr, 9, kullXps);
    EXPECT_EQ(poBags, oAgain.GetVirtualPDevPropertyBags());
  }

  // Addresses planted with a matching check value: used only for a live
  // block of the collection's size, never read otherwise.
  HLOCAL hOtherBlock = LocalAlloc(LPTR, 40);
  // Readable memory of this process that is not an allocated block, so being readable is not
  // enough to be accepted.
  ULONGLONG ullStackObject = 0;
  struct Case {
    const char* name;
    ULONG_PTR upBags;
    bool fTaken;
  } cases[] = {
      {"nothing", 0, false},
      {"an unmapped address", 0x10, false},
      {"a block of another size", reinterpret_cast<ULONG_PTR>(hOtherBlock), false},
      {"a stack object", reinterpret_cast<ULONG_PTR>(&ullStackObject), false},
      {"inside the collection", reinterpret_cast<ULONG_PTR>(poBags) + 8, false},
      {"the collection", reinterpret_cast<ULONG_PTR>(poBags), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    EditRecord(9, [&](BYTE* pb) {
      // The address goes in first and the check value is computed from the changed record. In the
      // other order the hash would already mismatch and the test of the address itself would not
      // be reached.
      WriteQword(pb + 56, c.upBags);
      WriteQword(pb, VirtualizedPDevJobDataMgr::ComputeCheckValue(pb));
    });
    VirtualizedPDevJobDataMgr oReader(KeyOf(0x1000), nullptr, 9, kullXps);
    EXPECT_EQ(c.fTaken ? poBags : nullptr, oReader.GetVirtualPDevPropertyBags());
    // A refused address gives the same report as a wrong hash, and that holds for a zero address
    // too.
    EXPECT_EQ(c.fTaken ? 0u : 1u, CountReports(u"eError != XVPJDM_HashCheckFailed"));
  }
  LocalFree(hOtherBlock);
  // The table ends with the true address, so the record is valid again when the creator releases
  // the only bag.
  EXPECT_TRUE(oCreator.ReleaseVirtualPDevPropertyBag());
}

TEST_F(VirtualizedPDevJobDataMgrTest, AnItemStoredAgainKeepsOnlyItsLastValue) {
  VirtualizedPDevJobDataMgr oMgr(KeyOf(0x1000), nullptr, 11, kullXps);
  oMgr.StorePDevItemViaVirtualizedPDev(41, 1);
  oMgr.StorePDevItemViaVirtualizedPDev(7, ByteBuffer(CXString(u"Doc")));
  oMgr.StorePDevItemViaVirtualizedPDev(41, -2);
  VirtualPDevPropertyBagEntries* poEntries = oMgr.GetVirtualPDevPropertyBag();
  ASSERT_NE(nullptr, poEntries);
  // Three stores give two entries. Item 41 keeps its place in front of item 7, so the later store
  // changed the entry and did not append one.
  ASSERT_EQ(2u, poEntries->size());
  EXPECT_EQ(41, (*poEntries)[0].lItemId);
  // -2 is 0xFFFFFFFE in 32 bits, stored with the lowest byte first.
  EXPECT_EQ((VirtualPDevItemValue{0xFE, 0xFF, 0xFF, 0xFF}), (*poEntries)[0].vbValue);
  EXPECT_EQ(7, (*poEntries)[1].lItemId);
  // Two bytes for each character and no terminator: "Doc" takes six bytes.
  EXPECT_EQ((VirtualPDevItemValue{'D', 0, 'o', 0, 'c', 0}), (*poEntries)[1].vbValue);
  // A value of other bytes replaces the old one whole.
  oMgr.StorePDevItemViaVirtualizedPDev(41, ByteBuffer());
  // An empty buffer leaves the entry in the bag with an empty value; it does not remove the item.
  EXPECT_TRUE(oMgr.GetVirtualPDevPropertyBagEntry(41)->vbValue.empty());
  EXPECT_GE(poEntries->capacity(), 4u);
  EXPECT_TRUE(oMgr.ReleaseVirtualPDevPropertyBag());
}

TEST_F(VirtualizedPDevJobDataMgrTest, ReleasingTheLastBagClosesTheMappingForAFreshOne) {
  {
    // Both managers end with this block without releasing their bags, and the next block still
    // finds the collection with what they stored.
    VirtualizedPDevJobDataMgr oFirst(KeyOf(0x1000), nullptr, 12, kullXps);
    oFirst.StorePDevItemViaVirtualizedPDev(1, 1);
    VirtualizedPDevJobDataMgr oSecond(KeyOf(0x2000), nullptr, 12, kullXps);
    oSecond.StorePDevItemViaVirtualizedPDev(2, 2);
  }
  {
    VirtualizedPDevJobDataMgr oUnknown(KeyOf(0x3000), nullptr, 12, kullXps);
    // Key 0x3000 never had a bag. The release says so and leaves the other keys' bags alone.
    EXPECT_FALSE(oUnknown.ReleaseVirtualPDevPropertyBag());
    VirtualizedPDevJobDataMgr oFirst(KeyOf(0x1000), nullptr, 12, kullXps);
    EXPECT_TRUE(oFirst.ReleaseVirtualPDevPropertyBag());
    // The bag is already gone, so a second release for the same key has nothing to do.
    EXPECT_FALSE(oFirst.ReleaseVirtualPDevPropertyBag());
  }
  // The bag of key 0x2000 is still there, and one remaining bag is enough to keep the mapping.
  EXPECT_TRUE(MappingExists(12));
  {
    VirtualizedPDevJobDataMgr oSecond(KeyOf(0x2000), nullptr, 12, kullXps);
    ASSERT_NE(nullptr, oSecond.GetVirtualPDevPropertyBagEntry(2));
    EXPECT_TRUE(oSecond.ReleaseVirtualPDevPropertyBag());
    // The manager that released the last bag no longer hands out the freed collection.
    EXPECT_EQ(nullptr, oSecond.GetVirtualPDevPropertyBags());
  }
  EXPECT_EQ(1u, CountReports(u"-&&&& VirtualizedPDevJobDataMgr: Freeing struct and closing file mapping"));
  EXPECT_FALSE(MappingExists(12));
  // Reads the error left by the open inside MappingExists; a call placed between the two lines
  // could overwrite it.
  EXPECT_EQ(DWORD{ERROR_FILE_NOT_FOUND}, GetLastError());

  VirtualizedPDevJobDataMgr oNext(KeyOf(0x1000), nullptr, 12, kullXps);
  EXPECT_TRUE(oNext.GetViewData().fCreatedHere);
  // Key 0x1000 had a bag in the earlier collection. The new one starts without it.
  EXPECT_EQ(nullptr, oNext.GetVirtualPDevPropertyBag());
  EXPECT_EQ(2u, CountReports(u"Created file mapping for virtual PDevs."));
  EXPECT_EQ(0u, CountReports(u"Failed Assertion"));
  oNext.StorePDevItemViaVirtualizedPDev(1, 1);
  EXPECT_TRUE(oNext.ReleaseVirtualPDevPropertyBag());
}

// Two live managers of one instance: the second's release of the last bag
// frees the collection the first still names. The first's next uses find
// that out and attach afresh instead of following the freed address.
TEST_F(VirtualizedPDevJobDataMgrTest, AManagerWhoseCollectionAnotherFreedAttachesAfresh) {
  VirtualizedPDevJobDataMgr oFirst(KeyOf(0x1000), nullptr, 14, kullXps);
  VirtualizedPDevJobDataMgr oSecond(KeyOf(0x2000), nullptr, 14, kullXps);
  oFirst.StorePDevItemViaVirtualizedPDev(1, 1);
  oSecond.StorePDevItemViaVirtualizedPDev(2, 2);
  // Leaves the second key's bag as the only one, so the next release is the one that frees the
  // collection.
  EXPECT_TRUE(oFirst.ReleaseVirtualPDevPropertyBag());
  EXPECT_TRUE(oSecond.ReleaseVirtualPDevPropertyBag());
  ASSERT_FALSE(MappingExists(14)) << "the collection is freed";

  // A lookup after the free finds no item, and the release below reports that there is no bag.
  // Neither counts as a failed assertion.
  EXPECT_EQ(nullptr, oFirst.GetVirtualPDevPropertyBagEntry(1));
  EXPECT_FALSE(oFirst.ReleaseVirtualPDevPropertyBag());
  oFirst.StorePDevItemViaVirtualizedPDev(3, 3);
  EXPECT_TRUE(MappingExists(14));
  // Reading item 3 through a separate manager shows that the new collection is reachable by the
  // mapping's name and not only from oFirst.
  VirtualizedPDevJobDataMgr oReader(KeyOf(0x1000), nullptr, 14, kullXps);
  EXPECT_EQ(oFirst.GetVirtualPDevPropertyBags(), oReader.GetVirtualPDevPropertyBags());
  const VirtualPDevPropertyBagEntry* kpoEntry = oReader.GetVirtualPDevPropertyBagEntry(3);
  ASSERT_NE(nullptr, kpoEntry);
  EXPECT_EQ((VirtualPDevItemValue{3, 0, 0, 0}), kpoEntry->vbValue);
  EXPECT_EQ(0u, CountReports(u"Failed Assertion"));

  // The fresh collection's last bag closes its mapping as before.
  EXPECT_TRUE(oFirst.ReleaseVirtualPDevPropertyBag());
  EXPECT_FALSE(MappingExists(14));
  EXPECT_EQ(0u, CountReports(u"Failed Assertion"));
}

TEST_F(VirtualizedPDevJobDataMgrTest, ANullKeyIsReportedAndStillGetsItsBag) {
  VirtualizedPDevJobDataMgr oMgr(nullptr, nullptr, 13, kullXps);
  // Not initialised without a key: no collection, and lookups say so.
  EXPECT_EQ(nullptr, oMgr.GetVirtualPDevPropertyBags());
  EXPECT_EQ(nullptr, oMgr.GetVirtualPDevPropertyBag());
  // The two lookups above make a single report between them.
  EXPECT_EQ(1u, CountReports(u"m_poVirtualPDevPropertyBags unexpectedly NULL."));
  EXPECT_FALSE(MappingExists(13));

  // An explicit Initialize accepts the null key that the constructor did not. From here on the
  // manager has a collection.
  ASSERT_TRUE(oMgr.Initialize(kullXps));
  EXPECT_NE(nullptr, oMgr.GetOrCreateVirtualPDevPropertyBag());
  EXPECT_EQ(1u, CountReports(u"NULL is not a valid value for an hDC."));
  ASSERT_EQ(1u, oMgr.GetVirtualPDevPropertyBags()->size());
  // Null is kept as the bag's key like any other value, which is why the release below can find
  // the bag.
  EXPECT_EQ(nullptr, oMgr.GetVirtualPDevPropertyBags()->front().hDcOrPdevUniqueId);
  EXPECT_TRUE(oMgr.ReleaseVirtualPDevPropertyBag());
}

}  // namespace
