#pragma once
// The boundary of the provider's interface methods: every exception is
// shown through the exception display and ends as E_FAIL.
#include <exception>
#include <new>

#include "CXString.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PlatformTypes.h"

namespace ptpcboundary {

inline void ShowException(const std::exception* kpoException, const char* pszFile, int iLine, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(pszFile), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

template <class Body>
HRESULT AtBoundary(LPCWSTR pszMethod, const char* pszFile, int iLine, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc& e) {
    ShowException(&e, pszFile, iLine, pszMethod);
  } catch (const std::exception& e) {
    ShowException(&e, pszFile, iLine, pszMethod);
  } catch (...) {
    ShowException(nullptr, pszFile, iLine, pszMethod);
  }
  return E_FAIL;
}

}  // namespace ptpcboundary
