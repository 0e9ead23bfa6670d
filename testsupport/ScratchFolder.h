#pragma once
// The temporary files of a test: under TMPDIR (the suite points it at a
// folder of the build, and fails on anything left there), each test's own
// folder removed with everything in it when the test is done with it, also
// when the test fails.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "PlatformRoot.h"

namespace ordantest {

inline std::string TempFolder() { return plat::HostTempFolder(); }

// A template for mkdtemp or mkstemp ("name-XXXXXX") in the temporary folder.
inline std::string TempTemplate(std::string_view svName) { return TempFolder() + "/" + std::string(svName); }

// A fresh folder "<temporary folder>/<prefix>-XXXXXX" (its path), or empty
// when none could be made: the caller removes it; ScratchFolder does.
inline std::string MakeTempFolder(std::string_view svPrefix) {
  std::string strTemplate = TempTemplate(std::string(svPrefix) + "-XXXXXX");
  return mkdtemp(strTemplate.data()) != nullptr ? strTemplate : std::string();
}

// A fresh folder as MakeTempFolder makes it, removed with all it holds when
// this goes (or on Remove).
class ScratchFolder {
 public:
  ScratchFolder() = default;
  explicit ScratchFolder(std::string_view svPrefix) { Make(svPrefix); }
  ~ScratchFolder() { Remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ScratchFolder(ScratchFolder&& rOther) noexcept : m_strPath(std::exchange(rOther.m_strPath, std::string())) {}
  ScratchFolder& operator=(ScratchFolder&& rOther) noexcept {
    if (this != &rOther) {
      Remove();
      m_strPath = std::exchange(rOther.m_strPath, std::string());
    }
    return *this;
  }

  // False when no folder could be made; any folder made before is removed.
  bool Make(std::string_view svPrefix) {
    Remove();
    m_strPath = MakeTempFolder(svPrefix);
    return Made();
  }
  void Remove() {
    if (m_strPath.empty()) return;
    // A process that ended just now may have written its last file while the
    // folder was being removed: removed again.
    std::error_code oError;
    for (int i = 0; i < 3 && (std::filesystem::remove_all(m_strPath, oError), oError); ++i) oError.clear();
    m_strPath.clear();
  }
  bool Made() const { return !m_strPath.empty(); }
  // Empty when no folder was made.
  const std::string& Path() const { return m_strPath; }
  std::string operator/(std::string_view svName) const { return m_strPath + "/" + std::string(svName); }

 private:
  std::string m_strPath;
};

}  // namespace ordantest
