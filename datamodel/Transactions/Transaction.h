#pragma once
// One undoable transaction: the transactors (attributes) that began a change
// while it was open, in order of recording, and the parent changes it saw.
// Each recording chains an Attribute copy onto the transactor's backups; an
// undo restores them newest first and announces the restored settings.
// A transaction never deletes a transactor. Each entry also keeps where its
// attribute stood when it was recorded, and a destroyed one's backups: the
// reverse walk of an undo rebuilds the tree as it stood then, so an entry is
// restored at that place, whether its attribute survived or was replaced.
#include <cstdint>
#include <map>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class AttributeId;
class FeatureChangeObserverManager;
class SettingIdentifier;
class Transactor;

class HUBMODEL_API Transaction {
 public:
  // The observer manager may be null: restores are then announced to no one.
  explicit Transaction(FeatureChangeObserverManager* poObserverManager);
  virtual ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Scalars are recorded once per transaction, list values on every change.
  void RecordTransactorState(Transactor& roTransactor);
  // Newest first, each entry at the place it was recorded at; one whose
  // place no longer holds an attribute is skipped.
  void RestoreTransactorStates();
  // Drops the oldest backup of every recorded transactor.
  void DiscardOldestBackups();
  // Drops the newest backup of every recorded transactor: the backups this
  // transaction, the last one recorded, chained on.
  void DiscardNewestBackups();
  void TransactorParentChange(Transactor& roTransactor, Transactor* poParent);
  // Appends the other's records after this one's.
  void MergeFrom(const Transaction& kroOther);
  // Keeps the destroyed transactor's backups for its entries.
  void ForgetTransactor(Transactor& roTransactor);
  // Entries of the transactor with the old id (destroyed or not) name the
  // new one from now on.
  void ReplaceTransactor(uint32_t uiOld, Transactor* poOld, Transactor& roNew);

  bool HasRecordedTransactors() const { return !m_vpoTransactors.empty(); }
  size_t GetNumberOfRecords() const { return m_vpoTransactors.size(); }
  size_t GetNumberOfParentChanges() const { return m_mmParentChanges.size(); }
  virtual void Dump() const {}

 private:
  // Tells the observers, held and delivered together, that the settings changed.
  void AnnounceRestoredSettings(const std::vector<SettingIdentifier>& krvRestored);

  // Where an entry's attribute stood: the topmost attribute above it (null
  // once that is gone) and the member ids from there down.
  struct Place {
    uint32_t uiTransactor = 0;
    Transactor* poTop = nullptr;
    std::vector<OdqSharedPtr<AttributeId>> vshpoIds;
    OdqSharedPtr<Transactor> shpoGoneBackups;  // a destroyed transactor's chain
    OdqSharedPtr<SettingIdentifier> shpoGoneSetting;
  };

  FeatureChangeObserverManager* m_poObserverManager;
  // Not owned; an entry is null once its transactor was destroyed.
  std::vector<Transactor*> m_vpoTransactors;
  std::vector<Place> m_voPlaces;  // one per entry
  // New parent (by address) to a copy of the child's identifier.
  std::multimap<const Transactor*, OdqSharedPtr<AttributeId>> m_mmParentChanges;
};
