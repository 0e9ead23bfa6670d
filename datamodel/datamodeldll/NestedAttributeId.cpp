#include "NestedAttributeId.h"

#include "Attribute.h"
#include "AttributeId.h"
#include "AttributeValueFactory.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "ParentListEntry.h"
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
    X_ASSERT_AS((m_poUniqueId->IsEqual(*m_apaidLeafId)), "(m_poUniqueId->IsEqual( *m_apaidLeafId ))",
                u"Only one parent list can uniquely identify this item! Attempt to set both '%s' and '%s'.",
                m_poUniqueId->GetDumpDisplayString(true).GetLpcwstr(), krcsKeyword.GetLpcwstr());
  }
  m_poUniqueId = m_apsParent->apParentId.get();
  m_sParentKeyword = m_apsParent->csKeyword;
}

const SettingId* NestedAttributeId::GetListOfValuesParentId() const {
  return m_apsParent ? m_apsParent->apParentId.get() : nullptr;
}

ListValue* NestedAttributeId::FindOrCreateParentList(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                                     bool fForce, bool fCreate, bool& rfCreated,
                                                     OdqSharedPtr<ParentListEntry>& rshpEntry,
                                                     bool& rfInUnspecifiedList) const {
  return FindOrCreateParentListHelper(roList, rapItem, fForce, fCreate, rfCreated, &rshpEntry, rfInUnspecifiedList);
}

ListValue* NestedAttributeId::FindParentList(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce,
                                             bool& rfInUnspecifiedList) const {
  bool fCreated = false;
  return FindOrCreateParentListHelper(roList, rapItem, fForce, false, fCreated, nullptr, rfInUnspecifiedList);
}

// Readers want no entry: none is made for them.
ListValue* NestedAttributeId::FindOrCreateParentListHelper(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                                           bool fForce, bool fCreate, bool& rfCreated,
                                                           OdqSharedPtr<ParentListEntry>* pshpEntry,
                                                           bool& rfInUnspecifiedList) const {
  rfCreated = false;
  if (pshpEntry != nullptr && *pshpEntry) *pshpEntry = OdqSharedPtr<ParentListEntry>();
  if (!m_apsParent || (!fForce && !rapItem)) return &roList;
  if (!rfInUnspecifiedList) rfInUnspecifiedList = !roList.IsSpecified();
  X_ASSERT_AS((AttributeValue::AVTE_LISTOFVALUES != roList.GetAttributeValueType()),
              "(AttributeValue::AVTE_LISTOFVALUES != poParentList->GetAttributeValueType())",
           u"The current parent list is not a ListOfValuesItemId. Don't expect to be searching a ListOfValues list, but "
           u"that's what the current list is!");
  const SettingId& kroParentId = *m_apsParent->apParentId;
  if (Attribute* poFound = roList.FindAttribute(kroParentId)) {
    if (pshpEntry != nullptr)
      *pshpEntry = OdqSharedPtr<ParentListEntry>(new ParentListEntry(poFound->GetAttributeIdSharedPtr(), false));
    return &poFound->GetAttributeValue().GetListValue();
  }
  if (!fCreate) return nullptr;
  OdqSharedPtr<AttributeId> shpaidNew(kroParentId.Clone().release());
  ListValue& roNew = roList.AddListAttribute(*shpaidNew, AttributeValue::AVTE_LISTOFVALUES);
  if (!rfInUnspecifiedList) rfCreated = true;
  if (pshpEntry != nullptr) *pshpEntry = OdqSharedPtr<ParentListEntry>(new ParentListEntry(shpaidNew, rfCreated));
  return &roNew;
}

Attribute* NestedAttributeId::CreateLeafAndParentLists(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                                       AttributeValue::AttributeValueEnum eLeafSyntax, bool& rfCreated,
                                                       std::vector<ParentListEntry>& rvEntries,
                                                       bool& rfLeafInListOfValues, bool& rfInUnspecifiedList) const {
  OdqSharedPtr<ParentListEntry> shpEntry;
  ListValue* poParent = FindOrCreateParentList(roList, rapItem, true, true, rfCreated, shpEntry, rfInUnspecifiedList);
  if (shpEntry) rvEntries.push_back(*shpEntry);
  if (!rfInUnspecifiedList) rfInUnspecifiedList = !poParent->IsSpecified();
  OdqSharedPtr<AttributeId> shpaidLeaf(m_apaidLeafId->ResolveToSpecificAttributeId(rapItem).release());
  if (Attribute* poFound = poParent->FindAttribute(*shpaidLeaf)) return poFound;
  Attribute& roAdded = poParent->AddAttribute(
      OdqUniquePtr<Attribute>(new Attribute(*shpaidLeaf, AttributeValueFactory().CreateAttributeValue(eLeafSyntax))));
  bool fReportable = false;
  if (!rfInUnspecifiedList) {
    rfCreated = true;
    fReportable = true;
  }
  X_ASSERT_AS((roAdded.GetAttributeId().IsEqual(*shpaidLeaf)),
              "(poLeafAttribute->GetAttributeId().IsEqual(*shpaidLeafAttributeId))",
           u"Found a case where the AttributeId of the added attribute (%s) does NOT match the AttributeId of the "
           u"incoming specified AttributeId (%s). It's not a problem and you can safely suppress the throwing of an "
           u"exception, but it represents an unusual situation that Selvo wants to know about. Tell Selvo if you see "
           u"this message.",
           roAdded.GetAttributeId().GetDumpDisplayString(true).GetLpcwstr(),
           shpaidLeaf->GetDumpDisplayString(true).GetLpcwstr());
  rvEntries.emplace_back(roAdded.GetAttributeIdSharedPtr(), fReportable);
  if (poParent->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) rfLeafInListOfValues = true;
  return &roAdded;
}
