/*
 * Checks a text table of strings and resources, from its bytes up to the library calls that read
 * it. The first tests hand text straight to the parser: a good file gives its rows, a bad one an
 * error and an empty table. The base64 decoder is then tried by itself. The fixture's tests write
 * such files into a temporary folder and reach them through LoadLibraryW, LoadStringW and
 * CreateActCtxW, where handles are counted and GetLastError names the failure. The language test
 * changes LC_ALL for the whole process and puts it back at its end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "LastError.h"
#include "PlatformActivationContext.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ResourceTable.h"

namespace {

// Goes through the overload that takes a pointer and a length, so the text needs no terminator and
// the caller's string stays untouched. The overload that takes a std::string is called directly
// where a test needs it.
bool Parse(const std::string& text, plat::ResourceTable& t, std::string* error = nullptr) {
  return t.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), error);
}

const std::string kHead = "ORDAN-RESOURCES\t1\n";

TEST(ResourceTableTest, ReadsStringsAndResources) {
  plat::ResourceTable t;
  std::string error;
  // One file with a byte-order mark, a comment, an empty line and both kinds of line end. The
  // doubled backslashes put escapes into the file itself, so the parser, not the C++ compiler,
  // turns them into tab, backslash, CR and LF.
  ASSERT_TRUE(
      Parse("\xEF\xBB\xBF" + kHead +
                "# comment\r\n\r\nS\t7\tA\\tB\\\\C\\r\\n\r\nS\t4294967295\t\xE2\x82\xAC \xF0\x9F\x98\x80\n"
                "R\tPSPROC\t#0012\tAQID\nR\t#10\tname\t\n",
            t, &error))
      << error;
  EXPECT_EQ(*t.FindString(7), u"A\tB\\C\r\n");
  // A second table, for plain runs broken by an escape, by a two-byte character and by an escaped
  // backslash: text on both sides of each break must survive whole.
  plat::ResourceTable tRuns;
  ASSERT_TRUE(Parse(kHead + "S\t8\tabcdefghij\\tklmnopqrstu\xC3\xA9vwxyz ~!\\\\0123456789\n", tRuns, &error)) << error;
  EXPECT_EQ(*tRuns.FindString(8), u"abcdefghij\tklmnopqrstu\u00E9vwxyz ~!\\0123456789");
  // The largest 32-bit id. The euro sign takes three bytes of UTF-8 and becomes one unit, the
  // emoji takes four and becomes a surrogate pair.
  EXPECT_EQ(*t.FindString(4294967295u), u"\u20AC \U0001F600");
  EXPECT_EQ(t.FindString(8), nullptr);
  // Types and names match without regard to case, and numbers by value: the row's #0012 answers to
  // #12.
  ASSERT_NE(t.FindResource(u"psproc", u"#12"), nullptr);
  EXPECT_EQ(*t.FindResource(u"psproc", u"#12"), (std::vector<uint8_t>{1, 2, 3}));
  // An empty data field is a resource of no bytes, found by a non-null pointer; a name the table
  // lacks gives null, as the next line checks.
  EXPECT_TRUE(t.FindResource(u"#10", u"NAME")->empty());
  EXPECT_EQ(t.FindResource(u"PSPROC", u"#13"), nullptr);
}

TEST(ResourceTableTest, RefusesFaultsWhole) {
  // Each text has a single reason to be refused, so a check dropped from the parser shows up as
  // one accepted entry. Limits stand one past what is allowed: 4294967296 is one more than a
  // 32-bit id holds, and 65536 characters one more than the longest text accepted in the next
  // test.
  const std::string bad[] = {
      "",                                                 // no signature
      "ORDAN-RESOURCES\t2\nS\t1\tx\n",                    // other version
      kHead + "S\t1\tx\nS\t1\ty\n",                       // duplicate id
      kHead + "S\t4294967296\tx\n",                       // id too large
      kHead + "S\t-1\tx\n",                               // sign
      kHead + "S\t\tx\n",                                 // no id
      kHead + "S\t1\n",                                   // missing text
      kHead + "S\t1\tx\ty\n",                             // extra field
      kHead + "S\t1\tx\ty\tz\tw\tv\n",                    // many fields
      kHead + "R\tT\tN\tAQID\tx\n",                      // a resource row's extra field
      kHead + "S\t1\ta\\qb\n",                            // unknown escape
      kHead + "S\t1\tab\\\n",                             // lone backslash
      kHead + "S\t1\ta\x01z\n",                           // control character
      kHead + "S\t1\t\xC0\xAF\n",                         // overlong
      kHead + "S\t1\t\xED\xA0\x80\n",                     // surrogate
      kHead + "S\t1\t\xF4\x90\x80\x80\n",                 // above U+10FFFF
      kHead + "S\t1\t\xE2\x82\n",                         // cut sequence
      // The same amid runs of plain text.
      kHead + "S\t1\tabcdefghij\x01klmnopqrstuvwxyz\n",
      kHead + "S\t1\tabcdefghij\x7Fklmnopqrstuvwxyz\n",
      kHead + "S\t1\tabcdefghij\x1Fklmnopqrstuvwxyz\n",
      kHead + "S\t1\tabcdefghij\xC0\xAFklmnopqrstuvwxyz\n",
      kHead + "S\t1\tabcdefghij\\qklmnopqrstuvwxyz\n",
      kHead + "S\t1\tabcdefghij\xE2\x82klmnopqrstuvwxyz\n",
      kHead + "X\t1\tx\n",                                // unknown kind
      kHead + "R\tT\tN\tAQI\n",                           // base64 length
      kHead + "R\tT\tN\tA=QI\n",                          // padding inside
      kHead + "R\tT\tN\t====\n",                          // padding only
      kHead + "R\tT\t#70000\tAQID\n",                     // integer name too large
      kHead + "R\tT\tN O\tAQID\n",                        // blank in a name
      kHead + "R\tT\tN\tAQID\nR\tt\tn\tAQID\n",           // duplicate (names ignore case)
      kHead + "S\t1\t" + std::string(65536, 'x') + "\n",  // text too long
  };
  for (const std::string& text : bad) {
    plat::ResourceTable t;
    // The table holds a string before the bad text arrives. The zero counts below thus prove that
    // a refused parse drops the earlier content too, rather than leaving old rows or half of the
    // new ones.
    ASSERT_TRUE(Parse(kHead + "S\t99\tkept?\n", t));
    std::string error;
    EXPECT_FALSE(Parse(text, t, &error)) << text.substr(0, 60);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.StringCount(), 0u);
    EXPECT_EQ(t.ResourceCount(), 0u);
  }
}

// A faulty file names the first line at fault, whatever kind of fault comes
// later; a good one reads its strings in any order of ids.
TEST(ResourceTableTest, NamesTheFirstFaultyLine) {
  const struct {
    std::string strRows;
    const char* pszError;
  } kaCases[] = {
      {"S\t5\ta\nS\t5\tb\nS\t6\t\xC0\n", "line 3: duplicate string id"},
      {"S\t6\t\xC0\nS\t5\ta\nS\t5\tb\n", "line 2: bad UTF-8"},
      {"S\t9\ta\nS\t4\tb\nS\t9\tc\nS\t4\td\nX\n", "line 4: duplicate string id"},
      {"S\t9\ta\nS\t4\tb\nX\nS\t9\tc\n", "line 4: unknown row kind"},
      {"S\t9\ta\nS\t4\tb\nS\t4\tc\n", "line 4: duplicate string id"},
      {"S\t1\ta\\q\xC0\n", "line 2: bad UTF-8"},  // the encoding before the escape
      {"S\t1\ta\\q\xC3\xA9\n", "line 2: bad text"},
      {"S\t1\t\\\xC3\xA9\n", "line 2: bad text"},  // an escape of a character outside ASCII
  };
  for (const auto& krCase : kaCases) {
    plat::ResourceTable t;
    std::string error;
    EXPECT_FALSE(Parse(kHead + krCase.strRows, t, &error)) << krCase.strRows;
    EXPECT_EQ(error, krCase.pszError) << krCase.strRows;
    EXPECT_EQ(t.StringCount(), 0u);
  }
  plat::ResourceTable t;
  // Ids in falling order and then a high one, with a text of 65535 characters, the longest that
  // passes. Lookup must not depend on the rows being sorted in the file.
  ASSERT_TRUE(Parse(kHead + "S\t9\tnine\nS\t4\t\\\\f\xC3\xBCr\nS\t70000\t" + std::string(65535, 'x') + "\n", t));
  EXPECT_EQ(t.StringCount(), 3u);
  EXPECT_EQ(*t.FindString(4), u"\\f\u00FCr");
  EXPECT_EQ(*t.FindString(9), u"nine");
  EXPECT_EQ(t.FindString(9), t.FindString(9));  // decoded once, kept in place
  EXPECT_EQ(t.FindString(70000)->size(), 65535u);
  EXPECT_EQ(t.FindString(5), nullptr);
  EXPECT_EQ(t.Strings().size(), 3u);
}

// A row of an id and plain text reads as any row does, whatever ends it or
// its id; a row that only begins like one is judged as any other.
TEST(ResourceTableTest, PlainRowsReadAsAnyRow) {
  // An id may have ten digits with leading zeros, but eleven are refused even when the value is 1.
  // A CR is dropped before a line feed and at the very end of the text, yet is bad text in the
  // middle of a row. Where a hex escape is followed by a digit, the literal is split, since the
  // escape would otherwise swallow that digit.
  const struct {
    std::string strRows;
    const char* pszError;  // null: the file reads, and the id holds the text
    // Looked up only when the file reads. The two rows with the same text and different ids check
    // both of its strings.
    uint32_t uId;
    const char16_t* pszText;
  } kaCases[] = {
      {"S\t0000000001\tone\n", nullptr, 1, u"one"},
      {"S\t00000000001\tone\n", "line 2: bad string id", 0, nullptr},
      {"S\t4294967295\tx\nS\t1\tlast", nullptr, 1, u"last"},
      {"S\t1\tab\r\nS\t3\tcd\r", nullptr, 1, u"ab"},
      {"S\t1\tab\r\nS\t3\tcd\r", nullptr, 3, u"cd"},
      {"S\t3\t\n", nullptr, 3, u""},
      {"S\t3\t", nullptr, 3, u""},
      {"S\t3\tab\tc\n", "line 2: a string row has three fields", 0, nullptr},
      {"S\t3\tab\rc\n", "line 2: bad text", 0, nullptr},
      {"S\t3\tab\x01\n", "line 2: bad text", 0, nullptr},
      {"S\t3\tab\\q\n", "line 2: bad text", 0, nullptr},
      {"S\t3\n", "line 2: a string row has three fields", 0, nullptr},
      {"S\t3", "line 2: a string row has three fields", 0, nullptr},
      {"S\t3a\tx\n", "line 2: bad string id", 0, nullptr},
      {"S\t\tx\n", "line 2: bad string id", 0, nullptr},
      {"s\t3\tx\n", "line 2: unknown row kind", 0, nullptr},
      {"S\t1\tx\nS\t1\ty\n", "line 3: duplicate string id", 0, nullptr},
      {"S\t3\t" + std::string(65536, 'x'), "line 2: bad text", 0, nullptr},
      // Past a block of sixteen plain ones, and at a block's last.
      {"S\t3\t0123456789abcdef0123456789abcdef~ \n", nullptr, 3, u"0123456789abcdef0123456789abcdef~ "},
      {"S\t3\t0123456789abcdef012\\t456789abcdefXYZ\n", nullptr, 3, u"0123456789abcdef012\t456789abcdefXYZ"},
      {"S\t3\t0123456789abcdef\x7F" "123456789abcdefXYZ\n", "line 2: bad text", 0, nullptr},
      {"S\t3\t0123456789abcde\x1F" "0123456789abcdefXYZ\n", "line 2: bad text", 0, nullptr},
      {"S\t3\t0123456789abcdef0123456789abcde\xC3\xA9XYZ\n", nullptr, 3, u"0123456789abcdef0123456789abcde\u00E9XYZ"},
      {"S\t3\t0123456789abcdef0123456789abcde\xC0\xAFXYZ\n", "line 2: bad UTF-8", 0, nullptr},
  };
  // Each from bytes copied and from a text the table takes, with a
  // byte-order mark and without.
  for (const auto& krCase : kaCases) {
    // Four runs for each case: the two ways in must agree on result and error text, and a
    // byte-order mark must shift neither the first row nor the line numbers.
    for (const bool kfTaken : {false, true}) {
      for (const char* kpszMark : {"", "\xEF\xBB\xBF"}) {
        plat::ResourceTable t;
        std::string error;
        const std::string kstrFile = kpszMark + kHead + krCase.strRows;
        // A copy to give away, so that kstrFile remains as the reference for the comparison after
        // a refusal.
        std::string strTaken = kstrFile;
        // std::move only offers the string; Parse decides whether to take its content. On success
        // strTaken may be left in any state, so it is looked at again only after a fault.
        const bool kfRead = kfTaken ? t.Parse(std::move(strTaken), &error) : Parse(kstrFile, t, &error);
        // Cut to 40 characters, as one case carries a row of more than 65536.
        const std::string kstrShown =
            krCase.strRows.substr(0, 40) + (kfTaken ? " (taken" : " (copied") + (*kpszMark ? ", marked)" : ")");
        if (krCase.pszError != nullptr) {
          EXPECT_FALSE(kfRead) << kstrShown;
          EXPECT_EQ(error, krCase.pszError) << kstrShown;
          EXPECT_EQ(t.StringCount(), 0u) << kstrShown;
          EXPECT_EQ(strTaken, kstrFile) << kstrShown << ": a text with a fault stays its owner's";
          continue;
        }
        ASSERT_TRUE(kfRead) << kstrShown << ": " << error;
        const std::u16string* kpText = t.FindString(krCase.uId);
        ASSERT_NE(kpText, nullptr) << kstrShown;
        EXPECT_EQ(*kpText, krCase.pszText) << kstrShown;
      }
    }
  }
}

// A library of thousands of strings, in rows shorter than most, finds each
// by its id and none it does not hold; an id given again after all of them
// is still the fault of its line.
TEST(ResourceTableTest, ATableOfThousandsOfStringsFindsEachById) {
  std::string strRows;
  // The two ends of the id range first, then the multiples of 7919 up to 39595000: 5002 distinct
  // ids, widely spaced and not in sorted order, because the largest comes second.
  std::vector<uint32_t> vIds = {0u, 4294967295u};
  for (uint32_t i = 1; i <= 5000; ++i) vIds.push_back(i * 7919u);
  // The text is the id modulo 97, so at most two digits. It repeats among rows but still differs
  // between neighbours, so a lookup that lands one row off is noticed.
  for (const uint32_t kId : vIds) strRows += "S\t" + std::to_string(kId) + "\t" + std::to_string(kId % 97) + "\n";
  plat::ResourceTable t;
  std::string error;
  ASSERT_TRUE(Parse(kHead + strRows, t, &error)) << error;
  EXPECT_EQ(t.StringCount(), vIds.size());
  for (const uint32_t kId : vIds) {
    const std::u16string* pText = t.FindString(kId);
    ASSERT_NE(pText, nullptr) << kId;
    // Digits are ASCII, so copying char by char into 16-bit units gives the right text.
    const std::string kstrWanted = std::to_string(kId % 97);
    EXPECT_EQ(*pText, std::u16string(kstrWanted.begin(), kstrWanted.end())) << kId;
  }
  // Near misses: the numbers beside a held id, the next multiple after the last one, and the one
  // below the maximum. A search that returns the closest entry would fail here.
  for (const uint32_t kMissing : {1u, 7918u, 7920u, 5001u * 7919u, 4294967294u}) EXPECT_EQ(t.FindString(kMissing), nullptr);
  EXPECT_FALSE(Parse(kHead + strRows + "S\t" + std::to_string(2500u * 7919u) + "\tagain\n", t, &error));
  EXPECT_EQ(error, "line " + std::to_string(vIds.size() + 2) + ": duplicate string id");
}

// The decoder the tables use, as other readers of base64 call it: whole
// groups with padding at the end only; a fault leaves no bytes.
// The bytes iFrom to iTo - 1.
static std::vector<uint8_t> ByteRun(int iFrom, int iTo) {
  std::vector<uint8_t> v;
  // An int counter, because the end may be 256: a uint8_t would wrap to 0 and the loop would not
  // end.
  for (int i = iFrom; i < iTo; ++i) v.push_back(uint8_t(i));
  return v;
}

TEST(ResourceTableTest, Base64DecodesWholeGroupsOnly) {
  struct Case {
    const char* psz;
    bool fOk;
    std::vector<uint8_t> vBytes;
  };
  // AQID has the digit values 0, 16, 8 and 3, whose 24 bits split into the bytes 1, 2 and 3. The
  // line feed and the URL alphabet's minus and underscore are refused. The two long runs together
  // yield each byte value from 0 to 255 once; each has 128 bytes, two more than 42 groups of
  // three, and so ends in one padding sign.
  const Case kCases[] = {
      {"", true, {}},          {"AQID", true, {1, 2, 3}}, {"AQI=", true, {1, 2}}, {"AQ==", true, {1}},
      {"/+8=", true, {0xFF, 0xEF}}, {"AQI", false, {}},  {"A=QI", false, {}},   {"AQ==AQID", false, {}},
      {"AQ\nI", false, {}},   {"AQ-_", false, {}},
      // Several groups: every digit's place, and a padding sign or a stranger
      // in a group before the last.
      {"TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu", true, {'M', 'a', 'n', 'y', ' ', 'h', 'a', 'n', 'd', 's', ' ', 'm',
                                                      'a', 'k', 'e', ' ', 'l', 'i', 'g', 'h', 't', ' ', 'w', 'o',
                                                      'r', 'k', '.'}},
      {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xN"
       "Tk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn8=",
       true, ByteRun(0, 128)},
      {"gIGCg4SFhoeIiYqLjI2Oj5CRkpOUlZaXmJmam5ydnp+goaKjpKWmp6ipqqusra6vsLGys7S1tre4ubq7vL2+v8DBwsPExcbHyMnKy8zN"
       "zs/Q0dLT1NXW19jZ2tvc3d7f4OHi4+Tl5ufo6err7O3u7/Dx8vP09fb3+Pn6+/z9/v8=",
       true, ByteRun(128, 256)},
      {"AQIDAQ=DAQID", false, {}}, {"AQ==AQ==", false, {}}, {"AQIDAQID====", false, {}}, {"AQID*QID", false, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.psz);
    // Filled beforehand: success must replace these two bytes, not append to them, and failure
    // must remove them.
    std::vector<uint8_t> v{9, 9};
    EXPECT_EQ(plat::DecodeBase64(k.psz, v), k.fOk);
    EXPECT_EQ(v, k.vBytes);
  }
}

// Gives each test its own folder, so files of the same name in two tests cannot meet, and removes
// it with its content afterwards.
class PlatformResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "platres-XXXXXX").string();
    // mkdtemp writes the chosen name over the X letters, so it needs the string's own buffer; only
    // then is the name worth keeping in m_folder.
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::u16string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before its path is returned. Binary mode keeps line ends as given, and an existing file
    // is overwritten.
    std::ofstream(m_folder + "/" + name, std::ios::binary) << bytes;
    return plat::ToWindowsPath(m_folder + "/" + name);
  }
  std::string m_folder;
};

TEST_F(PlatformResourcesTest, LoadsDataByFullPathOnly) {
  const std::u16string path = Write("a.dll", kHead + "S\t5\tfive\n");
  // The file exists, but a bare name is not looked up anywhere it could be found; the caller has
  // to give the full path.
  EXPECT_EQ(LoadLibraryW(u"a.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE h1 = LoadLibraryW(path.c_str());
  ASSERT_NE(h1, nullptr);
  // A second load of the same path returns the same handle and adds a reference. Two frees
  // therefore succeed, and the third finds nothing to release.
  HMODULE h2 = LoadLibraryW(path.c_str());
  EXPECT_EQ(h1, h2);
  WCHAR sz[3];
  EXPECT_EQ(LoadStringW(h1, 5, sz, 3), 2);  // cut and terminated
  EXPECT_EQ(std::u16string(sz), u"fi");
  // With a size of 0 the buffer argument is taken as the address of a pointer, which is set to the
  // stored string. That string need not be terminated, so the result, 4, is what bounds the read.
  LPCWSTR p = nullptr;
  EXPECT_EQ(LoadStringW(h1, 5, reinterpret_cast<LPWSTR>(&p), 0), 4);
  EXPECT_EQ(std::u16string(p, 4), u"five");
  // An id that is missing gives 0 and also empties the buffer, so the earlier text does not
  // linger.
  EXPECT_EQ(LoadStringW(h1, 6, sz, 3), 0);
  EXPECT_EQ(sz[0], 0);
  EXPECT_TRUE(FreeLibrary(h1));
  EXPECT_EQ(LoadStringW(h2, 5, sz, 3), 2);  // one reference left
  EXPECT_TRUE(FreeLibrary(h2));
  EXPECT_FALSE(FreeLibrary(h2));
  EXPECT_EQ(LoadStringW(h2, 5, sz, 3), 0);  // a stale handle names nothing
  // The literal is in two parts because E is a hex digit and would become part of the escape.
  EXPECT_EQ(LoadLibraryW(Write("bad.dll",
                               "\x7F"
                               "ELF")
                             .c_str()),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
}

// A library freed and loaded again gives its file's present strings, whether
// the file stayed, was rewritten in place with its times put back, or was
// replaced by another file.
TEST_F(PlatformResourcesTest, ALibraryLoadedAgainAfterItsLastFreeReadsWhatItsFileHoldsThen) {
  const std::u16string path = Write("again.dll", kHead + "S\t5\tfive\n");
  const std::string host = m_folder + "/again.dll";
  // The file's times as first written, put back after the rewrite below.
  struct stat stWritten {};
  ASSERT_EQ(stat(host.c_str(), &stWritten), 0);
  // The cases build on one another: each starts with the file as the one before left it, so their
  // order matters.
  const struct {
    const char* pszWhat;
    std::function<void()> change;
    const char16_t* pszExpected;
  } kaCases[] = {
      {"unchanged", [] {}, u"five"},
      {"rewritten, its times put back",
       [&] {
         // The last byte is the line feed, so two back from the end is the e of five. The file
         // keeps its length, and the temporary stream closes here, before the times are set; a
         // later flush would move them again.
         std::fstream(host, std::ios::in | std::ios::out | std::ios::binary).seekp(-2, std::ios::end).put('F');
         // Length and modification time now look as they did before, so a cache that compared only
         // these would still answer five.
         const timespec kaTimes[2] = {stWritten.st_atim, stWritten.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), kaTimes, 0), 0);
       },
       u"fivF"},
      {"replaced",
       [&] {
         Write("other.dll", kHead + "S\t5\tsix\n");
         // The rename puts a different file under the same path.
         std::filesystem::rename(m_folder + "/other.dll", host);
       },
       u"six"},
  };
  for (const auto& krCase : kaCases) {
    HMODULE h = LoadLibraryW(path.c_str());
    ASSERT_NE(h, nullptr) << krCase.pszWhat;
    // The only reference goes before the file changes, so the next load has to answer for the file
    // as it is then.
    EXPECT_TRUE(FreeLibrary(h));
    krCase.change();
    h = LoadLibraryW(path.c_str());
    ASSERT_NE(h, nullptr) << krCase.pszWhat;
    WCHAR sz[8];
    EXPECT_EQ(LoadStringW(h, 5, sz, 8), int(std::char_traits<char16_t>::length(krCase.pszExpected))) << krCase.pszWhat;
    EXPECT_EQ(std::u16string(sz), krCase.pszExpected) << krCase.pszWhat;
    EXPECT_TRUE(FreeLibrary(h));
  }
}

TEST_F(PlatformResourcesTest, ALibraryLoadedAsDataIsNamedByItsPath) {
  // A signature with no rows is a valid library, and enough to have a name.
  const std::u16string path = Write("named.dll", kHead);
  HMODULE h = LoadLibraryW(path.c_str());
  ASSERT_NE(h, nullptr);
  WCHAR sz[MAX_PATH];
  // The count leaves out the terminator. A buffer that is too small returns its own size instead,
  // here 4.
  EXPECT_EQ(GetModuleFileNameW(h, sz, MAX_PATH), DWORD(path.size()));
  EXPECT_EQ(std::u16string(sz), path);
  EXPECT_EQ(GetModuleFileNameW(h, sz, 4), 4u);  // cut, with the platform's answer
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleFileNameW(h, sz, MAX_PATH), 0u);  // gone
}

TEST_F(PlatformResourcesTest, ActivationContextsFromManifestResources) {
  // Two manifests under type #24, one named by the number 2 and one by the word MAIN, so both ways
  // of naming can be asked for. Neither has the number 1.
  const std::string strManifests = kHead + "R\t#24\t#2\tPGEvPg==\nR\t#24\tMAIN\tPGEvPg==\n";
  const std::u16string library = Write("lib.dll", strManifests);
  // A module of code carries its resources in the file beside it.
  const std::u16string code = Write("code.so", "\x7F" "ELF");
  Write("code.so.rsrc", strManifests);
  // No resource file is written beside this one, which is a different failure from a resource file
  // that lacks the wanted name.
  const std::u16string bare = Write("bare.so", "\x7F" "ELF");
  const std::u16string missing = plat::ToWindowsPath(m_folder + "/missing.dll");

  // Zeroed, so the fields no case sets are null or 0; each case then works on its own copy.
  ACTCTXW base{};
  base.cbSize = sizeof(ACTCTXW);
  base.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  // Without the name flag, resource 1 is looked for, which the library does not have. The wrong
  // size and the unknown flag are paired with a source and name that succeed in the first case, so
  // only the changed field can cause the refusal.
  const struct {
    const char* pszCase;
    const std::u16string* pSource;
    LPCWSTR pszName;
    DWORD dwFlags;
    ULONG cbSize;
    DWORD dwError;  // 0: made
  } cases[] = {
      {"library, number", &library, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW), 0},
      {"library, name in other case", &library, u"main", ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW), 0},
      {"code beside its resources", &code, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW), 0},
      {"no such manifest", &library, MAKEINTRESOURCEW(3), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW),
       ERROR_RESOURCE_NAME_NOT_FOUND},
      {"without a name: resource 1", &library, nullptr, 0, sizeof(ACTCTXW), ERROR_RESOURCE_NAME_NOT_FOUND},
      {"code without resources", &bare, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW),
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"missing file", &missing, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW),
       ERROR_FILE_NOT_FOUND},
      {"wrong size", &library, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID, sizeof(ACTCTXW) - 8,
       ERROR_INVALID_PARAMETER},
      {"unknown flag", &library, MAKEINTRESOURCEW(2), ACTCTX_FLAG_RESOURCE_NAME_VALID | 0x80, sizeof(ACTCTXW),
       ERROR_INVALID_PARAMETER},
  };
  // The contexts stay open until all cases are done. Were each released at once, a later one could
  // rightly get the same handle value, and the comparison would prove nothing.
  std::vector<HANDLE> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    ACTCTXW actctx = base;
    actctx.cbSize = c.cbSize;
    actctx.dwFlags = c.dwFlags;
    actctx.lpSource = c.pSource->c_str();
    actctx.lpResourceName = c.pszName;
    const HANDLE h = CreateActCtxW(&actctx);
    if (c.dwError == 0) {
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      for (HANDLE other : made) EXPECT_NE(h, other);  // each creation a new context
      made.push_back(h);
    } else {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.dwError);
    }
  }
  EXPECT_EQ(CreateActCtxW(nullptr), INVALID_HANDLE_VALUE);
  for (HANDLE h : made) ReleaseActCtx(h);
  ReleaseActCtx(INVALID_HANDLE_VALUE);  // not a context: ignored
}

TEST_F(PlatformResourcesTest, UiLanguages) {
  plat::SetUILanguagesForTesting(0x0407, 0x040C);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x040C);
  // Zeros lift the forced languages, so that the locale decides from here on.
  plat::SetUILanguagesForTesting(0, 0);
  const char* pszLocale = std::getenv("LC_ALL");
  // A copy, because the setenv calls below may invalidate the pointer from getenv; afterwards that
  // pointer is only compared with null.
  const std::string strLocale = pszLocale != nullptr ? pszLocale : "";
  // language[_TERRITORY][.codeset][@modifier], a territory of its own or any.
  const struct {
    const char* locale;
    LANGID id;
  } kLocales[] = {{"pt_PT.UTF-8", 0x0816}, {"pt_BR.UTF-8", 0x0416}, {"pt", 0x0416},
                  {"de_DE@euro", 0x0407}, {"en_GB", 0x0809},        {"zh_TW.Big5", 0x0404},
                  {"C", 0x0409},          {"xx_YY", 0x0409}};
  for (const auto& c : kLocales) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    // Asked again after each setenv, so the answer must follow the variable and not be kept from
    // the first call.
    EXPECT_EQ(GetUserDefaultUILanguage(), c.id);
  }
  // A variable that was absent is removed again, since one set to an empty string would not be the
  // same state.
  if (pszLocale != nullptr)
    setenv("LC_ALL", strLocale.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
