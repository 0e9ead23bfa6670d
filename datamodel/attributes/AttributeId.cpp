#include "AttributeId.h"

#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"

AttributeId::~AttributeId() = default;

CXString AttributeId::GetDumpDisplayString(bool) const { return GetTypeDebugDisplayString(); }

void AttributeId::Dump(bool) const {}

CXString AttributeId::GetDebugDisplayString(AttributeIdEnum eKind) {
  switch (eKind) {
    case AIDTE_FEATURE:
      return CXString(u"Feature");
    case AIDTE_CAPABILITY:
      return CXString(u"Capability");
    case AIDTE_LISTOFVALUESITEM:
      return CXString(u"ItemId");
    case AIDTE_VALUE:
      return CXString(u"ValueId");
  }
  X_UNREACHABLE(u"Unrecognized AttributeIdEnumType of %ld (0x%lx). You may need to update GetDebugDisplayString() "
                u"with a recently added derived class enum type.",
                static_cast<LONG>(eKind), static_cast<LONG>(eKind));
  return CXString(u"UNKNOWN!");
}

OdqUniquePtr<AttributeId> AttributeId::ResolveToSpecificAttributeId(
    OdqUniquePtr<ListOfValuesItemId>& rapSpecificItem) const {
  if (m_eAttributeIdType == AIDTE_LISTOFVALUESITEM && rapSpecificItem) {
    OdqUniquePtr<AttributeId> apResult(new ListOfValuesItemId(rapSpecificItem->GetItemIndex()));
    rapSpecificItem.reset();
    return apResult;
  }
  return Clone();
}
