// The version block the build attaches to the library.
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "OperatingSystem.h"
#include "PlatformProcess.h"
#include "PlatformVersionInfo.h"

namespace {

std::u16string Text(const CXString& cs) { return std::u16string(cs.GetLpcwstr()); }

TEST(LibraryVersionBlockTest, TheLibraryAnswersTheBuildsFileVersionAndItsOwnName) {
  // GetModuleHandleW finds only modules already loaded in the process and loads nothing, so the
  // library has to be present before this test runs.
  const HMODULE hHubmodel = GetModuleHandleW(u"libhubmodel.so");
  ASSERT_NE(nullptr, hHubmodel);
  OperatingSystem oOs;
  EXPECT_EQ(u"5979.300.0.0", Text(oOs.GetDisplayableFileVersion(hHubmodel)));
  const BYTE* pBlock = oOs.GetFileVersionBlock(oOs.GetNameOfModule(hHubmodel, true));
  ASSERT_NE(nullptr, pBlock);
  LPVOID pvText = nullptr;
  UINT cch = 0;
  // The query hands back a pointer into the block, not a copy. It is asserted because a failed
  // query would leave pvText null for the string built below.
  ASSERT_TRUE(VerQueryValueW(pBlock, u"\\StringFileInfo\\040904B0\\InternalName", &pvText, &cch));
  EXPECT_EQ(u"hubmodel", std::u16string(static_cast<const char16_t*>(pvText)));
  ASSERT_TRUE(VerQueryValueW(pBlock, u"\\StringFileInfo\\040904B0\\OriginalFilename", &pvText, &cch));
  EXPECT_EQ(u"libhubmodel.so", std::u16string(static_cast<const char16_t*>(pvText)));
}

}  // namespace
