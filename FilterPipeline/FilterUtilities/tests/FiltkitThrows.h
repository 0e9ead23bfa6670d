#pragma once
// What a call raises: the HRESULT of an OrdanComException (kNoThrow when it
// raises nothing), or the HRESULT of an ATL::CAtlException.
#include <string>

#include "AtlException.h"
#include "OrdanComException.h"
#include "TestText.h"

namespace filtkittest {

constexpr HRESULT kNoThrow = static_cast<HRESULT>(0x7FFFFFFF);

template <class F>
HRESULT ThrownHr(F f) {
  try {
    f();
  } catch (const OrdanComException& e) {
    return e.GetHresult();
  } catch (const ATL::CAtlException& e) {
    return e.m_hr;
  }
  return kNoThrow;
}

template <class F>
std::u16string ThrownMessage(F f) {
  try {
    f();
  } catch (const OrdanComException& e) {
    return ordantest::Str(e.GetExceptionMesage());
  }
  return u"<no exception>";
}

}  // namespace filtkittest
