#pragma once
// What a control of a sheet is to the programs that read the sheets
// (uisheet's list, sheetwalk's record): its window class, a button by its
// style. Class names are ASCII.
#include <string>

#include "UiDialogs.h"

namespace sheetcontrols {

inline std::string ClassOf(HWND h) {
  char16_t sz[64] = {};
  const int kcch = GetClassNameW(h, sz, 64);
  return kcch > 0 ? std::string(sz, sz + kcch) : std::string();
}

// With fReadOnlyEdits a read-only edit (a summary) is "ReadOnlyEdit".
inline std::string KindOf(HWND h, bool fReadOnlyEdits = false) {
  const std::string kstrClass = ClassOf(h);
  const auto kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  if (fReadOnlyEdits && kstrClass == "Edit" && (kdwStyle & ES_READONLY) != 0) return "ReadOnlyEdit";
  if (kstrClass != "Button") return kstrClass;
  switch (kdwStyle & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE:
      return "CheckBox";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return "RadioButton";
    case BS_GROUPBOX:
      return "GroupBox";
    default:
      return "PushButton";
  }
}

}  // namespace sheetcontrols
