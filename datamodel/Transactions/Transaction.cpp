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
  Place oPlace;
  oPlace.uiTransactor = roTransactor.GetTransactorId();
  Attribute* po = poAttribute;
  while (Attribute* poParent = dynamic_cast<Attribute*>(po->GetParentTransactorPtr())) {
    oPlace.vshpoIds.emplace_back(po->GetAttributeId().Clone().release());
    po = poParent;
  }
  std::reverse(oPlace.vshpoIds.begin(), oPlace.vshpoIds.end());
  oPlace.poTop = po;
  m_voPlaces.push_back(std::move(oPlace));
}

namespace {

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
void ReplaceValue(Attribute& roAttribute, OdqUniquePtr<AttributeValue> apoValue, TransactionManager* poManager) {
  std::vector<BackedUpMember> voMembers;
  OdqUniquePtr<AttributeValue> apoOldMembers;  // keeps them alive until handed over
  if (const AttributeValue* kpoOld = roAttribute.GetAttributeValuePtr(); kpoOld != nullptr && kpoOld->IsList()) {
    std::vector<const AttributeId*> vkpoPath;
    CollectBackedUpMembers(*kpoOld, vkpoPath, voMembers);
    if (!voMembers.empty()) apoOldMembers = kpoOld->ShallowClone();
  }
  roAttribute.SetValue(std::move(apoValue));
  for (const BackedUpMember& kro : voMembers) {
    Attribute* poCopy = AttributeBelow(&roAttribute, kro.vshpoIds);
    if (poCopy == nullptr || poCopy == kro.poMember) continue;
    poCopy->SetBackupCopy(kro.poMember->GetBackupCopy());
    if (poManager != nullptr) poManager->ReplaceTransactor(kro.poMember->GetTransactorId(), kro.poMember, *poCopy);
  }
}

}  // namespace

// A collection recorded after one of its members holds that member's newer
// state, and restoring it replaces the member with a copy of that state (a
// member may also have been destroyed). Walking newest first rebuilds the
// tree as it stood at each recording, so every entry is restored at the place
// it was recorded at, with the backups its transactor had when the walk began.
void Transaction::RestoreTransactorStates() {
  std::set<SettingIdentifier> setChanged;
  std::vector<OdqSharedPtr<Transactor>> vshpoHeldBackups;
  // Read first: the walk re-points entries and may destroy recorded members.
  const std::vector<Place> kvoPlaces = m_voPlaces;
  std::map<uint32_t, OdqSharedPtr<Transactor>> mHeads;  // per transactor, the newest backup not yet restored
  for (size_t i = 0; i < kvoPlaces.size(); ++i) {
    if (mHeads.count(kvoPlaces[i].uiTransactor) != 0) continue;
    mHeads[kvoPlaces[i].uiTransactor] =
        m_vpoTransactors[i] != nullptr ? m_vpoTransactors[i]->GetBackupCopy() : kvoPlaces[i].shpoGoneBackups;
  }
  for (size_t i = kvoPlaces.size(); i-- > 0;) {
    const Place& kroPlace = kvoPlaces[i];
    Attribute* poCurrentAttribute =
        kroPlace.poTop != nullptr ? AttributeBelow(dynamic_cast<Attribute*>(kroPlace.poTop), kroPlace.vshpoIds) : nullptr;
    X_VERIFY(kroPlace.poTop != nullptr);
    // A copy just put in place may not know its manager yet; the top does.
    TransactionManager* poManager = kroPlace.poTop != nullptr ? kroPlace.poTop->GetTransactionManagerPtr() : nullptr;
    OdqSharedPtr<Transactor>& rshpoHead = mHeads[kroPlace.uiTransactor];
    OdqSharedPtr<Transactor> shpoBackup = rshpoHead;
    vshpoHeldBackups.push_back(shpoBackup);
    if (shpoBackup) rshpoHead = shpoBackup->GetBackupCopy();
    // No attribute at that place: it came into being after a collection
    // above it was recorded, and that collection's restore has removed it.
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
      ReplaceValue(*poCurrentAttribute, poBackupAttribute->GetAttributeValue().Clone(), poManager);
      poCurrentAttribute->SetBackupCopy(rshpoHead);
      // The attribute now there stands for the recorded one in every transaction.
      if (poCurrentAttribute->GetTransactorId() != kroPlace.uiTransactor && poManager != nullptr)
        poManager->ReplaceTransactor(kroPlace.uiTransactor, nullptr, *poCurrentAttribute);
      AttributeValue* poValue = poCurrentAttribute->GetAttributeValuePtr();
      if (poValue != nullptr && poValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
        ListOfValues& roList = static_cast<ListOfValues&>(*poValue);
        std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>> vChanges;
        roList.ReindexAttributes(0, 0, roList.GetSize(), vChanges);
      }
      if (const SettingIdentifier* kpoSid = poCurrentAttribute->GetSettingIdWithContext())
        setChanged.insert(*kpoSid);
      else if (kroPlace.shpoGoneSetting)
        setChanged.insert(*kroPlace.shpoGoneSetting);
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

void Transaction::DiscardNewestBackups() {
  for (Transactor* poTransactor : m_vpoTransactors)
    if (poTransactor != nullptr && poTransactor->GetBackupCopy())
      poTransactor->SetBackupCopy(poTransactor->GetBackupCopy()->GetBackupCopy());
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
  m_voPlaces.insert(m_voPlaces.end(), kroOther.m_voPlaces.begin(), kroOther.m_voPlaces.end());
  for (const auto& kroEntry : kroOther.m_mmParentChanges) m_mmParentChanges.insert(m_mmParentChanges.end(), kroEntry);
}

void Transaction::ReplaceTransactor(uint32_t uiOld, Transactor* poOld, Transactor& roNew) {
  for (size_t i = 0; i < m_voPlaces.size(); ++i) {
    Place& ro = m_voPlaces[i];
    if (ro.uiTransactor != uiOld) continue;
    m_vpoTransactors[i] = &roNew;
    ro.uiTransactor = roNew.GetTransactorId();
    ro.shpoGoneBackups = OdqSharedPtr<Transactor>();
    ro.shpoGoneSetting = OdqSharedPtr<SettingIdentifier>();
  }
  if (poOld == nullptr) return;
  auto oRange = m_mmParentChanges.equal_range(poOld);
  std::vector<std::pair<Transactor*, OdqSharedPtr<AttributeId>>> vMoved;
  for (auto it = oRange.first; it != oRange.second; ++it) vMoved.emplace_back(&roNew, it->second);
  m_mmParentChanges.erase(oRange.first, oRange.second);
  m_mmParentChanges.insert(vMoved.begin(), vMoved.end());
}

void Transaction::ForgetTransactor(Transactor& roTransactor) {
  for (size_t i = 0; i < m_voPlaces.size(); ++i) {
    Place& ro = m_voPlaces[i];
    if (ro.poTop == &roTransactor) ro.poTop = nullptr;  // the whole tree went
    if (m_vpoTransactors[i] != &roTransactor) continue;
    m_vpoTransactors[i] = nullptr;
    ro.shpoGoneBackups = roTransactor.GetBackupCopy();
    if (const SettingIdentifier* kpoSid = roTransactor.GetSettingIdWithContext())
      ro.shpoGoneSetting = OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(*kpoSid));
  }
  m_mmParentChanges.erase(&roTransactor);
}
