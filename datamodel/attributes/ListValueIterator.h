#pragma once
// The abstract iterator of list values. It carries the syntax of the list
// class it walks, so a list refuses an iterator of another class. An
// iterator stays meaningful only while its list is unchanged, except through
// DeleteAttributeAtIterator on that same iterator.
#include "AttributeValue.h"

class HUBMODEL_API ListValueIterator {
 public:
  virtual ~ListValueIterator() = default;
  AttributeValue::AttributeValueEnum GetListSyntax() const { return m_eListSyntax; }

 protected:
  explicit ListValueIterator(AttributeValue::AttributeValueEnum eListSyntax) : m_eListSyntax(eListSyntax) {}

 private:
  AttributeValue::AttributeValueEnum m_eListSyntax;
};
