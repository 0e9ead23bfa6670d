#pragma once
// The constraint stack text recorded when a constraint was added, and the
// authors' comments taken from it.
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API ConstraintMetaData {
 public:
  ConstraintMetaData() = default;
  explicit ConstraintMetaData(const CXString& krcsConstraintStack) : m_csConstraintStack(krcsConstraintStack) {}
  ConstraintMetaData(const ConstraintMetaData& kroOther) = default;
  ConstraintMetaData& operator=(const ConstraintMetaData& kroOther) = default;
  ~ConstraintMetaData() = default;

  void SetConstraintStackString(const CXString& krcsConstraintStack) { m_csConstraintStack = krcsConstraintStack; }
  const CXString& GetConstraintStackString() const { return m_csConstraintStack; }
  // Every "::COMMENT:: " line starts an entry and the following lines join
  // it; all but the last entry end with "\r\n". Execution-context names are
  // left out.
  std::vector<CXString> GetConstraintCommentStrings() const;

 private:
  CXString m_csConstraintStack;
};
