#pragma once
// One process of an account at a time learns a thing that all of them would
// otherwise each learn for themselves (a device's answer, a printer's model
// state): the first takes the lock and learns, the others wait for it (a
// bounded while: a first one that hangs delays them, never stops them) and
// then look again for what it wrote. A record lock of the process on a file
// under the root's "spooler/learning", named after a hash of the account
// and the thing's names (a printer's name is anybody's text): the thread
// that writes may let go of it, a killed process holds nothing and a forked
// child holds nothing of its parent's.
#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>

#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API LearningLock {
 public:
  static constexpr int kiWaitMs = 10000;

  LearningLock() = default;
  ~LearningLock() { Release(); }
  LearningLock(const LearningLock&) = delete;
  LearningLock& operator=(const LearningLock&) = delete;

  // True once held. False when another object of this process holds the
  // same thing (it goes on as before rather than wait for what this
  // process itself may have to do), when it could not be had within
  // iWaitMs or before kfnStop answers true, when there is no root, or when
  // this object holds one already.
  bool Take(std::initializer_list<CXString> ilNames, int iWaitMs = kiWaitMs,
            const std::function<bool()>& kfnStop = {});
  // Any thread may let go; a second call does nothing.
  void Release();
  // Lets go of the thing for whichever object of this process holds it:
  // the one that writes what was learned is not always the one that took
  // the lock. Nothing when none holds it.
  static void LetGo(std::initializer_list<CXString> ilNames);
  bool IsHeld() const { return m_fd.load() >= 0; }

  // The lock file's name of the names, for the calling account.
  static std::string KeyOf(std::initializer_list<CXString> ilNames);

 private:
  std::atomic<int> m_fd{-1};
  std::string m_strKey;
};
