// The device routes of the job lists: the Tarvos pages against the tests'
// HTTP server, the SNMP job table against snmpd with MIB data of our own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <string>

#include "JobStatusTestSupport.h"
#include "LoopbackHttpServer.h"
#include "PeerProgram.h"
#include "SimpleOID.h"
#include "SnmpdPeer.h"

namespace {

using namespace jobstatustest;
using recordedreports::CountReports;

const char16_t kszSourcesDevice[] = u"192.0.2.84";

ByteBuffer SrcPage(const std::string& krstr) {
  ByteBuffer buf;
  buf.assign(krstr.begin(), krstr.end());
  return buf;
}

std::string SrcActive(const std::list<JobStatus::_ActiveJob>& krl) {
  std::string str;
  for (const JobStatus::_ActiveJob& kro : krl)
    str += "[" + JtText(kro.ClientJobId) + "|" + JtText(kro.JobName) + "|" + JtText(kro.JobOwner) + "|" +
           JtKeyword(kro.JobStateReason) + "|" + std::to_string(kro.Copies) + "|" + JtText(kro.JobSubmitTime) + "|" +
           JtText(kro.DeviceJobId) + "]";
  return str;
}
std::string SrcCompleted(const std::list<JobStatus::_CompletedJob>& krl) {
  std::string str;
  for (const JobStatus::_CompletedJob& kro : krl)
    str += "[" + JtText(kro.ClientJobId) + "|" + JtText(kro.JobName) + "|" + JtText(kro.JobOwner) + "|" +
           JtKeyword(kro.JobStateReason) + "|" + JtText(kro.JobCompleteTime) + "]";
  return str;
}

// Local time is UTC for these tests.
class JobStatusSourcesTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    const char* psz = std::getenv("TZ");
    m_fHadTz = psz != nullptr;
    if (m_fHadTz) m_strTz = psz;
    setenv("TZ", "UTC", 1);
    tzset();
    DevlinkPeers::MapAddressToLoopbackPort(kszSourcesDevice, m_oWeb.Port());
  }
  void TearDown() override {
    if (m_fHadTz)
      setenv("TZ", m_strTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    BidiTest::TearDown();
  }
  void StartAgent(const std::string& krstrMib) {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
    m_apoAgent = std::make_unique<ordantest::SnmpdPeer>();
    ASSERT_TRUE(m_apoAgent->Start(krstrMib));
    DevlinkPeers::MapAddressToLoopbackPort(kszSourcesDevice, m_apoAgent->Port());
  }
  ordantest::LoopbackHttpServer m_oWeb;
  std::unique_ptr<ordantest::SnmpdPeer> m_apoAgent;
  bool m_fHadTz = false;
  std::string m_strTz;
};

TEST_F(JobStatusSourcesTest, TheCompletedPageGivesItsJobsInPageOrder) {
  const struct {
    const char* pszName;
    std::string strJobs;
    std::string strRecords;
    size_t cReports;
  } kaCases[] = {
      {"two jobs around other elements",
       "<job><clientjobID>12</clientjobID><jobName>a.txt</jobName><jobOwner>alice</jobOwner>"
       "<completionReason>job-completed-successfully</completionReason><completionTime>0</completionTime></job>"
       "<version>2</version><other/>"
       "<job><jobName>b.txt</jobName><completionReason>job-canceled-by-user</completionReason>"
       "<completionTime>1772619630</completionTime></job>",
       "[12|a.txt|alice|job-completed-successfully|1970-01-01T00:00:00][|b.txt||job-canceled-by-user|2026-03-04T10:20:30]",
       0},
      {"no time, no reason", "<job><jobName>c.txt</jobName></job>", "[|c.txt|||]", 0},
      {"an unknown reason", "<job><completionReason>job-exploded</completionReason><completionTime>60</completionTime></job>",
       "[||||1970-01-01T00:01:00]", 1},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    std::list<JobStatus::_ActiveJob> lActive;
    std::list<JobStatus::_CompletedJob> lCompleted;
    ASSERT_TRUE(JobStatus::ReadTarvosJobPage(
        SrcPage("<?xml version=\"1.0\"?><device><version>1</version><completedJobs>" + c.strJobs +
                "</completedJobs></device>"),
        false, lActive, lCompleted));
    EXPECT_EQ(c.strRecords, SrcCompleted(lCompleted));
    EXPECT_TRUE(lActive.empty());
    EXPECT_EQ(c.cReports, CountReports(u"Invalid Enum Value for Job State Reasons, need to add support potentially: "
                                       u"job-exploded"));
  }
}

TEST_F(JobStatusSourcesTest, TheActivePageGivesItsJobsWithDefinedMissingValues) {
  std::list<JobStatus::_ActiveJob> lActive;
  std::list<JobStatus::_CompletedJob> lCompleted;
  ASSERT_TRUE(JobStatus::ReadTarvosJobPage(
      SrcPage("<device><activeJobs>"
              "<job><clientjobID>c-1</clientjobID><jobName>a.txt</jobName><jobOwner>alice</jobOwner>"
              "<activeReason>job-printing</activeReason><submissionTime>120</submissionTime><copies>3x</copies>"
              "<jobID>77</jobID></job>"
              "<job><jobName>b.txt</jobName><copies>none</copies></job><job/>"
              "</activeJobs></device>"),
      true, lActive, lCompleted));
  EXPECT_EQ("[c-1|a.txt|alice|job-printing|3|1970-01-01T00:02:00|77][|b.txt|||0||][||||1||]", SrcActive(lActive));
  // Pages without their marker are no job pages; a broken page throws.
  EXPECT_FALSE(JobStatus::ReadTarvosJobPage(SrcPage("<device><completedJobs/></device>"), true, lActive, lCompleted));
  EXPECT_FALSE(JobStatus::ReadTarvosJobPage(SrcPage("<device><activeJobs/></device>"), false, lActive, lCompleted));
  EXPECT_ANY_THROW(JobStatus::ReadTarvosJobPage(SrcPage("<device><activeJobs><job></activeJobs>"), true, lActive,
                                                lCompleted));
}

TEST_F(JobStatusSourcesTest, TarvosPagesFromTheDevice) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;");
  const std::string kstrCompleted =
      "<device><completedJobs><job><clientjobID>9</clientjobID><completionTime>0</completionTime></job></completedJobs></device>";
  const std::string kstrActive = "<device><activeJobs><job><jobName>a</jobName><jobID>5</jobID></job></activeJobs></device>";
  ordantest::LoopbackHttpServer::Answer oCompleted, oActive, oFailed, oRefused, oBroken, oOther;
  oCompleted.strBody = kstrCompleted;
  oActive.strBody = kstrActive;
  oFailed.iStatus = 500;
  oRefused.iStatus = 401;
  oBroken.strBody = "<device><activeJobs><job></device>";
  oOther.strBody = "<html/>";
  const struct {
    const char* pszName;
    ordantest::LoopbackHttpServer::Answer oFirst, oSecond;
    bool fResult;
    bool fStops;
    const char* pszActive;
    const char* pszCompleted;
  } kaCases[] = {
      {"both pages", oCompleted, oActive, true, false, "[|a|||1||5]", "[9||||1970-01-01T00:00:00]"},
      {"the completed page failed", oFailed, oActive, true, false, "[|a|||1||5]", ""},
      {"the active page failed", oCompleted, oFailed, true, false, "", "[9||||1970-01-01T00:00:00]"},
      {"a refusal", oRefused, oActive, false, true, "", ""},
      {"a refused active page", oCompleted, oRefused, false, true, "", ""},
      {"no job page", oOther, oActive, false, false, "", ""},
      {"a broken page", oCompleted, oBroken, false, false, "", ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A server per case: nothing a case leaves queued reaches the next.
    ordantest::LoopbackHttpServer oWeb;
    DevlinkPeers::MapAddressToLoopbackPort(kszSourcesDevice, oWeb.Port());
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszSourcesDevice);
    oWeb.QueueAnswer("/device.xml", c.oFirst);
    oWeb.QueueAnswer("/device.xml", c.oSecond);
    std::list<JobStatus::_ActiveJob> lActive;
    std::list<JobStatus::_CompletedJob> lCompleted;
    EXPECT_EQ(c.fResult, o.GetTarvosJobStatus(lActive, lCompleted));
    EXPECT_EQ(c.fStops, o.StopsLooping());
    if (c.fResult) {
      EXPECT_EQ(c.pszActive, SrcActive(lActive));
      EXPECT_EQ(c.pszCompleted, SrcCompleted(lCompleted));
    }
    const std::vector<ordantest::LoopbackHttpServer::Request> kv = oWeb.Requests();
    ASSERT_GE(kv.size(), 1u);
    EXPECT_EQ("completedjobstatus=1&joblimit=20", kv[0].strQuery);
    if (kv.size() > 1) {
      EXPECT_EQ("activejobstatus=1", kv[1].strQuery);
    }
  }
}

TEST_F(JobStatusSourcesTest, TwoEqualCyclesUpdateTheModelOnceAndAChangeAgain) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.8;");
  OpenJobStatus o;
  o.Prepare(m_apoProduct.get(), kszSourcesDevice);
  const auto page = [](const char* pszCopies) {
    return std::string("<device><activeJobs><job><jobName>a</jobName><copies>") + pszCopies +
           "</copies><submissionTime>0</submissionTime></job></activeJobs></device>";
  };
  const struct {
    const char* pszName;
    std::string strActive;
    bool fChanged;
  } kaCycles[] = {{"the first", page("2"), true}, {"the same", page("2"), false}, {"other copies", page("3"), true},
                  {"all gone", "<device><activeJobs></activeJobs></device>", true}};
  for (const auto& c : kaCycles) {
    SCOPED_TRACE(c.pszName);
    ordantest::LoopbackHttpServer::Answer oNone, oActive;
    oNone.iStatus = 404;
    oActive.strBody = c.strActive;
    m_oWeb.QueueAnswer("/device.xml", oNone);
    m_oWeb.QueueAnswer("/device.xml", oActive);
    o.DownloadJobs();
    EXPECT_EQ(c.fChanged, o.Changed());
    o.SetChanged(false);  // the model took them
  }
  EXPECT_TRUE(o.Active().empty());
}

// The maker's job table: name pointers walked, texts in the text table.
const char kszJobName[] = ".1.3.6.1.4.1.253.8.59.6.1.1.5.";
const char kszJobOwner[] = ".1.3.6.1.4.1.253.8.59.6.1.1.6.";
const char kszJobStateColumn[] = ".1.3.6.1.4.1.253.8.59.6.1.1.9.";
const char kszJobBits[] = ".1.3.6.1.4.1.253.8.59.6.1.1.10.";
const char kszJobEnded[] = ".1.3.6.1.4.1.253.8.59.16.1.1.7.";
const char kszJobSubmitted[] = ".1.3.6.1.4.1.253.8.59.10.1.1.10.";
const char kszJobCopies[] = ".1.3.6.1.4.1.253.8.59.10.1.1.4.";
const char kszTexts[] = ".1.3.6.1.4.1.253.8.51.5.1.1.4.";

// One job row at P1.P2.tail: name text 5, owner text 6 in the row's partition.
std::string SrcJobRow(int iP1, const std::string& krstrIndex, int iState, int iBits) {
  const std::string kstrP1 = std::to_string(iP1), kstrRow = kstrP1 + "." + krstrIndex;
  return std::string(kszJobName) + kstrRow + " integer 5\n" + kszJobOwner + kstrRow + " integer 6\n" + kszTexts + kstrP1 +
         ".5.3 string report.pdf\n" + kszTexts + kstrP1 + ".6.3 string alice\n" + kszJobStateColumn + kstrRow +
         " integer " + std::to_string(iState) + "\n" + kszJobBits + kstrRow + " integer " + std::to_string(iBits) + "\n" +
         kszJobEnded + kstrRow + " octet 07 ea 03 04 0a 14 1e 00\n" + kszJobSubmitted + kstrRow +
         " octet 07 ea 03 04 09 00 05 00 2b 00 00\n" + kszJobCopies + kstrRow + " integer 2\n";
}
// A row that names nothing the device answers.
std::string SrcEmptyRow(int iP1, const std::string& krstrIndex) {
  return std::string(kszJobName) + std::to_string(iP1) + "." + krstrIndex + " integer 0\n";
}
std::string SrcPartition(int iEntry) {
  return ".1.3.6.1.2.1.25.3.2.1.2.1 objectid .1.3.6.1.2.1.25.3.1.5\n.1.3.6.1.2.1.25.3.2.1.2." + std::to_string(iEntry) +
         " objectid .1.3.6.1.4.1.253.8.52.2.55\n";
}

TEST_F(JobStatusSourcesTest, PellorRowsAreCompletedInThePartitionOfTheCompletedJobsDevice) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=P;");
  const struct {
    const char* pszName;
    std::string strMib;
    bool fResult;
    const char* pszActive;
    const char* pszCompleted;
  } kaCases[] = {
      {"partition 7", SrcPartition(7) + SrcJobRow(7, "1.3.58.100", 17, 0) + SrcEmptyRow(7, "1.3.58.101"), true, "",
       "[|report.pdf|alice|9|2026-03-04T10:20:30]"},
      {"partition 8", SrcPartition(8) + SrcJobRow(7, "1.3.58.100", 3, 0) + SrcEmptyRow(7, "1.3.58.101"), true,
       "[|report.pdf|alice|5|2|2026-03-04T09:00:05|100]", ""},
      {"cancelled by its bits", SrcPartition(7) + SrcJobRow(7, "1.3.58.100", 17, 0x200), true, "",
       "[|report.pdf|alice|7|2026-03-04T10:20:30]"},
      {"a longer middle", SrcPartition(8) + SrcJobRow(7, "1.2.4.58.3.9", 99, 0), true,
       "[|report.pdf|alice|7|2|2026-03-04T09:00:05|3.9]", ""},
      {"an empty table", SrcPartition(7), true, "", ""},
      {"no completed-jobs device", ".1.3.6.1.2.1.25.3.2.1.2.1 objectid .1.3.6.1.2.1.25.3.1.5\n" +
                                       SrcJobRow(7, "1.3.58.100", 17, 0), false, "", ""},
      // A device type is an identifier: a text that reads like one names no device.
      {"the completed-jobs device as a text", ".1.3.6.1.2.1.25.3.2.1.2.7 string 1.3.6.1.4.1.253.8.52.2.55\n" +
                                                  SrcJobRow(7, "1.3.58.100", 17, 0), false, "", ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    OpenJobStatus o;
    o.Prepare(m_apoProduct.get(), kszSourcesDevice);
    std::list<JobStatus::_ActiveJob> lActive;
    std::list<JobStatus::_CompletedJob> lCompleted;
    EXPECT_EQ(c.fResult, o.GetPellorJobStatus(lActive, lCompleted));
    EXPECT_EQ(c.pszActive, SrcActive(lActive));
    EXPECT_EQ(c.pszCompleted, SrcCompleted(lCompleted));
  }
}

TEST_F(JobStatusSourcesTest, FennickRowsAt151AreCompletedAndEmptyRowsStay) {
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=F;");
  StartAgent(SrcJobRow(151, "1.12.4", 17, 0x100) + SrcJobRow(152, "1.12.5", 8, 0) + SrcEmptyRow(152, "1.12.6"));
  OpenJobStatus o;
  o.Prepare(m_apoProduct.get(), kszSourcesDevice);
  std::list<JobStatus::_ActiveJob> lActive;
  std::list<JobStatus::_CompletedJob> lCompleted;
  ASSERT_TRUE(o.GetFennickJobStatus(lActive, lCompleted));
  EXPECT_EQ("[|report.pdf|alice|7|2026-03-04T10:20:30]", SrcCompleted(lCompleted));
  EXPECT_EQ("[|report.pdf|alice|4|2|2026-03-04T09:00:05|12.5][||||0||12.6]", SrcActive(lActive));
}

TEST_F(JobStatusSourcesTest, DeviceStatesAndDatesConvert) {
  const struct {
    int iState;
    bool fCompleted;
    int iBits;
    const char* pszState;
  } kaStates[] = {{3, false, 0, "5"},  {7, false, 0x380, "5"}, {6, false, 0, "3"}, {8, true, 0, "4"},
                  {11, false, 0, "4"}, {12, false, 0, "4"},    {13, false, 0, "6"}, {17, true, 0, "9"},
                  {17, true, 0x80, "7"}, {99, false, 0, "7"},  {1, false, 0, ""},  {1, true, 0x100, "7"}};
  for (const auto& c : kaStates) {
    SCOPED_TRACE(c.iState);
    EXPECT_EQ(c.pszState, JtKeyword(JobStatus::ConvertSnmpJobState(c.iState, c.fCompleted, c.iBits)));
  }
  const struct {
    std::u16string strOctets;
    const char* pszText;
  } kaDates[] = {
      {std::u16string{0x07, 0xea, 0x03, 0x04, 0x0a, 0x00, 0x1e}, "2026-03-04T10:00:30"},
      {std::u16string{0x07, 0xb2, 0x0c, 0x1f, 0x17, 0x3b, 0x3b, 0x09, 0x2b}, "1970-12-31T23:59:59"},
      {std::u16string{0x07, 0xea, 0x03}, ""},
      {std::u16string(8, u'\0'), ""},
      {u"", ""},
  };
  for (const auto& c : kaDates) {
    SCOPED_TRACE(c.pszText);
    SimpleOID o;
    std::copy(c.strOctets.begin(), c.strOctets.end(), o.szValue);
    o.iLength = static_cast<int>(c.strOctets.size());
    EXPECT_EQ(c.pszText, JtText(JobStatus::ConvertSnmpDateAndTime(o)));
  }
}

}  // namespace
