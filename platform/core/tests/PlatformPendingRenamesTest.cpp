/*
 * Checks that moves put off until a restart are queued, refused to plain accounts and carried out
 * when the queue is run. The fixture gives each test a fresh root folder with a System32 in it,
 * and the tests switch the thread's identity to try both kinds of account.
 * RunPendingFileRenameOperations plays the restart, after which the queue must be empty.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformPendingRenames.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

namespace {

class PendingRenamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs this writable string and not a
    // literal.
    std::string strDirTemplate = ordantest::TempTemplate("pending-renames-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    // The root must be set before ToHostPath is called, since the path is worked out beneath it.
    plat::PlatformRoot::Set(m_root);
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\Windows\\System32"));
  }
  void TearDown() override {
    // The test leaves its thread as another account, which must not carry over to the next one.
    // The error code keeps a failed removal from throwing.
    plat::Identity::RevertThread();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // The stream is a temporary, so the text is written out and the file closed by the end of the
  // statement.
  static void Write(const char16_t* path, const char* text) { std::ofstream(plat::ToHostPath(path)) << text; }
  static bool Exists(const char16_t* path) { return std::filesystem::exists(plat::ToHostPath(path)); }
  std::string m_root;
};

TEST_F(PendingRenamesTest, DelayedMovesWaitForTheRestartAndNeedAnAdministrator) {
  Write(u"C:\\Windows\\System32\\old.dll", "old");
  Write(u"C:\\Windows\\System32\\new.dll", "new");
  plat::Identity::SetThread(plat::Identity::Account(u"plain", false));
  EXPECT_FALSE(MoveFileExW(u"C:\\Windows\\System32\\old.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A refused request must leave no entry behind, not merely report an error.
  EXPECT_TRUE(plat::PendingFileRenameOperations().empty());

  plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  ASSERT_TRUE(MoveFileExW(u"C:\\Windows\\System32\\old.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  ASSERT_TRUE(MoveFileExW(u"C:\\Windows\\System32\\new.dll", u"C:\\Windows\\System32\\moved.dll",
                          MOVEFILE_DELAY_UNTIL_REBOOT));
  const auto pending = plat::PendingFileRenameOperations();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].first, u"C:\\Windows\\System32\\old.dll");
  // An empty target stands for deletion, as asked for by the null new name; entries keep the order
  // of the requests.
  EXPECT_EQ(pending[0].second, u"");
  // Nothing happens before the restart.
  EXPECT_TRUE(Exists(u"C:\\Windows\\System32\\old.dll"));
  plat::RunPendingFileRenameOperations();
  EXPECT_FALSE(Exists(u"C:\\Windows\\System32\\old.dll"));
  EXPECT_FALSE(Exists(u"C:\\Windows\\System32\\new.dll"));
  EXPECT_TRUE(Exists(u"C:\\Windows\\System32\\moved.dll"));
  EXPECT_TRUE(plat::PendingFileRenameOperations().empty());
}

}  // namespace
