#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AskedTexts.h"
#include "LanguageTables.h"
#include "PlatformPath.h"
#include "SourceTree.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"

namespace {

// Texts asked for by number that are meant to be empty, each with why.
const std::map<unsigned, const char*> kmapMeantEmpty = {};

struct Library {
  std::string strLanguage;
  std::map<unsigned, std::u16string> mapTexts;
};

// Each shipped language's texts of the numbers, read through the loader.
std::vector<Library> ReadLibraries(const std::set<unsigned>& krIds) {
  std::vector<Library> v;
  for (const std::filesystem::path& kroLanguage : ordantest::ShippedLanguageFolders()) {
    const std::string kstrLibrary = (kroLanguage / "textpack.dll").string();
    EXPECT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true)) << kstrLibrary;
    Library o{kroLanguage.filename().string(), {}};
    for (unsigned u : krIds) o.mapTexts[u] = TextResourceLoader::LoadStringW(u).GetLpcwstr();
    v.push_back(std::move(o));
  }
  EXPECT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());  // the thread's other tests read English
  return v;
}

std::string Joined(const std::vector<std::string>& krv) {
  std::string str;
  for (const std::string& krs : krv) str += (str.empty() ? "" : " ") + krs;
  return "[" + str + "]";
}

// What is wrong with the libraries for the texts asked for, a line each:
// a text a language lacks, a text formatted with more or fewer values than
// it has placeholders, a language whose placeholders differ from English.
std::vector<std::string> Faults(const ordantest::AskedTexts& krAsked, const std::set<unsigned>& krDefinition) {
  std::map<unsigned, std::string> mapWhere = krAsked.mapWhere;
  for (unsigned u : krDefinition) mapWhere.emplace(u, "the UI definition");
  std::set<unsigned> oIds;
  for (const auto& kr : mapWhere) oIds.insert(kr.first);
  const std::vector<Library> kvLibraries = ReadLibraries(oIds);
  std::vector<std::string> v;
  const Library* pEnglish = nullptr;
  for (const Library& kr : kvLibraries)
    if (kr.strLanguage == "en-us") pEnglish = &kr;
  if (pEnglish == nullptr) return {"no English library"};
  for (const Library& krLibrary : kvLibraries)
    for (const auto& kr : mapWhere) {
      if (kmapMeantEmpty.count(kr.first) != 0) continue;
      const std::u16string& krstr = krLibrary.mapTexts.at(kr.first);
      if (krstr.empty()) {
        v.push_back(krLibrary.strLanguage + " lacks text " + std::to_string(kr.first) + " (" + kr.second + ")");
      } else if (&krLibrary != pEnglish && !pEnglish->mapTexts.at(kr.first).empty() &&
                 ordantest::Placeholders(krstr) != ordantest::Placeholders(pEnglish->mapTexts.at(kr.first))) {
        v.push_back(krLibrary.strLanguage + " text " + std::to_string(kr.first) + " has the placeholders " +
                    Joined(ordantest::Placeholders(krstr)) + ", English " +
                    Joined(ordantest::Placeholders(pEnglish->mapTexts.at(kr.first))));
      }
    }
  for (const auto& kr : krAsked.mapFormatArguments) {
    const auto kvPlaceholders = ordantest::Placeholders(pEnglish->mapTexts.at(kr.first));
    if (!pEnglish->mapTexts.at(kr.first).empty() && kvPlaceholders.size() != kr.second)
      v.push_back("text " + std::to_string(kr.first) + " has " + std::to_string(kvPlaceholders.size()) +
                  " placeholders, formatted with " + std::to_string(kr.second) + " values (" +
                  krAsked.mapFormatWhere.at(kr.first) + ")");
  }
  return v;
}

std::string UIDefinitionRecords() { return ORDAN_UI_DEFINITION_RECORDS; }

}  // namespace

TEST(TextLibraryCoverageTest, EveryTextTheSuiteAsksForIsWordedInEveryShippedLanguage) {
  const ordantest::AskedTexts koAsked = ordantest::ScanSourcesForAskedTexts(ordantest::SourceDir());
  const std::set<unsigned> koDefinition = ordantest::TextsOfTheUIDefinition(UIDefinitionRecords());
  ASSERT_GT(koAsked.mapWhere.size(), 500u);  // the scan found the calls, helpers and tables
  ASSERT_GT(koDefinition.size(), 100u);      // and the definition's texts
  ASSERT_GE(ordantest::ShippedLanguageFolders().size(), 2u);
  const std::vector<std::string> kv = Faults(koAsked, koDefinition);
  std::string str;
  for (const std::string& krs : kv) str += krs + "\n";
  EXPECT_TRUE(kv.empty()) << kv.size() << " faults:\n" << str;
}

// A text that messages of different subjects share names none of them: the
// activity text of the update check, of the extended printer search and of
// the directory search; the caption of a full phone book and of a directory
// search with more names than are shown.
TEST(TextLibraryCoverageTest, ATextMessagesOfDifferentSubjectsShareNamesNoneOfThem) {
  const struct {
    unsigned uId;
    std::map<std::string, std::vector<std::u16string>> mapSubjects;  // by language
  } kaShared[] = {
      {988, {{"en-us", {u"ompatibility", u"irector", u"rinter"}}, {"de", {u"ompatibilität", u"erzeichnis", u"rucker"}}}},
      {3605, {{"en-us", {u"hone", u"irector"}}, {"de", {u"elefon", u"erzeichnis"}}}},
  };
  std::set<unsigned> oIds;
  for (const auto& kr : kaShared) oIds.insert(kr.uId);
  const std::vector<Library> kvLibraries = ReadLibraries(oIds);
  ASSERT_GE(kvLibraries.size(), 2u);
  for (const Library& krLibrary : kvLibraries)
    for (const auto& kr : kaShared) {
      const auto kit = kr.mapSubjects.find(krLibrary.strLanguage);
      if (kit == kr.mapSubjects.end()) continue;
      const std::u16string& krstr = krLibrary.mapTexts.at(kr.uId);
      EXPECT_FALSE(krstr.empty()) << kr.uId << " in " << krLibrary.strLanguage;
      for (const std::u16string& krstrSubject : kit->second)
        EXPECT_EQ(krstr.find(krstrSubject), std::u16string::npos)
            << "text " << kr.uId << " in " << krLibrary.strLanguage << " names one of its messages' subjects";
    }
}

// The definition names no text by its English words that the English
// library holds: such a literal reads in English in every language, where
// the library's number reads in each one's own words. The literals it keeps
// read alike in every language: numbers, a format, colour channels' letters
// and their models' abbreviations.
TEST(TextLibraryCoverageTest, TheUIDefinitionNamesTheLibrarysTextsByNumber) {
  const std::set<std::string> koLiterals = ordantest::LiteralsOfTheUIDefinition(UIDefinitionRecords());
  ASSERT_EQ(koLiterals.count("RGB"), 1u);  // the records' literals were found
  for (const std::string& krstr : koLiterals) {
    const bool kfNumber = !krstr.empty() && krstr.find_first_not_of("0123456789") == std::string::npos;
    const bool kfLetters = krstr.size() <= 3 && krstr.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ:") == std::string::npos;
    EXPECT_TRUE(kfNumber || kfLetters || krstr == "%s" || krstr.find_first_not_of(' ') == std::string::npos)
        << "the definition words \"" << krstr << "\" in English: name a library text";
  }
  std::string strError;
  const std::map<uint32_t, std::string> kmapEnglish = ordantest::LanguageTableTexts("en-us", &strError);
  ASSERT_GT(kmapEnglish.size(), 1000u) << strError;
  for (const auto& [kuId, krstr] : kmapEnglish)
    EXPECT_EQ(koLiterals.count(krstr), 0u) << "the definition writes \"" << krstr << "\" where the library has text " << kuId;
}

// The scan finds a text asked for through a helper and a table of a tree of
// its own, and the check names it and a text formatted with too few values.
TEST(TextLibraryCoverageTest, APlantedTextNoLibraryHoldsIsNamed) {
  const std::filesystem::path kRoot = std::filesystem::path(testing::TempDir()) / "planted-texts";
  std::filesystem::remove_all(kRoot);
  std::filesystem::create_directories(kRoot / "module" / "tests");
  std::ofstream(kRoot / "module" / "Planted.cpp")
      << "namespace {\n"
         "constexpr UINT kuPlantedCaption = 65003;\n"
         "struct PlantedRow {\n  int iControl;\n  UINT uTextId;\n};\n"
         "const PlantedRow kaRows[] = {{1, 65004}, {2, 0}};\n"
         "CXString PlText(UINT u) { return TextResourceLoader::LoadStringW(u); }\n"
         "void Ask(HWND h, UINT uMessage, UINT uCaption) {\n"
         "  MessageBoxW(h, PlText(uMessage), PlText(uCaption), MB_OK);\n}\n"
         "}  // namespace\n"
         "void Planted(bool f) {\n"
         "  Ask(nullptr, f ? 65001 : 65002, kuPlantedCaption);  // LoadStringW(65009) in a comment\n"
         "  CXString::FormatString(TextResourceLoader::LoadStringW(1857).GetLpcwstr(), u\"LoadStringW(65010)\");\n"
         "}\n";
  std::ofstream(kRoot / "module" / "tests" / "PlantedTest.cpp") << "auto k = TextResourceLoader::LoadStringW(65011);\n";
  const ordantest::AskedTexts koAsked = ordantest::ScanSourcesForAskedTexts(kRoot.string());
  EXPECT_EQ(koAsked.Ids(), (std::set<unsigned>{1857, 65001, 65002, 65003, 65004}));
  const std::vector<std::string> kv = Faults(koAsked, {65005});
  std::set<std::string> oFaults(kv.begin(), kv.end());
  for (unsigned u : {65001, 65002, 65003, 65004})
    EXPECT_EQ(oFaults.count("en-us lacks text " + std::to_string(u) + " (module/Planted.cpp:" +
                            std::to_string(u == 65004 ? 7 : 14) + ")"), 1u) << u;
  EXPECT_EQ(oFaults.count("de lacks text 65005 (the UI definition)"), 1u);
  EXPECT_EQ(oFaults.count("text 1857 has 2 placeholders, formatted with 1 values (module/Planted.cpp:15)"), 1u);
  std::filesystem::remove_all(kRoot);
}

// A helper's call that leaves out defaulted arguments is read, and a text
// parameter it leaves out asks for its default; a constructor with
// initialisers is a helper, and an object it makes its call.
TEST(TextLibraryCoverageTest, CallsThatLeaveOutDefaultedArgumentsAreRead) {
  const std::filesystem::path kRoot = std::filesystem::path(testing::TempDir()) / "planted-defaults";
  std::filesystem::remove_all(kRoot);
  std::filesystem::create_directories(kRoot / "module");
  std::ofstream(kRoot / "module" / "Asker.h")
      << "class Asker {\n public:\n"
         "  Asker(HWND h, UINT uTitle, UINT uText = 65023);\n"
         "  int Show(UINT uText, UINT uCaption = 65022) const;\n"
         " private:\n  HWND m_h;\n  CXString m_csTitle, m_csText;\n};\n";
  std::ofstream(kRoot / "module" / "Asker.cpp")
      << "namespace {\n"
         "int Ask(HWND h, UINT uText, UINT uCaption, const CXString* pcs = nullptr) {\n"
         "  return MessageBoxW(h, TextResourceLoader::LoadStringW(uText).GetLpcwstr(),\n"
         "                     TextResourceLoader::LoadStringW(uCaption).GetLpcwstr(), MB_OK);\n}\n"
         "}  // namespace\n"
         "Asker::Asker(HWND h, UINT uTitle, UINT uText) : m_h(h), m_csTitle{} {\n"
         "  m_csTitle = TextResourceLoader::LoadStringW(uTitle);\n"
         "  m_csText = TextResourceLoader::LoadStringW(uText);\n}\n"
         "int Asker::Show(UINT uText, UINT uCaption) const { return Ask(m_h, uText, uCaption); }\n"
         "void Planted() {\n"
         "  Ask(nullptr, 65020, 65021);\n"
         "  Asker oAsker(nullptr, 65024);\n"
         "  oAsker.Show(65025);\n"
         "  Asker(nullptr, 65026, 65027).Show(65028, 65029);\n"
         "}\n";
  const ordantest::AskedTexts koAsked = ordantest::ScanSourcesForAskedTexts(kRoot.string());
  EXPECT_EQ(koAsked.Ids(), (std::set<unsigned>{65020, 65021, 65022, 65023, 65024, 65025, 65026, 65027, 65028, 65029}));
  std::filesystem::remove_all(kRoot);
}

TEST(TextLibraryCoverageTest, PlaceholdersAreReadAsTheFormattingFunctionsReadThem) {
  const struct {
    const char16_t* psz;
    std::vector<std::string> v;
  } kCases[] = {{u"no values", {}},
                {u"%s of %d", {"s", "d"}},
                {u"100%% and %-10ls, %I64d", {"ls", "I64d"}},
                {u"%5.2f%%", {"f"}},
                {u"50 % off", {}}};
  for (const auto& k : kCases) EXPECT_EQ(ordantest::Placeholders(k.psz), k.v) << std::string(k.psz, k.psz + 4);
}
