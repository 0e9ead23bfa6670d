#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "Hash32.h"
#include "Identity.h"
#include "InstalledPrinterKeyList.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "User.h"

using pdtest::Exists;
using pdtest::WriteFile;
using texttest::CheckReports;

namespace {

const char16_t kszCleanupDriverKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0";
const char16_t kszCleanupTsInstall[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install";

struct Root {
  HKEY hRoot;
  std::u16string strPrefix;  // below the root, before the driver key
};

Root RootOf(ProductData::CleanupTarget eTarget) {
  switch (eTarget) {
    case ProductData::CLEANUP_HKU_DEFAULT:
      return {HKEY_USERS, u".default\\"};
    case ProductData::CLEANUP_HKCU:
      return {HKEY_CURRENT_USER, u""};
    case ProductData::CLEANUP_HKLM:
      return {HKEY_LOCAL_MACHINE, u""};
    default:
      return {HKEY_LOCAL_MACHINE, std::u16string(kszCleanupTsInstall) + u"\\"};
  }
}

void MakeKey(const Root& krRoot, const std::u16string& krstrBelowDriverKey) {
  HKEY hKey = nullptr;
  const std::u16string strPath = krRoot.strPrefix + kszCleanupDriverKey + u"\\" + krstrBelowDriverKey;
  ASSERT_EQ(RegCreateKeyExW(krRoot.hRoot, strPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(hKey);
}

bool CleanupKeyExists(const Root& krRoot, const std::u16string& krstrBelowDriverKey) {
  HKEY hKey = nullptr;
  const std::u16string strPath = krRoot.strPrefix + kszCleanupDriverKey + u"\\" + krstrBelowDriverKey;
  if (RegOpenKeyExW(krRoot.hRoot, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  RegCloseKey(hKey);
  return true;
}

class ProductDataRegistryCleanupTest : public pdtest::ProductCabTest {};

}  // namespace

TEST_F(ProductDataRegistryCleanupTest, KeysOfPrintersThatAreGoneLeaveEveryRoot) {
  AddPrinter(u"Kept");
  std::u16string strConnection = u"\\\\srv\\Q";
  ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
  const struct {
    const char16_t* pszKey;
    bool fKept;
  } kaKeys[] = {
      {u"Gone1\\PrinterPorts", false},  {u"Gone2\\FaxPreferences", false}, {u"Gone3\\MergedDms\\2ndLevel", false},
      {u"NoMarker\\Other", true},       {u"//CSR|Gone\\PrinterPorts", true}, {u"KEPT\\PrinterPorts", true},
      {u"``srv`Q\\PrinterPorts", true},  // the connection (its share alias has the same key here)
      {u"srv`Q\\PrinterPorts", false},
  };
  for (ProductData::CleanupTarget eTarget : {ProductData::CLEANUP_HKU_DEFAULT, ProductData::CLEANUP_HKCU,
                                             ProductData::CLEANUP_HKLM, ProductData::CLEANUP_HKLM_TS_INSTALL}) {
    SCOPED_TRACE(static_cast<int>(eTarget));
    const Root oRoot = RootOf(eTarget);
    for (const auto& k : kaKeys) MakeKey(oRoot, k.pszKey);
    CheckReports oReports;
    EXPECT_TRUE(ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(eTarget));
    for (const auto& k : kaKeys) {
      SCOPED_TRACE(texttest::Narrow(CXString(k.pszKey)));
      EXPECT_EQ(CleanupKeyExists(oRoot, k.pszKey), k.fKept);
    }
    EXPECT_EQ(oReports.Count(), 0);
  }
}

TEST_F(ProductDataRegistryCleanupTest, WithoutTheInstallKeyOrThePrinterListNothingIsDeleted) {
  EXPECT_FALSE(ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(
      ProductData::CLEANUP_HKLM_TS_INSTALL));
  const Root oMachine = RootOf(ProductData::CLEANUP_HKLM);
  MakeKey(oMachine, u"Gone\\PrinterPorts");
  SpoolerSeamFailEnumPrinters(ERROR_ACCESS_DENIED, 1);
  CheckReports oReports;
  EXPECT_FALSE(ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(ProductData::CLEANUP_HKLM));
  EXPECT_TRUE(oReports.Contains(u"Cannot delete orphaned reg entries because enumeration of print drivers failed!"));
  EXPECT_TRUE(CleanupKeyExists(oMachine, u"Gone\\PrinterPorts"));
}

TEST_F(ProductDataRegistryCleanupTest, CacheFoldersOfPrintersThatAreGoneLeaveTheTemporaryFolder) {
  AddPrinter(u"Kept");
  MakeKey(RootOf(ProductData::CLEANUP_HKCU), u"Kept\\PrinterPorts");
  CXString csTemp = OperatingSystem::GetTempPathW();
  OperatingSystem::MakeSurePathEndsWithBackslash(csTemp);
  const CXString csRoot = csTemp + u"PtPcCache\\";
  CXString csKept = CXString::FormatString(u"%x", static_cast<unsigned int>(Hash32::GetHash32(CXString(u"Kept"))));
  csKept.MakeUpper();
  WriteFile(csRoot + csKept + u"\\a.bin", "kept");
  WriteFile(csRoot + u"deadbeef\\a.bin", "gone");
  WriteFile(csRoot + u"file.bin", "a file");
  // A folder named in the registry is not the caller's: it is never cleaned.
  WriteFile(CXString(u"C:\\Named\\PtPcCache\\deadbeef\\a.bin"), "named");
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kszCleanupDriverKey, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
  const std::u16string strNamed = u"C:\\Named";
  RegSetValueExW(hKey, u"TPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(strNamed.c_str()),
                 DWORD((strNamed.size() + 1) * 2));
  RegCloseKey(hKey);
  EXPECT_TRUE(ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(ProductData::CLEANUP_HKCU));
  EXPECT_TRUE(Exists(CXString(u"C:\\Named\\PtPcCache\\deadbeef\\a.bin")));
  EXPECT_TRUE(Exists(csRoot + csKept + u"\\a.bin"));
  EXPECT_FALSE(Exists(csRoot + u"deadbeef"));
  EXPECT_TRUE(Exists(csRoot + u"file.bin"));
  EXPECT_FALSE(ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(ProductData::CLEANUP_HKLM_TS_INSTALL));

  // A cache root that is a link is refused: what it points to stays.
  WriteFile(CXString(u"C:\\Elsewhere\\deadbeef\\a.bin"), "elsewhere");
  std::filesystem::remove_all(plat::ToHostPath((csTemp + u"PtPcCache").GetLpcwstr()));
  std::filesystem::create_directory_symlink(plat::ToHostPath(u"C:\\Elsewhere"),
                                            plat::ToHostPath((csTemp + u"PtPcCache").GetLpcwstr()));
  CheckReports oReports;
  EXPECT_TRUE(ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(ProductData::CLEANUP_HKCU));
  EXPECT_TRUE(Exists(CXString(u"C:\\Elsewhere\\deadbeef\\a.bin")));
  EXPECT_EQ(oReports.Count(), 1) << texttest::Narrow(CXString(oReports.Text().c_str()));
}

TEST_F(ProductDataRegistryCleanupTest, OldPrivateConfigurationGoesWhereNothingElseIsKept) {
  const CXString csOld = User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(true);
  std::filesystem::create_directories(plat::ToHostPath((csOld + u"Empty").GetLpcwstr()));
  std::filesystem::create_directories(plat::ToHostPath((csOld + u"OnlyPrivate\\PrivateConfiguration").GetLpcwstr()));
  std::filesystem::create_directories(plat::ToHostPath((csOld + u"Mixed\\PrivateConfiguration").GetLpcwstr()));
  std::filesystem::create_directories(plat::ToHostPath((csOld + u"Mixed\\Printer").GetLpcwstr()));
  const Root oMachine = RootOf(ProductData::CLEANUP_HKLM);
  MakeKey(oMachine, u"Low");
  const std::u16string strUser = plat::Identity::Current().HiveName();
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, (strUser + u"\\" + kszCleanupDriverKey + u"\\XMLConfiguration").c_str(),
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(hKey);
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS,
                            (strUser + u"\\" + kszCleanupDriverKey + u"\\PrivateConfiguration\\P1").c_str(), 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(hKey);

  InstalledPrinterKeyList lstPrinters;
  CheckReports oReports;
  EXPECT_TRUE(ProductData::DeleteOldPrivateConfigurationData(lstPrinters, false));
  EXPECT_FALSE(Exists(csOld + u"Empty"));
  EXPECT_FALSE(Exists(csOld + u"OnlyPrivate"));
  EXPECT_TRUE(Exists(csOld + u"Mixed\\Printer"));
  EXPECT_FALSE(CleanupKeyExists(oMachine, u"Low"));
  const Root oUser = {HKEY_USERS, strUser + u"\\"};
  EXPECT_FALSE(CleanupKeyExists(oUser, u"XMLConfiguration"));
  EXPECT_TRUE(CleanupKeyExists(oUser, u"PrivateConfiguration\\P1"));
}

TEST_F(ProductDataRegistryCleanupTest, TheListHoldsEachKeyNameOnceWithItsLowRightsFlag) {
  HANDLE h = AddPrinter(u"Low");
  const std::u16string strVersion = u"1";
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"XLRSVersion", REG_SZ, (LPBYTE)strVersion.c_str(),
                              DWORD((strVersion.size() + 1) * 2)),
            0u);
  AddPrinter(u"Plain");
  InstalledPrinterKeyList lstPrinters;
  ASSERT_TRUE(ProductData::EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters));
  CXString csAgain(u"LOW");
  ProductData::AddEnumeratedPrinter(lstPrinters, csAgain);
  ASSERT_EQ(lstPrinters.size(), 2u);
  ASSERT_NE(lstPrinters.Find(CXString(u"low")), nullptr);
  EXPECT_TRUE(lstPrinters.Find(CXString(u"low"))->second);
  EXPECT_FALSE(lstPrinters.Find(CXString(u"Plain"))->second);
  SpoolerSeamFailEnumPrinters(ERROR_ACCESS_DENIED, 1);
  EXPECT_FALSE(ProductData::EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters));
  EXPECT_TRUE(lstPrinters.empty());
}
