#include "FeatureIdList.h"

#include "OrdanAssert.h"

FeatureIdList::FeatureIdList(std::initializer_list<DataModelIds::tagFeatureEnum> kaFeatures) {
  Reserve(static_cast<uint32_t>(kaFeatures.size()));
  for (DataModelIds::tagFeatureEnum eFeature : kaFeatures) AddFeature(eFeature);
}

FeatureId FeatureIdList::GetFeature(unsigned int uiWhichOne) const {
  if (uiWhichOne < m_vfeatFeatures.size()) return m_vfeatFeatures[uiWhichOne];
  X_ASSERT((uiWhichOne < m_vfeatFeatures.size()),
           u"Requested index (%d) doesn't exist! There are only %d FeatureIds.\r\n", static_cast<int>(uiWhichOne),
           static_cast<int>(m_vfeatFeatures.size()));
  return FeatureId();
}

bool FeatureIdList::IsFeatureInList(const FeatureId& kroFeatureId) const {
  // The list holds FeatureId objects themselves: no virtual call is needed.
  const DataModelIds::tagFeatureEnum eFeature = kroFeatureId.GetFeatureEnum();
  for (const FeatureId& f : m_vfeatFeatures)
    if (f.FeatureId::GetFeatureEnum() == eFeature) return true;
  return false;
}

void FeatureIdList::AddFeature(const FeatureId& kroFeatureId) {
  if (IsFeatureInList(kroFeatureId)) {
    X_VERIFY_AS(
        (!IsFeatureInList(kroFeatureId)), "(!IsFeatureInList( kroFeatureId ))",
        u"The specified feature (%s) is already in the list! Did you mean to do this? It will be left "
        u"out of the "
        u"list.",
        kroFeatureId.GetDumpDisplayString(false).GetLpcwstr());
    return;
  }
  m_vfeatFeatures.push_back(kroFeatureId);
}

bool FeatureIdList::operator==(const FeatureIdList& kroOther) const {
  if (m_vfeatFeatures.size() != kroOther.m_vfeatFeatures.size()) return false;
  for (size_t i = 0; i < m_vfeatFeatures.size(); ++i)
    if (m_vfeatFeatures[i].GetFeatureEnum() != kroOther.m_vfeatFeatures[i].GetFeatureEnum()) return false;
  return true;
}
