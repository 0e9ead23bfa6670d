// The Tarvos-family generator: the job-type overrides, the logged and
// hexadecimal job names, the job patch's place, the colour access PIN, the
// passcodes and print-with list, the page size; a table of Tarvos set-ups
// run by Ghostscript over stand-ins of the printer's own procedures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "PjlPostScriptJob.h"
#include "Printer.h"
#include "PsInsertionCodeTestSupport.h"
#include "SourceTree.h"
#include "SpoolerFaultSeam.h"

namespace psgeneratortarvostest {

using psinsertioncodetest::Bytes;
using psinsertioncodetest::Code;

// The tests read the procset from the source tree and look for its exact bytes in the output, so a
// change to that file changes what they expect.
std::string JobPatchProcsetPath() { return ordantest::SourceDir() + "/complugins/renps/xpsinsertioncode/JobPatchProcset.ps"; }

// Values for FEAT_JOB_TYPE, named after the job types the tests' rows use them for.
constexpr LONG kFax = 7894, kSecure = 7891, kProof = 7899, kNormal = 7890, kPersonal = 7897, kPersonalSaved = 7898,
               kPrintWith = 7901;

// Tests describe a job through the list, the PDEV items and the devmode map, may force some of the
// generator's own answers through the members at the end, then call Build and search the text of
// the set-up.
class PsGeneratorTarvosTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  // Platform 3.8 is the default for these tests; the print-with test calls Product again to try
  // 3.7.
  void SetUp() override {
    psinsertioncodetest::PsInsertionCodeTest::SetUp();
    Product(u"T", u"QT02", u"PLATFORMVERSION=3.8;");
  }
  // Writes to the printer's device settings and not to the job, so a reset of the job list does
  // not undo it. Once called, later builds in the same test see a secure-print-only device.
  void SecurePrintOnlyDevice() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)));
    AttributeBytesRawList oRaw;
    // The settings are first put in an indexed list and then converted, because the save call is
    // given the raw form.
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  // save-info item 0 with its save-context.
  void SaveContext(LONG lContext) {
    // The attribute is nested and built from the inside out: the context goes into save-info item
    // 0, that list into the disposition, and the disposition into the job list.
    AttributeBytesRawList oFirst;
    oFirst.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT), AttributeBytesOptionValue(AttributeBytesValueId(lContext))));
    AttributeBytesRawList oSaveInfo;
    oSaveInfo.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oFirst)));
    AttributeBytesRawList oDisposition;
    oDisposition.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), AttributeBytesListValue(1, oSaveInfo)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), AttributeBytesListValue(1, oDisposition));
  }
  // {12, 30} becomes item 0 with id 12 and item 1 with id 30. An empty vector still sets the
  // attribute, with an empty list, which is a different job from one without it.
  void SavedJobs(const std::vector<LONG>& krvIds) {
    AttributeBytesRawList oJobs;
    for (size_t i = 0; i < krvIds.size(); ++i) {
      AttributeBytesRawList oJob;
      oJob.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_JOB_ID), AttributeBytesIntegerValue(krvIds[i])));
      oJobs.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                             AttributeBytesListValue(1, oJob)));
    }
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PRINT_WITH_SAVED_JOBS), AttributeBytesListValue(1, oJobs));
  }
  // The dispatcher's build of the list for the job.
  std::unique_ptr<Code> Build(XPdlInsertionData& roList, const CXString& krcsUser = CXString(u"alice")) {
    roList.StartUpdate();
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    // Initialize comes before the overrides below and GeneratePdlInsertions after them. Set
    // earlier, they could be replaced by the job's own answers; set later, they would miss the
    // generation.
    apo->Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList, krcsUser, nullptr, false);
    // Zero is a real answer here, a monochrome product, so "leave it alone" needs -1. The other
    // overrides can use 0 for that.
    if (m_iColourCapable >= 0) apo->m_fColorCapable = m_iColourCapable != 0;
    if (m_lMediaType != 0) apo->m_eMediaType = static_cast<DataModelIds::tagValueEnum>(m_lMediaType);
    if (m_lAdjustmentSet != 0) apo->m_eColorAdjustmentSet = static_cast<DataModelIds::tagValueEnum>(m_lAdjustmentSet);
    if (m_lColourMode != 0) apo->m_eColorMode = static_cast<DataModelIds::tagValueEnum>(m_lColourMode);
    if (m_lTray != 0) apo->m_eInputTray = static_cast<DataModelIds::tagValueEnum>(m_lTray);
    EXPECT_TRUE(apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    roList.UpdateDone();
    // The generator is handed back, yet the list does not depend on it: many tests drop the result
    // at once and read the list afterwards.
    return apo;
  }
  // These stay set for the rest of a test, so a test that loops over rows assigns the ones it uses
  // on every pass.
  int m_iColourCapable = -1;  // the product's own answer
  LONG m_lMediaType = 0, m_lTray = 0, m_lAdjustmentSet = 0, m_lColourMode = 0;  // 0: as the job says
  // Takes the list without const because reading emits. Tests that make several checks keep the
  // returned text in a local.
  static std::string Setup(XPdlInsertionData& ro) { return At(ro, Code::PSINJECT_BEGINSETUP); }
  // Two lower-case digits per byte, so "a(" gives 6128 and a line feed would give 0a. The unsigned
  // char keeps bytes above 127 from turning into negative numbers with a long row of f digits.
  static std::string Hex(const std::string& kr) {
    std::ostringstream o;
    for (unsigned char c : kr) o << std::hex << (c < 16 ? "0" : "") << static_cast<int>(c);
    return o.str();
  }
};

// Two rules replace the job type asked for: a smart proof of one copy goes out as a normal print,
// and a secure-print-only device turns a fax into a secure print, which also takes the fax markers
// away.
TEST_F(PsGeneratorTarvosTest, TheJobTypeFollowsTheDeviceAndTheSmartProof) {
  struct Case {
    const char* pszName;
    LONG lJobType;
    bool fSecureOnly, fSmartProof;
    LONG lCopies;
    const char* pszOption;
    bool fFaxMarkers;
  } const kCases[] = {
      {"fax", kFax, false, false, 1, "*ODQJobType FaxPrint", true},
      {"one-copy smart proof", kProof, false, true, 1, "*ODQJobType normal-print", false},
      {"two-copy smart proof", kProof, false, true, 2, "*ODQJobType proof-print", false},
      {"one-copy proof without smart proof", kProof, false, false, 1, "*ODQJobType proof-print", false},
      {"personal print", kPersonal, false, false, 1, "*ODQJobType personal-print", false},
      // Last: the device keeps its settings.
      {"fax on a secure-print-only device", kFax, true, false, 1, "*ODQJobType secure-print", false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    if (k.fSecureOnly) SecurePrintOnlyDevice();
    // Without a fresh list the smart-proof option of the rows before would still be set in the
    // one-copy proof row, which must stay a proof print.
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    if (k.fSmartProof)
      Option(DataModelIds::FEAT_ADV_SMART_PROOF, DataModelIds::VAL_ADV_SMART_PROOF_ENABLED);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);  // reading emits
    EXPECT_NE(kstrSetup.find(k.pszOption), std::string::npos) << kstrSetup;
    // Comparing two booleans tests both directions: fax rows must have the marker, and the others
    // must not.
    EXPECT_EQ(At(oList, Code::PSINJECT_BEGINSTREAM) == "%!PS\n%%ODQbegin\n", k.fFaxMarkers);
    EXPECT_EQ(At(oList, Code::PSINJECT_PSADOBE).find("%%ODQend\n") != std::string::npos, k.fFaxMarkers);
    EXPECT_EQ(kstrSetup.find("FaxPrint") != std::string::npos, k.fFaxMarkers);
    // Looks at the raw items, so text queued for any insertion point is covered.
    for (const PdlInsertion& kr : oList.m_lstItems)
      EXPECT_EQ(Bytes(kr.bbData).find("@PJL"), std::string::npos) << "no PJL in this family";
  }
}

// In row one the "Microsoft Word - " prefix is dropped, and brackets and backslash gain a
// backslash: a(b)\c is logged as a\(b\)\\c. In row two the job-name setting "held" replaces the
// sent name, while the log keeps the document name.
TEST_F(PsGeneratorTarvosTest, NamesAreLoggedAsStringsAndSentInHexadecimal) {
  struct Case {
    const char16_t* pszDocument;
    LONG lJobType;
    const char16_t* pszJobNameSetting;
    const char* pszLogged;   // the escaped document name
    const char* pszSentHex;  // the text behind ordan$jobname
  } const kCases[] = {
      {u"Microsoft Word - a(b)\\c", kNormal, nullptr, "a\\(b\\)\\\\c", "a\\(b\\)\\\\c"},
      {u"report", kProof, u"held", "report", "held"},
      // A line break stays inside the string: no line of the job starts "%%EOF".
      {u"a\n%%EOF", kNormal, nullptr, "a\\012%%EOF", "a\\012%%EOF"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszLogged);
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    // String item 7 of the PDEV carries the document name.
    m_oPdev.SetStringItem(7, CXString(k.pszDocument));
    if (k.pszJobNameSetting != nullptr) String(DataModelIds::FEAT_JOB_NAME, CXString(k.pszJobNameSetting));
    XPdlInsertionData oList;
    // Unescaped, this user name would close its PostScript string and run pop as an operator. The
    // check below wants both brackets escaped, so it remains one string.
    Build(oList, CXString(u"a) pop (b"));
    const std::string kstrComments = At(oList, Code::PSINJECT_COMMENTS);
    EXPECT_NE(kstrComments.find(std::string("/FILENAME (") + k.pszLogged + ") def\n"), std::string::npos) << kstrComments;
    EXPECT_NE(kstrComments.find(std::string("/JOBNAME  (") + k.pszLogged + ") def\n"), std::string::npos);
    // The user name stays one string.
    EXPECT_NE(kstrComments.find("/USERNAME (a\\) pop \\(b) def\n"), std::string::npos) << kstrComments;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the logging code.
    EXPECT_EQ(kstrComments.rfind("/RRCustomProcs /ProcSet resourcestatus\n{\npop pop\n", 0), 0u);
    const std::string kstrSetup = Setup(oList);
    // The digits encode the escaped text and not the raw name; "held" becomes 68656c64.
    EXPECT_NE(kstrSetup.find("userdict /ordan$jobname <" + Hex(k.pszSentHex) + "> put\n"), std::string::npos)
        << kstrSetup;
  }
}

// The patch goes right behind the logging code in the header comments. With a client job id in
// PDEV item 16 it moves to the end of the prolog, behind the code that logs the id.
TEST_F(PsGeneratorTarvosTest, TheJobPatchFollowsTheItemBeforeIt) {
  // Binary mode keeps the line ends as they are in the file, since the text is compared byte for
  // byte.
  std::ifstream oIn(JobPatchProcsetPath(), std::ios::binary);
  const std::string kstrProcset((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  // Stops the test when the file could not be read: an empty string would be found in any text,
  // and the checks below would pass without testing anything.
  ASSERT_EQ(kstrProcset.rfind("[{\n%%BeginFeature: *JobPatchFile 1\n", 0), 0u);
  for (bool fClientJobId : {false, true}) {
    SCOPED_TRACE(fClientJobId);
    // Without the id first, then with it.
    if (fClientJobId) m_oPdev.SetLongItem(16, 7);
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrComments = At(oList, Code::PSINJECT_COMMENTS);
    const std::string kstrEndProlog = At(oList, Code::PSINJECT_ENDPROLOG);
    // The header comments hold the patch just when there is no id, so it is never expected there
    // in both passes.
    EXPECT_EQ(kstrComments.find("%%BeginFeature: *JobPatchFile 1") != std::string::npos, !fClientJobId);
    if (fClientJobId) {
      EXPECT_EQ(kstrEndProlog.rfind("mark {/RRCustomProcs /ProcSet findresource begin\n\t\t\t\t\t\t  /logjobinfo where\n", 0), 0u)
          << kstrEndProlog;
      EXPECT_NE(kstrEndProlog.find("logclientjobid} if\n\t\t\t\t\t\t  logjobinfo\n"), std::string::npos);
      EXPECT_GT(kstrEndProlog.find(kstrProcset), kstrEndProlog.find("logclientjobid"));
    } else {
      EXPECT_NE(kstrComments.find(kstrProcset), std::string::npos);
      // Without an id nothing at all is queued for the end of the prolog.
      EXPECT_EQ(kstrEndProlog, "");
    }
  }
}

// A numeric PDEV item cut short (the client job id in 2 bytes) is skipped
// with a report: the set-up is written with the rest, as without the item.
TEST_F(PsGeneratorTarvosTest, AShortNumericItemIsSkippedAndTheSetUpWrittenWithTheRest) {
  std::string strWhole;
  {
    // The reference build runs before item 16 is touched, and its list ends with the block, so the
    // second build starts on a list of its own.
    XPdlInsertionData oWhole;
    Build(oWhole);
    strWhole = Setup(oWhole);
  }
  // Two empty set-ups would also be equal, so the reference must hold some text first.
  ASSERT_FALSE(strWhole.empty());
  // Reports of the first build are dropped, so the count at the end belongs to the build with the
  // short item.
  recordedreports::ClearReports();
  m_oPdev.SetItem(16, ByteBuffer(2, 7));
  XPdlInsertionData oList;
  Build(oList);
  EXPECT_EQ(strWhole, Setup(oList));
  EXPECT_NE(At(oList, Code::PSINJECT_COMMENTS).find("%%BeginFeature: *JobPatchFile 1"), std::string::npos)
      << "the job patch as without a client job id";
  EXPECT_GE(recordedreports::CountReports(u"fewer than a number's 4"), 1u);
}

// Short PINs are filled with zeros on the left and long ones cut after four digits: 7 becomes 0007
// and 123456 becomes 1234. An empty PIN is sent as 0000, while one with a letter in it sends no
// item.
TEST_F(PsGeneratorTarvosTest, TheColourAccessPinIsFourDigits) {
  struct Case {
    const char16_t* pszPin;
    const char* pszSent;  // null: no item
  } const kCases[] = {{u"7", "0007"}, {u"42", "0042"}, {u"123456", "1234"}, {u"", "0000"}, {u"12a", nullptr}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(CXString(k.pszPin).GetAsMultiByte(0).data());
    m_oJob.m_oList = AttributeBytesIndexedList();
    // The setting is present in all rows, the empty one included; no row covers a job without it.
    String(DataModelIds::FEAT_COLOR_ACCESS, CXString(k.pszPin));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    EXPECT_EQ(kstrSetup.find("*JobType color-access-pin") != std::string::npos, k.pszSent != nullptr);
    if (k.pszSent != nullptr) {
      // The indent is part of the expected text, so a change of white space in the generator's
      // template fails here.
      EXPECT_NE(kstrSetup.find(std::string("   mark {\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   ") + k.pszSent +
                               " /RRCustomProcs /ProcSet findresource /validatecoloraccess get exec\n"),
                std::string::npos)
          << kstrSetup;
    }
  }
}

// Six digits take the template of six zeros; five digits or none take the one of four. A saved job
// follows its save-context: 8786 asks for a passcode field, 8785 prints without one, and without a
// context no job-type item is sent.
TEST_F(PsGeneratorTarvosTest, PasscodesChooseTheirTemplate) {
  struct Case {
    LONG lJobType, lContext;
    const char16_t* pszPasscode;
    const char* pszOption;  // null: no job-type item
    const char* pszField;
    const char* pszCall;
  } const kCases[] = {
      {kSecure, 0, u"123456", "secure-print", "(000000)", "3 /RRCustomProcs"},
      {kSecure, 0, u"12345", "secure-print", "(0000)", "3 /RRCustomProcs"},
      {kSecure, 0, nullptr, "secure-print", "(0000)", "3 /RRCustomProcs"},
      {kPersonalSaved, 8786, u"4711", "personal-saved-print", "(0000)", "11 /RRCustomProcs"},
      {kPersonalSaved, 8785, u"4711", "saved-print", nullptr, "ordan$jobname 2 /RRCustomProcs"},
      {kPersonalSaved, 0, u"4711", nullptr, nullptr, nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszOption != nullptr ? k.pszOption : "none");
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    // Zero leaves the save-context out. The list was just replaced, so no context is left over
    // from the row before.
    if (k.lContext != 0) SaveContext(k.lContext);
    // Written even when there is no passcode, because the PDEV keeps string item 30 from one row
    // to the next.
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode != nullptr ? k.pszPasscode : u""));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    EXPECT_EQ(kstrSetup.find("*ODQJobType") != std::string::npos, k.pszOption != nullptr) << kstrSetup;
    // The remaining strings of such a row are null and must not reach the searches below.
    if (k.pszOption == nullptr) continue;
    EXPECT_NE(kstrSetup.find(std::string("*ODQJobType ") + k.pszOption + "\n"), std::string::npos) << kstrSetup;
    if (k.pszField != nullptr) {
      // The field of zeros is the target that putinterval writes at offset 0, so its length shows
      // which template was chosen.
      EXPECT_NE(kstrSetup.find(std::string("dup 0 ") + k.pszField + " putinterval"), std::string::npos);
      // The whole passcode is sent whatever the template: 4711 becomes 34373131, and a missing one
      // leaves the hexadecimal string empty.
      const std::string kstrPassword =
          k.pszPasscode != nullptr ? Hex(CXString(k.pszPasscode).GetAsMultiByte(0).data()) : std::string();
      EXPECT_NE(kstrSetup.find("userdict /ordan$jobpassword <" + kstrPassword + "> put\n"), std::string::npos);
    }
    EXPECT_NE(kstrSetup.find(k.pszCall), std::string::npos);
  }
}

// Three copies on 3.8 give a copies item ahead of the job type; one copy gives none. On 3.7 the
// job-type text also has a password field. Without saved jobs the job type is dropped, yet the
// copies are still sent.
TEST_F(PsGeneratorTarvosTest, APrintWithJobSendsItsCopiesAndSavedJobs) {
  struct Case {
    const char16_t* pszPlatform;
    LONG lCopies;
    std::vector<LONG> vIds;
    bool fCopiesItem, fJobTypeItem, fPasswordField;
  } const kCases[] = {
      {u"3.8", 3, {12, 30}, true, true, false},
      {u"3.7", 1, {12, 30}, false, true, true},
      {u"3.8", 2, {}, true, false, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(CXString(k.pszPlatform).GetAsMultiByte(0).data());
    CXString csMore;
    csMore.Format(u"PLATFORMVERSION=%s;", CXString(k.pszPlatform));
    // Replaces the product that SetUp chose, so each row runs with the platform version it names.
    Product(u"T", u"QT02", csMore.GetLpcwstr());
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, kPrintWith);
    SavedJobs(k.vIds);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    const size_t copiesAt = kstrSetup.find("NumCopies");
    const size_t typeAt = kstrSetup.find("*ODQJobType PrintWith");
    EXPECT_EQ(copiesAt != std::string::npos, k.fCopiesItem) << kstrSetup;
    EXPECT_EQ(typeAt != std::string::npos, k.fJobTypeItem);
    // The order has a meaning only when both were found; a missing text gives npos, which is
    // larger than any position.
    if (k.fCopiesItem && k.fJobTypeItem) {
      EXPECT_LT(copiesAt, typeAt);
    }
    // The third row ends here, as the saved-job list and the password field belong to the job-type
    // item.
    if (!k.fJobTypeItem) continue;
    EXPECT_NE(kstrSetup.find("userdict /ordan$jobs [ 12 30] put\n  ordan$pagedevice /DeferredMediaSelection true put\n"),
              std::string::npos)
        << kstrSetup;
    EXPECT_EQ(kstrSetup.find("dup 0 (0000) putinterval") != std::string::npos, k.fPasswordField);
  }
}

// The order of the finishings counts. Staple 6254 followed by fold 6277 gives the folded booklet
// with StapleMode 3 and no stapling item; the other way round, a front staple is sent besides the
// booklet fold.
TEST_F(PsGeneratorTarvosTest, FinishingsStapleFoldAndPunchInListOrder) {
  // A position of 0 leaves the choice to the paper: size 1 in portrait staples at the front with
  // mode 0, size 8 at the rear with mode 1. Position 9501 staples at the rear even on size 1.
  struct Case {
    const char* pszName;
    std::vector<LONG> vFinishings;
    LONG lPosition, lPaper, lBin;
    std::vector<std::string> vSent, vNotSent;
  } const kCases[] = {
      {"staple then fold", {6254, 6277}, 0, 9, 0,
       {"*Booklet Fold Fold, Staple\n", "/StapleMode 3>>"}, {"*Stapling"}},
      {"fold then staple", {6277, 6254}, 0, 9, 0,
       {"*Booklet Fold Fold, Staple\n", "*Stapling Front\n"}, {}},
      {"unspecified position on Letter portrait", {6254}, 0, 1, 0, {"*Stapling Front\n", "/StapleMode 0>>"}, {}},
      {"unspecified position on another size", {6254}, 0, 8, 0, {"*Stapling Rear\n", "/StapleMode 1>>"}, {}},
      {"a set position other than front", {6254}, 9501, 1, 0, {"*Stapling Rear\n"}, {}},
      {"punch into the stacker", {6271}, 0, 9, 6386,
       {"*Punching 3-Hole\n", "/PunchHoles 3>> /OutputType (Stacker)", "*Stapling None\n", "*OutputBin StackerBin\n"}, {}},
      {"nothing", {}, 0, 9, 0, {"*Stapling None\n", "*Punch None\n"}, {"*Booklet Fold"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    // With no finishings the attribute is left out altogether, not set to an empty list. The
    // set-up must then still say that stapling and punching are off.
    if (!k.vFinishings.empty()) {
      AttributeBytesRawList oValues;
      // The item ids count up from 0 and carry the order of the vector into the job.
      for (size_t i = 0; i < k.vFinishings.size(); ++i)
        oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                                 AttributeBytesOptionValue(AttributeBytesValueId(k.vFinishings[i]))));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS), AttributeBytesListValue(1, oValues));
    }
    if (k.lPosition != 0) Option(DataModelIds::FEAT_STAPLE_POSITION, k.lPosition);
    if (k.lBin != 0) Option(DataModelIds::FEAT_OUTPUT_BIN, k.lBin);
    // Paper and orientation are written for each row, since the devmode is not reset and the
    // staple position depends on them.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE] = k.lPaper;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_ORIENTATION] = 5010;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    for (const std::string& kr : k.vSent) {
      EXPECT_NE(kstrSetup.find(kr), std::string::npos) << kr << "\n" << kstrSetup;
    }
    for (const std::string& kr : k.vNotSent) {
      EXPECT_EQ(kstrSetup.find(kr), std::string::npos) << kr << "\n" << kstrSetup;
    }
  }
}

// Quality 5470 depends on the product: "enhanced" in colour, "1200x1200" in monochrome. In
// monochrome the toner saver picks the values as well: 7060 gives [600 600] with the enhancement
// on, 8390 gives [1200 1200] with it off, and 5001 sends no quality item.
TEST_F(PsGeneratorTarvosTest, DuplexMarginsAndQualityFollowTheirTables) {
  struct Case {
    LONG lSides, lMargins, lQuality;
    bool fColour;
    LONG lTonerSaver;
    const char* pszDuplex;  // null: no duplex item
    const char* pszMargins;
    const char* pszQuality;
  } const kCases[] = {
      {5421, 8011, 5470, true, 5001, "*Duplex Two-Sided Long Edge\n", "*margins none\n",
       "*prnQuality enhanced\n\t<<\n     /HWResolution [1200 1200]\n"},
      {5420, 8010, 5472, true, 5001, "*Duplex One-sided\n", "*margins standard\n", "*prnQuality photo\n"},
      {5422, 5001, 5470, false, 7060, "*Duplex Two-Sided Short Edge\n", nullptr,
       "*prnQuality 1200x1200\n\t<<\n     /HWResolution [600 600]\n\t /PostRenderingEnhance true\n"},
      {5001, 5001, 5470, false, 8390, nullptr, nullptr,
       "*prnQuality 1200x1200\n\t<<\n     /HWResolution [1200 1200]\n\t /PostRenderingEnhance false\n"},
      {5001, 5001, 5470, false, 5001, nullptr, nullptr, nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lSides);
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_MARGINS, k.lMargins);
    Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, k.lQuality);
    Option(DataModelIds::FEAT_TONER_SAVER, k.lTonerSaver);
    // Written as 1 or 0 on each pass, never -1, so the product's own answer plays no part here.
    m_iColourCapable = k.fColour ? 1 : 0;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    XPdlInsertionData oList;
    std::unique_ptr<Code> apo = Build(oList);
    // The duplex item is taken by its feature id from the raw items, because it need not stand in
    // the BEGINSETUP text that Setup returns.
    std::string strDuplex;
    for (const PdlInsertion& kr : oList.m_lstItems)
      if (kr.iFeatUniqueId == DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED) strDuplex = Bytes(kr.bbData);
    // One line serves both kinds of row: with an expected text it must be found, and with null the
    // bare "*Duplex" must be missing. The margins and quality checks below work the same way.
    EXPECT_EQ(strDuplex.find(k.pszDuplex != nullptr ? k.pszDuplex : "*Duplex") != std::string::npos, k.pszDuplex != nullptr);
    const std::string kstrSetup = Setup(oList);
    EXPECT_EQ(kstrSetup.find(k.pszMargins != nullptr ? k.pszMargins : "*margins") != std::string::npos,
              k.pszMargins != nullptr) << kstrSetup;
    EXPECT_EQ(kstrSetup.find(k.pszQuality != nullptr ? k.pszQuality : "*prnQuality") != std::string::npos,
              k.pszQuality != nullptr) << kstrSetup;
  }
}

// Collation 5411 means off, but a booklet and a proof print are sent as collated all the same. An
// absent cover option sends no cover item, while 7760 sends an explicit "None".
TEST_F(PsGeneratorTarvosTest, CoversCollationTrayAndMediaType) {
  struct Case {
    const char* pszName;
    LONG lCover;  // 0: absent
    bool fBooklet;
    LONG lJobType, lCollation, lMediaType, lTray;
    bool fManual, fNamed;
    // Both lists are searched in the text of all items together, so the insertion point of a text
    // is not tested here.
    std::vector<std::string> vSent, vNotSent;
  } const kCases[] = {
      {"no covers", 0, false, kNormal, 5411, 6800, 7154, false, false,
       {"*Collation Off\n", "*Media Tray Tray 2\n", "*Media Type Plain\n\tordan$pagedevice /MediaClass (Paper) put",
        "*ODQSlipSheetSource Tray1\n", "*Slipsheet None\n"},
       {"ODQCoverPage", "*Manual Feed"}},
      {"cover-none", 7760, false, kNormal, 5410, 5001, 7165, true, false,
       {"*ODQCoverPageSource Tray1\n", "*ODQCoverPage None\n", "*Collation On\n", "*Media Tray AutoSelect\n",
        "*Manual Feed On\n"},
       {"*Media Type"}},
      {"booklet covers", 7762, true, kNormal, 5411, 5001, 5001, false, false, {"*ODQCoverPage First\n", "*Collation On\n"},
       {"*Media Tray"}},
      {"cover-both-same", 7763, false, kNormal, 5001, 5001, 5001, false, false, {"*ODQCoverPage FirstLast\n", "*ODQSlipSheetSource Tray3\n\t2 /RRCustomProcs",
        "*Slipsheet EndOfSet\n\tordan$pagedevice /SlipSheet 3 put", "*size mismatch policy scale\n", "      true /RRCustomProcs /ProcSet findresource /setautofit",
        "*job-offset Enabled\n", "*Media Type Policy: Ignore Type\n"},
       {"*Collation"}},
      {"uncollated proof", 0, false, kProof, 5411, 5001, 5001, false, false, {"*Collation On\n"}, {}},
      {"named media type", 0, false, kNormal, 5001, 11342, 5001, false, true,
       {"*Media Type a) pop (b\n\tordan$pagedevice /MediaClass (a\\) pop \\(b) put"}, {}},
      {"the next run-time media type", 0, false, kNormal, 5001, 11343, 5001, false, true, {}, {"*Media Type"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    if (k.lCover != 0) Option(DataModelIds::FEAT_COVER_OPTIONS, k.lCover);
    if (k.fBooklet) List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
    // Manual feed is a member of the media collection and not a job attribute of its own, hence
    // the nested list.
    if (k.fManual) {
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TRAY_FEED), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_TRAY_FEED_MANUAL))));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia));
    }
    // A run-time media type is carried by name, through a new value id inside the effective
    // collection. The name is sent twice: as it is in the comment line, and with escaped brackets
    // inside the PostScript string, where a bare one would end the string.
    if (k.fNamed) {
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"a) pop (b")))));
      AttributeBytesRawList oEffective;
      oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
    }
    // The cover value doubles as the switch for the extra settings, so this one row covers
    // separators, mismatch policies and job offset too.
    if (k.lCover == 7763) {
      // Separators at the end of each set from tray 3, scaled on a mismatch, offset jobs.
      AttributeBytesRawList oMedia;
      // Tray 3 is sent as the number 2 in the slip-sheet call that the row expects.
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MEDIA_TRAY_3))));
      AttributeBytesRawList oSeparators;
      oSeparators.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_GLINTER_SEPARATOR), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_GLINTER_SEPARATOR_END_OF_SET))));
      oSeparators.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL), AttributeBytesListValue(1, oSeparators));
      // Fit-to-page is expected in two places: the "scale" policy text and a setautofit call with
      // true.
      Option(DataModelIds::FEAT_MEDIA_MISMATCH_SIZE_POLICY, DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_FIT_TO_PAGE);
      Option(DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY, DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_IGNORE);
      AttributeBytesRawList oOffset;
      oOffset.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_OFFSET_SET))));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_OFFSET), AttributeBytesListValue(1, oOffset));
    }
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = k.lCollation;
    // 5001 is not zero, so it does override the generator's value; the rows with 5001 expect no
    // media-type or tray item.
    m_lMediaType = k.lMediaType;
    m_lTray = k.lTray;
    recordedreports::ClearReports();
    XPdlInsertionData oList;
    Build(oList);
    // Joins the items straight from the list, without the reading that emits them.
    std::string strAll;
    for (const PdlInsertion& kr : oList.m_lstItems) strAll += Bytes(kr.bbData);
    for (const std::string& kr : k.vSent) {
      EXPECT_NE(strAll.find(kr), std::string::npos) << kr << "\n" << strAll;
    }
    for (const std::string& kr : k.vNotSent) {
      EXPECT_EQ(strAll.find(kr), std::string::npos) << kr << "\n" << strAll;
    }
  }
}

// The same job is built for a colour and a monochrome product. Slider, halftone, trapping and
// neutral-gray items must come out in both passes, the colour transform, advanced set-up, spot
// colour and RGB intent items in the colour pass alone.
TEST_F(PsGeneratorTarvosTest, MonochromeProductsKeepOnlyTheDeviceIndependentColourItems) {
  const std::vector<std::string> kvAlways = {
      "*Job-Level - CyanRed \n\tordan$CyanRed 0 -15 put", "*Use Printer Halftones \n\t<</HalftoneMode 1>> setuserparams",
      "*Black-Trapping ON\n", "*sRGBNeutralGray PureBlack\n\t  userdict /ordan$grayline /PureBlack put\n"};
  const std::vector<std::string> kvColourOnly = {
      "/ColorTransform /UserDefined3 def", "*Use Advanced Setup \n\tuserdict /ordan$useAdvancedSetup true put",
      "*Allow Printer to Manage Spot Colors \n\t userdict /ordan$useHostSpotColorValues false put",
      "*RGB Images Color Correction \n\tordan$Intent 2 (Vivid) put"};
  for (bool fColour : {true, false}) {
    SCOPED_TRACE(fColour);
    m_oJob.m_oList = AttributeBytesIndexedList();
    // The job's own slider goes to slot 0, so -15 is expected as "ordan$CyanRed 0 -15 put".
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CYAN_RED), AttributeBytesIntegerValue(-15));
    Option(DataModelIds::FEAT_HALFTONE_TEXT, DataModelIds::VAL_HALFTONE_GRAPHICS_IGNORE_PDL);
    Option(DataModelIds::FEAT_TRAPPING, DataModelIds::VAL_TRAPPING_BLACK_ONLY);
    Option(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING, DataModelIds::VAL_NEUTRAL_GRAY_PURE_BLK);
    Option(DataModelIds::FEAT_SPOT_COLOR_MAPPING, DataModelIds::VAL_SPOT_COLOR_MAPPING_USE_LOCAL_PRINTER_VALUES);
    // The custom correction makes the separate RGB settings count. Vivid is set for images alone
    // and is expected in slot 2 of ordan$Intent.
    Option(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    Option(DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES,
           DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB);  // vivid-rgb for RGB images, RGB text unset
    m_iColourCapable = fColour ? 1 : 0;
    m_lAdjustmentSet = 6033;  // kvnd-custom-vcd-13
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    for (const std::string& kr : kvAlways) {
      EXPECT_NE(kstrSetup.find(kr), std::string::npos) << kr << "\n" << kstrSetup;
    }
    // Found must equal colour: the same loop asks for the texts in one pass and for their absence
    // in the other.
    for (const std::string& kr : kvColourOnly) {
      EXPECT_EQ(kstrSetup.find(kr) != std::string::npos, fColour) << kr << "\n" << kstrSetup;
    }
  }
}

// Colour mode 5971 sends the grayscale effect and 5970 does not. Smoothing and mode switching have
// explicit on and off forms, and 5001 leaves all three items out.
TEST_F(PsGeneratorTarvosTest, GrayscaleSmoothingAndColourModeSwitching) {
  struct Case {
    LONG lColourMode, lSmoothing, lSwitching;
    // The line feed in front of the tabs in the expected smoothing text anchors the indent, so its
    // exact depth is part of the check for both the enabled and the disabled form.
    std::vector<std::string> vSent, vNotSent;
  } const kCases[] = {
      {5971, 5491, 9630,
       {"*Color-Effects Grayscale\n", "*kvnd-image-smoothing Enabled\n\ttrue /RRCustomProcs",
        "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   ordan$pageSizeDone", "*odqPrintOptimization (Color Mode Switching) Enabled\n"},
       {}},
      {5970, 5490, 9631,
       {"*kvnd-image-smoothing Disabled\n\tfalse /RRCustomProcs",
        "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   ordan$pageSizeDone", "*odqPrintOptimization (Color Mode Switching) Disabled\n"},
       {"*Color-Effects"}},
      {5001, 5001, 5001, {}, {"*Color-Effects", "*kvnd-image-smoothing", "*odqPrintOptimization"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lColourMode);
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_IMAGE_SMOOTHING, k.lSmoothing);
    Option(DataModelIds::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW, k.lSwitching);
    // Forced on the generator after Initialize, unlike the two options above, which go through the
    // job list.
    m_lColourMode = k.lColourMode;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    for (const std::string& kr : k.vSent) {
      EXPECT_NE(kstrSetup.find(kr), std::string::npos) << kr << "\n" << kstrSetup;
    }
    for (const std::string& kr : k.vNotSent) {
      EXPECT_EQ(kstrSetup.find(kr), std::string::npos) << kr << "\n" << kstrSetup;
    }
  }
}

TEST_F(PsGeneratorTarvosTest, ThePageSizeGoesOutInWholePointsOnAnyChange) {
  XPdlInsertionData oList;
  Build(oList);
  // Points into oList, which stays unchanged until the end of the test.
  const PdlInsertion* pPage = nullptr;
  for (const PdlInsertion& kr : oList.m_lstItems)
    if (kr.iFeatUniqueId == DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE) pPage = &kr;
  // Ends the test when there is no page-size item, before the pointer is used.
  ASSERT_NE(pPage, nullptr);
  // This family repeats the page size on any change, unlike the Quillon generator, whose page-size
  // item has the plain on-change mode.
  EXPECT_EQ(pPage->eMode, PdlInsertion::PDLMODE_ONCE_AND_ON_ANY_CHANGE);
  EXPECT_EQ(pPage->dwInsertionPoint, static_cast<DWORD>(PDLINSERT_ANYSETUP));
  // The size is merged into ordan$pagedevice and sent through ordan$setpagedevice, so settings
  // that earlier items put into that dictionary go along with it.
  EXPECT_NE(Bytes(pPage->bbData).find("\t<</PageSize [595 842]>> ordan$pagedevice copy ordan$setpagedevice\n"),
            std::string::npos)
      << Bytes(pPage->bbData);
}

// Grayscale goes out when the mode is 5971, or when it is 5970 and the settings ask for
// monochrome. With mode 5001 nothing is sent, even for monochrome settings.
TEST_F(PsGeneratorTarvosTest, AColourJobThePrinterRefusesGetsGrayscale) {
  struct Case {
    LONG lColourMode;
    short sDmColor;  // 1: the job's settings ask monochrome, which the colour check refuses
    bool fGrayscale;
  } const kCases[] = {{5970, 1, true}, {5970, 2, false}, {5971, 2, true}, {5001, 1, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.lColourMode) + " dmColor " + std::to_string(k.sDmColor));
    // The row's 1 or 2 is turned into the devmode map's value: 1 gives 5971, and 2 gives 5970.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLOR_MODE] = k.sDmColor == 1 ? 5971 : 5970;
    m_lColourMode = k.lColourMode;
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    // The whole item is compared, as it has to change both the virtual colour device and the
    // process colour model.
    EXPECT_EQ(kstrSetup.find("%%BeginFeature: *Color-Effects Grayscale\n\tordan$VirtualColorDevice begin /Type 1 def "
                             "/ColorTransform /Gray def end << /ProcessColorModel /DeviceGray>> ordan$pagedevice copy pop \n") !=
                  std::string::npos,
              k.fGrayscale)
        << kstrSetup;
  }
}

// Slots 1 and 2 are RGB text and images, 3 and 4 the same for CMYK, 5 and 6 for spot colours; 0 is
// the job level, used for another source or none. Text is assumed when no object type is given.
TEST_F(PsGeneratorTarvosTest, PerObjectAdjustmentsWriteTheSlotOfTheirKindAndSource) {
  // Values for the object type, source space and spot emulation attributes of a set.
  constexpr LONG kImages = 9635, kText = 9636, kRgb = 9645, kCmyk = 9646, kCie = 9647, kNo = 9640, kYes = 9641;
  struct Case {
    const char* pszName;
    std::vector<LONG> vObjects;
    // Absent counts like yes: the last row has no spot emulation value and lands in spot slot 6,
    // although its source is CMYK.
    LONG lSpot;  // 0: absent
    std::vector<LONG> vSources;
    int iSlot;
    const char* pszSlotName;
  } const kCases[] = {
      {"rgb text", {kText}, kNo, {kRgb}, 1, "RGB: Text and Graphics"},
      {"rgb images", {kImages, kText}, kNo, {kRgb, kCmyk}, 2, "RGB: Images"},
      {"cmyk text", {}, kNo, {kCmyk}, 3, "CMYK: Text and Graphics"},
      {"cmyk images", {kImages}, kNo, {kCmyk}, 4, "CMYK: Images"},
      {"another source", {kImages}, kNo, {kCie}, 0, "Job-Level"},
      {"no source", {kImages}, kNo, {}, 0, "Job-Level"},
      {"spot text", {kText}, kYes, {kRgb}, 5, "Spot: Text and Graphics"},
      {"spot images, emulation absent", {kImages}, 0, {kCmyk}, 6, "Spot: Images"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    // Builds a list attribute from plain values, numbered from 0 in the order of the vector. The
    // order is kept because a row may name two kinds or two sources: images before text and RGB
    // before CMYK gives slot 2.
    auto listRecord = [](LONG lFeature, const std::vector<LONG>& krv) {
      AttributeBytesRawList oValues;
      for (size_t i = 0; i < krv.size(); ++i)
        oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<LONG>(i)),
                                                 AttributeBytesOptionValue(AttributeBytesValueId(krv[i]))));
      return AttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
    };
    AttributeBytesRawList oSet;
    // An empty vector leaves the attribute out, which is what the "no source" and "cmyk text" rows
    // are about.
    if (!k.vObjects.empty())
      oSet.AddAttributeBytes(listRecord(DataModelIds::FEAT_CUSTOM_OBJECT_TYPE, k.vObjects));
    if (k.lSpot != 0)
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION), AttributeBytesOptionValue(AttributeBytesValueId(k.lSpot))));
    if (!k.vSources.empty())
      oSet.AddAttributeBytes(listRecord(DataModelIds::FEAT_CUSTOM_SOURCE_SPACE, k.vSources));
    // Two sliders, one of them negative, show that a set can write several values to its slot and
    // that the sign is kept.
    oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CONTRAST), AttributeBytesIntegerValue(12)));
    oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_YELLOW_BLUE), AttributeBytesIntegerValue(-7)));
    // A second element of a kind of its own follows the first in order.
    AttributeBytesRawList oSecond;
    // The second set is the same in all rows: lightness 30 for CMYK images, so always slot 4.
    oSecond.AddAttributeBytes(listRecord(DataModelIds::FEAT_CUSTOM_OBJECT_TYPE, {kImages}));
    oSecond.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION), AttributeBytesOptionValue(AttributeBytesValueId(kNo))));
    oSecond.AddAttributeBytes(listRecord(DataModelIds::FEAT_CUSTOM_SOURCE_SPACE, {kCmyk}));
    oSecond.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_LIGHTNESS), AttributeBytesIntegerValue(30)));
    AttributeBytesRawList oSets;
    // The item ids 0 and 1 fix the order in which the sets are expected in the set-up.
    oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oSet)));
    oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(1), AttributeBytesListValue(1, oSecond)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), AttributeBytesListValue(1, oSets));
    m_iColourCapable = 0;  // the adjustments do not ask for a colour product
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    const std::string kstrSlot = std::to_string(k.iSlot);
    // For "rgb images" this gives "*RGB: Images - Contrast", followed by "ordan$Contrast 2 12
    // put".
    const std::string kstrContrast = "%%BeginFeature: *" + std::string(k.pszSlotName) + " - Contrast \n\tordan$Contrast " +
                                     kstrSlot + " 12 put\n";
    const std::string kstrYellow = "%%BeginFeature: *" + std::string(k.pszSlotName) +
                                   " - YellowBlue \n\tordan$YellowBlue " + kstrSlot + " -7 put\n";
    const std::string kstrSecond = "%%BeginFeature: *CMYK: Images - Lightness \n\tordan$Lightness 4 30 put\n";
    const size_t kContrast = kstrSetup.find(kstrContrast), kYellow = kstrSetup.find(kstrYellow),
                 kSecond = kstrSetup.find(kstrSecond);
    // All three must be found before their positions are compared, as npos would make the order
    // checks meaningless.
    ASSERT_NE(kContrast, std::string::npos) << kstrSetup;
    ASSERT_NE(kYellow, std::string::npos) << kstrSetup;
    ASSERT_NE(kSecond, std::string::npos) << kstrSetup;
    EXPECT_LT(kContrast, kYellow);
    EXPECT_LT(kYellow, kSecond);
    // Only the adjustments an element holds.
    EXPECT_EQ(kstrSetup.find(" - Saturation"), std::string::npos) << kstrSetup;
  }
}

// The printer's driver and paper database and the device's settings are read
// by the job's first build; the job's later builds (every page set-up)
// reuse them until a change reaches the registry; a build through another
// handle of the printer reads them again.
TEST_F(PsGeneratorTarvosTest, LaterBuildsOfAJobReuseThePrintersReadsUntilTheRegistryChanges) {
  // Adds up the spooler calls behind the printer, driver, settings and paper reads. The counters
  // keep running, so the cost of one build is the difference between two calls.
  const auto reads = [] {
    return SpoolerSeamCallCount("GetPrinterW") + SpoolerSeamCallCount("GetPrinterDriverW") +
           SpoolerSeamCallCount("GetPrinterDataExW") + SpoolerSeamCallCount("DeviceCapabilitiesW");
  };
  // Puts the insertion point in front of the text, so equal vectors mean the same items at the
  // same places in the same order.
  const auto items = [](const XPdlInsertionData& kro) {
    std::vector<std::string> v;
    for (const PdlInsertion& kr : kro.m_lstItems) v.push_back(std::to_string(kr.dwInsertionPoint) + ":" + Bytes(kr.bbData));
    return v;
  };
  // Resets the counters, so that the first reading is the cost of the first build alone.
  SpoolerSeamReset();
  XPdlInsertionData oFirst;
  Build(oFirst);
  const DWORD kdwFirst = reads();
  XPdlInsertionData oSecond;
  Build(oSecond);
  const DWORD kdwSecond = reads() - kdwFirst;
  // Fewer calls are asked for and not none, so a build may still make some calls of its own.
  EXPECT_LT(kdwSecond, kdwFirst);
  EXPECT_EQ(items(oSecond), items(oFirst));
  // Shows that the device is not yet secure-print-only, so the item found after the change must
  // come from the change.
  EXPECT_EQ(Setup(oSecond).find("*ODQJobType secure-print"), std::string::npos);
  // A change of the device's settings reaches the next build of the job.
  SecurePrintOnlyDevice();
  // Taken after the settings were written, so the calls made by that write are not counted as part
  // of the build.
  const DWORD kdwBefore = reads();
  XPdlInsertionData oThird;
  Build(oThird);
  EXPECT_GT(reads() - kdwBefore, kdwSecond);
  EXPECT_NE(Setup(oThird).find("*ODQJobType secure-print"), std::string::npos) << Setup(oThird);
  // Another handle of the printer: read again, to the same items.
  HANDLE hOther = nullptr;
  // Opens the same printer by name. The cast is needed because OpenPrinterW takes a pointer to
  // non-const text. A failure ends the test here, before the handles are swapped.
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(Printer(m_hPrinter).GetPrinterName().GetLpcwstr()), &hOther, nullptr));
  // Build uses m_hPrinter, so the new handle has to stand there while the fourth list is made.
  std::swap(hOther, m_hPrinter);
  XPdlInsertionData oFourth;
  Build(oFourth);
  // The reads kept in the PDEV carry the handle they were made through, which is how a build
  // through another one notices that it must read again.
  EXPECT_EQ(m_oPdev.m_oInsertionJobReads.hPrinter, m_hPrinter);
  EXPECT_EQ(items(oFourth), items(oThird));
  // Puts the fixture's handle back, so that the handle closed on the next line is the one opened
  // in this test.
  std::swap(hOther, m_hPrinter);
  ClosePrinter(hOther);
}

// The set-up of Tarvos jobs runs inside a prolog whose stand-ins for the
// printer's own procedures print what they are given.
TEST_F(PsGeneratorTarvosTest, GhostscriptRunsTheSetUpOfTarvosJobs) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  // Read here because the job needs the procset even when the built header comments do not contain
  // it.
  std::ifstream oIn(JobPatchProcsetPath(), std::ios::binary);
  const std::string kstrProcset((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  // The last three members have defaults, so a row names them only when it needs finishings, a
  // colour mode or covers.
  struct Case {
    const char* pszName;
    LONG lJobType;
    const char16_t* pszPasscode;
    const char16_t* pszPin;
    std::vector<std::string> vPrinted;
    std::vector<LONG> vFinishings = {};
    LONG lColourMode = 0;  // 0: as the job says
    LONG lCovers = 0;      // 0: none asked for
  } const kCases[] = {
      {"secure print", kSecure, u"4711", nullptr, {"SETJOBTYPE 3 4711report", "SLIPSHEETSOURCE 0"}},
      {"six-digit secure print", kSecure, u"123456", nullptr, {"SETJOBTYPE 3 123456report"}},
      {"proof print", kProof, nullptr, nullptr, {"SETJOBTYPE 1 report"}},
      {"personal print", kPersonal, nullptr, u"7", {"SETJOBTYPE 6 report", "COLORACCESS 7"}},
      {"normal print", kNormal, nullptr, nullptr, {"USERNAME a) pop (b", "FILENAME   report", "EDGETOEDGE true"}},
      // With both covers and two saved jobs.
      {"print-with", kPrintWith, nullptr, nullptr, {"SETJOBTYPE 12 report", "COVERPAGES 0 3"}},
      {"stapled and punched", kNormal, nullptr, nullptr, {"STAPLE 3", "STAPLEMODE 0", "PUNCHHOLES 3"}, {6254, 6271}},
      {"folded booklet with a front cover", kNormal, nullptr, nullptr, {"STAPLE 3", "COVERPAGES 0 1"}, {6277}, 0,
       7761},
      {"colour with corrections", kNormal, nullptr, nullptr,
       {"TRANSFORM UserDefined3", "INTENT Vivid", "CONTRAST 12", "TRAPPING true", "COLORMODESWITCHING true",
        "SMOOTHING true"},
       {}, 5970},
      {"grayscale", kNormal, nullptr, nullptr, {"TRANSFORM Gray", "PROCESSCOLORMODEL DeviceGray"}, {}, 5971},
  };
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-tarvos-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // Finishings, covers, PIN and colour options are set in some rows and never removed, so each
    // row starts from an empty list.
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    // Leading blanks that the job-name check strips.
    m_oPdev.SetStringItem(7, CXString(u"  report"));
    // The PDEV is not reset, so a row without a passcode has to clear the one before it.
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode != nullptr ? k.pszPasscode : u""));
    Option(DataModelIds::FEAT_MARGINS, DataModelIds::VAL_MARGINS_NONE);  // no margins
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5421;
    if (k.pszPin != nullptr) String(DataModelIds::FEAT_COLOR_ACCESS, CXString(k.pszPin));
    // Adds the two parts of the print-with row that its columns do not hold: the saved jobs and
    // the covers on both sides.
    if (k.lJobType == kPrintWith) {
      SavedJobs({12, 30});
      Option(DataModelIds::FEAT_COVER_OPTIONS, DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME);
    }
    if (k.lCovers != 0) Option(DataModelIds::FEAT_COVER_OPTIONS, k.lCovers);
    if (!k.vFinishings.empty()) {
      AttributeBytesRawList oValues;
      for (size_t i = 0; i < k.vFinishings.size(); ++i)
        oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                                 AttributeBytesOptionValue(AttributeBytesValueId(k.vFinishings[i]))));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS), AttributeBytesListValue(1, oValues));
    }
    m_lColourMode = k.lColourMode;
    // Both colour rows are forced to a colour product, the grayscale one too; the others go back
    // to the product's own answer.
    m_iColourCapable = k.lColourMode != 0 ? 1 : -1;
    m_lAdjustmentSet = k.lColourMode == 5970 ? 6033 : 0;  // kvnd-custom-vcd-13
    if (k.lColourMode == 5970) {
      Option(DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES,
             DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB);                                // vivid-rgb for RGB images
      Option(DataModelIds::FEAT_TRAPPING, DataModelIds::VAL_TRAPPING_BLACK_ONLY);  // black-only trapping
      Option(DataModelIds::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW,
             DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_ECO_FRIENDLY);  // colour-mode switching
      Option(DataModelIds::FEAT_IMAGE_SMOOTHING, DataModelIds::VAL_IMAGE_SMOOTHING_ENABLED);  // image smoothing
      // The job-level contrast of 5 belongs to slot 0 and the 12 below to slot 4. The job prints
      // slot 4 at its end, so CONTRAST 12 shows that the two stay apart.
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CONTRAST), AttributeBytesIntegerValue(5));
      // Contrast 12 for CMYK images.
      AttributeBytesRawList oKind, oSource, oSet, oSets;
      // Object type, source and contrast are nested from the inside out, as the only element of
      // the custom colour collection.
      oKind.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_OBJECT_TYPE_IMAGES))));
      oSource.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_SOURCE_SPACE_CMYK))));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_OBJECT_TYPE), AttributeBytesListValue(1, oKind)));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_SPOT_EMULATION_NO))));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SOURCE_SPACE), AttributeBytesListValue(1, oSource)));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CONTRAST), AttributeBytesIntegerValue(12)));
      oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oSet)));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), AttributeBytesListValue(1, oSets));
    }
    XPdlInsertionData oList;
    Build(oList, CXString(u"a) pop (b"));
    std::string strJob = "%!PS-Adobe-3.0\n";
    // The printer-resident procedures, each printing its operands.
    strJob +=
        "/RRCustomProcs 16 dict dup begin\n"
        "/logusername {(USERNAME ) print =} def /logfilename {(FILENAME ) print =} def\n"
        "/logjobname {pop} def /logjobinfo {} def\n"
        "/setjobtype {(SETJOBTYPE ) print =only ( ) print =} def\n"
        "/validatecoloraccess {(COLORACCESS ) print cvi =} def\n"
        "/setcustomflag {pop} def /edgetoedge {(EDGETOEDGE ) print =} def\n"
        "/setslipsheetsource {(SLIPSHEETSOURCE ) print =} def /setcoverpages {(COVERPAGES ) print =only ( ) print =} def\n"
        "/setautofit {(AUTOFIT ) print =} def\n"
        "/setforceinterpolate {(SMOOTHING ) print =} def /setblacktrapping {(TRAPPING ) print =} def\n"
        "/enablecolormodeswitching {(COLORMODESWITCHING ) print =} def\nend /ProcSet defineresource pop\n";
    strJob += "/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
              "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
              "countdictstack fb_cds sub {end} repeat}bind def\n";
    strJob += At(oList, Code::PSINJECT_COMMENTS) + "%%EndComments\n";
    // The procset sets up what the set-up relies on, and it must be in the job once. It is added
    // here only if the built header comments did not bring it.
    if (strJob.find("JobPatchFile") == std::string::npos) strJob += kstrProcset;
    // The braced list is evaluated from left to right, so BEGINSETUP is read before ANYSETUP.
    strJob +=
        ordantest::InOrder({"%%BeginSetup\n", Setup(oList), At(oList, PDLINSERT_ANYSETUP), "%%EndSetup\n"});
    // What the set-up left for the printer: finishing, colour device and sliders.
    strJob +=
        "ordan$pagedevice /Staple known {(STAPLE ) print ordan$pagedevice /Staple get =} if\n"
        "ordan$pagedevice /StapleDetails known {(STAPLEMODE ) print ordan$pagedevice /StapleDetails get /StapleMode get =} if\n"
        "ordan$pagedevice /PunchDetails known {(PUNCHHOLES ) print ordan$pagedevice /PunchDetails get /PunchHoles get =} if\n"
        "(PROCESSCOLORMODEL ) print ordan$pagedevice /ProcessColorModel get =\n"
        "ordan$VirtualColorDevice /ColorTransform known {(TRANSFORM ) print ordan$VirtualColorDevice /ColorTransform get =} if\n"
        "(INTENT ) print ordan$Intent 2 get =\n(CONTRAST ) print ordan$Contrast 4 get =\n";
    // Printed last, so it appears only if the set-up and the queries after it ran through.
    strJob += "(SETUP DONE) =\nshowpage\n%%EOF\n";
    const std::filesystem::path kInput = kDir / "job.ps";
    {
      // The block closes the file before Ghostscript reads it.
      std::ofstream oOut(kInput, std::ios::binary);
      oOut << strJob;
    }
    std::string strOut;
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    EXPECT_EQ(strOut.find("Error"), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("SETUP DONE"), std::string::npos) << strOut;
    // A refused feature does not change the exit code, because its error is caught inside the job.
    EXPECT_EQ(strOut.find("FEATURE REFUSED"), std::string::npos) << strOut;
    for (const std::string& krstr : k.vPrinted) {
      // The line end is part of the search, so "STAPLEMODE 0" cannot match a longer value that
      // starts with the same digit.
      EXPECT_NE(strOut.find(krstr + "\n"), std::string::npos) << krstr << "\n" << strOut;
    }
  }
  // Reached after failed checks too, since none in the loop ends the test.
  std::filesystem::remove_all(kDir);
}

}  // namespace psgeneratortarvostest
