#pragma once
// Everything a transaction can save and restore: the model's Attribute
// derives from it. A transactor mirrors the attribute tree through its parent,
// takes its transaction manager and feature policies from that parent, and
// decides once (lazily) whether it is transactable: its setting identifier
// then exists. It keeps a chain of backup copies, newest first, each itself
// a transactor (an Attribute copy) made when a change began.
#include <atomic>
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class AttributeId;
class FeaturePolicies;
class SettingIdentifier;
class TransactionManager;

class HUBMODEL_API Transactor {
 public:
  enum TransactableEnum : int32_t { TRANSACTABLE_UNDETERMINED = 1, TRANSACTABLE_NO = 2, TRANSACTABLE_YES = 3 };

  // A root transactor: the identifier, when given, is copied.
  Transactor(TransactionManager* poTransactionManager, const FeaturePolicies* kpoFeaturePolicies,
             const SettingIdentifier* kpoSettingIdWithContext);
  // Both copy nothing: detached, undetermined, with a new id.
  Transactor();
  Transactor(const Transactor& kroOther);
  // Resets the state to undetermined and shares the other's backup chain.
  Transactor& operator=(const Transactor& kroOther);
  virtual ~Transactor();

  virtual const AttributeId* GetAttributeIdPtr() const { return nullptr; }
  // Attaches under a new parent, or re-evaluates under the same one; true
  // when the parent or the transactable state changed.
  virtual bool ProcessParentTransactorChange(Transactor* poParent);
  // Re-evaluating under this parent would change nothing: it is the parent
  // already, neither side has a manager, the parent's policies are taken and
  // the transactor is judged not transactable, without an identifier. Lists
  // skip ProcessParentTransactorChange for such a member (an override must
  // then have nothing to do either).
  bool IsSettledUnder(const Transactor* kpoParent) const {
    return kpoParent != nullptr && m_poParentTransactor == kpoParent && m_eTransactable == TRANSACTABLE_NO &&
           m_poTransactionManager == nullptr && kpoParent->m_poTransactionManager == nullptr &&
           m_poFeaturePolicies == kpoParent->m_poFeaturePolicies && !m_shpoSettingIdWithContext;
  }
  // Attaches now; a recording manager evaluates it at its next transaction.
  virtual void ProcessParentTransactorChangeOnNewTransaction(Transactor* poParent);
  // Only the outermost BeginChange of a nest records.
  virtual void BeginChange();
  // Never takes the nesting below 0.
  virtual void EndChange();
  virtual CXString GetDumpDisplayString() const;
  virtual void Dump() const {}

  bool operator==(const Transactor& kroOther) const { return this == &kroOther; }
  bool operator<(const Transactor& kroOther) const { return this < &kroOther; }

  Transactor* GetParentTransactorPtr() const { return m_poParentTransactor; }
  const FeaturePolicies* GetFeaturePoliciesPtr() const { return m_poFeaturePolicies; }
  TransactionManager* GetTransactionManagerPtr() const { return m_poTransactionManager; }
  uint32_t GetTransactorId() const { return m_uiTransactorId; }
  TransactableEnum GetTransactableState() const { return m_eTransactable; }
  int32_t GetChangeNesting() const { return m_iChangeNesting; }
  // Null when there is none.
  const SettingIdentifier* GetSettingIdWithContext() const { return m_shpoSettingIdWithContext.get(); }
  OdqSharedPtr<Transactor> GetBackupCopy() const { return m_shpoBackupCopy; }
  void SetBackupCopy(const OdqSharedPtr<Transactor>& krshpoBackupCopy) { m_shpoBackupCopy = krshpoBackupCopy; }
  // The length of the backup chain.
  long GetNumberOfPreviousVersionsRecorded() const;

 protected:
  // Derived classes call it after changing their attribute id.
  virtual void AttributeIdChanged();

 private:
  bool CanBeTransacted();
  // Adopts the parent's manager, reporting a second manager first.
  void AdoptManagerOf(const Transactor& kroParent, LPCWSTR pszMethod);

  TransactionManager* m_poTransactionManager;
  const FeaturePolicies* m_poFeaturePolicies;
  TransactableEnum m_eTransactable;
  OdqSharedPtr<Transactor> m_shpoBackupCopy;
  OdqSharedPtr<SettingIdentifier> m_shpoSettingIdWithContext;
  int32_t m_iChangeNesting;
  Transactor* m_poParentTransactor;
  uint32_t m_uiTransactorId;

  // Shared by every thread of the process.
  static std::atomic<uint32_t> s_uiLastTransactorId;
};
