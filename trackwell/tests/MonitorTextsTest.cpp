#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "AskedTexts.h"
#include "PlatformPath.h"
#include "SourceTree.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"

namespace {

// Texts the monitor's windows take from tables (the source scan finds the
// rest): tracker menus and tabs, the job pages' columns, states and
// outcomes, the status page with its colorants and paper colours, the
// pop-ups and their options menu, the support links, and the advanced
// network search dialog it opens through panelkit.
const unsigned kauTabledTexts[] = {
    1413, 64,   3072, 1883, 20,   1263, 1253, 1505,                                      // menus, tabs
    10,   1469, 2159, 3659, 510,  2082,                                                  // columns
    4749, 4750, 4751, 4752, 4124, 1478, 3025, 2218, 2740, 4754, 2156,                    // states, outcomes
    2868, 3633, 2054, 615,  2397, 4611, 4612, 4609, 4610, 2433,                          // status page
    2430, 1658, 2771, 3856, 663,                                                         // colorants
    1260, 3282, 3108, 663,  2066, 2771, 752,  3538, 814,  2652, 2334, 3780, 2262,        // paper colours
    1148, 3805, 3316, 3746, 4342, 935,  3646, 1695, 2158, 3041, 3874, 2157, 624,         //
    747,  1698, 1640, 1901, 1468, 1301, 86,   4748, 3694, 2995, 1535, 3862, 1170, 3248,  // pop-ups, captions
    3475, 2180, 1809, 4424,                                                              // pop-up options
    3276, 1768, 1312, 3865, 2852, 2330, 1940, 1891, 1038, 769,  301};                    // help, search dialog

}  // namespace

TEST(MonitorTextsTest, EveryTextTheMonitorAsksForIsWordedInEveryShippedLanguage) {
  std::set<unsigned> oIds = ordantest::TextsAskedForBySources(ordantest::SourceDir() + "/trackwell");
  ASSERT_GT(oIds.size(), 60u);  // the scan found the monitor's calls
  oIds.insert(std::begin(kauTabledTexts), std::end(kauTabledTexts));
  ordantest::ExpectEveryShippedLanguageWords(oIds);
  // The other tests of the thread read the English library.
  const std::string kstrEnglish = ordantest::TestProgramFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll";
  ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrEnglish).c_str()), true));
}

// The wording a user reads, in English, for the texts that were missing or
// misled.
TEST(MonitorTextsTest, TheEnglishLibraryWordsTheMonitorsLabels) {
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const struct {
    unsigned uId;
    const char16_t* pszText;
  } kCases[] = {{10, u"Document Name"},        {1469, u"Owner"},         {2159, u"Status"},
                {510, u"Submitted"},           {2082, u"Completed At"},  {3303, u"Cancel Job"},
                {3025, u"Printing"},           {2596, u"&Help Topics"},  {1887, u"&About Trackwell..."},
                {2281, u"&Device Web Page"},   {2852, u"Gateway:"},      {2330, u"No printer answered at %s. Enter the address of a printer in the subnet to search."},
                // The monitor that cannot attach: most often the device is down, two-way communication being on.
                {3020, u"The job-status monitor cannot reach the printer's device: the device does not answer, or "
                       u"two-way communication with it is off. Check that the device is switched on and connected, "
                       u"then try again."}};
  for (const auto& k : kCases) EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(k.uId).GetLpcwstr()), k.pszText) << k.uId;
}
