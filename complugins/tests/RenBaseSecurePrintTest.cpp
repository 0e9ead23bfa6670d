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
#include "Registry.h"
#include "RenBaseRulesTestSupport.h"
#include "SettingsSecrets.h"

namespace rensecureprinttest {

using namespace renrulestest;

constexpr int32_t kJobType = 36, kJobSaveDisposition = 202, kJobPassword = 638, kJobPasswordEncryption = 639,
                  kPasswordOverride = 960, kPasswordBackup = 965, kPdlEncryptionEnabled = 1057;
constexpr int32_t kNormalPrint = 7890, kSecurePrint = 7891, kFax = 7894, kOrdanSimple1 = 8795, kAes256 = 11048;

constexpr char16_t kszDefaultPassword[] = u"rEnd3r-Only_Pdl#Passw0rd+29c!";
static_assert(sizeof(kszDefaultPassword) / sizeof(char16_t) == PDLEncryption::kcchDefaultPassword + 1);

SettingIdentifier Encryption(int32_t iMember) { return Path({1067, iMember}); }

class RenBaseSecurePrintTest : public RenBaseRulesTest {
 protected:
  // The PINs are stored protected, as the print ticket provider writes them.
  void SetSecret(int32_t iFeature, const char16_t* psz) {
    const CXString kcs(psz);
    SetString(iFeature, kcs.IsEmpty() ? psz : settingssecrets::ProtectSecretText(kcs).GetLpcwstr());
  }
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Offer(SettingIdentifier(F(kJobType)), {kNormalPrint, kSecurePrint, kFax});
    m_oSource.Offer(SettingIdentifier(F(kJobPasswordEncryption)), {kOrdanSimple1});
    for (int32_t i : {kJobPassword, kPasswordOverride, kPasswordBackup, kPdlEncryptionEnabled})
      m_oSource.Support(SettingIdentifier(F(i)));
    m_oSource.Offer(Path({kJobSaveDisposition, 63}), {5530, 5531, 5532});
    m_oSource.Offer(Encryption(1058), {11047, kAes256});
    m_oSource.Offer(Encryption(1071), {11063});
    for (int32_t i : {1068, 1070, 1072}) m_oSource.Support(Encryption(i));
    m_oSource.Offer(SettingIdentifier(DataModelIds::FEAT_KVND_ADV_DOC_ENCRYPTION), {11218, 11219});
  }
  static void EmitFullHeaders(bool fFull) {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\PdlEncryption", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    const DWORD kdw = fFull ? 1 : 0;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"EmitFullEncryptionHeaders", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&kdw), sizeof(kdw)));
    RegCloseKey(hKey);
  }
  void SecurePrintOnlyDevice() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_DEVICE_SECURE_PRINT_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_SECURE_PRINT_ONLY_ENABLED)));
    SaveDeviceSettings(oDevice);
  }
  // A secure-print job that asks for encryption, its passcode in the job data.
  void EncryptedSecurePrintJob(const char16_t* pszPasscode = u"4711") {
    Model();
    SetOption(kJobType, kSecurePrint);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(kPdlEncryptionEnabled))).SetValue(true);
    m_oPdev.SetStringItem(30, CXString(pszPasscode));
  }
  bool Run() { return m_oRen.ApplySecurePrintAndEncryptionRules(State()); }

  // openssl enc's decryption of the salted format; false when it refuses.
  bool OpensslDecrypt(const ByteBuffer& krbufIn, std::string& rOut) {
    const std::string strIn = m_oRoot.Root() + "/cipher.bin", strOut = m_oRoot.Root() + "/plain.txt";
    {
      std::ofstream oFile(strIn, std::ios::binary);
      oFile.write(reinterpret_cast<const char*>(krbufIn.data()), static_cast<std::streamsize>(krbufIn.size()));
    }
    const std::u16string kstrPassword(kszDefaultPassword);
    const int iStatus = ordantest::RunProgram(
        "/usr/bin/openssl",
        {"enc", "-d", "-aes-256-cbc", "-md", "sha256", "-pass",
         "pass:" + std::string(kstrPassword.begin(), kstrPassword.end()), "-in", strIn, "-out", strOut},
        nullptr);
    std::ifstream oFile(strOut, std::ios::binary);
    std::ostringstream oText;
    oText << oFile.rdbuf();
    rOut = oText.str();
    return iStatus == 0;
  }
};

TEST_F(RenBaseSecurePrintTest, APasswordOverrideMakesAnyJobSecurePrint) {
  Model();
  SetOption(kJobType, kNormalPrint);
  SetOption(Path({kJobSaveDisposition, 63}), 5532);
  SetSecret(kPasswordOverride, u"2468");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Option(kJobType), kSecurePrint);
  EXPECT_EQ(m_oState.eWorkingJobType, kSecurePrint);
  EXPECT_EQ(Option(kJobPasswordEncryption), kOrdanSimple1);
  EXPECT_FALSE(Specified(kJobSaveDisposition));
  EXPECT_EQ(recordedreports::CountReports(u"Job Type forced to Secure Print by FEAT_JOB_PASSWORD_OVERRIDE"), 1u);
  EXPECT_EQ(Bytes(kJobPassword), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"2468")));
  EXPECT_EQ(std::u16string(m_oPdev.m_sJobPassword.GetLpcwstr()), u"2468");
}

TEST_F(RenBaseSecurePrintTest, WithoutSecurePrintAmongTheJobTypesTheOverrideDoesNothing) {
  m_oSource.Clear();
  m_oSource.Offer(SettingIdentifier(F(kJobType)), {kNormalPrint, kFax});
  m_oSource.Support(SettingIdentifier(F(kPasswordOverride)));
  Model();
  SetOption(kJobType, kNormalPrint);
  SetSecret(kPasswordOverride, u"2468");
  RenBase::JtkfPassState& rState = State();
  EXPECT_FALSE(m_oRen.IsSecurePrintAvailableForOverride(rState));
  ASSERT_TRUE(m_oRen.ApplySecurePrintAndEncryptionRules(rState));
  EXPECT_EQ(Option(kJobType), kNormalPrint);
}

TEST_F(RenBaseSecurePrintTest, ASecurePrintOnlyDeviceKeepsTheJobTypeButTreatsTheJobAsSecurePrint) {
  SecurePrintOnlyDevice();
  Model();
  SetOption(kJobType, kNormalPrint);
  m_oPdev.SetStringItem(30, CXString(u"1357"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Option(kJobType), kNormalPrint);
  EXPECT_EQ(m_oState.eWorkingJobType, kSecurePrint);
  EXPECT_EQ(Option(kJobPasswordEncryption), kOrdanSimple1);
  EXPECT_EQ(Bytes(kJobPassword), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"1357")));
}

TEST_F(RenBaseSecurePrintTest, ThePasswordComesFromTheOverrideTheJobDataOrTheBackup) {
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
    recordedreports::ClearReports();
    m_oPdev.m_sJobPassword.Empty();
    Model();
    SetOption(kJobType, kSecurePrint);
    SetSecret(kPasswordOverride, k.pszOverride);
    SetSecret(kPasswordBackup, k.pszBackup);
    m_oPdev.SetStringItem(30, CXString(k.pszItem30));
    ASSERT_TRUE(Run());
    EXPECT_EQ(std::u16string(m_oPdev.m_sJobPassword.GetLpcwstr()), k.pszExpected);
    EXPECT_EQ(Bytes(kJobPassword), DataEncrypter::EncryptStringWithOrdanSimple1(CXString(k.pszExpected)));
    EXPECT_EQ(recordedreports::CountReports(u"Secure Print passcode not found in ClientJob Data."),
              k.fFallbackMessage ? 1u : 0u);
  }
}

// A PIN stored in the clear (or in a form this user cannot read) is no PIN.
TEST_F(RenBaseSecurePrintTest, AnUnprotectedPinIsNoPin) {
  Model();
  SetOption(kJobType, kNormalPrint);
  SetString(kPasswordOverride, u"2468");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Option(kJobType), kNormalPrint);
  Model();
  SetOption(kJobType, kSecurePrint);
  SetString(kPasswordBackup, u"2468");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(m_oPdev.m_sJobPassword.IsEmpty());
}

TEST_F(RenBaseSecurePrintTest, ABlankSecurePrintPasscodeGetsNoTicket) {
  Model();
  SetOption(kJobType, kSecurePrint);
  EXPECT_FALSE(Run());
  EXPECT_EQ(recordedreports::CountReports(u"rXOemPdev.m_sJobPassword.GetLength() > 0"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"Error: Job Type is Secure Print, but the Passcode is blank."), 1u);
  EXPECT_FALSE(Specified(kJobPassword)) << "no blank passcode is written";
}

TEST_F(RenBaseSecurePrintTest, HoldForAuthenticationByUserIdRemovesTheJobPassword) {
  PrivateOption(943, 10221);
  Model();
  SetOption(kJobType, kSecurePrint);
  SetOption(kJobPasswordEncryption, kOrdanSimple1);
  m_apoModel->GetBytesFeature(SettingIdentifier(F(kJobPassword))).SetValue(ByteBuffer(4, 0x31));
  ASSERT_TRUE(Run()) << "no passcode is needed";
  EXPECT_FALSE(Specified(kJobPassword));
  EXPECT_FALSE(Specified(kJobPasswordEncryption));
}

TEST_F(RenBaseSecurePrintTest, TheEncryptionDecisionIsMadeOncePerJob) {
  const struct {
    const char* pszCase;
    int32_t iJobType;
    bool fAsked;
    int32_t iInstalled;  // 5001: absent
    int32_t iAdvanced;
    bool fEnabled;
  } kCases[] = {
      {"secure print asking", kSecurePrint, true, 5001, 5001, true},
      {"secure print not asking", kSecurePrint, false, 5001, 5001, false},
      {"normal print asking", kNormalPrint, true, 5001, 5001, false},
      {"device encryption installed", kNormalPrint, false, 11216, 5001, true},
      {"manually installed and on", kNormalPrint, false, 11217, 11218, true},
      {"manually installed and off", kNormalPrint, false, 11217, 11219, false},
      {"a fax job never", kFax, false, 11216, 5001, false},
  };
  ASSERT_TRUE(PDLEncryption::StoreDefaultPassword(CXString(kszDefaultPassword)));
  m_oSource.Offer(Path({926, 1125}), {11215, 11216, 11217});
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    m_oPdev.m_fDocumentEncryptionDecided = false;
    m_oPdev.m_fDocumentEncryptionEnabled = false;
    m_oPdev.PDLEncryption_InitializeState()->SetEnabled(false);
    m_oInstalled = AttributeBytesIndexedList();
    if (k.iInstalled != 5001) InstalledOption(1125, k.iInstalled);
    Model();
    SetOption(kJobType, k.iJobType);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(kPdlEncryptionEnabled))).SetValue(k.fAsked);
    if (k.iAdvanced != 5001) SetOption(1126, k.iAdvanced);
    m_oPdev.SetStringItem(30, CXString(u"4711"));
    ASSERT_TRUE(Run());
    EXPECT_TRUE(m_oPdev.m_fDocumentEncryptionDecided);
    EXPECT_EQ(m_oPdev.m_fDocumentEncryptionEnabled, k.fEnabled);
    EXPECT_EQ(m_oPdev.PDLEncryption_InitializeState()->m_fEnabled, k.fEnabled);
    EXPECT_EQ(Specified(Encryption(1068)), k.fEnabled);

    // Decided: another pass for the same job changes nothing.
    Model();
    SetOption(kJobType, kSecurePrint);
    m_apoModel->GetBooleanFeature(SettingIdentifier(F(kPdlEncryptionEnabled))).SetValue(!k.fEnabled);
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_oPdev.m_fDocumentEncryptionEnabled, k.fEnabled);
  }
}

TEST_F(RenBaseSecurePrintTest, FullHeadersAddTheSaltToTheEncryptedPassphrase) {
  ASSERT_TRUE(PDLEncryption::StoreDefaultPassword(CXString(kszDefaultPassword)));
  for (bool fFull : {false, true}) {
    SCOPED_TRACE(fFull);
    EmitFullHeaders(fFull);
    m_oPdev.m_fDocumentEncryptionDecided = false;
    m_oPdev.PDLEncryption_InitializeState()->SetEmitSalt(true);
    EncryptedSecurePrintJob();
    ASSERT_TRUE(Run());
    PDLEncryption& roState = *m_oPdev.PDLEncryption_InitializeState();
    EXPECT_TRUE(roState.m_fEnabled);
    EXPECT_EQ(roState.m_csPassword.GetLength(), 38) << "a braced GUID";
    const ByteBuffer kbufEncrypted = Bytes(Encryption(1068));
    ASSERT_FALSE(kbufEncrypted.empty());
    if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
    std::string strPassphrase;
    ASSERT_TRUE(OpensslDecrypt(kbufEncrypted, strPassphrase));
    const std::u16string kstrPassphrase(roState.m_csPassword.GetLpcwstr());
    EXPECT_EQ(strPassphrase, std::string(kstrPassphrase.begin(), kstrPassphrase.end()));

    EXPECT_EQ(Option(Encryption(1058)), fFull ? kAes256 : 5001);
    EXPECT_EQ(Specified(Encryption(1072)), fFull);
    if (fFull) {
      EXPECT_EQ(Bytes(Encryption(1072)), ByteBuffer(kbufEncrypted.begin() + 8, kbufEncrypted.begin() + 16));
      EXPECT_FALSE(roState.m_fEmitSalt) << "the page data no longer carries the salt";
    } else {
      EXPECT_EQ(Option(Encryption(1071)), 5001);
      EXPECT_FALSE(Specified(Encryption(1070)));
      EXPECT_TRUE(roState.m_fEmitSalt);
    }
  }
}

TEST_F(RenBaseSecurePrintTest, ADecidedEncryptionWithoutAnEncryptedPassphraseGetsNoTicketAndStaysOn) {
  // No default password is configured: the passphrase cannot be encrypted.
  EncryptedSecurePrintJob();
  EXPECT_FALSE(Run());
  EXPECT_EQ(recordedreports::CountReports(u"false == bbEncryptedPassword_AES_256_CBC.empty()"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"job-password encryption using aes-256-cbc failed"), 2u)
      << "the failed check and the debug message";
  EXPECT_TRUE(m_oPdev.m_fDocumentEncryptionEnabled);
  EXPECT_TRUE(m_oPdev.PDLEncryption_InitializeState()->m_fEnabled) << "no page data leaves in the clear";
  EXPECT_FALSE(Specified(Encryption(1068)));
}

}  // namespace rensecureprinttest
