/*
 * Checks that a registered watcher is told of value queries and value writes made through the Reg
 * calls, and of nothing once it is taken away. Each test works in a fresh root folder under an
 * account of its own, sets a callback with a local vector as its context, makes its calls, clears
 * the watcher and only then compares the records by index. Root, identity and watcher reach beyond
 * one test, so the order of set-up and clean-up matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "RegistryMonitor.h"
#include "ScratchFolder.h"

namespace {

// The cast is unchecked: the context must point to a vector of exactly this record type that lives
// as long as the watcher is set. push_back stores a copy, so the record is needed only during the
// call.
void Collect(void* context, const platreg::RegistryQueryRecord& record) {
  static_cast<std::vector<platreg::RegistryQueryRecord>*>(context)->push_back(record);
}

}  // namespace

TEST(RegistryMonitorTest, EveryValueQueryIsSeenWithItsKeyPath) {
  std::string strDirTemplate = ordantest::TempTemplate("regmon-test-XXXXXX");
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and strDirTemplate must stay
  // alive while dir is used.
  char* dir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string root = dir;
  const char* previousRoot = getenv("ORDAN_PLATFORM_ROOT");
  const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
  plat::PlatformRoot::Set(root);
  const plat::Identity previous = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"regmon-tester", true));

  std::vector<platreg::RegistryQueryRecord> records;
  // Set before the keys are made: the creates and the value write below run under the watch too,
  // and the final count of three shows that they add no query record.
  platreg::SetRegistryQueryWatcher(&Collect, &records);
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Watched", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &h, nullptr),
            ERROR_SUCCESS);
  HKEY hChild = nullptr;
  // Two levels made relative to h, so that the record has to join the handle's own path with them:
  // Software\Watched plus Child\Leaf.
  ASSERT_EQ(RegCreateKeyExW(h, u"Child\\Leaf", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hChild, nullptr),
            ERROR_SUCCESS);
  const DWORD v = 1;
  ASSERT_EQ(RegSetValueExW(hChild, u"Here", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
            ERROR_SUCCESS);
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueExW(hChild, u"Here", nullptr, nullptr, nullptr, &cb), ERROR_SUCCESS);
  // A value name may hold a backslash; it has to arrive whole in valueName and not be taken for
  // part of the key path.
  EXPECT_EQ(RegQueryValueExW(hChild, u"Counter\\A=1", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
  HKEY hUser = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Mine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &hUser, nullptr),
            ERROR_SUCCESS);
  // A null name asks for the key's default value, which was never written here; the record shows
  // it as an empty name.
  EXPECT_EQ(RegQueryValueExW(hUser, nullptr, nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
  platreg::SetRegistryQueryWatcher(nullptr, nullptr);
  EXPECT_EQ(RegQueryValueExW(hChild, u"Unseen", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
  RegCloseKey(hUser);
  RegCloseKey(hChild);
  RegCloseKey(h);

  // An assertion that ends the test, since the indexes below would run past a shorter vector.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].hive, u"HKLM");
  EXPECT_EQ(records[0].keyPath, u"Software\\Watched\\Child\\Leaf");
  EXPECT_EQ(records[0].valueName, u"Here");
  EXPECT_EQ(records[0].status, ERROR_SUCCESS);
  EXPECT_EQ(records[1].valueName, u"Counter\\A=1");
  EXPECT_EQ(records[1].status, ERROR_FILE_NOT_FOUND);
  // Compared while the test's account is still the process identity; after SetProcess(previous),
  // HiveName() would be asked of another identity.
  EXPECT_EQ(records[2].hive, plat::Identity::Process().HiveName());
  EXPECT_EQ(records[2].keyPath, u"Software\\Mine");
  EXPECT_EQ(records[2].valueName, u"");

  plat::Identity::SetProcess(previous);
  if (!savedRoot.empty()) plat::PlatformRoot::Set(savedRoot);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

namespace {

void CollectWrite(void* context, const platreg::RegistryWriteRecord& record) {
  static_cast<std::vector<platreg::RegistryWriteRecord>*>(context)->push_back(record);
}

}  // namespace

TEST(RegistryMonitorTest, EveryValueWriteIsSeenWithWhatWasWritten) {
  std::string strDirTemplate = ordantest::TempTemplate("regmon-test-XXXXXX");
  char* dir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string root = dir;
  const char* previousRoot = getenv("ORDAN_PLATFORM_ROOT");
  const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
  plat::PlatformRoot::Set(root);
  const plat::Identity previous = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"regmon-tester", true));

  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Written", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                            nullptr),
            ERROR_SUCCESS);
  // A second handle on the same key with read rights only, for the write that must be refused.
  HKEY hRead = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Written", 0, KEY_READ, &hRead), ERROR_SUCCESS);
  std::vector<platreg::RegistryWriteRecord> records;
  platreg::SetRegistryWriteWatcher(&CollectWrite, &records);
  const char16_t kText[] = u"one";
  // sizeof counts the terminating null: four char16_t units, 8 bytes, all of which the record must
  // hold.
  ASSERT_EQ(RegSetValueExW(h, u"State", 0, REG_SZ, reinterpret_cast<const BYTE*>(kText), sizeof(kText)),
            ERROR_SUCCESS);
  // A write the handle may not make is refused before the hive: not seen.
  EXPECT_EQ(RegSetValueExW(hRead, u"State", 0, REG_SZ, reinterpret_cast<const BYTE*>(kText), sizeof(kText)),
            ERROR_ACCESS_DENIED);
  const DWORD v = 7;
  ASSERT_EQ(RegSetValueExW(h, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  platreg::SetRegistryWriteWatcher(nullptr, nullptr);
  // This write succeeds, so its absence from the records is due to the cleared watcher alone.
  ASSERT_EQ(RegSetValueExW(h, u"Unseen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  RegCloseKey(hRead);
  RegCloseKey(h);

  // Four writes were tried; the refused one and the one after the watcher was cleared are left
  // out.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].hive, u"HKLM");
  EXPECT_EQ(records[0].keyPath, u"Software\\Written");
  EXPECT_EQ(records[0].valueName, u"State");
  EXPECT_EQ(records[0].type, DWORD(REG_SZ));
  EXPECT_EQ(records[0].data, std::vector<BYTE>(reinterpret_cast<const BYTE*>(kText),
                                               reinterpret_cast<const BYTE*>(kText) + sizeof(kText)));
  EXPECT_EQ(records[0].status, ERROR_SUCCESS);
  EXPECT_EQ(records[1].valueName, u"");
  EXPECT_EQ(records[1].type, DWORD(REG_DWORD));
  EXPECT_EQ(records[1].data.size(), 4u);

  plat::Identity::SetProcess(previous);
  if (!savedRoot.empty()) plat::PlatformRoot::Set(savedRoot);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
