// The Quillon generator: duplex and copies of ticket and non-ticket jobs, the
// page size, the dispatcher's row; its set-up judged by Ghostscript.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "PjlPostScriptJob.h"
#include "PsInsertionCodeTestSupport.h"

namespace psgeneratorquillontest {

using psinsertioncodetest::Bytes;
using psinsertioncodetest::Code;

// Ids handed to Option(). A row that sets this pair is expected to send no NumCopies at all,
// whatever count the devmode holds.
constexpr LONG kCopiesSelection = 44, kPrinterDefaultCopies = 5402;

// Each test fills the job list and the devmode map, runs Build on a fresh XPdlInsertionData, then
// looks items up by feature id and insertion point.
class PsGeneratorQuillonTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  // The base fixture is set up first, because Product works on what it prepares.
  void SetUp() override {
    psinsertioncodetest::PsInsertionCodeTest::SetUp();
    Product(u"Q", u"QL01");
  }
  void Boolean(LONG lFeature, bool f) {
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesBooleanValue(f));
  }
  // The dispatcher's build of the list for the job.
  void Build(XPdlInsertionData& roList) {
    // Initialisation and generation both run between StartUpdate and UpdateDone on the same list.
    // The generator dies at the end of Build, so later checks rest on the list alone.
    roList.StartUpdate();
    std::unique_ptr<Code> apo = Initialized(roList);
    EXPECT_TRUE(apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    roList.UpdateDone();
  }
  // Gives the first match, or null. The pointer leads into the list's own items, so it must not
  // outlive the list or a rebuild of it.
  static const PdlInsertion* Find(const XPdlInsertionData& kroList, int32_t iFeature, DWORD dwPoint) {
    for (const PdlInsertion& k : kroList.m_lstItems)
      if (k.iFeatUniqueId == iFeature && k.dwInsertionPoint == dwPoint) return &k;
    return nullptr;
  }
  // The std::string copies the bytes up to the first NUL before the temporary from GetAsMultiByte
  // goes away.
  static std::string Narrow(const CXString& krcs) { return krcs.GetAsMultiByte(0).data(); }
  // A missing item and an item without text both come back as an empty string; use Find where the
  // difference matters.
  static std::string Text(const XPdlInsertionData& kroList, int32_t iFeature, DWORD dwPoint) {
    const PdlInsertion* kp = Find(kroList, iFeature, dwPoint);
    return kp == nullptr ? std::string() : Bytes(kp->bbData);
  }
};

TEST_F(PsGeneratorQuillonTest, TicketJobsTakeDuplexAndCopiesFromTheTicket) {
  // Compared byte for byte. The leading 1 stays on the operand stack while the request sets its
  // own 1, and featurecleanup is what removes the spare.
  const std::string kstrForced =
      "\nfeaturebegin{\n%%BeginNonPPDFeature: *NumCopies 1\n1 % See Job Ticket for real copy count.  Force to 1 "
      "here:\n/languagelevel where {pop languagelevel}{1} ifelse\n2 ge { <</NumCopies 1>> setpagedevice }{ userdict "
      "/#copies 1 put } ifelse\n%%EndNonPPDFeature\n}featurecleanup\n";
  const std::string kstrLongEdge =
      "\nfeaturebegin{\n%%BeginFeature: *Duplex TwoSidedLongEdge\n\t<< /Duplex true /Tumble false >> "
      "setpagedevice\n%%EndFeature\n}featurecleanup\n";
  // With sides fixed at long edge, the duplex item is missing just where a ticket is present
  // without a booklet. For copies, a devmode count of 3 goes out as 3, as 1 when the override is
  // set, or as the forced text under a ticket.
  struct Case {
    const char* pszName;
    bool fTicket, fBooklet, fPrinterDefault, fOverride;
    LONG lCopies;
    std::string strDuplex;  // empty: no duplex item
    std::string strCopies;  // "forced", "none" or the count sent
  } const kCases[] = {
      {"ticket job", true, false, false, false, 3, "", "forced"},
      {"ticket booklet", true, true, false, false, 3, kstrLongEdge, "forced"},
      {"printer-default copies", true, false, true, false, 3, "", "none"},
      {"no ticket, one copy", false, false, false, false, 1, kstrLongEdge, "1"},
      {"no ticket, three copies", false, false, false, false, 3, kstrLongEdge, "3"},
      {"plug-in makes the copies", false, false, false, true, 3, kstrLongEdge, "1"},
      {"no ticket, printer-default copies", false, false, true, false, 3, kstrLongEdge, "none"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The copies selection is set in some rows and never unset, so without a fresh list row
    // three's printer default would carry over into "no ticket, one copy", which expects a 1.
    m_oJob.m_oList = AttributeBytesIndexedList();
    Boolean(DataModelIds::FEAT_PRINT_Jtkf, k.fTicket);
    Boolean(DataModelIds::FEAT_BOOKLET, k.fBooklet);
    if (k.fPrinterDefault) Option(kCopiesSelection, kPrinterDefaultCopies);
    // The PDEV and the devmode live through the whole loop, unlike the job list, so their values
    // are written on every pass, false included.
    m_oPdev.m_fCollatedCopiesOverride = k.fOverride;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5421;
    XPdlInsertionData oList;
    Build(oList);
    EXPECT_EQ(Text(oList, DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, PDLINSERT_ANYSETUP), k.strDuplex);
    const std::string kstrCopies = Text(oList, 0, Code::PSINJECT_BEGINSETUP);
    if (k.strCopies == "none") {
      // Other set-up text may stand at this point, so the check is for the missing request and not
      // for an empty string.
      EXPECT_EQ(kstrCopies.find("NumCopies"), std::string::npos) << kstrCopies;
    } else if (k.strCopies == "forced") {
      EXPECT_EQ(kstrCopies, kstrForced);
    } else {
      // The count travels on the operand stack. For 3, "4 -1 roll" lifts it over the two
      // dictionary references and the key, giving /NumCopies 3; the level 1 branch needs "3 -1
      // roll" because just userdict and the key lie above it.
      EXPECT_EQ(kstrCopies, "\nfeaturebegin{\n%%BeginNonPPDFeature: *NumCopies " + k.strCopies + "\n" + k.strCopies +
                                " /languagelevel where {pop languagelevel}{1} ifelse\n2 ge { 1 dict dup /NumCopies 4 -1 "
                                "roll put setpagedevice }{ userdict /#copies 3 -1 roll put } ifelse\n"
                                "%%EndNonPPDFeature\n}featurecleanup\n");
    }
    // The generator's own items go out once and on change.
    for (const PdlInsertion* kp : {Find(oList, DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, PDLINSERT_ANYSETUP),
                                   Find(oList, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, PDLINSERT_ANYSETUP),
                                   Find(oList, 0, Code::PSINJECT_BEGINSETUP)}) {
      // Rows that expect no duplex or copies item give null here and are skipped.
      if (kp != nullptr) {
        EXPECT_EQ(kp->eMode, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE) << Bytes(kp->bbData);
      }
    }
  }
}

// No ticket is set, so the devmode's sides value alone decides: 5420 is simplex, 5422 the short
// edge, and 5001 leaves the item out.
TEST_F(PsGeneratorQuillonTest, SidesChooseTheirDuplexRequest) {
  struct Case {
    LONG lSides;
    const char* pszExpected;  // null: no item
  } const kCases[] = {
      {5420, "*Duplex Simplex\n\t<< /Duplex false /Tumble false >> setpagedevice\n"},
      {5422, "*Duplex TwoSidedShortEdge\n\t<< /Duplex true /Tumble true >> setpagedevice\n"},
      {5001, nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lSides);
    // Overwritten on each pass; the job list is never touched in this test and needs no reset.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstr = Text(oList, DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, PDLINSERT_ANYSETUP);
    if (k.pszExpected == nullptr)
      EXPECT_EQ(kstr, "");
    else
      EXPECT_NE(kstr.find(k.pszExpected), std::string::npos) << kstr;
  }
}

TEST_F(PsGeneratorQuillonTest, APaperOutsideTheDatabaseIsSentAsACustomPageSize) {
  // With the first argument true, neither the name nor the note reaches the text. In the
  // PostScript, "2 dict begin" leaves the operand stack alone, so "2 array astore" still finds 283
  // and 567 on top and makes [283 567].
  EXPECT_EQ(Narrow(Code::FormatQuillonPageSize(true, u"283", u"567", u"Custom 1", u"% note")),
            "\nfeaturebegin{\n%%BeginFeature: *CustomPageSize Custom\n\t283 567 \n    2 dict begin\n"
            "               2 array astore\n               /PageSize exch def\n               /ImagingBBox null def\n"
            "               currentdict\n       end\n       setpagedevice\n\n%%EndFeature\n}featurecleanup\n");
  // A listed size goes by its name, which stays on its comment line.
  EXPECT_EQ(Narrow(Code::FormatQuillonPageSize(false, u"595", u"842", u"A4\nx", u"% note")),
            "\nfeaturebegin{\n%%BeginFeature: *PageSize A4 x\n\t% note\n\t(<<) cvx exec /PageSize [595 842] "
            "/ImagingBBox null (>>) cvx exec setpagedevice\n%%EndFeature\n}featurecleanup\n");
  // The generator queues the form of the paper database's answer (the
  // fixture's A4), in whole points, on any set-up.
  Code oProbe(m_apoWorkflow.get());
  // A second generator object asks the paper database directly. Its flag, name and note go into
  // the expected text, while 595 and 842 are fixed here, so the comparison also pins the rounding
  // to whole points.
  Code::PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  oProbe.GetPageSizeForOutput(m_hPrinter, m_apoDevmode.get(), oRecord, fUnlisted, fEnvelope, csName, csNote);
  XPdlInsertionData oList;
  Build(oList);
  EXPECT_EQ(Text(oList, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, PDLINSERT_ANYSETUP),
            Narrow(Code::FormatQuillonPageSize(fUnlisted, u"595", u"842", csName, csNote)));
}

TEST_F(PsGeneratorQuillonTest, TheFirstPageKeepsTheOrientationAndBookletsHandTheTurnOver) {
  Boolean(DataModelIds::FEAT_BOOKLET, true);
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_ORIENTATION] = 5011;  // a landscape booklet turns portrait
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE] = 5190;
  XPdlInsertionData oList;
  Build(oList);
  // Both start at values other than the expected 5010 and 0, so an item that leaves them untouched
  // cannot pass.
  LONG lOrientation = 0, lTurn = -1;
  // The results are read from the PDEV, where Build leaves them, and not from the insertion list.
  EXPECT_TRUE(m_oPdev.GetLongItem(24, lOrientation));
  EXPECT_EQ(lOrientation, 5010);
  EXPECT_TRUE(m_oPdev.GetLongItem(20, lTurn));
  EXPECT_EQ(lTurn, 0);
  // The header comments go out as for every family.
  EXPECT_FALSE(At(oList, Code::PSINJECT_COMMENTS).empty());
}

// Ghostscript runs the set-up of Quillon jobs; a stand-in page-device
// request prints what it is asked for.
TEST_F(PsGeneratorQuillonTest, GhostscriptRunsTheSetUpOfQuillonJobs) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  struct Case {
    const char* pszName;
    bool fTicket, fBooklet;
    LONG lSides, lCopies;
    bool fCustom;  // the custom-size request in place of the paper item
    std::vector<std::string> vPrinted;
  } const kCases[] = {
      {"ticket job", true, false, 5421, 4, false, {"NUMCOPIES 1", "PAGESIZE 595 842"}},
      {"ticket booklet", true, true, 5421, 4, false, {"DUPLEX true", "NUMCOPIES 1"}},
      {"plain job of two copies", false, false, 5422, 2, false, {"DUPLEX true", "TUMBLE true", "NUMCOPIES 2"}},
      {"custom size", false, false, 5420, 1, true, {"DUPLEX false", "NUMCOPIES 1", "PAGESIZE 283 567"}},
  };
  // The process id keeps test programs that run at the same time out of each other's directory.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-quillon-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    Boolean(DataModelIds::FEAT_PRINT_Jtkf, k.fTicket);
    Boolean(DataModelIds::FEAT_BOOKLET, k.fBooklet);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    XPdlInsertionData oList;
    Build(oList);
    std::string strJob = "%!PS-Adobe-3.0\n" + At(oList, Code::PSINJECT_COMMENTS) + "%%EndComments\n";
    // featurebegin notes the depth of both stacks; featurecleanup runs the procedure under
    // "stopped" and drops what it left. The new setpagedevice prints a KEY line per entry and then
    // calls the built-in one: the double slash binds that operator while the procedure is being
    // scanned, so it does not call itself.
    strJob +=
        "%%BeginProlog\n/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
        "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
        "countdictstack fb_cds sub {end} repeat}bind def\n"
        "/setpagedevice {dup {exch (KEY ) print =only ( ) print dup type /arraytype eq {{=only ( ) print} forall () =}"
        " {=} ifelse} forall //setpagedevice} bind def\n"
        "%%EndProlog\n";
    // A braced list is evaluated from left to right, which fixes the order of the two reads;
    // reading a point emits its items.
    strJob += ordantest::InOrder(
        {"%%BeginSetup\n", At(oList, Code::PSINJECT_BEGINSETUP), At(oList, PDLINSERT_ANYSETUP)});
    // Comes after the queued items, so it is the last page-size request before the page.
    if (k.fCustom)
      strJob += Narrow(Code::FormatQuillonPageSize(true, u"283", u"567", CXString(), CXString()));
    strJob += "%%EndSetup\n";
    strJob += "%%Page: 1 1\n" + At(oList, Code::PSINJECT_BEGINPAGESETUP, 1);
    strJob += "(SETUP DONE) =\nshowpage\n%%EOF\n";
    const std::filesystem::path kInput = kDir / "job.ps";
    {
      // The block closes the stream, so the whole job is on disk before Ghostscript opens it.
      std::ofstream oOut(kInput, std::ios::binary);
      oOut << strJob;
    }
    std::string strOut;
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    // A failing feature is caught by "stopped" and leaves the exit code at 0, hence the search for
    // the refusal text as well. SETUP DONE shows that the run got past the set-up.
    EXPECT_EQ(strOut.find("Error"), std::string::npos) << strOut;
    EXPECT_EQ(strOut.find("FEATURE REFUSED"), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("SETUP DONE"), std::string::npos) << strOut;
    // KEY lines name each requested key: turn "NUMCOPIES 1" into "KEY NumCopies 1".
    for (std::string str : k.vPrinted) {
      // For "PAGESIZE 595 842" the blank is at 8: the key is looked up in the table and the rest
      // keeps its blank, giving "KEY PageSize 595 842". Arrays print with a trailing blank, so the
      // line end is not part of the search.
      const size_t kBlank = str.find(' ');
      std::string strKey = str.substr(0, kBlank);
      static const std::pair<const char*, const char*> kaKeys[] = {
          {"NUMCOPIES", "NumCopies"}, {"PAGESIZE", "PageSize"}, {"DUPLEX", "Duplex"}, {"TUMBLE", "Tumble"}};
      for (const auto& kr : kaKeys)
        if (strKey == kr.first) strKey = kr.second;
      const std::string kstrLine = "KEY " + strKey + str.substr(kBlank);
      EXPECT_NE(strOut.find(kstrLine), std::string::npos) << kstrLine << "\n" << strOut;
    }
    // Duplex is asked for in all rows but the ticket job without a booklet, and there no such key
    // may appear.
    EXPECT_EQ(strOut.find("KEY Duplex") != std::string::npos, !k.fTicket || k.fBooklet) << strOut;
  }
  // The checks in the loop do not leave the test when they fail, so the directory is removed then
  // too.
  std::filesystem::remove_all(kDir);
}

}  // namespace psgeneratorquillontest
