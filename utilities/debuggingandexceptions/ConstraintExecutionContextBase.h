#pragma once
// What the constraint code is doing at the moment: which group of
// constraints is being added and, through comment contexts, why one
// constraint was added. Built like ExecutionContextBase, with its own ids,
// name map and lock; the two families share nothing.
#include <memory>

#include "CXString.h"
#include "ConstraintExecutionContextIdType.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CriticalResource;
class ExecutionContextFamily;

class TOOLBASE_API ConstraintExecutionContextBase {
 public:
  // An invalid id is reported and kept.
  ConstraintExecutionContextBase(ConstraintExecutionContextIdType eContext,
                                 const CXString& krcsFileWhereConstructed,
                                 const CXString& krcsFunctionWhereConstructed,
                                 DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                 const CXString& krcsMessage);
  // A comment context: no location, line 0.
  ConstraintExecutionContextBase(ConstraintExecutionContextIdType eContext, const CXString& krcsMessage);
  virtual ~ConstraintExecutionContextBase();

  virtual std::unique_ptr<ConstraintExecutionContextBase> Clone() const = 0;
  virtual bool IsEqual(const ConstraintExecutionContextBase& kroOther) const = 0;
  virtual bool LessThan(const ConstraintExecutionContextBase& kroOther) const = 0;
  virtual CXString GetDumpDisplayString(bool fWithMessage) const = 0;
  virtual void Dump() const = 0;

  ConstraintExecutionContextIdType GetConstraintExecutionContextIdType() const { return m_eContext; }
  ConstraintExecutionContextIdType GetContext() const { return m_eContext; }
  const CXString& GetFileWhereConstructed() const { return m_csFileWhereConstructed; }
  const CXString& GetFunctionWhereConstructed() const { return m_csFunctionWhereConstructed; }
  DWORD GetLineNumWhereConstructed() const { return m_dwLineNumWhereConstructed; }
  bool IsLocationEmbeddedInMsg() const { return m_fLocationEmbeddedInMsg; }
  const CXString& GetMessageW() const { return m_csMessage; }
  bool HasMessage() const { return !m_csMessage.IsEmpty(); }

  static bool AssertValidContextIdType(int iContext);
  // The id's name, with or without "CECIE_"; empty (and reported when asked)
  // for an id without a name.
  static CXString GetDebugDisplayString(int iContext, bool fIncludePrefix, bool fReportIfUnmapped);
  CXString GetContextDebugDisplayString(bool fIncludePrefix) const;
  CXString GetSingleLineLocationString() const;
  // The given id's name followed by "::COMMENT:: " and this context's
  // message. With the prefix a message of spaces counts as none.
  CXString GetContextAndMessage(int iContext, bool fIncludePrefix, bool fReportIfUnmapped) const;

 protected:
  ConstraintExecutionContextBase(const ConstraintExecutionContextBase& kroOther);
  ConstraintExecutionContextBase& operator=(const ConstraintExecutionContextBase& kroOther);

  bool operator==(const ConstraintExecutionContextBase& kroOther) const;
  bool operator<(const ConstraintExecutionContextBase& kroOther) const;

 private:
  ConstraintExecutionContextIdType m_eContext;
  CXString m_csFileWhereConstructed;
  CXString m_csFunctionWhereConstructed;
  DWORD m_dwLineNumWhereConstructed;
  bool m_fLocationEmbeddedInMsg;
  CXString m_csMessage;

  static CriticalResource m_soStringMapResource;
  static ExecutionContextFamily m_soFamily;
};
