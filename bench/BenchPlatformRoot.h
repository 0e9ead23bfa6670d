#pragma once
// A fresh platform root for the benchmark programs whose cases touch state
// (registry, files), made on first use and removed when the program ends;
// and the folders of the temporary folder a benchmark writes its files in.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformRoot.h"

namespace bench {

// A folder "/tmp/<prefix>XXXXXX" of the run's own, removed when the program
// exits, whatever holds it then (a rig kept for the whole run is never
// destroyed); empty when it cannot be made.
inline std::string TemporaryFolder(const std::string& krPrefix) {
  // Made before the removal is registered, so that it outlives it.
  static std::vector<std::string> s_vFolders;
  static const bool s_fRegistered = std::atexit([] {
    for (const std::string& krstr : s_vFolders) {
      std::error_code ec;
      std::filesystem::remove_all(krstr, ec);
    }
  }) == 0;
  (void)s_fRegistered;
  std::string strTemplate = "/tmp/" + krPrefix + "XXXXXX";
  if (mkdtemp(strTemplate.data()) == nullptr) return std::string();
  s_vFolders.push_back(strTemplate);
  return strTemplate;
}

class PlatformRootForRun {
 public:
  // The folder is /tmp/ordan-bench-<name>-XXXXXX.
  explicit PlatformRootForRun(const std::string& krName) : m_strRoot(TemporaryFolder("ordan-bench-" + krName + "-")) {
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
