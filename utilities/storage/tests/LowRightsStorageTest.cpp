#include <gtest/gtest.h>

#include "ByteBuffer.h"
#include "LowRightsStorage.h"
#include "LowRightsStorageTestSupport.h"
#include "Registry.h"
#include "ResourceAccessControl.h"

namespace {

using LowRightsStorageTest = lrstest::StorageTest;

// The per-user low-rights area of the thread's owner.
std::u16string AreaPath() {
  return u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
         regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) + u"\\";
}

TEST_F(LowRightsStorageTest, SpoolerStorageKeepsPlainAndObfuscatedBlobs) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  EXPECT_FALSE(oStorage.IsReadOnly());
  const ByteBuffer bufData(reinterpret_cast<const BYTE*>("configuration"), 13);
  ByteBuffer bufSecret = bufData;
  EXPECT_TRUE(oStorage.SetLowRightsDataValues(u"Plain", bufData, false, nullptr, u".cache"));
  EXPECT_TRUE(oStorage.SetEncryptedLowRightsDataValues(u"Hidden", bufSecret, nullptr, u".xcache"));
  EXPECT_EQ(bufSecret, bufData);
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Plain", ByteBuffer(), false, 0, nullptr, u".cache"), bufData);
  EXPECT_EQ(oStorage.GetEncryptedLowRightsDataValues(u"Hidden", ByteBuffer(), 0, nullptr, u".xcache"), bufData);

  // Stored below the printer, area and key; the obfuscated copy has the same length and other bytes.
  const std::u16string path = AreaPath() + u"Office\\PrinterPorts\\Cfg";
  std::vector<BYTE> raw;
  ASSERT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, path.c_str(), u"Hidden", nullptr, &raw));
  EXPECT_EQ(raw.size(), bufData.size());
  EXPECT_NE(ByteBuffer(raw.data(), static_cast<DWORD>(raw.size())), bufData);

  // The storage key's own name in another case is the storage key itself.
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(u"cFG", u"Plain"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Missing"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(u"Elsewhere", u"Plain"));

  // Empty blobs: plain reads back empty, encrypted reads as the default.
  const ByteBuffer bufDefault(3, 7);
  ByteBuffer bufEmpty;
  EXPECT_TRUE(oStorage.SetLowRightsDataValues(u"Empty", bufEmpty, false, nullptr, nullptr));
  EXPECT_TRUE(oStorage.SetEncryptedLowRightsDataValues(u"EmptyHidden", bufEmpty, nullptr, nullptr));
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(nullptr, u"Empty"));
  EXPECT_TRUE(oStorage.GetLowRightsDataValues(u"Empty", bufDefault, false, 0, nullptr, nullptr).empty());
  EXPECT_EQ(oStorage.GetEncryptedLowRightsDataValues(u"EmptyHidden", bufDefault, 0, nullptr, nullptr), bufDefault);
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Missing", bufDefault, false, 0, nullptr, nullptr), bufDefault);

  EXPECT_TRUE(oStorage.DeleteLowRightsData(u"Plain", nullptr, u".cache"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Plain"));
  EXPECT_FALSE(oStorage.DeleteLowRightsData(u"Plain", nullptr, u".cache"));
}

TEST_F(LowRightsStorageTest, ApplicationWithoutPortMonitorIsReadOnlyAfterPhaseOne) {
  SetKind(plat::ProcessKind::Application);
  HANDLE h = AddPrinter(u"Front Desk", u"phase1done");
  LowRightsStorage oStorage(h, u"Front Desk", nullptr, u"Cfg", u".cache", HKeyRegistry::Hkey_None);
  EXPECT_TRUE(oStorage.IsRegistryReadOnly());
  EXPECT_TRUE(oStorage.IsReadOnly());
  const ByteBuffer bufDefault(2, 9);
  EXPECT_FALSE(oStorage.SetLowRightsDataValues(u"Value", ByteBuffer(4, 1), false, nullptr, nullptr));
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Value", bufDefault, false, 0, nullptr, nullptr), bufDefault);
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Value"));
  EXPECT_FALSE(oStorage.DeleteLowRightsData(u"Value", nullptr, nullptr));
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
}

TEST_F(LowRightsStorageTest, WithoutAnyPrinterTheProcessDecidesReadOnly) {
  SetKind(plat::ProcessKind::Spooler);
  LowRightsStorage oStorage(u"No Such Printer", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_TRUE(oStorage.IsRegistryReadOnly());
  EXPECT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
}

TEST_F(LowRightsStorageTest, StoragePathsJoinAsTheRuleSays) {
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"C:\\x", u".data").Compare(u"C:\\x.data"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"C:\\x\\", u"y").Compare(u"C:\\x\\y"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"", u"y").Compare(u"y"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(nullptr, nullptr).Compare(u""), 0);
}

}  // namespace
