#pragma once
// A fresh platform root for each test, and small helpers over the registry calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Registry.h"

namespace regtest {

class TempRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
  std::string m_previous;
};

// The bytes of a REG_SZ value: the text and one terminating NUL.
std::vector<BYTE> SzBytes(const std::u16string& text);
std::vector<BYTE> DwordBytes(uint32_t value);

HKEY CreateKey(HKEY parent, const char16_t* path, REGSAM sam = KEY_ALL_ACCESS);
void SetValue(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data);
// ERROR_SUCCESS and the data, or the failure.
LONG ReadValue(HKEY key, const char16_t* name, DWORD* type, std::vector<BYTE>* data);
std::vector<std::u16string> SubKeyNames(HKEY key);
std::vector<std::u16string> ValueNames(HKEY key);

// The folder of the running test program: the built tools lie beside it.
std::string ProgramFolder();
// Runs `program` with `args` and extra environment entries; the exit status.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment, std::string* output = nullptr);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace regtest
