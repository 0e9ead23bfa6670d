#pragma once
// A fresh platform root for each test, with drive C: made, restored after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

namespace ordantest {
// Waits (bounded) until the folder's times are older than the file system's
// tick, as those of a folder looked at long after its last change.
inline void WaitUntilSettled(const std::filesystem::path& krFolder) {
  for (int i = 0; i < 400; ++i) {
    struct stat st;
    if (lstat(krFolder.c_str(), &st) == 0 && !plat::FileTimeTooRecent(st.st_mtim) &&
        !plat::FileTimeTooRecent(st.st_ctim))
      return;
    usleep(5000);
  }
  ADD_FAILURE() << krFolder << " kept changing";
}
}  // namespace ordantest

class TempPlatformRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strTemplateTemplate = ordantest::TempTemplate("ordan-root-XXXXXX");
    char* achTemplate = strTemplateTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    m_root = achTemplate;
    plat::PlatformRoot::Set(m_root.string());
    m_c = m_root / "drive_c";
    std::filesystem::create_directories(m_c);
  }
  void TearDown() override {
    plat::PlatformRoot::Set(m_strOldRoot);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::string m_strOldRoot;
  std::filesystem::path m_root;
  std::filesystem::path m_c;
};
