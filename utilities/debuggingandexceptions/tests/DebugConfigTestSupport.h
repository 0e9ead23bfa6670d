#pragma once
// Shared by the debug configuration and debug message tests: a fresh
// platform root per test, an administrator identity (the machine hive takes
// writes from administrators only) and small registry helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformTypes.h"
#include "Registry.h"
#include "TestText.h"

namespace dbgtest {

class FreshRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& Root() const { return m_strRoot; }

 private:
  std::string m_strRoot;
  std::string m_strPreviousRoot;
  bool m_fHadRoot = false;
  plat::Identity m_oPreviousIdentity;
};

constexpr const char16_t* kConfigKey = u"SOFTWARE\\Ordan\\MarrowDebugConfig";

// Writes values into the machine hive's debug configuration key.
void SeedBool(const char16_t* pszName, bool f);
void SeedDword(const char16_t* pszName, DWORD dw);
void SeedQword(const char16_t* pszName, ULONGLONG ui64);
void SeedText(const char16_t* pszName, const std::u16string& str);
void SeedRaw(const char16_t* pszName, DWORD dwType, const std::vector<BYTE>& data);
// The value's type and data; false when it cannot be read.
bool ReadRaw(const char16_t* pszName, DWORD& rdwType, std::vector<BYTE>& rData);

std::u16string Str(const char16_t* psz);
using ordantest::Str;
// ASCII text for test messages.
using ordantest::Narrow;
std::string ReadHostFile(const std::string& strPath);

// How many recorded debug lines contain the text: the whole formatted lines,
// or the messages' own text.
using ordantest::CountRecordedLinesContaining;
size_t CountRecordedMessages(const std::u16string& strText);

}  // namespace dbgtest
