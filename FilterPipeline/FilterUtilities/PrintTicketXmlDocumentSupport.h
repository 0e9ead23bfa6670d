#pragma once
// What the print ticket's two source files share: counted strings as text,
// and the one way their failures leave.
#include <string>

#include "AtlException.h"
#include "Bstr.h"
#include "OrdanComException.h"

#define PTXD_THROW(hr) X_THROW_COM(hr, u"OrdanComException: ")
#define PTXD_THROW_IF_FAILED(expr)              \
  do {                                          \
    const HRESULT ptxdHr_ = (expr);             \
    if (FAILED(ptxdHr_)) PTXD_THROW(ptxdHr_);   \
  } while (0)

namespace printticketxml {

inline constexpr HRESULT kHrNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

inline bool IsEmpty(BSTR bstr) { return SysStringLen(bstr) == 0; }

inline std::u16string Text(BSTR bstr) { return bstr != nullptr ? std::u16string(bstr, SysStringLen(bstr)) : std::u16string(); }

}  // namespace printticketxml
