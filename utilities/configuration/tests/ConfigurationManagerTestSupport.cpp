/*
 * Gives configuration manager tests a private platform root holding one printer, a repository
 * folder and the machine setting that points at that folder. SetUp builds on FreshPlatformRoot,
 * clears the storage's static route statuses and then fills the root; TearDown closes the printer
 * and clears the statuses again before the base takes its part away. In between, the helpers
 * change the file, its time or the machine settings, and so decide what the manager under test
 * finds next.
 */
#include "ConfigurationManagerTestSupport.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "LowRightsStorage.h"
#include "Registry.h"
#include "Spooler.h"

namespace configtest {

namespace {

const char16_t kConfigurationKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration";
const char kXmllint[] = "/usr/bin/xmllint";

// As a new process would start: the storage decides its route again.
void ResetStorageStatuses() {
  // These statuses are static, so a route settled under one test's root would otherwise still hold
  // under the next one.
  LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_fPhase1Competed.Reset();
}

}  // namespace

const char ConfigurationManagerTest::kQueue[] = "Floor2-Color";
const char ConfigurationManagerTest::kModel[] = "Ordan C500";

void ConfigurationManagerTest::SetUp() {
  FreshPlatformRoot::SetUp();
  ResetStorageStatuses();
  m_hPrinter = configtest::AddTestPrinter(u"Floor2-Color", u"IP_10.0.0.7");
  ASSERT_NE(nullptr, m_hPrinter);
  m_folder = m_root + "/repository";
  std::filesystem::create_directories(m_folder);
  // The setting takes the Windows form of the path, while m_folder keeps the host form for direct
  // file access.
  WriteMachineString(kConfigurationKey, u"RepositoryUNCPath", WindowsPath(m_folder));
}

void ConfigurationManagerTest::TearDown() {
  // The handle is null when SetUp stopped at its assertion, since TearDown runs even then.
  if (m_hPrinter) ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  ResetStorageStatuses();
  FreshPlatformRoot::TearDown();
}

void ConfigurationManagerTest::WriteConfiguration(const std::string& xml) { WriteFile(ConfigurationPath(), xml); }

void ConfigurationManagerTest::ShiftConfigurationTime(int iSeconds) {
  const auto t = std::filesystem::last_write_time(ConfigurationPath());
  // The shift is relative to the stored time, so a negative value makes the file older.
  std::filesystem::last_write_time(ConfigurationPath(), t + std::chrono::seconds(iSeconds));
}

void ConfigurationManagerTest::SetCacheExpiration(DWORD dwMinutes) {
  WriteMachineDword(kConfigurationKey, u"CacheExpirationInMinutes", dwMinutes);
}

void ConfigurationManagerTest::SetShowParseErrors(bool fShow) {
  HKEY hKey = nullptr;
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kConfigurationKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &hKey, nullptr));
  const BYTE b = fShow ? 1 : 0;  // a Boolean is one byte of REG_BINARY
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"ShowParseErrors", 0, REG_BINARY, &b, 1));
  RegCloseKey(hKey);
}

bool ConfigurationManagerTest::HaveXmllint() { return access(kXmllint, X_OK) == 0; }

int ConfigurationManagerTest::Xmllint(const std::string& text, bool fSchema) {
  const std::string path = m_root + "/judged.xml";
  WriteFile(path, text);
  std::vector<std::string> args = {"--noout", "--nonet"};
  if (fSchema) {
    args.push_back("--relaxng");
    args.push_back(SchemaPath());
  }
  args.push_back(path);
  return RunTool(kXmllint, args);
}

std::string DescribeRecords(const std::vector<ConfigDataStruct>& kvRecords) {
  std::string s;
  for (const ConfigDataStruct& r : kvRecords)
    s += Narrow(r.featureName) + "=" + Narrow(r.settingName) + "/" + Narrow(r.behavior) + ";";
  return s;
}

}  // namespace configtest
