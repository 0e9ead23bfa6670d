#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "PeerProgram.h"
#include "PlatformRoot.h"
#include "UTF8Ini.h"

namespace {

namespace fs = std::filesystem;

constexpr const char16_t* kszIni = u"C:\\wm.ini";

class UTF8IniTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c);
  }
  fs::path Host() const { return m_c / "wm.ini"; }
  void Put(const std::string& krstr) { std::ofstream(Host(), std::ios::binary) << krstr; }
  // Files older than the file system's time steps, so that a batch keeps
  // what it loaded of them.
  static void LetTheFilesAge() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }
  std::string Get() const {
    std::ifstream in(Host(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The wide read of a key, or a marker for the result.
  std::u16string Read(const char16_t* pszSection, const char16_t* pszKey, DWORD dwSize = 64,
                      LONG* plResult = nullptr) {
    std::u16string str(dwSize, u'#');
    const LONG lResult = UTF8Ini().CustomGetPrivateProfileString(pszSection, pszKey, u"-", str.data(), dwSize, kszIni);
    if (plResult != nullptr) *plResult = lResult;
    return str.substr(0, str.find(u'\0'));
  }
  fs::path m_c;
};

TEST_F(UTF8IniTest, WritesCreateSectionsAndKeysInPlace) {
  UTF8Ini ini;
  EXPECT_TRUE(ini.CustomWritePrivateProfileString(u"S", u"K", u"V", kszIni));
  EXPECT_EQ("[S]\r\nK=V\r\n", Get());

  struct Case {
    const char* name;
    std::string before;
    const char16_t *section, *key, *value;
    std::string after;
  } cases[] = {
      {"a second key lands before the next header", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", u"A", u"k", u"v",
       "[A]\r\nx=1\r\nk=v\r\n[B]\r\ny=2\r\n"},
      {"a new section goes at the end", "[A]\r\nx=1\r\n", u"B", u"k", u"v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"a last line without its break keeps it", "[A]\r\nx=1", u"A", u"k", u"v", "[A]\r\nx=1\r\nk=v\r\n"},
      {"a replaced value takes the blank lines after it", "[A]\r\nx=1\r\n\r\n\r\ny=2\r\n", u"A", u"x", u"22",
       "[A]\r\nx=22\r\ny=2\r\n"},
      {"a key is deleted with its line", "[A]\r\nx=1\r\ny=2\r\n", u"A", u"x", nullptr, "[A]\r\ny=2\r\n"},
      {"a missing key deletes nothing", "[A]\r\nx=1\r\n", u"A", u"q", nullptr, "[A]\r\nx=1\r\n"},
      {"a section is deleted up to the next header", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", u"A", nullptr, nullptr,
       "[B]\r\ny=2\r\n"},
      {"a '[' inside a value does not end a section", "[A]\r\nv=see [s] here\r\n[B]\r\n", u"A", u"k", u"v",
       "[A]\r\nv=see [s] here\r\nk=v\r\n[B]\r\n"},
      {"a '[' inside a value is no section to delete", "[A]\r\nv=see [s] here\r\n", u"s", nullptr, nullptr,
       "[A]\r\nv=see [s] here\r\n"},
      {"non-ASCII text is written as UTF-8", "", u"W\u00e4", u"N\u00e4me", u"\u20ac", "[W\xc3\xa4]\r\nN\xc3\xa4me=\xe2\x82\xac\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.before);
    EXPECT_TRUE(UTF8Ini().CustomWritePrivateProfileString(c.section, c.key, c.value, kszIni));
    EXPECT_EQ(c.after, Get());
  }
}

TEST_F(UTF8IniTest, KeyLinesMatchByTheirRules) {
  struct Case {
    const char* name;
    std::string content;
    const char16_t* key;
    std::u16string value;  // u"-" for not found
  } cases[] = {
      {"spaces before '='", "[S]\r\nName   =x\r\n", u"Name", u"x"},
      {"a longer name", "[S]\r\nNamex=y\r\n", u"Name", u"-"},
      {"case-blind on an inner line", "[S]\r\nNAME=z\r\n", u"Name", u"z"},
      {"exact on the last line with one break", "[S]\r\nNAME=z\n", u"Name", u"-"},
      {"exact on the last line without a break", "[S]\r\nNAME=z", u"Name", u"-"},
      {"the last line itself", "[S]\r\nName=z", u"Name", u"z"},
      {"the value is kept untrimmed", "[S]\r\nk= a ;b \r\n", u"k", u" a ;b "},
      {"the first '=' divides", "[S]\r\nk=a=b\r\n", u"k", u"a=b"},
      {"headers compare exactly", "[s]\r\nk=v\r\n", u"k", u"-"},
      {"a header with blanks is another", "[ S]\r\nk=v\r\n", u"k", u"-"},
      {"a byte-order mark hides the header", "\xEF\xBB\xBF[S]\r\nk=v\r\n", u"k", u"-"},
      {"the section ends at the next header", "[S]\r\n[T]\r\nk=v\r\n", u"k", u"-"},
      {"only the first key wins", "[S]\r\nk=1\r\nk=2\r\n", u"k", u"1"},
      {"keys before a header are never found", "k=v\r\n[S]\r\n", u"k", u"-"},
      {"lines broken by a line feed alone", "[S]\nj=1\nk=v\n", u"k", u"v"},
      {"lines broken by a carriage return alone", "[S]\rj=1\rk=v\r[T]\r", u"k", u"v"},
      {"a carriage return alone inside a line feed's line", "[S]\nk=a\rb\n", u"k", u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.content);
    EXPECT_EQ(c.value, Read(u"S", c.key));
  }
  // The same within a batch, where a section once found is looked into
  // where it starts: first after a look-up of another key, then again.
  for (size_t i = 0; i < std::size(cases); ++i)
    std::ofstream(m_c / ("k" + std::to_string(i) + ".ini"), std::ios::binary) << cases[i].content;
  LetTheFilesAge();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string kstrName = "C:\\k" + std::to_string(i) + ".ini";
    const std::u16string kstrFile(kstrName.begin(), kstrName.end());
    const auto ReadIn = [&](const char16_t* pszKey) {
      std::u16string str(64, u'#');
      UTF8Ini().CustomGetPrivateProfileString(u"S", pszKey, u"-", str.data(), 64, kstrFile.c_str());
      return str.substr(0, str.find(u'\0'));
    };
    const UTF8Ini::ReadBatch kBatch;
    EXPECT_EQ(u"-", ReadIn(u"absent"));
    EXPECT_EQ(cases[i].value, ReadIn(cases[i].key));
    EXPECT_EQ(cases[i].value, ReadIn(cases[i].key));
  }
}

TEST_F(UTF8IniTest, ValuesAreCutToTheBuffer) {
  Put("[S]\r\nk=abcd\r\nu=\xe2\x82\xac\xe2\x82\xac\r\n");
  struct Case {
    const char16_t* key;
    DWORD size;
    LONG result;
    std::u16string value;
  } cases[] = {{u"k", 5, 4, u"abcd"}, {u"k", 4, 4, u"abc"}, {u"k", 1, 3, u""}, {u"u", 8, 6, u"\u20ac\u20ac"},
               {u"u", 2, 6, u"\u20ac"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.size));
    LONG lResult = 0;
    EXPECT_EQ(c.value, Read(u"S", c.key, c.size, &lResult));
    EXPECT_EQ(c.result, lResult);
  }
  // A value of exactly the buffer's size loses its last byte.
  char ach[4] = {};
  EXPECT_EQ(3u, UTF8Ini().CustomGetPrivateProfileStringA("S", "k", nullptr, ach, 4, kszIni));
  EXPECT_STREQ("abc", ach);
  // A default is used for a missing key, and only when it fits.
  EXPECT_EQ(2u, UTF8Ini().CustomGetPrivateProfileStringA("S", "q", "dd", ach, 4, kszIni));
  EXPECT_STREQ("dd", ach);
  EXPECT_EQ(0xFFFFFFFFu, UTF8Ini().CustomGetPrivateProfileStringA("S", "q", "dddd", ach, 4, kszIni));
}

TEST_F(UTF8IniTest, IntegersReadTheLeadingDecimalNumber) {
  Put("[S]\r\na=12abc\r\nb=abc\r\nc=\r\nd= -7\r\ne=99999999999\r\n");
  struct Case {
    const char16_t* key;
    UINT value;
  } cases[] = {{u"a", 12}, {u"b", 0}, {u"c", 5}, {u"d", static_cast<UINT>(-7)}, {u"e", 0x7FFFFFFF}, {u"q", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key, c.key + 1));
    EXPECT_EQ(c.value, UTF8Ini().CustomGetPrivateProfileInt(u"S", c.key, 5, kszIni));
  }
  EXPECT_EQ(5u, UTF8Ini().CustomGetPrivateProfileInt(u"S", u"a", 5, u"C:\\missing.ini"));
  EXPECT_EQ(5u, UTF8Ini().CustomGetPrivateProfileInt(nullptr, u"a", 5, kszIni));
}

TEST_F(UTF8IniTest, AnEmptyOrMissingFileReadsAsNothing) {
  for (const bool fExists : {true, false}) {
    SCOPED_TRACE(fExists);
    fs::remove(Host());
    if (fExists) Put("");
    LONG lResult = -5;
    std::u16string str(8, u'#');
    lResult = UTF8Ini().CustomGetPrivateProfileString(u"S", u"k", u"d", str.data(), 8, kszIni);
    EXPECT_EQ(u'\0', str[0]);
    EXPECT_EQ(0, lResult);
    EXPECT_EQ(9u, UTF8Ini().CustomGetPrivateProfileInt(u"S", u"k", 9, kszIni));
    EXPECT_EQ(fExists, fs::exists(Host()));
  }
}

TEST_F(UTF8IniTest, ListsSectionsAsWholeLinesAndKeysOfASection) {
  Put("[A]\r\nx=1\r\nnot a key\r\ny=see [s] here\r\n[B]\r\n[]\r\n");
  char ach[64];
  std::memset(ach, '#', sizeof ach);
  EXPECT_EQ(5u, UTF8Ini().CustomGetPrivateProfileStringA(nullptr, nullptr, nullptr, ach, sizeof ach, kszIni));
  EXPECT_EQ(std::string("A\0B\0\0", 5), std::string(ach, 5));
  EXPECT_EQ(0u, UTF8Ini().CustomGetPrivateProfileStringA(nullptr, nullptr, nullptr, ach, 4, kszIni));
  EXPECT_EQ(5u, UTF8Ini().CustomGetPrivateProfileStringA("A", nullptr, nullptr, ach, sizeof ach, kszIni));
  EXPECT_EQ(std::string("x\0y\0\0", 5), std::string(ach, 5));
  EXPECT_EQ(0xFFFFFFFFu, UTF8Ini().CustomGetPrivateProfileStringA("C", nullptr, nullptr, ach, sizeof ach, kszIni));
}

TEST_F(UTF8IniTest, RefusesWhatWouldCutOrOverrunTheFile) {
  struct Case {
    const char* name;
    std::string content;
    std::string section;
    std::string value;
  } cases[] = {
      {"an edit beyond the room", "[S]\r\nk=v\r\n", "S", std::string(0x100000 + 2, 'x')},
      {"a file above 16 MiB", "[S]\r\nk=v\r\n" + std::string(16u << 20, ';'), "S", "w"},
      {"a section name above 257 bytes", "[S]\r\n", std::string(258, 's'), "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.content);
    EXPECT_EQ(0u, UTF8Ini().CustomWritePrivateProfileStringA(c.section.c_str(), "k", c.value.c_str(), kszIni));
    EXPECT_EQ(c.content.size(), fs::file_size(Host()));
    EXPECT_TRUE(Get() == c.content);
  }
  // Just within the room still fits.
  Put("");
  EXPECT_EQ(1u, UTF8Ini().CustomWritePrivateProfileStringA("S", "k", std::string(0x100000 - 9, 'x').c_str(), kszIni));
  EXPECT_EQ(0x100000u, fs::file_size(Host()));
}

TEST_F(UTF8IniTest, ALoadForWritingNeverReusesAReadView) {
  Put("[S]\r\nk=v\r\n");
  UTF8Ini ini;
  ASSERT_EQ(1u, ini.LoadWatermarkIniFileForRead(kszIni));
  ASSERT_EQ(1u, ini.LoadWatermarkIniFile(kszIni));
  EXPECT_EQ(0u, ini.DeleteWatermarkIniKeyA("S", "k"));
  EXPECT_EQ(1u, ini.UnloadWatermarkIniFile());
  EXPECT_EQ("[S]\r\n", Get());
}

// The reads of a batch share one load of the file, and each still sees
// every change of it made since the last: through this class, by another
// writer in place (even of the same size), by a file put in its place, or
// its removal (a missing file reads as nothing). A load for writing inside
// a batch works on the file itself.
TEST_F(UTF8IniTest, ReadsOfABatchSeeEveryChangeOfTheFile) {
  const struct {
    const char* pszWhat;
    std::function<void()> change;
    std::u16string expected;
  } kCases[] = {
      {"written through the class",
       [] { ASSERT_TRUE(UTF8Ini().CustomWritePrivateProfileString(u"S", u"K", u"2", kszIni)); }, u"2"},
      {"rewritten in place at the same size", [this] { Put("[S]\r\nK=2\r\n"); }, u"2"},
      {"grown", [this] { Put("[S]\r\nK=22\r\n"); }, u"22"},
      {"replaced by another file",
       [this] {
         std::ofstream(m_c / "other.ini", std::ios::binary) << "[S]\r\nK=3\r\n";
         fs::rename(m_c / "other.ini", Host());
       },
       u"3"},
      {"removed", [this] { fs::remove(Host()); }, u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    Put("[S]\r\nK=1\r\n");
    LetTheFilesAge();
    const UTF8Ini::ReadBatch kBatch;
    EXPECT_EQ(u"1", Read(u"S", u"K"));
    EXPECT_EQ(u"1", Read(u"S", u"K"));
    c.change();
    EXPECT_EQ(c.expected, Read(u"S", u"K"));
    if (c.expected.empty()) continue;
    UTF8Ini ini;
    ASSERT_EQ(1u, ini.LoadWatermarkIniFile(kszIni));
    EXPECT_EQ(0u, ini.DeleteWatermarkIniKeyA("S", "K"));
    EXPECT_EQ(1u, ini.UnloadWatermarkIniFile());
    EXPECT_EQ("[S]\r\n", Get());
    EXPECT_EQ(u"-", Read(u"S", u"K"));
  }
}

// What a batch's reads answered is the load's: a file that changed between
// them is looked through again, its keys where they now stand.
TEST_F(UTF8IniTest, ABatchAnswersFromTheFileAsItNowIs) {
  const auto Sections = [] {
    std::string str(64, '#');
    const DWORD kdw = UTF8Ini().CustomGetPrivateProfileStringA(nullptr, nullptr, "", str.data(), 64, kszIni);
    return str.substr(0, kdw);
  };
  const struct {
    const char* pszAfter;
    std::u16string expected;
    std::string sections;
  } kCases[] = {
      {"[A]\r\nK=9\r\n[S]\r\nK=2\r\n", u"2", std::string("A\0S\0\0", 5)},
      {"[S]\r\nJ=8\r\nK=2\r\n", u"2", std::string("S\0\0", 3)},
      {"[S]\r\nJ=8\r\n", u"-", std::string("S\0\0", 3)},
      {"[T]\r\nK=1\r\n", u"-", std::string("T\0\0", 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszAfter);
    Put("[S]\r\nK=1\r\n");
    LetTheFilesAge();
    const UTF8Ini::ReadBatch kBatch;
    EXPECT_EQ(u"1", Read(u"S", u"K"));
    EXPECT_EQ(u"1", Read(u"S", u"K"));
    EXPECT_EQ(std::string("S\0\0", 3), Sections());
    EXPECT_EQ(std::string("S\0\0", 3), Sections());
    Put(c.pszAfter);
    EXPECT_EQ(c.expected, Read(u"S", u"K"));
    EXPECT_EQ(c.sections, Sections());
    // A key of another spelling is looked for on its own.
    EXPECT_EQ(c.expected, Read(u"S", u"k"));
  }
}

// Files the store writes are read back by outside INI readers.
TEST_F(UTF8IniTest, OutsideReadersReadWhatItWrites) {
  UTF8Ini ini;
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"General", u"NextID", u"3", kszIni));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"Watermark1", u"Name", u"Entw\u00fcrfe", kszIni));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"General", u"Count", u"2", kszIni));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"General", u"NextID", u"4", kszIni));
  const std::string strPath = Host().string();
  struct Peer {
    const char* program;
    std::string command;
  } peers[] = {
      {"crudini", "crudini --get '" + strPath + "' Watermark1 Name && crudini --get '" + strPath +
                      "' General NextID && crudini --get '" + strPath + "' General Count"},
      {"python3", "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
                  "c.read(sys.argv[1], encoding='utf-8'); print(c['Watermark1']['Name']); "
                  "print(c['General']['NextID']); print(c['General']['Count'])\" '" + strPath + "'"},
  };
  for (const Peer& peer : peers) {
    SCOPED_TRACE(peer.program);
    if (std::system((std::string("command -v ") + peer.program + " >/dev/null 2>&1").c_str()) != 0) {
      ORDAN_PEER_MISSING(peer.program);
      continue;
    }
    FILE* pipe = popen(peer.command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string strOut;
    char ach[256];
    while (fgets(ach, sizeof ach, pipe) != nullptr) strOut += ach;
    EXPECT_EQ(0, pclose(pipe));
    EXPECT_EQ("Entw\xc3\xbcrfe\n4\n2\n", strOut);
  }
}

// ---- The private-profile wrappers ---------------------------------------------

TEST_F(UTF8IniTest, WrappersGuardTheirArgumentsAndPassThrough) {
  Put("[S]\r\nk=12\r\n[T]\r\nx=1\r\n");
  UTF8Ini ini;
  EXPECT_EQ(12u, ini.GetPrivateProfileIntW(u"S", u"k", 7, kszIni));
  EXPECT_EQ(7u, ini.GetPrivateProfileIntW(nullptr, u"k", 7, kszIni));
  EXPECT_EQ(7u, ini.GetPrivateProfileIntW(u"", u"k", 7, kszIni));
  const char16_t aszLoneSurrogate[] = {u'S', 0xD800, 0};
  EXPECT_EQ(7u, ini.GetPrivateProfileIntW(aszLoneSurrogate, u"k", 7, kszIni));

  WCHAR awc[8] = {u'#', u'#'};
  EXPECT_EQ(0, ini.GetPrivateProfileStringW(u"S", u"k", nullptr, awc, 0, kszIni));
  EXPECT_EQ(u'#', awc[0]);
  EXPECT_EQ(2, ini.GetPrivateProfileStringW(u"S", u"k", nullptr, awc, 8, kszIni));
  EXPECT_EQ(u"12", std::u16string(awc));
  EXPECT_EQ(0, ini.GetPrivateProfileStringW(u"S", u"q", nullptr, awc, 8, kszIni));

  // Without a key the integer write passes the key on as absent: the section goes.
  EXPECT_FALSE(ini.WritePrivateProfileInt(u"S", u"k", 1, nullptr));
  EXPECT_TRUE(ini.WritePrivateProfileInt(u"T", u"x", -4, kszIni));
  EXPECT_EQ("[S]\r\nk=12\r\n[T]\r\nx=-4\r\n", Get());
  EXPECT_TRUE(ini.WritePrivateProfileInt(u"S", nullptr, 1, kszIni));
  EXPECT_EQ("[T]\r\nx=-4\r\n", Get());

  const BYTE ab[4] = {1, 2, 3, 4};
  EXPECT_TRUE(ini.WritePrivateProfileStructW(u"T", u"r", const_cast<BYTE*>(ab), 4, kszIni));
  BYTE abOut[4] = {9, 9, 9, 9};
  EXPECT_FALSE(ini.GetPrivateProfileStructW(u"T", u"x", abOut, 4, kszIni));
  EXPECT_EQ(0, abOut[0]);
  EXPECT_EQ(0, abOut[1]);
  EXPECT_EQ(9, abOut[2]);
  EXPECT_TRUE(ini.GetPrivateProfileStructW(u"T", u"r", abOut, 4, kszIni));
  EXPECT_EQ(0, std::memcmp(ab, abOut, 4));
}

TEST_F(UTF8IniTest, SectionWrappersKeepUtf8AndCountItsBytes) {
  UTF8Ini ini;
  EXPECT_TRUE(ini.WritePrivateProfileSectionW(u"Recipients", u"N\u00e4me=\u20ac\0x=1\0", kszIni));
  EXPECT_EQ("[Recipients]\r\nN\xc3\xa4me=\xe2\x82\xac\r\nx=1\r\n", Get());
  struct Case {
    DWORD size;
    DWORD result;
    std::u16string list;
  } cases[] = {
      {32, 14, std::u16string(u"N\u00e4me=\u20ac\0x=1\0", 12)},  // 14 bytes, 10 characters
      {6, 4, std::u16string(u"N\u00e4m\0\0", 5)},                   // cut by the platform to 4 bytes
      {1, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.size));
    std::u16string str(c.size, u'#');
    EXPECT_EQ(c.result, ini.GetPrivateProfileSectionW(u"Recipients", str.data(), c.size, kszIni));
    EXPECT_EQ(c.list, str.substr(0, c.list.size()));
  }
  std::u16string strNames(16, u'#');
  EXPECT_EQ(11u, ini.GetPrivateProfileSectionNamesW(strNames.data(), 16, kszIni));
  EXPECT_EQ(std::u16string(u"Recipients\0\0", 12), strNames.substr(0, 12));
  EXPECT_TRUE(ini.WritePrivateProfileSectionW(u"Recipients", nullptr, kszIni));
  EXPECT_EQ("", Get());
}

}  // namespace
