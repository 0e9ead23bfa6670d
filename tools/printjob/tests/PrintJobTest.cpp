// printjob, the application: its command line, the pages a text makes, and
// the built program printing a text file through the core driver to a file
// port, with the printer's DEVMODE or one from a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CoreDriverGdi.h"
#include "CoreDriverGdiPrinter.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "PeerProgram.h"
#include "PlainTextDocument.h"
#include "PrintJobCommandLine.h"
#include "Registry.h"
#include "sqlite3.h"
#include "ScratchFolder.h"
#include "TestDisks.h"
#include "TestProcess.h"
#include "WaitForWork.h"

namespace {

const std::string g_strPrintJobProgram = (ordantest::ThisProgram().parent_path() / "printjob").string();

const std::string& PrintJobProgram() { return g_strPrintJobProgram; }

// A file's bytes; empty when it cannot be read.
// What a file holds, as far as it reads: a process's /proc file fails its
// read once the process is gone (the stream's own read takes that error).
std::string ReadBytes(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::string str;
  char ach[4096];
  while (in.read(ach, sizeof ach) || in.gcount() > 0) str.append(ach, size_t(in.gcount()));
  return str;
}

// A registry store's pages all in its main file, as after any checkpoint.
bool CheckpointStore(const std::string& krPath) {
  sqlite3* pDb = nullptr;
  const bool kfDone = sqlite3_open(krPath.c_str(), &pDb) == SQLITE_OK &&
                      sqlite3_exec(pDb, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(pDb);
  return kfDone;
}

// The "(...) show" string of each row a job file shows, as it stands in the
// file (a row's first run only); empty when the file cannot be read.
std::vector<std::string> ShownRows(const std::string& krPath) {
  const std::string kstrJob = ReadBytes(krPath);
  std::vector<std::string> vRows;
  for (size_t i = kstrJob.find(" moveto ("); i != std::string::npos; i = kstrJob.find(" moveto (", i + 1)) {
    const size_t kBegin = i + 9, kEnd = kstrJob.find(") show", kBegin);
    if (kEnd == std::string::npos) break;
    vRows.push_back(kstrJob.substr(kBegin, kEnd - kBegin));
  }
  return vRows;
}

std::vector<std::string> OutputLines(const std::string& krText) {
  std::vector<std::string> vLines;
  std::istringstream in(krText);
  for (std::string str; std::getline(in, str);) vLines.push_back(str);
  return vLines;
}

class PrintJobTest : public coredrivergdi::PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    setenv("ORDAN_PLATFORM_ROOT", m_strRoot.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORDAN_PLATFORM_ROOT");
    PrinterFixture::TearDown();
  }
  std::string WriteHostFile(const std::string& krName, const std::string& krData) {
    const std::string kstrPath = m_strRoot + "/" + krName;
    std::ofstream(kstrPath, std::ios::binary) << krData;
    return kstrPath;
  }
  // The printer, its handle not held here, and a scratch folder for the runs' output.
  void AddClosedPrinterAndScratch() {
    AddPrinter(nullptr);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
    m_strScratch = m_strRoot + "/temp/scratch";
    std::filesystem::create_directories(m_strScratch);
  }
  int Run(const std::vector<std::string>& krvArgs, std::string& rstrOut) {
    return ordantest::RunProgram(PrintJobProgram(), krvArgs, &rstrOut);
  }
  // A text printed on "Test PS" by a run of its own: the text in the root's
  // file NAME.txt, the job in drive_c/out/NAME.prn (rstrOutput).
  ordantest::ProgramOutcome PrintTextApart(const std::string& krName, const std::string& krText,
                                           std::string& rstrOutput) {
    const std::string kstrText = WriteHostFile(krName + ".txt", krText);
    rstrOutput = m_strRoot + "/drive_c/out/" + krName + ".prn";
    return ordantest::RunProgramApart(PrintJobProgram(), {"--output", rstrOutput, "Test PS", kstrText}, m_strRoot,
                                      m_strRoot);
  }
  std::string m_strScratch;
};

}  // namespace

TEST(PrintJobCommandLineTest, OptionsAndOperands) {
  struct Case {
    std::vector<std::string> vArgs;
    bool fOk;
    std::string strDevmode, strOutput;
    std::u16string strDocument;
  };
  const Case kaCases[] = {
      {{"Printer", "/t/notes.txt"}, true, "", "", u"notes.txt"},
      {{"--devmode", "/d.bin", "--output", "/o.prn", "Printer", "/t/a.txt"}, true, "/d.bin", "/o.prn", u"a.txt"},
      {{"Printer", "a.txt", "--document", "R\xC3\xA9sum\xC3\xA9"}, true, "", "", u"R\u00e9sum\u00e9"},
      {{"Printer"}, false, "", "", u""},
      {{"Printer", "a.txt", "extra"}, false, "", "", u""},
      {{"--colour", "red", "Printer", "a.txt"}, false, "", "", u""},
      {{"Printer", "a.txt", "--output"}, false, "", "", u""},
      {{"\xFF", "a.txt"}, false, "", "", u""},
      {{"Printer", "a.txt", "--document", ""}, false, "", "", u""},
      {{"Printer", ""}, false, "", "", u""},
      {{"Printer", "/t/"}, true, "", "", u"Text document"},
      {{"Printer", "/t/caf\xE9.txt"}, true, "", "", u"Text document"},
      // The job's file is named in Unicode: these bytes would name another.
      {{"--output", "/t/caf\xE9.prn", "Printer", "a.txt"}, false, "", "", u""},
      {{"--output", "/t/Gr\xC3\xBC\xC3\x9F" "e/M\xC3\xBCnchen.prn", "Printer", "a.txt"}, true, "",
       "/t/Gr\xC3\xBC\xC3\x9F" "e/M\xC3\xBCnchen.prn", u"a.txt"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.vArgs.front());
    PrintJobRequest oRequest;
    std::string strWhy;
    ASSERT_EQ(k.fOk, ParsePrintJobCommandLine(k.vArgs, oRequest, strWhy)) << strWhy;
    if (!k.fOk) {
      EXPECT_FALSE(strWhy.empty());
      continue;
    }
    EXPECT_TRUE(oRequest.strPrinter == u"Printer");
    EXPECT_EQ(k.strDevmode, oRequest.strDevmodeFile);
    EXPECT_EQ(k.strOutput, oRequest.strOutputFile);
    EXPECT_TRUE(k.strDocument == oRequest.strDocument);
  }
}

// A refusal that names what the user typed says it in one line of the
// terminal's text: a line break or an escape in an argument is written as its
// code, and a long argument by its start.
TEST(PrintJobCommandLineTest, ARefusalQuotesTheArgumentInOneLine) {
  struct Case {
    std::vector<std::string> vArgs;
    std::string strWhy;
  } const kaCases[] = {
      {{"--bad\x1B[31mRED\nline2", "P", "a.txt"}, "unknown option '--bad\\x1B[31mRED\\x0Aline2'"},
      {{"--" + std::string(5000, 'x'), "P", "a.txt"},
       "unknown option '--" + std::string(58, 'x') + "...' (5002 characters)"},
      {{"--devmode", "-\r", "P", "a.txt"}, "--devmode takes a file name, not '-\\x0D'"},
  };
  for (const Case& k : kaCases) {
    PrintJobRequest oRequest;
    std::string strWhy;
    EXPECT_FALSE(ParsePrintJobCommandLine(k.vArgs, oRequest, strWhy));
    EXPECT_EQ(strWhy, k.strWhy);
  }
}

TEST(PrintJobCommandLineTest, Utf8IsCheckedAsItIsDecoded) {
  struct Case {
    const char* psz;
    bool fOk;
    std::u16string str;
  };
  const Case kaCases[] = {{"abc", true, u"abc"},
                          {"\xE2\x82\xAC", true, u"\u20ac"},
                          {"\xF0\x9F\x98\x80", true, u"\U0001F600"},
                          {"\xC0\xAF", false, u""},          // overlong
                          {"\xED\xA0\x80", false, u""},      // a surrogate
                          {"\xE2\x82", false, u""},          // cut short
                          {"\x80", false, u""},
                          // ASCII runs read sixteen bytes at a time, and what follows them
                          {"abcdefgh", true, u"abcdefgh"},
                          {"0123456789abcdef0123456789abcdef0123\xF0\x9F\x98\x80", true,
                           u"0123456789abcdef0123456789abcdef0123\U0001F600"},
                          {"abcdefghijklmnopq\xE2\x82\xAC", true, u"abcdefghijklmnopq\u20ac"},
                          {"abcdefgh\xC3\xA9" "abcdefghi\xC3\xA9", true, u"abcdefgh\u00e9abcdefghi\u00e9"},
                          {"abcdefghijklmnop\x80", false, u""},
                          {"abcdefghi\xE2\x82", false, u""}};
  for (const Case& k : kaCases) {
    std::u16string str;
    EXPECT_EQ(k.fOk, PrintJobUtf16(k.psz, str)) << k.psz;
    if (k.fOk) {
      EXPECT_TRUE(str == k.str);
    }
  }
}

TEST(PlainTextDocumentTest, FormFeedsMakePagesAndLinesEndEveryWay) {
  const auto kvPages = SplitPlainText(u"one\r\ntwo\nthree\rfour\fnext\tpage\n\f");
  ASSERT_EQ(3u, kvPages.size());
  EXPECT_EQ((std::vector<std::u16string>{u"one", u"two", u"three", u"four"}), kvPages[0].vLines);
  EXPECT_EQ(std::vector<std::u16string>{u"next    page"}, kvPages[1].vLines);
  EXPECT_TRUE(kvPages[2].vLines.empty());
  EXPECT_EQ(1u, SplitPlainText(u"").size());
  // Ends and tabs far into long lines; other control characters stay.
  const auto kvLong = SplitPlainText(u"0123456789abcdef\tX0123456789\r\n0123456789abcdefghij\x0b\x01klmnopqrstuvwxyz\f"
                                     u"0123456789abcdefghijklmnopqrstu\r0123456789abcdefghijklmnopqrstuv\t");
  ASSERT_EQ(2u, kvLong.size());
  EXPECT_EQ((std::vector<std::u16string>{u"0123456789abcdef        X0123456789",
                                         u"0123456789abcdefghij\x0b\x01klmnopqrstuvwxyz"}),
            kvLong[0].vLines);
  EXPECT_EQ((std::vector<std::u16string>{u"0123456789abcdefghijklmnopqrstu", u"0123456789abcdefghijklmnopqrstuv        "}),
            kvLong[1].vLines);
}

// A text that comes in pieces of any size, cut also between CR and LF,
// makes the pages it makes whole, one page at a time.
TEST(PlainTextDocumentTest, PiecesOfAnySizeMakeThePagesOfTheWholeText) {
  const std::u16string kstrText = u"one\r\ntwo\r\rthree\n\f\ffour\tx\r\n\fend abcdefghijkl\tmnopqrstuvwxyz\n0123456789";
  const auto kvWhole = SplitPlainText(kstrText);
  ASSERT_EQ(4u, kvWhole.size());
  EXPECT_EQ((std::vector<std::u16string>{u"end abcdefghijkl        mnopqrstuvwxyz", u"0123456789"}), kvWhole[3].vLines);
  for (size_t cchPiece = 1; cchPiece <= kstrText.size(); ++cchPiece) {
    SCOPED_TRACE(cchPiece);
    size_t iNext = 0;
    PlainTextPageReader oReader([&](std::u16string& rstr) {
      if (iNext >= kstrText.size()) return false;
      rstr = kstrText.substr(iNext, cchPiece);
      iNext += cchPiece;
      return true;
    });
    size_t iPage = 0;
    for (PlainTextPage oPage; oReader.NextPage(oPage); ++iPage) {
      ASSERT_LT(iPage, kvWhole.size());
      EXPECT_EQ(kvWhole[iPage].vLines, oPage.vLines);
    }
    EXPECT_EQ(kvWhole.size(), iPage);
  }
}

// Bounded to a number of lines, a page comes in parts that go on where the
// last stopped; a form feed or the text's end still ends a page.
TEST(PlainTextDocumentTest, ABoundedReaderHandsAPageOnInPartsOfItsBound) {
  const std::u16string kstrText = u"1\n2\r\n3\r4\n5\f6\n7\n8\n\f9";
  bool fGiven = false;
  PlainTextPageReader oReader([&](std::u16string& rstr) {
    if (fGiven) return false;
    rstr = kstrText;
    return fGiven = true;
  });
  oReader.SetLinesMost(3);
  std::vector<std::pair<std::vector<std::u16string>, bool>> vParts;
  for (PlainTextPage oPage; oReader.NextPage(oPage);) vParts.emplace_back(oPage.vLines, oPage.fGoesOn);
  using Lines = std::vector<std::u16string>;
  const std::vector<std::pair<Lines, bool>> kvExpected = {{{u"1", u"2", u"3"}, true}, {{u"4", u"5"}, false},
                                                          {{u"6", u"7", u"8"}, true}, {{}, false},
                                                          {{u"9"}, false}};
  EXPECT_EQ(kvExpected, vParts);
}

// A text printed as it is read, a page's rows at a time, prints what the
// same text printed a whole page at a time does, byte for byte: form feeds
// or none, long lines wrapped across sheets (also lines longer than the
// reader holds at once), line ends of every kind.
TEST_F(PrintJobTest, ATextPrintedAsItIsReadPrintsWhatItsWholePagesPrint) {
  AddPrinter(nullptr);
  CoreDriverGdi::Install();
  std::u16string strRows, strWide, strWords;
  for (int i = 0; i < 150; ++i) strRows += u"row " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\n";
  for (int i = 0; i < 40; ++i) strWide += std::u16string(300, char16_t(u'A' + i % 26)) + u"\r\n";
  for (int i = 0; i < 2000; ++i) strWords += u"word\t" + std::u16string(i % 7, u'x') + (i % 50 == 49 ? u"\r" : u" ");
  // Lines longer than the reader holds at once: words and tabs, no blank at
  // all, and blanks across the place it hands the line on.
  std::u16string strLongWords, strLongBlanks;
  for (int i = 0; i < 30000; ++i) strLongWords += (i % 9 == 0 ? u"\t" : u"w") + std::u16string(i % 5, u'o') + u" ";
  strLongBlanks = std::u16string(PlainTextPageReader::kcchLinePart - 50, u'b') + std::u16string(9000, u' ') + u"end" +
                  std::u16string(5000, u' ') + u"\n" + std::u16string(3 * PlainTextPageReader::kcchLinePart, u'n');
  const std::pair<const char*, std::u16string> kaTexts[] = {
      {"short", u"one line"},
      {"empty", u""},
      {"rows without form feeds", strRows},
      {"lines wider than the page", strWide},
      {"words and tabs, CR alone", strWords},
      {"form feeds mid-page and at page ends", strRows.substr(0, 40) + u"\f" + strRows + u"\f\f" + strRows.substr(0, 66)},
      {"a trailing form feed", strRows + u"\f"},
      {"CR LF and CR", u"a\r\nb\rc\n\r\n\r\rd"},
      {"a line of words and tabs longer than a reader's part", u"first\n" + strLongWords + u"\nlast\f" + strLongWords},
      {"long lines of blanks and of no blank", strLongBlanks},
      {"accented", u"Gr\u00fc\u00dfe aus K\u00f6ln, \u00e9t\u00e9 \u20ac\n\u00c5ngstr\u00f6m"},
  };
  const auto kfnJob = [](const std::function<int(HDC)>& kfnPrint) {
    const HDC khdc = CreateDCW(nullptr, u"Test PS", nullptr, nullptr);
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Same", nullptr, nullptr, 0};
    const int kiJob = StartDocW(khdc, &oDoc);
    const int kcPages = kfnPrint(khdc);
    EXPECT_GT(EndDoc(khdc), 0);
    DeleteDC(khdc);
    std::vector<BYTE> vJob;
    EXPECT_TRUE(plat::ReadJobData(DWORD(kiJob), &vJob));
    // The job's number and time stamps are its own.
    std::string strJob(vJob.begin(), vJob.end()), strKept;
    std::istringstream in(strJob);
    for (std::string strLine; std::getline(in, strLine);)
      if (strLine.find("Date") == std::string::npos && strLine.find("JOB") == std::string::npos) strKept += strLine + "\n";
    return std::pair(kcPages, strKept);
  };
  for (const auto& krCase : kaTexts) {
    const std::u16string& krstrText = krCase.second;
    SCOPED_TRACE(krCase.first);
    const auto kWhole = kfnJob([&](HDC hdc) { return PrintPlainText(hdc, SplitPlainText(krstrText)); });
    const auto kRead = kfnJob([&](HDC hdc) {
      // Pieces of 7 cut lines, CR LF pairs and pages anywhere.
      size_t iNext = 0;
      const size_t kcchPiece = krstrText.size() > 100000 ? 4099 : 7;
      PlainTextPageReader oReader([&](std::u16string& rstr) {
        if (iNext >= krstrText.size()) return false;
        rstr = krstrText.substr(iNext, kcchPiece);
        iNext += kcchPiece;
        return true;
      });
      return PrintPlainText(hdc, oReader);
    });
    EXPECT_GE(kWhole.first, 1);
    EXPECT_EQ(kWhole.first, kRead.first);
    EXPECT_TRUE(kWhole.second == kRead.second);
  }
}

TEST_F(PrintJobTest, PrintsATextFileToThePortsFile) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "First page line 1\nline 2\n\fSecond page\n\fThird page\n");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/printed.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
  const std::vector<std::string> kvLines = OutputLines(strOut);
  ASSERT_EQ(2u, kvLines.size()) << strOut;
  EXPECT_EQ(0u, kvLines[0].find("job "));
  EXPECT_EQ("output " + kstrOutput, kvLines[1]);
  std::ifstream in(kstrOutput, std::ios::binary);
  const std::string kstrJob((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(std::string::npos, kstrJob.find("/Courier-Ord0 findfont"));
  EXPECT_NE(std::string::npos, kstrJob.find("(First page line 1) show"));
  const auto kvPages = Render(kstrJob);
  ASSERT_EQ(3u, kvPages.size());
  for (const auto& kro : kvPages) {
    EXPECT_EQ(595, kro.iWidth);
    EXPECT_GT(kro.cInk, 50u);
  }
}

// A port that writes no file keeps the job in the queue: the run says so
// and how to print into a file.
TEST_F(PrintJobTest, APortThatWritesNoFileIsSaidWithTheWayToAFile) {
  AddPrinter(nullptr, u"LPT1:");
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  std::string strOut;
  ASSERT_EQ(0, Run({"Test PS", kstrText}, strOut));
  const std::vector<std::string> kvLines = OutputLines(strOut);
  ASSERT_EQ(2u, kvLines.size()) << strOut;
  EXPECT_EQ(0u, kvLines[0].find("job "));
  EXPECT_EQ("output none (the port LPT1: writes no file; --output FILE prints the job into one)", kvLines[1]);
}

// A job held in the queue while it was spooled (paused by another) is said
// held, with the file it goes into when it is resumed, and goes there then.
TEST_F(PrintJobTest, AJobHeldWhileItIsSpooledIsSaidHeld) {
  AddPrinter(nullptr, u"LPT1:");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/held.prn";
  struct Case {
    std::vector<std::string> vOptions;
    std::string strSaid;
  } const kaCases[] = {
      {{"--output", kstrOutput}, "output none (the job is held; it goes into " + kstrOutput + " when it is resumed)"},
      {{}, "output none (the job is held, and the port LPT1: writes no file)"},
  };
  DWORD dwJob = 0;
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.strSaid);
    // The job is paused as soon as it is seen; one that ended before that
    // is printed again from a longer text, into no file of the one before.
    bool fHeld = false;
    std::string strOut;
    for (size_t cPages = 400; !fHeld && cPages <= 400 * 64; cPages *= 4) {
      std::filesystem::remove(kstrOutput);
      std::string strText;
      for (size_t i = 0; i < cPages; ++i) strText += "page " + std::to_string(i) + "\f";
      const std::string kstrText = WriteHostFile("long.txt", strText);
      ++dwJob;
      std::vector<std::string> vArgs = krCase.vOptions;
      vArgs.insert(vArgs.end(), {"Test PS", kstrText});
      int iStatus = -1;
      std::atomic<bool> fEnded{false};
      std::thread run([&] {
        iStatus = Run(vArgs, strOut);
        fEnded = true;
      });
      DWORD cb = 0;
      while (!fEnded && !GetJobW(m_hPrinter, dwJob, 1, nullptr, 0, &cb) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Its pages are counted as it ends, after which it reads the pause.
      bool fInTime = SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_PAUSE) != FALSE;
      std::vector<BYTE> vInfo(4096);
      fInTime = fInTime && GetJobW(m_hPrinter, dwJob, 2, vInfo.data(), DWORD(vInfo.size()), &cb) &&
                reinterpret_cast<const JOB_INFO_2W*>(vInfo.data())->TotalPages == 0;
      run.join();
      ASSERT_EQ(0, iStatus) << strOut;
      const std::vector<std::string> kvLines = OutputLines(strOut);
      ASSERT_EQ(2u, kvLines.size()) << strOut;
      EXPECT_EQ("job " + std::to_string(dwJob), kvLines[0]);
      fHeld = fInTime;
      if (!fHeld) SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_DELETE);
    }
    ASSERT_TRUE(fHeld) << "every job ended before it was seen";
    EXPECT_EQ(krCase.strSaid, OutputLines(strOut)[1]);
    EXPECT_FALSE(std::filesystem::exists(kstrOutput));
    ASSERT_TRUE(SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_RESUME));
    EXPECT_EQ(!krCase.vOptions.empty(), ReadBytes(kstrOutput).find("(page 0) show") != std::string::npos);
    SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_DELETE);
  }
}

TEST_F(PrintJobTest, ADevmodeFromAFileTurnsThePages) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "Landscape\n");
  const DEVMODEW kdm = coredrivergdi::A4Devmode(DMORIENT_LANDSCAPE);
  const std::string kstrDevmode =
      WriteHostFile("landscape.dm", std::string(reinterpret_cast<const char*>(&kdm), sizeof kdm));
  const std::string kstrOutput = m_strRoot + "/drive_c/out/landscape.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--devmode", kstrDevmode, "--output", kstrOutput, "Test PS", kstrText}, strOut));
  std::ifstream in(kstrOutput, std::ios::binary);
  const auto kvPages = Render(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_EQ(1u, kvPages.size());
  EXPECT_EQ(842, kvPages[0].iWidth);
}

TEST_F(PrintJobTest, BadRequestsPrintNothing) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrShort = WriteHostFile("short.dm", std::string(100, '\0'));
  DEVMODEW dm = coredrivergdi::A4Devmode();
  dm.dmDriverExtra = 50;  // announces private bytes the file lacks
  const std::string kstrLying = WriteHostFile("lying.dm", std::string(reinterpret_cast<const char*>(&dm), sizeof dm));
  const std::string kstrNotUtf8 = WriteHostFile("latin1.txt", "caf\xE9\n");
  // Read in blocks: a bad byte far behind the first block, and a character
  // cut short at the text's end, still refuse the text before any job.
  const std::string kstrLateNotUtf8 = WriteHostFile("late-latin1.txt", std::string(200000, 'a') + "caf\xE9\n");
  const std::string kstrCutShort = WriteHostFile("cut-short.txt", std::string(65535, 'a') + "\xE2\x82");
  const std::string kstrEmpty = WriteHostFile("empty.txt", "");
  const std::string kstrMarkOnly = WriteHostFile("mark-only.txt", "\xEF\xBB\xBF");
  const std::string kstrPipe = m_strRoot + "/text.pipe";
  ASSERT_EQ(0, mkfifo(kstrPipe.c_str(), 0600));
  struct Case {
    const char* pszName;
    std::vector<std::string> vArgs;
    int iStatus;
  };
  const Case kaCases[] = {
      {"no operands", {}, 2},
      {"unknown printer", {"No such printer", kstrText}, 1},
      {"missing text file", {"Test PS", m_strRoot + "/missing.txt"}, 1},
      {"text not UTF-8", {"Test PS", kstrNotUtf8}, 1},
      {"text not UTF-8 far into it", {"Test PS", kstrLateNotUtf8}, 1},
      {"text cut in a character", {"Test PS", kstrCutShort}, 1},
      // Nothing to print would come out as a blank sheet.
      {"empty text file", {"Test PS", kstrEmpty}, 1},
      {"text of a byte order mark only", {"Test PS", kstrMarkOnly}, 1},
      {"--output named in other bytes than UTF-8", {"--output", m_strRoot + "/caf\xE9.prn", "Test PS", kstrText}, 2},
      {"DEVMODE file too short", {"--devmode", kstrShort, "Test PS", kstrText}, 1},
      {"DEVMODE sizes wrong", {"--devmode", kstrLying, "Test PS", kstrText}, 1},
      // Read twice, a pipe's or a device's text would print as empty pages.
      {"text from a device", {"Test PS", "/dev/null"}, 1},
      {"text from a pipe", {"Test PS", kstrPipe}, 1},
      // No writer ever comes: the open itself would wait for good.
      {"DEVMODE from a pipe", {"--devmode", kstrPipe, "Test PS", kstrText}, 1},
      {"DEVMODE from a device", {"--devmode", "/dev/zero", "Test PS", kstrText}, 1},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    std::string strOut;
    EXPECT_EQ(k.iStatus, Run(k.vArgs, strOut));
    EXPECT_TRUE(strOut.empty());
  }
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
}

// A printer's name beyond ASCII is said as the user wrote it, by the job
// and by the settings' help alike.
TEST_F(PrintJobTest, APrintersNameIsSaidAsGiven) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrSaid =
      "printjob: printer 'B\xC3\xBCro \xE2\x82\xAC Drucker' is not known (printjob --list shows the printers)\n";
  for (const std::vector<std::string>& krvArgs :
       {std::vector<std::string>{"B\xC3\xBCro \xE2\x82\xAC Drucker", kstrText},
        std::vector<std::string>{"--help-settings", "B\xC3\xBCro \xE2\x82\xAC Drucker"}}) {
    SCOPED_TRACE(krvArgs[0]);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(PrintJobProgram(), krvArgs, m_strRoot, m_strRoot);
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ(kstrSaid, koRun.strErr);
  }
}

// A plug-in file of the driver whose body is no module (other bytes, or a
// module cut short) ends the run with that said and prints nothing: not
// "the printer driver is unknown", and no crash of the loader on a cut file.
TEST_F(PrintJobTest, ADamagedPlugInOfTheDriverIsSaid) {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::string strHead(4096, '\0');
  in.read(strHead.data(), std::streamsize(strHead.size()));
  ASSERT_EQ(0, strHead.compare(0, 4, "\x7F" "ELF"));
  AddPrinter("[OEMFiles]\r\nOEMDriverFile1=render.dll\r\n");
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  for (const std::string& krBody : {std::string(20000, 'Z'), strHead}) {
    SCOPED_TRACE(krBody.substr(0, 4));
    std::ofstream(plat::ToHostPath(u"C:\\drv\\render.dll"), std::ios::binary) << krBody;
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(PrintJobProgram(), {"Test PS", kstrText}, m_strRoot, m_strRoot);
    EXPECT_EQ(1, koRun.iStatus) << koRun.strErr;
    EXPECT_EQ("", koRun.strOut);
    EXPECT_NE(std::string::npos, koRun.strErr.find("a plug-in file of the printer's driver is damaged")) << koRun.strErr;
    EXPECT_NE(std::string::npos, koRun.strErr.find(plat::ToHostPath(u"C:\\drv\\render.dll") + ": ")) << koRun.strErr;
  }
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
}

// A device the job goes into that refuses it (full) ends the run with its
// reason and the device named, and the device stays as it was.
TEST_F(PrintJobTest, AJobTheDeviceRefusesIsSaidWithTheDevice) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrDevice = m_strRoot + "/drive_c/full";
  // The system's device that is always full; making one needs the right to.
  if (mknod(kstrDevice.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device can be made here";
  // printjob speaks English, the system's reason too for a German user.
  const char* kpszLocale = std::getenv("LC_ALL");
  const std::string kstrLocale = kpszLocale != nullptr ? kpszLocale : "";
  for (const char* pszLocale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(pszLocale);
    setenv("LC_ALL", pszLocale, 1);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", kstrDevice, "Test PS", kstrText}, m_strRoot, m_strRoot);
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ("", koRun.strOut);
    EXPECT_EQ("printjob: the document cannot end (its job goes into " + kstrDevice +
                  "): There is not enough space on the disk. (112)\n",
              koRun.strErr);
  }
  if (kpszLocale != nullptr)
    setenv("LC_ALL", kstrLocale.c_str(), 1);
  else
    unsetenv("LC_ALL");
  struct stat st {};
  ASSERT_EQ(0, lstat(kstrDevice.c_str(), &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // The failed job leaves the queue and its spool file goes with it.
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator(
           plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS"), ec))
    ADD_FAILURE() << "left in the spool folder: " << krEntry.path();
}

// A DEVMODE that cannot be saved (the disk is full) is said with why, and
// nothing is printed.
TEST_F(PrintJobTest, ADevmodeThatCannotBeSavedIsSaidWithWhyAndPrintsNothing) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrDevice = m_strRoot + "/drive_c/full";
  const DEVMODEW kdm = coredrivergdi::A4Devmode();
  const std::string kstrDevmode = WriteHostFile("job.dm", std::string(reinterpret_cast<const char*>(&kdm), sizeof kdm));
  if (mknod(kstrDevice.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device can be made here";
  const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
      PrintJobProgram(), {"--devmode", kstrDevmode, "--save-devmode", kstrDevice, "Test PS", kstrText}, m_strRoot,
      m_strRoot);
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("", koRun.strOut);
  EXPECT_EQ("printjob: " + kstrDevice + ": cannot be written (No space left on device): the DEVMODE is not saved\n",
            koRun.strErr);
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
}

// A plug-in file of the driver that is not there is named, for the plain
// print (the device context) and for a setting (the DEVMODE) alike.
TEST_F(PrintJobTest, AMissingPlugInOfTheDriverIsNamed) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  struct Case {
    const char* pszIni;
    std::vector<std::string> vArgs;
    const char16_t* pszFile;
  } const kaCases[] = {
      {"[OEMFiles]\r\nOEMDriverFile1=render.dll\r\n", {"Test PS", kstrText}, u"C:\\drv\\render.dll"},
      {"[OEMFiles]\r\nOEMConfigFile1=ui.dll\r\n", {"Test PS", kstrText}, u"C:\\drv\\ui.dll"},
      {"[OEMFiles]\r\nOEMConfigFile1=ui.dll\r\n", {"--copies", "2", "Test PS", kstrText}, u"C:\\drv\\ui.dll"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszIni) + k.vArgs[0]);
    std::ofstream(plat::ToHostPath(u"C:\\drv\\test.ini")) << k.pszIni;
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(PrintJobProgram(), k.vArgs, m_strRoot, m_strRoot);
    EXPECT_EQ(1, koRun.iStatus) << koRun.strErr;
    EXPECT_EQ("", koRun.strOut);
    EXPECT_NE(std::string::npos, koRun.strErr.find("a plug-in file of the printer's driver is missing (reinstall the "
                                                   "driver): " + plat::ToHostPath(k.pszFile) + "\n"))
        << koRun.strErr;
  }
}

// A plug-in file that the driver's set-up lists among its files is the
// driver's: a job without it ends with 1 and the file named, and nothing is
// printed, where it printed bare PostScript with the core driver alone and
// said nothing; once the file is there the job prints, and after it went
// again the job is refused again.
TEST_F(PrintJobTest, APlugInFileTheDriversSetUpListsIsNamedWhenItIsMissing) {
  AddPrinter(nullptr, u"FILE:", std::u16string(u"C:\\drv\\test.ini\0", 16));
  ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrIni = plat::ToHostPath(u"C:\\drv\\test.ini");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/listed.prn";
  const struct {
    const char* pszName;
    bool fIni;
  } kaCases[] = {{"missing from the start", false}, {"there", true}, {"gone again", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    if (k.fIni)
      std::ofstream(kstrIni) << "[OEMFiles]\r\n";
    else
      std::filesystem::remove(kstrIni);
    std::filesystem::remove(kstrOutput);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strRoot, m_strRoot);
    EXPECT_EQ(k.fIni ? 0 : 1, koRun.iStatus) << koRun.strErr;
    EXPECT_EQ(k.fIni, koRun.strOut.find("job 1\n") == 0) << koRun.strOut;
    EXPECT_EQ(k.fIni ? "" : "printjob: the printer's device context cannot be made: a plug-in file of the "
                            "printer's driver is missing (reinstall the driver): " + kstrIni + "\n",
              koRun.strErr);
    EXPECT_EQ(k.fIni, std::filesystem::exists(kstrOutput));
  }
}

// The text is read in blocks of 16 KiB (64 KiB ends the fourth): a
// character that a block's end cuts is printed whole.
TEST_F(PrintJobTest, ACharacterAcrossTheReadBlocksPrintsWhole) {
  AddPrinter(nullptr);
  std::string strText(65535, 'a');
  strText += "\n\xE2\x82\xAC sign\n";  // the euro sign's three bytes start at the second block
  strText.replace(65534, 1, "\xC3\xA9");   // and one character of two bytes spans both
  const std::string kstrText = WriteHostFile("blocks.txt", strText);
  const std::string kstrOutput = m_strRoot + "/drive_c/out/blocks.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
  std::ifstream in(kstrOutput, std::ios::binary);
  const std::string kstrJob((std::istreambuf_iterator<char>(in)), {});
  // The euro sign is one character, the e acute one, each printed as itself.
  EXPECT_NE(std::string::npos, kstrJob.find("aa\\351) show"));
  const std::string kstrRead = ReadBack(kstrJob);
  EXPECT_NE(std::string::npos, kstrRead.find("a\xC3\xA9")) << kstrRead.substr(kstrRead.size() - 300);
  EXPECT_NE(std::string::npos, kstrRead.find("\xE2\x82\xAC sign")) << kstrRead;
}

// Each cut a block's end can make of a character (one of two bytes, one
// of three after its first and after its second byte) carries its first
// bytes to the next block: every character prints whole, and none is lost
// or doubled.
TEST_F(PrintJobTest, EveryCutOfACharacterByTheReadBlocksPrintsWhole) {
  AddPrinter(nullptr);
  struct Cut {
    const char* pszCharacter;
    size_t cbBefore;  // its bytes in the block before
  };
  const Cut kaCuts[] = {{"\xC3\xA9", 1}, {"\xE2\x82\xAC", 1}, {"\xE2\x82\xAC", 2}, {"\xC3\xA9", 0}};
  std::string strText;
  for (size_t k = 0; k < std::size(kaCuts); ++k) {
    // Line k's character starts cbBefore bytes before block k + 1 ends.
    const size_t kcbFill = (k + 1) * kcbPrintJobTextBlock - kaCuts[k].cbBefore - strText.size();
    strText += std::string(kcbFill, char('a' + k)) + kaCuts[k].pszCharacter + "\n";
  }
  const std::string strExpected = strText;
  const std::string kstrText = WriteHostFile("cuts.txt", strText);
  const std::string kstrOutput = m_strRoot + "/drive_c/out/cuts.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
  // The rows' breaks and the sheets' ends read back as blanks: the text has none.
  const auto kfnLetters = [](std::string str) {
    str.erase(std::remove_if(str.begin(), str.end(), [](unsigned char uch) { return std::isspace(uch) != 0; }),
              str.end());
    return str;
  };
  const std::string kstrRead = kfnLetters(ReadBack(ReadBytes(kstrOutput)));
  const std::string kstrExpected = kfnLetters(strExpected);
  EXPECT_EQ(kstrExpected.size(), kstrRead.size());
  // (Not EXPECT_EQ: a difference would print 64 KiB of letters.)
  EXPECT_TRUE(kstrRead == kstrExpected);
}

// A line that goes on breaks after the row's last blank: no word is cut at
// the edge (a row of one long word still is), and the rows joined give the
// line back.
TEST_F(PrintJobTest, ALongLineBreaksAfterItsRowsLastBlank) {
  AddPrinter(nullptr);
  std::string strLine;
  for (int i = 0; i < 12; ++i) strLine += "a fax phone book ";
  strLine += std::string(120, 'w');
  const std::string kstrText = WriteHostFile("words.txt", strLine + "\nEND\n");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/words.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
  std::vector<std::string> vRows = ShownRows(kstrOutput);
  ASSERT_EQ(6u, vRows.size());
  EXPECT_EQ("END", vRows.back());
  vRows.pop_back();
  std::string strPrinted;
  for (const std::string& krRow : vRows) strPrinted += krRow;
  EXPECT_EQ(strLine, strPrinted);
  // The words' rows end at a blank, the next starts with a word; the long
  // word fills its first row.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(' ', vRows[i].back()) << vRows[i];
    EXPECT_NE(' ', vRows[i + 1].front()) << vRows[i + 1];
  }
  EXPECT_EQ("a fax phone book ", vRows[2].substr(vRows[2].size() - 17));
  EXPECT_EQ(std::string(vRows[3].size(), 'w'), vRows[3]);
  EXPECT_GT(vRows[3].size(), 90u);
  EXPECT_EQ(std::string(vRows[4].size(), 'w'), vRows[4]);
}

// Accented and other letters print as themselves wherever the printer's
// Courier holds them: Ghostscript's, Nimbus Mono PS (fonts-urw-base35, which
// the set-up's ghostscript brings), holds Latin-1, Latin Extended-A, Greek,
// Cyrillic and the typographic punctuation. Ghostscript's txtwrite reads
// each line back; ASCII's quotes are the straight ones typed.
TEST_F(PrintJobTest, AccentedAndNonLatinLettersPrintAsThemselves) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  AddPrinter(nullptr);
  const struct {
    const char* pszSet;
    const char* pszLine;
  } kaCases[] = {
      {"Latin-1", "caf\xC3\xA9 na\xC3\xAFve Gr\xC3\xBC\xC3\x9F" "e se\xC3\xB1or \xC3\x86r\xC3\xB8sk\xC3\xB8" "bing \xC2\xBD \xC2\xA7 \xC3\xBF"},
      {"Latin Extended-A", "\xC5\x81\xC3\xB3" "d\xC5\xBA Kra\xC5\xBC P\xC5\x99" "e\xC5\xA1tice \xC4\xB0stanbul \xC5\x93uvre \xC4\x9F" "a"},
      {"Greek", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5 \xCE\xA9"},
      {"Cyrillic", "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB5\xD1\x89\xD1\x91 \xD0\xAF\xD0\xB6"},
      {"punctuation", "\xE2\x82\xAC 5 \xE2\x80\x9C" "quoted\xE2\x80\x9D \xE2\x80\x94 and\xE2\x80\xA6 it's `x'"},
  };
  std::string strText;
  for (const auto& kr : kaCases) strText += std::string(kr.pszLine) + "\n";
  const std::string kstrText = WriteHostFile("letters.txt", strText);
  const std::string kstrOutput = m_strRoot + "/drive_c/out/letters.prn";
  const ordantest::ProgramOutcome koRun =
      ordantest::RunProgramApart(PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strRoot, m_strRoot);
  ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
  EXPECT_EQ("", koRun.strErr);
  std::ifstream in(kstrOutput, std::ios::binary);
  const std::string kstrRead = ReadBack(std::string((std::istreambuf_iterator<char>(in)), {}));
  for (const auto& kr : kaCases) EXPECT_NE(std::string::npos, kstrRead.find(kr.pszLine)) << kr.pszSet << "\n" << kstrRead;
}

// A text an editor saved with the UTF-8 byte order mark prints from its first
// letter: the mark is no character of the text.
TEST_F(PrintJobTest, AByteOrderMarkBeforeTheTextIsNotPrinted) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("marked.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\nEND\n");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/marked.prn";
  const ordantest::ProgramOutcome koRun =
      ordantest::RunProgramApart(PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strRoot, m_strRoot);
  ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
  EXPECT_EQ("", koRun.strErr);
  EXPECT_EQ(2u, ShownRows(kstrOutput).size());
  const std::string kstrRead = ReadBack(ReadBytes(kstrOutput));
  EXPECT_NE(std::string::npos, kstrRead.find("Gr\xC3\xBC\xC3\x9F" "e")) << kstrRead;
  EXPECT_EQ(std::string::npos, kstrRead.find("\xE2\x96\xA1")) << kstrRead;
}

// Characters no font of the printer holds (no installed font has CJK) print
// as one replacement mark each, and printjob says so once: how many, the
// first of them.
TEST_F(PrintJobTest, CharactersThePrintersFontLacksPrintAsOneMarkEachAndAreSaidOnce) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  AddPrinter(nullptr);
  std::string strOutput;
  const ordantest::ProgramOutcome koRun =
      PrintTextApart("cjk", "\xE4\xB8\xAD\xE6\x96\x87 text\nline two \xF0\x9F\x98\x80 \xE4\xB8\xAD\n", strOutput);
  ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
  EXPECT_EQ("printjob: 4 characters of the text are not in the printer's font and printed as a replacement mark "
            "(the first: \xE4\xB8\xAD U+4E2D)\n",
            koRun.strErr);
  std::ifstream in(strOutput, std::ios::binary);
  const std::string kstrRead = ReadBack(std::string((std::istreambuf_iterator<char>(in)), {}));
  // The font's white square, one for each.
  EXPECT_NE(std::string::npos, kstrRead.find("\xE2\x96\xA1\xE2\x96\xA1 text")) << kstrRead;
  EXPECT_NE(std::string::npos, kstrRead.find("line two \xE2\x96\xA1 \xE2\x96\xA1")) << kstrRead;
}

// The characters found printable are kept for the rows after theirs: a row
// of a character the font lacks whose code shares its low bits with a kept
// one ('A' and U+8041, 'a' and U+7061, the blank and U+6020, the euro sign
// and U+20EC or U+10AC), the others kept, is still asked and counted.
TEST_F(PrintJobTest, ACharacterTheFontLacksIsCountedAfterOneOfTheSameLowBitsPrinted) {
  AddPrinter(nullptr);
  std::string strOutput;
  const ordantest::ProgramOutcome koRun = PrintTextApart("kept",
                                                         "Aa text \xE2\x82\xAC\n"
                                                         "A\xE8\x81\x81\n"
                                                         "a\xE7\x81\xA1 \xE6\x80\xA0\n"
                                                         "\xE2\x82\xAC \xE2\x83\xAC\n"
                                                         "\xE2\x82\xAC\xE1\x82\xAC\n",
                                                         strOutput);
  ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
  EXPECT_EQ("printjob: 5 characters of the text are not in the printer's font and printed as a replacement mark "
            "(the first: \xE8\x81\x81 U+8041)\n",
            koRun.strErr);
}

TEST_F(PrintJobTest, APageThatIsFullGoesOnOnTheNext) {
  AddPrinter(nullptr);
  std::string strText;
  for (int i = 1; i <= 150; ++i) strText += "Line " + std::to_string(i) + "\n";
  const std::string kstrText = WriteHostFile("long.txt", strText);
  const std::string kstrOutput = m_strRoot + "/drive_c/out/long.prn";
  std::string strOut;
  ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
  std::ifstream in(kstrOutput, std::ios::binary);
  const std::string kstrJob((std::istreambuf_iterator<char>(in)), {});
  // Ten points and its leading on an A4 page: more than one page, each line once.
  const auto kvPages = Render(kstrJob);
  EXPECT_GE(kvPages.size(), 2u);
  EXPECT_LE(kvPages.size(), 3u);
  EXPECT_NE(std::string::npos, kstrJob.find("(Line 150) show"));
  EXPECT_EQ(kstrJob.find("(Line 75) show"), kstrJob.rfind("(Line 75) show"));
}

// A line wider than the page goes on on the rows below it, every character
// once and none past the page's right edge (Courier of 10 points advances 6
// points a character on A4's 595).
TEST_F(PrintJobTest, ALineWiderThanThePageGoesOnOnTheNextRows) {
  AddPrinter(nullptr);
  struct Case {
    const char* pszName;
    size_t cch;
    size_t cRowsLeast, cRowsMost;
  } const kaCases[] = {
      {"a short line", 40, 1, 1},
      {"a line of two rows", 120, 2, 2},
      {"a line of many rows", 1000, 11, 12},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    std::string strLine;
    for (size_t i = 0; i < k.cch; ++i) strLine.push_back(char('a' + i % 26));
    const std::string kstrText = WriteHostFile("wide.txt", strLine + "\nEND\n");
    const std::string kstrOutput = m_strRoot + "/drive_c/out/wide.prn";
    std::string strOut;
    ASSERT_EQ(0, Run({"--output", kstrOutput, "Test PS", kstrText}, strOut));
    std::vector<std::string> vRows = ShownRows(kstrOutput);
    ASSERT_FALSE(vRows.empty());
    EXPECT_EQ("END", vRows.back());
    vRows.pop_back();
    EXPECT_GE(vRows.size(), k.cRowsLeast);
    EXPECT_LE(vRows.size(), k.cRowsMost);
    std::string strPrinted;
    for (const std::string& krRow : vRows) {
      EXPECT_LE(krRow.size() * 6, 595u - 12u) << krRow;
      strPrinted += krRow;
    }
    EXPECT_EQ(strLine, strPrinted);
    EXPECT_EQ(1u, Render(ReadBytes(kstrOutput)).size());
  }
}

// A root without printers is named by its folder; one left unnamed (the
// account's own, which a user who forgot ORDAN_PLATFORM_ROOT lists) says
// so, where the list named a "drive_c" inside it and nothing of the variable.
TEST_F(PrintJobTest, AListWithoutPrintersNamesTheRootAndWhetherItWasGiven) {
  const std::string kstrHome = m_strRoot + "/home";
  std::filesystem::create_directories(kstrHome);
  const char* kpszHome = std::getenv("HOME");
  const std::string kstrHomeBefore = kpszHome != nullptr ? kpszHome : "";
  const struct {
    bool fNamed;
    std::string strSaid;
  } kaCases[] = {
      {true, "no printers under the platform root " + m_strRoot + "\n"},
      {false, "no printers under the platform root " + kstrHome +
                  "/.local/state/ordan (ORDAN_PLATFORM_ROOT is not set; after scripts/run.sh it is "
                  "build/samplemodel/root)\n"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fNamed ? "named" : "not named");
    if (!k.fNamed) {
      unsetenv("ORDAN_PLATFORM_ROOT");
      setenv("HOME", kstrHome.c_str(), 1);
    }
    std::string strOut;
    EXPECT_EQ(0, Run({"--list"}, strOut));
    setenv("ORDAN_PLATFORM_ROOT", m_strRoot.c_str(), 1);
    if (kpszHome != nullptr) setenv("HOME", kstrHomeBefore.c_str(), 1);
    EXPECT_EQ(k.strSaid, strOut);
  }
}

// A platform root that is no folder is a mistyped one: nothing is asked or
// printed, and no empty machine is made in its place.
TEST_F(PrintJobTest, APlatformRootThatIsNoFolderEndsTheRunUntouched) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrMissing = m_strRoot + "/no-such-root", kstrFile = WriteHostFile("a-file", "x");
  for (const std::string& krstrRoot : {kstrMissing, kstrFile}) {
    for (const std::vector<std::string>& krvArgs : {std::vector<std::string>{"--list"},
                                                    std::vector<std::string>{"Test PS", kstrText}}) {
      SCOPED_TRACE(krstrRoot + " " + krvArgs[0]);
      setenv("ORDAN_PLATFORM_ROOT", krstrRoot.c_str(), 1);
      std::string strOut;
      EXPECT_EQ(1, Run(krvArgs, strOut));
      setenv("ORDAN_PLATFORM_ROOT", m_strRoot.c_str(), 1);
      EXPECT_EQ("", strOut);
      EXPECT_FALSE(std::filesystem::is_directory(kstrMissing));
    }
  }
}

// An account the platform could have no user of (its name a path, or
// too long) runs nothing: the run names the variable and what is wrong,
// and makes nothing under the root. A name with a space and letters beyond
// ASCII, and one of the longest, are a user's like any other.
TEST_F(PrintJobTest, AnAccountNameThePlatformRefusesEndsTheRunUntouched) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const auto Folders = [this] {
    std::vector<std::string> v;
    for (const auto& kr : std::filesystem::recursive_directory_iterator(m_strRoot))
      if (kr.is_directory()) v.push_back(kr.path().string());
    std::sort(v.begin(), v.end());
    return v;
  };
  const auto RunAs = [&](const char* pszAccount) {
    setenv("ORDAN_ACCOUNT", pszAccount, 1);
    ordantest::ProgramOutcome o =
        ordantest::RunProgramApart(PrintJobProgram(), {"Test PS", kstrText}, m_strRoot, m_strRoot);
    unsetenv("ORDAN_ACCOUNT");
    return o;
  };
  const std::vector<std::string> kvBefore = Folders();
  const struct {
    const char* pszName;
    const char* pszWhy;
  } kaRefused[] = {
      {"../x", "it holds '/'"},
      {"a\\b", "it holds '\\'"},
      {"a/b", "it holds '/'"},
      {"..", "only dots and spaces"},
      {"a:b", "it holds ':'"},
      {"a*b", "it holds '*'"},
      {"a?b", "it holds '?'"},
      {"a\"b", "it holds '\"'"},
      {"a<b", "it holds '<'"},
      {"a>b", "it holds '>'"},
      {"a|b", "it holds '|'"},
      {"a\tb", "a control character"},
      {"abcdefghijklmnopqrstu", "21 characters; a user name has at most 20"},
  };
  for (const auto& k : kaRefused) {
    SCOPED_TRACE(k.pszName);
    const ordantest::ProgramOutcome koRun = RunAs(k.pszName);
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ("", koRun.strOut);
    EXPECT_EQ(0u, koRun.strErr.rfind("printjob: ORDAN_ACCOUNT=\"", 0)) << koRun.strErr;
    EXPECT_NE(std::string::npos, koRun.strErr.find(k.pszWhy)) << koRun.strErr;
    EXPECT_EQ(std::string::npos, koRun.strErr.find('\t')) << "shown unescaped";
    EXPECT_EQ(kvBefore, Folders());
  }
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
  for (const char* pszName : {"Zo\xC3\xAB van Dam", "abcdefghijklmnopqrst"}) {
    SCOPED_TRACE(pszName);
    const ordantest::ProgramOutcome koRun = RunAs(pszName);
    EXPECT_EQ(0, koRun.iStatus) << koRun.strErr;
  }
}

// A file the run writes (the job's, the saved DEVMODE) is never one it
// reads, nor the other it writes, by any of its names: the run refuses
// before it prints, and every file keeps its bytes. Only the DEVMODE read
// may be saved back into its own file.
// A port file that cannot take the job is said before any job: its folder
// missing, or a folder by the port's name. Once it can, the job prints.
TEST_F(PrintJobTest, APortFileThatCannotTakeTheJobIsSaidBeforeAnyJob) {
  AddPrinter(nullptr, u"C:\\nowhere\\port.prn");
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrPortFile = plat::ToHostPath(u"C:\\nowhere\\port.prn");
  const std::filesystem::path kFolder = std::filesystem::path(kstrPortFile).parent_path();
  std::error_code ec;
  std::filesystem::remove_all(kFolder, ec);
  const struct {
    const char* pszName;
    bool fFolder, fPortAFolder;
    const char* pszSaid;  // null: it prints
  } kaCases[] = {
      {"no folder", false, false, ": its folder "},
      {"the port a folder", true, true, ": is a folder, not a file"},
      {"a port that can be written", true, false, nullptr},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    std::filesystem::remove_all(kFolder, ec);
    if (k.fFolder) std::filesystem::create_directories(kFolder, ec);
    if (k.fPortAFolder) std::filesystem::create_directories(kstrPortFile, ec);
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(PrintJobProgram(), {"Test PS", kstrText}, m_strRoot, m_strRoot);
    if (k.pszSaid == nullptr) {
      EXPECT_EQ(0, koRun.iStatus) << koRun.strErr;
      EXPECT_EQ(0u, koRun.strOut.find("job ")) << koRun.strOut;
      EXPECT_TRUE(std::filesystem::is_regular_file(kstrPortFile));
      continue;
    }
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ("", koRun.strOut);
    EXPECT_EQ(0u, koRun.strErr.find("printjob: the printer's port file " + kstrPortFile + k.pszSaid)) << koRun.strErr;
    EXPECT_NE(std::string::npos, koRun.strErr.find("(--output FILE prints the job elsewhere)\n")) << koRun.strErr;
    std::vector<BYTE> vData;
    EXPECT_FALSE(plat::ReadJobData(1, &vData)) << "no job";
  }
}

// An --output named through a symbolic link prints into the file the link
// names, as a shell's redirection writes it, and the link stays a link.
TEST_F(PrintJobTest, AnOutputNamedThroughALinkPrintsIntoTheFileItNames) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "The user's text\n");
  const std::string kstrFolder = m_strRoot + "/drive_c/B\xC3\xBC" "cher Ordner";
  std::filesystem::create_directories(kstrFolder);
  std::filesystem::create_directory_symlink(kstrFolder, m_strRoot + "/folder-link");
  WriteHostFile("drive_c/B\xC3\xBC" "cher Ordner/older.prn", "an older job");
  std::filesystem::create_symlink("older.prn", kstrFolder + "/to-older.prn");
  std::filesystem::create_symlink("B\xC3\xBC" "cher Ordner/new.prn", m_strRoot + "/drive_c/to-new.prn");
  const std::string kstrReal = std::filesystem::canonical(kstrFolder).string();
  struct Case {
    const char* pszName;
    std::string strOutput;  // as the user names it
    std::string strFile;    // the file the job goes into
  } const kaCases[] = {
      {"a link to a file", kstrFolder + "/to-older.prn", kstrReal + "/older.prn"},
      {"a link to a file yet to be made", m_strRoot + "/drive_c/to-new.prn", kstrReal + "/new.prn"},
      {"a file in a linked folder", m_strRoot + "/folder-link/in-link.prn", kstrReal + "/in-link.prn"},
      // The platform's names ignore case: the job goes where its calls reach.
      {"a file's name in another case", kstrFolder + "/OLDER.PRN", kstrReal + "/older.prn"},
      {"a link's name in another case", m_strRoot + "/DRIVE_C/b\xC3\x9C" "CHER ordner/To-Older.prn",
       kstrReal + "/older.prn"},
      {"a relative name through . and ..", "./drive_c/../drive_c/./B\xC3\xBC" "cher Ordner/rel.prn",
       kstrReal + "/rel.prn"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(PrintJobProgram(), {"--output", k.strOutput, "Test PS", kstrText}, m_strRoot, m_strRoot);
    ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
    EXPECT_NE(std::string::npos, koRun.strOut.find("output " + k.strFile + "\n")) << koRun.strOut;
    EXPECT_NE(std::string::npos, ReadBytes(k.strFile).find("%!PS")) << k.strFile;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(kstrFolder + "/to-older.prn"));
  EXPECT_TRUE(std::filesystem::is_symlink(m_strRoot + "/drive_c/to-new.prn"));
}

TEST_F(PrintJobTest, NoFileTheRunReadsIsOverwrittenByIt) {
  AddPrinter(nullptr, u"C:\\out\\port.prn");
  const std::string kstrText = WriteHostFile("text.txt", "The user's text\n");
  const DEVMODEW kdm = coredrivergdi::A4Devmode();
  const std::string kstrDevmodeBytes(reinterpret_cast<const char*>(&kdm), sizeof kdm);
  const std::string kstrDevmode = WriteHostFile("job.dm", kstrDevmodeBytes);
  const std::string kstrLink = m_strRoot + "/text-link.txt";
  std::filesystem::create_symlink(kstrText, kstrLink);
  std::filesystem::create_hard_link(kstrText, m_strRoot + "/hard.txt");
  const std::string kstrPortFile = plat::ToHostPath(u"C:\\out\\port.prn");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/job.prn";
  const std::string kstrRuns = m_strRoot + "/runs";
  std::filesystem::create_directories(kstrRuns);
  struct Case {
    const char* pszName;
    std::vector<std::string> vArgs;
    int iStatus;
  } const kaCases[] = {
      {"the job into the text", {"--output", kstrText, "Test PS", kstrText}, 1},
      {"the job into the text by a link", {"--output", kstrLink, "Test PS", kstrText}, 1},
      {"the job into the text by another spelling", {"--output", m_strRoot + "/./text.txt", "Test PS", kstrText}, 1},
      {"the job into the text by its name in another case", {"--output", m_strRoot + "/TEXT.Txt", "Test PS", kstrText}, 1},
      {"the job into the text by a hard link's name in another case",
       {"--output", m_strRoot + "/HARD.txt", "Test PS", kstrText}, 1},
      {"the DEVMODE into the text", {"--save-devmode", kstrText, "Test PS", kstrText}, 1},
      {"the job into the DEVMODE read", {"--devmode", kstrDevmode, "--output", kstrDevmode, "Test PS", kstrText}, 1},
      {"the job and the DEVMODE into one file", {"--save-devmode", kstrOutput, "--output", kstrOutput, "Test PS", kstrText}, 1},
      // The job's file is reached when the job ends, the saved DEVMODE made by then.
      {"the job and the DEVMODE into one file by its name in another case",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/drive_c/out/JOB.prn", "--output", kstrOutput, "Test PS",
        kstrText}, 1},
      {"the DEVMODE and the job into one file by its name in another case",
       {"--devmode", kstrDevmode, "--save-devmode", kstrOutput, "--output", m_strRoot + "/drive_c/OUT/Job.PRN", "Test PS",
        kstrText}, 1},
      {"the DEVMODE into the text by a link", {"--devmode", kstrDevmode, "--save-devmode", kstrLink, "Test PS", kstrText}, 1},
      {"the DEVMODE into the text by a hard link's name in another case",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/HARD.TXT", "Test PS", kstrText}, 1},
      {"the DEVMODE into the text by its name in another case",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/Text.TXT", "Test PS", kstrText}, 1},
      {"the DEVMODE into the text by another spelling",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/drive_c/../TEXT.txt", "Test PS", kstrText}, 1},
      {"the DEVMODE into the port's file in another case",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/drive_c/out/PORT.prn", "Test PS", kstrText}, 1},
      {"the job into the DEVMODE read by its name in another case",
       {"--devmode", kstrDevmode, "--output", m_strRoot + "/JOB.DM", "Test PS", kstrText}, 1},
      {"the DEVMODE saved back by its name in another case",
       {"--devmode", kstrDevmode, "--save-devmode", m_strRoot + "/Job.Dm", "--output", kstrOutput, "Test PS", kstrText}, 0},
      {"the port's file as the text", {"Test PS", kstrPortFile}, 1},
      {"the DEVMODE saved back", {"--devmode", kstrDevmode, "--save-devmode", kstrDevmode, "--output", kstrOutput, "Test PS", kstrText}, 0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    WriteHostFile("text.txt", "The user's text\n");
    WriteHostFile("job.dm", kstrDevmodeBytes);
    std::ofstream(kstrPortFile, std::ios::binary) << "The port's last job\n";
    std::filesystem::remove(kstrOutput);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(PrintJobProgram(), k.vArgs, kstrRuns, m_strRoot);
    EXPECT_EQ(k.iStatus, koRun.iStatus) << koRun.strErr;
    EXPECT_EQ(k.iStatus != 0, koRun.strOut.empty()) << koRun.strOut;
    // Refused for the file it would overwrite, not for another reason.
    if (k.iStatus != 0) {
      EXPECT_NE(std::string::npos, koRun.strErr.find(", which the run would overwrite\n")) << koRun.strErr;
    }
    std::ifstream inText(kstrText, std::ios::binary), inDevmode(kstrDevmode, std::ios::binary),
        inPort(kstrPortFile, std::ios::binary);
    EXPECT_EQ("The user's text\n", std::string(std::istreambuf_iterator<char>(inText), {}));
    EXPECT_EQ(kstrDevmodeBytes.size(), std::string(std::istreambuf_iterator<char>(inDevmode), {}).size());
    EXPECT_EQ("The port's last job\n", std::string(std::istreambuf_iterator<char>(inPort), {}));
    // No name in another case became a second file beside the one it reaches.
    for (const char* kpszTwin : {"/Text.TXT", "/HARD.TXT", "/Job.Dm", "/JOB.DM", "/drive_c/out/PORT.prn"})
      EXPECT_FALSE(std::filesystem::exists(m_strRoot + kpszTwin)) << kpszTwin;
  }
}

// A machine store that is damaged is said as what it is, naming the root,
// the store and the cause, for a job and for --list alike; the run ends
// with an error and leaves the store's bytes as they were.
TEST_F(PrintJobTest, ADamagedMachineStoreIsSaidAsDamaged) {
  AddPrinter(nullptr);
  m_strScratch = m_strRoot + "/temp/scratch";
  std::filesystem::create_directories(m_strScratch);
  ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrStore = m_strRoot + "/registry/machine.db";
  const std::string kstrOutput = m_strRoot + "/drive_c/out/never.prn";
  struct Case {
    const char* pszName;
    std::function<void()> fnDamage;
  };
  const auto kfnWrite = [&](const std::string& krBytes) {
    for (const char* pszSide : {"", "-wal", "-shm"}) std::filesystem::remove(kstrStore + pszSide);
    std::ofstream(kstrStore, std::ios::binary | std::ios::trunc) << krBytes;
  };
  ASSERT_TRUE(CheckpointStore(kstrStore));
  const std::string strWhole = ReadBytes(kstrStore);
  ASSERT_GT(strWhole.size(), 3 * 4096u);
  std::string strRandom(65536, '\0');
  for (size_t i = 0; i < strRandom.size(); ++i) strRandom[i] = char((i * 2654435761u) >> 13);
  const Case kaCases[] = {
      {"truncated", [&] { kfnWrite(strWhole.substr(0, strWhole.size() / 2 + 100)); }},
      {"random bytes", [&] { kfnWrite(strRandom); }},
      // Not an empty registry to make anew: what it held is lost.
      {"cut to no bytes", [&] { kfnWrite(""); }},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    krCase.fnDamage();
    const std::string strBefore = ReadBytes(kstrStore);
    for (const std::vector<std::string>& krvArgs :
         {std::vector<std::string>{"--list"}, std::vector<std::string>{"--output", kstrOutput, "Test PS", kstrText}}) {
      SCOPED_TRACE(krvArgs[0]);
      const ordantest::ProgramOutcome koRun =
          ordantest::RunProgramApart(PrintJobProgram(), krvArgs, m_strScratch, m_strRoot);
      EXPECT_EQ(1, koRun.iStatus);
      EXPECT_EQ("", koRun.strOut);
      EXPECT_NE(std::string::npos, koRun.strErr.find("the platform root " + m_strRoot)) << koRun.strErr;
      EXPECT_NE(std::string::npos, koRun.strErr.find(kstrStore + " is damaged")) << koRun.strErr;
      EXPECT_EQ(std::string::npos, koRun.strErr.find("not known")) << koRun.strErr;
    }
    EXPECT_EQ(strBefore, ReadBytes(kstrStore)) << "the damaged store was written";
    EXPECT_FALSE(std::filesystem::exists(kstrOutput));
  }
}

// A machine store on a read-only file system, or on one with no byte left
// (SQLite cannot make its shared-memory file), is said as what it is; the
// store's bytes stay as they were. The disks are this test's own, which the
// program run inherits.
TEST_F(PrintJobTest, AReadOnlyOrFullMachineStoreIsSaidAsSuch) {
  AddClosedPrinterAndScratch();
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrFolder = m_strRoot + "/registry", kstrStore = kstrFolder + "/machine.db";
  ASSERT_TRUE(CheckpointStore(kstrStore));
  const std::string strWhole = ReadBytes(kstrStore);
  const std::string kstrKept = m_strScratch + "/machine.db";
  std::filesystem::copy_file(kstrStore, kstrKept);
  struct Case {
    const char* pszName;
    const char* pszCause;
    bool fRead;  // the store is read all the same
    std::function<ordantest::TestDisk()> fnDisk;
  };
  const Case kaCases[] = {
      {"read-only", " cannot be written (read-only)", true, [&] { return ordantest::TestDisk::ReadOnly(kstrFolder); }},
      {"full", " cannot grow (no space left on its disk)", false,
       [&] {
         ordantest::TestDisk oDisk = ordantest::TestDisk::Small(kstrFolder, 1024 * 1024);
         if (oDisk.Made()) {
           std::filesystem::copy_file(kstrKept, kstrStore);
           oDisk.Fill();
         }
         return oDisk;
       }},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    ordantest::TestDisk oDisk = krCase.fnDisk();
    ASSERT_TRUE(oDisk.Made()) << oDisk.Why();
    for (const std::vector<std::string>& krvArgs :
         {std::vector<std::string>{"--list"}, std::vector<std::string>{"--output", m_strScratch + "/never.prn", "Test PS", kstrText},
          std::vector<std::string>{"--help-settings", "Test PS"}}) {
      SCOPED_TRACE(krvArgs[0]);
      // A store that cannot be written is still read: its settings are listed.
      if (krCase.fRead && krvArgs[0] == "--help-settings") continue;
      const ordantest::ProgramOutcome koRun =
          ordantest::RunProgramApart(PrintJobProgram(), krvArgs, m_strScratch, m_strScratch);
      // A store that cannot be written is still read: the list is whole.
      if (krCase.fRead && krvArgs[0] == "--list") {
        EXPECT_EQ(0, koRun.iStatus) << koRun.strErr;
        EXPECT_EQ("Test PS\tdriver: Test PS Driver\tport: FILE:\n", koRun.strOut);
        continue;
      }
      EXPECT_EQ(1, koRun.iStatus);
      EXPECT_EQ("", koRun.strOut);
      EXPECT_NE(std::string::npos, koRun.strErr.find("the platform root " + m_strRoot)) << koRun.strErr;
      EXPECT_NE(std::string::npos, koRun.strErr.find(kstrStore + krCase.pszCause)) << koRun.strErr;
      // Said in one line, the store that stops the run; no printer is "not known".
      EXPECT_EQ(1, std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n')) << koRun.strErr;
      EXPECT_EQ(std::string::npos, koRun.strErr.find("not known")) << koRun.strErr;
    }
    EXPECT_EQ(strWhole, ReadBytes(kstrStore)) << "the store was written";
    oDisk.Remove();
    EXPECT_FALSE(std::filesystem::exists(m_strScratch + "/never.prn"));
  }
}

// A machine store closed whole (no log beside it) on a root that is read
// only, or in a folder marked immutable, cannot be opened (its log cannot be
// made): said as a store that cannot be written, as a read-only file is,
// never as an unknown failure.
TEST_F(PrintJobTest, AStoreWhoseLogCannotBeMadeIsSaidAsReadOnly) {
  AddPrinter(nullptr);
  ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  const ordantest::ScratchFolder koScratch("printjob-readonly");
  ASSERT_TRUE(koScratch.Made());
  const std::string kstrText = koScratch.Path() + "/text.txt";
  std::ofstream(kstrText) << "x\n";
  const std::string kstrFolder = m_strRoot + "/registry", kstrStore = kstrFolder + "/machine.db";
  struct Case {
    const char* pszName;
    std::function<ordantest::TestDisk()> fnDisk;
  };
  const Case kaCases[] = {
      {"read-only root", [&] { return ordantest::TestDisk::ReadOnly(m_strRoot); }},
      {"immutable folder", [&] { return ordantest::TestDisk::Immutable(kstrFolder); }},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    // As the last program to close it leaves it.
    ASSERT_TRUE(CheckpointStore(kstrStore));
    for (const char* kpszSide : {"-wal", "-shm"}) std::filesystem::remove(kstrStore + kpszSide);
    const std::string kstrWhole = ReadBytes(kstrStore);
    ordantest::TestDisk oDisk = krCase.fnDisk();
    ASSERT_TRUE(oDisk.Made()) << oDisk.Why();
    for (const std::vector<std::string>& krvArgs :
         {std::vector<std::string>{"--list"},
          std::vector<std::string>{"--output", koScratch.Path() + "/never.prn", "Test PS", kstrText}}) {
      SCOPED_TRACE(krvArgs[0]);
      const ordantest::ProgramOutcome koRun =
          ordantest::RunProgramApart(PrintJobProgram(), krvArgs, koScratch.Path(), koScratch.Path());
      EXPECT_EQ(1, koRun.iStatus);
      EXPECT_NE(std::string::npos, koRun.strErr.find(kstrStore + " cannot be written (read-only)")) << koRun.strErr;
      EXPECT_EQ(1, std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n')) << koRun.strErr;
    }
    oDisk.Remove();
    EXPECT_EQ(kstrWhole, ReadBytes(kstrStore)) << "the store was written";
    EXPECT_FALSE(std::filesystem::exists(koScratch.Path() + "/never.prn"));
  }
}

// A job its spool folder cannot hold (the root's disk full) is said in one
// line as the spool folder's, not as its output file's; the job leaves the
// queue and nothing stays in the folder or under the output's name.
TEST_F(PrintJobTest, AJobTheSpoolFolderCannotHoldIsSaidAsTheRootsDisk) {
  AddClosedPrinterAndScratch();
  std::string strText;
  for (int i = 0; i < 3000; ++i) strText += "A line of the report, number " + std::to_string(i) + "\n";
  const std::string kstrText = WriteHostFile("text.txt", strText);
  const std::string kstrSpool = m_strRoot + "/drive_c/Windows/System32/spool/PRINTERS";
  std::filesystem::create_directories(kstrSpool);
  const ordantest::TestDisk koSpool = ordantest::TestDisk::Small(kstrSpool, 32 * 1024);
  ASSERT_TRUE(koSpool.Made()) << koSpool.Why();
  const std::string kstrOutput = m_strScratch + "/never.prn";
  const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
      PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strScratch, m_strScratch);
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("", koRun.strOut);
  EXPECT_EQ("printjob: the document cannot be spooled (the spool folder of the platform root " + m_strRoot +
                "): There is not enough space on the disk. (112)\n",
            koRun.strErr);
  EXPECT_FALSE(std::filesystem::exists(kstrOutput));
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(1, &vData));
  for (const auto& krEntry : std::filesystem::directory_iterator(kstrSpool))
    ADD_FAILURE() << "left in the spool folder: " << krEntry.path();
}

// A spool folder replaced by a file is named in the one line that refuses
// the job, with what is wrong with it; nothing is written under the output.
TEST_F(PrintJobTest, ASpoolFolderThatIsAFileIsNamedWhenTheJobCannotStart) {
  AddClosedPrinterAndScratch();
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrSpool = m_strRoot + "/drive_c/Windows/System32/spool/PRINTERS";
  std::filesystem::create_directories(std::filesystem::path(kstrSpool).parent_path());
  std::filesystem::remove_all(kstrSpool);
  std::ofstream(kstrSpool) << "not a folder";
  const std::string kstrOutput = m_strScratch + "/never.prn";
  const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
      PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strScratch, m_strScratch);
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("printjob: the document cannot start: the spool folder of the platform root " + m_strRoot + " (" +
                kstrSpool + ") is a file, not a folder: The system cannot find the path specified. (3)\n",
            koRun.strErr);
  EXPECT_FALSE(std::filesystem::exists(kstrOutput));
  EXPECT_EQ("not a folder", ReadBytes(kstrSpool));
}

// A damaged user store is said once on standard error (which store, and that
// the user's settings were not read); the job prints with the defaults and
// the store's bytes stay for the user to look at.
TEST_F(PrintJobTest, ADamagedUserStoreIsSaidOnceAndTheJobPrintsWithTheDefaults) {
  AddClosedPrinterAndScratch();
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrOutput = m_strRoot + "/drive_c/out/printed.prn";
  ASSERT_EQ(0, ordantest::RunProgramApart(PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText},
                                          m_strScratch, m_strScratch)
                   .iStatus);
  // The store of the account the program runs as: the one user store it made.
  std::string strStore;
  for (const auto& krEntry : std::filesystem::directory_iterator(m_strRoot + "/registry/users")) {
    const std::string kstrName = krEntry.path().filename().string();
    if (krEntry.path().extension() == ".db" && kstrName != ".DEFAULT.db") strStore = krEntry.path().string();
  }
  ASSERT_FALSE(strStore.empty());
  ASSERT_TRUE(CheckpointStore(strStore));
  const std::string strWhole = ReadBytes(strStore);
  std::string strRandom(32768, '\0');
  for (size_t i = 0; i < strRandom.size(); ++i) strRandom[i] = char((i * 2246822519u) >> 11);
  struct Case {
    const char* pszName;
    std::string strBytes;
  };
  const Case kaCases[] = {{"random bytes", strRandom}, {"only its header", strWhole.substr(0, 100)}};
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    for (const char* pszSide : {"", "-wal", "-shm"}) std::filesystem::remove(strStore + pszSide);
    std::ofstream(strStore, std::ios::binary) << krCase.strBytes;
    std::filesystem::remove(kstrOutput);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", kstrOutput, "Test PS", kstrText}, m_strScratch, m_strScratch);
    EXPECT_EQ(0, koRun.iStatus) << koRun.strErr;
    EXPECT_TRUE(std::filesystem::exists(kstrOutput));
    const std::string kstrSaid = strStore + " is damaged (corrupt)";
    const size_t kiSaid = koRun.strErr.find(kstrSaid);
    EXPECT_NE(std::string::npos, kiSaid) << koRun.strErr;
    EXPECT_EQ(std::string::npos, koRun.strErr.find(kstrSaid, kiSaid + 1)) << "said once: " << koRun.strErr;
    EXPECT_NE(std::string::npos, koRun.strErr.find("settings were not read")) << koRun.strErr;
    EXPECT_EQ(krCase.strBytes, ReadBytes(strStore)) << "the damaged store was written";
  }
}

// A --output that cannot take the job is refused in one line that names it
// as the user wrote it, with the file it reaches where that is another.
TEST_F(PrintJobTest, AnOutputThatCannotTakeTheJobIsSaidByTheNameGiven) {
  AddPrinter(nullptr);
  const std::string kstrText = WriteHostFile("text.txt", "The user's text\n");
  WriteHostFile("a-file", "x");
  std::filesystem::create_symlink(m_strRoot + "/nowhere/job.prn", m_strRoot + "/dangling");
  struct Case {
    std::string strOutput;
    std::string strLine;
  } const kaCases[] = {
      {"TEXT.TXT", "printjob: TEXT.TXT: the --output file is the text file to print (" + m_strRoot +
                       "/text.txt), which the run would overwrite"},
      {"dangling", "printjob: dangling: names " + m_strRoot + "/nowhere/job.prn: its folder " + m_strRoot +
                       "/nowhere does not exist"},
      {"a-file/job.prn", "printjob: a-file/job.prn: its folder a-file is a file, not a folder"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.strOutput);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", k.strOutput, "Test PS", "text.txt"}, m_strRoot, m_strRoot);
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ(k.strLine + "\n", koRun.strErr);
    EXPECT_EQ("The user's text\n", ReadBytes(kstrText));
    EXPECT_FALSE(std::filesystem::exists(m_strRoot + "/nowhere"));
  }
}

namespace {

// The brokers serving the root that are still running (their command line
// names it).
std::vector<pid_t> BrokersOfRoot(const std::string& krRoot) {
  std::vector<pid_t> v;
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string kstrLine = ReadBytes((krEntry.path() / "cmdline").string());
    std::vector<std::string> vArgs;
    for (size_t i = 0; i < kstrLine.size();) {
      const size_t kEnd = kstrLine.find('\0', i);
      vArgs.push_back(kstrLine.substr(i, kEnd - i));
      i = kEnd == std::string::npos ? kstrLine.size() : kEnd + 1;
    }
    if (vArgs.size() < 3 || std::filesystem::path(vArgs[0]).filename() != "portkeepd") continue;
    const auto kRoot = std::find(vArgs.begin(), vArgs.end(), "--root");
    const std::string kstrStat = ReadBytes((krEntry.path() / "stat").string());
    const size_t kState = kstrStat.rfind(") ");
    if (kRoot == vArgs.end() || kRoot + 1 == vArgs.end() || kRoot[1] != krRoot || kState == std::string::npos ||
        kstrStat.compare(kState + 2, 1, "Z") == 0)
      continue;
    v.push_back(pid_t(std::stol(krEntry.path().filename().string())));
  }
  return v;
}

// SQLite's own judgement of a store's copy: "ok" when it is whole.
std::string IntegrityOf(const std::string& krPath) {
  sqlite3* pDb = nullptr;
  std::string strSaid;
  if (sqlite3_open_v2(krPath.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        pDb, "PRAGMA integrity_check",
        [](void* pSaid, int, char** apszValues, char**) {
          *static_cast<std::string*>(pSaid) += apszValues[0] != nullptr ? apszValues[0] : "";
          return 0;
        },
        &strSaid, nullptr);
  else
    strSaid = "cannot be opened";
  sqlite3_close(pDb);
  return strSaid;
}

}  // namespace

// A job ends after the broker it started has ended: none of its brokers
// still runs once the job is reaped, and the machine store, copied at once,
// is whole and no longer changes (the broker closed the store after the
// job's end, and a copy taken meanwhile was torn).
TEST_F(PrintJobTest, AJobEndsAfterItsBrokerHasClosedTheMachineStore) {
  AddClosedPrinterAndScratch();
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  const std::string kstrStore = m_strRoot + "/registry/machine.db";
  const std::string kstrCopy = m_strScratch + "/copy.db";
  // This process lets go of the store: the job's processes are its only users.
  plat::PlatformRoot::Set(m_strScratch + "/elsewhere");
  HKEY hKey = nullptr;
  RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &hKey);
  if (hKey != nullptr) RegCloseKey(hKey);
  setenv("ORDAN_PLATFORM_ROOT", m_strRoot.c_str(), 1);
  for (int iRound = 0; iRound < 8; ++iRound) {
    SCOPED_TRACE(iRound);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", m_strRoot + "/drive_c/out/job.prn", "Test PS", kstrText}, m_strScratch,
        m_strRoot);
    const std::vector<pid_t> kvRunning = BrokersOfRoot(m_strRoot);
    const std::string kstrAtEnd = ReadBytes(kstrStore), kstrLogAtEnd = ReadBytes(kstrStore + "-wal");
    ASSERT_EQ(0, koRun.iStatus) << koRun.strErr;
    EXPECT_TRUE(kvRunning.empty()) << kvRunning.size() << " broker(s) still running after the job";
    std::ofstream(kstrCopy, std::ios::binary | std::ios::trunc) << kstrAtEnd;
    EXPECT_EQ("ok", IntegrityOf(kstrCopy));
    // A broker left running ends within its grace of a few seconds.
    EXPECT_TRUE(ordantest::WaitForWork([this] { return BrokersOfRoot(m_strRoot).empty(); }))
        << "a broker outlived its grace";
    EXPECT_TRUE(kstrAtEnd == ReadBytes(kstrStore)) << "the store changed after the job's end";
    EXPECT_TRUE(kstrLogAtEnd == ReadBytes(kstrStore + "-wal")) << "the store's log changed after the job's end";
  }
  plat::PlatformRoot::Set(m_strRoot);
}

// A job on a nearly full disk is said in one line, printjob's: the port
// monitor's broker, started ahead of any need of it, says nothing of a
// start its disk refused. A job that needs no broker prints.
TEST_F(PrintJobTest, AJobOnAFullDiskIsSaidInOneLine) {
  AddClosedPrinterAndScratch();
  const std::string kstrText = WriteHostFile("text.txt", "x\n");
  {
    const ordantest::TestDisk koSpooler = ordantest::TestDisk::Small(m_strRoot + "/spooler", 1 << 20);
    ASSERT_TRUE(koSpooler.Made()) << koSpooler.Why();
    koSpooler.Fill();
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", m_strScratch + "/out.prn", "Test PS", kstrText}, m_strScratch, m_strScratch);
    EXPECT_EQ(0, koRun.iStatus) << koRun.strErr;
    EXPECT_EQ("", koRun.strErr);
  }
  // The whole root on a disk of its own.
  ASSERT_TRUE(CheckpointStore(m_strRoot + "/registry/machine.db"));
  const ordantest::ScratchFolder koScratch("printjob-full");
  ASSERT_TRUE(koScratch.Made());
  const std::string kstrCopy = koScratch.Path() + "/copy", kstrDisk = koScratch.Path() + "/disk";
  std::filesystem::copy(m_strRoot, kstrCopy, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(kstrCopy + "/temp");
  for (const uint64_t kcbLeft : {0u, 16u << 10, 64u << 10, 128u << 10}) {
    SCOPED_TRACE(std::to_string(kcbLeft >> 10) + " KB left");
    const ordantest::TestDisk koDisk = ordantest::TestDisk::Small(kstrDisk, 16 << 20);
    ASSERT_TRUE(koDisk.Made()) << koDisk.Why();
    std::filesystem::copy(kstrCopy, kstrDisk + "/root", std::filesystem::copy_options::recursive);
    koDisk.Fill(kcbLeft);
    setenv("ORDAN_PLATFORM_ROOT", (kstrDisk + "/root").c_str(), 1);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        PrintJobProgram(), {"--output", kstrDisk + "/out.prn", "Test PS", kstrText}, m_strScratch, m_strScratch);
    setenv("ORDAN_PLATFORM_ROOT", m_strRoot.c_str(), 1);
    EXPECT_EQ(1, koRun.iStatus) << koRun.strOut;
    EXPECT_EQ(0u, koRun.strErr.find("printjob: ")) << koRun.strErr;
    EXPECT_EQ(1, std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n')) << koRun.strErr;
  }
}
