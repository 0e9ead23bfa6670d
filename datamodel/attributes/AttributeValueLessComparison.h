#pragma once
// Orders two values by LessThan; lists of values sort copies of their items with it.
#include "HubmodelExport.h"

class AttributeValue;

class HUBMODEL_API AttributeValueLessComparison {
 public:
  virtual ~AttributeValueLessComparison() = default;
  virtual bool operator()(const AttributeValue& kroFirst, const AttributeValue& kroSecond) const;
};
