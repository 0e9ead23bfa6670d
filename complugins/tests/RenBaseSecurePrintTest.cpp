// The secure-print group of the generation pass: the password override, a
// secure-print-only device, the once-per-job encryption decision, the
// encrypted passphrase with and without full headers (openssl judges it),
// the job password, and the jobs that must get no ticket.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "AttributeBytesListValue.h"
#include "AttributeBytesStringValue.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "PDLEncryption.h"
#include "PeerProgram.h"
#include "ProductPasscodeRule.h"
#include "Registry.h"
#include "RenBaseRulesTestSupport.h"
#include "SettingsSecrets.h"

namespace rensecureprinttest {

using namespace renrulestest;

// SetUp-independent tests store this text through PDLEncryption::StoreDefaultPassword, and
// OpensslDecrypt passes the same text to openssl, so both ends work from one constant. Keep it
// plain ASCII, because OpensslDecrypt narrows it one character at a time.
constexpr char16_t kszDefaultPassword[] = u"rEnd3r-Only_Pdl#Passw0rd+29c!";
// The array's size counts the terminating null, hence the + 1: 29 characters fill 30 elements. A
// text of another length stops the build here instead of failing in a test.
static_assert(sizeof(kszDefaultPassword) / sizeof(char16_t) == PDLEncryption::kcchDefaultPassword + 1);

// Gives the two-level path of a member of the document encryption collection. Members are
// addressed through the collection here and not by a bare feature number.
SettingIdentifier Encryption(int32_t iMember) {
  return Path({DataModelIds::FEAT_DOCUMENT_ENCRYPTION_COL, iMember});
}

// Fixture for one run of the secure-print and encryption rules. SetUp says what the printer
// offers, the test then calls Model(), sets the job's options on it and calls Run(). Results are
// read from the ticket (Option, Bytes, Specified), from m_oState and from m_oPdev, which a test
// that loops over cases has to reset itself between rows.
class RenBaseSecurePrintTest : public RenBaseRulesTest {
 protected:
  // The PINs are stored protected, as the print ticket provider writes them.
  void SetSecret(int32_t iFeature, const char16_t* psz) {
    // A blank text is stored as it is and only a real PIN is protected, so a table row can pass
    // u"" to mean that this source holds no PIN.
    const CXString kcs(psz);
    SetString(iFeature, kcs.IsEmpty() ? psz : settingssecrets::ProtectSecretText(kcs).GetLpcwstr());
  }
  void SetUp() override {
    // The base fixture is set up first, since everything below adds to its m_oSource.
    RenBaseRulesTest::SetUp();
    // Secure print has to be among these values for a password override to take effect; a test
    // below leaves it out and the override does nothing.
    m_oSource.Offer(
        SettingIdentifier(F(DataModelIds::FEAT_JOB_TYPE)),
        {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, DataModelIds::VAL_JOB_TYPE_FAX});
    m_oSource.Offer(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION)),
                    {DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1});
    for (int32_t i :
         {DataModelIds::FEAT_JOB_PASSWORD, DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE,
          DataModelIds::FEAT_JOB_PASSWORD_BACKUP, DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED})
      m_oSource.Support(SettingIdentifier(F(i)));
    // Save disposition is offered so that the override test can set print-and-save and then see
    // the whole collection leave the ticket.
    m_oSource.Offer(Path({DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION}),
                    {DataModelIds::VAL_SAVE_DISPOSITION_NONE, DataModelIds::VAL_SAVE_DISPOSITION_ONLY, DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE});
    // The algorithm, hash and remaining members of the encryption collection are offered so that
    // their absence after a run is the rules' decision and not a limit of the printer.
    m_oSource.Offer(Encryption(1058), {DataModelIds::VAL_ENCRYPTION_ALGORITHM_NONE, DataModelIds::VAL_ENCRYPTION_ALGORITHM_AES_256});
    m_oSource.Offer(Encryption(1071), {DataModelIds::VAL_HASH_ALGORITHM_SHA_256});
    for (int32_t i : {1068, 1070, 1072}) m_oSource.Support(Encryption(i));
    m_oSource.Offer(SettingIdentifier(DataModelIds::FEAT_ADV_DOC_ENCRYPTION),
                    {DataModelIds::VAL_ADV_DOC_ENCRYPTION_ON, DataModelIds::VAL_ADV_DOC_ENCRYPTION_OFF});
  }
  // Sets the machine-wide switch that decides whether the ticket also gets the algorithm and the
  // salt. It writes to the registry, so it must be called before Run(). A failed ASSERT in here
  // returns from this helper only, not from the test that called it.
  static void EmitFullHeaders(bool fFull) {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\PdlEncryption", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    // The registry call takes raw bytes and their count, so the flag is widened to a DWORD first
    // to match REG_DWORD.
    const DWORD kdw = fFull ? 1 : 0;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"EmitFullEncryptionHeaders", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&kdw), sizeof(kdw)));
    RegCloseKey(hKey);
  }
  // Stores the restriction as a device setting and not as a job option; the test that uses it does
  // so before building its model.
  void SecurePrintOnlyDevice() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)));
    SaveDeviceSettings(oDevice);
  }
  // A secure-print job that asks for encryption, its passcode in the job data.
  void EncryptedSecurePrintJob(const char16_t* pszPasscode = u"4711") {
    // Both settings matter: in the decision table below, a secure-print job that asks for
    // encryption gets it, while a normal job that asks does not.
    Model();
    SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED)))
        .SetValue(true);
    // Item 30 is where the rules look for the passcode in the job data. It is used when no
    // override is set, and it goes before the backup PIN.
    m_oPdev.SetStringItem(30, CXString(pszPasscode));
  }
  // False means that the job gets no ticket. State() supplies the pass state, and the tests read
  // the job type the rules worked with from m_oState afterwards.
  bool Run() { return m_oRen.ApplySecurePrintAndEncryptionRules(State()); }

  // openssl enc's decryption of the salted format; false when it refuses.
  bool OpensslDecrypt(const ByteBuffer& krbufIn, std::string& rOut) {
    // Both files lie under the test's own root. Each call writes them anew, so a loop may decrypt
    // more than once.
    const std::string strIn = m_oRoot.Root() + "/cipher.bin", strOut = m_oRoot.Root() + "/plain.txt";
    {
      // The inner block closes the stream, so the ciphertext is completely on disk before openssl
      // opens it.
      std::ofstream oFile(strIn, std::ios::binary);
      oFile.write(reinterpret_cast<const char*>(krbufIn.data()), static_cast<std::streamsize>(krbufIn.size()));
    }
    // The password is held as UTF-16 but goes on a command line, so it is copied character by
    // character into a narrow string below. This keeps the text intact only for characters that
    // fit one byte.
    const std::u16string kstrPassword(kszDefaultPassword);
    // The digest is named because openssl enc derives key and IV from password and salt with it,
    // and its default has differed between openssl releases. The salt is not passed: openssl reads
    // it from the head of the input.
    const int iStatus = ordantest::RunProgram(
        "/usr/bin/openssl",
        {"enc", "-d", "-aes-256-cbc", "-md", "sha256", "-pass",
         "pass:" + std::string(kstrPassword.begin(), kstrPassword.end()), "-in", strIn, "-out", strOut},
        nullptr);
    // The output is read whatever the status was, so rOut may be empty or partial after a refusal.
    // Callers must check the returned status before they use the text.
    std::ifstream oFile(strOut, std::ios::binary);
    std::ostringstream oText;
    oText << oFile.rdbuf();
    rOut = oText.str();
    return iStatus == 0;
  }
};

// The override is the strongest road to secure print: it changes the job type in the ticket
// itself, unlike the secure-print-only device further down, which leaves the ticket's type alone.
TEST_F(RenBaseSecurePrintTest, APasswordOverrideMakesAnyJobSecurePrint) {
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  // Set only so that its removal can be seen: a job forced to secure print must not keep its save
  // disposition.
  SetOption(Path({DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION}),
            DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE);
  SetSecret(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE, u"2468");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_TYPE), DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  // The state's working type must follow the ticket's type, as the later rules of the pass go by
  // it.
  EXPECT_EQ(m_oState.eWorkingJobType, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION), DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  EXPECT_FALSE(Specified(DataModelIds::FEAT_JOB_SAVE_DISPOSITION));
  EXPECT_EQ(recordedreports::CountReports(u"Job Type forced to Secure Print by FEAT_JOB_PASSWORD_OVERRIDE"), 1u);
  // The PIN ends in two forms: encoded in the ticket, and in the clear in m_oPdev.m_sJobPassword
  // for the rest of the job.
  EXPECT_EQ(Bytes(DataModelIds::FEAT_JOB_PASSWORD),
            DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"2468")));
  EXPECT_EQ(std::u16string(m_oPdev.m_sJobPassword.GetLpcwstr()), u"2468");
}

TEST_F(RenBaseSecurePrintTest, WithoutSecurePrintAmongTheJobTypesTheOverrideDoesNothing) {
  // Drops everything SetUp offered. Only the job types without secure print and the override
  // feature itself are put back, so the missing job type is what stops the override.
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(F(DataModelIds::FEAT_JOB_TYPE)),
                  {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_FAX});
  m_oSource.Support(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE)));
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  SetSecret(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE, u"2468");
  // One reference serves both calls, so the availability question and the rules look at the same
  // state.
  RenBase::JtkfPassState& rState = State();
  EXPECT_FALSE(m_oRen.IsSecurePrintAvailableForOverride(rState));
  // An override that cannot be honoured is no error: the rules succeed and the job goes on as a
  // normal print.
  ASSERT_TRUE(m_oRen.ApplySecurePrintAndEncryptionRules(rState));
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_TYPE), DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
}

TEST_F(RenBaseSecurePrintTest, ASecurePrintOnlyDeviceKeepsTheJobTypeButTreatsTheJobAsSecurePrint) {
  // Comes before Model(), so the device setting is in place when the job's model is built.
  SecurePrintOnlyDevice();
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  // No override is set here, so the passcode has to come from the job data. This shows that the
  // device restriction alone makes the rules fetch one.
  m_oPdev.SetStringItem(30, CXString(u"1357"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_TYPE), DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  // Ticket and working state differ on purpose: the ticket still says normal print, while the
  // rules treat the job as secure print and therefore write password and encryption.
  EXPECT_EQ(m_oState.eWorkingJobType, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION), DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  EXPECT_EQ(Bytes(DataModelIds::FEAT_JOB_PASSWORD),
            DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"1357")));
}

TEST_F(RenBaseSecurePrintTest, ThePasswordComesFromTheOverrideTheJobDataOrTheBackup) {
  // Each row blanks the sources before the expected one. Row one has all three and takes 1111, row
  // two lacks the override and takes 2222, and row three is left with the backup 3333. Only the
  // last reports that the job data held no passcode.
  const struct {
    const char16_t *pszOverride, *pszItem30, *pszBackup, *pszExpected;
    bool fFallbackMessage;
  } kCases[] = {
      {u"1111", u"2222", u"3333", u"1111", false},
      {u"", u"2222", u"3333", u"2222", false},
      {u"", u"", u"3333", u"3333", true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszExpected));
    // The message is counted exactly, so reports from the row before must not carry over.
    recordedreports::ClearReports();
    // m_oPdev lives through the whole loop. Without this a PIN left by an earlier row could hide a
    // row that found none.
    m_oPdev.m_sJobPassword.Empty();
    Model();
    SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    SetSecret(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE, k.pszOverride);
    SetSecret(DataModelIds::FEAT_JOB_PASSWORD_BACKUP, k.pszBackup);
    m_oPdev.SetStringItem(30, CXString(k.pszItem30));
    ASSERT_TRUE(Run());
    EXPECT_EQ(std::u16string(m_oPdev.m_sJobPassword.GetLpcwstr()), k.pszExpected);
    EXPECT_EQ(Bytes(DataModelIds::FEAT_JOB_PASSWORD),
              DataEncrypter::EncryptStringWithOrdanSimple1(CXString(k.pszExpected)));
    EXPECT_EQ(recordedreports::CountReports(u"Secure Print passcode not found in ClientJob Data."),
              k.fFallbackMessage ? 1u : 0u);
  }
}

// A PIN stored in the clear (or in a form this user cannot read) is no PIN.
TEST_F(RenBaseSecurePrintTest, AnUnprotectedPinIsNoPin) {
  // SetString is used here instead of SetSecret, which stores the PIN without protection. The
  // first half tries this with the override, the second with the backup.
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  SetString(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE, u"2468");
  ASSERT_TRUE(Run());
  // The override is not recognised, so it cannot force secure print, and the run still succeeds
  // because a normal job needs no passcode.
  EXPECT_EQ(Option(DataModelIds::FEAT_JOB_TYPE), DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  SetString(DataModelIds::FEAT_JOB_PASSWORD_BACKUP, u"2468");
  // A secure-print job does need a passcode. With the unreadable backup as its only source it ends
  // like a job with a blank one.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(m_oPdev.m_sJobPassword.IsEmpty());
}

TEST_F(RenBaseSecurePrintTest, ABlankSecurePrintPasscodeGetsNoTicket) {
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  // None of the three sources is set, so no passcode can be found.
  EXPECT_FALSE(Run());
  // The first report is the text of the failed check itself, the second the readable error. Both
  // must appear exactly once, so rewording the condition in the rules also changes this
  // expectation.
  EXPECT_EQ(recordedreports::CountReports(u"rXOemPdev.m_sJobPassword.GetLength() > 0"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"Error: Job Type is Secure Print, but the Passcode is blank."), 1u);
  EXPECT_FALSE(Specified(DataModelIds::FEAT_JOB_PASSWORD)) << "no blank passcode is written";
}

// The printer's rule (the product's own, four to eight digits) holds for a
// passcode from any road: one it refuses is not sent, the job gets no
// ticket and is refused in words; one it takes goes out encrypted, and the
// ticket names the encryption.
TEST_F(RenBaseSecurePrintTest, APasscodeThePrintersRuleRefusesIsNotSentAndTheJobIsRefusedInWords) {
  const ordantest::PasscodeRule koRule = ordantest::ProductPasscodeRule();
  // The table below is built around the limits 4 and 8. If the product's rule changes, the test
  // stops here instead of failing row by row.
  ASSERT_EQ(koRule.iMinimum, 4);
  ASSERT_EQ(koRule.iMaximum, 8);
  // The rows sit at the edges of the rule: 258 has three digits and 258012345 nine, 25a0 has a
  // legal length but holds a letter, while 2580 and 25801234 are exactly the shortest and longest
  // allowed. One refused and one accepted row come from the backup, so the check is seen to cover
  // that source too.
  const struct {
    const char16_t* pszPasscode;
    bool fFromJobData;  // else the DEVMODE's backup
    bool fSent;
  } kaCases[] = {{u"258", true, false},  {u"258012345", true, false}, {u"25a0", true, false},
                 {u"258", false, false}, {u"2580", true, true},       {u"25801234", false, true}};
  // Makes the printer declare the rule for the job password; without a declared rule only the
  // limits of the ticket's encoding apply, as the next test shows.
  m_oSource.Limit(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD)), koRule.iMinimum, koRule.iMaximum,
                  koRule.strCharacters);
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszPasscode));
    m_oPdev.m_sJobPassword.Empty();
    // A row from the backup blanks the job data first, because a passcode found there would be
    // used before the backup.
    m_oPdev.SetStringItem(30, CXString(k.fFromJobData ? k.pszPasscode : u""));
    Model();
    SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    SetSecret(DataModelIds::FEAT_JOB_PASSWORD_BACKUP, k.fFromJobData ? u"" : k.pszPasscode);
    EXPECT_EQ(Run(), k.fSent);
    // A refused passcode must not reach the ticket in any form, so the feature has to be absent
    // and not just empty.
    EXPECT_EQ(Specified(DataModelIds::FEAT_JOB_PASSWORD), k.fSent);
    if (k.fSent) {
      EXPECT_EQ(Bytes(DataModelIds::FEAT_JOB_PASSWORD), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(k.pszPasscode)));
      EXPECT_EQ(Option(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION),
                DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
    } else {
      EXPECT_TRUE(m_oPdev.m_sJobPassword.IsEmpty()) << "a refused passcode is not kept for the job";
      // The refusal is handed over as a pair of text resource ids, title and text. Passcodes the
      // encoding cannot carry are refused with the same pair.
      EXPECT_EQ(m_oRen.JobRefusalTitleId(), 1169u);
      EXPECT_EQ(m_oRen.JobRefusalTextId(), 5362u);
    }
  }
}

// A printer that declares no rule still takes only what the ticket's
// encoding carries: at most 30 characters, none above U+00FF. A passcode
// past that would reach the printer changed (its high bytes lost) or blank,
// and the job could never be released with the passcode the user gave.
TEST_F(RenBaseSecurePrintTest, APasscodeTheTicketCannotCarryIsNotSentAndTheJobIsRefusedInWords) {
  const struct {
    const char16_t* pszPasscode;
    bool fSent;
  } kaCases[] = {{u"12\u20AC4", false},
                 {u"0123456789012345678901234567890", false},
                 {u"12\U0001F600" u"4", false},
                 {u"012345678901234567890123456789", true},
                 {u"Caf\u00E9", true}};
  // No Limit is set in this test, so whatever is refused here is refused because of the encoding
  // alone.
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszPasscode));
    m_oPdev.m_sJobPassword.Empty();
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode));
    Model();
    SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    EXPECT_EQ(Run(), k.fSent);
    EXPECT_EQ(Specified(DataModelIds::FEAT_JOB_PASSWORD), k.fSent);
    if (k.fSent) {
      EXPECT_EQ(Bytes(DataModelIds::FEAT_JOB_PASSWORD), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(k.pszPasscode)));
    } else {
      // The stored copy is cleared along with the ticket entry, so no later step can pick up the
      // refused passcode.
      EXPECT_TRUE(m_oPdev.m_sJobPassword.IsEmpty());
      EXPECT_EQ(m_oRen.JobRefusalTitleId(), 1169u);
      EXPECT_EQ(m_oRen.JobRefusalTextId(), 5362u);
    }
  }
}

TEST_F(RenBaseSecurePrintTest, HoldForAuthenticationByUserIdRemovesTheJobPassword) {
  // With this setting the user is identified at the printer by user id, and the job password is
  // dropped instead of demanded.
  PrivateOption(943, DataModelIds::VAL_HOLD_FOR_AUTHENTICATION_USER_ID);
  Model();
  SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  // Encryption and password are both put in the ticket beforehand, so the checks at the end prove
  // a removal and not just that nothing was written.
  SetOption(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION, DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  m_apoModel->GetBytesFeature(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD)))
      .SetValue(ByteBuffer(4, 0x31));
  // No source holds a passcode, which in the blank-passcode test above makes the same job type
  // fail.
  ASSERT_TRUE(Run()) << "no passcode is needed";
  EXPECT_FALSE(Specified(DataModelIds::FEAT_JOB_PASSWORD));
  EXPECT_FALSE(Specified(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION));
}

TEST_F(RenBaseSecurePrintTest, TheEncryptionDecisionIsMadeOncePerJob) {
  // The first three rows depend on the job: only secure print that asks is encrypted. The rest
  // depend on the device: installed encryption covers even a normal job that did not ask, a manual
  // installation follows the advanced setting in iAdvanced, and a fax job stays unencrypted
  // although the device has it installed.
  const struct {
    const char* pszCase;
    int32_t iJobType;
    bool fAsked;
    int32_t iInstalled;  // 5001: absent
    int32_t iAdvanced;
    bool fEnabled;
  } kCases[] = {
      {"secure print asking", DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, true, 5001, 5001, true},
      {"secure print not asking", DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, false, 5001, 5001, false},
      {"normal print asking", DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, true, 5001, 5001, false},
      {"device encryption installed", DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, false, 11216, 5001, true},
      {"manually installed and on", DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, false, 11217, 11218, true},
      {"manually installed and off", DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, false, 11217, 11219, false},
      {"a fax job never", DataModelIds::VAL_JOB_TYPE_FAX, false, 11216, 5001, false},
  };
  // Rows that end with encryption on need the default password to encrypt their passphrase;
  // without it Run() would fail, as the last test shows.
  ASSERT_TRUE(PDLEncryption::StoreDefaultPassword(CXString(kszDefaultPassword)));
  m_oSource.Offer(Path({DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                        DataModelIds::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL}),
                  {DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL_NOT_INSTALLED, DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL_INSTALLED,
                   DataModelIds::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL_MANUALLY_INSTALLED});
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    // The decision is kept in m_oPdev, which all rows share. If the flags were not reset, the
    // first row's result would stand for every row after it.
    m_oPdev.m_fDocumentEncryptionDecided = false;
    m_oPdev.m_fDocumentEncryptionEnabled = false;
    m_oPdev.PDLEncryption_InitializeState()->SetEnabled(false);
    // Clears what an earlier row installed, so a row marked 5001 really runs without the option.
    m_oInstalled = AttributeBytesIndexedList();
    if (k.iInstalled != 5001)
      InstalledOption(DataModelIds::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL, k.iInstalled);
    Model();
    SetOption(DataModelIds::FEAT_JOB_TYPE, k.iJobType);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED)))
        .SetValue(k.fAsked);
    if (k.iAdvanced != 5001) SetOption(DataModelIds::FEAT_ADV_DOC_ENCRYPTION, k.iAdvanced);
    // Set for every row, also for normal print and fax, because the second pass below turns each
    // job into secure print and would fail without a passcode.
    m_oPdev.SetStringItem(30, CXString(u"4711"));
    ASSERT_TRUE(Run());
    EXPECT_TRUE(m_oPdev.m_fDocumentEncryptionDecided);
    EXPECT_EQ(m_oPdev.m_fDocumentEncryptionEnabled, k.fEnabled);
    EXPECT_EQ(m_oPdev.PDLEncryption_InitializeState()->m_fEnabled, k.fEnabled);
    // The encrypted passphrase is in the ticket exactly when encryption is on, so the printer is
    // told of a key only for encrypted data.
    EXPECT_EQ(Specified(Encryption(DataModelIds::FEAT_ENCRYPTED_PASSPHRASE)), k.fEnabled);

    // Decided: another pass for the same job changes nothing.
    Model();
    // The second pass asks for the opposite of the result. After a row that ended off, it is
    // secure print asking for encryption, which is the first row's case and would switch it on if
    // the decision were made again.
    SetOption(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED)))
        .SetValue(!k.fEnabled);
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_oPdev.m_fDocumentEncryptionEnabled, k.fEnabled);
  }
}

TEST_F(RenBaseSecurePrintTest, FullHeadersAddTheSaltToTheEncryptedPassphrase) {
  ASSERT_TRUE(PDLEncryption::StoreDefaultPassword(CXString(kszDefaultPassword)));
  // Both settings run in one test against the same job, so the extra headers are the only intended
  // difference.
  for (bool fFull : {false, true}) {
    SCOPED_TRACE(fFull);
    EmitFullHeaders(fFull);
    // The second round needs a fresh decision, and the salt flag must be on again before each
    // round, since the run with full headers turns it off.
    m_oPdev.m_fDocumentEncryptionDecided = false;
    m_oPdev.PDLEncryption_InitializeState()->SetEmitSalt(true);
    EncryptedSecurePrintJob();
    ASSERT_TRUE(Run());
    PDLEncryption& roState = *m_oPdev.PDLEncryption_InitializeState();
    EXPECT_TRUE(roState.m_fEnabled);
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(roState.m_csPassword.GetLength(), 38) << "a braced GUID";
    const ByteBuffer kbufEncrypted = Bytes(Encryption(DataModelIds::FEAT_ENCRYPTED_PASSPHRASE));
    ASSERT_FALSE(kbufEncrypted.empty());
    // The checks before this point need no outside program; the following ones rely on openssl's
    // answer.
    if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
    std::string strPassphrase;
    ASSERT_TRUE(OpensslDecrypt(kbufEncrypted, strPassphrase));
    const std::u16string kstrPassphrase(roState.m_csPassword.GetLpcwstr());
    // Closes the circle: what openssl recovers with the default password must be the very
    // passphrase the job's page data is encrypted with, otherwise the printer could not read the
    // pages.
    EXPECT_EQ(strPassphrase, std::string(kstrPassphrase.begin(), kstrPassphrase.end()));

    // 5001 is what Option gives for a value that is absent, so the short form must leave the
    // algorithm out.
    EXPECT_EQ(Option(Encryption(DataModelIds::FEAT_ENCRYPTION_ALGORITHM)),
              fFull ? DataModelIds::VAL_ENCRYPTION_ALGORITHM_AES_256 : 5001);
    EXPECT_EQ(Specified(Encryption(DataModelIds::FEAT_ENCRYPTION_SALT)), fFull);
    if (fFull) {
      // The salted format begins with an 8-byte marker followed by the 8-byte salt, so bytes 8 to
      // 15 of the encrypted passphrase are the salt. The ticket has to repeat these and not a salt
      // of its own.
      EXPECT_EQ(Bytes(Encryption(DataModelIds::FEAT_ENCRYPTION_SALT)),
                ByteBuffer(kbufEncrypted.begin() + 8, kbufEncrypted.begin() + 16));
      EXPECT_FALSE(roState.m_fEmitSalt) << "the page data no longer carries the salt";
    } else {
      EXPECT_EQ(Option(Encryption(DataModelIds::FEAT_HASH_ALGORITHM)), 5001);
      EXPECT_FALSE(Specified(Encryption(DataModelIds::FEAT_KEY_GENERATION_ITERATION)));
      // Without the salt in the ticket the page data is its only carrier, so the flag must still
      // be on after the run.
      EXPECT_TRUE(roState.m_fEmitSalt);
    }
  }
}

TEST_F(RenBaseSecurePrintTest, ADecidedEncryptionWithoutAnEncryptedPassphraseGetsNoTicketAndStaysOn) {
  // No default password is configured: the passphrase cannot be encrypted.
  EncryptedSecurePrintJob();
  // Everything else the job needs is there, passcode included, so the passphrase that cannot be
  // encrypted is the sole reason for the refusal.
  EXPECT_FALSE(Run());
  EXPECT_EQ(recordedreports::CountReports(u"false == bbEncryptedPassword_AES_256_CBC.empty()"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"job-password encryption using aes-256-cbc failed"), 2u)
      << "the failed check and the debug message";
  // The failure must not switch encryption off again. If it did, pages produced after the refused
  // ticket could go out unencrypted.
  EXPECT_TRUE(m_oPdev.m_fDocumentEncryptionEnabled);
  EXPECT_TRUE(m_oPdev.PDLEncryption_InitializeState()->m_fEnabled) << "no page data leaves in the clear";
  EXPECT_FALSE(Specified(Encryption(DataModelIds::FEAT_ENCRYPTED_PASSPHRASE)));
}

}  // namespace rensecureprinttest
