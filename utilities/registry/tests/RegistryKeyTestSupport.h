#pragma once
// A fresh platform root per test, and helpers that look at the registry
// with the platform's own calls, beside the key class under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "FreshPlatformRoot.h"
#include "Registry.h"
#include "TestText.h"

namespace regkeytest {

class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  ordantest::FreshPlatformRoot m_oRoot;
};

using ordantest::Str;
// The raw data of a value below the root, or false when it cannot be read.
bool ReadRaw(HKEY hRoot, const char16_t* pszPath, const char16_t* pszValue, DWORD* pdwType,
             std::vector<BYTE>* pvData);
bool KeyExists(HKEY hRoot, const char16_t* pszPath);
void WriteRaw(HKEY hRoot, const char16_t* pszPath, const char16_t* pszValue, DWORD dwType,
              const std::vector<BYTE>& vData);
std::vector<BYTE> Utf16Bytes(const std::u16string& text, bool fTerminator);
// Recorded debug-output lines that contain the text.
int CountOutputLinesContaining(const std::u16string& text);

}  // namespace regkeytest
