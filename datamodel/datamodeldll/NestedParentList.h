#pragma once
// The one list-of-values parent of a NestedAttributeId: the parent setting's
// identifier (owned) and its keyword.
#include "CXString.h"
#include "OdqUniquePtr.h"
#include "SettingId.h"

struct NestedParentList {
  OdqUniquePtr<SettingId> apParentId;
  CXString csKeyword;
};
