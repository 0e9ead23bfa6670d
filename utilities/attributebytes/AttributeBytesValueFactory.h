#pragma once
// Makes an empty value of a kind, for a reader to fill from bytes.
#include <memory>

#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesValueFactory {
 public:
  AttributeBytesValueFactory();
  ~AttributeBytesValueFactory();

  // A specified value of the kind's class with its default payload; a kind
  // without a class throws ExceptionUnhandledSyntax.
  std::unique_ptr<AttributeBytesValue> CreateAttributeBytesValue(
      AttributeBytesValue::AttributeBytesValueEnum abvteValueType) const;
};
