#pragma once
// What a thread is doing at the moment: a well-known operation, where the
// context was opened and an optional message. Contexts are pushed on the
// thread's ExecutionContextStack by ExecutionContextLifetime and printed in
// failure reports.
//
// Failures here (a bad id, an id without a name) are reported as failed
// checks and never thrown.
#include <memory>

#include "CXString.h"
#include "ExecutionContextIdType.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CriticalResource;
class ExecutionContextFamily;
class ExecutionContextMessage;

class TOOLBASE_API ExecutionContextBase {
 public:
  // An invalid id is reported and kept.
  ExecutionContextBase(ExecutionContextIdType eContext, const CXString& krcsFileWhereConstructed,
                       const CXString& krcsFunctionWhereConstructed, DWORD dwLineNumWhereConstructed,
                       bool fLocationEmbeddedInMsg, const CXString& krcsMessage);
  // The same with a message made only when read.
  ExecutionContextBase(ExecutionContextIdType eContext, const CXString& krcsFileWhereConstructed,
                       const CXString& krcsFunctionWhereConstructed, DWORD dwLineNumWhereConstructed,
                       bool fLocationEmbeddedInMsg, std::shared_ptr<const ExecutionContextMessage> shpoMessage);
  virtual ~ExecutionContextBase();

  virtual std::unique_ptr<ExecutionContextBase> Clone() const = 0;
  virtual bool IsEqual(const ExecutionContextBase& kroOther) const = 0;
  virtual bool LessThan(const ExecutionContextBase& kroOther) const = 0;
  // "NAME: message (location)"; the message and location left out as the
  // flag and the fields say.
  virtual CXString GetDumpDisplayString(bool fWithMessage) const = 0;
  virtual void Dump() const = 0;

  ExecutionContextIdType GetExecutionContextIdType() const { return m_eContext; }
  const CXString& GetFileWhereConstructed() const { return m_csFileWhereConstructed; }
  const CXString& GetFunctionWhereConstructed() const { return m_csFunctionWhereConstructed; }
  DWORD GetLineNumWhereConstructed() const { return m_dwLineNumWhereConstructed; }
  bool IsLocationEmbeddedInMsg() const { return m_fLocationEmbeddedInMsg; }
  // A message made when read is made here, on the first read.
  CXString GetMessageW() const;

  // True from ECIE_NOT_SPECIFIED up to the end marker (excluded); any other
  // id is reported.
  static bool AssertValidContextIdType(int iContext);
  // The id's name, with or without "ECIE_"; empty (and reported when asked)
  // for an id without a name.
  static CXString GetDebugDisplayString(int iContext, bool fIncludePrefix, bool fReportIfUnmapped);
  CXString GetContextDebugDisplayString(bool fIncludePrefix) const;
  // "Class::Method line N", or "file, function line N" for a function
  // without a class.
  CXString GetSingleLineLocationString() const;

 protected:
  ExecutionContextBase(const ExecutionContextBase& kroOther);
  ExecutionContextBase& operator=(const ExecutionContextBase& kroOther);

  // All six fields equal, code unit by code unit.
  bool operator==(const ExecutionContextBase& kroOther) const;
  // By id, then file, then line; function and message are not compared.
  bool operator<(const ExecutionContextBase& kroOther) const;

 private:
  ExecutionContextIdType m_eContext;
  CXString m_csFileWhereConstructed;
  CXString m_csFunctionWhereConstructed;
  DWORD m_dwLineNumWhereConstructed;
  bool m_fLocationEmbeddedInMsg;
  CXString m_csMessage;
  // Set instead of m_csMessage for a message made when read.
  std::shared_ptr<const ExecutionContextMessage> m_shpoMessage;

  // Guards the process-wide id-to-name map.
  static CriticalResource m_soStringMapResource;
  // The name table, the map and the reports of this family.
  static ExecutionContextFamily m_soFamily;
};
