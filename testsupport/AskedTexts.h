#pragma once
// The text numbers a program's sources ask the text library for, read from
// the sources as they stand, and the languages the build ships: a test checks
// that every language words every one of them.
//
// Found: LoadStringW(...) and SdText(...) arguments that are a number, a
// named constant of the same file (constexpr UINT kuX = n;) or the results
// of a chain of conditions (c ? n : d ? m : k); the second members of
// {control, text} tables (std::pair<int, UINT> kaTexts[] = {...}); arrays of
// text numbers (const UINT kau...[] = {...}); and loops over a list of
// numbers (for (UINT u : {n, m})). Texts chosen any other way a test lists
// itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "TextResourceLoader.h"

#include "TestProcess.h"

namespace ordantest {

namespace askedtexts {

inline std::string Read(const std::filesystem::path& kro) {
  std::ifstream oIn(kro, std::ios::binary);
  std::stringstream ss;
  ss << oIn.rdbuf();
  return ss.str();
}

inline std::string Trim(const std::string& krstr) {
  const size_t kiFirst = krstr.find_first_not_of(" \t\r\n");
  if (kiFirst == std::string::npos) return {};
  return krstr.substr(kiFirst, krstr.find_last_not_of(" \t\r\n") - kiFirst + 1);
}

// The argument between the parenthesis at kiOpen and its match.
inline std::string Argument(const std::string& krstr, size_t kiOpen) {
  int iDepth = 0;
  for (size_t i = kiOpen; i < krstr.size(); ++i) {
    if (krstr[i] == '(') ++iDepth;
    if (krstr[i] == ')' && --iDepth == 0) return krstr.substr(kiOpen + 1, i - kiOpen - 1);
  }
  return {};
}

// The values an expression can give: itself, or each result of its chain of
// conditions (the parts after '?' and the last part after ':').
inline std::vector<std::string> Results(std::string strExpression) {
  for (size_t i = strExpression.find("::"); i != std::string::npos; i = strExpression.find("::", i))
    strExpression.replace(i, 2, "__");  // a scope, not a condition's ':'
  const std::string& krstr = strExpression;
  if (krstr.find('?') == std::string::npos) return {Trim(krstr)};
  std::vector<std::string> v;
  size_t iStart = std::string::npos;
  for (size_t i = 0; i <= krstr.size(); ++i) {
    const char kc = i < krstr.size() ? krstr[i] : '\0';
    if (kc != '?' && kc != ':' && kc != '\0') continue;
    // A part ending at '?' is a condition; one after '?' or ':' ending
    // anywhere else is a result.
    if (iStart != std::string::npos && kc != '?') v.push_back(Trim(krstr.substr(iStart, i - iStart)));
    iStart = i + 1;
  }
  return v;
}

inline void AddNumbers(const std::string& krstrList, std::set<unsigned>& ro) {
  const std::regex kNumber(R"((\d+)u?)");
  for (std::sregex_iterator it(krstrList.begin(), krstrList.end(), kNumber), end; it != end; ++it)
    ro.insert(static_cast<unsigned>(std::stoul((*it)[1].str())));
}

}  // namespace askedtexts

inline std::set<unsigned> TextsAskedForBySources(const std::string& krstrFolder) {
  using namespace askedtexts;
  std::set<unsigned> o;
  const std::regex kCall(R"(\b(?:LoadStringW|SdText)\()");
  const std::regex kConstant(R"(constexpr\s+(?:UINT|unsigned)\s+(k\w+)\s*=\s*(\d+)\s*;)");
  const std::regex kPairs(R"(std::pair<int,\s*UINT>\s+k\w*\[\]\s*=\s*\{([^;]*)\};)");
  const std::regex kPair(R"(\{\s*\d+\s*,\s*(\d+)\s*\})");
  const std::regex kArray(R"(const\s+UINT\s+kau\w*\[\w*\]\s*=\s*\{([^}]*)\};)");
  const std::regex kLoop(R"(for\s*\(\s*UINT\s+\w+\s*:\s*\{([^}]*)\}\))");
  for (const auto& kro : std::filesystem::directory_iterator(krstrFolder)) {
    if (kro.path().extension() != ".cpp") continue;
    const std::string kstr = Read(kro.path());
    std::vector<std::pair<std::string, unsigned>> vConstants;
    for (std::sregex_iterator it(kstr.begin(), kstr.end(), kConstant), end; it != end; ++it)
      vConstants.emplace_back((*it)[1].str(), static_cast<unsigned>(std::stoul((*it)[2].str())));
    for (std::sregex_iterator it(kstr.begin(), kstr.end(), kCall), end; it != end; ++it) {
      const std::string kstrArgument = Argument(kstr, static_cast<size_t>(it->position() + it->length() - 1));
      if (kstrArgument.find(',') != std::string::npos) continue;  // another module's table
      for (const std::string& krstrResult : Results(kstrArgument)) {
        if (std::regex_match(krstrResult, std::regex(R"(\d+)"))) o.insert(static_cast<unsigned>(std::stoul(krstrResult)));
        for (const auto& krConstant : vConstants)
          if (krConstant.first == krstrResult) o.insert(krConstant.second);
      }
    }
    for (std::sregex_iterator it(kstr.begin(), kstr.end(), kPairs), end; it != end; ++it) {
      const std::string kstrTable = (*it)[1].str();
      for (std::sregex_iterator jt(kstrTable.begin(), kstrTable.end(), kPair); jt != end; ++jt)
        o.insert(static_cast<unsigned>(std::stoul((*jt)[1].str())));
    }
    for (const std::regex* kp : {&kArray, &kLoop})
      for (std::sregex_iterator it(kstr.begin(), kstr.end(), *kp), end; it != end; ++it) AddNumbers((*it)[1].str(), o);
  }
  return o;
}

// The folders of the languages the build ships (each holds the main text
// library, textpack.dll).
inline std::vector<std::filesystem::path> ShippedLanguageFolders() {
  std::vector<std::filesystem::path> v;
  const std::filesystem::path kRoot = std::filesystem::path(TestProgramFolder()) / "Ordan" / "Language Data" / "V5.0";
  for (const auto& kro : std::filesystem::directory_iterator(kRoot))
    if (std::filesystem::exists(kro.path() / "textpack.dll")) v.push_back(kro.path());
  return v;
}

// Each shipped language's library words every one of the texts; the
// library loaded afterwards is the last language's, so the caller loads the
// one its other tests read.
inline void ExpectEveryShippedLanguageWords(const std::set<unsigned>& krIds) {
  const auto kvLanguages = ShippedLanguageFolders();
  ASSERT_GE(kvLanguages.size(), 2u);
  for (const std::filesystem::path& kroLanguage : kvLanguages) {
    const std::string kstrLibrary = (kroLanguage / "textpack.dll").string();
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true)) << kstrLibrary;
    for (unsigned u : krIds)
      EXPECT_FALSE(TextResourceLoader::LoadStringW(u).IsBlank()) << "text " << u << " in " << kroLanguage.filename();
  }
}

}  // namespace ordantest
