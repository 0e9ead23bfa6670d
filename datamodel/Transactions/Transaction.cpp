#include "Transaction.h"

#include <algorithm>
#include <set>

#include "Attribute.h"
#include "FeatureChangeId.h"
#include "FeatureChangeObserverManager.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "TransactionManager.h"
#include "Transactor.h"

Transaction::Transaction(FeatureChangeObserverManager* poObserverManager) : m_poObserverManager(poObserverManager) {}

Transaction::~Transaction() {
  m_vpoTransactors.clear();
  m_mmParentChanges.clear();
}

void Transaction::RecordTransactorState(Transactor& roTransactor) {
  Attribute* poAttribute = dynamic_cast<Attribute*>(&roTransactor);
  X_VERIFY(poAttribute);
  // An attribute without a value has no state to save.
  if (poAttribute == nullptr || poAttribute->GetAttributeValuePtr() == nullptr) return;
  const AttributeValue::AttributeValueEnum eSyntax = poAttribute->GetAttributeValue().GetAttributeValueType();
  const bool fList = eSyntax == AttributeValue::AVTE_LISTOFVALUES || eSyntax == AttributeValue::AVTE_LISTOFATTRIBUTES;
  if (!fList && std::find(m_vpoTransactors.begin(), m_vpoTransactors.end(), &roTransactor) != m_vpoTransactors.end())
    return;
  OdqSharedPtr<Transactor> shpoBackup(new Attribute(poAttribute->GetAttributeId(), poAttribute->GetAttributeValue()));
  shpoBackup->SetBackupCopy(roTransactor.GetBackupCopy());
  roTransactor.SetBackupCopy(shpoBackup);
  m_vpoTransactors.push_back(&roTransactor);
}

namespace {

// Where a recorded attribute stands in its tree: the topmost attribute above
// it and the member ids from there down.
struct TreePlace {
  Attribute* poTop = nullptr;
  std::vector<OdqSharedPtr<AttributeId>> vshpoIds;
  OdqSharedPtr<SettingIdentifier> shpoSetting;
  OdqSharedPtr<Transactor> shpoHead;  // the newest backup not yet restored
};

TreePlace PlaceOf(Attribute& roAttribute) {
  TreePlace o;
  Attribute* po = &roAttribute;
  while (Attribute* poParent = dynamic_cast<Attribute*>(po->GetParentTransactorPtr())) {
    o.vshpoIds.emplace_back(po->GetAttributeId().Clone().release());
    po = poParent;
  }
  std::reverse(o.vshpoIds.begin(), o.vshpoIds.end());
  o.poTop = po;
  if (const SettingIdentifier* kpoSid = roAttribute.GetSettingIdWithContext())
    o.shpoSetting = OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(*kpoSid));
  o.shpoHead = roAttribute.GetBackupCopy();
  return o;
}

// The attribute at the member ids below a start, or null when there is none.
Attribute* AttributeBelow(Attribute* poStart, const std::vector<OdqSharedPtr<AttributeId>>& krvshpoIds) {
  Attribute* po = poStart;
  for (const OdqSharedPtr<AttributeId>& kshpoId : krvshpoIds) {
    AttributeValue* poValue = po->GetAttributeValuePtr();
    if (poValue == nullptr || !poValue->IsList()) return nullptr;
    po = static_cast<ListValue*>(poValue)->FindAttribute(*kshpoId);
    if (po == nullptr) return nullptr;
  }
  return po;
}

// The attribute now at that place, or null when the tree no longer has one.
Attribute* AttributeAt(const TreePlace& kro) { return AttributeBelow(kro.poTop, kro.vshpoIds); }

// A member below a collection that some transaction holds backups of.
struct BackedUpMember {
  std::vector<OdqSharedPtr<AttributeId>> vshpoIds;
  Transactor* poMember;
};

void CollectBackedUpMembers(const AttributeValue& kroValue, std::vector<const AttributeId*>& rvkpoPath,
                            std::vector<BackedUpMember>& rvoMembers) {
  if (!kroValue.IsList()) return;
  const ListValue& kroList = static_cast<const ListValue&>(kroValue);
  OdqUniquePtr<ListValueIterator> apoIter = kroList.GetIterator();
  for (; kroList.IsValid(*apoIter); kroList.Increment(*apoIter)) {
    const Attribute& kroMember = kroList.GetAttribute(*apoIter);
    rvkpoPath.push_back(&kroMember.GetAttributeId());
    if (kroMember.GetBackupCopy()) {
      BackedUpMember o{{}, const_cast<Attribute*>(&kroMember)};
      for (const AttributeId* kpoId : rvkpoPath) o.vshpoIds.emplace_back(kpoId->Clone().release());
      rvoMembers.push_back(std::move(o));
    }
    if (const AttributeValue* kpoValue = kroMember.GetAttributeValuePtr())
      CollectBackedUpMembers(*kpoValue, rvkpoPath, rvoMembers);
    rvkpoPath.pop_back();
  }
}

// Gives the attribute a new value. A collection's members are copies
// afterwards; the backups that transactions hold of the members it had go to
// the copies at the same places, so an older transaction still restores them.
void ReplaceValue(Attribute& roAttribute, OdqUniquePtr<AttributeValue> apoValue) {
  std::vector<BackedUpMember> voMembers;
  OdqUniquePtr<AttributeValue> apoOldMembers;  // keeps them alive until handed over
  if (const AttributeValue* kpoOld = roAttribute.GetAttributeValuePtr(); kpoOld != nullptr && kpoOld->IsList()) {
    std::vector<const AttributeId*> vkpoPath;
    CollectBackedUpMembers(*kpoOld, vkpoPath, voMembers);
    if (!voMembers.empty()) apoOldMembers = kpoOld->ShallowClone();
  }
  roAttribute.SetValue(std::move(apoValue));
  TransactionManager* poManager = roAttribute.GetTransactionManagerPtr();
  for (const BackedUpMember& kro : voMembers) {
    Attribute* poCopy = AttributeBelow(&roAttribute, kro.vshpoIds);
    if (poCopy == nullptr || poCopy == kro.poMember) continue;
    poCopy->SetBackupCopy(kro.poMember->GetBackupCopy());
    if (poManager != nullptr) poManager->ReplaceTransactor(*kro.poMember, *poCopy);
  }
}

}  // namespace

// A collection recorded after one of its members holds that member's newer
// state, and restoring it replaces the member with a copy of that state. So
// every entry is restored at its place in the tree as it stands by then,
// with the backups it had when the walk began, never through the member the
// collection's restore let go.
void Transaction::RestoreTransactorStates() {
  std::set<SettingIdentifier> setChanged;
  std::vector<OdqSharedPtr<Transactor>> vshpoHeldBackups;
  // Read before anything is restored: a restore may destroy recorded members.
  constexpr size_t kuiNoPlace = static_cast<size_t>(-1);
  std::vector<TreePlace> voPlaces;
  std::vector<size_t> vuiPlaceOfEntry(m_vpoTransactors.size(), kuiNoPlace);
  std::map<const Transactor*, size_t> mPlaces;
  for (size_t i = 0; i < m_vpoTransactors.size(); ++i) {
    Attribute* po = dynamic_cast<Attribute*>(m_vpoTransactors[i]);
    if (po == nullptr) continue;
    auto itPlace = mPlaces.emplace(po, voPlaces.size());
    if (itPlace.second) voPlaces.push_back(PlaceOf(*po));
    vuiPlaceOfEntry[i] = itPlace.first->second;
  }
  for (size_t i = vuiPlaceOfEntry.size(); i-- > 0;) {
    X_VERIFY(vuiPlaceOfEntry[i] != kuiNoPlace);
    if (vuiPlaceOfEntry[i] == kuiNoPlace) continue;
    TreePlace& roPlace = voPlaces[vuiPlaceOfEntry[i]];
    OdqSharedPtr<Transactor> shpoBackup = roPlace.shpoHead;
    vshpoHeldBackups.push_back(shpoBackup);
    if (shpoBackup) roPlace.shpoHead = shpoBackup->GetBackupCopy();
    Attribute* poCurrentAttribute = AttributeAt(roPlace);
    // Not in the tree any more: it came into being after a collection above
    // it was recorded, and that collection's restore has removed it.
    if (poCurrentAttribute == nullptr) continue;
    const Attribute* poBackupAttribute = dynamic_cast<const Attribute*>(shpoBackup.get());
    X_VERIFY(poBackupAttribute);
    if (poBackupAttribute != nullptr && poBackupAttribute->GetAttributeValuePtr() != nullptr) {
      const AttributeValue* kpoCurrentValue = poCurrentAttribute->GetAttributeValuePtr();
      // Members the restore removes from a collection are announced too.
      if (kpoCurrentValue != nullptr && kpoCurrentValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
          poBackupAttribute->GetAttributeValue().GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
        const ListOfAttributes& kroCurrent = static_cast<const ListOfAttributes&>(*kpoCurrentValue);
        const ListOfAttributes& kroBackup = static_cast<const ListOfAttributes&>(poBackupAttribute->GetAttributeValue());
        if (kroCurrent.GetSize() > kroBackup.GetSize()) {
          OdqUniquePtr<ListValueIterator> apoIter = kroCurrent.GetIterator();
          for (; kroCurrent.IsValid(*apoIter); kroCurrent.Increment(*apoIter)) {
            const Attribute& kroMember = kroCurrent.GetAttribute(*apoIter);
            if (kroBackup.FindAttribute(kroMember.GetAttributeId()) != nullptr) continue;
            if (const SettingIdentifier* kpoSid = kroMember.GetSettingIdWithContext()) setChanged.insert(*kpoSid);
          }
        }
      }
      poCurrentAttribute->ShareAttributeIdOf(*poBackupAttribute);
      ReplaceValue(*poCurrentAttribute, poBackupAttribute->GetAttributeValue().Clone());
      poCurrentAttribute->SetBackupCopy(roPlace.shpoHead);
      AttributeValue* poValue = poCurrentAttribute->GetAttributeValuePtr();
      if (poValue != nullptr && poValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
        ListOfValues& roList = static_cast<ListOfValues&>(*poValue);
        std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>> vChanges;
        roList.ReindexAttributes(0, 0, roList.GetSize(), vChanges);
      }
      if (const SettingIdentifier* kpoSid = poCurrentAttribute->GetSettingIdWithContext())
        setChanged.insert(*kpoSid);
      else if (roPlace.shpoSetting)
        setChanged.insert(*roPlace.shpoSetting);
    }
  }
  // A restored list of values stands for all of its items.
  std::vector<SettingIdentifier> vRestored;
  for (const SettingIdentifier& kroSid : setChanged) {
    bool fCovered = false;
    for (const SettingIdentifier& kroList : setChanged) {
      if (&kroList == &kroSid || kroList.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES) continue;
      if (kroSid.StartsWith(kroList)) {
        fCovered = true;
        break;
      }
    }
    if (!fCovered) vRestored.push_back(kroSid);
  }
  AnnounceRestoredSettings(vRestored);
}

void Transaction::AnnounceRestoredSettings(const std::vector<SettingIdentifier>& krvRestored) {
  if (m_poObserverManager == nullptr || krvRestored.empty()) return;
  // The hold makes the restored settings one delivery; it is let go even
  // when staging one fails.
  m_poObserverManager->DisableObserverNotification();
  const SettingsInstanceId koCurrent(DataModelIds::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
  try {
    for (const SettingIdentifier& kroSetting : krvRestored)
      m_poObserverManager->AddNotification(koCurrent, kroSetting, koValueChanged);
  } catch (...) {
    m_poObserverManager->EnableObserverNotification();
    throw;
  }
  m_poObserverManager->EnableObserverNotification();
}

void Transaction::DiscardOldestBackups() {
  for (Transactor* poTransactor : m_vpoTransactors) {
    if (poTransactor == nullptr) continue;
    if (!poTransactor->GetBackupCopy()) {
      X_UNREACHABLE(u"Attempting to discard the oldest backup for a Transactor (%s), but the Transactor has no backups. "
                    u"Please contact Dorrin. \n This assertion will pop out during a specific use-case where two UI "
                    u"features is synched with single QTSY feature which results in improper UI transaction backups. "
                    u"This specific use-case is already known and not to re-submit the defect again.",
                    poTransactor->GetDumpDisplayString().GetLpcwstr());
      continue;
    }
    Transactor* poHolder = poTransactor;
    while (poHolder->GetBackupCopy()->GetBackupCopy()) poHolder = poHolder->GetBackupCopy().get();
    poHolder->SetBackupCopy(OdqSharedPtr<Transactor>());
  }
}

void Transaction::TransactorParentChange(Transactor& roTransactor, Transactor* poParent) {
  Attribute* poCurrentAttribute = dynamic_cast<Attribute*>(&roTransactor);
  X_VERIFY(poCurrentAttribute);
  if (poCurrentAttribute == nullptr) return;
  const AttributeId::AttributeIdEnum eKind = poCurrentAttribute->GetAttributeId().GetAttributeIdType();
  if (eKind != AttributeId::AIDTE_FEATURE && eKind != AttributeId::AIDTE_LISTOFVALUESITEM) return;
  m_mmParentChanges.emplace(poParent, OdqSharedPtr<AttributeId>(poCurrentAttribute->GetAttributeId().Clone().release()));
}

void Transaction::MergeFrom(const Transaction& kroOther) {
  m_vpoTransactors.insert(m_vpoTransactors.end(), kroOther.m_vpoTransactors.begin(), kroOther.m_vpoTransactors.end());
  for (const auto& kroEntry : kroOther.m_mmParentChanges) m_mmParentChanges.insert(m_mmParentChanges.end(), kroEntry);
}

void Transaction::ReplaceTransactor(Transactor& roOld, Transactor& roNew) {
  std::replace(m_vpoTransactors.begin(), m_vpoTransactors.end(), &roOld, &roNew);
  auto oRange = m_mmParentChanges.equal_range(&roOld);
  std::vector<std::pair<Transactor*, OdqSharedPtr<AttributeId>>> vMoved;
  for (auto it = oRange.first; it != oRange.second; ++it) vMoved.emplace_back(&roNew, it->second);
  m_mmParentChanges.erase(oRange.first, oRange.second);
  m_mmParentChanges.insert(vMoved.begin(), vMoved.end());
}

void Transaction::ForgetTransactor(Transactor& roTransactor) {
  std::replace(m_vpoTransactors.begin(), m_vpoTransactors.end(), &roTransactor, static_cast<Transactor*>(nullptr));
  m_mmParentChanges.erase(&roTransactor);
}
