// The files and values the device interface fetches for the rest of the
// driver: the paper catalog from the data service (a loopback server), the
// stock library through a fetcher of the tests' own, the LAN fax values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "DeviceInterface.h"
#include "EventId.h"
#include "EventNotification.h"
#include "LoopbackHttpServer.h"
#include "LowRightsStorage.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "PlatformProcessLaunch.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "User.h"
#include "XmllintJudge.h"
#include "devicestatus.h"

namespace {

namespace fs = std::filesystem;

const char16_t kszFilesDevice[] = u"192.0.2.85";
const char kszCatalog[] = "<media-col-database syntax=\"1setOf collection\"><media-col><media-key>plain</media-key>"
                          "</media-col></media-col-database>";

std::string FilesRead(const fs::path& krPath) {
  std::ifstream oIn(krPath, std::ios::binary);
  std::stringstream oText;
  oText << oIn.rdbuf();
  return oText.str();
}

// A status object whose directory-server record the test fills.
class LdapStatus : public DeviceStatus {
 public:
  LdapStatus() : DeviceStatus(0) { InitializeLDAPData(); }
  ~LdapStatus() override { ShutDownThreads(); }
  bool Update() override { return true; }
  bool GetLDAPServerData() override { return m_fLDAPServerDataValid; }
  _LDAPServerData& Ldap() { return m_oLDAPServerData; }
  void SetValid(bool f) { m_fLDAPServerDataValid = f; }
};

class DeviceInterfaceDeviceFilesTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszFilesDevice, m_oWeb.Port());
    MakeProduct(u"TST", u"PRINTERLANG=pscript;");
  }
  void TearDown() override {
    DeviceInterface::SetStockFetchForTesting(CXString(), 0);
    m_apoInterface.reset();
    BidiTest::TearDown();
  }
  DeviceInterface& Interface(const char16_t* pszPort) {
    CXString csName(u"Bidi Printer"), csPort(pszPort);
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
    return *m_apoInterface;
  }
  // A target file with old content, in Windows and host form.
  CXString Target(fs::path& rHost) {
    CXString cs(u"C:\\OrdanData\\target.file");
    rHost = plat::ToHostPath(cs.GetLpcwstr());
    fs::create_directories(rHost.parent_path());
    std::ofstream(rHost) << "old";
    return cs;
  }
  // The tests' fetcher: a script with the given body in a folder of its own.
  void Fetcher(const std::string& krstrBody) {
    const fs::path koFolder = plat::ToHostPath(u"C:\\FetchTools");
    fs::create_directories(koFolder);
    const fs::path koProgram = koFolder / "stockfetch.exe";
    std::ofstream(koProgram) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ArgsFile().string() << "'\n" << krstrBody << "\n";
    fs::permissions(koProgram, fs::perms::owner_all);
    DeviceInterface::SetStockFetchForTesting(CXString(u"C:\\FetchTools\\"), 200);
  }
  static fs::path ArgsFile() { return plat::ToHostPath(u"C:\\FetchTools\\args.txt"); }
  static CXString StockFile() {
    CXString cs = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
    if (!cs.IsEmpty() && cs.GetLpcwstr()[cs.GetLength() - 1] == u'\\') cs = cs.Left(cs.GetLength() - 1);
    return cs + CXString(u"\\RVKStockLibrary.qvc");
  }
  static fs::path StockHost() { return plat::ToHostPath(StockFile().GetLpcwstr()); }

  ordantest::LoopbackHttpServer m_oWeb;
  std::unique_ptr<DeviceInterface> m_apoInterface;
};

TEST_F(DeviceInterfaceDeviceFilesTest, TheCatalogIsCutFromAnAttributeAnswerOnly) {
  const std::string kstrResponse = "<GetPrinterElementsResponse>";
  const std::string kstrCatalog = kszCatalog;
  const struct {
    std::string strAnswer;
    DeviceInterface::_PaperCatalogAnswer eAnswer;
    std::string strCatalog = kszCatalog;
  } kaCases[] = {
      {"", DeviceInterface::PCA_NOT_AN_ANSWER},
      {"<html>" + kstrCatalog, DeviceInterface::PCA_NOT_AN_ANSWER},
      {kstrResponse + "<other/>", DeviceInterface::PCA_NO_CATALOG},
      {kstrResponse + "<media-col-database>", DeviceInterface::PCA_NO_CATALOG},
      // A closing tag before the only opening one is no catalog.
      {kstrResponse + "</media-col-database><media-col-database>", DeviceInterface::PCA_NO_CATALOG},
      {kstrResponse + "x" + kstrCatalog + "</GetPrinterElementsResponse>", DeviceInterface::PCA_CATALOG},
      {kstrCatalog + kstrResponse, DeviceInterface::PCA_CATALOG},
      // A catalog shorter than the frame grows the buffer.
      {kstrResponse + "<media-col-database/></media-col-database>", DeviceInterface::PCA_CATALOG,
       "<media-col-database/></media-col-database>"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.strAnswer);
    ByteBuffer bufFile;
    bufFile.assign(kr.strAnswer.begin(), kr.strAnswer.end());
    EXPECT_EQ(kr.eAnswer, DeviceInterface::BuildPaperCatalogFile(bufFile));
    if (kr.eAnswer != DeviceInterface::PCA_CATALOG) {
      EXPECT_EQ(kr.strAnswer, biditest::Text(bufFile));
      continue;
    }
    const std::string kstrFile = biditest::Text(bufFile);
    EXPECT_EQ(0u, kstrFile.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><dvcf version=\"2.0\" "
                                "qtsy-version=\"2.07\" xml:lang=\"en-us\"><current-settings>"));
    EXPECT_NE(std::string::npos, kstrFile.find("<current-settings>" + kr.strCatalog + "</current-settings></dvcf>"));
    EXPECT_EQ(kstrFile.size(), kstrFile.find("</dvcf>") + 7);
  }
}

TEST_F(DeviceInterfaceDeviceFilesTest, TheCatalogFileFollowsTheDevicesAnswer) {
  const struct {
    int iStatus;
    std::string strBody;
    bool fResult;
    const char* pszFile;  // null: no file; "old": untouched
  } kaCases[] = {
      {200, "<GetPrinterElementsResponse>" + std::string(kszCatalog) + "</GetPrinterElementsResponse>", true, "new"},
      {200, "<GetPrinterElementsResponse><printer-name>x</printer-name></GetPrinterElementsResponse>", true, nullptr},
      {200, "<html>busy</html>", false, "old"},
      {500, "<GetPrinterElementsResponse>" + std::string(kszCatalog), false, "old"},
  };
  DeviceInterface& ro = Interface(kszFilesDevice);
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.strBody);
    ordantest::LoopbackHttpServer::Answer oAnswer;
    oAnswer.iStatus = kr.iStatus;
    oAnswer.strBody = kr.strBody;
    m_oWeb.SetAnswer("/get-printer-attributes", oAnswer);
    fs::path oHost;
    CXString csTarget = Target(oHost);
    EXPECT_EQ(kr.fResult, ro.GetPaperCatalogFromDevice(csTarget));
    if (kr.pszFile == nullptr) {
      EXPECT_FALSE(fs::exists(oHost));
    } else if (std::string(kr.pszFile) == "old") {
      EXPECT_EQ("old", FilesRead(oHost));
    } else {
      EXPECT_NE(std::string::npos, FilesRead(oHost).find(kszCatalog));
      ordantest::ExpectXmllintAcceptsWherePresent(oHost.string());
    }
  }
  ASSERT_FALSE(m_oWeb.Requests().empty());
  EXPECT_NE(std::string::npos, m_oWeb.Requests().back().strQuery.find("requested-attributes=media-col-database"));

  // The model's event names the file.
  m_oWeb.SetBody("/get-printer-attributes", "<GetPrinterElementsResponse>" + std::string(kszCatalog));
  fs::path oHost;
  CXString csTarget = Target(oHost);
  ro.ProcessNotification(EventNotification(EventId(DataModelIds::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE), &csTarget),
                         DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_NE(std::string::npos, FilesRead(oHost).find(kszCatalog));
}

TEST_F(DeviceInterfaceDeviceFilesTest, TheFetchersCommandLineQuotesEveryArgumentAndRefusesOtherAddresses) {
  const CXString kcsProgram(u"C:\\Program Files\\Ordan\\stockfetch.exe");
  const CXString kcsOut(u"C:\\Users\\a \"b\"\\RVKStockLibrary.qvc");
  const struct {
    const char16_t* pszAddress;
    bool fStarts;
  } kaCases[] = {
      {u"192.0.2.1", true},       {u"[fe80:0:0:0:0:0:0:1]", true}, {u"printer-7.example.com", true},
      {u"", false},               {u"a b", false},                 {u"x\" -o \"/etc/passwd", false},
      {u"host;rm", false},        {u"[fe80::1%eth0 x]", false},    {u"-l", false},
      {u"h\\\"", false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(kr.pszAddress, kr.pszAddress + std::char_traits<char16_t>::length(kr.pszAddress)));
    const CXString kcsLine = DeviceInterface::BuildStockFetchCommandLine(kcsProgram, CXString(kr.pszAddress), kcsOut);
    ASSERT_EQ(kr.fStarts, !kcsLine.IsEmpty());
    if (!kr.fStarts) continue;
    std::u16string strProgram;
    std::vector<std::u16string> vArgs;
    ASSERT_TRUE(plat::SplitCommandLine(kcsLine.GetLpcwstr(), strProgram, vArgs));
    EXPECT_EQ(std::u16string(kcsProgram.GetLpcwstr()), strProgram);
    const std::vector<std::u16string> kvExpected{u"11", u"http://" + std::u16string(kr.pszAddress), u"-l", u"0",
                                                 u"-o", u"2", kcsOut.GetLpcwstr()};
    EXPECT_EQ(kvExpected, vArgs);
  }
}

TEST_F(DeviceInterfaceDeviceFilesTest, TheStockLibraryIsMovedOnlyWhenTheFetcherWroteIt) {
  const struct {
    const char* pszName;
    std::string strBody;
    bool fResult;
    const char16_t* pszReport;
  } kaCases[] = {
      {"writes", "printf 'stock' > '" + StockHost().string() + "'", true, nullptr},
      {"fails", "exit 3", false, u"failed to open file for reading!"},
      {"writes nothing", ": > '" + StockHost().string() + "'", false, u"is empty!"},
      // Still running when the wait ends: the file is looked for anyway.
      {"keeps running", "i=0; while [ ! -e '" + ArgsFile().string() + ".stop' ] && [ $i -lt 200 ]; do sleep 0.05; "
                        "i=$((i+1)); done",
       false, u"failed to open file for reading!"},
  };
  DeviceInterface& ro = Interface(kszFilesDevice);
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    recordedreports::ClearReports();
    fs::remove(StockHost());
    fs::create_directories(StockHost().parent_path());
    Fetcher(kr.strBody);
    fs::path oHost;
    CXString csTarget = Target(oHost);
    EXPECT_EQ(kr.fResult, ro.GetStockLibraryDataFromDevice(csTarget));
    EXPECT_EQ(kr.fResult, fs::exists(oHost));
    if (kr.fResult) {
      EXPECT_EQ("stock", FilesRead(oHost));
    }
    if (kr.pszReport != nullptr) {
      EXPECT_EQ(1u, recordedreports::CountReports(kr.pszReport));
    }
    std::ofstream(ArgsFile().string() + ".stop") << "";
    const std::string kstrArgs = FilesRead(ArgsFile());
    EXPECT_EQ("11\nhttp://192.0.2.85\n-l\n0\n-o\n2\n" + std::string(StockFile().GetAsMultiByte(0).data()) + "\n",
              kstrArgs);
    fs::remove(ArgsFile().string() + ".stop");
  }
}

TEST_F(DeviceInterfaceDeviceFilesTest, WithoutAPortOrAFetchableAddressNothingStartsAndTheTargetGoes) {
  Fetcher("exit 0");
  for (const char16_t* pszPort : {u"", u"bad host name"}) {
    Interface(pszPort);
    fs::remove(ArgsFile());
    fs::path oHost;
    CXString csTarget = Target(oHost);
    EXPECT_FALSE(m_apoInterface->GetStockLibraryDataFromDevice(csTarget));
    EXPECT_FALSE(fs::exists(oHost));
    EXPECT_FALSE(fs::exists(ArgsFile()));
  }
}

TEST_F(DeviceInterfaceDeviceFilesTest, TheFaxValuesAreWrittenInTheirOrderOnlyFromAValidRecord) {
  DeviceInterface& ro = Interface(kszFilesDevice);
  auto apoStatus = std::make_unique<LdapStatus>();
  LdapStatus& roStatus = *apoStatus;
  ro.m_pDeviceStatus = std::move(apoStatus);
  DeviceStatus::_LDAPServerData& rLdap = roStatus.Ldap();
  rLdap.iZEVOzeMem = 7;
  rLdap.iPrimaryPort = 636;
  rLdap.iBackupPort = 3269;
  rLdap.iServerFlag = 1;
  rLdap.iServerType = 2;
  CXString* apcs[] = {&rLdap.sAttribLoginName, &rLdap.sAttribName,     &rLdap.sAttribEmail,    &rLdap.sAttribPhone,
                      &rLdap.sAttribAddress,   &rLdap.sAttribOffice,   &rLdap.sAttribCity,     &rLdap.sAttribState,
                      &rLdap.sAttribZip,       &rLdap.sAttribCountry,  &rLdap.sAttribFax,      &rLdap.sPrimaryHostName,
                      &rLdap.sBackupHostName,  &rLdap.sPrimaryIP,      &rLdap.sBackupIP,       &rLdap.sDirRoot};
  for (size_t i = 0; i < std::size(apcs); ++i) *apcs[i] = CXString::FormatString(u"text %d", static_cast<int>(i));

  CXString csName, csPort;
  Printer().GetPrinterName(m_hPrinter, csName);
  Printer().GetPrinterPort(m_hPrinter, csPort);
  auto fnStorage = [&] {
    return std::make_unique<LowRightsStorage>(
        m_hPrinter, csName.GetLpcwstr(), u"PrinterPorts",
        OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(csPort, false).GetLpcwstr(), nullptr, nullptr,
        HKeyRegistry::Hkey_Local_Machine);
  };
  roStatus.SetValid(false);
  ro.UpdateZEVOzeRegistryInfo();
  EXPECT_EQ(-1, fnStorage()->GetLongValue(u"Fax", u"XZEVOzeMem", -1));

  roStatus.SetValid(true);
  ro.UpdateZEVOzeRegistryInfo();
  auto apoStorage = fnStorage();
  const std::vector<std::u16string> kvNames{
      u"XZEVOzeMem",          u"XLDAPPriPort",       u"XLDAPBackPort",      u"XLDAPServerFlag",   u"XLDAPServerType",
      u"XLDAPAttribLoginName", u"XLDAPAttribName",   u"XLDAPAttribEmail",   u"XLDAPAttribPhone",  u"XLDAPAttribAddress",
      u"XLDAPAttribOffice",   u"XLDAPAttribCity",    u"XLDAPAttribState",   u"XLDAPAttribZip",    u"XLDAPAttribCountry",
      u"XLDAPAttribFax",      u"XLDAPPriHostName",   u"XLDAPBackHostName",  u"XLDAPPriIP",        u"XLDAPBackIP",
      u"XLDAPDirRoot"};
  const int kaiLongs[] = {7, 636, 3269, 1, 2};
  for (size_t i = 0; i < kvNames.size(); ++i) {
    SCOPED_TRACE(std::string(kvNames[i].begin(), kvNames[i].end()));
    if (i < 5) {
      EXPECT_EQ(kaiLongs[i], apoStorage->GetLongValue(u"Fax", kvNames[i].c_str(), -1));
    } else {
      EXPECT_EQ(std::u16string(CXString::FormatString(u"text %d", static_cast<int>(i - 5)).GetLpcwstr()),
                std::u16string(apoStorage->GetStringValue(u"Fax", kvNames[i].c_str(), CXString()).GetLpcwstr()));
    }
  }
  std::vector<CXString> vStored;
  ASSERT_TRUE(apoStorage->EnumSubKeyNames(u"Fax", vStored));
  std::vector<std::u16string> vStoredNames;
  for (const CXString& kr : vStored) vStoredNames.emplace_back(kr.GetLpcwstr());
  EXPECT_EQ(kvNames, vStoredNames);
}

}  // namespace
