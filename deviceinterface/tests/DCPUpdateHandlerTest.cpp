// Device compatibility pack checks against a repository folder of gcab
// cabinets and a download site served over TLS with a certificate made by
// openssl: what is listed, fetched and installed, what is refused, the
// version map and the printer-data value the UI plug-in reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <iostream>
#include <thread>

#include "DebugMessageManager.h"

#include "BidiTestSupport.h"
#include "CabCompressedBuffer.h"
#include "DCPUpdateHandler.h"
#include "LoopbackHttpsServer.h"
#include "MessageBoxPresenter.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "User.h"
#include "WaitForWork.h"

namespace {

// The narrow and the wide spelling must name the same host: the certificate and the pack URLs are
// made from the first, while the loopback mapping and the DownloadSiteHost value take the second.
const char kszDcpHost[] = "dcp.ordan.test";
const char16_t kszDcpHost16[] = u"dcp.ordan.test";
// Longer than the product ids used in most tests: "1.3.6.1.4.1.253.8.62.1.20" is its beginning and
// ".4.1.2.7" is left over, so a match there has to be by prefix and not by equality.
const char16_t kszDcpDevice[] = u"1.3.6.1.4.1.253.8.62.1.20.4.1.2.7";
// The site answers at exactly this path, and GetManifestUrl is compared with it. Its "5.3" is also
// the platform part of the pack names that the tests expect to be taken.
const char kszManifestPath[] = "/pub/drivers/Hallmere/dcp/win7/en/5.3_manifest.xml";

// Cuts each UTF-16 unit to one byte, so it suits the ASCII names, versions and URLs used here;
// other characters would come out changed.
std::string Narrow(const CXString& krcs) {
  std::string str;
  for (const WCHAR* p = krcs.GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
  return str;
}
// A file that cannot be opened reads as an empty string, so a missing version file shows up as a
// failed comparison and not as an exception.
std::string ReadHostFile(const std::string& krstr) {
  std::ifstream in(krstr, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pack as the maker builds it: V5.0/<product>/DCPVersion.txt, by gcab.
std::string GcabPack(const std::string& krstrProduct, const std::string& krstrVersion) {
  // The process id keeps test processes running side by side apart; the removal that follows
  // clears what an interrupted run with the same id may have left.
  const std::string strFolder = std::filesystem::temp_directory_path() / ("ordan-dcp-pack-" + std::to_string(getpid()));
  std::filesystem::remove_all(strFolder);
  std::filesystem::create_directories(strFolder + "/V5.0/" + krstrProduct);
  std::ofstream(strFolder + "/V5.0/" + krstrProduct + "/DCPVersion.txt") << krstrVersion;
  // The command changes into the folder first so that the cabinet stores the relative name
  // V5.0/<product>/DCPVersion.txt and not a path of the host. With "&&", a failed cd also gives a
  // nonzero status.
  const std::string strCommand = "cd '" + strFolder + "' && gcab -c -z pack.cab V5.0/" + krstrProduct +
                                 "/DCPVersion.txt >/dev/null 2>&1";
  // The function returns a value, which rules out ASSERT here. After a failure it goes on and
  // returns an empty pack, since pack.cab is then missing.
  EXPECT_EQ(0, std::system(strCommand.c_str()));
  std::string strPack = ReadHostFile(strFolder + "/pack.cab");
  std::filesystem::remove_all(strFolder);
  return strPack;
}

std::string Manifest(const std::string& krstrProducts) {
  return "<?xml version=\"1.0\"?><DCPManifest>" + krstrProducts + "</DCPManifest>";
}
// The object id is written with a blank on either side, so the manifest tests also need the parser
// to ignore them. The arguments go in without XML escaping: an "&" or "<" in one would spoil the
// document.
std::string ManifestProduct(const std::string& krstrId, const std::string& krstrSysObjectId,
                            const std::string& krstrVersion, const std::string& krstrUrl) {
  return "<Product productId=\"" + krstrId + "\"><SystemObjectIds><SystemObjectId> " + krstrSysObjectId +
         " </SystemObjectId></SystemObjectIds><Content version=\"" + krstrVersion + "\"><FileURL>" + krstrUrl +
         "</FileURL></Content></Product>";
}
std::string PackUrl(const std::string& krstrName) { return std::string("https://") + kszDcpHost + "/packs/" + krstrName; }

// Gives each test a TLS site of its own and an empty repository folder, both kept below
// m_strFolder, and a product of family TST. Message boxes are not shown: their texts collect in
// m_vBoxes and the answer is whatever m_iAnswer holds at that moment.
class DCPUpdateHandlerTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    // Goes first because the printer, the platform root and the registry written to below are set
    // up by it.
    BidiTest::SetUp();
    // The unpacking asks the spooler for the printer's driver.
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.gpd", u"C:\\D\\libtoolbase.so"));
    m_strFolder = std::filesystem::temp_directory_path() / ("ordan-dcp-" + std::to_string(getpid()));
    std::filesystem::remove_all(m_strFolder);
    std::filesystem::create_directories(m_strFolder + "/repo");
    // The order matters from here: the certificate and key files must exist before the server is
    // given their paths, and the server must be running before its port can be mapped to the host
    // name.
    ASSERT_TRUE(ordantest::MakeTestCertificate(m_strFolder, kszDcpHost));
    m_apoSite = std::make_unique<ordantest::LoopbackHttpsServer>(m_strFolder + "/cert.pem", m_strFolder + "/key.pem");
    ASSERT_TRUE(m_apoSite->IsReady());
    DevlinkPeers::MapAddressToLoopbackPort(kszDcpHost16, m_apoSite->Port());
    DevlinkPeers::TrustCertificateFileForTesting(m_strFolder + "/cert.pem");
    SetMachineValue(u"DownloadSiteHost", kszDcpHost16);
    MakeDcpProduct(u"TST");
    // The callback captures this fixture, so the previous presenter is kept for TearDown to put
    // back before the object goes. Since m_iAnswer is read at each call, a test can change the
    // answer between two checks.
    m_fnOldPresenter = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kro) {
      m_vBoxes.push_back(kro.strText);
      return m_iAnswer;
    });
  }
  void TearDown() override {
    // Undoes SetUp from the outside in: the presenter that points to this fixture, the trust (an
    // empty path withdraws it), the server, and then the folder with its certificate. The base
    // comes last, as it clears the address mappings and leaves the platform root.
    plat::SetMessageBoxPresenter(m_fnOldPresenter);
    DevlinkPeers::TrustCertificateFileForTesting(std::string());
    m_apoSite.reset();
    std::filesystem::remove_all(m_strFolder);
    BidiTest::TearDown();
  }
  // The printer's product, whose product code is its family folder.
  void MakeDcpProduct(const char16_t* pszFamily) {
    // MakeProduct records the family as the product id but always maps the files to "TST", so the
    // mapping is built again below with the family's own folder and a DCPVERSION.
    MakeProduct(pszFamily, u"");
    // Without clearing, emplace_back would add a second entry for the same printer behind the one
    // MakeProduct left.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((std::u16string(u"FAMPATH=") + pszFamily + u";DCPVERSION=1.0.0.0;").c_str()));
    // Replacing the object destroys the former one: a reference to the old *m_apoProduct must not
    // be used after this call, so handlers are built after it.
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  // A value of the pack key: a text, a number, or none (null).
  static void SetMachineValue(const char16_t* pszName, const char16_t* pszValue) {
    // Null becomes an empty text merely to keep the data pointer valid; the last argument then
    // asks for deletion. The size is in bytes and includes the terminator: "NO_DATA" has 7
    // characters and gives (7 + 1) * 2 = 16.
    const std::u16string str = pszValue != nullptr ? pszValue : u"";
    SetMachineData(pszName, REG_SZ, reinterpret_cast<const BYTE*>(str.c_str()), DWORD((str.size() + 1) * 2),
                   pszValue == nullptr);
  }
  static void SetMachineValue(const char16_t* pszName, DWORD dwValue) {
    SetMachineData(pszName, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue, false);
  }
  // Creates the key if it is not there yet, so the order in which values are set does not matter.
  // The result of the deletion is ignored, which lets a caller remove a value that was never set.
  // A failed ASSERT leaves this helper, not the calling test.
  static void SetMachineData(const char16_t* pszName, DWORD dwType, const BYTE* pb, DWORD cb, bool fDelete) {
    HKEY hKey = nullptr;
    ASSERT_EQ(0, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\DeviceCompatibilityPack", 0,
                                 nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
    if (fDelete)
      RegDeleteValueW(hKey, pszName);
    else
      RegSetValueExW(hKey, pszName, 0, dwType, pb, cb);
    RegCloseKey(hKey);
  }
  // Returns a temporary: the c_str() that callers pass on is valid only until the end of the
  // statement that constructs the handler.
  std::u16string Repository() const { return plat::ToWindowsPath(m_strFolder + "/repo"); }
  void WriteRepositoryFile(const std::string& krstrRelative, const std::string& krstrBytes) {
    const std::filesystem::path o(m_strFolder + "/repo/" + krstrRelative);
    std::filesystem::create_directories(o.parent_path());
    std::ofstream(o, std::ios::binary) << krstrBytes;
  }
  // Maps the one product TST to the given id, which may be a whole device id or just its
  // beginning.
  void WriteMappingFile(const std::string& krstrSysObjectId) {
    WriteRepositoryFile("Ordan_Product_Mapping.xml",
                        "<?xml version=\"1.0\"?><Mapping><Product productId=\"TST\"><SystemObjectId>" + krstrSysObjectId +
                            "</SystemObjectId></Product></Mapping>");
  }
  // The product's installed content, as an earlier pack left it.
  void InstallContent(const std::string& krstrProduct, const std::string& krstrVersion) {
    // The version file is written straight into the public folder, without a pack, so neither the
    // version map nor the printer's data learn of it.
    const std::string strFolder =
        plat::ToHostPath(m_apoProduct->GetPublicDCPFolderPath(true).GetLpcwstr()) + "/" + krstrProduct;
    std::filesystem::create_directories(strFolder);
    std::ofstream(strFolder + "/DCPVersion.txt") << krstrVersion;
  }
  std::string InstalledVersion(const std::string& krstrProduct) {
    return ReadHostFile(plat::ToHostPath(m_apoProduct->GetPublicDCPFolderPath(true).GetLpcwstr()) + "/" + krstrProduct +
                        "/DCPVersion.txt");
  }
  std::vector<std::string> Listed(const DCPUpdateHandler& kro) {
    std::vector<std::string> v;
    for (const CXString& krcs : kro.GetDcpFiles()) v.push_back(Narrow(krcs));
    return v;
  }
  // Zero is returned for a missing value as well as for a failed read, so an expected 0 means that
  // no update is announced to the queue.
  DWORD UpdatesPresent(HANDLE hPrinter) {
    DWORD dw = 0, dwType = 0, cb = 0;
    if (GetPrinterDataExW(hPrinter, u"PrinterDriverData", u"DCP_Updates_Present", &dwType, reinterpret_cast<LPBYTE>(&dw),
                          sizeof dw, &cb) != 0)
      return 0;
    return dw;
  }

  std::string m_strFolder;
  std::unique_ptr<ordantest::LoopbackHttpsServer> m_apoSite;
  plat::MessageBoxPresenter m_fnOldPresenter;
  std::vector<std::u16string> m_vBoxes;
  int m_iAnswer = IDNO;
};

TEST_F(DCPUpdateHandlerTest, VersionsCompareFromTheMostSignificantNumber) {
  const struct {
    const char16_t *pszInstalled, *pszOffered;
    bool fNewer;
  } kaCases[] = {
      {u"1.5.0.0", u"2.0.0.0", true},  // the part-by-part rule would never install it
      {u"1.2.3.3", u"1.2.3.4", true},  {u"1.2.3.4", u"1.2.3.4", false}, {u"2.0.0.0", u"1.9.9.9", false},
      {u"1.2", u"1.2.0.1", true},      {u"1.2.0.0", u"1.2", false},     {u"", u"1.0.0.0", false},
      {u"1.0.0.0", u"", false},        {u"1.10.0.0", u"1.9.0.0", false}, {u"x.y", u"0.0.0.1", true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(Narrow(CXString(c.pszInstalled)) + " " + Narrow(CXString(c.pszOffered)));
    EXPECT_EQ(c.fNewer, DCPUpdateHandler::IsVersionNewer(CXString(c.pszInstalled), CXString(c.pszOffered)));
  }
}

TEST_F(DCPUpdateHandlerTest, PackNamesAreProductPlatformVersionCabinetsOnly) {
  const struct {
    const char16_t* pszName;
    bool fValid;
  } kaCases[] = {
      {u"TST_5.3_2.0.0.0.cab", true}, {u"TST_5.3_2.0.0.0.CAB", true}, {u"TST_5.3_2.0.0.0.zip", false},
      {u"TST_5.3.cab", false},        {u"TST_5.3_2.0_x.cab", false},  {u"..\\TST_5.3_2.0.0.0.cab", false},
      {u"TST_5.3_..cab", false},      {u"a/b_5.3_1.cab", false},       {u"C:x_5.3_1.cab", false},
      {u"_5.3_1.cab", false},          {u"TST__1.cab", false},         {u"TST_5.3_.cab", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(Narrow(CXString(c.pszName)));
    EXPECT_EQ(c.fValid, DCPUpdateHandler::IsValidPackName(CXString(c.pszName)));
  }
}

TEST_F(DCPUpdateHandlerTest, TheRepositoryIsSearchedForTheDevicesPacksOnly) {
  WriteMappingFile("1.3.6.1.4.1.253.8.62.1.20");  // the beginning of the device's id
  const std::string strPack = GcabPack("TST", "2.0.0.0");
  // Older than the pack in the sub-folder, so the list must end with one pack for the product
  // whichever of the two the search meets first.
  WriteRepositoryFile("TST_5.3_1.5.0.0.cab", GcabPack("TST", "1.5.0.0"));
  WriteRepositoryFile("deep/er/TST_5.3_2.0.0.0.cab", strPack);
  WriteRepositoryFile("TST_4.0_9.0.0.0.CAB", GcabPack("TST", "9.0.0.0"));  // another platform
  WriteRepositoryFile("OTHR_5.3_3.0.0.0.cab", GcabPack("OTHR", "3.0.0.0"));  // another product
  WriteRepositoryFile("TST_5.3_1.0.0.0.txt", "not a cabinet");
  // A linked folder is not entered.
  std::filesystem::create_directories(m_strFolder + "/elsewhere");
  std::ofstream(m_strFolder + "/elsewhere/TST_5.3_8.0.0.0.cab") << strPack;
  std::filesystem::create_directory_symlink(m_strFolder + "/elsewhere", m_strFolder + "/repo/linked");

  DCPUpdateHandler o(CXString(kszDcpDevice), *m_apoProduct, Repository().c_str());
  bool fFound = false;
  ASSERT_TRUE(o.RecursiveDCPSearch(fFound, o.GetRepository(), false));
  std::vector<std::string> v = Listed(o);
  std::sort(v.begin(), v.end());
  // 2.0.0.0 replaces 1.5.0.0, or keeps it from being listed; the
  // sub-folder's pack keeps its path below the repository.
  EXPECT_EQ(std::vector<std::string>{"deep\\er\\TST_5.3_2.0.0.0.cab"}, v);

  // A forced check with current content still searches, and installs the
  // newest pack from its sub-folder.
  InstallContent("TST", "1.0.0.0");
  ASSERT_TRUE(o.IsDCPContentCurrent());
  DCPUpdateHandler oCheck(CXString(kszDcpDevice), *m_apoProduct, Repository().c_str());
  EXPECT_FALSE(oCheck.CheckForAndInstallDCPUpdates(false, nullptr));  // automatic, content current
  EXPECT_EQ("1.0.0.0", InstalledVersion("TST"));
  DCPUpdateHandler oForced(CXString(kszDcpDevice), *m_apoProduct, Repository().c_str());
  EXPECT_TRUE(oForced.CheckForAndInstallDCPUpdates(true, nullptr));
  EXPECT_EQ("2.0.0.0", InstalledVersion("TST"));
  EXPECT_EQ(3u, UpdatesPresent(m_hPrinter));  // without a window
  // Installing must leave the repository's own file in place; a pack fetched from the site, by
  // contrast, is expected to be gone from the temporary folder afterwards.
  EXPECT_TRUE(std::filesystem::exists(m_strFolder + "/repo/deep/er/TST_5.3_2.0.0.0.cab"));
  EXPECT_TRUE(m_apoSite->Requests().empty());  // a repository: no download site
}

TEST_F(DCPUpdateHandlerTest, TheRepositoryComesFromTheCallerOrTheMachine) {
  // A path from the caller wins over the stored one, and the stored text "NO_DATA" counts as no
  // repository at all.
  const struct {
    const char16_t* pszStored;  // null: no value
    bool fCallerPath;
    bool fHasRepository;
  } kaCases[] = {{nullptr, false, false}, {u"NO_DATA", false, false}, {u"NO_DATA", true, true},
                 {u"C:\\Stored", false, true}, {u"C:\\Stored", true, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fCallerPath);
    // A value set in one pass stays for the next, and null does not delete it here. The case
    // without a value therefore has to come first.
    if (c.pszStored != nullptr) SetMachineValue(u"RepositoryUNCPath", c.pszStored);
    DCPUpdateHandler o(CXString(), *m_apoProduct, c.fCallerPath ? u"C:\\Caller" : nullptr);
    const std::string strExpected =
        c.fCallerPath ? "C:\\Caller" : c.pszStored == nullptr ? "" : Narrow(CXString(c.pszStored));
    if (c.fHasRepository) {
      EXPECT_EQ(strExpected, Narrow(o.GetRepository()));
    }
    bool fFound = false;
    if (!c.fHasRepository) {
      // No repository: the manifest is asked for instead.
      m_apoSite->ClearRequests();
      o.CheckForAndInstallDCPUpdates(true, nullptr);
      // This test gives the site no manifest, so the check ends after its single request; a
      // handler that had taken "NO_DATA" for a folder would send none.
      EXPECT_EQ(1u, m_apoSite->Requests().size());
    }
    (void)fFound;
  }
}

TEST_F(DCPUpdateHandlerTest, TheManifestComesOverTlsAndListsOnlyTheSitesPacks) {
  const std::string strPackName = "TST_5.3_2.0.0.0.cab";
  m_apoSite->SetBody("/packs/" + strPackName, GcabPack("TST", "2.0.0.0"));
  // Five products, of which two may be listed. EVIL is offered over plain http, FAR lies on
  // another host, and the name in DOTS hides a path behind encoded separators.
  m_apoSite->SetBody(kszManifestPath,
                     Manifest(ManifestProduct("OTHR", "1.3.6.1.4.1.253.9", "1.0.0.0", PackUrl("OTHR_5.3_1.0.0.0.cab")) +
                              ManifestProduct("TST", "1.3.6.1.4.1.253.8.62.1.20", "2.0.0.0", PackUrl(strPackName)) +
                              ManifestProduct("EVIL", "1.3.6.1.4.1.253.7", "1.0.0.0", "http://dcp.ordan.test/packs/EVIL_5.3_1.0.0.0.cab") +
                              ManifestProduct("FAR", "1.3.6.1.4.1.253.6", "1.0.0.0", "https://far.example/FAR_5.3_1.0.0.0.cab") +
                              ManifestProduct("DOTS", "1.3.6.1.4.1.253.5", "1.0.0.0", PackUrl("..%2F..%2Fx.cab"))));
  {
    // An empty id: every product's new pack from the site itself.
    DCPUpdateHandler o(CXString(), *m_apoProduct, nullptr);
    EXPECT_EQ(std::string("https://dcp.ordan.test") + kszManifestPath, Narrow(o.GetManifestUrl()));
    ASSERT_TRUE(o.DownloadDCPManifest());
    bool fFound = false;
    ASSERT_TRUE(o.ParseDCPManifest(fFound, CXString()));
    // The packs are expected in the manifest's order. OTHR's pack has no body on the site, which
    // does not matter because this block lists and does not download.
    EXPECT_EQ((std::vector<std::string>{PackUrl("OTHR_5.3_1.0.0.0.cab"), PackUrl(strPackName)}), Listed(o));
  }
  // The device's id begins with the product's: its pack alone, installed.
  DCPUpdateHandler o(CXString(kszDcpDevice), *m_apoProduct, nullptr);
  m_apoSite->ClearRequests();
  EXPECT_TRUE(o.CheckForAndInstallDCPUpdates(false, nullptr));
  EXPECT_EQ((std::vector<std::string>{PackUrl(strPackName)}), Listed(o));
  EXPECT_EQ("2.0.0.0", InstalledVersion("TST"));
  // One request for the manifest and one for the pack: the other products' packs are not asked
  // for.
  EXPECT_EQ(2u, m_apoSite->Requests().size());
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(User::GetTempFolderPath().GetLpcwstr()) + strPackName));
  // The automatic check for the same device again: nothing, no traffic.
  m_apoSite->ClearRequests();
  DCPUpdateHandler oAgain(CXString(kszDcpDevice), *m_apoProduct, nullptr);
  EXPECT_FALSE(oAgain.CheckForAndInstallDCPUpdates(false, nullptr));
  EXPECT_TRUE(m_apoSite->Requests().empty());

  // A site whose certificate is not trusted is never read.
  DevlinkPeers::TrustCertificateFileForTesting(std::string());
  DCPUpdateHandler oUntrusted(CXString(), *m_apoProduct, nullptr);
  EXPECT_FALSE(oUntrusted.DownloadDCPManifest());
}

TEST_F(DCPUpdateHandlerTest, APackIsBoundByItsDeclaredSizeAndTheMaximum) {
  // The real size of the cabinet depends on gcab, so the limits below are derived from it and not
  // written as fixed numbers.
  const std::string kstrPack = GcabPack("TST", "2.0.0.0");
  const std::string kstrName = "TST_5.3_2.0.0.0.cab";
  m_apoSite->SetBody("/packs/" + kstrName, kstrPack);
  auto Declaring = [&](const std::string& krstrSize) {
    std::string str = ManifestProduct("TST", "1.3.6.1.4.1.253.8.62.1.20", "2.0.0.0", PackUrl(kstrName));
    // Replaces the nine characters of "<Content " with the same text plus a size attribute, and
    // leaves the version attribute after it untouched.
    str.replace(str.find("<Content "), 9, "<Content size=\"" + krstrSize + "\" ");
    return Manifest(str);
  };
  // The download's file, wherever the user's temporary folder is.
  const std::string kstrRoot = plat::ToHostPath(u"C:\\");
  // Walks the whole platform drive and matches part of the file name, so a leftover is found in
  // whatever folder it lies and even if something was added to its name.
  auto Downloaded = [&] {
    std::vector<std::filesystem::path> v;
    for (const auto& kr : std::filesystem::recursive_directory_iterator(kstrRoot))
      if (kr.path().filename().string().find(kstrName) != std::string::npos) v.push_back(kr.path());
    return v;
  };
  // A bad declaration is refused at two points. Too large a number, one beyond 64 bits and one
  // with letters keep the pack off the list; a size one byte too small can only be noticed while
  // the data arrive.
  const struct {
    std::string strSize;
    bool fListed, fDownloaded;
  } kaCases[] = {
      {std::to_string(kstrPack.size()), true, true},
      {std::to_string(kstrPack.size() - 1), true, false},  // the site sends more than it declared
      {std::to_string(DCPUpdateHandler::kcbDefaultMaximumPackSize + 1), false, false},
      {"99999999999999999999999", false, false},
      {"12ab", false, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strSize);
    m_apoSite->SetBody(kszManifestPath, Declaring(c.strSize));
    DCPUpdateHandler o(CXString(), *m_apoProduct, nullptr);
    ASSERT_TRUE(o.DownloadDCPManifest());
    bool fFound = false;
    o.ParseDCPManifest(fFound, CXString());
    EXPECT_EQ(c.fListed, !o.GetDcpFiles().empty());
    if (!c.fListed) continue;
    EXPECT_EQ(c.fDownloaded, o.DownloadDCP());
    const auto kvFiles = Downloaded();
    EXPECT_EQ(c.fDownloaded ? 1u : 0u, kvFiles.size()) << kstrRoot;  // a cut download leaves no file
    // The next pass counts files again, so a pack left from this one would be taken for its own.
    for (const auto& kr : kvFiles) std::filesystem::remove(kr);
  }
  // The key's maximum bounds a pack that declares no size, and refuses one
  // declared above it.
  const DWORD kdwMaximum = DWORD(kstrPack.size() - 1);
  // One byte less than the pack. Without a declared size the pack is still listed and the transfer
  // has to be cut; declared at its true size, it is one byte above the maximum and is not listed.
  SetMachineValue(u"MaximumPackSize", kdwMaximum);
  m_apoSite->SetBody(kszManifestPath,
                     Manifest(ManifestProduct("TST", "1.3.6.1.4.1.253.8.62.1.20", "2.0.0.0", PackUrl(kstrName))));
  DCPUpdateHandler oBounded(CXString(), *m_apoProduct, nullptr);
  EXPECT_EQ(kdwMaximum, oBounded.GetMaximumPackSize());
  ASSERT_TRUE(oBounded.DownloadDCPManifest());
  bool fFound = false;
  oBounded.ParseDCPManifest(fFound, CXString());
  ASSERT_FALSE(oBounded.GetDcpFiles().empty());
  EXPECT_FALSE(oBounded.DownloadDCP());
  EXPECT_TRUE(Downloaded().empty());
  m_apoSite->SetBody(kszManifestPath, Declaring(std::to_string(kstrPack.size())));
  DCPUpdateHandler oDeclared(CXString(), *m_apoProduct, nullptr);
  ASSERT_TRUE(oDeclared.DownloadDCPManifest());
  oDeclared.ParseDCPManifest(fFound, CXString());
  EXPECT_TRUE(oDeclared.GetDcpFiles().empty());
  // The null pointer selects the overload for texts, which deletes the value whatever its type.
  SetMachineValue(u"MaximumPackSize", nullptr);
}

TEST_F(DCPUpdateHandlerTest, StoppingTheActivityEndsWithFalseAndNoBox) {
  ordantest::LoopbackHttpServer::Answer oSlow;
  oSlow.strBody = Manifest("");
  // Held back until the client goes: a stop that did not end the download
  // would take the manifest after this long.
  oSlow.iDelayMs = 20000;
  m_apoSite->SetAnswer(kszManifestPath, oSlow);
  DCPUpdateHandler o(CXString(kszDcpDevice), *m_apoProduct, nullptr);
  // The user stops the activity while the manifest is on its way: once the
  // site has its request.
  std::thread oUser([&] {
    // The wait ends when the request is seen or when its time is up, and the event is set in both
    // cases, so the thread always finishes.
    ordantest::WaitForWork([&] {
      for (const auto& kr : m_apoSite->Requests())
        if (kr.strPath == kszManifestPath) return true;
      return false;
    });
    SetEvent(o.GetActivityStoppedEvent());
  });
  // No real window stands behind this value. Being non-null it makes the check one with a user,
  // and the boxes go to the fixture's presenter.
  const HWND hWnd = reinterpret_cast<HWND>(1);
  EXPECT_FALSE(o.CheckForAndInstallDCPUpdates(true, hWnd));
  // The thread uses the handler by reference and must end before it does. The check above is an
  // EXPECT for the same reason: returning early with a joinable thread would terminate the
  // process.
  oUser.join();
  EXPECT_TRUE(m_vBoxes.empty());
  // Without stopping, a failed download shows its message.
  m_apoSite->SetBody(kszManifestPath, "");
  DCPUpdateHandler oFailed(CXString(kszDcpDevice), *m_apoProduct, nullptr);
  EXPECT_FALSE(oFailed.CheckForAndInstallDCPUpdates(true, hWnd));
  ASSERT_EQ(1u, m_vBoxes.size());
  EXPECT_EQ(u"The device compatibility packs could not be downloaded.", m_vBoxes[0]);
}

TEST_F(DCPUpdateHandlerTest, TheVersionMapAndTheQueuesValue) {
  WriteMappingFile(Narrow(CXString(kszDcpDevice)));
  WriteRepositoryFile("TST_5.3_2.0.0.0.cab", GcabPack("TST", "2.0.0.0"));
  const HANDLE hSecond = ordantest::AddTestPrinter(u"Bidi Printer Two", u"LPT2:");
  ASSERT_NE(nullptr, hSecond);
  // With a window the value follows the answer, 2 for yes and 1 for no. Without one nobody is
  // asked and it is 3, whatever m_iAnswer says. The pack is TST's, so a queue whose product is
  // m5p0 reads 0 although the check succeeds.
  const struct {
    const char16_t* pszProduct;
    bool fWindow;
    int iAnswer;
    DWORD dwPresent;
  } kaCases[] = {{u"TST", true, IDYES, 2}, {u"TST", true, IDNO, 1}, {u"TST", false, IDYES, 3}, {u"m5p0", true, IDYES, 0}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.dwPresent);
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"XDCPVersionData", REG_BINARY, nullptr, 0);
    DeletePrinterDataExW(m_hPrinter, u"PrinterDriverData", u"DCP_Updates_Present");
    std::filesystem::remove_all(plat::ToHostPath(m_apoProduct->GetPublicDCPFolderPath(true).GetLpcwstr()) + "/TST");
    MakeDcpProduct(c.pszProduct);
    m_iAnswer = c.iAnswer;
    m_vBoxes.clear();
    DCPUpdateHandler o(CXString(kszDcpDevice), *m_apoProduct, Repository().c_str());
    EXPECT_TRUE(o.CheckForAndInstallDCPUpdates(true, c.fWindow ? reinterpret_cast<HWND>(1) : nullptr));
    EXPECT_EQ(c.dwPresent, UpdatesPresent(m_hPrinter));
    EXPECT_EQ(c.fWindow ? 1u : 0u, m_vBoxes.size());  // the question whether to update every queue
  }
  // "XDCPVersionData": version 100, the count, ascending entries, compressed.
  Printer oPrinter(m_hPrinter);
  oPrinter.GetPrinterDataEx(u"PrinterDriverData", u"XDCPVersionData");
  ASSERT_GT(oPrinter.GetPrinterDataSize(), 0u);
  ByteBuffer bufMap;
  CabCompressedBuffer::UncompressBuffer(
      ByteBuffer(static_cast<const BYTE*>(oPrinter.GetPrinterDataPtr()), oPrinter.GetPrinterDataSize()), bufMap);
  const std::string strExpected("d\0\0\0\x01\0\0\0\x06\0T\0S\0T\0\x0e\0\x32\0.\0\x30\0.\0\x30\0.\0\x30\0", 32);
  EXPECT_EQ(strExpected.substr(0, 8), biditest::Text(bufMap).substr(0, 8));
  EXPECT_NE(std::string::npos, biditest::Text(bufMap).find(strExpected.substr(8)));
  ClosePrinter(hSecond);
}

TEST_F(DCPUpdateHandlerTest, ARecordedIdIsFoundInAnyLetterCase) {
  InstallContent("TST", "2.0.0.0");
  ByteBuffer bufLayout;
  const std::string str("d\0\0\0\x01\0\0\0\x06\0T\0S\0T\0\x0e\0\x32\0.\0\x30\0.\0\x30\0.\0\x30\0", 32);
  bufLayout.assign(str.begin(), str.end());
  ByteBuffer bufStored;
  // The value is stored compressed, so the hand-made layout has to be compressed before the
  // handler can read it.
  CabCompressedBuffer::CompressBuffer(bufLayout.data(), DWORD(bufLayout.size()), bufStored, -1);
  ASSERT_EQ(0u, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"XDCPVersionData", REG_BINARY, bufStored.data(),
                                  DWORD(bufStored.size())));
  DCPUpdateHandler o(CXString(), *m_apoProduct, nullptr);
  const struct {
    const char16_t *pszId, *pszVersion;
    bool fNew;
  } kaCases[] = {{u"tst", u"2.0.0.0", false}, {u"TsT", u"2.0.0.0", false}, {u"tSt", u"2.0.0.1", true},
                 {u"NONE", u"0.0.0.1", true}};
  for (const auto& c : kaCases) {
    CXString csId(c.pszId);
    EXPECT_EQ(c.fNew, o.IsDCPNew(csId, CXString(c.pszVersion))) << Narrow(csId);
  }
  DCPUpdateHandler::VersionMap map;
  // The return value is the layout's version number, not a success flag; the entries go into the
  // map, with the id as key and the pack version as value.
  EXPECT_EQ(100, DCPUpdateHandler::ReadVersionMapBytes(bufStored, map));
  ASSERT_EQ(1u, map.size());
  EXPECT_EQ("2.0.0.0", Narrow(map.begin()->second));
}

}  // namespace

namespace {

// A client's copy from its print server: product folders that are missing
// here or newer there, and "DCPVersion.txt" only when the server's root is
// newer.
TEST_F(DCPUpdateHandlerTest, AClientCopiesOnlyMissingOrNewerContent) {
  const CXString csLocal = m_apoProduct->GetPublicDCPFolderPath(true);
  CXString csShare = csLocal;
  // Turns the local path into the server's share: everything up to and including DRIVERS (7
  // characters) becomes print$, so C:\X\DRIVERS\Y ends as \\srv\print$\Y.
  const int iDrivers = csShare.Find(u"DRIVERS");
  if (iDrivers >= 0) csShare.Replace(csShare.Left(iDrivers + 7), u"print$");
  csShare = u"\\\\srv\\" + csShare;
  const std::string strServer = plat::ToHostPath(csShare.GetLpcwstr()), strLocal = plat::ToHostPath(csLocal.GetLpcwstr());
  // Serves for a root folder and a product folder alike, since both keep their version in a file
  // of the same name.
  auto write = [](const std::string& krstrFolder, const std::string& krstrVersion) {
    std::filesystem::create_directories(krstrFolder);
    std::ofstream(krstrFolder + "/DCPVersion.txt") << krstrVersion;
  };
  write(strServer, "3.0.0.0");
  write(strLocal, "2.0.0.0");
  write(strServer + "/PRDA", "2.0.0.0");  // newer there
  write(strLocal + "/PRDA", "1.0.0.0");
  write(strServer + "/PRDB", "1.5.0.0");  // older there
  write(strLocal + "/PRDB", "2.0.0.0");
  write(strServer + "/PRDC", "1.0.0.0");  // missing here
  ASSERT_FALSE(m_apoProduct->GetDCPServerRootPath(CXString(u"\\\\srv")).IsEmpty());
  DCPUpdateHandler o(CXString(), *m_apoProduct, nullptr);
  EXPECT_TRUE(o.CopyMissingOrNewDCPContent(CXString(u"\\\\srv"), csLocal));
  EXPECT_EQ("2.0.0.0", ReadHostFile(strLocal + "/PRDA/DCPVersion.txt"));
  EXPECT_EQ("2.0.0.0", ReadHostFile(strLocal + "/PRDB/DCPVersion.txt"));
  EXPECT_EQ("1.0.0.0", ReadHostFile(strLocal + "/PRDC/DCPVersion.txt"));
  // The root's newer "DCPVersion.txt" goes only where the product data take
  // a copy: into "Product Data" they take family folders alone.
  const bool fRootAccepted =
      ProductData::IsValidProductDataSourcePath(csShare + u"\\DCPVersion.txt", csLocal + u"\\DCPVersion.txt");
  EXPECT_EQ(fRootAccepted ? "3.0.0.0" : "2.0.0.0", ReadHostFile(strLocal + "/DCPVersion.txt"));
  // Nothing newer now: nothing copied.
  write(strServer, "1.0.0.0");
  EXPECT_FALSE(o.CopyMissingOrNewDCPContent(CXString(u"\\\\srv"), csLocal));
  EXPECT_EQ("2.0.0.0", ReadHostFile(strLocal + "/DCPVersion.txt"));
}

}  // namespace
