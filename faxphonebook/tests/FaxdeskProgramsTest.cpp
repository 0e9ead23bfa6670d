// The programs as a user starts them by hand: a command line they do not
// take, or an output folder that cannot be made, is said in words and ends
// the program with its status, never with a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CodePages.h"
#include "PeerProgram.h"
#include "PhonebookDB.h"
#include "PlatformPath.h"
#include "ProgramArgs.h"
#include "ScratchFolder.h"
#include "TestDisks.h"
#include "TestProcess.h"

namespace faxdesktest {

TEST(FaxdeskPrograms, ABadStartIsSaidAndEndsWithItsStatus) {
  std::string strScratchTemplate = ordantest::TempTemplate("faxdesk-programs-XXXXXX");
  char* szScratch = strScratchTemplate.data();
  ASSERT_NE(mkdtemp(szScratch), nullptr);
  const std::string kstrScratch = szScratch, kstrFile = kstrScratch + "/a-file";
  std::ofstream(kstrFile) << "x";
  struct Case {
    const char* pszProgram;
    std::vector<std::string> vArgs;
    int iStatus;
    std::string strSaid;
  } const kaCases[] = {
      {"faxdesk.exe", {"-x"}, 2, "faxdesk.exe: unknown argument -x\n"},
      {"faxdesk.exe", {"-f"}, 2, "faxdesk.exe: option -f takes a value\n"},
      {"faxdeskdemo", {}, 2, "faxdeskdemo: one output folder\n"},
      {"faxdeskdemo", {kstrFile + "/pictures"}, 1,
       "faxdeskdemo: " + kstrFile + "/pictures: its folder " + kstrFile + " is a file, not a folder\n"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszProgram) + " " + (k.vArgs.empty() ? "" : k.vArgs[0]));
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        ordantest::TestProgramFolder() + "/" + k.pszProgram, k.vArgs, kstrScratch, kstrScratch);
    EXPECT_EQ(koRun.iStatus, k.iStatus);
    EXPECT_EQ(koRun.strErr.find(k.strSaid), 0u) << koRun.strErr;
  }
  std::filesystem::remove_all(kstrScratch);
}

// A book the window could not open is named with why, and stays as it was:
// a damaged one is not replaced by an empty book, a missing one not made.
// A book that opens reaches the window's own reason.
TEST(FaxdeskPrograms, ABookThatCannotOpenIsSaidByNameAndWhyAndStaysAsItWas) {
  std::string strScratchTemplate = ordantest::TempTemplate("faxdesk-books-XXXXXX");
  char* szScratch = strScratchTemplate.data();
  ASSERT_NE(mkdtemp(szScratch), nullptr);
  const std::string kstrScratch = szScratch;
  const std::string kstrDamaged = "no phone book at all, only words and 0123456789";
  std::ofstream(kstrScratch + "/damaged.qbk2") << kstrDamaged;
  std::ofstream(kstrScratch + "/empty.qbk2").flush();
  std::filesystem::create_directory(kstrScratch + "/folder.qbk2");
  // A name of Latin-1 bytes, which no Unicode name of the platform reaches.
  std::ofstream(kstrScratch + "/caf\xE9.qbk2") << kstrDamaged;
  std::ofstream(kstrScratch + "/spaced.qbk2 ") << kstrDamaged;
  std::filesystem::create_symlink("nowhere/book.qbk2", kstrScratch + "/dangling.qbk2");
  std::filesystem::create_symlink("loop.qbk2", kstrScratch + "/loop.qbk2");
  {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(CXString(plat::ToWindowsPath(kstrScratch + "/good.qbk2").c_str()), true));
    ASSERT_TRUE(o.AddEntry(u"Ann", u"+49 1", u"", u"", u"", u"", false));
    o.ClosePhonebook();
  }
  const std::string kstrDamagedSaid = " is damaged or is no phone book: its content cannot be read as one (the file is left as it is)\n";
  struct Case {
    std::string strBook;  // as the user names it, from the scratch folder
    std::string strSaid;  // after "faxdesk.exe: the phone book "BOOK""
  } const kaCases[] = {
      {kstrScratch + "/missing.qbk2", " does not exist\n"},
      {"missing.qbk2", " does not exist\n"},
      {"C:\\Users\\nobody\\missing.qbk2", " does not exist\n"},
      {"folder.qbk2", " is a folder, not a phone book file\n"},
      {"caf\xE9.qbk2", " is not named in UTF-8: the program names its files in Unicode and cannot open it\n"},
      {"Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen.qbk2", " does not exist\n"},
      {"/dev/null", " is no file (a device or a pipe), not a phone book file\n"},
      {"damaged.qbk2", kstrDamagedSaid},
      {" damaged.qbk2  ", kstrDamagedSaid},  // the spaces round it dropped, as the window drops them
      {plat::Utf8Of(plat::ToWindowsPath(kstrScratch + "/empty.qbk2")), kstrDamagedSaid},
      {"dangling.qbk2", " is a link to " + kstrScratch + "/nowhere/book.qbk2, which does not exist\n"},
      {"loop.qbk2", " cannot be named: its links lead round in a loop\n"},
      {std::string(252, 'b') + ".qbk2", " cannot be named: a name in it is longer than a file's name may be\n"},
      {"damaged.qbk2/book.qbk2", " does not exist: a folder on its way is a file\n"},
      {"spaced.qbk2 ", " does not exist: the spaces around a book's name are not part of it\n"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.strBook);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        ordantest::TestProgramFolder() + "/faxdesk.exe", {"-f", k.strBook}, kstrScratch, kstrScratch);
    EXPECT_EQ(koRun.iStatus, 1);
    // A long name (the scratch folder lies where TMPDIR says) is said by its start and length.
    EXPECT_EQ(koRun.strErr, "faxdesk.exe: the phone book " + progargs::Quoted(k.strBook, '"') + k.strSaid);
  }
  // The personal book the shared one's entries are copied into, alike.
  const ordantest::ProgramOutcome koPersonal = ordantest::RunProgramApart(
      ordantest::TestProgramFolder() + "/faxdesk.exe", {"-f", "good.qbk2", "-p", "folder.qbk2"}, kstrScratch, kstrScratch);
  EXPECT_EQ(koPersonal.iStatus, 1);
  EXPECT_EQ(koPersonal.strErr, "faxdesk.exe: the personal phone book \"folder.qbk2\" is a folder, not a phone book file\n");
  const ordantest::ProgramOutcome koGood = ordantest::RunProgramApart(
      ordantest::TestProgramFolder() + "/faxdesk.exe", {"-f", "good.qbk2"}, kstrScratch, kstrScratch);
  EXPECT_EQ(koGood.iStatus, 1);
  EXPECT_EQ(koGood.strErr.find("faxdesk.exe: the phone book is a window program"), 0u) << koGood.strErr;
  std::ifstream in(kstrScratch + "/damaged.qbk2", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kstrDamaged);
  EXPECT_EQ(std::filesystem::file_size(kstrScratch + "/empty.qbk2"), 0u);
  EXPECT_FALSE(std::filesystem::exists(kstrScratch + "/missing.qbk2"));
  std::filesystem::remove_all(kstrScratch);
}

// The demonstration on a disk with little room left (from 64 KB, no
// picture and no export, in steps up to 240 KB: some of the pictures, the
// export but no room for its copy, the pictures but not the export) ends
// in words, never by a signal, in one line (the first write its disk
// refused ends it): what it wrote is whole, and no part or empty file stays
// where none was.
TEST(FaxdeskPrograms, TheDemonstrationOnANearlyFullDiskEndsInWordsAndLeavesNoPartOfAFile) {
  const ordantest::ScratchFolder koScratch("faxdesk-full");
  ASSERT_TRUE(koScratch.Made());
  const std::string& kstrScratch = koScratch.Path();
  const std::string kstrProgram = ordantest::TestProgramFolder() + "/faxdeskdemo";
  const auto Bytes = [](const std::string& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(0, ordantest::RunProgramApart(kstrProgram, {kstrScratch + "/roomy"}, kstrScratch, kstrScratch).iStatus);
  const std::string kstrWhole = Bytes(kstrScratch + "/roomy/faxdesk-sample.csv");
  ASSERT_FALSE(kstrWhole.empty());
  const std::string kstrDisk = kstrScratch + "/disk";
  for (uint64_t kcbLeft = 64u << 10; kcbLeft <= 240u << 10; kcbLeft += 16u << 10) {
    SCOPED_TRACE(std::to_string(kcbLeft >> 10) + " KB left");
    ordantest::TestDisk oDisk = ordantest::TestDisk::Small(kstrDisk, 4u << 20);
    ASSERT_TRUE(oDisk.Made()) << oDisk.Why();
    oDisk.Fill(kcbLeft);
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(kstrProgram, {kstrDisk + "/out"}, kstrScratch, kstrScratch);
    ASSERT_TRUE(koRun.iStatus == 0 || koRun.iStatus == 1) << koRun.iStatus << " " << koRun.strErr;
    std::istringstream oLines(koRun.strErr);
    for (std::string strLine; std::getline(oLines, strLine);)
      EXPECT_EQ(0u, strLine.find("faxdeskdemo: ")) << strLine;
    EXPECT_EQ(koRun.iStatus, int(std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n'))) << koRun.strErr;
    const std::string kstrCsv = kstrDisk + "/out/faxdesk-sample.csv";
    EXPECT_EQ(koRun.iStatus == 0, std::filesystem::exists(kstrCsv)) << koRun.strErr;
    std::error_code ec;
    for (const auto& krEntry : std::filesystem::recursive_directory_iterator(kstrDisk + "/out", ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (kstrName.find(".part") != std::string::npos) ADD_FAILURE() << "left: " << krEntry.path();
      if (krEntry.path().extension() == ".csv") {
        EXPECT_EQ(kstrWhole, Bytes(krEntry.path().string())) << krEntry.path();
      }
    }
    oDisk.Remove();
    std::filesystem::remove_all(kstrDisk, ec);
  }
}

// A book named as a path of this machine is the file the shell reaches by
// that name, and a name in another case the file the window's own open
// would take: each name below reaches the good book, never the damaged one
// that lies where the name's text alone would lead.
TEST(FaxdeskPrograms, ABookIsTheFileItsNameReachesAsTheShellAndTheWindowReachIt) {
  const ordantest::ScratchFolder koScratch("faxdesk-names");
  ASSERT_TRUE(koScratch.Made());
  const std::string& kstrScratch = koScratch.Path();
  const std::string kstrDamaged = "no phone book at all";
  const std::string kstrReal = kstrScratch + "/real";
  std::filesystem::create_directories(kstrReal + "/deep");
  const char* const kapszNames[] = {"good.qbk2", "Gr\xC3\xB6\xC3\x9F" "e.pb", "\xE9\x9B\xBB\xE8\xA9\xB1.pb",
                                    "\xF0\x9F\x93\x9E.pb", "with space.pb", "trailing.", "CON", "nul"};
  for (const char* kpszName : kapszNames) {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(CXString(plat::ToWindowsPath(kstrReal + "/" + kpszName).c_str()), true)) << kpszName;
    o.ClosePhonebook();
  }
  // Where "link/../good.qbk2" leads by its text alone.
  std::ofstream(kstrScratch + "/good.qbk2") << kstrDamaged;
  std::filesystem::create_symlink("real/deep", kstrScratch + "/link");
  std::filesystem::create_symlink("real/good.qbk2", kstrScratch + "/to-good.qbk2");
  std::filesystem::create_hard_link(kstrReal + "/good.qbk2", kstrScratch + "/hard.qbk2");
  const std::string kaBooks[] = {
      "real/good.qbk2",
      "link/../good.qbk2",
      "./link/./../good.qbk2",
      kstrScratch + "/link/../good.qbk2",
      "to-good.qbk2",
      "hard.qbk2",
      // The window opens a name that differs only in case where the exact one is missing.
      "real/GOOD.QBK2",
      "REAL/Good.qbk2",
      "TO-GOOD.qbk2",
      "HARD.QBK2",
      "link/../GOOD.qbk2",
      "real/GR\xC3\x96\xC3\x9F" "E.pb",
      "real/\xE9\x9B\xBB\xE8\xA9\xB1.pb",
      "real/\xF0\x9F\x93\x9E.pb",
      "real/With Space.pb",
      "real/trailing.",
      "real/CON",
      "real/con",
      "real/NUL",
  };
  for (const std::string& krBook : kaBooks) {
    SCOPED_TRACE(krBook);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        ordantest::TestProgramFolder() + "/faxdesk.exe", {"-f", krBook}, kstrScratch, kstrScratch);
    EXPECT_EQ(koRun.iStatus, 1);
    EXPECT_EQ(koRun.strErr.find("faxdesk.exe: the phone book is a window program"), 0u) << koRun.strErr;
  }
  std::ifstream in(kstrScratch + "/good.qbk2", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kstrDamaged);
  EXPECT_TRUE(std::filesystem::is_symlink(kstrScratch + "/to-good.qbk2"));
}

}  // namespace faxdesktest
