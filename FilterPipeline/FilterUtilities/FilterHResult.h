#pragma once
// The report of a failed HRESULT that the filter classes return: the debug
// line "ERROR_ON_HR: <where> (<line>): Call failed with HRESULT = 0x<hr>
// (<system text>)" when the debug output allows errors. Success passes
// silently; the result is handed back unchanged.
#include <exception>

#include "CXString.h"
#include "FiltkitExport.h"
#include "PlatformTypes.h"

// The system's text for a code as FormatMessageW gives it, or the given
// text when the system has none.
FILTKIT_API CXString GetSystemTextForCode(HRESULT hr, LPCWSTR pszUnknown);

FILTKIT_API HRESULT ReportFailedHResult(HRESULT hr, const char* pszWhere, int iLine);
// As above, naming the source file (without its folders).
FILTKIT_API HRESULT ReportFailedHResultInFile(HRESULT hr, const char* pszFile, int iLine);

// An exception (null: an unknown one) that a pipeline call lets no further,
// reported as thrown at the caller's file and line in the named method.
FILTKIT_API void ReportFilterException(const std::exception* kpoException, const char* pszFile, int iLine,
                                       LPCWSTR pszMethod);

#define FILTKIT_REPORT_HR(hr) ReportFailedHResultInFile((hr), __FILE__, __LINE__)
