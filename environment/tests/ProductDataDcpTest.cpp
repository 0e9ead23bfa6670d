#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../utilities/configuration/tests/ConfigurationTestSupport.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "SimpleFile.h"

using texttest::CheckReports;
using texttest::Str;

namespace {

const char16_t kszLocal[] = u"C:\\W\\spool\\DRIVERS\\x64\\3\\Product Data\\Public\\DCPs\\M";
const char16_t kszServer64[] = u"\\\\S\\print$\\x64\\3\\Product Data\\Public\\DCPs\\M\\V5.0";
const char16_t kszServer32[] = u"\\\\S\\print$\\W32X86\\3\\Product Data\\Public\\DCPs\\M\\V5.0";

// A transient object whose public DCP folder lies in a local driver store.
class ProductDataDcpTest : public configtest::FreshPlatformRoot {
 protected:
  void SetUp() override {
    FreshPlatformRoot::SetUp();
    std::filesystem::create_directories(m_root + "/unc/S/print$");  // the server's share
    ProductData::m_sTransientPath = CXString(kszLocal);
    m_oProduct.Initialize(nullptr, CXString(u"S5K"), ProductData::MT_PRODUCT_FAMILY, CXString());
  }
  void TearDown() override {
    ProductData::m_sTransientPath.Empty();
    FreshPlatformRoot::TearDown();
  }
  static void WriteFile(const CXString& krcsPath, const char* pszBytes) {
    SimpleFile oFile(krcsPath, SimpleFile::CEM_AS_STORED);
    ByteBuffer buf(reinterpret_cast<const BYTE*>(pszBytes), static_cast<DWORD>(std::string(pszBytes).size()));
    oFile.WriteTheFile(buf, SimpleFile::FAA_MAKE_WRITABLE);
  }
  ProductData m_oProduct;
};

}  // namespace

TEST_F(ProductDataDcpTest, ServerRootPathTriesTheArchitectureFolders) {
  EXPECT_EQ(Str(m_oProduct.GetPublicDCPFolderPath(true)), std::u16string(kszLocal) + u"\\V5.0");
  EXPECT_EQ(Str(m_oProduct.GetDCPServerRootPath(CXString(u"\\\\S"))), u"");
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CXString(kszServer32)));
  EXPECT_EQ(Str(m_oProduct.GetDCPServerRootPath(CXString(u"\\\\S"))), kszServer32);
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CXString(kszServer64)));
  EXPECT_EQ(Str(m_oProduct.GetDCPServerRootPath(CXString(u"\\\\S"))), kszServer64);

  // A folder outside any architecture folder is answered untested.
  ProductData::m_sTransientPath = CXString(u"C:\\Elsewhere\\DCPs\\M");
  EXPECT_EQ(Str(m_oProduct.GetDCPServerRootPath(CXString(u"\\\\S"))), u"\\\\S\\C:\\Elsewhere\\DCPs\\M\\V5.0");
}

TEST_F(ProductDataDcpTest, ContentVersionsAreTrimmedText) {
  const CXString csFolder = m_oProduct.GetPublicDCPFolderPath(true) + u"\\Alpha";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csFolder));
  EXPECT_EQ(Str(m_oProduct.GetDCPContentVersion(CXString(u"Alpha"))), u"");
  WriteFile(csFolder + u"\\DCPVersion.txt", " 1.2.3.4\r\n");
  EXPECT_EQ(Str(ProductData::GetDCPContentVersionFromPath(csFolder)), u"1.2.3.4");
  EXPECT_EQ(Str(m_oProduct.GetDCPContentVersion(CXString(u"Alpha"))), u"1.2.3.4");
  WriteFile(csFolder + u"\\DCPVersion.txt", "");
  EXPECT_EQ(Str(m_oProduct.GetDCPContentVersion(CXString(u"Alpha"))), u"");

  // A name that leaves the public folder reads nothing.
  WriteFile(m_oProduct.GetPublicDCPFolderPath(true) + u"\\DCPVersion.txt", "9.9");
  for (const char16_t* pszName : {u"..", u"Alpha\\..", u"C:\\W", u"", u". "}) {
    SCOPED_TRACE(texttest::Narrow(CXString(pszName)));
    EXPECT_EQ(Str(m_oProduct.GetDCPContentVersion(CXString(pszName))), u"");
  }
}

TEST_F(ProductDataDcpTest, SourcePathGuard) {
  struct Case {
    const char16_t* pszSource;
    const char16_t* pszDestination;
    bool fValid;
  } kaCases[] = {
      {u"\\\\S\\V5.0\\S5K\\a", u"C:\\Product Data\\x", true},
      {u"\\\\S\\V5.0\\S5K0", u"C:\\Product Data\\x", true},
      {u"\\\\S\\V5.0\\ABCDE\\a", u"C:\\Product Data\\x", false},
      {u"\\\\S\\V5.0\\AB", u"C:\\Product Data\\x", false},
      {u"\\\\S\\V5.0", u"C:\\Product Data\\x", true},  // the component is "V5.0" itself
      {u"\\\\S\\other", u"C:\\Product Data\\OD4M", true},
      {u"\\\\S\\other", u"C:\\Product Data\\x", false},
      {u"\\\\S\\V5.0\\ABCDE", u"C:\\Elsewhere", true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszSource)) + " -> " + texttest::Narrow(CXString(c.pszDestination)));
    EXPECT_EQ(ProductData::IsValidProductDataSourcePath(CXString(c.pszSource), CXString(c.pszDestination)),
              c.fValid);
  }
}

TEST_F(ProductDataDcpTest, ContentIsCopiedFromTheServer) {
  EXPECT_FALSE(m_oProduct.CopyDCPContentFromServerPath(CXString(), CXString(u"C:\\D")));
  EXPECT_FALSE(m_oProduct.CopyDCPContentFromServerPath(CXString(u"C:\\S"), CXString()));
  EXPECT_FALSE(OperatingSystem().FileExists(CXString(u"C:\\D")));

  // Only the 32-bit store has the family folder.
  const CXString csSource = CXString(kszServer32) + u"\\S5K";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csSource));
  WriteFile(csSource + u"\\models.map", "Model: Ordan X\n");
  ASSERT_TRUE(m_oProduct.CopyDCPContentFromPrintServer(CXString(u"\\\\S")));
  EXPECT_TRUE(OperatingSystem().FileExists(m_oProduct.GetPrinterModelProductDataFolder() + u"\\models.map"));

  // A family that is not one folder name copies nothing.
  ProductData oEscaping;
  oEscaping.Initialize(nullptr, CXString(u"..\\..\\x"), ProductData::MT_PRODUCT_FAMILY, CXString());
  CheckReports oReports;
  EXPECT_FALSE(oEscaping.CopyDCPContentFromPrintServer(CXString(u"\\\\S")));
  EXPECT_EQ(oReports.Count(), 1);
}

TEST_F(ProductDataDcpTest, ContentIsPushedToEveryArchitectureShare) {
  const CXString csLocal = m_oProduct.GetPublicDCPFolderPath(true) + u"\\A1B";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csLocal));
  WriteFile(csLocal + u"\\a1b.map", "Model: Ordan A\n");

  // No architecture share: nothing to push to.
  EXPECT_FALSE(m_oProduct.PushDCPContentToPrintServer(CXString(u"\\\\S"), CXString(u"A1B")));
  std::filesystem::create_directories(m_root + "/unc/S/print$/w32x86");
  std::filesystem::create_directories(m_root + "/unc/S/print$/x64");
  for (const char16_t* pszName : {u"", u"..", u"A1B\\..\\.."}) {
    SCOPED_TRACE(texttest::Narrow(CXString(pszName)));
    EXPECT_FALSE(m_oProduct.PushDCPContentToPrintServer(CXString(u"\\\\S"), CXString(pszName)));
  }
  // The guard holds the DCP folder name to the length of a family folder.
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(m_oProduct.GetPublicDCPFolderPath(true) + u"\\Alpha"));
  EXPECT_FALSE(m_oProduct.PushDCPContentToPrintServer(CXString(u"\\\\S"), CXString(u"Alpha")));
  ASSERT_TRUE(m_oProduct.PushDCPContentToPrintServer(CXString(u"\\\\S"), CXString(u"A1B")));
  for (const char16_t* pszShare : {u"w32x86", u"x64"}) {
    SCOPED_TRACE(texttest::Narrow(CXString(pszShare)));
    const CXString csCopied = CXString(u"\\\\S\\print$\\") + pszShare +
                              u"\\3\\Product Data\\Public\\DCPs\\M\\V5.0\\A1B\\a1b.map";
    EXPECT_TRUE(OperatingSystem().FileExists(csCopied));
  }
}

TEST_F(ProductDataDcpTest, TheMappingsScanFollowsNoLink) {
  const CXString csVersioned = m_oProduct.GetPublicDCPFolderPath(true);
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csVersioned + u"\\A1B"));
  WriteFile(csVersioned + u"\\A1B\\a1b.map", "Model: Ordan A\r\nPDL: A1B\\pdl.xml\r\n");
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CXString(u"C:\\Outside\\O1B")));
  WriteFile(CXString(u"C:\\Outside\\O1B\\o1b.map"), "Model: Ordan Outside\r\nPDL: O1B\\pdl.xml\r\n");
  const auto Host = [](const CXString& krcsPath) { return plat::ToHostPath(krcsPath.GetLpcwstr()); };
  std::filesystem::create_directory_symlink(Host(CXString(u"C:\\Outside\\O1B")), Host(csVersioned + u"\\LNK"));
  WriteFile(CXString(u"C:\\Outside\\l1b.map"), "Model: Ordan Linked\r\nPDL: L1B\\pdl.xml\r\n");
  std::filesystem::create_symlink(Host(CXString(u"C:\\Outside\\l1b.map")), Host(csVersioned + u"\\A1B\\l1b.map"));

  ProductData::m_productMappings.clear();
  m_oProduct.UpdateRegistryMappings(CXString(), false);
  const auto mapDcp = m_oProduct.GetDCPMap();
  EXPECT_EQ(mapDcp.count(CXString(u"A1B")), 1u);
  EXPECT_EQ(mapDcp.count(CXString(u"LNK")), 0u);
  const auto& krMappings = ProductData::m_productMappings[CXString(u"Transient")];
  EXPECT_EQ(krMappings.count(CXString(u"Ordan A")), 1u);
  EXPECT_EQ(krMappings.count(CXString(u"Ordan Outside")), 0u);
  EXPECT_EQ(krMappings.count(CXString(u"Ordan Linked")), 0u);
  ProductData::m_productMappings.clear();
}
