// A quoted argument comes back through the platform's splitter unchanged.
#include <gtest/gtest.h>

#include "PlatformCommandLineQuote.h"
#include "PlatformProcessLaunch.h"

namespace {

TEST(PlatformCommandLineQuoteTest, EveryArgumentSurvivesTheSplitter) {
  const std::u16string kaArguments[] = {u"",        u"plain",         u"two words", u"My \"best\" printer",
                                        u"C:\\dir\\", u"a\\\\\"b",       u"\\\"",      u"/s ",
                                        u"tab\there", u"ends\\\\"};
  for (const std::u16string& krs : kaArguments) {
    const std::u16string strLine = u"C:\\p.exe " + plat::QuoteCommandLineArgument(krs) + u" next";
    std::u16string strProgram;
    std::vector<std::u16string> v;
    ASSERT_TRUE(plat::SplitCommandLine(strLine.c_str(), strProgram, v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], krs);
    EXPECT_EQ(v[1], u"next");
  }
  EXPECT_EQ(plat::QuoteCommandLineArgument(u"a\"b"), u"\"a\\\"b\"");
}

}  // namespace
