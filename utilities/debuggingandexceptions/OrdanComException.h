#pragma once
// The member of the exception family that carries the HRESULT of a failed
// COM call; its catch sites return that HRESULT to their caller.
#include "OrdanException.h"
#include "OrdanThrowSite.h"

class TOOLBASE_API OrdanComException : public OrdanException {
 public:
  OrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod,
                    const ExecutionContextStack* kpoStack, HRESULT hr);
  OrdanComException(const OrdanComException& other);
  OrdanComException& operator=(const OrdanComException& other) = default;
  ~OrdanComException() override;

  void Dump() const override;
  HRESULT GetHresult() const;

  // "COM Error HRESULT = 0x%x (%s)." with the system's text of the code.
  static CXString GetAdditionalExceptionDescription(const OrdanComException* kpoException);

 private:
  CXString GetExceptionTypeByNumericCode() const override;

  HRESULT m_hr;
};

TOOLBASE_API OrdanComException GetOrdanComException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                                     const CXString& krcsMethod,
                                                     const ExecutionContextStack* kpoStack, HRESULT hr);
