#pragma once
// One row a pick-one molecule may show while it fills its controls: the
// text, the value (5001 the row for no value, 1 the row for a user-defined
// value), the option's flags (bit 0: skipped when cycling; 0 for rows the
// initializer adds), whether the capability offers it, whether it can be
// chosen and whether it shows the current value. The molecule owns it.
#include <list>

#include "CXString.h"

struct UIOptionEntry {
  CXString text;
  int valueEnum = 0;
  void* reserved = nullptr;
  int optionFlags = 0;
  bool reservedFlag = false;
  bool visible = false;
  bool enabled = true;
  bool selected = false;
};

typedef std::list<UIOptionEntry*> UIOptionEntryList;
