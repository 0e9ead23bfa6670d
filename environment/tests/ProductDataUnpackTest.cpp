#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "CriticalResource.h"
#include "Identity.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformSecurity.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "XMutex.h"
#include "ScratchFolder.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

using pdtest::Exists;
using pdtest::MakeCab;
using pdtest::ReadFile;
using pdtest::WriteFile;
using texttest::CheckReports;

namespace {

bool HasStoredMappings(HANDLE h) {
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  const DWORD dwError = GetPrinterDataExW(h, u"PrinterDriverData", u"XProductData", &dwType, nullptr, 0, &cbNeeded);
  return (dwError == ERROR_MORE_DATA || dwError == ERROR_SUCCESS) && cbNeeded > 0;
}

void SetText(HANDLE h, const char16_t* pszName, const std::u16string& krstrValue) {
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", pszName, REG_SZ, (LPBYTE)krstrValue.c_str(),
                              DWORD((krstrValue.size() + 1) * 2)),
            0u);
}

bool HasValue(HANDLE h, const char16_t* pszName) {
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  return GetPrinterDataExW(h, u"PrinterDriverData", pszName, &dwType, nullptr, 0, &cbNeeded) != ERROR_FILE_NOT_FOUND;
}

// A cabinet written by gcab, the outside writer, holding one file under the
// relative name given (with slashes).
cabtest::Bytes GcabCabinet(const std::string& krstrName, const std::string& krstrBytes) {
  const ordantest::ScratchFolder oScratch("platcab");
  const std::string& strFolder = oScratch.Path();
  const std::filesystem::path oFile = std::filesystem::path(strFolder + "/in") / krstrName;
  std::filesystem::create_directories(oFile.parent_path());
  cabtest::WriteFileBytes(oFile.string(), cabtest::Bytes(krstrBytes.begin(), krstrBytes.end()));
  std::string strOut;
  EXPECT_EQ(cabtest::RunProgram("/usr/bin/env", {"-C", strFolder + "/in", "gcab", "-c", "-z", strFolder + "/g.cab",
                                                 krstrName},
                                &strOut),
            0);
  return cabtest::ReadFileBytes(strFolder + "/g.cab");
}

// Every entry below a folder, by host path relative to it: a file's bytes,
// "<folder>" or the target of a link.
std::map<std::string, std::string> TreeOf(const CXString& krcsFolder) {
  std::map<std::string, std::string> mapTree;
  const std::filesystem::path oRoot(plat::ToHostPath(krcsFolder.GetLpcwstr()));
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(oRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string strName = std::filesystem::relative(it->path(), oRoot).string();
    if (it->is_symlink()) {
      mapTree[strName] = "-> " + std::filesystem::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      mapTree[strName] = "<folder>";
    } else {
      mapTree[strName] = ReadFile(CXString(plat::ToWindowsPath(it->path().string()).c_str()));
    }
  }
  return mapTree;
}

// The names in the folder that holds the given one.
std::vector<std::string> SiblingsOf(const CXString& krcsPath) {
  std::vector<std::string> vecNames;
  const std::filesystem::path oPath(plat::ToHostPath(krcsPath.GetLpcwstr()));
  for (const auto& krEntry : std::filesystem::directory_iterator(oPath.parent_path()))
    vecNames.push_back(krEntry.path().filename().string());
  std::sort(vecNames.begin(), vecNames.end());
  return vecNames;
}

std::string AsText(const cabtest::Bytes& krBytes) { return std::string(krBytes.begin(), krBytes.end()); }

class ProductDataUnpackTest : public pdtest::ProductCabTest {
 protected:
  // The product CAB of the sample model, with a nested cabinet in a folder,
  // a file named only ".CAB" and a file "xCAB" that is no cabinet.
  void WriteSampleCab() {
    // Names below product data keep the form "V5.0\<family>\...", also
    // inside a nested cabinet, which unpacks into its own folder.
    const cabtest::Bytes inner = GcabCabinet("V5.0/TST/inner.txt", "nested");
    const cabtest::Bytes dot = MakeCab({{"V5.0\\TST\\dot.txt", "dotted"}});
    WriteFile(ProductCabPath(), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()},
                                         {"V5.0\\TST\\pdl.xml", "<FeatureSet/>"},
                                         {"V5.0\\sub\\inner.CaB", std::string(inner.begin(), inner.end())},
                                         {"V5.0\\sub\\.CAB", std::string(dot.begin(), dot.end())},
                                         {"V5.0\\sub\\xCAB", "plain"},
                                         {"V5.0\\sub\\bad.cab", "no cabinet"}}));
  }
  // A path in the caller's temporary folder, where a downloaded pack lies.
  static CXString InTempFolder(const char16_t* pszName) {
    CXString csTemp = OperatingSystem::GetTempPathW();
    OperatingSystem::MakeSurePathEndsWithBackslash(csTemp);
    return csTemp + pszName;
  }
};

}  // namespace

TEST_F(ProductDataUnpackTest, TheProductCabLandsInThePublicFolderWithItsNestedCabinetsAndIsPublished) {
  WriteSampleCab();
  std::string strOut;
  ASSERT_EQ(cabtest::RunProgram("/usr/bin/cabextract", {"-t", plat::ToHostPath(ProductCabPath().GetLpcwstr())},
                                &strOut),
            0)
      << strOut;
  HANDLE h = AddPrinter(u"P1");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  CheckReports oReports;
  EXPECT_TRUE(oProduct.UnpackProductCabFile(ProductData::kiPrinterEventInitialize, CXString(), CXString(), true));

  const CXString csVersioned = PublicFolder();
  EXPECT_EQ(ReadFile(csVersioned + u"\\TST\\pdl.xml"), "<FeatureSet/>");
  EXPECT_EQ(ReadFile(csVersioned + u"\\sub\\V5.0\\TST\\inner.txt"), "nested");
  EXPECT_EQ(ReadFile(csVersioned + u"\\sub\\V5.0\\TST\\dot.txt"), "dotted");
  EXPECT_FALSE(Exists(csVersioned + u"\\sub\\inner.CaB"));
  EXPECT_FALSE(Exists(csVersioned + u"\\sub\\.CAB"));
  EXPECT_EQ(ReadFile(csVersioned + u"\\sub\\xCAB"), "plain");
  EXPECT_TRUE(HasStoredMappings(h));
  // A nested cabinet that does not unpack is reported and kept.
  EXPECT_EQ(ReadFile(csVersioned + u"\\sub\\bad.cab"), "no cabinet");
  EXPECT_EQ(oReports.Count(), 1);
  EXPECT_TRUE(oReports.Has(u"(1 == iChildReturn)"));

  // A later object of the printer validates its model from the stored table.
  ProductData::m_oProductMappings.clear();
  ProductData oLater(h, CXString(u"Ordan Test 1"), ProductData::MT_MODEL_NAME, CXString());
  EXPECT_TRUE(oLater.IsValidated());
}

TEST_F(ProductDataUnpackTest, AFailedExtractionIsReportedOnlyForPrinterEventsAndWritesNothingOutside) {
  WriteFile(ProductCabPath(), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()}, {"..\\evil.txt", "x"}}));
  HANDLE h = AddPrinter(u"P1");
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const struct {
    int iEvent;
    bool fReported;
  } kaCases[] = {{0, false}, {ProductData::kiPrinterEventInitialize, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    ProductData oProduct;
    oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
    CheckReports oReports;
    EXPECT_FALSE(oProduct.UnpackProductCabFile(c.iEvent, CXString(), CXString(), true));
    const std::u16string strText = oReports.Text();
    EXPECT_EQ(strText.find(u"'Always Overwrite') failed with return code of 5501/0x157d.") != std::u16string::npos,
              c.fReported)
        << texttest::Narrow(CXString(strText.c_str()));
    EXPECT_EQ(strText.find(u"Called from the SPOOLER context.") != std::u16string::npos, c.fReported);
    EXPECT_FALSE(Exists(PublicFolder(u"ABCD", false) + u"\\..\\evil.txt"));
    EXPECT_FALSE(Exists(PublicFolder(u"ABCD", false) + u"\\evil.txt"));
  }
}

TEST_F(ProductDataUnpackTest, ASecondUnpackerWaitsExtractsNothingAndStillPublishes) {
  WriteFile(ProductCabPath(), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()}, {"V5.0\\TST\\extra.txt", "x"}}));
  WriteFile(PublicFolder() + u"\\models.map", pdtest::ModelsMap());  // what the first unpacker left
  HANDLE h = AddPrinter(u"P1");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());

  std::atomic<bool> fDone{false};
  std::atomic<pid_t> tidSecond{0};
  bool fResult = false;
  std::thread oSecond;
  {
    XMutex oFirst(OrdanUtilities::GetUniqueMutexName(PublicFolder(u"ABCD", false), ProductCabPath()));
    ASSERT_TRUE(oFirst.WaitWithRetry(100, 0));
    oSecond = std::thread([&] {
      tidSecond = ordantest::ThisThreadId();
      fResult = oProduct.UnpackProductCabFile(ProductData::kiPrinterEventInitialize, CXString(), CXString(), true);
      fDone = true;
    });
    // Until it waits (for the mutex) or, not waiting, has ended.
    ordantest::WaitForWork([&] { return ordantest::ThreadWaits(tidSecond) || fDone.load(); });
    EXPECT_FALSE(fDone.load());
  }
  oSecond.join();
  EXPECT_TRUE(fResult);
  EXPECT_FALSE(Exists(PublicFolder() + u"\\TST\\extra.txt"));
  EXPECT_TRUE(HasStoredMappings(h));
}

TEST_F(ProductDataUnpackTest, PublishingDeletesOnlyExactPDMapValuesOnUpgrade) {
  WriteSampleCab();
  HANDLE h = AddPrinter(u"P1");
  const struct {
    int iEvent;
    bool fRemoved;
  } kaCases[] = {{ProductData::kiPrinterEventInitialize, false}, {ProductData::kiUpgradePrinterCallback, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    SetText(h, u"PDMap-A", u"a");
    SetText(h, u"pdmap-B", u"b");
    SetText(h, u"PDMapC", u"c");
    ProductData oProduct;
    oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
    EXPECT_TRUE(oProduct.UnpackProductCabFile(c.iEvent, CXString(), CXString(), true));
    EXPECT_EQ(HasValue(h, u"PDMap-A"), !c.fRemoved);
    EXPECT_TRUE(HasValue(h, u"pdmap-B"));
    EXPECT_TRUE(HasValue(h, u"PDMapC"));
  }
}

TEST_F(ProductDataUnpackTest, ARemoteConnectionOutsideAnEventWritesNoMappings) {
  WriteSampleCab();
  AddPrinter(u"P1");
  std::u16string strConnection = u"\\\\srv\\Q";
  ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
  // All access: the connection's data can be set, and a write of the
  // mappings through the handle would not be refused either.
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW oAll{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(strConnection.data(), &h, &oAll));
  m_vecHandles.push_back(h);
  SetText(h, u"xProdUID", u"ABCD");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  CheckReports oReports;
  EXPECT_FALSE(oProduct.UnpackProductCabFile(7, CXString(), CXString(), false));
  EXPECT_FALSE(HasStoredMappings(h));
  // The connection's driver is not installed here, so the handle test can
  // only report that it could not read it; nothing else may be reported.
  EXPECT_LE(oReports.Count(), 1);
  EXPECT_TRUE(oReports.Count() == 0 || oReports.Contains(u"Printer::TestPrinterHandle"));
}

TEST_F(ProductDataUnpackTest, APostScriptDriverMovesItsProfilesButNeverOverAnotherProfile) {
  WriteFile(ProductCabPath(u"PSPS"), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()},
                                              {"V5.0\\TST\\a.ICC", "profile a"},
                                              {"V5.0\\TST\\b.icm", "profile b"},
                                              {"V5.0\\TST\\c.icc", "ours"}}));
  const CXString csColor = OperatingSystem().GetColorDirectoryPath();
  WriteFile(csColor + u"\\c.icc", "theirs");
  HANDLE h = AddPrinter(u"PS1", u"PSPS", std::u16string(), u"Ordan", u"PostScript");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  CheckReports oReports;
  EXPECT_TRUE(oProduct.UnpackProductCabFile(ProductData::kiPrinterEventInitialize, CXString(), CXString(), true));
  EXPECT_EQ(ReadFile(csColor + u"\\a.ICC"), "profile a");
  EXPECT_EQ(ReadFile(csColor + u"\\b.icm"), "profile b");
  EXPECT_EQ(ReadFile(csColor + u"\\c.icc"), "theirs");
  EXPECT_FALSE(Exists(PublicFolder(u"PSPS") + u"\\TST\\a.ICC"));
  EXPECT_EQ(ReadFile(PublicFolder(u"PSPS") + u"\\TST\\c.icc"), "ours");
  EXPECT_EQ(oReports.Count(), 1);
}

TEST_F(ProductDataUnpackTest, ABadHandleStopsTheUnpackingOfTheDriversOwnCab) {
  WriteSampleCab();
  HANDLE h = AddPrinter(u"Other", u"ABCD", pdtest::Multi({u"C:\\D\\unidrv.dll"}));
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  for (bool fReport : {false, true}) {
    CheckReports oReports;
    EXPECT_FALSE(oProduct.UnpackProductCabFile(0, CXString(), CXString(), fReport));
    EXPECT_EQ(oReports.Contains(u"Details: The handle reports the printer name=Other, driver name=Ordan ABCD"), fReport);
  }
  EXPECT_FALSE(Exists(PublicFolder()));
}

TEST_F(ProductDataUnpackTest, TheTwoPathFormMakesTheDestinationTheTransientFolder) {
  const CXString csCab(u"C:\\Packs\\t.cab");
  WriteFile(csCab, MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()}}));
  ProductData oProduct;
  EXPECT_TRUE(oProduct.UnpackProductCabFile(csCab, CXString(u"C:\\Transient")));
  EXPECT_EQ(texttest::Str(ProductData::m_sTransientPath), u"C:\\Transient");
  EXPECT_EQ(ProductData::m_productMappings[CXString(u"Transient")].size(), 1u);
}

TEST_F(ProductDataUnpackTest, AFailedMutexWaitEndsTheCallWithoutExtracting) {
  WriteSampleCab();
  HANDLE h = AddPrinter(u"P1");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  // An owner that ends without releasing leaves the mutex abandoned: the wait fails.
  XMutex* pAbandoned = nullptr;
  std::thread([&] {
    pAbandoned = new XMutex(OrdanUtilities::GetUniqueMutexName(PublicFolder(u"ABCD", false), ProductCabPath()));
    pAbandoned->WaitWithRetry(100, 0);
  }).join();
  CheckReports oReports;
  EXPECT_FALSE(oProduct.UnpackProductCabFile(ProductData::kiPrinterEventInitialize, CXString(), CXString(), true));
  EXPECT_TRUE(oReports.Contains(u"Unable to get Mutex after 5000 tries!"));
  EXPECT_FALSE(Exists(PublicFolder()));
  EXPECT_FALSE(HasStoredMappings(h));
  delete pAbandoned;
}

TEST_F(ProductDataUnpackTest, TheDtdAndJarCabinetsLandInTheDriverDataAndDriverFolders) {
  HANDLE h = AddPrinter(u"P1");
  const CXString csDtds(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan\\DTDs\\a.dtd");
  const struct {
    ProductData::_ModelType eType;  // MT_NONE leaves the family empty: reported, unpacked all the same
    bool fCabs;
    int iReports;
  } kaCases[] = {{ProductData::MT_INI_PRODUCT_ID, false, 0}, {ProductData::MT_INI_PRODUCT_ID, true, 0},
                 {ProductData::MT_NONE, true, 2}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iReports);
    if (c.fCabs) {
      WriteFile(CXString(u"C:\\D\\jqxDTDkq5.cab"), MakeCab({{"a.dtd", "dtd"}}));
      WriteFile(CXString(u"C:\\D\\jqxJARkq5.cab"), MakeCab({{"a.jar", "jar"}}));
    }
    ProductData oProduct;
    oProduct.Initialize(h, CXString(), c.eType, CXString());
    CheckReports oReports;
    EXPECT_TRUE(oProduct.UnpackDtdCabFile(0));
    EXPECT_TRUE(oProduct.UnpackJarCabFile(0));
    EXPECT_EQ(ReadFile(csDtds), c.fCabs ? "dtd" : "");
    EXPECT_EQ(ReadFile(CXString(u"C:\\D\\a.jar")), c.fCabs ? "jar" : "");
    EXPECT_EQ(oReports.Count(), c.iReports);
  }
}

TEST_F(ProductDataUnpackTest, ADownloadedPackFromTheCallersTempFolderLandsOnlyWholeElseTheFolderStaysAsItWas) {
  HANDLE h = AddPrinter(u"P1");
  WriteSampleCab();
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  const CXString csDestination = PublicFolder(u"ABCD", false);
  WriteFile(PublicFolder() + u"\\PCK\\old.txt", "old");
  WriteFile(PublicFolder() + u"\\TST\\models.map", pdtest::ModelsMap());
  const auto mapOld = TreeOf(csDestination);
  const std::vector<std::string> vecOldSiblings = SiblingsOf(csDestination);

  // The nested cabinet is written by the outside writer.
  const cabtest::Bytes nested = GcabCabinet("V5.0/PCK/inner.txt", "inner");
  cabtest::Bytes damaged = nested;
  damaged.resize(damaged.size() - 3);
  const cabtest::Bytes whole = MakeCab({{"V5.0\\PCK\\new.txt", "new"}, {"V5.0\\PCK\\nested.cab", AsText(nested)}});
  const cabtest::Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size()) - 5);
  // One set of caps for the whole pack: each cabinet alone stays below the
  // member cap, the two together do not.
  std::vector<pdtest::Member> vecOuter, vecInner;
  for (int i = 0; i < 5000; ++i) {
    vecOuter.push_back({"V5.0\\PCK\\o" + std::to_string(i), ""});
    vecInner.push_back({"V5.0\\PCK\\i" + std::to_string(i), ""});
  }
  vecInner.push_back({"V5.0\\PCK\\i", ""});
  vecOuter.push_back({"V5.0\\PCK\\many.cab", AsText(MakeCab(vecInner))});

  const CXString csPack = InTempFolder(u"pack.cab");
  const struct {
    const char* pszWhat;
    CXString csCab;
    cabtest::Bytes pack;
    bool fResult;
  } kaCases[] = {
      {"a pack outside the temporary folder", CXString(u"C:\\Elsewhere\\pack.cab"), whole, false},
      {"a pack that leaves the temporary folder", InTempFolder(u"..\\pack.cab"), whole, false},
      {"a member that leaves the folder", csPack, MakeCab({{"V5.0\\PCK\\new.txt", "new"}, {"..\\evil.txt", "x"}}),
       false},
      {"a damaged nested cabinet", csPack,
       MakeCab({{"V5.0\\PCK\\new.txt", "new"}, {"V5.0\\PCK\\nested.cab", AsText(damaged)}}), false},
      {"the pack cut short", csPack, cut, false},
      {"more members than one pack may hold", csPack, MakeCab(vecOuter), false},
      {"a whole pack", csPack, whole, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    WriteFile(c.csCab, c.pack);
    CheckReports oReports;
    EXPECT_EQ(oProduct.UnpackProductCabFile(0, c.csCab, csDestination, true), c.fResult);
    EXPECT_EQ(SiblingsOf(csDestination), vecOldSiblings);  // no staging folder is left
    EXPECT_FALSE(Exists(PublicFolder(u"ABCD", false) + u"\\evil.txt"));
    if (!c.fResult) {
      EXPECT_TRUE(TreeOf(csDestination) == mapOld);
      continue;
    }
    EXPECT_EQ(ReadFile(PublicFolder() + u"\\PCK\\new.txt"), "new");
    EXPECT_EQ(ReadFile(PublicFolder() + u"\\PCK\\V5.0\\PCK\\inner.txt"), "inner");
    EXPECT_FALSE(Exists(PublicFolder() + u"\\PCK\\nested.cab"));
    // What the folder held beside the pack's files stays: the product's own
    // models among it, whose mappings are published.
    EXPECT_EQ(ReadFile(PublicFolder() + u"\\PCK\\old.txt"), "old");
    EXPECT_EQ(ReadFile(PublicFolder() + u"\\TST\\models.map"), pdtest::ModelsMap());
    EXPECT_EQ(oReports.Count(), 0);
  }
}

TEST_F(ProductDataUnpackTest, InTheSpoolerAPackIsUnpackedAsTheCaller) {
  HANDLE h = AddPrinter(u"P1");
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  const CXString csDestination = PublicFolder(u"ABCD", false);
  const CXString csPack = InTempFolder(u"pack.cab");
  const cabtest::Bytes nested = MakeCab({{"V5.0\\PCK\\inner.txt", "inner"}});
  WriteFile(csPack, MakeCab({{"V5.0\\PCK\\new.txt", "new"}, {"V5.0\\PCK\\nested.cab", AsText(nested)}}));
  // Below the DCP folders the client may make folders and the spooler's own
  // account may not: only an unpacking as the client gets through.
  const CXString csParent = csDestination.Left(csDestination.ReverseFind(u'\\'));
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csParent));
  plat::ObjectSecurity oSecurity;
  oSecurity.dacl = {{1, 0x3, 0x4, plat::Identity::Process().Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(csParent.GetLpcwstr()), oSecurity));

  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const plat::Identity oClient = plat::Identity::Account(u"pack-client", false);
  {
    plat::Identity::ThreadScope oScope(oClient);
    CheckReports oReports;
    EXPECT_TRUE(oProduct.UnpackProductCabFile(0, csPack, csDestination, true));
    EXPECT_EQ(plat::Identity::Current().Sid(), oClient.Sid());
  }
  EXPECT_EQ(ReadFile(PublicFolder() + u"\\PCK\\new.txt"), "new");
  EXPECT_EQ(ReadFile(PublicFolder() + u"\\PCK\\V5.0\\PCK\\inner.txt"), "inner");
}

TEST_F(ProductDataUnpackTest, AProductCabCutShortCountsAsNotExtractedAlsoForAWaiter) {
  std::string strMap = pdtest::ModelsMap();
  const cabtest::Bytes noise = cabtest::RandomData(200000);
  const cabtest::Bytes whole =
      MakeCab({{"V5.0\\TST\\models.map", strMap}, {"V5.0\\TST\\big.bin", AsText(noise)}});
  WriteFile(ProductCabPath(), cabtest::Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size()) / 2));
  HANDLE h = AddPrinter(u"P1");
  ProductData oFirst;
  oFirst.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  ProductData oSecond;
  oSecond.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());

  // The first unpacker takes the mutex, then waits for the process lock held
  // here; meanwhile a second one finds the mutex taken and waits for it.
  bool fFirst = true;
  bool fSecond = true;
  std::thread oFirstThread;
  std::thread oSecondThread;
  // The second's thread outlives the block below: what it writes does too.
  std::atomic<pid_t> tidSecond{0};
  std::atomic<bool> fSecondDone{false};
  {
    OwnedCriticalResource oLock(ProductData::m_CriticalStaticResource);
    oFirstThread = std::thread([&] { fFirst = oFirst.UnpackProductCabFile(0, CXString(), CXString(), true); });
    CXString csName = OrdanUtilities::GetUniqueMutexName(PublicFolder(u"ABCD", false), ProductCabPath());
    csName.Replace(u'\\', u'_');
    HANDLE hMutex = nullptr;
    ordantest::WaitForWork([&] { return (hMutex = OpenMutexW(SYNCHRONIZE, FALSE, csName.GetLpcwstr())) != nullptr; });
    EXPECT_NE(hMutex, nullptr);
    if (hMutex != nullptr) CloseHandle(hMutex);
    oSecondThread = std::thread([&] {
      tidSecond = ordantest::ThisThreadId();
      fSecond = oSecond.UnpackProductCabFile(0, CXString(), CXString(), true);
      fSecondDone = true;
    });
    // The second finds the mutex taken: released once it waits for it.
    EXPECT_TRUE(ordantest::WaitForWork([&] { return ordantest::ThreadWaits(tidSecond) || fSecondDone.load(); }));
  }
  oFirstThread.join();
  oSecondThread.join();
  EXPECT_FALSE(fFirst);
  EXPECT_FALSE(fSecond);
  EXPECT_FALSE(ProductData::HasProductCabBeenExtracted(h));
  EXPECT_FALSE(Exists(PublicFolder()));
}
