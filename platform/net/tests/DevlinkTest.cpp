// devlink against real peers on loopback: snmpd answering from a MIB file
// through the tests' helper, and the tests' HTTP server.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "CSNMPTransaction.h"
#include "DevlinkPeers.h"
#include "LoopbackHttpServer.h"
#include "LoopbackHttpsServer.h"
#include "PeerProgram.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PrintingDevice.h"
#include "SimpleOID.h"
#include "SnmpdPeer.h"
#include "XHttp.h"
#include "ScratchFolder.h"
#include "SilentDevice.h"
#include "WaitForWork.h"

namespace {

// Runs the SNMP and HTTP transports, and the identification built on them, against servers on
// loopback. A documentation address is mapped to a server's port first, so the code under test is
// handed an ordinary device address; the two fixtures do this for an agent and a web server and
// clear the mappings afterwards. SNMP tests fill a record by get, get-next, list or set and read
// back its type, value and length. HTTP tests give the server an answer for a path, download it,
// and check status, body and recorded requests. The credential tests repeat their case under
// several certificate stores.
const char16_t kszDevice[] = u"192.0.2.41";  // mapped to the peers; never reached

// One object for each kind of answer: an identifier, texts, a negative integer, and octets with a
// zero among them. The walk expects the last four in this order. 1.3.6.1.2.1.43.5.0 must stay out,
// since several tests ask it as the object that does not exist.
const char kMib[] =
    ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.62.1.20.2.1\n"
    ".1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Test 1\n"
    ".1.3.6.1.2.1.43.9.2.1.4.1.1 string Tray 1\n"
    ".1.3.6.1.2.1.43.9.2.1.4.1.3 string Finisher X\n"
    ".1.3.6.1.2.1.43.90.1 integer -7\n"
    ".1.3.6.1.2.1.43.99.1 octet 01 ff 00 20\n";

// Stops at the first zero unit, so the octets 01 ff 00 20 come back as two units. A test that
// cares for the rest must index the array itself.
std::u16string Text(const WCHAR* psz) { return psz; }
// Cuts each unit to one char, which is right for ASCII only. It serves traces and comparisons of
// plain text, not conversion to UTF-8.
std::string Narrow(const std::u16string& krstr) { return std::string(krstr.begin(), krstr.end()); }

class DevlinkSnmpTest : public ::testing::Test {
 protected:
  // The agent must run before its port can be mapped. A failed ASSERT here keeps the test's body
  // from running.
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
    ASSERT_TRUE(m_oAgent.Start(kMib));
    DevlinkPeers::MapAddressToLoopbackPort(kszDevice, m_oAgent.Port());
  }
  void TearDown() override { DevlinkPeers::ClearMappings(); }
  // Each test gets a fixture object of its own and so a fresh agent: the value one test sets is
  // not seen by the next.
  ordantest::SnmpdPeer m_oAgent;
};

TEST_F(DevlinkSnmpTest, AGetFillsTheRecordInTheLayoutOfEachType) {
  // iType is 6 for an identifier, 4 for octets and 2 for an integer. For identifier and octets
  // iLength counts characters or bytes: the identifier has 29 characters, and the octets count 4
  // although a zero ends the text after two. An integer has its value there instead. A leading dot
  // is accepted, and a malformed identifier fails like a missing object, leaving the record empty.
  const struct {
    const char16_t* pszOid;
    bool fOk;
    int iType;
    std::u16string strValue;
    int iValue;
    int iLength;
  } kaCases[] = {
      {u"1.3.6.1.2.1.1.2.0", true, 6, u"1.3.6.1.4.1.253.8.62.1.20.2.1", 0, 29},
      {u".1.3.6.1.2.1.25.3.2.1.3.1", true, 4, u"Ordan Test 1", 0, 12},
      {u"1.3.6.1.2.1.43.90.1", true, 2, u"-7", -7, -7},             // the value in both numbers
      {u"1.3.6.1.2.1.43.99.1", true, 4, std::u16string(u"\x01\xff", 2), 0, 4},  // octets one per unit
      {u"1.3.6.1.2.1.43.5.0", false, 0, u"", 0, 0},                 // no such object
      {u"1.3.6.x", false, 0, u"", 0, 0},
  };
  CSNMPTransaction oSnmp;
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const auto& c = kaCases[i];
    SCOPED_TRACE(i);
    SimpleOID oRecord;
    oRecord.SetOID(c.pszOid);
    EXPECT_EQ(c.fOk, oSnmp.ExecuteOneOID(kszDevice, &oRecord) != FALSE);
    EXPECT_EQ(c.iType, oRecord.iType);
    EXPECT_EQ(c.strValue, Text(oRecord.szValue));
    EXPECT_EQ(c.iValue, oRecord.iValue);
    EXPECT_EQ(c.iLength, oRecord.iLength);
  }
  SimpleOID oOctets;
  oOctets.SetOID(u"1.3.6.1.2.1.43.99.1");
  ASSERT_TRUE(oSnmp.ExecuteOneOID(kszDevice, &oOctets));
  // Text() cannot see past the zero octet, so the last two are read by index: 00, then 20, which
  // is a space.
  EXPECT_EQ(u'\0', oOctets.szValue[2]);
  EXPECT_EQ(u' ', oOctets.szValue[3]);
}

// The SNMP library's own lines (a value of a device it refuses, a line it
// could not format when memory ran out) never reach the program's standard
// error, where the program says what it has to say in its own lines.
TEST(DevlinkSnmpLibraryTest, TheLibrarysOwnLinesNeverReachStandardError) {
  // Started before standard error is redirected, so the file collects what the refused value
  // causes and not what the start might write.
  CSNMPTransaction::StartLibrary();
  ordantest::ScratchFolder oFolder("snmp-lines");
  ASSERT_TRUE(oFolder.Made());
  const std::string kstrFile = oFolder.Path() + "/stderr.txt";
  fflush(stderr);
  // Kept to put standard error back; dup2 below closes the descriptor's former target.
  const int kfdSaved = dup(STDERR_FILENO);
  const int kfdFile = open(kstrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(kfdFile, 0);
  // The redirection holds for the whole process, so it also catches lines the library writes past
  // the program's own streams.
  dup2(kfdFile, STDERR_FILENO);
  close(kfdFile);
  // An integer of nine bytes, which the library refuses.
  const BYTE kabValue[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  SimpleOID oRecord;
  // The record asks for a number and the value is tagged as an integer (0x02), so its length of
  // nine bytes is what gets it refused, not its kind.
  oRecord.SetOID(u"1.3.6.1.2.1.1.2.0", SimpleOID::ANSWER_NUMBER);
  std::string strReport;
  const bool kfTaken = CSNMPTransaction::TakeValueForTesting(0x02, kabValue, sizeof kabValue, oRecord, strReport);
  // Flushed while the descriptor still points at the file, so a buffered line would land there and
  // be found. The descriptor goes back before the checks, so later output is not lost in the file.
  fflush(stderr);
  dup2(kfdSaved, STDERR_FILENO);
  close(kfdSaved);
  EXPECT_FALSE(kfTaken);
  std::ifstream in(kstrFile);
  EXPECT_EQ("", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The requests are SNMPv2c: the library's start leaves the SNMPv3 engine
// (its random identifier and keys, which seed the crypto library's
// generator, half the start's cost) unstarted, and the requests still go.
TEST_F(DevlinkSnmpTest, TheLibraryStartsWithoutAnSnmpV3EngineAndStillAsks) {
  // Starting the library again is allowed: the test before this one does so in the same program.
  CSNMPTransaction::StartLibrary();
  EXPECT_FALSE(CSNMPTransaction::HasSnmpV3EngineForTesting());
  CSNMPTransaction oSnmp;
  SimpleOID oRecord;
  oRecord.SetOID(u".1.3.6.1.2.1.25.3.2.1.3.1");
  ASSERT_TRUE(oSnmp.ExecuteOneOID(kszDevice, &oRecord));
  EXPECT_EQ(Narrow(Text(oRecord.szValue)), "Ordan Test 1");
}

TEST_F(DevlinkSnmpTest, GetNextReplacesTheIdentifierAndEndsAtTheEndOfTheTree) {
  CSNMPTransaction oSnmp;
  SimpleOID oRecord;
  // No object has this identifier itself. The first get-next answers 43.9.2.1.4.1.1 and writes it
  // into szOID, which is where the next request starts, so the loop needs no position of its own.
  oRecord.SetOID(u"1.3.6.1.2.1.43.9");
  std::vector<std::u16string> vOids;
  while (vOids.size() < 10 && oSnmp.ExecuteGetNextOID(kszDevice, nullptr, &oRecord)) vOids.push_back(oRecord.szOID);
  const std::vector<std::u16string> kvExpected{u"1.3.6.1.2.1.43.9.2.1.4.1.1", u"1.3.6.1.2.1.43.9.2.1.4.1.3",
                                               u"1.3.6.1.2.1.43.90.1", u"1.3.6.1.2.1.43.99.1"};
  // At least four, not exactly four: the agent may have objects behind the test's own, and the
  // loop takes up to ten.
  ASSERT_GE(vOids.size(), kvExpected.size());
  EXPECT_EQ(kvExpected, std::vector<std::u16string>(vOids.begin(), vOids.begin() + 4));
}

TEST_F(DevlinkSnmpTest, AListIsAskedInOneGetAndUnansweredRecordsStayEmpty) {
  CSNMPTransaction oSnmp;
  CSimpleOIDList oList;
  oList.AddOID(u"1.3.6.1.2.1.25.3.2.1.3.1");
  SimpleOID* pMissing = oList.AddOID(u"1.3.6.1.2.1.43.5.0");
  oList.AddOID(u"1.3.6.1.2.1.43.90.1");
  // The call succeeds although one of the three objects does not exist. A caller must therefore
  // look at each record's iType, which stays 0 without an answer.
  ASSERT_TRUE(oSnmp.ExecuteMultOID(kszDevice, &oList));
  ASSERT_EQ(3, oList.GetSize());
  EXPECT_EQ(u"Ordan Test 1", Text(oList[0].szValue));
  // The pointer was taken before the third record was added and still names the second, so the
  // list does not move its records as it grows.
  EXPECT_EQ(pMissing, &oList[1]);
  EXPECT_EQ(u"", Text(oList[1].szValue));
  EXPECT_EQ(0, oList[1].iType);
  EXPECT_EQ(-7, oList[2].iValue);
}

// An answer is taken only for the object it names: a device that answers
// another object than the one asked leaves the record without an answer,
// and the report says so.
TEST(DevlinkSnmpAnswersTest, AnAnswerNamingAnotherObjectIsNotTaken) {
  ordantest::SnmpdPeer oAgent;
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  // The added line makes the agent answer a request for the first identifier under the name of the
  // second. Both are in the MIB, so nothing but the name is wrong.
  ASSERT_TRUE(oAgent.Start(std::string(kMib) + "@answer .1.3.6.1.2.1.1.2.0 .1.3.6.1.2.1.25.3.2.1.3.1\n"));
  DevlinkPeers::MapAddressToLoopbackPort(kszDevice, oAgent.Port());
  CSNMPTransaction oSnmp;
  CSimpleOIDList oList;
  oList.AddOID(u"1.3.6.1.2.1.1.2.0");  // answered as hrDeviceDescr
  oList.AddOID(u"1.3.6.1.2.1.43.90.1");
  // The second record was answered, and that is enough for the list to succeed.
  ASSERT_TRUE(oSnmp.ExecuteMultOID(kszDevice, &oList));
  EXPECT_EQ(0, oList[0].iType);
  EXPECT_EQ(u"", Text(oList[0].szValue));
  EXPECT_EQ(-7, oList[1].iValue);
  EXPECT_NE(std::string::npos, oSnmp.LastReport().find("1.3.6.1.2.1.25.3.2.1.3.1")) << oSnmp.LastReport();
  // Asked alone, the same answer leaves nothing filled, so here the request itself fails.
  SimpleOID oOne;
  oOne.SetOID(u"1.3.6.1.2.1.1.2.0");
  EXPECT_FALSE(oSnmp.ExecuteOneOID(kszDevice, &oOne));
  EXPECT_EQ(u"", Text(oOne.szValue));
  DevlinkPeers::ClearMappings();
}

TEST_F(DevlinkSnmpTest, SetsGoWithTheWriteCommunityAndReachTheAgent) {
  CSNMPTransaction oSnmp;
  // For a set the caller fills type, value and length; a get would have filled them from the
  // answer.
  SimpleOID oInteger;
  oInteger.SetOID(u"1.3.6.1.2.1.43.90.1");
  oInteger.iType = 2;
  oInteger.iValue = 1414;
  oInteger.iLength = 4;
  EXPECT_TRUE(oSnmp.ExecuteSetOneOID(kszDevice, &oInteger));
  CSNMPTransaction oWrongWriter;
  oWrongWriter.initialize("public", "public");  // read-only community
  EXPECT_FALSE(oWrongWriter.ExecuteSetOneOID(kszDevice, &oInteger));
  // One line for two attempts: the set made with the read-only community left nothing at the
  // agent.
  EXPECT_EQ(".1.3.6.1.2.1.43.90.1 integer 1414\n", m_oAgent.RecordedSets());
  CSNMPTransaction oUnknown;
  oUnknown.initialize("nobody", "nobody");
  SimpleOID oRead;
  oRead.SetOID(u"1.3.6.1.2.1.43.90.1");
  EXPECT_FALSE(oUnknown.ExecuteOneOID(kszDevice, &oRead));  // the agent drops unknown communities
  EXPECT_TRUE(oSnmp.ExecuteOneOID(kszDevice, &oRead));
  // The agent now answers 1414 where the MIB file had -7, so the set changed what it serves and
  // was not only recorded.
  EXPECT_EQ(1414, oRead.iValue);
}

TEST_F(DevlinkSnmpTest, TheStopEventEndsRequests) {
  // Manual reset, not signalled at first. Once set it stays set until ResetEvent, so a request
  // begun after the signal ends too and is not the only one to see it.
  const HANDLE hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CSNMPTransaction oSnmp(hStop);
  SimpleOID oRecord;
  oRecord.SetOID(u"1.3.6.1.2.1.1.2.0");
  EXPECT_TRUE(oSnmp.ExecuteOneOID(kszDevice, &oRecord));
  SetEvent(hStop);
  EXPECT_FALSE(oSnmp.ExecuteOneOID(kszDevice, &oRecord));
  // A request waiting for a silent device ends when the event is set: set
  // once the device has the request.
  ResetEvent(hStop);
  ordantest::SilentDevice oSilent;
  ASSERT_NE(oSilent.Port(), 0);
  // A second address, so the agent's mapping stays as it is beside it.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.42", oSilent.Port());
  // The poll waits for the request without reading it. Its bound makes the thread set the event
  // even if no request ever comes, so neither the request nor the join can wait for ever.
  std::thread oStopper([hStop, &oSilent] {
    pollfd oAsked{oSilent.UdpSocket(), POLLIN, 0};
    poll(&oAsked, 1, int(std::chrono::milliseconds(ordantest::kWorkBound).count()));
    SetEvent(hStop);
  });
  EXPECT_FALSE(oSnmp.ExecuteOneOID(u"192.0.2.42", &oRecord));
  // The thread uses both the event and the silent device, so it must have ended before the handle
  // is closed and the device goes out of scope.
  oStopper.join();
  CloseHandle(hStop);
}

TEST_F(DevlinkSnmpTest, TheIdentificationNamesTheModelAndTheSystemObject) {
  PrintingDevice oDevice;
  ASSERT_TRUE(oDevice.GetIdentification(kszDevice, true, false, false, u"public"));
  EXPECT_EQ(u"Ordan Test 1", oDevice.GetModelName());
  EXPECT_EQ(u"1.3.6.1.4.1.253.8.62.1.20.2.1", oDevice.GetSysObjectId());
  EXPECT_TRUE(PrintingDevice::IsOrdanDevice(oDevice.GetSysObjectId().c_str()));
  PrintingDevice oUnreachable;
  // Port 9 stands for a device that is not there: the test counts on no agent answering on it.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.43", 9);
  EXPECT_FALSE(oUnreachable.GetIdentification(u"192.0.2.43", true, false, false, nullptr));
  EXPECT_EQ(u"", oUnreachable.GetModelName());
  // An empty address fails even with the fourth argument true, which lets the data service be
  // asked.
  EXPECT_FALSE(oUnreachable.GetIdentification(u"", true, false, true, nullptr));
}

// A device that answers a text where the system object is asked, or a
// number for the model: neither is taken, and the reason is told.
TEST(DevlinkIdentificationTest, OnlyAnObjectIdentifierIsTheSystemObject) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  // The system object decides. In the first two cases the model is a proper text, yet
  // identification fails and the model stays empty. In the third the object is right and the model
  // is a number: the device is identified without a model.
  const struct {
    const char* pszMib;
    bool fAnswered;
    std::u16string strObject, strModel;
  } kaCases[] = {
      {".1.3.6.1.2.1.1.2.0 string not-an-oid\n.1.3.6.1.2.1.25.3.2.1.3.1 string Ordan X\n", false, u"", u""},
      {".1.3.6.1.2.1.1.2.0 integer 253\n.1.3.6.1.2.1.25.3.2.1.3.1 string Ordan X\n", false, u"", u""},
      {".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.1\n.1.3.6.1.2.1.25.3.2.1.3.1 integer 7\n", true,
       u"1.3.6.1.4.1.253.8.1", u""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszMib);
    ordantest::SnmpdPeer oAgent;
    ASSERT_TRUE(oAgent.Start(c.pszMib));
    DevlinkPeers::MapAddressToLoopbackPort(kszDevice, oAgent.Port());
    PrintingDevice oDevice;
    EXPECT_EQ(c.fAnswered, oDevice.GetIdentification(kszDevice, true, false, false, nullptr));
    EXPECT_EQ(c.strObject, oDevice.GetSysObjectId());
    EXPECT_EQ(c.strModel, oDevice.GetModelName());
    EXPECT_NE(std::string::npos, oDevice.GetReport().find("was expected")) << oDevice.GetReport();
  }
  DevlinkPeers::ClearMappings();
}

TEST_F(DevlinkSnmpTest, AnAnswerOfAnotherKindThanTheRecordTakesIsDropped) {
  CSNMPTransaction oSnmp;
  // The same three objects are asked under fitting and unfitting kinds. ANSWER_ANY takes whatever
  // comes, and a number is not turned into text for a record that wants text.
  const struct {
    const char16_t* pszOid;
    SimpleOID::AnswerKind eKind;
    bool fTaken;
  } kaCases[] = {
      {u"1.3.6.1.2.1.43.90.1", SimpleOID::ANSWER_NUMBER, true},
      {u"1.3.6.1.2.1.43.90.1", SimpleOID::ANSWER_TEXT, false},
      {u"1.3.6.1.2.1.43.99.1", SimpleOID::ANSWER_TEXT, true},
      {u"1.3.6.1.2.1.43.99.1", SimpleOID::ANSWER_NUMBER, false},
      {u"1.3.6.1.2.1.1.2.0", SimpleOID::ANSWER_IDENTIFIER, true},
      {u"1.3.6.1.2.1.25.3.2.1.3.1", SimpleOID::ANSWER_IDENTIFIER, false},
      {u"1.3.6.1.2.1.25.3.2.1.3.1", SimpleOID::ANSWER_ANY, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(Narrow(c.pszOid) + " kind " + std::to_string(c.eKind));
    SimpleOID oRecord;
    oRecord.SetOID(c.pszOid, c.eKind);
    EXPECT_EQ(c.fTaken, oSnmp.ExecuteOneOID(kszDevice, &oRecord) != FALSE);
    // A dropped answer leaves the record like one that was never answered, so callers need no
    // third state. Only the report, which names the object, tells the two apart.
    if (!c.fTaken) {
      EXPECT_EQ(0, oRecord.iType);
      EXPECT_EQ(0, oRecord.iValue);
      EXPECT_EQ(u"", Text(oRecord.szValue));
      EXPECT_NE(std::string::npos, oSnmp.LastReport().find(Narrow(c.pszOid))) << oSnmp.LastReport();
    }
  }
  // A walk moves past a row of the wrong kind, which comes without answer.
  SimpleOID oRow;
  // The next row holds the text "Finisher X" where a number is wanted. The call still succeeds and
  // moves szOID on; were it to fail, a walk would end at the first odd row and miss those behind
  // it.
  oRow.SetOID(u"1.3.6.1.2.1.43.9.2.1.4.1.1", SimpleOID::ANSWER_NUMBER);
  ASSERT_TRUE(oSnmp.ExecuteGetNextOID(kszDevice, nullptr, &oRow));
  EXPECT_EQ(u"1.3.6.1.2.1.43.9.2.1.4.1.3", Text(oRow.szOID));
  EXPECT_EQ(0, oRow.iType);
  EXPECT_EQ(u"", Text(oRow.szValue));
  // The expected kind survives the step, so one record can be used for a whole walk.
  EXPECT_EQ(SimpleOID::ANSWER_NUMBER, oRow.iExpected);
}

TEST(DevlinkIdentificationTest, TheDataServiceNamesTheModelWhenSnmpNamesNone) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  // The system object without a device description, so SNMP can identify the device but not name
  // its model.
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.1\n"));
  // The agent and the web server share the address; SNMP is UDP, HTTP TCP.
  ordantest::LoopbackHttpServer oWeb;
  oWeb.SetBody("/get-printer-attributes",
               "<GetPrinterElementsResponse><printer-make-and-model syntax=\"text\">Ordan Q 5</printer-make-and-model>"
               "</GetPrinterElementsResponse>");
  const struct {
    bool fMayUseQlnk;
    std::u16string strModel;
  } kaCases[] = {{false, u""}, {true, u"Ordan Q 5"}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fMayUseQlnk);
    // Two mappings cannot share one address: the HTTP request goes to the
    // web server's port, the SNMP one to the agent's, through two names.
    DevlinkPeers::MapAddressToLoopbackPort(kszDevice, oAgent.Port());
    PrintingDevice oDevice;
    EXPECT_TRUE(oDevice.GetIdentification(kszDevice, true, false, false, nullptr));
    EXPECT_EQ(u"", oDevice.GetModelName());
    // This replaces the agent's mapping for the same address, so SNMP gets no answer any more.
    // Success then depends on the data service alone, which is why the expected result is the same
    // as the permission to use it.
    DevlinkPeers::MapAddressToLoopbackPort(kszDevice, oWeb.Port());
    PrintingDevice oWebOnly;
    EXPECT_EQ(c.fMayUseQlnk, oWebOnly.GetIdentification(kszDevice, true, false, c.fMayUseQlnk, nullptr));
    EXPECT_EQ(c.strModel, oWebOnly.GetModelName());
  }
  DevlinkPeers::ClearMappings();
}

TEST(DevlinkIdentificationTest, TheMakersDevicesAreThoseBelowItsEnterpriseArc) {
  // The comparison ends at a whole arc: 253 itself and all below it match, while 2530 only begins
  // with the same digits. A leading dot is accepted, and empty and null text are simply not the
  // maker's.
  const struct {
    const char16_t* psz;
    bool f;
  } kaCases[] = {{u"1.3.6.1.4.1.253.8.62", true}, {u".1.3.6.1.4.1.253", true}, {u"1.3.6.1.4.1.2530.1", false},
                 {u"1.3.6.1.4.1.11.2", false},    {u"", false},              {nullptr, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.psz == nullptr ? "null" : Narrow(c.psz));
    EXPECT_EQ(c.f, PrintingDevice::IsOrdanDevice(c.psz));
  }
}

class DevlinkHttpTest : public ::testing::Test {
 protected:
  // The server already has its port when the fixture is built, so mapping it is all that is left
  // to do.
  void SetUp() override { DevlinkPeers::MapAddressToLoopbackPort(kszDevice, m_oWeb.Port()); }
  void TearDown() override { DevlinkPeers::ClearMappings(); }
  ordantest::LoopbackHttpServer m_oWeb;
};

TEST_F(DevlinkHttpTest, TheStatusNamesSuccessRefusalAndFailure) {
  using Answer = ordantest::LoopbackHttpServer::Answer;
  // 200 and 204 succeed, 401 and 403 count as refused, and 404 and 500 are failures. The last case
  // would be a good 200, but its 1500 ms delay is past the 500 ms given to XHttp below.
  const struct {
    int iStatus;
    int iDelayMs;
    HTTP_REQ_STATUS eExpected;
    std::string strBody;
  } kaCases[] = {
      {200, 0, HTTP_REQ_SUCCESS, "<a/>"}, {204, 0, HTTP_REQ_SUCCESS, ""},  {401, 0, HTTP_REQ_REFUSED_OR_STOPPED, ""},
      {403, 0, HTTP_REQ_REFUSED_OR_STOPPED, ""}, {404, 0, HTTP_REQ_FAILED, ""}, {500, 0, HTTP_REQ_FAILED, ""},
      {200, 1500, HTTP_REQ_FAILED, ""},  // past the time-out
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iStatus);
    Answer o;
    o.iStatus = c.iStatus;
    o.iDelayMs = c.iDelayMs;
    // The server is given a body with every status other than 200, while the table expects none:
    // an error page must not reach the caller as a document.
    o.strBody = c.iStatus == 200 ? "<a/>" : "error page";
    m_oWeb.SetAnswer("/p", o);
    XHttp oHttp(nullptr, 500, nullptr);
    // Filled beforehand, so that a download which left the caller's old bytes in place would fail
    // the comparison.
    std::vector<BYTE> vBody{1, 2};
    EXPECT_EQ(c.eExpected, oHttp.DownloadHttpContent(kszDevice, u"p?x=1", vBody, true, nullptr, nullptr));
    EXPECT_EQ(c.strBody, std::string(vBody.begin(), vBody.end()));
  }
  const auto kvRequests = m_oWeb.Requests();
  ASSERT_FALSE(kvRequests.empty());
  // The path was given as "p?x=1": the slash in front is added, and the query arrives apart from
  // the path.
  EXPECT_EQ("/p", kvRequests[0].strPath);
  EXPECT_EQ("x=1", kvRequests[0].strQuery);
  XHttp oHttp(nullptr, 500, nullptr);
  std::vector<BYTE> vBody;
  EXPECT_EQ(HTTP_REQ_FAILED, oHttp.DownloadHttpContent(u"", u"p", vBody, true, nullptr, nullptr));
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.44", 9);
  EXPECT_EQ(HTTP_REQ_FAILED, oHttp.DownloadHttpContent(u"192.0.2.44", u"p", vBody, true, nullptr, nullptr));
}

// The machine's certificate store as the transport finds it, each in turn:
// its own, none at all, and one holding only an unrelated authority. What a
// device is answered does not depend on which.
class CertificateStores {
 public:
  // The certificate is made for an address the credential tests do not use, so trusting it must
  // not help any device here. A constructor cannot end the test with ASSERT, so a failure is kept
  // in m_fReady; users must check IsReady before ForEach.
  CertificateStores() {
    std::string strDirTemplate = ordantest::TempTemplate("ordan-devlink-store-XXXXXX");
    char* achDir = strDirTemplate.data();
    if (mkdtemp(achDir) != nullptr) m_strDir = achDir;
    m_fReady = !m_strDir.empty() && ordantest::MakeTestCertificate(m_strDir, "192.0.2.250");
  }
  // The store's override is taken back before the folder holding its files is removed.
  ~CertificateStores() {
    DevlinkPeers::SetSystemCertificatesForTesting(std::string());
    if (!m_strDir.empty()) std::filesystem::remove_all(m_strDir);
  }
  bool IsReady() const { return m_fReady; }
  // Runs the case once for each store, with the store's name in the trace. none.pem is never made,
  // so that entry names a file that does not exist. A fatal ASSERT in the case returns from the
  // case only, and the loop goes on with the next store.
  template <typename F>
  void ForEach(F fnCase) {
    const struct {
      const char* pszWhat;
      std::string strFile;
    } kaStores[] = {{"the system's store", std::string()},
                    {"no certificate authorities", m_strDir + "/none.pem"},
                    {"an unrelated authority only", m_strDir + "/cert.pem"}};
    for (const auto& krStore : kaStores) {
      SCOPED_TRACE(krStore.pszWhat);
      // Set before the case runs. The cases build their XHttp inside the callback, so no transport
      // outlives the store it was made under.
      DevlinkPeers::SetSystemCertificatesForTesting(krStore.strFile);
      fnCase();
    }
    DevlinkPeers::SetSystemCertificatesForTesting(std::string());
  }

 private:
  std::string m_strDir;
  bool m_fReady = false;
};

// A device with TLS: the credentials go over https, checked for the
// device's name against the device's own certificate alone, and answer the
// server's challenge there.
TEST(DevlinkCredentialsTest, CredentialsGoOverHttpsToATrustedDevice) {
  const char16_t kszSecure[] = u"192.0.2.47";
  std::string strDirTemplate = ordantest::TempTemplate("ordan-devlink-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achDir));
  const std::string kstrDir = achDir;
  // The certificate names the same address as kszSecure. The name is checked as well as the
  // certificate, so changing one of the two alone would break the transfer.
  ASSERT_TRUE(ordantest::MakeTestCertificate(kstrDir, "192.0.2.47"));
  ordantest::LoopbackHttpsServer oWeb(kstrDir + "/cert.pem", kstrDir + "/key.pem");
  ASSERT_TRUE(oWeb.IsReady());
  ordantest::LoopbackHttpServer::Answer o;
  o.strBody = "secret page";
  o.strUser = "admin";
  // Basic joins user and password with a colon and splits at the first one. A password with a
  // colon of its own shows that the rest arrives whole.
  o.strPassword = "pa:ss";
  oWeb.SetAnswer("/s", o);
  DevlinkPeers::MapAddressToLoopbackPort(kszSecure, oWeb.Port());
  CertificateStores oStores;
  ASSERT_TRUE(oStores.IsReady());
  oStores.ForEach([&] {
    // The pass for the store before left requests behind, and the check below needs an empty list
    // to show that nothing was sent.
    oWeb.ClearRequests();
    XHttp oHttp(nullptr, 2000, nullptr);
    std::vector<BYTE> vBody;
    // Not trusted: nothing is sent, and the caller is told why.
    EXPECT_EQ(HTTP_REQ_CREDENTIALS_WITHHELD, oHttp.DownloadHttpContent(kszSecure, u"s", vBody, true, u"admin", u"pa:ss"));
    EXPECT_NE(std::string::npos, oHttp.LastError().find("certificate")) << oHttp.LastError();
    EXPECT_TRUE(oWeb.Requests().empty());
    // The same XHttp is used before and after this line, so trust must be looked up for each
    // transfer and not once when the object is made.
    DevlinkPeers::TrustCertificateFileForTesting(kstrDir + "/cert.pem");
    // With the device trusted, a wrong password is the device's refusal; withheld is kept for
    // credentials that were not sent at all.
    EXPECT_EQ(HTTP_REQ_REFUSED_OR_STOPPED, oHttp.DownloadHttpContent(kszSecure, u"s", vBody, true, u"admin", u"no"));
    EXPECT_EQ(HTTP_REQ_SUCCESS, oHttp.DownloadHttpContent(kszSecure, u"s", vBody, true, u"admin", u"pa:ss"));
    EXPECT_TRUE(oHttp.LastError().empty()) << oHttp.LastError();
    EXPECT_EQ("secret page", std::string(vBody.begin(), vBody.end()));
    const auto kvRequests = oWeb.Requests();
    ASSERT_FALSE(kvRequests.empty());
    // The last request is read because the challenge may have come first, without credentials.
    EXPECT_EQ("admin", kvRequests.back().strUser);
    EXPECT_EQ("pa:ss", kvRequests.back().strPassword);
    // Takes the trust back, since the next store's pass must begin with an untrusted device again.
    DevlinkPeers::TrustCertificateFileForTesting(std::string());
  });
  DevlinkPeers::ClearMappings();
  std::filesystem::remove_all(kstrDir);
}

// A device without TLS that asks for Basic receives no credentials: only
// Digest would be answered over plain http.
TEST_F(DevlinkHttpTest, APlainDeviceAskingForBasicReceivesNoCredentials) {
  ordantest::LoopbackHttpServer::Answer o;
  o.strBody = "secret page";
  o.strUser = "admin";
  o.strPassword = "1234";
  m_oWeb.SetAnswer("/permissions.xml", o);
  CertificateStores oStores;
  ASSERT_TRUE(oStores.IsReady());
  oStores.ForEach([&] {
    // The count of one below is for this pass only, so the requests of the earlier stores have to
    // go first.
    m_oWeb.ClearRequests();
    XHttp oHttp(nullptr, 2000, nullptr);
    std::vector<BYTE> vBody{1};
    EXPECT_EQ(HTTP_REQ_CREDENTIALS_WITHHELD,
              oHttp.DownloadHttpContent(kszDevice, u"permissions.xml", vBody, true, u"admin", u"1234"));
    EXPECT_TRUE(vBody.empty());
    EXPECT_NE(std::string::npos, oHttp.LastError().find("not sent")) << oHttp.LastError();
    const auto kvRequests = m_oWeb.Requests();
    ASSERT_EQ(1u, kvRequests.size());  // asked once in plain, without credentials
    EXPECT_EQ("", kvRequests[0].strAuthorization);
    // A full URL in plain does the same.
    const std::string kstrPort = std::to_string(m_oWeb.Port());
    const std::u16string kstrUrl =
        u"http://127.0.0.1:" + std::u16string(kstrPort.begin(), kstrPort.end()) + u"/permissions.xml";
    EXPECT_FALSE(oHttp.DownloadHttpContentToByteBufferUsingFullURL(kstrUrl.c_str(), false, u"admin", u"1234", 0, vBody));
    // Looks at all the requests of this pass, those made through the full URL included.
    for (const auto& kr : m_oWeb.Requests()) EXPECT_EQ("", kr.strAuthorization);
  });
}

TEST_F(DevlinkHttpTest, APlainDeviceAskingForDigestIsAnsweredWithDigest) {
  ordantest::LoopbackHttpServer::Answer o;
  o.strBody = "<storedJobs/>";
  o.strUser = "admin";
  // Makes the server ask for Digest instead of Basic, the one difference that lets the credentials
  // be used over plain http.
  o.fDigest = true;
  m_oWeb.SetAnswer("/storedJobs.xml", o);
  CertificateStores oStores;
  ASSERT_TRUE(oStores.IsReady());
  oStores.ForEach([&] {
    m_oWeb.ClearRequests();
    XHttp oHttp(nullptr, 2000, nullptr);
    std::vector<BYTE> vBody;
    EXPECT_EQ(HTTP_REQ_SUCCESS, oHttp.DownloadHttpContent(kszDevice, u"storedJobs.xml", vBody, true, u"admin", u"pw42"));
    EXPECT_EQ("<storedJobs/>", std::string(vBody.begin(), vBody.end()));
    const auto kvRequests = m_oWeb.Requests();
    ASSERT_EQ(2u, kvRequests.size());  // the challenge, then the digest
    // rfind from position 0 gives 0 only when the header begins with the word.
    EXPECT_EQ(0u, kvRequests[1].strAuthorization.rfind("Digest ", 0));
    // Digest sends a hash made from the password, so its plain text must not be found in the
    // header.
    EXPECT_EQ(std::string::npos, kvRequests[1].strAuthorization.find("pw42"));
  });
}

TEST_F(DevlinkHttpTest, AnAnswerPastTheMaximumIsDroppedAndItsFileRemoved) {
  // One byte over the maximum is dropped and exactly the maximum is taken. The same edge is tried
  // again further down with a document of 300 bytes against limits of 299 and 300.
  m_oWeb.SetBody("/big", std::string(XHttp::kcbDeviceDocumentMaximum + 1, 'x'));
  m_oWeb.SetBody("/fits", std::string(XHttp::kcbDeviceDocumentMaximum, 'y'));
  m_oWeb.SetBody("/small", std::string(300, 'z'));
  XHttp oHttp(nullptr, 5000, nullptr);
  std::vector<BYTE> vBody;
  EXPECT_EQ(HTTP_REQ_TOO_LARGE, oHttp.DownloadHttpContent(kszDevice, u"big", vBody, true, nullptr, nullptr));
  EXPECT_TRUE(vBody.empty());
  EXPECT_NE(std::string::npos, oHttp.LastError().find("maximum")) << oHttp.LastError();
  EXPECT_EQ(HTTP_REQ_SUCCESS, oHttp.DownloadHttpContent(kszDevice, u"fits", vBody, true, nullptr, nullptr));
  EXPECT_EQ(XHttp::kcbDeviceDocumentMaximum, vBody.size());
  // The limit belongs to the object and holds for its later downloads, to memory and to files
  // alike.
  oHttp.SetMaximumSize(299);
  EXPECT_EQ(HTTP_REQ_TOO_LARGE, oHttp.DownloadHttpContent(kszDevice, u"small", vBody, true, nullptr, nullptr));
  std::string strDirTemplate = ordantest::TempTemplate("ordan-devlink-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achDir));
  const std::string kstrFile = std::string(achDir) + "/pack.cab";
  // Z: is the host's root, so with the slashes turned /a/pack.cab becomes Z:\\a\\pack.cab.
  // Widening char by char is right for ASCII paths only.
  std::u16string strHostFile = u"Z:" + std::u16string(kstrFile.begin(), kstrFile.end());
  for (char16_t& c : strHostFile) c = c == u'/' ? u'\\' : c;
  const std::string kstrPort = std::to_string(m_oWeb.Port());
  const std::u16string kstrUrl = u"http://127.0.0.1:" + std::u16string(kstrPort.begin(), kstrPort.end()) + u"/small";
  EXPECT_FALSE(oHttp.DownloadHttpContentToFileUsingFullURL(kstrUrl.c_str(), strHostFile.c_str(), false, nullptr, nullptr, 0));
  EXPECT_FALSE(std::filesystem::exists(kstrFile));
  oHttp.SetMaximumSize(300);
  EXPECT_TRUE(oHttp.DownloadHttpContentToFileUsingFullURL(kstrUrl.c_str(), strHostFile.c_str(), false, nullptr, nullptr, 0));
  EXPECT_EQ(300u, std::filesystem::file_size(kstrFile));
  std::filesystem::remove_all(achDir);
}

// A device that refuses with a page past the maximum has refused: its
// caller (the job lists' download) stops asking, where the answer was only
// too large and the device was asked again each cycle.
TEST_F(DevlinkHttpTest, ARefusalPastTheMaximumIsARefusal) {
  for (const int kiStatus : {401, 403}) {
    SCOPED_TRACE(kiStatus);
    ordantest::LoopbackHttpServer::Answer o;
    o.iStatus = kiStatus;
    o.strBody = std::string(1000, 'r');
    m_oWeb.SetAnswer("/refused", o);
    XHttp oHttp(nullptr, 5000, nullptr);
    // The page is ten times the limit, so refusal and excess both hold at once, and the status has
    // to win.
    oHttp.SetMaximumSize(100);
    std::vector<BYTE> vBody{'x'};
    EXPECT_EQ(HTTP_REQ_REFUSED_OR_STOPPED, oHttp.DownloadHttpContent(kszDevice, u"refused", vBody, true, nullptr, nullptr));
    EXPECT_TRUE(vBody.empty());
  }
}

// A download's part beside its file is said to the program once made and
// again once gone (renamed into place or removed), so that an interrupted
// program removes it; a download that fails says it gone as well.
TEST_F(DevlinkHttpTest, ADownloadSaysItsPartMadeAndGone) {
  m_oWeb.SetBody("/pack", "new pack");
  m_oWeb.SetBody("/big", std::string(1000, 'x'));
  std::string strDirTemplate = ordantest::TempTemplate("ordan-devlink-XXXXXX");
  ASSERT_NE(nullptr, mkdtemp(strDirTemplate.data()));
  const std::string kstrFile = strDirTemplate + "/pack.cab";
  std::u16string strHostFile = u"Z:" + std::u16string(kstrFile.begin(), kstrFile.end());
  for (char16_t& c : strHostFile) c = c == u'/' ? u'\\' : c;
  const std::string kstrPort = std::to_string(m_oWeb.Port());
  // Static, so that the two notice lambdas below can name it without a capture.
  static std::vector<std::string> s_vSaid;
  s_vSaid.clear();
  plat::SetPartFileNotice([](const char* psz) { s_vSaid.push_back(std::string("made ") + psz); },
                          [](const char* psz) { s_vSaid.push_back(std::string("gone ") + psz); });
  XHttp oHttp(nullptr, 5000, nullptr);
  // Lets the 8 bytes of /pack through and stops the 1000 of /big, so the second pass has a part
  // that is made and then given up.
  oHttp.SetMaximumSize(999);
  for (const char* pszPath : {"/pack", "/big"}) {
    SCOPED_TRACE(pszPath);
    s_vSaid.clear();
    const std::u16string kstrUrl = u"http://127.0.0.1:" + std::u16string(kstrPort.begin(), kstrPort.end()) +
                                   std::u16string(pszPath, pszPath + std::strlen(pszPath));
    EXPECT_EQ(std::strcmp(pszPath, "/pack") == 0,
              oHttp.DownloadHttpContentToFileUsingFullURL(kstrUrl.c_str(), strHostFile.c_str(), false, nullptr, nullptr, 0));
    // Fatal, because the lines below index both entries. Exactly two also means that neither
    // notice came twice.
    ASSERT_EQ(2u, s_vSaid.size());
    // "made " is five characters long; the path behind it is the part's name, which the other
    // notice must repeat exactly.
    const std::string kstrPart = s_vSaid[0].substr(5);
    EXPECT_EQ("made " + kstrPart, s_vSaid[0]);
    EXPECT_EQ("gone " + kstrPart, s_vSaid[1]);
    // Only the beginning is fixed: the part lies beside its file, and more may follow ".part" in
    // its name.
    EXPECT_EQ(0u, kstrPart.rfind(kstrFile + ".part", 0)) << kstrPart;
    EXPECT_FALSE(std::filesystem::exists(kstrPart));
  }
  // The notices belong to the process and not to the fixture, so they are taken off before another
  // test downloads to a file.
  plat::SetPartFileNotice(nullptr, nullptr);
  std::filesystem::remove_all(strDirTemplate);
}

// A download goes to its file with the caller's rights, as the platform
// writes files; a download that fails (too large, refused, or not allowed)
// leaves the file as it was, an earlier download's bytes included.
TEST_F(DevlinkHttpTest, ADownloadWritesItsFileWithTheCallersRightsAndAFailureKeepsTheFile) {
  m_oWeb.SetBody("/pack", "new pack");
  m_oWeb.SetBody("/big", std::string(1000, 'x'));
  const std::string kstrPort = std::to_string(m_oWeb.Port());
  const auto url = [&](const char* psz) {
    return u"http://127.0.0.1:" + std::u16string(kstrPort.begin(), kstrPort.end()) + std::u16string(psz, psz + std::strlen(psz));
  };
  const std::string kstrOldRoot = plat::PlatformRoot::Get();
  std::string strRootTemplate = ordantest::TempTemplate("ordan-devlink-root-XXXXXX");
  char* achRoot = strRootTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achRoot));
  // From here C: is the drive_c folder below this root, so the Windows folder written to is the
  // test's own.
  plat::PlatformRoot::Set(achRoot);
  const std::filesystem::path kWindows = std::filesystem::path(achRoot) / "drive_c" / "Windows";
  const auto contents = [](const std::filesystem::path& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    plat::Identity::ThreadScope asAdministrator(plat::Identity::Account(u"http-admin", true));
    std::filesystem::create_directories(std::filesystem::path(achRoot) / "drive_c");
    // Made through the platform's call and by the administrator, unlike drive_c above it, so that
    // the folder carries rights. The refusal of the plain user further down rests on them.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows", nullptr));
    XHttp oHttp(nullptr, 5000, nullptr);
    ASSERT_TRUE(oHttp.DownloadHttpContentToFileUsingFullURL(url("/pack").c_str(), u"C:\\Windows\\pack.cab", false,
                                                            nullptr, nullptr, 0));
    // Written directly over the download, so the file now differs from everything the server sends
    // and a later change would show.
    std::ofstream(kWindows / "pack.cab", std::ios::binary) << "old pack";
    oHttp.SetMaximumSize(999);
    // One download too large and one the server has no answer for: failing after bytes have come
    // and failing without a document must both keep the file.
    for (const char* pszPath : {"/big", "/missing"}) {
      SCOPED_TRACE(pszPath);
      EXPECT_FALSE(oHttp.DownloadHttpContentToFileUsingFullURL(url(pszPath).c_str(), u"C:\\Windows\\pack.cab", false,
                                                               nullptr, nullptr, 0));
      EXPECT_EQ("old pack", contents(kWindows / "pack.cab"));
    }
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(kWindows), {}));  // nothing left beside it
  }
  {
    // The administrator's scope ended with its block, so this thread now acts as a plain user and
    // nothing more.
    plat::Identity::ThreadScope asAlice(plat::Identity::Account(u"http-alice", false));
    XHttp oHttp(nullptr, 5000, nullptr);
    // An existing file and a new one: the user may neither replace the first nor create the
    // second.
    for (const char16_t* pszFile : {u"C:\\Windows\\pack.cab", u"C:\\Windows\\other.cab"}) {
      SCOPED_TRACE(Narrow(pszFile));
      EXPECT_FALSE(oHttp.DownloadHttpContentToFileUsingFullURL(url("/pack").c_str(), pszFile, false, nullptr, nullptr, 0));
      EXPECT_NE(std::string::npos, oHttp.LastError().find("denied")) << oHttp.LastError();
    }
    EXPECT_EQ("old pack", contents(kWindows / "pack.cab"));
    EXPECT_FALSE(std::filesystem::exists(kWindows / "other.cab"));
    // Where no descriptor reaches, the user's download is written.
    EXPECT_TRUE(oHttp.DownloadHttpContentToFileUsingFullURL(url("/pack").c_str(), u"C:\\mine.cab", false, nullptr,
                                                            nullptr, 0));
    EXPECT_EQ("new pack", contents(std::filesystem::path(achRoot) / "drive_c" / "mine.cab"));
  }
  plat::PlatformRoot::Set(kstrOldRoot);
  std::filesystem::remove_all(achRoot);
}

TEST_F(DevlinkHttpTest, TheStopEventEndsATransfer) {
  ordantest::LoopbackHttpServer::Answer o;
  o.strBody = "late";
  // Held back until the client goes: past the transfer's own time-out.
  o.iDelayMs = 20000;
  m_oWeb.SetAnswer("/slow", o);
  const HANDLE hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The transfer's own time-out would give HTTP_REQ_FAILED after ten seconds, so the status
  // expected below tells the stop from the time-out.
  XHttp oHttp(hStop, 10000, nullptr);
  // Set once the server has the request.
  std::thread oStopper([this, hStop] {
    // Waiting for the request makes the event interrupt a transfer under way and not one that has
    // not begun.
    ordantest::WaitForWork([this] { return !m_oWeb.Requests().empty(); });
    SetEvent(hStop);
  });
  std::vector<BYTE> vBody;
  EXPECT_EQ(HTTP_REQ_REFUSED_OR_STOPPED, oHttp.DownloadHttpContent(kszDevice, u"slow", vBody, true, nullptr, nullptr));
  oStopper.join();
  EXPECT_TRUE(vBody.empty());
  // The event is still set, so a new download ends in the same way without waiting for the
  // server's delay.
  EXPECT_EQ(HTTP_REQ_REFUSED_OR_STOPPED, oHttp.DownloadHttpContent(kszDevice, u"slow", vBody, true, nullptr, nullptr));
  CloseHandle(hStop);
}

TEST_F(DevlinkHttpTest, FullUrlsReachMemoryAndFiles) {
  m_oWeb.SetBody("/f.xml", "file body");
  const std::string strPort = std::to_string(m_oWeb.Port());
  const std::u16string strUrl = u"http://127.0.0.1:" + std::u16string(strPort.begin(), strPort.end()) + u"/f.xml";
  std::vector<BYTE> vBody;
  EXPECT_TRUE(XHttp(nullptr, nullptr).DownloadHttpContentToByteBufferUsingFullURL(strUrl.c_str(), false, nullptr, nullptr, 0, vBody));
  EXPECT_EQ("file body", std::string(vBody.begin(), vBody.end()));
  // With the added letter the path is one the server has no answer for. The body of the download
  // before must be gone after the failure.
  EXPECT_FALSE(XHttp(nullptr, nullptr).DownloadHttpContentToByteBufferUsingFullURL((strUrl + u"x").c_str(), false, nullptr, nullptr, 0,
                                                                  vBody));
  EXPECT_TRUE(vBody.empty());
  // A URL of another scheme fails, so a full URL cannot be used to read a file of the machine.
  EXPECT_FALSE(XHttp(nullptr, nullptr).DownloadHttpContentToByteBufferUsingFullURL(u"file:///etc/hostname", false, nullptr, nullptr,
                                                                  0, vBody));
  std::string strDirTemplate = ordantest::TempTemplate("ordan-devlink-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achDir));
  const std::string strFile = std::string(achDir) + "/got.xml";
  std::u16string strHostFile = u"Z:" + std::u16string(strFile.begin(), strFile.end());
  for (char16_t& c : strHostFile) c = c == u'/' ? u'\\' : c;
  EXPECT_TRUE(XHttp(nullptr, nullptr).DownloadHttpContentToFileUsingFullURL(strUrl.c_str(), strHostFile.c_str(), false, nullptr,
                                                           nullptr, 0));
  std::ifstream in(strFile, std::ios::binary);
  EXPECT_EQ("file body", std::string(std::istreambuf_iterator<char>(in), {}));
  // The same target as the good download above, so a failure that touched the file would show in
  // the contents read next.
  EXPECT_FALSE(XHttp(nullptr, nullptr).DownloadHttpContentToFileUsingFullURL((strUrl + u"x").c_str(), strHostFile.c_str(), false,
                                                            nullptr, nullptr, 0));
  // A failed download leaves the file as the last one wrote it, and nothing beside it.
  std::ifstream kept(strFile, std::ios::binary);
  EXPECT_EQ("file body", std::string(std::istreambuf_iterator<char>(kept), {}));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(achDir), {}));
  std::filesystem::remove_all(achDir);
}

TEST(DevlinkTextTest, QueryValuesArePercentEncodedUtf8OutsideTheUnreservedSet) {
  // Characters outside ASCII are encoded by their UTF-8 bytes: U+00FC gives C3 BC, and U+1F600,
  // two units in UTF-16, gives one sequence of four bytes and not two of three. A space becomes
  // %20 and not a plus. The percent sign is encoded too, so encoding a value twice changes it
  // again.
  const struct {
    std::u16string strIn, strOut;
  } kaCases[] = {
      {u"en-us", u"en-us"},
      {u"application/octet-stream", u"application%2Foctet-stream"},
      {u"J. Doe_~", u"J.%20Doe_~"},
      {u"a&b=c?d#e%", u"a%26b%3Dc%3Fd%23e%25"},
      {u"M\u00fcller", u"M%C3%BCller"},
      {u"\U0001F600", u"%F0%9F%98%80"},
      {u"", u""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(Narrow(c.strOut));
    std::u16string str = c.strIn;
    // Works in place, hence the copy of the case's input.
    XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
    EXPECT_EQ(c.strOut, str);
  }
}

TEST(DevlinkTextTest, AddressesAreCheckedAndBracketedForUrls) {
  const struct {
    const char16_t* psz;
    bool fValid;
    std::u16string strWrapped;
    std::string strUrl;
  } kaCases[] = {
      {u"192.0.2.7", true, u"192.0.2.7", "http://192.0.2.7/p"},
      {u"fe80::1", true, u"[fe80::1]", "http://[fe80::1]/p"},
      {u"[fe80:0:0:0:0:0:0:1]", true, u"[fe80:0:0:0:0:0:0:1]", "http://[fe80:0:0:0:0:0:0:1]/p"},
      {u"printer.example", false, u"printer.example", "http://printer.example/p"},
      {u"300.1.1.1", false, u"300.1.1.1", "http://300.1.1.1/p"},
      {u"a b", false, u"a b", "http://a_b/p"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(Narrow(c.psz));
    EXPECT_EQ(c.fValid, CIPAddressFormat::ValidateIPFormat(c.psz, 2, false));
    std::u16string str = c.psz;
    CIPAddressFormat::WrapIPv6URLIfNeeded(str);
    EXPECT_EQ(c.strWrapped, str);
    EXPECT_EQ(c.strUrl, DevlinkPeers::HttpUrl(c.psz, "p"));
  }
  // The same address passes with 2 in the table above, so 1 leaves out IPv6.
  EXPECT_FALSE(CIPAddressFormat::ValidateIPFormat(u"fe80::1", 1, false));
  // The name refused in the table is accepted once the last argument is true.
  EXPECT_TRUE(CIPAddressFormat::ValidateIPFormat(u"printer.example", 2, true));
  // Without a mapping the peer is the address itself on port 161, SNMP's usual port; IPv6 takes
  // the udp6 transport and needs brackets to keep its colons apart from the port.
  EXPECT_EQ("udp6:[fe80::1]:161", DevlinkPeers::SnmpPeerName(u"fe80::1"));
  EXPECT_EQ("udp:192.0.2.7:161", DevlinkPeers::SnmpPeerName(u"192.0.2.7"));
}

}  // namespace
