#pragma once
// A transaction on the model for one scope, committed on every way out, so
// a list's several changes reach the observers as one; a scope whose work
// was called off discards it instead.
#include "DataModelFeatureServices.h"
#include "OdqUniquePtr.h"
#include "TransactionRef.h"

class UICommittedTransaction {
 public:
  explicit UICommittedTransaction(DataModelFeatureServices* p) {
    if (p != nullptr) m_apo = p->GetOpenTransactionRef();
  }
  ~UICommittedTransaction() {
    if (m_apo) m_apo->Close(m_fKeep);
  }
  // Discards the scope's changes, and with them those of every enclosing
  // transaction, when it closes.
  void discard() { m_fKeep = false; }
  UICommittedTransaction(const UICommittedTransaction&) = delete;
  UICommittedTransaction& operator=(const UICommittedTransaction&) = delete;

 private:
  OdqUniquePtr<TransactionRef> m_apo;
  bool m_fKeep = true;
};
