/*
 * Guards a named thing on two levels: the g_held map decides between objects of this process, a
 * record lock on a file between processes. The map is needed because record locks belong to the
 * process and do not conflict within it. Take enters the key in the map before it locks the file;
 * Release and LetGo swap the descriptor for -1, so only the first of them closes it.
 */
#include "LearningLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <map>

#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "User.h"

namespace {

constexpr int kiPauseMs = 5;

// The keys this process holds, each with the descriptor of the object that
// holds it (-1 while it is being taken). A forked child starts with none.
std::mutex g_heldLock;
std::map<std::string, std::atomic<int>*> g_held;
pid_t g_heldProcess = 0;

bool MarkHeld(const std::string& krstrKey, std::atomic<int>* pfd) {
  std::lock_guard<std::mutex> oHeld(g_heldLock);
  if (g_heldProcess != getpid()) {
    g_held.clear();
    g_heldProcess = getpid();
  }
  return g_held.emplace(krstrKey, pfd).second;
}

void UnmarkHeld(const std::string& krstrKey) {
  std::lock_guard<std::mutex> oHeld(g_heldLock);
  g_held.erase(krstrKey);
}

}  // namespace

std::string LearningLock::KeyOf(std::initializer_list<CXString> ilNames) {
  unsigned long long ull = 14695981039346656037ull;
  const CXString kcsUser = User::GetUserNameW();
  const auto Add = [&ull](const CXString& krcs) {
    for (const WCHAR* p = krcs.GetLpcwstr(); *p != 0; ++p) ull = (ull ^ static_cast<unsigned>(*p)) * 1099511628211ull;
    ull = (ull ^ 0xFFFFu) * 1099511628211ull;
  };
  Add(kcsUser);
  for (const CXString& krcs : ilNames) Add(krcs);
  char sz[17];
  std::snprintf(sz, sizeof sz, "%016llx", ull);
  return sz;
}

bool LearningLock::Take(std::initializer_list<CXString> ilNames, int iWaitMs, const std::function<bool()>& kfnStop) {
  if (IsHeld()) return false;
  const std::string kstrFolder = plat::PlatformRoot::Folder("spooler/learning");
  if (kstrFolder.empty()) return false;
  const std::string kstrKey = KeyOf(ilNames);
  // This comes before the open because closing any descriptor of a file drops all of the process's
  // record locks on it: a second object that opened and closed the file would free the first one's
  // lock.
  if (!MarkHeld(kstrKey, &m_fd)) return false;
  const int kfd = open((kstrFolder + "/" + kstrKey + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  bool fHeld = kfd >= 0;
  struct flock oWhole{};
  oWhole.l_type = F_WRLCK;
  oWhole.l_whence = SEEK_SET;
  // F_SETLK returns at once, so the wait is made of pauses. With iWaitMs 10 the lock is tried at
  // 0, 5 and 10 ms; with 0 it is tried once.
  for (int iWaited = 0; fHeld && fcntl(kfd, F_SETLK, &oWhole) != 0; iWaited += kiPauseMs) {
    if (iWaited >= iWaitMs || (kfnStop && kfnStop())) fHeld = false;
    else Sleep(kiPauseMs);
  }
  if (!fHeld) {
    if (kfd >= 0) close(kfd);
    UnmarkHeld(kstrKey);
    return false;
  }
  // Stored before the descriptor, since a Release on another thread uses the key as soon as it
  // sees m_fd set.
  m_strKey = kstrKey;
  m_fd = kfd;
  return true;
}

void LearningLock::Release() {
  const int kfd = m_fd.exchange(-1);
  if (kfd < 0) return;
  close(kfd);
  UnmarkHeld(m_strKey);
}

void LearningLock::LetGo(std::initializer_list<CXString> ilNames) {
  const std::string kstrKey = KeyOf(ilNames);
  int fd = -1;
  {
    // The holder's own Release takes the descriptor first or finds it gone;
    // either way it is closed once.
    std::lock_guard<std::mutex> oHeld(g_heldLock);
    if (g_heldProcess != getpid()) return;
    const auto kit = g_held.find(kstrKey);
    if (kit == g_held.end()) return;
    fd = kit->second->exchange(-1);
    // The owner is still in Take or already in Release, and takes the entry out itself.
    if (fd < 0) return;
    g_held.erase(kit);
  }
  close(fd);
}
