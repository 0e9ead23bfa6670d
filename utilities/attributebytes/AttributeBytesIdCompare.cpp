#include "AttributeBytesIdCompare.h"

#include "AttributeBytes.h"
#include "AttributeBytesId.h"

bool AttributeBytesIdCompare::operator()(const AttributeBytesId* kpoA, const AttributeBytesId* kpoB) const {
  return kpoA->LessThan(*kpoB);
}

bool AttributeBytesIdCompare::operator()(const OdqSharedPtr<AttributeBytes>& krspA,
                                         const OdqSharedPtr<AttributeBytes>& krspB) const {
  return krspA->GetAttributeBytesId().LessThan(krspB->GetAttributeBytesId());
}

bool AttributeBytesIdCompare::operator()(const OdqSharedPtr<AttributeBytes>& krspA,
                                         const AttributeBytesId* kpoB) const {
  return krspA->GetAttributeBytesId().LessThan(*kpoB);
}

bool AttributeBytesIdCompare::operator()(const AttributeBytesId* kpoA,
                                         const OdqSharedPtr<AttributeBytes>& krspB) const {
  return kpoA->LessThan(krspB->GetAttributeBytesId());
}
