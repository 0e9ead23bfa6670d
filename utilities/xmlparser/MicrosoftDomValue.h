#pragma once
// How text crosses between the system and the platform's XML DOM: a
// CXString becomes a platform string (E_OUTOFMEMORY as _com_error when it
// cannot be copied), or is lent as a view for a call that only reads it; a
// platform string becomes a CXString up to its first NUL. Also the display name of an object's run-time class, for the class
// checks of the DOM classes.
#include <string>
#include <string_view>
#include <typeinfo>

#include "CXString.h"

class MicrosoftDomValue {
 public:
  static std::u16string ToPlatform(const CXString& krcsText);
  // Valid while the CXString lives unchanged.
  static std::u16string_view View(const CXString& krcsText) {
    return std::u16string_view(krcsText.GetLpcwstr(), static_cast<size_t>(krcsText.GetLength()));
  }
  static CXString FromPlatform(const std::u16string& ksText);
  // The class name of the type, readable ("MicrosoftDomNode").
  static std::string ClassName(const std::type_info& kroType);

  MicrosoftDomValue() = delete;
};
