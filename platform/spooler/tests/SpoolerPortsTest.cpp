/*
 * Drives the spooler's port calls through handles opened on ",XcvMonitor <monitor>" and ",XcvPort
 * <port>" names, with commands sent by XcvDataW. The fixture gives each test a new temporary
 * platform root and deletes it afterwards, so a port added in one test is not there in the next.
 * The first test adds a TCP/IP port and a local port, reads the TCP/IP port back through its own
 * channel and then lists both with EnumPortsW. The second pairs identities with requested rights
 * and checks whether the channel opens, whether AddPort is allowed and whether the port then
 * exists.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"

namespace {

class SpoolerPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-ports-XXXXXX");
    // mkdtemp writes the generated name over the X's of the template, so it needs the string's own
    // writable storage.
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // Asks for the right to administer the server and turns a refusal into nullptr, leaving
  // GetLastError as the open set it. The name is taken by value because OpenPrinterW wants a
  // writable pointer. The caller closes the handle.
  static HANDLE Open(std::u16string name) {
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    return OpenPrinterW(name.data(), &h, &defaults) ? h : nullptr;
  }
  // One command on a channel; the status, with the output in *out.
  static DWORD Send(HANDLE h, const char16_t* command, const void* in, DWORD cbIn, std::vector<BYTE>* out) {
    DWORD needed = 0, status = 0;
    out->assign(1024, 0);
    // The return value and the status say different things: TRUE means that the command was
    // carried to the port monitor, while the command's own result arrives in status. A denied
    // AddPort therefore still returns TRUE here.
    EXPECT_TRUE(XcvDataW(h, command, (LPBYTE)in, cbIn, out->data(), DWORD(out->size()), &needed, &status));
    // On success the buffer is cut to the bytes answered; on failure it is emptied, so a caller
    // cannot take the zeroed 1024 bytes for an answer.
    out->resize(status == 0 ? needed : 0);
    return status;
  }
  static std::u16string Text(const std::vector<BYTE>& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text.substr(0, text.find(u'\0'));
  }
  // Adding ports is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
};

TEST_F(SpoolerPortsTest, StandardTcpIpPortsAreAddedReadAndListed) {
  HANDLE hMonitor = Open(u",XcvMonitor Standard TCP/IP Port");
  ASSERT_NE(hMonitor, nullptr);
  EXPECT_EQ(Open(u",XcvPort X_10_0_0_5"), nullptr);  // no such port yet
  PORT_DATA_1 data{};
  std::u16string name = u"X_10_0_0_5", address = u"10.0.0.5";
  // std::copy brings no terminator along; the zero initialisation of data supplies it for both
  // strings.
  std::copy(name.begin(), name.end(), data.sztPortName);
  std::copy(address.begin(), address.end(), data.sztHostAddress);
  data.dwVersion = 1;
  data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
  data.cbSize = sizeof(data);
  data.dwPortNumber = 9100;
  std::vector<BYTE> out;
  EXPECT_EQ(Send(hMonitor, u"AddPort", &data, sizeof(data), &out), 0u);
  EXPECT_EQ(Send(hMonitor, u"AddPort", &data, sizeof(data), &out), DWORD(ERROR_ALREADY_EXISTS));
  // The port already exists, yet a length of 100 is answered as an invalid parameter: the size of
  // the structure is judged before the name.
  EXPECT_EQ(Send(hMonitor, u"AddPort", &data, 100, &out), DWORD(ERROR_INVALID_PARAMETER));
  ClosePrinter(hMonitor);

  // The same port must answer under its plain name and behind a server prefix.
  for (const char16_t* channel : {u",XcvPort X_10_0_0_5", u"\\\\srv\\,XcvPort X_10_0_0_5"}) {
    HANDLE hPort = Open(channel);
    ASSERT_NE(hPort, nullptr);
    CONFIG_INFO_DATA_1 config{};
    config.dwVersion = 1;
    ASSERT_EQ(Send(hPort, u"GetConfigInfo", &config, sizeof(config), &out), 0u);
    ASSERT_EQ(out.size(), sizeof(PORT_DATA_1));
    PORT_DATA_1 read{};
    std::memcpy(&read, out.data(), sizeof(read));
    EXPECT_EQ(std::u16string(read.sztHostAddress), u"10.0.0.5");
    EXPECT_EQ(read.dwPortNumber, 9100u);
    EXPECT_EQ(read.dwProtocol, 1u);
    EXPECT_EQ(Send(hPort, u"IPAddress", nullptr, 0, &out), 0u);
    EXPECT_EQ(Text(out), u"10.0.0.5");
    EXPECT_EQ(Send(hPort, u"HostName", nullptr, 0, &out), 0u);
    EXPECT_EQ(Text(out), u"");
    EXPECT_NE(Send(hPort, u"DeviceID", nullptr, 0, &out), 0u);
    ClosePrinter(hPort);
  }

  HANDLE hLocal = Open(u",XcvMonitor Local Port");
  ASSERT_NE(hLocal, nullptr);
  std::u16string lpt = u"LPT1:";
  // Here the input is text, and its length counts bytes including the terminator: "LPT1:" gives (5
  // + 1) * 2 = 12.
  EXPECT_EQ(Send(hLocal, u"AddPort", lpt.c_str(), DWORD((lpt.size() + 1) * 2), &out), 0u);
  ClosePrinter(hLocal);

  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count));
  // Just the two successful additions count; the duplicate and the short AddPort above left no
  // entry.
  ASSERT_EQ(count, 2u);
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
  std::vector<std::u16string> seen;
  for (DWORD i = 0; i < count; ++i)
    seen.push_back(std::u16string(ports[i].pPortName) + u"|" + ports[i].pMonitorName + u"|" + ports[i].pDescription);
  // The expected order is not the order of adding: the local port was added last and stands first.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"LPT1:|Local Port|Local Port",
                                               u"X_10_0_0_5|Standard TCP/IP Port|Standard TCP/IP Port"}));
}

// A monitor's channel is the server's: its generic rights mean the server's
// rights, administering it (which adding a port needs) is for administrators.
// A refused open answers ERROR_ACCESS_DENIED; a channel without the right
// answers that status to AddPort and adds nothing.
TEST_F(SpoolerPortsTest, AddingAPortTakesAChannelGrantedToAdministerTheServer) {
  const plat::Identity kUser = plat::Identity::Account(u"port-user", false);
  const plat::Identity kAdministrator = plat::Identity::Account(u"port-admin", true);
  // fAdds depends on what was asked as well as on who asks. An administrator with GENERIC_READ, or
  // without defaults, gets a channel, but one that may not add a port.
  const struct {
    const char* pszCase;
    plat::Identity oIdentity;
    DWORD dwDesired;  // 0: no defaults
    bool fOpens;
    bool fAdds;
  } kaCases[] = {
      {"a user asking to administer", kUser, SERVER_ACCESS_ADMINISTER, false, false},
      {"a user asking for GENERIC_ALL", kUser, GENERIC_ALL, false, false},
      {"a user asking for GENERIC_WRITE", kUser, GENERIC_WRITE, false, false},
      {"a user asking for GENERIC_READ", kUser, GENERIC_READ, true, false},
      {"a user asking for the most allowed", kUser, MAXIMUM_ALLOWED, true, false},
      {"a user without defaults", kUser, 0, true, false},
      {"an administrator asking to administer", kAdministrator, SERVER_ACCESS_ADMINISTER, true, true},
      {"an administrator asking for GENERIC_WRITE", kAdministrator, GENERIC_WRITE, true, true},
      {"an administrator asking for GENERIC_ALL", kAdministrator, GENERIC_ALL, true, true},
      {"an administrator asking for the most allowed", kAdministrator, MAXIMUM_ALLOWED, true, true},
      {"an administrator asking for GENERIC_READ", kAdministrator, GENERIC_READ, true, false},
      {"an administrator without defaults", kAdministrator, 0, true, false},
      {"the spooler's account asking to administer", plat::Identity::LocalSystem(), SERVER_ACCESS_ADMINISTER,
       true, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    // The case's index, taken from its address in the array, picks the letter: case 0 uses
    // "LPT_A:" and case 12 "LPT_M:". With a name of its own, a case cannot pass or fail through a
    // port added by an earlier one.
    const std::u16string kPort = u"LPT_" + std::u16string(1, char16_t(u'A' + (&c - kaCases))) + u":";
    plat::Identity::ThreadScope as(c.oIdentity);
    std::u16string name = u",XcvMonitor Local Port";
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, c.dwDesired};
    HANDLE h = nullptr;
    // Cleared so that an ERROR_ACCESS_DENIED found below comes from this open and not from an
    // earlier case.
    SetLastError(0);
    ASSERT_EQ(bool(OpenPrinterW(name.data(), &h, c.dwDesired != 0 ? &defaults : nullptr)), c.fOpens);
    if (!c.fOpens) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
      EXPECT_EQ(h, nullptr);
    } else {
      std::vector<BYTE> out;
      EXPECT_EQ(Send(h, u"AddPort", kPort.c_str(), DWORD((kPort.size() + 1) * 2), &out),
                c.fAdds ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_ACCESS_DENIED));
      EXPECT_TRUE(ClosePrinter(h));
    }
    // Looks the port up apart from the status, so that a refusal which still added the port, or a
    // success which added none, would show.
    EXPECT_EQ(plat::MonitorOfPort(kPort), c.fAdds ? u"Local Port" : u"");
  }
  // A channel to a monitor that does not exist is refused for its name, whoever asks.
  plat::Identity::ThreadScope as(kUser);
  std::u16string missing = u",XcvMonitor No Such Monitor";
  PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(missing.data(), &h, &administer));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
}

}  // namespace
