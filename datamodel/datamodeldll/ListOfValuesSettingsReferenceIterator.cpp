#include "ListOfValuesSettingsReferenceIterator.h"

#include "ListOfValuesIterator.h"

ListOfValuesSettingsReferenceIterator::ListOfValuesSettingsReferenceIterator(
    OdqUniquePtr<ListOfValuesIterator>&& rrapoListIterator)
    : m_apoListIterator(std::move(rrapoListIterator)) {}

ListOfValuesSettingsReferenceIterator::~ListOfValuesSettingsReferenceIterator() = default;
