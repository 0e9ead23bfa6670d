// The rendering PDEV's private job-data escapes, through the plug-in's escape
// hook, and the print event a finished document sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "JobDataEscape.h"
#include "PrintOemPS.h"
#include "Printer.h"
#include "RenPsDdiHooks.h"
#include "TelemetryUtil4Driver.h"
#include "WorkflowTestSupport.h"
#include "XOemPdevPs.h"

namespace xoempdevescapestest {

constexpr ULONG kulOk = 1;
constexpr ULONG kulFail = static_cast<ULONG>(E_FAIL);
constexpr ULONG kulNotImpl = static_cast<ULONG>(E_NOTIMPL);

// An item record as the senders build it: id, n, n bytes, three zero bytes;
// cbCut bytes fewer at the end.
std::vector<BYTE> Record(LONG lId, const std::string& krstrData, size_t cbCut = 0) {
  std::vector<BYTE> v(8);
  const DWORD kcb = static_cast<DWORD>(krstrData.size());
  std::memcpy(v.data(), &lId, 4);
  std::memcpy(v.data() + 4, &kcb, 4);
  v.insert(v.end(), krstrData.begin(), krstrData.end());
  v.insert(v.end(), 3, 0);
  v.resize(v.size() - cbCut);
  return v;
}

std::string Item(const XOemPdev& kro, LONG lId) {
  ByteBuffer o;
  if (!kro.GetItem(lId, o)) return "<none>";
  return std::string(o.begin(), o.end());
}

TEST(XOemPdevEscapesTest, PersistStoresOnlyARecordThatHoldsItsBytes) {
  struct {
    std::vector<BYTE> vIn;
    ULONG ulAnswer;
    const char* pszItem;
  } const kaCases[] = {
      {Record(40, ""), kulFail, "<none>"},           // 11 bytes: an empty item as sent
      {Record(40, "x"), kulOk, "x"},                 // 12 bytes: one data byte
      {Record(40, "abcdef", 3), kulOk, "abcdef"},    // no trailing zeros
      {Record(40, "abcdef", 4), kulFail, "<none>"},  // n > cjIn - 8
      {std::vector<BYTE>{40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}, kulFail, "<none>"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.vIn.size());
    XOemPdevPs oPdev;
    ULONG ulOut = 0;
    EXPECT_EQ(k.ulAnswer, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_DATA, static_cast<ULONG>(k.vIn.size()),
                                                k.vIn.data(), 4, &ulOut));
    EXPECT_EQ(k.ulAnswer, ulOut) << "the result is also written to a 4-byte output";
    EXPECT_EQ(k.pszItem, Item(oPdev, 40));
  }
  XOemPdevPs oPdev;
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_DATA, 20, nullptr, 0, nullptr));
  for (const char* kpsz : {"first", "second"}) {
    const std::vector<BYTE> kv = Record(7, kpsz);
    EXPECT_EQ(kulOk, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_DATA, static_cast<ULONG>(kv.size()), kv.data(), 0,
                                           nullptr));
  }
  EXPECT_EQ("second", Item(oPdev, 7));
}

TEST(XOemPdevEscapesTest, RetrieveAnswersTheSizeAndTheBytes) {
  XOemPdevPs oPdev;
  const std::vector<BYTE> kv = Record(12, "abcd");
  ASSERT_EQ(kulOk, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_DATA, static_cast<ULONG>(kv.size()), kv.data(), 0,
                                         nullptr));
  LONG lId = 12;
  DWORD dwSize = 0xEE;
  EXPECT_EQ(kulOk, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA_SIZE, 4, &lId, 4, &dwSize));
  EXPECT_EQ(4u, dwSize);
  BYTE ab8[8] = {};
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA_SIZE, 4, &lId, 8, ab8));
  LONG lMissing = 13;
  dwSize = 0xEE;
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA_SIZE, 4, &lMissing, 4, &dwSize));
  EXPECT_EQ(0xEEu, dwSize) << "untouched for a missing item";

  struct {
    ULONG cjOut;
    ULONG ulAnswer;
    std::string strOut;
  } const kaCases[] = {
      {6, kulOk, std::string("abcd\0\0", 6)},  // the rest zero-filled
      {4, kulOk, "abcd"},
      {3, kulFail, std::string(3, '\0')},  // smaller: fails, zeroed
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.cjOut);
    std::vector<char> vOut(k.cjOut, 'Z');
    EXPECT_EQ(k.ulAnswer, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA, 4, &lId, k.cjOut, vOut.data()));
    EXPECT_EQ(k.strOut, std::string(vOut.begin(), vOut.end()));
  }
  char ch = 'Z';
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA, 4, &lId, 0, &ch));
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_RETRIEVE_DATA, 4, &lMissing, 1, &ch));
}

TEST(XOemPdevEscapesTest, APageCountNeedsItsFourBytesAndOtherCodesAreNotHandled) {
  XOemPdevPs oPdev;
  const BYTE kab[4] = {5, 0, 0, 0};
  ULONG ulOut = 0;
  EXPECT_EQ(kulFail, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_PAGECOUNT, 3, kab, 4, &ulOut));
  EXPECT_EQ("<none>", Item(oPdev, 48));
  EXPECT_EQ(kulOk, oPdev.HandleOemEscape(ODQ_ESC_PERSIST_PAGECOUNT, 4, kab, 4, &ulOut));
  EXPECT_EQ(1u, ulOut);
  LONG l = 0;
  EXPECT_TRUE(oPdev.GetLongItem(48, l));
  EXPECT_EQ(5, l);
  EXPECT_EQ(kulNotImpl, oPdev.HandleOemEscape(0xF43574AEu, 4, kab, 0, nullptr));
}

// ---- through the escape hook ----

ULONG g_ulCoreEscape = 0;
ULONG EscapeCore(SURFOBJ*, ULONG iEsc, ULONG, void*, ULONG, void*) {
  g_ulCoreEscape = iEsc;
  return 77;
}

TEST(XOemPdevEscapesTest, TheHookOffersTheDriversCodesToThePdevFirst) {
  XOemPdevPs oPdev;
  oPdev.m_apfnCoreFunctions[XOemPdevPs::CORE_ESCAPE] = reinterpret_cast<PFN>(&EscapeCore);
  DEVMODEW oDevmode{};
  oDevmode.dmSize = sizeof(oDevmode);
  DEVOBJ oDevobj{};
  oDevobj.pdevOEM = &oPdev;
  oDevobj.pPublicDM = &oDevmode;
  SURFOBJ oSurface{};
  oSurface.dhpdev = &oDevobj;
  PFN_DrvEscape pfnEscape = nullptr;
  for (ULONG i = 0; i < RenPsHookCount(); ++i)
    if (RenPsHookTable()[i].iFunc == INDEX_DrvEscape)
      pfnEscape = reinterpret_cast<PFN_DrvEscape>(RenPsHookTable()[i].pfn);
  ASSERT_NE(nullptr, pfnEscape);
  std::vector<BYTE> v = Record(30, "2468");
  g_ulCoreEscape = 0;
  EXPECT_EQ(kulOk,
            pfnEscape(&oSurface, ODQ_ESC_PERSIST_DATA, static_cast<ULONG>(v.size()), v.data(), 0, nullptr));
  EXPECT_EQ(0u, g_ulCoreEscape);
  EXPECT_EQ("2468", Item(oPdev, 30));
  v = Record(30, "2468", 4);
  EXPECT_EQ(kulFail,
            pfnEscape(&oSurface, ODQ_ESC_PERSIST_DATA, static_cast<ULONG>(v.size()), v.data(), 0, nullptr));
  // A code nobody in the plug-in handles goes on to the core driver.
  EXPECT_EQ(77u, pfnEscape(&oSurface, 0xF43574AEu, 0, nullptr, 0, nullptr));
  EXPECT_EQ(0xF43574AEu, g_ulCoreEscape);
}

// ---- the print event ----

std::vector<std::u16string> g_vLaunches;
void RecordLaunch(const CXString&, const CXString& krcsCommandLine) {
  g_vLaunches.emplace_back(krcsCommandLine.GetLpcwstr());
}

class XOemPdevTelemetryTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll"});
    ASSERT_NE(nullptr, m_hPrinter);
    g_vLaunches.clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(&RecordLaunch);
    m_oPdev.m_ullOptions = 0x200;
    m_oPdev.m_lJobPageCount = 3;
  }
  void TearDown() override {
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    WorkflowBindingTest::TearDown();
  }
  void Share(LONG lValue) {
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    oSettings.GetAttributeBytesIndexedListRef().SetAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
    oSettings.SaveUpdatedAttributeBytesIndexedList();
  }
  // Item 1 of the length with 4 copies at offset 86 when it reaches them.
  void JobDevmode(size_t cb) {
    ByteBuffer o(static_cast<ByteBuffer::size_type>(cb), 0);
    if (cb >= 88) o[86] = 4;
    m_oPdev.SetItem(1, o);
  }

  HANDLE m_hPrinter = nullptr;
  XOemPdevPs m_oPdev;
};

TEST_F(XOemPdevTelemetryTest, AnEventIsSentOnlyWhenSharingIsOnAndItem59Absent) {
  struct {
    LONG lShare;
    bool fItem59;
    size_t cLaunches;
  } const kaCases[] = {{11287, false, 1}, {11286, false, 0}, {11287, true, 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.lShare);
    g_vLaunches.clear();
    Share(k.lShare);
    XOemPdevPs oPdev;
    if (k.fItem59) oPdev.SetLongItem(59, 1);
    oPdev.SendTelemetry(m_hPrinter, nullptr);
    EXPECT_EQ(k.cLaunches, g_vLaunches.size());
  }
}

TEST_F(XOemPdevTelemetryTest, TheCopiesComeFromADevmodeItemThatReachesThem) {
  Share(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED);
  struct {
    size_t cbDevmode;
    bool fCopies;
  } const kaCases[] = {{220, true}, {88, true}, {87, false}, {10, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.cbDevmode);
    g_vLaunches.clear();
    m_oPdev.m_mapTelemetryStrings.clear();
    m_oPdev.m_mapTelemetryNumbers.clear();
    JobDevmode(k.cbDevmode);
    m_oPdev.SendTelemetry(m_hPrinter, nullptr);
    ASSERT_EQ(1u, g_vLaunches.size());
    const std::u16string& krstr = g_vLaunches[0];
    EXPECT_EQ(0u, krstr.find(u"\"")) << "the quoted program first";
    EXPECT_NE(std::u16string::npos, krstr.find(u" \"Print|PrintEventType:Default\" "));
    EXPECT_EQ(k.fCopies, krstr.find(u"NumberCopies|4.000000;") != std::u16string::npos);
    EXPECT_NE(std::u16string::npos, krstr.find(u"NumberPages|3.000000;"));
    EXPECT_NE(std::u16string::npos, krstr.find(u"DriverPDL|PS;"));
  }
  // Properties the job ticket filled: none collected, no copies added.
  g_vLaunches.clear();
  m_oPdev.m_mapTelemetryNumbers.clear();
  m_oPdev.m_mapTelemetryStrings.clear();
  m_oPdev.m_mapTelemetryStrings[CXString(u"JobAttr")] = CXString(u"{}");
  JobDevmode(220);
  m_oPdev.SendTelemetry(m_hPrinter, nullptr);
  ASSERT_EQ(1u, g_vLaunches.size());
  EXPECT_EQ(std::u16string::npos, g_vLaunches[0].find(u"NumberCopies"));
  EXPECT_EQ(std::u16string::npos, g_vLaunches[0].find(u"DriverPDL"));
}

TEST_F(XOemPdevTelemetryTest, WithoutAnInstalledRelayNothingStarts) {
  TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
  EXPECT_FALSE(TelemetryUtil4Driver::LaunchTelemetryHelperExe(
      m_hPrinter, CXString(u"Print|PrintEventType:Default"), {}, {}));
}

}  // namespace xoempdevescapestest
