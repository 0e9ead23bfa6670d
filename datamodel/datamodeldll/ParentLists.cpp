/*
 * A bounds-checked read of the parent chain: an index equal to the size already throws, and it
 * throws before rshpsidList is assigned, so the caller's pointer is untouched on failure.
 */
#include "ParentLists.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"

ListValue* ParentLists::GetParentInformationByIndex(unsigned int uiWhichParent,
                                                    OdqSharedPtr<SettingIdentifier>& rshpsidList) const {
  if (uiWhichParent >= m_vParents.size())
    X_THROW(ExceptionIndexOutOfBounds, u"uiWhichParent (%u, 0-based) is out of range! There are %lu members in this container.",
            uiWhichParent, static_cast<DWORD>(m_vParents.size()));
  rshpsidList = m_vParents[uiWhichParent].second;
  return m_vParents[uiWhichParent].first;
}
