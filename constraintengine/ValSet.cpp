/*
 * Keeps option values in one std::set, which drops repeats and holds them in the order of ValueId,
 * so comparison, dump and reading out need no sorting. The constructors fill it from enum
 * arguments, a vector or a ListOfValues. Merging and removing work element by element on that one
 * member. Reading out goes through a ValSetIterator, which points into the set itself, or through
 * a vector, which is a separate copy.
 */
#include "ValSet.h"

#include <algorithm>

#include "Attribute.h"
#include "ExceptionClasses.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValSetIterator.h"

namespace DM = DataModelIds;

ValSet::ValSet(V e1, V e2, V e3, V e4, V e5, V e6, V e7, V e8, V e9, V e10, V e11, V e12, V e13, V e14, V e15, V e16, V e17,
               V e18, V e19, V e20, V e21, V e22, V e23, V e24, V e25, V e26, V e27, V e28, V e29, V e30, V e31, V e32,
               V e33, V e34, V e35) {
  const V kaeValues[] = {e1,  e2,  e3,  e4,  e5,  e6,  e7,  e8,  e9,  e10, e11, e12, e13, e14, e15, e16, e17, e18,
                         e19, e20, e21, e22, e23, e24, e25, e26, e27, e28, e29, e30, e31, e32, e33, e34, e35};
  for (V e : kaeValues) {
    // The first kEnd closes the list, so a value behind it is dropped: (a, kEnd, b) gives {a}.
    if (e == kEnd) break;
    m_setValues.insert(ValueId(e));
  }
}

ValSet::ValSet(const std::vector<ValueId>& krvValues) {
  for (const ValueId& ko : krvValues) m_setValues.insert(ko);
}

ValSet::ValSet(const ListOfValues& kroList) {
  if (!kroList.IsSpecified()) {
    m_setValues.insert(ValueId(DM::VAL_UNSPECIFIED));
    return;
  }
  for (unsigned int ui = 0; ui < kroList.GetSize(); ++ui) {
    const AttributeValue* kpoValue = kroList.GetAttributeByIndex(ui).GetAttributeValuePtr();
    if (kpoValue == nullptr) continue;
    const OptionValue* kpoOption = dynamic_cast<const OptionValue*>(kpoValue);
    // The throw leaves no set behind, even when earlier items of the list were already inserted.
    if (kpoOption == nullptr)
      X_THROW(ExceptionAttributeValueTypeMismatch,
              u"A ValSet holds option values only, but item %u of the list is %s.", ui,
              kpoValue->GetTypeDebugDisplayString().GetLpcwstr());
    m_setValues.insert(kpoOption->GetValueIdValue());
  }
}

ValSet& ValSet::operator=(const ValSet& kroOther) {
  if (this != &kroOther) m_setValues = kroOther.m_setValues;
  return *this;
}

void ValSet::AddSet(const ValSet& kroOther) {
  for (const ValueId& ko : kroOther.m_setValues) m_setValues.insert(ko);
}

void ValSet::RemoveSet(const ValSet& kroOther) {
  // Erasing from the very set that the loop below walks would invalidate its iterator, so removing
  // a set from itself is done with clear().
  if (this == &kroOther) {
    m_setValues.clear();
    return;
  }
  for (const ValueId& ko : kroOther.m_setValues) m_setValues.erase(ko);
}

bool ValSet::Contains(const ValSet& kroOther) const {
  return std::all_of(kroOther.m_setValues.begin(), kroOther.m_setValues.end(),
                     [this](const ValueId& ko) { return m_setValues.count(ko) != 0; });
}

bool ValSet::AreAnyValuesCommon(const ValSet& kroOther) const {
  // An empty set on either side gives false, whereas Contains gives true for an empty argument.
  return std::any_of(kroOther.m_setValues.begin(), kroOther.m_setValues.end(),
                     [this](const ValueId& ko) { return m_setValues.count(ko) != 0; });
}

bool ValSet::operator<(const ValSet& kroOther) const {
  return std::lexicographical_compare(m_setValues.begin(), m_setValues.end(), kroOther.m_setValues.begin(),
                                      kroOther.m_setValues.end());
}

ValSetIterator ValSet::GetIterator() const { return ValSetIterator(*this); }

OdqSharedPtr<std::vector<ValueId>> ValSet::GetValuesAsVectorOfValueId() const {
  return OdqSharedPtr<std::vector<ValueId>>(new std::vector<ValueId>(m_setValues.begin(), m_setValues.end()));
}

CXString ValSet::GetDumpDisplayString(bool) const {
  CXString cs(u"{");
  bool fFirst = true;
  for (const ValueId& ko : m_setValues) {
    if (!fFirst) cs += u", ";
    fFirst = false;
    // The separator is already written at this point, so a built-in value leaves an empty place:
    // two of them give "{, }".
    if (ko.GetValueEnum() >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) cs += ko.GetDisplayString();
  }
  cs += u"}";
  return cs;
}
