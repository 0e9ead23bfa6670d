#pragma once
// The library's entry and the exports XPS filters use for debugging and GDI+
// work: a start-up delay to attach a debugger, bounded debugger output and a
// GDI+ start-up held by an object. The argument lists of the output
// functions are the platform's typed lists (plat::FormatArgList), which stand
// where the platform passes a va_list.
#include "FiltkitExport.h"
#include "GdiPlus.h"
#include "PlatformTypes.h"
#include "WideFormat.h"

// Sleeps 30 s when "SleepForDebugging" under HKLM\Software\Ordan\MarrowDebugConfig
// is true, or when that key cannot be opened.
FILTKIT_API void DebugSleep();

// Formats at most n characters and sends them to the debugger output. FALSE
// for a null format or n = 0 (nothing sent), for n >= 2147483647 (an empty
// text sent), and when the text was cut to n characters or the format was
// refused (what was formatted is sent).
FILTKIT_API BOOL RealDebugMessage(DWORD dwSize, LPCSTR pszFormat, plat::FormatArgList args);
FILTKIT_API BOOL RealDebugMessageW(DWORD dwSize, LPCWSTR pszFormat, plat::FormatArgList args);
// RealDebugMessage with at most 32768 characters.
FILTKIT_API BOOL DbgPrint(LPCSTR pszFormat, plat::FormatArgList args);
template <class... A>
inline BOOL DbgPrint(LPCSTR pszFormat, const A&... a) {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  return DbgPrint(pszFormat, plat::FormatArgList{args, sizeof...(A)});
}

// S_OK, E_INVALIDARG, E_OUTOFMEMORY, E_PENDING, E_NOTIMPL, the thread's last
// error as an HRESULT (Win32Error), 0x80070002, E_ACCESSDENIED; E_FAIL for
// the other statuses.
FILTKIT_API HRESULT GetGDIStatusErrorAsHResult(Gdiplus::Status status);

// One GDI+ start-up, shut down with the object.
class FILTKIT_API GDIPlus {
 public:
  GDIPlus();
  GDIPlus(const GDIPlus&) = delete;
  GDIPlus& operator=(const GDIPlus&) = delete;
  virtual ~GDIPlus();

  // Ok when GDI+ is usable; GdiplusNotInitialized after shutdown.
  Gdiplus::Status GetGDIPlusStartStatus() const { return m_startStatus; }

 private:
  ULONG_PTR m_gdiplusToken;
  Gdiplus::Status m_startStatus;
};

namespace filtkit {

// Test seam: the sleep DebugSleep calls (null restores Sleep).
FILTKIT_API void SetDebugSleepForTesting(void (*pfnSleep)(DWORD dwMilliseconds));

}  // namespace filtkit
