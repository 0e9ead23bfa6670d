#pragma once
// A fresh platform root for the benchmark programs whose cases touch state
// (registry, files), made on first use and removed when the program ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PlatformRoot.h"

namespace bench {

class PlatformRootForRun {
 public:
  // The folder is /tmp/ordan-bench-<name>-XXXXXX.
  explicit PlatformRootForRun(const std::string& krName) {
    std::string strTemplate = "/tmp/ordan-bench-" + krName + "-XXXXXX";
    if (mkdtemp(strTemplate.data()) != nullptr) m_strRoot = strTemplate;
    plat::PlatformRoot::Set(m_strRoot);
  }
  ~PlatformRootForRun() {
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }
  PlatformRootForRun(const PlatformRootForRun&) = delete;
  PlatformRootForRun& operator=(const PlatformRootForRun&) = delete;

  const std::string& Folder() const { return m_strRoot; }

 private:
  std::string m_strRoot;
};

}  // namespace bench
