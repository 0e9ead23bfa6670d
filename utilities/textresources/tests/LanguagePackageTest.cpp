#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "PlatformPath.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

const char16_t kExtractFailed[] = u"(1 == iReturn)";

std::string Read(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LanguagePackageTest : public ::testing::Test {
 protected:
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
  // No staging folder may be left behind.
  bool OnlyExpectedEntries(const TempFolder& f, const std::string& relative) {
    for (const auto& e : std::filesystem::directory_iterator(f.Host(relative))) {
      if (e.path().filename().string().rfind("~unpack-", 0) == 0) return false;
    }
    return true;
  }
  TempFolder m_folder;
};

TEST_F(LanguagePackageTest, TheBuiltPackageUnpacksIntoLoadableLibraries) {
  const CXString csPackage(plat::ToWindowsPath(BuiltBinFolder() + "/textpack.cab").c_str());
  CheckReports reports;
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(csPackage, m_folder.Path("Language Data")));
  EXPECT_EQ(reports.Count(), 0) << Narrow(CXString(reports.Text().c_str()));
  ASSERT_TRUE(m_folder.Exists("Language Data/V5.0/en-us/textpack.dll"));
  ASSERT_TRUE(m_folder.Exists("Language Data/V5.0/de/textpack.dll"));
  EXPECT_TRUE(OnlyExpectedEntries(m_folder, "Language Data"));
  ASSERT_TRUE(TextResourceLoader::Initialize(m_folder.Path("Language Data/V5.0/de/textpack.dll"), true));
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1197)), u"Deutsch");
  // A second unpack overwrites the same files.
  m_folder.Write("Language Data/V5.0/de/textpack.dll", "stale");
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(csPackage, m_folder.Path("Language Data")));
  EXPECT_EQ(Read(m_folder.Host("Language Data/V5.0/de/textpack.dll")).rfind("ORDAN-RESOURCES", 0), 0u);
}

TEST_F(LanguagePackageTest, AMissingLibraryIsUnpackedFromThePackage) {
  const std::string table = Table({{1, "From package"}});
  ASSERT_TRUE(WriteCabinet(m_folder.Host("textpack.cab"), {{"V5.0\\it\\textpack.dll", table}}));
  const CXString csPath = TextResourceLoader::GenerateTextDllFilePath(
      m_folder.Path("Language Data/V5.0"), u"it", u"textpack.dll", m_folder.Path("textpack.cab"),
      m_folder.Path("Language Data"));
  EXPECT_EQ(Str(csPath), Str(m_folder.Path("Language Data/V5.0/it/textpack.dll")));
  EXPECT_EQ(Read(m_folder.Host("Language Data/V5.0/it/textpack.dll")), table);
}

TEST_F(LanguagePackageTest, NamesThatLeaveTheFolderAreRefused) {
  const char* const names[] = {"..\\evil.dll", "V5.0\\..\\..\\evil.dll", "\\evil.dll", "C:\\evil.dll",
                               "/evil.dll",    "V5.0\\\\x.dll"};
  for (const char* name : names) {
    TempFolder f;
    ASSERT_TRUE(WriteCabinet(f.Host("p.cab"), {{"V5.0\\en-us\\good.dll", "good"}, {name, "evil"}})) << name;
    CheckReports reports;
    EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(f.Path("p.cab"), f.Path("dest/Language Data")));
    EXPECT_TRUE(reports.Has(kExtractFailed)) << name;
    EXPECT_FALSE(f.Exists("evil.dll")) << name;
    EXPECT_FALSE(f.Exists("dest/evil.dll")) << name;
    // Nothing of a refused package is installed, not even its good files.
    EXPECT_FALSE(f.Exists("dest/Language Data/V5.0/en-us/good.dll")) << name;
    EXPECT_TRUE(OnlyExpectedEntries(f, "dest/Language Data")) << name;
  }
}

TEST_F(LanguagePackageTest, LinksInTheDestinationAreNotFollowed) {
  TempFolder outside;
  std::filesystem::create_directories(m_folder.Host("Language Data"));
  std::filesystem::create_directory_symlink(outside.Host(), m_folder.Host("Language Data/V5.0"));
  ASSERT_TRUE(WriteCabinet(m_folder.Host("p.cab"), {{"V5.0\\en-us\\textpack.dll", "x"}}));
  CheckReports reports;
  TextResourceLoader::UnpackLanguagesCabFile(m_folder.Path("p.cab"), m_folder.Path("Language Data"));
  EXPECT_TRUE(reports.Has(kExtractFailed));
  EXPECT_FALSE(outside.Exists("en-us/textpack.dll"));
  EXPECT_TRUE(std::filesystem::is_symlink(m_folder.Host("Language Data/V5.0")));

  // A link in place of a library is replaced as a link, its target untouched.
  TempFolder other;
  outside.Write("target.dll", "keep me");
  std::filesystem::create_directories(other.Host("Language Data/V5.0/en-us"));
  std::filesystem::create_symlink(outside.Host("target.dll"),
                                  other.Host("Language Data/V5.0/en-us/textpack.dll"));
  ASSERT_TRUE(WriteCabinet(other.Host("p.cab"), {{"V5.0\\en-us\\textpack.dll", "new"}}));
  TextResourceLoader::UnpackLanguagesCabFile(other.Path("p.cab"), other.Path("Language Data"));
  EXPECT_EQ(Read(outside.Host("target.dll")), "keep me");
  EXPECT_EQ(Read(other.Host("Language Data/V5.0/en-us/textpack.dll")), "new");
}

TEST_F(LanguagePackageTest, ADamagedPackageLeavesTheInstalledLibraries) {
  m_folder.Write("Language Data/V5.0/en-us/textpack.dll", "installed");
  ASSERT_TRUE(WriteCabinet(m_folder.Host("p.cab"), {{"V5.0\\en-us\\textpack.dll", std::string(5000, 'n')}}));
  std::string bytes = Read(m_folder.Host("p.cab"));
  bytes.resize(bytes.size() - 40);  // cut into the data
  m_folder.Write("p.cab", bytes);
  {
    CheckReports reports;
    EXPECT_TRUE(
        TextResourceLoader::UnpackLanguagesCabFile(m_folder.Path("p.cab"), m_folder.Path("Language Data")));
    EXPECT_TRUE(reports.Has(kExtractFailed));
  }
  EXPECT_EQ(Read(m_folder.Host("Language Data/V5.0/en-us/textpack.dll")), "installed");
  CheckReports reports;
  TextResourceLoader::UnpackLanguagesCabFile(m_folder.Path("missing.cab"), m_folder.Path("Language Data"));
  EXPECT_TRUE(reports.Has(kExtractFailed));
  EXPECT_TRUE(reports.Contains(u"failed with return code of"));
  EXPECT_TRUE(OnlyExpectedEntries(m_folder, "Language Data"));
}

TEST_F(LanguagePackageTest, ConcurrentUnpacksOfOnePackage) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 20; ++i)
    files.push_back({"V5.0\\l" + std::to_string(i) + "\\textpack.dll", std::string(20000, 'a' + i)});
  ASSERT_TRUE(WriteCabinet(m_folder.Host("p.cab"), files));
  CheckReports reports;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back(
        [&] { TextResourceLoader::UnpackLanguagesCabFile(m_folder.Path("p.cab"), m_folder.Path("LD")); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(reports.Count(), 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Read(m_folder.Host("LD/V5.0/l" + std::to_string(i) + "/textpack.dll")),
              std::string(20000, 'a' + i));
  }
  EXPECT_TRUE(OnlyExpectedEntries(m_folder, "LD"));
}

}  // namespace
