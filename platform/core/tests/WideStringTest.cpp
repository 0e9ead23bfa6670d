/*
 * Pins down the wide-string helpers by fixed inputs and exact results: comparison, case mapping,
 * searching, number parsing, character classes and bounded copies. Two families run side by side:
 * the plat:: functions follow C runtime rules, while the calls with platform names, such as
 * StrChrIW and lstrcmpiW, follow their own rules for case, null and truncation. The tests share no
 * state, but inside a test the buffers carry over from one check to the next, so the order of
 * those lines matters.
 */
#include "WideString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "StringCch.h"

namespace {

// The result is the difference of the first unequal units, not just a sign. The empty string meets
// "a" as 0 - 97, hence -97. A null string given to lstrcmpW counts as empty.
TEST(WideString, OrdinalComparisonReturnsTheUnitDifference) {
  EXPECT_EQ(plat::u16cmp(u"abc", u"abd"), -1);
  EXPECT_EQ(plat::u16cmp(u"b", u"a"), 1);
  EXPECT_EQ(plat::u16cmp(u"", u"a"), -97);
  EXPECT_EQ(plat::u16cmp(u"abc", u"abc"), 0);
  EXPECT_GT(plat::u16cmp(u"\uFFFF", u"a"), 0);  // units compare unsigned
  EXPECT_EQ(plat::u16ncmp(u"abcX", u"abcY", 3), 0);
  EXPECT_EQ(lstrcmpW(u"abc", u"abd"), -1);
  EXPECT_EQ(lstrcmpW(nullptr, u""), 0);
}

TEST(WideString, CRuntimeCaseRulesChangeOnlyAsciiLetters) {
  EXPECT_EQ(plat::u16icmp(u"HeLLo", u"hello"), 0);
  // With case ignored, 'a' sorts before 'b'; compared by raw units, 'a' (97) would come after 'B'
  // (66).
  EXPECT_LT(plat::u16icmp(u"apple", u"BANANA"), 0);
  EXPECT_NE(plat::u16icmp(u"\u00e9", u"\u00c9"), 0);
  EXPECT_EQ(plat::u16nicmp(u"ABCx", u"abcy", 3), 0);
  WCHAR text[] = u"Mixed \u00e9\u00c9 Case";
  // The text is changed in place and the same buffer returned, so the next check lowers what this
  // one raised. The accented pair keeps its mixed case through both.
  EXPECT_EQ(std::u16string(plat::u16upr(text)), u"MIXED \u00e9\u00c9 CASE");
  EXPECT_EQ(std::u16string(plat::u16lwr(text)), u"mixed \u00e9\u00c9 case");
  EXPECT_EQ(plat::towupper(u'q'), u'Q');
  EXPECT_EQ(plat::towupper(u'\u00e9'), u'\u00e9');
  WCHAR reversed[] = u"abc";
  EXPECT_EQ(std::u16string(plat::u16rev(reversed)), u"cba");
}

TEST(WideString, PlatformCaseInsensitiveCallsUseUnicodeFolding) {
  const WCHAR text[] = u"Stra\u00dfe \u00c9T\u00c9 \u0391\u03b2";
  // Index 7 holds the capital U+00C9, so a match proves folding beyond ASCII; the case-sensitive
  // StrChrW below finds nothing for the same unit.
  EXPECT_EQ(StrChrIW(text, u'\u00e9'), text + 7);
  EXPECT_EQ(StrChrIW(text, u's'), text);
  EXPECT_EQ(StrChrIW(text, u'\u03b1'), text + 11);
  // Searching for the terminator gives null here, whereas plat::u16chr returns the terminator's
  // address.
  EXPECT_EQ(StrChrIW(text, 0), nullptr);
  EXPECT_EQ(StrChrW(text, u'\u00e9'), nullptr);
  EXPECT_EQ(StrStrIW(text, u"\u00e9t\u00e9"), text + 7);
  // The last two letters are Greek alpha and beta, which must not match the Latin "ab".
  EXPECT_EQ(StrStrIW(text, u"ab"), nullptr);
  const WCHAR mixed[] = u"xAbAB";
  EXPECT_EQ(StrStrIW(mixed, u"ab"), mixed + 1);
  EXPECT_EQ(StrStrIW(text, u""), text);
  EXPECT_EQ(StrStrIW(nullptr, u"a"), nullptr);
  const WCHAR plain[] = u"aXbX";
  EXPECT_EQ(StrStrW(plain, u"X"), plain + 1);
  EXPECT_EQ(lstrcmpiW(u"\u00c9COLE", u"\u00e9cole"), 0);
  EXPECT_EQ(lstrcmpiW(u"a", u"B"), -1);
  EXPECT_EQ(StrCmpNIW(u"ABCD", u"abcx", 3), 0);

  WCHAR upper[] = u"stra\u00dfe \u00e9\u03b2";
  // The sharp s stays as it is, so the text keeps its length and fits its own buffer.
  EXPECT_EQ(std::u16string(CharUpperW(upper)), u"STRA\u00dfE \u00c9\u0392");
  EXPECT_EQ(std::u16string(CharLowerW(upper)), u"stra\u00dfe \u00e9\u03b2");
  // The platform's single-character form.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t{u'\u00e9'}))),
            uintptr_t{u'\u00c9'});
}

TEST(WideString, SearchesAndSpans) {
  const WCHAR text[] = u"hello, world";
  EXPECT_EQ(plat::u16chr(text, u'o'), text + 4);
  EXPECT_EQ(plat::u16chr(text, 0), text + 12);
  EXPECT_EQ(plat::u16rchr(text, u'o'), text + 8);
  EXPECT_EQ(plat::u16str(text, u"world"), text + 7);
  EXPECT_EQ(plat::u16str(text, u""), text);
  EXPECT_EQ(plat::u16str(text, u"worlds"), nullptr);
  // The span counts leading units found in the set, in any order: h, e, l, l make 4, and 'o' ends
  // it.
  EXPECT_EQ(plat::u16spn(text, u"leh"), 4u);
  EXPECT_EQ(plat::u16cspn(text, u" ,"), 5u);
  EXPECT_EQ(plat::u16pbrk(text, u"wr"), text + 7);
  EXPECT_EQ(StrRChrW(text, nullptr, u'l'), text + 10);
  // The end pointer is exclusive: only indexes 0 to 4 are searched, so the last 'l' is at 3. A
  // null end means the whole string, giving 10.
  EXPECT_EQ(StrRChrW(text, text + 5, u'l'), text + 3);
}

// Leading blanks, U+00A0 among them, are skipped, then one sign, then ASCII digits up to the first
// other unit. Values past the range clamp to the nearest limit, and text without digits gives 0,
// as does the Arabic-Indic digit U+0661.
TEST(WideString, NumberParsingSaturatesAndStops) {
  struct Case {
    const char16_t* text;
    int expected;
  } cases[] = {
      {u"42", 42},         {u"  -17abc", -17},          {u"+8", 8},           {u"\t\r\n 5", 5},
      {u"abc", 0},         {u"", 0},                    {u"-", 0},            {u"2147483647", INT32_MAX},
      {u"2147483648", INT32_MAX},                       {u"-2147483648", INT32_MIN},
      {u"-99999999999999999999", INT32_MIN},            {u"\u00a012", 12},    {u"\u0661", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::_wtoi(c.text), c.expected);
    EXPECT_EQ(plat::_wtol(c.text), c.expected);
  }
  EXPECT_EQ(plat::_wtoi64(u"-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(plat::_wtoi64(u"9999999999999999999"), INT64_MAX);

  WCHAR* end = nullptr;
  const WCHAR hex[] = u"0x1Fz";
  // Base 0 reads the base from the prefix: 0x1F is 16 + 15 = 31 and stops at 'z', index 4; the
  // leading 0 of 017 means octal, 8 + 7 = 15.
  EXPECT_EQ(plat::u16tol(hex, &end, 0), 31);
  EXPECT_EQ(end, hex + 4);
  const WCHAR octal[] = u"017";
  EXPECT_EQ(plat::u16tol(octal, &end, 0), 15);
  const WCHAR none[] = u"  x";
  EXPECT_EQ(plat::u16tol(none, &end, 10), 0);
  // With no digits read, the end pointer goes back to the very start, not to the unit after the
  // blanks.
  EXPECT_EQ(end, none);
  // The minus sign is accepted for an unsigned result and wraps modulo 2^32.
  EXPECT_EQ(plat::u16toul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(plat::u16toui64(u"ffffffffffffffff", nullptr, 16), UINT64_MAX);

  const WCHAR number[] = u" 2.5e3xyz";
  EXPECT_DOUBLE_EQ(plat::u16tod(number, &end), 2500.0);
  EXPECT_EQ(end, number + 6);
  EXPECT_DOUBLE_EQ(plat::u16tod(u"-0.125", nullptr), -0.125);
  EXPECT_EQ(plat::u16tod(none, &end), 0.0);
  EXPECT_EQ(end, none);
}

TEST(WideString, Classification) {
  for (WCHAR c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u00a0', u'\u2003', u'\u3000'})
    EXPECT_TRUE(plat::iswspace(c)) << int(c);
  // U+200B has "space" in its Unicode name but is not white space, and neither is the terminator.
  for (WCHAR c : {u'a', u'0', u'_', u'\u200b', WCHAR(0)}) EXPECT_FALSE(plat::iswspace(c)) << int(c);
  EXPECT_TRUE(plat::iswdigit(u'7'));
  EXPECT_FALSE(plat::iswdigit(u'\u0663'));
  EXPECT_TRUE(plat::iswxdigit(u'F'));
  EXPECT_FALSE(plat::iswxdigit(u'g'));
  EXPECT_TRUE(plat::iswalpha(u'\u00e9'));
  EXPECT_TRUE(plat::iswupper(u'\u00c9'));
  EXPECT_TRUE(plat::iswlower(u'\u00e9'));
  EXPECT_TRUE(plat::iswpunct(u'!'));
  EXPECT_FALSE(plat::iswpunct(u'a'));
  EXPECT_TRUE(IsCharAlphaW(u'\u0416'));
  EXPECT_FALSE(IsCharAlphaW(u'1'));
  EXPECT_TRUE(IsCharAlphaNumericW(u'1'));
}

TEST(WideString, BoundedCopiesNeverWritePastTheirSize) {
  WCHAR buffer[6];
  EXPECT_EQ(plat::u16cpy_s(buffer, 6, u"hello"), 0);
  EXPECT_EQ(std::u16string(buffer), u"hello");
  // "hello" needs 6 units with its terminator. On failure the buffer is emptied rather than left
  // with old or partial text.
  EXPECT_EQ(plat::u16cpy_s(buffer, 5, u"hello"), ERANGE);
  EXPECT_EQ(buffer[0], 0);
  // _TRUNCATE keeps what fits, 5 units and the terminator, and reports the cut by STRUNCATE; a
  // plain count of 3 below is a full success.
  EXPECT_EQ(plat::u16ncpy_s(buffer, 6, u"hello world", _TRUNCATE), STRUNCATE);
  EXPECT_EQ(std::u16string(buffer), u"hello");
  EXPECT_EQ(plat::u16ncpy_s(buffer, 6, u"hello world", 3), 0);
  EXPECT_EQ(std::u16string(buffer), u"hel");
  EXPECT_EQ(plat::u16cat_s(buffer, 6, u"lo"), 0);
  EXPECT_EQ(std::u16string(buffer), u"hello");
  EXPECT_EQ(plat::u16cat_s(buffer, 6, u"!"), ERANGE);
  EXPECT_EQ(plat::u16cpy_s(nullptr, 6, u"x"), EINVAL);

  WCHAR dest[5] = u"ab";
  // Unlike the _s functions, this family keeps the truncated text when it reports too little room:
  // "ab" plus "cd" and the terminator fill all 5 units.
  EXPECT_EQ(StringCchCatW(dest, 5, u"cdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(dest), u"abcd");
  EXPECT_EQ(StringCchCatW(dest, 5, u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
  WCHAR unterminated[3] = {u'a', u'b', u'c'};
  // No terminator lies within the 3 units, so there is no end to append to; the array must stay
  // untouched.
  EXPECT_EQ(StringCchCatW(unterminated, 3, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(unterminated[2], u'c');
  EXPECT_EQ(StringCchCatW(dest, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchCopyW(dest, 5, u"xyz"), S_OK);
  EXPECT_EQ(std::u16string(dest), u"xyz");
  EXPECT_EQ(StringCchCopyW(dest, 3, u"xyz"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(dest), u"xy");
  EXPECT_EQ(StringCchCopyNW(dest, 5, u"abcdef", 2), S_OK);
  EXPECT_EQ(std::u16string(dest), u"ab");
  size_t length = 99;
  EXPECT_EQ(StringCchLengthW(u"abc", 4, &length), S_OK);
  EXPECT_EQ(length, 3u);
  // The limit includes the terminator, so "abc" needs 4. On failure the length is reset to 0.
  EXPECT_EQ(StringCchLengthW(u"abc", 3, &length), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(length, 0u);

  WCHAR copy[4];
  EXPECT_EQ(std::u16string(lstrcpynW(copy, u"abcdef", 4)), u"abc");
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenA("abc"), 3);
}

}  // namespace
