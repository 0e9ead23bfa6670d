#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ExceptionClasses.h"
#include "UIPagesParser.h"

namespace {

enum class PagesOutcome { Ranges, Format, TooLarge, TooSmall, Inverted };

struct PagesCase {
  std::u16string strText;
  uint32_t uiMinimum;
  uint32_t uiMaximum;
  bool fOpen;
  PagesOutcome eOutcome;
  std::vector<std::pair<uint32_t, uint32_t>> vRanges;  // for Ranges
  std::u16string strMessage;                            // start of the message for the others
};

const char16_t kszOpenNotAllowed[] =
    u"Bad format. This PagesParser instance does not allow an open-ended range of the form 'n -'. Expecting a number "
    u"next, but encountered '";
const char16_t kszExpecting[] = u"Expecting a number next, but encountered '-'!";
const char16_t kszBothOpen[] =
    u"Bad format. Ranges can't be open-ended on both sides. The lower-range was already unspecified, so the second "
    u"number must be specified.Expecting a number next, but encountered '";
const char16_t kszSecond[] = u"Already getting the second number in a range, but encountered '-'!";
const char16_t kszDone[] =
    u"Already done with the second number in a range and had not, yet, received a valid delimiter when '-' was "
    u"encountered!";
const char16_t kszNone[] = u"No page ranges detected in the specified format string, '";

std::vector<PagesCase> PagesCases() {
  using O = PagesOutcome;
  return {
      {u"1-3, 5, 8-", 1, 20, true, O::Ranges, {{1, 3}, {5, 5}, {8, 20}}, u""},
      {u"8-", 1, 20, false, O::Format, {}, kszOpenNotAllowed},
      {u"8- ,9", 1, 20, false, O::Format, {}, kszOpenNotAllowed},
      {u"8- ,9", 1, 20, true, O::Ranges, {{8, 20}, {9, 9}}, u""},
      {u"-4", 1, 20, false, O::Ranges, {{1, 4}}, u""},
      {u"-4", 2, 20, false, O::TooSmall, {},
       u"One or both of the from (1) and to (4) values are below the minimum allowable page number (2)!"},
      {u"-", 1, 20, true, O::Format, {}, kszBothOpen},
      {u"-,", 1, 20, true, O::Format, {}, std::u16string(kszBothOpen) + u",'!"},
      {u"1 3", 1, 20, false, O::Ranges, {{1, 1}, {3, 3}}, u""},
      {u"1 - 3", 1, 20, false, O::Ranges, {{1, 3}}, u""},
      {u"1-3 5", 1, 20, false, O::Ranges, {{1, 3}, {5, 5}}, u""},
      {u"  1 ,, 2  ", 1, 20, false, O::Ranges, {{1, 1}, {2, 2}}, u""},
      {u"1-2-3", 1, 20, false, O::Format, {}, kszSecond},
      {u"1-2 -3", 1, 20, false, O::Format, {}, kszDone},
      {u"1--2", 1, 20, false, O::Format, {}, kszExpecting},
      {u"", 1, 20, true, O::Format, {}, std::u16string(kszNone) + u"'. This is considered a formatting error."},
      {u" ", 1, 20, true, O::Format, {}, std::u16string(kszNone) + u" '. This is considered a formatting error."},
      {u", ,", 1, 20, true, O::Format, {}, std::u16string(kszNone) + u", ,'. This is considered a formatting error."},
      {u"3-1", 1, 20, false, O::Inverted, {}, u"PageRange::SetRange(): From (3) > To (1)!"},
      {u"0", 1, 99999, false, O::TooSmall, {}, u"One or both of the from (0) and to (0) values are below"},
      {u"100000", 1, 99999, false, O::TooLarge, {},
       u"One or both of the from (100000) and to (100000) values exceed the maximum allowable page number (99999)!"},
      // Both bounds broken: the maximum is tested first.
      {u"0-100000", 1, 99999, false, O::TooLarge, {}, u"One or both of the from (0) and to (100000) values exceed"},
      {u"99999999999", 0, 4294967295u, false, O::Ranges, {{2147483647, 2147483647}}, u""},
      {u"1\t2", 1, 20, false, O::Format, {}, u"Encountered an invalid character (\t)!"},
      {u"1a", 1, 20, false, O::Format, {}, u"Encountered an invalid character (a)!"},
      {u"\uFF11", 1, 20, false, O::Format, {}, u"Encountered an invalid character (\uFF11)!"},
      {u"007", 1, 20, false, O::Ranges, {{7, 7}}, u""},
      {u"5,5", 1, 20, false, O::Ranges, {{5, 5}, {5, 5}}, u""},
      {u"9-9,3-4,1", 0, 65000, false, O::Ranges, {{9, 9}, {3, 4}, {1, 1}}, u""},
      {std::u16string(u"1") + char16_t(0) + u"2", 1, 20, false, O::Format, {}, u"Encountered an invalid character ("},
  };
}

TEST(UIPagesParserTest, EachTextGivesItsRangesOrItsNamedErrorAndAFailureLeavesTheVector) {
  for (const PagesCase& krc : PagesCases()) {
    SCOPED_TRACE(std::string(krc.strText.begin(), krc.strText.end()));
    const std::vector<PageRange> kvBefore{PageRange(40, 41)};
    std::vector<PageRange> v = kvBefore;
    UIPagesParser oParser(CXString(krc.strText.data(), static_cast<int>(krc.strText.size())), krc.uiMinimum,
                          krc.uiMaximum, krc.fOpen);
    PagesOutcome eOutcome = PagesOutcome::Ranges;
    CXString csMessage;
    try {
      oParser.parsePages(v);
    } catch (const ExceptionPagesFormat& kro) {
      eOutcome = PagesOutcome::Format;
      csMessage = kro.GetExceptionMesage();
    } catch (const ExceptionPageNumberTooLarge& kro) {
      eOutcome = PagesOutcome::TooLarge;
      csMessage = kro.GetExceptionMesage();
    } catch (const ExceptionPageNumberTooSmall& kro) {
      eOutcome = PagesOutcome::TooSmall;
      csMessage = kro.GetExceptionMesage();
    } catch (const ExceptionFromGreaterThanToRange& kro) {
      eOutcome = PagesOutcome::Inverted;
      csMessage = kro.GetExceptionMesage();
    }
    ASSERT_EQ(static_cast<int>(eOutcome), static_cast<int>(krc.eOutcome));
    if (eOutcome != PagesOutcome::Ranges) {
      EXPECT_EQ(v, kvBefore) << "a failed parse leaves the caller's vector";
      const std::u16string kstr(csMessage.GetLpcwstr(), static_cast<size_t>(csMessage.GetLength()));
      EXPECT_EQ(kstr.substr(0, krc.strMessage.size()), krc.strMessage);
      continue;
    }
    std::vector<PageRange> vExpected;
    for (const auto& kr : krc.vRanges) vExpected.emplace_back(kr.first, kr.second);
    EXPECT_EQ(v, vExpected);
  }
}

TEST(UIPagesParserTest, ACommitWithoutAPendingNumberAddsNothingAndACommitEmptiesBothTexts) {
  UIPagesParser oParser(CXString(u""), 1, 20, true);
  std::vector<PageRange> v;
  CXString csFrom, csTo(u"4");
  oParser.processCurrentNumbers(csFrom, csTo, v);
  EXPECT_TRUE(v.empty());
  csFrom = CXString(u"2");
  oParser.processCurrentNumbers(csFrom, csTo, v);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0], PageRange(2, 4));
  EXPECT_TRUE(csFrom.IsEmpty());
  EXPECT_TRUE(csTo.IsEmpty());
  oParser.processCurrentNumbers(csFrom, csTo, v);
  EXPECT_EQ(v.size(), 1u);
}

}  // namespace
