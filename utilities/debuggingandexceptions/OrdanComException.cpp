/*
 * Adds an HRESULT to the exception base class, which keeps the message, site and context stack.
 * X_THROW_COM evaluates its code once and passes it through the factory at the end, and a catch
 * site reads it back unchanged.
 */
#include "OrdanComException.h"

#include "OrdanUtilities.h"
#include "_com_error.h"

OrdanComException::OrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                     const CXString& krcsMethod, const ExecutionContextStack* kpoStack, HRESULT hr)
    : OrdanException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack), m_hr(hr) {}

OrdanComException::OrdanComException(const OrdanComException& other) : OrdanException(other), m_hr(other.m_hr) {}

OrdanComException::~OrdanComException() = default;

void OrdanComException::Dump() const {}

HRESULT OrdanComException::GetHresult() const { return m_hr; }

CXString OrdanComException::GetExceptionTypeByNumericCode() const { return CXString("071:000"); }

CXString OrdanComException::GetAdditionalExceptionDescription(const OrdanComException* kpoException) {
  // The cast keeps the bit pattern, so a negative code such as E_FAIL prints as 0x80004005. The
  // exception pointer must not be null.
  const DWORD dwCode = static_cast<DWORD>(kpoException->m_hr);
  // The _com_error temporary lives until the whole call has ended, so its text stays valid while
  // it is formatted.
  return OrdanUtilities::SafeFormatString(u"COM Error HRESULT = 0x%x (%s).", dwCode,
                                          _com_error(kpoException->m_hr).ErrorMessage());
}

OrdanComException GetOrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                       const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                       HRESULT hr) {
  return OrdanComException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack, hr);
}
