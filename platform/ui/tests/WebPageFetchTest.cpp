// The browser stand-in reads a page from a file as the caller would open it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "ScratchFolder.h"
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

// The browser profile folders of the process in the temporary folder, or
// in the system's where that is too deep for the browser (removed with
// fRemove).
size_t ProfileFoldersOf(pid_t pid, const std::string& krstrTemp, bool fRemove) {
  const std::string kstrPrefix = "ordan-browser-" + std::to_string(pid) + "-";
  size_t c = 0;
  for (const std::string& krstrBase : {krstrTemp, std::string("/tmp")}) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(krstrBase, ec), itEnd; !ec && it != itEnd; it.increment(ec))
      if (it->path().filename().string().rfind(kstrPrefix, 0) == 0) {
        ++c;
        if (fRemove) std::filesystem::remove_all(it->path(), ec);
      }
  }
  return c;
}

// A browser session that cannot start for want of descriptors (no pipe to
// its browser) leaves neither its profile folder nor the descriptor that
// holds it: each page asked for while the process has none to spare took
// one more of each. Seen in a child, whose descriptors alone run out.
TEST(WebPageFetchTest, ABrowserThatCannotStartLeavesNoFolderNorDescriptor) {
  const ordantest::ScratchFolder koTemp("webpage-no-fds");
  ASSERT_TRUE(koTemp.Made());
  const pid_t kChild = fork();
  ASSERT_NE(kChild, -1);
  if (kChild == 0) {
    setenv("TMPDIR", koTemp.Path().c_str(), 1);
    setenv("ORDAN_HEADLESS_BROWSER", "/bin/true", 1);
    const auto kcOpen = [] {
      int c = 0;
      if (DIR* pDir = opendir("/proc/self/fd")) {
        while (readdir(pDir) != nullptr) ++c;
        closedir(pDir);
      }
      return c;
    };
    const int kcBefore = kcOpen();
    // Every descriptor taken but two: the session's hold on its profile
    // takes one, and its pipe finds no pair.
    const struct rlimit koFew {64, 64};
    if (setrlimit(RLIMIT_NOFILE, &koFew) != 0) _exit(10);
    std::vector<int> vFiller;
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) vFiller.push_back(fd);
    if (vFiller.size() < 2) _exit(11);
    for (int i = 0; i < 2; ++i) {
      close(vFiller.back());
      vFiller.pop_back();
    }
    for (int i = 0; i < 4; ++i) plat::webpage::HeadlessDom("file:///nowhere.htm");
    for (const int kfd : vFiller) close(kfd);
    const int kcFolders = int(ProfileFoldersOf(getpid(), koTemp.Path(), false));
    _exit(kcFolders != 0 ? 1 : kcOpen() != kcBefore ? 2 : 0);
  }
  int iStatus = 0;
  ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
  ProfileFoldersOf(kChild, koTemp.Path(), true);
  ASSERT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(WEXITSTATUS(iStatus), 0) << "1: a profile folder left, 2: a descriptor left";
}

}  // namespace
