#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"
#include "TestText.h"

namespace {

namespace fs = std::filesystem;

using ordantest::Str;

std::vector<std::u16string> Str(const std::vector<CXString>& v) {
  std::vector<std::u16string> out;
  for (const auto& cs : v) out.push_back(Str(cs));
  return out;
}

TEST(PathTest, TakingPathsApart) {
  const struct {
    const char16_t* in;
    const char16_t* fileName;
    const char16_t* path;
    const char16_t* withoutExtension;
    const char16_t* extension;
  } kCases[] = {
      {u"C:\\dir\\file.txt", u"file.txt", u"C:\\dir\\", u"C:\\dir\\file", u".txt"},
      {u"file.txt", u"file.txt", u"", u"file", u".txt"},
      {u"C:/dir/file.txt", u"C:/dir/file.txt", u"", u"C:/dir/file", u".txt"},
      {u"C:\\a.b\\file", u"file", u"C:\\a.b\\", u"C:\\a", u".b\\file"},
      {u"archive.tar.gz", u"archive.tar.gz", u"", u"archive.tar", u".gz"},
      {u"name.", u"name.", u"", u"name", u"."},
      {u"noext", u"noext", u"", u"noext", u""},
      {u"C:\\dir\\", u"", u"C:\\dir\\", u"C:\\dir\\", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const auto& c : kCases) {
    const CXString csIn(c.in);
    EXPECT_EQ(std::u16string(c.fileName), Str(OrdanUtilities::getFileNameFromFullPath(csIn)));
    EXPECT_EQ(std::u16string(c.path), Str(OrdanUtilities::getPathFromFileName(csIn)));
    EXPECT_EQ(std::u16string(c.withoutExtension), Str(OrdanUtilities::GetNameWithoutExtension(csIn)));
    EXPECT_EQ(std::u16string(c.extension), Str(OrdanUtilities::GetExtensionFromFileName(csIn)));
  }
  EXPECT_EQ(std::u16string(u"MyPrinter2"),
            Str(OrdanUtilities::GetNameWithoutExtensionOrSpaces(u"My Printer 2.ini")));
  EXPECT_EQ(std::u16string(u"a\tb"), Str(OrdanUtilities::GetNameWithoutExtensionOrSpaces(u" a\tb .x")));
}

// A tree under a fresh platform root, reached as C:\tree:
//   tree\a.txt  tree\b.dat  tree\Sub\c.txt  tree\Sub\Deeper\d.txt
//   tree\x.txt\e.txt (a folder whose name matches)  tree\z\ (empty)
//   tree\link -> outside (a folder with f.txt), tree\filelink.txt -> tree\a.txt
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strTemplateTemplate = ordantest::TempTemplate("ordan-search-XXXXXX");
    char* achTemplate = strTemplateTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    m_root = achTemplate;
    plat::PlatformRoot::Set(m_root.string());
    const fs::path tree = m_root / "drive_c" / "tree";
    fs::create_directories(tree / "Sub" / "Deeper");
    fs::create_directories(tree / "x.txt");
    fs::create_directories(tree / "z");
    fs::create_directories(m_root / "outside");
    for (const fs::path& p :
         {tree / "a.txt", tree / "b.dat", tree / "Sub" / "c.txt", tree / "Sub" / "Deeper" / "d.txt",
          tree / "x.txt" / "e.txt", m_root / "outside" / "f.txt"})
      std::ofstream(p) << "x";
    fs::create_directory_symlink(m_root / "outside", tree / "link");
    fs::create_symlink(tree / "a.txt", tree / "filelink.txt");
    fs::create_directory_symlink(tree, tree / "Sub" / "loop");
    ASSERT_NE(nullptr, getcwd(m_achCwd, sizeof(m_achCwd)));
  }
  void TearDown() override {
    ASSERT_EQ(0, chdir(m_achCwd));
    plat::PlatformRoot::Set(m_strOldRoot);
    fs::remove_all(m_root);
  }

  std::string Cwd() {
    char ach[4096];
    return getcwd(ach, sizeof(ach)) != nullptr ? ach : "";
  }

  fs::path m_root;
  std::string m_strOldRoot;
  char m_achCwd[4096];
};

TEST_F(SearchTest, FilesComeFolderByFolderDepthFirstWithoutFollowingLinks) {
  std::vector<CXString> v;
  ASSERT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u"C:\\tree", u"*.txt", false, v));
  // Own matches first (the folder x.txt is no file; the file link is), then
  // the subfolders in name order; links to folders are never entered.
  EXPECT_EQ((std::vector<std::u16string>{u"a.txt", u"filelink.txt", u"c.txt", u"d.txt", u"e.txt"}), Str(v));

  v.assign(1, CXString(u"kept"));
  ASSERT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u"c:\\TREE\\", u"*.TXT", true, v));
  EXPECT_EQ((std::vector<std::u16string>{u"kept", u"C:\\TREE\\a.txt", u"C:\\TREE\\filelink.txt",
                                         u"C:\\TREE\\Sub\\c.txt", u"C:\\TREE\\Sub\\Deeper\\d.txt",
                                         u"C:\\TREE\\x.txt\\e.txt"}),
            Str(v));
  EXPECT_EQ(std::string(m_achCwd), Cwd());
}

TEST_F(SearchTest, DirectoriesSkipDotEntriesAndListLinksWithoutEnteringThem) {
  std::vector<CXString> v;
  ASSERT_TRUE(OrdanUtilities::FindDirsInSubdirectories(u"C:\\tree", u"*", true, v));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\tree\\link", u"C:\\tree\\Sub", u"C:\\tree\\x.txt",
                                         u"C:\\tree\\z", u"C:\\tree\\Sub\\Deeper", u"C:\\tree\\Sub\\loop"}),
            Str(v));
  v.clear();
  ASSERT_TRUE(OrdanUtilities::FindDirsInSubdirectories(u"C:\\tree", u"*.txt", false, v));
  EXPECT_EQ((std::vector<std::u16string>{u"x.txt"}), Str(v));
}

TEST_F(SearchTest, DotMissingAndFileArguments) {
  std::vector<CXString> v;
  EXPECT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u".", u"*.txt", false, v));
  EXPECT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u"..", u"*.txt", false, v));
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(OrdanUtilities::FindFilesInSubdirectories(u"C:\\missing", u"*.txt", false, v));
  EXPECT_FALSE(OrdanUtilities::FindDirsInSubdirectories(u"C:\\tree\\a.txt", u"*", false, v));
  EXPECT_FALSE(OrdanUtilities::FindFilesInSubdirectories(u"", u"*", false, v));
  EXPECT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u"C:\\tree", u"*.none", false, v));
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(std::string(m_achCwd), Cwd());
}

TEST_F(SearchTest, RelativeDirectoryStartsAtTheCurrentOneWhichStaysPut) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\tree"));
  const std::string strBefore = Cwd();
  std::vector<CXString> v;
  ASSERT_TRUE(OrdanUtilities::FindFilesInSubdirectories(u"Sub", u"*.txt", true, v));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\tree\\Sub\\c.txt", u"C:\\tree\\Sub\\Deeper\\d.txt"}), Str(v));
  EXPECT_EQ(strBefore, Cwd());
}

}  // namespace
