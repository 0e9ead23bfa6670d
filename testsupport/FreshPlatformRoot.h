#pragma once
// A fresh temporary platform root for a test that touches state (registry,
// spooler, files), with the process running as a named account; Leave (or
// the end of the test's scope, also when the test fails) puts the previous
// root back and removes the fresh one.
#include <gtest/gtest.h>
#include <string>

#include "Identity.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

namespace ordantest {

class FreshPlatformRoot {
 public:
  FreshPlatformRoot() = default;
  ~FreshPlatformRoot() { Leave(); }
  FreshPlatformRoot(const FreshPlatformRoot&) = delete;
  FreshPlatformRoot& operator=(const FreshPlatformRoot&) = delete;

  // False when no folder could be made.
  bool Enter(const std::string& krPrefix, const char16_t* pszAccount, bool fAdministrator) {
    Leave();
    if (!m_oFolder.Make(krPrefix)) return false;
    m_root = m_oFolder.Path();
    m_previous = plat::PlatformRoot::Get();
    m_previousIdentity = plat::Identity::Process();
    plat::PlatformRoot::Set(m_root);
    plat::Identity::SetProcess(plat::Identity::Account(pszAccount, fAdministrator));
    plat::Identity::RevertThread();
    return true;
  }
  void Leave() {
    if (m_root.empty()) return;
    plat::Identity::RevertThread();
    plat::PlatformRoot::Set(m_previous);
    // Tests share a process: the next one must not run as this one's account.
    plat::Identity::SetProcess(m_previousIdentity);
    m_oFolder.Remove();
    m_root.clear();
  }
  const std::string& Root() const { return m_root; }

 private:
  ScratchFolder m_oFolder;
  std::string m_root;
  std::string m_previous;
  plat::Identity m_previousIdentity = plat::Identity::Process();
};

}  // namespace ordantest
