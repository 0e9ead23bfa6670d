#pragma once
// A set of value requests read from one key in a single request. Each
// request names a value and binds it to one of the owner's variables, which
// must outlive the set:
//
//   RegistryMultiValueOperations oOps;
//   oOps.AddLongValueToOperateOn(u"Level", &m_lLevel);   // holds its default
//   for (RegistryDataMap* p : oOps.m_vpoDataMaps)        // store missing defaults
//     if (!roKey.DoesValueExist(p->GetValueName())) p->UpdateRegistryValueFromDataReference(roKey);
//   if (roKey.QueryMultipleValues(oOps.m_vValueEntries, oOps.m_oValueBuffer, false) &&
//       oOps.m_oValueBuffer.getDword() != 0)
//     for (RegistryDataMap* p : oOps.m_vpoDataMaps) p->UpdateDataReferenceFromRegistryValue();
//
// A set holds at most kMaxRequests requests (the records must not move while
// the maps point at them); a request beyond that is reported and not added.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "PlatformTypes.h"
#include "Registry.h"
#include "ToolbaseExport.h"

class RegistryDataMap;

class TOOLBASE_API RegistryMultiValueOperations {
 public:
  static constexpr size_t kMaxRequests = 100;

  RegistryMultiValueOperations();
  RegistryMultiValueOperations(const RegistryMultiValueOperations&) = delete;
  RegistryMultiValueOperations& operator=(const RegistryMultiValueOperations&) = delete;
  virtual ~RegistryMultiValueOperations();
  virtual void Dump() const;

  // A null pointer is reported and nothing is added.
  void AddBooleanValueToOperateOn(const CXString& krcsValueName, bool* pfQueryResultLocation);
  void AddLongValueToOperateOn(const CXString& krcsValueName, LONG* plQueryResultLocation);
  void AddLong64ValueToOperateOn(const CXString& krcsValueName, LONGLONG* pl64QueryResultLocation);
  void AddStringValueToOperateOn(const CXString& krcsValueName, CXString* pcsQueryResultLocation);

  // The owner passes the records and the buffer to
  // RegistryKey::QueryMultipleValues and walks the maps.
  ByteBuffer m_oValueBuffer;
  std::vector<CXString> m_vcsValueNames;
  std::vector<value_entW> m_vValueEntries;
  std::vector<RegistryDataMap*> m_vpoDataMaps;

 private:
  bool HasRoomForRequest();
  value_entW* AppendRequest(const CXString& krcsValueName);
};
