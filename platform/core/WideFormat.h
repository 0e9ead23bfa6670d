#pragma once
// The platform's wide printf dialect with typed arguments.
//
// Callers pass real C++ values; each becomes a FormatArg that records its
// type, so a conversion that does not fit its argument is reported instead of
// reading garbage. `%n` is always refused.
//
// The dialect: %s/%ls/%ws wide text, %S/%hs narrow text in the ANSI code
// page (a null pointer prints "(null)"); %c/%lc wide and %C/%hc narrow
// characters (a one-byte argument is always a narrow character); %d %i %u
// %x %X %o with the sizes hh h l(32-bit) ll I I32 I64 z j t; %e %E %f %F %g
// %G %a %A (%a prints 13 hexadecimal digits unless a precision is given;
// infinities print "inf", the indefinite NaN "-nan(ind)"); %p as 16
// upper-case hexadecimal digits; flags - + space # 0 ('0' pads text too);
// width and precision as digits or '*'; %%.
// Which arguments fit: integer conversions, %c and '*' take any integer
// (%d and the like also a pointer), reading the bits their size says; %s and
// %S take their own kind of text or a null pointer; %p takes any pointer or
// integer; floating conversions take float or double only.
// Refused as BadSpec: unknown conversions, a format ending inside a
// conversion, sizes that do not fit the conversion (%I64s, %hf), and widths
// or precisions above kMaxFormatFieldWidth (a '*' width of INT_MIN among
// them). Refused as TooLong: a call whose text would pass kMaxFormattedUnits
// (formats come from language packs; a few wide fields must not take
// gigabytes).
#include <string>

#include "PlatformTypes.h"

namespace plat {

constexpr int kMaxFormatFieldWidth = 1000000;
constexpr size_t kMaxFormattedUnits = size_t(64) * 1024 * 1024;

struct PLATCORE_API FormatArg {
  enum class Kind : uint8_t { None, Signed, Unsigned, Double, WideStr, NarrowStr, Pointer };
  Kind kind = Kind::None;
  uint8_t size = 0;  // width in bytes of an integer argument (1, 2, 4, 8)
  union {
    int64_t i;
    uint64_t u;
    double d;
    const char16_t* ws;
    const char* ns;
    const void* p;
  };

  FormatArg() : i(0) {}
  FormatArg(bool v) : kind(Kind::Signed), size(4), i(v ? 1 : 0) {}
  FormatArg(char v) : kind(Kind::Signed), size(1), i(v) {}
  FormatArg(signed char v) : kind(Kind::Signed), size(1), i(v) {}
  FormatArg(unsigned char v) : kind(Kind::Unsigned), size(1), u(v) {}
  FormatArg(char16_t v) : kind(Kind::Unsigned), size(2), u(v) {}
  FormatArg(short v) : kind(Kind::Signed), size(2), i(v) {}
  FormatArg(unsigned short v) : kind(Kind::Unsigned), size(2), u(v) {}
  FormatArg(int v) : kind(Kind::Signed), size(4), i(v) {}
  FormatArg(unsigned v) : kind(Kind::Unsigned), size(4), u(v) {}
  FormatArg(long v) : kind(Kind::Signed), size(8), i(v) {}
  FormatArg(unsigned long v) : kind(Kind::Unsigned), size(8), u(v) {}
  FormatArg(long long v) : kind(Kind::Signed), size(8), i(v) {}
  FormatArg(unsigned long long v) : kind(Kind::Unsigned), size(8), u(v) {}
  FormatArg(float v) : kind(Kind::Double), size(8), d(v) {}
  FormatArg(double v) : kind(Kind::Double), size(8), d(v) {}
  FormatArg(const char16_t* v) : kind(Kind::WideStr), size(8), ws(v) {}
  FormatArg(const char* v) : kind(Kind::NarrowStr), size(8), ns(v) {}
  FormatArg(const void* v) : kind(Kind::Pointer), size(8), p(v) {}
  FormatArg(std::nullptr_t) : kind(Kind::Pointer), size(8), p(nullptr) {}
};

// The argument list of one call; stands where the platform passes a va_list.
struct FormatArgList {
  const FormatArg* args = nullptr;
  size_t count = 0;
};

// What went wrong in a conversion; filled when a call reports a problem.
struct FormatProblem {
  enum class Kind : uint8_t { None, Mismatch, MissingArgument, PercentN, BadSpec, Truncated, TooLong };
  Kind kind = Kind::None;
  size_t argIndex = 0;  // argument the problem concerns
  size_t position = 0;  // offset of the conversion in the format
};

// Formats into `out` (replacing its contents). Returns true on success; on a
// problem returns false, fills `problem` when given, and leaves in `out` the
// text produced up to the faulty conversion (for TooLong, the first
// kMaxFormattedUnits units).
PLATCORE_API bool FormatWide(std::u16string& out, const char16_t* format, FormatArgList args,
                             FormatProblem* problem = nullptr);

// Bounded forms. cchDest counts UTF-16 units including the terminator.
// S_OK, STRSAFE_E_INSUFFICIENT_BUFFER (output cut and terminated) or
// STRSAFE_E_INVALID_PARAMETER (bad destination, refused conversion or mismatch).
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007A)
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057)
PLATCORE_API HRESULT StringCchVPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, FormatArgList args);

// StringCchVPrintfW that also tells how many units it wrote (terminator not
// counted) and what it refused. A refused conversion leaves in `dest` the
// text before it, terminated.
PLATCORE_API HRESULT FormatWideBounded(LPWSTR dest, size_t cchDest, LPCWSTR format, FormatArgList args,
                                       size_t* pcchWritten, FormatProblem* problem = nullptr);

// The C runtime's legacy bounded form: writes at most `count` units. Returns
// the units written, with a terminator after them when there is room; -1
// when the text is longer than `count` (`count` units written, no
// terminator) or a conversion is refused (`problem` tells which).
PLATCORE_API int _vsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, FormatArgList args,
                             FormatProblem* problem = nullptr);

// A narrow format: widened from the ANSI code page, then formatted as wide
// text, so `%s` still takes a wide string and `%S` a narrow one.
PLATCORE_API bool FormatNarrowToWide(std::u16string& out, const char* format, FormatArgList args,
                                     FormatProblem* problem = nullptr);

// Convenience for callers holding the arguments themselves.
template <class... A>
inline std::u16string FormatWideString(const char16_t* format, const A&... a) {
  const FormatArg args[sizeof...(A) + 1] = {FormatArg(a)..., FormatArg()};
  std::u16string out;
  FormatWide(out, format, FormatArgList{args, sizeof...(A)});
  return out;
}

}  // namespace plat

template <class... A>
inline HRESULT StringCchPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, const A&... a) {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  return plat::StringCchVPrintfW(dest, cchDest, format, plat::FormatArgList{args, sizeof...(A)});
}
