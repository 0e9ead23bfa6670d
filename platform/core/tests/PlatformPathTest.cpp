/*
 * Checks how Windows paths and host paths turn into each other under a root folder that an
 * environment variable names. The root is process-wide state with a generation number, and the
 * first test drives it through direct changes of the environment. The mapping test sets a root of
 * its own, converts in both directions and puts the old root back. The network path test needs no
 * root, as it judges the text alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "PlatformPath.h"
#include "PlatformRoot.h"

namespace {

// The root follows every change of its variable, however the environment
// is changed, and its generation moves exactly when the root does.
TEST(PlatformPathTest, TheRootFollowsEveryChangeOfItsVariable) {
  const std::string old = plat::PlatformRoot::Get();
  // Static because putenv places this very array in the environment instead of copying it. It must
  // outlive the call, and a later write to it changes the variable.
  static char s_entry[] = "ORDAN_PLATFORM_ROOT=/tmp/ordan-root-a";
  const struct {
    const char* what;
    std::function<void()> change;
    std::string root;
  } kSteps[] = {
      {"set", [] { setenv("ORDAN_PLATFORM_ROOT", "/tmp/ordan-root-a", 1); }, "/tmp/ordan-root-a"},
      {"set to the same", [] { setenv("ORDAN_PLATFORM_ROOT", "/tmp/ordan-root-a", 1); }, "/tmp/ordan-root-a"},
      {"set to another", [] { setenv("ORDAN_PLATFORM_ROOT", "/tmp/ordan-root-b", 1); }, "/tmp/ordan-root-b"},
      {"a variable before it removed", [] { unsetenv("ORDAN_ROOT_TEST_OTHER"); }, "/tmp/ordan-root-b"},
      {"many variables added", [] {
         for (int i = 0; i < 64; ++i) setenv(("ORDAN_ROOT_TEST_" + std::to_string(i)).c_str(), "x", 1);
       }, "/tmp/ordan-root-b"},
      {"put as a string of the caller's", [] { putenv(s_entry); }, "/tmp/ordan-root-a"},
      {"that string changed in place", [] { s_entry[sizeof s_entry - 2] = 'c'; }, "/tmp/ordan-root-c"},
      {"removed and set again", [] {
         // The slash at the end is not part of the root: "/tmp/ordan-root-d/" has to read back as
         // "/tmp/ordan-root-d".
         unsetenv("ORDAN_PLATFORM_ROOT");
         setenv("ORDAN_PLATFORM_ROOT", "/tmp/ordan-root-d/", 1);
       }, "/tmp/ordan-root-d"},
  };
  // Gives the removal step something to remove; it is set before the starting generation is read.
  setenv("ORDAN_ROOT_TEST_OTHER", "x", 1);
  std::string root = plat::PlatformRoot::Get();
  uint64_t generation = plat::PlatformRoot::Generation();
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The generation is asked before the root, so it has to notice the change by itself and not
    // with the help of a call to Get.
    const uint64_t now = plat::PlatformRoot::Generation();
    // The two sides must agree: "set to the same" may not move the generation, "set to another"
    // must.
    EXPECT_EQ(now != generation, step.root != root);
    EXPECT_EQ(step.root, plat::PlatformRoot::Get());
    EXPECT_EQ(now, plat::PlatformRoot::Generation());
    root = step.root;
    generation = now;
  }
  for (int i = 0; i < 64; ++i) unsetenv(("ORDAN_ROOT_TEST_" + std::to_string(i)).c_str());
  plat::PlatformRoot::Set(old);
}

TEST(PlatformPathTest, WindowsFormsMapUnderTheRoot) {
  const std::string old = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set("/tmp/ordan-root-test");
  // An empty host path means there is no mapping, as for a relative path or drive D. Dots are
  // resolved within the drive, so "c:/Temp/../Windows/./f" loses "Temp". Z: stands for the host's
  // own root and ignores the platform root. The literal split before "ber" keeps the hex escape
  // from swallowing the letters after it.
  struct {
    const char16_t* windows;
    const char* host;
  } cases[] = {
      {u"C:\\Users\\a\\x.txt", "/tmp/ordan-root-test/drive_c/Users/a/x.txt"},
      {u"c:/Temp/../Windows/./f", "/tmp/ordan-root-test/drive_c/Windows/f"},
      {u"C:\\..\\..\\etc\\passwd", "/tmp/ordan-root-test/drive_c/etc/passwd"},  // never above the drive
      // Names beyond ASCII in UTF-8, each unpaired surrogate as U+FFFD.
      {u"C:\\R\u00e9sum\u00e9\\..\\\u00dcber/\u65e5\u672c\\f", "/tmp/ordan-root-test/drive_c/\xc3\x9c" "ber/\xe6\x97\xa5\xe6\x9c\xac/f"},
      {u"C:\\a\xd800\\\xdc00" u"b\\..\\c", "/tmp/ordan-root-test/drive_c/a\xef\xbf\xbd/c"},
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
