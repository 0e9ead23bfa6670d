#pragma once
// Makes an empty value of any syntax: scalars and options unspecified in
// their default state, lists empty and specified. A class without state;
// callers make one on the stack.
#include "AttributeValue.h"

class HUBMODEL_API AttributeValueFactory {
 public:
  // 2 to 14; AVTE_UNSPECIFIED is reported first, and it and any other number
  // throw ExceptionUnhandledSyntax.
  OdqUniquePtr<AttributeValue> CreateAttributeValue(AttributeValue::AttributeValueEnum eSyntax) const;
};
