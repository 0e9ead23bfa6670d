/*
 * Checks how Printer finds the network address of the device behind a printer. Device settings are
 * looked at first and can settle the answer; otherwise the printer's port leads to it, through
 * registry values, a URL, the port monitor, a discovered device or the port's own name. The tests
 * register ports under their monitors, put printers on them and compare the address that comes
 * out, freed of its port number. Counters show whether the ports or a monitor were asked at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../datamodel/DataModelIds.h"
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "FunctionDiscovery.h"
#include "Printer.h"
#include "Registry.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"
#include "SpoolerSeamTest.h"

using spooltest::Str;

namespace {

class PrinterDeviceAddressTest : public spooltest::SpoolerSeamTest {
 protected:
  void TearDown() override {
    plat::SetXcvMonitorHandler(u"WSD Port", nullptr);
    plat::SetFunctionDiscoveryInstancesForTesting({});
    spooltest::SpoolerSeamTest::TearDown();
  }
  // A port of a monitor, as the monitor keeps it, with its values.
  static void AddPort(const std::u16string& monitor, const std::u16string& port,
                      std::initializer_list<std::pair<const char16_t*, const char16_t*>> values = {}) {
    HKEY h = nullptr;
    // Only a backslash separates registry keys, so a port named by a URL with forward slashes
    // still becomes a single key.
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitor + u"\\Ports\\" + port;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), 0);
    for (const auto& value : values)
      RegSetValueExW(h, value.first, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.second),
                     DWORD((std::char_traits<char16_t>::length(value.second) + 1) * 2));
    RegCloseKey(h);
  }
  // Builds a settings list for one case. A zero lBidi or a null address leaves that attribute out
  // altogether, which differs from storing an empty one. The raw list is only the way in; the
  // lookup takes the indexed list.
  static AttributeBytesIndexedList Settings(LONG lBidi, const char16_t* pszAddress) {
    AttributeBytesRawList oRaw;
    if (lBidi != 0)
      oRaw.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION),
                                            AttributeBytesOptionValue(AttributeBytesValueId(lBidi))));
    if (pszAddress != nullptr)
      oRaw.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS),
                                            AttributeBytesStringValue(CXString(pszAddress))));
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(oRaw);
    return oList;
  }
};

}  // namespace

TEST_F(PrinterDeviceAddressTest, DeviceSettingsDecideBeforeThePort) {
  const HANDLE h = AddPrinter(u"P", u"Ordan Driver", u"IP_10.0.0.5");
  AddPort(u"Standard TCP/IP Port", u"IP_10.0.0.5", {{u"IPAddress", u"10.0.0.5"}});
  Printer o(h);
  const struct {
    LONG lBidi;
    const char16_t* remembered;
    bool result;
    const char16_t* address;
    bool portAsked;
  } cases[] = {
      {DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_OFF, u"10.0.0.7", false, u"untouched", false},
      {DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL, u"10.0.0.7", true, u"10.0.0.7", false},
      {DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL, nullptr, true, u"", false},
      {DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_AUTO, u"10.0.0.7", true, u"10.0.0.5", true},
      {0, nullptr, true, u"10.0.0.5", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    SpoolerSeamReset();
    AttributeBytesIndexedList oSettings = Settings(c.lBidi, c.remembered);
    // A starting text makes it visible whether the call left the string alone or set it to empty.
    CXString csAddress(u"untouched");
    EXPECT_EQ(o.GetCurrentPrinterIPOrHost(csAddress, &oSettings), c.result);
    EXPECT_EQ(Str(csAddress), c.address);
    EXPECT_EQ(SpoolerSeamCallCount("EnumPortsW") != 0, c.portAsked);
  }
  // No list given: the printer's own (empty) device settings.
  CXString csAddress;
  EXPECT_TRUE(o.GetCurrentPrinterIPOrHost(h, csAddress, nullptr));
  EXPECT_EQ(Str(csAddress), u"10.0.0.5");
}

TEST_F(PrinterDeviceAddressTest, PortKindsGiveTheHostWithoutAPort) {
  AddPort(u"Standard TCP/IP Port", u"IP_10.0.0.5", {{u"IPAddress", u"10.0.0.5"}});
  // The empty IPAddress must be passed over in favour of HostName.
  AddPort(u"Standard TCP/IP Port", u"IP_HOST", {{u"IPAddress", u""}, {u"HostName", u"printer.corp"}});
  AddPort(u"LPR Port", u"LPR_Q", {{u"Server Name", u"[fe80::5]:515"}});
  // Internet ports get no values here, so the address has to come out of the URL that names the
  // port.
  AddPort(u"Internet Port", u"http://10.0.0.5:631/printers/p1");
  AddPort(u"Internet Port", u"http://10.0.0.5:631/ipp/port1");
  AddPort(u"Internet Port", u"https://[fe80::2]:631/printers/p2");
  AddPort(u"Ordan Mobile Port", u"MOBILE1");
  AddPort(u"iPrint Server Port", u"IPRINT1");
  {
    // The mobile port's address is kept under its own software key, not under the monitor's port
    // key.
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\MobilePort\\Ports\\MOBILE1", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &hKey, nullptr),
              0);
    RegSetValueExW(hKey, u"Address", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"10.3.3.3:80"), 24);
    RegCloseKey(hKey);
  }
  const struct {
    const char16_t* port;
    const char16_t* address;
    const char16_t* description;
  } cases[] = {
      {u"IP_10.0.0.5", u"10.0.0.5", u"Standard TCP/IP Port"},
      {u"IP_HOST", u"printer.corp", u"Standard TCP/IP Port"},
      {u"LPR_Q", u"fe80::5", u"LPR Port"},
      {u"http://10.0.0.5:631/printers/p1", u"10.0.0.5", u"Internet Port"},
      {u"http://10.0.0.5:631/ipp/port1", u"10.0.0.5", u"Internet Port"},
      {u"https://[fe80::2]:631/printers/p2", u"fe80::2", u"Internet Port"},
      {u"MOBILE1", u"10.3.3.3", u"Ordan Mobile Port"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    // The case number gives each printer its own name, QA, QB and so on, so that no case meets the
    // port of another.
    const HANDLE h = AddPrinter(std::u16string(u"Q") + char16_t(u'A' + (&c - cases)), u"Ordan Driver", c.port);
    Printer o(h);
    SpoolerSeamReset();
    CXString csAddress, csDescription;
    EXPECT_TRUE(o.GetPrinterIPOrHostFromPort(h, csAddress, csDescription));
    EXPECT_EQ(Str(csAddress), c.address);
    EXPECT_EQ(Str(csDescription), c.description);
    EXPECT_EQ(SpoolerSeamCallCount("XcvDataW"), 0u);  // local ports are not asked
  }

  // iPrint: the address before the port, else nothing from iPrint.
  const HANDLE hIPrint = AddPrinter(u"IPrint", u"Ordan Driver", u"IPRINT1");
  Printer oIPrint(hIPrint);
  std::u16string value = u"10.0.0.9:161";
  // 26 bytes are 12 characters and the terminator; the shorter value below takes 18.
  SetPrinterDataExW(hIPrint, u"PrinterDriverData", u"NovellSNMPAddressAndPort", REG_SZ, (BYTE*)value.c_str(), 26);
  CXString csAddress, csDescription;
  EXPECT_TRUE(oIPrint.GetPrinterIPOrHostFromPort(hIPrint, csAddress, csDescription));
  EXPECT_EQ(Str(csAddress), u"10.0.0.9");
  value = u"10.0.0.9";
  SetPrinterDataExW(hIPrint, u"PrinterDriverData", u"NovellSNMPAddressAndPort", REG_SZ, (BYTE*)value.c_str(), 18);
  // Without a colon there is no port to cut off, and the value is not accepted as an address.
  EXPECT_FALSE(oIPrint.GetPrinterIPOrHostFromPort(hIPrint, csAddress, csDescription));

  // A port nobody lists keeps the caller's description.
  const HANDLE hNone = AddPrinter(u"None", u"Ordan Driver", u"NOWHERE");
  Printer oNone(hNone);
  csDescription = u"caller's";
  EXPECT_FALSE(oNone.GetPrinterIPOrHostFromPort(hNone, csAddress, csDescription));
  EXPECT_EQ(Str(csDescription), u"caller's");
}

TEST_F(PrinterDeviceAddressTest, WsdPortsAreLookedUpByTheirDeviceId) {
  AddPort(u"WSD Port", u"WSD-1234");
  // The monitor supplies only a device id. The address comes from the discovered device whose
  // global identity equals that id, so the text here and in the instance below must match.
  plat::SetXcvMonitorHandler(u"WSD Port", [](const std::u16string& command, const BYTE*, DWORD, BYTE* pOut, DWORD cbOut,
                                             DWORD* pcbNeeded, const plat::Identity&) -> DWORD {
    if (command != u"DeviceID") return ERROR_INVALID_PARAMETER;
    // An answer that fills the room without a terminator is cut at the room.
    const std::u16string id = u"urn:uuid:1";
    *pcbNeeded = DWORD(id.size() * 2);
    // A caller with too little room learns the size, here 20 bytes for 10 characters, and can ask
    // again.
    if (cbOut < *pcbNeeded) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(pOut, id.data(), id.size() * 2);
    return 0;
  });
  plat::SetFunctionDiscoveryInstancesForTesting(
      {{{PKEY_PNPX_GlobalIdentity, {u"urn:uuid:1"}, false}, {PKEY_PNPX_IpAddress, {u"fe80::1%12"}, false}}});
  const HANDLE h = AddPrinter(u"W", u"Ordan Driver", u"WSD-1234");
  Printer o(h);
  CXString csAddress, csDescription;
  EXPECT_TRUE(o.GetPrinterIPOrHostFromPort(h, csAddress, csDescription));
  // The zone "%12" of the discovered address is cut off.
  EXPECT_EQ(Str(csAddress), u"fe80::1");
}

TEST_F(PrinterDeviceAddressTest, IppPrinterOfAServerGivesItsSharePortsAddress) {
  AddPort(u"Internet Port", u"http://srv/printers/share/.printer");
  // This port is registered nowhere, so its address can only be read from its name: X_10_1_2_3
  // becomes 10.1.2.3. The lookup goes from the URL's share name to the printer shared as "share",
  // and from there to this port.
  AddPrinter(u"Shared", u"Ordan Driver", u"X_10_1_2_3", PRINTER_ATTRIBUTE_SHARED);
  {
    Printer oShared(u"Shared", true);
    // Only the structure is copied. Its other strings still belong to the record just read, so
    // that record must stay in place until SetPrinterW returns.
    PRINTER_INFO_2W info = *static_cast<PRINTER_INFO_2W*>(oShared.GetPrinterInfo(2));
    std::u16string share = u"share";
    info.pShareName = share.data();
    info.pDevMode = nullptr;
    ASSERT_TRUE(SetPrinterW(oShared.GetPrinterHandle(false), 2, reinterpret_cast<LPBYTE>(&info), 0));
  }
  const HANDLE h = AddPrinter(u"\\\\http://srv\\share", u"Ordan Driver", u"http://srv/printers/share/.printer");
  Printer o(h);
  CXString csAddress, csDescription;
  EXPECT_TRUE(o.GetPrinterIPOrHostFromPort(h, csAddress, csDescription));
  EXPECT_EQ(Str(csAddress), u"10.1.2.3");
}

TEST_F(PrinterDeviceAddressTest, AddressesComeOutOfPortNamesAndLoseTheirPorts) {
  // The first four numbers make the address, with underscores or dots between them. A leading "X_"
  // is skipped and further numbers are dropped, so 10_1_2_3_4_5 gives 10.1.2.3. Names without four
  // numbers give an empty string.
  const struct {
    const char16_t* port;
    const char16_t* address;
  } names[] = {
      {u"X_10_1_2_3", u"10.1.2.3"}, {u"10_1_2_3", u"10.1.2.3"},   {u"10_1_2_3_4_5", u"10.1.2.3"},
      {u"10.1.2.3_1", u"10.1.2.3"}, {u"10.1.2.3", u"10.1.2.3"},   {u"printer.corp", u""},
      {u"X_printer_corp", u""},     {u"", u""},                   {u"LPT1:", u""},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(int(&c - names));
    EXPECT_EQ(Str(Printer::GetAddressFromPortName(CXString(c.port))), c.address);
  }
  // A port is cut off only if it is a number, so "host:abc" stays whole. A bare "fe80::1" stays
  // whole as well, since its last colon belongs to the address; brackets are what set an IPv6 port
  // apart.
  const struct {
    const char16_t* in;
    const char16_t* out;
  } stripped[] = {
      {u"10.0.0.5:631", u"10.0.0.5"}, {u"[fe80::1]:631", u"fe80::1"}, {u"[fe80::1]", u"fe80::1"},
      {u"fe80::1", u"fe80::1"},       {u"host:9100", u"host"},        {u"host:abc", u"host:abc"},
      {u"10.0.0.5", u"10.0.0.5"},
  };
  for (const auto& c : stripped) {
    SCOPED_TRACE(int(&c - stripped));
    EXPECT_EQ(Str(Printer::StripPortFromAddress(CXString(c.in))), c.out);
  }
}

TEST_F(PrinterDeviceAddressTest, ConnectionsAskTheServersPortMonitor) {
  AddPort(u"Server Port", u"SRV_PORT");
  // Keeps the commands in the order they arrive, for the check at the end.
  std::vector<std::u16string> asked;
  plat::SetXcvMonitorHandler(u"Server Port", [&](const std::u16string& command, const BYTE*, DWORD, BYTE* pOut,
                                                 DWORD cbOut, DWORD* pcbNeeded, const plat::Identity&) -> DWORD {
    asked.push_back(command);
    // An empty host name is no answer; the address is.
    const std::u16string text = command == u"HostName" ? u"" : command == u"IPAddress" ? u"10.0.0.5" : u"";
    if (command != u"HostName" && command != u"IPAddress") return ERROR_INVALID_PARAMETER;
    *pcbNeeded = DWORD((text.size() + 1) * 2);
    // The size includes the terminator, so even the empty host name needs 2 bytes.
    if (cbOut < *pcbNeeded) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(pOut, text.c_str(), *pcbNeeded);
    return 0;
  });
  std::u16string name = u"\\\\srv\\Q";
  ASSERT_TRUE(AddPrinterConnectionW(name.data()));
  Printer o(name.c_str(), true);
  {
    std::u16string port = u"SRV_PORT";
    // Level 5 is used to move the connection to the server's port without passing a full printer
    // record.
    PRINTER_INFO_5W info{};
    info.pPortName = port.data();
    ASSERT_TRUE(SetPrinterW(o.GetPrinterHandle(false), 5, reinterpret_cast<LPBYTE>(&info), 0));
  }
  CXString csAddress, csDescription;
  EXPECT_TRUE(o.GetPrinterIPOrHostFromPort(o.GetPrinterHandle(false), csAddress, csDescription));
  EXPECT_EQ(Str(csAddress), u"10.0.0.5");
  // The host name is asked first, and its empty answer leads on to the address. Each command
  // appears once, so the room offered the first time was large enough.
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"HostName", u"IPAddress"}));
  // The handler refers to the local list of commands, so it must be gone before that list is
  // destroyed.
  plat::SetXcvMonitorHandler(u"Server Port", nullptr);
}
