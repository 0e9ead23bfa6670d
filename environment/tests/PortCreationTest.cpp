#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CXString.h"
#include "LocalPort.h"
#include "PrintJob.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"
#include "SpoolerSeamTest.h"
#include "TCPMonPort.h"

using spooltest::Lines;
using spooltest::Str;

namespace {

// Records what the Standard TCP/IP monitor is sent, and answers as the
// built-in one would for a port that exists with its own address.
class PortCreationTest : public spooltest::SpoolerSeamTest {
 protected:
  void TearDown() override {
    plat::SetXcvMonitorHandler(u"Standard TCP/IP Port", nullptr);
    spooltest::SpoolerSeamTest::TearDown();
  }
  // A port made the way the monitor makes it.
  static void AddTcpPortDirectly(const std::u16string& name, const std::u16string& address) {
    PORT_DATA_1 data{};
    std::copy(name.begin(), name.end(), data.sztPortName);
    std::copy(address.begin(), address.end(), data.sztHostAddress);
    data.dwVersion = 1;
    data.dwProtocol = 1;
    data.cbSize = sizeof(data);
    Send(u",XcvMonitor Standard TCP/IP Port", u"AddPort", &data, sizeof(data));
  }
  static DWORD Send(const std::u16string& channel, const char16_t* command, const void* in, DWORD cbIn) {
    HANDLE h = nullptr;
    std::u16string c = channel;
    // Adding a port needs a channel granted to administer the server.
    PRINTER_DEFAULTSW oAdminister{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    EXPECT_TRUE(OpenPrinterW(c.data(), &h, &oAdminister));
    DWORD needed = 0, status = 0;
    EXPECT_TRUE(XcvDataW(h, command, (LPBYTE)in, cbIn, nullptr, 0, &needed, &status));
    ClosePrinter(h);
    return status;
  }
};

}  // namespace

TEST_F(PortCreationTest, AddingARawPortSendsTheWholeRecord) {
  std::vector<PORT_DATA_1> sent;
  DWORD cbSent = 0;
  // Let the monitor record what it receives and then do its usual work.
  plat::SetXcvMonitorHandler(u"Standard TCP/IP Port",
                             [&](const std::u16string& command, const BYTE* pIn, DWORD cbIn, BYTE* pOut, DWORD cbOut,
                                 DWORD* pcbNeeded, const plat::Identity&) -> DWORD {
                               if (command == u"AddPort" && cbIn >= sizeof(PORT_DATA_1)) {
                                 PORT_DATA_1 data{};
                                 std::memcpy(&data, pIn, sizeof(data));
                                 sent.push_back(data);
                                 cbSent = cbIn;
                               }
                               DWORD status = 0;
                               plat::AnswerBuiltInMonitor(u"Standard TCP/IP Port", u"", command, pIn, cbIn, pOut,
                                                          cbOut, pcbNeeded, &status);
                               return status;
                             });
  TCPMonPort oPort;
  ASSERT_TRUE(oPort.AddTCPPort(CXString(u"10.0.0.5"), TCPMonPort::PORT_RAW));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(cbSent, 964u);
  EXPECT_EQ(std::u16string(sent[0].sztPortName), u"X_10_0_0_5");
  EXPECT_EQ(std::u16string(sent[0].sztHostAddress), u"10.0.0.5");
  EXPECT_EQ(sent[0].dwProtocol, 1u);
  EXPECT_EQ(sent[0].dwPortNumber, 9100u);
  EXPECT_EQ(sent[0].dwVersion, 1u);
  EXPECT_EQ(sent[0].cbSize, 964u);
  EXPECT_EQ(sent[0].dwSNMPEnabled, 0u);
  EXPECT_EQ(Str(oPort.GetPortName()), u"X_10_0_0_5");
}

TEST_F(PortCreationTest, ExistingPortServesItsAddressAndOthersGetASuffix) {
  AddTcpPortDirectly(u"X_10_0_0_5", u"10.0.0.5");
  TCPMonPort oSame;
  ASSERT_TRUE(oSame.AddTCPPort(CXString(u"10.0.0.5"), TCPMonPort::PORT_RAW));
  EXPECT_EQ(Str(oSame.GetPortName()), u"X_10_0_0_5");

  TCPMonPort oOther;
  ASSERT_TRUE(oOther.AddTCPPort(CXString(u"X_10_0_0_5"), CXString(u"10.9.9.9"), TCPMonPort::PORT_RAW));
  EXPECT_EQ(Str(oOther.GetPortName()), u"X_10_0_0_5_1");
  TCPMonPort oRead;
  ASSERT_TRUE(oRead.OpenPort(CXString(u"X_10_0_0_5_1")));
  EXPECT_EQ(Str(oRead.GetPortAddress()), u"10.9.9.9");
  EXPECT_EQ(oRead.GetPortType(), TCPMonPort::PORT_RAW);
  EXPECT_FALSE(TCPMonPort().OpenPort(CXString(u"NoSuchPort")));
}

TEST_F(PortCreationTest, LongNamesAreFittedBeforeTheirSuffixAndCandidatesAreCapped) {
  const std::u16string longName(70, u'N');
  TCPMonPort oFirst;
  ASSERT_TRUE(oFirst.AddTCPPort(CXString(longName.c_str()), CXString(u"10.0.0.1"), TCPMonPort::PORT_RAW));
  EXPECT_EQ(Str(oFirst.GetPortName()), longName.substr(0, 63));
  TCPMonPort oSecond;
  ASSERT_TRUE(oSecond.AddTCPPort(CXString(longName.c_str()), CXString(u"10.0.0.2"), TCPMonPort::PORT_RAW));
  EXPECT_EQ(Str(oSecond.GetPortName()), longName.substr(0, 61) + u"_1");

  // Every candidate taken by another address: the search ends.
  AddTcpPortDirectly(u"Busy", u"10.1.1.1");
  for (int i = 1; i < 100; ++i)
    AddTcpPortDirectly(u"Busy_" + std::u16string(Str(CXString::FormatString(u"%d", i))), u"10.1.1.1");
  SpoolerSeamReset();
  TCPMonPort oCapped;
  EXPECT_FALSE(oCapped.AddTCPPort(CXString(u"Busy"), CXString(u"10.2.2.2"), TCPMonPort::PORT_RAW));
  EXPECT_FALSE(TCPMonPort().OpenPort(CXString(u"Busy_100")));
}

TEST_F(PortCreationTest, LprAndWsdAreReportedAndStillRequested) {
  const struct {
    TCPMonPort::PortType eType;
    const char16_t* message;
  } cases[] = {
      {TCPMonPort::PORT_LPR, u"AddTCPPort does not currently support LPR, please update the code before using!"},
      {TCPMonPort::PORT_WSD, u"AddTCPPort is not appropriate for use on WSD ports!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.eType));
    TCPMonPort oPort;
    oPort.AddTCPPort(CXString::FormatString(u"10.0.0.%d", 8 + int(c.eType)), c.eType);
    EXPECT_EQ(Lines(c.message), 1u);
  }
}

TEST_F(PortCreationTest, LocalPortsAreAddedOnce) {
  LocalPort oPort;
  EXPECT_FALSE(oPort.OpenPort(CXString(u"C:\\out.prn")));
  ASSERT_TRUE(oPort.AddLocalPort(CXString(u"C:\\out.prn")));
  EXPECT_TRUE(oPort.OpenPort(CXString(u"C:\\out.prn")));
  EXPECT_TRUE(oPort.AddLocalPort(CXString(u"C:\\out.prn")));  // ERROR_ALREADY_EXISTS is never asked for
}

TEST_F(PortCreationTest, JobKeyIsTheTextAndTheSubmissionTime) {
  const HANDLE h = AddPrinter(u"P");
  std::u16string document = u"Doc";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD dwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(dwJob, 0u);
  SYSTEMTIME st{};
  st.wYear = 2026;
  st.wHour = 13;
  st.wMinute = 5;
  st.wSecond = 9;
  st.wMilliseconds = 457;
  ASSERT_TRUE(plat::SetJobSubmittedForTesting(h, dwJob, st));
  const std::u16string k45(45, u'x');
  const struct {
    std::u16string text;
    DWORD job;
    std::u16string key;
  } cases[] = {
      {u"jsmith", dwJob, u"8jsmith" + std::u16string(33, u' ') + u"13050945"},
      {k45, dwJob, u"8" + k45.substr(0, 39) + u"13050945"},
      {u"jsmith", dwJob + 100, u"8jsmith" + std::u16string(33, u' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    CXString csText(c.text.c_str());
    EXPECT_EQ(Str(PrintJob().GetGlinterPrintJobIDkey(h, c.job, csText)), c.key);
  }
}

TEST_F(PortCreationTest, FailedJobReadKeepsZeroBytesAndTheLevelItHad) {
  const HANDLE h = AddPrinter(u"P");
  std::u16string document = u"Doc";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD dwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
  PrintJob oFresh;
  plat::FailGetJobReadForTesting(ERROR_INVALID_PARAMETER, 1);
  EXPECT_EQ(oFresh.GetJobInfo(h, dwJob, 1), nullptr);
  EXPECT_EQ(oFresh.GetJobLevel(), 0u);
  ASSERT_NE(oFresh.GetJobInfoPtr(), nullptr);
  EXPECT_EQ(std::vector<BYTE>(oFresh.GetJobInfoPtr(), oFresh.GetJobInfoPtr() + oFresh.GetJobInfoSize()),
            std::vector<BYTE>(oFresh.GetJobInfoSize(), 0));
  ASSERT_NE(oFresh.GetJobInfo(h, dwJob, 1), nullptr);
  EXPECT_EQ(oFresh.GetJobLevel(), 1u);
  plat::FailGetJobReadForTesting(ERROR_INVALID_PARAMETER, 1);
  EXPECT_EQ(oFresh.GetJobInfo(h, dwJob, 1), nullptr);
  EXPECT_EQ(oFresh.GetJobLevel(), 0xFFFFFFFFu);
  plat::FailGetJobReadForTesting(0, 0);
}
