// The common-print-ticket (VTKQ) generator and the fit-to-page call at the
// document set-up; a VTKQ job's set-up judged by Ghostscript.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesIntegerValue.h"
#include "DataModelIds.h"
#include "LayoutFeatureManager.h"
#include "OrdanPsFitToNewPaperSize.h"
#include "PjlPostScriptJob.h"
#include "PrintOemPS.h"
#include "PsInsertionCodeTestSupport.h"
#include "PsSpoolDoubles.h"

namespace psgeneratorvtkqtest {

using psinsertioncodetest::Code;

// The core driver's writer, keeping what it is given.
class SpoolWriter : public psspooldoubles::PsHelperDouble {
 public:
  SpoolWriter() : PsHelperDouble(false) {}
  // Appends cbSize bytes rather than a C string, so zero bytes survive and several writes run
  // together in call order. It reports the full count as written, so a caller sees no short write.
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwWritten) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    *pdwWritten = cbSize;
    return S_OK;
  }
  // Holds the whole output of one writer. An empty string means that nothing was written, which
  // the "no procset" case relies on; a new writer for each case keeps the outputs apart.
  std::string m_str;
};

// Fixture for the generator tests. A test first picks the product, then fills the devmode map and
// the job's list, runs the generator, and last reads the items with Find, PageLevel or At.
// Settings made after the run have no effect on the list already built.
class PsGeneratorVtkqTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  // A VTKQ product of the Tarvos family.
  void VtkqProduct(const char16_t* pszSupport) {
    CXString csMore;
    // The level is pasted in as text, so a fraction works too: u"0.5" gives "VTKQ_SUPPORT=0.5;".
    csMore.Format(u"VTKQ_SUPPORT=%s;", CXString(pszSupport));
    Product(u"T", u"QT01", csMore.GetLpcwstr());
  }
  // The generator alone over fields a test sets.
  std::unique_ptr<Code> Generate(XPdlInsertionData& roList, LONG lMediaType = DataModelIds::VAL_UNSPECIFIED,
                                 LONG lTray = DataModelIds::VAL_UNSPECIFIED,
                                 LONG lColour = DataModelIds::VAL_UNSPECIFIED) {
    // The three fields are set by hand before the run, and each defaults to VAL_UNSPECIFIED, so a
    // test names just the settings it is about. The parameters are LONG so that tables can hold
    // plain numbers; the casts turn them back into the enum.
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    apo->m_eMediaType = static_cast<DataModelIds::tagValueEnum>(lMediaType);
    apo->m_eInputTray = static_cast<DataModelIds::tagValueEnum>(lTray);
    apo->m_eColorMode = static_cast<DataModelIds::tagValueEnum>(lColour);
    roList.StartUpdate();
    // EXPECT and not ASSERT, because the fatal GoogleTest macros need a function returning void
    // and this one hands back the generator. A failed run is therefore recorded while the test
    // goes on.
    EXPECT_TRUE(apo->GeneratePSStringsForBrumetDevices(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    roList.UpdateDone();
    // The caller gets the generator back so that it can compare the output with fields of the same
    // run, such as the m_sGuidMarker strings.
    return apo;
  }
  // Returns the first item that matches both the feature id and the insertion point, or nullptr.
  // The pointer leads into the list passed in, so it must not outlive that list or a change to it.
  static const PdlInsertion* Find(const XPdlInsertionData& kroList, int32_t iFeature, DWORD dwPoint) {
    for (const PdlInsertion& k : kroList.m_lstItems)
      if (k.iFeatUniqueId == iFeature && k.dwInsertionPoint == dwPoint) return &k;
    return nullptr;
  }
  // A missing item reads as an empty string. A check that some text is absent would pass on it, so
  // such checks need a companion that expects some text to be present.
  static std::string PageLevel(const XPdlInsertionData& kroList) {
    const PdlInsertion* kp = Find(kroList, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, PDLINSERT_ANYSETUP);
    return kp == nullptr ? std::string() : psinsertioncodetest::Bytes(kp->bbData);
  }
  // The generator adds its sheet marker item when these three options are in the job's list; with
  // none of them set there is no such item, as the sheet marker test shows.
  void Markers() {
    Option(DataModelIds::FEAT_IMAGE_ASSIST_THRESHOLD, DataModelIds::VAL_IMAGE_ASSIST_THRESHOLD_25);
    Option(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
    Option(DataModelIds::FEAT_COVER_OPTIONS, DataModelIds::VAL_COVER_OPTIONS_NONE);
  }
  // Puts the tray feed into a media collection at the top level of the job's list. NamedMediaType
  // puts its media collection inside the effective one, under another feature id, so a test can
  // use both helpers together.
  void ManualFeed() {
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TRAY_FEED), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_TRAY_FEED_MANUAL))));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia));
  }
  // A media type of the job's effective media known only by its name.
  void NamedMediaType(const CXString& krcsName) {
    AttributeBytesRawList oMedia;
    // The value id is built from a string instead of a number. The nesting is effective
    // collection, then media collection, then media type, and it is built from the inside out.
    oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesNewValueId(krcsName))));
    AttributeBytesRawList oEffective;
    oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
  }
};

TEST_F(PsGeneratorVtkqTest, ThePjlFramingFollowsTheProductsSupportLevel) {
  struct Case {
    const char16_t* pszSupport;
    bool fUpn;
    // The user name flag and the level are independent inputs. Level 0.5 sets the flag and still
    // expects no PJL at all, so a level below 1 counts like 0 and the flag alone brings no
    // login-name line.
    bool fPjl;
  } const kCases[] = {{u"0", false, false}, {u"1", false, true}, {u"2", true, true}, {u"0.5", true, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(CXString(k.pszSupport).GetAsMultiByte(0).data()));
    VtkqProduct(k.pszSupport);
    XPdlInsertionData oList;
    // Built here and not through Generate, since the user name fields have to be set before the
    // generator runs.
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    apo->m_fUseUpnName = k.fUpn;
    // The quote would end the PJL value early and the line break would start a command of its own.
    // The expected line turns the quote into an apostrophe and CR and LF into one space each,
    // hence the two spaces before @PJL EOJ.
    apo->m_sJobUserName = u"ann\"\r\n@PJL EOJ";
    oList.StartUpdate();
    apo->GeneratePSStringsForBrumetDevices(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
    oList.UpdateDone();
    EXPECT_EQ(At(oList, PDLINSERT_AFTERLISTUPDATE), k.fPjl ? "\033%-12345X@PJL JOB\n" : "");
    // The login-name line has to come before ENTER LANGUAGE, because from there on the printer
    // reads PostScript and no longer PJL.
    std::string strStart = k.fPjl ? "@PJL ENTER LANGUAGE = POSTSCRIPT\n" : "";
    // The user name stays one value on the login-name line.
    if (k.fPjl && k.fUpn) strStart = "@PJL SET HOSTLOGINNAME=\"ann'  @PJL EOJ\"\n" + strStart;
    EXPECT_EQ(At(oList, Code::PSINJECT_BEGINSTREAM), strStart);
    // The first escape sequence leaves PostScript so that EOJ is read as PJL; the second one ends
    // the PJL part.
    EXPECT_EQ(At(oList, Code::PSINJECT_ENDSTREAM), k.fPjl ? "\033%-12345X@PJL EOJ\n\033%-12345X" : "");
  }
}

TEST_F(PsGeneratorVtkqTest, ThePageLevelItemTriesTheSettingsTogetherThenOneByOne) {
  VtkqProduct(u"1");
  // In this table-free test 5410 leads to /Collate true, and 5422 below to /Duplex true /Tumble
  // true.
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = 5410;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5422;
  Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL,
         DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL);  // print-quality-level normal
  XPdlInsertionData oList;
  Generate(oList, DataModelIds::VAL_MEDIA_TYPE_STATIONERY, DataModelIds::VAL_MEDIA_TRAY_2, DataModelIds::VAL_MS_COLOR_MODE_COLOR);
  const std::string kstr = PageLevel(oList);
  const PdlInsertion* kpItem = Find(oList, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, PDLINSERT_ANYSETUP);
  ASSERT_NE(kpItem, nullptr);
  // Page-level set-up has to be repeated when a setting changes between pages, so the mode matters
  // as much as the text.
  EXPECT_EQ(kpItem->eMode, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE);
  // rfind with position 0 can match at the very start only, so this tests a prefix: nothing may
  // stand before the header.
  EXPECT_EQ(kstr.rfind("\n% *Page-Level Media Commands\nmark {\n<<\n\n\n\t%%BeginFeature: *Collation On\n\t/Collate true\n", 0), 0u)
      << kstr;
  // The block has the form mark { one dictionary, setpagedevice } stopped { retry } {pop} ifelse.
  // When the single request fails, cleartomark drops whatever it left on the stack and the
  // settings are sent again one at a time; when it succeeds, pop removes the mark.
  const size_t kRetry = kstr.find("} stopped { cleartomark\n(setpagedevice failed, retrying one value at a time.) =\n");
  ASSERT_NE(kRetry, std::string::npos) << kstr;
  // The text is cut at the retry message so that a fragment found in the wrong half does not count
  // as a match.
  const std::string kstrB = kstr.substr(0, kRetry), kstrF = kstr.substr(kRetry);
  const char* const kapszB[] = {
      "\t/Collate true\n\n\t%%BeginFeature: *PageSize ",
      "\n\t%%BeginFeature: *Media Type stationery\n\t/MediaType (stationery)\n",
      "\n\t%%BeginFeature: *Media Color Auto-Select\n\t/MediaColor null\n",
      "\n\t%%BeginFeature: *InputSlot tray-2\n\t(tray-2) ordan$MediaInputTray\n",
      "\n\t%%BeginFeature *Duplex DuplexTumble\n\t/Duplex true /Tumble true\n",
      "\n\t%%BeginFeature: *Image Quality normal\n\t/PostRenderingEnhance true\n",
      "\tdup /OutputMode (normal) put\n\n\t%%BeginFeature: *Output Color Mode DeviceCMYK\n\t /ProcessColorModel /DeviceCMYK\n>> setpagedevice\n",
  };
  // Fragments must start in the listed order. The search resumes at the start of the last match
  // and not at its end, because the newline closing one fragment may be the one opening the next.
  // A missing fragment leaves pos alone, so the later ones are still checked.
  size_t pos = 0;
  for (const char* kpsz : kapszB) {
    const size_t kAt = kstrB.find(kpsz, pos);
    EXPECT_NE(kAt, std::string::npos) << kpsz << "\n" << kstrB;
    if (kAt != std::string::npos) pos = kAt;
  }
  // The array has just two entries: there is no comma between the literals from /MediaType on, so
  // they join into one string that must appear without a gap. Each setting has its own
  // setpagedevice there, so a refused value does not take the others with it.
  const char* const kapszF[] = {
      "\n\tfeaturebegin{<< /Collate true >> setpagedevice}featurecleanup\n\tfeaturebegin{<< /PageSize [",
      "\n\tfeaturebegin{<< /MediaType (stationery) >> setpagedevice}featurecleanup"
      "\n\tfeaturebegin{<< /MediaColor null >> setpagedevice}featurecleanup"
      "\n\tfeaturebegin{<< (tray-2) ordan$MediaInputTray >> setpagedevice}featurecleanup"
      "\n\tfeaturebegin{<< /Duplex true /Tumble true >> setpagedevice}featurecleanup"
      "\n\tfeaturebegin{<< /PostRenderingEnhance true /PostRenderingEnhanceDetails currentpagedevice 1 index get 1 dict "
      "copy dup /Type 33 put dup /OutputMode (normal) put >> setpagedevice}featurecleanup"
      "\n\tfeaturebegin{<< /ProcessColorModel /DeviceCMYK>> setpagedevice}featurecleanup\n} {pop} ifelse\n"
      "% *Page-Level Media Commands\n",
  };
  pos = 0;
  for (const char* kpsz : kapszF) {
    const size_t kAt = kstrF.find(kpsz, pos);
    EXPECT_NE(kAt, std::string::npos) << kpsz << "\n" << kstrF;
    if (kAt != std::string::npos) pos = kAt;
  }
  EXPECT_NE(At(oList, Code::PSINJECT_COMMENTS).find("%%DriverName: "), std::string::npos);
}

TEST_F(PsGeneratorVtkqTest, EachSettingChoosesItsPairOrLeavesItsPlaceEmpty) {
  // Each string of vPresent must occur somewhere in the page-level text and no string of vAbsent
  // may occur in either half. Every row lists something present, so an item that is missing
  // altogether cannot pass. The number 5001 stands for an unset place: it yields a null media
  // type, the automatic tray and no /Duplex.
  struct Case {
    const char* pszName;
    LONG lMediaType, lTray, lColour, lCollation, lSides;
    bool fOverride, fJtkf, fManual;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"unset places", 5001, 5001, 5001, 5411, 5001, false, false, false,
       {"/MediaType null", "(automatic) ordan$MediaInputTray", "/Collate false", "/MediaColor null"},
       {"ProcessColorModel", "PostRenderingEnhance", "/Duplex", "/Collate true"}},
      {"the copies override uncollates", 5001, 7165, 5971, 5410, 5420, true, false, false,
       {"/Collate false", "(automatic) ordan$MediaInputTray", "*Output Color Mode DeviceGray",
        "%%BeginFeature *Duplex None\n\t/Duplex false /Tumble false\n"},
       {"/Collate true"}},
      {"a ticket job has no collation", 5001, 5001, 5001, 5410, 5421, false, true, false,
       {"*Duplex DuplexNoTumble"}, {"Collat"}},
      {"manual feed wins over the tray", 5001, 7154, 5001, 5410, 5001, false, false, true,
       {"\n\t%%BeginFeature: *InputSlot manual-check\n\t(manual-check) ordan$MediaInputTray\n",
        "featurebegin{<< (manual-check) ordan$MediaInputTray >> setpagedevice}featurecleanup"},
       {"tray-2"}},
      {"a tray without a media type sends use-ready", 6884, 5001, 5001, 5410, 5001, false, false, false,
       {"/MediaType (use-ready)"}, {}},
  };
  VtkqProduct(u"1");
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The fixture lives through the whole loop, so the list is emptied to keep the ticket or
    // manual-feed entry of one row out of the next. The other settings are overwritten in every
    // round and need no reset.
    m_oJob.m_oList = AttributeBytesIndexedList();
    // With the override set, 5410 comes out as /Collate false although it asks for collation.
    m_oPdev.m_fCollatedCopiesOverride = k.fOverride;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = k.lCollation;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    if (k.fJtkf) List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf), AttributeBytesBooleanValue(true));
    // The row pairs manual feed with tray 7154, which gives tray-2 on its own; the feed must
    // replace it in both halves.
    if (k.fManual) ManualFeed();
    XPdlInsertionData oList;
    Generate(oList, k.lMediaType, k.lTray, k.lColour);
    const std::string kstr = PageLevel(oList);
    for (const std::string& krstr : k.vPresent) EXPECT_NE(kstr.find(krstr), std::string::npos) << krstr << "\n" << kstr;
    for (const std::string& krstr : k.vAbsent) EXPECT_EQ(kstr.find(krstr), std::string::npos) << krstr << "\n" << kstr;
  }
}

TEST_F(PsGeneratorVtkqTest, BothHalvesTellWhetherTheSizeIsInThePaperDatabase) {
  VtkqProduct(u"1");
  // 100 x 200 mm; the paper database's answer decides both halves alike.
  m_oDm.Get()->dmPaperSize = 256;
  // Paper sizes here are in tenths of a millimetre, so 1000 is 100 mm. The size goes into both the
  // raw devmode and the feature map so that the two agree.
  m_oDm.Get()->dmPaperWidth = 1000;
  m_oDm.Get()->dmPaperLength = 2000;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH] = 1000;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH] = 2000;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE] = 0;
  XPdlInsertionData oList;
  // The probe puts the same question to the paper database as the test's expectation needs. The
  // flag is taken from its answer, so the test holds whether or not the machine lists a 100 x 200
  // mm paper.
  Code oProbe(m_apoWorkflow.get());
  Code::PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  oProbe.GetPageSizeForOutput(m_hPrinter, m_apoDevmode.get(), oRecord, fUnlisted, fEnvelope, csName, csNote);
  Generate(oList);
  const std::string kstr = PageLevel(oList);
  const std::string kstrFlag = fUnlisted ? "true" : "false";
  // In the dictionary half the flag ends its line; in the retry half it is followed by the closing
  // setpagedevice. The two needles therefore check one half each.
  EXPECT_NE(kstr.find("] /CustomPageSize " + kstrFlag + "\n"), std::string::npos) << kstr;
  EXPECT_NE(kstr.find("] /CustomPageSize " + kstrFlag + " >> setpagedevice}featurecleanup"), std::string::npos) << kstr;
}

TEST_F(PsGeneratorVtkqTest, TheSheetMarkerFollowsTheSidesAndTheMarkers) {
  struct Case {
    // Without markers no item is expected. With them, 5420 gives mode 11, while 5421 and the unset
    // 5001 both give mode 12.
    bool fMarkers;
    LONG lSides;
    int iMode;  // 0: no item
  } const kCases[] = {{true, 5420, 11}, {true, 5421, 12}, {true, 5001, 12}, {false, 5420, 0}};
  VtkqProduct(u"1");
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.lSides) + (k.fMarkers ? " markers" : ""));
    m_oJob.m_oList = AttributeBytesIndexedList();
    if (k.fMarkers) Markers();
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    XPdlInsertionData oList;
    auto apo = Generate(oList);
    const PdlInsertion* kp = Find(oList, -2000, Code::PSINJECT_BEGINPAGESETUP);
    // Tests that an item exists exactly when the row names a mode. The fatal form keeps the lines
    // below from reading through a null pointer when an expected item is missing.
    ASSERT_EQ(kp != nullptr, k.iMode != 0);
    if (kp == nullptr) continue;
    EXPECT_EQ(static_cast<int>(kp->eMode), k.iMode);
    // The marker strings are read from the generator that made the list, so the test depends on no
    // fixed text.
    EXPECT_EQ(psinsertioncodetest::Bytes(kp->bbData), std::string(apo->m_sGuidMarker3.GetAsMultiByte(0).data()));
    // The first two markers frame the dictionary half as stored.
    const std::string kstr = PageLevel(oList);
    // Both searches must end at the same position, which means that the first marker follows
    // directly on the opening of the first "mark {" block.
    EXPECT_EQ(kstr.find(std::string("mark {\n<<\n\n") + apo->m_sGuidMarker1.GetAsMultiByte(0).data()), kstr.find("mark {"));
    EXPECT_NE(kstr.find(std::string(apo->m_sGuidMarker2.GetAsMultiByte(0).data()) + "\n\tfeaturebegin{"),
              std::string::npos);
  }
}

TEST_F(PsGeneratorVtkqTest, TheFirstPageKeepsTheAdjustedOrientationAndBookletsHandTheTurnOver) {
  VtkqProduct(u"1");
  List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
  // A booklet swaps the two orientations, so 5011 goes in and 5010 has to come out.
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_ORIENTATION] = 5011;  // a landscape booklet turns portrait
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE] = 5190;
  XPdlInsertionData oList;
  Generate(oList);
  // The start values differ from the expected ones, 5010 and 0, so a call that left its argument
  // untouched would be noticed.
  LONG lOrientation = 0, lTurn = -1;
  EXPECT_TRUE(m_oPdev.GetLongItem(24, lOrientation));
  EXPECT_EQ(lOrientation, 5010);
  EXPECT_TRUE(m_oPdev.GetLongItem(20, lTurn));
  EXPECT_EQ(lTurn, 0);
}

TEST_F(PsGeneratorVtkqTest, AMediaTypeKnownOnlyByNameStaysOneString) {
  VtkqProduct(u"1");
  NamedMediaType(u"a) pop (b\n%%EOF");
  XPdlInsertionData oList;
  // Type 11342 makes the generator take the name from the job's effective media; the named type is
  // ignored for a type such as 6800, as the Ghostscript cases show.
  Generate(oList, 11342);
  const std::string kstr = PageLevel(oList);
  // The name is written in two ways. In the comment line the line break becomes a space, or %%EOF
  // would start a line of its own. In the PostScript string the brackets get a backslash and the
  // line break becomes \012, so the string ends where it should.
  EXPECT_NE(kstr.find("\n\t%%BeginFeature: *Media Type a) pop (b %%EOF\n\t/MediaType (a\\) pop \\(b\\012%%EOF)\n"),
            std::string::npos)
      << kstr;
  EXPECT_NE(kstr.find("<< /MediaType (a\\) pop \\(b\\012%%EOF) >> setpagedevice"), std::string::npos) << kstr;
}

TEST_F(PsGeneratorVtkqTest, TheDispatcherSendsVtkqProductsToTheirGenerator) {
  struct Case {
    const char16_t* pszFamily;
    const char16_t* pszMore;
    bool fVtkq;
  } const kCases[] = {
      {u"T", u"VTKQ_SUPPORT=1;", true},
      {u"T", u"", false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(CXString(k.pszMore).GetAsMultiByte(0).data()));
    Product(k.pszFamily, u"QT01", k.pszMore);
    XPdlInsertionData oList;
    oList.StartUpdate();
    // This goes through GeneratePdlInsertions, the general entry, where the other tests call the
    // VTKQ generator directly.
    std::unique_ptr<Code> apo = Initialized(oList);
    apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
    oList.UpdateDone();
    // PageLevel gives an empty string when there is no such item, so the second row passes both
    // without an item and with one that lacks the VTKQ header.
    EXPECT_EQ(PageLevel(oList).find("% *Page-Level Media Commands") != std::string::npos, k.fVtkq);
  }
}

// Ghostscript runs the set-up of VTKQ jobs inside a prolog with stand-ins for
// the printer's own procedures, each printing what it is given.
TEST_F(PsGeneratorVtkqTest, GhostscriptRunsTheSetUpOfVtkqJobs) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  // vPrinted lists lines the interpreter must print, and fRetried tells whether the block had to
  // fall back to single values. In the last row the quality setting makes the joint request fail;
  // the retry then refuses that one value and still delivers the media type.
  struct Case {
    const char* pszName;
    LONG lMediaType, lTray, lColour, lSides;
    bool fManual, fMarkers, fQuality;
    std::vector<std::string> vPrinted;
    bool fRetried;
  } const kCases[] = {
      {"named media type and manual feed", 11342, 7154, 5970, 5421, true, true, false,
       {"SLOT manual-check", "MEDIATYPE a) pop (b"}, false},
      {"plain paper from tray 2", 6800, 7154, 5971, 5420, false, false, false,
       {"SLOT tray-2", "MEDIATYPE stationery"}, false},
      // This interpreter has no enhancement details: the block retries value by value.
      {"an image quality the interpreter refuses", 6800, 5001, 5001, 5001, false, true, true,
       {"SLOT automatic", "setpagedevice failed, retrying one value at a time.", "MEDIATYPE stationery",
        "FEATURE REFUSED"},
       true},
  };
  VtkqProduct(u"1");
  // The process id in the name keeps test runs that go on at the same time from overwriting each
  // other's job file.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-vtkq-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    if (k.fManual) ManualFeed();
    if (k.fMarkers) Markers();
    // Set for every row, though just the first asks for it with 11342. The rows with 6800 must
    // still print stationery.
    NamedMediaType(u"a) pop (b");
    if (k.fQuality) Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = 5410;
    XPdlInsertionData oList;
    Generate(oList, k.lMediaType, k.lTray, k.lColour);
    std::string strJob =
        ordantest::InOrder({At(oList, PDLINSERT_AFTERLISTUPDATE), At(oList, Code::PSINJECT_BEGINSTREAM)});
    strJob += "%!PS-Adobe-3.0\n" + At(oList, Code::PSINJECT_COMMENTS) + "%%EndComments\n";
    // featurebegin notes the depth of the operand and dictionary stacks, and featurecleanup
    // removes whatever a refused request left above it. The slot procedure eats its string and
    // leaves a key and a value, so the dictionary around it still holds complete pairs. The double
    // slash in //setpagedevice fetches the built-in operator while the procedure is being read; a
    // plain name would call the new definition again without end.
    strJob +=
        // The bracket runs its request and survives a refused one.
        "%%BeginProlog\n/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
        "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
        "countdictstack fb_cds sub {end} repeat}bind def\n"
        // The printer's slot procedure: prints the slot and stands for a harmless key and value.
        "/ordan$MediaInputTray {(SLOT ) print dup = pop /ordan$Slot true} bind def\n"
        // Every page-device request shows the media type it asks for.
        "/setpagedevice {dup /MediaType known {(MEDIATYPE ) print dup /MediaType get =} if //setpagedevice} bind def\n"
        "%%EndProlog\n";
    strJob += "%%BeginSetup\n" + At(oList, Code::PSINJECT_BEGINSETUP) + "%%EndSetup\n";
    strJob += "%%Page: 1 1\n" + At(oList, Code::PSINJECT_BEGINPAGESETUP, 1);
    // This line is printed only if the interpreter got through the whole set-up, so it proves that
    // nothing stopped the job halfway.
    strJob += "(SETUP DONE) =\nshowpage\n%%EOF\n" + At(oList, Code::PSINJECT_ENDSTREAM);
    // Ghostscript reads PostScript and not PJL, so the frame is checked and taken off before the
    // job is run.
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(strJob);
    EXPECT_TRUE(koJob.fFramed);
    ASSERT_FALSE(koJob.strPostScript.empty());
    const std::filesystem::path kInput = kDir / "job.ps";
    {
      // Binary mode keeps the line ends as generated. The inner block closes the stream, so the
      // file is complete on disk before Ghostscript opens it.
      std::ofstream oOut(kInput, std::ios::binary);
      oOut << koJob.strPostScript;
    }
    std::string strOut;
    // The nullpage device draws nothing, so the run exercises the set-up alone; -dBATCH and
    // -dNOPAUSE let it end without waiting for input.
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    EXPECT_EQ(strOut.find("Error"), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("SETUP DONE"), std::string::npos) << strOut;
    // The added newline demands the end of the printed line. "MEDIATYPE a) pop (b" thus matches
    // only if the name came through whole, with nothing after it.
    for (const std::string& krstr : k.vPrinted) EXPECT_NE(strOut.find(krstr + "\n"), std::string::npos) << krstr << "\n" << strOut;
    EXPECT_EQ(strOut.find("retrying one value at a time") != std::string::npos, k.fRetried) << strOut;
  }
  std::filesystem::remove_all(kDir);
}

class PsFitToNewPaperSizeTest : public psinsertioncodetest::PsInsertionCodeTest {};

TEST_F(PsFitToNewPaperSizeTest, TheSetUpCallCarriesSizeScaleAndAnchor) {
  // The rows show how the scale is chosen: 7261 sends 100 even though 50 is set, 7262 sends the
  // factor given, and 7260 sends -1. The last argument is the anchor and depends on the
  // orientation: 7465 becomes 9 with 5010 and 3 with 5011.
  struct Case {
    const char* pszName;
    bool fProcset;
    LONG lFit;      // 0 absent
    bool fSize;     // 8.5 x 11 in output size
    LONG lScaling;  // -1 absent
    LONG lAnchor;   // 0 absent
    LONG lOrientation;
    std::string strArguments;  // after the unlisted flag; empty: nothing written
    size_t nSizeReports, nScaleReports;
  } const kCases[] = {
      {"no procset", false, 7261, true, 50, 7465, 5010, "", 0, 0},
      {"no-scale passes 100", true, 7261, true, 50, 7460, 5010, " 0 0 0 0 false false false 100 1", 0, 0},
      {"bottom-right portrait", true, 7262, true, 80, 7465, 5010, " 0 0 0 0 false false false 80 9", 0, 0},
      {"bottom-right landscape", true, 7262, true, 80, 7465, 5011, " 0 0 0 0 false false false 80 3", 0, 0},
      {"top landscape", true, 7260, true, -1, 7466, 5011, " 0 0 0 0 false false false -1 4", 0, 0},
      {"another anchor is top left", true, 7260, true, -1, 0, 5011, " 0 0 0 0 false false false -1 7", 0, 0},
      {"auto-scale without an output size", true, 7260, false, -1, 7460, 5010, " 0 0 0 0 false false false -1 1", 1, 0},
      {"manual-scale without a factor", true, 7262, false, -1, 7467, 5010, " 0 0 0 0 false false false -1 5", 0, 1},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The reports are counted per row, so those of the row before must be gone.
    recordedreports::ClearReports();
    AttributeBytesIndexedList oSettings;
    // An absent setting is left out of the list and not stored as zero, since the handler treats a
    // missing value as a case of its own.
    if (k.lFit != 0) oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FIT_FORCE_TO_PAGE), AttributeBytesOptionValue(AttributeBytesValueId(k.lFit)));
    if (k.lScaling >= 0) oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), AttributeBytesIntegerValue(k.lScaling));
    if (k.lAnchor != 0) oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ANCHOR_POINT), AttributeBytesOptionValue(AttributeBytesValueId(k.lAnchor)));
    if (k.fSize) {
      AttributeBytesRawList oSize;
      // 2159 tenths of a millimetre are 8.5 inches, or 612 points, and 2794 are 11 inches, or 792
      // points. These are the first two numbers of the expected call.
      oSize.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION), AttributeBytesDimensionValue(Dimension(2159.0, Dimension::UNITS_TENTHS_OF_MMS))));
      oSize.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION), AttributeBytesDimensionValue(Dimension(2794.0, Dimension::UNITS_TENTHS_OF_MMS))));
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), AttributeBytesListValue(1, oSize)));
      AttributeBytesRawList oEffective;
      oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
    }
    xdevmodebytes::Devmode oDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    XDevmode oXDevmode(oDm.get());
    oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    MsDevmodeUsingReverseEngineering oStrategy(m_hPrinter, oDm.get(), 0);
    psinsertioncodetest::DevmodeFeatures oDevmode(oStrategy, oXDevmode);
    oDevmode.m_map[DataModelIds::FEAT_MS_ORIENTATION] = k.lOrientation;
    XOemPdevPs oPdev;
    // Item 18 of the device data switches the call on; without it the handler must write nothing,
    // whatever the settings say.
    if (k.fProcset) oPdev.SetLongItem(18, 1);
    DEVOBJ oDevObj{};
    oDevObj.hPrinter = m_hPrinter;
    SpoolWriter oWriter;
    OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(&oWriter, &oDevObj, &oPdev, &oDevmode);
    if (k.strArguments.empty()) {
      EXPECT_EQ(oWriter.m_str, "");
      continue;
    }
    // The unlisted flag of the output size depends on the paper database, so the expected value is
    // looked up and not fixed in the table.
    Code oProbe(nullptr);
    bool fHonor = false, fOutputUnlisted = true, fPageUnlisted = true;
    Code::PaperRecord oOutput, oPage;
    CXString csA, csB, csC;
    oProbe.GetCurrentPageSizeInfo(m_hPrinter, oXDevmode, fHonor, oOutput, oPage, fOutputUnlisted, fPageUnlisted, csA, csB, csC);
    // "where" finds out whether the procedure is defined, and pop drops the dictionary it returns,
    // so a job without the procedure skips the call. For a listed paper the bottom-right portrait
    // row reads 612 792 0 0 0 0 0 false false false 80 9. Without an output size both lengths are
    // -1.
    EXPECT_EQ(oWriter.m_str, std::string("%ODQFitToPageInit\r\n/OdqRvkFtpInit where {pop ") +
                                 (k.fSize ? "612 792 " : "-1 -1 ") + (fOutputUnlisted ? "1" : "0") + k.strArguments +
                                 " OdqRvkFtpInit} if\r\n");
    // A missing output size is reported once under auto-scale and not at all under manual-scale,
    // which reports its missing factor instead.
    EXPECT_EQ(recordedreports::CountReports(
                  u"OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(): "
                  u"FEAT_EFFECTIVE_COL/FEAT_MEDIA_COL/FEAT_MEDIA_SIZE "
                  u"is unspecified, but FEAT_FIT_FORCE != VAL_MANUAL_SCALE. This should never occur."),
              k.nSizeReports);
    EXPECT_EQ(recordedreports::CountReports(u"eFitForceMode == VAL_MANUAL_SCALE"), k.nSizeReports);
    EXPECT_EQ(recordedreports::CountReports(
                  u"OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(): FEAT_FIT_FORCE == "
                  u"VAL_MANUAL_SCALE, but the "
                  u"scaling factor, FEAT_SCALING_FIT_TO is unspecified.  This should never occur."),
              k.nScaleReports);
  }
}

TEST_F(PsFitToNewPaperSizeTest, TwoUpSixUpAndBookletsTurnTheDevmodeOrientation) {
  struct Case {
    // Layouts 7241 and 7243 swap 5010 and 5011, while 7240 and 7242 keep the orientation. A
    // booklet swaps it even with 7240, the layout that leaves it alone otherwise.
    LONG lOrientation, lLayout;
    bool fBooklet;
    LONG lAdjusted;
  } const kCases[] = {
      {5010, 7240, false, 5010}, {5011, 7240, false, 5011}, {5010, 7241, false, 5011},
      {5011, 7243, false, 5010}, {5010, 7242, false, 5010}, {5010, 7240, true, 5011},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.lOrientation) + "/" + std::to_string(k.lLayout));
    // Clears the booklet entry and the layout of the row before, as the list belongs to the
    // fixture.
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_PAGE_LAYOUT, k.lLayout);
    if (k.fBooklet) List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_ORIENTATION] = k.lOrientation;
    EXPECT_EQ(LayoutFeatureManager::GetAdjustedOrientation(m_oJob, *m_apoDevmode), k.lAdjusted);
  }
}

}  // namespace psgeneratorvtkqtest
