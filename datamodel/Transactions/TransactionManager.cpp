/*
 * Keeps the undo history as a stack of groups and works on the innermost one, the back of
 * m_oOpenGroupTransactions. Begin calls are counted there: the first makes a Transaction,
 * transactors save their state into it, and the last matching end keeps it, undoes it or drops it
 * when empty. An ended group is merged into its parent by way of the same count, while an apart
 * group closes without merging. RecordTransactions must run first, as beginning, ending, recording
 * and undoing return at once until then.
 */
#include "TransactionManager.h"

#include <memory>

#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "ITransactionManagerOwner.h"
#include "OrdanAssert.h"
#include "Transaction.h"
#include "Transactor.h"

TransactionManager::TransactionManager(ITransactionManagerOwner* poOwner)
    : m_poOwner(poOwner),
      m_poObserverManager(poOwner != nullptr ? poOwner->GetFeatureChangeObserverManagerRef() : nullptr),
      m_fRecording(false),
      m_uiMaxUndoableTransactions(1),
      m_fCanUndo(false) {}

TransactionManager::~TransactionManager() {
  m_oOpenGroupTransactions.clear();
  m_oPendingParentChanges.clear();
  // Let go in the body because a transactor with this manager calls RemovePendingParentChange and
  // ForgetTransactor from its destructor. Left to member destruction, m_oPendingParentChanges,
  // declared last, would already be gone.
  m_shpoRootTransactor = OdqSharedPtr<Transactor>();
}

void TransactionManager::SetRootTransactor(const OdqSharedPtr<Transactor>& krshpoRoot) { m_shpoRootTransactor = krshpoRoot; }

void TransactionManager::RecordTransactions() {
  // Set before the group is made, since BeginGroupTransaction returns at once while recording is
  // off.
  m_fRecording = true;
  if (m_oOpenGroupTransactions.empty()) BeginGroupTransaction();
  UpdateUndoState();
}

void TransactionManager::BeginTransaction() {
  if (!m_fRecording) return;
  auto oGroupIter = m_oOpenGroupTransactions.rbegin();
  X_ASSERT(oGroupIter != m_oOpenGroupTransactions.rend());
  if (oGroupIter == m_oOpenGroupTransactions.rend()) return;
  // A nested call makes no Transaction: it raises the count and shares the one in progress.
  if (oGroupIter->second.m_uiBeginTransactionCalls == 0)
    oGroupIter->first.push_back(OdqSharedPtr<Transaction>(new Transaction(m_poObserverManager)));
  ++oGroupIter->second.m_uiBeginTransactionCalls;
  UpdateUndoState();
  // Runs once the Transaction is open, so that parent changes put off until now are recorded into
  // it.
  ProcessPendingParentChanges();
}

void TransactionManager::EndTransaction(bool fKeepChanges) {
  if (!m_fRecording) return;
  auto oGroupIter = m_oOpenGroupTransactions.rbegin();
  X_VERIFY(oGroupIter != m_oOpenGroupTransactions.rend(),
           u"Attempted to end a Transaction, but the group doesn't have any Transactions associated with it!");
  if (oGroupIter == m_oOpenGroupTransactions.rend()) return;
  X_VERIFY(oGroupIter->second.IsOpen(), u"Attempted to end a Transaction, but no Transaction is currently open!");
  if (!oGroupIter->second.IsOpen()) return;
  GroupTransaction& roGroup = *oGroupIter;
  --roGroup.second.m_uiBeginTransactionCalls;
  // Once false it stays false for the nest: ends with true, false, true leave it false, and the
  // whole nest is undone.
  if (roGroup.second.m_fKeepChanges) roGroup.second.m_fKeepChanges = fKeepChanges;
  if (roGroup.second.m_uiBeginTransactionCalls > 0) return;

  // With a maximum of 1, the base group keeps 1 finished transaction and a nested group 2.
  const size_t uiLimit = m_uiMaxUndoableTransactions + (m_oOpenGroupTransactions.size() >= 2 ? 1 : 0);
  if (!roGroup.first.empty()) {
    // An empty transaction goes before the limit is checked; otherwise it would push out an older
    // one that can still be undone.
    if (!roGroup.first.back()->HasRecordedTransactors()) {
      roGroup.first.pop_back();
    } else if (!roGroup.second.m_fKeepChanges) {
      // The count is 0 by now, so this turns m_fCanUndo on, without which UndoLastTransaction
      // restores nothing.
      UpdateUndoState();
      UndoLastTransaction();
    } else if (roGroup.first.size() > uiLimit) {
      if (m_oOpenGroupTransactions.size() == 1) {
        // At 2 against a limit of 1, the oldest leaves the base group and can no longer be undone,
        // so its backups go too.
        roGroup.first.front()->DiscardOldestBackups();
        roGroup.first.erase(roGroup.first.begin());
      } else {
        // A nested group gives up no state, as its parent may still have to undo all of it: at 3
        // against 2, the second is folded into the first.
        roGroup.first[0]->MergeFrom(*roGroup.first[1]);
        roGroup.first.erase(roGroup.first.begin() + 1);
      }
    }
  }
  roGroup.second.m_uiBeginTransactionCalls = 0;
  roGroup.second.m_fKeepChanges = true;
  UpdateUndoState();
}

void TransactionManager::BeginGroupTransaction() {
  if (!m_fRecording) return;
  m_oOpenGroupTransactions.emplace_back();
  UpdateUndoState();
}

void TransactionManager::EndGroupTransaction(bool fKeepChanges) {
  if (!m_fRecording) return;
  X_VERIFY(m_oOpenGroupTransactions.size() > 1);
  if (m_oOpenGroupTransactions.size() > 1) {
    auto oCurrentOpenGroupIter = m_oOpenGroupTransactions.rbegin();
    X_VERIFY(!oCurrentOpenGroupIter->second.IsOpen());
    if (!oCurrentOpenGroupIter->second.IsOpen()) {
      GroupTransaction& roParent = m_oOpenGroupTransactions[m_oOpenGroupTransactions.size() - 2];
      // The parent gets a new transaction, or one more call on its open one, balanced by the
      // EndTransaction below. If it was already open, that end only lowers the count, and a
      // discard waits for the parent's own last end.
      if (roParent.second.m_uiBeginTransactionCalls == 0)
        roParent.first.push_back(OdqSharedPtr<Transaction>(new Transaction(m_poObserverManager)));
      ++roParent.second.m_uiBeginTransactionCalls;
      for (const OdqSharedPtr<Transaction>& krshpo : oCurrentOpenGroupIter->first) roParent.first.back()->MergeFrom(*krshpo);
      // Popped first, because EndTransaction works on whichever group is innermost.
      m_oOpenGroupTransactions.pop_back();
      EndTransaction(fKeepChanges);
    }
  }
  UpdateUndoState();
}

void TransactionManager::BeginApartTransaction() {
  if (!m_fRecording) return;
  m_oOpenGroupTransactions.emplace_back();
  // The fresh group is empty, so this makes a Transaction of its own even when the enclosing group
  // has one open.
  BeginTransaction();
}

void TransactionManager::EndApartTransaction(bool fKeepChanges) {
  if (!m_fRecording) return;
  X_VERIFY(m_oOpenGroupTransactions.size() > 1);
  if (m_oOpenGroupTransactions.size() <= 1) return;
  // After a discard, or when nothing was recorded, the group is left empty and the loop has
  // nothing to do.
  EndTransaction(fKeepChanges);
  // Kept, its backups are no one's: the enclosing group's own come next.
  for (const OdqSharedPtr<Transaction>& krshpo : m_oOpenGroupTransactions.back().first) krshpo->DiscardNewestBackups();
  m_oOpenGroupTransactions.pop_back();
  UpdateUndoState();
  ProcessPendingParentChanges();
}

void TransactionManager::UndoLastTransaction() {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_UNDO_LAST_TRANSACTION, CXString(u"datamodel/Transactions/TransactionManager"),
      CXString(u"TransactionManager::UndoLastTransaction"), static_cast<DWORD>(__LINE__), false, CXString()));
  if (!m_fRecording) return;
  X_VERIFY(CanUndo(),
           u"Error: You cannot Undo any more at this time. Controls associated with Undo should currently be disabled. "
           u"Make sure your component is receiving event notifications for EVENT_SETTINGS_UNDO_STATE_CHANGED. You can "
           u"check whether Undo is possible using FeatureServices::CanUndo().");
  if (m_fCanUndo && !m_oOpenGroupTransactions.empty() && !m_oOpenGroupTransactions.back().first.empty()) {
    GroupTransaction& roGroup = m_oOpenGroupTransactions.back();
    OdqSharedPtr<Transaction> shpoLast = roGroup.first.back();
    {
      // Nothing the restore does is recorded, and recording comes back even
      // when the restore throws.
      struct RecordingOff {
        bool& rf;
        explicit RecordingOff(bool& r) : rf(r) { rf = false; }
        ~RecordingOff() { rf = true; }
      } oRecordingOff(m_fRecording);
      shpoLast->RestoreTransactorStates();
    }
    // Dropped only after the restore, so that ForgetTransactor and ReplaceTransactor still reach
    // it meanwhile.
    roGroup.first.pop_back();
    roGroup.second.m_uiBeginTransactionCalls = 0;
    roGroup.second.m_fKeepChanges = true;
  }
  UpdateUndoState();
  ProcessPendingParentChanges();
  Dump();
}

Transaction* TransactionManager::GetTransactionToRecordInto(const char16_t*) {
  if (m_oOpenGroupTransactions.empty()) return nullptr;
  GroupTransaction& roGroup = m_oOpenGroupTransactions.back();
  X_ASSERT((m_oOpenGroupTransactions.back().second.IsOpen()),
           u"Programming Error: No Transactions have been started in the current Group Transaction.\n This may be due "
           u"to a 'Set...()' method in a FeatureRef class missing a pair of BeginTransaction()/EndTransaction calls "
           u"before/after making a change to CurrentSettings.\n If you break into the debugger here, you can look at "
           u"the call stack to identify the method that should be calling BeginTransaction/EndTransaction");
  X_ASSERT(!(m_oOpenGroupTransactions.back().first.empty()),
           u"There are no Transactions present in the current Group Transaction! This should never happen as long as a "
           u"Transaction has been started in the current Group Transaction.\n Please notify Dorrin if this message is "
           u"received while a Transaction is open.");
  // With no transaction in the group there is nothing to record into.
  return roGroup.first.empty() ? nullptr : roGroup.first.back().get();
}

void TransactionManager::RecordTransactorState(Transactor& roTransactor) {
  if (!m_fRecording) return;
  if (Transaction* po = GetTransactionToRecordInto(u"TransactionManager::RecordTransactorState"))
    po->RecordTransactorState(roTransactor);
}

void TransactionManager::TransactorParentChange(Transactor& roTransactor, Transactor* poParent) {
  if (!m_fRecording) return;
  if (Transaction* po = GetTransactionToRecordInto(u"TransactionManager::TransactorParentChange"))
    po->TransactorParentChange(roTransactor, poParent);
}

// Does not ask m_fRecording: a restore runs with recording off, and a transactor destroyed during
// it must still be forgotten.
void TransactionManager::ForgetTransactor(Transactor& roTransactor) {
  for (GroupTransaction& roGroup : m_oOpenGroupTransactions)
    for (OdqSharedPtr<Transaction>& rshpo : roGroup.first) rshpo->ForgetTransactor(roTransactor);
}

void TransactionManager::ReplaceTransactor(uint32_t uiOld, Transactor* poOld, Transactor& roNew) {
  for (GroupTransaction& roGroup : m_oOpenGroupTransactions)
    for (OdqSharedPtr<Transaction>& rshpo : roGroup.first) rshpo->ReplaceTransactor(uiOld, poOld, roNew);
}

void TransactionManager::UpdateUndoState() {
  // Looks at the innermost group alone: a nested group just opened turns undo off even if the base
  // group has a finished transaction.
  const bool fCanUndo = !m_oOpenGroupTransactions.empty() && !m_oOpenGroupTransactions.back().first.empty() &&
                        m_oOpenGroupTransactions.back().second.m_uiBeginTransactionCalls == 0;
  if (fCanUndo == m_fCanUndo) return;
  // Stored before the event, so a handler that asks CanUndo gets the new answer.
  m_fCanUndo = fCanUndo;
  if (m_poOwner != nullptr) m_poOwner->ProcessEvent(kEventSettingsUndoStateChanged);
}

void TransactionManager::ProcessPendingParentChanges() {
  // A transactor processed here may add or remove others.
  std::set<Transactor*> oPending;
  oPending.swap(m_oPendingParentChanges);
  for (Transactor* po : oPending) po->ProcessParentTransactorChange(po->GetParentTransactorPtr());
}
