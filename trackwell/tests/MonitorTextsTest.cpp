#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "SourceTree.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"

namespace {

// Texts the monitor's windows take from tables and named constants (the
// source scan below finds those asked for by number): tracker menus and
// tabs, the job pages' columns, states and outcomes, the status page, the
// pop-ups, the support links, and the advanced network search dialog it
// opens through panelkit.
const unsigned kauTabledTexts[] = {
    1413, 64,   3072, 1883, 20,   1263, 1253, 1505,                                      // menus, tabs
    10,   1469, 2159, 3659, 510,  2082,                                                  // columns
    4749, 4750, 4751, 4752, 4124, 1478, 3025, 2218, 2740, 4754, 2156,                    // states, outcomes
    2868, 3633, 2054, 615,  2397, 4611, 4612, 4609, 4610, 2433,                          // status page
    747,  1698, 1640, 1901, 1468, 1301, 86,   4748, 3694, 2995, 1535, 3862, 1170, 3248,  // pop-ups, captions
    3276, 1768, 1312, 3865, 2852, 2330, 1940, 1891, 1038, 769,  301};                    // help, search dialog

std::string ReadFile(const std::filesystem::path& kro) {
  std::ifstream oIn(kro, std::ios::binary);
  std::stringstream ss;
  ss << oIn.rdbuf();
  return ss.str();
}

// Every text number the monitor's sources pass to the text library as it
// stands: LoadStringW(<n>) and LoadStringW(<condition> ? <n> : <m>).
std::set<unsigned> TextsAskedForBySources() {
  std::set<unsigned> o;
  const std::regex kPlain(R"(TextResourceLoader::LoadStringW\((\d+)\))");
  const std::regex kChoice(R"(TextResourceLoader::LoadStringW\([^()?;]*\?\s*(\d+)\s*:\s*(\d+)\))");
  for (const auto& kro : std::filesystem::directory_iterator(ordantest::SourceDir() + "/trackwell")) {
    if (kro.path().extension() != ".cpp") continue;
    const std::string kstr = ReadFile(kro.path());
    for (std::sregex_iterator it(kstr.begin(), kstr.end(), kPlain), end; it != end; ++it)
      o.insert(static_cast<unsigned>(std::stoul((*it)[1].str())));
    for (std::sregex_iterator it(kstr.begin(), kstr.end(), kChoice), end; it != end; ++it) {
      o.insert(static_cast<unsigned>(std::stoul((*it)[1].str())));
      o.insert(static_cast<unsigned>(std::stoul((*it)[2].str())));
    }
  }
  return o;
}

// The languages the build ships: every folder of the language data that
// holds the main text library.
std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> v;
  const std::filesystem::path kRoot = std::filesystem::path(ordantest::TestProgramFolder()) / "Ordan" / "Language Data" / "V5.0";
  for (const auto& kro : std::filesystem::directory_iterator(kRoot))
    if (std::filesystem::exists(kro.path() / "textpack.dll")) v.push_back(kro.path().filename().string());
  return v;
}

}  // namespace

TEST(MonitorTextsTest, EveryTextTheMonitorAsksForIsWordedInEveryShippedLanguage) {
  std::set<unsigned> oIds = TextsAskedForBySources();
  ASSERT_GT(oIds.size(), 30u);  // the scan found the monitor's calls
  oIds.insert(std::begin(kauTabledTexts), std::end(kauTabledTexts));
  const std::vector<std::string> kvLanguages = ShippedLanguages();
  ASSERT_GE(kvLanguages.size(), 2u);
  for (const std::string& krstrLanguage : kvLanguages) {
    const std::string kstrLibrary =
        ordantest::TestProgramFolder() + "/Ordan/Language Data/V5.0/" + krstrLanguage + "/textpack.dll";
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true)) << krstrLanguage;
    for (unsigned u : oIds)
      EXPECT_FALSE(TextResourceLoader::LoadStringW(u).IsBlank()) << "text " << u << " in " << krstrLanguage;
  }
  // The other tests of the thread read the English library.
  const std::string kstrEnglish = ordantest::TestProgramFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll";
  ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrEnglish).c_str()), true));
}

// The wording a user reads, in English, for the texts that were missing.
TEST(MonitorTextsTest, TheEnglishLibraryWordsTheMonitorsLabels) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const struct {
    unsigned uId;
    const char16_t* pszText;
  } kCases[] = {{10, u"Document Name"},        {1469, u"Owner"},         {2159, u"Status"},
                {510, u"Submitted"},           {2082, u"Completed At"},  {3303, u"Cancel Job"},
                {3025, u"Printing"},           {2596, u"&Help Topics"},  {1887, u"&About Trackwell..."},
                {2281, u"&Device Web Page"},   {2852, u"Gateway:"},      {2330, u"No printer answered at %s. Enter the address of a printer in the subnet to search."}};
  for (const auto& k : kCases) EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(k.uId).GetLpcwstr()), k.pszText) << k.uId;
}
