#pragma once
// The state of one group of transactions: how many BeginTransaction calls are
// not yet ended, and whether the transaction in progress keeps its changes.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API TransactionStatus {
 public:
  TransactionStatus() : m_uiBeginTransactionCalls(0), m_fKeepChanges(true) {}
  virtual ~TransactionStatus() = default;
  TransactionStatus(const TransactionStatus&) = default;
  TransactionStatus& operator=(const TransactionStatus&) = default;

  bool IsOpen() const { return m_uiBeginTransactionCalls != 0; }
  virtual CXString GetDumpDisplayString() const;
  virtual void Dump() const {}

  uint32_t m_uiBeginTransactionCalls;
  bool m_fKeepChanges;
};
