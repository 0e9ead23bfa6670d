/*
 * Runs GetCommandLineOption over a table of command lines. Each row holds a line, an option and
 * the value expected back; an empty value is expected both when the option is absent and when
 * nothing follows it.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhoneBookDlg.h"

namespace faxdesktest {

TEST(FaxdeskCommandLine, AnOptionIsAWordOfItsOwnAndItsValueTheWordAfterIt) {
  struct {
    const char16_t* pszLine;
    const char16_t* pszOption;
    const char16_t* pszValue;
  } kaCases[] = {
      {u" -f \"C:\\b.qbk2\" -t \"x\"", u"-f", u"C:\\b.qbk2"},
      {u" -t \"x\" -f \"C:\\b.qbk2\"", u"-f", u"C:\\b.qbk2"},
      {u" -f C:\\b.qbk2 -t \"x\"", u"-f", u"C:\\b.qbk2"},  // unquoted, a word all the same
      {u" -f C:\\b.qbk2", u"-f", u"C:\\b.qbk2"},
      {u" -f \"  C:\\b.qbk2  \"", u"-f", u"C:\\b.qbk2"},
      {u" -f \"a -n b\" -n \"printer\"", u"-n", u"printer"},  // never inside another value
      {u" -f \"C:\\fax -t -p\\fax-numbers.qbk2\" -p \"C:\\me.pb\"", u"-p", u"C:\\me.pb"},
      {u" -f \"C:\\fax -t -p\\fax-numbers.qbk2\" -p \"C:\\me.pb\"", u"-t", u""},
      {u" -f \"C:\\fax -t -p\\fax-numbers.qbk2\" -p \"C:\\me.pb\"", u"-n", u""},
      {u" -f \"-t\" -n \"P\"", u"-t", u""},  // a value is no option
      {u" -f \"-t\" -n \"P\"", u"-n", u"P"},
      {u" -fx \"C:\\b.qbk2\"", u"-f", u""},
      {u" -h \"C:\\help\\\\\" -n \"P\"", u"-h", u"C:\\help\\"},  // a closing backslash, doubled
      {u" -p \"personal.pb\"", u"-p", u"personal.pb"},
      {u" -f \"open", u"-f", u"open"},
      {u" -f", u"-f", u""},
      {u"", u"-f", u""},
  };
  // Copies each UTF-16 unit into one char, which keeps the text readable because the table holds
  // ASCII only.
  auto narrow = [](const char16_t* psz) {
    const std::u16string kstr(psz);
    return std::string(kstr.begin(), kstr.end());
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(narrow(kro.pszLine) + " " + narrow(kro.pszOption));
    // Both sides become std::u16string so that the text is compared and not the pointers. The copy
    // is made while the temporary result that owns the characters still lives.
    EXPECT_EQ(std::u16string(kro.pszValue),
              std::u16string(GetCommandLineOption(kro.pszOption, kro.pszLine).GetLpcwstr()));
  }
}

}  // namespace faxdesktest
