#pragma once
// A position in the list a ListOfValuesSettingsReference reads; made by the
// reference.
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class ListOfValuesIterator;

class HUBMODEL_API ListOfValuesSettingsReferenceIterator {
 public:
  virtual ~ListOfValuesSettingsReferenceIterator();

 protected:
  explicit ListOfValuesSettingsReferenceIterator(OdqUniquePtr<ListOfValuesIterator>&& rrapoListIterator);

 private:
  friend class ListOfValuesSettingsReference;
  ListOfValuesSettingsReferenceIterator(const ListOfValuesSettingsReferenceIterator&) = delete;
  ListOfValuesSettingsReferenceIterator& operator=(const ListOfValuesSettingsReferenceIterator&) = delete;

  OdqUniquePtr<ListOfValuesIterator> m_apoListIterator;
};
