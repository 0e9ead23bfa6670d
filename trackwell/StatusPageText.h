#pragma once
// The status page's placeholder table: values written into the template's
// double-quoted script strings, escaped as they enter the table, and the
// one-pass replacement of each key in the template text.
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"

namespace statuspage {

using PageVariables = std::vector<std::pair<CXString, CXString>>;

// The value as the inside of a double-quoted script string: backslash and
// double quote escaped; every control character, U+2028, U+2029 and "<" as
// \uXXXX, so no device text can end the string or the script.
CXString EscapeForScriptString(const CXString& krcsValue);
// Sets the key's value (escaped), replacing an existing entry of the key
// (exact comparison) or appending one.
void SetJSVariable(PageVariables& rvVariables, CXString csKey, CXString csValue);
// Each key replaced in the text in table order, each in one pass: what a
// value brings in is not searched again for that key.
std::u16string ReplacePlaceholders(std::u16string strText, const PageVariables& krvVariables);

}  // namespace statuspage
