// The browser stand-in reads a page from a file as the caller would open it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "WebPageContent.h"

namespace {

// A page file closed to one user is not shown to that user; others see it.
TEST(WebPageFetchTest, APageFileIsReadWithTheCallersRights) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("webpagerights", u"web-admin", true));
  const plat::Identity kAlice = plat::Identity::Account(u"web-alice", false);
  const plat::Identity kBob = plat::Identity::Account(u"web-bob", false);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Pages", nullptr));
  const std::string kHost = plat::ResolveHostPath(u"C:\\Pages\\status.htm");
  std::ofstream(kHost) << "<html><body>Ready</body></html>";
  plat::ObjectSecurity security;
  security.dacl = {{1, 0, FILE_READ_DATA, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(kHost), security));
  const struct {
    const char* what;
    plat::Identity who;
    const char16_t* address;
    bool fetched;
  } cases[] = {
      {"a path, refused", kAlice, u"C:\\Pages\\status.htm", false},
      {"a file address, refused", kAlice, u"file:///C:/Pages/status.htm", false},
      {"granted", kBob, u"file:///C:/Pages/status.htm", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Identity::ThreadScope scope(c.who);
    std::string bytes;
    EXPECT_EQ(c.fetched, plat::webpage::Fetch(c.address, bytes));
    EXPECT_EQ(c.fetched ? std::string("<html><body>Ready</body></html>") : std::string(), bytes);
  }
  oRoot.Leave();
}

}  // namespace
