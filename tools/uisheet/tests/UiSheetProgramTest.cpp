// The sample printer's sheets, judged from outside: the program runs on a
// fresh folder; each page's and off-tab's picture exists, has text pixels
// inside each molecule's rectangle (a tree-view page: its tree) and none
// elsewhere, the write through a container enabled Apply in the document
// sheet and reached the DEVMODE handed back on OK (not on Cancel), and the
// printer sheet shows its tree-view pages with Apply kept disabled.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "GdiSurface.h"
#include "SanitizedBuild.h"
#include "ScratchFolder.h"
#include "SourceTree.h"

namespace fs = std::filesystem;

namespace uisheettest {

constexpr COLORREF kFace = 0x00F0F0F0;

fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

std::vector<std::vector<std::string>> Rows(const fs::path& krPath) {
  std::vector<std::vector<std::string>> v;
  std::ifstream in(krPath);
  for (std::string strLine; std::getline(in, strLine);) {
    std::vector<std::string> vFields;
    std::istringstream fields(strLine);
    for (std::string str; std::getline(fields, str, '\t');) vFields.push_back(str);
    v.push_back(vFields);
  }
  return v;
}

// Runs the program on the folder; its exit status (-1 when a signal ended
// it), its output in the folder and its words in FOLDER.out and
// FOLDER.out.err. A limit on its address space (ulimit -v) is set in the
// program's own process when given.
int RunProgram(const fs::path& krFolder, const char* pszEnd, rlim_t cbAddressSpace = 0) {
  const std::string kstrProgram = (ProgramFolder() / "uisheet").string(), kstrFolder = krFolder.string();
  const pid_t kPid = fork();
  if (kPid == 0) {
    const std::string kstrOut = (krFolder.parent_path() / (krFolder.filename().string() + ".out")).string();
    if (freopen(kstrOut.c_str(), "w", stdout) == nullptr || freopen((kstrOut + ".err").c_str(), "w", stderr) == nullptr)
      _exit(126);
    const struct rlimit koLimit{cbAddressSpace, cbAddressSpace};
    if (cbAddressSpace != 0 && setrlimit(RLIMIT_AS, &koLimit) != 0) _exit(126);
    execl(kstrProgram.c_str(), kstrProgram.c_str(), kstrFolder.c_str(), pszEnd,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int iStatus = 0;
  if (kPid < 0 || waitpid(kPid, &iStatus, 0) != kPid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

std::string ReadAll(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder's entries (its root aside) and their bytes.
std::map<std::string, std::string> Results(const fs::path& krFolder) {
  std::map<std::string, std::string> m;
  for (const auto& kr : fs::directory_iterator(krFolder))
    if (kr.path().filename() != "root") m[kr.path().filename().string()] = ReadAll(kr.path());
  return m;
}

// The English text of the id, as the text library's table holds it.
std::string EnglishText(unsigned uId) {
  std::ifstream in(ordantest::SourceDir() + "/utilities/textresources/data/en-us/strings.tsv");
  const std::string kstrKey = "S\t" + std::to_string(uId) + "\t";
  for (std::string strLine; std::getline(in, strLine);)
    if (strLine.rfind(kstrKey, 0) == 0) return strLine.substr(kstrKey.size());
  return std::string();
}

RECT ParseRect(const std::string& krstr) {
  RECT rc{};
  std::sscanf(krstr.c_str(), "%d,%d,%d,%d", &rc.left, &rc.top, &rc.right, &rc.bottom);
  return rc;
}

TEST(UiSheetProgramTest, TheDocumentSheetsPagesAndOffTabsArePicturedAndAWriteEnablesApply) {
  struct Case {
    bool fCancel;
    const char* pszAnswer;
  };
  for (const Case& k : {Case{false, "1"}, Case{true, "2"}}) {
    SCOPED_TRACE(k.fCancel ? "cancel" : "ok");
    // The program's folder and its output beside it, all in one removed after.
    const ordantest::ScratchFolder oScratch("uisheet-test");
    ASSERT_TRUE(oScratch.Made());
    const fs::path kFolder = fs::path(oScratch.Path()) / (k.fCancel ? "cancel" : "ok");
    ASSERT_EQ(RunProgram(kFolder, k.fCancel ? "--cancel" : nullptr), 0);
    const std::vector<std::vector<std::string>> kvRows = Rows(kFolder / "sheets.tsv");
    std::vector<std::string> vPictures, vPrinterPictures, vApplyBefore, vApplyAfter;
    std::string strAnswer, strPrinterAnswer, strJobName = "(none)", strOrientation, strPublicOrientation;
    std::vector<std::string> vDevmode;
    std::vector<std::string> vLayoutMolecules;
    for (const std::vector<std::string>& krRow : kvRows) {
      ASSERT_GE(krRow.size(), 2u);
      if (krRow[0] == "molecules" && krRow[1] == "Layout") vLayoutMolecules.assign(krRow.begin() + 2, krRow.end());
      if (krRow[0] == "apply-before") vApplyBefore.push_back(krRow[1]);
      if (krRow[0] == "apply-after") vApplyAfter.push_back(krRow[1]);
      if (krRow[0] == "document-answer") strAnswer = krRow[1];
      if (krRow[0] == "printer-answer") strPrinterAnswer = krRow[1];
      if (krRow[0] == "document-job-name") strJobName = krRow[1];
      if (krRow[0] == "document-devmode") vDevmode.assign(krRow.begin() + 1, krRow.end());
      if (krRow[0] == "document-orientation") {
        strOrientation = krRow[1];
        if (krRow.size() > 2) strPublicOrientation = krRow[2];
      }
      if (krRow[0].size() < 4 || krRow[0].substr(krRow[0].size() - 4) != ".png") continue;
      SCOPED_TRACE(krRow[0]);
      (krRow[0].rfind("printer-", 0) == 0 ? vPrinterPictures : vPictures).push_back(krRow[1]);
      std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng((kFolder / krRow[0]).c_str());
      ASSERT_TRUE(sp);
      std::vector<RECT> vRects;
      for (size_t i = 2; i < krRow.size(); ++i) vRects.push_back(ParseRect(krRow[i]));
      ASSERT_FALSE(vRects.empty()) << "each picture shows a molecule";
      std::vector<bool> vInked(vRects.size(), false);
      bool fOutsideClean = true;
      for (int y = 0; y < sp->Height(); ++y)
        for (int x = 0; x < sp->Width(); ++x) {
          if (sp->GetPixel(x, y) == kFace) continue;
          bool fIn = false;
          for (size_t i = 0; i < vRects.size(); ++i)
            if (x >= vRects[i].left && x < vRects[i].right && y >= vRects[i].top && y < vRects[i].bottom) {
              vInked[i] = true;
              fIn = true;
            }
          if (!fIn) fOutsideClean = false;
        }
      for (size_t i = 0; i < vInked.size(); ++i) EXPECT_TRUE(vInked[i]) << "no text in molecule " << i;
      EXPECT_TRUE(fOutsideClean) << "pixels outside the molecules";
    }
    // An application's preferences (not the application-defaults context)
    // have no one-touch page.
    const std::vector<std::string> kvExpected = {"page Paper/Output", "page Layout", "page Image Options",
                                                 "page Advanced", "offtab top", "offtab bottom"};
    EXPECT_EQ(vPictures, kvExpected);
    // The printer's Properties: its two tree-view pages, named by their
    // definitions; Apply stays disabled on them.
    const std::vector<std::string> kvPrinterExpected = {"page Device Settings", "page Installable Options"};
    EXPECT_EQ(vPrinterPictures, kvPrinterExpected);
    EXPECT_EQ(vApplyBefore, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(vApplyAfter, (std::vector<std::string>{"1", "0"}));
    // The sheets' model is the user's stored one, from the sample device
    // and its document printer: copies and the job's name are there, so the
    // layout page's spin, edit and summary exist.
    for (const char* pszMolecule : {"UISpinMolecule:1", "UIEditMolecule:1", "UISummaryMolecule:1"})
      EXPECT_NE(std::find(vLayoutMolecules.begin(), vLayoutMolecules.end(), pszMolecule), vLayoutMolecules.end())
          << pszMolecule;
    EXPECT_EQ(strAnswer, k.pszAnswer);
    // OK hands the page's write back in the DEVMODE; Cancel leaves it out.
    EXPECT_EQ(strJobName, k.fCancel ? "-" : "uisheet");
    EXPECT_EQ(strOrientation, k.fCancel ? "0" : "10236") << "orientation-landscape in the private settings";
    EXPECT_EQ(strPublicOrientation, "2") << "landscape in dmOrientation, the application's and the page's";
    // The sheet opened on the application's 3 copies, two-sided and
    // landscape, and hands them back whichever way it ends.
    EXPECT_EQ(vDevmode, (std::vector<std::string>{"3", "2", "2"})) << "dmCopies, dmDuplex, dmOrientation";
    EXPECT_EQ(strPrinterAnswer, "1");
  }
}

// OK with a job name the DEVMODE cannot hold is refused: the sheet stays open
// with its message, and the Cancel that follows hands back the DEVMODE the
// sheet started from (no job name; the application's landscape, two-sided
// and 3 copies), though the refused OK had written the public part. The sheets' model on the sample printer starts
// from the stored model state, the interface's own data sources with it:
// they carry the refusal. The message has its texts from the text library
// the sample printer's set-up installed.
// A run killed at any point of its way leaves each picture and the sheets'
// list the run before it wrote, or its own, whole: never none.
TEST(UiSheetProgramTest, ARunKilledOnTheWayLeavesEachPictureTheOlderOrTheNewWhole) {
  const ordantest::ScratchFolder oScratch("uisheet-kill");
  ASSERT_TRUE(oScratch.Made());
  const fs::path kFolder = fs::path(oScratch.Path()) / "sheets";
  const auto kStart = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProgram(kFolder, nullptr), 0);
  const auto kTook = std::chrono::steady_clock::now() - kStart;
  std::vector<fs::path> vResults{kFolder / "sheets.tsv"};
  for (const auto& kr : fs::directory_iterator(kFolder))
    if (kr.path().extension() == ".png") vResults.push_back(kr.path());
  ASSERT_GE(vResults.size(), 8u);
  const std::string kstrProgram = (ProgramFolder() / "uisheet").string(), kstrFolder = kFolder.string();
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const pid_t kPid = fork();
    if (kPid == 0) {
      if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      execl(kstrProgram.c_str(), kstrProgram.c_str(), kstrFolder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_NE(kPid, -1);
    std::this_thread::sleep_for(kTook * i / 6);
    kill(kPid, SIGKILL);
    waitpid(kPid, nullptr, 0);
    for (const fs::path& kr : vResults) {
      if (kr.extension() == ".png") EXPECT_NE(GdiSurface::ReadPng(kr.c_str()), nullptr) << kr << " is missing or cut";
      else EXPECT_FALSE(Rows(kr).empty()) << kr << " is missing";
    }
  }
  EXPECT_EQ(RunProgram(kFolder, nullptr), 0);
  // What the killed runs were writing goes with the next whole run.
  for (const auto& kr : fs::directory_iterator(kFolder))
    EXPECT_EQ(std::string::npos, kr.path().filename().string().find(".part-")) << kr.path();
}

// Under a limit on its address space (ulimit -v, set in the program's own
// process) a run either shows both sheets and keeps their pictures whole,
// or fails with 1 in one line of uisheet's, never by a signal, and leaves
// the older pictures and list as they were, nothing of its own beside them.
// Where the sheets ran out of memory, the line says so. Each limit of a
// range is tried: where the sheets fail moves with the build.
TEST(UiSheetProgramTest, ARunShortOfMemoryKeepsTheOlderPicturesAndListAndSaysWhy) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const ordantest::ScratchFolder oScratch("uisheet-memory");
  ASSERT_TRUE(oScratch.Made());
  const fs::path kFolder = fs::path(oScratch.Path()) / "sheets";
  const fs::path kErr = kFolder.parent_path() / "sheets.out.err";
  ASSERT_EQ(RunProgram(kFolder, nullptr), 0) << ReadAll(kErr);
  std::map<std::string, std::string> mOlder = Results(kFolder);
  ASSERT_GE(mOlder.size(), 9u) << "the list and the pictures";
  unsigned cFailed = 0, cMemory = 0;
  for (unsigned uMiB = 64; uMiB <= 136; uMiB += 4) {
    SCOPED_TRACE(std::to_string(uMiB) + " MiB");
    const int kiStatus = RunProgram(kFolder, nullptr, rlim_t(uMiB) << 20);
    const std::string kstrErr = ReadAll(kErr);
    // The program loader that could not map the program's libraries never
    // ran it.
    if (kiStatus == 127 && kstrErr.find("error while loading shared libraries") != std::string::npos) continue;
    if (kiStatus == 0) {
      // A whole run: its pictures replace the older ones, each readable.
      const std::map<std::string, std::string> kmNewer = Results(kFolder);
      std::vector<std::string> vOlderNames, vNewerNames;
      for (const auto& [krstrName, krstrBytes] : mOlder) vOlderNames.push_back(krstrName);
      for (const auto& [krstrName, krstrBytes] : kmNewer) vNewerNames.push_back(krstrName);
      EXPECT_EQ(vOlderNames, vNewerNames);
      for (const std::string& krstr : vNewerNames) {
        if (fs::path(krstr).extension() == ".png") {
          EXPECT_NE(GdiSurface::ReadPng((kFolder / krstr).c_str()), nullptr) << krstr;
        }
      }
      mOlder = kmNewer;
      continue;
    }
    ++cFailed;
    EXPECT_EQ(1, kiStatus) << kstrErr;
    // uisheet's one line; the port broker it started may say its own.
    std::vector<std::string> vLines;
    std::istringstream lines(kstrErr);
    for (std::string strLine; std::getline(lines, strLine);)
      if (!strLine.empty() && strLine.rfind("portkeepd: ", 0) != 0) vLines.push_back(strLine);
    ASSERT_EQ(1u, vLines.size()) << kstrErr;
    EXPECT_EQ(0u, vLines[0].rfind("uisheet: ", 0)) << vLines[0];
    if (vLines[0] == "uisheet: there is not enough memory to go on") ++cMemory;
    const std::map<std::string, std::string> kmAfter = Results(kFolder);
    EXPECT_TRUE(kmAfter == mOlder) << "the older pictures and list, and nothing beside them";
  }
  EXPECT_GT(cFailed, 0u) << "no limit of the range made the sheets fail";
  EXPECT_GT(cMemory, 0u) << "no run said that memory ran out";
}

TEST(UiSheetProgramTest, ARefusedOkKeepsTheSheetOpenAndCancelHandsBackTheStart) {
  const ordantest::ScratchFolder oScratch("uisheet-test");
  ASSERT_TRUE(oScratch.Made());
  const fs::path kFolder = fs::path(oScratch.Path()) / "refused";
  ASSERT_EQ(RunProgram(kFolder, "--refused-ok"), 0);
  std::vector<std::string> vRefused;
  std::string strAnswer, strJobName, strPublicOrientation;
  std::vector<std::string> vDevmode;
  for (const std::vector<std::string>& krRow : Rows(kFolder / "sheets.tsv")) {
    if (krRow.empty()) continue;
    if (krRow[0] == "document-devmode") vDevmode.assign(krRow.begin() + 1, krRow.end());
    if (krRow[0] == "refused-ok") vRefused.assign(krRow.begin() + 1, krRow.end());
    if (krRow[0] == "document-answer" && krRow.size() > 1) strAnswer = krRow[1];
    if (krRow[0] == "document-job-name" && krRow.size() > 1) strJobName = krRow[1];
    if (krRow[0] == "document-orientation" && krRow.size() > 2) strPublicOrientation = krRow[2];
  }
  ASSERT_GE(vRefused.size(), 2u) << "the sheet's state after OK and the messages shown";
  EXPECT_EQ(vRefused[0], "1") << "the sheet stays open";
  EXPECT_EQ(vRefused[1], "1") << "one message";
  const std::string kstrText = EnglishText(3123), kstrCaption = EnglishText(2316);
  ASSERT_FALSE(kstrText.empty());
  ASSERT_FALSE(kstrCaption.empty());
  EXPECT_EQ(vRefused, (std::vector<std::string>{"1", "1", kstrText, kstrCaption})) << "the message's text and caption";
  EXPECT_EQ(strAnswer, "2") << "then cancelled";
  EXPECT_EQ(strJobName, "-");
  EXPECT_EQ(strPublicOrientation, "2");
  EXPECT_EQ(vDevmode, (std::vector<std::string>{"3", "2", "2"})) << "dmCopies, dmDuplex, dmOrientation";
}

// The office printer's sheets with no office device named to learn from:
// the program says so, and how to start one, before it installs anything.
TEST(UiSheetProgramTest, WithoutTheOfficeDeviceTheOfficeSheetsSayHowToStartIt) {
  const ordantest::ScratchFolder oScratch("uisheet-test");
  ASSERT_TRUE(oScratch.Made());
  const fs::path kFolder = fs::path(oScratch.Path()) / "nodevice";
  const char* kpszPeers = std::getenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  const std::string kstrPeers = kpszPeers != nullptr ? kpszPeers : "";
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  const int kiStatus = RunProgram(kFolder, "--office");
  if (kpszPeers != nullptr) setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", kstrPeers.c_str(), 1);
  EXPECT_EQ(kiStatus, 1);
  std::ifstream in(kFolder.parent_path() / (kFolder.filename().string() + ".out.err"));
  const std::string kstrErr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(kstrErr.find("ORDAN_DEVLINK_LOOPBACK_PEERS names no office device"), std::string::npos) << kstrErr;
  EXPECT_NE(kstrErr.find("build/bin/officedevice"), std::string::npos) << kstrErr;
}

}  // namespace uisheettest
