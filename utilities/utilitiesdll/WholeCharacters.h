#pragma once
// Cutting UTF-16 text to a field of so many code units: a character of two
// units (a surrogate pair, such as an emoji) is kept whole or not at all.
#include "CXString.h"
#include "ToolbaseExport.h"

// The text's first cchMax units at most, without a high surrogate at its end:
// one the cut parted from its low one, or one a field cut earlier left there.
TOOLBASE_API CXString LeftWholeCharacters(const CXString& krcs, int cchMax);
