#include "WildcardMatch.h"

// Only the last star is a backtrack point: when the rest fails, that star
// takes one more character and the rest is tried again. An earlier star
// never needs to take more, since the later star can absorb anything the
// earlier one would have, so the answers are those of trying every split.
bool WildcardMatch(LPCWSTR pszPattern, LPCWSTR pszText) {
  if (pszPattern == nullptr || pszText == nullptr) return pszPattern == pszText;
  LPCWSTR pszStarPattern = nullptr;  // just after the last star
  LPCWSTR pszStarText = nullptr;     // where that star's run ends for now
  while (*pszText != 0) {
    if (*pszPattern == u'*') {
      pszStarPattern = ++pszPattern;
      pszStarText = pszText;
    } else if (*pszPattern != 0 && (*pszPattern == u'?' || *pszPattern == *pszText)) {
      ++pszPattern;
      ++pszText;
    } else if (pszStarPattern != nullptr) {
      pszPattern = pszStarPattern;
      pszText = ++pszStarText;
    } else {
      return false;
    }
  }
  while (*pszPattern == u'*') ++pszPattern;
  return *pszPattern == 0;
}
