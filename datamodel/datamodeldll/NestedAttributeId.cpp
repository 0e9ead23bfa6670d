#include "NestedAttributeId.h"

#include "AttributeId.h"
#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureId.h"
#include "NestedParentList.h"
#include "OrdanAssert.h"

NestedAttributeId::NestedAttributeId(const AttributeId& kroLeaf) : m_apaidLeafId(kroLeaf.Clone()), m_poUniqueId(nullptr) {
  DeriveUniqueId();
}

NestedAttributeId::NestedAttributeId(const CapabilityId& kroLeaf)
    : m_apaidLeafId(kroLeaf.Clone()), m_poUniqueId(m_apaidLeafId.get()) {}

NestedAttributeId::NestedAttributeId(DataModelIds::tagFeatureEnum eFeature)
    : m_apaidLeafId(new FeatureId(eFeature)), m_poUniqueId(m_apaidLeafId.get()) {}

NestedAttributeId::NestedAttributeId(const NestedAttributeId& kroOther)
    : m_apaidLeafId(kroOther.m_apaidLeafId->Clone()), m_sParentKeyword(kroOther.m_sParentKeyword), m_poUniqueId(nullptr) {
  if (kroOther.m_apsParent) {
    m_apsParent.reset(new NestedParentList{kroOther.m_apsParent->apParentId->CloneSettingId(),
                                           kroOther.m_apsParent->csKeyword});
  }
  DeriveUniqueId();
}

NestedAttributeId& NestedAttributeId::operator=(const NestedAttributeId& kroOther) {
  if (this == &kroOther) return *this;
  NestedAttributeId oCopy(kroOther);
  m_apaidLeafId.reset(oCopy.m_apaidLeafId.release());
  m_sParentKeyword = oCopy.m_sParentKeyword;
  m_apsParent = std::move(oCopy.m_apsParent);
  DeriveUniqueId();
  return *this;
}

NestedAttributeId::~NestedAttributeId() = default;

void NestedAttributeId::DeriveUniqueId() {
  if (m_apsParent) {
    m_poUniqueId = m_apsParent->apParentId.get();
  } else if (m_apaidLeafId->GetAttributeIdType() == AttributeId::AIDTE_FEATURE ||
             m_apaidLeafId->GetAttributeIdType() == AttributeId::AIDTE_CAPABILITY) {
    m_poUniqueId = m_apaidLeafId.get();
  } else {
    m_poUniqueId = &CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantFeatureId(
        DataModelIds::FEAT_ANY);
  }
}

bool NestedAttributeId::operator==(const NestedAttributeId& kroOther) const {
  if (!m_apaidLeafId->IsEqual(*kroOther.m_apaidLeafId) || !m_poUniqueId->IsEqual(*kroOther.m_poUniqueId) ||
      !CXString::CXStringEqualsCXString(m_sParentKeyword, kroOther.m_sParentKeyword))
    return false;
  if (!m_apsParent || !kroOther.m_apsParent) return !m_apsParent && !kroOther.m_apsParent;
  return m_apsParent->apParentId->IsEqual(*kroOther.m_apsParent->apParentId) &&
         CXString::CXStringEqualsCXString(m_apsParent->csKeyword, kroOther.m_apsParent->csKeyword);
}

void NestedAttributeId::ListOfValuesParentList(OdqUniquePtr<SettingId> apParentId, const CXString& krcsKeyword) {
  if (m_apsParent) {
    X_VERIFY((0 == m_apsParent.get()),
             u"NestedAttributeId no longer supports multiple parent lists (i.e., no more implied parent support). "
             u"However, ListOfValuesParentList has been called more than once (with %s) for this object: %s",
             krcsKeyword.GetLpcwstr(), m_apaidLeafId->GetDumpDisplayString(true).GetLpcwstr());
    return;
  }
  m_apsParent.reset(new NestedParentList{std::move(apParentId), krcsKeyword});
  if ((m_apaidLeafId->GetAttributeIdType() == AttributeId::AIDTE_FEATURE ||
       m_apaidLeafId->GetAttributeIdType() == AttributeId::AIDTE_CAPABILITY)) {
    X_ASSERT((m_poUniqueId->IsEqual(*m_apaidLeafId)),
             u"Only one parent list can uniquely identify this item! Attempt to set both '%s' and '%s'.",
             m_poUniqueId->GetDumpDisplayString(true).GetLpcwstr(), krcsKeyword.GetLpcwstr());
  }
  m_poUniqueId = m_apsParent->apParentId.get();
  m_sParentKeyword = m_apsParent->csKeyword;
}

const SettingId* NestedAttributeId::GetListOfValuesParentId() const {
  return m_apsParent ? m_apsParent->apParentId.get() : nullptr;
}
