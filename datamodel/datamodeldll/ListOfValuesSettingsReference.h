#pragma once
// A view of one list of option values, read where it lies: its value ids,
// membership, an iterator and a display text. Without a list it reads an
// empty one of its own. It borrows the list (unless made from a shared
// pointer, which it keeps alive) and must not outlive it.
#include <set>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"

class ListOfValues;
class ListOfValuesSettingsReferenceIterator;
class ValueId;

class HUBMODEL_API ListOfValuesSettingsReference {
 public:
  ListOfValuesSettingsReference();
  ListOfValuesSettingsReference(ListOfValues* poList, bool fInUnspecified);
  ListOfValuesSettingsReference(OdqSharedPtr<ListOfValues> shpoList, bool fInUnspecified);
  ListOfValuesSettingsReference(const ListOfValuesSettingsReference& kroOther);
  ListOfValuesSettingsReference& operator=(const ListOfValuesSettingsReference& kroOther);
  ~ListOfValuesSettingsReference();

  uint64_t GetSize() const;
  bool IsValueIdInList(const ValueId& kroValue) const;
  // Members that are no options are reported and left out.
  void GetVectorOfValues(std::vector<ValueId>& rvValues) const;
  OdqSharedPtr<std::vector<ValueId>> GetSharedVectorOfValues() const;
  // The values' Qtsy texts joined by ", ".
  CXString GetQtsyDisplayStringForValueList() const;
  const ListOfValues& GetListOfValuesRef() const { return *m_poListOfValuesRoot; }
  bool IsInUnspecified() const { return m_fInUnspecified; }

  OdqUniquePtr<ListOfValuesSettingsReferenceIterator> GetIterator();
  void Increment(ListOfValuesSettingsReferenceIterator& roIterator) const;
  bool IsValid(const ListOfValuesSettingsReferenceIterator& kroIterator) const;
  // Past the end: reported, and the unspecified value is answered.
  const ValueId& GetValue(const ListOfValuesSettingsReferenceIterator& kroIterator) const;
  void Dump() const {}

 private:
  void GetSetOfValues(std::set<ValueId>& rsetValues) const;

  OdqSharedPtr<ListOfValues> m_shpoEmptyList;
  OdqSharedPtr<ListOfValues> m_shpoHeldList;
  ListOfValues* m_poListOfValuesRoot;
  bool m_fInUnspecified;
};
