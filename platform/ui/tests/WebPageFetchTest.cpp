// The browser stand-in reads a page from a file as the caller would open it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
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

// The folder a page is run in while alice's process shows it (outside the
// root, in the temporary folder) is hers alone: mallory, another plain user
// of the root, neither reads, renames nor deletes what it holds, nor adds
// to it, by its Z: name. Shown by a browser that holds the page until the
// test lets it go; the folder goes with the page.
TEST(WebPageFetchTest, ALivePagesFolderIsItsAccountsAlone) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("webpagefolder", u"web-admin", true));
  const ordantest::ScratchFolder koScratch("webpage-held");
  ASSERT_TRUE(koScratch.Made());
  const std::string kstrTold = koScratch.Path() + "/told", kstrGo = koScratch.Path() + "/go";
  ASSERT_EQ(0, mkfifo(kstrTold.c_str(), 0600));
  ASSERT_EQ(0, mkfifo(kstrGo.c_str(), 0600));
  const std::string kstrBrowser = koScratch.Path() + "/browser";
  // A session start is refused at once: the page runs in a start of its own.
  std::ofstream(kstrBrowser) << "#!/bin/sh\n"
                                "for a in \"$@\"; do [ \"$a\" = --remote-debugging-pipe ] && exit 1; done\n"
                                "printf %s \"alice's page\" > \"$TMPDIR/live.htm\"\n"
                                "echo \"$TMPDIR\" > " + kstrTold + "\n"
                                "read x < " + kstrGo + "\n"
                                "echo '<html><body>shown</body></html>'\n";
  ASSERT_EQ(0, chmod(kstrBrowser.c_str(), 0700));
  const char* pszOld = getenv("ORDAN_HEADLESS_BROWSER");
  const std::string kstrOld = pszOld != nullptr ? pszOld : "";
  setenv("ORDAN_HEADLESS_BROWSER", kstrBrowser.c_str(), 1);
  const plat::Identity kAlice = plat::Identity::Account(u"alice", false);
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  std::string strDom;
  std::thread oShown([&] {
    plat::Identity::ThreadScope asAlice(kAlice);
    strDom = plat::webpage::HeadlessDom("file:///nowhere.htm");
  });
  std::string strFolder;
  {
    std::ifstream in(kstrTold);
    std::getline(in, strFolder);
  }
  const std::u16string kFolder = plat::ToWindowsPath(strFolder), kLive = kFolder + u"\\live.htm";
  const auto readAs = [&](const plat::Identity& krWho) {
    plat::Identity::ThreadScope scope(krWho);
    HANDLE h = CreateFileW(kLive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string("refused");
    char ach[64];
    DWORD cb = 0;
    if (!ReadFile(h, ach, sizeof ach, &cb, nullptr)) cb = 0;
    CloseHandle(h);
    return std::string(ach, cb);
  };
  EXPECT_NE(strFolder.find("/ordan-webpage-"), std::string::npos) << strFolder;
  EXPECT_EQ("refused", readAs(kMallory));
  {
    plat::Identity::ThreadScope asMallory(kMallory);
    EXPECT_FALSE(MoveFileW(kFolder.c_str(), (kFolder + u"-moved").c_str())) << "she renamed the folder";
    EXPECT_FALSE(DeleteFileW(kLive.c_str())) << "she deleted a file in it";
    HANDLE h = CreateFileW((kFolder + u"\\hers.htm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "she added a file to it";
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_FALSE(CreateDirectoryW((kFolder + u"\\hers").c_str(), nullptr)) << "she added a folder to it";
  }
  EXPECT_EQ("alice's page", readAs(kAlice));
  struct stat st {};
  EXPECT_EQ(0, lstat(strFolder.c_str(), &st));
  EXPECT_EQ(0u, st.st_mode & 077);
  {
    std::ofstream(kstrGo) << "go\n";
  }
  oShown.join();
  EXPECT_NE(strDom.find("shown"), std::string::npos) << strDom;
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(strFolder, ec));
  if (kstrOld.empty()) unsetenv("ORDAN_HEADLESS_BROWSER");
  else setenv("ORDAN_HEADLESS_BROWSER", kstrOld.c_str(), 1);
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
