/*
 * Checks the conversions between code pages and UTF-16 against bytes written out by hand, against
 * iconv and ICU, and against the same text converted one character at a time. Most tests go
 * through ToWide and ToMulti, which ask for the size first and then convert; tests of failures
 * call the conversion functions directly and clear the last error beforehand. The ANSI code page
 * is shared by the tests, several of which count on 1252, so the one that changes it sets 1252
 * again.
 */
#include "CodePages.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <functional>
#include <string>
#include <vector>

#include "CodePageInternal.h"
#include "LastError.h"

namespace {

// A failed conversion and an empty input both give an empty string, so a test that expects an
// error has to call MultiByteToWideChar itself. The check inside holds the sizing call and the
// converting call to the same count.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
  if (needed > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), needed),
              needed);
  }
  return out;
}

// Both calls receive usedDefault, so the caller sees what the converting call left there. For
// CP_UTF8 it and defaultChar must stay null, or the call is refused.
std::string ToMulti(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr, DWORD flags = 0,
                    const char* defaultChar = nullptr) {
  const int needed = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         defaultChar, usedDefault);
  std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0) {
    EXPECT_EQ(WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), out.data(), needed,
                                  defaultChar, usedDefault),
              needed);
  }
  return out;
}

TEST(CodePages, Utf8RoundTripIncludingSurrogatePairs) {
  // One character for each UTF-8 length from one to four bytes, then a plain letter: five
  // characters, six UTF-16 units, and 1 + 2 + 3 + 4 + 1 = 11 bytes.
  const std::u16string text = u"A\u00e9\u20ac\U0001F600z";
  const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  EXPECT_EQ(ToMulti(CP_UTF8, text), utf8);
  EXPECT_EQ(ToWide(CP_UTF8, utf8), text);
}

// The encoder the network and telemetry code share agrees with the code
// page's conversion on good text and writes U+FFFD for a lone surrogate.
TEST(CodePages, Utf8OfWritesEachCharacterAndALoneSurrogateAsTheReplacement) {
  struct Case {
    std::u16string text;
    std::string utf8;
  };
  // The third row sits on the limits where the length changes: U+007F takes one byte, U+0080 and
  // U+07FF two, U+0800 and U+FFFF three.
  const Case kCases[] = {
      {u"", ""},
      {u"A\u00e9\u20ac\U0001F600z", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"},
      {u"\u007f\u0080\u07ff\u0800\uffff", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},                      // high at the end
      {std::u16string{char16_t(0xDE00), u'b'}, "\xEF\xBF\xBD" "b"},                    // low alone
      {std::u16string{char16_t(0xD83D), u'c', char16_t(0xDE00)}, "\xEF\xBF\xBD" "c\xEF\xBF\xBD"},  // split pair
  };
  for (const Case& k : kCases) {
    EXPECT_EQ(plat::Utf8Of(k.text), k.utf8);
    // The two encoders are compared only where no replacement is expected, that is, on well-formed
    // text.
    if (k.utf8.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(ToMulti(CP_UTF8, k.text), k.utf8);
    }
  }
}

TEST(CodePages, MinusOneCountsAndConvertsTheTerminator) {
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
  // Filled with '#' so that a terminator that was not written would show in the comparison below.
  WCHAR wide[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");

  // One byte for the letter in 1252 and one for the terminator; in UTF-8 the letter takes two,
  // which makes 3.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00e9", -1, nullptr, 0, nullptr, nullptr), 2);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, nullptr, 0, nullptr, nullptr), 3);
  char bytes[3] = {'#', '#', '#'};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, bytes, 3, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(bytes, 3), std::string("\xC3\xA9\0", 3));

  // An explicit count converts exactly that, embedded zeros included, and
  // adds no terminator.
  EXPECT_EQ(ToWide(CP_ACP, std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(CodePages, TooSmallAnOutputFailsWithInsufficientBuffer) {
  // The three pages stand for three kinds of conversion: UTF-8, a single-byte page and a
  // multi-byte page.
  struct Case {
    UINT codePage;
  } cases[] = {{CP_UTF8}, {1252}, {932}};
  for (const Case& c : cases) {
    // "abc" with its terminator needs four units, so two are too few; the byte buffer below is
    // short in the same way.
    WCHAR wide[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, "abc", -1, wide, 2), 0) << c.codePage;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << c.codePage;
    char bytes[2];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, u"abc", -1, bytes, 2, nullptr, nullptr), 0) << c.codePage;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << c.codePage;
  }
}

TEST(CodePages, MalformedUtf8IsReplacedUnlessStrict) {
  // A continuation byte without a lead is replaced alone, and the letters around it survive.
  EXPECT_EQ(ToWide(CP_UTF8, "a\x80z"), u"a\uFFFDz");
  // Both bytes are a valid start of one sequence, so together they give a single replacement,
  // unlike the next case.
  EXPECT_EQ(ToWide(CP_UTF8, "\xE2\x82"), u"\uFFFD");         // truncated sequence
  // 0xA0 may not follow 0xED, so no two of these bytes belong together and each gets its own
  // replacement.
  EXPECT_EQ(ToWide(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  // The length is given explicitly because of the embedded zero, which must come through as a unit
  // of its own after the replacement.
  EXPECT_EQ(ToWide(CP_UTF8, std::string("\x80\0", 2)), std::u16string(u"\uFFFD\0", 2));

  WCHAR wide[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80z", 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  EXPECT_EQ(ToMulti(CP_UTF8, std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");
  char bytes[8];
  // A low surrogate with nothing before it, ended by 0 because the call passes -1 as its length.
  const char16_t lone[] = {0xDC00, 0};
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePages, Windows1252MapsItsWholeUpperHalf) {
  // The five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the control characters of the same
  // value. Outside this range a byte equals its code point.
  const char16_t k80to9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The strict flag makes the call fail if even one of the 256 bytes had no mapping, the five
  // control characters included.
  const std::u16string wide = ToWide(1252, all, MB_ERR_INVALID_CHARS);
  ASSERT_EQ(wide.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    const char16_t expected = b >= 0x80 && b <= 0x9F ? k80to9F[b - 0x80] : static_cast<char16_t>(b);
    EXPECT_EQ(wide[static_cast<size_t>(b)], expected) << "byte " << b;
  }
  // Starts as TRUE so that the check below proves the conversion cleared it, rather than left it
  // alone.
  BOOL usedDefault = TRUE;
  EXPECT_EQ(ToMulti(1252, wide, &usedDefault, WC_NO_BEST_FIT_CHARS), all);
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(GetACP(), 1252u);
  // The same bytes through CP_ACP, which holds only while the ANSI page is 1252.
  EXPECT_EQ(ToWide(CP_ACP, all), wide);
}

// glibc's converter judges the bytes both define (it leaves 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D undefined).
TEST(CodePages, Windows1252AgreesWithIconv) {
  // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1252 in iconv";
  for (int b = 1; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    char in[1] = {static_cast<char>(b)};
    char out[4] = {};
    // iconv moves the pointers and lowers the counts it is given, so each byte starts with fresh
    // ones.
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof(out);
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
    // The low byte comes first: 0xAC and 0x20 give 0x20AC for byte 0x80. The casts to uint8_t keep
    // a negative char from spreading its sign into the high byte.
    const char16_t expected =
        static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
    EXPECT_EQ(ToWide(1252, std::string(1, static_cast<char>(b))), std::u16string(1, expected)) << b;
  }
  iconv_close(cd);
}

TEST(CodePages, UnrepresentableCharactersBecomeTheDefaultCharacter) {
  BOOL usedDefault = FALSE;
  // The surrogate pair is one character and yields one '?', not one for each half.
  EXPECT_EQ(ToMulti(1252, u"a\u4e00b\U0001F600c", &usedDefault), "a?b?c");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(ToMulti(1252, u"\u4e00", &usedDefault, 0, "*"), "*");
  EXPECT_TRUE(usedDefault);
  // A best-fit character is not the default character.
  EXPECT_EQ(ToMulti(1252, u"\uFF21", &usedDefault), "A");
  EXPECT_FALSE(usedDefault);
  // U+FF21 is a fullwidth A: the plain "A" above is a best fit, and with best fits turned off it
  // becomes the default character and is reported.
  EXPECT_EQ(ToMulti(1252, u"\uFF21", &usedDefault, WC_NO_BEST_FIT_CHARS), "?");
  EXPECT_TRUE(usedDefault);
  // The multi-byte page reports the default character in the same way as the single-byte one.
  EXPECT_EQ(ToMulti(932, u"a\u00e9", &usedDefault, WC_NO_BEST_FIT_CHARS), "a?");
  EXPECT_TRUE(usedDefault);
}

TEST(CodePages, MultiByteCodePagesConvertThroughIcu) {
  // The literal is split before "A" because A is a hexadecimal digit and would otherwise be read
  // as part of the \x7b escape.
  EXPECT_EQ(ToMulti(932, u"\u65e5\u672cA"), "\x93\xfa\x96\x7b" "A");
  EXPECT_EQ(ToWide(932, "\x93\xfa\x96\x7b" "A"), u"\u65e5\u672cA");
  EXPECT_EQ(ToWide(936, "\xc4\xe3\xba\xc3"), u"\u4f60\u597d");
  EXPECT_EQ(ToWide(1251, "\xcf\xf0\xe8"), u"\u041f\u0440\u0438");
  EXPECT_EQ(ToWide(28591, "\xe9"), u"\u00e9");
  EXPECT_EQ(ToWide(437, "\x82"), u"\u00e9");
  // The OEM page reads byte 0x82 just as page 437 does in the line above.
  EXPECT_EQ(ToWide(CP_OEMCP, "\x82"), u"\u00e9");
  WCHAR wide[4];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x93", 1, wide, 4), 0);  // lead byte alone
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePages, BadArgumentsAreRefused) {
  WCHAR wide[4];
  char bytes[4];
  BOOL used = FALSE;
  // The calls are held as functions so that the loop can clear the last error right before each
  // one runs; the lambdas use the buffers above by reference.
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  const Case cases[] = {
      {"null input", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"zero length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"length -2", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", -2, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"null output", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 4); }, ERROR_INVALID_PARAMETER},
      {"negative capacity", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, -1); },
       ERROR_INVALID_PARAMETER},
      {"unknown code page", [&] { return MultiByteToWideChar(12345, 0, "abc", 3, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"utf-8 flags", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, wide, 4); },
       ERROR_INVALID_FLAGS},
      {"unknown flags", [&] { return MultiByteToWideChar(1252, 0x100, "abc", 3, wide, 4); }, ERROR_INVALID_FLAGS},
      {"both compose flags", [&] { return MultiByteToWideChar(1252, MB_PRECOMPOSED | MB_COMPOSITE, "abc", 3, wide, 4); },
       ERROR_INVALID_FLAGS},
      {"wide null input", [&] { return WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, bytes, 4, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"utf-8 default char", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, "?", nullptr); },
       ERROR_INVALID_PARAMETER},
      {"utf-8 used flag", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"ansi error flag",
       [&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"abc", 3, bytes, 4, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    // Without this an error left by the case before could pass for this one's.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

// A single-byte page makes its table from Unicode only for a text that
// needs it: reading the page's text and writing ASCII (in runs of eight and
// the units after them) do not; the first other unit does, once.
TEST(CodePages, ASingleByteTableFromUnicodeIsMadeOnlyForTextThatNeedsIt) {
  // The counter covers more than this test, so only its growth is checked. No other test here
  // writes text to page 1250; one that wrote non-ASCII text to it earlier in the process would
  // have the table made already, and the count would not rise by one.
  const size_t kcBefore = plat::detail::FromUnicodeTablesMade();
  EXPECT_EQ(ToWide(1250, "Zlot\xa3y"), u"Zlot\u0141y");
  // 25 units: three runs of eight and one unit after them. The next text, of three units, has no
  // full run at all.
  EXPECT_EQ(ToMulti(1250, u"ASCII text of eleven plus"), "ASCII text of eleven plus");
  EXPECT_EQ(ToMulti(1250, u"abc"), "abc");
  EXPECT_EQ(plat::detail::FromUnicodeTablesMade(), kcBefore);
  EXPECT_EQ(ToMulti(1250, u"Zlot\u0141y"), "Zlot\xa3y");
  // A second text that needs the table finds it made, so the count stays at one more than before.
  EXPECT_EQ(ToMulti(1250, u"\u0141"), "\xa3");
  EXPECT_EQ(plat::detail::FromUnicodeTablesMade(), kcBefore + 1);
}

TEST(CodePages, AnsiCodePageCanBeChanged) {
  // Neither an unknown page nor CP_ACP, which itself stands for the ANSI page, is accepted, and a
  // refusal leaves 1252 in force.
  EXPECT_FALSE(plat::SetAnsiCodePage(99999));
  EXPECT_FALSE(plat::SetAnsiCodePage(CP_ACP));
  EXPECT_EQ(GetACP(), 1252u);
  ASSERT_TRUE(plat::SetAnsiCodePage(1251));
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(ToWide(CP_ACP, "\xcf"), u"\u041f");
  // The thread's ANSI page follows the same setting.
  EXPECT_EQ(ToWide(CP_THREAD_ACP, "\xcf"), u"\u041f");
  // Has to be put back: other tests read CP_ACP and GetACP() as 1252.
  ASSERT_TRUE(plat::SetAnsiCodePage(1252));
  EXPECT_EQ(ToWide(CP_ACP, "\xcf"), u"\u00cf");
  EXPECT_TRUE(IsValidCodePage(1252));
  EXPECT_TRUE(IsValidCodePage(CP_UTF8));
  EXPECT_FALSE(IsValidCodePage(12345));
}

}  // namespace

// The single-byte pages take ASCII runs eight at a time; a text converted
// whole must give what it gives one character at a time, wherever the odd
// character sits in the run.
namespace {

// One input for either direction. A case with an odd character fills only one side, and the loops
// pass over the side that is empty.
struct SingleByteCase {
  std::u16string wide;
  std::string bytes;
};

std::vector<SingleByteCase> SingleByteCases() {
  const std::u16string kAscii = u"abcdefghijklmnopqrstuvwxyz0123456789";
  // Units that leave the plain ASCII path in different ways: accented letters, DEL, zero, a
  // fullwidth letter with a best fit, an ideograph, a surrogate pair, and each half of a pair
  // alone.
  const std::u16string kOddUnits[] = {u"\u00e9", u"\u0100", u"\u0141", u"\x7f", std::u16string(1, u'\0'),
                                      u"\uFF21", u"\u4e00", u"\U0001F600", std::u16string(1, char16_t(0xD800)),
                                      std::u16string(1, char16_t(0xDC00)), u"\u20ac"};
  const std::string kOddBytes[] = {"\xe9", "\x80", "\x81", "\x7f", std::string(1, '\0'), "\xff", "\x8d"};
  std::vector<SingleByteCase> cases;
  // Lengths on both sides of a multiple of eight, so that texts with no run, with exact runs and
  // with units left over all occur.
  for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 33}) {
    const std::u16string plain = kAscii.substr(0, length);
    cases.push_back({plain, std::string(plain.begin(), plain.end())});
    // The odd character goes first, last, and around the borders of the runs. With length 9 and at
    // 8 the text is "abcdefgh", the odd one, then "i": one clean run, and the odd one opens what
    // follows.
    for (size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{9}, size_t{15}, size_t{16}, length}) {
      if (at > length) continue;
      for (const auto& odd : kOddUnits) cases.push_back({plain.substr(0, at) + odd + plain.substr(at), {}});
      for (const auto& odd : kOddBytes)
        cases.push_back({{}, std::string(plain.begin(), plain.begin() + at) + odd + std::string(plain.begin() + at, plain.end())});
    }
  }
  return cases;
}

}  // namespace

TEST(CodePages, SingleBytePagesConvertAWholeTextAsCharacterByCharacter) {
  const auto cases = SingleByteCases();
  // Page 37 is EBCDIC, where ASCII characters do not keep their byte values, so a run copied
  // straight through would show up as wrong.
  for (UINT page : {1252u, 437u, 28591u, 20127u, 1251u, 37u}) {
    if (!IsValidCodePage(page)) continue;
    for (const auto& c : cases) {
      for (DWORD flags : {DWORD{0}, DWORD{WC_NO_BEST_FIT_CHARS}}) {
        if (c.wide.empty()) continue;
        for (const char* defaultChar : {static_cast<const char*>(nullptr), "*"}) {
          std::string expected;
          BOOL expectedUsed = FALSE;
          for (size_t i = 0; i < c.wide.size();) {
            // A surrogate pair has to go through as one piece; its halves converted separately
            // would each give a default character where the whole text gives one.
            const size_t n = c.wide[i] >= 0xD800 && c.wide[i] <= 0xDBFF && i + 1 < c.wide.size() &&
                                     c.wide[i + 1] >= 0xDC00 && c.wide[i + 1] <= 0xDFFF
                                 ? 2
                                 : 1;
            BOOL used = FALSE;
            expected += ToMulti(page, c.wide.substr(i, n), &used, flags, defaultChar);
            // Each call reports on its own character only, so the flags are joined to match the
            // single one reported for the whole text.
            expectedUsed = expectedUsed || used;
            i += n;
          }
          BOOL used = FALSE;
          SCOPED_TRACE(testing::Message() << "page " << page << " flags " << flags << " length " << c.wide.size());
          EXPECT_EQ(ToMulti(page, c.wide, &used, flags, defaultChar), expected);
          EXPECT_EQ(used, expectedUsed);
        }
      }
      for (DWORD flags : {DWORD{0}, DWORD{MB_ERR_INVALID_CHARS}}) {
        if (c.bytes.empty()) continue;
        std::u16string expected;
        bool refused = false;
        for (char byte : c.bytes) {
          WCHAR unit[2] = {};
          // On a single-byte page each byte gives one unit, so any other result means that the
          // strict flag refused this byte. One refused byte makes the whole text fail below.
          if (MultiByteToWideChar(page, flags, &byte, 1, unit, 2) != 1) refused = true;
          expected += unit[0];
        }
        SCOPED_TRACE(testing::Message() << "page " << page << " flags " << flags << " bytes " << c.bytes.size());
        // The output is as long as the input, since every byte of a single-byte page gives exactly
        // one unit.
        std::u16string out(c.bytes.size(), u'\0');
        SetLastError(0);
        const int n = MultiByteToWideChar(page, flags, c.bytes.data(), static_cast<int>(c.bytes.size()), out.data(),
                                          static_cast<int>(out.size()));
        if (refused) {
          EXPECT_EQ(n, 0);
          EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        } else {
          EXPECT_EQ(n, static_cast<int>(c.bytes.size()));
          EXPECT_EQ(out, expected);
        }
      }
    }
  }
}

// A single-byte page's table, made in one conversion of all its bytes, reads
// each byte as ICU's converter reads it alone: one unit, or none where the
// page leaves the byte unassigned or illegal (refused when strict, else the
// replacement); and its ASCII runs read as their bytes one by one do, the
// EBCDIC page's too.
TEST(CodePages, EachSingleByteReadsAsTheConverterReadsItAlone) {
  // Each page number goes with the name under which ICU opens its converter, which gives the
  // expected reading.
  const struct {
    UINT uPage;
    const char* pszIcu;
  } kaPages[] = {{1250, "windows-1250"}, {1252, "windows-1252"}, {1253, "windows-1253"}, {1255, "windows-1255"},
                 {874, "windows-874"},   {437, "ibm-437"},         {866, "ibm-866"},       {20127, "US-ASCII"},
                 {28591, "ISO-8859-1"},  {28598, "ISO-8859-8"},    {37, "ibm-37"},         {1026, "ibm-1026"}};
  for (const auto& krPage : kaPages) {
    if (!IsValidCodePage(krPage.uPage)) continue;
    SCOPED_TRACE(testing::Message() << "page " << krPage.uPage);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(krPage.pszIcu, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::u16string asciiExpected;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      UChar units[4];
      status = U_ZERO_ERROR;
      // The converter is used for all 256 bytes, so whatever state the byte before left in it is
      // cleared first.
      ucnv_reset(converter);
      // By default ICU puts a substitute in place of a byte it cannot read, which would look like
      // a mapping. With the stop callback such a byte gives an error instead.
      ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      const bool kfMapped = ucnv_toUChars(converter, units, 4, &byte, 1, &status) == 1 && U_SUCCESS(status);
      WCHAR strict[2] = {}, lenient[2] = {};
      // Cleared for every byte, so that the error checked below comes from the strict call.
      SetLastError(0);
      EXPECT_EQ(MultiByteToWideChar(krPage.uPage, MB_ERR_INVALID_CHARS, &byte, 1, strict, 2), kfMapped ? 1 : 0)
          << "byte " << b;
      if (!kfMapped) {
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION)) << "byte " << b;
      }
      // Without the strict flag an unassigned byte still gives one unit, the replacement
      // character.
      ASSERT_EQ(MultiByteToWideChar(krPage.uPage, 0, &byte, 1, lenient, 2), 1) << "byte " << b;
      EXPECT_EQ(lenient[0], kfMapped ? units[0] : u'\xFFFD') << "byte " << b;
      // The expected text is put together from the single readings, so it also holds for the
      // EBCDIC pages, where these bytes are not ASCII characters.
      if (b >= 0x20 && b < 0x7F) asciiExpected += lenient[0];
    }
    ucnv_close(converter);
    std::string ascii;
    // Bytes 0x20 to 0x7E make 95: eleven runs of eight and seven bytes after them, so both paths
    // are taken.
    for (int b = 0x20; b < 0x7F; ++b) ascii.push_back(static_cast<char>(b));
    EXPECT_EQ(ToWide(krPage.uPage, ascii), asciiExpected);
  }
}
