// The job-type group of the generation pass: saved jobs from the print-time
// prompts, form name, file and save names, document format, copies,
// collation, quality, the smart-proof shortcut and the creator attributes.
#include <gtest/gtest.h>

#include <string>

#include "AttributeBytesBooleanValue.h"
#include "DataEncrypter.h"
#include "PrintDriver.h"
#include "RenBaseRulesTestSupport.h"

namespace DM = DataModelIds;

namespace renjobtypetest {

using namespace renrulestest;

constexpr int32_t kJobType = 36, kCopies = 43, kCopiesSelection = 44, kSheetCollate = 45, kQualityLevel = 52,
                  kJobName = 78, kPrinterResolution = 94, kPagesPerSubset = 148, kJobSaveDisposition = 202,
                  kBooklet = 216, kDocumentFormat = 236, kCollationSelection = 415, kCreatorNameAttributes = 623,
                  kCreatorVersionAttributes = 624, kCreatorNamePdl = 628, kCreatorVersionPdl = 629,
                  kProofPrint = 642, kFileName = 736, kPadPrinting = 739, kSmartProof = 800, kPopup = 1164;
constexpr int32_t kNormalPrint = 7890, kFax = 7894, kSave = 7895, kPersonalSavedPrint = 7898, kProofPrintJob = 7899,
                  kSavedPrint = 7900, kPrintWith = 7901, kCollated = 5410, kUncollated = 5411, kOrdanSimple1 = 8795;

SettingIdentifier SaveInfo(int32_t iMember) { return Path({kJobSaveDisposition, 203, iMember}); }

class RenBaseJobTypeTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(kJobType)),
                    {kNormalPrint, kFax, kSave, kPersonalSavedPrint, kProofPrintJob, kSavedPrint, kPrintWith});
    m_oSource.Offer(Path({kJobSaveDisposition, 63}), {5530, 5531, 5532});
    m_oSource.Offer(SaveInfo(635), {8785, 8786});
    m_oSource.Offer(SaveInfo(641), {kOrdanSimple1});
    m_oSource.Offer(SaveInfo(64), {5554});
    for (int32_t i : {640, 839, 65, 66}) m_oSource.Support(SaveInfo(i));
    m_oSource.Offer(SettingIdentifier(F(kSheetCollate)), {kCollated, kUncollated});
    m_oSource.Offer(SettingIdentifier(F(kCopiesSelection)), {5400, 5401});
    m_oSource.Offer(SettingIdentifier(F(kCollationSelection)), {8090, 8091});
    m_oSource.Offer(SettingIdentifier(F(kSmartProof)), {9790, 9791});
    for (int32_t i : {kCopies, kBooklet, kJobName, kFileName, kPopup}) m_oSource.Support(SettingIdentifier(F(i)));
  }
  // Saved-job data of the print-time prompt.
  void Prompt(const char16_t* pszName, const char16_t* pszLocation, const char16_t* pszContext,
              const char16_t* pszPrintAndSave, const char16_t* pszFormat) {
    for (const auto& [kl, kpsz] : {std::pair<LONG, const char16_t*>{60, pszName}, {61, pszLocation},
                                   {64, pszContext}, {65, pszPrintAndSave}, {66, pszFormat}})
      m_oPdev.SetStringItem(kl, CXString(kpsz));
  }
};

TEST_F(RenBaseJobTypeTest, APublicSaveJobLosesItsSavePassword) {
  Prompt(u"Minutes", u"17abc", u"Public", u"", u"");
  Model();
  m_apoModel->GetBytesFeature(SaveInfo(640)).SetValue(ByteBuffer(3, 0x41));
  SetOption(SaveInfo(641), kOrdanSimple1);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(kSave);
  m_oRen.ApplySavedJobRules(rState);
  EXPECT_FALSE(Specified(SaveInfo(640)));
  EXPECT_FALSE(Specified(SaveInfo(641)));
  int iMailbox = 0;
  m_apoModel->GetIntegerFeature(SaveInfo(839)).GetValue(iMailbox, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iMailbox, 17) << "the leading digits";
  EXPECT_EQ(String(SaveInfo(65)), u"Minutes");
}

TEST_F(RenBaseJobTypeTest, APrivateSavedPrintKeepsItsSavePasswordSpecified) {
  const struct {
    int32_t iJobType;
    const char16_t* pszContext;
    int32_t iContext;
    bool fPassword;
  } kCases[] = {
      {kSavedPrint, u"Private", 8786, true},
      {kPersonalSavedPrint, u"Private", 8786, true},
      {kSavedPrint, u"Public", 8785, false},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.iJobType << " " << k.iContext);
    Prompt(u"Minutes", u"", k.pszContext, u"", u"");
    Model();
    m_apoModel->GetBytesFeature(SaveInfo(640)).SetValue(ByteBuffer(3, 0x41));
    m_apoModel->GetFeature(SaveInfo(640))->SetIsSpecified(false, true);
    RenBase::JtkfPassState& rState = State();
    rState.eWorkingJobType = V(k.iJobType);
    m_oRen.ApplySavedJobRules(rState);
    EXPECT_EQ(Option(SaveInfo(635)), k.iContext);
    EXPECT_EQ(Specified(SaveInfo(640)), k.fPassword);
    EXPECT_EQ(String(SaveInfo(65)), u"Minutes");
  }
}

TEST_F(RenBaseJobTypeTest, TheSaveDocumentFormatNeedsThePrintAndSaveFlag) {
  const struct {
    const char16_t* pszPrintAndSave;
    int32_t iDisposition;
    bool fFormat;
  } kCases[] = {{u"True", 5532, true}, {u"False", 5531, true}, {u"", 5001, false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszPrintAndSave));
    Prompt(u"", u"", u"", k.pszPrintAndSave, u"application/pdf");
    Model();
    RenBase::JtkfPassState& rState = State();
    rState.eWorkingJobType = V(kSavedPrint);
    m_oRen.ApplySavedJobRules(rState);
    EXPECT_EQ(Option(Path({kJobSaveDisposition, 63})), k.iDisposition);
    EXPECT_EQ(Specified(SaveInfo(64)), k.fFormat);
    if (k.fFormat) {
      EXPECT_EQ(Option(SaveInfo(64)), 5554);
    }
  }
}

TEST_F(RenBaseJobTypeTest, TheSaveJobDialogsOwnFeaturesStay) {
  Prompt(u"Minutes", u"", u"Public", u"True", u"");
  Model();
  m_apoModel->GetBooleanFeature(SettingIdentifier(F(kPopup))).SetValue(true);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(kSavedPrint);
  m_oRen.ApplySavedJobRules(rState);
  EXPECT_TRUE(rState.fSaveJobPopupLaunched);
  EXPECT_FALSE(Specified(SaveInfo(65)));
  EXPECT_FALSE(Specified(SaveInfo(635)));
}

TEST_F(RenBaseJobTypeTest, ABlankFormNameDropsTheFormsCollection) {
  m_oSource.Support(Path({206, 71}));
  for (const char16_t* psz : {u"  \t", u"Letterhead"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    Model();
    SetString(Path({206, 71}), psz);
    m_oRen.ApplySavedJobRules(State());
    EXPECT_EQ(Specified(SettingIdentifier(DataModelIds::FEAT_FORMS_COL)), psz[0] != u' ');
  }
}

TEST_F(RenBaseJobTypeTest, FileAndSaveNamesAndTheSavePasswordEncryption) {
  m_oPdev.SetStringItem(7, CXString(u"Budget.xlsx"));
  Model();
  SetOption(kJobType, kPersonalSavedPrint);
  SetString(kJobName, u"JobName");
  SetOption(SaveInfo(641), kOrdanSimple1);
  ByteBuffer bufPassword;
  bufPassword.appendAscii(CXString(u"pw42"));
  m_apoModel->GetBytesFeature(SaveInfo(640)).SetValue(bufPassword);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(kPersonalSavedPrint);
  rState.csJobName = CXString(u"JobName");
  m_oRen.ApplyFileAndSaveNameRules(rState);
  EXPECT_EQ(String(kFileName), u"Budget.xlsx");
  EXPECT_FALSE(Specified(kJobName));
  EXPECT_EQ(String(SaveInfo(65)), u"JobName");
  EXPECT_EQ(Bytes(SaveInfo(640)), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"pw42")));

  // Without "file-name" a saved job is saved under the document name.
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(F(kJobType)), {kNormalPrint, kSavedPrint});
  m_oSource.Support(SaveInfo(65));
  Model();
  RenBase::JtkfPassState& rOther = State();
  rOther.eWorkingJobType = V(kSavedPrint);
  m_oRen.ApplyFileAndSaveNameRules(rOther);
  EXPECT_EQ(String(SaveInfo(65)), u"Budget.xlsx");
}

TEST_F(RenBaseJobTypeTest, TheDocumentFormatFollowsThePdlAndTheController) {
  m_oSource.Offer(SettingIdentifier(F(kDocumentFormat)), {8630, 8631, 8632, 8633, 8635});
  const struct {
    ULONGLONG ullPdl;
    const char16_t* pszProduct;
    int32_t iFormat;
  } kCases[] = {
      {0x80, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 8631},   {0x40, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 8632},
      {0x40, u"FAMPATH=QXX1;CONTROLLERFAMILY=Q;", 8631},   {0x200, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 8630},
      {0x400, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 8633},  {0x80000, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 8635},
      {0x100, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", 5001},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.ullPdl);
    UseProduct(k.pszProduct);
    m_ullPdl = k.ullPdl;
    Model();
    m_oRen.ApplyDocumentFormatRule(State());
    EXPECT_EQ(Option(kDocumentFormat), k.iFormat);
  }
}

TEST_F(RenBaseJobTypeTest, CopiesComeFromTheApplicationExceptForFaxAndFennickPads) {
  m_oSource.Support(SettingIdentifier(F(kPadPrinting)));
  m_oSource.Offer(Path({kPadPrinting, 740}), {9665, 9666});
  const struct {
    const char* pszCase;
    const char16_t* pszProduct;
    int32_t iJobType;
    bool fPads;
    int32_t iCopies;
  } kCases[] = {
      {"normal", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", kNormalPrint, false, 3},
      {"fax", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", kFax, false, 1},
      {"fennick pads", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", kNormalPrint, true, 1},
      {"fennick without pads", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", kNormalPrint, false, 3},
      {"fennick pads below level 1", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=0.9;", kNormalPrint, true, 3},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_oPublic.Get()->dmCopies = 3;
    Model();
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(kCopies))).SetValue(1);
    SetOption(kJobType, k.iJobType);
    if (k.fPads) SetOption(Path({kPadPrinting, 740}), 9666);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(kCopies))).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
  }
}

// The application's copy count enters the job ticket only when it is a
// count: one below 1 becomes 1, with a report.
TEST_F(RenBaseJobTypeTest, AnApplicationCopyCountBelowOneGoesOutAsOneCopy) {
  for (const SHORT ks : {SHORT(-5), SHORT(0), SHORT(2)}) {
    SCOPED_TRACE(ks);
    recordedreports::ClearReports();
    m_oPublic.Get()->dmCopies = ks;
    Model();
    SetOption(kJobType, kNormalPrint);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(kCopies))).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, ks < 1 ? 1 : ks);
    EXPECT_EQ(recordedreports::CountReports(u"is outside what the model admits"), ks < 1 ? 1u : 0u);
  }
}

TEST_F(RenBaseJobTypeTest, APostScriptBookletThatTheDriverCollatesGoesOutAsOneCopy) {
  const struct {
    const char* pszCase;
    ULONGLONG ullPdl;
    bool fBooklet;
    const char16_t* pszProduct;
    int32_t iStorage;
    int32_t iCopies;
  } kCases[] = {
      {"all met", 0x200, true, u"FAMPATH=QXX1;MODELREQDRVCOLLATE=YES;", 5001, 1},
      {"PCL 6", 0x40, true, u"FAMPATH=QXX1;MODELREQDRVCOLLATE=YES;", 5001, 4},
      {"no booklet", 0x200, false, u"FAMPATH=QXX1;MODELREQDRVCOLLATE=YES;", 5001, 4},
      {"device collates", 0x200, true, u"FAMPATH=QXX1;", 5001, 4},
      {"SD card storage", 0x200, true, u"FAMPATH=QXX1;MODELREQDRVCOLLATE=YES;", 8313, 4},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_ullPdl = k.ullPdl;
    m_oInstalled = AttributeBytesIndexedList();
    if (k.iStorage != 5001) InstalledOption(267, k.iStorage);
    m_oPublic.Get()->dmCopies = 4;
    Model();
    SetOption(kJobType, kNormalPrint);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(kBooklet))).SetValue(k.fBooklet);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(kCopies))).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
  }
}

TEST_F(RenBaseJobTypeTest, CollationFollowsTheJobTypeTheBookletAndTheApplication) {
  const struct {
    const char* pszCase;
    const char16_t* pszProduct;
    int32_t iJobType;
    bool fBooklet;
    int32_t iSelection;
    SHORT sCollate;
    int32_t iBefore, iAfter;
  } kCases[] = {
      {"application collates", u"FAMPATH=QXX1;", kNormalPrint, false, 8090, 1, kUncollated, kCollated},
      {"application does not", u"FAMPATH=QXX1;", kNormalPrint, false, 5001, 0, kCollated, kUncollated},
      {"driver selection", u"FAMPATH=QXX1;", kNormalPrint, false, 8091, 0, kCollated, kCollated},
      {"proof print", u"FAMPATH=QXX1;", kProofPrintJob, false, 5001, 0, kUncollated, kCollated},
      {"booklet", u"FAMPATH=QXX1;", kNormalPrint, true, 5001, 0, kUncollated, kCollated},
      {"print with", u"FAMPATH=QXX1;", kPrintWith, false, 5001, 0, kUncollated, kCollated},
      {"fennick proof", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1;", kProofPrintJob, false, 5001, 0,
       kUncollated, kCollated},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_oPublic.Get()->dmCollate = k.sCollate;
    Model();
    SetOption(kJobType, k.iJobType);
    SetOption(kSheetCollate, k.iBefore);
    if (k.iSelection != 5001) SetOption(kCollationSelection, k.iSelection);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(kBooklet))).SetValue(k.fBooklet);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    EXPECT_EQ(Option(kSheetCollate), k.iAfter);
  }
}

// The application's copies and collation as the model holds them, whatever
// the DEVMODE's public fields say (an application's DEVMODE at a reset): the
// fields count only for a setting the model leaves open.
TEST_F(RenBaseJobTypeTest, TheCopiesAndTheCollationAreTheModelsWhateverTheDevmodeSays) {
  m_oSource.Support(SettingIdentifier(DM::FEAT_KVND_MS_COPIES));
  m_oSource.Offer(SettingIdentifier(DM::FEAT_KVND_MS_COLLATION), {kCollated, kUncollated});
  const struct {
    SHORT sCopies, sCollate;
    int iModelCopies;        // 0 for none
    int32_t iModelCollation;  // 5001 for none
    int iCopies;
    int32_t iCollation;
  } kCases[] = {{2, 1, 2, kCollated, 2, kCollated},
                {5, 0, 2, kCollated, 2, kCollated},
                {1, 1, 4, kUncollated, 4, kUncollated},
                {3, 0, 0, 5001, 3, kUncollated},
                {3, 1, 0, 5001, 3, kCollated}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sCopies << " " << k.sCollate << " " << k.iModelCopies << " "
                                    << k.iModelCollation);
    m_oPublic.Get()->dmCopies = k.sCopies;
    m_oPublic.Get()->dmCollate = k.sCollate;
    Model();
    if (k.iModelCopies != 0)
      m_apoModel->GetIntegerFeature(SettingIdentifier(DM::FEAT_KVND_MS_COPIES)).SetValue(k.iModelCopies);
    if (k.iModelCollation != 5001) SetOption(DM::FEAT_KVND_MS_COLLATION, k.iModelCollation);
    SetOption(kJobType, kNormalPrint);
    SetOption(kSheetCollate, k.iCollation == kCollated ? kUncollated : kCollated);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(kCopies))).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
    EXPECT_EQ(Option(kSheetCollate), k.iCollation);
  }
}

TEST_F(RenBaseJobTypeTest, AQualityLevelReplacesTheResolution) {
  m_oSource.Offer(SettingIdentifier(F(kQualityLevel)), {5478, 5479});
  m_oSource.Support(SettingIdentifier(F(kPrinterResolution)));
  Model();
  m_apoModel->GetFeature(SettingIdentifier(F(kPrinterResolution)))->SetIsSpecified(true, true);
  m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
  EXPECT_FALSE(Specified(kPrinterResolution));
}

TEST_F(RenBaseJobTypeTest, ASmartProofOfOneCopyGoesOutAsANormalJob) {
  m_oSource.Support(SettingIdentifier(F(kProofPrint)));
  m_oSource.Support(SaveInfo(65));
  for (int32_t iCopies : {1, 2}) {
    SCOPED_TRACE(iCopies);
    m_oPublic.Get()->dmCopies = SHORT(iCopies);
    Model();
    SetOption(kJobType, kProofPrintJob);
    SetOption(kSmartProof, 9790);
    SetOption(Path({kJobSaveDisposition, 63}), 5532);
    SetString(SaveInfo(65), u"Proof");
    m_apoModel->GetFeature(SettingIdentifier(F(kProofPrint)))->SetIsSpecified(true, true);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    const bool kfNormal = iCopies == 1;
    EXPECT_EQ(Option(kJobType), kfNormal ? kNormalPrint : kProofPrintJob);
    EXPECT_EQ(Specified(kProofPrint), !kfNormal);
    EXPECT_EQ(Option(Path({kJobSaveDisposition, 63})), kfNormal ? 5530 : 5532);
    EXPECT_EQ(Specified(Path({kJobSaveDisposition, 203})), !kfNormal);
  }
}

TEST_F(RenBaseJobTypeTest, TheCreatorAttributesNameTheApplicationAndTheDriver) {
  m_oSource.Offer(SettingIdentifier(F(kCreatorNamePdl)), {8835});
  m_oSource.Support(SettingIdentifier(F(kCreatorVersionPdl)));
  m_oSource.Offer(SettingIdentifier(F(kCreatorNameAttributes)), {8825, 8826, 8827, 8828, 8829, 8830, 8831});
  m_oSource.Support(SettingIdentifier(F(kCreatorVersionAttributes)));
  UseProduct(u"FAMPATH=QXX1;DCPVERSION=5.979.3.1;");
  const struct {
    const char16_t* pszApplication;
    const char16_t* pszPdlName;  // null: unknown-application
    ULONGLONG ullPdl, ullColor;
    int32_t iDriver;
    const char16_t* pszReport;  // null: none
  } kCases[] = {
      {u"WINWORD.EXE", u"winword", 0x40, 0x800, 8828, nullptr},
      {u"Acro Rd32.exe", u"acrord32", 0x80, 0x800, 8827, nullptr},
      {u"", nullptr, 0x80, 0x1000, 8826, nullptr},
      {u"", nullptr, 0x80, 0, 8826, u"Unknown Color Mode supplied to GenerateJtkf(): 0x0, 0"},
      {u"", nullptr, 0x100, 0, 8829, nullptr},
      {u"", nullptr, 0x200, 0, 8825, nullptr},
      {u"", nullptr, 0x400, 0, 8830, nullptr},
      {u"", nullptr, 0x80000, 0, 8831, nullptr},
      {u"", nullptr, 0x8, 0, 8825, u"Unknown PDL type supplied to GenerateJtkf(): 0x8, 8"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.ullPdl << " " << k.ullColor);
    recordedreports::ClearReports();
    m_oPdev.SetStringItem(33, CXString(k.pszApplication));
    m_oPdev.SetStringItem(34, CXString(u"16.0"));
    m_ullPdl = k.ullPdl;
    m_ullColorMode = k.ullColor;
    Model();
    m_oRen.ApplyCreatorAttributeRules(State());
    const ValueId koName = m_apoModel->GetOptionFeature(SettingIdentifier(F(kCreatorNamePdl))).GetValue();
    if (k.pszPdlName == nullptr)
      EXPECT_EQ(koName.GetValueEnum(), 8835);
    else
      EXPECT_EQ(std::u16string(koName.GetValueName().GetLpcwstr()), k.pszPdlName);
    EXPECT_EQ(String(kCreatorVersionPdl), u"16.0");
    EXPECT_EQ(Option(kCreatorNameAttributes), k.iDriver);
    EXPECT_EQ(String(kCreatorVersionAttributes),
              std::u16string(PrintDriver::GetDisplayableDriverVersion().GetLpcwstr()) + u"; DCP: QXX1(5.979.3.1)");
    if (k.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(k.pszReport), 1u);
    } else {
      EXPECT_EQ(recordedreports::CountReports(u"supplied to GenerateJtkf()"), 0u);
    }
  }
}

}  // namespace renjobtypetest
