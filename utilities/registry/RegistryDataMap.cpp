#include "RegistryDataMap.h"

#include "Registry.h"

RegistryDataMap::RegistryDataMap(const CXString& krcsValueName, value_entW* pValueEntry)
    : m_csValueName(krcsValueName), m_pValueEntry(pValueEntry) {}

RegistryDataMap::~RegistryDataMap() = default;

void RegistryDataMap::Dump() const {}
