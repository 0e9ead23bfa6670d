#pragma once
// A formatted text for the debugger's output, formatted only when the output
// has a taker: most runs have none, and the text would be built for nothing.
#include "CXString.h"
#include "DebugOutput.h"

template <class... A>
void OutputDebugFormatted(LPCWSTR pszFormat, const A&... a) {
  if (plat::IsDebugOutputHeard()) OutputDebugStringW(CXString::FormatString(pszFormat, a...).GetLpcwstr());
}
