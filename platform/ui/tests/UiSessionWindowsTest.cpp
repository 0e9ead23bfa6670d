#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformThreads.h"
#include "PlatformUnixSocket.h"
#include "ScratchFolder.h"
#include "UiSessionWindows.h"
#include "UiWindows.h"

namespace {

// Environment entries set (or, with no value, removed) while this lives:
// the test runner's shard settings kept from a program a test starts.
class EnvironmentSet {
 public:
  explicit EnvironmentSet(const std::vector<std::pair<std::string, const char*>>& krvEntries) {
    for (const auto& kr : krvEntries) {
      const char* pszValue = std::getenv(kr.first.c_str());
      m_vSaved.emplace_back(kr.first, pszValue != nullptr ? std::string(pszValue) : std::string("\x01"));
      if (kr.second != nullptr) setenv(kr.first.c_str(), kr.second, 1);
      else unsetenv(kr.first.c_str());
    }
  }
  ~EnvironmentSet() {
    for (const auto& kr : m_vSaved) {
      if (kr.second != "\x01") setenv(kr.first.c_str(), kr.second.c_str(), 1);
      else unsetenv(kr.first.c_str());
    }
  }
  EnvironmentSet(const EnvironmentSet&) = delete;
  EnvironmentSet& operator=(const EnvironmentSet&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> m_vSaved;
};

const std::vector<std::pair<std::string, const char*>> kvNoShards = {
    {"GTEST_TOTAL_SHARDS", nullptr}, {"GTEST_SHARD_INDEX", nullptr}, {"GTEST_SHARD_STATUS_FILE", nullptr}};

constexpr const char* kpszPeerOut = "ORDAN_TEST_SESSION_PEER_OUT";
constexpr const char16_t* kpszPeerClass = u"OrdanSessionPeerTarget";
constexpr const char* kpszReach = "ORDAN_TEST_SESSION_REACH";

LRESULT PeerProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COPYDATA) {
    const auto* pcds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::ofstream(std::getenv(kpszPeerOut), std::ios::binary)
        .write(static_cast<const char*>(pcds->lpData), static_cast<std::streamsize>(pcds->cbData));
    return 1;
  }
  if (uMsg == WM_USER + 5) PostQuitMessage(0);
  if (uMsg == WM_USER + 4) return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Runs as the other process of the session: a window that answers until a
// WM_USER + 5 arrives.
TEST(UiSessionWindowsPeer, AnswersUntilItGetsData) {
  if (std::getenv(kpszPeerOut) == nullptr) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &PeerProc;
  wc.lpszClassName = kpszPeerClass;
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND hwnd = CreateWindowExW(0, kpszPeerClass, u"Peer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  FindWindowW(u"OrdanNoSuchClass", nullptr);  // joins the session's lookup
  // A peer whose test went away ends too.
  const pid_t kParent = getppid();
  std::thread([kParent] {
    while (getppid() == kParent) usleep(100000);
    _exit(0);
  }).detach();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

// Runs as a process that joins a session of its own and ends.
TEST(UiSessionWindowsPeer, JoinsAndEnds) {
  if (std::getenv("ORDAN_TEST_SESSION_JOIN") == nullptr) return;
  EXPECT_FALSE(plat::SessionWindowFolder().empty());
  FindWindowW(u"OrdanNoSuchClass", nullptr);
}

// Runs as a process that joins its session and ends normally once the file
// ORDAN_TEST_SESSION_HOLD names is there (or a test that went away let it wait 120 s).
TEST(UiSessionWindowsPeer, JoinsAndEndsWhenTold) {
  const char* pszHold = std::getenv("ORDAN_TEST_SESSION_HOLD");
  if (pszHold == nullptr) return;
  EXPECT_FALSE(plat::SessionWindowFolder().empty());
  const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!std::filesystem::exists(pszHold) && std::chrono::steady_clock::now() < kEnd) Sleep(10);
}

// Runs as a process joining its session while another process's clean-up
// removes what it just made: ORDAN_TEST_SESSION_CLEAN is "base" or "leaf"
// (the account's folder or the session's, with the account's), and how often.
std::string g_strCleanLevel;
int g_cCleans = 0;

void CleanUpAsAnotherProcess(const std::string& krstrFolder) {
  const bool kfLeaf = krstrFolder.find("/ordan-ui-") < krstrFolder.rfind('/');
  if (g_cCleans == 0 || (g_strCleanLevel == "leaf") != kfLeaf) return;
  --g_cCleans;
  rmdir(krstrFolder.c_str());
  if (kfLeaf) rmdir(krstrFolder.substr(0, krstrFolder.rfind('/')).c_str());
}

TEST(UiSessionWindowsPeer, JoinsWhileAnotherCleansUp) {
  const char* pszClean = std::getenv("ORDAN_TEST_SESSION_CLEAN");
  if (pszClean == nullptr) return;
  const std::string kstrClean = pszClean;
  g_strCleanLevel = kstrClean.substr(0, kstrClean.find(':'));
  g_cCleans = std::atoi(kstrClean.c_str() + kstrClean.find(':') + 1);
  plat::SetSessionFolderMadeHookForTesting(&CleanUpAsAnotherProcess);
  const std::string kstrFolder = plat::SessionWindowFolder();
  plat::SetSessionFolderMadeHookForTesting(nullptr);
  EXPECT_EQ(g_cCleans, 0);
  ASSERT_FALSE(kstrFolder.empty());
  struct stat st {};
  ASSERT_EQ(lstat((kstrFolder + "/" + std::to_string(getpid()) + ".sock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

// The test program run as a peer (its one test) with the environment
// entries; its exit status.
DWORD RunPeer(const char* pszTest, std::vector<std::pair<std::string, const char*>> vEnvironment) {
  WCHAR szSelf[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szSelf, 1024);
  vEnvironment.insert(vEnvironment.end(), kvNoShards.begin(), kvNoShards.end());
  std::u16string strLine = u"\"" + std::u16string(szSelf, kcch) + u"\" --gtest_filter=UiSessionWindowsPeer.";
  for (const char* p = pszTest; *p != 0; ++p) strLine.push_back(static_cast<char16_t>(*p));
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  {
    const EnvironmentSet koEnvironment(vEnvironment);
    if (!CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return ~0u;
  }
  DWORD dwExit = ~0u;
  if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(pi.hProcess, &dwExit)) dwExit = ~0u;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return dwExit;
}

// The test program started as a peer (its one test) with the environment
// entries, not waited for: false when it could not start.
bool StartPeer(const char* pszTest, std::vector<std::pair<std::string, const char*>> vEnvironment,
               PROCESS_INFORMATION& rpi) {
  WCHAR szSelf[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szSelf, 1024);
  vEnvironment.insert(vEnvironment.end(), kvNoShards.begin(), kvNoShards.end());
  std::u16string strLine = u"\"" + std::u16string(szSelf, kcch) + u"\" --gtest_filter=UiSessionWindowsPeer.";
  for (const char* p = pszTest; *p != 0; ++p) strLine.push_back(static_cast<char16_t>(*p));
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  rpi = PROCESS_INFORMATION{};
  const EnvironmentSet koEnvironment(vEnvironment);
  return CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &rpi) != FALSE;
}

// The socket the process serves its session's windows through, below the
// account's folder of the temporary folder, once it is there (60 s at most):
// empty when it did not come.
std::string SocketOfPeer(const std::string& krstrTemporary, DWORD dwPid) {
  const std::string kstrBase = krstrTemporary + "/ordan-ui-" + std::to_string(getuid());
  const std::string kstrLeaf = std::to_string(dwPid) + ".sock";
  for (const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < kEnd; Sleep(10)) {
    std::error_code ec;
    for (const auto& kr : std::filesystem::directory_iterator(kstrBase, ec))
      if (std::filesystem::exists(kr.path() / kstrLeaf, ec)) return (kr.path() / kstrLeaf).string();
  }
  return std::string();
}

// A process of the session killed (SIGKILL: no exit handler runs) leaves its
// socket; the next process that joins clears it as it starts, not only at its
// own end, and once that one ends nothing of either stays.
TEST(UiSessionWindowsTest, TheNextProcessToJoinClearsTheSocketOfAKilledOneAndNothingStays) {
  const ordantest::ScratchFolder koTemporary("session-tmp"), koHold("session-hold");
  ASSERT_TRUE(koTemporary.Made());
  ASSERT_TRUE(koHold.Made());
  const std::string kstrNever = koHold.Path() + "/never", kstrGo = koHold.Path() + "/go";
  PROCESS_INFORMATION piKilled{}, piNext{};
  ASSERT_TRUE(StartPeer("JoinsAndEndsWhenTold",
                        {{"TMPDIR", koTemporary.Path().c_str()}, {"ORDAN_TEST_SESSION_HOLD", kstrNever.c_str()}},
                        piKilled));
  const std::string kstrKilled = SocketOfPeer(koTemporary.Path(), GetProcessId(piKilled.hProcess));
  TerminateProcess(piKilled.hProcess, 1);
  EXPECT_EQ(WaitForSingleObject(piKilled.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(piKilled.hThread);
  CloseHandle(piKilled.hProcess);
  ASSERT_FALSE(kstrKilled.empty()) << "the first process never joined";
  ASSERT_TRUE(std::filesystem::exists(kstrKilled)) << "the killed process left nothing";
  ASSERT_TRUE(StartPeer("JoinsAndEndsWhenTold",
                        {{"TMPDIR", koTemporary.Path().c_str()}, {"ORDAN_TEST_SESSION_HOLD", kstrGo.c_str()}},
                        piNext));
  EXPECT_NE(SocketOfPeer(koTemporary.Path(), GetProcessId(piNext.hProcess)), "");
  EXPECT_FALSE(std::filesystem::exists(kstrKilled)) << "the killed process's socket stayed while the next one ran";
  std::ofstream(kstrGo) << "go";
  DWORD dwExit = ~0u;
  EXPECT_EQ(WaitForSingleObject(piNext.hProcess, 60000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(piNext.hProcess, &dwExit));
  EXPECT_EQ(dwExit, 0u);
  CloseHandle(piNext.hThread);
  CloseHandle(piNext.hProcess);
  std::vector<std::string> vLeft;
  for (const auto& kr : std::filesystem::recursive_directory_iterator(koTemporary.Path()))
    vLeft.push_back(kr.path().string());
  EXPECT_EQ(vLeft, std::vector<std::string>{});
}

// A program that ends others (samplemodel at a run's end) clears what the
// killed ones left once they are gone, when no later process may join to
// do it; a live process's socket stays.
TEST(UiSessionWindowsTest, ClearingEndedSessionsTakesAKilledOnesSocketAndLeavesALiveOnes) {
  const ordantest::ScratchFolder koTemporary("session-tmp"), koHold("session-hold");
  ASSERT_TRUE(koTemporary.Made());
  ASSERT_TRUE(koHold.Made());
  const std::string kstrGo = koHold.Path() + "/go";
  PROCESS_INFORMATION piKilled{}, piLive{};
  for (PROCESS_INFORMATION* p : {&piKilled, &piLive})
    ASSERT_TRUE(StartPeer("JoinsAndEndsWhenTold",
                          {{"TMPDIR", koTemporary.Path().c_str()}, {"ORDAN_TEST_SESSION_HOLD", kstrGo.c_str()}}, *p));
  const std::string kstrKilled = SocketOfPeer(koTemporary.Path(), GetProcessId(piKilled.hProcess));
  const std::string kstrLive = SocketOfPeer(koTemporary.Path(), GetProcessId(piLive.hProcess));
  ASSERT_FALSE(kstrKilled.empty() || kstrLive.empty()) << "a process never joined";
  TerminateProcess(piKilled.hProcess, 1);
  EXPECT_EQ(WaitForSingleObject(piKilled.hProcess, 60000), WAIT_OBJECT_0);
  const char* kpszTemporary = std::getenv("TMPDIR");
  const std::string kstrTemporary = kpszTemporary != nullptr ? kpszTemporary : "";
  setenv("TMPDIR", koTemporary.Path().c_str(), 1);
  plat::RemoveEndedWindowSessions();
  if (kpszTemporary != nullptr)
    setenv("TMPDIR", kstrTemporary.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_FALSE(std::filesystem::exists(kstrKilled)) << "the killed process's socket stayed";
  EXPECT_TRUE(std::filesystem::exists(kstrLive)) << "a live process's socket went";
  std::ofstream(kstrGo) << "go";
  EXPECT_EQ(WaitForSingleObject(piLive.hProcess, 60000), WAIT_OBJECT_0);
  for (PROCESS_INFORMATION* p : {&piKilled, &piLive}) {
    CloseHandle(p->hThread);
    CloseHandle(p->hProcess);
  }
}

// The session's socket and folders go with its last process.
TEST(UiSessionWindowsTest, TheLastProcessOfASessionLeavesNothingInTheTemporaryFolder) {
  const ordantest::ScratchFolder koTemporary("session-tmp");
  ASSERT_TRUE(koTemporary.Made());
  ASSERT_EQ(RunPeer("JoinsAndEnds", {{"TMPDIR", koTemporary.Path().c_str()}, {"ORDAN_TEST_SESSION_JOIN", "1"}}), 0u);
  std::vector<std::string> vLeft;
  for (const auto& kr : std::filesystem::recursive_directory_iterator(koTemporary.Path()))
    vLeft.push_back(kr.path().string());
  EXPECT_EQ(vLeft, std::vector<std::string>{});
}

// A process of the session whose folders another process's clean-up removes,
// empty, while it joins makes them again and serves its windows.
TEST(UiSessionWindowsTest, AProcessJoinsItsSessionWhileAnotherRemovesItsEmptyFolders) {
  for (const char* pszClean : {"base:1", "leaf:1", "base:5", "leaf:5"}) {
    SCOPED_TRACE(pszClean);
    const ordantest::ScratchFolder koTemporary("session-tmp");
    ASSERT_TRUE(koTemporary.Made());
    EXPECT_EQ(RunPeer("JoinsWhileAnotherCleansUp", {{"TMPDIR", koTemporary.Path().c_str()}, {"ORDAN_TEST_SESSION_CLEAN", pszClean}}), 0u);
    EXPECT_FALSE(std::filesystem::exists(koTemporary.Path() + "/ordan-ui-" + std::to_string(getuid())));
  }
}

// The session's folders, whose names another account can work out, are the
// account's own: mallory, another plain user, lays no socket of hers there
// (through which the account's lookups would reach her windows), adds no
// file or session folder, removes no socket and renames neither folder,
// through the file calls by their Z: names.
TEST(UiSessionWindowsTest, AnotherAccountLaysNothingInTheSessionsFoldersNorMovesThem) {
  const std::string kstrFolder = plat::SessionWindowFolder();
  ASSERT_FALSE(kstrFolder.empty());
  const std::string kstrBase = kstrFolder.substr(0, kstrFolder.rfind('/'));
  const ordantest::ScratchFolder koHers("session-hers");
  ASSERT_TRUE(koHers.Made());
  const std::string kstrHers = koHers.Path() + "/424242.sock";
  const int kfdHers = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(kfdHers, 0);
  ASSERT_EQ(plat::BindUnixSocket(kfdHers, kstrHers), 0);
  const std::u16string kFolder = plat::ToWindowsPath(kstrFolder), kBase = plat::ToWindowsPath(kstrBase);
  const std::string kstrOwn = kstrFolder + "/" + std::to_string(getpid()) + ".sock";
  {
    plat::Identity::ThreadScope asMallory(plat::Identity::Account(u"mallory", false));
    EXPECT_FALSE(MoveFileW(plat::ToWindowsPath(kstrHers).c_str(), (kFolder + u"\\424242.sock").c_str()))
        << "she laid her socket in the session's folder";
    HANDLE h = CreateFileW((kFolder + u"\\hers").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "she added a file";
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_FALSE(CreateDirectoryW((kBase + u"\\00000000-00000000").c_str(), nullptr)) << "she made a session folder";
    EXPECT_FALSE(DeleteFileW(plat::ToWindowsPath(kstrOwn).c_str())) << "she removed the process's socket";
    EXPECT_FALSE(MoveFileW(kFolder.c_str(), (kFolder + u"-moved").c_str())) << "she renamed the session's folder";
    EXPECT_FALSE(MoveFileW(kBase.c_str(), (kBase + u"-moved").c_str())) << "she renamed the account's folder";
  }
  struct stat st {};
  EXPECT_EQ(lstat(kstrOwn.c_str(), &st), 0);
  EXPECT_NE(lstat((kstrFolder + "/424242.sock").c_str(), &st), 0);
  rmdir((kstrFolder + "/hers").c_str());
  rmdir((kstrBase + "/00000000-00000000").c_str());
  unlink((kstrFolder + "/424242.sock").c_str());
  rename((kstrFolder + "-moved").c_str(), kstrFolder.c_str());
  rename((kstrBase + "-moved").c_str(), kstrBase.c_str());
  unlink((kstrFolder + "/hers").c_str());
  close(kfdHers);
}

// What a peer's socket answers one frame of a lookup or a send (kind 1 finds
// a window of the class, kind 2 sends one): its 8-byte answer, 0 when none.
// With fProof the peer first reads the server's nonce and answers a proof
// of its own making (it holds no key).
uint64_t AskAsAnyProcess(const std::string& krstrSocket, const std::vector<unsigned char>& krvFrame, bool fProof) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  struct timeval tv {5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  uint64_t u = 0;
  unsigned char abNonce[32] = {}, abProof[32] = {};
  if (plat::ConnectUnixSocket(fd, krstrSocket) == 0 &&
      (!fProof || (recv(fd, abNonce, sizeof abNonce, MSG_WAITALL) == ssize_t(sizeof abNonce) &&
                   send(fd, abProof, sizeof abProof, MSG_NOSIGNAL) == ssize_t(sizeof abProof))) &&
      send(fd, krvFrame.data(), krvFrame.size(), MSG_NOSIGNAL) == ssize_t(krvFrame.size()) &&
      recv(fd, &u, sizeof u, MSG_WAITALL) != ssize_t(sizeof u))
    u = 0;
  close(fd);
  return u;
}

template <typename T>
void Put(std::vector<unsigned char>& rv, T value) {
  const auto* pb = reinterpret_cast<const unsigned char*>(&value);
  rv.insert(rv.end(), pb, pb + sizeof value);
}

// Another account's session answers only its own account's processes: a
// process of the same Linux user that holds no key of that account's (she
// reads none through the file calls) finds none of its windows and sends
// them nothing, neither data nor a message that ends the program.
TEST(UiSessionWindowsTest, AnotherAccountsSessionAnswersNoneOfHerLookupsOrMessages) {
  const ordantest::ScratchFolder koTemporary("session-other");
  ASSERT_TRUE(koTemporary.Made());
  const std::string kstrOut = koTemporary.Path() + "/peer.bin";
  WCHAR szSelf[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szSelf, 1024);
  std::vector<std::pair<std::string, const char*>> vPeer = kvNoShards;
  vPeer.insert(vPeer.end(), {{"TMPDIR", koTemporary.Path().c_str()},
                             {"ORDAN_ACCOUNT", "sess-alice"},
                             {"ORDAN_ADMINISTRATOR", "0"},
                             {kpszPeerOut, kstrOut.c_str()}});
  std::u16string strLine = u"\"" + std::u16string(szSelf, kcch) + u"\" --gtest_filter=UiSessionWindowsPeer.AnswersUntilItGetsData";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  {
    const EnvironmentSet koPeer(vPeer);
    ASSERT_TRUE(CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  }
  // Her scan finds the other account's socket by its process's id.
  const std::string kstrBase = koTemporary.Path() + "/ordan-ui-" + std::to_string(getuid());
  const std::string kstrLeaf = std::to_string(GetProcessId(pi.hProcess)) + ".sock";
  std::string strSocket;
  for (const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       strSocket.empty() && std::chrono::steady_clock::now() < kEnd;) {
    std::error_code ec;
    for (const auto& kr : std::filesystem::directory_iterator(kstrBase, ec))
      if (std::filesystem::exists(kr.path() / kstrLeaf, ec)) strSocket = (kr.path() / kstrLeaf).string();
    if (strSocket.empty()) Sleep(10);
  }
  ASSERT_FALSE(strSocket.empty());
  const std::string kstrSession = strSocket.substr(0, strSocket.rfind('/'));
  const std::u16string kstrClass = kpszPeerClass;
  for (const bool kfProof : {false, true}) {
    SCOPED_TRACE(kfProof ? "with a proof of her own" : "with no proof");
    std::vector<unsigned char> vFind;
    Put<uint32_t>(vFind, 1);
    Put<uint32_t>(vFind, uint32_t(kstrClass.size()));
    Put<uint32_t>(vFind, 0xFFFFFFFFu);
    for (char16_t c : kstrClass) Put<char16_t>(vFind, c);
    const uint64_t kuWindow = AskAsAnyProcess(strSocket, vFind, kfProof);
    const std::string kstrData = "mallory's";
    for (const uint64_t kuMessage : {uint64_t(WM_COPYDATA), uint64_t(WM_USER + 5)}) {
      std::vector<unsigned char> vSend;
      Put<uint32_t>(vSend, 2);
      for (const uint64_t ku : {kuWindow, kuMessage, uint64_t(0), uint64_t(0)}) Put<uint64_t>(vSend, ku);
      Put<uint32_t>(vSend, kuMessage == WM_COPYDATA ? uint32_t(kstrData.size()) : 0u);
      Put<uint64_t>(vSend, 0);
      if (kuMessage == WM_COPYDATA) vSend.insert(vSend.end(), kstrData.begin(), kstrData.end());
      AskAsAnyProcess(strSocket, vSend, kfProof);
    }
  }
  // Nor does she read the key its account's processes prove themselves with.
  if (std::filesystem::exists(kstrSession + "/key")) {
    plat::Identity::ThreadScope asMallory(plat::Identity::Account(u"sess-mallory", false));
    HANDLE h = CreateFileW(plat::ToWindowsPath(kstrSession + "/key").c_str(), GENERIC_READ, 7, nullptr, OPEN_EXISTING,
                           0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "she read the session's key";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // The other account's program runs on, and took nothing of hers.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), DWORD(WAIT_TIMEOUT)) << "her message ended the other account's program";
  EXPECT_FALSE(std::filesystem::exists(kstrOut)) << "her data reached the other account's window";
  TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// A peer of the session that stopped serving (stopped from its terminal)
// with its queue full: a lookup gives up on it in bounded time instead of
// waiting for ever, and leaves its socket, the process being alive.
TEST(UiSessionWindowsTest, ALookupGivesUpOnAPeerThatStoppedServing) {
  const std::string kstrFolder = plat::SessionWindowFolder();
  ASSERT_FALSE(kstrFolder.empty());
  int afdLive[2] = {-1, -1};
  ASSERT_EQ(pipe(afdLive), 0);
  const pid_t kpid = fork();
  ASSERT_GE(kpid, 0);
  if (kpid == 0) {  // lives until the pipe closes
    close(afdLive[1]);
    char c = 0;
    while (read(afdLive[0], &c, 1) != 0) {
    }
    _exit(0);
  }
  close(afdLive[0]);
  const std::string kstrSocket = kstrFolder + "/" + std::to_string(kpid) + ".sock";
  const int kfdListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(kfdListen, 0);
  ASSERT_EQ(plat::BindUnixSocket(kfdListen, kstrSocket), 0);
  ASSERT_EQ(listen(kfdListen, 0), 0);
  // Never accepted: the queue fills.
  std::vector<int> vfdQueued;
  for (int i = 0; i < 64; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    vfdQueued.push_back(fd);
    if (plat::ConnectUnixSocket(fd, kstrSocket) != 0) break;
  }
  ASSERT_EQ(errno, EAGAIN) << "the queue did not fill";
  // Returns (the test's own time-out catches a lookup that waits for ever).
  EXPECT_EQ(FindWindowW(u"OrdanNoSuchClass", nullptr), nullptr);
  struct stat st {};
  EXPECT_EQ(lstat(kstrSocket.c_str(), &st), 0) << "a live peer's socket was removed";
  for (int fd : vfdQueued) close(fd);
  close(kfdListen);
  close(afdLive[1]);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kpid, &iStatus, 0), kpid);
  unlink(kstrSocket.c_str());
}

// A peer that has bound its socket and not yet listens refuses a lookup as
// an ended one does: its socket stays, and only an ended process's goes.
TEST(UiSessionWindowsTest, ALookupRemovesTheRefusingSocketOfAnEndedProcessOnly) {
  const std::string kstrFolder = plat::SessionWindowFolder();
  ASSERT_FALSE(kstrFolder.empty());
  int afdLive[2] = {-1, -1};
  ASSERT_EQ(pipe(afdLive), 0);
  const pid_t kpid = fork();
  ASSERT_GE(kpid, 0);
  if (kpid == 0) {  // lives until the pipe closes
    close(afdLive[1]);
    char c = 0;
    while (read(afdLive[0], &c, 1) != 0) {
    }
    _exit(0);
  }
  close(afdLive[0]);
  const std::string kstrSocket = kstrFolder + "/" + std::to_string(kpid) + ".sock";
  const int kfdListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(kfdListen, 0);
  ASSERT_EQ(plat::BindUnixSocket(kfdListen, kstrSocket), 0);
  struct stat st {};
  EXPECT_EQ(FindWindowW(u"OrdanNoSuchClass", nullptr), nullptr);
  EXPECT_EQ(lstat(kstrSocket.c_str(), &st), 0) << "the starting peer's socket was removed";
  // Once listening it is reached at its name.
  ASSERT_EQ(listen(kfdListen, 4), 0);
  const int kfdClient = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(plat::ConnectUnixSocket(kfdClient, kstrSocket), 0);
  close(kfdClient);
  close(kfdListen);
  close(afdLive[1]);
  // Ended but not yet waited for, a zombie serves no window either.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, id_t(kpid), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(FindWindowW(u"OrdanNoSuchClass", nullptr), nullptr);
  EXPECT_NE(lstat(kstrSocket.c_str(), &st), 0) << "an ended process's socket stayed";
  int iStatus = 0;
  ASSERT_EQ(waitpid(kpid, &iStatus, 0), kpid);
  unlink(kstrSocket.c_str());
}

// Starts a peer of the session, finds its window and sends it data and
// user messages.
void ReachAPeer() {
  const std::string kstrFolder = plat::SessionWindowFolder();
  ASSERT_FALSE(kstrFolder.empty());
  struct stat st {};
  ASSERT_EQ(stat(kstrFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // This process serves its own windows to the session.
  ASSERT_EQ(lstat((kstrFolder + "/" + std::to_string(getpid()) + ".sock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(FindWindowW(kpszPeerClass, nullptr), nullptr);

  WCHAR szSelf[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szSelf, 1024);
  const std::string kstrOut = ::testing::TempDir() + "session-peer-" + std::to_string(getpid()) + ".bin";
  std::remove(kstrOut.c_str());
  setenv(kpszPeerOut, kstrOut.c_str(), 1);
  // The started test program runs its one test whatever shard this one is.
  std::vector<std::pair<std::string, const char*>> vPeer = kvNoShards;
  vPeer.emplace_back(kpszReach, nullptr);
  const EnvironmentSet koShards(vPeer);
  std::u16string strLine = u"\"" + std::u16string(szSelf, kcch) + u"\" --gtest_filter=UiSessionWindowsPeer.*";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  unsetenv(kpszPeerOut);
  // The peer is a whole test program starting: on a loaded machine that
  // took more than the 10 s this waited before.
  HWND hPeer = nullptr;
  for (const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       hPeer == nullptr && std::chrono::steady_clock::now() < kEnd;) {
    hPeer = FindWindowW(kpszPeerClass, u"Peer");
    if (hPeer == nullptr) Sleep(10);
  }
  ASSERT_NE(hPeer, nullptr);
  DWORD dwProcess = 0;
  GetWindowThreadProcessId(hPeer, &dwProcess);
  EXPECT_EQ(dwProcess, GetProcessId(pi.hProcess));
  EXPECT_EQ(FindWindowW(kpszPeerClass, u"Other title"), nullptr);
  EXPECT_EQ(SendMessageW(hPeer, WM_USER + 4, 5, 6), 11);
  const char kabData[] = "job\0key";
  COPYDATASTRUCT cds{0, sizeof(kabData), const_cast<char*>(kabData)};
  EXPECT_EQ(SendMessageW(hPeer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 1);
  SendMessageW(hPeer, WM_USER + 5, 0, 0);  // ends the peer; its answer may not come back
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::ifstream in(kstrOut, std::ios::binary);
  const std::string kstrGot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kstrGot, std::string(kabData, sizeof(kabData)));
  // The peer is gone: nothing answers.
  EXPECT_EQ(SendMessageW(hPeer, WM_USER + 4, 5, 6), 0);
  std::remove(kstrOut.c_str());
}

TEST(UiSessionWindowsTest, AWindowOfAnotherProcessOfTheSessionIsFoundAndTakesDataAndUserMessages) { ReachAPeer(); }

// Runs as a process whose session reaches a peer of its own.
TEST(UiSessionWindowsPeer, ReachesAPeer) {
  if (std::getenv(kpszReach) == nullptr) return;
  ReachAPeer();
}

// A temporary folder deeper than a socket address holds still carries the
// session: its processes reach each other's windows, and leave nothing.
TEST(UiSessionWindowsTest, APeerIsReachedUnderATemporaryFolderTooDeepForASocketAddress) {
  const ordantest::ScratchFolder koTemporary("session-tmp");
  ASSERT_TRUE(koTemporary.Made());
  const std::string kstrDeep = koTemporary.Path() + "/" + std::string(100, 'd');
  ASSERT_TRUE(std::filesystem::create_directory(kstrDeep));
  ASSERT_EQ(RunPeer("ReachesAPeer", {{"TMPDIR", kstrDeep.c_str()}, {kpszReach, "1"}}), 0u);
  std::vector<std::string> vLeft;
  for (const auto& kr : std::filesystem::directory_iterator(kstrDeep)) vLeft.push_back(kr.path().string());
  EXPECT_EQ(vLeft, std::vector<std::string>{});
}

}  // namespace
