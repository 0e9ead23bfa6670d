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

SettingIdentifier SaveInfo(int32_t iMember) {
  return Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, iMember});
}

class RenBaseJobTypeTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_JOB_TYPE)),
                    {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_FAX, DM::VAL_JOB_TYPE_SAVE, DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT,
                     DM::VAL_JOB_TYPE_PROOF_PRINT, DM::VAL_JOB_TYPE_SAVED_PRINT, DM::VAL_JOB_TYPE_PRINT_WITH});
    m_oSource.Offer(Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION}),
                    {DM::VAL_SAVE_DISPOSITION_NONE, DM::VAL_SAVE_DISPOSITION_ONLY, DM::VAL_SAVE_DISPOSITION_PRINT_SAVE});
    m_oSource.Offer(SaveInfo(DM::FEAT_SAVE_CONTEXT), {DM::VAL_SAVE_CONTEXT_PUBLIC, DM::VAL_SAVE_CONTEXT_PRIVATE});
    m_oSource.Offer(SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION), {DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1});
    m_oSource.Offer(SaveInfo(DM::FEAT_SAVE_DOCUMENT_FORMAT), {DM::VAL_SAVE_DOCUMENT_FORMAT_APPLICATION_PDF});
    for (int32_t i : {640, 839, 65, 66}) m_oSource.Support(SaveInfo(i));
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_SHEET_COLLATE)), {DM::VAL_MS_COLLATION_COLLATED, DM::VAL_MS_COLLATION_UNCOLLATED});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_COPIES_SELECTION)),
                    {DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES, DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_COLLATION_SELECTION)),
                    {DM::VAL_COLLATION_SELECTION_SELECTED_APPLICATION_COLLATION, DM::VAL_COLLATION_SELECTION_SELECTED_PRINTER_DEFAULT});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_ADV_SMART_PROOF)),
                    {DM::VAL_ADV_SMART_PROOF_ENABLED, DM::VAL_ADV_SMART_PROOF_DISABLED});
    for (int32_t i : {DM::FEAT_COPIES, DM::FEAT_BOOKLET, DM::FEAT_JOB_NAME, DM::FEAT_FILE_NAME,
                      DM::FEAT_SAVE_JOB_POPUP_LAUNCHED})
      m_oSource.Support(SettingIdentifier(F(i)));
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
  m_apoModel->GetBytesFeature(SaveInfo(DM::FEAT_SAVE_PASSWORD)).SetValue(ByteBuffer(3, 0x41));
  SetOption(SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION), DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(DM::VAL_JOB_TYPE_SAVE);
  m_oRen.ApplySavedJobRules(rState);
  EXPECT_FALSE(Specified(SaveInfo(DM::FEAT_SAVE_PASSWORD)));
  EXPECT_FALSE(Specified(SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION)));
  int iMailbox = 0;
  m_apoModel->GetIntegerFeature(SaveInfo(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER))
      .GetValue(iMailbox, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iMailbox, 17) << "the leading digits";
  EXPECT_EQ(String(SaveInfo(DM::FEAT_SAVE_NAME)), u"Minutes");
}

TEST_F(RenBaseJobTypeTest, APrivateSavedPrintKeepsItsSavePasswordSpecified) {
  const struct {
    int32_t iJobType;
    const char16_t* pszContext;
    int32_t iContext;
    bool fPassword;
  } kCases[] = {
      {DM::VAL_JOB_TYPE_SAVED_PRINT, u"Private", 8786, true},
      {DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT, u"Private", 8786, true},
      {DM::VAL_JOB_TYPE_SAVED_PRINT, u"Public", 8785, false},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.iJobType << " " << k.iContext);
    Prompt(u"Minutes", u"", k.pszContext, u"", u"");
    Model();
    m_apoModel->GetBytesFeature(SaveInfo(DM::FEAT_SAVE_PASSWORD)).SetValue(ByteBuffer(3, 0x41));
    m_apoModel->GetFeature(SaveInfo(DM::FEAT_SAVE_PASSWORD))->SetIsSpecified(false, true);
    RenBase::JtkfPassState& rState = State();
    rState.eWorkingJobType = V(k.iJobType);
    m_oRen.ApplySavedJobRules(rState);
    EXPECT_EQ(Option(SaveInfo(DM::FEAT_SAVE_CONTEXT)), k.iContext);
    EXPECT_EQ(Specified(SaveInfo(DM::FEAT_SAVE_PASSWORD)), k.fPassword);
    EXPECT_EQ(String(SaveInfo(DM::FEAT_SAVE_NAME)), u"Minutes");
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
    rState.eWorkingJobType = V(DM::VAL_JOB_TYPE_SAVED_PRINT);
    m_oRen.ApplySavedJobRules(rState);
    EXPECT_EQ(Option(Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION})), k.iDisposition);
    EXPECT_EQ(Specified(SaveInfo(DM::FEAT_SAVE_DOCUMENT_FORMAT)), k.fFormat);
    if (k.fFormat) {
      EXPECT_EQ(Option(SaveInfo(DM::FEAT_SAVE_DOCUMENT_FORMAT)), 5554);
    }
  }
}

TEST_F(RenBaseJobTypeTest, TheSaveJobDialogsOwnFeaturesStay) {
  Prompt(u"Minutes", u"", u"Public", u"True", u"");
  Model();
  m_apoModel->GetBooleanFeature(SettingIdentifier(F(DM::FEAT_SAVE_JOB_POPUP_LAUNCHED))).SetValue(true);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(DM::VAL_JOB_TYPE_SAVED_PRINT);
  m_oRen.ApplySavedJobRules(rState);
  EXPECT_TRUE(rState.fSaveJobPopupLaunched);
  EXPECT_FALSE(Specified(SaveInfo(DM::FEAT_SAVE_NAME)));
  EXPECT_FALSE(Specified(SaveInfo(DM::FEAT_SAVE_CONTEXT)));
}

TEST_F(RenBaseJobTypeTest, ABlankFormNameDropsTheFormsCollection) {
  m_oSource.Support(Path({DM::FEAT_FORMS_COL, DM::FEAT_FORM_NAME}));
  for (const char16_t* psz : {u"  \t", u"Letterhead"}) {
    SCOPED_TRACE(recordedreports::Narrow(psz));
    Model();
    SetString(Path({DM::FEAT_FORMS_COL, DM::FEAT_FORM_NAME}), psz);
    m_oRen.ApplySavedJobRules(State());
    EXPECT_EQ(Specified(SettingIdentifier(DataModelIds::FEAT_FORMS_COL)), psz[0] != u' ');
  }
}

TEST_F(RenBaseJobTypeTest, FileAndSaveNamesAndTheSavePasswordEncryption) {
  m_oPdev.SetStringItem(7, CXString(u"Budget.xlsx"));
  Model();
  SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT);
  SetString(DM::FEAT_JOB_NAME, u"JobName");
  SetOption(SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION), DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  ByteBuffer bufPassword;
  bufPassword.appendAscii(CXString(u"pw42"));
  m_apoModel->GetBytesFeature(SaveInfo(DM::FEAT_SAVE_PASSWORD)).SetValue(bufPassword);
  RenBase::JtkfPassState& rState = State();
  rState.eWorkingJobType = V(DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT);
  rState.csJobName = CXString(u"JobName");
  m_oRen.ApplyFileAndSaveNameRules(rState);
  EXPECT_EQ(String(DM::FEAT_FILE_NAME), u"Budget.xlsx");
  EXPECT_FALSE(Specified(DM::FEAT_JOB_NAME));
  EXPECT_EQ(String(SaveInfo(DM::FEAT_SAVE_NAME)), u"JobName");
  EXPECT_EQ(Bytes(SaveInfo(DM::FEAT_SAVE_PASSWORD)),
            DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"pw42")));

  // Without "file-name" a saved job is saved under the document name.
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(F(DM::FEAT_JOB_TYPE)), {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_SAVED_PRINT});
  m_oSource.Support(SaveInfo(DM::FEAT_SAVE_NAME));
  Model();
  RenBase::JtkfPassState& rOther = State();
  rOther.eWorkingJobType = V(DM::VAL_JOB_TYPE_SAVED_PRINT);
  m_oRen.ApplyFileAndSaveNameRules(rOther);
  EXPECT_EQ(String(SaveInfo(DM::FEAT_SAVE_NAME)), u"Budget.xlsx");
}

TEST_F(RenBaseJobTypeTest, TheDocumentFormatFollowsThePdlAndTheController) {
  m_oSource.Offer(
      SettingIdentifier(F(DM::FEAT_DOCUMENT_FORMAT)),
      {DM::VAL_DOCUMENT_FORMAT_APPLICATION_POSTSCRIPT, DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_HP_PCL, DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_HP_PCLXL,
       DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_MS_XPSDOCUMENT, DM::VAL_DOCUMENT_FORMAT_APPLICATION_PDF});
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
    EXPECT_EQ(Option(DM::FEAT_DOCUMENT_FORMAT), k.iFormat);
  }
}

TEST_F(RenBaseJobTypeTest, CopiesComeFromTheApplicationExceptForFaxAndFennickPads) {
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_PAD_PRINTING)));
  m_oSource.Offer(Path({DM::FEAT_PAD_PRINTING, DM::FEAT_PAD_PRINTING_TYPE}),
                  {DM::VAL_PAD_PRINTING_TYPE_PADS_SINGLE_NO_COVER, DM::VAL_PAD_PRINTING_TYPE_PADS_SINGLE_BACK_COVER});
  const struct {
    const char* pszCase;
    const char16_t* pszProduct;
    int32_t iJobType;
    bool fPads;
    int32_t iCopies;
  } kCases[] = {
      {"normal", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", DM::VAL_JOB_TYPE_NORMAL_PRINT, false, 3},
      {"fax", u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", DM::VAL_JOB_TYPE_FAX, false, 1},
      {"fennick pads", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", DM::VAL_JOB_TYPE_NORMAL_PRINT, true, 1},
      {"fennick without pads", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1.0;", DM::VAL_JOB_TYPE_NORMAL_PRINT,
       false, 3},
      {"fennick pads below level 1", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=0.9;",
       DM::VAL_JOB_TYPE_NORMAL_PRINT, true, 3},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_oPublic.Get()->dmCopies = 3;
    Model();
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(DM::FEAT_COPIES))).SetValue(1);
    SetOption(DM::FEAT_JOB_TYPE, k.iJobType);
    if (k.fPads)
      SetOption(Path({DM::FEAT_PAD_PRINTING, DM::FEAT_PAD_PRINTING_TYPE}), DM::VAL_PAD_PRINTING_TYPE_PADS_SINGLE_BACK_COVER);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(DM::FEAT_COPIES)))
        .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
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
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(DM::FEAT_COPIES)))
        .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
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
    if (k.iStorage != 5001) InstalledOption(DM::FEAT_INSTALLABLE_JOB_STORAGE_ACTUAL, k.iStorage);
    m_oPublic.Get()->dmCopies = 4;
    Model();
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(DM::FEAT_BOOKLET))).SetValue(k.fBooklet);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(DM::FEAT_COPIES)))
        .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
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
      {"application collates", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_NORMAL_PRINT, false, 8090, 1, DM::VAL_MS_COLLATION_UNCOLLATED,
       DM::VAL_MS_COLLATION_COLLATED},
      {"application does not", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_NORMAL_PRINT, false, 5001, 0, DM::VAL_MS_COLLATION_COLLATED,
       DM::VAL_MS_COLLATION_UNCOLLATED},
      {"driver selection", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_NORMAL_PRINT, false, 8091, 0, DM::VAL_MS_COLLATION_COLLATED,
       DM::VAL_MS_COLLATION_COLLATED},
      {"proof print", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_PROOF_PRINT, false, 5001, 0, DM::VAL_MS_COLLATION_UNCOLLATED,
       DM::VAL_MS_COLLATION_COLLATED},
      {"booklet", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_NORMAL_PRINT, true, 5001, 0, DM::VAL_MS_COLLATION_UNCOLLATED,
       DM::VAL_MS_COLLATION_COLLATED},
      {"print with", u"FAMPATH=QXX1;", DM::VAL_JOB_TYPE_PRINT_WITH, false, 5001, 0, DM::VAL_MS_COLLATION_UNCOLLATED,
       DM::VAL_MS_COLLATION_COLLATED},
      {"fennick proof", u"FAMPATH=QXX1;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1;", DM::VAL_JOB_TYPE_PROOF_PRINT, false, 5001,
       0, DM::VAL_MS_COLLATION_UNCOLLATED, DM::VAL_MS_COLLATION_COLLATED},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    UseProduct(k.pszProduct);
    m_oPublic.Get()->dmCollate = k.sCollate;
    Model();
    SetOption(DM::FEAT_JOB_TYPE, k.iJobType);
    SetOption(DM::FEAT_SHEET_COLLATE, k.iBefore);
    if (k.iSelection != 5001) SetOption(DM::FEAT_COLLATION_SELECTION, k.iSelection);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(DM::FEAT_BOOKLET))).SetValue(k.fBooklet);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    EXPECT_EQ(Option(DM::FEAT_SHEET_COLLATE), k.iAfter);
  }
}

// The application's copies and collation as the model holds them, whatever
// the DEVMODE's public fields say (an application's DEVMODE at a reset): the
// fields count only for a setting the model leaves open.
TEST_F(RenBaseJobTypeTest, TheCopiesAndTheCollationAreTheModelsWhateverTheDevmodeSays) {
  m_oSource.Support(SettingIdentifier(DM::FEAT_MS_COPIES));
  m_oSource.Offer(SettingIdentifier(DM::FEAT_MS_COLLATION), {DM::VAL_MS_COLLATION_COLLATED, DM::VAL_MS_COLLATION_UNCOLLATED});
  const struct {
    SHORT sCopies, sCollate;
    int iModelCopies;        // 0 for none
    int32_t iModelCollation;  // 5001 for none
    int iCopies;
    int32_t iCollation;
  } kCases[] = {{2, 1, 2, DM::VAL_MS_COLLATION_COLLATED, 2, DM::VAL_MS_COLLATION_COLLATED},
                {5, 0, 2, DM::VAL_MS_COLLATION_COLLATED, 2, DM::VAL_MS_COLLATION_COLLATED},
                {1, 1, 4, DM::VAL_MS_COLLATION_UNCOLLATED, 4, DM::VAL_MS_COLLATION_UNCOLLATED},
                {3, 0, 0, 5001, 3, DM::VAL_MS_COLLATION_UNCOLLATED},
                {3, 1, 0, 5001, 3, DM::VAL_MS_COLLATION_COLLATED}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sCopies << " " << k.sCollate << " " << k.iModelCopies << " "
                                    << k.iModelCollation);
    m_oPublic.Get()->dmCopies = k.sCopies;
    m_oPublic.Get()->dmCollate = k.sCollate;
    Model();
    if (k.iModelCopies != 0)
      m_apoModel->GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(k.iModelCopies);
    if (k.iModelCollation != 5001) SetOption(DM::FEAT_MS_COLLATION, k.iModelCollation);
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
    SetOption(DM::FEAT_SHEET_COLLATE,
              k.iCollation == DM::VAL_MS_COLLATION_COLLATED ? DM::VAL_MS_COLLATION_UNCOLLATED : DM::VAL_MS_COLLATION_COLLATED);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    int iCopies = 0;
    m_apoModel->GetIntegerFeature(SettingIdentifier(F(DM::FEAT_COPIES)))
        .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
    EXPECT_EQ(Option(DM::FEAT_SHEET_COLLATE), k.iCollation);
  }
}

TEST_F(RenBaseJobTypeTest, AQualityLevelReplacesTheResolution) {
  m_oSource.Offer(SettingIdentifier(F(DM::FEAT_PRINT_QUALITY_LEVEL)),
                  {DM::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, DM::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY});
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_PRINTER_RESOLUTION)));
  Model();
  m_apoModel->GetFeature(SettingIdentifier(F(DM::FEAT_PRINTER_RESOLUTION)))->SetIsSpecified(true, true);
  m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
  EXPECT_FALSE(Specified(DM::FEAT_PRINTER_RESOLUTION));
}

TEST_F(RenBaseJobTypeTest, ASmartProofOfOneCopyGoesOutAsANormalJob) {
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_PROOF_PRINT)));
  m_oSource.Support(SaveInfo(DM::FEAT_SAVE_NAME));
  for (int32_t iCopies : {1, 2}) {
    SCOPED_TRACE(iCopies);
    m_oPublic.Get()->dmCopies = SHORT(iCopies);
    Model();
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_PROOF_PRINT);
    SetOption(DM::FEAT_ADV_SMART_PROOF, DM::VAL_ADV_SMART_PROOF_ENABLED);
    SetOption(Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION}), DM::VAL_SAVE_DISPOSITION_PRINT_SAVE);
    SetString(SaveInfo(DM::FEAT_SAVE_NAME), u"Proof");
    m_apoModel->GetFeature(SettingIdentifier(F(DM::FEAT_PROOF_PRINT)))->SetIsSpecified(true, true);
    m_oRen.ApplyCopiesCollationQualityAndProofRules(State());
    const bool kfNormal = iCopies == 1;
    EXPECT_EQ(Option(DM::FEAT_JOB_TYPE), kfNormal ? DM::VAL_JOB_TYPE_NORMAL_PRINT : DM::VAL_JOB_TYPE_PROOF_PRINT);
    EXPECT_EQ(Specified(DM::FEAT_PROOF_PRINT), !kfNormal);
    EXPECT_EQ(Option(Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION})),
              kfNormal ? 5530 : 5532);
    EXPECT_EQ(Specified(Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO})), !kfNormal);
  }
}

TEST_F(RenBaseJobTypeTest, TheCreatorAttributesNameTheApplicationAndTheDriver) {
  m_oSource.Offer(SettingIdentifier(F(DM::FEAT_CREATOR_NAME_PDL)), {DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION});
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_CREATOR_VERSION_PDL)));
  m_oSource.Offer(SettingIdentifier(F(DM::FEAT_CREATOR_NAME_ATTRIBUTES)),
                  {DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PS_DRIVER, DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL5E_DRIVER, DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL5C_DRIVER,
                   DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL6_DRIVER, DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_RASTER_DRIVER, DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_XPS_DRIVER,
                   DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PDF_DRIVER});
  m_oSource.Support(SettingIdentifier(F(DM::FEAT_CREATOR_VERSION_ATTRIBUTES)));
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
    const ValueId koName =
        m_apoModel->GetOptionFeature(SettingIdentifier(F(DM::FEAT_CREATOR_NAME_PDL))).GetValue();
    if (k.pszPdlName == nullptr)
      EXPECT_EQ(koName.GetValueEnum(), 8835);
    else
      EXPECT_EQ(std::u16string(koName.GetValueName().GetLpcwstr()), k.pszPdlName);
    EXPECT_EQ(String(DM::FEAT_CREATOR_VERSION_PDL), u"16.0");
    EXPECT_EQ(Option(DM::FEAT_CREATOR_NAME_ATTRIBUTES), k.iDriver);
    EXPECT_EQ(
        String(DM::FEAT_CREATOR_VERSION_ATTRIBUTES),
        std::u16string(PrintDriver::GetDisplayableDriverVersion().GetLpcwstr()) + u"; DCP: QXX1(5.979.3.1)");
    if (k.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(k.pszReport), 1u);
    } else {
      EXPECT_EQ(recordedreports::CountReports(u"supplied to GenerateJtkf()"), 0u);
    }
  }
}

}  // namespace renjobtypetest
