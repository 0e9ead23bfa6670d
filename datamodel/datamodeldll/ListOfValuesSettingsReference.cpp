#include "ListOfValuesSettingsReference.h"

#include "Attribute.h"
#include "DataModelIds.h"
#include "ListOfValues.h"
#include "ListOfValuesIterator.h"
#include "ListOfValuesSettingsReferenceIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"
#include "ThreadOwned.h"

namespace {

// Reports a member that is no option; the callers then leave it out.
bool IsOptionMember(const AttributeValue& kroValue) {
  X_ASSERT((AttributeValue::AVTE_OPTION == kroValue.GetAttributeValueType()),
           u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_OPTION.",
           kroValue.GetTypeDebugDisplayString().GetLpcwstr());
  return AttributeValue::AVTE_OPTION == kroValue.GetAttributeValueType();
}

}  // namespace

ListOfValuesSettingsReference::ListOfValuesSettingsReference()
    : m_shpoEmptyList(new ListOfValues()), m_poListOfValuesRoot(m_shpoEmptyList.get()), m_fInUnspecified(false) {}

// A reference to a stored list is made for every capability read: the empty
// list is made only for a reference to nothing.
ListOfValuesSettingsReference::ListOfValuesSettingsReference(ListOfValues* poList, bool fInUnspecified)
    : m_shpoEmptyList(poList != nullptr ? nullptr : new ListOfValues()),
      m_poListOfValuesRoot(poList != nullptr ? poList : m_shpoEmptyList.get()),
      m_fInUnspecified(fInUnspecified) {}

ListOfValuesSettingsReference::ListOfValuesSettingsReference(OdqSharedPtr<ListOfValues> shpoList, bool fInUnspecified)
    : m_shpoEmptyList(shpoList ? nullptr : new ListOfValues()),
      m_shpoHeldList(std::move(shpoList)),
      m_poListOfValuesRoot(m_shpoHeldList ? m_shpoHeldList.get() : m_shpoEmptyList.get()),
      m_fInUnspecified(fInUnspecified) {}

ListOfValuesSettingsReference::ListOfValuesSettingsReference(const ListOfValuesSettingsReference& kroOther) = default;

ListOfValuesSettingsReference& ListOfValuesSettingsReference::operator=(const ListOfValuesSettingsReference& kroOther) {
  if (this == &kroOther) return *this;
  m_shpoEmptyList = kroOther.m_shpoEmptyList;
  m_shpoHeldList = kroOther.m_shpoHeldList;
  m_poListOfValuesRoot = kroOther.m_poListOfValuesRoot;
  m_fInUnspecified = kroOther.m_fInUnspecified;
  return *this;
}

ListOfValuesSettingsReference::~ListOfValuesSettingsReference() = default;

uint64_t ListOfValuesSettingsReference::GetSize() const {
  return m_poListOfValuesRoot != nullptr ? m_poListOfValuesRoot->GetSize() : 0;
}

bool ListOfValuesSettingsReference::IsValueIdInList(const ValueId& kroValue) const {
  for (unsigned int i = 0; i < m_poListOfValuesRoot->GetSize(); ++i) {
    const AttributeValue& kro = m_poListOfValuesRoot->GetAttributeByIndex(i).GetAttributeValue();
    if (IsOptionMember(kro) &&
        static_cast<const OptionValue&>(kro).GetValueIdValue().GetValueEnum() == kroValue.GetValueEnum())
      return true;
  }
  return false;
}

void ListOfValuesSettingsReference::GetVectorOfValues(std::vector<ValueId>& rvValues) const {
  rvValues.clear();
  if (m_poListOfValuesRoot == nullptr) return;
  rvValues.reserve(m_poListOfValuesRoot->GetSize());
  for (unsigned int i = 0; i < m_poListOfValuesRoot->GetSize(); ++i) {
    const AttributeValue& kroValue = m_poListOfValuesRoot->GetAttributeByIndex(i).GetAttributeValue();
    if (IsOptionMember(kroValue)) rvValues.push_back(static_cast<const OptionValue&>(kroValue).GetValueIdValue());
  }
}

OdqSharedPtr<std::vector<ValueId>> ListOfValuesSettingsReference::GetSharedVectorOfValues() const {
  OdqSharedPtr<std::vector<ValueId>> shpv(new std::vector<ValueId>());
  GetVectorOfValues(*shpv);
  return shpv;
}

void ListOfValuesSettingsReference::GetSetOfValues(std::set<ValueId>& rsetValues) const {
  rsetValues.clear();
  if (m_poListOfValuesRoot == nullptr) return;
  for (unsigned int i = 0; i < m_poListOfValuesRoot->GetSize(); ++i) {
    const AttributeValue& kroValue = m_poListOfValuesRoot->GetAttributeByIndex(i).GetAttributeValue();
    if (IsOptionMember(kroValue)) rsetValues.insert(static_cast<const OptionValue&>(kroValue).GetValueIdValue());
  }
}

CXString ListOfValuesSettingsReference::GetQtsyDisplayStringForValueList() const {
  CXString csText;
  for (unsigned int i = 0; i < m_poListOfValuesRoot->GetSize(); ++i) {
    if (!csText.IsEmpty()) csText += u", ";
    csText += static_cast<const OptionValue&>(m_poListOfValuesRoot->GetAttributeByIndex(i).GetAttributeValue())
                  .GetValueIdValue()
                  .GetAsQtsyString();
  }
  return csText;
}

OdqUniquePtr<ListOfValuesSettingsReferenceIterator> ListOfValuesSettingsReference::GetIterator() {
  return OdqUniquePtr<ListOfValuesSettingsReferenceIterator>(
      new ListOfValuesSettingsReferenceIterator(OdqUniquePtr<ListOfValuesIterator>(new ListOfValuesIterator(0))));
}

void ListOfValuesSettingsReference::Increment(ListOfValuesSettingsReferenceIterator& roIterator) const {
  ++roIterator.m_apoListIterator->m_uiPosition;
}

bool ListOfValuesSettingsReference::IsValid(const ListOfValuesSettingsReferenceIterator& kroIterator) const {
  return m_poListOfValuesRoot->IsValidListOfValues(*kroIterator.m_apoListIterator);
}

const ValueId& ListOfValuesSettingsReference::GetValue(const ListOfValuesSettingsReferenceIterator& kroIterator) const {
  if (!m_poListOfValuesRoot->IsValidListOfValues(*kroIterator.m_apoListIterator)) {
    X_ASSERT((m_poListOfValuesRoot->IsValidListOfValues( *(kroIterator.m_apoListIterator) )),
             u"This method was called with an invalid iterator! The caller should check the iterator with the "
             u"IsValid() method before calling this one.");
    // There is no item to read.
    static thread_local plat::ThreadOwned<const ValueId> koUnspecified;
    return koUnspecified.Get(DataModelIds::VAL_UNSPECIFIED);
  }
  return static_cast<const OptionValue&>(
             m_poListOfValuesRoot->GetListOfValuesAttribute(*kroIterator.m_apoListIterator).GetAttributeValue())
      .GetValueIdValue();
}
