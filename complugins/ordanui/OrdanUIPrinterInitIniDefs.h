#pragma once
// The driver INI file's "Defs" section copied into the printer's data: each
// key=value line as a REG_SZ value, then the copied keys as the REG_MULTI_SZ
// "Defs". Only the first 1024 characters of the section take part. True
// when every write succeeded and no line was malformed, or when the file or
// section is missing (then nothing is written). A malformed line is
// reported as "Bad .INI!" with its number, the file and its text, and
// skipped.
#include "PlatformTypes.h"

bool xffProcessINISectionFilenames(HANDLE hPrinter, LPCWSTR pszIgnored, LPCWSTR pszIniFile);
