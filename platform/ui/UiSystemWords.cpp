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
};

// The languages the suite ships; the first row is the fallback.
constexpr Words kWords[] = {
    {LANG_ENGLISH, {u"OK", u"Cancel", u"&Apply"}},
    {kLanguageGerman, {u"OK", u"Abbrechen", u"\u00DC&bernehmen"}},
};

}  // namespace

const char16_t* SystemWordText(SystemWord eWord) {
  const WORD kwLanguage = PRIMARYLANGID(GetUserDefaultUILanguage());
  const Words* kpWords = &kWords[0];
  for (const Words& kr : kWords)
    if (kr.wPrimaryLanguage == kwLanguage) kpWords = &kr;
  return kpWords->apszWords[static_cast<int>(eWord)];
}

}  // namespace uidialogs
