// The PostScript insertion code: initialisation of the job fields, the PJL
// framing and headers, the stream markers, rotation, the fallback generator,
// the wrappers and the job-string writers, and a framed universal-driver job
// judged by Ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataModelIds.h"
#include "JobStrings.h"
#include "PjlPostScriptJob.h"
#include "PsInsertionCodeTestSupport.h"
#include "PDLEncryption.h"
#include "Registry.h"
#include "ScrambleWideText.h"

namespace DM = DataModelIds;

namespace psinsertioncodetest {

// The two cuts are separate limits chosen by the job's charset option. UTF-8 cuts the job name and
// the save name at 64, while US-ASCII cuts the job name at 32 and the save name at 40.
TEST_F(PsInsertionCodeTest, NamesAreCutByTheJobsCharset) {
  Product(u"T", u"QT01");
  // 26 + 26 + 18 = 70 characters, more than the longest limit in the table. A length that comes
  // back is therefore the result of a cut and not the length of the input.
  const CXString kcs70(u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr");
  struct Case {
    bool fUtf8;
    int iJob, iSave;
  } const kCases[] = {{true, 64, 64}, {false, 32, 40}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fUtf8);
    Option(DM::FEAT_ATTRIBUTES_CHARSET, k.fUtf8 ? DM::VAL_ATTRIBUTES_CHARSET_UTF_8 : DM::VAL_ATTRIBUTES_CHARSET_US_ASCII);
    String(DM::FEAT_JOB_NAME, kcs70);
    SaveName(kcs70);
    XPdlInsertionData oList;
    auto apo = Initialized(oList);
    // 65001 is the Windows number of the UTF-8 code page, and 0 is CP_ACP, the system's ANSI code
    // page.
    EXPECT_EQ(apo->m_dwCodePage, k.fUtf8 ? 65001u : 0u);
    EXPECT_EQ(apo->m_sJobName.GetLength(), k.iJob);
    EXPECT_EQ(apo->m_sSaveName.GetLength(), k.iSave);
  }
}

// The job type is derived from two settings. The job type option stays at normal print throughout,
// and adding the override string alone moves the derived type from 7890 to 7891 at the next
// initialisation.
TEST_F(PsInsertionCodeTest, AJobPasswordOverrideMakesASecurePrint) {
  Product(u"T", u"QT01");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
  XPdlInsertionData oList;
  EXPECT_EQ(static_cast<LONG>(Initialized(oList)->m_eJobType), 7890);
  String(DM::FEAT_JOB_PASSWORD_OVERRIDE, u"1234");
  EXPECT_EQ(static_cast<LONG>(Initialized(oList)->m_eJobType), 7891);
}

// Initialisation also fills two fields of the insertion list. Pages per side come from the job's
// page layout option, and duplex comes from the sides value in the DEVMODE features.
TEST_F(PsInsertionCodeTest, TheListTakesPagesPerSideAndDuplexFromTheJob) {
  Product(u"T", u"QT01");
  const struct {
    LONG lLayout, lSides;
    DWORD dwPerSide;
    bool fDuplex;
  } kCases[] = {{7241, 5420, 2, false}, {7245, 5421, 16, true}, {5001, 5422, 1, true}};
  for (const auto& k : kCases) {
    Option(DM::FEAT_PAGE_LAYOUT, k.lLayout);
    // The sides go into the feature map of the test's DEVMODE and not into the job's options, so a
    // row exercises both sources at once. Of the three values, 5420 is the one that gives no
    // duplex.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    XPdlInsertionData oList;
    // The returned code object is dropped at once; the values checked next live in the list it was
    // given.
    Initialized(oList);
    EXPECT_EQ(oList.m_dwPagesPerSide, k.dwPerSide);
    EXPECT_EQ(oList.m_fDuplex, k.fDuplex);
  }
}

// A saved print is announced to the printer under its save name. The 50 characters are cut to 40:
// the 26 capitals and then a to n, which are 14 more. The closing quote in the expected text
// proves that nothing follows the fortieth.
TEST_F(PsInsertionCodeTest, ASavedPrintTakesTheFirstFortyCharactersOfItsSaveNameForThePjlJobName) {
  Product(u"T", u"UPD0");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SAVED_PRINT);
  SaveName(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx");  // 50
  XPdlInsertionData oList;
  BuildFramed(oList);
  const std::string kstr = At(oList, Code::PSINJECT_BEGINSTREAM);
  EXPECT_NE(kstr.find("@PJL JOB NAME = \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn\"\n"), std::string::npos) << kstr;
}

// The stream start ends with an opening marker, and the closing marker is queued at the next
// point. The core driver's own first line, which falls between those two points, is therefore
// enclosed by the pair. The order of the two points matters more here than the text of either.
TEST_F(PsInsertionCodeTest, TheFramingPutsTheClosingPostScriptMarkerAfterTheFirstLine) {
  Product(u"T", u"UPD0");
  String(DM::FEAT_JOB_NAME, u"Report");
  XPdlInsertionData oList;
  BuildFramed(oList);
  EXPECT_EQ(At(oList, Code::PSINJECT_BEGINSTREAM),
            "\033%-12345X@PJL JOB NAME = \"Report\"\n@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS\n%%ODQbegin\n");
  EXPECT_EQ(At(oList, Code::PSINJECT_PSADOBE), "%%ODQend\n");
  // The tail leaves PostScript with the escape sequence, closes the job in PJL and sends the
  // escape once more, so the printer is back at its starting state for the next job.
  EXPECT_EQ(At(oList, Code::PSINJECT_ENDSTREAM), "\033%-12345X@PJL EOJ\n\033%-12345X");
}

// A raw quote would end the value early, and a raw line feed would end the JOB line and turn the
// rest of the name into a PJL command of its own. The writer changes the quote to an apostrophe
// and the line feed to a space, so the text stays inside the value.
TEST_F(PsInsertionCodeTest, AJobNameWithAQuoteAndALineFeedKeepsThePjlHeaderToItsOwnLines) {
  Product(u"T", u"UPD0");
  String(DM::FEAT_JOB_NAME, u"a\"b\n@PJL SET HOLD=ON");
  XPdlInsertionData oList;
  BuildFramed(oList);
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(At(oList, Code::PSINJECT_BEGINSTREAM));
  // The assertion stops the test before the two lines are indexed, and the exact count at the end
  // shows that the name added no third line.
  ASSERT_GE(koJob.vPjlLines.size(), 2u);
  EXPECT_EQ(koJob.vPjlLines[0], "@PJL JOB NAME = \"a'b @PJL SET HOLD=ON\"");
  EXPECT_EQ(koJob.vPjlLines[1], "@PJL ENTER LANGUAGE = POSTSCRIPT");
  EXPECT_EQ(koJob.vPjlLines.size(), 2u);
}

// The threshold decides more than the password line. With the three characters of 123 the header
// carries neither the password nor the secure print type; with 1234 it carries both.
TEST_F(PsInsertionCodeTest, TheCommentHeaderSendsAPasswordOfFourCharactersOrMore) {
  Product(u"P", u"QPC1");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SECURE_PRINT);
  struct Case {
    const char16_t* pszPasscode;
    bool fPassword;
  } const kCases[] = {{u"123", false}, {u"1234", true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(CXString(k.pszPasscode).GetAsMultiByte(0).data()));
    String(DM::FEAT_JOB_PASSWORD_BACKUP, k.pszPasscode);
    XPdlInsertionData oList;
    BuildFramed(oList);
    const std::string kstr = At(oList, Code::PSINJECT_BEGINSTREAM);
    EXPECT_EQ(kstr.find("OID_ATT_JOB_PASSWORD") != std::string::npos, k.fPassword) << kstr;
    EXPECT_EQ(kstr.find("OID_VAL_JOB_TYPE_SECURE_PRINT") != std::string::npos, k.fPassword);
    // A reverse search limited to position 0 is a test for "starts with": the escape sequence has
    // to be the first bytes of the stream.
    EXPECT_EQ(kstr.rfind("\033%-12345X@PJL JOB NAME", 0), 0u);
    EXPECT_NE(kstr.find("@PJL COMMENT ODQbegin\n@PJL COMMENT OID_ATT_JOB_OWNER \"alice\"\n"), std::string::npos);
    // The two closing lines are 20 and 33 bytes with their line feeds, 53 together. Comparing the
    // last 53 bytes proves that the switch to PostScript is the end of this item, with nothing
    // queued after it. Changing either text means changing the number.
    EXPECT_EQ(kstr.substr(kstr.size() - 53), "@PJL COMMENT ODQend\n@PJL ENTER LANGUAGE = POSTSCRIPT\n");
  }
}

// The user and document lines are written in both cases, while the hold lines depend on the
// passcode. The job type is secure print in both rows, so the empty passcode alone accounts for
// their absence.
TEST_F(PsInsertionCodeTest, APartnerDeviceGetsHoldLinesOnlyForASecurePrintWithAPasscode) {
  Product(u"P", u"QP99", u"USESSAMSUNGAPI=YES;");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SECURE_PRINT);
  String(DM::FEAT_JOB_NAME, u"Memo");
  struct Case {
    const char16_t* pszPasscode;
    bool fHold;
  } const kCases[] = {{u"", false}, {u"4321", true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.fHold);
    String(DM::FEAT_JOB_PASSWORD_BACKUP, k.pszPasscode);
    XPdlInsertionData oList;
    BuildFramed(oList);
    ASSERT_TRUE(m_apoProduct->UsesSamsungAPI());
    const std::string kstr = At(oList, Code::PSINJECT_BEGINSTREAM);
    EXPECT_NE(kstr.find("@PJL COMMENT USERNAME= \"alice\"\n@PJL SET USERNAME= \"alice\"\n@PJL COMMENT JOBNAME= \"Memo\"\n"
                        "@PJL COMMENT DOCNAME= \"Memo\"\n"),
              std::string::npos)
        << kstr;
    // The expected key is computed with the scrambler itself, so the test does not depend on which
    // key is configured. It does need the passcode to reach the scrambler unchanged.
    const std::string kstrHold =
        "@PJL COMMENT PRIVATE PRINT\n@PJL SET HOLD=ON\n@PJL SET HOLDTYPE=PRIVATE\n@PJL SET HOLDKEY= \"" +
        std::string(ScrambleWideText(k.pszPasscode).GetAsMultiByte(0).data()) + "\"\n";
    EXPECT_EQ(kstr.find(kstrHold) != std::string::npos, k.fHold) << kstr;
    // With an empty passcode the block above would contain an empty key, so its absence alone
    // could hide a hold block written in another form. This second search rules out the hold
    // command itself.
    EXPECT_EQ(kstr.find("HOLD=ON") != std::string::npos, k.fHold);
  }
}

// A passcode is present in all three rows, so it does not make a stored job private by itself. The
// save context has to be the private value of its own feature; 8182 belongs to another feature and
// is handled like the public one.
TEST_F(PsInsertionCodeTest, APartnerDeviceHoldsASavedPrintPrivatelyOnlyForAPrivateSaveContext) {
  Product(u"P", u"QP99", u"USESSAMSUNGAPI=YES;");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SAVED_PRINT);
  String(DM::FEAT_JOB_NAME, u"Memo");
  String(DM::FEAT_JOB_PASSWORD_BACKUP, u"4321");
  struct Case {
    LONG lContext;
    const char* pszHold;
  } const kCases[] = {{8786, "@PJL SET HOLDTYPE=PRIVATE\n@PJL SET HOLDKEY= \""},  // private
                      {8785, "@PJL SET HOLDTYPE=PUBLIC\n"},                         // public
                      {8182, "@PJL SET HOLDTYPE=PUBLIC\n"}};  // another feature's "private"
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lContext);
    // The setting is built from the inside out: the context goes into a list, that list becomes
    // item 0 of the save information, and the save information goes into the job's save
    // disposition. The context is found only along this path, so a level left out would test a job
    // without one.
    AttributeBytesRawList oFirst;
    oFirst.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT), AttributeBytesOptionValue(AttributeBytesValueId(k.lContext))));
    AttributeBytesRawList oSaveInfo;
    oSaveInfo.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesListValue(1, oFirst)));
    AttributeBytesRawList oDisposition;
    oDisposition.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), AttributeBytesListValue(1, oSaveInfo)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), AttributeBytesListValue(1, oDisposition));
    XPdlInsertionData oList;
    BuildFramed(oList);
    const std::string kstr = At(oList, Code::PSINJECT_BEGINSTREAM);
    // The hold command is the same for private and public storage; the hold type after it tells
    // them apart.
    EXPECT_NE(kstr.find("@PJL SET HOLD=STORE\n"), std::string::npos) << kstr;
    EXPECT_NE(kstr.find(k.pszHold), std::string::npos) << kstr;
  }
}

// A proof run prints one copy and holds the others. With one copy there is nothing to hold, so the
// header announces a plain print; with two copies the proof type stays.
TEST_F(PsInsertionCodeTest, ASmartProofOfOneCopyIsSentAsANormalPrint) {
  Product(u"P", u"QPC2");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_PROOF_PRINT);
  Option(DM::FEAT_ADV_SMART_PROOF, DM::VAL_ADV_SMART_PROOF_ENABLED);
  struct Case {
    LONG lCopies;
    const char* pszType;
  } const kCases[] = {{1, "OID_VAL_JOB_TYPE_PRINT;"}, {2, "OID_VAL_JOB_TYPE_PROOF_PRINT;"}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lCopies);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    XPdlInsertionData oList;
    oList.StartUpdate();
    // The header is added directly instead of through the whole framing, because the code object
    // has to stay alive: the test reads its job type afterwards.
    std::unique_ptr<Code> apo = Initialized(oList);
    apo->AddPjlJobHeader(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
    oList.UpdateDone();
    EXPECT_NE(At(oList, Code::PSINJECT_BEGINSTREAM).find(k.pszType), std::string::npos);
    // Writing the header also changes the member: for one copy it goes to 7890, for two it stays
    // at 7899. Code that runs after the header therefore sees the adjusted type, which makes the
    // order of the two steps significant.
    EXPECT_EQ(static_cast<LONG>(apo->m_eJobType), k.lCopies == 1 ? 7890 : 7899);  // the family generator sees it too
  }
}

// With diagnostics off the call still reports success, so a caller cannot take TRUE to mean that
// something was recorded. Neither the device's current media type nor the services pointer of the
// code object is touched, although services are passed in.
TEST_F(PsInsertionCodeTest, WithDiagnosticsOffThePageRecordChangesNothing) {
  Product(u"T", u"QT01");
  TrayServices oServices;
  m_oPdev.m_eCurrentMediaType = DM::VAL_MEDIA_TYPE_CARDSTOCK;
  Code oCode(m_apoWorkflow.get());
  EXPECT_TRUE(oCode.ReportPageDiagnostics(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), &oServices));
  EXPECT_EQ(static_cast<LONG>(m_oPdev.m_eCurrentMediaType), 6822);
  EXPECT_EQ(oCode.m_poApplicationFeatureServices, nullptr);
}

// With one page per side the sheet is turned by a change of coordinates, and the OFF state is
// written out too. With two pages per side the layout procedure is patched instead, and the OFF
// state writes nothing.
TEST_F(PsInsertionCodeTest, RotationTurnsTheWholePageOrPatchesTheNupLayout) {
  Product(u"T", u"QT01");
  // The centre used is half of each extent as a whole number: 595 / 2 gives 297 and 842 / 2 gives
  // 421. Moving there, scaling by -1 and moving back sends a point x, y to 594 - x, 842 - y, which
  // is a half turn.
  const Dimension koW(595.0, Dimension::UNITS_POINTS), koL(842.0, Dimension::UNITS_POINTS);
  struct Case {
    LONG lLayout;
    bool fRotate;
    DWORD dwPoint;
    std::string strText;
  } const kCases[] = {
      {7240, true, 101,
       "\n%OdqRotate180 (ON)\nuserdict begin /OdqRotate180 true def end\n297 421 translate -1 -1 scale -297 -421 translate\n"},
      {7240, false, 101, "\n%%OdqRotate180 (OFF)\nuserdict begin /OdqRotate180 false def end\n"},
      {7241, true, 17,
       "\n%OdqRotatedNup\n/definenup{6 -1 roll 180 add 6 +1 roll /LH/nupshowpage ld nupv astore !/pgx_nup 0 "
       "store/pgy_nup 0 store}def\n"},
  };
  // In the two-page row, "6 -1 roll" brings the sixth operand of the layout procedure to the top
  // of the stack, 180 is added to it, and "6 +1 roll" puts it back. The other five operands keep
  // their places, so the original procedure can be called with them.
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.strText);
    Option(DM::FEAT_PAGE_LAYOUT, k.lLayout);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    PdlInsertion oItem;
    oCode.Add180DegreeRotation(m_oJob, oItem, oList, koW, koL, k.fRotate);
    oList.UpdateDone();
    // The exact count matters as well as the text: a second item, for instance a page rotation
    // added to a patched layout, would turn the page twice.
    ASSERT_EQ(oList.m_lstItems.size(), 1u);
    EXPECT_EQ(oList.m_lstItems.front().dwInsertionPoint, k.dwPoint);
    EXPECT_EQ(At(oList, k.dwPoint, 1), k.strText);
  }
  // This is the fourth combination, two pages per side without rotation. It stands outside the
  // table because the table's checks read the first item, and here the list has to be empty.
  Option(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_2_UP);
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  PdlInsertion oItem;
  oCode.Add180DegreeRotation(m_oJob, oItem, oList, koW, koL, false);
  oList.UpdateDone();
  EXPECT_TRUE(oList.m_lstItems.empty());
}

// The code object is used without being initialised, so the test sets the members the generator
// reads by hand. The requests share one item, in the order collation, size, media, tray, sides and
// colour, and each has its own bracket so that a refused request does not take the others with it.
TEST_F(PsInsertionCodeTest, TheFallbackGeneratorQueuesOneItemOfBracketedRequestsInOrder) {
  Product(u"T", u"UPD0");
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = 5410;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5421;
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  oCode.m_eMediaType = DM::VAL_MEDIA_TYPE_STATIONERY;
  // Media positions count from 0, so the second tray is asked for as position 1.
  oCode.m_eInputTray = DM::VAL_MEDIA_TRAY_2;
  oCode.m_eColorMode = DM::VAL_MS_COLOR_MODE_COLOR;
  oCode.GeneratePSStringsForFallbackMode(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
  oList.UpdateDone();
  EXPECT_EQ(At(oList, 16),
            "\t\t\t\t  \n\t\t\t\t  % *Basic PostScript Commands\n\t\t\t\t  "
            "\n\tfeaturebegin{<< /Collate true >> setpagedevice}featurecleanup"
            "\n\tfeaturebegin{<< /PageSize [595 842] >> setpagedevice}featurecleanup"
            "\n\tfeaturebegin{<< /MediaClass (Paper) >> setpagedevice}featurecleanup"
            "\n\tfeaturebegin{<< /MediaPosition 1 /TraySwitch false >> setpagedevice}featurecleanup"
            "\n\tfeaturebegin{<< /Duplex true /Tumble false >> setpagedevice}featurecleanup"
            "\n\tfeaturebegin{<< /ProcessColorModel /DeviceCMYK>> setpagedevice}featurecleanup\n\n");
  // One paper-size item at any set-up, the rotation and the header comments.
  int iSetupItems = 0;
  // The loop counts items at this one point, because the list also holds items for other points
  // and its total size would say nothing about the paper size.
  for (const PdlInsertion& k : oList.m_lstItems)
    if (k.dwInsertionPoint == PDLINSERT_ANYSETUP) ++iSetupItems;
  EXPECT_EQ(iSetupItems, 1);
  EXPECT_NE(At(oList, 11).find("%%DriverName: "), std::string::npos);
}

// A DEVMODE with the core driver's private part whose public fields a test
// sets to agree with the job's settings or not, field by field, and the
// platform features over it answering from the settings.
class FieldsAgainstSettings {
 public:
  // The pointer to member lets one loop set different DEVMODE fields. It takes SHORT members, so a
  // wider public field such as dmFields cannot be listed without changing the type.
  struct Field {
    const char* pszName;
    SHORT DEVMODEW::*pField;
    SHORT sAgreed, sDisagreed;
  };
  FieldsAgainstSettings(HANDLE hPrinter, std::vector<Field> vFields)
      : m_oDm(xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}))),
        m_oXDevmode(m_oDm.get()),
        m_oStrategy(hPrinter, m_oDm.get(), 0),
        m_vFields(std::move(vFields)) {
    // A DEVMODE member counts only when its bit in dmFields is set. Without these bits the
    // disagreeing values could be passed over as absent, and the tests would pass without having
    // tried them.
    m_oDm.get()->dmFields |= DM_COLLATE | DM_DUPLEX | DM_COLOR | DM_COPIES | DM_ORIENTATION;
  }
  // Each field is one bit, so four fields give 16 combinations and five give 32. The shift needs
  // fewer fields than an unsigned has bits, and each added field doubles the running time.
  unsigned Combinations() const { return 1u << m_vFields.size(); }
  // The names of the fields that disagree.
  std::string Disagreeing(unsigned uDisagree) const {
    std::string str;
    // Bit i belongs to the field at index i. For the fields collate, duplex, colour and copies,
    // the value 5 is binary 0101 and gives "dmCollate, dmColor"; the value 0 gives an empty
    // string.
    for (size_t i = 0; i < m_vFields.size(); ++i)
      if ((uDisagree >> i) & 1) str += std::string(str.empty() ? "" : ", ") + m_vFields[i].pszName;
    return str;
  }
  // Field i disagrees where bit i is set; the features answer from kroJob.
  std::unique_ptr<MsDevmodeValueMapper> Features(unsigned uDisagree, const AttributeBytesReader& kroJob) {
    // All fields are written on each call, agreeing ones included, so nothing remains of the
    // previous combination. The DEVMODE is shared by all mappers this object hands out, so finish
    // with one mapper before asking for the next. With the value 2, duplex alone gets its
    // disagreeing number.
    for (size_t i = 0; i < m_vFields.size(); ++i)
      m_oDm.get()->*m_vFields[i].pField = (uDisagree >> i) & 1 ? m_vFields[i].sDisagreed : m_vFields[i].sAgreed;
    auto apo = std::make_unique<MsDevmodeValueMapper>(m_oStrategy, m_oXDevmode, nullptr);
    // This binding is what the tests are about: from here on the mapper answers from the job's
    // settings, and the public fields just written are there to be ignored.
    apo->AnswerFromJobSettings(&kroJob);
    return apo;
  }

 private:
  // Members are initialised in the order of their declaration, and the next two are built from the
  // pointer to this one. It has to stay first, whatever order the constructor's list has.
  xdevmodebytes::Devmode m_oDm;
  XDevmode m_oXDevmode;
  MsDevmodeUsingReverseEngineering m_oStrategy;
  std::vector<Field> m_vFields;
};

// The public fields of the DEVMODE a part is handed may say otherwise than
// the job's settings (an application's DEVMODE at a reset): with the
// settings bound to the platform features, the set-up and the copies say the
// settings' value for every feature, in every combination of fields that
// agree and fields that disagree.
TEST_F(PsInsertionCodeTest, EveryPartSaysTheJobsSettingWhateverThePublicFieldsSay) {
  Product(u"T", u"UPD0", u"COLORCAPABLE=Color");
  Option(DataModelIds::FEAT_MS_COLLATION, DataModelIds::VAL_MS_COLLATION_COLLATED);
  Option(DataModelIds::FEAT_SIDES, DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  Option(DataModelIds::FEAT_MS_COLOR_MODE, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COPIES), AttributeBytesIntegerValue(3));
  // Per feature: its public field as the settings have it and otherwise
  // (collated 1, two-sided long edge 2, monochrome 1).
  FieldsAgainstSettings oFields(m_hPrinter, {{"dmCollate", &DEVMODEW::dmCollate, 1, 0},
                                             {"dmDuplex", &DEVMODEW::dmDuplex, 2, 1},
                                             {"dmColor", &DEVMODEW::dmColor, 1, 2},
                                             {"dmCopies", &DEVMODEW::dmCopies, 3, 1}});
  // The first pass, 0, has all fields agreeing and serves as the control; the last, 15, has all
  // four disagreeing. In pass 8, for example, dmCopies holds 1 while the settings hold 3, and 3 is
  // expected.
  for (unsigned uDisagree = 0; uDisagree < oFields.Combinations(); ++uDisagree) {
    SCOPED_TRACE(oFields.Disagreeing(uDisagree));
    const std::unique_ptr<MsDevmodeValueMapper> kapoSettings = oFields.Features(uDisagree, m_oJob);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // The same mapper is given to the initialisation and to the generator. Both read features from
    // it, so passing the raw DEVMODE features to either would test a mixture.
    oCode.Initialize(m_hPrinter, &m_oPdev, m_oJob, kapoSettings.get(), oList, CXString(u"alice"), nullptr, false);
    oCode.GeneratePSStringsForFallbackMode(m_hPrinter, &m_oPdev, m_oJob, kapoSettings.get(), oList);
    oList.UpdateDone();
    const std::string kstrSetup = At(oList, 16);
    EXPECT_NE(kstrSetup.find("<< /Collate true >>"), std::string::npos) << kstrSetup;
    EXPECT_NE(kstrSetup.find("<< /Duplex true /Tumble false >>"), std::string::npos) << kstrSetup;
    EXPECT_NE(kstrSetup.find("/ProcessColorModel /DeviceGray>>"), std::string::npos) << kstrSetup;
    // The copies do not appear in the set-up text, so they are asked for through their own method.
    EXPECT_EQ(oCode.GetPrinterCopies(&m_oPdev, kapoSettings.get()), 3);
  }
}

// No family's output reads a public DEVMODE field the job's settings hold:
// with the settings bound to the platform features, each family's whole job
// (PJL framing and header, set-up, page set-up, comments) is byte for byte the
// one it writes when the public fields of sides, copies, collation,
// orientation and colour agree with the settings, in every combination of
// fields that disagree. A part reading such a field instead of the settings
// writes another job for some combination.
TEST_F(PsInsertionCodeTest, NoFamilysJobDependsOnThePublicFieldsTheSettingsHold) {
  // The rows differ in family, product id, capability string and controller family, so that
  // different generators are reached. A new family needs a row here to come under the rule.
  const struct Family {
    const char16_t *pszFamily, *pszId, *pszMore;
    LONG lFamily;  // the controller family the code is set to, 0 for the product's
  } kFamilies[] = {
      {u"T", u"UPD0", u"COLORCAPABLE=Color", 0},                 // the universal driver's fallback set-up
      {u"T", u"QT01", u"COLORCAPABLE=Color;VTKQ_SUPPORT=1;", 0},  // job-ticket devices
      {u"T", u"QT01", u"COLORCAPABLE=Color", 0},                 // Tarvos
      {u"H", u"CV01", u"COLORCAPABLE=Color", 0},                 // Corvane
      {u"H", u"PN01", u"COLORCAPABLE=Color", DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI},
      {u"F", u"FN99", u"COLORCAPABLE=Color", 0},                 // Fennick
      {u"P", u"PL99", u"COLORCAPABLE=Color", 0},                 // Pellor
      {u"Q", u"QL01", u"COLORCAPABLE=Color", 0},                 // Quillon
  };
  // The job's settings: collated, two-sided long edge, colour, landscape, 3 copies.
  Option(DataModelIds::FEAT_MS_COLLATION, DataModelIds::VAL_MS_COLLATION_COLLATED);
  Option(DataModelIds::FEAT_SIDES, DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  Option(DataModelIds::FEAT_MS_COLOR_MODE, DataModelIds::VAL_MS_COLOR_MODE_COLOR);
  Option(DataModelIds::FEAT_MS_ORIENTATION, DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE);
  List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COPIES), AttributeBytesIntegerValue(3));
  // Colour agrees at 2 and disagrees at 1, the reverse of the test before, because this job is set
  // to colour. The agreed column has to follow the options above: a wrong number there would make
  // the reference run itself a disagreeing one.
  FieldsAgainstSettings oFields(m_hPrinter, {{"dmCollate", &DEVMODEW::dmCollate, 1, 0},
                                             {"dmDuplex", &DEVMODEW::dmDuplex, 2, 1},
                                             {"dmColor", &DEVMODEW::dmColor, 2, 1},
                                             {"dmCopies", &DEVMODEW::dmCopies, 3, 1},
                                             {"dmOrientation", &DEVMODEW::dmOrientation, 2, 1}});
  // Everything the job writes, point by point.
  const auto job = [&](const Family& kr, unsigned uDisagree) {
    const std::unique_ptr<MsDevmodeValueMapper> kapoSettings = oFields.Features(uDisagree, m_oJob);
    MsDevmodeValueMapper* const kpSettings = kapoSettings.get();
    XPdlInsertionData oList;
    oList.StartUpdate();
    // A new device object for each run keeps state recorded by one job from reaching the next,
    // where it would look like a dependence on the DEVMODE fields.
    XOemPdevPs oPdev;
    Code oCode(m_apoWorkflow.get());
    oCode.Initialize(m_hPrinter, &oPdev, m_oJob, kpSettings, oList, CXString(u"alice"), nullptr, false);
    // The family is replaced after the initialisation, so that the initialisation cannot set it
    // back, and before the question about stream marks and all output, so that the whole job is
    // written for one family.
    if (kr.lFamily != 0) oCode.m_eControllerFamily = static_cast<DataModelIds::tagValueEnum>(kr.lFamily);
    // The answer is taken once and handed to the start mark, the header and the end mark, so the
    // two ends of the stream match.
    const bool kfPjl = oCode.UsesPjlStreamMarks();
    oCode.AddPjlJobFraming(m_hPrinter, &oPdev, m_oJob, kpSettings, oList);
    oCode.AddStreamStartMark(oList, kfPjl);
    if (kfPjl) oCode.AddPjlJobHeader(m_hPrinter, &oPdev, m_oJob, kpSettings, oList);
    oCode.GeneratePdlInsertions(m_hPrinter, &oPdev, m_oJob, kpSettings, oList);
    oCode.AddStreamEndMark(oList, kfPjl);
    oList.UpdateDone();
    std::string str;
    // The number of the point goes in front of its text, so a fragment that moves from one point
    // to another changes the string even when its bytes stay the same. Text at a point that is not
    // listed here is not compared.
    for (DWORD dwPoint : {1u, 2u, 5u, 8u, 11u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 100u, 101u, 102u, 103u, 105u, 107u,
                          5002u, 5003u})
      str += "[" + std::to_string(dwPoint) + "]" + At(oList, dwPoint, 1);
    return str;
  };
  for (const Family& kr : kFamilies) {
    SCOPED_TRACE(testing::Message() << recordedreports::Narrow(kr.pszFamily) << " "
                                    << recordedreports::Narrow(kr.pszId) << " " << recordedreports::Narrow(kr.pszMore));
    Product(kr.pszFamily, kr.pszId, kr.pszMore);
    // Combination 0 is the reference, written by the same code with all fields agreeing. The test
    // therefore needs no recorded output and holds when a family's text changes on purpose.
    const std::string kstrAgreed = job(kr, 0);
    EXPECT_NE(kstrAgreed.find("[16]"), std::string::npos);
    for (unsigned uDisagree = 1; uDisagree < oFields.Combinations(); ++uDisagree) {
      const std::string kstr = job(kr, uDisagree);
      if (kstr == kstrAgreed) continue;
      // The form with four iterators stops at the end of the shorter string. The position found is
      // thus within both strings or at their end, and the substr calls below stay in range when
      // one job is merely longer.
      const auto kMismatch = std::mismatch(kstr.begin(), kstr.end(), kstrAgreed.begin(), kstrAgreed.end());
      const size_t kAt = static_cast<size_t>(kMismatch.first - kstr.begin());
      // The message shows 200 bytes of each job, beginning 80 bytes before the difference or at
      // the start when there are fewer: a difference at byte 100 shows bytes 20 to 219.
      ADD_FAILURE() << "disagreeing " << oFields.Disagreeing(uDisagree) << ": the job differs at byte " << kAt << ":\n  agreeing: "
                    << kstrAgreed.substr(kAt > 80 ? kAt - 80 : 0, 200) << "\n  disagreeing: "
                    << kstr.substr(kAt > 80 ? kAt - 80 : 0, 200);
      // One report for a family is enough, since further combinations would mostly repeat it. The
      // break leaves the inner loop alone, so the remaining families are still tried.
      break;
    }
  }
}

// A media the generator cannot name is asked for as null and not left out, so the request is
// present in each row. None of the rows may go through the report for an unhandled type.
TEST_F(PsInsertionCodeTest, TheFallbackMediaClassTakesTheValuesKeywordOrName) {
  Product(u"T", u"UPD0");
  struct Case {
    LONG lMediaType;
    std::string strRequest;
    size_t nReports;
  } const kCases[] = {
      {10686, "<< /MediaClass (custom-media-type-37) >>", 0},
      {5001, "<< /MediaClass null >>", 0},
      {6878, "<< /MediaClass (ThickCardStock) >>", 0},
      // A chosen tray's loaded media, and a media the table has no class
      // for, ask for none.
      {DM::VAL_MEDIA_TYPE_USE_READY, "<< /MediaClass null >>", 0},
      {DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, "<< /MediaClass null >>", 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.strRequest);
    // Reports collect across calls, so without this the count below would include those of the
    // rows before.
    recordedreports::ClearReports();
    // The DEVMODE asks for collation, yet the override wins: the expected request is false,
    // because a device that collated as well would sort copies that are already in order.
    m_oPdev.m_fCollatedCopiesOverride = true;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = 5410;
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    oCode.m_eMediaType = static_cast<DataModelIds::tagValueEnum>(k.lMediaType);
    // Without a specified colour mode the generator writes no colour request at all, which is
    // checked below by the absence of its key.
    oCode.m_eColorMode = DM::VAL_UNSPECIFIED;
    oCode.GeneratePSStringsForFallbackMode(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
    oList.UpdateDone();
    const std::string kstr = At(oList, 101);
    EXPECT_NE(kstr.find(k.strRequest), std::string::npos) << kstr;
    EXPECT_NE(kstr.find("<< /Collate false >>"), std::string::npos);  // the plug-in makes the copies
    EXPECT_EQ(kstr.find("ProcessColorModel"), std::string::npos);
    EXPECT_EQ(recordedreports::CountReports(u"Unhandled media type"), k.nReports);
  }
}

// Each tray the universal printer offers is asked for by its own request,
// none through the unhandled tray's report.
TEST_F(PsInsertionCodeTest, TheFallbackMediaPositionAsksForEachOfferedTray) {
  // Numbered trays become a position counted from 0, so tray 4 is position 3, with tray switching
  // off. Automatic leaves the position open and allows switching, and the bypass tray is asked for
  // by manual feed instead of a position.
  Product(u"T", u"UPD0");
  struct Case {
    DM::tagValueEnum eTray;
    std::string strRequest;
  } const kCases[] = {
      {DM::VAL_MEDIA_AUTOMATIC, "<< /MediaPosition null /TraySwitch true >>"},
      {DM::VAL_MEDIA_TRAY_1, "<< /MediaPosition 0 /TraySwitch false >>"},
      {DM::VAL_MEDIA_TRAY_4, "<< /MediaPosition 3 /TraySwitch false >>"},
      {DM::VAL_MEDIA_BYPASS_TRAY, "<< /MediaPosition null /ManualFeed true /TraySwitch false >>"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.strRequest);
    recordedreports::ClearReports();
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // The media type is one the generator has a class for. The search below is for any "Unhandled"
    // report, so an unknown media type would fail a test that is about trays.
    oCode.m_eMediaType = DM::VAL_MEDIA_TYPE_STATIONERY;
    oCode.m_eInputTray = k.eTray;
    oCode.GeneratePSStringsForFallbackMode(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList);
    oList.UpdateDone();
    const std::string kstr = At(oList, 16);
    EXPECT_NE(kstr.find(k.strRequest), std::string::npos) << kstr;
    EXPECT_EQ(recordedreports::CountReports(u"Unhandled"), 0u);
  }
}

// The two wrappers differ in more than their comments. A PPD feature's command stands alone after
// a tab, while a non-PPD feature gets its option written before the command as an operand: option
// 2 with settrays becomes "2 settrays".
TEST_F(PsInsertionCodeTest, WrappersAndHexEncoding) {
  EXPECT_EQ(std::string(Code::FormatPpdFeature(u"Duplex", u"None", u"<</Duplex false>>setpagedevice").GetAsMultiByte(0).data()),
            "\nfeaturebegin{\n%%BeginFeature: *Duplex None\n\t<</Duplex false>>setpagedevice\n%%EndFeature\n}featurecleanup\n");
  EXPECT_EQ(std::string(Code::FormatNonPpdFeature(u"OdqTrays", u"2", u"settrays").GetAsMultiByte(0).data()),
            "\nfeaturebegin{\n%%BeginNonPPDFeature: *OdqTrays 2\n2 settrays\n%%EndNonPPDFeature\n}featurecleanup\n");
  // The width depends on the unit: below 0x100 it takes two digits, from 0x100 on four. So U+1234
  // followed by z gives 1234 and 7a, and a tab keeps its leading zero as 09. The result alone does
  // not show where one character ends.
  const struct {
    const char16_t* psz;
    const char* pszHex;
  } kCases[] = {{u"Ab", "4162"}, {u"\t", "09"}, {u"\u0100", "0100"}, {u"\u1234z", "12347a"}, {u"", ""}};
  for (const auto& k : kCases) EXPECT_EQ(std::string(Code::HexEncodeText(k.psz).GetAsMultiByte(0).data()), k.pszHex);
}

// An empty text is refused before the item is touched, so the feature id 9 set beforehand
// survives. A caller has to look at the result before queueing the item, because after a refusal
// it still holds its former contents.
TEST_F(PsInsertionCodeTest, AnEmptyFragmentLeavesNoItem) {
  Code oCode(nullptr);
  PdlInsertion oItem;
  oItem.iFeatUniqueId = 9;
  EXPECT_FALSE(oCode.FillPdlInsertion(oItem, 12, CXString(), 1, 3, 0));
  EXPECT_EQ(oItem.iFeatUniqueId, 9);
  EXPECT_TRUE(oCode.FillPdlInsertion(oItem, 12, CXString(u"x"), 1, 3, 0));
  EXPECT_EQ(Bytes(oItem.bbData), "x");
}

// The scrambler keys are the installation's configuration; these tests set them.
class PsScramblersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is entered before the keys are stored, so that the registry writes go to this
    // test's own root. Both steps are asserted, since the tests below say nothing when no key is
    // in place.
    ASSERT_TRUE(m_oRoot.Enter("psscramblers", u"alice", true));
    ASSERT_TRUE(PDLEncryption::StoreScramblerKeys(CXString(kszKey), CXString(kszWideKey)));
  }
  void TearDown() override { m_oRoot.Leave(); }
  static constexpr const char16_t* kszKey = u"Kq7#pZ2vRm9!xT4wLb8e";
  // Units 0x40 to 0x45: a digit passcode scrambles to printable characters.
  static constexpr const char16_t* kszWideKey = u"CEBDA@CEBD";
  ordantest::FreshPlatformRoot m_oRoot;
};

// The scrambler combines units by exclusive or, so the same call scrambles and restores, and the
// length stays the same. There is no separate way back to keep in step.
TEST_F(PsScramblersTest, ScramblingIsReversibleAndBounded) {
  const CXString kcs(u"1234");
  const CXString kcsScrambled = ScrambleWideText(kcs);
  EXPECT_EQ(kcsScrambled.GetLength(), 4);
  EXPECT_NE(kcsScrambled.Compare(kcs), 0);
  EXPECT_EQ(ScrambleWideText(kcsScrambled).Compare(kcs), 0);
  EXPECT_TRUE(ScrambleWideText(CXString()).IsEmpty());
  // A digit passcode stays printable and quote-free in a PJL value.
  const CXString kcsDigits = ScrambleWideText(u"0123456789");
  // A digit is 0x30 to 0x39 and a unit of this key 0x40 to 0x45, so their exclusive or lies
  // between 0x70 and 0x7D. That range holds neither the quote, 0x22, nor a control character, so
  // the PJL writer has nothing to replace.
  EXPECT_EQ(JobStrings::ForPjl(kcsDigits).Compare(kcsDigits), 0);
  // Base64 turns each started group of three bytes into four characters: 20 and 21 bytes both need
  // 7 groups, hence 28. At 22 the text is refused as a whole and an empty string comes back; it is
  // not cut to 21.
  const struct {
    int iLength;
    int iBase64;
  } kCases[] = {{0, 0}, {1, 4}, {20, 28}, {21, 28}, {22, 0}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.iLength);
    EXPECT_EQ(ScrambleWideTextToBase64(CXString(u'7', k.iLength)).GetLength(), k.iBase64);
  }
}

TEST_F(PsScramblersTest, TheKeysAreTheConfiguredOnesAndUnitsAfterTheTenthStay) {
  // Each unit combined with the configured key's; the 11th and later as they are.
  const CXString kcsScrambled = ScrambleWideText(u"000000000000");
  ASSERT_EQ(kcsScrambled.GetLength(), 12);
  // The key has 10 units and is not started again after the last one. A key that wrapped round
  // would change units 10 and 11 too, which are checked separately below.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(kcsScrambled[i], static_cast<WCHAR>(u'0' ^ kszWideKey[i])) << i;
  EXPECT_EQ(kcsScrambled[10], u'0');
  EXPECT_EQ(kcsScrambled[11], u'0');
  // "A" ^ "K" = 0x0A: base64 of one byte 0x0A is "Cg==".
  EXPECT_EQ(ScrambleWideTextToBase64(u"A").Compare(u"Cg=="), 0);
}

// RFC 4648's own examples, its padding, and the limits: at most 21 bytes
// (28 characters), and never more than the output's room; a refusal leaves
// the output as it was.
TEST(PsBase64EncodeToBufferTest, EncodesUpTo21BytesWithPaddingAndAZero) {
  // 21 bytes encode to 28 characters and a closing zero, 29 in all, which fits the 30 given. The
  // 22-byte row has room for 64, so its refusal comes from the limit on the input and not from the
  // space.
  const std::string k21(21, '\x5A');
  const std::string k22(22, '\x5A');
  const struct {
    std::string bytes;
    size_t cbOut;
    const char* pszEncoded;  // null: refused
  } kCases[] = {
      {"", 30, ""},
      {"f", 30, "Zg=="},
      {"fo", 30, "Zm8="},
      {"foo", 30, "Zm9v"},
      {"foobar", 30, "Zm9vYmFy"},
      {std::string("\xFB\xFF\x00", 3), 30, "+/8A"},
      {k21, 30, "WlpaWlpaWlpaWlpaWlpaWlpaWlpa"},
      {k22, 64, nullptr},
      {"foo", 5, "Zm9v"},
      {"foo", 4, nullptr},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.bytes.size());
    SCOPED_TRACE(k.cbOut);
    // The buffer is filled with a character that Base64 never produces, so an untouched byte can
    // be told from a written one. The rows for "foo" mark the edge: four characters and the zero
    // fit in 5 and are refused in 4.
    std::vector<char> vOut(k.cbOut, '#');
    EXPECT_EQ(Base64EncodeToBuffer(reinterpret_cast<const BYTE*>(k.bytes.data()), static_cast<int>(k.bytes.size()),
                                   vOut.data(), vOut.size()),
              k.pszEncoded != nullptr);
    if (k.pszEncoded == nullptr) {
      EXPECT_EQ(vOut, std::vector<char>(k.cbOut, '#')) << "nothing written";
    } else {
      // The buffer is read as a zero-terminated string, so this comparison also proves the closing
      // zero; without it the filler characters would follow. The row FB FF 00 yields both special
      // characters, + and /, and is built with an explicit length because it contains a zero byte.
      EXPECT_EQ(std::string(vOut.data()), k.pszEncoded);
    }
  }
}

TEST_F(PsScramblersTest, WithoutConfiguredKeysNothingIsScrambled) {
  struct {
    const char16_t* pszKey;
    const char16_t* pszWideKey;
    bool fStored;
  } const kCases[] = {
      {u"Kq7#pZ2vRm9!xT4wLb8", u"CEBDA@CEBD", false},  // 19 characters
      {u"Kq7#pZ2vRm9!xT4wLb8e", u"CEBDA@CEB ", false},  // a blank
      {u"Kq7#pZ2vRm9!xT4wLb8e", u"CEBDA@CEBDA", false},  // 11 characters
  };
  // A pair is stored or refused as a whole. In the last two rows the first key has the proper
  // length, and the fault in the second is enough to refuse both. The lengths accepted are 20 and
  // 10.
  for (const auto& k : kCases) EXPECT_EQ(k.fStored, PDLEncryption::StoreScramblerKeys(CXString(k.pszKey), CXString(k.pszWideKey)));
  // The keys stored in set-up stay.
  EXPECT_EQ(PDLEncryption::GetWideScramblerKey().Compare(kszWideKey), 0);
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_ALL_ACCESS, &hKey));
  // The values are removed behind the scrambler's back after it has already been asked for a key.
  // The empty results below thus also show that the keys are read afresh and not kept from the
  // earlier call.
  RegDeleteValueW(hKey, u"PasscodeScrambleKey");
  RegDeleteValueW(hKey, u"PasscodeWideScrambleKey");
  RegCloseKey(hKey);
  // Without a key the result is empty and not the plain passcode, so a caller that writes it out
  // cannot print the passcode in readable form.
  EXPECT_TRUE(ScrambleWideText(u"1234").IsEmpty());
  EXPECT_TRUE(ScrambleWideTextToBase64(u"1234").IsEmpty());
}

// Each format has its own delimiters. PostScript strings escape parentheses, backslashes and
// control characters, the latter as three octal digits. PJL turns the double quote into an
// apostrophe, DSC leaves it, and both write one space for each control character, so CR LF becomes
// two.
TEST(PsJobStringsTest, EachWriterKeepsAStringToItsValue) {
  const struct {
    const char16_t* pszIn;
    const char* pszPostScript;
    const char* pszPjl;
    const char* pszDsc;
  } kCases[] = {
      {u"plain", "plain", "plain", "plain"},
      {u"a(b)c\\d", "a\\(b\\)c\\\\d", "a(b)c\\d", "a(b)c\\d"},
      {u"q\"x\r\ny\t", "q\"x\\015\\012y\\011", "q'x  y ", "q\"x  y "},
      {u"\x01\x7F", "\\001\\177", "  ", "  "},
      // Full-width forms that the ANSI code page folds into '"', '(' and ')'.
      {u"a\xFF02" u"b\xFF08" u"c\xFF09", "a\"b\\(c\\)", "a'b(c)", "a\"b(c)"},
  };
  // In the last row the characters become quotes and parentheses only through the conversion to
  // the ANSI code page. The escaping has to work on the converted text: done before it, it would
  // see no parenthesis, and a bare one would end the PostScript string.
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszPostScript);
    EXPECT_EQ(std::string(JobStrings::ForPostScriptString(k.pszIn).GetAsMultiByte(0).data()), k.pszPostScript);
    EXPECT_EQ(std::string(JobStrings::ForPjl(k.pszIn).GetAsMultiByte(0).data()), k.pszPjl);
    EXPECT_EQ(std::string(JobStrings::ForDscComment(k.pszIn).GetAsMultiByte(0).data()), k.pszDsc);
  }
}

// A PJL or DSC line keeps to 255 characters before its line end: the value
// is cut to what fits (a whole surrogate pair or none of it), never the
// rest of the line.
TEST(PsJobStringsTest, AQuotedLineKeepsTo255CharactersByCuttingItsValue) {
  // The doubled percent signs are for the formatter and print as two. The value has 255 - 22 = 233
  // characters left, which is why 233 passes whole and 234 loses one.
  const char16_t kszFormat[] = u"%%%%OID_ATT_JOB_OWNER \"%s\"\n";  // 22 characters and the line end around the value
  const struct {
    int cchValue;
    int cchKept;
  } kCases[] = {{0, 0}, {232, 232}, {233, 233}, {234, 233}, {255, 233}, {70000, 233}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.cchValue);
    const std::string kstrLine(JobStrings::QuotedLine(kszFormat, CXString(std::u16string(k.cchValue, u'u').c_str()))
                                   .GetAsMultiByte(0)
                                   .data());
    EXPECT_EQ(kstrLine, "%%OID_ATT_JOB_OWNER \"" + std::string(k.cchKept, 'u') + "\"\n");
  }
  // A PJL value is cut to 255 wherever it stands.
  EXPECT_EQ(JobStrings::ForPjl(CXString(std::u16string(70000, u'u').c_str())).GetLength(), 255);
  // The cut leaves no half of a surrogate pair.
  std::u16string strPairs;
  // 200 pairs are 400 units, well over the room. Since 233 is odd, a plain cut would split a pair,
  // so 232 units are kept, which are 116 pairs.
  for (int i = 0; i < 200; ++i) strPairs += u"\xD83D\xDE00";
  const CXString kcsLine = JobStrings::QuotedLine(kszFormat, CXString(strPairs.c_str()));
  EXPECT_EQ(kcsLine.GetLength(), 22 + 232 + 1);
  // Counting back from the end come the line feed, the quote and then the last unit of the value.
  // It has to be the second half of a pair.
  EXPECT_EQ(kcsLine[kcsLine.GetLength() - 3], u'\xDE00');
}

// 70,000-character user, domain and document names: every PJL and DSC line
// of the job keeps to 255 characters, and the names' lines are there, cut.
TEST_F(PsInsertionCodeTest, LongUserDomainAndDocumentNamesKeepEveryLineTo255Characters) {
  // The same long text is used for the user name passed to the framing and for the two strings set
  // on the device, so a writer that skips the cut for any one of them shows up in the longest
  // line.
  const CXString kcsLong(std::u16string(70000, u'n').c_str());
  const struct {
    const char16_t* pszFamily;
    const char16_t* pszModel;
    const char* pszUserLine;
  } kCases[] = {
      {u"T", u"UPD0", nullptr},
      {u"H", u"CV01", "%%OID_ATT_JOB_OWNER \""},
      {u"P", u"PL99", "%%OID_ATT_JOB_OWNER \""},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(ordantest::Narrow(CXString(k.pszModel)));
    Product(k.pszFamily, k.pszModel);
    m_oPdev.SetStringItem(7, kcsLong);
    m_oPdev.SetStringItem(31, kcsLong);
    XPdlInsertionData oList;
    BuildFramed(oList, kcsLong);
    std::string strJob;
    // The text of all these points is put together before it is split into lines, so a line is
    // measured at its full length even when two items make it up.
    for (DWORD dwPoint : {DWORD(PDLINSERT_AFTERLISTUPDATE), DWORD(Code::PSINJECT_BEGINSTREAM), DWORD(Code::PSINJECT_PSADOBE),
                          DWORD(Code::PSINJECT_COMMENTS), DWORD(Code::PSINJECT_ENDPROLOG), DWORD(Code::PSINJECT_BEGINSETUP),
                          DWORD(Code::PSINJECT_ENDSETUP), DWORD(Code::PSINJECT_ENDSTREAM)})
      strJob += At(oList, dwPoint);
    strJob += At(oList, Code::PSINJECT_BEGINPAGESETUP, 1);
    std::istringstream oLines(strJob);
    size_t cchLongest = 0;
    std::string strUserLine;
    for (std::string str; std::getline(oLines, str);) {
      // Some items end their lines with CR LF and others with LF. The CR belongs to the line end,
      // and left in place it would count towards the 255.
      if (!str.empty() && str.back() == '\r') str.pop_back();
      if (str.rfind("@PJL", 0) == 0 || str.rfind("%%", 0) == 0) cchLongest = std::max(cchLongest, str.size());
      if (k.pszUserLine != nullptr && str.find(k.pszUserLine) != std::string::npos) strUserLine = str;
    }
    EXPECT_LE(cchLongest, 255u);
    if (k.pszUserLine != nullptr) {
      // The line has to be exactly at the limit. A smaller size would mean that more was cut than
      // needed, and 0 that the line was left out altogether.
      EXPECT_EQ(strUserLine.size(), 255u) << strUserLine.substr(0, 80);
    }
  }
}

// The framed job of a universal-driver printer as the core driver would
// write it around two A4 pages; Ghostscript renders what the PJL frame holds.
TEST_F(PsInsertionCodeTest, AFramedUniversalDriverJobRendersTwoA4Pages) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  Product(u"T", u"UPD0");
  // The name holds parentheses, a backslash, quotes and a line feed, so one job tries the PJL form
  // in the header and the PostScript form in the title.
  String(DM::FEAT_JOB_NAME, u"Two (pages) \\ \"x\"\n");
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5420;
  XPdlInsertionData oList;
  BuildFramed(oList);
  std::string strJob;
  strJob += ordantest::InOrder({At(oList, PDLINSERT_AFTERLISTUPDATE), At(oList, Code::PSINJECT_BEGINSTREAM)});
  // The header line written by the core driver goes between the stream start and the item at the
  // next point, so the opening marker stands before it and the closing marker after it.
  strJob += "%!PS-Adobe-3.0\n" + At(oList, Code::PSINJECT_PSADOBE);
  strJob += "%%Title: (" + std::string(JobStrings::ForPostScriptString(u"Two (pages) \\").GetAsMultiByte(0).data()) + ")\n";
  strJob += At(oList, Code::PSINJECT_COMMENTS) + "%%EndComments\n";
  // The bracket runs its request and survives a refused one.
  strJob += "%%BeginProlog\n/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
            "/featurecleanup{stopped pop count fb_count sub {pop} repeat countdictstack fb_cds sub {end} repeat}bind def\n"
            "%%EndProlog\n";
  // The set-up has to come after the prolog, since its requests call the two procedures defined
  // there. The first records the depth of the operand and dictionary stacks; the second runs the
  // request under "stopped" and removes whatever it left on either stack.
  strJob += ordantest::InOrder({"%%BeginSetup\n", At(oList, Code::PSINJECT_BEGINSETUP),
                                At(oList, Code::PSINJECT_ENDSETUP), "%%EndSetup\n"});
  // The page set-up is fetched by page number, because an item may apply to one page and not to
  // another. Each page then draws a text and a diagonal from corner to corner, so it has content
  // to render.
  for (DWORD dwPage = 1; dwPage <= 2; ++dwPage) {
    strJob += "%%Page: " + std::to_string(dwPage) + " " + std::to_string(dwPage) + "\n";
    strJob += At(oList, Code::PSINJECT_BEGINPAGESETUP, dwPage);
    // An annotation whose text holds the string delimiters and control bytes.
    strJob += "/Helvetica findfont 12 scalefont setfont 72 72 moveto (" +
              std::string(JobStrings::ForPostScriptString(u"a)b\\c(\r\n\x01 (x").GetAsMultiByte(0).data()) +
              ") show\n0 0 moveto 595 842 lineto stroke showpage\n";
  }
  strJob += "%%EOF\n" + At(oList, Code::PSINJECT_ENDSTREAM);

  // The split takes the job apart the way a printer would, so a broken escape sequence or header
  // shows here, before Ghostscript is given the PostScript between the two PJL parts.
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(strJob);
  EXPECT_TRUE(koJob.fFramed);
  ASSERT_EQ(koJob.vPjlLines.size(), 3u);
  EXPECT_EQ(koJob.vPjlLines[0], "@PJL JOB NAME = \"Two (pages) \\ 'x' \"");
  EXPECT_EQ(koJob.vPjlLines[1], "@PJL ENTER LANGUAGE = POSTSCRIPT");
  EXPECT_EQ(koJob.vPjlLines[2], "@PJL EOJ");
  // The process id in the name keeps test runs going on at the same time from writing into each
  // other's pages.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-insertion-" + std::to_string(getpid()));
  const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(koJob.strPostScript, kDir);
  ASSERT_EQ(kvPages.size(), 2u) << koJob.strPostScript;
  for (const auto& krPage : kvPages) {
    const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(krPage);
    // A4 is 595 by 842 points, so these sizes mean one pixel per point. Two files of this size
    // show that the set-up was accepted and both pages were completed.
    EXPECT_EQ(koSize.uWidth, 595u);
    EXPECT_EQ(koSize.uHeight, 842u);
  }
  std::filesystem::remove_all(kDir);
}

// The tray chosen in the job is looked up in the table of loaded media, and the answer replaces
// type, colour and tray. A type found there moves tray 7155 to automatic, 7165, while a tray
// without a type keeps its number and takes whatever is loaded.
TEST_F(PsInsertionCodeTest, TheTrayTableDecidesThePagesMedia) {
  Product(u"T", u"QT01");
  Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_FAX);  // a fax job takes its tray from the job
  struct Case {
    LONG lTray, lTableType;
    LONG lMediaType, lMediaColor, lTray2;
    bool fFromTable;
  } const kCases[] = {
      {7154, 5001, 6884, 6776, 7154, false},  // no media type in the table: use-ready
      {7155, 6800, 6800, 5001, 7165, true},   // the table's type; the device's tray, else automatic
      {7165, 6800, 5001, 5001, 7165, false},  // automatic: the table is not asked
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lTray);
    // The method writes the tray back into the job, so each row starts from empty settings.
    // Without this the second row could inherit the result of the first.
    m_oJob.m_oList = AttributeBytesIndexedList();
    Option(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_FAX);
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY), AttributeBytesOptionValue(AttributeBytesValueId(k.lTray))));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia));
    TrayServices oServices;
    oServices.m_mapTrayTypes[k.lTray] = k.lTableType;
    XPdlInsertionData oList;
    Code oCode(m_apoWorkflow.get());
    // The initialisation is skipped here, so the job type has to be set on the object as well as
    // in the settings.
    oCode.m_eJobType = DM::VAL_JOB_TYPE_FAX;
    oCode.m_poApplicationFeatureServices = &oServices;
    oCode.GetTrayAndMediaTypeFromTraySelection(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get());
    EXPECT_EQ(static_cast<LONG>(oCode.m_eMediaType), k.lMediaType);
    EXPECT_EQ(static_cast<LONG>(oCode.m_eMediaColor), k.lMediaColor);
    EXPECT_EQ(static_cast<LONG>(oCode.m_eInputTray), k.lTray2);
    EXPECT_EQ(oCode.m_fMediaFromTrayTable, k.fFromTable);
    // The result is also recorded on the device object, where code handling the page later can
    // find it without repeating the lookup.
    EXPECT_EQ(static_cast<LONG>(m_oPdev.m_eCurrentMediaType), k.lMediaType);
    EXPECT_EQ(static_cast<LONG>(m_oPdev.m_eCurrentInputTray), k.lTray2);
    // A changed tray goes back into the job's media settings.
    AttributeBytesIndexedList oBack;
    ASSERT_TRUE(m_oJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oBack));
    EXPECT_EQ(oBack.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY)), k.lTray2);
  }
}

// The page's size is compared with the one recorded on the device. With 9 in both, the envelope
// type 6806 stays; with 8 recorded and 9 requested the size has changed, and the type becomes
// 5001.
TEST_F(PsInsertionCodeTest, AnEnvelopeJobWhosePageSizeChangesLosesItsMediaTypeOnThatPage) {
  Product(u"T", u"QT01");
  AttributeBytesRawList oMedia;
  oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MEDIA_TYPE_ENVELOPE))));
  AttributeBytesRawList oEffective;
  oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
  struct Case {
    LONG lRecordedSize;
    LONG lMediaType;
  } const kCases[] = {{9, 6806}, {8, 5001}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lRecordedSize);
    // The setting is renewed in each pass, because the method writes its result back into the same
    // collection.
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
    // Without the length and width bits the DEVMODE gives its size by paper number, here 9, so the
    // comparison is between numbers and not extents.
    m_oDm.Get()->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE] = 9;
    m_oPdev.m_dwCurrentPage = 3;
    m_oPdev.m_ePreviousPageMediaType = DM::VAL_MEDIA_TYPE_ENVELOPE;
    m_oPdev.m_fCustomPaperSize = false;
    m_oPdev.m_lPaperSize = k.lRecordedSize;
    TrayServices oServices;
    Code oCode(m_apoWorkflow.get());
    oCode.m_poApplicationFeatureServices = &oServices;
    oCode.GetTrayAndMediaTypeFromTraySelection(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get());
    EXPECT_EQ(static_cast<LONG>(oCode.m_eMediaType), k.lMediaType);
    AttributeBytesIndexedList oBack, oBackMedia;
    // The new type has to reach the nested media collection as well as the member, so that a
    // reader of the job's settings sees the same type as the code object.
    ASSERT_TRUE(m_oJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oBack));
    ASSERT_TRUE(oBack.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oBackMedia));
    EXPECT_EQ(oBackMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE)), k.lMediaType);
  }
}

// Kind 0 takes the row of the value and wraps it as a PPD feature. Kind 1 sends the command
// without a wrapper, turns the written \n into a line feed and drops the quotes. A value without a
// row, such as 5422, queues nothing.
TEST_F(PsInsertionCodeTest, ATableRowOrTheProductsCommandIsQueuedForAFeature) {
  Product(u"T", u"QT01");
  static const Code::FeatureCommandRow kaRows[] = {
      {5421, u"Duplex", u"DuplexTumble", u"<</Duplex true /Tumble false>> setpagedevice"},
      {5420, u"Duplex", u"None", u"<</Duplex false>>\\nsetpagedevice \"x\""},
  };
  struct Case {
    LONG lValue;
    int iKind;
    std::string strItem;
  } const kCases[] = {
      {5421, 0, "\nfeaturebegin{\n%%BeginFeature: *Duplex DuplexTumble\n\t<</Duplex true /Tumble false>> setpagedevice\n%%EndFeature\n}featurecleanup\n"},
      {5420, 1, "<</Duplex false>>\nsetpagedevice x"},
      {5422, 0, ""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lValue);
    Option(DM::FEAT_SIDES, k.lValue);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // The 2 is the number of rows in the table. The function receives a bare pointer, so the
    // number has to change together with the table.
    oCode.QueueFeatureCommand(m_hPrinter, false, k.iKind, m_oJob, m_apoDevmode.get(), DM::FEAT_SIDES, kaRows,
                              2, oList, 16);
    oList.UpdateDone();
    EXPECT_EQ(At(oList, 16), k.strItem);
  }
}

TEST(PsPaperRecordsTest, ATabloidDevmodeMatchesTheElevenBySeventeenEntryAndUnlistedTypesAreSkipped) {
  // All records have the same extents, 2794 by 4318 tenths of a millimetre, which is 11 by 17
  // inches. A match by size could not tell them apart, so the outcome depends on the id, the value
  // and the type.
  auto record = [](WORD wMsId, LONG lValue, DataModelIds::PageSizeTypeEnum eType) {
    _tag_FormsInfoRec o{};
    o.MsId = wMsId;
    o.Size.cx = 2794;
    o.Size.cy = 4318;
    o.ePaperSize = static_cast<DataModelIds::tagValueEnum>(lValue);
    o.eType = eType;
    return o;
  };
  const std::vector<_tag_FormsInfoRec> kv = {record(17, 6100, DataModelIds::PAGE_SIZE_TYPE_ODQ_CUSTOM),
                                              record(17, 6101, DataModelIds::PAGE_SIZE_TYPE_MS_STANDARD),
                                              record(9, 6102, DataModelIds::PAGE_SIZE_TYPE_ODQ_STANDARD)};
  DEVMODEW oDm{};
  oDm.dmFields = DM_PAPERSIZE;
  // Windows has two numbers for this sheet: 3 is tabloid and 17 is 11 by 17. The list has no entry
  // 3, so the match has to go through 17.
  oDm.dmPaperSize = 3;
  Code::PaperRecord oOutput, oPage;
  // Both flags start as true, so a false afterwards proves that a record was found.
  bool fOutputUnlisted = true, fPageUnlisted = true;
  Code::MatchPaperRecords(kv, 6102, &oDm, oOutput, fOutputUnlisted, oPage, fPageUnlisted);
  EXPECT_FALSE(fPageUnlisted);
  // Two records carry the id 17. The first is of the custom type and is passed over, so the
  // second, 6101, is taken although it stands later in the list.
  EXPECT_EQ(static_cast<LONG>(oPage.ePaperSize), 6101);
  EXPECT_FALSE(fOutputUnlisted);
  EXPECT_EQ(oOutput.wMsId, 9);
  // A complete user-defined size is never matched by id.
  oDm.dmPaperSize = 256;
  oDm.dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  fPageUnlisted = true;
  Code::MatchPaperRecords(kv, 5001, &oDm, oOutput, fOutputUnlisted, oPage, fPageUnlisted);
  EXPECT_TRUE(fPageUnlisted);
}

// The output size in the settings is Letter width, 2159, and the DEVMODE's own is A4 width, 2100,
// so the width returned shows which source was used. Layout 7242 takes the output size; layout
// 7240 keeps the DEVMODE's and adds a note.
TEST_F(PsInsertionCodeTest, TheRequestedSizeFollowsOutputSizeHonouringAndTheLayout) {
  Product(u"T", u"QT01");
  AttributeBytesRawList oSize;
  oSize.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION), AttributeBytesDimensionValue(Dimension(2159.0, Dimension::UNITS_TENTHS_OF_MMS))));
  oSize.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION), AttributeBytesDimensionValue(Dimension(2794.0, Dimension::UNITS_TENTHS_OF_MMS))));
  AttributeBytesRawList oMedia;
  oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), AttributeBytesListValue(1, oSize)));
  AttributeBytesRawList oEffective;
  oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_HONOR_OUTPUT_SIZE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)));
  // A DEVMODE with the driver's private part, which carries the settings.
  xdevmodebytes::Devmode oDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
  oDm.get()->dmPaperWidth = 2100;
  oDm.get()->dmPaperLength = 2970;
  oDm.get()->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  XDevmode oXDevmode(oDm.get());
  // The settings are stored in the private part before the feature object is made over it, so that
  // the method can find the output size through the DEVMODE it is given.
  oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  MsDevmodeUsingReverseEngineering oStrategy(m_hPrinter, oDm.get(), 0);
  DevmodeFeatures oDevmode(oStrategy, oXDevmode);
  struct Case {
    LONG lNup;
    LONG lWidth;
    bool fNote;
  } const kCases[] = {{7242, 2159, false}, {7240, 2100, true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lNup);
    oDevmode.m_map[DataModelIds::FEAT_MS_INTERNAL_NUP] = k.lNup;
    Code oCode(m_apoWorkflow.get());
    Code::PaperRecord oRecord;
    // The envelope flag starts as true, so the check at the end shows that the method writes it
    // and does not merely leave it alone.
    bool fUnlisted = false, fEnvelope = true;
    CXString csName, csNote;
    oCode.GetPageSizeForOutput(m_hPrinter, &oDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
    EXPECT_EQ(oRecord.lWidth, k.lWidth);
    EXPECT_EQ(!csNote.IsEmpty(), k.fNote);
    if (k.fNote) {
      EXPECT_EQ(csNote.Find(u"% Note: The following size will be overridden by the output paper size ("), 0);
    }
    EXPECT_FALSE(fEnvelope);
  }
}

// The mapping services report two trays without a mapping, and each gets its own line under the
// heading. The driver name has to come first in the item, hence the search limited to position 0.
TEST_F(PsInsertionCodeTest, HeaderCommentsNameTheDataTypeAndRepeatTheColourManagementLine) {
  Product(u"T", u"QT01");
  m_oDm.Get()->dmICMMethod = 2;
  m_oDm.Get()->dmICMIntent = 3;
  TrayServices oServices;
  oServices.m_fMapping = true;
  oServices.m_vMapped = {257, 258};
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  oCode.m_poApplicationFeatureServices = &oServices;
  oCode.AddDriverHeaderComments(m_hPrinter, oList, m_apoDevmode.get());
  oList.UpdateDone();
  const std::string kstr = At(oList, Code::PSINJECT_COMMENTS);
  EXPECT_EQ(kstr.rfind("%%DriverName: ", 0), 0u) << kstr;
  EXPECT_NE(kstr.find("\n%%DataType: RAW\n"), std::string::npos);  // rendered in the application
  EXPECT_NE(kstr.find("%%Tray Mapping Driver Emulation: No tray mapping enabled\r\n%%  Unmapped (257)\r\n%%  Unmapped (258)\r\n"
                      "%%----------------------------------------------------------------\r\n\r\n"),
            std::string::npos)
      << kstr;
  // The method and the intent come straight from the DEVMODE's ICM fields. The line has to answer
  // for pages 1, 2 and 3 alike, since a page set-up does not carry over to the next page.
  for (DWORD dwPage = 1; dwPage <= 3; ++dwPage)
    EXPECT_EQ(At(oList, Code::PSINJECT_BEGINPAGESETUP, dwPage), "%Odq ICMM=2, ICMI=3\r\n");
}

// The first row is the one that gets markers, and each of the others differs from it in a single
// column: the threshold, the job type, one boolean feature or the cover. A failure therefore names
// the condition that was not applied.
TEST_F(PsInsertionCodeTest, MarkerBlocksOnlyForPlainJobsWithTheImageAssistThreshold) {
  Product(u"T", u"QT01");
  struct Case {
    LONG lThreshold, lJobType;
    LONG lBoolFeature;  // 0 none
    LONG lCover;
    bool fMarkers;
  } const kCases[] = {
      {10249, 7890, 0, 7760, true}, {10248, 7890, 0, 7760, false}, {0, 7890, 0, 7760, false},
      {10249, 7894, 0, 7760, false}, {10249, 7890, 216, 7760, false}, {10249, 7890, 417, 7760, false},
      {10249, 7890, 416, 7760, false}, {10249, 7890, 0, 7761, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.lThreshold) + "/" + std::to_string(k.lBoolFeature));
    // The boolean feature is set only in some rows, so without an empty list it would remain in
    // force for the rows after it.
    m_oJob.m_oList = AttributeBytesIndexedList();
    if (k.lThreshold != 0) Option(DM::FEAT_IMAGE_ASSIST_THRESHOLD, k.lThreshold);
    Option(DM::FEAT_JOB_TYPE, k.lJobType);
    Option(DM::FEAT_COVER_OPTIONS, k.lCover);
    if (k.lBoolFeature != 0)
      List().SetAttributeBytes(AttributeBytesFeatureId(k.lBoolFeature), AttributeBytesBooleanValue(true));
    Code oCode(m_apoWorkflow.get());
    oCode.PrepareGuidMarkers(m_hPrinter, m_oJob);
    EXPECT_EQ(!oCode.m_sGuidMarker1.IsEmpty(), k.fMarkers);
    if (k.fMarkers) {
      EXPECT_EQ(std::string(oCode.m_sGuidMarker2.GetAsMultiByte(0).data()),
                std::string(40, '%') + "\n% 6CF4E8CF-7C02-4cc0-89EE-E35FC5C2B32F %\n" + std::string(40, '%') + "\n\n");
    }
  }
}

// The colour is chosen by the name of the correction, and a name without a colour gives no fill at
// all instead of a default one. The path goes up, across and down by 1500 units and is closed into
// a square before it is filled.
TEST_F(PsInsertionCodeTest, TheBackgroundFillFollowsTheCustomColourCorrection) {
  Product(u"T", u"QCF1");
  struct Case {
    const char16_t* pszCorrection;
    std::string strCmyk;  // empty: no fill
  } const kCases[] = {{u"qsv-mode-red", "0 1 .85 .2"}, {u"qsv-mode-clear", "1 1 1 1"}, {u"qsv-mode-teal", ""}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.strCmyk);
    Option(DM::FEAT_DISPLAY_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    Option(DM::FEAT_UI_COLOR_OUTPUT_FILL, DM::VAL_UI_COLOR_OUTPUT_FILL_ON);
    // A correction known by name only.
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION),
                             AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(k.pszCorrection))));
    Code oCode(m_apoWorkflow.get());
    oCode.m_sProductUniqueId = u"QCF1";
    const std::string kstr = Bytes(oCode.GetPageBackgroundFill(m_oJob));
    if (k.strCmyk.empty()) {
      EXPECT_EQ(kstr, "");
    } else {
      EXPECT_EQ(kstr, "\r\n%Odq Background Fill begin\r\n0 0 moveto\r\n0 1500 rlineto\r\n1500 0 rlineto\r\n0 -1500 "
                      "rlineto\r\nclosepath\r\n" + k.strCmyk + " setcmykcolor\r\nfill\r\n%Odq Background Fill end\r\n\r\n");
    }
    // The same job and the same object are used again with another product id and give nothing.
    // The fill is thus tied to the product as well as to the settings, and the id is looked at on
    // each call.
    oCode.m_sProductUniqueId = u"QT01";
    EXPECT_EQ(Bytes(oCode.GetPageBackgroundFill(m_oJob)), "");
  }
}

// A DEVMODE naming a standard paper without its extents gets the paper's
// own; its own extents win; a user-defined size without them has none.
TEST(PsInsertionCodePaperExtentsTest, AStandardPaperNumberGivesItsExtents) {
  // The extents are in tenths of a millimetre, so paper 9 is 210 by 297 mm. In the fourth row the
  // DEVMODE names paper 9 but carries 1480 by 2100, and those win over the number.
  const struct {
    short sPaper, sWidth, sLength;
    bool fFound;
    LONG lWidth, lLength;
  } kCases[] = {{9, 0, 0, true, 2100, 2970},     {1, 0, 0, true, 2159, 2794}, {11, 0, 0, true, 1480, 2100}, {9, 1480, 2100, true, 1480, 2100},
                {256, 0, 0, false, 0, 0},         {0, 0, 0, false, 0, 0}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.sPaper);
    // The dmFields bits stay at 0 in all rows, and still the extents of the fourth row are used.
    // What counts as given is therefore a value other than 0 and not its bit.
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmPaperSize = kc.sPaper;
    dm.dmPaperWidth = kc.sWidth;
    dm.dmPaperLength = kc.sLength;
    LONG lWidth = 0, lLength = 0;
    EXPECT_EQ(kc.fFound, XPSInsertionCode::GetDevmodePaperExtents(&dm, lWidth, lLength));
    EXPECT_EQ(kc.lWidth, lWidth);
    EXPECT_EQ(kc.lLength, lLength);
  }
  LONG lWidth = 0, lLength = 0;
  // A null DEVMODE is answered with false, like a size without known extents, so a caller has one
  // failure to handle.
  EXPECT_FALSE(XPSInsertionCode::GetDevmodePaperExtents(nullptr, lWidth, lLength));
}

}  // namespace psinsertioncodetest
