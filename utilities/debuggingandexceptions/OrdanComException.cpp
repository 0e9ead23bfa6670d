#include "OrdanComException.h"

#include "OrdanUtilities.h"
#include "MessageText.h"

OrdanComException::OrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                     const CXString& krcsMethod, const ExecutionContextStack* kpoStack, HRESULT hr)
    : OrdanException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack), m_hr(hr) {}

OrdanComException::OrdanComException(const OrdanComException& other) : OrdanException(other), m_hr(other.m_hr) {}

OrdanComException::~OrdanComException() = default;

void OrdanComException::Dump() const {}

HRESULT OrdanComException::GetHresult() const { return m_hr; }

CXString OrdanComException::GetExceptionTypeByNumericCode() const { return CXString("071:000"); }

CXString OrdanComException::GetAdditionalExceptionDescription(const OrdanComException* kpoException) {
  const DWORD dwCode = static_cast<DWORD>(kpoException->m_hr);
  CXString csText;
  LPWSTR pszSystemText = nullptr;
  const DWORD cch = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, dwCode, 0, reinterpret_cast<LPWSTR>(&pszSystemText), 0, nullptr);
  if (cch != 0 && pszSystemText != nullptr) {
    int iLength = static_cast<int>(cch);
    if (iLength > 0 && pszSystemText[iLength - 1] == u'\n') {
      --iLength;
      if (iLength > 0 && pszSystemText[iLength - 1] == u'\r') --iLength;
    }
    csText = CXString(pszSystemText, iLength);
  } else if (dwCode >= 0x80040201u && dwCode <= 0x8004FFFFu) {
    csText = OrdanUtilities::SafeFormatString(u"IDispatch error #%d", static_cast<int>((dwCode & 0xFFFF) - 0x200));
  } else {
    csText = OrdanUtilities::SafeFormatString(u"Unknown error 0x%0lX", dwCode);
  }
  if (pszSystemText != nullptr) LocalFree(pszSystemText);
  return OrdanUtilities::SafeFormatString(u"COM Error HRESULT = 0x%x (%s).", dwCode, csText.GetLpcwstr());
}

OrdanComException GetOrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                       const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                       HRESULT hr) {
  return OrdanComException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack, hr);
}
