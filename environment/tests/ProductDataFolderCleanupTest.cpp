#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "User.h"

using pdtest::Exists;
using pdtest::Multi;
using pdtest::WriteFile;
using texttest::CheckReports;

namespace {

const char16_t kszDriverData[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan";
const char16_t kszPublic[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan\\Product Data\\Public\\DCPs\\";

class ProductDataFolderCleanupTest : public pdtest::ProductCabTest {
 protected:
  void SetUp() override {
    ProductCabTest::SetUp();
    for (const char16_t* pszName : {u"jqxABCD06Z", u"JQKOLDD06Z", u"jqxGONE06Z"}) {
      WriteFile(CXString(kszPublic) + pszName + u"\\V5.0\\f.txt", "x");
    }
    WriteFile(CXString(kszPublic) + u"jqFile", "a file");
    WriteFile(CXString(kszDriverData) + u"\\DTDs\\a.dtd", "dtd");
  }
  void AddFamily(const char16_t* pszName, const char16_t* pszDataFile, const char16_t* pszLibrary) {
    AddDriver(pszName, pszDataFile, Multi({u"C:\\D\\unidrv.dll", pszLibrary}));
  }
  static bool Folder(const char16_t* pszName) { return Exists(CXString(kszPublic) + pszName); }
};

}  // namespace

TEST_F(ProductDataFolderCleanupTest, FolderNamesComeFromTheDataFilesOfTheFamilysDrivers) {
  AddFamily(u"Ordan A1", u"C:\\D\\xABCDQ06Z.gpd", u"C:\\D\\libhubmodel.so");
  AddFamily(u"Ordan A2", u"C:\\D\\XABCDQ06Z.GPD", u"C:\\D\\LIBHUBMODEL.SO");  // the key is compared with case
  AddFamily(u"Ordan Old", u"C:\\D\\xOLDDQ06.gpd", u"C:\\D\\oldcore.dll");
  AddFamily(u"Other", u"C:\\D\\other.gpd", u"C:\\D\\other.dll");
  std::vector<CXString> vecFolders;
  ASSERT_TRUE(ProductData::EnumerateProductDataFoldersUsedByInstalledDrivers(vecFolders));
  std::vector<std::u16string> vecNames;
  for (const CXString& krcs : vecFolders) vecNames.push_back(texttest::Str(krcs));
  std::sort(vecNames.begin(), vecNames.end());
  EXPECT_EQ(vecNames, (std::vector<std::u16string>{u"jqkoldd06", u"jqxabcd06z"}));
}

TEST_F(ProductDataFolderCleanupTest, FoldersOfInstalledDriversStayAndTheOthersGo) {
  AddFamily(u"Ordan A1", u"C:\\D\\xABCDQ06Z.gpd", u"C:\\D\\libhubmodel.so");
  AddFamily(u"Ordan A2", u"C:\\D\\xABCDQ06Z.gpd", u"C:\\D\\libhubmodel.so");
  AddFamily(u"Ordan Old", u"C:\\D\\xOLDDQ06Z.gpd", u"C:\\D\\oldcore.dll");
  CheckReports oReports;
  EXPECT_TRUE(ProductData::DeleteOrphanedProductDataFolders());
  EXPECT_TRUE(Folder(u"jqxABCD06Z"));
  EXPECT_TRUE(Folder(u"JQKOLDD06Z"));  // the name in another case
  EXPECT_FALSE(Folder(u"jqxGONE06Z"));
  EXPECT_TRUE(Folder(u"jqFile"));
  EXPECT_TRUE(Exists(CXString(kszDriverData) + u"\\DTDs\\a.dtd"));
  EXPECT_EQ(oReports.Count(), 0);
}

TEST_F(ProductDataFolderCleanupTest, WithNoDriverOfTheFamilyTheDriverDataFolderGoesUnlessADriverIsUnknown) {
  const struct {
    const char16_t* pszDataFile;  // of a family driver; null: none installed
    bool fDataFolderKept;
    int iReports;
  } kaCases[] = {
      {u"C:\\D\\xABCD.gpd", true, 1},  // five characters before the dot: no name
      {u"C:\\D\\ABCDEQ06Z.gpd", true, 1},  // not beginning with "x"
      {nullptr, false, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszDataFile != nullptr ? texttest::Narrow(CXString(c.pszDataFile)) : std::string("none"));
    // A fresh root per case; the fixture's own TearDown ends the last.
    TearDown();
    SetUp();
    AddFamily(u"Other", u"C:\\D\\other.gpd", u"C:\\D\\other.dll");
    if (c.pszDataFile != nullptr) AddFamily(u"Ordan Strange", c.pszDataFile, u"C:\\D\\libhubmodel.so");
    CheckReports oReports;
    EXPECT_TRUE(ProductData::DeleteOrphanedProductDataFolders());
    EXPECT_FALSE(Folder(u"jqxABCD06Z"));
    EXPECT_FALSE(Folder(u"jqxGONE06Z"));
    EXPECT_EQ(Exists(CXString(kszDriverData) + u"\\DTDs\\a.dtd"), c.fDataFolderKept);
    EXPECT_EQ(Exists(CXString(kszDriverData)), c.fDataFolderKept);
    EXPECT_EQ(oReports.Count(), c.iReports);
  }
}

TEST_F(ProductDataFolderCleanupTest, AFailedEnumerationDeletesNothing) {
  SpoolerSeamFailEnumPrinterDrivers(ERROR_ACCESS_DENIED, 1);
  CheckReports oReports;
  EXPECT_FALSE(ProductData::DeleteOrphanedProductDataFolders());
  EXPECT_TRUE(oReports.Contains(
      u"Cannot delete orphaned product data folders because enumeration of print drivers failed!"));
  EXPECT_TRUE(Folder(u"jqxGONE06Z"));
  EXPECT_TRUE(Exists(CXString(kszDriverData) + u"\\DTDs\\a.dtd"));
}

TEST_F(ProductDataFolderCleanupTest, TheEventDriversFolderStays) {
  AddFamily(u"Ordan A1", u"C:\\D\\xGONEQ06Z.gpd", u"C:\\D\\libhubmodel.so");
  EXPECT_TRUE(ProductData::DeleteOrphanedProductDataFolders(CXString(u"Ordan A1")));
  EXPECT_TRUE(Folder(u"jqxGONE06Z"));
  EXPECT_FALSE(Folder(u"jqxABCD06Z"));
}

TEST_F(ProductDataFolderCleanupTest, AdaptiveLearningFilesOfRemovedPrintersGo) {
  const struct {
    const char16_t* pszQueue;
    const char16_t* pszProductId;
  } kaQueues[] = {{u"Q1", u"AAAA"}, {u"Q2", u"BBBB"}, {u"Gone", u"CCCC"}};
  for (const auto& q : kaQueues) {
    HANDLE h = AddPrinter(q.pszQueue, q.pszProductId);
    const std::u16string strId = q.pszProductId;
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xCurrentProdUID", REG_SZ, (LPBYTE)strId.c_str(),
                                DWORD((strId.size() + 1) * 2)),
              0u);
  }
  User oUser(OrdanUtilities::GetRegistryHiveByContext(), CXString(u"PrinterDriver"));
  const CXString csFolder = oUser.GetPersonalFolderPath(26) + u"\\Ordan\\";
  const struct {
    const char16_t* pszFile;
    bool fReadOnly;
    bool fKept;
  } kaFiles[] = {
      {u"ALDrvTemp_aaaa.dat", false, true},   // Q1 uses it (case ignored)
      {u"ALDrvTemp_CCCC.dat", false, false},  // the deleted printer's
      {u"aldrvtemp_DDDD.dat", false, false},
      {u"ALDrvTemp_EEEE.dat", true, true},    // read-only
      {u"Other_CCCC.dat", false, true},
  };
  for (const auto& f : kaFiles) {
    WriteFile(csFolder + f.pszFile, "learned");
    if (f.fReadOnly) SetFileAttributesW(csFolder + f.pszFile, FILE_ATTRIBUTE_READONLY);
  }
  EXPECT_TRUE(ProductData::DeleteOrphanedAdaptiveLearningDataFiles(CXString(u"Gone")));
  for (const auto& f : kaFiles) {
    SCOPED_TRACE(texttest::Narrow(CXString(f.pszFile)));
    EXPECT_EQ(Exists(csFolder + f.pszFile), f.fKept);
  }
  std::vector<CXString> vecQueues;
  ASSERT_TRUE(ProductData::EnumerateInstalledQueueNames(vecQueues, CXString(u"Gone")));
  EXPECT_EQ(vecQueues.size(), 2u);
}
