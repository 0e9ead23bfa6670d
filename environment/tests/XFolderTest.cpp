/*
 * Builds a small folder tree under the platform root's drive_c and checks that XFolder finds,
 * lists, creates and deletes folders through Windows-style paths. The fixture writes with
 * std::filesystem, so XFolder's answers are compared with a tree it did not make itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "PlatformRoot.h"
#include "XFolder.h"

namespace {

namespace fs = std::filesystem;
using regkeytest::Str;

class XFolderTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c / "top" / "a" / "a1");
    fs::create_directories(m_c / "top" / "b");
    fs::create_directories(m_c / "empty");
    std::ofstream(m_c / "top" / "f.txt") << "f";
    // A leading dot does not hide the file from EnumChildFiles, whose expected list includes it.
    std::ofstream(m_c / "top" / ".hidden") << "h";
  }
  static std::vector<std::u16string> Strs(const std::vector<CXString>& v) {
    std::vector<std::u16string> out;
    for (const CXString& cs : v) out.push_back(Str(cs));
    return out;
  }
  fs::path m_c;
};

TEST_F(XFolderTest, FolderTests) {
  struct Case {
    const char16_t* path;
    // A trailing backslash makes no difference, and an existing file is still not a folder.
    LONG expected;
  } kCases[] = {{u"C:\\top", 1}, {u"C:\\top\\", 1}, {u"C:\\top\\f.txt", 0}, {u"C:\\missing", 0}, {u"C:\\missing\\deeper", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.path)).size());
    EXPECT_EQ(c.expected, XFolder::DoesFolderExist(c.path));
  }
  EXPECT_EQ(0, XFolder::DoesFolderExist(u""));
  EXPECT_EQ(0, XFolder::DoesFolderExist(nullptr));
}

TEST_F(XFolderTest, ListsAndTheDepthFirstWalk) {
  // The last argument decides what happens to earlier entries: false appends after "kept", true
  // empties the vector first, even when the folder has no files.
  std::vector<CXString> v{CXString(u"kept")};
  ASSERT_TRUE(XFolder::EnumChildFolders(CXString(u"C:\\top\\"), v, false));
  EXPECT_EQ((std::vector<std::u16string>{u"kept", u"C:\\top\\a", u"C:\\top\\b"}), Strs(v));
  ASSERT_TRUE(XFolder::EnumChildFiles(CXString(u"C:\\top"), v, true));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\top\\.hidden", u"C:\\top\\f.txt"}), Strs(v));
  ASSERT_TRUE(XFolder::EnumChildFiles(CXString(u"C:\\empty"), v, true));
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(XFolder::EnumChildFolders(CXString(u"C:\\missing"), v, false));

  std::vector<CXString> vWalk{CXString(u"before")};
  ASSERT_TRUE(XFolder::EnumChildFoldersRecursively(CXString(u"C:\\top"), vWalk));
  // Each folder comes before its own children, so a1 stands between a and b, and the walk appends
  // to what the vector held.
  EXPECT_EQ((std::vector<std::u16string>{u"before", u"C:\\top\\a", u"C:\\top\\a\\a1", u"C:\\top\\b"}), Strs(vWalk));
  std::vector<CXString> vNone;
  EXPECT_FALSE(XFolder::EnumChildFoldersRecursively(CXString(u"C:\\missing"), vNone));
  EXPECT_TRUE(vNone.empty());
}

TEST_F(XFolderTest, CreationAndDeletionForward) {
  // None of the three levels exists beforehand, so one call has to create xx, y and z. Deleting xx
  // then removes the nested folders with it.
  EXPECT_TRUE(XFolder::CreateFolderAndItsAncestors(CXString(u"C:\\xx\\y\\z")));
  EXPECT_EQ(1, XFolder::DoesFolderExist(u"C:\\xx\\y\\z"));
  EXPECT_EQ(1, XFolder::DeleteFolderAndItsContents(CXString(u"C:\\xx"), true));
  EXPECT_EQ(0, XFolder::DoesFolderExist(u"C:\\xx"));
}

}  // namespace
