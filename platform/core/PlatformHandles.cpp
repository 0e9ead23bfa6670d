#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "PlatformPendingRenames.h"
#include "PlatformInternal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

#include "CodePages.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformShell.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "WideString.h"
#include "ThreadOwned.h"

extern char** environ;

// ---------------------------------------------------------------------------
// Shared helpers
namespace {

using plat::internal::Utf8;
using plat::internal::Utf16;
using plat::internal::ErrorFromErrno;

using plat::internal::CopyOut;

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

// A missing entry whose folder is missing too is a missing path.
DWORD MissingError(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  struct stat st;
  if (slash != std::string::npos && slash > 0 && stat(host.substr(0, slash).c_str(), &st) != 0)
    return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

// Locks of one byte on an open file description: owned by the description,
// so they are per object here, and dropped by the system with the process.
bool LockByte(int fd, off_t at, short type, bool wait) {
  struct flock fl;
  std::memset(&fl, 0, sizeof(fl));
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void UnlockByte(int fd, off_t at) { LockByte(fd, at, F_UNLCK, false); }

// True when another description holds a lock on the range; rfl is then
// the first such lock.
bool OthersLockOn(int fd, off_t at, off_t len, struct flock& rfl) {
  std::memset(&rfl, 0, sizeof(rfl));
  rfl.l_type = F_WRLCK;
  rfl.l_whence = SEEK_SET;
  rfl.l_start = at;
  rfl.l_len = len;
  return fcntl(fd, F_OFD_GETLK, &rfl) == 0 && rfl.l_type != F_UNLCK;
}

// True when another description holds a lock on the byte.
bool OthersHoldByte(int fd, off_t at) {
  struct flock fl;
  return OthersLockOn(fd, at, 1, fl);
}

// Bytes of a named object's file that are locked: the presence of each
// process that has the object open (shared), the gate held while a process
// creates or opens the object, and the event state.
constexpr off_t kPresenceByte = 1;
constexpr off_t kGateByte = 2;
constexpr off_t kStateByte = 3;
// The holder of the gate, or of the event's state, also locks the byte at
// that lock's base plus its process id, so that a waiter can tell who holds it.
constexpr off_t kGateHolderBase = off_t(1) << 33;
constexpr off_t kStateHolderBase = off_t(1) << 34;
constexpr off_t kcHolders = off_t(1) << 22;  // the system's largest process id

// The process that holds the lock whose holders lock bytes from the base, or 0.
pid_t BriefLockHolder(int fd, off_t holderBase) {
  struct flock fl;
  if (!OthersLockOn(fd, holderBase, kcHolders, fl) || fl.l_start < holderBase) return 0;
  return pid_t(fl.l_start - holderBase);
}

// Takes a lock held for a few calls (the gate a process holds while it
// creates or opens the object, an event's state while it is read and
// changed). A holder that is stopped (a user's Ctrl-Z, a debugger) would hold
// up every process that names the object, where a suspended process on the
// platform never holds up another's call: one seen stopped (or not yet
// named) for a second is passed by. False only when the lock cannot be taken.
bool TakeBriefLock(int fd, off_t at, off_t holderBase) {
  const off_t kOwnByte = holderBase + off_t(GetCurrentProcessId());  // kept per process, forgotten at fork
  std::chrono::steady_clock::time_point stoppedSince{};
  for (int round = 0;; ++round) {
    if (LockByte(fd, at, F_WRLCK, false)) {
      LockByte(fd, kOwnByte, F_WRLCK, false);
      return true;
    }
    if (errno != EAGAIN && errno != EACCES) return false;
    // A holder not yet named was stopped between its two locks.
    const pid_t kHolder = BriefLockHolder(fd, holderBase);
    const auto kNow = std::chrono::steady_clock::now();
    if (kHolder > 0 && !plat::ProcessStopped(DWORD(kHolder))) {
      stoppedSince = {};
    } else if (stoppedSince == std::chrono::steady_clock::time_point{}) {
      stoppedSince = kNow;
    } else if (kNow - stoppedSince >= std::chrono::seconds(1)) {
      return true;
    }
    const timespec kPause{0, round < 20 ? 100000 : 2000000};
    nanosleep(&kPause, nullptr);
  }
}

void DropBriefLock(int fd, off_t at, off_t holderBase) {
  UnlockByte(fd, at);
  UnlockByte(fd, holderBase + off_t(GetCurrentProcessId()));
}

bool TakeGate(int fd) { return TakeBriefLock(fd, kGateByte, kGateHolderBase); }
void DropGate(int fd) { DropBriefLock(fd, kGateByte, kGateHolderBase); }

}  // namespace

// ---------------------------------------------------------------------------
// The handle table and waits
namespace plat {

KernelObject::~KernelObject() = default;
bool KernelObject::IsWaitable() const { return false; }
bool KernelObject::TryAcquire(DWORD, bool*) { return false; }
void KernelObject::UndoAcquire(DWORD) {}
bool KernelObject::ChangesOutsideProcess() const { return false; }

}  // namespace plat

namespace {

// Objects shared with other processes through a file; a forked child must
// not use the parent's descriptions of them.
class NamedObject : public plat::KernelObject {
 public:
  explicit NamedObject(int fd) : m_fd(fd) {}
  ~NamedObject() override {
    if (m_fd >= 0) close(m_fd);
  }
  bool ChangesOutsideProcess() const override { return true; }

 protected:
  int m_fd;
};

struct Globals {
  std::mutex tableLock;
  std::vector<std::shared_ptr<plat::KernelObject>> slots;
  std::vector<size_t> freeSlots;
  std::mutex namedLock;  // the registry of named objects open in this process
  std::map<std::string, std::weak_ptr<NamedObject>> named;
  // Descriptions of named mutexes this process no longer holds, kept with
  // their mapped marks so that naming the mutex again opens no file.
  struct ParkedMutex {
    int fd;
    char* mark;
  };
  std::mutex parkedLock;  // taken after namedLock, never before
  std::map<std::string, ParkedMutex> parked;
  std::mutex waitLock;  // the state of every waitable object
  std::condition_variable changed;
  // Waits that have a mutex among their objects, under waitLock: a mutex
  // released while there are none wakes nobody (a job's writes release one
  // each, and the threads waiting for events alone need not look).
  int mutexWaits = 0;
  std::mutex envLock;
  uintptr_t base = 0;
  size_t capacity = 0;
};

void AfterForkInChild();

// The mark of a named mutex: the owner's process id in text, zeros while no
// thread owns it. Mapped, so that owning and releasing touch no file.
constexpr size_t kMarkSize = 16;

void DiscardParked(const Globals::ParkedMutex& parked) {
  if (parked.mark != nullptr) munmap(parked.mark, kMarkSize);
  close(parked.fd);
}

Globals& G() {
  static Globals* s_globals = [] {
    auto* g = new Globals;
    // Handles are the addresses of a reserved, inaccessible range.
    constexpr size_t kRange = size_t{1} << 24;
    void* p = mmap(nullptr, kRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      g->base = reinterpret_cast<uintptr_t>(p);
      g->capacity = kRange / 4 - 1;
    } else {
      // Below the lowest address that can be mapped.
      g->base = 0;
      g->capacity = 4095;
    }
    pthread_atfork(
        [] {
          G().namedLock.lock();
          G().tableLock.lock();
          G().waitLock.lock();
        },
        [] {
          G().waitLock.unlock();
          G().tableLock.unlock();
          G().namedLock.unlock();
        },
        [] {
          G().waitLock.unlock();
          G().tableLock.unlock();
          G().namedLock.unlock();
          AfterForkInChild();
        });
    return g;
  }();
  return *s_globals;
}

// The child shares the parent's file descriptions, and with them the locks
// that make the named objects; its handles to them are closed so that it
// opens descriptions of its own.
void AfterForkInChild() {
  Globals& g = G();
  std::vector<std::shared_ptr<plat::KernelObject>> dropped;
  {
    std::lock_guard<std::mutex> lock(g.tableLock);
    for (size_t i = 0; i < g.slots.size(); ++i) {
      if (g.slots[i] && dynamic_cast<NamedObject*>(g.slots[i].get()) != nullptr) {
        dropped.push_back(std::move(g.slots[i]));
        g.slots[i].reset();
        g.freeSlots.push_back(i);
      }
    }
  }
  std::lock_guard<std::mutex> lock(g.namedLock);
  g.named.clear();
  // The parent's descriptions: never this child's to lock.
  std::lock_guard<std::mutex> parked(g.parkedLock);
  for (auto& entry : g.parked) DiscardParked(entry.second);
  g.parked.clear();
}

HANDLE HandleOf(size_t index) { return reinterpret_cast<HANDLE>(G().base + (index + 1) * 4); }

bool IndexOf(HANDLE h, size_t& rIndex) {
  const auto v = reinterpret_cast<uintptr_t>(h);
  const Globals& g = G();
  if (v <= g.base || (v - g.base) % 4 != 0) return false;
  const uintptr_t n = (v - g.base) / 4;
  if (n == 0 || n > g.capacity) return false;
  rIndex = n - 1;
  return true;
}

template <class T>
std::shared_ptr<T> Reference(HANDLE h) {
  auto object = std::dynamic_pointer_cast<T>(plat::ReferenceKernelObject(h));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

namespace plat {

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object) {
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.tableLock);
  size_t index;
  if (!g.freeSlots.empty()) {
    index = g.freeSlots.back();
    g.freeSlots.pop_back();
  } else if (g.slots.size() < g.capacity) {
    index = g.slots.size();
    g.slots.emplace_back();
  } else {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  g.slots[index] = std::move(object);
  return HandleOf(index);
}

std::shared_ptr<KernelObject> ReferenceKernelObject(HANDLE handle) {
  Globals& g = G();
  size_t index;
  if (IndexOf(handle, index)) {
    std::lock_guard<std::mutex> lock(g.tableLock);
    if (index < g.slots.size() && g.slots[index]) return g.slots[index];
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void NotifyKernelObjectsChanged() {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.waitLock);
  g.changed.notify_all();
}

}  // namespace plat

BOOL CloseHandle(HANDLE hObject) {
  Globals& g = G();
  std::shared_ptr<plat::KernelObject> object;  // destroyed outside the lock
  size_t index;
  if (IndexOf(hObject, index)) {
    std::lock_guard<std::mutex> lock(g.tableLock);
    if (index < g.slots.size() && g.slots[index]) {
      object = std::move(g.slots[index]);
      g.slots[index].reset();
      g.freeSlots.push_back(index);
    }
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Mutexes and events
namespace {

class MutexBase;

// The mutexes a thread owns, abandoned when the thread ends.
struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexBase>> list;
  ~OwnedMutexes();
};
thread_local plat::ThreadOwned<OwnedMutexes> t_owned;

class MutexBase : public plat::KernelObject, public std::enable_shared_from_this<MutexBase> {
 public:
  bool IsWaitable() const override { return true; }

  // Caller holds the wait lock.
  bool TryAcquire(DWORD threadId, bool* pAbandoned) override {
    if (m_owner == threadId) {
      if (m_recursion == 0x7FFFFFFF) return false;
      ++m_recursion;
      return true;
    }
    if (m_owner != 0) return false;
    bool abandoned = false;
    if (!TakeOwnership(abandoned)) return false;
    m_owner = threadId;
    m_recursion = 1;
    if (abandoned && pAbandoned != nullptr) *pAbandoned = true;
    Remember(threadId);
    return true;
  }
  void UndoAcquire(DWORD threadId) override { Release(threadId); }

  // Caller holds the wait lock.
  bool Release(DWORD threadId) {
    if (m_owner != threadId || m_recursion == 0) return false;
    if (--m_recursion == 0) {
      m_owner = 0;
      GiveUpOwnership(false);
    }
    return true;
  }
  // The owning thread ended.
  void Abandon(DWORD threadId) {
    if (m_owner != threadId) return;
    m_owner = 0;
    m_recursion = 0;
    GiveUpOwnership(true);
  }

 protected:
  virtual bool TakeOwnership(bool& rAbandoned) = 0;
  virtual void GiveUpOwnership(bool abandoned) = 0;

 private:
  // Once per mutex: a mutex taken again and again stays one entry. A
  // writer takes one for every block it writes: the thread whose list is
  // known to hold it does not look again.
  void Remember(DWORD threadId) {
    if (m_rememberedBy == threadId) return;
    auto& list = t_owned->list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<MutexBase>& w) { return w.expired(); }),
               list.end());
    m_rememberedBy = threadId;
    for (const auto& w : list)
      if (!w.owner_before(weak_from_this()) && !weak_from_this().owner_before(w)) return;
    list.push_back(weak_from_this());
  }

 public:
  // The thread's list is gone with the thread (the caller holds the wait lock).
  void Forget(DWORD threadId) {
    if (m_rememberedBy == threadId) m_rememberedBy = 0;
  }

 private:
  DWORD m_owner = 0;
  LONG m_recursion = 0;
  DWORD m_rememberedBy = 0;  // a thread whose list of owned mutexes holds this one
};

OwnedMutexes::~OwnedMutexes() {
  if (list.empty()) return;
  const DWORD tid = GetCurrentThreadId();
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.waitLock);
  for (auto& w : list)
    if (auto m = w.lock()) {
      m->Abandon(tid);
      m->Forget(tid);
    }
  list.clear();
  g.changed.notify_all();
}

class LocalMutex : public MutexBase {
 protected:
  bool TakeOwnership(bool& rAbandoned) override {
    rAbandoned = m_abandoned;
    m_abandoned = false;
    return true;
  }
  void GiveUpOwnership(bool abandoned) override { m_abandoned = abandoned; }

 private:
  bool m_abandoned = false;
};

// The file holds the owner's process id while the mutex is owned; a
// process that dies owning it leaves that mark, and the next owner sees an
// abandoned mutex. When the process lets go of the mutex its description
// (unlocked: to others the process no longer has it open) and the mapping
// of the mark are parked for the next use of the name.
// Owning is a compare-and-swap of the mark's first eight bytes in the
// mapping (a process id has at most seven digits), so a writer that takes
// the mutex for every block it writes makes no system call while nobody
// else wants it. Each process that may own it locks a byte of its own, at
// its process id past the mark, for as long as its description is open:
// the system drops that lock with the process, so a waiter tells a live
// owner from one that is gone.
class NamedMutex : public MutexBase {
 public:
  NamedMutex(int fd, char* mark, std::string key)
      : m_fd(fd), m_mark(mark), m_key(std::move(key)), m_opener(pid_t(GetCurrentProcessId())) {}
  ~NamedMutex() override {
    if (m_fd < 0) return;
    // A forked child shares the opener's description: it only closes.
    if (pid_t(GetCurrentProcessId()) == m_opener && UnlockAll()) {
      Globals& g = G();
      std::lock_guard<std::mutex> lock(g.parkedLock);
      if (g.parked.size() >= kMostParked) {
        for (auto& entry : g.parked) DiscardParked(entry.second);
        g.parked.clear();
      }
      auto it = g.parked.find(m_key);
      if (it != g.parked.end()) DiscardParked(it->second);
      g.parked[m_key] = Globals::ParkedMutex{m_fd, m_mark};
      return;
    }
    DiscardParked(Globals::ParkedMutex{m_fd, m_mark});
  }
  bool ChangesOutsideProcess() const override { return true; }
  int Fd() const { return m_fd; }
  // The other live process whose mark holds the mutex, or 0.
  pid_t OtherOwner() const {
    const uint64_t kWord =
        std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(m_mark)).load(std::memory_order_acquire);
    const pid_t kOwner = kWord == 0 ? 0 : PidOfMarkWord(kWord);
    const bool kfOther = kOwner > 0 && kOwner != pid_t(GetCurrentProcessId());
    return kfOther && OthersHoldByte(m_fd, kLivenessBase + kOwner) ? kOwner : 0;
  }

 protected:
  bool TakeOwnership(bool& rAbandoned) override {
    const pid_t self = pid_t(GetCurrentProcessId());
    if (!m_live) {
      if (!LockByte(m_fd, kLivenessBase + self, F_WRLCK, false)) return false;
      m_live = true;
    }
    // The mark of this process, made once (a forked child makes its own).
    if (m_markPid != self) {
      m_markWord = MarkWordOf(self);
      m_markPid = self;
    }
    const uint64_t mine = m_markWord;
    std::atomic_ref<uint64_t> word(*reinterpret_cast<uint64_t*>(m_mark));
    uint64_t seen = 0;
    rAbandoned = false;
    if (!word.compare_exchange_strong(seen, mine, std::memory_order_acquire)) {
      // The mark of this process is left from a handle closed while owning
      // (no thread here owns it now); another's counts while its byte is held.
      const pid_t owner = PidOfMarkWord(seen);
      if (owner > 0 && owner != self && OthersHoldByte(m_fd, kLivenessBase + owner)) return false;
      if (!word.compare_exchange_strong(seen, mine, std::memory_order_acquire)) return false;
      rAbandoned = true;
    }
    // A thread that ended owning it moved its mark to the second half.
    std::atomic_ref<uint64_t> ended(*reinterpret_cast<uint64_t*>(m_mark + 8));
    if (ended.exchange(0, std::memory_order_relaxed) != 0) rAbandoned = true;
    return true;
  }
  void GiveUpOwnership(bool abandoned) override {
    std::atomic_ref<uint64_t> word(*reinterpret_cast<uint64_t*>(m_mark));
    if (abandoned) {
      std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(m_mark + 8))
          .store(word.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    word.store(0, std::memory_order_release);
  }

 private:
  static constexpr off_t kLivenessBase = off_t(1) << 32;

  // The decimal process id and a line feed, as the file shows them.
  static uint64_t MarkWordOf(pid_t pid) {
    char mark[8] = {};
    char digits[16];
    int cDigits = 0;
    for (unsigned u = static_cast<unsigned>(pid); cDigits == 0 || u != 0; u /= 10)
      digits[cDigits++] = static_cast<char>('0' + u % 10);
    for (int i = 0; i < cDigits && i < 7; ++i) mark[i] = digits[cDigits - 1 - i];
    mark[cDigits < 7 ? cDigits : 7] = '\n';
    uint64_t word = 0;
    std::memcpy(&word, mark, sizeof word);
    return word;
  }
  // -1 for a mark that no process wrote.
  static pid_t PidOfMarkWord(uint64_t word) {
    char mark[8];
    std::memcpy(mark, &word, sizeof mark);
    long pid = 0;
    int i = 0;
    for (; i < 8 && mark[i] >= '0' && mark[i] <= '9'; ++i) pid = pid * 10 + (mark[i] - '0');
    return i > 0 && i < 8 && mark[i] == '\n' ? pid_t(pid) : -1;
  }

 public:
  static void ClearMark(char* mark) { std::memset(mark, 0, kMarkSize); }

 private:
  static constexpr size_t kMostParked = 64;
  // Every lock of the description, ownership and presence alike.
  bool UnlockAll() {
    struct flock fl;
    std::memset(&fl, 0, sizeof(fl));
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
  }

  int m_fd;
  char* m_mark;
  std::string m_key;
  pid_t m_opener;
  bool m_live = false;  // this description holds the process's own byte
  pid_t m_markPid = 0;
  uint64_t m_markWord = 0;
};

// Named mutexes are kernel objects through this wrapper so that a forked
// child can tell them apart from the others.
class NamedMutexHolder : public NamedObject {
 public:
  explicit NamedMutexHolder(std::shared_ptr<NamedMutex> mutex) : NamedObject(-1), m_mutex(std::move(mutex)) {}
  bool IsWaitable() const override { return true; }
  bool TryAcquire(DWORD threadId, bool* pAbandoned) override { return m_mutex->TryAcquire(threadId, pAbandoned); }
  void UndoAcquire(DWORD threadId) override { m_mutex->UndoAcquire(threadId); }
  MutexBase& Mutex() { return *m_mutex; }

 private:
  std::shared_ptr<NamedMutex> m_mutex;
};

// The mutex of a kernel object, or null: a local mutex is one, a named
// mutex's handle holds one. The object's own class is asked first: a
// driver's plug-ins wait for and release a mutex around each write, and the
// casts walk the classes every time.
MutexBase* MutexOf(plat::KernelObject* pObject) {
  if (pObject == nullptr) return nullptr;
  const std::type_info& krType = typeid(*pObject);
  if (krType == typeid(NamedMutexHolder)) return &static_cast<NamedMutexHolder*>(pObject)->Mutex();
  if (krType == typeid(LocalMutex)) return static_cast<LocalMutex*>(pObject);
  if (auto* pMutex = dynamic_cast<MutexBase*>(pObject)) return pMutex;
  if (auto* pHolder = dynamic_cast<NamedMutexHolder*>(pObject)) return &pHolder->Mutex();
  return nullptr;
}

class LocalEvent : public plat::KernelObject {
 public:
  LocalEvent(bool manual, bool signalled) : m_manual(manual), m_signalled(signalled) {}
  bool IsWaitable() const override { return true; }
  bool TryAcquire(DWORD, bool*) override {
    if (!m_signalled) return false;
    if (!m_manual) m_signalled = false;
    return true;
  }
  void UndoAcquire(DWORD) override { m_signalled = true; }
  virtual void Set(bool signalled) { m_signalled = signalled; }

 private:
  bool m_manual;
  bool m_signalled;
};

// The file holds two characters: the state ('1' signalled) and the kind ('M'
// manual reset, 'A' automatic), read and changed under the state lock.
class NamedEvent : public NamedObject {
 public:
  explicit NamedEvent(int fd) : NamedObject(fd) {}
  bool IsWaitable() const override { return true; }
  bool TryAcquire(DWORD, bool*) override {
    if (!TakeBriefLock(m_fd, kStateByte, kStateHolderBase)) return false;
    char state[2] = {'0', 'A'};
    bool taken = false;
    if (pread(m_fd, state, 2, 0) >= 1 && state[0] == '1') {
      taken = true;
      if (state[1] != 'M') WriteState(false);
    }
    DropBriefLock(m_fd, kStateByte, kStateHolderBase);
    return taken;
  }
  void UndoAcquire(DWORD) override { Set(true); }
  bool Set(bool signalled) {
    if (!TakeBriefLock(m_fd, kStateByte, kStateHolderBase)) return false;
    const bool ok = WriteState(signalled);
    DropBriefLock(m_fd, kStateByte, kStateHolderBase);
    return ok;
  }
  bool Initialise(bool manual, bool signalled) {
    const char state[2] = {signalled ? '1' : '0', manual ? 'M' : 'A'};
    return ftruncate(m_fd, 0) == 0 && pwrite(m_fd, state, 2, 0) == 2;
  }

 private:
  bool WriteState(bool signalled) {
    const char c = signalled ? '1' : '0';
    return pwrite(m_fd, &c, 1, 0) == 1;
  }
};

enum class Kind { Mutex, Event, Section };
constexpr Kind kAllKinds[] = {Kind::Mutex, Kind::Event, Kind::Section};

const char* KindFolder(Kind kind) {
  switch (kind) {
    case Kind::Mutex:
      return "mutex";
    case Kind::Event:
      return "event";
    case Kind::Section:
      break;
  }
  return "section";
}

// The file of a named object: kernel/<kind>/<Global|Local>/<escaped name>.
// Names are escaped byte by byte; long ones end in a hash of the whole name.
// The name space and the escaped name are the same for every kind.
void EscapeName(const std::u16string& name, const char*& rSpace, std::string& rEscaped) {
  std::u16string_view rest(name);
  rSpace = "Local";
  if (rest.compare(0, 7, u"Global\\") == 0) {
    rSpace = "Global";
    rest.remove_prefix(7);
  } else if (rest.compare(0, 6, u"Local\\") == 0) {
    rest.remove_prefix(6);
  }
  const std::string bytes = Utf8(std::u16string(rest));
  static constexpr char kHex[] = "0123456789ABCDEF";
  rEscaped.clear();
  rEscaped.reserve(bytes.size() + 16);
  for (unsigned char c : bytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
        (c == '.' && !rEscaped.empty())) {
      rEscaped += static_cast<char>(c);
    } else {
      const char hex[3] = {'%', kHex[c >> 4], kHex[c & 15]};
      rEscaped.append(hex, 3);
    }
  }
  if (rEscaped.empty()) rEscaped = "%";
  if (rEscaped.size() > 200) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof(tail), "~%016llx", static_cast<unsigned long long>(hash));
    rEscaped = rEscaped.substr(0, 150) + tail;
  }
}

// `rFolder` is the folder below the root; it is made only when a file is.
void FileOfKind(const std::string& root, Kind kind, const char* pszSpace, const std::string& krEscaped,
                std::string& rFolder, std::string& rFile) {
  rFolder = std::string("kernel/") + KindFolder(kind) + "/" + pszSpace;
  rFile.reserve(root.size() + rFolder.size() + krEscaped.size() + 2);
  rFile = root;
  rFile += '/';
  rFile += rFolder;
  rFile += '/';
  rFile += krEscaped;
}

// True when some process has an object of this name and kind open.
bool NameInUse(const std::string& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool used = OthersHoldByte(fd, kPresenceByte);
  close(fd);
  return used;
}

// The files of the name as the wanted kind and as each other kind: one name
// space holds the objects of every kind.
bool FilesOf(Kind kind, const std::u16string& name, std::string& rMine, std::string& rMyFolder,
             std::vector<std::string>& rvOthers, std::u16string& rSecurityName) {
  if (name.size() > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  std::string folder;
  const char* pszSpace = nullptr;
  std::string escaped;
  const std::string root = plat::PlatformRoot::Get();
  const bool ok = !root.empty();
  if (ok) {
    EscapeName(name, pszSpace, escaped);
    rSecurityName = u"kernel:" + Utf16(std::string(pszSpace) + "/" + escaped);
    FileOfKind(root, kind, pszSpace, escaped, rMyFolder, rMine);
    for (Kind other : kAllKinds) {
      if (other == kind) continue;
      rvOthers.emplace_back();
      FileOfKind(root, other, pszSpace, escaped, folder, rvOthers.back());
    }
  }
  if (!ok) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

// A named object's maker's account (its owner), in a file of its own beside
// the object's, in a name no escaped object name takes: each maker of the
// name removes the last one's before it is present and writes its own after,
// both under the gate, and it is read under the gate while the name is held.
std::string OwnerFileOf(const std::string& objectFile) { return objectFile + "~owner"; }

// Whether an owner record names the account of the SID, and nothing else,
// in a file of this process's own user (a record another user wrote could be
// rewritten by her later).
bool RecordNames(const std::string& ownerFile, const std::string& sid) {
  const int fd = open(ownerFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  char buffer[256];
  const bool mine = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  const ssize_t cb = mine ? read(fd, buffer, sizeof(buffer)) : -1;
  close(fd);
  return cb > 0 && size_t(cb) == sid.size() && std::memcmp(buffer, sid.data(), sid.size()) == 0;
}

struct OpenResult {
  int fd = -1;
  bool existed = false;
  bool empty = true;  // the file held nothing when opened
  off_t size = 0;
  bool ownerRecorded = false;  // the ended object's record names this maker already
};

// Opens the object's file and marks this process present, under the gate so
// that creating and opening processes see one another.
bool OpenNamedFile(const std::string& folder, const std::string& file, bool create, OpenResult& rOut,
                   int parkedFd = -1) {
  int fd = parkedFd >= 0 ? parkedFd : open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The first object of its kind and name space makes the folder.
  if (fd < 0 && errno == ENOENT) {
    if (plat::PlatformRoot::Folder(folder).empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !TakeGate(fd)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A parked description whose file is gone names nothing any more.
  if (parkedFd >= 0 && st.st_nlink == 0) {
    DropGate(fd);
    close(fd);
    return OpenNamedFile(folder, file, create, rOut);
  }
  rOut.existed = OthersHoldByte(fd, kPresenceByte);
  rOut.empty = st.st_size == 0;
  rOut.size = st.st_size;
  // An ended object's owner record goes before the new one is present: a
  // reader never takes it for the new object's maker, whether or not this
  // process is stopped before it writes its own. One that names this maker
  // already stays, true either way: a job makes the same names as the last
  // one did, and the file system's dearest call is a new file.
  if (!rOut.existed && create) {
    std::string owner;
    try {
      owner = OwnerFileOf(file);
      rOut.ownerRecorded = RecordNames(owner, Utf8(plat::Identity::Current().Sid()));
    } catch (...) {
      // Memory that ran out under the gate: the gate goes with the file, or
      // every later opener of the name would wait for this live process.
      DropGate(fd);
      close(fd);
      throw;
    }
    if (!rOut.ownerRecorded && unlink(owner.c_str()) != 0 && errno != ENOENT) {
      const DWORD error = ErrorFromErrno(errno);
      DropGate(fd);
      close(fd);
      SetLastError(error);
      return false;
    }
  }
  if ((!rOut.existed && !create) || !LockByte(fd, kPresenceByte, F_RDLCK, true)) {
    DropGate(fd);
    close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // One that passed by this process stopped at the gate may have made the
  // object meanwhile: this process opens it then, and writes no record of it.
  if (!rOut.existed && OthersHoldByte(fd, kPresenceByte)) rOut.existed = true;
  rOut.fd = fd;
  return true;
}

enum class NamedStep { Failed, Existing, Opened };

// Who may open a named object, as the caller asks it: the rights an open
// of an existing object wants, and the descriptor a new one is made with
// (a plat::ObjectSecurity, or null for the creator's default).
struct NamedAccess {
  DWORD desired;
  const SECURITY_ATTRIBUTES* attributes;
};

// A named object's descriptor lives beside the object's file, in a name no
// escaped object name takes: made with the object, it is no change of the
// descriptor store that every process would have to read again.
std::string DescriptorFileOf(const std::string& objectFile) { return objectFile + "~sd"; }

// A new object's descriptor: the one its creator gave, else the platform's
// default for objects (the creator, SYSTEM and the administrators), its
// label the creator's level when that is below medium. Written under the
// gate, over whatever an earlier object of the name left.
bool SetNamedSecurity(const std::string& objectFile, const std::u16string& securityName,
                      const NamedAccess& access, bool ownerRecorded) {
  const plat::Identity creator = plat::Identity::Current();
  plat::ObjectSecurity security;
  if (access.attributes != nullptr && access.attributes->lpSecurityDescriptor != nullptr) {
    security = *static_cast<const plat::ObjectSecurity*>(access.attributes->lpSecurityDescriptor);
  } else {
    security.dacl = {{0, 0, GENERIC_ALL, creator.Sid()}, {0, 0, GENERIC_ALL, u"S-1-5-18"},
                     {0, 0, GENERIC_ALL, u"S-1-5-32-544"}};
    if (creator.IntegrityLevel() < 0x2000) {
      security.hasLabel = true;
      security.labelLevel = creator.IntegrityLevel();
      security.labelPolicy = 0x1;  // no write up
    }
  }
  if (!plat::PlatformSecurity::WriteApart(DescriptorFileOf(objectFile), securityName, security)) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  if (ownerRecorded) return true;
  // Written whole under a name of its own, then put in place: a reader
  // finds the last maker's account or none, never a part.
  const std::string owner = OwnerFileOf(objectFile), part = owner + "~part";
  const std::string sid = Utf8(creator.Sid());
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  const bool written = fd >= 0 && write(fd, sid.data(), sid.size()) == ssize_t(sid.size());
  const int error = errno;
  if (fd >= 0) close(fd);
  if (written && rename(part.c_str(), owner.c_str()) == 0) return true;
  unlink(part.c_str());
  SetLastError(ErrorFromErrno(written ? errno : error));
  return false;
}

// An object whose descriptor cannot be read opens to nobody.
bool MayOpenNamed(const std::string& objectFile, const std::u16string& securityName,
                  const NamedAccess& access) {
  plat::ObjectSecurity security;
  if (plat::PlatformSecurity::ReadApart(DescriptorFileOf(objectFile), securityName, security) &&
      plat::PlatformSecurity::CheckAccess(security, plat::Identity::Current(), access.desired))
    return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

// Stands for memory running out while a named object is set up under its gate.
std::atomic<bool> g_namedSetUpThrows{false};

// What naming a mutex and an event share, under the named-object lock: an
// object this process holds already is shared; a name the other kind holds
// fails; otherwise the object's file is opened, its gate byte still locked
// until the caller has set it up.
NamedStep FindOrOpenNamed(Kind kind, const std::u16string& name, bool create, const NamedAccess& access,
                          std::string& rKey, HANDLE& rExisting, OpenResult& rOpened,
                          Globals::ParkedMutex* pParked = nullptr) {
  Globals& g = G();
  std::vector<std::string> vOtherKeys;
  std::string folder;
  std::u16string securityName;
  if (!FilesOf(kind, name, rKey, folder, vOtherKeys, securityName)) return NamedStep::Failed;
  auto it = g.named.find(rKey);
  if (it != g.named.end()) {
    if (auto existing = it->second.lock()) {
      // Another thread of this process may act as another account.
      if (!MayOpenNamed(rKey, securityName, access)) return NamedStep::Failed;
      rExisting = plat::InsertKernelObject(existing);
      if (rExisting != nullptr) SetLastError(ERROR_ALREADY_EXISTS);
      return NamedStep::Existing;
    }
  }
  for (const std::string& otherKey : vOtherKeys) {
    auto otherIt = g.named.find(otherKey);
    if ((otherIt != g.named.end() && !otherIt->second.expired()) || NameInUse(otherKey)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return NamedStep::Failed;
    }
  }
  int parkedFd = -1;
  if (pParked != nullptr) {
    std::lock_guard<std::mutex> lock(g.parkedLock);
    auto parkedIt = g.parked.find(rKey);
    if (parkedIt != g.parked.end()) {
      *pParked = parkedIt->second;
      parkedFd = pParked->fd;
      g.parked.erase(parkedIt);
    }
  }
  bool opened = OpenNamedFile(folder, rKey, create, rOpened, parkedFd);
  // Under the gate: the maker's descriptor is in place before anyone else
  // opens the object, and an open is judged by it. A maker that cannot
  // write one makes nothing.
  bool judged = true;
  try {
    if (opened && g_namedSetUpThrows) throw std::bad_alloc();
    judged = !opened || (rOpened.existed ? MayOpenNamed(rKey, securityName, access)
                                         : SetNamedSecurity(rKey, securityName, access, rOpened.ownerRecorded));
  } catch (...) {
    DropGate(rOpened.fd);
    close(rOpened.fd);
    rOpened.fd = -1;
    if (pParked != nullptr && pParked->mark != nullptr) munmap(pParked->mark, kMarkSize);
    if (pParked != nullptr) *pParked = Globals::ParkedMutex{-1, nullptr};
    throw;
  }
  if (!judged) {
    const DWORD error = GetLastError();
    DropGate(rOpened.fd);
    close(rOpened.fd);
    rOpened.fd = -1;
    opened = false;
    SetLastError(error);
  }
  if (!opened) {
    // A failed open closed the parked description.
    if (pParked != nullptr && pParked->mark != nullptr) munmap(pParked->mark, kMarkSize);
    if (pParked != nullptr) *pParked = Globals::ParkedMutex{-1, nullptr};
    return NamedStep::Failed;
  }
  return NamedStep::Opened;
}

HANDLE CreateOrOpenMutex(const std::u16string& name, bool create, const NamedAccess& access, bool initialOwner) {
  Globals& g = G();
  const DWORD tid = GetCurrentThreadId();
  std::lock_guard<std::mutex> named(g.namedLock);
  std::string key;
  HANDLE existing = nullptr;
  OpenResult opened;
  Globals::ParkedMutex parked{-1, nullptr};
  const NamedStep step = FindOrOpenNamed(Kind::Mutex, name, create, access, key, existing, opened, &parked);
  if (step != NamedStep::Opened) return step == NamedStep::Existing ? existing : nullptr;
  // The parked mapping belongs to the parked description only.
  char* mark = nullptr;
  if (parked.fd >= 0 && parked.fd == opened.fd) {
    mark = parked.mark;
  } else if (parked.mark != nullptr) {
    munmap(parked.mark, kMarkSize);
  }
  // A mark this process sizes is one whose bytes may lie nowhere yet.
  const bool kfSizedHere = !opened.existed || opened.size < off_t(kMarkSize);
  // Nobody else has it: the file becomes the bare mark, whatever it held.
  if (!opened.existed && opened.size != off_t(kMarkSize) && ftruncate(opened.fd, kMarkSize) == 0)
    opened.size = kMarkSize;
  DWORD markError = ERROR_NOT_ENOUGH_MEMORY;
  if (mark == nullptr && (opened.size >= off_t(kMarkSize) || ftruncate(opened.fd, kMarkSize) == 0)) {
    // The mark's bytes are taken on the disk before they are mapped: a
    // mapped page a full disk cannot hold ends the process at its first touch.
    if (const int e = kfSizedHere ? posix_fallocate(opened.fd, 0, off_t(kMarkSize)) : 0; e != 0) {
      markError = ErrorFromErrno(e);
    } else {
      void* p = mmap(nullptr, kMarkSize, PROT_READ | PROT_WRITE, MAP_SHARED, opened.fd, 0);
      if (p != MAP_FAILED) mark = static_cast<char*>(p);
    }
  }
  // Owning goes through the mapped mark: without it there is no mutex.
  if (mark == nullptr) {
    DropGate(opened.fd);
    close(opened.fd);
    SetLastError(markError);
    return nullptr;
  }
  // A mark left by the last process that had it open is of no account now.
  if (!opened.existed && !opened.empty) NamedMutex::ClearMark(mark);
  std::shared_ptr<NamedMutex> mutex;
  std::shared_ptr<NamedMutexHolder> holder;
  try {
    mutex = std::make_shared<NamedMutex>(opened.fd, mark, key);
    holder = std::make_shared<NamedMutexHolder>(mutex);
  } catch (...) {
    // The gate goes first, while its file is still open; the file and the
    // mark with the mutex that took them, or here.
    DropGate(opened.fd);
    if (!mutex) {
      munmap(mark, kMarkSize);
      close(opened.fd);
    }
    throw;
  }
  if (create && initialOwner && !opened.existed) {
    std::lock_guard<std::mutex> wait(g.waitLock);
    mutex->TryAcquire(tid, nullptr);
  }
  DropGate(opened.fd);
  HANDLE h = plat::InsertKernelObject(holder);
  if (h == nullptr) {
    std::lock_guard<std::mutex> wait(g.waitLock);
    mutex->Release(tid);
    return nullptr;
  }
  g.named[key] = holder;
  SetLastError(opened.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

// Names an object of a kind whose setup needs no wait: one this process
// holds is shared; otherwise `make` builds it over its file while the gate is
// held (null, with the last error set, when it cannot; the file is closed),
// given the opened file and its path.
template <class Make>
HANDLE CreateOrOpenNamedObject(Kind kind, const std::u16string& name, bool create, const NamedAccess& access,
                               Make make) {
  Globals& g = G();
  std::lock_guard<std::mutex> named(g.namedLock);
  std::string key;
  HANDLE existing = nullptr;
  OpenResult opened;
  const NamedStep step = FindOrOpenNamed(kind, name, create, access, key, existing, opened);
  if (step != NamedStep::Opened) return step == NamedStep::Existing ? existing : nullptr;
  std::shared_ptr<NamedObject> object;
  struct stat before {};
  fstat(opened.fd, &before);
  try {
    object = make(opened, key);
  } catch (...) {
    // The gate goes with the object that took the file and ended; else it
    // is dropped here, while the file is still this object's (the file
    // itself stays open: whether the object took it is not known here).
    struct stat now {};
    if (fstat(opened.fd, &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino)
      DropGate(opened.fd);
    throw;
  }
  DropGate(opened.fd);
  if (!object) {
    close(opened.fd);
    return nullptr;
  }
  HANDLE h = plat::InsertKernelObject(object);
  if (h == nullptr) return nullptr;
  g.named[key] = object;
  SetLastError(opened.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE CreateOrOpenEvent(const std::u16string& name, bool create, const NamedAccess& access, bool manual,
                         bool signalled) {
  return CreateOrOpenNamedObject(Kind::Event, name, create, access,
                                 [&](const OpenResult& opened, const std::string&) {
                                   auto event = std::make_shared<NamedEvent>(opened.fd);
                                   if (!opened.existed) event->Initialise(manual, signalled);
                                   return event;
                                 });
}

// A page-file-backed section by name: its file holds the section's bytes. The
// last holder of the name in any process empties the file and removes its
// descriptor and owner, so that what the section held does not outlive it
// and the next creator starts from zeros.
// A forked child's copy shares the opener's description, and with it the
// presence lock, so it cannot tell whether others hold the name: it only
// closes its descriptor.
class NamedSection : public NamedObject, public plat::internal::SectionSource {
 public:
  NamedSection(int fd, ULONGLONG cbSize, const std::string& file)
      : NamedObject(fd),
        m_cbSize(cbSize),
        m_opener(pid_t(GetCurrentProcessId())),
        m_descriptorFile(DescriptorFileOf(file)),
        m_ownerFile(OwnerFileOf(file)) {}
  ~NamedSection() override {
    if (pid_t(GetCurrentProcessId()) == m_opener && TakeGate(m_fd)) {
      // The next creator empties it and writes its descriptor and owner as well.
      if (!OthersHoldByte(m_fd, kPresenceByte) && ftruncate(m_fd, 0) == 0) {
        unlink(m_descriptorFile.c_str());
        unlink(m_ownerFile.c_str());
      }
      DropGate(m_fd);
    }
  }
  int SectionFd() const override { return m_fd; }
  ULONGLONG SectionSize() const override { return m_cbSize; }
  bool SectionWritable() const override { return true; }

 private:
  ULONGLONG m_cbSize;
  pid_t m_opener;
  std::string m_descriptorFile;
  std::string m_ownerFile;
};

bool ValidName(LPCWSTR lpName, bool required) {
  if (lpName == nullptr || *lpName == 0) {
    if (required) SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
  if (ValidName(lpName, false))
    return CreateOrOpenMutex(lpName, true, {MUTEX_ALL_ACCESS, lpMutexAttributes}, bInitialOwner != FALSE);
  auto mutex = std::make_shared<LocalMutex>();
  if (bInitialOwner) {
    std::lock_guard<std::mutex> wait(G().waitLock);
    mutex->TryAcquire(GetCurrentThreadId(), nullptr);
  }
  HANDLE h = plat::InsertKernelObject(mutex);
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

namespace plat {

BOOL NamedObjectOwner(LPCWSTR lpName, std::u16string* pOwnerSid) {
  if (!ValidName(lpName, true) || pOwnerSid == nullptr) {
    if (pOwnerSid == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Globals& g = G();
  std::lock_guard<std::mutex> named(g.namedLock);
  for (Kind kind : kAllKinds) {
    std::string file, folder;
    std::vector<std::string> vOthers;
    std::u16string securityName;
    if (!FilesOf(kind, lpName, file, folder, vOthers, securityName)) return FALSE;
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Under the gate no maker is between removing the last record and
    // writing its own, unless it is stopped there: then there is none.
    if (!TakeGate(fd)) {
      close(fd);
      continue;
    }
    const auto it = g.named.find(file);
    const bool held = (it != g.named.end() && !it->second.expired()) || OthersHoldByte(fd, kPresenceByte);
    std::string sid;
    if (held) {
      const int owner = open(OwnerFileOf(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      char buffer[256];
      const ssize_t cb = owner >= 0 ? read(owner, buffer, sizeof(buffer)) : -1;
      // A record missing, or longer than a SID, names nobody.
      if (cb > 0 && size_t(cb) < sizeof(buffer)) sid.assign(buffer, size_t(cb));
      if (owner >= 0) close(owner);
    }
    DropGate(fd);
    close(fd);
    if (!held) continue;
    *pOwnerSid = Utf16(sid);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

}  // namespace plat

HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  if (!ValidName(lpName, true)) return nullptr;
  HANDLE h = CreateOrOpenMutex(lpName, false, {dwDesiredAccess, nullptr}, false);
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto object = plat::ReferenceKernelObject(hMutex);
  MutexBase* mutex = MutexOf(object.get());
  if (mutex == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Globals& g = G();
  std::lock_guard<std::mutex> wait(g.waitLock);
  if (!mutex->Release(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (g.mutexWaits > 0) g.changed.notify_all();
  return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  if (ValidName(lpName, false))
    return CreateOrOpenEvent(lpName, true, {EVENT_ALL_ACCESS, lpEventAttributes}, bManualReset != FALSE,
                             bInitialState != FALSE);
  HANDLE h = plat::InsertKernelObject(std::make_shared<LocalEvent>(bManualReset != FALSE, bInitialState != FALSE));
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  if (!ValidName(lpName, true)) return nullptr;
  HANDLE h = CreateOrOpenEvent(lpName, false, {dwDesiredAccess, nullptr}, false, false);
  if (h != nullptr) SetLastError(ERROR_SUCCESS);
  return h;
}

namespace {

BOOL ChangeEvent(HANDLE hEvent, bool signalled) {
  auto object = plat::ReferenceKernelObject(hEvent);
  Globals& g = G();
  if (auto* local = dynamic_cast<LocalEvent*>(object.get())) {
    std::lock_guard<std::mutex> wait(g.waitLock);
    local->Set(signalled);
    if (signalled) g.changed.notify_all();
    return TRUE;
  }
  if (auto* named = dynamic_cast<NamedEvent*>(object.get())) {
    std::lock_guard<std::mutex> wait(g.waitLock);
    if (!named->Set(signalled)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (signalled) g.changed.notify_all();
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // namespace

HANDLE plat::internal::CreateOrOpenNamedSection(const std::u16string& name, bool create, ULONGLONG cbSize,
                                                DWORD dwDesiredAccess, const SECURITY_ATTRIBUTES* pAttributes) {
  if (name.empty() || (create && cbSize == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateOrOpenNamedObject(
      Kind::Section, name, create, {dwDesiredAccess, pAttributes},
      [cbSize](const OpenResult& opened, const std::string& file) -> std::shared_ptr<NamedObject> {
        struct stat st;
        ULONGLONG cbHeld = fstat(opened.fd, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
        if (!opened.existed || cbHeld == 0) {
          // Leftovers of an earlier section of this name are no part of a new one.
          // Its bytes are taken on the disk before a view maps them: a mapped
          // page a full disk cannot hold ends the process at its first touch.
          int e = 0;
          if (ftruncate(opened.fd, 0) != 0 || ftruncate(opened.fd, static_cast<off_t>(cbSize)) != 0)
            e = errno;
          else
            e = posix_fallocate(opened.fd, 0, static_cast<off_t>(cbSize));
          if (e != 0) {
            if (ftruncate(opened.fd, 0) != 0) {
            }
            SetLastError(ErrorFromErrno(e));
            return nullptr;
          }
          cbHeld = cbSize;
        }
        return std::make_shared<NamedSection>(opened.fd, cbHeld, file);
      });
}

BOOL SetEvent(HANDLE hEvent) { return ChangeEvent(hEvent, true); }
BOOL ResetEvent(HANDLE hEvent) { return ChangeEvent(hEvent, false); }

namespace {
std::atomic<bool> g_waitsTimeOutAtOnce{false};
}  // namespace

void plat::SetWaitsTimeOutAtOnceForTesting(bool atOnce) { g_waitsTimeOutAtOnce = atOnce; }
void plat::SetNamedObjectSetUpRunsOutForTesting(bool runsOut) { g_namedSetUpThrows = runsOut; }

DWORD plat::NamedMutexOwnerProcess(HANDLE hMutex) {
  const auto kObject = plat::ReferenceKernelObject(hMutex);
  plat::KernelObject* const kpObject = kObject.get();
  if (kpObject == nullptr || typeid(*kpObject) != typeid(NamedMutexHolder)) return 0;
  return DWORD(static_cast<NamedMutex&>(static_cast<NamedMutexHolder*>(kpObject)->Mutex()).OtherOwner());
}

DWORD plat::NamedMutexStoppedOwner(HANDLE hMutex) {
  const DWORD kdwOwner = plat::NamedMutexOwnerProcess(hMutex);
  return kdwOwner != 0 && plat::ProcessStopped(kdwOwner) ? kdwOwner : 0;
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // One object (most waits) needs no list of its own.
  std::shared_ptr<plat::KernelObject> single;
  std::vector<std::shared_ptr<plat::KernelObject>> many;
  if (nCount > 1) many.reserve(nCount);
  bool polls = false;
  bool waitsForMutex = false;
  for (DWORD i = 0; i < nCount; ++i) {
    auto object = plat::ReferenceKernelObject(lpHandles[i]);
    if (!object || !object->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    polls = polls || object->ChangesOutsideProcess();
    waitsForMutex = waitsForMutex || MutexOf(object.get()) != nullptr;
    if (nCount == 1)
      single = std::move(object);
    else
      many.push_back(std::move(object));
  }
  std::shared_ptr<plat::KernelObject>* const objects = nCount == 1 ? &single : many.data();
  const DWORD tid = GetCurrentThreadId();
  using Clock = std::chrono::steady_clock;
  const bool forever = dwMilliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : dwMilliseconds);
  auto pause = std::chrono::milliseconds(1);
  bool clockAsked = dwMilliseconds == 0;
  Globals& g = G();
  std::unique_lock<std::mutex> lock(g.waitLock);
  // Counted while the wait lasts; ends with the lock held (declared after it).
  struct MutexWait {
    int* pCount;
    explicit MutexWait(int* p) : pCount(p) {
      if (pCount != nullptr) ++*pCount;
    }
    ~MutexWait() {
      if (pCount != nullptr) --*pCount;
    }
  } const counted(waitsForMutex ? &g.mutexWaits : nullptr);
  for (;;) {
    if (!bWaitAll) {
      for (DWORD i = 0; i < nCount; ++i) {
        bool abandoned = false;
        if (objects[i]->TryAcquire(tid, &abandoned)) return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
      }
    } else {
      DWORD taken = 0;
      DWORD firstAbandoned = nCount;
      for (; taken < nCount; ++taken) {
        bool abandoned = false;
        if (!objects[taken]->TryAcquire(tid, &abandoned)) break;
        if (abandoned && firstAbandoned == nCount) firstAbandoned = taken;
      }
      if (taken == nCount) return firstAbandoned < nCount ? WAIT_ABANDONED_0 + firstAbandoned : WAIT_OBJECT_0;
      while (taken > 0) objects[--taken]->UndoAcquire(tid);
    }
    const auto now = Clock::now();
    if (!forever && (now >= deadline || g_waitsTimeOutAtOnce)) return WAIT_TIMEOUT;
    // A test clock may let the whole timeout pass at once (once per wait).
    if (!forever && !clockAsked) {
      clockAsked = true;
      lock.unlock();
      const bool passed = plat::PassTimeOfWaitThroughClock(dwMilliseconds);
      lock.lock();
      if (passed) return WAIT_TIMEOUT;
      continue;
    }
    if (polls) {
      auto wake = now + pause;
      if (!forever && wake > deadline) wake = deadline;
      g.changed.wait_until(lock, wake);
      pause = std::min(pause * 2, std::chrono::milliseconds(16));
    } else if (forever) {
      g.changed.wait(lock);
    } else {
      g.changed.wait_until(lock, deadline);
    }
  }
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  // A mutex that is free or this thread's (a writer takes one for every
  // block it writes) is taken at once, as the wait's first try takes it.
  if (auto object = plat::ReferenceKernelObject(hHandle); object && MutexOf(object.get()) != nullptr) {
    Globals& g = G();
    std::lock_guard<std::mutex> lock(g.waitLock);
    bool abandoned = false;
    if (object->TryAcquire(GetCurrentThreadId(), &abandoned))
      return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
  }
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

// ---------------------------------------------------------------------------
// Files
namespace {

class FileObject : public plat::KernelObject {
 public:
  FileObject(int fd, bool read, bool write, std::unique_ptr<plat::JudgedFile> deleteOnClose)
      : m_fd(fd), m_read(read), m_write(write), m_deleteOnClose(std::move(deleteOnClose)) {}
  ~FileObject() override {
    if (m_deleteOnClose) {
      // Only the file this handle opened, not one that took its name since.
      struct stat mine, now;
      if (fstat(m_fd, &mine) == 0 && m_deleteOnClose->Stat(now) && mine.st_dev == now.st_dev &&
          mine.st_ino == now.st_ino && m_deleteOnClose->Remove(false))
        plat::PlatformSecurity::FileDeleted(*m_deleteOnClose);
    }
    close(m_fd);
  }
  bool IsWaitable() const override { return true; }
  bool TryAcquire(DWORD, bool*) override { return true; }

  int Fd() const { return m_fd; }
  bool CanRead() const { return m_read; }
  bool CanWrite() const { return m_write; }

 private:
  int m_fd;
  bool m_read;
  bool m_write;
  std::unique_ptr<plat::JudgedFile> m_deleteOnClose;
};

std::shared_ptr<FileObject> FileOf(HANDLE h) { return Reference<FileObject>(h); }

std::string HostPathOf(LPCWSTR lpFileName) {
  if (lpFileName == nullptr || *lpFileName == 0) return {};
  return plat::ResolveHostPath(lpFileName);
}

// Files that tests say another process holds open without sharing.
std::mutex g_inUseLock;
std::set<std::string>& FilesInUse() {
  static std::set<std::string>* s = new std::set<std::string>();  // outlives every static user
  return *s;
}

bool HeldByAnotherProcess(const std::string& host) {
  std::lock_guard<std::mutex> guard(g_inUseLock);
  return !FilesInUse().empty() && FilesInUse().count(host) != 0;
}

}  // namespace

int plat::internal::DuplicateFileDescriptor(HANDLE hFile, bool& rfCanRead, bool& rfCanWrite) {
  auto file = FileOf(hFile);
  if (!file) return -1;
  rfCanRead = file->CanRead();
  rfCanWrite = file->CanWrite();
  const int fd = fcntl(file->Fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) SetLastError(plat::internal::ErrorFromErrno(errno));
  return fd;
}

void plat::SetFileInUseByAnotherProcessForTesting(LPCWSTR lpFileName, bool inUse) {
  const std::string host = HostPathOf(lpFileName);
  std::lock_guard<std::mutex> guard(g_inUseLock);
  if (inUse)
    FilesInUse().insert(host);
  else
    FilesInUse().erase(host);
}

namespace {

// CreateFileW, with pGiven the descriptor a file it makes starts with
// (instead of what it inherits).
HANDLE CreateFileGiving(LPCWSTR lpFileName, DWORD dwDesiredAccess, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                        DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, const plat::ObjectSecurity* pGiven) {
  if (lpFileName == nullptr || *lpFileName == 0) {
    SetLastError(lpFileName == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string host = HostPathOf(lpFileName);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | MAXIMUM_ALLOWED | FILE_READ_DATA)) != 0;
  const bool overwrite = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED | FILE_WRITE_DATA)) != 0;
  const bool append = (dwDesiredAccess & FILE_APPEND_DATA) != 0 && !overwrite;
  const bool write = overwrite || append;
  if (write && HeldByAnotherProcess(host)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // The descriptor that applies must allow the open (or the making).
  const bool mayCreate =
      dwCreationDisposition == CREATE_NEW || dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  // Deleting on close asks for the right to delete with the open, as on the platform.
  const DWORD checked = dwDesiredAccess | ((dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0 ? DWORD(DELETE) : 0u);
  // The object judged is the one opened: its way is resolved once, and the
  // open follows no link on it (a link laid there since fails the open).
  auto judged = std::make_unique<plat::JudgedFile>();
  if (!plat::PlatformSecurity::CheckFileOpen(host, checked, mayCreate, *judged, false))
    return INVALID_HANDLE_VALUE;
  int flags = O_CLOEXEC | O_NOFOLLOW;
  flags |= (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  if (append) flags |= O_APPEND;
  const bool folderWanted = (dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;
  const bool privateFile = lpSecurityAttributes != nullptr && lpSecurityAttributes->lpSecurityDescriptor != nullptr;
  const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? (privateFile ? 0400 : 0444)
                                                                            : (privateFile ? 0600 : 0666);

  bool existed = false;
  int fd = -1;
  switch (dwCreationDisposition) {
    case CREATE_NEW:
      fd = judged->Open(flags | O_CREAT | O_EXCL, mode);
      if (fd < 0 && errno == EEXIST) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
      }
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Made first where it can be, so that whether the file was there is known.
      const bool truncate = dwCreationDisposition == CREATE_ALWAYS && write;
      bool made = false;
      fd = judged->OpenMakingFirst(flags | (truncate ? O_TRUNC : 0), mode, made);
      existed = fd >= 0 && !made;
      break;
    }
    case OPEN_EXISTING:
      fd = judged->Open(flags, 0);
      break;
    case TRUNCATE_EXISTING:
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      fd = judged->Open(flags | O_TRUNC, 0);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    const int e = errno;
    // A folder opened with the right to add to it (FILE_ADD_FILE is
    // FILE_WRITE_DATA) opens when the host lets the caller add entries.
    int eFolder = e;
    if (e == EISDIR && folderWanted && (!write || access(host.c_str(), W_OK | X_OK) == 0)) {
      fd = judged->Open(O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW, 0);
    } else if (e == EISDIR && folderWanted) {
      eFolder = errno;
    }
    if (fd < 0) {
      const int e = eFolder;
      SetLastError(e == ENOENT ? MissingError(host) : ErrorFromErrno(e));
      return INVALID_HANDLE_VALUE;
    }
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || (S_ISDIR(st.st_mode) && !folderWanted)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (mayCreate && !existed && !S_ISDIR(st.st_mode)) {
    if (pGiven == nullptr) {
      plat::PlatformSecurity::FileCreated(*judged, false);
    } else if (!plat::PlatformSecurity::FileCreatedWith(*judged, *pGiven)) {
      // A file without the descriptor it was to have is not made.
      const DWORD error = GetLastError();
      close(fd);
      judged->Remove(false);
      SetLastError(error != ERROR_SUCCESS ? error : DWORD(ERROR_ACCESS_DENIED));
      return INVALID_HANDLE_VALUE;
    }
  }
  if ((dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) == 0) judged.reset();
  HANDLE h = plat::InsertKernelObject(std::make_shared<FileObject>(fd, read, write, std::move(judged)));
  if (h == nullptr) return INVALID_HANDLE_VALUE;
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  return CreateFileGiving(lpFileName, dwDesiredAccess, lpSecurityAttributes, dwCreationDisposition,
                          dwFlagsAndAttributes, nullptr);
}

namespace plat {

HANDLE CreateFileWithDescriptor(LPCWSTR pszFileName, DWORD dwDesiredAccess, DWORD dwCreationDisposition,
                                DWORD dwFlagsAndAttributes, const ObjectSecurity& krSecurity) {
  return CreateFileGiving(pszFileName, dwDesiredAccess, nullptr, dwCreationDisposition, dwFlagsAndAttributes,
                          &krSecurity);
}

}  // namespace plat

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if ((lpBuffer == nullptr && nNumberOfBytesToRead > 0) || (lpNumberOfBytesRead == nullptr && lpOverlapped == nullptr)) {
    SetLastError(lpBuffer == nullptr ? ERROR_INVALID_USER_BUFFER : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t offset = lpOverlapped == nullptr
                     ? -1
                     : static_cast<off_t>((static_cast<uint64_t>(lpOverlapped->u.s.OffsetHigh) << 32) |
                                          lpOverlapped->u.s.Offset);
  auto* p = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    const size_t want = nNumberOfBytesToRead - done;
    const ssize_t n = offset < 0 ? read(file->Fd(), p + done, want) : pread(file->Fd(), p + done, want, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
  if (lpOverlapped != nullptr) {
    lpOverlapped->Internal = 0;
    lpOverlapped->InternalHigh = done;
    if (lpOverlapped->hEvent != nullptr) SetEvent(lpOverlapped->hEvent);
  }
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if ((lpBuffer == nullptr && nNumberOfBytesToWrite > 0) ||
      (lpNumberOfBytesWritten == nullptr && lpOverlapped == nullptr)) {
    SetLastError(lpBuffer == nullptr ? ERROR_INVALID_USER_BUFFER : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t offset = lpOverlapped == nullptr
                     ? -1
                     : static_cast<off_t>((static_cast<uint64_t>(lpOverlapped->u.s.OffsetHigh) << 32) |
                                          lpOverlapped->u.s.Offset);
  const auto* p = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    const size_t want = nNumberOfBytesToWrite - done;
    const ssize_t n =
        offset < 0 ? write(file->Fd(), p + done, want) : pwrite(file->Fd(), p + done, want, offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
  if (lpOverlapped != nullptr) {
    lpOverlapped->Internal = 0;
    lpOverlapped->InternalHigh = done;
    if (lpOverlapped->hEvent != nullptr) SetEvent(lpOverlapped->hEvent);
  }
  return TRUE;
}

namespace {

bool Seek(HANDLE hFile, int64_t distance, DWORD method, int64_t& rNew, int64_t* pOld) {
  auto file = FileOf(hFile);
  if (!file) return false;
  int whence;
  switch (method) {
    case FILE_BEGIN:
      whence = SEEK_SET;
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
  if (pOld != nullptr) *pOld = lseek(file->Fd(), 0, SEEK_CUR);
  const off_t result = lseek(file->Fd(), static_cast<off_t>(distance), whence);
  if (result < 0) {
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
    return false;
  }
  rNew = result;
  return true;
}

}  // namespace

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  const int64_t distance =
      lpDistanceToMoveHigh != nullptr
          ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                 static_cast<uint32_t>(lDistanceToMove))
          : static_cast<int64_t>(lDistanceToMove);
  int64_t now = 0, old = 0;
  if (!Seek(hFile, distance, dwMoveMethod, now, &old)) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh == nullptr && now > static_cast<int64_t>(0xFFFFFFFEu)) {
    int64_t back;
    Seek(hFile, old, FILE_BEGIN, back, nullptr);
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh != nullptr) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(now) >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(static_cast<uint64_t>(now) & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
  int64_t now = 0;
  if (!Seek(hFile, liDistanceToMove.QuadPart, dwMoveMethod, now, nullptr)) return FALSE;
  if (lpNewFilePointer != nullptr) lpNewFilePointer->QuadPart = now;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if (lpFileSize == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st;
  if (fstat(file->Fd(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  lpFileSize->QuadPart = S_ISREG(st.st_mode) ? st.st_size : 0;
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) & 0xFFFFFFFFu);
}

namespace {

FILETIME FileTimeOf(const struct statx_timestamp& krTime) {
  constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;
  return plat::Int64ToFileTime(kUnixEpochIn100ns + krTime.tv_sec * 10000000LL + krTime.tv_nsec / 100);
}

// The file's times as the platform keeps them; without a birth time the
// status change is the nearest the file system keeps.
void TimesOf(const struct statx& krStatx, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
             LPFILETIME lpLastWriteTime) {
  if (lpCreationTime) *lpCreationTime = FileTimeOf((krStatx.stx_mask & STATX_BTIME) ? krStatx.stx_btime : krStatx.stx_ctime);
  if (lpLastAccessTime) *lpLastAccessTime = FileTimeOf(krStatx.stx_atime);
  if (lpLastWriteTime) *lpLastWriteTime = FileTimeOf(krStatx.stx_mtime);
}

}  // namespace

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  struct statx stx;
  if (statx(file->Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  TimesOf(stx, lpCreationTime, lpLastAccessTime, lpLastWriteTime);
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if (lpFileInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // One call for the status and the times: a writer that asks for every
  // block whether its file is still there pays one.
  struct statx stx;
  if (statx(file->Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  TimesOf(stx, &lpFileInformation->ftCreationTime, &lpFileInformation->ftLastAccessTime,
          &lpFileInformation->ftLastWriteTime);
  const ULONGLONG ullSize = static_cast<ULONGLONG>(stx.stx_size), ullIndex = static_cast<ULONGLONG>(stx.stx_ino);
  lpFileInformation->dwFileAttributes = S_ISDIR(stx.stx_mode) ? FILE_ATTRIBUTE_DIRECTORY
                                        : (stx.stx_mode & S_IWUSR) == 0 ? FILE_ATTRIBUTE_READONLY
                                                                        : FILE_ATTRIBUTE_NORMAL;
  lpFileInformation->dwVolumeSerialNumber = static_cast<DWORD>(makedev(stx.stx_dev_major, stx.stx_dev_minor));
  lpFileInformation->nFileSizeHigh = static_cast<DWORD>(ullSize >> 32);
  lpFileInformation->nFileSizeLow = static_cast<DWORD>(ullSize);
  lpFileInformation->nNumberOfLinks = static_cast<DWORD>(stx.stx_nlink);
  lpFileInformation->nFileIndexHigh = static_cast<DWORD>(ullIndex >> 32);
  lpFileInformation->nFileIndexLow = static_cast<DWORD>(ullIndex);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (fsync(file->Fd()) != 0 && errno != EINVAL) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
  auto file = FileOf(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const off_t at = lseek(file->Fd(), 0, SEEK_CUR);
  if (at < 0 || ftruncate(file->Fd(), at) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

namespace {

bool CopyData(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

}  // namespace

// Copies a regular file, read from the one judged, into the folder judged
// for the target. A file (or a new name) gets the copy through a part
// beside it, renamed over it once whole, flushed first when it replaces a
// file's bytes: a copy that fails part-way (its disk full) or is killed
// leaves the older file as it was and no half copy under its name. A
// device or other target that is no file is written in place.
bool plat::internal::CopyJudgedFile(const plat::JudgedFile& from, const plat::JudgedFile& to,
                                    bool failIfExists, bool* pfMade) {
  if (pfMade != nullptr) *pfMade = false;
  const int in = from.Open(O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (in < 0) {
    SetLastError(errno == ENOENT ? MissingError(from.Path()) : ErrorFromErrno(errno));
    return false;
  }
  struct stat src;
  if (fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
    close(in);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  struct stat dst;
  const bool existed = to.Stat(dst);
  DWORD refusal = ERROR_SUCCESS;
  if (existed && failIfExists)
    refusal = ERROR_FILE_EXISTS;
  else if (existed && (S_ISLNK(dst.st_mode) || S_ISDIR(dst.st_mode)))
    refusal = ERROR_ACCESS_DENIED;
  else if (existed && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
    refusal = ERROR_SHARING_VIOLATION;
  if (refusal != ERROR_SUCCESS) {
    close(in);
    SetLastError(refusal);
    return false;
  }
  const bool inPlace = existed && !S_ISREG(dst.st_mode);
  plat::JudgedFile part;
  int out = -1;
  if (inPlace) {
    out = to.Open(O_WRONLY | O_NONBLOCK | O_NOCTTY);
  } else {
    static std::atomic<unsigned> s_parts{0};
    for (int i = 0; i < 100 && out < 0; ++i) {
      part = to.Sibling(to.Name() + ".copy-" + std::to_string(getpid()) + "-" +
                        std::to_string(s_parts.fetch_add(1)));
      out = part.Open(O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (out < 0 && errno != EEXIST) break;
    }
  }
  if (out < 0) {
    const int e = errno;
    close(in);
    SetLastError(e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e));
    return false;
  }
  bool ok = CopyData(in, out);
  int e = ok ? 0 : errno;
  close(in);
  if (ok && !inPlace) {
    fchmod(out, src.st_mode & 07777);
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out, times);
    // Bytes that replace a file's reach the disk before the name moves.
    if (existed && dst.st_size > 0 && fsync(out) != 0) {
      ok = false;
      e = errno;
    }
  }
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && !inPlace && !plat::JudgedFile::Rename(part, to, failIfExists ? RENAME_NOREPLACE : 0)) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    if (!inPlace) part.Remove(false);
    SetLastError(e == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(e));
  }
  if (ok && pfMade != nullptr) *pfMade = !existed;
  return ok;
}

namespace {

// The file's bytes reach the disk (MOVEFILE_WRITE_THROUGH).
void FlushJudged(const plat::JudgedFile& file) {
  const int fd = file.Open(O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if ((dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) != 0) return plat::internal::ScheduleFileRename(lpExistingFileName, lpNewFileName);
  const std::string from = HostPathOf(lpExistingFileName);
  const std::string to = HostPathOf(lpNewFileName);
  if (from.empty() || to.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (HeldByAnotherProcess(from) || HeldByAnotherProcess(to)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  // Both ends are judged as entries (a link moves, or is replaced, itself)
  // and moved through the folders judged.
  plat::JudgedFile source, target;
  if (!plat::PlatformSecurity::CheckFileDelete(from, source) ||
      !plat::PlatformSecurity::CheckFileOpen(to, 0x10000, true, target, false))
    return FALSE;
  struct stat src;
  if (!source.Stat(src)) {
    SetLastError(errno == ENOENT ? MissingError(source.Path()) : ErrorFromErrno(errno));
    return FALSE;
  }
  if (target.Path() == source.Path()) {
    // The new name found the entry itself (it differs in case only): the
    // entry takes the new name's spelling.
    std::u16string newName(lpNewFileName);
    std::replace(newName.begin(), newName.end(), u'/', u'\\');
    const size_t cut = newName.find_last_of(u'\\');
    target = source.Sibling(Utf8(cut == std::u16string::npos ? newName : newName.substr(cut + 1)));
  }
  struct stat dst;
  const bool targetExists = target.Stat(dst);
  const bool sameEntry = targetExists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino;
  if (targetExists && !sameEntry) {
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) == 0) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0 || sameEntry;
  // The file's bytes reach the disk before its new name does.
  if ((dwFlags & MOVEFILE_WRITE_THROUGH) != 0 && S_ISREG(src.st_mode)) FlushJudged(source);
  if (plat::JudgedFile::Rename(source, target, replace ? 0 : RENAME_NOREPLACE)) {
    plat::PlatformSecurity::FileMoved(source, target);
    return TRUE;
  }
  const int e = errno;
  if (e == EXDEV) {
    if ((dwFlags & MOVEFILE_COPY_ALLOWED) == 0 || !S_ISREG(src.st_mode)) {
      SetLastError(ERROR_NOT_SAME_DEVICE);
      return FALSE;
    }
    if (!plat::internal::CopyJudgedFile(source, target, !replace)) return FALSE;
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) != 0) FlushJudged(target);
    source.Remove(false);
    plat::PlatformSecurity::FileMoved(source, target);
    return TRUE;
  }
  SetLastError(e == EEXIST ? ERROR_ALREADY_EXISTS : (e == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e)));
  return FALSE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  const std::string from = HostPathOf(lpExistingFileName);
  const std::string to = HostPathOf(lpNewFileName);
  if (from.empty() || to.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // The source is read from the file judged; the target is judged as the
  // entry the copy makes or replaces (a link there is refused).
  plat::JudgedFile source, target;
  if (!plat::PlatformSecurity::CheckFileOpen(from, GENERIC_READ, false, source) ||
      !plat::PlatformSecurity::CheckFileOpen(to, GENERIC_WRITE, true, target, false))
    return FALSE;
  bool made = false;
  if (!plat::internal::CopyJudgedFile(source, target, bFailIfExists != FALSE, &made)) return FALSE;
  if (made) plat::PlatformSecurity::FileCreated(target, false);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Environment
namespace {

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && plat::FoldCase(a[i]) != plat::FoldCase(b[i])) return false;
  return true;
}

std::u16string ProfileOf(const plat::Identity& identity) {
  if (identity.IsLocalSystem()) return u"C:\\Windows\\System32\\config\\systemprofile";
  std::u16string user = identity.UserName();
  if (user.empty()) user = u"User";
  return u"C:\\Users\\" + user;
}

// The platform's usual names, for when the real environment lacks them.
bool DefaultVariable(const std::u16string& name, std::u16string& rValue) {
  static const char16_t* const kNames[] = {
      u"TEMP",       u"TMP",        u"APPDATA",     u"LOCALAPPDATA", u"ProgramData",       u"ALLUSERSPROFILE",
      u"USERPROFILE", u"USERNAME",  u"PUBLIC",      u"windir",       u"SystemRoot",        u"SystemDrive",
      u"ProgramFiles", u"ProgramFiles(x86)", u"CommonProgramFiles"};
  int which = -1;
  for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
    if (SameNameIgnoringCase(name, kNames[i])) which = static_cast<int>(i);
  if (which < 0) return false;
  const plat::Identity process = plat::Identity::Process();
  const std::u16string profile = ProfileOf(process);
  switch (which) {
    case 0:
    case 1:
      rValue = profile + u"\\AppData\\Local\\Temp";
      break;
    case 2:
      rValue = profile + u"\\AppData\\Roaming";
      break;
    case 3:
      rValue = profile + u"\\AppData\\Local";
      break;
    case 4:
    case 5:
      rValue = u"C:\\ProgramData";
      break;
    case 6:
      rValue = profile;
      break;
    case 7:
      rValue = process.UserName().empty() ? u"User" : process.UserName();
      break;
    case 8:
      rValue = u"C:\\Users\\Public";
      break;
    case 9:
    case 10:
      rValue = u"C:\\Windows";
      break;
    case 11:
      rValue = u"C:";
      break;
    case 12:
      rValue = u"C:\\Program Files";
      break;
    case 13:
      rValue = u"C:\\Program Files (x86)";
      break;
    default:
      rValue = u"C:\\Program Files\\Common Files";
      break;
  }
  return true;
}

// The real environment's entry whose name matches, the exact spelling first.
bool FindReal(const std::u16string& name, std::u16string* pValue, std::vector<std::string>* pAllNames) {
  bool found = false;
  const std::string exact = Utf8(name);
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq == nullptr || eq == *e) continue;
    const std::string entryName(*e, static_cast<size_t>(eq - *e));
    if (entryName != exact && !SameNameIgnoringCase(Utf16(entryName), name)) continue;
    if (pAllNames != nullptr) pAllNames->push_back(entryName);
    if (pValue != nullptr && (!found || entryName == exact)) *pValue = Utf16(eq + 1);
    found = true;
  }
  return found;
}

bool LookUp(const std::u16string& name, std::u16string& rValue) {
  {
    std::lock_guard<std::mutex> lock(G().envLock);
    if (FindReal(name, &rValue, nullptr)) return true;
  }
  return DefaultVariable(name, rValue);
}

std::u16string Expand(const std::u16string& in) {
  std::u16string out;
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] != u'%') {
      out += in[i++];
      continue;
    }
    const size_t close = in.find(u'%', i + 1);
    if (close == std::u16string::npos) {
      out.append(in, i, std::u16string::npos);
      break;
    }
    std::u16string value;
    const std::u16string name = in.substr(i + 1, close - i - 1);
    if (!name.empty() && LookUp(name, value)) {
      out += value;
    } else {
      out.append(in, i, close - i + 1);
    }
    i = close + 1;
  }
  return out;
}

}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
  if (lpName == nullptr || *lpName == 0) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  std::u16string value;
  if (!LookUp(lpName, value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (value.empty()) {
    if (lpBuffer != nullptr && nSize > 0) lpBuffer[0] = 0;
    SetLastError(ERROR_SUCCESS);
    return 0;
  }
  return CopyOut(value, nSize, lpBuffer);
}

BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
  if (lpName == nullptr || *lpName == 0 || std::u16string(lpName).find(u'=') != std::u16string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string name(lpName);
  std::lock_guard<std::mutex> lock(G().envLock);
  std::vector<std::string> names;
  FindReal(name, nullptr, &names);
  for (const auto& n : names) unsetenv(n.c_str());
  if (lpValue == nullptr) return TRUE;
  if (setenv(Utf8(name).c_str(), Utf8(lpValue).c_str(), 1) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
  if (lpSrc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string out = Expand(lpSrc);
  if (out.size() + 1 > 0xFFFFFFFFu) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const auto needed = static_cast<DWORD>(out.size() + 1);
  if (lpDst == nullptr || nSize < needed) {
    if (lpDst != nullptr && nSize > 0) lpDst[0] = 0;
    return needed;
  }
  std::copy(out.begin(), out.end(), lpDst);
  lpDst[out.size()] = 0;
  return needed;
}

// ---------------------------------------------------------------------------
// Temporary files and known folders
namespace {

bool EnsureFolder(const std::u16string& windowsPath) {
  // A folder the resolve found as one (no link) is there: no second look.
  struct stat found;
  const std::string host = plat::ResolveHostPath(windowsPath.c_str(), found);
  return !host.empty() && (S_ISDIR(found.st_mode) || MakeFolders(host));
}

bool IsAbsoluteWindows(const std::u16string& p) {
  return (p.size() >= 3 && p[1] == u':' && (p[2] == u'\\' || p[2] == u'/')) ||
         (p.size() >= 2 && p[0] == u'\\' && p[1] == u'\\');
}

}  // namespace

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::u16string path;
  for (const char16_t* name : {u"TMP", u"TEMP", u"USERPROFILE"}) {
    if (LookUp(name, path) && !path.empty()) break;
    path.clear();
  }
  if (path.empty()) path = u"C:\\Windows";
  if (path[0] == u'/') {
    path = plat::ToWindowsPath(Utf8(path));
  } else if (!IsAbsoluteWindows(path)) {
    WCHAR full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    if (n > 0 && n < MAX_PATH * 4) path.assign(full, n);
  }
  std::replace(path.begin(), path.end(), u'/', u'\\');
  if (path.back() != u'\\') path += u'\\';
  EnsureFolder(path);
  return CopyOut(path, nBufferLength, lpBuffer);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (lpPathName == nullptr || lpTempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string folder(lpPathName);
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  std::u16string prefix = lpPrefixString != nullptr ? std::u16string(lpPrefixString).substr(0, 3) : std::u16string();
  auto nameFor = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%X", number & 0xFFFFu);
    return folder + prefix + Utf16(hex) + u".tmp";
  };
  if (nameFor(0xFFFF).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  auto copy = [&](const std::u16string& s) {
    std::copy(s.begin(), s.end(), lpTempFileName);
    lpTempFileName[s.size()] = 0;
  };
  if (uUnique != 0) {
    copy(nameFor(uUnique));
    return uUnique & 0xFFFFu;
  }
  const UINT start = (GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFFu;
  for (UINT i = 0; i < 0xFFFFu; ++i) {
    UINT number = (start + i) & 0xFFFFu;
    if (number == 0) continue;
    const std::u16string name = nameFor(number);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      copy(name);
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

const KNOWNFOLDERID FOLDERID_LocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
const KNOWNFOLDERID FOLDERID_RoamingAppData = {
    0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
const KNOWNFOLDERID FOLDERID_LocalAppDataLow = {
    0xA520A1A4, 0x1780, 0x4FF6, {0xBD, 0x18, 0x16, 0x73, 0x43, 0xC5, 0xAF, 0x16}};
const KNOWNFOLDERID FOLDERID_ProgramData = {0x62AB5D82, 0xFDC1, 0x4DC3, {0xA9, 0xDD, 0x07, 0x0D, 0x1D, 0x49, 0x5D, 0x97}};
const KNOWNFOLDERID FOLDERID_Profile = {0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
const KNOWNFOLDERID FOLDERID_Windows = {0xF38BF404, 0x1D43, 0x42F2, {0x93, 0x05, 0x67, 0xDE, 0x0B, 0x28, 0xFC, 0x23}};
const KNOWNFOLDERID FOLDERID_System = {0x1AC14E77, 0x02E7, 0x4E5D, {0xB7, 0x44, 0x2E, 0xB1, 0xAE, 0x51, 0x98, 0xB7}};
const KNOWNFOLDERID FOLDERID_ProgramFiles = {
    0x905E63B6, 0xC1BF, 0x494E, {0xB2, 0x9C, 0x65, 0xB7, 0x32, 0xD3, 0xD2, 0x1A}};

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD, HANDLE, PWSTR* ppszPath) {
  if (ppszPath == nullptr) return E_INVALIDARG;
  *ppszPath = nullptr;
  const std::u16string profile = ProfileOf(plat::Identity::Current());
  std::u16string path;
  if (rfid == FOLDERID_LocalAppData) path = profile + u"\\AppData\\Local";
  else if (rfid == FOLDERID_RoamingAppData) path = profile + u"\\AppData\\Roaming";
  else if (rfid == FOLDERID_LocalAppDataLow) path = profile + u"\\AppData\\LocalLow";
  else if (rfid == FOLDERID_Profile) path = profile;
  else if (rfid == FOLDERID_ProgramData) path = u"C:\\ProgramData";
  else if (rfid == FOLDERID_Windows) path = u"C:\\Windows";
  else if (rfid == FOLDERID_System) path = u"C:\\Windows\\System32";
  else if (rfid == FOLDERID_ProgramFiles) path = u"C:\\Program Files";
  else return E_INVALIDARG;
  if (!EnsureFolder(path)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  auto* out = static_cast<PWSTR>(CoTaskMemAlloc((path.size() + 1) * sizeof(WCHAR)));
  if (out == nullptr) return E_OUTOFMEMORY;
  std::copy(path.begin(), path.end(), out);
  out[path.size()] = 0;
  *ppszPath = out;
  return S_OK;
}

LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb == 0 ? 1 : cb); }
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return std::realloc(pv, cb == 0 ? 1 : cb); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }
