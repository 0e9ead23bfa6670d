/*
 * Cuts UTF-16 text, treating a negative limit as 0 and dropping a trailing high surrogate.
 */
#include "WholeCharacters.h"

#include <algorithm>

CXString LeftWholeCharacters(const CXString& krcs, int cchMax) {
  int cch = std::min(krcs.GetLength(), std::max(cchMax, 0));
  if (cch > 0 && krcs[cch - 1] >= 0xD800 && krcs[cch - 1] <= 0xDBFF) --cch;
  return cch == krcs.GetLength() ? krcs : krcs.Left(cch);
}
