// The README's calls on the main job's root after the run, its device
// stopped, from a plain shell: each printer of the root prints from what it
// learned, for any account, and nothing the calls do goes to the network.
// They run under a preloaded guard that fails and records every connect and
// send off loopback, and in a network namespace of their own, loopback
// alone, where one may be made (a container may not unshare); strace sees
// every connect and send.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "MainJobFiles.h"
#include "PeerProgram.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "TestLibraries.h"
#include "TracedNetworkCalls.h"

namespace fs = std::filesystem;

namespace {

constexpr char kszPrinter[] = "Ordan Office C5540 MFP";
// The main job's root's other printers, learned from the same device.
constexpr char kszXpsPrinter[] = "Ordan Office C5540 MFP XPS";
constexpr char kszUniversalPrinter[] = "Ordan Universal PostScript";
constexpr char kszUnshare[] = "/usr/bin/unshare";

bool IsLoopback(const std::string& krstr) {
  return krstr.rfind("127.", 0) == 0 || krstr == "::1" || krstr.rfind("::ffff:127.", 0) == 0;
}

// Every internet address the trace's connects and sends name that is not
// loopback, with its line.
std::vector<std::string> AddressesOffLoopback(const std::string& krstrTrace) {
  static const std::regex kreAddress(R"re(inet_addr\("([^"]*)"\)|inet_pton\(AF_INET6, "([^"]*)")re");
  std::vector<std::string> v;
  for (const std::string& krLine : mainjobfiles::Lines(krstrTrace))
    for (std::sregex_iterator it(krLine.begin(), krLine.end(), kreAddress), end; it != end; ++it) {
      const std::string kstrAddress = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      if (!IsLoopback(kstrAddress)) v.push_back(kstrAddress + ": " + krLine);
    }
  return v;
}

// The guard itself, tried only inside a network namespace of loopback alone,
// so that a guard that let a call through sends nothing anywhere.
TEST(ReadmeCallsOnLoopbackTest, TheGuardRefusesAndRecordsEveryConnectAndSendOffLoopback) {
  if (!ordantest::ProgramExists(kszUnshare)) ORDAN_PEER_MISSING("unshare (util-linux)");
  if (!ordantest::ProgramExists("/usr/bin/python3")) ORDAN_PEER_MISSING("python3 (python3)");
  std::string strTemplate = (fs::temp_directory_path() / "loopback-guard-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const fs::path kFolder = strTemplate;
  // The guard writes only into a record the test made.
  const fs::path kRecord = kFolder / "off-loopback.record";
  std::ofstream(kRecord).flush();
  const std::string kstrScript =
      "import socket\n"
      "def tried(f):\n"
      "    try: f(); print('through')\n"
      "    except OSError as e: print(e.errno)\n"
      "t = socket.socket(socket.AF_INET, socket.SOCK_STREAM)\n"
      "tried(lambda: t.connect(('192.0.2.7', 9)))\n"
      "u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
      "tried(lambda: u.sendto(b'x', ('192.0.2.8', 161)))\n"
      "v = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)\n"
      "tried(lambda: v.sendto(b'x', ('2001:db8::9', 161)))\n"
      "w = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
      "try: w.sendto(b'x', ('127.0.0.1', 9))\n"
      "except OSError: pass\n";
  ordantest::ProgramOutcome oRun;
  for (const char* kpszNetwork : {"-n", "-rn"}) {
    oRun = ordantest::RunProgramApart(
        "/usr/bin/env",
        {"LD_PRELOAD=" + ordantest::TestLibrary("libordan_loopback_only.so").string(),
         "ORDAN_TEST_OFF_LOOPBACK_RECORD=" + kRecord.string(), kszUnshare, kpszNetwork, "/usr/bin/python3", "-c",
         kstrScript},
        kFolder.string(), kFolder.string());
    if (oRun.iStatus == 0) break;
  }
  const std::string kstrRecord = mainjobfiles::ReadAll(kRecord);
  std::error_code ec;
  fs::remove_all(kFolder, ec);
  if (oRun.iStatus != 0) GTEST_SKIP() << "no network namespace may be made here: " << oRun.strErr;
  // 101 is ENETUNREACH. The loopback datagram passes the guard (the new
  // namespace's loopback, which is down, may refuse it).
  EXPECT_EQ(oRun.strOut, "101\n101\n101\n") << oRun.strErr;
  for (const char* kpsz : {"connect 192.0.2.7 ", "sendto 192.0.2.8 ", "sendto 2001:db8::9 "})
    EXPECT_NE(kstrRecord.find(kpsz), std::string::npos) << kpsz << " not in:\n" << kstrRecord;
  EXPECT_EQ(kstrRecord.find("127.0.0.1"), std::string::npos) << kstrRecord;
  EXPECT_NE(kstrRecord.find("loaded "), std::string::npos) << kstrRecord;
}

TEST(ReadmeCallsOnLoopbackTest,
     WithTheDeviceStoppedEveryPrinterPrintsFromWhatItLearnedAndNothingGoesBeyondLoopback) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
  if (!ordantest::ProgramExists(ordantest::kszStrace)) ORDAN_PEER_MISSING("strace (strace)");
  if (!ordantest::ProgramExists(kszUnshare)) ORDAN_PEER_MISSING("unshare (util-linux)");
  std::string strTemplate = (fs::temp_directory_path() / "readme-loopback-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const fs::path kFolder = strTemplate;
  struct Removed {
    fs::path path;
    ~Removed() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } oRemoved{kFolder};
  // A namespace of its own takes the right to make one (CI runs as root);
  // where that right is not the account's (a container's root without
  // CAP_SYS_ADMIN), a user namespace of its own gives it.
  std::string strNetwork = "-n";
  ordantest::ProgramOutcome oProbe =
      ordantest::RunProgramApart(kszUnshare, {strNetwork, "/bin/true"}, kFolder.string(), kFolder.string());
  if (oProbe.iStatus != 0) {
    strNetwork = "-rn";
    oProbe = ordantest::RunProgramApart(kszUnshare, {strNetwork, "/bin/true"}, kFolder.string(), kFolder.string());
  }
  const bool kfApart = oProbe.iStatus == 0;
  const fs::path kGuard = ordantest::TestLibrary("libordan_loopback_only.so");
  ASSERT_TRUE(fs::exists(kGuard)) << kGuard << " is missing";

  // The main job's run, its device answering on loopback, then stopped.
  {
    auto apoDevice = std::make_unique<sampleproduct::SimulatedOfficeDevice>();
    ASSERT_TRUE(apoDevice->Start()) << "the simulated office device did not start";
    const ordantest::ProgramOutcome koMain = ordantest::RunProgramApart(
        "/usr/bin/env",
        {"ORDAN_DEVLINK_LOOPBACK_PEERS=" + apoDevice->PeersEntry(),
         (mainjobfiles::ProgramFolder() / "samplemodel").string(), kFolder.string()},
        kFolder.string(), kFolder.string());
    ASSERT_EQ(koMain.iStatus, 0) << koMain.strErr;
  }

  const std::string kstrReadme = ordantest::SourceDir() + "/README.md";
  struct Call {
    std::string strCall;
    std::vector<std::string> vArgs;
    std::string strSays;
    // Another account than the one that ran the main job, when not empty.
    std::string strAccount;
  };
  std::vector<Call> vCalls = {
      {"the printers", {"--list"}, kszPrinter, ""},
      {"the README's job",
       {"-o", "copies=2", "--sides", "two-sided-long-edge", "--watermark", "DRAFT", kszPrinter, kstrReadme},
       "job ",
       ""},
      {"the settings", {"--help-settings", kszPrinter}, "kvnd-watermark: ", ""},
  };
  // Each printer of the root prints a job with the learned finisher's
  // stapling, a tray and a PIN, and lists the finisher's settings, from what
  // was learned: for the account that ran the main job and for one that
  // never used the printer (its first use takes the learned model the
  // printer's learning left for every account).
  for (const char* kpszPrinter : {kszPrinter, kszXpsPrinter, kszUniversalPrinter})
    for (const char* kpszAccount : {"", "mia"}) {
      const std::string kstrWho = *kpszAccount ? std::string(" as ") + kpszAccount : std::string();
      // The universal printer sends no ticket, which a secure print needs: it refuses one.
      std::vector<std::string> vArgs = {"-o", "stapling.helper=one-staple-left-corner", "-o",
                                        "media-col/input-tray=tray-2"};
      if (std::string(kpszPrinter) != kszUniversalPrinter)
        vArgs.insert(vArgs.end(), {"-o", "override-secure-print-pin-and-set-job-type.helper=1234"});
      vArgs.insert(vArgs.end(), {"--output", (kFolder / "finished.prn").string(), kpszPrinter, kstrReadme});
      vCalls.push_back({std::string("a finished job on ") + kpszPrinter + kstrWho, vArgs, "job ", kpszAccount});
      vCalls.push_back({std::string("the settings of ") + kpszPrinter + kstrWho,
                        {"--help-settings", kpszPrinter},
                        "stapling.helper: no-staple, one-staple-left-corner",
                        kpszAccount});
    }
  for (const Call& krCall : vCalls) {
    SCOPED_TRACE(krCall.strCall);
    const fs::path kTrace = kFolder / "calls.trace";
    std::vector<std::string> vArgs{"-u", "ORDAN_DEVLINK_LOOPBACK_PEERS", "-u", "ORDAN_DEVLINK_UNMAPPED_SILENT",
                                   "-u", "LD_LIBRARY_PATH"};
    if (!krCall.strAccount.empty()) vArgs.push_back("ORDAN_ACCOUNT=" + krCall.strAccount);
    for (const std::string& krstr : ordantest::TracedProgramEnvironment()) vArgs.push_back(krstr);
    const fs::path kRecord = kFolder / "off-loopback.record";
    std::ofstream(kRecord, std::ios::trunc).flush();
    vArgs.insert(vArgs.end(), {"ORDAN_PLATFORM_ROOT=" + (kFolder / "root").string(), "LD_PRELOAD=" + kGuard.string(),
                               "ORDAN_TEST_OFF_LOOPBACK_RECORD=" + kRecord.string()});
    if (kfApart) vArgs.insert(vArgs.end(), {kszUnshare, strNetwork});
    for (const std::string& krstr : ordantest::NetworkTraceCommand(kTrace.string())) vArgs.push_back(krstr);
    vArgs.push_back((mainjobfiles::ProgramFolder() / "printjob").string());
    vArgs.insert(vArgs.end(), krCall.vArgs.begin(), krCall.vArgs.end());
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart("/usr/bin/env", vArgs, kFolder.string(), kFolder.string());
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_NE(koRun.strOut.find(krCall.strSays), std::string::npos) << koRun.strOut;
    ASSERT_TRUE(fs::exists(kTrace)) << "strace wrote no trace";
    for (const std::string& krstr : AddressesOffLoopback(mainjobfiles::ReadAll(kTrace)))
      ADD_FAILURE() << "sent beyond loopback: " << krstr;
    const std::vector<std::string> kvRecord = mainjobfiles::Lines(mainjobfiles::ReadAll(kRecord));
    EXPECT_FALSE(kvRecord.empty()) << "the loopback guard was not loaded into printjob";
    for (const std::string& krLine : kvRecord)
      if (krLine.rfind("loaded ", 0) != 0) ADD_FAILURE() << "asked beyond loopback (refused by the guard): " << krLine;
  }
}

}  // namespace
