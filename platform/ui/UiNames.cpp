/*
 * Builds keys that compare directly: names are case-folded with ICU, while atoms, null among them
 * as atom 0, become a NUL and their 16-bit value.
 */
#include "UiNames.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace uinames {

std::u16string Key(LPCWSTR pszNameOrAtom) {
  if (IS_INTRESOURCE(pszNameOrAtom)) {
    // Atoms get a key no folded name can have: a leading NUL.
    std::u16string key(1, u'\0');
    key += static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(pszNameOrAtom));
    return key;
  }
  std::u16string name(pszNameOrAtom);
  // Folding can lengthen a name ("ß" becomes "ss"), by at most three units for one.
  std::u16string folded(name.size() * 3 + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t len = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), name.data(),
                                    static_cast<int32_t>(name.size()), U_FOLD_CASE_DEFAULT, &err);
  if (U_FAILURE(err)) return name;
  folded.resize(static_cast<size_t>(len));
  return folded;
}

}  // namespace uinames
