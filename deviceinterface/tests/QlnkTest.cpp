// The data-service requesters against the tests' HTTP server, and the
// device detection against snmpd.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AutoConfigQlnk.h"
#include "BasicDeviceDetection.h"
#include "BidiTestSupport.h"
#include "DeviceInterfaceTestAccess.h"
#include "DeviceCapabilitiesQlnk.h"
#include "DeviceSilence.h"
#include "FeatureIdList.h"
#include "LoopbackHttpServer.h"
#include "OptionFeatureRef.h"
#include "PlatformTime.h"
#include "PeerProgram.h"
#include "QlnkRequest.h"
#include "SilentDevice.h"
#include "SnmpdPeer.h"
#include "User.h"

namespace {

using biditest::Text;
using recordedreports::CountReports;
namespace DM = DataModelIds;
const char16_t kszQlnkDevice[] = u"192.0.2.71";
const char kszQlnkPath[] = "/get-printer-attributes";

std::string QlnkNarrow(const CXString& krcs) {
  std::string str;
  for (const WCHAR* p = krcs.GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
  return str;
}

std::string QlnkDocument(const std::string& krstrBody) {
  return "<?xml version=\"1.0\"?><GetPrinterElementsResponse>" + krstrBody + "</GetPrinterElementsResponse>";
}

// A model that supports job-accounting-required (or not).
class JobAccountingSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    const FeatureId oFeature(CXString(u"job-accounting-required"));
    FeatureIdList oList;
    oList.AddFeature(oFeature);
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(oFeature), {ValueId(oFeature, CXString(u"none")), ValueId(oFeature, CXString(u"all-jobs"))},
        true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Notes the setting as UpdateCurrentSettings left it, before the model
// imports the answer (the import may replace what the model supports).
class RecordingQlnk : public AutoConfigQlnk {
 public:
  bool UpdateDataModelWithBidiInfo() override;
  std::u16string m_strEnabled = u"<not asked>";
};

class QlnkTest : public biditest::BidiTest {
 public:
  static std::u16string CurrentKeywordOf(DataModelFeatureServices& roServices, const char16_t* pszFeature);

 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszQlnkDevice, m_oWeb.Port());
  }
  std::unique_ptr<DataModelManager> ModelWith(std::vector<DataSource*> vpoSources) {
    auto apo = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                  nullptr, false, false);
    vpoSources.insert(vpoSources.begin(), &m_oSource);
    apo->PopulateFromSourceData(vpoSources, false);
    return apo;
  }
  static std::u16string CurrentKeyword(DataModelManager& ro, const char16_t* pszFeature) {
    return CurrentKeywordOfImpl(static_cast<DataModelFeatureServices&>(ro.GetFeatureServices()), pszFeature);
  }
  static std::u16string CurrentKeywordOfImpl(DataModelFeatureServices& roServices, const char16_t* pszFeature) {
    const FeatureId oFeature{CXString(pszFeature)};
    if (!roServices.IsFeatureSupported(SettingIdentifier(oFeature), true)) return u"<unsupported>";
    ValueId o(DM::VAL_UNSPECIFIED);
    if (!roServices.GetOptionFeature(SettingIdentifier(oFeature)).GetValue(o, DM::E_UNSUPPORTED_OK)) return u"<none>";
    return o.GetValueName().GetLpcwstr();
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

std::u16string QlnkTest::CurrentKeywordOf(DataModelFeatureServices& roServices, const char16_t* pszFeature) {
  return CurrentKeywordOfImpl(roServices, pszFeature);
}

bool RecordingQlnk::UpdateDataModelWithBidiInfo() {
  m_strEnabled = QlnkTest::CurrentKeywordOf(static_cast<DataModelFeatureServices&>(*m_pFeatureServices.load()),
                                            u"kvnd-job-accounting-required-enabled");
  return AutoConfigQlnk::UpdateDataModelWithBidiInfo();
}

TEST_F(QlnkTest, ThePathCarriesTheEncodedParametersInTheirOrder) {
  const struct {
    const char16_t *pszLanguage, *pszUser, *pszDomain;
    std::string strPath;
  } kaCases[] = {
      {u"en-us", u"", u"",
       "get-printer-attributes?attributes-charset=utf-8&attributes-natural-language=en-us&document-format="
       "application%2Foctet-stream&job-originating-user-name=&job-originating-user-domain=&requested-attributes=a,b"},
      {u"de de", u"J\u00f6rg&Co", u"CORP/X",
       "get-printer-attributes?attributes-charset=utf-8&attributes-natural-language=de%20de&document-format="
       "application%2Foctet-stream&job-originating-user-name=J%C3%B6rg%26Co&job-originating-user-domain=CORP%2FX"
       "&requested-attributes=a,b"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strPath);
    EXPECT_EQ(c.strPath, QlnkNarrow(QlnkRequest::FormatGetPrinterAttributesPath(CXString(c.pszLanguage), CXString(c.pszUser),
                                                                            CXString(c.pszDomain), CXString(u"a,b"))));
  }
}

TEST_F(QlnkTest, TheQuickFlagTriesTwiceAndOtherwiseOnce) {
  ordantest::LoopbackHttpServer::Answer oFailure;
  oFailure.iStatus = 500;
  for (bool fQuick : {true, false}) {
    SCOPED_TRACE(fQuick);
    m_oWeb.ClearRequests();
    m_oWeb.SetBody(kszQlnkPath, QlnkDocument(""));
    m_oWeb.QueueAnswer(kszQlnkPath, oFailure);
    ByteBuffer buf;
    EXPECT_EQ(fQuick, QlnkRequest::Send(nullptr, fQuick, CXString(kszQlnkDevice), CXString(u"get-printer-attributes?x=1"),
                                        buf));
    EXPECT_EQ(fQuick ? 2u : 1u, m_oWeb.Requests().size());
    EXPECT_EQ(fQuick ? QlnkDocument("") : "", Text(buf));
  }
  m_oWeb.SetBody(kszQlnkPath, "");  // an empty answer is no success
  ByteBuffer buf;
  EXPECT_FALSE(QlnkRequest::Send(nullptr, true, CXString(kszQlnkDevice), CXString(u"get-printer-attributes"), buf));
}

TEST_F(QlnkTest, AnswersAreAcceptedAndNormalised) {
  const struct {
    std::string strIn, strOut;
  } kaCases[] = {
      {"<other/>", ""},
      {QlnkDocument("<a syntax=\"keyword\">x</a>"), QlnkDocument("<a syntax=\"keyword\">x</a>")},
      {QlnkDocument("<date-time-at-creation syntax=\"dateTime\">2026</date-time-at-creation><b/>"
                "<date-time-at-creation syntax=\"dateTime\">2027</date-time-at-creation>"),
       QlnkDocument("<b/><date-time-at-creation syntax=\"dateTime\">2027</date-time-at-creation>")},
      {QlnkDocument("<date-time-at-creation syntax=\"dateTime\">open"), QlnkDocument("<date-time-at-creation syntax=\"dateTime\">open")},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strIn);
    ByteBuffer buf;
    buf.assign(c.strIn.begin(), c.strIn.end());
    EXPECT_EQ(c.strOut, Text(QlnkRequest::ToAnsiBytes(QlnkRequest::AcceptAndNormalize(buf))));
  }
}

TEST_F(QlnkTest, AutoConfigQlnkRepairsTheUnitKeywordAndDerivesJobAccounting) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const std::string kstrUnit =
      "<installable-output-delivery-unit-actual syntax=\"keyword\">office finisher b4</installable-output-delivery-unit-actual>";
  const struct {
    const char* pszName;
    std::string strBody;
    bool fAccountingModel;
    std::u16string strEnabled;
  } kaCases[] = {
      {"listed as unsupported", "<unsupported-attributes>job-accounting-required</unsupported-attributes>", true, u"on"},
      {"not listed", "<unsupported-attributes>web-link-system</unsupported-attributes>", true, u"off"},
      {"no section: the default stays", "", true, u"off"},
      {"a model without job-accounting-required", "<unsupported-attributes>job-accounting-required</unsupported-attributes>",
       false, u"<unsupported>"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    m_oWeb.ClearRequests();
    m_oWeb.SetBody(kszQlnkPath, QlnkDocument("<date-time-at-creation syntax=\"dateTime\">now</date-time-at-creation>" +
                                     kstrUnit + c.strBody));
    RecordingQlnk oQlnk;
    oQlnk.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszQlnkDevice), m_apoProduct.get(), false);
    ASSERT_TRUE(oQlnk.GetBidiSuccessStatus());
    const std::string strStored = QlnkDocument(
        "<installable-output-delivery-unit-actual syntax=\"keyword\">officefinisherb4</installable-output-delivery-unit-actual>" +
        c.strBody);
    EXPECT_EQ(strStored, QlnkTestAccess::Answer(oQlnk));
    EXPECT_EQ(1u, CountReports(u"has an extra space"));
    EXPECT_EQ(strStored, Text(biditest::CachedBytes(m_hPrinter, kszQlnkDevice, u"QlnkCaps", 1)));
    ASSERT_EQ(1u, m_oWeb.Requests().size());
    EXPECT_NE(std::string::npos,
              m_oWeb.Requests()[0].strQuery.find("&requested-attributes=installable-options-actual-col,web-link-system,"));
    JobAccountingSource oAccounting;
    std::vector<DataSource*> vpo;
    if (c.fAccountingModel) vpo.push_back(&oAccounting);
    vpo.push_back(&oQlnk);
    std::unique_ptr<DataModelManager> apoModel = ModelWith(vpo);
    EXPECT_EQ(c.strEnabled, oQlnk.m_strEnabled);
  }
}

TEST_F(QlnkTest, TwoColourCapabilityDownloadsCacheTwoRecordsAndTheEndMark) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  m_oWeb.SetBody(kszQlnkPath, QlnkDocument("<one/>"));
  DeviceCapabilitiesQlnk oCaps;
  oCaps.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszQlnkDevice), m_apoProduct.get(), false);
  m_oWeb.SetBody(kszQlnkPath, QlnkDocument("<two/>"));
  ASSERT_TRUE(DeviceCapabilitiesQlnk::RunDeviceCapabilitiesQlnkDownloadQuery(
      &oCaps, QlnkRequest::BuildGetPrinterAttributesPath(CXString(u"en-us"), CXString(u"x"))));
  oCaps.CacheBidiData();
  const std::string kstrOne = QlnkDocument("<one/>"), kstrTwo = QlnkDocument("<two/>");
  auto le32 = [](size_t n) { return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; };
  const std::string kstrCache = le32(kstrOne.size()) + kstrOne + le32(kstrTwo.size()) + kstrTwo + le32(0);
  EXPECT_EQ(kstrCache, Text(biditest::CachedBytes(m_hPrinter, kszQlnkDevice, u"QlnkDevCaps", 1)));
  // Cut records give the complete ones before the cut; four zero bytes none.
  const struct {
    size_t cb;
    size_t cAnswers;
  } kaCuts[] = {{kstrCache.size(), 2}, {kstrCache.size() - 4, 1}, {4 + kstrOne.size() + 4, 1}, {10, 0}, {4, 0}, {3, 0}};
  for (const auto& c : kaCuts) {
    SCOPED_TRACE(c.cb);
    ByteBuffer buf;
    buf.assign(kstrCache.begin(), kstrCache.begin() + static_cast<std::ptrdiff_t>(c.cb));
    ASSERT_TRUE(QlnkTestAccess::Unpack(oCaps, buf));
    EXPECT_EQ(c.cAnswers, QlnkTestAccess::CachedAnswers(oCaps));
  }
  oCaps.IntegrateSourceData(Model());
  ByteBuffer bufZero;
  bufZero.assign(4, BYTE(0));
  ASSERT_TRUE(QlnkTestAccess::Unpack(oCaps, bufZero));
  EXPECT_TRUE(oCaps.UpdateDataModelWithCachedBidiInfo());
}

TEST_F(QlnkTest, ExcludedProductsNeverAskForColourCapabilities) {
  for (const char16_t* pszProduct : {u"Q9N0", u"Q9M0"}) {
    MakeProduct(pszProduct, u"Qlnk_SUPPORT=1;");
    m_oWeb.ClearRequests();
    m_oWeb.SetBody(kszQlnkPath, QlnkDocument("<one/>"));
    DeviceCapabilitiesQlnk oCaps;
    oCaps.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszQlnkDevice), m_apoProduct.get(), false);
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
}

TEST_F(QlnkTest, DetectionIdentifiesTheDeviceAndAnEmptyPortDetectsNothing) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.7\n"
                           ".1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Bidi Test\n"));
  MakeProduct(u"TST1", u"");
  const struct {
    const char16_t* pszPort;
    bool fDetected;
  } kaCases[] = {{u"192.0.2.72", true}, {u"", false}};
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.72", oAgent.Port());
  for (const auto& c : kaCases) {
    BasicDeviceDetection oDetection{CXString(u"public")};
    oDetection.Initialize(ThreadedBidi::UPDATE_ALWAYS, CXString(c.pszPort), m_apoProduct.get(), false);
    EXPECT_EQ(c.fDetected, oDetection.m_bDeviceDetected.load());  // done inside Initialize
    EXPECT_EQ(c.fDetected ? "Ordan Bidi Test" : "", QlnkNarrow(oDetection.m_sModelName));
    EXPECT_EQ(c.fDetected ? "1.3.6.1.4.1.253.8.7" : "", QlnkNarrow(oDetection.m_sSysObjectId));
  }
  // A device that answers only on its web server: the universal and mobile
  // drivers may ask the data service whatever their product data say.
  m_oWeb.SetBody(kszQlnkPath, QlnkDocument("<printer-make-and-model syntax=\"text\">Ordan Web</printer-make-and-model>"));
  for (const char16_t* pszProduct : {u"U5D0", u"m5p0", u"TST1"}) {
    MakeProduct(pszProduct, u"");
    BasicDeviceDetection oDetection{CXString()};
    oDetection.Initialize(ThreadedBidi::UPDATE_ALWAYS, CXString(kszQlnkDevice), m_apoProduct.get(), false);
    const bool fMay = std::u16string(pszProduct) != u"TST1";
    EXPECT_EQ(fMay, oDetection.m_bDeviceDetected.load());
    EXPECT_EQ(fMay ? "Ordan Web" : "", QlnkNarrow(oDetection.m_sModelName));
  }
}

// A detection with a bound on the device's answer: a device that answers
// is identified as without one; one that never answers (over SNMP, nor on
// its web server for the universal driver) counts as not detected when the
// bound has passed, and neither Initialize nor the destructor waits out
// the network's time-out (a second with a retry, five on the web).
// A device that answers the identification (snmpd) and one that never
// answers, both on loopback.
struct AnsweringAndSilentDevices {
  ordantest::SnmpdPeer oAgent;
  ordantest::SilentDevice oSilent;
  bool Start() {
    return oSilent.Port() != 0 && oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.7\n"
                                               ".1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Bidi Test\n");
  }
};

TEST_F(QlnkTest, ADetectionWithAnAnswerWaitEndsAtItWhenTheDeviceNeverAnswers) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  AnsweringAndSilentDevices oDevices;
  ASSERT_TRUE(oDevices.Start());
  ordantest::SnmpdPeer& oAgent = oDevices.oAgent;
  ordantest::SilentDevice& oSilent = oDevices.oSilent;
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.73", oAgent.Port());
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.74", oSilent.Port());
  // An address of its own: the one before is remembered as silent.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.75", oSilent.Port());
  constexpr DWORD kdwWait = 250;
  const struct {
    const char16_t* pszPort;
    const char16_t* pszProduct;
    bool fDetected;
  } kaCases[] = {{u"192.0.2.73", u"TST1", true}, {u"192.0.2.74", u"TST1", false}, {u"192.0.2.75", u"U5D0", false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(QlnkNarrow(CXString(c.pszPort)) + " " + QlnkNarrow(CXString(c.pszProduct)));
    MakeProduct(c.pszProduct, u"");
    oSilent.TakeRequests();
    {
      BasicDeviceDetection oDetection{CXString(u"public")};
      oDetection.SetAnswerWait(kdwWait);
      oDetection.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, CXString(c.pszPort), m_apoProduct.get(), false);
      EXPECT_EQ(c.fDetected, oDetection.m_bDeviceDetected.load());
      EXPECT_EQ(c.fDetected ? "1.3.6.1.4.1.253.8.7" : "", QlnkNarrow(oDetection.m_sSysObjectId));
    }
    // The asking stopped at the bound: the silent device took the first
    // request at most, never the retry a second later nor the web's request
    // after it (both came when Initialize and the destructor waited out the
    // time-outs).
    EXPECT_LE(oSilent.TakeRequests(), 1);
  }
}

// A detection with a bound on the answer (a job's) that found the device
// silent is remembered, for the device, by every later one:
// they find it silent at once without asking, even when it answers again,
// until the time has passed. A detection without a bound (learning the
// printer) always asks; an answer clears what was remembered.
TEST_F(QlnkTest, ADeviceFoundSilentIsNotAskedAgainByAJobWhileItsSilenceIsRemembered) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  AnsweringAndSilentDevices oDevices;
  ASSERT_TRUE(oDevices.Start());
  ordantest::SnmpdPeer& oAgent = oDevices.oAgent;
  ordantest::SilentDevice& oSilent = oDevices.oSilent;
  MakeProduct(u"TST1", u"");
  constexpr char16_t kszAddress[] = u"192.0.2.76";
  const auto Detected = [&](DWORD dwWait) {
    BasicDeviceDetection oDetection{CXString(u"public")};
    oDetection.SetAnswerWait(dwWait);
    oDetection.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, CXString(kszAddress), m_apoProduct.get(), false);
    return oDetection.m_bDeviceDetected.load();
  };
  const auto RememberSilenceAged = [&](int iSeconds) {
    plat::FakeClock oClock;
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    const int64_t kllNow = static_cast<int64_t>((static_cast<uint64_t>(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime);
    oClock.SetSystemFileTime(kllNow - int64_t(iSeconds) * 10000000ll);
    plat::ScopedClockForTesting oScoped(oClock);
    DeviceSilence::RecordAsking(CXString(kszAddress), CXString(u"XBasicDeviceDetection"), WAIT_TIMEOUT, false);
  };
  DevlinkPeers::MapAddressToLoopbackPort(kszAddress, oSilent.Port());
  EXPECT_FALSE(Detected(250));
  // It answers again; a job does not ask it yet.
  DevlinkPeers::MapAddressToLoopbackPort(kszAddress, oAgent.Port());
  EXPECT_FALSE(Detected(250));
  EXPECT_FALSE(Detected(250));
  EXPECT_TRUE(Detected(INFINITE)) << "learning asks the device whatever was remembered";
  EXPECT_FALSE(Detected(250));
  // Silent long enough ago: asked, and found answering.
  RememberSilenceAged(BasicDeviceDetection::kiSilenceRemembered + 1);
  EXPECT_TRUE(Detected(250));
  EXPECT_TRUE(Detected(250));
  // Silent a little while ago: remembered.
  RememberSilenceAged(BasicDeviceDetection::kiSilenceRemembered - 5);
  EXPECT_FALSE(Detected(250));
}

// Only a detection whose wait ran out finds the device silent: one refused
// at once (the device off the network, an address leading nowhere) leaves
// no record, so that nobody's refused asking spares every account's jobs
// the asking of a device that answers.
TEST_F(QlnkTest, OnlyADetectionWhoseWaitRanOutRecordsTheDeviceSilent) {
  AnsweringAndSilentDevices oDevices;
  ASSERT_NE(oDevices.oSilent.Port(), 0);
  MakeProduct(u"TST1", u"");
  constexpr char16_t kszRefusing[] = u"192.0.2.78", kszSilent[] = u"192.0.2.79";
  DevlinkPeers::MapAddressToLoopbackPort(kszSilent, oDevices.oSilent.Port());
  DevlinkPeers::SetUnmappedAddressesSilentForTesting(true);
  for (const char16_t* pszAddress : {kszRefusing, kszSilent}) {
    SCOPED_TRACE(QlnkNarrow(CXString(pszAddress)));
    BasicDeviceDetection oDetection{CXString(u"public")};
    oDetection.SetAnswerWait(250);
    oDetection.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, CXString(pszAddress), m_apoProduct.get(), false);
    EXPECT_FALSE(oDetection.m_bDeviceDetected.load());
  }
  DevlinkPeers::SetUnmappedAddressesSilentForTesting(false);
  DevlinkPeers::MapAddressToLoopbackPort(kszSilent, 0);
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(CXString(kszRefusing), CXString(u"XBasicDeviceDetection"), 120));
  EXPECT_TRUE(DeviceSilence::WasUnansweredWithin(CXString(kszSilent), CXString(u"XBasicDeviceDetection"), 120));
}

// A device that answers what the asking cannot take (here a datagram that
// is no SNMP; in a job short of memory, one the library finds no buffer
// for) was heard: the wait that runs out on it records no silence, and the
// jobs of every account go on asking the device.
TEST_F(QlnkTest, ADetectionThatHeardTheDeviceButTookNoAnswerRecordsNoSilence) {
  ordantest::SilentDevice oDevice;
  ASSERT_NE(oDevice.Port(), 0);
  MakeProduct(u"TST1", u"");
  constexpr char16_t kszAddress[] = u"192.0.2.80";
  DevlinkPeers::MapAddressToLoopbackPort(kszAddress, oDevice.Port());
  std::atomic<bool> fEnd{false};
  std::atomic<int> cAnswered{0};
  // Every request is answered at once with bytes that are no SNMP message.
  std::thread oAnswering([&] {
    while (!fEnd.load()) {
      char ab[2048];
      sockaddr_storage oFrom{};
      socklen_t cbFrom = sizeof oFrom;
      pollfd oWaiting{oDevice.UdpSocket(), POLLIN, 0};
      if (poll(&oWaiting, 1, 20) != 1) continue;
      if (recvfrom(oDevice.UdpSocket(), ab, sizeof ab, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&oFrom), &cbFrom) < 0)
        continue;
      static const char kszJunk[] = "not an SNMP message";
      if (sendto(oDevice.UdpSocket(), kszJunk, sizeof kszJunk, 0, reinterpret_cast<sockaddr*>(&oFrom), cbFrom) > 0)
        ++cAnswered;
    }
  });
  {
    BasicDeviceDetection oDetection{CXString(u"public")};
    oDetection.SetAnswerWait(250);
    oDetection.Initialize(ThreadedBidi::UPDATE_CACHE_IN_BACKGROUND, CXString(kszAddress), m_apoProduct.get(), false);
    EXPECT_FALSE(oDetection.m_bDeviceDetected.load());
  }
  fEnd = true;
  oAnswering.join();
  DevlinkPeers::MapAddressToLoopbackPort(kszAddress, 0);
  EXPECT_GT(cAnswered.load(), 0) << "the device was not asked";
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(CXString(kszAddress), CXString(u"XBasicDeviceDetection"), 120));
}

TEST_F(QlnkTest, TheCapabilitiesDocumentIsLoadedWithoutAThread) {
  MakeProduct(u"TST1", u"Dvcf=TST\\dvcf.xml;");
  WriteProductFile(ProductData::PD_DVCF, "<dvcf/>");
  DevCapInterface oDevCaps;
  oDevCaps.Initialize(ThreadedBidi::UPDATE_ALWAYS, CXString(kszQlnkDevice), m_apoProduct.get(), false);
  EXPECT_EQ("<dvcf/>", Text(oDevCaps.m_oCapabilitiesDocument));
  EXPECT_NE(-1, oDevCaps.m_sCapabilitiesDocumentPath.Find(u"dvcf.xml"));
  EXPECT_FALSE(oDevCaps.GetBidiSuccessStatus());
  EXPECT_TRUE(biditest::CachedBytes(m_hPrinter, kszQlnkDevice, u"XDevCapInterface", 1).empty());
}

}  // namespace
