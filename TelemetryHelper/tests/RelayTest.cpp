/*
 * Tests the telemetry relay at three levels. The dispatch tests feed single command lines to
 * Master::SendTelemetryImpl and look at what a recording sink collected. The shared-memory tests
 * run a master or slave inside this process, with threads or hand-made named objects playing the
 * other side. The program tests spawn the real executable, steer it through environment variables
 * and judge it by exit code, posted requests and the data file it leaves. Sink, look-ups and waits
 * are process-wide settings, so the fixtures and tests put them back before the next test runs.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "LastError.h"
#include "LoopbackHttpServer.h"
#include "PeerProgram.h"
#include "PlatformFileMapping.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "Registry.h"
#include "TelemetryMaster.h"
#include "TestProcess.h"
#include "WaitForWork.h"
#include "XSharedMemory.h"

// Handed to posix_spawn, so whatever a test puts in with setenv reaches the started program.
extern char** environ;

namespace relaytest {

// One tracking call as the sink received it. The maps are copies, so they outlive the dispatch
// that filled them.
struct RecordedEvent {
  std::string strCall;  // "Print", "PageView", "Run"
  // Stays -1 for print events, whose tracking call carries no run type.
  int iRunType = -1;
  TelemetryUtil::Properties mapProperties;
  TelemetryUtil::Measurements mapMeasurements;
};

// Lives outside the sink because each dispatch gets a new sink from the factory. Tests with a
// master read it only after the master has returned.
std::vector<RecordedEvent> g_vRecorded;
int g_cDeviceLookups = 0;

// Answers true to each tracking call and appends it to g_vRecorded, so the vector's order is the
// order of sending.
class RecordingSink : public RelayTelemetrySink {
 public:
  bool TrackPrintEvent(TelemetryUtil::Properties& rmap, TelemetryUtil::Measurements& rmapM) override {
    g_vRecorded.push_back({"Print", -1, rmap, rmapM});
    return true;
  }
  bool TrackPageviewEvent(TelemetryUtil::Properties& rmap, RunEventType e) override {
    g_vRecorded.push_back({"PageView", e, rmap, {}});
    return true;
  }
  bool TrackRunEvent(TelemetryUtil::Properties& rmap, RunEventType e) override {
    g_vRecorded.push_back({"Run", e, rmap, {}});
    return true;
  }
  void GetPrinterId(const CXString& a, const CXString& s, const CXString& d, CXString& rId, CXString& rName) override {
    // Goes to the real TelemetryUtil, so the address test sees the identifiers the relay would
    // really send.
    m_oUtil.GetPrinterId(a, s, d, rId, rName);
  }

 private:
  TelemetryUtil m_oUtil;
};

class RelayDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("relay", u"relayuser", false));
    g_vRecorded.clear();
    g_cDeviceLookups = 0;
    // The caches outlast a test; an address left over from an earlier one would make the look-up
    // count too low.
    Master::ClearDeviceCachesForTesting();
    Master::SetSinkFactoryForTesting([] { return std::make_unique<RecordingSink>(); });
    Master::SetDeviceLookupForTesting([](const CXString& krcsAddress, CXString& rcsSerial, CXString& rcsDns) {
      ++g_cDeviceLookups;
      if (krcsAddress.Compare(u"10.0.0.5") == 0) rcsSerial = u"SN123";
      if (krcsAddress.Compare(u"10.0.0.6") == 0) rcsDns = u"printer.example.com";
    });
  }
  void TearDown() override {
    // Null brings back the defaults; the seams are static and would otherwise stay in force for
    // later tests.
    Master::SetSinkFactoryForTesting(nullptr);
    Master::SetDeviceLookupForTesting(nullptr);
    Master::ClearDeviceCachesForTesting();
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(RelayDispatchTest, KindsAndSubKindsPickTheTrackingCall) {
  // Answer and tracking are separate columns: an unknown sub-kind such as "RunEventType:Unknown"
  // is still answered with true though nothing is tracked, while "Pageview" with a small v is no
  // known kind and gives false. In "Run||::RunEventType;;V3;" the repeated separators leave no
  // empty words, so it reads as Run, RunEventType, V3 and gives run type 0.
  struct Case {
    const char16_t* pszLine;
    bool fAnswer;
    const char* pszCall;  // null: nothing tracked
    int iRunType;
  } kaCases[] = {
      {u"\"Run|RunEventType:AutoRun\" \"\" \"a|b;\" \"\"", true, "Run", 1},
      {u"\"Run|RunEventType:Trackwell\" \"\" \"\" \"\"", true, "Run", 2},
      {u"\"Run|RunEventType:DefaultEvent\" \"\" \"\" \"\"", true, "Run", 3},
      {u"\"Run||::RunEventType;;V3;\" \"\" \"\" \"\"", true, "Run", 0},
      {u"\"Run|RunEventType:Unknown\" \"\" \"\" \"\"", true, nullptr, 0},
      {u"\"PageView|RunEventType:V3\" \"\" \"\" \"\"", true, "PageView", 0},
      {u"\"Pageview|RunEventType:V3\" \"\" \"\" \"\"", false, nullptr, 0},
      {u"\"Print|PrintEventType:Default\" \"\" \"\" \"n|2.5;\"", true, "Print", -1},
      {u"\"Run|RunEventType\" \"\" \"\" \"\"", false, nullptr, 0},
      {u"", false, nullptr, 0},
  };
  for (const Case& kro : kaCases) {
    // Emptied for each row, so a size of 1 below means that this very line was tracked once.
    g_vRecorded.clear();
    // The pointer difference prints the row's index when the check fails.
    EXPECT_EQ(kro.fAnswer, Master::SendTelemetryImpl(kro.pszLine)) << &kro - kaCases;
    if (kro.pszCall == nullptr) {
      EXPECT_TRUE(g_vRecorded.empty());
    } else {
      ASSERT_EQ(1u, g_vRecorded.size());
      EXPECT_EQ(kro.pszCall, g_vRecorded[0].strCall);
      // The Print row has -1 here and skips the comparison.
      if (kro.iRunType >= 0) {
        EXPECT_EQ(kro.iRunType, g_vRecorded[0].iRunType);
      }
    }
  }
  g_vRecorded.clear();
  Master::SendTelemetryImpl(u"\"Print|PrintEventType:Default\" \"\" \"\" \"n|2.5;\"");
  ASSERT_EQ(1u, g_vRecorded.size());
  // A missing name would be inserted by operator[] with the value 0, so the check fails in that
  // case too.
  EXPECT_DOUBLE_EQ(2.5, g_vRecorded[0].mapMeasurements[CXString(u"n")]);
}

TEST_F(RelayDispatchTest, PropertiesAreItemsEndedBySemicolonsInPairsFirstValueWins) {
  // "a|1;a|2;" keeps 1. "b|x|c|y;" is one item with two pairs, b=x and c=y. "d|e|f;" gives d=e,
  // and f has no partner. "lost|z" is dropped because no semicolon ends it.
  Master::SendTelemetryImpl(
      u"\"Run|RunEventType:V3\" \"p\" \"a|1;a|2;b|x|c|y;d|e|f;q|say \\\"hi\\\";lost|z\" \"\"");
  ASSERT_EQ(1u, g_vRecorded.size());
  const auto& krmap = g_vRecorded[0].mapProperties;
  struct {
    const char16_t* pszKey;
    const char16_t* pszValue;
  } kaExpected[] = {{u"a", u"1"}, {u"b", u"x"}, {u"c", u"y"}, {u"d", u"e"}, {u"q", u"say \\\"hi\\\""}};
  // The escaped quotes are expected with their backslashes: the dispatch passes them on as they
  // came.
  for (const auto& kro : kaExpected) {
    auto it = krmap.find(CXString(kro.pszKey));
    // The key's first character is printed as a number, for example 97 for a.
    ASSERT_NE(krmap.end(), it) << static_cast<int>(kro.pszKey[0]);
    EXPECT_EQ(std::u16string(kro.pszValue), std::u16string(it->second.GetLpcwstr()));
  }
  EXPECT_EQ(krmap.end(), krmap.find(CXString(u"f")));
  EXPECT_EQ(krmap.end(), krmap.find(CXString(u"lost")));
  // The exact count, a, b, c, d and q, also shows that the dispatch added no property of its own.
  EXPECT_EQ(5u, krmap.size());
}

// "abc" does not start a number and gives invalid_argument; 1e999 is a number but beyond the
// largest double, about 1.8e308, and gives out_of_range.
TEST_F(RelayDispatchTest, AMeasurementThatIsNoNumberDropsTheEvent) {
  EXPECT_THROW(Master::SendTelemetryImpl(u"\"Print|PrintEventType:Default\" \"\" \"a|b;\" \"n|abc;\""),
               std::invalid_argument);
  EXPECT_THROW(Master::SendTelemetryImpl(u"\"Print|PrintEventType:Default\" \"\" \"\" \"n|1e999;\""),
               std::out_of_range);
  // Both lines threw before the sink was called, so not even the valid property a=b of the first
  // went out.
  EXPECT_TRUE(g_vRecorded.empty());
}

TEST_F(RelayDispatchTest, ThePrinterAddressIsReplacedAndEachAddressIsAskedOnce) {
  struct Case {
    const char16_t* pszProperty;
    const char16_t* pszPrefix;  // null: the key is removed
  } kaCases[] = {
      {u"printer_Id|   ;", nullptr},
      {u"printer_Id|10.0.0.5;", u"NUM:"},
      {u"printer_Id|10.0.0.6;", u"NAME:"},
      {u"printer_Id|10.0.0.7;", u"ADDR:"},
      {u"printer_Id|10.0.0.5;", u"NUM:"},
  };
  for (const Case& kro : kaCases) {
    g_vRecorded.clear();
    const CXString kcsLine = CXString(u"\"Run|RunEventType:V3\" \"\" \"") + CXString(kro.pszProperty) + CXString(u"\" \"\"");
    ASSERT_TRUE(Master::SendTelemetryImpl(kcsLine.GetLpcwstr()));
    ASSERT_EQ(1u, g_vRecorded.size());
    const auto& krmap = g_vRecorded[0].mapProperties;
    auto it = krmap.find(CXString(u"printer_Id"));
    if (kro.pszPrefix == nullptr) {
      EXPECT_EQ(krmap.end(), it);
      // A blank address leaves no key at all, so there is no value to examine.
      continue;
    }
    ASSERT_NE(krmap.end(), it);
    // Find gives the position of the match: 0 means that the value begins with the prefix, a
    // negative number that the text does not occur.
    EXPECT_EQ(0, it->second.Find(kro.pszPrefix));
    EXPECT_LT(it->second.Find(u"10.0.0."), 0) << "the raw address is never sent";
    EXPECT_EQ(krmap.end(), krmap.find(CXString(u"printer_Id_Name"))) << "production: no readable name";
  }
  EXPECT_EQ(3, g_cDeviceLookups);
}

// The hand-over between two objects of one process stands for two
// processes: the named objects are the same.
class SharedMemoryTest : public RelayDispatchTest {
 protected:
  void SetUp() override {
    RelayDispatchTest::SetUp();
    // Waits that are meant to run out then cost 300 ms instead of 30 s.
    XSharedMemory::SetWaitForTesting(300);
  }
  void TearDown() override {
    // Runs before the base class's part, and puts the 30 s wait back for tests outside this
    // fixture.
    Master::SetReadTimedOutForTesting(nullptr);
    XSharedMemory::SetWaitForTesting(30000);
    RelayDispatchTest::TearDown();
  }
};

TEST_F(SharedMemoryTest, ASlaveWithoutMasterGetsNoObject) {
  // The slave's own CreateEventW makes a new write event, which tells it that no master exists; it
  // gives up before touching the read event or the mapping.
  EXPECT_EQ(nullptr, XSharedMemory::Initialize(true));
  EXPECT_EQ(nullptr, XSharedMemory::g_hWriteEvent);
  // Opening by name fails only if the handle the slave had just made was closed again, for an
  // event vanishes with its last handle.
  EXPECT_EQ(nullptr, OpenEventW(SYNCHRONIZE, FALSE, u"Odq.Org.Telem.XSMem.WriteEvent")) << "released again";
}

TEST_F(SharedMemoryTest, ReadCopiesAtMostTheSlotWhateverTheBufferHolds) {
  auto upo = XSharedMemory::Initialize(false);
  ASSERT_NE(nullptr, upo);
  auto* p = static_cast<char16_t*>(XSharedMemory::g_pBuffer);
  // 0x10000 bytes are 32,768 units, one more than Read may copy, so the scan has to stop by its
  // limit.
  std::fill(p, p + XSharedMemory::kcbMapping / 2, u'A');  // no terminator anywhere
  // Signalled by hand, since Write would have put a terminator into the buffer.
  SetEvent(XSharedMemory::g_hWriteEvent);
  std::u16string str;
  ASSERT_TRUE(upo->Read(str));
  EXPECT_EQ(XSharedMemory::kcchMaxText, str.size());
  str = u"unchanged";
  // The first Read used up the write event, so this one runs into the 300 ms time-out and must
  // leave str alone.
  EXPECT_FALSE(upo->Read(str)) << "no writer";
  EXPECT_EQ(u"unchanged", str);
}

TEST_F(SharedMemoryTest, WriteRefusesTextsThatDoNotFitAndDeliversTheRest) {
  auto upo = XSharedMemory::Initialize(false);
  ASSERT_NE(nullptr, upo);
  // A new slot is not free yet; without this both roles of the one object would wait in vain.
  XSharedMemory::SetReadEvent();
  // Refused by length before any wait, so the slot is still free for the next call.
  EXPECT_FALSE(upo->Write(std::u16string(XSharedMemory::kcchMaxText, u'x')));
  // 32,766 units and the terminator are the longest text that Write accepts.
  EXPECT_TRUE(upo->Write(std::u16string(XSharedMemory::kcchMaxText - 1, u'y')));
  std::u16string str;
  ASSERT_TRUE(upo->Read(str));
  EXPECT_EQ(XSharedMemory::kcchMaxText - 1, str.size());
  // No SetReadEvent is needed here, because the Read before it freed the slot. An empty text is
  // delivered as a lone terminator.
  EXPECT_TRUE(upo->Write(u""));
  ASSERT_TRUE(upo->Read(str));
  EXPECT_TRUE(str.empty());
}

// A slave through the named objects themselves (the class's state is the
// process's, which the master holds here): takes the slot, runs fnHolding
// (when given) while it holds it, and writes event n.
static void WriteAsSlave(int n, const std::function<void()>& fnHolding = nullptr) {
  // The master makes the events before the mapping: wait for all three.
  HANDLE hRead = nullptr, hMapping = nullptr;
  // Up to 400 tries 5 ms apart, about 2 s, since the slave's thread may start before the master
  // has made its objects.
  for (int k = 0; k < 400 && hMapping == nullptr; ++k) {
    if (hRead == nullptr) hRead = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, u"Odq.Org.Telem.XSMem.ReadEvent");
    // Asked for only once the read event is there. The mapping is made last, so when it opens the
    // write event exists too and needs no retry.
    if (hRead != nullptr) hMapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Odq.Org.Telem.XSMem.Impl");
    if (hMapping == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(nullptr, hRead);
  ASSERT_NE(nullptr, hMapping);
  const HANDLE hWrite = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, u"Odq.Org.Telem.XSMem.WriteEvent");
  ASSERT_NE(nullptr, hWrite);
  auto* p = static_cast<char16_t*>(MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // Takes the slot just as XSharedMemory::Write does, but with a wait of its own, 5 s, that the
  // fixture's short clock does not affect.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hRead, 5000));
  // At this point the slot is taken and nothing is written, the state in which a master must not
  // simply end.
  if (fnHolding) fnHolding();
  // The number becomes one character, u'0' + n, so n must lie between 0 and 9.
  const std::u16string kstr = u"\"Run|RunEventType:V3\" \"\" \"n|" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u";\" \"\"";
  std::copy(kstr.begin(), kstr.end(), p);
  p[kstr.size()] = 0;
  // Set after the text and its terminator, as the master may read at once.
  SetEvent(hWrite);
  UnmapViewOfFile(p);
  CloseHandle(hMapping);
  CloseHandle(hWrite);
  CloseHandle(hRead);
}

// A master in this process with a fast clock: its own event first, then
// the slaves' in the order of their writes, and the end after the wait.
TEST_F(SharedMemoryTest, TheMasterSendsInArrivalOrderAndEndsAfterTheLastEvent) {
  // Long enough for a loaded machine to start the next slave in time.
  Master::SetWorkerWaitForTesting(2500);
  Master oMaster;
  // False makes this object the master; the call also creates the instance mutex.
  ASSERT_FALSE(oMaster.IsProcessStateRunning());
  // The slaves need a thread of their own because the master's call below returns only when it has
  // finished serving. One thread writes all three in turn, which fixes their order as 1, 2, 3.
  std::thread oSlaves([] {
    for (int i = 1; i <= 3; ++i) WriteAsSlave(i);
  });
  EXPECT_TRUE(oMaster.ProcessMessageFromNewInstance(u"\"Run|RunEventType:V3\" \"\" \"n|0;\" \"\""));
  // Joined before the checks, so no slave is still at work when the results are examined.
  oSlaves.join();
  Master::SetWorkerWaitForTesting(6000);
  ASSERT_EQ(4u, g_vRecorded.size());
  // Position and number must agree: the master's own event carries n=0, the slaves' events 1 to 3.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::u16string(1, static_cast<char16_t>(u'0' + i)),
              std::u16string(g_vRecorded[i].mapProperties[CXString(u"n")].GetLpcwstr()));
  EXPECT_EQ(nullptr, g_hInstanceMutex) << "closed before the master stopped reading";
  // The shared memory is released as well, so a later relay starts from new objects.
  EXPECT_EQ(nullptr, XSharedMemory::g_hSharedMemory);
}

// A slave that took the slot just before the master's read timed out writes
// after it: the master reads it before it ends instead of leaving the slave
// believing it delivered.
TEST_F(SharedMemoryTest, ASlaveHoldingTheSlotWhenTheReadTimesOutIsStillRead) {
  Master::SetWorkerWaitForTesting(2500);
  // The master's time-out waits until the slave holds the slot, and the
  // slave writes only once the master's read timed out.
  const HANDLE khTaken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Like its two neighbours a manual-reset event: once set it stays set, so it does not matter
  // which side arrives first, and a repeated call of the hook passes straight through.
  const HANDLE khTimedOut = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE khWritten = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(khTaken != nullptr && khTimedOut != nullptr && khWritten != nullptr);
  // Forces the order: the slave holds the slot, the master's read has timed out, the slave writes,
  // and only then does the master decide whether to end. The 10 s limits keep a failed step from
  // hanging the test.
  Master::SetReadTimedOutForTesting([&] {
    WaitForSingleObject(khTaken, 10000);
    SetEvent(khTimedOut);
    WaitForSingleObject(khWritten, 10000);
  });
  Master oMaster;
  ASSERT_FALSE(oMaster.IsProcessStateRunning());
  std::thread oSlave([&] {
    // The callback runs inside WriteAsSlave between taking the slot and writing, so the slot stays
    // occupied during the whole wait.
    WriteAsSlave(1, [&] {
      SetEvent(khTaken);
      EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(khTimedOut, 10000)) << "no read timed out";
    });
    // WriteAsSlave has returned, so the text is in the buffer and the write event is set before
    // the master goes on.
    SetEvent(khWritten);
  });
  EXPECT_TRUE(oMaster.ProcessMessageFromNewInstance(u"\"Run|RunEventType:V3\" \"\" \"n|0;\" \"\""));
  oSlave.join();
  // The hook refers to this test's local handles and has to go before they are closed.
  Master::SetReadTimedOutForTesting(nullptr);
  for (const HANDLE kh : {khTaken, khTimedOut, khWritten}) CloseHandle(kh);
  Master::SetWorkerWaitForTesting(6000);
  // Only one event here would mean that the master ended without reading what the slave had
  // delivered.
  ASSERT_EQ(2u, g_vRecorded.size());
  EXPECT_EQ(u"1", std::u16string(g_vRecorded[1].mapProperties[CXString(u"n")].GetLpcwstr()));
}

// The program itself, started as the launcher starts it.
class RelayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("relayprog", u"relayadmin", true));
    m_strProgram = ordantest::TestProgramFolder() + "/pulsesvc.exe";
    ASSERT_TRUE(ordantest::ProgramExists(m_strProgram));
    // Set in the test's own environment, which Start passes on; the program then serves with a
    // wait of 1.5 s.
    setenv("ORDAN_TEST_PULSESVC_WAIT_MS", "1500", 1);
    setenv("xTelemetryMode", "DevDump", 1);
  }
  void TearDown() override {
    unsetenv("ORDAN_TEST_PULSESVC_WAIT_MS");
    unsetenv("ORDAN_TEST_WINHTTP_ROUTE");
    unsetenv("xTelemetryMode");
    m_oRoot.Leave();
  }
  // Builds the argument vector posix_spawn wants: the program's path first, then the arguments,
  // then a null pointer. The child runs on alone, and the caller has to collect it with Wait.
  pid_t Start(const std::vector<std::string>& krvArguments) {
    std::vector<char*> vArgv{const_cast<char*>(m_strProgram.c_str())};
    for (const auto& krstr : krvArguments) vArgv.push_back(const_cast<char*>(krstr.c_str()));
    vArgv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, m_strProgram.c_str(), nullptr, nullptr, vArgv.data(), environ);
    return pid;
  }
  static int Wait(pid_t pid) {
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    // A program ended by a signal has no exit code and yields -1, so a check for 0 fails on a
    // crash too.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  }
  void SetIngestionHost(const char16_t* pszHost) {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\PrinterDriver\\V5.0\\Telemetry", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    const std::u16string kstr(pszHost);
    // The size is in bytes and includes the terminator: the 21 characters of
    // "ingest.telemetry.test" give (21 + 1) * 2 = 44.
    RegSetValueExW(hKey, u"IngestionHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(kstr.c_str()),
                   static_cast<DWORD>((kstr.size() + 1) * sizeof(char16_t)));
    RegCloseKey(hKey);
  }
  // Searches the whole test root and answers with the first match, or with an empty path when no
  // data file was written.
  std::string DataFile() const {
    for (const auto& kro : std::filesystem::recursive_directory_iterator(m_oRoot.Root()))
      if (kro.path().filename() == "Telemetrydatafile.txt") return kro.path().string();
    return {};
  }
  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strProgram;
};

TEST_F(RelayProgramTest, AnEmptyCommandLineEndsAtOnceAndMakesNoNamedObject) {
  // With no arguments the program gets only its own path, which is no event; it must still end
  // with code 0.
  EXPECT_EQ(0, Wait(Start({})));
  EXPECT_EQ(nullptr, OpenMutexW(SYNCHRONIZE, FALSE, u"OdqOrgV3DrvTelemHlprLock"));
  EXPECT_EQ(nullptr, OpenFileMappingW(FILE_MAP_READ, FALSE, u"Odq.Org.Telem.XSMem.Impl"));
  EXPECT_TRUE(DataFile().empty());
}

// Started by a user at a terminal, the master says what it waits for
// rather than sitting silent through its wait; started by the driver (no
// terminal), it says nothing.
TEST_F(RelayProgramTest, AtATerminalTheMasterSaysWhatItWaitsFor) {
  // The test keeps the controlling side of a pseudo-terminal. O_NOCTTY stops it from becoming this
  // process's own terminal, and grantpt and unlockpt must run before the other side can be opened.
  const int kfdTerminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(kfdTerminal, 0);
  ASSERT_EQ(0, grantpt(kfdTerminal));
  ASSERT_EQ(0, unlockpt(kfdTerminal));
  const std::string kstrPipeFile = m_oRoot.Root() + "/relay.err";
  // The terminal turns the line feed into "\r\n", hence the ending expected in the first row. The
  // fixture's 1500 ms appear in the message as 2 s.
  struct Case {
    const char* pszName;
    bool fTerminal;
    std::string strSaid;
  } const kaCases[] = {
      {"terminal", true,
       "pulsesvc.exe: relaying the event, then waiting up to 2 s for the driver's further events before it ends "
       "(Ctrl-C ends it)\r\n"},
      {"file", false, ""},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    const int kfdError = k.fTerminal ? open(ptsname(kfdTerminal), O_RDWR | O_NOCTTY)
                                     : open(kstrPipeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(kfdError, 0);
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    // Only descriptor 2, the error output, is redirected, so that is where the message is looked
    // for.
    posix_spawn_file_actions_adddup2(&oActions, kfdError, 2);
    std::vector<char*> vArgv{const_cast<char*>(m_strProgram.c_str()), const_cast<char*>("Run|RunEventType:V3"),
                             nullptr};
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, m_strProgram.c_str(), &oActions, nullptr, vArgv.data(), environ));
    posix_spawn_file_actions_destroy(&oActions);
    // The child has its own copy; closing this one leaves the test with no open handle on the
    // program's side.
    close(kfdError);
    // Waiting first means that all the program had to say is there when the reading starts.
    EXPECT_EQ(0, Wait(pid));
    std::string strSaid;
    if (k.fTerminal) {
      // Without this the read would block if the program had said nothing or once its output is
      // used up; now the loop ends at the first result that is not positive.
      fcntl(kfdTerminal, F_SETFL, O_NONBLOCK);
      char ach[512];
      for (ssize_t kcb; (kcb = read(kfdTerminal, ach, sizeof ach)) > 0;) strSaid.append(ach, size_t(kcb));
    } else {
      std::ifstream in(kstrPipeFile);
      strSaid.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(k.strSaid, strSaid);
  }
  close(kfdTerminal);
}

TEST_F(RelayProgramTest, TenRelaysAtOnceMakeOneMasterAndTenPosts) {
  // Ten relays hand over through one shared slot in turn: on a loaded machine
  // the last may wait longer than the short wait the other tests use.
  setenv("ORDAN_TEST_PULSESVC_WAIT_MS", "6000", 1);
  ordantest::LoopbackHttpServer oServer;
  oServer.SetBody("/v2/track", "{\"itemsAccepted\":1}");
  SetIngestionHost(u"ingest.telemetry.test");
  // The test's peer speaks plain HTTP: the route skips TLS for this host.
  setenv("ORDAN_TEST_WINHTTP_ROUTE", ("ingest.telemetry.test=" + std::to_string(oServer.Port()) + ",plain").c_str(), 1);
  std::vector<pid_t> vPids;
  // Seq numbers the ten events so that each can be found again; APP_PID goes along to see whether
  // it reaches the output.
  for (int i = 0; i < 10; ++i)
    vPids.push_back(Start({"Run|RunEventType:V3", "", "APP_PID|x;Seq|" + std::to_string(i) + ";", ""}));
  // Master and slaves alike must end with 0.
  for (pid_t pid : vPids) EXPECT_EQ(0, Wait(pid));
  const auto kvRequests = oServer.Requests();
  // One request for each event: fewer would mean a lost hand-over, more an event sent twice.
  ASSERT_EQ(10u, kvRequests.size());
  for (const auto& kro : kvRequests) EXPECT_EQ("/v2/track", kro.strPath);
  const std::string kstrFile = DataFile();
  ASSERT_FALSE(kstrFile.empty());
  std::string strOut;
  // For each batch in the file jq prints the Seq value and whether APP_PID is present, for example
  // "3 false".
  ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/jq", {"-r", ".[0].data.baseData.properties | \"\\(.Seq) \\(has(\"APP_PID\"))\"", kstrFile}, &strOut));
  std::vector<std::string> vSeq;
  std::istringstream oLines(strOut);
  for (std::string str; std::getline(oLines, str);) vSeq.push_back(str);
  ASSERT_EQ(10u, vSeq.size()) << "each body is one JSON batch";
  // The order in which ten processes get the slot is open, so the lines are sorted; single digits
  // sort as text just as they do as numbers.
  std::sort(vSeq.begin(), vSeq.end());
  // "false" on each line shows that APP_PID was taken out of the properties.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(std::to_string(i) + " false", vSeq[static_cast<size_t>(i)]);
}

// Two accounts' relays at once, one a plain user's and one an
// administrator's: each event goes out under the account whose event it is,
// never handed to the other account's master and sent under its name.
TEST_F(RelayProgramTest, EachAccountsEventIsSentUnderItsOwnAccountName) {
  // Long enough for the first master to be still serving when the other account's relay starts;
  // otherwise the two would never meet.
  setenv("ORDAN_TEST_PULSESVC_WAIT_MS", "6000", 1);
  struct Relay {
    const char* pszAccount;
    const char* pszAdministrator;
  };
  const Relay kaRelays[] = {{"alice", "0"}, {"boss", "1"}};
  // Both orders are tried, since either account could be the one whose master is already there.
  for (const bool kfPlainFirst : {true, false}) {
    SCOPED_TRACE(kfPlainFirst ? "the plain user's relay first" : "the administrator's relay first");
    // Data files of the pass before would add their lines to this pass's result.
    for (const auto& kro : std::filesystem::recursive_directory_iterator(m_oRoot.Root()))
      if (kro.path().filename() == "Telemetrydatafile.txt") std::filesystem::remove(kro.path());
    std::vector<pid_t> vPids;
    for (int i = 0; i < 2; ++i) {
      // With kfPlainFirst false the index 1 - i starts at 1, so boss goes first and alice second.
      const Relay& kr = kaRelays[kfPlainFirst ? i : 1 - i];
      // The child copies the environment when it is spawned, so the variables can be removed again
      // right after Start.
      setenv("ORDAN_ACCOUNT", kr.pszAccount, 1);
      setenv("ORDAN_ADMINISTRATOR", kr.pszAdministrator, 1);
      vPids.push_back(Start({"Run|RunEventType:V3", "", std::string("APP_PID|x;Seq|") + kr.pszAccount + ";", ""}));
      unsetenv("ORDAN_ACCOUNT");
      unsetenv("ORDAN_ADMINISTRATOR");
      // The first is the master before the second starts.
      if (i == 0)
        ordantest::WaitForWork([&] {
          // The look-up runs under the relay's own account, because the mutex is made for that
          // account alone and would not open for another.
          const plat::Identity::ThreadScope koAs(
              plat::Identity::Account(std::u16string(kr.pszAccount, kr.pszAccount + std::strlen(kr.pszAccount)),
                                      kr.pszAdministrator[0] == '1'));
          const HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, u"OdqOrgV3DrvTelemHlprLock");
          // Closed at once, so that the test itself does not keep the mutex alive after its master
          // has ended.
          if (h != nullptr) CloseHandle(h);
          return h != nullptr;
        });
    }
    for (pid_t pid : vPids) EXPECT_EQ(0, Wait(pid));
    std::vector<std::string> vSent;
    // Goes through all matching files rather than using DataFile, as the accounts may each have
    // written their own.
    for (const auto& kro : std::filesystem::recursive_directory_iterator(m_oRoot.Root())) {
      if (kro.path().filename() != "Telemetrydatafile.txt") continue;
      std::string strOut;
      ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/jq",
                                         {"-r", ".[0].data.baseData.properties | \"\\(.Seq) \\(.user_Id_Name)\"",
                                          kro.path().string()},
                                         &strOut));
      std::istringstream oLines(strOut);
      for (std::string str; std::getline(oLines, str);) vSent.push_back(str);
    }
    std::sort(vSent.begin(), vSent.end());
    // Seq carries the account that started the relay and user_Id_Name the account it was sent
    // under; a mixed line such as "boss alice" would mean that the event went through the wrong
    // master.
    EXPECT_EQ(vSent, (std::vector<std::string>{"alice alice", "boss boss"}));
  }
}

// A plain user's process makes the relay's named objects before any relay
// runs, open to every account, and waits in the slot as a master would: an
// administrator's relay then started neither hands its event to her (her
// slot stays empty) nor keeps quiet, but sends its event itself under its
// own name; so too when she made only the slot and its events, and when
// she made the mutex alone.
TEST_F(RelayProgramTest, ObjectsAPlainUserMadeFirstCarryNoOtherAccountsEvent) {
  setenv("ORDAN_TEST_PULSESVC_WAIT_MS", "1500", 1);
  plat::ObjectSecurity oEveryone;
  // S-1-1-0 is the well-known identifier of Everyone, so the relay would have no trouble opening
  // these objects; what must stop it is their owner.
  oEveryone.dacl = {{0, 0, GENERIC_ALL, u"S-1-1-0"}};
  SECURITY_ATTRIBUTES oOpen{sizeof(SECURITY_ATTRIBUTES), &oEveryone, FALSE};
  const struct {
    const char* pszWhat;
    bool fMutex, fSlot;
  } kaCases[] = {
      {"every object", true, true}, {"the slot and its events", false, true}, {"the mutex", true, false}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszWhat);
    for (const auto& kro : std::filesystem::recursive_directory_iterator(m_oRoot.Root()))
      if (kro.path().filename() == "Telemetrydatafile.txt") std::filesystem::remove(kro.path());
    HANDLE hMutex = nullptr, hRead = nullptr, hWrite = nullptr, hMapping = nullptr;
    char16_t* p = nullptr;
    {
      // Objects made inside this block belong to mallory; the scope ends with the block, while the
      // handles stay open so that the objects exist when the relay starts.
      const plat::Identity::ThreadScope koAs(plat::Identity::Account(u"mallory", false));
      if (kr.fMutex) hMutex = CreateMutexW(&oOpen, FALSE, u"OdqOrgV3DrvTelemHlprLock");
      if (kr.fSlot) {
        hRead = CreateEventW(&oOpen, FALSE, FALSE, u"Odq.Org.Telem.XSMem.ReadEvent");
        hWrite = CreateEventW(&oOpen, FALSE, FALSE, u"Odq.Org.Telem.XSMem.WriteEvent");
        hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &oOpen, PAGE_READWRITE, 0,
                                      XSharedMemory::kcbMapping, u"Odq.Org.Telem.XSMem.Impl");
        p = hMapping != nullptr
                ? static_cast<char16_t*>(MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))
                : nullptr;
      }
    }
    // Checks both directions: what the row asks for was made, and what it leaves out was not.
    ASSERT_EQ(kr.fMutex, hMutex != nullptr);
    ASSERT_EQ(kr.fSlot, p != nullptr);
    // Her slot is free for a writer.
    if (hRead != nullptr) SetEvent(hRead);
    setenv("ORDAN_ACCOUNT", "boss", 1);
    setenv("ORDAN_ADMINISTRATOR", "1", 1);
    const pid_t kpid = Start({"Run|RunEventType:V3", "", "APP_PID|x;Seq|boss;", ""});
    unsetenv("ORDAN_ACCOUNT");
    unsetenv("ORDAN_ADMINISTRATOR");
    EXPECT_EQ(0, Wait(kpid));
    if (hWrite != nullptr) {
      // A wait of 0 only looks at the event: a time-out means that no writer has signalled a text.
      EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(hWrite, 0)) << "nothing written";
    }
    if (p != nullptr) {
      // A new page-file mapping is filled with zeros, so an untouched slot reads as an empty
      // string.
      EXPECT_EQ(std::u16string(), std::u16string(p));
    }
    const std::string kstrFile = DataFile();
    std::string strOut;
    // Without a data file strOut stays empty, and the comparison below reports the missing event.
    if (!kstrFile.empty())
      ordantest::RunProgram(
          "/usr/bin/jq", {"-r", ".[0].data.baseData.properties | \"\\(.Seq) \\(.user_Id_Name)\"", kstrFile},
          &strOut);
    EXPECT_EQ("boss boss\n", strOut) << "sent by the administrator's relay itself";
    if (p != nullptr) UnmapViewOfFile(p);
    // Closing the last handles removes the names, so the next row starts with just the objects it
    // makes itself.
    for (HANDLE h : {hMapping, hWrite, hRead, hMutex})
      if (h != nullptr) CloseHandle(h);
  }
}

}  // namespace relaytest

namespace relaytest {

// The serving master is slow: a slave's text waits in the full slot while
// the next slave's wait ends. That slave sends its own event and leaves the
// slot alone: freeing it would let a third writer overwrite the text.
TEST_F(SharedMemoryTest, ASlaveThatWaitedInVainLeavesTheFullSlotToItsMaster) {
  // The test plays the busy master under its own account, so the slave accepts these objects as
  // its own. The read event is never set, which keeps the slot taken.
  const HANDLE hRead = CreateEventW(nullptr, FALSE, FALSE, u"Odq.Org.Telem.XSMem.ReadEvent");
  const HANDLE hWrite = CreateEventW(nullptr, FALSE, FALSE, u"Odq.Org.Telem.XSMem.WriteEvent");
  const HANDLE hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                             XSharedMemory::kcbMapping, u"Odq.Org.Telem.XSMem.Impl");
  ASSERT_NE(nullptr, hRead);
  ASSERT_NE(nullptr, hWrite);
  ASSERT_NE(nullptr, hMapping);
  auto* p = static_cast<char16_t*>(MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(nullptr, p);
  const std::u16string kstrFirst = u"\"Run|RunEventType:V3\" \"\" \"n|1;\" \"\"";
  std::copy(kstrFirst.begin(), kstrFirst.end(), p);
  p[kstrFirst.size()] = 0;
  // Marks the slot as full, with a text that nobody collects during this test.
  SetEvent(hWrite);

  Master::SetWorkerWaitForTesting(100);
  Master oSlave;
  // The slave waits 300 ms for the slot in vain; true then comes from sending n=2 itself.
  EXPECT_TRUE(oSlave.SendMessageToExistingInstance(u"\"Run|RunEventType:V3\" \"\" \"n|2;\" \"\""));
  Master::SetWorkerWaitForTesting(6000);
  ASSERT_EQ(1u, g_vRecorded.size()) << "its own event only";
  EXPECT_EQ(u"2", std::u16string(g_vRecorded[0].mapProperties[CXString(u"n")].GetLpcwstr()));
  // Had the slave set the read event after its time-out, this wait would succeed and a further
  // writer could get in.
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(hRead, 0)) << "the full slot was not freed";
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(hWrite, 0))
      << "the text is still the master's to read";
  // The first slave's text must still be there unit for unit, not replaced by the second one's.
  EXPECT_EQ(kstrFirst, std::u16string(p));
  UnmapViewOfFile(p);
  CloseHandle(hMapping);
  CloseHandle(hWrite);
  CloseHandle(hRead);
}

TEST_F(SharedMemoryTest, ASlaveWhoseMasterIsGoneSendsItsOwnEvent) {
  Master::SetWorkerWaitForTesting(100);
  // No other process or object holds the mutex, the events or the mapping here, so there is nobody
  // to hand the line to.
  Master oSlave;
  EXPECT_TRUE(oSlave.SendMessageToExistingInstance(u"\"Run|RunEventType:AutoRun\" \"\" \"k|v;\" \"\""));
  Master::SetWorkerWaitForTesting(6000);
  ASSERT_EQ(1u, g_vRecorded.size());
  // AutoRun is run type 1, as in the table of the dispatch test.
  EXPECT_EQ(1, g_vRecorded[0].iRunType);
}

}  // namespace relaytest
