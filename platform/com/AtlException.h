#pragma once
// The exception the platform's ATL wrappers throw: it carries an HRESULT
// (E_OUTOFMEMORY for a string that could not be allocated).
#include "PlatcomExport.h"
#include "PlatformTypes.h"

namespace ATL {

class PLATCOM_API CAtlException {
 public:
  explicit CAtlException(HRESULT hr) : m_hr(hr) {}
  operator HRESULT() const { return m_hr; }

  HRESULT m_hr;
};

[[noreturn]] PLATCOM_API void AtlThrow(HRESULT hr);

}  // namespace ATL
