#pragma once
// The wide C runtime's time formatter (wcsftime, here plat::u16ftime) in the
// platform's dialect, and the runtime's per-thread invalid-parameter handler
// through which it refuses what it cannot format.
//
// Conversions: %a %A %b %B %c %C %d %D %e %F %g %G %h %H %I %j %m %M %n %p
// %r %R %S %t %T %u %U %V %w %W %x %X %y %Y %z %Z %%. The '#' flag may stand
// before any of them: %#c and %#x give the long date form, and on %d %D %e
// %F %H %I %j %m %M %r %R %S %T %U %V %W %y %Y it drops leading zeros and
// blanks; elsewhere it changes nothing. The modifiers E (%Ec %EC %Ex %EX %Ey
// %EY) and O (%Od %Oe %OH %OI %Om %OM %OS %Ou %OU %OV %Ow %OW %Oy) ask for the
// locale's alternative forms. Names, designators and the locale's date and
// time forms come from the user's default locale (the environment's; "C"
// when it names none).
//
// Refused as an invalid parameter: a null buffer, format or time, a size of
// 0, any other conversion (a '%' that ends the format among them), and a
// field out of its range in a conversion that reads it (seconds and minutes
// 0-59, hours 0-23, day 1-31, month 0-11, years since 1900 -1900 to 8099, day
// of the week 0-6, day of the year 0-365). A refusal calls the calling
// thread's handler when one is set (there is no process-wide one: the
// stand-in never ends the process), sets errno to EINVAL and returns 0 with
// the buffer emptied when there is one. Text that does not fit with its
// terminator returns 0 with the buffer emptied and errno ERANGE; that is no
// invalid parameter.
#include <ctime>

#include "PlatformTypes.h"

// expression, function, file, line, reserved: all empty, as in a release
// runtime.
typedef void (*_invalid_parameter_handler)(LPCWSTR, LPCWSTR, LPCWSTR, unsigned int, uintptr_t);

// Both answer the thread's previous handler (null when none was set).
PLATCORE_API _invalid_parameter_handler _set_thread_local_invalid_parameter_handler(_invalid_parameter_handler pfnNew);
PLATCORE_API _invalid_parameter_handler _get_thread_local_invalid_parameter_handler();

namespace plat {

// Units written without the terminator, or 0 (see above).
PLATCORE_API size_t u16ftime(WCHAR* pszDest, size_t cchMax, const WCHAR* pszFormat, const struct tm* ptmTime);

}  // namespace plat
