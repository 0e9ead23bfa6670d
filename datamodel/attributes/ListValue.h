#pragma once
// The abstract base of the two list-valued attribute values, ListOfValues
// and ListOfAttributes. Items are Attributes owned by the list (shared with
// its shallow clones) and handed out as stored, never copied. Callers walk a
// list with GetIterator, then IsValid, GetAttribute and Increment.
#include <vector>

#include "AttributeValue.h"
#include "OdqSharedPtr.h"

class Attribute;
class AttributeId;
class ListValueIterator;

class HUBMODEL_API ListValue : public AttributeValue {
 public:
  typedef std::vector<OdqSharedPtr<AttributeId>> AttributeIdVector;

  ~ListValue() override;
  bool IsList() const override { return true; }
  CXString GetAsQtsyString() const override { return CXString(); }

  virtual bool IsEmpty() const = 0;
  virtual unsigned int GetSize() const = 0;
  // The item at a valid iterator; an invalid one is reported and then
  // raises ExceptionIndexOutOfBounds (there is no item to read).
  virtual Attribute& GetAttribute(const ListValueIterator& kroIterator) = 0;
  virtual const Attribute& GetAttribute(const ListValueIterator& kroIterator) const = 0;
  // Null when no item has an equal id.
  virtual Attribute* FindAttribute(const AttributeId& kraid) = 0;
  virtual const Attribute* FindAttribute(const AttributeId& kraid) const = 0;
  // Null past the end.
  virtual Attribute* FindAttributeByIndex(unsigned int uiWhichOne) = 0;
  virtual const Attribute* FindAttributeByIndex(unsigned int uiWhichOne) const = 0;
  // ExceptionIndexOutOfBounds past the end.
  virtual Attribute& GetAttributeByIndex(unsigned int uiWhichOne) = 0;
  virtual const Attribute& GetAttributeByIndex(unsigned int uiWhichOne) const = 0;
  virtual Attribute& AddAttribute(const Attribute& kroAttribute) = 0;
  virtual Attribute& AddAttribute(OdqUniquePtr<Attribute>&& rrapoAttribute) = 0;
  virtual void DeleteAttributeInstance(const Attribute* kpoAttribute) = 0;
  virtual void DeleteAllAttributes() = 0;
  virtual OdqUniquePtr<ListValueIterator> GetIterator() const = 0;
  virtual void Increment(ListValueIterator& roIterator) const = 0;
  virtual bool IsValid(const ListValueIterator& kroIterator) const = 0;
  // Removes the item, inside one change; the iterator then designates the
  // item that followed. An invalid iterator is reported and removes nothing.
  virtual void DeleteAttributeAtIterator(ListValueIterator& roIterator) = 0;
  virtual bool IsLogicallyEquivalentExceptFor(const ListValue& kroOther, const AttributeIdVector& krvIgnored,
                                              bool fFlag) const = 0;

  // A new, empty nested list under a new item; for a list of values the id
  // is updated to the item's position.
  ListValue& AddListAttribute(AttributeId& raid, AttributeValueEnum eListSyntax);
  // Some item's value, at any depth, is specified.
  bool HasSpecifiedValue() const;
  // Copies the specified flag inside one change.
  ListValue& operator=(const ListValue& kroOther);

 protected:
  ListValue(AttributeValueEnum eSyntax, bool fSpecified) : AttributeValue(eSyntax, fSpecified) {}
  ListValue(const ListValue& kroOther) : AttributeValue(kroOther) {}
  // "Incoming ListValueIterator is the wrong type for this class!"
  void CheckIteratorSyntax(const ListValueIterator& kroIterator) const;
  // Reports an end iterator; the caller then reads or removes nothing.
  static void ThrowInvalidIterator();
};
