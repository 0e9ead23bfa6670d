#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanUtilities.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::CountRecordedLinesContaining;

}  // namespace

TEST(OrdanUtilitiesParseTest, SafeStrStrA) {
  struct Case {
    const char* text;
    const char* find;
    size_t max;
    int expected;  // offset of the match, -1 for none
  } cases[] = {
      {"abc", "bc", 3, 1},     {"abcd", "bc", 2, -1}, {"abc", "c", 2, -1}, {"abc", "abc", 3, 0},
      {"abc", "abcd", 10, -1}, {"aab", "ab", 3, 1},   {"", "a", 5, -1},    {"abc", "bc", 0, -1},
      {"ab\0bc", "bc", 5, -1},  // the search ends at the text's first 0 byte
  };
  for (const auto& c : cases) {
    const char* hit = OrdanUtilities::SafeStrStrA(c.text, c.find, c.max);
    EXPECT_EQ(hit == nullptr ? -1 : static_cast<int>(hit - c.text), c.expected) << c.text << " / " << c.find;
  }
  const char* text = "xyz";
  EXPECT_EQ(OrdanUtilities::SafeStrStrA(text, "", 3), text);
  EXPECT_EQ(OrdanUtilities::SafeStrStrA(nullptr, "", 3), nullptr);
  EXPECT_EQ(OrdanUtilities::SafeStrStrA(nullptr, "a", 3), nullptr);

  // Never reads at or beyond the maximum length: the bytes after it are not
  // even part of the allocation.
  std::vector<char> bounded = {'a', 'b'};
  EXPECT_EQ(OrdanUtilities::SafeStrStrA(bounded.data(), "bc", bounded.size()), nullptr);
  EXPECT_EQ(OrdanUtilities::SafeStrStrA(bounded.data(), "b", bounded.size()), bounded.data() + 1);
}

TEST(OrdanUtilitiesParseTest, ReplaceSubString) {
  struct Case {
    const char16_t* source;
    const char16_t* find;
    const char16_t* subst;
    const char16_t* expected;
  } cases[] = {
      {u"abbc", u"bc", u"c", u"ac"},  // occurrences formed by a replacement are replaced too
      {u"a-b-c", u"-", u"+", u"a+b+c"}, {u"aaaa", u"aa", u"b", u"bb"},     {u"xyz", u"q", u"r", u"xyz"},
      {u"", u"q", u"r", u""},           {u"Case", u"case", u"x", u"Case"},  // case-sensitive
      {u"abab", u"ab", u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(OrdanUtilities::replaceSubString(CXString(c.source), CXString(c.find), CXString(c.subst))),
              c.expected);
}

TEST(OrdanUtilitiesParseTest, ReplaceSubStringRefusals) {
  struct Case {
    const char16_t* find;
    const char16_t* subst;
    const char16_t* reported;
  } cases[] = {
      {u"", u"x", u"The search string is empty."},
      {u"b", u"abc", u"The substitution string (abc) includes the search string (b)!"},
      // Each pass turns "ab" into "bbaa", which holds a new "ab": without a
      // bound the text would grow forever.
      {u"ab", u"bbaa", u"keeps producing the search string"},
  };
  for (const auto& c : cases) {
    GetDebugMessageManager().ClearRecordedLines();
    EXPECT_EQ(Str(OrdanUtilities::replaceSubString(CXString(u"aab"), CXString(c.find), CXString(c.subst))),
              u"aab");
    EXPECT_EQ(CountRecordedLinesContaining(c.reported), 1u) << Str(CXString(c.reported)).size();
  }
}

TEST(OrdanUtilitiesParseTest, ReplaceAnsiAndAppendToByteBuffer) {
  struct Case {
    std::string input;
    const char* find;
    const char* repl;
    std::string expected;
    unsigned count;
  } cases[] = {
      {"aXbXc", "X", "--", "a--b--c", 2},
      {"aXbXc", "X", "", "abc", 2},
      {"XX", "XX", "y", "y", 1},
      {"XXX", "XX", "y", "yX", 1},  // no overlap
      {std::string("aX\0X", 4), "X", "-", std::string("a-\0X", 4),
       1},  // after a 0 byte: copied, never replaced
      {"abc", "", "-", "abc", 0},
      {"abc", "q", "-", "abc", 0},
      {"abc", nullptr, "-", "abc", 0},
      {"abc", "b", nullptr, "abc", 0},
      {"", "b", "x", "", 0},
  };
  for (const auto& c : cases) {
    ByteBuffer out;
    out.appendByte('>');  // earlier contents stay in front
    const unsigned n = OrdanUtilities::ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(
        c.input.data(), static_cast<DWORD>(c.input.size()), c.find, c.repl, out);
    EXPECT_EQ(n, c.count) << c.input;
    EXPECT_EQ(std::string(out.begin(), out.end()), ">" + c.expected) << c.input;
  }
  // Only the given length counts, even when the text goes on.
  ByteBuffer out;
  EXPECT_EQ(OrdanUtilities::ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer("aXbX", 3, "X", "=", out),
            1u);
  EXPECT_EQ(std::string(out.begin(), out.end()), "a=b");
}

TEST(OrdanUtilitiesParseTest, GetCharPtrUnsharesTheString) {
  const CXString original(u"shared");
  const CXString copy = original;
  LPWSTR p = OrdanUtilities::getCharPtr(copy);
  p[0] = u'S';
  EXPECT_EQ(Str(copy), u"Shared");
  EXPECT_EQ(Str(original), u"shared");
}

TEST(OrdanUtilitiesParseTest, ParseCharacterSeparatedStrings) {
  struct Case {
    const char16_t* text;
    WCHAR sep;
    bool textOrder;
    bool trim;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"a, ,b", u',', true, true, {u"a", u"b"}},
      {u"a, ,b", u',', false, true, {u"b", u"a"}},
      {u"a, ,b", u',', true, false, {u"a", u" ", u"b"}},
      {u" x ;\ty\t; ", u';', true, true, {u"x", u"y"}},
      {u"", u',', true, true, {}},
      {u",,,", u',', true, false, {}},
      {u"one", u',', true, true, {u"one"}},
  };
  for (const auto& c : cases) {
    std::vector<CXString> pieces;
    OrdanUtilities::parseCharacterSeparatedStrings(pieces, CXString(c.text), c.sep, c.textOrder, c.trim);
    std::vector<std::u16string> got;
    for (const auto& p : pieces) got.push_back(Str(p));
    EXPECT_EQ(got, c.expected) << Str(CXString(c.text)).size();
  }
  // Not cleared first; text order reverses the earlier entries too.
  std::vector<CXString> pieces = {CXString(u"p1"), CXString(u"p2")};
  OrdanUtilities::parseCharacterSeparatedStrings(pieces, CXString(u"a,b"), u',', true, false);
  std::vector<std::u16string> got;
  for (const auto& p : pieces) got.push_back(Str(p));
  EXPECT_EQ(got, (std::vector<std::u16string>{u"a", u"b", u"p2", u"p1"}));
}

TEST(OrdanUtilitiesParseTest, WalkBufferToGetNextCharacter) {
  const WCHAR text[] = u"ab";
  const WCHAR* pos = text;
  int left = 2;
  WCHAR ch = 0;
  EXPECT_TRUE(OrdanUtilities::WalkBufferToGetNextCharacter(pos, left, ch));
  EXPECT_EQ(ch, u'a');
  EXPECT_TRUE(OrdanUtilities::WalkBufferToGetNextCharacter(pos, left, ch));
  EXPECT_EQ(ch, u'b');
  EXPECT_EQ(left, 0);
  ch = u'?';
  EXPECT_FALSE(OrdanUtilities::WalkBufferToGetNextCharacter(pos, left, ch));
  EXPECT_EQ(ch, u'?');
  EXPECT_EQ(pos, text + 2);
  left = -3;
  EXPECT_FALSE(OrdanUtilities::WalkBufferToGetNextCharacter(pos, left, ch));
  EXPECT_EQ(left, -3);
}

TEST(OrdanUtilitiesParseTest, WalkBufferToParseWholeDecimalNumber) {
  using OrdanUtilities::NEGATIVE_NUM_ALLOWED;
  using OrdanUtilities::NEGATIVE_NUM_NOT_ALLOWED;
  struct Case {
    std::u16string text;  // the counted part is the whole text
    OrdanUtilities::NegativeNumAllowedEnum neg;
    bool ok;
    int value;
    int consumed;
  } cases[] = {
      {u"-12x", NEGATIVE_NUM_ALLOWED, true, -12, 3},
      {u"-12x", NEGATIVE_NUM_NOT_ALLOWED, false, 0, 0},
      {u"+x", NEGATIVE_NUM_ALLOWED, false, 0, 1},  // the sign stays consumed
      {u"+7", NEGATIVE_NUM_NOT_ALLOWED, true, 7, 2},
      {u"0042;", NEGATIVE_NUM_ALLOWED, true, 42, 4},
      {std::u16string(u"1\0"
                      u"2",
                      3),
       NEGATIVE_NUM_ALLOWED, true, 1, 1},                  // 0 inside the count ends it
      {u"4294967297", NEGATIVE_NUM_ALLOWED, true, 1, 10},  // wraps in 32 bits
      {u"-2147483648", NEGATIVE_NUM_ALLOWED, true, INT32_MIN, 11},
      {u"x", NEGATIVE_NUM_ALLOWED, false, 0, 0},
      {u"", NEGATIVE_NUM_ALLOWED, false, 0, 0},
  };
  for (const auto& c : cases) {
    const WCHAR* pos = c.text.data();
    int left = static_cast<int>(c.text.size());
    int value = 12345;
    EXPECT_EQ(OrdanUtilities::WalkBufferToParseWholeDecimalNumber(pos, left, c.neg, value), c.ok)
        << c.text.size();
    EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text.size();
    EXPECT_EQ(pos - c.text.data(), c.consumed) << c.text.size();
    EXPECT_EQ(left, static_cast<int>(c.text.size()) - c.consumed);
  }
  // The count bounds the digits even when the text goes on.
  const WCHAR digits[] = u"123";
  const WCHAR* pos = digits;
  int left = 2;
  int value = 0;
  EXPECT_TRUE(OrdanUtilities::WalkBufferToParseWholeDecimalNumber(pos, left, NEGATIVE_NUM_ALLOWED, value));
  EXPECT_EQ(value, 12);
}
