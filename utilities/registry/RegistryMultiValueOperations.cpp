// Every line of the registry data maps carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryMultiValueOperations.h"

#include "OrdanAssert.h"
#include "RegistryBoolDataMap.h"
#include "RegistryLong64DataMap.h"
#include "RegistryLongDataMap.h"
#include "RegistryStringDataMap.h"

RegistryMultiValueOperations::RegistryMultiValueOperations() {
  m_vcsValueNames.reserve(kMaxRequests);
  m_vValueEntries.reserve(kMaxRequests);
  m_vpoDataMaps.reserve(kMaxRequests);
}

RegistryMultiValueOperations::~RegistryMultiValueOperations() {
  for (RegistryDataMap* poMap : m_vpoDataMaps) delete poMap;
}

void RegistryMultiValueOperations::Dump() const {}

bool RegistryMultiValueOperations::HasRoomForRequest() {
  // The maps point into the records, which must therefore never move.
  const bool fRoom = m_vValueEntries.size() < kMaxRequests;
  X_ASSERT(fRoom, u"A set of registry value requests holds at most %u requests!",
           static_cast<unsigned>(kMaxRequests));
  return fRoom;
}

value_entW* RegistryMultiValueOperations::AppendRequest(const CXString& krcsValueName) {
  m_vcsValueNames.push_back(krcsValueName);
  value_entW sEntry = {};
  sEntry.ve_valuename = m_vcsValueNames.back().GetLpwstrForReadingOnly();
  m_vValueEntries.push_back(sEntry);
  return &m_vValueEntries.back();
}

void RegistryMultiValueOperations::AddBooleanValueToOperateOn(const CXString& krcsValueName,
                                                              bool* pfQueryResultLocation) {
  X_ASSERT((0 != pfQueryResultLocation), u"A NULL bool pointer is not allowed!");
  if (pfQueryResultLocation == nullptr || !HasRoomForRequest()) return;
  value_entW* pEntry = AppendRequest(krcsValueName);
  m_vpoDataMaps.push_back(new RegistryBoolDataMap(krcsValueName, pEntry, pfQueryResultLocation));
}

void RegistryMultiValueOperations::AddLongValueToOperateOn(const CXString& krcsValueName,
                                                           LONG* plQueryResultLocation) {
  X_ASSERT((0 != plQueryResultLocation), u"A NULL long pointer is not allowed!");
  if (plQueryResultLocation == nullptr || !HasRoomForRequest()) return;
  value_entW* pEntry = AppendRequest(krcsValueName);
  m_vpoDataMaps.push_back(new RegistryLongDataMap(krcsValueName, pEntry, plQueryResultLocation));
}

void RegistryMultiValueOperations::AddLong64ValueToOperateOn(const CXString& krcsValueName,
                                                             LONGLONG* pl64QueryResultLocation) {
  X_ASSERT((0 != pl64QueryResultLocation), u"A NULL LONGLONG pointer is not allowed!");
  if (pl64QueryResultLocation == nullptr || !HasRoomForRequest()) return;
  value_entW* pEntry = AppendRequest(krcsValueName);
  m_vpoDataMaps.push_back(new RegistryLong64DataMap(krcsValueName, pEntry, pl64QueryResultLocation));
}

void RegistryMultiValueOperations::AddStringValueToOperateOn(const CXString& krcsValueName,
                                                             CXString* pcsQueryResultLocation) {
  X_ASSERT((0 != pcsQueryResultLocation), u"A NULL string pointer is not allowed!");
  if (pcsQueryResultLocation == nullptr || !HasRoomForRequest()) return;
  value_entW* pEntry = AppendRequest(krcsValueName);
  m_vpoDataMaps.push_back(new RegistryStringDataMap(krcsValueName, pEntry, pcsQueryResultLocation));
}

#undef ORDAN_FILE_CATEGORIES
