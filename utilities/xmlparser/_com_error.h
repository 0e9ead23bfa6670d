#pragma once
// The platform's COM error exception: what a failed COM call raises when the
// caller wants an exception instead of a result code. It carries the
// HRESULT and, where the failing object supplied error information, its
// source and description (the XML stand-in supplies none).
//
// Not a member of the exception family and not derived from std::exception,
// as on the platform: catch sites name it.
#include <string>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API _com_error {
 public:
  explicit _com_error(HRESULT hr);
  _com_error(const _com_error& other);
  _com_error& operator=(const _com_error& other);
  virtual ~_com_error();

  HRESULT Error() const;
  // The system's text of the code without its final line end; "IDispatch
  // error #n" for codes 0x80040201-0x8004FFFF without one, else
  // "Unknown error 0x...". Valid while the object lives.
  LPCWSTR ErrorMessage() const;
  // Null when there is no error information.
  LPCWSTR Source() const;
  LPCWSTR Description() const;

 private:
  HRESULT m_hr;
  mutable std::u16string m_sMessage;  // made on first use
};

// Raises _com_error for a failing result; other results pass.
inline void ThrowComErrorIfFailed(HRESULT hr) {
  if (FAILED(hr)) [[unlikely]]
    throw _com_error(hr);
}
