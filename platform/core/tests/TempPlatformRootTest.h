#pragma once
// A fresh platform root for each test, with drive C: made, restored after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PlatformRoot.h"
#include "ScratchFolder.h"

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
