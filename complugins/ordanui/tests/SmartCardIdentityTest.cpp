// The card holder's identity read from a smart card's certificates and the
// smart-card check at the start of a document, over the card reader stand-in
// holding certificates the openssl program makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CACVerticalFeature.h"
#include "CXString.h"
#include "FreshPlatformRoot.h"
#include "MessageBoxPresenter.h"
#include "OrdanUI.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "RecordedReports.h"
#include "SmartCard.h"
#include "TestRsaKey.h"
#include "TextResourceLoader.h"

namespace {

const char kCardTexts[] =
    "ORDAN-RESOURCES\t1\n"
    "S\t1545\tSmart Card\n"
    "S\t3213\tThe smart card cannot be read.\n"
    "S\t3280\tSmart Card Service\n"
    "S\t3324\tThe smart card service is not running.\n";

class SmartCardIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("smartcard", u"jdoe", true));
    m_strFolder = plat::PlatformRoot::Get();
    const std::string kstrTexts = m_strFolder + "/drive_c/card.tbl";
    std::filesystem::create_directories(m_strFolder + "/drive_c");
    std::ofstream(kstrTexts) << kCardTexts;
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrTexts).c_str()), true));
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_vBoxes.push_back(kr.strCaption + u"|" + kr.strText);
      return IDOK;
    });
  }
  void TearDown() override {
    plat::SetSmartCardReaderForTesting(nullptr);
    plat::SetMessageBoxPresenter(m_fnPrevious);
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // A self-signed certificate of the subject and, when given, the user
  // principal name in its subject alternative name, as DER.
  std::vector<BYTE> Certificate(const std::string& krstrSubject, const std::string& krstrUpn) {
    const std::string kstrOut = m_strFolder + "/cert" + std::to_string(m_iCertificates++) + ".der";
    const std::string kstrKey = m_strFolder + "/key.pem";
    ordantest::WriteTestRsaKey(kstrKey);  // without it openssl fails below
    std::string strCommand = "openssl req -x509 -key '" + kstrKey + "' -days 2 -outform DER -out '" + kstrOut +
                             "' -subj '" + krstrSubject + "'";
    if (!krstrUpn.empty())
      strCommand += " -addext 'subjectAltName=otherName:1.3.6.1.4.1.311.20.2.3;UTF8:" + krstrUpn + "'";
    strCommand += " 2>/dev/null";
    EXPECT_EQ(std::system(strCommand.c_str()), 0) << strCommand;
    std::ifstream in(kstrOut, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  plat::SmartCardReader Reader(std::vector<BYTE> vCertificate) {
    plat::SmartCardReader oReader;
    oReader.vCardTypes = {u"Test Identity Card", u"Other Card"};
    oReader.strProvider = u"Test Smart Card Crypto Provider";
    oReader.vKeyExchangeCertificate = std::move(vCertificate);
    return oReader;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strFolder;
  int m_iCertificates = 0;
  plat::MessageBoxPresenter m_fnPrevious;
  std::vector<std::u16string> m_vBoxes;
};

TEST_F(SmartCardIdentityTest, TheUserIsThePrincipalNameBeforeItsAtAndTheDomainTheComponentsLastFirst) {
  struct Case {
    const char* pszSubject;
    const char* pszUpn;
    bool fResult;
    const char16_t* pszUser;
    const char16_t* pszDomain;
  } aCases[] = {
      {"/DC=example/DC=corp/CN=John Doe", "jdoe@corp.example", true, u"jdoe", u"corp.example"},
      {"/CN=John Doe/O=Ordan", "jdoe@corp.example", true, u"jdoe", u""},
      {"/DC=example/DC=corp/CN=No Principal", "", false, u"", u"corp.example"},
      {"/DC=a/DC=b/DC=c/CN=Deep", "x.y@c.b.a", true, u"x.y", u"c.b.a"},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(krc.pszSubject);
    const plat::SmartCardReader koReader = Reader(Certificate(krc.pszSubject, krc.pszUpn));
    plat::SetSmartCardReaderForTesting(&koReader);
    CXString csUser = u"stale", csDomain = u"stale";
    recordedreports::ClearReports();
    EXPECT_EQ(OrdanUI::ReadUserNameAndDomainNameFromSmartCard(csUser, csDomain), krc.fResult);
    EXPECT_EQ(recordedreports::Str(csUser), krc.pszUser);
    EXPECT_EQ(recordedreports::Str(csDomain), krc.pszDomain);
    EXPECT_EQ(recordedreports::CountReports(u"Unable to get user name from smart card!") != 0, !krc.fResult);
  }
}

TEST_F(SmartCardIdentityTest, WithoutTheServiceOrACardTypeBothNamesStayEmpty) {
  CXString csUser = u"stale", csDomain = u"stale";
  EXPECT_FALSE(OrdanUI::ReadUserNameAndDomainNameFromSmartCard(csUser, csDomain));
  EXPECT_TRUE(csUser.IsEmpty());
  EXPECT_TRUE(csDomain.IsEmpty());
  plat::SmartCardReader oReader = Reader(Certificate("/DC=example/CN=J", "j@example"));
  oReader.vCardTypes.clear();
  plat::SetSmartCardReaderForTesting(&oReader);
  EXPECT_FALSE(OrdanUI::ReadUserNameAndDomainNameFromSmartCard(csUser, csDomain));
  EXPECT_TRUE(csDomain.IsEmpty());
}

TEST_F(SmartCardIdentityTest, TheCheckRefusesOnlyWhenTheReadersCannotBeListed) {
  struct Case {
    bool fService;
    LONG lListResult;
    bool fInteractive;
    bool fResult;
    const char16_t* pszBox;
  } aCases[] = {
      {false, SCARD_S_SUCCESS, true, true, nullptr},
      {true, SCARD_S_SUCCESS, true, true, nullptr},
      {true, SCARD_E_NO_SERVICE, true, false, u"Smart Card Service|The smart card service is not running."},
      {true, SCARD_E_SERVICE_STOPPED, true, false, u"Smart Card Service|The smart card service is not running."},
      {true, SCARD_E_NO_READERS_AVAILABLE, true, false, u"Smart Card|The smart card cannot be read."},
      {true, SCARD_E_NO_READERS_AVAILABLE, false, false, nullptr},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(int(&krc - aCases));
    plat::SmartCardReader oReader = Reader({});
    oReader.lListReadersResult = krc.lListResult;
    plat::SetSmartCardReaderForTesting(krc.fService ? &oReader : nullptr);
    m_vBoxes.clear();
    CACVerticalFeature oFeature;
    EXPECT_EQ(oFeature.Handle_STARTDOCPOST(INVALID_HANDLE_VALUE, krc.fInteractive), krc.fResult);
    if (krc.pszBox == nullptr) {
      EXPECT_TRUE(m_vBoxes.empty());
    } else {
      ASSERT_EQ(m_vBoxes.size(), 1u);
      EXPECT_EQ(m_vBoxes[0], krc.pszBox);
    }
  }
}

}  // namespace
