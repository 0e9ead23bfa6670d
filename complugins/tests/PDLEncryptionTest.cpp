#include "PDLEncryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FreshPlatformRoot.h"
#include "MarrowEncryption.h"
#include "PeerProgram.h"
#include "RecordedReports.h"
#include "Registry.h"

namespace {

using recordedreports::Str;

// The tests' own default password: 29 printable characters.
constexpr char16_t kszPdlTestPassword[] = u"tEst-0nly_Pdl#Passw0rd+29chr!";
static_assert(sizeof(kszPdlTestPassword) / sizeof(char16_t) == PDLEncryption::kcchDefaultPassword + 1);

std::string PdlAscii(const std::u16string& kr) { return std::string(kr.begin(), kr.end()); }
std::string PdlBytesText(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

// A fresh machine whose configuration holds what a case gives as the
// default password (nothing for null).
class PDLEncryptionTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("pdlencryption", u"installer", true));
  }
  void TearDown() override { m_oRoot.Leave(); }

  static void Configure(const char16_t* kpszPassword, DWORD dwType = REG_SZ) {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &hKey, nullptr));
    RegDeleteValueW(hKey, u"PDLEncryptionKey");
    if (kpszPassword != nullptr) {
      const std::u16string str(kpszPassword);
      ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"PDLEncryptionKey", 0, dwType,
                                              reinterpret_cast<const BYTE*>(str.c_str()),
                                              static_cast<DWORD>((str.size() + 1) * sizeof(char16_t))));
    }
    RegCloseKey(hKey);
  }

  // openssl enc's decryption of the salted format; false when it refuses.
  bool OpensslDecrypt(const ByteBuffer& krbufIn, const std::string& krPassword, std::string& rOut) {
    const std::string strIn = m_oRoot.Root() + "/cipher.bin", strOut = m_oRoot.Root() + "/plain.txt";
    {
      std::ofstream oFile(strIn, std::ios::binary);
      oFile.write(reinterpret_cast<const char*>(krbufIn.data()), static_cast<std::streamsize>(krbufIn.size()));
    }
    const int iStatus = ordantest::RunProgram(
        "/usr/bin/openssl",
        {"enc", "-d", "-aes-256-cbc", "-md", "sha256", "-pass", "pass:" + krPassword, "-in", strIn, "-out", strOut},
        nullptr);
    std::ifstream oFile(strOut, std::ios::binary);
    std::ostringstream oText;
    oText << oFile.rdbuf();
    rOut = oText.str();
    return iStatus == 0;
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(PDLEncryptionTest, APassphraseIsANewBracedGuidInUtf16WithoutTerminator) {
  ByteBuffer bufFirst, bufSecond;
  ASSERT_TRUE(PDLEncryption::CreatePassphrase(bufFirst));
  ASSERT_TRUE(PDLEncryption::CreatePassphrase(bufSecond));
  EXPECT_NE(bufFirst, bufSecond);
  for (const ByteBuffer* kpbuf : {&bufFirst, &bufSecond}) {
    ASSERT_EQ(76u, kpbuf->size());
    std::string strText;
    for (size_t i = 0; i < kpbuf->size(); i += 2) {
      EXPECT_EQ(0, (*kpbuf)[i + 1]) << i;  // UTF-16LE of ASCII
      strText.push_back(static_cast<char>((*kpbuf)[i]));
    }
    SCOPED_TRACE(strText);
    EXPECT_EQ('{', strText.front());
    EXPECT_EQ('}', strText.back());
    for (size_t i = 1; i < 37; ++i) {
      if (i == 9 || i == 14 || i == 19 || i == 24)
        EXPECT_EQ('-', strText[i]) << i;
      else
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(strText[i]))) << i;
    }
  }
}

TEST_F(PDLEncryptionTest, TheEncryptedPassphraseDecryptsWithTheDefaultPasswordAndCarriesTheSalt) {
  Configure(kszPdlTestPassword);
  const std::u16string kstrPassphrase = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  PDLEncryption oState;
  EXPECT_EQ(kszPdlTestPassword, Str(oState.m_csPassword));
  EXPECT_FALSE(oState.m_fEnabled);

  const ByteBuffer bufEncrypted = oState.EncryptPassphrase(CXString(kstrPassphrase.c_str()));
  ASSERT_EQ(64u, bufEncrypted.size());  // header, salt, 38 bytes padded to 48
  EXPECT_EQ("Salted__", PdlBytesText(ByteBuffer(bufEncrypted.begin(), bufEncrypted.begin() + 8)));
  EXPECT_TRUE(oState.m_fEnabled);
  EXPECT_EQ(0u, recordedreports::CountReports(u"No default PDL-encryption password"));

  ByteBuffer bufSalt;
  ASSERT_TRUE(oState.GetSalt(false, bufSalt));
  EXPECT_EQ(ByteBuffer(bufEncrypted.begin() + 8, bufEncrypted.begin() + 16), bufSalt);

  MarrowEncryption oDevice;
  EXPECT_EQ(PdlAscii(kstrPassphrase),
            PdlBytesText(oDevice.DecryptString(CXString(kszPdlTestPassword), bufEncrypted)));
  if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
  std::string strDecrypted;
  ASSERT_TRUE(OpensslDecrypt(bufEncrypted, PdlAscii(kszPdlTestPassword), strDecrypted));
  EXPECT_EQ(PdlAscii(kstrPassphrase), strDecrypted);
  // Another password is no key to it.
  EXPECT_FALSE(OpensslDecrypt(bufEncrypted, "another-password-of-29-chars!", strDecrypted) &&
               strDecrypted == PdlAscii(kstrPassphrase));

  // A per-job password replaces the stream's, never the default one.
  oState.SetPassphrase(CXString(kstrPassphrase.c_str()));
  EXPECT_EQ(kstrPassphrase, Str(oState.m_csPassword));
  EXPECT_EQ(kszPdlTestPassword, Str(PDLEncryption::GetDefaultPassword()));
  const ByteBuffer bufAgain = oState.EncryptPassphrase(CXString(u"second"));
  EXPECT_EQ("second", PdlBytesText(oDevice.DecryptString(CXString(kszPdlTestPassword), bufAgain)));
  ASSERT_TRUE(oState.GetSalt(true, bufSalt));
  EXPECT_EQ(ByteBuffer(bufAgain.begin() + 8, bufAgain.begin() + 16), bufSalt);
}

TEST_F(PDLEncryptionTest, WithoutAConfiguredPasswordNothingIsEncryptedAndTheStateStaysOff) {
  const struct {
    const char* pszCase;
    const char16_t* kpszConfigured;
    DWORD dwType;
  } kaCases[] = {
      {"none", nullptr, REG_SZ},
      {"too short", u"short", REG_SZ},
      {"a control character", u"abcdefghijklmnopqrstuvwxyz1\t3", REG_SZ},
      {"not a text", kszPdlTestPassword, REG_BINARY},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    recordedreports::ClearReports();
    Configure(kr.kpszConfigured, kr.dwType);
    PDLEncryption oState;
    EXPECT_TRUE(oState.m_csPassword.IsEmpty());
    EXPECT_TRUE(oState.EncryptPassphrase(CXString(u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}")).empty());
    EXPECT_FALSE(oState.m_fEnabled);
    EXPECT_EQ(1u, recordedreports::CountReports(u"No default PDL-encryption password"));
    ByteBuffer bufSalt(4, 0xAA);
    EXPECT_FALSE(oState.GetSalt(false, bufSalt));
    EXPECT_TRUE(bufSalt.empty());
  }
}

TEST_F(PDLEncryptionTest, TheInstallationWritesOnlyAUsableDefaultPassword) {
  const struct {
    const char* pszCase;
    const char16_t* kpszPassword;
    bool fStored;
  } kaCases[] = {
      {"usable", kszPdlTestPassword, true},
      {"28 characters", u"abcdefghijklmnopqrstuvwxyz12", false},
      {"a blank", u"abcdefghijklmn pqrstuvwxyz123", false},
      {"beyond ASCII", u"abcdefghijklmnopqrstuvwxyz12\u00e9", false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    Configure(nullptr);
    EXPECT_EQ(kr.fStored, PDLEncryption::StoreDefaultPassword(CXString(kr.kpszPassword)));
    EXPECT_EQ(kr.fStored ? std::u16string(kr.kpszPassword) : std::u16string(),
              Str(PDLEncryption::GetDefaultPassword()));
  }
}

TEST_F(PDLEncryptionTest, TheEncryptionObjectIsMadeOnceAndTheFlagsAreTheStates) {
  Configure(kszPdlTestPassword);
  PDLEncryption oState;
  EXPECT_FALSE(oState.m_spEncryption);
  const OdqSharedPtr<MarrowEncryption> spFirst = oState.GetEncryption();
  ASSERT_TRUE(spFirst);
  EXPECT_EQ(spFirst.get(), oState.GetEncryption().get());
  oState.SetEmitSalt(false);
  EXPECT_FALSE(oState.m_fEmitSalt);
  EXPECT_EQ(spFirst.get(), oState.GetEncryption().get());
  oState.SetEnabled(true);
  EXPECT_TRUE(oState.m_fEnabled);
  oState.SetEnabled(false);
  EXPECT_FALSE(oState.m_fEnabled);
  oState.SetPassword(CXString(u"per-job"));
  EXPECT_EQ(u"per-job", Str(oState.m_csPassword));
  // Before any encryption there is no salt to tell.
  ByteBuffer bufSalt;
  EXPECT_FALSE(oState.GetSalt(true, bufSalt));
}

}  // namespace
