#pragma once
// One custom media type of the administrator's source file.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

struct TOOLBASE_API _CustomMediaType {
  _CustomMediaType();

  LONG id;            // 1 to 150, unique within a list
  CXString name;      // as written in the file
  bool visible;
  LONG sortOrder;     // first sort key
  CXString keyword;   // "custom-media-type-<id>"
};
