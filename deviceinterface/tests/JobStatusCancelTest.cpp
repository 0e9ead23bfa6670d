// Cancelling jobs over the data service (the tests' HTTP server) and SNMP
// (snmpd, whose helper records the sets), and finding completed jobs again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobStatusTestSupport.h"
#include "LoopbackHttpServer.h"
#include "PeerProgram.h"
#include "SnmpdPeer.h"

namespace DM = DataModelIds;

namespace {

using namespace jobstatustest;

const char16_t kszCancelDevice[] = u"192.0.2.85";
const char kszCommandColumn[] = ".1.3.6.1.4.1.253.8.76.3.2.1.1";
const char kszResultColumn[] = ".1.3.6.1.4.1.253.8.76.3.2.1.2";

class JobStatusCancelTest : public biditest::BidiTest {
 protected:
  void StartAgent(const std::string& krstrMib) {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
    m_apoAgent = std::make_unique<ordantest::SnmpdPeer>();
    ASSERT_TRUE(m_apoAgent->Start(krstrMib));
    DevlinkPeers::MapAddressToLoopbackPort(kszCancelDevice, m_apoAgent->Port());
  }
  // The model a job-status object writes its jobs into.
  DataModelFeatureServices& Model() {
    if (!m_apoJobModel) {
      m_apoJobModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                         nullptr, false, false);
      std::vector<DataSource*> vpo{&m_oSource, &m_oJobSource};
      m_apoJobModel->PopulateFromSourceData(vpo, false);
    }
    return static_cast<DataModelFeatureServices&>(m_apoJobModel->GetFeatureServices());
  }
  // The object with these active jobs taken by the model.
  void TakeJobs(OpenJobStatus& ro, std::initializer_list<const char16_t*> ilKeys) {
    ro.Active().clear();
    for (const char16_t* psz : ilKeys) ro.Active().push_back(Active(u"j", DM::VAL_UNSPECIFIED, 1, u"2026-03-04T10:20:30", psz));
    ro.SetChanged(true);
    ASSERT_TRUE(ro.AfterDownload(Model()));
  }
  std::unique_ptr<ordantest::SnmpdPeer> m_apoAgent;
  JobModelSource m_oJobSource;
  std::unique_ptr<DataModelManager> m_apoJobModel;
};

TEST_F(JobStatusCancelTest, DataServiceCancelsAnswerByTheirStatusCode) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  ordantest::LoopbackHttpServer oWeb;
  DevlinkPeers::MapAddressToLoopbackPort(kszCancelDevice, oWeb.Port());
  const auto answer = [](int iStatus, const std::string& krstrBody) {
    ordantest::LoopbackHttpServer::Answer o;
    o.iStatus = iStatus;
    o.strBody = krstrBody;
    return o;
  };
  const struct {
    const char* pszName;
    ordantest::LoopbackHttpServer::Answer oAnswer;
    int iResult;
    bool fStops;
  } kaCases[] = {
      {"success in hex", answer(200, "<r><status-code syntax=\"enum\">0x0000</status-code></r>"), 0, false},
      {"success in decimal", answer(200, "<r><status-code syntax=\"enum\">0</status-code></r>"), 0, false},
      {"another code", answer(200, "<r><status-code syntax=\"enum\">0x0405</status-code></r>"), -1, false},
      {"no code", answer(200, "<r/>"), -1, false},
      {"an empty answer", answer(200, ""), 0, false},
      {"a failed transfer", answer(500, "busy"), -100, false},
      {"a refusal", answer(401, ""), 0, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszCancelDevice);
    o.SetAnswer("<GetPrintJobsResponse/>");
    o.SetPrinterUri(u"ipp://192.0.2.85/ipp");
    oWeb.SetAnswer("/cancel-job", c.oAnswer);
    oWeb.ClearRequests();
    EXPECT_EQ(c.iResult, o.TerminateJob(7));
    EXPECT_EQ(c.fStops, o.StopsLooping());
    const std::vector<ordantest::LoopbackHttpServer::Request> kv = oWeb.Requests();
    ASSERT_EQ(1u, kv.size());
    EXPECT_EQ("/cancel-job", kv[0].strPath);
    EXPECT_EQ(0u, kv[0].strQuery.find("attributes-charset=utf-8&attributes-natural-language="));
    EXPECT_NE(std::string::npos,
              kv[0].strQuery.find("&printer-uri=ipp%3A%2F%2F192.0.2.85%2Fipp&job-id=7&job-originating-user-domain="));
    EXPECT_NE(std::string::npos, kv[0].strQuery.find("&job-originating-user-name="));
  }
  // Without a kept answer the data-service printer has no cancel route.
  OpenJobStatus oNoAnswer;
  oNoAnswer.Prepare(m_apoProduct.get(), kszCancelDevice);
  oWeb.ClearRequests();
  EXPECT_EQ(0, oNoAnswer.TerminateJob(7));
  EXPECT_TRUE(oWeb.Requests().empty());
}

TEST_F(JobStatusCancelTest, FennickJobsAreCancelledAtTheirKey) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=F;");
  // The agent takes sets of the objects it has.
  const std::string kstrCommand = std::string(kszCommandColumn) + ".101.8.12.4 integer 0\n";
  const struct {
    const char* pszName;
    const char16_t* pszWrite;
    std::string strMib;
    int iResult;
    const char* pszSet;
  } kaCases[] = {
      {"read back", u"private", kstrCommand + std::string(kszResultColumn) + ".101.8.12.4 integer 3\n", 1,
       ".1.3.6.1.4.1.253.8.76.3.2.1.1.101.8.12.4 integer 1414\n"},
      {"no result to read", u"private", kstrCommand, 0,
       ".1.3.6.1.4.1.253.8.76.3.2.1.1.101.8.12.4 integer 1414\n"},
      {"the set refused", u"public", kstrCommand + std::string(kszResultColumn) + ".101.8.12.4 integer 3\n", -100, ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    OpenJobStatus o(u"public", c.pszWrite);
    o.Prepare(m_apoProduct.get(), kszCancelDevice);
    TakeJobs(o, {u"12.4"});
    EXPECT_EQ(c.iResult, o.TerminateJob(0));
    EXPECT_EQ(c.pszSet, m_apoAgent->RecordedSets());
  }
}

TEST_F(JobStatusCancelTest, PellorSuffixesCountTheMiddleAndTheKey) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=P;");
  const auto Command = [](const char* pszSuffix) { return std::string(kszCommandColumn) + pszSuffix + " integer 0\n"; };
  const struct {
    const char* pszName;
    std::string strMib;
    const char16_t* pszKey;
    int iResult;
    const char* pszSet;
  } kaCases[] = {
      {"middle .3", ".1.3.6.1.4.1.253.8.59.6.1.1.5.7.1.3.58.100 integer 5\n" + Command(".1.3.3.58.100"), u"100", 0,
       ".1.3.6.1.4.1.253.8.76.3.2.1.1.1.3.3.58.100 integer 1414\n"},
      {"a longer middle and key", ".1.3.6.1.4.1.253.8.59.6.1.1.5.7.1024.2.4.58.3.9 integer 5\n" + Command(".1.5.2.4.58.3.9"),
       u"3.9", 0,
       ".1.3.6.1.4.1.253.8.76.3.2.1.1.1.5.2.4.58.3.9 integer 1414\n"},
      {"no middle", ".1.3.6.1.4.1.253.8.59.6.1.1.5.7.1.100 integer 5\n" + Command(".1.2.58.100"), u"100", 0,
       ".1.3.6.1.4.1.253.8.76.3.2.1.1.1.2.58.100 integer 1414\n"},
      {"no job table", ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253\n", u"100", -1, ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszCancelDevice);
    TakeJobs(o, {c.pszKey});
    EXPECT_EQ(c.iResult, o.TerminateJob(0));
    EXPECT_EQ(c.pszSet, m_apoAgent->RecordedSets());
  }
}

TEST_F(JobStatusCancelTest, JobNumbersAreThoseTheModelLastTook) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=F;");
  StartAgent(std::string(kszCommandColumn) + ".101.8.100 integer 0\n" + kszCommandColumn + ".101.8.101 integer 0\n" +
             kszResultColumn + ".101.8.101 integer 3\n");
  OpenJobStatus o;
  o.Prepare(m_apoProduct.get(), kszCancelDevice);
  TakeJobs(o, {u"100", u"101"});
  // A later download has swapped in a shorter list the model has not taken.
  o.Active() = {Active(u"j", DM::VAL_UNSPECIFIED, 1, u"2026-03-04T10:20:30", u"101")};
  EXPECT_EQ(0, o.TerminateJob(2));
  EXPECT_EQ(0, o.TerminateJob(-1));
  EXPECT_EQ("", m_apoAgent->RecordedSets());
  EXPECT_EQ(1, o.TerminateJob(1));
  EXPECT_EQ(".1.3.6.1.4.1.253.8.76.3.2.1.1.101.8.101 integer 1414\n", m_apoAgent->RecordedSets());
  // Families without a cancel route send nothing.
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=Q;");
  OpenJobStatus oQuillon;
  oQuillon.Prepare(m_apoProduct.get(), kszCancelDevice);
  TakeJobs(oQuillon, {u"100"});
  EXPECT_EQ(0, oQuillon.TerminateJob(0));
  EXPECT_EQ(".1.3.6.1.4.1.253.8.76.3.2.1.1.101.8.101 integer 1414\n", m_apoAgent->RecordedSets());
}

TEST_F(JobStatusCancelTest, CompletedTarvosJobsAreFoundInTheListOrAskedOfTheDevice) {
  // The Job Monitoring MIB knows the job "j1": 48, then 'j' and '1'.
  StartAgent(".1.3.6.1.4.1.2699.1.1.1.2.1.1.3.48.106.49 integer 4\n");
  const struct {
    const char* pszName;
    const char16_t* pszVersion;
    bool fListed;
    const char16_t* pszAsked;
    bool fFound;
    const char* pszClient;
    const char* pszState;
  } kaCases[] = {
      {"3.8, listed in other case", u"3.8", true, u"j1", true, "J1", "job-completed-successfully"},
      {"3.7, listed", u"3.7", true, u"J1", true, "J1", "job-completed-successfully"},
      {"3.8, empty list: nothing asked", u"3.8", false, u"j1", false, "j1", ""},
      {"3.7, empty list: the device knows it", u"3.7", false, u"j1", true, "j1", "9"},
      {"3.5, empty list: the device knows it", u"3.5", false, u"j1", true, "j1", "9"},
      {"3.7, empty list: the device does not know it", u"3.7", false, u"j2", false, "j2", ""},
      {"3.6, a list: neither looked at nor asked", u"3.6", true, u"j1", false, "j1", ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(u"TST1", std::u16string(u"CONTROLLERFAMILY=T;PLATFORMVERSION=") + c.pszVersion + u";");
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszCancelDevice);
    if (c.fListed)
      o.Completed() = {Completed(u"done.txt", JtV(u"job-state-reasons", u"job-completed-successfully"), u"J1",
                                 u"2026-03-04T10:20:30")};
    JobStatus::_CompletedJob oJob;
    oJob.ClientJobId = CXString(c.pszAsked);
    EXPECT_EQ(c.fFound, o.FindTarvosCompletedJob(oJob));
    EXPECT_EQ(c.pszClient, JtText(oJob.ClientJobId));
    EXPECT_EQ(c.pszState, JtKeyword(oJob.JobStateReason));
  }
}

}  // namespace
