// The words the system gives the core driver's sheet frames, by the user's
// UI language: a printer's name goes where its language puts it, as given.
#include <gtest/gtest.h>

#include <string>

#include "DialogWords.h"
#include "PlatformResources.h"
#include "UiSystemWords.h"

namespace {

TEST(UiSystemWords, TheSheetFramesCaptionsFollowTheUserInterfaceLanguage) {
  using uidialogs::SystemWord;
  struct Case {
    LANGID wLanguage;
    const char16_t* pszName;
    const char16_t* pszPreferences;
    const char16_t* pszProperties;
    const char16_t* pszUnnamed;
  } const kaCases[] = {
      {0x0409, u"Office", u"Printing Preferences", u"Office Properties", u"Printer"},
      {0x0407, u"Office", u"Druckeinstellungen", u"Eigenschaften von Office", u"Drucker"},
      {0x0C07, u"Office", u"Druckeinstellungen", u"Eigenschaften von Office", u"Drucker"},
      {0x040C, u"Office", u"Printing Preferences", u"Office Properties", u"Printer"},
      // A name holding the placeholder itself is taken as it is.
      {0x0409, u"%1 of 100%", u"Printing Preferences", u"%1 of 100% Properties", u"Printer"},
      {0x0407, u"%1", u"Druckeinstellungen", u"Eigenschaften von %1", u"Drucker"},
  };
  const uitest::UiLanguageReset kReset;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.wLanguage);
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    EXPECT_EQ(std::u16string(uidialogs::SystemWordText(SystemWord::PrintingPreferences)), k.pszPreferences);
    EXPECT_EQ(uidialogs::SystemWordWith(SystemWord::PrinterProperties, k.pszName), k.pszProperties);
    EXPECT_EQ(std::u16string(uidialogs::SystemWordText(SystemWord::UnnamedPrinter)), k.pszUnnamed);
  }
}

// Every word of every language is there: a row missing one would leave a
// control or a box blank.
TEST(UiSystemWords, EveryLanguageHasEveryWord) {
  const uitest::UiLanguageReset kReset;
  for (const LANGID kwLanguage : {LANGID(0x0409), LANGID(0x0407)}) {
    plat::SetUILanguagesForTesting(kwLanguage, kwLanguage);
    for (int i = 0; i < static_cast<int>(uidialogs::SystemWord::Count); ++i) {
      const char16_t* kpsz = uidialogs::SystemWordText(static_cast<uidialogs::SystemWord>(i));
      EXPECT_TRUE(kpsz != nullptr && *kpsz != u'\0') << kwLanguage << " word " << i;
    }
  }
}

}  // namespace
