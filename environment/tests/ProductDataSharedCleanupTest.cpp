/*
 * Checks which registry keys and cache folders of printers the shared cleanup removes and which it
 * leaves. A test builds a tree of the shape user\printer under the shared roots, passes the names
 * of the installed printers with a flag for each, runs one cleanup routine and then looks for the
 * branches again. The per-user level matters: one printer can have data under several users, and a
 * user's branch goes once nothing is left in it. Tables run their rows in one root unless they
 * reset it, so keys and folders are made again at the start of a pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "InstalledPrinterKeyList.h"
#include "OrdanPortMonitor.h"
#include "PlatformPath.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "ProductDataTestAccess.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerMonitors.h"
#include "User.h"

using pdtest::Exists;
using pdtest::Multi;
using texttest::CheckReports;

namespace {

// The roots end in a backslash, so a test appends the relative part directly: kszLow plus
// "U1\\LowP".
const char16_t kszLow[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low\\";
const char16_t kszMachine[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\";
const char16_t kszStorage[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\";

// RegCreateKeyExW also makes missing parent keys and opens a key that is already there, so
// "U1\\Plain\\x" needs one call and a loop may repeat it. A failed ASSERT leaves this helper only;
// the calling test runs on with the failure recorded.
void MakeKey(const std::u16string& krstrPath) {
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, krstrPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(hKey);
}

bool SharedKeyExists(const std::u16string& krstrPath) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, krstrPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  RegCloseKey(hKey);
  return true;
}

void MakeFolder(const CXString& krcsPath) { std::filesystem::create_directories(plat::ToHostPath(krcsPath.GetLpcwstr())); }

// The first of each pair is the printer's key name, the second says whether it is a low-rights
// printer.
InstalledPrinterKeyList List(std::initializer_list<std::pair<const char16_t*, bool>> entries) {
  InstalledPrinterKeyList lst;
  for (const auto& e : entries) lst.emplace_back(CXString(e.first), e.second);
  return lst;
}

// The current and the older area follow different rules: PrivateConfiguration, for example, stays
// in the current one and goes from the older one.
class ProductDataSharedCleanupTest : public pdtest::ProductCabTest {
 protected:
  CXString Current() { return User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false); }
  CXString Old() { return User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(false); }
};

}  // namespace

TEST_F(ProductDataSharedCleanupTest, TheSharedKeyKeepsInstalledPrintersAndDropsLowRightsOnesOnRequest) {
  const struct {
    bool fDrop;
    bool fLowKept;
  } kaCases[] = {{false, true}, {true, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fDrop);
    // The four keys stand for an installed printer with a subkey, an installed low-rights one, a
    // removed one beside them, and a user whose sole printer is removed. They are made in both
    // passes, because the first deletes the two Gone keys.
    for (const char16_t* pszKey : {u"U1\\Plain\\x", u"U1\\LowP", u"U1\\Gone", u"U2\\Gone"}) MakeKey(kszLow + std::u16string(pszKey));
    // The list spells the names in another case than the keys, so "LOWP" has to match the key
    // LowP.
    InstalledPrinterKeyList lst = List({{u"plain", false}, {u"LOWP", true}});
    EXPECT_TRUE(ProductDataTestAccess::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(lst, c.fDrop));
    EXPECT_TRUE(SharedKeyExists(kszLow + std::u16string(u"U1\\Plain\\x")));
    EXPECT_EQ(SharedKeyExists(kszLow + std::u16string(u"U1\\LowP")), c.fLowKept);
    EXPECT_FALSE(SharedKeyExists(kszLow + std::u16string(u"U1\\Gone")));
    EXPECT_FALSE(SharedKeyExists(kszLow + std::u16string(u"U2")));  // nothing of it stayed
    EXPECT_EQ(lst.size(), 2u);  // the caller's list is only read
  }
}

TEST_F(ProductDataSharedCleanupTest, PrinterFoldersOfTheAreasStayOnlyForInstalledLowRightsPrinters) {
  // A printer folder in the current area stays when its printer is listed with the flag and also
  // has a machine-wide key. Low1 meets both, Low2 lacks the key, and Plain has neither.
  MakeKey(kszMachine + std::u16string(u"Low1"));
  MakeKey(kszMachine + std::u16string(u"`Q"));  // a connection's key is looked for from its last backtick
  const struct {
    CXString csPath;
    bool fKept;
  } kaFolders[] = {
      {Current() + u"\\U1\\Low1", true},   {Current() + u"\\U1\\Low2", false},  // no machine-wide key
      {Current() + u"\\U1\\``srv`Q", true}, {Current() + u"\\U1\\Plain", false},
      {Current() + u"\\U1\\PrivateConfiguration", true}, {Current() + u"\\U3\\PrivateConfiguration", true},
      {Old() + u"\\U4\\Low1", false},       {Old() + u"\\U4\\PrivateConfiguration", false},
  };
  for (const auto& f : kaFolders) MakeFolder(f.csPath);
  // A user folder without anything in it is removed too.
  MakeFolder(Current() + u"\\U2");
  // A link in the area is not entered: what it points to stays.
  MakeFolder(CXString(u"C:\\Elsewhere\\Gone"));
  // If the link were followed like a user folder, Gone behind it would look like the folder of a
  // removed printer and be deleted.
  std::filesystem::create_directory_symlink(plat::ToHostPath(u"C:\\Elsewhere"),
                                            plat::ToHostPath((Current() + u"\\Link").GetLpcwstr()));
  InstalledPrinterKeyList lst = List({{u"Low1", true}, {u"Low2", true}, {u"``srv`Q", true}, {u"Plain", false}});
  // Event 5 sweeps the printer folders but removes neither area itself; event 4 in the next test
  // does.
  EXPECT_TRUE(ProductDataTestAccess::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(CXString(u"Gone"), 5,
                                                                                               lst));
  for (const auto& f : kaFolders) {
    SCOPED_TRACE(texttest::Narrow(f.csPath));
    EXPECT_EQ(Exists(f.csPath), f.fKept);
  }
  EXPECT_FALSE(Exists(Current() + u"\\U2"));
  EXPECT_FALSE(Exists(Old() + u"\\U4"));
  EXPECT_TRUE(Exists(Old()));  // the older area itself goes only on a deletion
  EXPECT_TRUE(Exists(CXString(u"C:\\Elsewhere\\Gone")));
  EXPECT_EQ(lst.size(), 4u);
}

TEST_F(ProductDataSharedCleanupTest, OnADeletionTheCurrentAreaGoesWithTheLastLowRightsPrinter) {
  // The printer being deleted is still in the list and must not count as a reason to keep the
  // area. In the first row nobody else is left, so the area goes; in the second, Other holds it.
  // The third has the first row's list but another event.
  const struct {
    int iEvent;
    InstalledPrinterKeyList lst;
    bool fAreaKept;
  } kaCases[] = {
      {4, List({{u"Removed", true}}), false},
      {4, List({{u"Removed", true}, {u"Other", true}}), true},
      {5, List({{u"Removed", true}}), true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    // PrivateConfiguration outlives the sweep of event 5, so this folder shows that a deletion
    // takes the area with its contents.
    MakeFolder(Current() + u"\\U1\\PrivateConfiguration");
    MakeFolder(Old());
    InstalledPrinterKeyList lst = c.lst;
    EXPECT_TRUE(ProductDataTestAccess::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(CXString(u"Removed"),
                                                                                                 c.iEvent, lst));
    EXPECT_EQ(Exists(Current()), c.fAreaKept);
    EXPECT_EQ(Exists(Old()), c.iEvent != 4);
  }
}

TEST_F(ProductDataSharedCleanupTest, OnePrintersSharedDataGoesForEveryUser) {
  for (const char16_t* pszKey : {u"U1\\P1\\x", u"U2\\P1", u"U2\\P2"}) MakeKey(kszLow + std::u16string(pszKey));
  for (const char16_t* pszKey : {u"U1\\P1\\y", u"U3\\P2"}) MakeKey(kszStorage + std::u16string(pszKey));
  MakeFolder(Current() + u"\\U1\\P1\\cache");
  MakeFolder(Current() + u"\\U2\\P2");
  // Joined to a user's path, an empty name would mean the user's whole branch and ".." the level
  // above it, so both are refused. P1 comes last: had an earlier row removed its data, P1 would
  // return false as the unknown P9 does.
  const struct {
    const char16_t* pszKey;
    bool fResult;
  } kaCases[] = {{u"", false}, {u"..", false}, {u"P9", false}, {u"P1", true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszKey)));
    EXPECT_EQ(ProductData::GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinter(CXString(c.pszKey)),
              c.fResult);
    EXPECT_EQ(ProductData::GarbageCollectSharedLowRightsStorageRegForOnePrinter(CXString(c.pszKey)), c.fResult);
  }
  EXPECT_FALSE(SharedKeyExists(kszLow + std::u16string(u"U1\\P1")));
  EXPECT_FALSE(SharedKeyExists(kszLow + std::u16string(u"U2\\P1")));
  EXPECT_TRUE(SharedKeyExists(kszLow + std::u16string(u"U2\\P2")));
  EXPECT_FALSE(SharedKeyExists(kszStorage + std::u16string(u"U1\\P1")));
  EXPECT_TRUE(SharedKeyExists(kszStorage + std::u16string(u"U3\\P2")));
  EXPECT_FALSE(Exists(Current() + u"\\U1\\P1"));
  EXPECT_TRUE(Exists(Current() + u"\\U2\\P2"));
}

TEST_F(ProductDataSharedCleanupTest, TheLowRightsStorageGoesOnlyWhenNoDriverOfTheMakerNeedsThePortMonitor) {
  // The first and last rows differ in the event alone: 3 deletes nothing, 1 does. In the rows
  // between, the maker and the dependent file name are compared without regard to case, and
  // PortKeep.DLL holds the storage only when the driver is of this maker.
  const struct {
    int iEvent;
    const char16_t* pszDependent;  // of a driver of the maker; null: none
    const char16_t* pszMaker;
    bool fFailEnumeration;
    bool fDeleted;
  } kaCases[] = {
      {3, nullptr, u"Ordan", false, false},
      {2, u"C:\\D\\portkeep.dll", u"ordan", false, false},
      {1, u"C:\\D\\PortKeep.DLL", u"Ordan", false, false},
      {2, nullptr, u"Ordan", true, false},  // a failed enumeration deletes nothing
      {2, u"C:\\D\\PortKeep.DLL", u"Other", false, true},
      {1, nullptr, u"Ordan", false, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iEvent);
    // A fresh root per case; the fixture's own TearDown ends the last.
    TearDown();
    SetUp();
    MakeKey(kszStorage + std::u16string(u"U1\\P1"));
    // PortKeep.DLL stands second among the dependent files, so looking at the first one would not
    // be enough.
    AddDriver(u"Driver", u"C:\\D\\xABCDQ06Z.gpd",
              c.pszDependent != nullptr ? Multi({u"C:\\D\\a.dll", c.pszDependent}) : Multi({u"C:\\D\\a.dll"}),
              c.pszMaker);
    if (c.fFailEnumeration) SpoolerSeamFailEnumPrinterDrivers(ERROR_ACCESS_DENIED, 1);
    OrdanPortMonitor oMonitor(false);
    EXPECT_EQ(ProductData::GarbageCollectSharedLowRightsStorageRegAndDeletePortMonitor(c.iEvent, oMonitor),
              c.fDeleted);
    EXPECT_EQ(SharedKeyExists(kszStorage + std::u16string(u"U1\\P1")), !c.fDeleted);
  }
}

TEST_F(ProductDataSharedCleanupTest, TheUpgradeVisitsTheOlderAreaAloneUnlessThePrinterIsALowRightsOne) {
  // Both printers have their machine-wide key, so when Upg goes from the current area it is
  // because it is the printer being upgraded.
  MakeKey(kszMachine + std::u16string(u"Kept"));
  MakeKey(kszMachine + std::u16string(u"Upg"));
  const struct {
    bool fLowRights;
    bool fCurrentUpgKept;
    bool fCurrentKeptKept;
  } kaCases[] = {{false, true, true}, {true, false, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fLowRights);
    for (const char16_t* pszFolder : {u"\\U1\\Upg", u"\\U1\\Kept", u"\\U1\\Gone"}) {
      MakeFolder(Current() + pszFolder);
      MakeFolder(Old() + pszFolder);
    }
    InstalledPrinterKeyList lst = List({{u"Upg", true}, {u"Kept", true}});
    EXPECT_TRUE(ProductDataTestAccess::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(
        CXString(u"Upg"), CXString(u"Upg"), lst, c.fLowRights));
    EXPECT_EQ(Exists(Current() + u"\\U1\\Upg"), c.fCurrentUpgKept);
    EXPECT_EQ(Exists(Current() + u"\\U1\\Kept"), c.fCurrentKeptKept);
    // Without the flag the current area is not swept, so even the orphan stays there.
    EXPECT_EQ(Exists(Current() + u"\\U1\\Gone"), !c.fLowRights);
    // In the older area only installed printers whose machine key exists stay,
    // and with the low-rights flag not even those.
    EXPECT_EQ(Exists(Old() + u"\\U1\\Kept"), !c.fLowRights);
    EXPECT_FALSE(Exists(Old() + u"\\U1\\Gone"));
  }
}
