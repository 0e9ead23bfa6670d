#include "ProductCabTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "DebugMessageManager.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"

namespace pdtest {

cabtest::Bytes MakeCab(const std::vector<Member>& krvecMembers) {
  std::vector<cabtest::SourceFile> vecSources;
  for (const Member& krMember : krvecMembers) {
    cabtest::SourceFile oSource;
    oSource.name = krMember.first;
    oSource.data.assign(krMember.second.begin(), krMember.second.end());
    vecSources.push_back(oSource);
  }
  const cabtest::WriteResult oResult = cabtest::WriteCabinet(vecSources);
  EXPECT_TRUE(oResult.ok);
  return oResult.cabinet;
}

void WriteFile(const CXString& krcsPath, const cabtest::Bytes& krBytes) {
  const std::filesystem::path oHost(plat::ToHostPath(krcsPath.GetLpcwstr()));
  std::filesystem::create_directories(oHost.parent_path());
  cabtest::WriteFileBytes(oHost.string(), krBytes);
}

void WriteFile(const CXString& krcsPath, const std::string& krstrBytes) {
  WriteFile(krcsPath, cabtest::Bytes(krstrBytes.begin(), krstrBytes.end()));
}

std::string ReadFile(const CXString& krcsPath) {
  std::ifstream in(plat::ToHostPath(krcsPath.GetLpcwstr()), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const CXString& krcsPath) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(plat::ToHostPath(krcsPath.GetLpcwstr()), ec));
}

std::u16string Multi(std::initializer_list<std::u16string> names) {
  std::u16string strAll;
  for (const std::u16string& krstr : names) strAll.append(krstr).push_back(u'\0');
  strAll.push_back(u'\0');
  return strAll;
}

std::string ModelsMap() {
  return "Model: Ordan Test 1\r\n"
         "FAMPATH: TST\r\n"
         "PDL: TST\\pdl.xml\r\n"
         "FDB: TST\\finisher.xml\r\n"
         "PMM: TST\\missing.xml\r\n"
         "PRINTERLANG: PScript\r\n";
}

void ProductCabTest::SetUp() {
  FreshPlatformRoot::SetUp();
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
}

void ProductCabTest::TearDown() {
  for (HANDLE h : m_vecHandles) ClosePrinter(h);
  m_vecHandles.clear();
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
  plat::SetProcessKind(plat::ProcessKind::Application);
  FreshPlatformRoot::TearDown();
}

std::u16string ProductCabTest::DefaultDependentFiles() {
  return Multi({u"C:\\D\\libtoolbase.so", u"C:\\D\\libhubmodel.so", u"C:\\D\\PortKeep.DLL"});
}

void ProductCabTest::AddDriver(const std::u16string& krstrDriver, const std::u16string& krstrDataFile,
                               const std::u16string& krstrDependentFiles, const std::u16string& krstrManufacturer) {
  std::u16string driver = krstrDriver, path = u"C:\\D\\unidrv.dll", data = krstrDataFile,
                 config = u"C:\\D\\unidrvui.dll", files = krstrDependentFiles, maker = krstrManufacturer;
  DRIVER_INFO_6W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = path.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pDependentFiles = files.data();
  info.pszMfgName = maker.data();
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info)));
}

HANDLE ProductCabTest::AddPrinter(const std::u16string& krstrName, const std::u16string& krstrProductId,
                                  const std::u16string& krstrDependentFiles,
                                  const std::u16string& krstrManufacturer,
                                  const std::u16string& krstrPersonality) {
  const std::u16string strDriver = u"Ordan " + krstrProductId;
  AddDriver(strDriver, u"C:\\D\\x" + krstrProductId + u"Q06Z.gpd",
            krstrDependentFiles.empty() ? DefaultDependentFiles() : krstrDependentFiles, krstrManufacturer);
  std::u16string name = krstrName, port = u"LPT1:", driver = strDriver;
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = name.data();
  printer.pDriverName = driver.data();
  printer.pPortName = port.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
  EXPECT_NE(h, nullptr);
  if (h == nullptr) return h;
  m_vecHandles.push_back(h);
  const std::u16string strId = krstrProductId;
  EXPECT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xProdUID", REG_SZ, (LPBYTE)strId.c_str(),
                              DWORD((strId.size() + 1) * 2)),
            0u);
  EXPECT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)krstrPersonality.c_str(),
                              DWORD((krstrPersonality.size() + 1) * 2)),
            0u);
  return h;
}

CXString ProductCabTest::ProductCabPath(const std::u16string& krstrProductId) {
  return CXString((u"C:\\D\\jqx" + krstrProductId + u"kq5.cab").c_str());
}

CXString ProductCabTest::PublicFolder(const std::u16string& krstrProductId, bool fVersioned) {
  std::u16string strFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan\\Product Data\\Public\\DCPs\\jqx" +
                             krstrProductId + u"06Z";
  if (fVersioned) strFolder += u"\\V5.0";
  return CXString(strFolder.c_str());
}

}  // namespace pdtest
