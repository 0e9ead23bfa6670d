/*
 * Unpacks real and hand-made language packages into temporary folders and checks what ends up
 * installed. The unpack call returns true even on failure, so the tests read its outcome from the
 * captured check reports and from the files on disk. Between them they cover loadable libraries,
 * refused names, links, damaged packages and concurrent callers. Several also check that no
 * staging folder is left in the destination.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LastError.h"
#include "PlatformNls.h"
#include "PlatformPath.h"
#include "PlatformVersionInfo.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

// The condition text of the unpacker's final check when a sharing violation is not accepted, which
// is how UnpackLanguagesCabFile calls it. Rewording that condition means changing this string too.
const char16_t kExtractFailed[] = u"(1 == iReturn)";

// A file that cannot be opened reads as an empty string, so a missing library fails a comparison
// with its expected content.
std::string Read(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LanguagePackageTest : public ::testing::Test {
 protected:
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
  // No staging folder may be left behind.
  bool OnlyExpectedEntries(const TempFolder& f, const std::string& relative) {
    // Only the top level is searched, because staging folders are made directly inside the
    // destination. The folder must exist, or the iterator throws.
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
  // Each library tells its language (the driver reports its language from it).
  const struct {
    const char* pszCode;
    WORD wLanguage;
  } kLanguages[] = {{"en-us", 0x0409}, {"de", 0x0407}};
  for (const auto& language : kLanguages) {
    const std::u16string library = Str(m_folder.Path(std::string("Language Data/V5.0/") + language.pszCode + "/textpack.dll"));
    // A size of zero means the library has no version information, and the empty block then stops
    // the test before it is queried.
    std::vector<uint8_t> block(GetFileVersionInfoSizeW(library.c_str(), nullptr));
    ASSERT_FALSE(block.empty()) << language.pszCode;
    ASSERT_TRUE(GetFileVersionInfoW(library.c_str(), 0, DWORD(block.size()), block.data()));
    LPVOID pv = nullptr;
    UINT cb = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &pv, &cb));
    // The translation entry is a list of language and code page pairs of two words each. Four
    // bytes are one pair, and its first word is the language.
    ASSERT_GE(cb, 4u);
    WORD wLanguage = 0;
    std::memcpy(&wLanguage, pv, sizeof wLanguage);
    EXPECT_EQ(wLanguage, language.wLanguage) << language.pszCode;
  }
  // A second unpack overwrites the same files.
  m_folder.Write("Language Data/V5.0/de/textpack.dll", "stale");
  EXPECT_TRUE(TextResourceLoader::UnpackLanguagesCabFile(csPackage, m_folder.Path("Language Data")));
  // The stale text must be gone: the rename into place replaces an existing file.
  EXPECT_EQ(Read(m_folder.Host("Language Data/V5.0/de/textpack.dll")).rfind("ORDAN-RESOURCES", 0), 0u);
}

TEST(LocaleNames, NameToIdentifier) {
  const struct {
    const char16_t* pszName;
    LCID lcid;
  } kCases[] = {{u"en-us", 0x0409}, {u"en-US", 0x0409}, {u"de", 0x0407}, {u"fr-FR", 0x040C},
                {u"", 0},          {u"xx-../", 0},     {u"en us", 0}};
  for (const auto& c : kCases) EXPECT_EQ(LocaleNameToLCID(c.pszName, 0), c.lcid) << Narrow(CXString(c.pszName));
  // Without the flag a neutral name gets its default region, 0x0407 for German. With it the bare
  // language 0x0007 is returned.
  EXPECT_EQ(LocaleNameToLCID(u"de", LOCALE_ALLOW_NEUTRAL_NAMES), 0x0007u);
  // The English name of an identifier's language.
  WCHAR achName[32] = {};
  // The count includes the terminating null: six letters of German and one more make 7.
  EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SENGLANGUAGE, achName, 32), 7);
  EXPECT_EQ(std::u16string(achName), u"German");
  // A size of 0 asks for the length needed, 7 letters of English plus the null. A buffer of 3 is
  // too small and gives 0 with an error code.
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGLANGUAGE, achName, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(LanguagePackageTest, AMissingLibraryIsUnpackedFromThePackage) {
  const std::string table = Table({{1, "From package"}});
  ASSERT_TRUE(WriteCabinet(m_folder.Host("textpack.cab"), {{"V5.0\\it\\textpack.dll", table}}));
  // Neither the library nor its folder exists yet, so the path lookup itself has to trigger the
  // unpack.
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
    // The good file comes first in the package, so it may already be staged when the bad name is
    // met. It still must not be installed, since staged files are moved only after a complete
    // extraction.
    ASSERT_TRUE(WriteCabinet(f.Host("p.cab"), {{"V5.0\\en-us\\good.dll", "good"}, {name, "evil"}})) << name;
    CheckReports reports;
    // The destination lies two levels down, so a name that climbs one or two levels out of it
    // would land where the checks below look.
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
  // The version folder itself is the link. The move into place does not enter it, counts the file
  // as left behind and so reports a failure, while the link stays.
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
  // Reading through the link would show the new content if the file had been written to instead of
  // renamed over.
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
  // The failed extraction never reaches the move, so the installed copy is untouched.
  EXPECT_EQ(Read(m_folder.Host("Language Data/V5.0/en-us/textpack.dll")), "installed");
  CheckReports reports;
  // The staging folder is made before the package is opened, so a missing package must also clean
  // up after itself.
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
    // Package and destination are the same for all four threads, which gives them one mutex name
    // and makes them take turns. A thread that gave up waiting would raise a report.
    threads.emplace_back(
        [&] { TextResourceLoader::UnpackLanguagesCabFile(m_folder.Path("p.cab"), m_folder.Path("LD")); });
  }
  // The threads use the test's folder by reference, and the files are final only once all have
  // finished, so the joins come before any check.
  for (auto& t : threads) t.join();
  EXPECT_EQ(reports.Count(), 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Read(m_folder.Host("LD/V5.0/l" + std::to_string(i) + "/textpack.dll")),
              std::string(20000, 'a' + i));
  }
  EXPECT_TRUE(OnlyExpectedEntries(m_folder, "LD"));
}

}  // namespace
