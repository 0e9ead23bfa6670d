#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanUtilities.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// The platform's own text of a code, as the display string must quote it.
std::u16string SystemText(DWORD code) {
  LPWSTR p = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&p), 0, nullptr);
  std::u16string text = n == 0 ? std::u16string() : std::u16string(p, n);
  if (p != nullptr) LocalFree(p);
  return text;
}

}  // namespace

TEST(OrdanUtilitiesFormatTest, FormatsWideAndNarrowFormats) {
  EXPECT_EQ(Str(OrdanUtilities::formatString(u"%d-%s", 42, u"abc")), u"42-abc");
  EXPECT_EQ(Str(OrdanUtilities::formatString("%d-%s|%S", -7, u"w", "n")), u"-7-w|n");
  EXPECT_EQ(Str(OrdanUtilities::formatString(u"plain")), u"plain");
  EXPECT_EQ(Str(OrdanUtilities::formatString(u"%I64x", 0x123456789abcull)), u"123456789abc");
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString(u"%d-%s", 42, u"abc")), u"42-abc");
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString("%u/%S", 5u, "x")), u"5/x");
}

TEST(OrdanUtilitiesFormatTest, LongResultsLeaveTheFastPathWhole) {
  for (const int length : {2046, 2047, 2048, 2049, 5000}) {
    const std::u16string arg(length, u'x');
    EXPECT_EQ(Str(OrdanUtilities::formatString(u"%s", arg.c_str())), arg) << length;
    EXPECT_EQ(Str(OrdanUtilities::formatString("%s", arg.c_str())), arg) << length;
    EXPECT_EQ(Str(OrdanUtilities::SafeFormatString(u"%s", arg.c_str())), arg) << length;
  }
  // A narrow format too long for the widening buffer.
  const std::string longFormat = std::string(3000, 'f') + "%d";
  EXPECT_EQ(Str(OrdanUtilities::formatString(longFormat.c_str(), 9)), std::u16string(3000, u'f') + u"9");
}

TEST(OrdanUtilitiesFormatTest, ArgumentListIsConsumed) {
  const plat::FormatArg args[] = {plat::FormatArg(3), plat::FormatArg()};
  plat::FormatArgList list{args, 1};
  EXPECT_EQ(Str(OrdanUtilities::formatString(u"<%d>", list)), u"<3>");
  EXPECT_EQ(list.args, nullptr);
  EXPECT_EQ(list.count, 0u);

  list = plat::FormatArgList{args, 1};
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString(u"<%d>", list)), u"<3>");
  EXPECT_EQ(list.count, 0u);
}

TEST(OrdanUtilitiesFormatTest, FormatSpecificationIsTheFormatItself) {
  EXPECT_EQ(Str(OrdanUtilities::GetFormatStringSpecificationFromVariableArgList(u"%d of %s", 1, u"x")),
            u"%d of %s");
  EXPECT_EQ(Str(OrdanUtilities::GetFormatStringSpecificationFromVariableArgList("%S", "x")), u"%S");
  EXPECT_EQ(Str(OrdanUtilities::GetFormatStringSpecificationFromVariableArgList(u"")), u"");
  EXPECT_EQ(
      Str(OrdanUtilities::GetFormatStringSpecificationFromVariableArgList(static_cast<LPCWSTR>(nullptr))),
      u"!");
  EXPECT_EQ(
      Str(OrdanUtilities::GetFormatStringSpecificationFromVariableArgList(static_cast<const char*>(nullptr))),
      u"!");
}

TEST(OrdanUtilitiesFormatTest, LastErrorDisplayString) {
  for (const DWORD code : {5u, 2u}) {
    const std::u16string text = SystemText(code);
    ASSERT_FALSE(text.empty()) << code;
    const std::u16string number = code == 5 ? u"5/0x5: " : u"2/0x2: ";
    EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(code, true)),
              u"GetLastError() = " + number + text);
    EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(code, false)), number + text);
  }
  EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(0, true)), u"GetLastError(): " + SystemText(0));
  EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(0, false)), SystemText(0));
  // Three-digit hexadecimal in lower case, no leading zeros.
  EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(1797, false)).substr(0, 12), u"1797/0x705: ");
}

TEST(OrdanUtilitiesFormatTest, UnknownErrorCodeKeepsTheLastError) {
  const DWORD unknown = 0xDEADBEEF;
  ASSERT_TRUE(SystemText(unknown).empty());
  SetLastError(0);
  EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(unknown, true)),
            u"GetLastError() = 3735928559/0xdeadbeef: Unknown value");
  EXPECT_EQ(GetLastError(), unknown);
  EXPECT_EQ(Str(OrdanUtilities::FormatLastErrorDisplayString(unknown, false)),
            u"3735928559/0xdeadbeef: Unknown value");
}

TEST(OrdanUtilitiesFormatTest, SafeFormatStringGivesEmptyTextWhereFormatStringFails) {
  // A width whose result no string could hold: the platform's formatting
  // refuses it, and the text stays empty instead of a failed allocation.
  EXPECT_EQ(Str(OrdanUtilities::formatString(u"%2147483647d", 1)), u"");
  EXPECT_EQ(Str(OrdanUtilities::formatString("%2147483647d", 1)), u"");
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString(u"%2147483647d", 1)), u"");
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString("%2147483647d", 1)), u"");

  const plat::FormatArg args[] = {plat::FormatArg(1), plat::FormatArg()};
  plat::FormatArgList list{args, 1};
  EXPECT_EQ(Str(OrdanUtilities::SafeFormatString(u"%2147483647d", list)), u"");
  EXPECT_EQ(list.count, 0u) << "consumed on failure too";
}
