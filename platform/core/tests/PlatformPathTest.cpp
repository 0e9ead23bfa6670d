#include <gtest/gtest.h>

#include <cstdlib>

#include "PlatformPath.h"
#include "PlatformRoot.h"

namespace {

TEST(PlatformPathTest, WindowsFormsMapUnderTheRoot) {
  const std::string old = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set("/tmp/ordan-root-test");
  struct {
    const char16_t* windows;
    const char* host;
  } cases[] = {
      {u"C:\\Users\\a\\x.txt", "/tmp/ordan-root-test/drive_c/Users/a/x.txt"},
      {u"c:/Temp/../Windows/./f", "/tmp/ordan-root-test/drive_c/Windows/f"},
      {u"C:\\..\\..\\etc\\passwd", "/tmp/ordan-root-test/drive_c/etc/passwd"},  // never above the drive
      {u"\\\\server\\share\\a.pb", "/tmp/ordan-root-test/unc/server/share/a.pb"},
      {u"Z:\\usr\\lib", "/usr/lib"},
      {u"relative\\path", ""},
      {u"D:\\x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.host, plat::ToHostPath(c.windows));
  EXPECT_EQ(u"C:\\Users\\a", plat::ToWindowsPath("/tmp/ordan-root-test/drive_c/Users/a"));
  EXPECT_EQ(u"\\\\server\\share", plat::ToWindowsPath("/tmp/ordan-root-test/unc/server/share"));
  EXPECT_EQ(u"Z:\\usr\\lib\\x.so", plat::ToWindowsPath("/usr/lib/x.so"));
  plat::PlatformRoot::Set(old);
}

TEST(PlatformPathTest, NetworkPathsAreTheUncOnes) {
  const struct {
    const char16_t* path;
    BOOL network;
  } cases[] = {{u"\\\\server\\share\\a.cab", TRUE}, {u"//server/share", TRUE}, {u"\\\\?\\C:\\x", FALSE},
               {u"\\\\?\\UNC\\server\\share", TRUE},
               {u"C:\\x.cab", FALSE},  {u"\\x.cab", FALSE},        {u"relative", FALSE},
               {u"", FALSE}};
  for (const auto& c : cases) EXPECT_EQ(c.network, PathIsNetworkPathW(c.path));
  EXPECT_FALSE(PathIsNetworkPathW(nullptr));
}

}  // namespace
