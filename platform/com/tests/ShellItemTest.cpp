/*
 * Checks that a shell item reads a file's product name from its version resource. A scratch folder
 * becomes the platform root, so C:\tool.exe is the file written under its drive_c, and the
 * previous root returns at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformVersionInfo.h"
#include "ScratchFolder.h"
#include "ShellItem.h"

namespace {

TEST(ShellItemTest, ReadsTheProductNameOfAFile) {
  std::string strDirTemplate = ordantest::TempTemplate("shellitem-XXXXXX");
  char* dir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(dir));
  const std::string strOld = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(dir);
  std::filesystem::create_directories(std::string(dir) + "/drive_c");
  std::ofstream(std::string(dir) + "/drive_c/tool.exe") << "MZ";
  ASSERT_TRUE(plat::WriteVersionResource(u"C:\\tool.exe",
                                         plat::BuildVersionInfoBlock(1, 0x0407, 1200, {{u"ProductName", u"Werkzeug"}})));
  IShellItem2* pItem = nullptr;
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
            SHCreateItemFromParsingName(u"C:\\none.exe", nullptr, IID_IShellItem2, reinterpret_cast<void**>(&pItem)));
  // The file exists, so the refusal comes from the identifier: a property set's GUID is no
  // interface of the item.
  EXPECT_EQ(E_NOINTERFACE, SHCreateItemFromParsingName(u"C:\\tool.exe", nullptr, PKEY_Software_ProductName.fmtid,
                                                      reinterpret_cast<void**>(&pItem)));
  ASSERT_EQ(S_OK,
            SHCreateItemFromParsingName(u"C:\\tool.exe", nullptr, IID_IShellItem2, reinterpret_cast<void**>(&pItem)));
  LPWSTR psz = nullptr;
  ASSERT_EQ(S_OK, pItem->GetString(PKEY_Software_ProductName, &psz));
  EXPECT_EQ(u"Werkzeug", std::u16string(psz));
  CoTaskMemFree(psz);
  PROPERTYKEY other = PKEY_Software_ProductName;
  // Same property set, different id. psz still holds the freed pointer, so the null check below
  // proves that a failed call clears it.
  other.pid = 8;
  EXPECT_TRUE(FAILED(pItem->GetString(other, &psz)));
  EXPECT_EQ(nullptr, psz);
  // Zero shows that GetString and the failed creations left no extra reference.
  EXPECT_EQ(0u, pItem->Release());
  plat::PlatformRoot::Set(strOld);
  std::filesystem::remove_all(dir);
}

}  // namespace
