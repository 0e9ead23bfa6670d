#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "XMutex.h"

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
  const std::string strFolder = cabtest::MakeTempFolder();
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
  bool fResult = false;
  std::thread oSecond;
  {
    XMutex oFirst(OrdanUtilities::GetUniqueMutexName(PublicFolder(u"ABCD", false), ProductCabPath()));
    ASSERT_TRUE(oFirst.WaitWithRetry(100, 0));
    oSecond = std::thread([&] {
      fResult = oProduct.UnpackProductCabFile(ProductData::kiPrinterEventInitialize, CXString(), CXString(), true);
      fDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

TEST_F(ProductDataUnpackTest, ADownloadedPackComesFromTheCallersTempFolderAndReplacesTheFolderOnlyWhole) {
  HANDLE h = AddPrinter(u"P1");
  WriteSampleCab();
  ProductData oProduct;
  oProduct.Initialize(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  const CXString csDestination = PublicFolder(u"ABCD", false);
  const CXString csPack = PublicFolder() + u"\\PCK";
  WriteFile(csPack + u"\\old.txt", "old");

  CXString csTemp = OperatingSystem::GetTempPathW();
  OperatingSystem::MakeSurePathEndsWithBackslash(csTemp);
  const struct {
    CXString csCab;
    std::vector<pdtest::Member> vecMembers;
    bool fResult;
    bool fReplaced;
  } kaCases[] = {
      {CXString(u"C:\\Elsewhere\\pack.cab"), {{"V5.0\\PCK\\new.txt", "new"}}, false, false},
      {csTemp + u"..\\pack.cab", {{"V5.0\\PCK\\new.txt", "new"}}, false, false},
      {csTemp + u"bad.cab", {{"V5.0\\PCK\\new.txt", "new"}, {"..\\evil.txt", "x"}}, false, false},
      {csTemp + u"pack.cab", {{"V5.0\\PCK\\new.txt", "new"}}, true, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(c.csCab));
    WriteFile(c.csCab, MakeCab(c.vecMembers));
    CheckReports oReports;
    EXPECT_EQ(oProduct.UnpackProductCabFile(0, c.csCab, csDestination, true), c.fResult);
    EXPECT_EQ(Exists(csPack + u"\\old.txt"), !c.fReplaced);
    EXPECT_EQ(Exists(csPack + u"\\new.txt"), c.fReplaced);
    EXPECT_FALSE(Exists(PublicFolder() + u"\\evil.txt"));
  }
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
