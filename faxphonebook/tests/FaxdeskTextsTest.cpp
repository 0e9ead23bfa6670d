#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "AskedTexts.h"
#include "PlatformPath.h"
#include "SourceTree.h"
#include "TextResourceLoader.h"

namespace {

// Texts the phone book passes on by number to a helper (the source scan
// finds the rest): message captions, file type names and file dialog titles.
const unsigned kauPassedOnTexts[] = {613, 1234, 4620, 2570, 2818, 3682, 522, 515, 4344};

}  // namespace

TEST(FaxdeskTextsTest, EveryTextThePhoneBookAsksForIsWordedInEveryShippedLanguage) {
  std::set<unsigned> oIds = ordantest::TextsAskedForBySources(ordantest::SourceDir() + "/faxphonebook");
  ASSERT_GT(oIds.size(), 80u);  // the scan found the calls and tables
  oIds.insert(std::begin(kauPassedOnTexts), std::end(kauPassedOnTexts));
  ordantest::ExpectEveryShippedLanguageWords(oIds);
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());  // the thread's other tests read English
}
