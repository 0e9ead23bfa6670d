#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "DebugMessageManager.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "ProductDataTestAccess.h"
#include "Registry.h"
#include "Spooler.h"
#include "User.h"

namespace {

const char16_t kszDriverKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\";
const char16_t kszTsInstall[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install\\";

struct Place {
  HKEY hRoot;
  std::u16string strPath;
};

// The key "Gone\PrinterPorts" of a removed printer in each root, in the
// order of the targets 0 to 3.
std::vector<Place> Places() {
  return {{HKEY_USERS, std::u16string(u".default\\") + kszDriverKey + u"Gone\\PrinterPorts"},
          {HKEY_CURRENT_USER, std::u16string(kszDriverKey) + u"Gone\\PrinterPorts"},
          {HKEY_LOCAL_MACHINE, std::u16string(kszDriverKey) + u"Gone\\PrinterPorts"},
          {HKEY_LOCAL_MACHINE, std::u16string(kszTsInstall) + kszDriverKey + u"Gone\\PrinterPorts"}};
}

void Make(const Place& krPlace) {
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(krPlace.hRoot, krPlace.strPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(hKey);
}

bool Exists(const Place& krPlace) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(krPlace.hRoot, krPlace.strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  RegCloseKey(hKey);
  return true;
}

// The labels of the roots the key clean-ups deleted from, in order.
std::vector<std::u16string> DeletionOrder() {
  std::vector<std::u16string> vecLabels;
  const std::u16string strMarker = u"Deleting Marrow printer reg key: Gone from ";
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines()) {
    const std::u16string strLine(krLine.csLine.GetLpcwstr());
    const size_t nAt = strLine.find(strMarker);
    if (nAt == std::u16string::npos) continue;
    std::u16string strLabel = strLine.substr(nAt + strMarker.size());
    while (!strLabel.empty() && (strLabel.back() == u'\n' || strLabel.back() == u'\r')) strLabel.pop_back();
    vecLabels.push_back(strLabel);
  }
  return vecLabels;
}

class ProductDataGarbageCollectionTest : public pdtest::ProductCabTest {
 protected:
  void MakeAll() {
    for (const Place& krPlace : Places()) Make(krPlace);
    GetDebugMessageManager().ClearRecordedLines();
  }
};

}  // namespace

TEST_F(ProductDataGarbageCollectionTest, TheEventFormRunsThePartOfItsEvent) {
  const std::u16string strInstall = u"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install";
  const struct {
    const char16_t* pszKey;
    int iEvent;
    std::vector<std::u16string> vecOrder;
  } kaCases[] = {
      {u"Gone", 4, {u"HKCU\\.default", u"HKLM", strInstall, u"HKCU"}},
      {u"Gone", 2, {u"HKCU", u"HKCU\\.default", u"HKLM"}},  // the test runs as an administrator
      {u"", 4, {}},
      {u"Gone", 5, {}},
      {u"Gone", 7, {}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    MakeAll();
    EXPECT_TRUE(ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(CXString(c.pszKey), c.iEvent));
    EXPECT_EQ(DeletionOrder(), c.vecOrder);
  }
}

TEST_F(ProductDataGarbageCollectionTest, ANestedCallDuringPartOneReturnsAtOnce) {
  MakeAll();
  ProductDataTestAccess::OrphanCollectionPart1Active() = true;
  for (int iEvent : {4, 2}) {
    EXPECT_TRUE(ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(CXString(u"Gone"), iEvent));
  }
  ProductDataTestAccess::OrphanCollectionPart1Active() = false;
  for (const Place& krPlace : Places()) EXPECT_TRUE(Exists(krPlace));
  EXPECT_TRUE(DeletionOrder().empty());
}

TEST_F(ProductDataGarbageCollectionTest, LowRightsDataOfOnePrinterAndItsMachineKeyGo) {
  AddPrinter(u"Local");
  std::u16string strConnection = u"\\\\srv\\Q";
  ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
  const struct {
    const char16_t* pszPrinter;
    const char16_t* pszKey;
    bool fMachineKeyKept;
  } kaCases[] = {{u"Local", u"Local", false}, {u"\\\\srv\\Q", u"``srv`Q", true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszKey)));
    const Place oMachineKey = {HKEY_LOCAL_MACHINE, std::u16string(kszDriverKey) + c.pszKey + u"\\x"};
    const Place oShared = {HKEY_LOCAL_MACHINE, std::u16string(kszDriverKey) + u"Low\\U1\\" + c.pszKey};
    Make(oMachineKey);
    Make(oShared);
    EXPECT_TRUE(ProductData::CleanUPLowRightsData(CXString(c.pszPrinter), CXString(c.pszKey)));
    EXPECT_EQ(Exists(oMachineKey), c.fMachineKeyKept);
    EXPECT_FALSE(Exists(oShared));
  }
  // The upgrade form skips a part that is running.
  const Place oShared = {HKEY_LOCAL_MACHINE, std::u16string(kszDriverKey) + u"Low\\U1\\Gone"};
  Make(oShared);
  ProductDataTestAccess::UpgradeCollectionPart1Active() = true;
  EXPECT_TRUE(ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(CXString(u"Local"), CXString(u"Local")));
  ProductDataTestAccess::UpgradeCollectionPart1Active() = false;
  EXPECT_TRUE(Exists(oShared));
  EXPECT_TRUE(ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(CXString(u"Local"), CXString(u"Local")));
  EXPECT_FALSE(Exists(oShared));
}

TEST_F(ProductDataGarbageCollectionTest, TheTerminalSessionCollectionCleansTheCurrentUserAndTheSharedStorage) {
  MakeAll();
  const Place oShared = {HKEY_LOCAL_MACHINE, std::u16string(kszDriverKey) + u"Low\\U1\\Gone"};
  Make(oShared);
  EXPECT_TRUE(ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndFilesForCitrix());
  EXPECT_FALSE(Exists(Places()[1]));
  EXPECT_TRUE(Exists(Places()[2]));
  EXPECT_FALSE(Exists(oShared));
}
