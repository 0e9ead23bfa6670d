#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Application.h"
#include "FreshPlatformRoot.h"
#include "HttpRequestImpl.h"
#include "LoopbackHttpServer.h"
#include "PlatformHandles.h"
#include "PlatformNls.h"
#include "PlatformPath.h"
#include "PlatformProcessLaunch.h"
#include "PlatformVersion.h"
#include "TelemetryFacts.h"
#include "TelemetryUtil.h"
#include "TelemetryUtil4Driver.h"
#include "WinHttp.h"
#include "WmiQuery.h"

namespace telemetrytest {

std::u16string U(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("telemetry", u"teluser", false)); }
  void TearDown() override {
    unsetenv("xTelemetryMode");
    plat::ResetProductInfoForTesting();
    plat::ResetPlatformVersionForTesting();
    plat::ResetWmiForTesting();
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(TelemetryTest, GuidTextsHaveTheirShapeAndIgnoreLetterCase) {
  const char16_t* kapszTexts[] = {u"", u"Printer", u"PRINTER", u"\u00C4rger-Stra\u00DFe 7", u"a b : c"};
  for (const char16_t* psz : kapszTexts) {
    const CXString kcs = HashToGuidText(psz);
    ASSERT_EQ(36, kcs.GetLength());
    for (int i = 0; i < 36; ++i) {
      const WCHAR c = kcs[i];
      if (i == 8 || i == 13 || i == 18 || i == 23)
        EXPECT_EQ(u'-', c);
      else
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) << i;
    }
  }
  EXPECT_EQ(U(HashToGuidText(u"Printer")), U(HashToGuidText(u"pRINTER")));
  EXPECT_EQ(ShortDigest(u"\u00C4RGER"), ShortDigest(u"\u00E4rger"));
  EXPECT_NE(U(HashToGuidText(u"a")), U(HashToGuidText(u"b")));
  // SHA-256 of "abc": ba7816bf 8f01cfea 414140de 5dae2223 ...
  EXPECT_EQ(u"ba7816bf-8f01-cfea-4141-40de5dae2223", U(HashToGuidText(u"ABC")));
}

TEST_F(TelemetryTest, EditionCodesAndTheSEditions) {
  struct {
    DWORD dwType;
    const char16_t* pszCode;
    bool fS;
  } kaCases[] = {{0x30, u"0x30", false}, {0x00, u"0x00", false}, {0x3A, u" ", false}, {0x87, u"0x87", false},
                 {0x86, u" ", false},    {0xB2, u" ", true},     {0xB3, u" ", true}};
  for (const auto& kro : kaCases) {
    plat::SetProductInfoForTesting(kro.dwType, false);
    bool fS = false;
    EXPECT_EQ(std::u16string(kro.pszCode), U(GetTelemetryOSEdition(fS))) << kro.dwType;
    EXPECT_EQ(kro.fS, fS) << kro.dwType;
  }
  plat::SetProductInfoForTesting(0x30, true);
  bool fS = false;
  EXPECT_EQ(u" ", U(GetTelemetryOSEdition(fS)));
}

TEST_F(TelemetryTest, ServerNamesComeFromTheCaption) {
  EXPECT_EQ(u"Win10", U(GetTelemetryOSName()));
  plat::PlatformVersion oVersion;
  oVersion.bProductType = VER_NT_SERVER;
  plat::SetPlatformVersionForTesting(oVersion);
  struct {
    const char16_t* pszCaption;
    const char16_t* pszName;
  } kaCases[] = {{u"Microsoft Windows Server 2019 Standard", u"WinServer2019"},
                 {u"Microsoft Windows Server 2022 Datacenter", u"WinServer2022"},
                 {u"Microsoft windows server 2016", u"WinServer2012"},
                 {u"Something else", u"WinServer2012"}};
  for (const auto& kro : kaCases) {
    plat::SetWmiObjectsForTesting(u"Win32_OperatingSystem", {{{{u"Caption", kro.pszCaption}}}});
    EXPECT_EQ(std::u16string(kro.pszName), U(GetTelemetryOSName()));
  }
  plat::SetWmiFailsForTesting(true);
  EXPECT_EQ(u"Win10", U(GetTelemetryOSName())) << "a failed query keeps the workstation name";
}

TEST_F(TelemetryTest, TwoProductsLeaveTheProductFactsEmpty) {
  plat::SetWmiObjectsForTesting(u"Win32_ComputerSystemProduct",
                                {{{{u"UUID", u"u1"}, {u"IdentifyingNumber", u"n1"}}},
                                 {{{u"UUID", u"u2"}, {u"IdentifyingNumber", u"n2"}}}});
  CXString csUuid, csNumber;
  EXPECT_TRUE(QueryComputerSystemProduct(csUuid, csNumber));
  EXPECT_TRUE(csUuid.IsEmpty());
  EXPECT_TRUE(csNumber.IsEmpty());
  EXPECT_EQ(U(HashToGuidText(CXString(u" :  : ") + GetTelemetryMachineIdentity())), U(GetTelemetryDeviceId()));
}

TEST_F(TelemetryTest, TheModeVariableChoosesKeyAnonymityAndDataFile) {
  struct {
    const char* pszMode;  // null: unset
    const char16_t* pszKey;
    bool fAnonymous;
    bool fDataFile;
  } kaCases[] = {
      {nullptr, TelemetryUtil::kszProductionKey, true, false},
      {"", TelemetryUtil::kszProductionKey, true, false},
      {"devdump", TelemetryUtil::kszDevelopmentKey, false, true},
      {"Dev", TelemetryUtil::kszDevelopmentKey, false, false},
      {"TEST", TelemetryUtil::kszTestKey, false, false},
      {"TestDump", TelemetryUtil::kszTestKey, false, true},
      {"Debug", TelemetryUtil::kszProductionKey, true, false},
      {"TestDumps", TelemetryUtil::kszProductionKey, true, false},
  };
  for (const auto& kro : kaCases) {
    if (kro.pszMode == nullptr)
      unsetenv("xTelemetryMode");
    else
      setenv("xTelemetryMode", kro.pszMode, 1);
    const TelemetryUtil koUtil;
    EXPECT_EQ(std::u16string(kro.pszKey), U(koUtil.GetInstrumentationKey())) << (kro.pszMode ? kro.pszMode : "unset");
    EXPECT_EQ(kro.fAnonymous, koUtil.IsAnonymous());
    EXPECT_EQ(kro.fDataFile, koUtil.GetDataFileFlag());
  }
}

TEST_F(TelemetryTest, SessionsFollowTheRunTypeAndAppPidIsNeverSent) {
  struct {
    int iKind;  // 0 run, 1 page view, 2 print
    RunEventType eRunType;
    bool fAppPid;
    bool fJoinsAppSession;
  } kaCases[] = {{0, V3, true, true},        {0, AutoRun, true, true},  {0, DefaultEvent, true, true},
                 {0, Trackwell, true, false}, {1, Trackwell, true, true}, {2, V3, true, false},
                 {2, V3, false, false},       {0, V3, false, false}};
  for (const auto& kro : kaCases) {
    TelemetryUtil oUtil;
    TelemetryUtil::Properties mapProperties;
    if (kro.fAppPid) mapProperties[CXString(u"APP_PID")] = u"11111111-2222-3333-4444-555555555555";
    TelemetryUtil::Measurements mapMeasurements;
    const bool kfTracked = kro.iKind == 0   ? oUtil.TrackRunEvent(mapProperties, kro.eRunType)
                           : kro.iKind == 1 ? oUtil.TrackPageviewEvent(mapProperties, kro.eRunType)
                                            : oUtil.TrackPrintEvent(mapProperties, mapMeasurements);
    EXPECT_TRUE(kfTracked);
    EXPECT_EQ(mapProperties.end(), mapProperties.find(CXString(u"APP_PID")));
    const CXString kcsSession = oUtil.GetContextTag("ai.session.id");
    EXPECT_EQ(kro.fJoinsAppSession, kcsSession.Compare(u"11111111-2222-3333-4444-555555555555") == 0)
        << kro.iKind << " " << kro.eRunType;
    EXPECT_EQ(36, kcsSession.GetLength());
    const CXString kcsName = mapProperties[CXString(u"ApplicationName")];
    const char16_t* pszName = kro.iKind != 0 ? u"V3" : kro.eRunType == AutoRun ? u"CD AutoRun"
                                                    : kro.eRunType == Trackwell ? u"Trackwell" : u"V3";
    EXPECT_EQ(std::u16string(pszName), U(kcsName));
  }
}

TEST_F(TelemetryTest, CallerValuesWinAndProductionSendsNoNames) {
  TelemetryUtil oUtil;
  TelemetryUtil::Properties mapProperties;
  mapProperties[CXString(u"CallingApplication")] = u"mine.exe";
  mapProperties[CXString(u"ApplicationName")] = u"Own";
  TelemetryUtil::Measurements mapMeasurements;
  EXPECT_TRUE(oUtil.TrackPrintEvent(mapProperties, mapMeasurements));
  EXPECT_EQ(u"mine.exe", U(mapProperties[CXString(u"CallingApplication")]));
  EXPECT_EQ(u"Own", U(mapProperties[CXString(u"ApplicationName")]));
  EXPECT_EQ(mapProperties.end(), mapProperties.find(CXString(u"CallingAppVersion")));
  for (const char16_t* psz : {u"device_Id_Name", u"user_Id_Name", u"userDomain_Name"})
    EXPECT_EQ(mapProperties.end(), mapProperties.find(CXString(psz)));
  for (const char16_t* psz : {u"device_Id", u"Arch", u"ApplicationVersion", u"ClientOSBuild", u"ClientOSLang"})
    EXPECT_NE(mapProperties.end(), mapProperties.find(CXString(psz)));
  EXPECT_EQ(U(oUtil.GetContextTag("ai.device.id")), U(mapProperties[CXString(u"device_Id")]));
  setenv("xTelemetryMode", "Dev", 1);
  TelemetryUtil oDev;
  TelemetryUtil::Properties mapDev;
  oDev.TrackRunEvent(mapDev, V3);
  for (const char16_t* psz : {u"device_Id_Name", u"user_Id_Name", u"userDomain_Name"})
    EXPECT_NE(mapDev.end(), mapDev.find(CXString(psz)));
}

TEST_F(TelemetryTest, PrinterIdentifiersByWhatTheDeviceSaid) {
  struct {
    const char16_t* pszSerial;
    const char16_t* pszDns;
    const char16_t* pszPrefix;
    const char16_t* pszHashed;
  } kaCases[] = {{u"SN1", u"host.", u"NUM:", u"SN1"},
                 {u"SN1", u"a.b.c.", u"NAME:", u"a.b.c."},
                 {u"", u"host.", u"NAME:", u"host."},
                 {u"", u"", u"ADDR:", u"10.1.2.3"}};
  setenv("xTelemetryMode", "Test", 1);
  const TelemetryUtil koTest;
  unsetenv("xTelemetryMode");
  const TelemetryUtil koProduction;
  for (const auto& kro : kaCases) {
    CXString csId, csReadable;
    koTest.GetPrinterId(u"10.1.2.3", kro.pszSerial, kro.pszDns, csId, csReadable);
    const std::u16string kstrPrefix(kro.pszPrefix);
    ASSERT_EQ(static_cast<int>(kstrPrefix.size()) + 22, csId.GetLength());
    EXPECT_EQ(0, csId.Find(kro.pszPrefix));
    EXPECT_EQ(kstrPrefix + kro.pszHashed, U(csReadable));
    CXString csId2, csReadable2 = u"kept?";
    koProduction.GetPrinterId(u"10.1.2.3", kro.pszSerial, kro.pszDns, csId2, csReadable2);
    EXPECT_EQ(U(csId), U(csId2));
    EXPECT_TRUE(csReadable2.IsEmpty());
  }
  CXString csId = u"old", csReadable = u"old";
  koTest.GetPrinterId(u"", u"SN", u"x.", csId, csReadable);
  EXPECT_EQ(u"old", U(csId));
  EXPECT_EQ(u"old", U(csReadable));
}

class TelemetryTransportTest : public TelemetryTest {
 protected:
  void TearDown() override {
    plat::WinHttpRouteHostForTesting(u"ingest.test", 0, false);
    TelemetryTest::TearDown();
  }
  std::string DataFile() {
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    return plat::ToHostPath((std::u16string(sz) + u"Telemetrydatafile.txt").c_str());
  }
  UINT32 Send(const char16_t* pszHost, int iMethod, bool fDataFile, const char16_t* pszBody, int* piStatus,
              std::string* pstrBody) {
    ApplicationInsights::core::HttpRequest oRequest(new HttpRequestImpl(), iMethod, pszHost, u"/v2/track", fDataFile);
    oRequest.AddHeader(u"Content-Type", u"application/json");
    oRequest.SetBody(pszBody);
    *piStatus = -1;
    return oRequest.Send([&](const ApplicationInsights::core::HttpResponse& kro) {
      *piStatus = kro.iStatusCode;
      *pstrBody = kro.strBody;
    });
  }
};

TEST_F(TelemetryTransportTest, RequestsReachThePeerAndTheDataFileGetsEachBody) {
  ordantest::LoopbackHttpServer oServer;
  oServer.SetBody("/v2/track", "{\"itemsAccepted\":1}");
  oServer.SetBody("/v2/empty", "");
  plat::WinHttpRouteHostForTesting(u"ingest.test", oServer.Port(), true);
  int iStatus = 0;
  std::string strBody;
  for (int iMethod : {1, 0, 2}) {
    EXPECT_EQ(0u, Send(u"ingest.test", iMethod, false, u"[1]", &iStatus, &strBody));
    EXPECT_EQ(200, iStatus);
    EXPECT_EQ("{\"itemsAccepted\":1}", strBody);
  }
  EXPECT_FALSE(std::filesystem::exists(DataFile())) << "no data file without the flag";
  EXPECT_EQ(0u, Send(u"ingest.test", 1, true, u"[\"\u00E9\"]", &iStatus, &strBody));
  EXPECT_EQ(0u, Send(u"ingest.test", 1, true, u"[2]", &iStatus, &strBody));
  std::ifstream oFile(DataFile());
  std::string strAll((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ("[\"\xC3\xA9\"]\n[2]\n", strAll);
  struct stat oStat{};
  ASSERT_EQ(0, stat(DataFile().c_str(), &oStat));
  EXPECT_EQ(0600u, oStat.st_mode & 0777u);
  EXPECT_EQ(3u + 2u, oServer.Requests().size());
}

// The transport holds an answer whole: up to the maximum it arrives, one
// byte more fails the exchange with its error and no callback.
TEST_F(TelemetryTransportTest, AnAnswerOverTheMaximumFailsTheExchange) {
  ordantest::LoopbackHttpServer oServer;
  oServer.SetBody("/v2/track", std::string(kcbWinHttpMaximumAnswer, 'a'));
  plat::WinHttpRouteHostForTesting(u"ingest.test", oServer.Port(), true);
  int iStatus = 0;
  std::string strBody;
  EXPECT_EQ(0u, Send(u"ingest.test", 1, false, u"[1]", &iStatus, &strBody));
  EXPECT_EQ(200, iStatus);
  EXPECT_EQ(kcbWinHttpMaximumAnswer, strBody.size());
  oServer.SetBody("/v2/track", std::string(kcbWinHttpMaximumAnswer + 1, 'a'));
  strBody.clear();
  EXPECT_EQ(static_cast<UINT32>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE),
            Send(u"ingest.test", 1, false, u"[1]", &iStatus, &strBody));
  EXPECT_EQ(-1, iStatus);
  EXPECT_TRUE(strBody.empty());
}

TEST_F(TelemetryTransportTest, TheDataFileIsNeverReachedThroughALink) {
  const std::string kstrFile = DataFile();
  std::filesystem::create_directories(std::filesystem::path(kstrFile).parent_path());
  const std::string kstrTarget = m_oRoot.Root() + "/victim.txt";
  std::ofstream(kstrTarget) << "keep";
  ASSERT_EQ(0, symlink(kstrTarget.c_str(), kstrFile.c_str()));
  int iStatus = 0;
  std::string strBody;
  Send(u"", 1, true, u"[3]", &iStatus, &strBody);
  std::ifstream oFile(kstrTarget);
  std::string strAll((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ("keep", strAll);
}

TEST_F(TelemetryTransportTest, FailuresAnswerTheirErrorAndCallNoCallback) {
  int iStatus = 0;
  std::string strBody;
  EXPECT_EQ(static_cast<UINT32>(ERROR_WINHTTP_NAME_NOT_RESOLVED),
            Send(u"no-such-host.invalid", 1, false, u"[]", &iStatus, &strBody));
  EXPECT_EQ(-1, iStatus);
  // Without an endpoint nothing leaves the machine; the dump modes keep the body.
  EXPECT_NE(0u, Send(u"", 1, true, u"[4]", &iStatus, &strBody));
  EXPECT_EQ(-1, iStatus);
  std::ifstream oFile(DataFile());
  std::string strAll((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ("[4]\n", strAll);
  HttpRequestImpl oClosed;
  ApplicationInsights::core::HttpRequest oRequest(nullptr, 1, u"ingest.test", u"/", false);
  EXPECT_EQ(0xFFFFFFFFu, oClosed.Send(oRequest, nullptr));
}

std::vector<std::pair<std::u16string, std::u16string>> g_vTelemetryLaunches;

void RecordTelemetryLaunch(const CXString& krcsProgram, const CXString& krcsCommandLine) {
  g_vTelemetryLaunches.emplace_back(krcsProgram.GetLpcwstr(), krcsCommandLine.GetLpcwstr());
}

class TelemetryLauncherTest : public TelemetryTest {
 protected:
  void SetUp() override {
    TelemetryTest::SetUp();
    g_vTelemetryLaunches.clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(&RecordTelemetryLaunch);
  }
  void TearDown() override {
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    TelemetryTest::TearDown();
  }
};

TEST_F(TelemetryLauncherTest, TheCommandLineCarriesTheCompletedEvent) {
  Application::SetAppSesssionIdForTelemetry();
  const std::u16string kstrSession(Application::GetAppSesssionIdForTelemetry().GetLpcwstr());
  struct {
    const char16_t* pszEvent;
    bool fCallingApplication;
  } kaCases[] = {{u"Print|PrintEventType:Default", true},
                 {u"Run|RunEventType:print", false},
                 {u"PageView|RunEventType:V3", false}};
  for (const auto& kro : kaCases) {
    g_vTelemetryLaunches.clear();
    TelemetryUtil4Driver::NumberProperties mapNumbers;
    mapNumbers[CXString(u"Pages")] = 1;
    ASSERT_TRUE(TelemetryUtil4Driver::LaunchTelemetryHelperExe(nullptr, kro.pszEvent, {}, mapNumbers));
    ASSERT_EQ(1u, g_vTelemetryLaunches.size());
    const std::u16string& krstr = g_vTelemetryLaunches[0].second;
    EXPECT_NE(std::u16string::npos, krstr.find(u"APP_PID|" + kstrSession + u";"));
    EXPECT_EQ(kro.fCallingApplication, krstr.find(u"CallingApplication|") != std::u16string::npos);
    EXPECT_EQ(kro.fCallingApplication, krstr.find(u"CallingAppVersion|") != std::u16string::npos);
    EXPECT_NE(std::u16string::npos, krstr.find(u" \"Pages|1.000000;\""));
    EXPECT_NE(std::u16string::npos, krstr.find(std::u16string(u"\"") + kro.pszEvent + u"\" \"\" \""))
        << "no printer: an empty printer name";
  }
}

TEST_F(TelemetryLauncherTest, ArgumentsAreQuotedSoTheRelayReadsThemBack) {
  TelemetryUtil4Driver::TextProperties mapText;
  mapText[CXString(u"APP_PID")] = u"mine";
  mapText[CXString(u"CallingApplication")] = u"a\\\"b\\";
  ASSERT_TRUE(TelemetryUtil4Driver::LaunchTelemetryHelperExe(nullptr, u"Print|PrintEventType:Default", mapText, {}));
  ASSERT_EQ(1u, g_vTelemetryLaunches.size());
  const std::u16string& krstrProgram = g_vTelemetryLaunches[0].first;
  const std::u16string& krstr = g_vTelemetryLaunches[0].second;
  EXPECT_EQ(u"\\pulsesvc.exe", krstrProgram.substr(krstrProgram.size() - 13));
  WCHAR szCurrent[260] = {};
  GetCurrentDirectoryW(260, szCurrent);
  EXPECT_NE(std::u16string(szCurrent) + u"\\pulsesvc.exe", krstrProgram) << "never the current folder";
  std::u16string strProgram;
  std::vector<std::u16string> vArguments;
  ASSERT_TRUE(plat::SplitCommandLine(krstr.c_str(), strProgram, vArguments));
  ASSERT_EQ(4u, vArguments.size());
  EXPECT_EQ(u"APP_PID|mine;CallingApplication|a\\\"b\\;", vArguments[2]) << "read back as written";
  EXPECT_EQ(std::u16string::npos, krstr.find(u"CallingAppVersion"));
  EXPECT_EQ(u" \"\"", krstr.substr(krstr.size() - 3)) << "no measurements: an empty last argument";
}

}  // namespace telemetrytest
