/*
 * Checks how Printer reads a printer's port, caches it by printer name, and looks up the
 * description of that port. Ports are set up and changed through the spooler directly, so the
 * cache can fall behind the truth until UpdatePortCacheAsPortChanged is called. To show that a
 * cached answer costs no level 2 read, one test plants a refusal and then finds it unused.
 */
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "Printer.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;
using spooltest::Str;

namespace {

class PrinterPortTest : public spooltest::SpoolerSeamTest {
 protected:
  static void AddLocalPort(const std::u16string& name) {
    HANDLE h = nullptr;
    // This special name opens a channel to the local port monitor instead of a printer, and adding
    // a port through it needs administer access to the server.
    std::u16string channel = u",XcvMonitor Local Port";
    PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    ASSERT_TRUE(OpenPrinterW(channel.data(), &h, &administer));
    DWORD needed = 0, status = 0;
    ASSERT_TRUE(XcvDataW(h, u"AddPort", (LPBYTE)name.c_str(), DWORD((name.size() + 1) * 2), nullptr, 0, &needed,
                         &status));
    // XcvDataW returning true only means the request was delivered; whether AddPort itself worked
    // is told by status.
    ASSERT_EQ(status, 0u);
    ClosePrinter(h);
  }
  static void SetPort(HANDLE h, const std::u16string& port) {
    std::u16string p = port;
    PRINTER_INFO_5W info{};
    // Changes the port at level 5 without going through Printer, so no cache hears of it.
    info.pPortName = p.data();
    ASSERT_TRUE(SetPrinterW(h, 5, reinterpret_cast<LPBYTE>(&info), 0));
  }
};

}  // namespace

TEST_F(PrinterPortTest, CachedPortSparesTheLevelTwoReadUntilUpdated) {
  const HANDLE h = AddPrinter(u"PortCache Office", u"Ordan Driver", u"USB001");
  Printer o(h);
  CXString csPort;
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"USB001");
  SpoolerSeamReset();
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"USB001");
  EXPECT_EQ(Lines(u"Printer::GetPrinterPort(): Found Cached Value, using it instead of querying for data"), 1u);

  SetPort(h, u"IP_10.0.0.5");
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  // The spooler already has the new port, but the object still answers with the old one. This
  // staleness is the agreed behaviour until the update call below.
  EXPECT_EQ(Str(csPort), u"USB001");
  EXPECT_TRUE(o.UpdatePortCacheAsPortChanged());
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"IP_10.0.0.5");

  Printer oNull(nullptr);
  // The failed read must leave the caller's text as it was.
  csPort = u"kept";
  EXPECT_FALSE(oNull.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"kept");
}

TEST_F(PrinterPortTest, SecondReadMakesNoLevelTwoQuery) {
  const HANDLE h = AddPrinter(u"PortCache Second", u"Ordan Driver", u"USB002");
  Printer o(h);
  CXString csPort;
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  // Count the level-2 reads of the second call: the name read is level 4.
  SpoolerSeamRefuseGetPrinterLevel(2, ERROR_ACCESS_DENIED, 1);
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"USB002");
  // The refusal is still pending: no level-2 query was made.
  DWORD needed = 0;
  // This direct call uses up the planted refusal. Being denied, it leaves needed at 0, where a
  // normal size query would have reported the space required.
  EXPECT_FALSE(GetPrinterW(h, 2, nullptr, 0, &needed));
  EXPECT_EQ(needed, 0u);
}

TEST_F(PrinterPortTest, PrinterWithoutANameIsNeverCached) {
  const HANDLE h = AddPrinter(u"PortCache Nameless", u"Ordan Driver", u"USB003");
  Printer o(h);
  CXString csPort;
  // Level 4 supplies the printer name, which is the cache key. The refusal is repeated 100 times
  // so that no name read in this test gets through, while the port itself can still be read.
  SpoolerSeamRefuseGetPrinterLevel(4, ERROR_ACCESS_DENIED, 100);
  ASSERT_TRUE(o.GetPrinterPort(csPort));
  EXPECT_EQ(Str(csPort), u"USB003");
  EXPECT_FALSE(o.UpdatePortCacheAsPortChanged());
  SpoolerSeamReset();
  // An entry under the empty name would be shared by unrelated printers whose names could not be
  // read.
  EXPECT_EQ(Printer::m_PortCaches.count(CXString()), 0u);
}

TEST_F(PrinterPortTest, PortInfoGivesTheListedDescription) {
  // The description comes from the list of ports, so the port must exist there before a printer on
  // it can be described.
  AddLocalPort(u"LPT1:");
  const struct {
    const char16_t* port;
    const char16_t* description;
  } cases[] = {
      {u"LPT1:", u"Local Port"},
      {u"lpt1:", u"Local Port"},
      {u"LPT1:,LPT2:", u""},
      {u"NotListed", u""},
  };
  // The match ignores case, and a printer on two ports is not split: "LPT1:,LPT2:" finds nothing
  // although LPT1: is listed.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    const HANDLE h = AddPrinter(std::u16string(u"PortInfo ") + char16_t(u'A' + (&c - cases)), u"Ordan Driver",
                                c.port);
    Printer o(h);
    // The old text must be gone afterwards, even when no description is found.
    CXString csDescription(u"old");
    o.GetPortInfo(h, csDescription);
    EXPECT_EQ(Str(csDescription), c.description);
  }
  Printer o;
  CXString csDescription(u"old");
  o.GetPortInfo(INVALID_HANDLE_VALUE, csDescription);
  EXPECT_EQ(Str(csDescription), u"");
  EXPECT_EQ(Lines(u"Printer::GetPortInfo(): GetPrinterInfo(2) failed:"), 1u);
}
