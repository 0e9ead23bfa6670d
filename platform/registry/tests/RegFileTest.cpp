/*
 * Checks the text form of registry keys in both directions: text parsed into sections and values,
 * a value formatted as one line, and sections applied to a registry. The accepting parser tests go
 * through ParseOk, while the refusing ones call Parse directly because the returned message is
 * part of what they check. The formatter test feeds each line it gets back to the parser, so the
 * two are held to agree. The RegFileApply tests then look at the registry with ordinary calls, to
 * show what a refused or failed import left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Identity.h"
#include "RegFile.h"
#include "Registry.h"
#include "RegistryTestSupport.h"

using platreg::RegFile;
using namespace std::string_literals;

namespace {

// A function that returns a value cannot hold a fatal gtest assertion, so a failed parse is only
// recorded here and the caller still gets whatever was filled in. The parser tests therefore
// assert the number of sections before they index them.
std::vector<RegFile::Section> ParseOk(const std::string& text) {
  std::vector<RegFile::Section> sections;
  std::string error;
  EXPECT_TRUE(RegFile::Parse(text.data(), text.size(), &sections, &error)) << error;
  return sections;
}

TEST(RegFileParse, ReadsEveryKindOfLine) {
  auto sections = ParseOk(
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKLM\\SOFTWARE\\Ordan]\r\n"
      "\"A\" = dword:FF\r\n"
      "@=\"x\"\r\n"
      "\"B\"=hex:01,02,\\\r\n"
      "    03\r\n"
      "\"C\"=hex(B):\r\n"
      "\"D\"=-\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Old]\r\n");
  // The blank line and the comment add nothing. The two bracketed lines give the two sections, and
  // all five value lines belong to the first.
  ASSERT_EQ(2u, sections.size());
  EXPECT_EQ(u"HKLM\\SOFTWARE\\Ordan", sections[0].path);
  const auto& v = sections[0].values;
  ASSERT_EQ(5u, v.size());
  EXPECT_EQ(DWORD(REG_DWORD), v[0].type);
  // dword:FF is a number, stored low byte first in four bytes: FF 00 00 00. Fewer than eight
  // digits and blanks round the '=' are accepted.
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0, 0, 0}), v[0].data);
  EXPECT_TRUE(v[1].name.empty());
  // Quoted text is stored as UTF-16 with its terminator, so one letter takes four bytes. The '@'
  // line is the one that gave the empty name above.
  EXPECT_EQ((std::vector<BYTE>{'x', 0, 0, 0}), v[1].data);
  // The backslash at the end of the line joins the indented line after it, so 01,02 and 03 make
  // one value.
  EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), v[2].data);
  // The type in brackets is hexadecimal too: B is 11, which is REG_QWORD. Nothing after the colon
  // is allowed and gives a value without data.
  EXPECT_EQ(DWORD(REG_QWORD), v[3].type);
  EXPECT_TRUE(v[3].data.empty());
  // A '-' in place of the data marks the value for deletion. After '[' it marks the whole key, and
  // the path is kept without it.
  EXPECT_TRUE(v[4].erase);
  EXPECT_TRUE(sections[1].erase);
  EXPECT_EQ(u"HKEY_CURRENT_USER\\Software\\Old", sections[1].path);
}

TEST(RegFileParse, ReadsUtf16WithItsByteOrderMark) {
  std::u16string text = u"Windows Registry Editor Version 5.00\r\n[HKEY_USERS\\.DEFAULT]\r\n\"Ä\"=\"𝄞\"\r\n";
  std::string bytes = "\xFF\xFE";
  // Low byte first, as the mark FF FE announces. Shifting the units apart gives the same bytes
  // whatever the byte order of the machine.
  for (char16_t c : text) {
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  auto sections = ParseOk(bytes);
  ASSERT_EQ(1u, sections.size());
  ASSERT_EQ(1u, sections[0].values.size());
  EXPECT_EQ(u"Ä", sections[0].values[0].name);
  // The character lies above U+FFFF and takes two units, D834 and DD1E, hence 34 D8 1E DD. The
  // last two bytes are the terminator.
  EXPECT_EQ((std::vector<BYTE>{0x34, 0xD8, 0x1E, 0xDD, 0, 0}), sections[0].values[0].data);
}

TEST(RegFileParse, RefusesFaultsWithTheirLine) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"[HKEY_NOWHERE\\x]\n", "line 2: unknown root key"},
      {"[HKLM\\x\n", "line 2: a key line must end with ']'"},
      {"\"v\"=dword:1\n", "line 2: a value before the first key"},
      {"[HKLM\\x]\n\"v\"=dword:\n", "line 3: dword: needs"},
      {"[HKLM\\x]\n\"v\"=dword:123456789\n", "line 3: dword: needs"},
      {"[HKLM\\x]\n\"v\"=hex:1,,2\n", "line 3: bad hex bytes"},
      {"[HKLM\\x]\n\"v\"=hex:123\n", "line 3: bad hex bytes"},
      {"[HKLM\\x]\n\"v\"=hex(zz):00\n", "line 3: hex(type)"},
      {"[HKLM\\x]\n\"v\"=\"open\n", "line 3: bad quoted text"},
      {"[HKLM\\x]\n\"v\"=\"a\\n\"\n", "line 3: bad quoted text"},
      {"[HKLM\\x]\n\"v\"=\"a\" extra\n", "line 3: unexpected text"},
      {"[HKLM\\x]\n\"\"=\"a\"\n", "line 3: an empty value name"},
      {"[HKLM\\x]\nv=1\n", "line 3: expected a key"},
      {"[HKLM\\x]\n\"v\" 1\n", "line 3: missing '='"},
      {"[HKLM\\\\x]\n", "line 2: bad key path"},
      {"[-HKLM]\n", "line 2: a root key cannot be deleted"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("Windows Registry Editor Version 5.00\n") + c.body;
    std::vector<RegFile::Section> sections;
    std::string error;
    EXPECT_FALSE(RegFile::Parse(text.data(), text.size(), &sections, &error)) << c.body;
    // The message must begin with the expected text, so the line number is checked with it while
    // the rest of the wording stays free.
    EXPECT_EQ(0u, error.find(c.message)) << c.body << " gave " << error;
  }
  // Two refusals whose message is left open: a text without the header line, and one that is not
  // UTF-8, where C3 starts a two-byte sequence and ']' cannot continue it.
  std::vector<RegFile::Section> sections;
  std::string error;
  std::string noHeader = "[HKLM\\x]\n";
  EXPECT_FALSE(RegFile::Parse(noHeader.data(), noHeader.size(), &sections, &error));
  std::string badUtf8 = "Windows Registry Editor Version 5.00\n[HKLM\\\xC3]\n";
  EXPECT_FALSE(RegFile::Parse(badUtf8.data(), badUtf8.size(), &sections, &error));
}

TEST(RegFileFormat, WritesTextOnlyWhenItReadsBackTheSame) {
  struct Case {
    DWORD type;
    std::vector<BYTE> data;
    const char* line;
  };
  // Example: the bytes 61 00 have no terminator, and written as "a" they would read back as four
  // bytes, so they go out as hex(1), 1 being REG_SZ. A dword needs exactly four bytes: 01 02 03 04
  // gives 04030201, and three bytes fall back to hex(4).
  const Case cases[] = {
      {REG_SZ, {'a', 0, 0, 0}, "\"n\"=\"a\""},
      {REG_SZ, {0, 0}, "\"n\"=\"\""},
      {REG_SZ, {'a', 0}, "\"n\"=hex(1):61,00"},                      // no terminator
      {REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0}, "\"n\"=hex(1):61,00,00,00,62,00,00,00"},  // inner NUL
      {REG_SZ, {'\n', 0, 0, 0}, "\"n\"=hex(1):0a,00,00,00"},         // a line break
      {REG_SZ, {0x00, 0xD8, 0, 0}, "\"n\"=hex(1):00,d8,00,00"},      // an unpaired surrogate
      {REG_SZ, {'a', 0, 0}, "\"n\"=hex(1):61,00,00"},                // odd length
      {REG_DWORD, {1, 2, 3, 4}, "\"n\"=dword:04030201"},
      {REG_DWORD, {1, 2, 3}, "\"n\"=hex(4):01,02,03"},
      {REG_BINARY, {}, "\"n\"=hex:"},
      {0x12345678, {0xAB}, "\"n\"=hex(12345678):ab"},
  };
  for (const Case& c : cases) {
    RegFile::Value value;
    value.name = u"n";
    value.type = c.type;
    value.data = c.data;
    std::string line;
    ASSERT_TRUE(RegFile::FormatValue(value, &line));
    EXPECT_EQ(c.line, line);
    // And it parses back to the same value.
    std::string text = "Windows Registry Editor Version 5.00\n[HKLM\\x]\n" + line + "\n";
    auto sections = ParseOk(text);
    ASSERT_EQ(1u, sections.size());
    ASSERT_EQ(1u, sections[0].values.size());
    EXPECT_EQ(c.type, sections[0].values[0].type) << line;
    EXPECT_EQ(c.data, sections[0].values[0].data) << line;
  }
  // A line break in the name would split the line in two, so the value has no text form and the
  // call returns false.
  RegFile::Value bad;
  bad.name = u"two\nlines";
  std::string line;
  EXPECT_FALSE(RegFile::FormatValue(bad, &line));
}

// Names that the registry calls would read as other names (cut at a NUL),
// or that export could not write back, are refused at import.
TEST(RegFileParse, RefusesNamesThatWouldWriteAnotherValueOrCannotBeExported) {
  struct Case {
    // A string with its length, not a pointer, because some bodies hold a NUL in the middle.
    std::u16string body;
    const char* message;
  };
  // The s suffix keeps what follows a NUL, where a plain literal would end at it. The literal with
  // DC00 is in two pieces because the b after it would otherwise be read as one more hex digit.
  const Case cases[] = {
      {u"[HKLM\\x]\n\"Safe\0Evil\"=dword:1\n"s, "line 3: a value name may hold no NUL"},
      {u"[HKLM\\x]\n\"\0\"=dword:1\n"s, "line 3: a value name may hold no NUL"},
      {u"[HKLM\\x]\n\"a\xD800\"=dword:1\n", "line 3: a value name may hold no NUL"},
      {u"[HKLM\\x]\n\"\xDC00" u"b\"=dword:1\n", "line 3: a value name may hold no NUL"},
      {u"[HKLM\\x]\n\"a\rb\"=dword:1\n", "line 3: a value name may hold no NUL"},
      {u"[HKLM\\x\0y]\n"s, "line 2: bad key path"},
      {u"[HKLM\\x\xD800]\n", "line 2: bad key path"},
      {u"[HKLM\\a\rb]\n", "line 2: bad key path"},
  };
  for (const Case& c : cases) {
    // UTF-16 carries every unit, unpaired surrogates included.
    const std::u16string text = u"Windows Registry Editor Version 5.00\n" + c.body;
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
      bytes.push_back(char(u & 0xFF));
      bytes.push_back(char(u >> 8));
    }
    std::vector<RegFile::Section> sections;
    std::string error;
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(RegFile::Parse(bytes.data(), bytes.size(), &sections, &error));
    EXPECT_EQ(0u, error.find(c.message)) << error;
  }
  // A NUL arrives in UTF-8 text as well.
  const std::string utf8 = "Windows Registry Editor Version 5.00\n[HKLM\\x]\n\"Safe\0Evil\"=dword:1\n"s;
  std::vector<RegFile::Section> sections;
  std::string error;
  EXPECT_FALSE(RegFile::Parse(utf8.data(), utf8.size(), &sections, &error));
}

// Apply writes to a registry, unlike Parse and FormatValue, so these tests need the fixture.
class RegFileApply : public regtest::TempRootTest {};

TEST_F(RegFileApply, RefusesACutNameBeforeWritingAnything) {
  RegFile::Section good;
  good.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Apply";
  good.values.push_back(RegFile::Value{u"Kept", false, REG_DWORD, regtest::DwordBytes(1)});
  RegFile::Section bad = good;
  bad.values[0].name = u"Safe\0Evil"s;
  std::string error;
  // The good section stands first: had the sections been written one by one, its key would exist
  // by the time the bad name was met. The open below finds no key, so all names are checked before
  // the first write.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegFile::Apply({good, bad}, &error));
  EXPECT_FALSE(error.empty());
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Apply", 0, KEY_READ, &key));
  bad.values[0].name = std::u16string(1, u'\0');  // would be the default value
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegFile::Apply({bad}, &error));
  // The good section alone is accepted, so the refusals above came from the names.
  EXPECT_EQ(ERROR_SUCCESS, RegFile::Apply({good}, &error)) << error;
}

// A file that writes the user's hive and then the machine's is judged whole
// before it writes: a plain user's import is refused on the machine's line,
// says nothing was written, and her own key is not there either. A line that
// fails as it is written (a key's own descriptor) puts back what the lines
// before it wrote.
TEST_F(RegFileApply, AnImportIsJudgedWholeBeforeItWritesAndPutBackWhenALineFails) {
  const std::string kText =
      "Windows Registry Editor Version 5.00\r\n"
      "[HKEY_CURRENT_USER\\Software\\Ordan\\Judged]\r\n"
      "\"Mine\"=dword:00000001\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Judged]\r\n"
      "\"Machine\"=dword:00000002\r\n";
  std::vector<RegFile::Section> sections = ParseOk(kText);
  std::string error;
  {
    // Her process, whose current user's hive is hers.
    const plat::Identity kWas = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::Account(u"reg-user", false));
    EXPECT_EQ(LONG(ERROR_ACCESS_DENIED), RegFile::Apply(sections, &error));
    EXPECT_NE(error.find("line 4: cannot create HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Judged"), std::string::npos)
        << error;
    EXPECT_NE(error.find("nothing of the file was written"), std::string::npos) << error;
    HKEY key = nullptr;
    EXPECT_EQ(LONG(ERROR_FILE_NOT_FOUND),
              RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Ordan\\Judged", 0, KEY_READ, &key));
    if (key != nullptr) RegCloseKey(key);
    // Her own key alone she writes.
    EXPECT_EQ(LONG(ERROR_SUCCESS), RegFile::Apply({sections[0]}, &error)) << error;
    plat::Identity::SetProcess(kWas);
  }
  // A value kept, then a line the judge passes and the write refuses.
  HKEY kept = regtest::CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept");
  regtest::SetValue(kept, u"Was", REG_DWORD, regtest::DwordBytes(7));
  RegCloseKey(kept);
  // One value is overwritten and one is new, so putting back means restoring the first and
  // deleting the second.
  RegFile::Section first;
  first.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Kept";
  first.values.push_back(RegFile::Value{u"Was", false, REG_DWORD, regtest::DwordBytes(8)});
  first.values.push_back(RegFile::Value{u"New", false, REG_DWORD, regtest::DwordBytes(9)});
  // Neither Made nor Below exists yet, so putting back must remove both levels.
  RegFile::Section made;
  made.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Made\\Below";
  made.values.push_back(RegFile::Value{u"X", false, REG_DWORD, regtest::DwordBytes(1)});
  // A lasting key below one that goes with the session is refused as it is made.
  HKEY hVolatile = nullptr;
  ASSERT_EQ(LONG(ERROR_SUCCESS), RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Volatile", 0, nullptr,
                                                 REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &hVolatile, nullptr));
  RegCloseKey(hVolatile);
  RegFile::Section lasting = made;
  lasting.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Volatile\\Lasting";
  // The section that fails stands last, after the two that can be written and then have to be
  // undone.
  EXPECT_EQ(LONG(ERROR_CHILD_MUST_BE_VOLATILE), RegFile::Apply({first, made, lasting}, &error));
  EXPECT_NE(error.find("nothing of the file was written"), std::string::npos) << error;
  kept = nullptr;
  ASSERT_EQ(LONG(ERROR_SUCCESS), RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept", 0, KEY_READ, &kept));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(LONG(ERROR_SUCCESS), regtest::ReadValue(kept, u"Was", &type, &bytes));
  // The old 7, not the 8 that the import carried.
  EXPECT_EQ(regtest::DwordBytes(7), bytes);
  EXPECT_EQ(LONG(ERROR_FILE_NOT_FOUND), regtest::ReadValue(kept, u"New", &type, &bytes));
  RegCloseKey(kept);
  HKEY gone = nullptr;
  // Opens the upper of the two keys, which would remain if only the key named in the section were
  // removed.
  EXPECT_EQ(LONG(ERROR_FILE_NOT_FOUND), RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Made", 0, KEY_READ, &gone));
  if (gone != nullptr) RegCloseKey(gone);
}

}  // namespace
