/*
 * Runs the text library loader against small table files written to a temporary folder, one folder
 * per language. The fixture makes the loader forget its per-thread libraries before and after each
 * test, because that state belongs to the loader and outlives a test object. A test picks a
 * library for its thread with one of the Initialize calls, then reads texts, language codes and
 * names back. CheckReports clears the recorded messages when it is built, so it has to stand
 * before the calls whose reports it judges. The last test reads the built English library instead
 * of a temporary one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "DataModelVocabulary.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

constexpr HRESULT kLoaderE_FAIL = static_cast<HRESULT>(0x80004005);
// Facility 7 (Win32) with error 0x7A, ERROR_INSUFFICIENT_BUFFER. The literal is too large for a
// signed 32-bit integer, hence the cast.
constexpr HRESULT kLoaderInsufficient = static_cast<HRESULT>(0x8007007A);

// The source text of the loader's failed condition. CheckReports::Has compares it character for
// character, so it must change together with the expression in the loader.
const char16_t kNoLibrary[] = u"pIterator != m_oLoadedDlls.end()";

// Three languages share id 1 with a different text each, so reading id 1 shows which library
// answered.
class TextResourceLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextResourceLoader::ForgetThreadsForTesting();
    // Ids 1523 and 1197 hold the language names that GetTranslatedStringForLanguage looks up. Id 7
    // is cut by a short buffer in TextForms, and id 8 is a long text that has to come back whole.
    m_root.Write("V5.0/en-us/textpack.dll", Table({{1, "One"},
                                                   {42, "Forty-two"},
                                                   {1523, "English"},
                                                   {1197, "German"},
                                                   {7, "twelve chars"},
                                                   {8, std::string(600, 'L')},
                                                   {4491, "Feeder %d (Tray %d)"}}));
    m_root.Write("V5.0/de/textpack.dll", Table({{1, "Eins"}, {1523, "Englisch"}, {1197, "Deutsch"}}));
    m_root.Write("V5.0/he/textpack.dll", Table({{1, "\xD7\x90\xD7\x97\xD7\x93"}}));
  }
  void TearDown() override {
    // This runs before m_root is destroyed, so the loader drops its libraries while their files
    // still exist.
    TextResourceLoader::ForgetThreadsForTesting();
    // The language override is global too; without this the pair set by one test would reach the
    // next.
    plat::SetUILanguagesForTesting(0, 0);
  }
  // The folder name doubles as the language code: after loading this path, GetCurrentLanguage
  // returns the name of the folder that holds the file.
  CXString Library(const std::string& code) const { return m_root.Path("V5.0/" + code + "/textpack.dll"); }
  TempFolder m_root;
};

TEST_F(TextResourceLoaderTest, LanguageIdentifiers) {
  struct Row {
    WORD id;
    const char16_t* code;
    bool check;
  };
  // A language id keeps the primary language in its low 10 bits and the sublanguage above: 0x0809
  // is primary 9, sublanguage 2, and still gives en-us. Chinese (primary 4) is split by
  // sublanguage: 1, 3 and 5 give zh-cht, 2 and 4 give zh-chs. The rows marked true fall back to a
  // default and must report it once.
  const Row rows[] = {
      {0x0409, u"en-us", false},  {0x0809, u"en-us", false},  {0x0C0A, u"es", false},
      {0x0816, u"pt-br", false},  {0x081A, u"hr", false},     {0x0414, u"no", false},
      {0x0814, u"no", false},     {0x0404, u"zh-cht", false}, {0x0C04, u"zh-cht", false},
      {0x1404, u"zh-cht", false}, {0x0804, u"zh-chs", false}, {0x1004, u"zh-chs", false},
      {0x040D, u"he", false},     {0x0422, u"uk", false},     {0x040F, u"en-us", true},
      {0x0004, u"zh-cht", true},
  };
  for (const Row& r : rows) {
    CheckReports reports;
    EXPECT_EQ(Str(TextResourceLoader::GetLanguageFromID(r.id)), r.code) << r.id;
    EXPECT_EQ(reports.Count(), r.check ? 1 : 0) << r.id;
  }
  CheckReports reports;
  TextResourceLoader::GetLanguageFromID(0x040F);
  // The primary part is 0x040F & 0x3FF = 0xF, and both numbers are printed in hex without leading
  // zeros.
  EXPECT_TRUE(reports.Contains(
      u"Unhandled Locale in Driver (Locale = 0x40f, Primary = 0xf).  Defaulting to English"));
}

TEST_F(TextResourceLoaderTest, LanguageSettingsAndLibraryNames) {
  // German for the user and French for the system: with two different values each result shows
  // which of them was read.
  plat::SetUILanguagesForTesting(0x0407, 0x040C);
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_UNSPECIFIED)),
            u"de");  // the user's, not the system's
  EXPECT_EQ(
      Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_USE_SYSTEM)),
      u"de");
  EXPECT_EQ(Str(TextResourceLoader::GetSystemLanguage()), u"fr");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_BG)), u"bg");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_EN_US)), u"en-us");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_ZH_CHT)), u"zh-cht");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_AR)), u"ar");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_LANGUAGE_HR)), u"hr");
  // This setting has a pseudo code of its own. LanguageNamesAndCodes shows that it has no display
  // name and causes no report.
  EXPECT_EQ(Str(TextResourceLoader::GetLanguageCodeForLanguageSetting(
                DataModelIds::VAL_LANGUAGE_RESOURCE_IDS)),
            u"kvnd-language-resource-ids");
  {
    CheckReports reports;
    // An id that is no language gives an empty code and a report; there is no fallback to English
    // as in GetLanguageFromID.
    EXPECT_TRUE(
        TextResourceLoader::GetLanguageCodeForLanguageSetting(DataModelIds::VAL_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL_HCF_OVERSIZED).IsEmpty());
    EXPECT_TRUE(reports.Contains(u"Unsupported Language found in GenerateTextDllFilepath()!"));
  }
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"O")), u"textpack.dll");
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"VL")), u"ftextpack.dll");
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"K")), u"dtextpack.dll");
  EXPECT_EQ(Str(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"R")), u"stextpack.dll");
  // Company codes are matched by case: the lower-case forms of two accepted codes give an empty
  // name.
  EXPECT_TRUE(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"o").IsEmpty());
  EXPECT_TRUE(TextResourceLoader::GetCompanySpecificLanguageDllFileNameForCode(u"vl").IsEmpty());
}

TEST_F(TextResourceLoaderTest, ThreadsShareOneModulePerPath) {
  ASSERT_TRUE(TextResourceLoader::Initialize(Library("en-us"), false));
  const HINSTANCE hMain = TextResourceLoader::GetInstance();
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"en-us");
  HINSTANCE hSame = nullptr, hOther = nullptr;
  CXString csOtherLanguage, csOtherText;
  // join() ends the thread before the variables captured by reference are read, so they need no
  // lock.
  std::thread([&] {
    // The comma operator fixes the order: Initialize is finished before GetInstance is called.
    TextResourceLoader::Initialize(Library("en-us"), false), hSame = TextResourceLoader::GetInstance();
  }).join();
  std::thread([&] {
    TextResourceLoader::Initialize(Library("de"), false);
    hOther = TextResourceLoader::GetInstance();
    csOtherLanguage = TextResourceLoader::GetCurrentLanguage();
    csOtherText = TextResourceLoader::LoadStringW(1);
  }).join();
  EXPECT_EQ(hMain, hSame);
  EXPECT_NE(hMain, hOther);
  EXPECT_EQ(Str(csOtherLanguage), u"de");
  EXPECT_EQ(Str(csOtherText), u"Eins");
  // The German library loaded on the other thread has not replaced the one of this thread.
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1)), u"One");
}

TEST_F(TextResourceLoaderTest, ForceReplacesAndWithoutForceTheFirstStays) {
  ASSERT_TRUE(TextResourceLoader::Initialize(Library("en-us"), false));
  // A thread that already has a library gets true without a load, so true does not mean that the
  // given path is in use.
  EXPECT_TRUE(TextResourceLoader::Initialize(Library("de"), false));
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1)), u"One");
  EXPECT_TRUE(
      TextResourceLoader::Initialize(m_root.Path("nothing/here.dll"), false));  // path not even looked at
  ASSERT_TRUE(TextResourceLoader::Initialize(Library("de"), true));
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1)), u"Eins");
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
  // A forced load that fails leaves the thread without a library.
  EXPECT_FALSE(TextResourceLoader::Initialize(m_root.Path("nothing/here.dll"), true));
  // Built after the failed load, so the report found below comes from LoadStringW and not from
  // Initialize.
  CheckReports reports;
  EXPECT_TRUE(TextResourceLoader::LoadStringW(1).IsEmpty());
  EXPECT_TRUE(reports.Has(kNoLibrary));
}

TEST_F(TextResourceLoaderTest, AShortPathLoadsWithoutALanguage) {
  m_root.Write("short.dll", Table({{1, "Short"}}));
  // "Z:\tmp\texts-x\short.dll" has more than three parts; a path of two parts
  // ("Z:\x.dll") would be refused by nothing but would set no language.
  const CXString csPath = m_root.Path("short.dll");
  ASSERT_TRUE(TextResourceLoader::Initialize(csPath, false));
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1)), u"Short");
  // The folder above the file is the temporary one, whose name ends in random characters, so the
  // test can ask for a code but not for a fixed one.
  EXPECT_FALSE(TextResourceLoader::GetCurrentLanguage().IsEmpty());
}

TEST_F(TextResourceLoaderTest, AThreadWithoutLibrary) {
  CheckReports reports;
  EXPECT_TRUE(TextResourceLoader::LoadStringW(1).IsEmpty());
  // Filled with a visible character so that the check of sz[0] proves the loader wrote a
  // terminator although it returned a failure.
  WCHAR sz[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(kLoaderE_FAIL, TextResourceLoader::LoadStringW(1, sz, sizeof(sz)));
  EXPECT_EQ(0, sz[0]);
  EXPECT_EQ(nullptr, TextResourceLoader::GetInstance());
  EXPECT_FALSE(TextResourceLoader::IsRightToLeftLanguage());
  EXPECT_TRUE(TextResourceLoader::GetHyperlinkLanguageCodes().IsEmpty());
  EXPECT_TRUE(reports.Has(kNoLibrary));
  EXPECT_TRUE(reports.Has(u"pIterator != m_oLoadedLanguages.end()"));
  EXPECT_TRUE(reports.Contains(
      u"TextResourceLoader::GetInstance was called prior to TextResourceLoader::Initialize"));
  // Nothing to take from other threads either.
  EXPECT_FALSE(TextResourceLoader::InitializeByUsingFirstAvailableThreadData());
  EXPECT_TRUE(reports.Has(u"m_oLoadedDlls.size()"));
}

TEST_F(TextResourceLoaderTest, TextForms) {
  ASSERT_TRUE(TextResourceLoader::Initialize(Library("en-us"), false));
  EXPECT_EQ(TextResourceLoader::LoadStringW(8).GetLength(), 600);
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(0x100000000ULL + 1)), u"One");  // low 32 bits
  WCHAR sz[8];
  // The size is in bytes: 10 bytes are 5 characters, which leaves room for "twel" and the
  // terminator out of the 12 characters of id 7.
  EXPECT_EQ(kLoaderInsufficient, TextResourceLoader::LoadStringW(7, sz, 10));
  EXPECT_EQ(std::u16string(sz), u"twel");
  // An id that the table lacks is no failure: the result is 0 and the buffer is emptied, which
  // replaces the "twel" left by the call before.
  EXPECT_EQ(0, TextResourceLoader::LoadStringW(999, sz, sizeof(sz)));
  EXPECT_EQ(std::u16string(sz), u"");
  // Leading blanks are skipped and the number ends at the first character that is no digit, so
  // this reads id 42.
  EXPECT_EQ(Str(TextResourceLoader::LoadStringFromResourceIdString(u"  42abc")), u"Forty-two");
  CheckReports reports;
  EXPECT_TRUE(TextResourceLoader::LoadStringFromResourceIdString(u"abc").IsEmpty());  // string 0
  EXPECT_EQ(reports.Count(), 0);
}

TEST_F(TextResourceLoaderTest, RightToLeftLanguages) {
  struct Row {
    const char* folder;
    bool rtl;
  };
  // Folders in other letter cases show that the right-to-left check ignores case, unlike the name
  // lookup in LanguageNamesAndCodes.
  m_root.Write("V5.0/AR/textpack.dll", Table({{1, "a"}}));
  m_root.Write("V5.0/He/textpack.dll", Table({{1, "h"}}));
  const Row rows[] = {{"he", true}, {"AR", true}, {"He", true}, {"de", false}, {"en-us", false}};
  for (const Row& r : rows) {
    // Force is needed from the second row on; without it the thread would keep "he" and the later
    // rows would test the wrong library.
    ASSERT_TRUE(TextResourceLoader::Initialize(Library(r.folder), true));
    EXPECT_EQ(TextResourceLoader::IsRightToLeftLanguage(), r.rtl) << r.folder;
  }
}

TEST_F(TextResourceLoaderTest, LanguageNamesAndCodes) {
  ASSERT_TRUE(TextResourceLoader::Initialize(Library("de"), false));
  // The name comes from the loaded library, so with German loaded the English language is called
  // "Englisch".
  EXPECT_EQ(Str(TextResourceLoader::GetTranslatedStringForLanguage(u"en-us")), u"Englisch");
  EXPECT_EQ(Str(TextResourceLoader::GetTranslatedStringForLanguage(u"de")), u"Deutsch");
  {
    CheckReports reports;
    // Language codes are matched by case here, so "EN-US" is unknown, gives an empty name and is
    // reported.
    EXPECT_TRUE(TextResourceLoader::GetTranslatedStringForLanguage(u"EN-US").IsEmpty());
    EXPECT_TRUE(reports.Contains(u"Unhandled Language EN-US in GetTranslatedStringForLanguage()"));
  }
  {
    CheckReports reports;
    // The pseudo code has an empty name on purpose of the table, not by failure: neither call may
    // report, and the upper-case form passes here too.
    EXPECT_TRUE(TextResourceLoader::GetTranslatedStringForLanguage(u"KVND-LANGUAGE-RESOURCE-IDS").IsEmpty());
    EXPECT_TRUE(TextResourceLoader::GetTelemetryStringForLanguage(u"kvnd-language-resource-ids").IsEmpty());
    EXPECT_EQ(reports.Count(), 0);
  }
  // Telemetry names stay English while the German library is loaded.
  EXPECT_EQ(Str(TextResourceLoader::GetTelemetryStringForLanguage(u"nl")), u"Netherlands");
  EXPECT_EQ(Str(TextResourceLoader::GetTelemetryStringForLanguage(u"kvnd-language-use-system")),
            u"Use System Language");
  {
    CheckReports reports;
    EXPECT_TRUE(TextResourceLoader::GetTelemetryStringForLanguage(u"xx").IsEmpty());
    EXPECT_TRUE(reports.Contains(u"Unhandled Language xx in GetTelemetryStringForLanguage()"));
  }
  const auto& registration = TextResourceLoader::GetRegistrationLanguageAbbreviations();
  // Pins the size of the language table. A language added to the loader has to be counted here,
  // and the last test then expects an English name for it.
  EXPECT_EQ(registration.size(), 28u);
  EXPECT_EQ(Str(registration.at(u"ja")), u"JP");
  EXPECT_EQ(Str(registration.at(u"zh-cht")), u"CH");
  EXPECT_EQ(Str(TextResourceLoader::GetLanguage128Codes().at(u"ar")), u"arabic");
  EXPECT_EQ(Str(TextResourceLoader::GetHyperlinkLangCodes().at(u"da")), u"dansk");
  // This call answers for the language loaded on the thread, here de, while GetHyperlinkLangCodes
  // above returns the whole map.
  EXPECT_EQ(Str(TextResourceLoader::GetHyperlinkLanguageCodes()), u"german");
}

TEST_F(TextResourceLoaderTest, FirstAvailableThreadData) {
  // The thread has ended before its data is asked for, so the loader must keep a thread's entry
  // beyond the life of the thread.
  std::thread([&] { TextResourceLoader::Initialize(Library("de"), false); }).join();
  ASSERT_TRUE(TextResourceLoader::InitializeByUsingFirstAvailableThreadData());
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(1)), u"Eins");
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
}

TEST_F(TextResourceLoaderTest, PathFallbacksAndInstalledLanguages) {
  const CXString csRoot = m_root.Path("V5.0");
  // The language is installed.
  EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(csRoot, u"de", u"textpack.dll",
                                                            m_root.Path("no.cab"), m_root.Path())),
            Str(Library("de")));
  {
    // Missing: after a failed unpack, the first installed language, en-us first.
    CheckReports reports;
    // French has no folder and the package does not exist, so the call must fall back. Among the
    // installed en-us, de and he, en-us wins.
    EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(csRoot, u"fr", u"textpack.dll",
                                                              m_root.Path("no.cab"), m_root.Path())),
              Str(Library("en-us")));
    EXPECT_FALSE(reports.Contains(u"Unable to load ANY text Resource DLLs"));
  }
  {
    // With French as the one installed language, a request for German ends there, which shows that
    // the fallback does not depend on en-us.
    TempFolder only;
    only.Write("V5.0/fr/textpack.dll", Table({{1, "Un"}}));
    CheckReports reports;
    EXPECT_EQ(Str(TextResourceLoader::GenerateTextDllFilePath(only.Path("V5.0"), u"de", u"textpack.dll",
                                                              only.Path("no.cab"), only.Path())),
              Str(only.Path("V5.0/fr/textpack.dll")));
    // Nothing at all: still a path, and the report.
    TempFolder empty;
    EXPECT_FALSE(TextResourceLoader::GenerateTextDllFilePath(empty.Path("V5.0"), u"de", u"textpack.dll",
                                                             empty.Path("no.cab"), empty.Path())
                     .IsEmpty());
    EXPECT_TRUE(reports.Contains(u"Unable to load ANY text Resource DLLs"));
  }
  std::vector<CXString> vec{u"keep"};
  // The list is extended, not replaced: "keep" stays in front and the three installed languages
  // follow, which makes four.
  TextResourceLoader::DetermineInstalledLanguageList(csRoot, u"textpack.dll", vec);
  ASSERT_EQ(vec.size(), 4u);
  EXPECT_EQ(Str(vec[0]), u"keep");
  std::vector<CXString> none;
  // A language counts as installed for one file name. The same folders give nothing for a name
  // that none of them holds.
  TextResourceLoader::DetermineInstalledLanguageList(csRoot, u"ftextpack.dll", none);
  EXPECT_TRUE(none.empty());
}

TEST_F(TextResourceLoaderTest, DesignatedStartingPathFollowsTheUserLanguage) {
  // User and system language differ again, so a result of de proves that the user's language was
  // followed.
  plat::SetUILanguagesForTesting(0x0407, 0x0409);
  ASSERT_TRUE(
      TextResourceLoader::InitializeFromDesignatedStartingPath(m_root.Path("V5.0"), u"textpack.dll", false));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"de");
  plat::SetUILanguagesForTesting(0x040C, 0x0409);  // French is not installed: en-us comes first
  // The thread still holds German from the first half, so the new choice takes effect through
  // force alone.
  ASSERT_TRUE(
      TextResourceLoader::InitializeFromDesignatedStartingPath(m_root.Path("V5.0"), u"textpack.dll", true));
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"en-us");
}

TEST_F(TextResourceLoaderTest, TheBuiltEnglishLibraryBesideToolbase) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  EXPECT_EQ(Str(TextResourceLoader::GetCurrentLanguage()), u"en-us");
  EXPECT_EQ(Str(TextResourceLoader::LoadStringW(2472)),
            u"An error occurred while processing the job ticket file.");
  // A format of the library filled with its arguments.
  CXString csFeeder;
  // This form of Format takes a module and a string id, and reads the pattern from the library
  // before it fills in 2 and 3.
  csFeeder.Format(TextResourceLoader::GetInstance(), 4491u, 2, 3);
  EXPECT_EQ(Str(csFeeder), u"Feeder 2 (Tray 3)");
  // Every own-name id of the language table has an English text.
  for (const auto& row : TextResourceLoader::GetRegistrationLanguageAbbreviations()) {
    EXPECT_FALSE(TextResourceLoader::GetTranslatedStringForLanguage(row.first).IsEmpty())
        << Narrow(row.first);
  }
}

}  // namespace
