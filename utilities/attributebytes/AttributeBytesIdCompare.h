#pragma once
// Orders identifiers by their LessThan: kind number, then number or keyword.
// Shared records compare by their identifiers, so an index of records needs
// no separate key (and none that could outlive its record); look-ups take
// a bare identifier without wrapping it.
#include "OdqSharedPtr.h"
#include "ToolbaseExport.h"

class AttributeBytes;
class AttributeBytesId;

struct TOOLBASE_API AttributeBytesIdCompare {
  typedef void is_transparent;

  bool operator()(const AttributeBytesId* kpoA, const AttributeBytesId* kpoB) const;
  bool operator()(const OdqSharedPtr<AttributeBytes>& krspA, const OdqSharedPtr<AttributeBytes>& krspB) const;
  bool operator()(const OdqSharedPtr<AttributeBytes>& krspA, const AttributeBytesId* kpoB) const;
  bool operator()(const AttributeBytesId* kpoA, const OdqSharedPtr<AttributeBytes>& krspB) const;
};
