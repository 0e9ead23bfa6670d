#include "ListValue.h"

#include "Attribute.h"
#include "AttributeValueFactory.h"
#include "ExceptionClasses.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"

ListValue::~ListValue() = default;

ListValue& ListValue::operator=(const ListValue& kroOther) {
  if (this == &kroOther) return *this;
  ChangeBracket oChange(*this);
  AttributeValue::operator=(kroOther);
  return *this;
}

void ListValue::CheckIteratorSyntax(const ListValueIterator& kroIterator) const {
  if (kroIterator.GetListSyntax() != GetAttributeValueType())
    X_THROW(ExceptionAttributeValueTypeMismatch, u"Incoming ListValueIterator is the wrong type for this class!");
}

void ListValue::ThrowInvalidIterator() {
  X_THROW(ExceptionIndexOutOfBounds, u"The iterator does not designate an item of this list.");
}

ListValue& ListValue::AddListAttribute(AttributeId& raid, AttributeValueEnum eListSyntax) {
  OdqUniquePtr<AttributeValue> apavNew = AttributeValueFactory().CreateAttributeValue(eListSyntax);
  if (!apavNew->IsList())
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"This method expects to create a list-based AttributeValue, but the specified syntax (%s) caused a %s "
            u"AttributeValue to be created!",
            GetDebugDisplayString(eListSyntax).GetLpcwstr(), apavNew->GetTypeDebugDisplayString().GetLpcwstr());
  ChangeBracket oChange(*this);
  ListValue* poNested = static_cast<ListValue*>(apavNew.get());
  Attribute& roStored = AddAttribute(OdqUniquePtr<Attribute>(new Attribute(raid, std::move(apavNew))));
  const AttributeId& kraidStored = roStored.GetAttributeId();
  if (!kraidStored.IsEqual(raid)) {
    const bool fBothItems = kraidStored.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM &&
                            raid.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM;
    X_VERIFY(fBothItems,
             u"The AttributeId before the 'Add' operation (%s) is different than after (%s), but they're not both "
             u"ListOfValuesItemIds. This is unexpected. Tell Selvo if you see this message.",
             raid.GetDumpDisplayString(true).GetLpcwstr(), kraidStored.GetDumpDisplayString(true).GetLpcwstr());
    if (fBothItems)
      static_cast<ListOfValuesItemId&>(raid).SetItemIndex(static_cast<const ListOfValuesItemId&>(kraidStored).GetItemIndex());
  }
  poNested->ProcessTransactorChange(&roStored);
  return *poNested;
}

bool ListValue::HasSpecifiedValue() const {
  OdqUniquePtr<ListValueIterator> apoIter = GetIterator();
  for (; IsValid(*apoIter); Increment(*apoIter)) {
    const AttributeValue* kpoValue = GetAttribute(*apoIter).GetAttributeValuePtr();
    if (kpoValue == nullptr) continue;
    if (kpoValue->IsSpecified()) return true;
    if (kpoValue->IsList() && static_cast<const ListValue*>(kpoValue)->HasSpecifiedValue()) return true;
  }
  return false;
}
