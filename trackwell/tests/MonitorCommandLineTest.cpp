/*
 * Runs tables of command lines through MonitorCommandLine::Parse and compares the fields, the view
 * switch and the names derived from them. Lines typed at a shell first go through QuotedShellLine,
 * whose result is then parsed as well. The last test covers JobHandOver, the fixed-size record
 * that carries a job key and document name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MonitorCommandLine.h"

namespace {

TEST(MonitorCommandLineTest, TheStartersLinesGiveTheirFieldsModesAndNames) {
  struct Case {
    const char16_t* pszLine;
    const char16_t* pszPrinter;
    const char16_t* pszDocument;
    const char16_t* pszKey;
    const char16_t* pszPort;
    const char16_t* pszWindow;
    bool fSwitch;
    int iTabKind;
  };
  // The third quoted field decides what the second means: empty, the second is the document (doc);
  // filled, the second is the key (K1) and the third the document. The window is the text between
  // the port's closing quote and the last quote, blanks kept, so the first row gives " 77". A
  // slash at the start of the second field selects switch mode, where an unknown letter such as /x
  // falls back to tab 1. Without quotes the whole line is the printer name.
  const Case kCases[] = {
      {u"\"P\" \"doc\" \"\" \"port\" 77\"", u"P", u"doc", u"", u"port", u" 77", false, 0},
      {u"\"P\" \"K1\" \"doc\" \"port\"77\"", u"P", u"doc", u"K1", u"port", u"77", false, 0},
      {u"\"Office Printer\" \"/s \"", u"Office Printer", u"", u"", u"", u"", true, 1},
      {u"\"P\" \"/s\" \"\" \"10.0.0.5\"", u"P", u"", u"", u"10.0.0.5", u"", true, 1},
      {u"\"P\" \"/c\" \"\" \"\"", u"P", u"", u"", u"", u"", true, 4},
      {u"\"P\" \"/t\"", u"P", u"", u"", u"", u"", true, 2},
      {u"\"P\" \"/a\"", u"P", u"", u"", u"", u"", true, 3},
      {u"\"P\" \"/r\"", u"P", u"", u"", u"", u"", true, 5},
      {u"\"P\" \"/x\"", u"P", u"", u"", u"", u"", true, 1},
      {u"\"P\" \"abc/def\"", u"P", u"abc/def", u"", u"", u"", false, 0},  // a slash at 3 is a document
      {u"Office Printer /s", u"Office Printer /s", u"", u"", u"", u"", false, 0},
      {u"\"P\"", u"P", u"", u"", u"", u"", false, 0},
      {u"\"P\"   doc rest", u"P", u"doc rest", u"", u"", u"", false, 0},
      {u"\"P\" \"  \tdoc  \"", u"P", u"doc  ", u"", u"", u"", false, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(k.pszLine)));
    const MonitorCommandLine o = MonitorCommandLine::Parse(k.pszLine);
    EXPECT_FALSE(o.fBlank);
    EXPECT_EQ(o.strPrinterName, k.pszPrinter);
    EXPECT_EQ(o.strDocumentName, k.pszDocument);
    EXPECT_EQ(o.strJobKey, k.pszKey);
    EXPECT_EQ(o.strPort, k.pszPort);
    EXPECT_EQ(o.strApplicationWindow, k.pszWindow);
    EXPECT_EQ(o.fSwitchMode, k.fSwitch);
    EXPECT_EQ(o.iTabKind, k.iTabKind);
  }
  for (const char16_t* psz : {u"", u" ", u"    "}) EXPECT_TRUE(MonitorCommandLine::Parse(psz).fBlank);
  EXPECT_FALSE(MonitorCommandLine::Parse(u"\t").fBlank);  // only U+0020 is blank
}

// The printer and view switch typed at a shell reach the monitor as the
// starters write them; a line with quotes or without a switch stays as it is.
TEST(MonitorCommandLineTest, AShellLineWithoutQuotesKeepsItsViewSwitchApart) {
  // Only a known switch with a blank before it and a name in front is split off: "Office Printer
  // /c  " becomes "Office Printer" in quotes, then /c, which parses to tab 4. "Office /x" stays
  // whole and gives tab 0, unlike the quoted "/x" above.
  struct Case {
    const char16_t* pszLine;
    const char16_t* pszQuoted;
    const char16_t* pszPrinter;
    int iTabKind;
  } const kCases[] = {
      {u"Office /s", u"\"Office\" /s", u"Office", 1},
      {u"Office Printer /c  ", u"\"Office Printer\" /c", u"Office Printer", 4},
      {u"  P   /r", u"\"P\" /r", u"P", 5},
      {u"Office Printer", u"Office Printer", u"Office Printer", 0},
      {u"Office /x", u"Office /x", u"Office /x", 0},
      {u"Office/s", u"Office/s", u"Office/s", 0},
      {u" /s", u" /s", u" /s", 0},
      {u"\"Office\" /s", u"\"Office\" /s", u"Office", 1},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(k.pszLine)));
    const std::u16string kstrQuoted = QuotedShellLine(k.pszLine);
    EXPECT_EQ(kstrQuoted, k.pszQuoted);
    const MonitorCommandLine o = MonitorCommandLine::Parse(kstrQuoted);
    EXPECT_EQ(o.strPrinterName, k.pszPrinter);
    EXPECT_EQ(o.iTabKind, k.iTabKind);
  }
}

// For \\srv\q with port \\h\port the class name ends in q-port, while the identity keeps both in
// full as \\srv\q-\\h\port. Without a port no dash is added.
TEST(MonitorCommandLineTest, ClassNamesTakeTheQueueAndPortAfterTheirLastBackslash) {
  struct Case {
    const char16_t* pszLine;
    const char16_t* pszClass;
    const char16_t* pszIdentity;
  };
  for (const Case& k : {Case{u"\"\\\\srv\\q\"", u"Ordan Trackwellq", u"\\\\srv\\q"},
                        Case{u"\"P\" \"d\" \"\" \"IP_10.0.0.5\"", u"Ordan TrackwellP-IP_10.0.0.5", u"P-IP_10.0.0.5"},
                        Case{u"\"\\\\srv\\q\" \"d\" \"\" \"\\\\h\\port\"", u"Ordan Trackwellq-port", u"\\\\srv\\q-\\\\h\\port"}}) {
    const MonitorCommandLine o = MonitorCommandLine::Parse(k.pszLine);
    EXPECT_EQ(o.ClassName(u"Ordan Trackwell"), k.pszClass);
    EXPECT_EQ(o.Identity(), k.pszIdentity);
  }
}

TEST(JobHandOverTest, RecordsAreCutWrittenAndReadWithinTheirBounds) {
  JobHandOver oRecord;
  const std::u16string kstrLong(2000, u'k');
  oRecord.Fill(kstrLong, u"doc");
  std::u16string strKey, strDocument;
  ASSERT_TRUE(JobHandOver::Read(&oRecord, sizeof(oRecord), strKey, strDocument));
  // A field has 1024 units and Fill keeps the last for the NUL, so 2000 units are cut to 1023.
  EXPECT_EQ(strKey, std::u16string(1023, u'k'));
  EXPECT_EQ(strDocument, u"doc");
  // A field without NUL ends at its last unit; a short record reads what it holds.
  std::vector<unsigned char> v(JobHandOver::kcbRecord, 'a');
  ASSERT_TRUE(JobHandOver::Read(v.data(), v.size(), strKey, strDocument));
  EXPECT_EQ(strKey.size(), 1024u);
  EXPECT_EQ(strDocument.size(), 1024u);
  // Seven bytes hold three whole two-byte units; the odd byte is dropped and nothing is left for
  // the document.
  ASSERT_TRUE(JobHandOver::Read(v.data(), 7, strKey, strDocument));
  EXPECT_EQ(strKey.size(), 3u);
  EXPECT_TRUE(strDocument.empty());
  // A null pointer is refused whatever size is claimed for it.
  EXPECT_FALSE(JobHandOver::Read(nullptr, 4096, strKey, strDocument));
  EXPECT_TRUE(IsBlankText(u"   "));
  EXPECT_FALSE(IsBlankText(u" x "));
}

}  // namespace
