#include <gtest/gtest.h>

#include "PhoneBookDlg.h"

namespace faxdesktest {

TEST(FaxdeskCommandLine, OptionsAreTheTextBetweenTheFirstQuotesAfterThem) {
  struct {
    const char16_t* pszLine;
    const char16_t* pszOption;
    const char16_t* pszValue;
  } kaCases[] = {
      {u" -f \"C:\\b.qbk2\" -t \"x\"", u"-f", u"C:\\b.qbk2"},
      {u" -t \"x\" -f \"C:\\b.qbk2\"", u"-f", u"C:\\b.qbk2"},
      {u" -f C:\\b.qbk2 -t \"x\"", u"-f", u"x"},  // text before the quote is skipped
      {u" -f C:\\b.qbk2", u"-f", u""},
      {u" -f \"  C:\\b.qbk2  \"", u"-f", u"C:\\b.qbk2"},
      {u" -f \"a -n b\" -n \"printer\"", u"-n", u"-n"},  // found inside the value first
      {u" -p \"personal.pb\"", u"-p", u"personal.pb"},
      {u" -f \"open", u"-f", u""},
      {u"", u"-f", u""},
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(std::u16string(kro.pszLine).size());
    EXPECT_EQ(std::u16string(kro.pszValue),
              std::u16string(GetCommandLineOption(kro.pszOption, kro.pszLine).GetLpcwstr()));
  }
}

}  // namespace faxdesktest
