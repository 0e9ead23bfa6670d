#include "UiSystemWords.h"

#include <iterator>

#include "MessageText.h"
#include "PlatformResources.h"

namespace uidialogs {

namespace {

constexpr WORD kLanguageGerman = 0x07;

struct Words {
  WORD wPrimaryLanguage;
  const char16_t* apszWords[3];  // in SystemWord order
  long lButtonWidth;
};

// The languages the suite ships; the first row is the fallback.
constexpr Words kWords[] = {
    {LANG_ENGLISH, {u"OK", u"Cancel", u"&Apply"}, 50},
    {kLanguageGerman, {u"OK", u"Abbrechen", u"\u00DC&bernehmen"}, 58},
};

const Words& UserWords() {
  const WORD kwLanguage = PRIMARYLANGID(GetUserDefaultUILanguage());
  for (const Words& kr : kWords)
    if (kr.wPrimaryLanguage == kwLanguage) return kr;
  return kWords[0];
}

}  // namespace

const char16_t* SystemWordText(SystemWord eWord) { return UserWords().apszWords[static_cast<int>(eWord)]; }

long SystemButtonWidth() { return UserWords().lButtonWidth; }

}  // namespace uidialogs
