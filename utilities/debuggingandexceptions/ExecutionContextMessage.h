#pragma once
// A context's message made when something reads it (a failure report, a
// debug line) instead of when the context is opened: most contexts close
// unread, and some messages cost more to make than a small operation. A
// message keeps copies of what it shows, never references into the
// operation, since failure reports keep contexts after the operation ended;
// it is made once and the same text answers every later read.
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ExecutionContextMessage {
 public:
  ExecutionContextMessage();
  virtual ~ExecutionContextMessage();
  ExecutionContextMessage(const ExecutionContextMessage&) = delete;
  ExecutionContextMessage& operator=(const ExecutionContextMessage&) = delete;

  // Made on the first call (a failure to make it is the caller's and leaves
  // it to be made again); safe to call from several threads.
  CXString GetText() const;

 protected:
  virtual CXString Make() const = 0;

 private:
  mutable CXString m_csText;
  mutable bool m_fMade;
};
