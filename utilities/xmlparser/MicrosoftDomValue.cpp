/*
 * Converts text between CXString and the platform's UTF-16 strings, and makes run-time type names
 * readable.
 */
#include "MicrosoftDomValue.h"

#include <cxxabi.h>

#include <cstdlib>
#include <new>

#include "_com_error.h"

std::u16string MicrosoftDomValue::ToPlatform(const CXString& krcsText) {
  try {
    // The length is passed explicitly, so a NUL inside the text is kept.
    return std::u16string(krcsText.GetLpcwstr(), static_cast<size_t>(krcsText.GetLength()));
  } catch (const std::bad_alloc&) {
    throw _com_error(E_OUTOFMEMORY);
  }
}

CXString MicrosoftDomValue::FromPlatform(const std::u16string& ksText) {
  // For example, the five units a, b, NUL, c, d give "ab".
  const size_t cch = ksText.find(u'\0');
  return CXString(ksText.data(), static_cast<int>(cch == std::u16string::npos ? ksText.size() : cch));
}

std::string MicrosoftDomValue::ClassName(const std::type_info& kroType) {
  int iStatus = 0;
  char* pszName = abi::__cxa_demangle(kroType.name(), nullptr, nullptr, &iStatus);
  std::string sName = iStatus == 0 && pszName != nullptr ? pszName : kroType.name();
  // __cxa_demangle allocates its result with malloc, so it is freed here, after sName has copied
  // it. After a failure the pointer is null, which free accepts.
  std::free(pszName);
  return sName;
}
