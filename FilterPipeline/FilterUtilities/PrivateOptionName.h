#pragma once
// Names of options in the maker's private keywords name space made from a
// model keyword. A Print Schema name is a QName, so its local part must be an
// NCName: a keyword such as "40" or "600_DPI" would make the document
// invalid. A keyword of ASCII name characters that starts with a letter or
// "_" is used as it is; any other is written with a leading "_" when it
// cannot start a name, and each other character (anything beyond ASCII
// included) as "_xHHHH_", its UTF-16 unit in hexadecimal, so that distinct
// keywords stay distinct names.
#include "CXString.h"
#include "FiltkitExport.h"

// True when the text is a non-empty NCName of ASCII characters.
FILTKIT_API bool IsNcName(const CXString& krcsText);

// The option name of the keyword; empty stays empty.
FILTKIT_API CXString MakePrivateOptionName(const CXString& krcsKeyword);
