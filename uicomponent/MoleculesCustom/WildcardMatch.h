#pragma once
// Whole-text matching against a pattern with "*" (any run of characters,
// none included) and "?" (exactly one character). Characters compare as
// 16-bit units, exactly: no case folding, no locale. Filters the user types
// are matched with it: the time is bounded by pattern length times text
// length, whatever the stars.
#include "PanelkitExport.h"
#include "PlatformTypes.h"

PANELKIT_API bool WildcardMatch(LPCWSTR pszPattern, LPCWSTR pszText);
