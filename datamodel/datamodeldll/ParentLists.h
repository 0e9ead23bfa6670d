#pragma once
// The chain of lists an import has descended through, each with the setting
// identifier of that list; index 0 is the first appended. The lists belong
// to their tree; the identifiers are shared.
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class ListValue;

class HUBMODEL_API ParentLists {
 public:
  typedef std::pair<ListValue*, OdqSharedPtr<SettingIdentifier>> ParentPair;

  void AddParent(ListValue* poList, const OdqSharedPtr<SettingIdentifier>& krshpsidList) {
    m_vParents.emplace_back(poList, krshpsidList);
  }
  size_t GetNumberOfParents() const { return m_vParents.size(); }
  // The list of that pair, and its identifier shared into rshpsidList.
  // ExceptionIndexOutOfBounds past the end.
  ListValue* GetParentInformationByIndex(unsigned int uiWhichParent, OdqSharedPtr<SettingIdentifier>& rshpsidList) const;

 private:
  std::vector<ParentPair> m_vParents;
};
