// The job-status object: which printers track jobs, the download cycle's
// comparison, the data-service route and the job list it writes into a model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobStatusTestSupport.h"
#include "LoopbackHttpServer.h"
#include "User.h"
#include "XHttp.h"

namespace DM = DataModelIds;

namespace {

using namespace jobstatustest;
using recordedreports::CountReports;

const char16_t kszJobDevice[] = u"192.0.2.83";

std::string JobsDocument(const std::string& krstrBody) {
  return "<?xml version=\"1.0\"?><GetPrintJobsResponse>" + krstrBody + "</GetPrintJobsResponse>";
}
std::string JobsCreated(const char* psz) {
  return std::string("<date-time-at-creation syntax=\"dateTime\">") + psz + "</date-time-at-creation>";
}

class JobStatusTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszJobDevice, m_oWeb.Port());
  }
  std::unique_ptr<DataModelManager> ModelWith(JobModelSource& roSource, JobStatus* pJobs) {
    auto apo = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> vpo{&m_oSource, &roSource};
    if (pJobs != nullptr) vpo.push_back(pJobs);
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  }
  static DataModelFeatureServices& Services(DataModelManager& ro) {
    return static_cast<DataModelFeatureServices&>(ro.GetFeatureServices());
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

TEST_F(JobStatusTest, TrackingJobsFollowsTheProductData) {
  const struct {
    const char16_t* pszProduct;
    std::u16string strMap;
    bool fTracks;
  } kaCases[] = {
      {u"TST1", u"Qlnk_SUPPORT=1;CONTROLLERFAMILY=D;", true},
      {u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;", true},
      {u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=2.9;", false},
      {u"TST1", u"CONTROLLERFAMILY=P;", true},
      {u"TST1", u"CONTROLLERFAMILY=F;", true},
      {u"TST1", u"CONTROLLERFAMILY=A;", true},
      {u"J3N0", u"CONTROLLERFAMILY=P;", false},
      {u"J8N0", u"CONTROLLERFAMILY=F;", false},
      {u"TST1", u"CONTROLLERFAMILY=D;", false},
      {u"TST1", u"CONTROLLERFAMILY=Q;", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(JtText(CXString((std::u16string(c.pszProduct) + u" " + c.strMap).c_str())));
    MakeProduct(c.pszProduct, c.strMap);
    EXPECT_EQ(c.fTracks, JobStatus::DoesPrinterTrackJobs(*m_apoProduct));
    OpenJobStatus o;
    EXPECT_FALSE(o.DoesPrinterTrackJobs());  // no printer yet
    o.Prepare(m_apoProduct.get(), kszJobDevice);
    EXPECT_EQ(c.fTracks, o.DoesPrinterTrackJobs());
    EXPECT_EQ(c.fTracks, o.ProceedWithBidi());
  }
}

TEST_F(JobStatusTest, ReasonsBecomeJobStatesAndStatesPass) {
  const struct {
    const char16_t* pszFeature;
    const char16_t* pszValue;
    const char* pszState;
  } kaCases[] = {
      {u"job-state-reasons", u"printer-stopped", "4"},        {u"job-state-reasons", u"job-save-error", "4"},
      {u"job-state-reasons", u"job-hold-until-specified", "4"}, {u"job-state-reasons", u"job-printing", "5"},
      {u"job-state-reasons", u"job-incoming", "5"},           {u"job-state-reasons", u"job-canceled-at-device", "7"},
      {u"job-state-reasons", u"aborted-by-system", "8"},      {u"job-state-reasons", u"job-completed-with-warnings", "9"},
      {u"job-state-reasons", u"job-completed-successfully", "9"},
      {u"job-state-reasons", u"job-canceled-by-user", "7"},  {u"job-state-reasons", u"job-canceled-by-operator", "7"},
      {u"job-state-reasons", u"context-based-restrictions-violated", "8"},
      {u"job-state-reasons", u"job-held-on-create", "4"},     {u"job-state", u"6", "6"},
      {u"job-state", u"3", "3"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszState);
    EXPECT_EQ(c.pszState, JtKeyword(JobStatus::GetQlnkJobStatus(JtV(c.pszFeature, c.pszValue))));
    EXPECT_EQ(c.pszState, JtKeyword(JobStatus::ListedJobState(JtV(c.pszFeature, c.pszValue), false)));
  }
  // What is no job state is never written as one: unknown, the job stands
  // pending while listed active and completed once listed finished.
  for (DM::tagValueEnum e : {DM::VAL_UNSPECIFIED, DM::VAL_JOB_NOTIFICATION_ON}) {
    EXPECT_EQ(DM::VAL_UNSPECIFIED, JobStatus::GetQlnkJobStatus(e));
    EXPECT_EQ(DM::VAL_JOB_STATE_3, JobStatus::ListedJobState(e, false));
    EXPECT_EQ(DM::VAL_JOB_STATE_9, JobStatus::ListedJobState(e, true));
  }
}

TEST_F(JobStatusTest, TheModelListsActiveJobsFirstThenCompletedOnes) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=P;");
  JobModelSource oSource;
  OpenJobStatus oJobs;
  std::unique_ptr<DataModelManager> apoModel = ModelWith(oSource, nullptr);
  oJobs.Prepare(m_apoProduct.get(), kszJobDevice);
  oJobs.Active() = {Active(u"a.txt", JtV(u"job-state-reasons", u"job-printing"), 2, u"2026-03-04T10:20:30", u"100"),
                    Active(u"b.txt", JtV(u"job-state", u"4"), 1, u"", u"101", u"c-7"),
                    Active(u"c.txt", DM::VAL_UNSPECIFIED, 3, u"2026-03-04T11:00:00", u"102")};
  oJobs.Completed() = {Completed(u"d.txt", JtV(u"job-state-reasons", u"job-completed-successfully"), u"12", u"2026-03-04T09:00:00"),
                       Completed(u"e.txt", JtV(u"job-state", u"7"), u"", u"")};
  ASSERT_TRUE(oJobs.AfterDownload(Services(*apoModel)));
  EXPECT_FALSE(oJobs.Changed());
  // The blank times are reported; their items carry no time.
  EXPECT_EQ(1u, CountReports(u"!pActive->JobSubmitTime.IsBlank()"));
  EXPECT_EQ(1u, CountReports(u"!pComplete->JobCompleteTime.IsBlank()"));
  const std::vector<ModelJob> kv = ModelJobs(Services(*apoModel));
  ASSERT_EQ(5u, kv.size());
  const struct {
    int iJobId;
    const char* pszName;
    const char* pszState;
    const char* pszClient;
    const char* pszTime;
  } kaExpected[] = {
      {0, "a.txt", "5", "", "2026-03-04T10:20:30"}, {1, "b.txt", "4", "c-7", ""},
      {2, "c.txt", "3", "", "2026-03-04T11:00:00"}, {12, "d.txt", "9", "12", "2026-03-04T09:00:00"},
      {0, "e.txt", "7", "", ""},
  };
  for (size_t i = 0; i < kv.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kaExpected[i].iJobId, kv[i].iJobId);
    EXPECT_EQ(kaExpected[i].pszName, kv[i].strName);
    EXPECT_EQ(kaExpected[i].pszState, kv[i].strState);
    EXPECT_EQ(kaExpected[i].pszClient, kv[i].strClient);
    EXPECT_EQ(kaExpected[i].pszTime, kv[i].strTime);
    EXPECT_EQ(i < 3 ? "alice" : "bob", kv[i].strOwner);
  }
  EXPECT_EQ(2, kv[0].iCopies);

  // An unchanged cycle leaves the model; an empty one empties the list.
  oJobs.Active().clear();
  ASSERT_TRUE(oJobs.AfterDownload(Services(*apoModel)));
  EXPECT_EQ(5u, ModelJobs(Services(*apoModel)).size());
  oJobs.Completed().clear();
  oJobs.SetChanged(true);
  ASSERT_TRUE(oJobs.AfterDownload(Services(*apoModel)));
  EXPECT_EQ(0u, ModelJobs(Services(*apoModel)).size());
}

TEST_F(JobStatusTest, FamiliesWithoutAJobSourceLeaveTheModelAndTarvosBelow37DownloadsNothing) {
  const struct {
    const char16_t* pszMap;
    bool fChangedAfter;
  } kaCases[] = {
      {u"CONTROLLERFAMILY=Q;", false},
      {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;", true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(JtText(CXString(c.pszMap)));
    MakeProduct(u"TST1", c.pszMap);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszJobDevice);
    ASSERT_TRUE(o.Changed());
    o.DownloadJobs();
    EXPECT_EQ(c.fChangedAfter, o.Changed());
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
}

TEST_F(JobStatusTest, TheGetJobsRequestIsTheTemplatesAndOnlyNewAnswersCount) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const std::string kstrFirst = JobsDocument(JobsCreated("2026-01-01T10:00:00") + "<job-name>a</job-name>");
  const struct {
    const char* pszName;
    std::string strSecond;
    bool fChanged;
  } kaCases[] = {
      {"only the creation time differs", JobsDocument(JobsCreated("2026-01-01T10:00:09") + "<job-name>a</job-name>"), false},
      {"same length, another job", JobsDocument(JobsCreated("2026-01-01T10:00:00") + "<job-name>b</job-name>"), true},
      {"only the creation time differs, in length", JobsDocument(JobsCreated("2026-01-01T10:00:009") + "<job-name>a</job-name>"),
       true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszJobDevice);
    o.SetLanguage(u"en-us");
    m_oWeb.SetBody("/get-jobs", kstrFirst);
    ASSERT_TRUE(o.GetQlnkJobStatus());
    EXPECT_EQ(kstrFirst, o.Answer());
    o.SetChanged(false);
    m_oWeb.SetBody("/get-jobs", c.strSecond);
    ASSERT_TRUE(o.GetQlnkJobStatus());
    EXPECT_EQ(c.fChanged, o.Changed());
    EXPECT_EQ(c.fChanged ? c.strSecond : kstrFirst, o.Answer());
  }
  CXString csDomain;
  User::GetCurrentUsersDomain(csDomain);
  std::u16string strDomain(csDomain.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(strDomain);
  const std::vector<ordantest::LoopbackHttpServer::Request> kvRequests = m_oWeb.Requests();
  ASSERT_FALSE(kvRequests.empty());
  EXPECT_EQ("/get-jobs", kvRequests[0].strPath);
  EXPECT_EQ("attributes-charset=utf-8&attributes-natural-language=en-us&which-jobs=all&job-originating-user-name="
            "&job-originating-user-domain=" +
                JtText(CXString(strDomain.c_str())) +
                "&my-jobs=false&limit=50&requested-attributes=date-time-at-creation,date-time-at-completed,job-copies,"
                "job-id,job-id-from-client,job-name,job-originating-user-name,job-state,job-state-reasons,job-uri,"
                "job-state-message,job-message-from-operator",
            kvRequests[0].strQuery);
}

TEST_F(JobStatusTest, AnswersThatAreNoJobAnswersOrFailKeepTheOldAnswer) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const std::string kstrGood = JobsDocument("<job-name>a</job-name>");
  ordantest::LoopbackHttpServer::Answer oServerError, oRefused, oOther;
  oServerError.iStatus = 500;
  oRefused.iStatus = 401;
  oOther.strBody = "<GetPrinterElementsResponse/>";
  const struct {
    const char* pszName;
    ordantest::LoopbackHttpServer::Answer oAnswer;
    bool fStops;
  } kaCases[] = {{"a server error", oServerError, false}, {"a refusal", oRefused, true}, {"another answer", oOther, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszJobDevice);
    m_oWeb.SetBody("/get-jobs", kstrGood);
    ASSERT_TRUE(o.GetQlnkJobStatus());
    o.SetChanged(false);
    m_oWeb.SetAnswer("/get-jobs", c.oAnswer);
    EXPECT_FALSE(o.GetQlnkJobStatus());
    EXPECT_EQ(c.fStops, o.StopsLooping());
    EXPECT_FALSE(o.Changed());
    EXPECT_EQ(kstrGood, o.Answer());
  }
}

TEST_F(JobStatusTest, TheKeptAnswerWaitsForTheModelsIntegratorAndIsImportedThen) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  OpenJobStatus o;
  o.Prepare(m_apoProduct.get(), kszJobDevice);
  o.SetAnswer(JobsDocument("<job-name>a</job-name>"));
  // Before the model integrated the object, the import is skipped and the
  // change stays pending.
  JobModelSource oSource;
  std::unique_ptr<DataModelManager> apoBare = ModelWith(oSource, nullptr);
  ASSERT_TRUE(o.AfterDownload(Services(*apoBare)));
  EXPECT_TRUE(o.Changed());

  JobModelSource oSecond;
  OpenJobStatus oIntegrated;
  oIntegrated.Prepare(m_apoProduct.get(), kszJobDevice);
  oIntegrated.SetAnswer(JobsDocument("<job-name>a</job-name>"));
  std::unique_ptr<DataModelManager> apoModel = ModelWith(oSecond, &oIntegrated);
  ASSERT_TRUE(oIntegrated.AfterDownload(Services(*apoModel)));
  EXPECT_FALSE(oIntegrated.Changed());
  EXPECT_EQ("", oIntegrated.PrinterUri());
  // A data-service printer without an answer yet writes the empty device list.
  OpenJobStatus oNoAnswer;
  oNoAnswer.Prepare(m_apoProduct.get(), kszJobDevice);
  oNoAnswer.Active() = {Active(u"x", DM::VAL_UNSPECIFIED, 1, u"2026-03-04T10:20:30", u"1")};
  ASSERT_TRUE(oNoAnswer.AfterDownload(Services(*apoBare)));
  EXPECT_EQ(1u, ModelJobs(Services(*apoBare)).size());
}

}  // namespace

namespace {

TEST_F(JobStatusTest, ADownloadOnItsOwnThreadReachesTheModel) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.8;");
  // One page answers both requests: each looks only for its own list.
  m_oWeb.SetBody("/device.xml",
                 "<device><completedJobs><job><clientjobID>12</clientjobID><jobName>done.txt</jobName>"
                 "<completionReason>job-completed-successfully</completionReason><completionTime>0</completionTime>"
                 "</job></completedJobs><activeJobs><job><jobName>a.txt</jobName><submissionTime>0</submissionTime>"
                 "<activeReason>job-printing</activeReason><jobID>5</jobID></job></activeJobs></device>");
  JobModelSource oSource;
  std::unique_ptr<DataModelManager> apoModel = ModelWith(oSource, nullptr);
  OpenJobStatus o;
  o.SetRefreshRate(60000);
  o.Initialize(ThreadedBidi::UPDATE_REPEATEDLY, CXString(kszJobDevice), m_apoProduct.get(), false);
  o.UpdateDataModel(apoModel.get(), &apoModel->GetFeatureServices(), &apoModel->GetCapabilitiesIntegrator());
  ASSERT_TRUE(biditest::PumpUntil([&] { return ModelJobs(Services(*apoModel)).size() == 2; }));
  const std::vector<ModelJob> kv = ModelJobs(Services(*apoModel));
  EXPECT_EQ("a.txt", kv[0].strName);
  EXPECT_EQ("5", kv[0].strState);
  EXPECT_EQ(12, kv[1].iJobId);
  EXPECT_EQ("9", kv[1].strState);
  EXPECT_FALSE(o.GetBidiSuccessStatus());  // nothing is ever cached
}

}  // namespace
