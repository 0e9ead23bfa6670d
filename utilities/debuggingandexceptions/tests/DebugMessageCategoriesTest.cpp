/*
 * Checks the 64 message categories, each one bit of a mask with a unique name, and the helper that
 * converts between masks, names and lists. The tests go from single bits to names and back, then
 * to the bracketed list written into a caller's buffer, and last to the include and exclude lists
 * that produce the allowed mask. Masks without a name are reported through the global debug
 * message manager, whose recorded lines are cleared before they are counted.
 */
#include <gtest/gtest.h>

#include "DebugConfigTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageCategories.h"
#include "DebugMessageCategoryHelper.h"
#include "DebugMessageManager.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// Recorded debug lines that contain `needle`.
using ordantest::CountRecordedLinesContaining;

std::u16string AppendNames(const DebugMessageCategories& cats, std::u16string initial, size_t cch) {
  // The buffer always has room for the initial text and its terminator, while the call is told
  // only cch. The # filling keeps leftover zeros from passing for a terminator written by the
  // call.
  std::vector<WCHAR> buf(std::max<size_t>(cch, initial.size() + 1), u'#');
  std::copy(initial.begin(), initial.end(), buf.begin());
  buf[initial.size()] = 0;
  DebugMessageCategoryHelper::AddCategoryStringsToBuffer(cats, buf.data(), cch);
  return std::u16string(buf.data());
}

}  // namespace

TEST(DebugMessageCategoriesTest, ConstantsAreTheTableBits) {
  // Evaluated at compile time, so the constants, the operator and GetMask must all stay constexpr.
  // Here 0x1 and 0x10 give 0x11.
  static_assert((DebugMessageCategories::errors | DebugMessageCategories::perf).GetMask() == 0x11);
  EXPECT_EQ(DebugMessageCategories::utildll.GetMask(), 0x400u);
  EXPECT_EQ(DebugMessageCategories::utils.GetMask(), 0x4000000u);
  EXPECT_EQ(DebugMessageCategories::errinfra.GetMask(), 0x2000000000ull);
  EXPECT_EQ(DebugMessageCategories::constraintminiverbose.GetMask(), 0x8000000000000000ull);
  EXPECT_EQ(DebugMessageCategories::all.GetMask(), ~0ull);
  EXPECT_EQ(DebugMessageCategories().GetMask(), 0u);

  const DebugMessageCategories a = DebugMessageCategories::xmsg;
  const DebugMessageCategories b = a | DebugMessageCategories::flow;
  EXPECT_EQ(a.GetMask(), 0x8u);  // operands unchanged
  EXPECT_EQ(b.GetMask(), 0x8u | (1ull << 34));
}

TEST(DebugMessageCategoriesTest, NamesAndMasksRoundTrip) {
  std::vector<std::u16string> names;
  for (int bit = 0; bit < DebugMessageCategories::kCategoryCount; ++bit) {
    const ULONGLONG mask = 1ull << bit;
    const CXString& name = DebugMessageCategoryHelper::GetCategoryString(mask);
    EXPECT_EQ(Str(name), DebugMessageCategories::GetNameOfBit(bit)) << bit;
    EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(name), mask) << bit;
    names.push_back(Str(name));
  }
  // std::unique drops only neighbouring duplicates, so the names have to be sorted first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "names are unique";
  EXPECT_EQ(Str(DebugMessageCategoryHelper::GetCategoryString(~0ull)), u"all");
  EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(CXString(u"all")), ~0ull);
  EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(CXString(u"perf")), 16u);
  // Lookup is case-sensitive, and a name it does not know gives an empty mask.
  EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(CXString(u"Perf")), 0u);
  EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(CXString(u"")), 0u);
  // Valid bits run from 0 to 63; the values just outside that range give null.
  EXPECT_EQ(DebugMessageCategories::GetNameOfBit(64), nullptr);
  EXPECT_EQ(DebugMessageCategories::GetNameOfBit(-1), nullptr);
}

TEST(DebugMessageCategoriesTest, MaskWithoutNameIsReportedAndGivesEmptyText) {
  // A name belongs to a single bit or to the full mask, so two bits together and no bits at all
  // both have none.
  for (const ULONGLONG mask : {0x11ull, 0ull}) {
    GetDebugMessageManager().ClearRecordedLines();
    EXPECT_EQ(Str(DebugMessageCategoryHelper::GetCategoryString(mask)), u"");
    const std::u16string text = mask == 0 ? u"Invalid category mask: 0x0." : u"Invalid category mask: 0x11.";
    EXPECT_EQ(CountRecordedLinesContaining(text), 1u) << mask;
  }
}

TEST(DebugMessageCategoriesTest, NameListInBuffer) {
  struct Case {
    ULONGLONG mask;
    std::u16string initial;
    // The size counts the terminator: with 4 units, "[ e" takes three and the zero takes the last.
    // "abc" already fills such a buffer, so nothing is appended.
    size_t cch;
    std::u16string expected;
  } cases[] = {
      {0, u"", 64, u"[ ] "},
      {0x11, u"", 64, u"[ errors perf ] "},
      {0x11, u"x: ", 64, u"x: [ errors perf ] "},
      {(1ull << 38) | (1ull << 1), u"", 64, u"[ msgbeep thread ] "},  // name order, not bit order
      {0x1, u"", 4, u"[ e"},                                          // cut short, closing part finds no room
      {0x1, u"abc", 4, u"abc"},                                       // already full
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppendNames(DebugMessageCategories(c.mask), c.initial, c.cch), c.expected) << c.mask;

  // Every name in name order, never "all".
  std::vector<std::u16string> names;
  for (int bit = 0; bit < 64; ++bit) names.push_back(DebugMessageCategories::GetNameOfBit(bit));
  // The helper lists names alphabetically, so the expected text is built from the sorted names and
  // does not depend on bit order.
  std::sort(names.begin(), names.end());
  std::u16string expected = u"[";
  for (const auto& n : names) expected += u" " + n;
  expected += u" ] ";
  EXPECT_EQ(AppendNames(DebugMessageCategories::all, u"", 2048), expected);
}

TEST(DebugMessageCategoriesTest, InvalidBufferIsLeftUntouched) {
  // With no zero among the four units there is no end to append at, so the buffer must stay as it
  // is.
  WCHAR unterminated[4] = {u'a', u'b', u'c', u'd'};
  DebugMessageCategoryHelper::AddCategoryStringsToBuffer(DebugMessageCategories::errors, unterminated, 4);
  EXPECT_EQ(std::u16string(unterminated, 4), u"abcd");
  WCHAR empty[1] = {u'z'};
  // A size of zero means that not even the first unit may be touched, although the array has one.
  DebugMessageCategoryHelper::AddCategoryStringsToBuffer(DebugMessageCategories::errors, empty, 0);
  EXPECT_EQ(empty[0], u'z');
}

TEST(DebugMessageCategoriesTest, IncludeAndExcludeLists) {
  struct Case {
    const char16_t* included;
    const char16_t* excluded;
    // The included mask with the excluded bits taken out: "perf,errors" is 0x11, and without
    // errors (0x1) it leaves 0x10. Exclusion wins, so excluding "all" leaves nothing whatever is
    // included.
    ULONGLONG expected;
  } cases[] = {
      {u"perf,errors", u"errors", 0x10},
      {u"all", u"", ~0ull},
      {u"errors, perf", u"", 0x11},
      {u" perf , bogus,,Errors", u"", 0x10},  // unknown and wrongly cased names select nothing
      {u"", u"", 0},
      {u"all", u"perf,utildll", ~0ull & ~0x410ull},
      {u"perf", u"all", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DebugMessageCategoryHelper::GetAllowedCategories(CXString(c.included), CXString(c.excluded))
                  .GetMask(),
              c.expected)
        << std::string(c.included, c.included + std::char_traits<char16_t>::length(c.included)).c_str();
  EXPECT_EQ(DebugMessageCategoryHelper::ParseCategoryList(CXString(u"errors, perf")).GetMask(), 0x11u);
}
