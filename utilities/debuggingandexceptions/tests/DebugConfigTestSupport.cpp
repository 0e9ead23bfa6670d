/*
 * Gives each test a registry and file tree of its own and lets it plant and read back raw
 * configuration values. SetUp saves the platform root and the process identity before it replaces
 * them, and TearDown puts both back before deleting the temporary tree. The seed functions turn
 * their values into little-endian bytes and pass through SeedRaw, so they work only while a
 * writable root and identity are in place.
 */
#include "DebugConfigTestSupport.h"

#include "DebugMessageManager.h"
#include "ScratchFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlatformRoot.h"

namespace dbgtest {

namespace {

void RemoveTree(const std::string& strPath) {
  // Test roots are made in the temporary folder by mkdtemp; nothing else is removed.
  if (strPath.rfind(ordantest::TempTemplate("dbgcfg-test-"), 0) != 0) return;
  // With an error code the removal reports failure without throwing, so a file that cannot be
  // deleted does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(strPath, ec);
}

HKEY OpenConfigKey() {
  HKEY hKey = nullptr;
  // Creates the key when it is absent and opens it otherwise, so seeding works on an empty hive.
  // The caller closes the handle.
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kConfigKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  return hKey;
}

}  // namespace

void FreshRootTest::SetUp() {
  const char* pszRoot = std::getenv("ORDAN_PLATFORM_ROOT");
  // Kept apart from the text so that TearDown can tell an unset variable from one set to an empty
  // string.
  m_fHadRoot = pszRoot != nullptr;
  if (m_fHadRoot) m_strPreviousRoot = pszRoot;
  std::string strRootTemplate = ordantest::TempTemplate("dbgcfg-test-XXXXXX");
  char* szTemplate = strRootTemplate.data();
  // mkdtemp replaces the X characters in place, so the folder's real name can be read from the
  // same buffer afterwards.
  ASSERT_NE(mkdtemp(szTemplate), nullptr);
  m_strRoot = szTemplate;
  plat::PlatformRoot::Set(m_strRoot);
  m_oPreviousIdentity = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"dbgcfg-tester", true));
}

void FreshRootTest::TearDown() {
  plat::Identity::SetProcess(m_oPreviousIdentity);
  if (m_fHadRoot)
    plat::PlatformRoot::Set(m_strPreviousRoot);
  else
    unsetenv("ORDAN_PLATFORM_ROOT");
  RemoveTree(m_strRoot);
}

void SeedRaw(const char16_t* pszName, DWORD dwType, const std::vector<BYTE>& data) {
  HKEY hKey = OpenConfigKey();
  ASSERT_EQ(RegSetValueExW(hKey, pszName, 0, dwType, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  RegCloseKey(hKey);
}

void SeedBool(const char16_t* pszName, bool f) { SeedRaw(pszName, REG_BINARY, {static_cast<BYTE>(f ? 1 : 0)}); }

void SeedDword(const char16_t* pszName, DWORD dw) {
  // Low byte first: 2000 is 0x7D0 and is stored as D0 07 00 00.
  SeedRaw(pszName, REG_DWORD,
          {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16), static_cast<BYTE>(dw >> 24)});
}

void SeedQword(const char16_t* pszName, ULONGLONG ui64) {
  std::vector<BYTE> data;
  for (int i = 0; i < 8; ++i) data.push_back(static_cast<BYTE>(ui64 >> (8 * i)));
  SeedRaw(pszName, REG_QWORD, data);
}

void SeedText(const char16_t* pszName, const std::u16string& str) {
  std::vector<BYTE> data;
  for (char16_t c : str) {
    data.push_back(static_cast<BYTE>(c));
    data.push_back(static_cast<BYTE>(c >> 8));
  }
  // The terminator is one UTF-16 unit, so an empty text is stored as two zero bytes.
  data.push_back(0);
  data.push_back(0);
  SeedRaw(pszName, REG_SZ, data);
}

bool ReadRaw(const char16_t* pszName, DWORD& rdwType, std::vector<BYTE>& rData) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kConfigKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD cb = 0;
  // The first query has no buffer and only yields the size; the second fetches the data and may
  // correct the count.
  LONG lResult = RegQueryValueExW(hKey, pszName, nullptr, &rdwType, nullptr, &cb);
  if (lResult == ERROR_SUCCESS) {
    rData.resize(cb);
    lResult = RegQueryValueExW(hKey, pszName, nullptr, &rdwType, rData.data(), &cb);
    rData.resize(cb);
  }
  RegCloseKey(hKey);
  return lResult == ERROR_SUCCESS;
}

std::u16string Str(const char16_t* psz) { return psz == nullptr ? std::u16string() : std::u16string(psz); }

std::string ReadHostFile(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

size_t CountRecordedMessages(const std::u16string& strText) {
  size_t n = 0;
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines())
    if (Str(krLine.oMessage.GetMessageText()).find(strText) != std::u16string::npos) ++n;
  return n;
}

}  // namespace dbgtest
