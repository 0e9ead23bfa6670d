// Every translated text takes the arguments of its English text, in the same
// order: a caller formats both alike, so a missing or extra conversion would
// read past the arguments or drop one.
#include <gtest/gtest.h>
#include <cctype>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SourceTree.h"

namespace {

// The texts of one table: id to text (rows "S<TAB>id<TAB>text").
std::map<std::string, std::string> ReadTexts(const std::filesystem::path& krPath) {
  std::map<std::string, std::string> map;
  std::ifstream in(krPath);
  std::string strLine;
  while (std::getline(in, strLine)) {
    if (strLine.rfind("S\t", 0) != 0) continue;
    const size_t knTab = strLine.find('\t', 2);
    if (knTab == std::string::npos) continue;
    map[strLine.substr(2, knTab - 2)] = strLine.substr(knTab + 1);
  }
  return map;
}

// The conversions of a format, "%%" left out: "%d x %d" gives d, d.
std::vector<std::string> Conversions(const std::string& krs) {
  std::vector<std::string> v;
  for (size_t n = krs.find('%'); n != std::string::npos; n = krs.find('%', n)) {
    size_t nEnd = n + 1;
    // A named placeholder ("%APPNAME%") is replaced by name, not by printf.
    size_t nName = nEnd;
    while (nName < krs.size() && (std::isupper(static_cast<unsigned char>(krs[nName])) || krs[nName] == '_')) ++nName;
    if (nName > nEnd && nName < krs.size() && krs[nName] == '%') {
      v.push_back(krs.substr(n, nName - n + 1));
      n = nName + 1;
      continue;
    }
    while (nEnd < krs.size() && std::string("-+ #0123456789.lhI").find(krs[nEnd]) != std::string::npos) ++nEnd;
    if (nEnd < krs.size() && krs[nEnd] != '%') v.push_back(krs.substr(n + 1, nEnd - n));
    n = nEnd + 1;
  }
  return v;
}

}  // namespace

TEST(TextLibraryFormatsTest, TheConversionsOfAFormatAreItsArguments) {
  EXPECT_EQ(Conversions("%d x %d dpi"), (std::vector<std::string>{"d", "d"}));
  EXPECT_EQ(Conversions("100%% of %s"), (std::vector<std::string>{"s"}));
  EXPECT_EQ(Conversions("%5.2f or %ls"), (std::vector<std::string>{"5.2f", "ls"}));
  EXPECT_TRUE(Conversions("no arguments").empty());
  EXPECT_EQ(Conversions("%APPNAME% Defaults"), (std::vector<std::string>{"%APPNAME%"}));
}

TEST(TextLibraryFormatsTest, EveryTranslatedTextTakesTheArgumentsOfItsEnglishOne) {
  const std::filesystem::path kData = std::filesystem::path(ordantest::SourceDir()) / "utilities/textresources/data";
  const std::map<std::string, std::string> kEnglish = ReadTexts(kData / "en-us/strings.tsv");
  ASSERT_GT(kEnglish.size(), 100u);
  int cLanguages = 0;
  for (const auto& krEntry : std::filesystem::directory_iterator(kData)) {
    if (!krEntry.is_directory() || krEntry.path().filename() == "en-us") continue;
    ++cLanguages;
    const std::string kstrCode = krEntry.path().filename().string();
    for (const auto& [krstrId, krstrText] : ReadTexts(krEntry.path() / "strings.tsv")) {
      SCOPED_TRACE(kstrCode + " " + krstrId);
      const auto kit = kEnglish.find(krstrId);
      ASSERT_NE(kit, kEnglish.end()) << "no English text";
      EXPECT_EQ(Conversions(krstrText), Conversions(kit->second)) << krstrText << " / " << kit->second;
    }
  }
  EXPECT_GE(cLanguages, 1);
}

// Callers format these texts with text arguments only: a translation that
// took a number there would be refused at run time.
TEST(TextLibraryFormatsTest, TextsFormattedWithTextTakeTextConversions) {
  const std::filesystem::path kData = std::filesystem::path(ordantest::SourceDir()) / "utilities/textresources/data";
  const std::map<std::string, std::string> kEnglish = ReadTexts(kData / "en-us/strings.tsv");
  for (const char* pszId : {"1821", "4825"}) {
    SCOPED_TRACE(pszId);
    const auto kit = kEnglish.find(pszId);
    ASSERT_NE(kit, kEnglish.end());
    EXPECT_EQ(Conversions(kit->second), (std::vector<std::string>{"s"})) << kit->second;
  }
}
