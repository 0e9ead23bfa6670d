/*
 * Checks phone book text export and import on three levels: functions fed with formats and bytes
 * in memory, rows written through a file handle, and the transfer dialogs of the running program.
 * The memory tests turn values into a record with BuildPhonebookRecord, cut bytes back into
 * records with ReadPhonebookText and cut records into values with SplitPhonebookRecord. A round
 * trip hands the same PhonebookTextFormat to both directions. The dialog tests start the program
 * on a book first, since OpenTransfer posts its command to the window in m_hMain, and then look at
 * files, message boxes or list rows.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CPhonebook.h"
#include "DialogWords.h"
#include "FaxdeskControls.h"
#include "FaxdeskFixture.h"
#include "FreshPlatformRoot.h"
#include "ImportExportDlg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "TestDisks.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiWindows.h"

namespace faxdesktest {

namespace {
PhonebookTextFormat Format(const char16_t* pszRecord, const char16_t* pszField, std::vector<int> vFields) {
  PhonebookTextFormat o;
  o.csRecord = pszRecord;
  o.csField = pszField;
  o.vFields = std::move(vFields);
  return o;
}
// Six columns in this order: a person with only name, fax and mailbox gets four field delimiters
// in a row between fax and mailbox, around three empty columns.
const std::vector<int> kvExportFields = {kFieldName, kFieldFax, kFieldOrganization, kFieldPhone, kFieldEmail, kFieldMailbox};

// The bytes the export writes for a record.
std::string N8(const std::u16string& krstr) {
  const ByteBuffer kb = OrdanUtilities::UTF8_Encode(krstr.c_str(), static_cast<DWORD>(krstr.size()));
  return std::string(reinterpret_cast<const char*>(kb.getLpbyte()), kb.getDword());
}

std::vector<CXString> ReadRecords(const PhonebookTextFormat& krFormat, const std::string& krsBytes) {
  std::vector<CXString> v;
  ReadPhonebookText(
      krFormat, krsBytes.size(),
      [&](uint64_t ull, BYTE* pb, DWORD cb) -> DWORD {
        // This test comes before the subtraction below, which is unsigned and would wrap for an
        // offset past the end.
        if (ull >= krsBytes.size()) return 0;
        const DWORD kn = static_cast<DWORD>(std::min<uint64_t>(cb, krsBytes.size() - ull));
        std::copy_n(krsBytes.data() + ull, kn, pb);
        return kn;
      },
      [&](const CXString& krcs) {
        // Stored before it is tested, so the empty record that ends the reading is in the result
        // too: "a,1\r\n\r\nb,2\r\n" gives "a,1" and an empty text, two entries, and never reaches
        // "b,2".
        v.push_back(krcs);
        return !krcs.IsEmpty();
      });
  return v;
}
}  // namespace

TEST(FaxdeskTextFiles, RecordsQuoteValuesHoldingTheFieldDelimiter) {
  PhonebookValues a;
  a[kFieldName] = u"Smith, Ann";
  a[kFieldFax] = u"+49 1";
  a[kFieldMailbox] = u"7";
  // The comma in the name forces quotes here and not in the tab version below. The fax number gets
  // quotes and a leading apostrophe in both, because it starts with a plus sign that a spreadsheet
  // could take for a formula.
  EXPECT_EQ(u"\"Smith, Ann\",\"'+49 1\",,,,7\r\n", U(BuildPhonebookRecord(Format(u"\r\n", u",", kvExportFields), a)));
  EXPECT_EQ(u"Smith, Ann\t\"'+49 1\"\t\t\t\t7\r\n", U(BuildPhonebookRecord(Format(u"\r\n", u"\t", kvExportFields), a)));
  const struct {
    const char16_t* pszIn;
    const char16_t* pszOut;
  } kaPaths[] = {{u"C:\\book.", u"C:\\book.csv"}, {u"C:\\book", u"C:\\book.csv"}, {u"C:\\BOOK.TXT", u"C:\\BOOK.TXT"},
                 {u"C:\\b.Csv", u"C:\\b.Csv"}};
  for (const auto& kro : kaPaths) EXPECT_EQ(std::u16string(kro.pszOut), U(ExportPathOf(kro.pszIn)));
}

TEST(FaxdeskTextFiles, ImportSplitsRecordsAndValues) {
  PhonebookValues a;
  ASSERT_TRUE(SplitPhonebookRecord(Format(u"\r\n", u",", {kFieldName, kFieldFax}), u"\"Smith, Ann\",+49-1-2", a));
  EXPECT_EQ(u"Smith, Ann", U(a[kFieldName]));
  EXPECT_EQ(u"+4912", U(a[kFieldFax]));
  // First and last name are trimmed and joined by one blank into kFieldName. That blank stays when
  // the first name is empty, hence the expected " Smith" further down.
  ASSERT_TRUE(SplitPhonebookRecord(Format(u"\r\n", u",", {kFieldFirstName, kFieldLastName, kFieldFax}), u"Ann , Smith,12", a));
  EXPECT_EQ(u"Ann Smith", U(a[kFieldName]));
  ASSERT_TRUE(SplitPhonebookRecord(Format(u"\r\n", u",", {kFieldFirstName, kFieldLastName, kFieldFax}), u",Smith,12", a));
  EXPECT_EQ(u" Smith", U(a[kFieldName]));
  EXPECT_FALSE(SplitPhonebookRecord(Format(u"\r\n", u",", {kFieldName, kFieldFax}), u"", a)) << "an empty record";
  // One delimiter for records and fields: six values, three fields, two records.
  const auto kv = ReadRecords(Format(u";", u";", {kFieldName, kFieldFax, kFieldMailbox}), "a;1;2;b;3;4;");
  // With equal delimiters only the count of fields can tell where a record ends, so every third
  // semicolon closes one. Inner semicolons stay in the record for SplitPhonebookRecord; the
  // closing one goes.
  ASSERT_EQ(2u, kv.size());
  EXPECT_EQ(u"a;1;2", U(kv[0]));
  EXPECT_EQ(u"b;3;4", U(kv[1]));
  // A last record without its delimiter is read; an empty line stops.
  EXPECT_EQ(2u, ReadRecords(Format(u"\r\n", u",", {kFieldName, kFieldFax}), "a,1\r\nb,2").size());
  EXPECT_EQ(2u, ReadRecords(Format(u"\r\n", u",", {kFieldName, kFieldFax}), "a,1\r\n\r\nb,2\r\n").size());
  // Bytes that decode to nothing end the reading (the offset never stalls).
  EXPECT_TRUE(ReadRecords(Format(u"\r\n", u",", {kFieldName}), std::string("\0\0\0a,1\r\n", 8)).empty());
}

// Round trip for awkward texts under three field delimiters. The text stands in the second and in
// the last column, so it is followed once by a field delimiter and once by the record delimiter.
TEST(FaxdeskTextFiles, EveryEntryTextComesBackByteForByteAndNoneIsAFormula) {
  const std::vector<int> kvFields = {kFieldName, kFieldOrganization, kFieldEmail};
  const char16_t* kapszTexts[] = {
      u"plain",         u"Smith, Ann",    u"say \"hi\"",   u"\"",            u"\"\"",         u"two\r\nlines",
      u"cr\ronly",      u"lf\nonly",      u" padded ",     u"\t",            u"=1+2",         u"+49 1",
      u"-5",            u"@SUM(A1)",      u"'=kept",       u"''+x",          u"'plain",       u"a;b\tc",
      u"=\"\",\r\n",    u"",              u"\u00e9\u4e2d\U0001F600",
  };
  for (const char16_t* kpszField : {u",", u";", u"\t"}) {
    for (const char16_t* kpszText : kapszTexts) {
      SCOPED_TRACE(N(std::u16string(kpszField) + u"|" + kpszText));
      PhonebookTextFormat oFormat = Format(u"\r\n", kpszField, kvFields);
      oFormat.fUtf8 = true;
      PhonebookValues aOut;
      aOut[kFieldName] = u"Name";
      aOut[kFieldOrganization] = kpszText;
      aOut[kFieldEmail] = kpszText;
      const CXString kcsRecord = BuildPhonebookRecord(oFormat, aOut);
      const std::u16string kstrRecord = U(kcsRecord);
      // The second record must start where the first ended.
      const std::string kstrFile = N8(kstrRecord) + N8(kstrRecord);
      const auto kv = ReadRecords(oFormat, kstrFile);
      ASSERT_EQ(2u, kv.size());
      for (const CXString& krcs : kv) {
        PhonebookValues aIn;
        ASSERT_TRUE(SplitPhonebookRecord(oFormat, krcs, aIn));
        EXPECT_EQ(std::u16string(kpszText), U(aIn[kFieldOrganization]));
        EXPECT_EQ(std::u16string(kpszText), U(aIn[kFieldEmail]));
      }
      // No cell begins with a formula character (quoted or not).
      for (size_t i = 0; i < kstrRecord.size(); ++i) {
        // A cell's text may start directly after a delimiter or after its opening quote. In
        // Name,"'+49 1" position 5 is the quote after the comma and position 6 the apostrophe, so
        // the plus at 7 is no start. The test for i == 1 keeps i - 2 from wrapping below zero. A
        // delimiter inside a quoted text counts as a start too, which only makes the check
        // stricter.
        const bool kfCellStart = i == 0 || kstrRecord.compare(i - 1, 1, kpszField) == 0 ||
                                 (kstrRecord[i - 1] == u'"' && (i == 1 || kstrRecord.compare(i - 2, 1, kpszField) == 0));
        if (kfCellStart) {
          EXPECT_EQ(std::u16string::npos, std::u16string(u"=+-@").find(kstrRecord[i])) << i;
        }
      }
    }
  }
}

// The reader has to advance by the bytes it consumed. Were the next offset taken from re-encoding
// the decoded text, a 0xFF replaced by U+FFFD would count three bytes instead of one, the 10 bytes
// of the first record would become 12, and "bob" would be read as "b".
TEST(FaxdeskTextFiles, AnInvalidUtf8ByteDoesNotShiftTheNextRecord) {
  PhonebookTextFormat oFormat = Format(u"\r\n", u",", {kFieldName, kFieldFax});
  oFormat.fUtf8 = true;
  for (const std::string kstrBad : {"\xff", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xed\xa0\x80", "\xc0\xaf", "\x80\x80"}) {
    SCOPED_TRACE(kstrBad.size());
    const auto kv = ReadRecords(oFormat, "al" + kstrBad + "ice,1\r\nbob,2\r\ncy,3\r\n");
    ASSERT_EQ(3u, kv.size());
    PhonebookValues a;
    ASSERT_TRUE(SplitPhonebookRecord(oFormat, kv[1], a));
    EXPECT_EQ(u"bob", U(a[kFieldName]));
    EXPECT_EQ(u"2", U(a[kFieldFax]));
    ASSERT_TRUE(SplitPhonebookRecord(oFormat, kv[2], a));
    EXPECT_EQ(u"cy", U(a[kFieldName]));
  }
}

class FaxdeskTransferTest : public FaxdeskTest {
 protected:
  // Posted, not sent: the handler runs the dialog in a loop of its own, so a sent message would
  // come back only after the dialog closed. Import and export share dialog 156 and differ by the
  // command; m_hMain must already be set by StartWith.
  HWND OpenTransfer(UINT uCommand) {
    PostMessageW(m_hMain, WM_COMMAND, MAKEWPARAM(uCommand, 0), 0);
    return m_oRobot.WaitForDialog(156);
  }
  static std::string FileBytes(const CXString& krcs) {
    std::ifstream in(plat::ToHostPath(krcs.GetLpcwstr()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(FaxdeskTransferTest, TheDefaultExportWritesPersonsWithCommasAndCrLf) {
  StartWith(SampleBook());
  const HWND kh = OpenTransfer(32772);
  ASSERT_NE(nullptr, kh);
  EXPECT_TRUE(m_oRobot.SaveAsPng(kh, PngPath("export")));
  m_oRobot.Type(kh, 1210, U(Path(u"book.")));
  m_oRobot.Click(kh, IDOK);
  ASSERT_TRUE(m_oRobot.WaitForClose(kh));
  // The rows come in list order, and the group [Sales] that the sample book also holds is left
  // out.
  EXPECT_EQ("Bob,\"'+49 2\",,,,\r\nCid,\"'+49 3\",,,,\r\nsmith,\"'+49 1\",Org,555,s@x.org,7\r\n",
            FileBytes(Path(u"book.csv")));
}

// An export its disk cannot hold is said and leaves the older file as it was
// and no part of one; its dialog stays for another name. A close asked
// meanwhile (the window's close button, handed on by the dialog's loop)
// waits for the dialog instead of taking the book from under it.
TEST_F(FaxdeskTransferTest, AnExportItsDiskCannotHoldLeavesTheOlderFileAndACloseWaitsForIt) {
  const std::string kstrFull = plat::ToHostPath(Path(u"full").GetLpcwstr());
  // Before the program's thread starts, which takes this thread's disks.
  const ordantest::TestDisk koFull = ordantest::TestDisk::Small(kstrFull, 64 * 1024);
  ASSERT_TRUE(koFull.Made()) << koFull.Why();
  const CXString kcsCsv = Path(u"full\\book.csv");
  std::ofstream(plat::ToHostPath(kcsCsv.GetLpcwstr()), std::ios::binary) << "older\r\n";
  koFull.Fill();
  // More rows than the older file's page holds.
  const CXString kcsBook = Path(u"many.qbk2");
  {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(kcsBook, true));
    // Each row is 25 bytes, such as Person 000,"'+49 1",,,, with CR LF, so 200 rows make 5000
    // bytes, more than a page of 4096.
    for (int i = 0; i < 200; ++i)
      ASSERT_TRUE(o.AddEntry(CXString::FormatString(u"Person %03d", i), u"+49 1", u"", u"", u"", u"", false));
  }
  StartWith(kcsBook);
  const HWND kh = OpenTransfer(32772);
  ASSERT_NE(nullptr, kh);
  m_oRobot.Type(kh, 1210, U(kcsCsv));
  m_iAnswer = IDYES;  // the older file replaced
  m_oRobot.Click(kh, IDOK);
  plat::WaitForQueue(m_hMain);
  ASSERT_FALSE(m_vBoxes.empty());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(3434)), m_vBoxes.back().strText);
  EXPECT_EQ("older\r\n", FileBytes(kcsCsv));
  std::vector<std::string> vNames;
  for (const auto& krEntry : std::filesystem::directory_iterator(kstrFull)) vNames.push_back(krEntry.path().filename());
  std::sort(vNames.begin(), vNames.end());
  EXPECT_EQ((std::vector<std::string>{"book.csv", "filler", "filler2"}), vNames) << "no part stays behind";
  PostMessageW(m_hMain, WM_COMMAND, MAKEWPARAM(1408, BN_CLICKED), 0);
  plat::WaitForQueue(m_hMain);
  EXPECT_TRUE(IsWindow(kh)) << "the close ended the export's dialog";
  m_oRobot.Click(kh, IDCANCEL);
  EXPECT_TRUE(m_oRobot.WaitForClose(kh));
  // No second close is sent: the one posted while the dialog was open ends the program once the
  // dialog is gone, and only then can join return. m_hMain is cleared because its window has gone
  // with the thread.
  m_oThread.join();
  m_hMain = nullptr;
  EXPECT_EQ(0, m_iExit);
}

TEST_F(FaxdeskTransferTest, ImportAddsValidRecordsAndSummarisesTheRest) {
  StartWith(SampleBook());
  {
    std::ofstream out(plat::ToHostPath(Path(u"in.csv").GetLpcwstr()), std::ios::binary);
    // The first record is new, Bad has letters in its fax number, Bob is already in the book, and
    // the empty line ends the reading before Late.
    out << "\"Doe, Jane\",+49-5-6\r\nBad,12ab\r\nBob,+49 2\r\n\r\nLate,9\r\n";
  }
  const HWND kh = OpenTransfer(32777);
  ASSERT_NE(nullptr, kh);
  m_oRobot.Type(kh, 1210, U(Path(u"in.csv")));
  // Only name and fax number: the list's other items unchecked by space.
  for (int i = 4; i < 8; ++i) {
    SendDlgItemMessageW(kh, 1219, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendDlgItemMessageW(kh, 1219, WM_KEYDOWN, VK_SPACE, 0);
  }
  // Posted so that this thread stays free to answer the summary, which the import shows before the
  // transfer dialog closes.
  PostClick(kh, IDOK);
  const HWND khSummary = m_oRobot.WaitForDialog(187);
  ASSERT_NE(nullptr, khSummary);
  const std::u16string kstrSummary = m_oRobot.Text(khSummary, 1258);
  // Four records count as read, the empty one among them, and three of these were not added: Bad,
  // Bob and the empty one.
  EXPECT_NE(std::u16string::npos, kstrSummary.find(u"3 of 4")) << N(kstrSummary);
  m_oRobot.Click(khSummary, 1257);
  ASSERT_TRUE(m_oRobot.WaitForClose(kh));
  plat::WaitForQueue(m_hMain);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cid", u"Doe, Jane", u"[Sales]", u"smith"}), Rows(List(m_hMain)))
      << "the empty line stops before Late";
  EXPECT_EQ(u"+4956", Rows(List(m_hMain), 1)[2]);
}

// AddEntry answers 0 for an added entry, 1 for a name of blanks only and 18 for a name already
// there. The last call relies on the one before it having added Eve.
TEST_F(FaxdeskTest, ABlankNameAddsNothingAndAnswersOne) {
  CPhonebook o(nullptr);
  ASSERT_TRUE(o.Database().CreatePhonebook(SampleBook(u"blank.qbk2"), true));
  EXPECT_EQ(1, o.AddEntry(u"   ", u"1", u"", u"", u"", u"", false, false));
  EXPECT_EQ(0, o.AddEntry(u"Eve", u"1", u"", u"", u"", u"", false, false));
  EXPECT_EQ(18, o.AddEntry(u"Eve", u"1", u"", u"", u"", u"", false, false));
}

}  // namespace faxdesktest

namespace faxdesktest {
namespace {

// The rows go out whole to a file that takes them; a device that refuses
// them (a full disk) makes the export fail instead of look done.
TEST(FaxdeskExportRows, AFailedWriteFailsTheExport) {
  // A plain TEST has no fixture behind it, so the root, the texts and the list view class are set
  // up here before a window is made.
  ordantest::FreshPlatformRoot oRoot;
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  plat::EnsureListViewClass();
  const HWND khParent = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
  CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 300, 300, khParent,
                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1045)), nullptr, nullptr);
  ListViewUIControl oList(1045);
  oList.Attach(khParent);
  CPhonebook oBook(nullptr);
  WCHAR sz[261] = {};
  GetTempPathW(261, sz);
  const CXString kcsFolder(sz);
  ASSERT_TRUE(oBook.Database().CreatePhonebook(kcsFolder + CXString(u"rows.qbk2"), true));
  oBook.AddEntry(u"Ann", u"+49 1", u"", u"", u"", u"", false, false);
  oBook.AddEntry(u"Bob", u"+49 2", u"", u"", u"", u"", false, false);
  oBook.AttachList(&oList);
  oBook.Reload(true);
  const PhonebookTextFormat koFormat = Format(u"\r\n", u",", {kFieldName, kFieldFax});
  const CXString kcsGood = kcsFolder + CXString(u"rows.csv");
  HANDLE h = CreateFileW(kcsGood.GetLpcwstr(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WritePhonebookRows(oBook, h, koFormat));
  CloseHandle(h);
  std::ifstream in(plat::ToHostPath(kcsGood.GetLpcwstr()), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "Ann,\"'+49 1\"\r\nBob,\"'+49 2\"\r\n");
  // Drive Z: maps the host's own files, so this is /dev/full: it opens like a file and every write
  // to it fails for lack of space.
  h = CreateFileW(u"Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WritePhonebookRows(oBook, h, koFormat));
  CloseHandle(h);
  DestroyWindow(khParent);
}

}  // namespace
// The import and export dialog's words and list entries fit their controls
// in English and in German, the record delimiters among them.
TEST_F(FaxdeskTransferTest, TheTransferDialogsWordsFitInEnglishAndGerman) {
  for (LANGID wLanguage : {LANGID(0x0409), LANGID(0x0407)}) {
    SCOPED_TRACE(wLanguage);
    // Declared ahead of the language change, so its destructor runs at the end of each pass and
    // also when an ASSERT returns early.
    uitest::UiLanguageReset oReset;
    plat::SetUILanguagesForTesting(wLanguage, wLanguage);
    StartWith(SampleBook());
    for (UINT uCommand : {32772u, 32777u}) {
      SCOPED_TRACE(uCommand);
      const HWND kh = OpenTransfer(uCommand);
      ASSERT_NE(nullptr, kh);
      EXPECT_EQ(m_oRobot.Items(kh, 1216).size(), 4u) << "the record delimiters";
      std::vector<std::string> v = uitest::ClippedTexts(kh);
      for (const std::string& krs : uitest::ClippedEntries(kh)) v.push_back(krs);
      std::string str;
      for (const std::string& krs : v) str += "\n  " + krs;
      EXPECT_TRUE(v.empty()) << v.size() << " texts do not fit:" << str;
      m_oRobot.Click(kh, IDCANCEL);
      ASSERT_TRUE(m_oRobot.WaitForClose(kh));
    }
    Close();
  }
}

}  // namespace faxdesktest
