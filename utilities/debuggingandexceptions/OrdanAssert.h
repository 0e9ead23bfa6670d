#pragma once
// The check macros and the throw macro of every component.
//
//   X_ASSERT(cond)                      X_ASSERT(cond, u"fmt", args...)
//   X_VERIFY(cond)                      X_VERIFY(cond, u"fmt", args...)
//   X_UNREACHABLE()                     X_UNREACHABLE(u"fmt", args...)
//   X_THROW(ExceptionClass)             X_THROW(ExceptionClass, u"fmt", args...)
//   X_THROW_CAT(ExceptionClass, categories[, u"fmt", args...])
//   X_THROW_COM(hr[, u"fmt", args...])  (raises OrdanComException)
//
// A check costs one test of its condition while it holds; everything else
// (message, site names, report) happens out of line once it fails. A failed
// check is reported and the code after it runs on; it never throws.
//
// Raise sites include "ExceptionClasses.h" (or "OrdanComException.h"), which
// bring the factories the throw macros call.
//
// Categories of a check: `errors`, the library's category and the source
// file's categories. A library other than toolbase names its category by
// defining ORDAN_LIBRARY_CATEGORY (a DebugMessageCategories expression) for
// its sources; a source file names its own by defining ORDAN_FILE_CATEGORIES
// before its first include and #undefs it at its end, so that a source
// compiled after it in the same batch does not take them over.
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

#ifndef ORDAN_LIBRARY_CATEGORY
#if defined(TOOLBASE_BUILDING)
#define ORDAN_LIBRARY_CATEGORY DebugMessageCategories::utildll
#else
#define ORDAN_LIBRARY_CATEGORY DebugMessageCategories()
#endif
#endif

// Where no macro names the file's categories, the name is this constant: no
// categories. (A constant rather than a default definition of the macro: in
// a batch this header is read once, before the first source ends.)
#pragma push_macro("ORDAN_FILE_CATEGORIES")
#undef ORDAN_FILE_CATEGORIES
inline constexpr DebugMessageCategories ORDAN_FILE_CATEGORIES{};
#pragma pop_macro("ORDAN_FILE_CATEGORIES")

namespace OrdanCheck {

enum class CheckKind : BYTE { Assert, Verify, Unreachable };

// Where a check or raise stands. `pszFile` is __FILE__ and `pszFunction`
// __PRETTY_FUNCTION__; both are turned into the reported forms only when a
// report is made.
struct CheckSite {
  const char* pszFile;
  const char* pszFunction;
  int iLine;
  ULONGLONG ui64Categories;  // library | file | site
};

// Reports a failed check. `pszFormat` is null for a check without a message;
// `fArgumentsRaised` says that evaluating the message arguments threw.
// `fWithStack` is false only in the code that builds or tears down the
// per-thread storage. Never throws.
TOOLBASE_API void ReportFailedCheck(CheckKind eKind, const char* pszCondition, const CheckSite& site,
                                    LPCWSTR pszFormat, const plat::FormatArg* pArgs, size_t cArgs,
                                    bool fArgumentsRaised, bool fWithStack) noexcept;

[[gnu::cold, gnu::noinline]] inline void Fail(CheckKind eKind, const char* pszCondition, const CheckSite& site,
                                              bool fWithStack) noexcept {
  ReportFailedCheck(eKind, pszCondition, site, nullptr, nullptr, 0, false, fWithStack);
}

template <class... A>
[[gnu::cold, gnu::noinline]] void Fail(CheckKind eKind, const char* pszCondition, const CheckSite& site,
                                       bool fWithStack, LPCWSTR pszFormat, const A&... a) noexcept {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  ReportFailedCheck(eKind, pszCondition, site, pszFormat, args, sizeof...(A), false, fWithStack);
}

[[gnu::cold, gnu::noinline]] inline void FailArgumentsRaised(CheckKind eKind, const char* pszCondition,
                                                             const CheckSite& site, bool fWithStack) noexcept {
  ReportFailedCheck(eKind, pszCondition, site, nullptr, nullptr, 0, true, fWithStack);
}

}  // namespace OrdanCheck

#define ORDAN_CHECK_SITE_                                                                    \
  ::OrdanCheck::CheckSite {                                                                  \
    __FILE__, __PRETTY_FUNCTION__, __LINE__,                                                 \
        (DebugMessageCategories::errors | (ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES)) \
            .GetMask()                                                                       \
  }

// The message arguments are evaluated inside the guard, so an argument that
// throws still gives a report (with the crashed-arguments text).
#define ORDAN_CHECK_FAIL_(kind, condText, withStack, ...)                                          \
  do {                                                                                             \
    try {                                                                                          \
      ::OrdanCheck::Fail(::OrdanCheck::CheckKind::kind, condText, ORDAN_CHECK_SITE_,               \
                         withStack __VA_OPT__(, ) __VA_ARGS__);                                    \
    } catch (...) {                                                                                \
      ::OrdanCheck::FailArgumentsRaised(::OrdanCheck::CheckKind::kind, condText, ORDAN_CHECK_SITE_, \
                                        withStack);                                                \
    }                                                                                              \
  } while (0)

#define X_ASSERT(cond, ...)                                               \
  do {                                                                    \
    if (!(cond)) [[unlikely]]                                             \
      ORDAN_CHECK_FAIL_(Assert, #cond, true __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

#define X_VERIFY(cond, ...)                                               \
  do {                                                                    \
    if (!(cond)) [[unlikely]]                                             \
      ORDAN_CHECK_FAIL_(Verify, #cond, true __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

#define X_UNREACHABLE(...) ORDAN_CHECK_FAIL_(Unreachable, "unreachable code", true __VA_OPT__(, ) __VA_ARGS__)

// Forms whose report names the condition in the words given, where the
// code tests it in other terms.
#define X_ASSERT_AS(cond, condText, ...)                                    \
  do {                                                                      \
    if (!(cond)) [[unlikely]]                                               \
      ORDAN_CHECK_FAIL_(Assert, condText, true __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

#define X_VERIFY_AS(cond, condText, ...)                                    \
  do {                                                                      \
    if (!(cond)) [[unlikely]]                                               \
      ORDAN_CHECK_FAIL_(Verify, condText, true __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

// Forms for the code that builds or tears down the per-thread storage: they
// pass no execution-context stack.
#define X_ASSERT_NOSTACK(cond, ...)                                        \
  do {                                                                     \
    if (!(cond)) [[unlikely]]                                              \
      ORDAN_CHECK_FAIL_(Assert, #cond, false __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
#define X_UNREACHABLE_NOSTACK(...) \
  ORDAN_CHECK_FAIL_(Unreachable, "unreachable code", false __VA_OPT__(, ) __VA_ARGS__)

// ---------------------------------------------------------------------------
// Throw macros. `OrdanThrowSite` is declared in OrdanThrowSite.h, which
// ExceptionClasses.h and OrdanComException.h bring.
// ---------------------------------------------------------------------------

#define ORDAN_THROW_SITE_(extraCategories)                                                  \
  ::OrdanCheck::CheckSite {                                                                 \
    __FILE__, __PRETTY_FUNCTION__, __LINE__,                                                \
        ((ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES) | (extraCategories)).GetMask() \
  }

#define ORDAN_FACTORY_ARGS_                                                                   \
  ordanThrowSite_.Message(), ordanThrowSite_.File(), ordanThrowSite_.Line(), ordanThrowSite_.Method(), \
      ordanThrowSite_.Stack()

// The message arguments are evaluated inside the guard; an argument that
// throws gives the crashed-arguments text and the class is raised all the same.
#define ORDAN_THROW_(className, extraCategories, factoryCall, ...)                    \
  do {                                                                                \
    ::OrdanThrowSite ordanThrowSite_(ORDAN_THROW_SITE_(extraCategories), className); \
    try {                                                                             \
      ordanThrowSite_.BuildMessage(__VA_ARGS__);                                      \
    } catch (...) {                                                                   \
      ordanThrowSite_.ArgumentsRaised();                                              \
    }                                                                                 \
    ordanThrowSite_.Announce();                                                       \
    throw factoryCall;                                                                \
  } while (0)

#define X_THROW(ExceptionClass, ...)                                               \
  ORDAN_THROW_(#ExceptionClass, DebugMessageCategories(),                          \
               Get##ExceptionClass(ORDAN_FACTORY_ARGS_) __VA_OPT__(, ) __VA_ARGS__)

#define X_THROW_CAT(ExceptionClass, categories, ...) \
  ORDAN_THROW_(#ExceptionClass, categories, Get##ExceptionClass(ORDAN_FACTORY_ARGS_) __VA_OPT__(, ) __VA_ARGS__)

#define X_THROW_COM(hr, ...)                                                                          \
  do {                                                                                                \
    const HRESULT ordanThrowHr_ = (hr);                                                               \
    ORDAN_THROW_("OrdanComException", DebugMessageCategories(),                                       \
                 GetOrdanComException(ORDAN_FACTORY_ARGS_, ordanThrowHr_) __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
