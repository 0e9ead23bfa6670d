// The Pellor-family generator: its job comments and their PJL comment form,
// the job type, the delayed start, the paper size in points, trays, finishing
// and media; a table of framed Pellor jobs read by a PJL line reader and run
// by Ghostscript over stand-ins of the printer's dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "PjlLineReader.h"
#include "PjlPostScriptJob.h"
#include "PsInsertionCodeTestSupport.h"
#include "UtcTime.h"

namespace psgeneratorpellortest {

using psinsertioncodetest::Bytes;
using psinsertioncodetest::Code;

// Job type value ids, set as the value of FEAT_JOB_TYPE by the tests below.
constexpr LONG kSecure = 7891, kNormal = 7890, kDelayed = 7893;

bool Has(const std::string& krstr, const std::string& krstrPart) { return krstr.find(krstrPart) != std::string::npos; }

// Fixture the tests share. A test describes its job through options, lists and the m_ overrides,
// Build runs the generator on it, and the test then reads the text of the resulting items. The
// fixture lives through a whole table of cases, so whatever one case sets is still there for the
// next unless it is assigned again or NewJob drops it.
class PsGeneratorPellorTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  void SetUp() override {
    psinsertioncodetest::PsInsertionCodeTest::SetUp();
    Product(u"P", u"PL99");
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = 1;
  }
  // Empties the job's attribute list and the devmode map, then puts back the copy count that
  // clear() just removed. The product, the device's string items, the paper size and the m_l and
  // m_i overrides are left as they are, so a loop has to assign those for each case. Call it
  // before setting a case's options, not after.
  void NewJob() {
    m_oJob.m_oList = AttributeBytesIndexedList();
    m_apoDevmode->m_map.clear();
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = 1;
  }
  // Stores the values as one list attribute, with the position as item id: {6254, 6258, 6271}
  // becomes items 0, 1 and 2. The order given is the order stored.
  void ListOf(LONG lFeature, const std::vector<LONG>& krvValues) {
    AttributeBytesRawList oValues;
    for (size_t i = 0; i < krvValues.size(); ++i)
      oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                               AttributeBytesOptionValue(AttributeBytesValueId(krvValues[i]))));
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
  }
  // kvnd-effective-col with a media-col naming the media type.
  void EffectiveMediaType(LONG lType) {
    // Built from the inside out: the media type goes into oMedia, which becomes the value of
    // media-col inside oEffective, which in turn becomes the value of the job's attribute.
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lType))));
    AttributeBytesRawList oEffective;
    oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
  }
  // The framed build of the command callback, the generator alone when not framed.
  void Build(XPdlInsertionData& roList, bool fFramed, const CXString& krcsUser = CXString(u"alice")) {
    // StartUpdate and UpdateDone bracket everything that is added to the list.
    roList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    oCode.Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList, krcsUser, nullptr, false);
    // The overrides go in after Initialize and before anything is generated, so the case's values
    // are the ones in place when the generator starts. -1 for colour and 0 for the others mean no
    // override, which keeps what Initialize settled.
    if (m_iColourCapable >= 0) oCode.m_fColorCapable = m_iColourCapable != 0;
    if (m_lTray != 0) oCode.m_eInputTray = static_cast<DataModelIds::tagValueEnum>(m_lTray);
    if (m_lMediaType != 0) oCode.m_eMediaType = static_cast<DataModelIds::tagValueEnum>(m_lMediaType);
    if (m_lMediaColour != 0) oCode.m_eMediaColor = static_cast<DataModelIds::tagValueEnum>(m_lMediaColour);
    // Asked once, so that the start mark, the PJL header and the end mark all follow the same
    // answer.
    const bool fPjl = oCode.UsesPjlStreamMarks();
    if (fFramed) {
      oCode.AddPjlJobFraming(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList);
      oCode.AddStreamStartMark(roList, fPjl);
      if (fPjl) oCode.AddPjlJobHeader(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList);
    }
    // EXPECT rather than ASSERT, so a failing generator still reaches the end mark and UpdateDone.
    EXPECT_TRUE(oCode.GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    if (fFramed) oCode.AddStreamEndMark(roList, fPjl);
    roList.UpdateDone();
  }
  static std::string Setup(XPdlInsertionData& ro) { return At(ro, Code::PSINJECT_BEGINSETUP); }
  // Three states: -1 leaves the flag alone, 0 forces monochrome, 1 forces colour.
  int m_iColourCapable = -1;
  LONG m_lTray = 0, m_lMediaType = 0, m_lMediaColour = 0;
};

// The build is unframed, so the front item is the generator's own and not one of the framing. The
// three monochrome models write the same fact in three forms: a PostScript comment, a PJL SET and
// a PJL comment.
TEST_F(PsGeneratorPellorTest, TheFirstItemOfAMonochromeProductIsTheBlackAndWhiteComment) {
  struct Case {
    const char16_t* pszModel;
    bool fColour;
    const char* pszFirst;  // null: no black-and-white item at all
  } const kCases[] = {{u"PL99", false, "%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\n"},
                      {u"PL01", false, "@PJL SET COLORMODE=MONO\n"},
                      {u"QPC1", false, "@PJL COMMENT OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\n"},
                      {u"PL99", true, nullptr}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(CXString(k.pszModel).GetAsMultiByte(0).data());
    Product(u"P", k.pszModel);
    m_iColourCapable = k.fColour ? 1 : 0;
    XPdlInsertionData oList;
    Build(oList, false);
    // Guards the front() below, which is undefined on an empty list.
    ASSERT_FALSE(oList.m_lstItems.empty());
    if (k.pszFirst != nullptr) {
      EXPECT_EQ(Bytes(oList.m_lstItems.front().bbData), k.pszFirst);
    } else {
      for (const PdlInsertion& kr : oList.m_lstItems) EXPECT_FALSE(Has(Bytes(kr.bbData), "BLACK_WHITE;"));
    }
  }
}

// Runs the same secure job for both products and expects each "%%" identity line exactly when
// fIdentity is set. The search strings include the "%%" prefix, so the same attribute in an @PJL
// COMMENT line does not count as a match.
TEST_F(PsGeneratorPellorTest, APjlCommentProductWritesNoIdentityLinesAndCommentsInPjl) {
  struct Case {
    const char16_t* pszModel;
    bool fIdentity;
  } const kCases[] = {{u"PL99", true}, {u"QPC1", false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fIdentity);
    Product(u"P", k.pszModel);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, kSecure);
    Option(DataModelIds::FEAT_JOB_SHEETS, DataModelIds::VAL_JOB_SHEETS_START_SHEET);
    Option(DataModelIds::FEAT_TRUE_GRAY_GRAPHICS, DataModelIds::VAL_TRUE_GRAY_GRAPHICS_ENABLED);
    m_oPdev.SetStringItem(30, CXString(u"4711"));
    m_oPdev.SetStringItem(7, CXString(u"report"));
    XPdlInsertionData oList;
    Build(oList, true);
    // Joins all items regardless of their insertion point, since the checks only ask whether a
    // text occurs somewhere.
    std::string strAll;
    for (const PdlInsertion& kr : oList.m_lstItems) strAll += Bytes(kr.bbData);
    // The PJL header of the framing carries its own identity lines.
    for (const char* psz : {"%%OID_ATT_JOB_OWNER", "%%OID_ATT_JOB_NAME", "%%OID_ATT_JOB_PASSWORD", "%%OID_ATT_JOB_TYPE",
                            "%%OID_ATT_START_SHEET", "%%OID_ATT_PROCESS_GRAYSCALE"})
      EXPECT_EQ(Has(strAll, psz), k.fIdentity) << psz;
    // Content orientation is written for both products and only its prefix differs. The search
    // text stops before the value, so any orientation matches.
    EXPECT_EQ(Has(strAll, "@PJL COMMENT OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_"), !k.fIdentity);
    EXPECT_EQ(Has(strAll, "%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_"), k.fIdentity);
    if (!k.fIdentity) {
      // The whole PJL header of the framed job.
      const std::string kstrHeader =
          ordantest::InOrder({At(oList, PDLINSERT_AFTERLISTUPDATE), At(oList, Code::PSINJECT_BEGINSTREAM)});
      // An empty result means the reader had no complaint. The text is cut at ENTER LANGUAGE
      // because PostScript follows it; if that command is absent, find gives npos and the whole
      // text is checked.
      EXPECT_EQ(pjllinereader::CheckPjlLines(kstrHeader.substr(0, kstrHeader.find("@PJL ENTER LANGUAGE"))), "")
          << kstrHeader;
    }
  }
}

// Whatever hold time is asked for, the written start must fall in the coming 24 hours: 72 hours
// ahead and 30 hours ago are both brought into that day, while 5 hours ahead already lies in it.
TEST_F(PsGeneratorPellorTest, ADelayedJobStartsWithinTheNextDay) {
  struct Case {
    int iOffsetHours;
  } const kCases[] = {{72}, {-30}, {5}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iOffsetHours);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, kDelayed);
    UtcTime oHold;
    oHold.SetToCurrentTime();
    oHold.ModifyTimeInHours(k.iOffsetHours);
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME), AttributeBytesDateTimeValue(oHold));
    XPdlInsertionData oList;
    Build(oList, false);
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    const std::string kstrKey = "%%OID_ATT_JOB_PRINT_AFTER \"";
    const size_t at = kstrStream.find(kstrKey);
    // Without this stop, npos plus the key length would wrap to a small index and the digits would
    // be read from the wrong place.
    ASSERT_NE(at, std::string::npos) << kstrStream;
    // Four digits of year and two each for month, day, hour, minute and second make 14.
    const std::string kstrDigits = kstrStream.substr(at + kstrKey.size(), 14);
    // The closing quote must come right after the 14 digits, so a shorter or longer value fails
    // here.
    ASSERT_EQ(kstrStream.substr(at + kstrKey.size() + 14, 3), "\";\n");
    struct tm tmStart = {};
    ASSERT_NE(strptime(kstrDigits.c_str(), "%Y%m%d%H%M%S", &tmStart), nullptr) << kstrDigits;
    // The digits are read as local time. -1 lets mktime work out whether daylight saving applies;
    // the zero from the initialiser would shift the result by an hour while it does.
    tmStart.tm_isdst = -1;
    const double kdAhead = std::difftime(std::mktime(&tmStart), std::time(nullptr));
    // Time passes between the build and this comparison, so a start of "now" comes out slightly
    // negative. Two minutes of slack are allowed at both ends.
    EXPECT_GE(kdAhead, -120.0) << kstrDigits;
    EXPECT_LE(kdAhead, 24 * 3600.0 + 120.0) << kstrDigits;
  }
}

TEST_F(PsGeneratorPellorTest, PaperTraysAndFinishing) {
  // Trays 5 and 6 share MediaPosition 6 and differ only in their OdqInputSlot line. In the staple
  // case both a single and a dual staple are listed, and only the dual one may be written.
  struct Case {
    const char* pszName;
    LONG lTray;
    std::vector<LONG> vFinishings;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"tray 5", 7157, {}, {"*OdqInputSlot Tray_5\n", "<</MediaPosition 6>> setpagedevice", "*Stapling None\n"}, {}},
      {"tray 6", 7158, {}, {"*OdqInputSlot Tray_6\n", "<</MediaPosition 6>> setpagedevice"}, {}},
      {"bypass", 7151, {}, {"/ManualFeed true (>>) cvx exec setpagedevice\n(<<) cvx exec <</MediaPosition 5>>"}, {}},
      {"single then dual staple and a punch", 7165, {6254, 6258, 6271},
       {"*Stapling Dual-Landscape\n", "*Punching 3-Hole\n", "*FeedEdge ShortEdgeFeed\n"}, {"Single-"}},
      {"a C fold suppresses the feed edge", 7165, {6279}, {"*Fold C Fold\n"}, {"FeedEdge"}},
      {"a half-sheet Z fold does not", 7165, {6273}, {"*Fold Z Fold (Halfsheet)\n", "*FeedEdge ShortEdgeFeed\n"}, {}},
  };
  // Tenths of a millimetre: 2159 / 254 is 8.5 inches, times 72 is 612 points, and 2794 gives 11
  // inches and 792. NewJob does not touch m_oDm, so setting it once serves every case.
  m_oDm.Get()->dmPaperWidth = 2159;
  m_oDm.Get()->dmPaperLength = 2794;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    // Set for every case, so that a missing FeedEdge in the C fold case comes from the fold and
    // not from a missing option.
    Option(DataModelIds::FEAT_FEED_ORIENTATION, DataModelIds::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST);
    // With no finishings the attribute is left out altogether rather than stored as an empty list;
    // the tray 5 case expects "*Stapling None" from that.
    if (!k.vFinishings.empty()) ListOf(DataModelIds::FEAT_FINISHINGS, k.vFinishings);
    XPdlInsertionData oList;
    Build(oList, false);
    const std::string kstrAll = ordantest::InOrder({Setup(oList), At(oList, PDLINSERT_ANYSETUP)});
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrAll, kr)) << kr << "\n" << kstrAll;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrAll, kr)) << kr;
    // 2159 by 2794 tenths of a millimetre are 612 by 792 points.
    EXPECT_TRUE(Has(kstrAll, "*PageSize Letter\n\t\n\t(<<) cvx exec /PageSize [612 792] /ImagingBBox null")) << kstrAll;
  }
}

// The first two cases ask for the same type and colour and differ only in the tray: 7154 yields
// Unspecified for both, 7165 yields Standard and Yellow. The third has a custom type, written by
// its own name, and a colour that comes out as Unspecified.
TEST_F(PsGeneratorPellorTest, MediaFollowsTheTray) {
  struct Case {
    LONG lTray, lMediaType, lColour;
    const char* pszType;
    const char* pszColour;
  } const kCases[] = {{7154, 6800, 6753, "/MediaType (Unspecified)", "/MediaColor (Unspecified)"},
                      {7165, 6800, 6753, "/MediaType (Standard)", "/MediaColor (Yellow)"},
                      {7165, 10656, 5001, "*MediaType custom-media-type-7\n", "/MediaColor (Unspecified)"}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lMediaType);
    NewJob();
    m_lTray = k.lTray;
    m_lMediaType = k.lMediaType;
    // The type is given both here and as an override, so the job attribute and the generator's
    // member agree.
    EffectiveMediaType(k.lMediaType);
    m_lMediaColour = k.lColour;
    XPdlInsertionData oList;
    Build(oList, false);
    const std::string kstrAny = At(oList, PDLINSERT_ANYSETUP);
    EXPECT_TRUE(Has(kstrAny, k.pszType)) << kstrAny;
    EXPECT_TRUE(Has(kstrAny, k.pszColour)) << kstrAny;
  }
}

// The printer's page device as a stand-in that prints the media and
// finishing keys of every request.
constexpr const char* kPellorStandIns =
    "/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
    "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
    "countdictstack fb_cds sub {end} repeat}bind def\n"
    "/setpagedevice {[/Staple /Punch /Fold /Booklet /MediaType /MediaColor /Collate /Jog /NumCopies /Duplex "
    "/MediaPosition /ManualFeed /OutputType /PageSize /HWResolution] {2 copy known {(KEY ) print dup =only ( ) print 2 "
    "copy get ==} {} ifelse pop} forall //setpagedevice} bind def\n";

// The setpagedevice defined above prints one line for each listed key in a request, so a
// dictionary with /Staple 3 gives "KEY Staple 3", and then calls the real operator. That operator
// is bound by // while the procedure is read, so the redefinition does not call itself. The
// framing and comment checks run even without Ghostscript.
TEST_F(PsGeneratorPellorTest, GhostscriptRunsTheSetUpOfFramedPellorJobs) {
  const bool fGhostscript = ordantest::ProgramExists(pjlpostscriptjob::kGhostscript);
  struct Case {
    const char* pszName;
    const char16_t* pszModel;
    LONG lJobType, lTray;
    std::vector<LONG> vFinishings;
    std::vector<std::string> vPrinted;
  } const kCases[] = {
      {"secure, tray 2, stapled", u"PL99", kSecure, 7154, {6254}, {"KEY MediaPosition 2", "KEY Staple 3", "KEY Collate true"}},
      {"PJL comment header, bypass, booklet", u"QPC1", kNormal, 7151, {6277}, {"KEY ManualFeed true", "KEY Booklet true"}},
      {"model 1, punched", u"PL01", kNormal, 7165, {6272}, {"KEY Punch 4", "KEY MediaPosition 0"}},
  };
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-pellor-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    Product(u"P", k.pszModel);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_lTray = k.lTray;
    ListOf(DataModelIds::FEAT_FINISHINGS, k.vFinishings);
    m_oPdev.SetStringItem(30, CXString(u"4711"));
    // Holds the characters that would end a PostScript string, a comment line or a quoted value if
    // written through unchanged. The user name below does the same for PJL, with a quote and a
    // line break before a command.
    m_oPdev.SetStringItem(7, CXString(u"a) pop (b\n%%EOF\""));
    XPdlInsertionData oList;
    Build(oList, true, CXString(u"a\"b\n@PJL EOJ"));
    // Puts the pieces in stream order: PJL, header comments, prolog, setup, page. The replacement
    // definitions sit in the prolog because the setup code calls them. "SETUP DONE" is printed
    // only if everything before it ran through.
    const std::string kstrJob =ordantest::InOrder({At(oList, PDLINSERT_AFTERLISTUPDATE), At(oList, Code::PSINJECT_BEGINSTREAM), "%!PS-Adobe-3.0\n", At(oList, Code::PSINJECT_PSADOBE), At(oList, Code::PSINJECT_COMMENTS), "%%EndComments\n%%BeginProlog\n", kPellorStandIns, "%%EndProlog\n%%BeginSetup\n", Setup(oList), At(oList, PDLINSERT_ANYSETUP), "%%EndSetup\n%%Page: 1 1\n", At(oList, Code::PSINJECT_BEGINPAGESETUP, 1), "(SETUP DONE) =\nshowpage\n%%EOF\n", At(oList, Code::PSINJECT_ENDSTREAM)});
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
    ASSERT_FALSE(koJob.strPostScript.empty()) << kstrJob;
    EXPECT_EQ(pjllinereader::CheckFramedJob(kstrJob, pjlpostscriptjob::kEnterPostScript), "") << kstrJob;
    // Every comment line of the PostScript is one line of its own kind.
    for (size_t pos = 0; (pos = koJob.strPostScript.find("%%OID_ATT_", pos)) != std::string::npos; ++pos) {
      // If no line break follows, the length becomes huge and substr stops at the end of the text.
      const std::string kstrLine = koJob.strPostScript.substr(pos, koJob.strPostScript.find('\n', pos) - pos);
      // An odd number of quotes means a value was cut by a line break or holds a stray quote.
      EXPECT_EQ(std::count(kstrLine.begin(), kstrLine.end(), '"') % 2, 0) << kstrLine;
    }
    if (!fGhostscript) continue;
    const std::filesystem::path kInput = kDir / "job.ps";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Ghostscript opens it. Each case overwrites the same file.
    std::ofstream(kInput, std::ios::binary) << koJob.strPostScript;
    std::string strOut;
    // The nullpage device renders nothing, and -dBATCH makes the interpreter exit instead of
    // waiting at its prompt.
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    EXPECT_FALSE(Has(strOut, "Error")) << strOut;
    // featurecleanup catches errors with stopped, so a refused feature would still leave exit
    // status 0; only this text reveals it.
    EXPECT_FALSE(Has(strOut, "FEATURE REFUSED")) << strOut;
    EXPECT_TRUE(Has(strOut, "SETUP DONE\n")) << strOut;
    // The added line break makes the value match to its end, so "KEY Punch 4" does not accept 40.
    for (const std::string& kr : k.vPrinted) EXPECT_TRUE(Has(strOut, kr + "\n")) << kr << "\n" << strOut;
  }
  std::filesystem::remove_all(kDir);
  // Comes last, so the missing program is reported only after the checks that do not need it have
  // run.
  if (!fGhostscript) ORDAN_PEER_MISSING("Ghostscript");
}

}  // namespace psgeneratorpellortest
