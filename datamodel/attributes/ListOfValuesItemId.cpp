#include "ListOfValuesItemId.h"

#include "CoreDllPerThreadStorage.h"

OdqUniquePtr<AttributeId> ListOfValuesItemId::Clone() const {
  return OdqUniquePtr<AttributeId>(new ListOfValuesItemId(m_uiItemIndex));
}

bool ListOfValuesItemId::IsEqual(const AttributeId& kroOther) const {
  return kroOther.GetAttributeIdType() == AIDTE_LISTOFVALUESITEM &&
         static_cast<const ListOfValuesItemId&>(kroOther).m_uiItemIndex == m_uiItemIndex;
}

bool ListOfValuesItemId::LessThan(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_LISTOFVALUESITEM) return KindLessThan(kroOther);
  return m_uiItemIndex < static_cast<const ListOfValuesItemId&>(kroOther).m_uiItemIndex;
}

CXString ListOfValuesItemId::GetDumpDisplayString(bool) const {
  return CXString::FormatString(u"ListOfValuesItemId %ld", static_cast<LONG>(m_uiItemIndex));
}

void* ListOfValuesItemId::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_LISTOFVALUESITEMID, size);
}

void ListOfValuesItemId::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_LISTOFVALUESITEMID, pBlock, size);
}
