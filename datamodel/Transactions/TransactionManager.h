#pragma once
// The transactions of one model: a stack of open groups, each holding its
// finished, undoable transactions (oldest first) and at most one in
// progress. Nothing is opened, ended or recorded until recording is switched
// on. The outermost group offers one level of undo; every change of the
// undo state is announced as EVENT_SETTINGS_UNDO_STATE_CHANGED (21065).
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "TransactionStatus.h"

class FeatureChangeObserverManager;
class ITransactionManagerOwner;
class Transaction;
class Transactor;

class HUBMODEL_API TransactionManager {
 public:
  static constexpr int32_t kEventSettingsUndoStateChanged = 21065;

  typedef std::pair<std::vector<OdqSharedPtr<Transaction>>, TransactionStatus> GroupTransaction;

  // The owner (may be null) receives the undo-state events and names the
  // observer manager every transaction announces its restores to.
  explicit TransactionManager(ITransactionManagerOwner* poOwner);
  virtual ~TransactionManager();
  TransactionManager(const TransactionManager&) = delete;
  TransactionManager& operator=(const TransactionManager&) = delete;

  // Switches recording on; the first call creates the base group.
  void RecordTransactions();
  bool IsRecording() const { return m_fRecording; }
  bool CanUndo() const { return m_fCanUndo; }
  bool HasOpenGroups() const { return !m_oOpenGroupTransactions.empty(); }
  const std::vector<GroupTransaction>& GetOpenGroupTransactions() const { return m_oOpenGroupTransactions; }

  // Nesting calls; one discarding end among nested ends discards the whole.
  void BeginTransaction();
  void EndTransaction(bool fKeepChanges);
  // Ending a group folds its transactions into one of the enclosing group.
  void BeginGroupTransaction();
  void EndGroupTransaction(bool fKeepChanges);
  // A group of one transaction for a change that is no user's to take back
  // (a printer's reply landing while the sheets are open): ended, it is
  // undone or kept, never folded into the enclosing group, whose cancel or
  // undo then leaves what it kept.
  void BeginApartTransaction();
  void EndApartTransaction(bool fKeepChanges);
  // Restores and drops the last finished transaction of the innermost group.
  void UndoLastTransaction();

  // From the transactors.
  void RecordTransactorState(Transactor& roTransactor);
  void TransactorParentChange(Transactor& roTransactor, Transactor* poParent);
  void AddPendingParentChange(Transactor& roTransactor) { m_oPendingParentChanges.insert(&roTransactor); }
  void RemovePendingParentChange(Transactor& roTransactor) { m_oPendingParentChanges.erase(&roTransactor); }
  // Empties the transactor's entries in every transaction of every group.
  void ForgetTransactor(Transactor& roTransactor);
  // Hands the old transactor's entries in every transaction of every group
  // to the new one (a restore put a copy in its place).
  void ReplaceTransactor(uint32_t uiOld, Transactor* poOld, Transactor& roNew);

  void UpdateUndoState();
  void ProcessPendingParentChanges();

  // The root of the model's transactor tree, when the owner made one.
  void SetRootTransactor(const OdqSharedPtr<Transactor>& krshpoRoot);
  Transactor* GetRootTransactor() const { return m_shpoRootTransactor.get(); }
  virtual void Dump() const {}

 private:
  // The innermost group's transaction to record into, or null when it has none.
  Transaction* GetTransactionToRecordInto(const char16_t* kpszMethod);

  ITransactionManagerOwner* m_poOwner;
  FeatureChangeObserverManager* m_poObserverManager;
  std::vector<GroupTransaction> m_oOpenGroupTransactions;
  bool m_fRecording;
  uint32_t m_uiMaxUndoableTransactions;
  bool m_fCanUndo;
  OdqSharedPtr<Transactor> m_shpoRootTransactor;
  std::set<Transactor*> m_oPendingParentChanges;
};
