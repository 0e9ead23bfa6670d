#pragma once
// One model's entry of the product map data: the model name, the SNMP
// sysObjectIds under which its devices answer, and its mapping data text
// ("KEY=value;KEY=value;...") from which the keyed product values are read.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API MappingData {
 public:
  MappingData();
  // The entry text is the model name followed by comma-separated
  // sysObjectIds.
  MappingData(CXString csEntry, CXString csMapData);
  MappingData(const MappingData&) = default;
  MappingData(MappingData&&) = default;
  MappingData& operator=(const MappingData&) = default;
  MappingData& operator=(MappingData&&) = default;
  ~MappingData() = default;

  void Clear();
  void SetMapData(const CXString& krcsMapData);
  const CXString& GetMapData() const { return m_sMapData; }

  // The value of the key (first occurrence, case-sensitive), empty when
  // absent. The flag is only handed on to the inner look-ups.
  CXString GetData(LPCWSTR pszKey, bool fModelNameValidated) const;
  CXString GetModel() const { return m_sModel; }
  void GetSysObjectIds(std::vector<CXString>& rvecIds) const;

  // Word-by-word comparison, the maker's name left out on both sides.
  bool MatchesModel(const CXString& krcsModel) const;
  // A stored id matches the device's id when it is a leading run of its
  // dotted components.
  bool MatchesSysObjectId(const CXString& krcsSysObjectId) const;

 private:
  CXString m_sModel;
  std::vector<CXString> m_vsSysObjectIds;
  CXString m_sMapData;
};
