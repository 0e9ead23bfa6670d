#include "XMutex.h"

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"

#include <map>
#include <mutex>

#include <string>
#include <string_view>

namespace {

constexpr DWORD kdwNoHandle = 6;  // ERROR_INVALID_HANDLE
constexpr DWORD kdwUnlimited = 0xFFFFFFFFu;

// Backslashes past the name-space prefix name no folder: they become '_'.
CXString MakeKernelName(const CXString& krcsName) {
  const std::u16string_view kName(krcsName.GetLpcwstr(), size_t(krcsName.GetLength()));
  size_t uPrefix = 0;
  for (const std::u16string_view kPrefix : {std::u16string_view(u"Global\\"), std::u16string_view(u"Local\\")}) {
    if (kName.substr(0, kPrefix.size()) == kPrefix) {
      uPrefix = kPrefix.size();
      break;
    }
  }
  if (kName.find(u'\\', uPrefix) == std::u16string_view::npos) return krcsName;
  std::u16string strResult(kName);
  for (size_t i = uPrefix; i < strResult.size(); ++i)
    if (strResult[i] == u'\\') strResult[i] = u'_';
  return CXString(strResult.c_str());
}

// The mutexes opened once for the process, by name; those of another root,
// or inherited through fork, are not used.
struct KeptMutexes {
  std::mutex lock;
  DWORD dwProcess = 0;
  uint64_t uRootGeneration = 0;
  std::map<std::u16string, HANDLE> handles;
};

KeptMutexes& Kept() {
  static KeptMutexes* s_pKept = new KeptMutexes;
  return *s_pKept;
}

HANDLE CreateOpenToAll(const CXString& krcsName) {
  // A null access list, labelled low: processes of every account and every
  // integrity level may open the mutex to wait on it and release it.
  plat::ObjectSecurity oOpenToAll;
  oOpenToAll.hasDacl = false;
  oOpenToAll.hasLabel = true;
  oOpenToAll.labelLevel = 0x1000;
  oOpenToAll.labelPolicy = 0x1;
  SECURITY_ATTRIBUTES oAttributes{sizeof(SECURITY_ATTRIBUTES), &oOpenToAll, FALSE};
  return CreateMutexW(&oAttributes, FALSE, krcsName.GetLpcwstr());
}

}  // namespace

XMutex::XMutex(const CXString& krcsName, bool fKeptOpen)
    : m_hMutex(nullptr), m_csName(krcsName), m_fKeptOpen(fKeptOpen) {
  X_ASSERT(!m_csName.IsEmpty(), u"Coding error - empty Mutex names are not allowed");
  m_csName = MakeKernelName(krcsName);
  DWORD dwCreateError = ERROR_SUCCESS;
  if (m_fKeptOpen) {
    KeptMutexes& roKept = Kept();
    std::lock_guard<std::mutex> oGuard(roKept.lock);
    const DWORD kdwProcess = GetCurrentProcessId();
    const uint64_t kuGeneration = plat::PlatformRoot::Generation();
    if (roKept.dwProcess != kdwProcess) {
      // A forked child shares the parent's descriptions: it opens its own.
      roKept.handles.clear();
    } else if (roKept.uRootGeneration != kuGeneration) {
      for (const auto& kEntry : roKept.handles) CloseHandle(kEntry.second);
      roKept.handles.clear();
    }
    roKept.dwProcess = kdwProcess;
    roKept.uRootGeneration = kuGeneration;
    const std::u16string kstrName(m_csName.GetLpcwstr(), size_t(m_csName.GetLength()));
    const auto kIt = roKept.handles.find(kstrName);
    if (kIt != roKept.handles.end()) {
      m_hMutex = kIt->second;
      dwCreateError = ERROR_ALREADY_EXISTS;
    } else {
      m_hMutex = CreateOpenToAll(m_csName);
      dwCreateError = GetLastError();
      if (m_hMutex != nullptr) roKept.handles.emplace(kstrName, m_hMutex);
    }
  } else {
    m_hMutex = CreateOpenToAll(m_csName);
    dwCreateError = GetLastError();
  }
  if (m_hMutex == nullptr)
    X_ASSERT(m_hMutex, u"Unable to create mutex: %s.  Error Condition: %d", m_csName, static_cast<int>(dwCreateError));
  SetLastError(dwCreateError);
}

XMutex::~XMutex() {
  if (m_hMutex == nullptr) return;
  const DebugMessageCategories kCategories = DebugMessageCategories::utils | DebugMessageCategories::proc_threads;
  X_DEBUG_MSG(kCategories, u"Releasing Mutex, Closing Handle");
  if (!ReleaseMutex(m_hMutex)) X_DEBUG_MSG(kCategories, u"Failed to Release Mutex!  Error: %d", static_cast<int>(GetLastError()));
  if (m_fKeptOpen) return;
  if (!CloseHandle(m_hMutex))
    X_DEBUG_MSG(kCategories, u"Failed to Close Mutex Handle!  Error: %d", static_cast<int>(GetLastError()));
}

DWORD XMutex::Wait(DWORD dwMilliseconds) {
  if (m_hMutex == nullptr) return kdwNoHandle;
  return WaitForSingleObject(m_hMutex, dwMilliseconds);
}

bool XMutex::WaitWithRetry(DWORD dwMilliseconds, DWORD dwRetries) {
  DWORD dwTimeouts = 0;
  DWORD dwResult = kdwNoHandle;
  while (m_hMutex != nullptr) {
    dwResult = WaitForSingleObject(m_hMutex, dwMilliseconds);
    if (dwResult == WAIT_OBJECT_0) {
      X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::xmsg, u"Mutex '%s' acquired.", m_csName);
      return true;
    }
    if (dwResult != WAIT_TIMEOUT) break;
    // A holder that is stopped (a user's Ctrl-Z) may never let go: its
    // waiters give up as on a wait that ran out, without waiting that out.
    if (const DWORD kdwOwner = plat::NamedMutexStoppedOwner(m_hMutex); kdwOwner != 0) {
      X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::xmsg,
                  u"Mutex '%s' is held by process %lu, which is stopped: not waited for.", m_csName,
                  static_cast<unsigned long>(kdwOwner));
      return false;
    }
    if (dwRetries != kdwUnlimited) {
      if (dwTimeouts == dwRetries) break;
      ++dwTimeouts;
    }
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::xmsg | DebugMessageCategories::flow,
                u"Waiting for Mutex '%s'.....", m_csName);
  }
  ORDAN_CHECK_FAIL_(Assert, "0", true,
                    u"Unable to get Mutex '%s' after %u tries! Error: %u.  This should never happen except when "
                    u"debugging with breakpoints, and likely means we have a stalled thread.",
                    m_csName, dwRetries, dwResult);
  return false;
}

void XMutex::breakIfContention(const CXString& krcsName) {
  XMutex oMutex(krcsName);
  // Without a debugger to stop in, the failed wait's report is all there is.
  oMutex.WaitWithRetry(100, 100);
}
