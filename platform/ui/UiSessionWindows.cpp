#include "UiSessionWindows.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Identity.h"
#include "OwnerHold.h"
#include "PlatformOwnFolders.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformUnixSocket.h"
#include "PortMonitorBrokerFrame.h"
#include "UiWindows.h"
#include "WindowManager.h"

namespace {

constexpr const char16_t* kpszProxyClass = u"OrdanSessionWindowProxy";
constexpr uint32_t kuFind = 1;
constexpr uint32_t kuSend = 2;

struct RemoteWindow {
  DWORD dwProcessId;
  uint64_t uRemoteHwnd;
};

struct SessionState {
  std::mutex lock;
  bool fServing = false;
  std::string strFolder;
  // The account the session's folder was made for: its key is read as it,
  // whatever the process acts as later.
  plat::Identity oAccount;
  std::map<HWND, RemoteWindow> proxies;
};

SessionState& Session() {
  static SessionState* p = new SessionState();
  return *p;
}

uint64_t SessionHash(const std::string& krstr) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : krstr) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Utf8OfSid(const std::u16string& krstr) {
  std::string s;
  for (char16_t c : krstr) s += c < 0x80 ? static_cast<char>(c) : '?';
  return s;
}

// How often joining makes its folders again after another process's clean-up
// removed one, empty, between its making and the next step.
constexpr int kcJoinTries = 64;

std::atomic<void (*)(const std::string&)> g_pfnFolderMade{nullptr};

// The account's folder in the model: the system's and the administrators';
// Users list it and add nothing through the file calls. Each session
// folder in it is made by its own account's process.
plat::ObjectSecurity SessionsFolderSecurity() {
  plat::ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-18"}, {0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0, 0x1200A9, u"S-1-5-32-545"}};
  return security;
}

// Makes the session's folder whole before it takes its name: a folder of
// its own beside it (a name made at random, 0700) given to the account,
// then renamed to the name, never over one there. False (errno set) when
// it could not be made; true when it, or another process's, is there.
bool MakeSessionFolder(const std::string& krstrLeaf, const std::u16string& krSid) {
  std::string strMade = krstrLeaf + ".XXXXXX";
  if (!plat::MakeAccountsOwnFolder(strMade, krSid)) return false;
  if (renameat2(AT_FDCWD, strMade.c_str(), AT_FDCWD, krstrLeaf.c_str(), RENAME_NOREPLACE) == 0) {
    plat::PlatformSecurity::FileMoved(strMade, krstrLeaf);
    return true;
  }
  const int kiError = errno;
  if (rmdir(strMade.c_str()) == 0) plat::AccountsOwnFolderRemoved(strMade);
  errno = kiError;
  return kiError == EEXIST || kiError == ENOTEMPTY;
}

// <temporary folder>/ordan-ui-<uid>/<root hash>-<user hash>, each level
// 0700 and ours; the session's folder is the account's own in the model
// too (no other account's process adds a socket to it, renames or removes
// it), and one there that is not is never joined.
std::string BaseFolder() { return plat::HostTempFolder() + "/ordan-ui-" + std::to_string(getuid()); }

// Held while a process of the account makes or removes its sessions'
// folders (and binds its socket): processes joining and ending at once then
// never take one another's folder, or its record, between its making and its
// use. The hold is the account's folder's own lock, taken again when the
// folder went (or was made anew) while it waited; a holder that does not let
// go (stopped) is waited for a bounded time, then gone on without.
class SessionsHold {
 public:
  SessionsHold() {
    const auto ktEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int iTry = 0; iTry < kcJoinTries; ++iTry) {
      const std::string kstrBase = BaseFolder();
      mkdir(kstrBase.c_str(), 0700);
      const int fd = open(kstrBase.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        return;
      }
      bool fLocked = false;
      while (!(fLocked = flock(fd, LOCK_EX | LOCK_NB) == 0) && errno == EWOULDBLOCK &&
             std::chrono::steady_clock::now() < ktEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      struct stat stHeld {}, stNamed {};
      if (fLocked && fstat(fd, &stHeld) == 0 && lstat(kstrBase.c_str(), &stNamed) == 0 &&
          stHeld.st_ino == stNamed.st_ino && stHeld.st_dev == stNamed.st_dev) {
        m_fd = fd;
        return;
      }
      close(fd);
      if (!fLocked) return;
    }
  }
  ~SessionsHold() {
    if (m_fd >= 0) close(m_fd);
  }
  SessionsHold(const SessionsHold&) = delete;
  SessionsHold& operator=(const SessionsHold&) = delete;

 private:
  int m_fd = -1;
};

bool RemoveEmptySession(const std::string& krstrSession);

std::string MakeFolder() {
  const std::string kstrBase = BaseFolder();
  const std::u16string kSid = plat::Identity::Process().Sid();
  char szLeaf[40];
  std::snprintf(szLeaf, sizeof(szLeaf), "%08llx-%08llx",
                static_cast<unsigned long long>(SessionHash(plat::PlatformRoot::Get()) & 0xFFFFFFFFull),
                static_cast<unsigned long long>(SessionHash(Utf8OfSid(kSid)) & 0xFFFFFFFFull));
  const std::string kstrLeaf = kstrBase + "/" + szLeaf;
  const auto kOurs = [](const struct stat& krst) {
    return S_ISDIR(krst.st_mode) && krst.st_uid == getuid() && (krst.st_mode & 077) == 0;
  };
  for (int iTry = 0; iTry < kcJoinTries; ++iTry) {
    // A level went, empty, with another session's last process before the
    // next step: all are made again.
    mkdir(kstrBase.c_str(), 0700);
    struct stat st {};
    if (lstat(kstrBase.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::string();
      continue;
    }
    if (!kOurs(st)) return std::string();
    plat::PlatformSecurity::Write(plat::PlatformSecurity::ResolvedFileObjectName(kstrBase), SessionsFolderSecurity());
    if (auto pfn = g_pfnFolderMade.load()) pfn(kstrBase);
    if (lstat(kstrLeaf.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::string();
      if (!MakeSessionFolder(kstrLeaf, kSid)) {
        if (errno == ENOENT) continue;
        return std::string();
      }
      if (lstat(kstrLeaf.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::string();
        continue;
      }
    }
    if (!kOurs(st)) return std::string();
    if (!plat::IsAccountsOwnFolder(kstrLeaf, kSid)) {
      // Another process of the account that removed the session as it
      // emptied may have taken the record of the folder made in its place
      // meanwhile: a folder that holds nothing of anyone is made anew.
      if (RemoveEmptySession(kstrLeaf)) {
        plat::AccountsOwnFolderRemoved(kstrLeaf);
        continue;
      }
      return std::string();
    }
    if (auto pfn = g_pfnFolderMade.load()) pfn(kstrLeaf);
    return kstrLeaf;
  }
  return std::string();
}

bool SessionWriteAll(int fd, const void* pv, size_t cb) {
  const char* p = static_cast<const char*>(pv);
  while (cb > 0) {
    const ssize_t n = send(fd, p, cb, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    cb -= size_t(n);
  }
  return true;
}

// A small file whole, up to the vector's size less one: false when it holds more.
bool SessionReadAllFile(int fd, std::vector<BYTE>& rv) {
  size_t got = 0;
  for (;;) {
    const ssize_t n = read(fd, rv.data() + got, rv.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += size_t(n);
    if (got == rv.size()) return false;
  }
  rv.resize(got);
  return true;
}

bool SessionReadAll(int fd, void* pv, size_t cb) {
  char* p = static_cast<char*>(pv);
  while (cb > 0) {
    const ssize_t n = recv(fd, p, cb, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    cb -= size_t(n);
  }
  return true;
}

bool PeerIsSameUser(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Every account of the model is the same Linux user: a session answers
// only a peer that proves it holds the session's key, which lies in the
// session's folder and opens through the file calls to its account alone
// (and the system and administrators), as the broker's key proves its
// channel. Each connection proves it anew, over a nonce of the server's.
constexpr size_t kcbSessionKey = 32;
constexpr size_t kcbSessionNonce = 32;
constexpr char kszSessionKey[] = "key";

bool FillRandom(std::vector<BYTE>& rv) {
  for (size_t done = 0; done < rv.size();) {
    const ssize_t n = getrandom(rv.data() + done, rv.size() - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The key of the session in the folder, as the process's account reads it
// through the file calls (made, whole under a name of its own and then
// renamed into place, where there is none); empty when it cannot be read.
std::vector<BYTE> SessionKey(const std::string& krstrFolder) {
  const std::string kstrKey = krstrFolder + "/" + kszSessionKey;
  plat::Identity oAccount;
  {
    SessionState& rs = Session();
    std::lock_guard<std::mutex> g(rs.lock);
    oAccount = rs.oAccount;
  }
  const plat::Identity::ThreadScope asAccount(oAccount);
  for (int iTry = 0; iTry < 2; ++iTry) {
    const int fd = plat::PlatformSecurity::OpenChecked(kstrKey, GENERIC_READ, O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0) {
      std::vector<BYTE> v(kcbSessionKey + 1);
      const bool kfRead = SessionReadAllFile(fd, v);
      close(fd);
      return kfRead ? v : std::vector<BYTE>();
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) return {};
    std::vector<BYTE> vKey(kcbSessionKey);
    std::string strMade = kstrKey + ".XXXXXX";
    if (!FillRandom(vKey)) return {};
    const int fdMade = mkostemp(strMade.data(), O_CLOEXEC);
    if (fdMade < 0) return {};
    const bool kfWritten = write(fdMade, vKey.data(), vKey.size()) == ssize_t(vKey.size());
    close(fdMade);
    // Another process of the session may have laid its own first: that one is read.
    if (!kfWritten || renameat2(AT_FDCWD, strMade.c_str(), AT_FDCWD, kstrKey.c_str(), RENAME_NOREPLACE) != 0)
      unlink(strMade.c_str());
  }
  return {};
}

std::vector<BYTE> SessionProof(const std::vector<BYTE>& krvKey, const std::vector<BYTE>& krvNonce) {
  static constexpr BYTE kabTag[] = {'O', 'S', 'W', '1'};
  std::vector<BYTE> vFields(sizeof kabTag + krvNonce.size());
  std::copy(std::begin(kabTag), std::end(kabTag), vFields.begin());
  std::copy(krvNonce.begin(), krvNonce.end(), vFields.begin() + sizeof kabTag);
  return plat::PortMonitorBrokerFrame::HmacSha256(krvKey, vFields);
}

bool SameBytes(const std::vector<BYTE>& krvA, const std::vector<BYTE>& krvB) {
  if (krvA.empty() || krvA.size() != krvB.size()) return false;
  BYTE bDiffers = 0;
  for (size_t i = 0; i < krvA.size(); ++i) bDiffers |= BYTE(krvA[i] ^ krvB[i]);
  return bDiffers == 0;
}

// The server's side: a nonce out, the peer's proof of the key in.
bool PeerProvesTheKey(int fd, const std::string& krstrFolder) {
  const std::vector<BYTE> kvKey = SessionKey(krstrFolder);
  std::vector<BYTE> vNonce(kcbSessionNonce), vProof(32);
  return kvKey.size() == kcbSessionKey && FillRandom(vNonce) && SessionWriteAll(fd, vNonce.data(), vNonce.size()) &&
         SessionReadAll(fd, vProof.data(), vProof.size()) && SameBytes(SessionProof(kvKey, vNonce), vProof);
}

// The peer's side: the server's nonce in, the proof out.
bool ProveTheKey(int fd, const std::string& krstrFolder) {
  const std::vector<BYTE> kvKey = SessionKey(krstrFolder);
  std::vector<BYTE> vNonce(kcbSessionNonce);
  if (kvKey.size() != kcbSessionKey || !SessionReadAll(fd, vNonce.data(), vNonce.size())) return false;
  const std::vector<BYTE> kvProof = SessionProof(kvKey, vNonce);
  return !kvProof.empty() && SessionWriteAll(fd, kvProof.data(), kvProof.size());
}

// Removes a session's folder when it holds nothing but its key (and a key
// being laid): true when it went.
bool RemoveEmptySession(const std::string& krstrSession) {
  if (rmdir(krstrSession.c_str()) == 0) return true;
  if (errno != ENOTEMPTY && errno != EEXIST) return false;
  DIR* pDir = opendir(krstrSession.c_str());
  if (pDir == nullptr) return false;
  std::vector<std::string> vKeys;
  bool fOnlyKeys = true;
  while (dirent* p = readdir(pDir)) {
    if (std::strcmp(p->d_name, ".") == 0 || std::strcmp(p->d_name, "..") == 0) continue;
    if (std::strncmp(p->d_name, kszSessionKey, sizeof kszSessionKey - 1) != 0) fOnlyKeys = false;
    else vKeys.push_back(krstrSession + "/" + p->d_name);
  }
  closedir(pDir);
  if (!fOnlyKeys) return false;
  for (const std::string& krstrKey : vKeys) unlink(krstrKey.c_str());
  return rmdir(krstrSession.c_str()) == 0;
}

void SetTimeouts(int fd) {
  struct timeval tv {10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

bool IsProxy(HWND h) {
  SessionState& s = Session();
  std::lock_guard<std::mutex> g(s.lock);
  return s.proxies.count(h) != 0;
}

bool ClassMatches(HWND h, LPCWSTR pszClass) {
  if (pszClass == nullptr) return true;
  WCHAR sz[257] = {};
  const int kcch = GetClassNameW(h, sz, 257);
  std::u16string a(sz, size_t(kcch > 0 ? kcch : 0)), b(pszClass);
  auto upper = [](std::u16string& r) {
    for (char16_t& c : r)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  };
  upper(a);
  upper(b);
  return a == b;
}

HWND FindLocal(LPCWSTR pszClass, LPCWSTR pszTitle) {
  for (HWND h : WindowManager::Get().AllWindows()) {
    if (IsProxy(h) || !ClassMatches(h, pszClass)) continue;
    if (pszTitle != nullptr) {
      std::u16string str;
      if (!WindowManager::Get().GetText(h, str) || str != pszTitle) continue;
    }
    return h;
  }
  return nullptr;
}

// One request of a peer, answered on the serving thread.
void ServeOne(int fd, const std::string& krstrFolder) {
  SetTimeouts(fd);
  uint32_t uKind = 0;
  if (!PeerIsSameUser(fd) || !PeerProvesTheKey(fd, krstrFolder) || !SessionReadAll(fd, &uKind, 4)) return;
  if (uKind == kuFind) {
    uint32_t acch[2] = {};
    if (!SessionReadAll(fd, acch, 8)) return;
    std::u16string strClass, strTitle;
    for (int i = 0; i < 2; ++i) {
      if (acch[i] == 0xFFFFFFFFu) continue;
      if (acch[i] > 1024) return;
      std::u16string& r = i == 0 ? strClass : strTitle;
      r.resize(acch[i]);
      if (!SessionReadAll(fd, r.data(), 2 * size_t(acch[i]))) return;
    }
    HWND h = FindLocal(acch[0] == 0xFFFFFFFFu ? nullptr : strClass.c_str(), acch[1] == 0xFFFFFFFFu ? nullptr : strTitle.c_str());
    const uint64_t u = reinterpret_cast<uint64_t>(h);
    SessionWriteAll(fd, &u, 8);
  } else if (uKind == kuSend) {
    uint64_t auHeader[4] = {};  // hwnd, message, wParam, lParam
    uint32_t cbData = 0;
    uint64_t uDataTag = 0;
    if (!SessionReadAll(fd, auHeader, sizeof(auHeader)) || !SessionReadAll(fd, &cbData, 4) ||
        !SessionReadAll(fd, &uDataTag, 8) || cbData > plat::kcbMaxCopyData)
      return;
    std::vector<unsigned char> v(cbData);
    if (cbData != 0 && !SessionReadAll(fd, v.data(), cbData)) return;
    HWND h = reinterpret_cast<HWND>(auHeader[0]);
    const UINT kuMessage = static_cast<UINT>(auHeader[1]);
    LRESULT l = 0;
    if (IsWindow(h) && !IsProxy(h)) {
      if (kuMessage == WM_COPYDATA) {
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(uDataTag), cbData, cbData != 0 ? v.data() : nullptr};
        l = SendMessageW(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
      } else if (kuMessage >= WM_USER && kuMessage <= 0xBFFF) {
        l = SendMessageW(h, kuMessage, static_cast<WPARAM>(auHeader[2]), static_cast<LPARAM>(auHeader[3]));
      }
    }
    const uint64_t u = static_cast<uint64_t>(l);
    SessionWriteAll(fd, &u, 8);
  }
}

std::string SocketOf(const std::string& krstrFolder, long lPid) { return krstrFolder + "/" + std::to_string(lPid) + ".sock"; }

// Whether a session's socket was left by a process that ended: none of its
// id lives as this process sees it, and nobody serves the socket (a process
// of another PID namespace over the same folder, whose ids are not ours,
// still does).
bool SocketOfEndedProcess(const std::string& krstrPath, long lPid) {
  if (!progargs::ProcessEnded(lPid)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const bool kfRefused = plat::ConnectUnixSocket(fd, krstrPath) != 0 && (errno == ECONNREFUSED || errno == ENOENT);
  close(fd);
  return kfRefused;
}

// The sockets of processes that ended without their exit handlers (killed,
// or a test's child ending at once) below the account's folder, then each
// session folder left empty and (fBaseToo) the account's folder itself when
// empty: not for a process about to join, whose hold is the folder's.
void RemoveEndedSessions(const std::string& krstrBase, bool fBaseToo = true) {
  DIR* pBase = opendir(krstrBase.c_str());
  if (pBase == nullptr) return;
  while (dirent* pSession = readdir(pBase)) {
    if (pSession->d_name[0] == '.') continue;
    const std::string kstrSession = krstrBase + "/" + pSession->d_name;
    if (DIR* pDir = opendir(kstrSession.c_str())) {
      while (dirent* p = readdir(pDir)) {
        char* pEnd = nullptr;
        const long kl = std::strtol(p->d_name, &pEnd, 10);
        const std::string kstrSocket = kstrSession + "/" + p->d_name;
        if (kl > 0 && pEnd != nullptr && std::strcmp(pEnd, ".sock") == 0 && SocketOfEndedProcess(kstrSocket, kl))
          unlink(kstrSocket.c_str());
      }
      closedir(pDir);
    }
    if (RemoveEmptySession(kstrSession)) plat::AccountsOwnFolderRemoved(kstrSession);
  }
  closedir(pBase);
  if (fBaseToo) rmdir(krstrBase.c_str());
}

void StartServing() {
  SessionState& s = Session();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.fServing) return;
  s.fServing = true;
  s.oAccount = plat::Identity::Process();
  // What processes killed before their exit left (a monitor ended by
  // SIGKILL) goes before this one joins: a leftover is never kept until
  // a later process of the account happens to end normally.
  const SessionsHold koHold;
  RemoveEndedSessions(BaseFolder(), false);
  s.strFolder = MakeFolder();
  if (s.strFolder.empty()) return;
  const std::string kstrPath = SocketOf(s.strFolder, long(getpid()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  unlink(kstrPath.c_str());
  // The session's last other process ending may have removed the folder
  // between its making and the bind: it is made again.
  int iBound = -1;
  for (int i = 0; i < kcJoinTries && iBound != 0; ++i) {
    iBound = plat::BindUnixSocket(fd, kstrPath);
    if (iBound != 0 && (errno != ENOENT || MakeFolder() != s.strFolder)) break;
  }
  if (iBound != 0 || listen(fd, 16) != 0) {
    close(fd);
    return;
  }
  std::thread([fd, kstrPath, kstrFolder = s.strFolder] {
    for (;;) {
      const int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) {
        if (errno == EINTR) continue;
        break;
      }
      ServeOne(c, kstrFolder);
      close(c);
    }
  }).detach();
  // The socket goes with the process, and the sessions' folders with the
  // last process of the account (a folder another still uses is not empty).
  // A child forked without exec that exits leaves them to this process.
  static std::string s_strSocket = kstrPath, s_strFolder = s.strFolder;
  static pid_t s_pidOwner = getpid();
  std::atexit([] {
    if (getpid() != s_pidOwner) return;
    const SessionsHold koHold;
    unlink(s_strSocket.c_str());
    RemoveEndedSessions(s_strFolder.substr(0, s_strFolder.rfind('/')));
  });
}

int ConnectTo(const std::string& krstrFolder, long lPid) {
  const std::string kstrPath = SocketOf(krstrFolder, lPid);
  // A socket of this user's, nothing else laid under its name.
  struct stat st {};
  if (lstat(kstrPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Bounded before the connect too: a peer that stopped serving (stopped
  // from its terminal, hung) fills its queue, and a connect to it would wait
  // for ever.
  SetTimeouts(fd);
  if (plat::ConnectUnixSocket(fd, kstrPath) != 0) {
    // A refusal also comes from a process joining that has bound its socket
    // and not yet listens: only an ended process's socket is removed.
    // Its folder goes with it when that was the last socket there (a joiner
    // makes it again), as the ended process's own exit would have done.
    if (errno == ECONNREFUSED && progargs::ProcessEnded(lPid) && unlink(kstrPath.c_str()) == 0 &&
        RemoveEmptySession(krstrFolder)) {
      plat::AccountsOwnFolderRemoved(krstrFolder);
      rmdir(krstrFolder.substr(0, krstrFolder.rfind('/')).c_str());
    }
    close(fd);
    return -1;
  }
  if (!PeerIsSameUser(fd) || !ProveTheKey(fd, krstrFolder)) {
    close(fd);
    return -1;
  }
  return fd;
}

LRESULT ProxyProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  RemoteWindow oRemote{};
  std::string strFolder;
  {
    SessionState& s = Session();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.proxies.find(hwnd);
    if (it == s.proxies.end()) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    oRemote = it->second;
    strFolder = s.strFolder;
  }
  if (uMsg != WM_COPYDATA && (uMsg < WM_USER || uMsg > 0xBFFF)) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  const auto* pcds = uMsg == WM_COPYDATA ? reinterpret_cast<const COPYDATASTRUCT*>(lParam) : nullptr;
  if (uMsg == WM_COPYDATA && (pcds == nullptr || pcds->cbData > plat::kcbMaxCopyData || (pcds->cbData != 0 && pcds->lpData == nullptr)))
    return 0;
  const int fd = ConnectTo(strFolder, long(oRemote.dwProcessId));
  if (fd < 0) return 0;
  const uint32_t kuKind = kuSend;
  const uint64_t auHeader[4] = {oRemote.uRemoteHwnd, uMsg, static_cast<uint64_t>(wParam), pcds != nullptr ? 0 : static_cast<uint64_t>(lParam)};
  const uint32_t kcbData = pcds != nullptr ? pcds->cbData : 0;
  const uint64_t kuTag = pcds != nullptr ? static_cast<uint64_t>(pcds->dwData) : 0;
  uint64_t uResult = 0;
  const bool kf = SessionWriteAll(fd, &kuKind, 4) && SessionWriteAll(fd, auHeader, sizeof(auHeader)) &&
                  SessionWriteAll(fd, &kcbData, 4) && SessionWriteAll(fd, &kuTag, 8) &&
                  (kcbData == 0 || SessionWriteAll(fd, pcds->lpData, kcbData)) && SessionReadAll(fd, &uResult, 8);
  close(fd);
  return kf ? static_cast<LRESULT>(uResult) : 0;
}

HWND ProxyFor(DWORD dwProcessId, uint64_t uRemoteHwnd) {
  {
    SessionState& s = Session();
    std::lock_guard<std::mutex> g(s.lock);
    for (const auto& kr : s.proxies)
      if (kr.second.dwProcessId == dwProcessId && kr.second.uRemoteHwnd == uRemoteHwnd && IsWindow(kr.first)) return kr.first;
  }
  static const ATOM s_atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &ProxyProc;
    wc.lpszClassName = kpszProxyClass;
    return RegisterClassExW(&wc);
  }();
  (void)s_atom;
  HWND h = CreateWindowExW(0, kpszProxyClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (h == nullptr) return nullptr;
  {
    SessionState& s = Session();
    std::lock_guard<std::mutex> g(s.lock);
    s.proxies[h] = RemoteWindow{dwProcessId, uRemoteHwnd};
  }
  plat::SetWindowProcessForTesting(h, dwProcessId);
  return h;
}

}  // namespace

void plat::SetSessionFolderMadeHookForTesting(void (*pfnMade)(const std::string& krstrFolder)) { g_pfnFolderMade.store(pfnMade); }

void plat::RemoveEndedWindowSessions() {
  const SessionsHold koHold;
  RemoveEndedSessions(BaseFolder());
}

std::string plat::SessionWindowFolder() {
  StartServing();
  SessionState& s = Session();
  std::lock_guard<std::mutex> g(s.lock);
  return s.strFolder;
}

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  StartServing();
  if (HWND h = FindLocal(lpClassName, lpWindowName)) return h;
  const std::string kstrFolder = plat::SessionWindowFolder();
  if (kstrFolder.empty()) return nullptr;
  std::vector<long> vPids;
  if (DIR* pDir = opendir(kstrFolder.c_str())) {
    while (dirent* p = readdir(pDir)) {
      char* pEnd = nullptr;
      const long l = std::strtol(p->d_name, &pEnd, 10);
      if (l > 0 && l != long(getpid()) && pEnd != nullptr && std::strcmp(pEnd, ".sock") == 0) vPids.push_back(l);
    }
    closedir(pDir);
  }
  for (long lPid : vPids) {
    const int fd = ConnectTo(kstrFolder, lPid);
    if (fd < 0) continue;
    const uint32_t kuKind = kuFind;
    const std::u16string kstrClass = lpClassName != nullptr ? lpClassName : u"";
    const std::u16string kstrTitle = lpWindowName != nullptr ? lpWindowName : u"";
    const uint32_t acch[2] = {lpClassName != nullptr ? uint32_t(std::min<size_t>(kstrClass.size(), 1024)) : 0xFFFFFFFFu,
                              lpWindowName != nullptr ? uint32_t(std::min<size_t>(kstrTitle.size(), 1024)) : 0xFFFFFFFFu};
    uint64_t uHwnd = 0;
    const bool kf = SessionWriteAll(fd, &kuKind, 4) && SessionWriteAll(fd, acch, 8) &&
                    (acch[0] == 0xFFFFFFFFu || SessionWriteAll(fd, kstrClass.data(), 2 * size_t(acch[0]))) &&
                    (acch[1] == 0xFFFFFFFFu || SessionWriteAll(fd, kstrTitle.data(), 2 * size_t(acch[1]))) &&
                    SessionReadAll(fd, &uHwnd, 8);
    close(fd);
    if (kf && uHwnd != 0) return ProxyFor(static_cast<DWORD>(lPid), uHwnd);
  }
  SetLastError(0);
  return nullptr;
}
