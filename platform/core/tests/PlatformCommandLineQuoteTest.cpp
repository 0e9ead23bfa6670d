// Quoted arguments come back unchanged from the platform's split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformCommandLineQuote.h"
#include "PlatformProcessLaunch.h"

namespace {

TEST(PlatformCommandLineQuoteTest, EveryArgumentSurvivesTheSplitUnchanged) {
  const std::vector<std::u16string> kv = {u"",
                                          u"11",
                                          u"plain",
                                          u"two words",
                                          u"C:\\Users\\a b\\RVKStockLibrary.qvc",
                                          u"ends with backslash\\",
                                          u"\\\\server\\share\\",
                                          u"a\"b",
                                          u"\"",
                                          u"\\\"",
                                          u"a\\\\\"b",
                                          u"x\" -o \"y",
                                          u"tab\there",
                                          u"http://[fe80::1]"};
  for (const std::u16string& kr : kv) {
    SCOPED_TRACE(std::string(kr.begin(), kr.end()));
    const std::u16string kstrLine = u"C:\\p.exe " + plat::QuoteCommandLineArgument(kr) + u" " +
                                    plat::QuoteCommandLineArgument(u"next");
    std::u16string strProgram;
    std::vector<std::u16string> vArgs;
    ASSERT_TRUE(plat::SplitCommandLine(kstrLine.c_str(), strProgram, vArgs));
    EXPECT_EQ(u"C:\\p.exe", strProgram);
    ASSERT_EQ(2u, vArgs.size());
    EXPECT_EQ(kr, vArgs[0]);
    EXPECT_EQ(u"next", vArgs[1]);
  }
}

TEST(PlatformCommandLineQuoteTest, BackslashesAreDoubledOnlyBeforeAQuotationMark) {
  EXPECT_EQ(u"\"C:\\a\\b\"", plat::QuoteCommandLineArgument(u"C:\\a\\b"));
  EXPECT_EQ(u"\"a\\\\\\\"b\"", plat::QuoteCommandLineArgument(u"a\\\"b"));
  EXPECT_EQ(u"\"d\\\\\"", plat::QuoteCommandLineArgument(u"d\\"));
}

}  // namespace
