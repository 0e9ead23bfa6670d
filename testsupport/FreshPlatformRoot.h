#pragma once
// A fresh temporary platform root for a test that touches state (registry,
// spooler, files), with the process running as a named account; Leave puts
// the previous root back and removes the fresh one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"

namespace ordantest {

class FreshPlatformRoot {
 public:
  // False when no folder could be made.
  bool Enter(const std::string& krPrefix, const char16_t* pszAccount, bool fAdministrator) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/" + krPrefix + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) == nullptr) return false;
    m_root = buffer.data();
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
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    m_root.clear();
  }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
  std::string m_previous;
  plat::Identity m_previousIdentity = plat::Identity::Process();
};

}  // namespace ordantest
