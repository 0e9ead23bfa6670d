/*
 * Runs the filter store against a test printer whose FilterStore value holds a REG_MULTI_SZ list
 * of entries, each made of name, CLSID and stage with a number. The fixture writes and reads that
 * value directly, so loading and saving are checked separately against the raw text. Lookups go by
 * CLSID and return the first match in priority order, which also settles the order of a later
 * save.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFilterStore.h"
#include "ConfigurationTestSupport.h"
#include "Registry.h"
#include "Spooler.h"

using namespace configtest;

namespace {

class FilterStoreTest : public FreshPlatformRoot {
 protected:
  // The base class goes first, since the printer is added to the platform root it prepares.
  void SetUp() override {
    FreshPlatformRoot::SetUp();
    m_hPrinter = configtest::AddTestPrinter(u"Filters", u"IP_10.0.0.9");
    ASSERT_NE(nullptr, m_hPrinter);
  }
  void TearDown() override {
    // The handle is still null if SetUp failed to add the printer.
    if (m_hPrinter) ClosePrinter(m_hPrinter);
    FreshPlatformRoot::TearDown();
  }
  // Writes each UTF-16 unit low byte first. The caller supplies the zero after each string and the
  // final one that ends the list.
  void Store(const std::u16string& multi) {
    std::vector<BYTE> b;
    for (char16_t c : multi) {
      b.push_back(static_cast<BYTE>(c & 0xFF));
      b.push_back(static_cast<BYTE>(c >> 8));
    }
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"FilterStore", REG_MULTI_SZ,
                                               b.data(), static_cast<DWORD>(b.size())));
  }
  // Returns the whole value with its terminating zeros, so comparisons cover those as well.
  std::u16string Stored() {
    DWORD type = 0, needed = 0;
    std::vector<BYTE> b(4096);
    EXPECT_EQ(ERROR_SUCCESS, GetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"FilterStore", &type, b.data(),
                                               static_cast<DWORD>(b.size()), &needed));
    std::u16string s;
    for (DWORD i = 0; i + 1 < needed; i += 2) s.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    return s;
  }
  HANDLE m_hPrinter = nullptr;
};

// The text form of Clsid(0xABCD, 0x01) is 0000ABCD-1234-ABCD-0010203040506001, with the last eight
// bytes written as one run.
CLSID Clsid(DWORD d1, BYTE last) {
  CLSID c{};
  c.Data1 = d1;
  c.Data2 = 0x1234;
  c.Data3 = 0xABCD;
  for (int i = 0; i < 8; ++i) c.Data4[i] = static_cast<BYTE>(0x10 * i);
  c.Data4[7] = last;
  return c;
}

}  // namespace

TEST_F(FilterStoreTest, EntriesLoadBySemanticsAndSaveInCanonicalForm) {
  // The zeros are appended as characters because a literal converted to a string ends at its first
  // zero. TwoDots, Unknown and Short are dropped for a second dot, an unlisted stage and a CLSID
  // two digits short. TwoHyphens has the full 35 characters and is kept, but with an all-zero
  // CLSID.
  Store(std::u16string(u"Imposer,0000abcd-1234-abcd-0010203040506001,imposition.3") + u'\0' +
        u"TwoDots,0000ABCD-1234-ABCD-0010203040506002,IMPOSITION.3.1" + u'\0' +
        u"Unknown,0000ABCD-1234-ABCD-0010203040506003,FINISHING.1" + u'\0' +
        u"Short,0000ABCD-1234-ABCD-00102030405060,PREPROCESSING.1" + u'\0' +
        u"TwoHyphens,0000ABCD-1234ABCD-00102030405060045,PREPROCESSING.1" + u'\0' +
        u"Wide,0000ABCD-1234-ABCD-0010203040506005,CONTENTADDITION.70000" + u'\0' + u'\0');
  CFilterStore store(m_hPrinter);
  ASSERT_TRUE(store.GetFilterStore());
  EXPECT_EQ(3, store.Size());  // Imposer, TwoHyphens (all-zero CLSID), Wide
  CTargetFilter found;
  ASSERT_TRUE(store.GetTargetFilter(Clsid(0xABCD, 0x01), found));
  // The stage sits in the high 16 bits and the entry's number in the low 16, so comparing
  // priorities orders by stage first.
  EXPECT_EQ((30000u << 16) | 3u, found.m_dwPriority);
  EXPECT_EQ("Imposer", Narrow(found.m_csFilterName));
  ASSERT_TRUE(store.GetTargetFilter(Clsid(0xABCD, 0x05), found));
  EXPECT_EQ((20000u << 16) | 4464u, found.m_dwPriority);  // 70000 keeps its low 16 bits

  ASSERT_TRUE(store.SaveFilterStore());
  // Sorted by place (GetTargetFilter sorted), upper-case stage and CLSID, the
  // all-zero CLSID left out.
  EXPECT_EQ(std::u16string(u"Wide,0000ABCD-1234-ABCD-0010203040506005,CONTENTADDITION.4464") + u'\0' +
                u"Imposer,0000ABCD-1234-ABCD-0010203040506001,IMPOSITION.3" + u'\0' + u'\0',
            Stored());
}

TEST_F(FilterStoreTest, TheTargetFilterIsFoundInSortedOrder) {
  CFilterStore store(m_hPrinter);
  CXString a(u"A"), b(u"B"), c(u"C");
  // The arguments after the stage and number are the CLSID, the name and whether the filter is
  // transient.
  EXPECT_TRUE(store.AddTargetFilter(40000, 2, Clsid(1, 1), a, false));
  EXPECT_TRUE(store.AddTargetFilter(0, 9, Clsid(2, 2), b, false));
  EXPECT_FALSE(store.AddTargetFilter(0, 9, Clsid(2, 2), b, false));  // the same filter again
  EXPECT_TRUE(store.AddTargetFilter(0, 10, Clsid(2, 2), b, false));  // another place: a second filter
  EXPECT_TRUE(store.AddTargetFilter(12345, 1, Clsid(3, 3), c, true));
  CTargetFilter found;
  ASSERT_TRUE(store.GetTargetFilter(Clsid(1, 1), found));
  EXPECT_EQ("A", Narrow(found.m_csFilterName));
  ASSERT_TRUE(store.GetTargetFilter(Clsid(2, 2), found));
  // Two filters share this CLSID, with priorities 9 and 10; stage 0 adds nothing to the high bits.
  EXPECT_EQ(9u, found.m_dwPriority);  // the first in sorted order
  EXPECT_FALSE(store.GetTargetFilter(Clsid(9, 9), found));
  // A failed lookup overwrites the result, which still held priority 9 from the lookup before.
  EXPECT_EQ(0xFFFFFFFFu, found.m_dwPriority);
  CLSID none{};
  EXPECT_FALSE(store.GetTargetFilter(none, found));
  // Transient filters are not written.
  ASSERT_TRUE(store.SaveFilterStore());
  // The comma ties the match to the name field, as CLSIDs contain a C too.
  EXPECT_EQ(std::u16string::npos, Stored().find(u"C,"));
}

TEST_F(FilterStoreTest, DeleteLeavesASingleZeroAndAnInvalidHandleDoesNothing) {
  CFilterStore store(m_hPrinter);
  CXString a(u"A");
  store.AddTargetFilter(0, 1, Clsid(1, 1), a, false);
  ASSERT_TRUE(store.SaveFilterStore());
  ASSERT_TRUE(store.DeleteFilterStore());
  // Deleting leaves the value in place with one zero character, an empty list, rather than
  // removing it.
  EXPECT_EQ(std::u16string(1, u'\0'), Stored());
  EXPECT_TRUE(store.Empty());
  EXPECT_FALSE(store.GetFilterStore());
  // Built without a printer handle, so loading, saving and deleting each report false.
  CFilterStore unset;
  EXPECT_FALSE(unset.GetFilterStore());
  EXPECT_FALSE(unset.SaveFilterStore());
  EXPECT_FALSE(unset.DeleteFilterStore());
}
