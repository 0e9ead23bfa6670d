#pragma once
// The scope every caller opens around a change: it begins a transaction (or
// a group) on construction and ends it, keeping or discarding the changes,
// on Close. Destroyed unclosed, it reports and discards what it began.
#include "HubmodelExport.h"

class TransactionManager;

class HUBMODEL_API TransactionRef {
 public:
  enum class Kind { Plain, Group, Apart };
  TransactionRef(TransactionManager& roManager, bool fGroup);
  TransactionRef(TransactionManager& roManager, Kind eKind);
  ~TransactionRef();
  TransactionRef(const TransactionRef&) = delete;
  TransactionRef& operator=(const TransactionRef&) = delete;

  // A second Close is reported and does nothing.
  void Close(bool fKeepChanges);
  bool IsClosed() const { return m_fIsClosed; }
  void Dump() const {}

 private:
  TransactionManager& m_roManager;
  bool m_fIsClosed;
  Kind m_eKind;
};
