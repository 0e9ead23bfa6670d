#include <gtest/gtest.h>

#include <string>

#include "OrdanUtilities.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::Narrow;

TEST(EmailAddressTest, SimplifiedAddressRules) {
  const struct {
    const char16_t* text;
    bool valid;
  } kCases[] = {
      {u"john.smith@example.com", true},
      {u"a@b.c.d", true},
      {u"a@b.", true},       // a final dot in the domain is accepted
      {u".a..b@x.y", true},  // leading and doubled dots in the local part too
      {u"a@bcd", false},     // no dot in the domain
      {u"@x.y", false},      // empty local part
      {u"a.@x.y", false},    // local part ends in a dot
      {u"a@.x.y", false},    // domain begins with a dot
      {u"a@x..y", false},    // two dots in a row
      {u"a b@x.y", false},   // blank outside quotes
      {u"a,b@x.y", false},   // special outside quotes
      {u"a@x@y.z", false},   // second "@"
      {u"a@x y.z", false},   // blank in the domain
      {u"abc", false},       // no "@"
      {u"a@", false},        // empty domain
      {u"", false},
      {u"\"a b\"@x.y", false},   // plain blank inside quotes
      {u"\"a\\ b\"@x.y", true},  // escaped blank
      {u"\"a,b\"@x.y", true},    // specials are fine inside quotes
      {u"\"ab\".cd@x.y", true},  // quoted string, dot, atom
      {u"\"ab\".@x.y", false},   // ... but not a final dot
      {u"\"ab\"cd@x.y", false},  // something else after the closing quote
      {u"\"abc@x.y", false},     // ends inside the quoted string
      {u"a.\"b\"@x.y", true},    // quote after a dot opens a string
      {u"a\"b\"@x.y", false},    // quote elsewhere is a special
      {u"\"a\\\"@x.y", true},    // the character after a backslash is checked as any other: it closes
      {u"\u00E9@x.y", false},    // not printable ASCII
      {u"a@x.\u00E9", false},
      {u"a\t@x.y", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.valid, OrdanUtilities::IsEmailAddressValid(c.text)) << Narrow(c.text);
    EXPECT_EQ(c.valid, OrdanUtilities::IsEmailAddressValid(CXString(c.text)));
  }
}

TEST(EncodeUriTest, PercentEncodesUtf8Bytes) {
  const struct {
    const char16_t* text;
    const char16_t* encoded;
  } kCases[] = {
      {u"a b/\u00E9", u"a%20b%2F%C3%A9"},
      {u"k=v", u"k=v"},
      {u"", u""},
      {u"AZaz09~-._", u"AZaz09~-._"},
      {u"+:?&#%", u"%2B%3A%3F%26%23%25"},
      {u"\U0001F600", u"%F0%9F%98%80"},
      {u"\u20AC\x7F", u"%E2%82%AC%7F"},
  };
  for (const auto& c : kCases) {
    CXString cs(c.text);
    EXPECT_EQ(std::u16string(c.encoded), Str(OrdanUtilities::EncodeURI(cs)));
    EXPECT_EQ(std::u16string(c.text), Str(cs));  // not changed
  }
}

TEST(FilenameCompatibleTest, NamesBecomeSafeFileAndKeyNames) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } kCases[] = {
      {u" My:Printer? ", u"My_Printer_"},
      {u"a\\\\b", u"a_b"},
      {u"a\\\\\\b", u"a__b"},
      {u"a/b|c<d>e\"f\tg", u"a_b_c_d_e_f_g"},
      {u"x\x01y\x1Fz", u"x_y_z"},
      {u"a  b   c", u"a b  c"},
      {u"com1", u"com1_port"},
      {u"LPT9", u"LPT9_port"},
      {u"nul", u"nul_port"},
      {u"COM10", u"COM10"},
      {u"CONSOLE", u"CONSOLE"},
      {u"COM0", u"COM0"},
      {u"a*b", u"a*b"},
      {u"", u""},
      {u"   ", u""},
      // Never the folder itself or its parent.
      {u".", u"_"},
      {u"..", u"__"},
      {u" .. ", u"__"},
      {u"...", u"..."},
      {u"..\\..\\etc", u".._.._etc"},
      {u"a.b", u"a.b"},
  };
  for (const auto& c : kCases) {
    CXString cs(c.in);
    OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(cs);
    EXPECT_EQ(std::u16string(c.out), Str(cs));
  }
}

// Each character a file name cannot hold and each control becomes '_', and a
// text that shares its block with another leaves the other as it was.
TEST(FilenameCompatibleTest, EveryRefusedCharacterIsReplacedInItsPlace) {
  const std::u16string kRefused = u"\\/:?\"<>|\t\x01\x1f\r\n";
  for (const char16_t ch : kRefused) {
    const CXString kcsOriginal(std::u16string({u'a', ch, u'\u00e9'}).c_str());
    CXString cs(kcsOriginal);
    OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(cs);
    EXPECT_EQ(Str(cs), u"a_\u00e9") << static_cast<int>(ch);
    EXPECT_EQ(Str(kcsOriginal)[1], ch);
  }
  CXString csKept(u"a*b c\u00e9 ~");
  OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(csKept);
  EXPECT_EQ(Str(csKept), u"a*b c\u00e9 ~");
  CXString csMixed(u" x<y>|z\x7f\u0080 ");
  OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(csMixed);
  EXPECT_EQ(Str(csMixed), u"x_y_z\x7f\u0080");
}

TEST(FilenameCompatibleTest, ResultsHoldNoSeparatorOrDotComponent) {
  // Every one-, two- and three-unit text over a small alphabet of troublemakers.
  const char16_t kAlphabet[] = u"./\\: \t_a";
  const size_t n = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
  for (size_t len = 1; len <= 3; ++len) {
    size_t total = 1;
    for (size_t i = 0; i < len; ++i) total *= n;
    for (size_t k = 0; k < total; ++k) {
      std::u16string text;
      for (size_t i = 0, r = k; i < len; ++i, r /= n) text += kAlphabet[r % n];
      CXString cs(text.c_str());
      OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(cs);
      const std::u16string out = Str(cs);
      EXPECT_EQ(std::u16string::npos, out.find_first_of(u"/\\")) << Narrow(out);
      EXPECT_NE(std::u16string(u"."), out);
      EXPECT_NE(std::u16string(u".."), out);
    }
  }
}

}  // namespace
