#pragma once
// Names of classes and properties compare without regard to case; an atom
// (a "pointer" below 0x10000) stands for itself.
#include <string>

#include "UiTypes.h"

namespace uinames {

// The comparison key of a name or atom.
std::u16string Key(LPCWSTR pszNameOrAtom);

}  // namespace uinames
