// The stored-job features print-with declares while the model integrates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "BidiTestSupport.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DataModelManager.h"
#include "DataModelVocabulary.h"
#include "DownloadModelTestSupport.h"
#include "LoopbackHttpServer.h"
#include "PrintWith.h"
#include "RecordedReports.h"
#include "TrustedHttpsDevice.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

TEST(PrintWithTest, TheStoredJobListsAreDeclaredOnlyWhenPrintWithIsSupported) {
  for (bool fSupported : {false, true}) {
    SCOPED_TRACE(fSupported ? "print-with supported" : "print-with not supported");
    CapabilitiesTestModel oModel;
    if (fSupported)
      capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(),
                                 {DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS});
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    PrintWith oPrintWith;
    oPrintWith.IntegrateSourceData(oIntegrator);

    std::vector<int32_t> vRoot{DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, DM::FEAT_PERSONAL_SAVED_JOBS,
                               DM::FEAT_SHARED_SAVED_JOBS};
    if (!fSupported) vRoot.clear();
    std::sort(vRoot.begin(), vRoot.end());
    EXPECT_EQ(portiontests::SupportedFeatures(oModel, SettingIdentifier()), vRoot);
    for (int32_t iList : {DM::FEAT_PERSONAL_SAVED_JOBS, DM::FEAT_SHARED_SAVED_JOBS}) {
      EXPECT_EQ(
          portiontests::SupportedFeatures(oModel, SettingIdentifier(static_cast<DM::tagFeatureEnum>(iList))),
          fSupported ? std::vector<int32_t>{DM::FEAT_SAVED_JOB_KEY} : std::vector<int32_t>{});
    }
    EXPECT_TRUE(oPrintWith.GetSharedJobs().empty());
    EXPECT_TRUE(oPrintWith.GetPersonalJobs().empty());
  }
}

using dlmodel::FeatureRow;
using dlmodel::Path;

const char16_t kszStoredJobsDevice[] = u"192.0.2.86";

std::string StoredJobs(const std::string& krstrVersion, const std::string& krstrPersonal,
                       const std::string& krstrShared) {
  return "<?xml version=\"1.0\"?><storedJobs><version>" + krstrVersion + "</version><personalJobs>" + krstrPersonal +
         "</personalJobs><sharedJobs>" + krstrShared + "</sharedJobs></storedJobs>";
}

// A model whose job types offer print-with, with the settings print-with reads.
class PrintWithModelTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszStoredJobsDevice, m_oWeb.Port());
  }
  void TearDown() override {
    m_apoPwModel.reset();
    m_apoPrintWith.reset();
    m_apoPwSource.reset();
    BidiTest::TearDown();
  }
  void Start(bool fWithDisk) {
    std::vector<FeatureRow> vRows = {
        {{u"job-print-with-saved-jobs"}, {}},
        {{u"kvnd-job-type"}, {u"normal-print", u"proof-print", u"print-with", u"hold-job"}},
        {{u"kvnd-device-connection"}, {u"device-connection-none", u"device-connection-connected",
                                       u"device-connection-connected-with-data", u"device-connection-disconnected"}},
        {{u"kvnd-priv-print-with-passcode"}, {}},
        {{u"kvnd-login-name"}, {}},
        {{u"kvnd-device-bidi-ip-address"}, {}},
    };
    if (fWithDisk) vRows.push_back({{u"installable-options-actual-col"}, {}});
    if (fWithDisk)
      vRows.push_back({{u"installable-options-actual-col", u"installable-hard-drive-actual"}, {u"installed", u"not-installed"}});
    m_apoPwSource = std::make_unique<dlmodel::TableSource>(vRows);
    m_apoPwModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                      nullptr, false, false);
    // The object as the manager would make it: one more data source.
    m_apoPrintWith = std::make_unique<PrintWith>();
    std::vector<DataSource*> vpo{&m_oSource, m_apoPwSource.get(), m_apoPrintWith.get()};
    m_apoPwModel->PopulateFromSourceData(vpo, false);
  }
  DataModelFeatureServices& S() { return dlmodel::Services(*m_apoPwModel); }
  void Option(std::initializer_list<const char16_t*> il, const char16_t* pszValue) {
    S().GetOptionFeature(Path(il)).SetValue(dlmodel::V(*(il.end() - 1), pszValue), true, false);
  }
  std::u16string JobTypes() { return dlmodel::OptionsOf(*m_apoPwModel, Path({u"kvnd-job-type"})); }
  void Credentials(const char16_t* pszUser, const ByteBuffer& krbufPasscode) {
    S().GetStringFeature(Path({u"kvnd-login-name"})).SetValue(CXString(pszUser));
    S().GetStringFeature(Path({u"kvnd-device-bidi-ip-address"})).SetValue(CXString(kszStoredJobsDevice));
    S().GetBytesFeature(Path({u"kvnd-priv-print-with-passcode"})).SetValue(krbufPasscode);
  }
  void Answer(const std::string& krstrBody, const std::string& krstrUser, const std::string& krstrPassword) {
    ordantest::LoopbackHttpServer::Answer o;
    o.strBody = krstrBody;
    o.strUser = krstrUser;
    o.strPassword = krstrPassword;
    m_oWeb.SetAnswer("/storedJobs.xml", o);
  }
  void Refresh() { S().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21114)))); }
  std::u16string Offered(const char16_t* pszList) {
    return dlmodel::OptionsOf(*m_apoPwModel, Path({pszList, u"kvnd-saved-job-key"}));
  }

  ordantest::TrustedHttpsDevice m_oWeb{"192.0.2.86"};
  std::unique_ptr<dlmodel::TableSource> m_apoPwSource;
  std::unique_ptr<PrintWith> m_apoPrintWith;
  std::unique_ptr<DataModelManager> m_apoPwModel;
};

TEST_F(PrintWithModelTest, TheConnectionAndTheDiskDecideWhetherPrintWithIsOffered) {
  const struct {
    bool fWithDisk;
    const char16_t* pszDisk;
    const char16_t* pszConnection;
    bool fOffered;
  } kaCases[] = {
      {true, u"installed", u"device-connection-connected", true},
      {true, u"installed", u"device-connection-connected-with-data", true},
      {true, u"not-installed", u"device-connection-connected", false},
      {true, u"installed", u"device-connection-disconnected", false},
      {false, nullptr, u"device-connection-connected", true},
      {false, nullptr, u"device-connection-none", false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(kr.pszConnection, kr.pszConnection + std::char_traits<char16_t>::length(kr.pszConnection)) +
                 (kr.pszDisk != nullptr ? " with a disk setting" : " without a disk"));
    Start(kr.fWithDisk);
    ASSERT_TRUE(m_apoPrintWith->IsPrintWithOffered());
    // Taken away first, so that adding shows.
    Option({u"kvnd-device-connection"}, u"device-connection-disconnected");
    EXPECT_EQ(u"normal-print proof-print hold-job", JobTypes());
    if (kr.pszDisk != nullptr) Option({u"installable-options-actual-col", u"installable-hard-drive-actual"}, kr.pszDisk);
    Option({u"kvnd-device-connection"}, kr.pszConnection);
    EXPECT_EQ(kr.fOffered ? u"normal-print proof-print hold-job print-with" : u"normal-print proof-print hold-job",
              JobTypes());
    // A second such change adds nothing.
    Option({u"kvnd-device-connection"}, u"device-connection-none");
    Option({u"kvnd-device-connection"}, kr.pszConnection);
    EXPECT_EQ(kr.fOffered ? u"normal-print proof-print hold-job print-with" : u"normal-print proof-print hold-job",
              JobTypes());
  }
}

TEST_F(PrintWithModelTest, TheStoredJobsBecomeTheListsValuesAndOnlyAVersionOneAnswerReplacesThem) {
  Start(true);
  Credentials(u"alice", ByteBuffer());
  // An empty passcode authenticates with the placeholder.
  Answer(StoredJobs("0.1", "<job><name>Report</name><id>p1</id></job><job><id>p2</id></job>",
                    "<job><name>Flyer</name><id>s1</id></job>"),
         "alice", "ABSENT_LOGINCODE");
  Refresh();
  EXPECT_EQ(u"p1 p2", Offered(u"kvnd-personal-saved-jobs"));
  EXPECT_EQ(u"s1", Offered(u"kvnd-shared-saved-jobs"));
  EXPECT_EQ(u"", std::u16string(ValueId(FeatureId(CXString(u"kvnd-saved-job-key")), CXString(u"p2")).GetDisplayString().GetLpcwstr()));
  EXPECT_EQ(u"Report", std::u16string(ValueId(FeatureId(CXString(u"kvnd-saved-job-key")), CXString(u"p1")).GetDisplayString().GetLpcwstr()));

  for (const std::string& krstrBody :
       {StoredJobs("0.2", "<job><name>X</name><id>x1</id></job>", ""), std::string("<storedJobs><version>0.1</vers"),
        std::string("<html>login</html>")}) {
    SCOPED_TRACE(krstrBody);
    Answer(krstrBody, "alice", "ABSENT_LOGINCODE");
    Refresh();
    EXPECT_EQ(u"p1 p2", Offered(u"kvnd-personal-saved-jobs"));
    EXPECT_EQ(u"s1", Offered(u"kvnd-shared-saved-jobs"));
    EXPECT_EQ(2u, m_apoPrintWith->GetPersonalJobs().size());
  }
}

TEST_F(PrintWithModelTest, TheStoredPasscodeIsDecryptedOnlyForTheRequest) {
  Start(true);
  recordedreports::ClearReports();
  Credentials(u"bob", DataEncrypter::EncryptString(CXString(u"s3cr3t-9")));
  Answer(StoredJobs("0.1", "<job><name>Mine</name><id>m1</id></job>", ""), "bob", "s3cr3t-9");
  Refresh();
  EXPECT_EQ(u"m1", Offered(u"kvnd-personal-saved-jobs"));
  ASSERT_FALSE(m_oWeb.Requests().empty());
  EXPECT_EQ("s3cr3t-9", m_oWeb.Requests().back().strPassword);
  EXPECT_EQ(0u, recordedreports::CountReports(u"s3cr3t-9"));
  // Bytes that do not decrypt (a passcode in clear among them) ask nothing.
  m_oWeb.ClearRequests();
  const std::string kstrClear = "s3cr3t-9";
  ByteBuffer bufClear;
  bufClear.assign(kstrClear.begin(), kstrClear.end());
  S().GetBytesFeature(Path({u"kvnd-priv-print-with-passcode"})).SetValue(bufClear);
  Refresh();
  EXPECT_TRUE(m_oWeb.Requests().empty());
  EXPECT_EQ(u"m1", Offered(u"kvnd-personal-saved-jobs"));
}

}  // namespace
