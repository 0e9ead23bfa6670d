#pragma once
// Makes an empty identifier of a kind, for a reader to fill from bytes.
#include <memory>

#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesIdFactory {
 public:
  AttributeBytesIdFactory();
  ~AttributeBytesIdFactory();

  // A default identifier of the kind's class; a kind without a class throws
  // ExceptionUnhandledSyntax.
  std::unique_ptr<AttributeBytesId> CreateAttributeBytesId(
      AttributeBytesId::AttributeBytesIdEnum abideType) const;
};
