#pragma once
// The platform's wide printf dialect with typed arguments.
//
// Callers pass real C++ values; each becomes a FormatArg that records its
// type, so a conversion that does not fit its argument is reported instead of
// reading garbage. `%n` is always refused.
#include <string>

#include "PlatformTypes.h"

namespace plat {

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
  enum class Kind : uint8_t { None, Mismatch, MissingArgument, PercentN, BadSpec, Truncated };
  Kind kind = Kind::None;
  size_t argIndex = 0;  // argument the problem concerns
  size_t position = 0;  // offset of the conversion in the format
};

// Formats into `out` (replacing its contents). Returns true on success; on a
// problem returns false, fills `problem` when given, and leaves in `out` the
// text produced up to the faulty conversion.
PLATCORE_API bool FormatWide(std::u16string& out, const char16_t* format, FormatArgList args,
                             FormatProblem* problem = nullptr);

// Bounded forms. cchDest counts UTF-16 units including the terminator.
// S_OK, STRSAFE_E_INSUFFICIENT_BUFFER (output cut and terminated) or
// STRSAFE_E_INVALID_PARAMETER (bad destination, refused conversion or mismatch).
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007A)
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057)
PLATCORE_API HRESULT StringCchVPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, FormatArgList args);

}  // namespace plat

template <class... A>
inline HRESULT StringCchPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, const A&... a) {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  return plat::StringCchVPrintfW(dest, cchDest, format, plat::FormatArgList{args, sizeof...(A)});
}
