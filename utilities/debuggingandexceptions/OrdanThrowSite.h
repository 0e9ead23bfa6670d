#pragma once
// The work of the throw macros at a raise site: the message, the
// "*Throwing*" debug line, the debugger hook, and the values the class's
// factory is called with. Also turns the compiler's site names into the
// reported forms: "utilities/utilitiesdll/CXString" and "Class::Method".
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

class ExecutionContextStack;

class TOOLBASE_API OrdanThrowSite {
 public:
  OrdanThrowSite(const OrdanCheck::CheckSite& kroSite, const char* pszClassName);
  OrdanThrowSite(const OrdanThrowSite&) = delete;
  OrdanThrowSite& operator=(const OrdanThrowSite&) = delete;

  // A raise without message keeps the message empty.
  void BuildMessage() {}
  template <class... A>
  void BuildMessage(LPCWSTR pszFormat, const A&... a) {
    const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
    SetFormattedMessage(pszFormat, args, sizeof...(A));
  }
  // Evaluating the message arguments threw.
  void ArgumentsRaised();
  // Writes "*Throwing* <class>: <message>" when the gate admits it and asks
  // the debugger hook.
  void Announce();

  const CXString& Message() const { return m_csMessage; }
  const CXString& File() const { return m_csFile; }
  int Line() const { return m_iLine; }
  const CXString& Method() const { return m_csMethod; }
  const ExecutionContextStack* Stack() const { return m_kpoStack; }

  // __FILE__ below the source root, without extension.
  static CXString GetSiteFileName(const char* pszFile);
  // "Class::Method" (or "Function") from __PRETTY_FUNCTION__.
  static CXString GetSiteMethodName(const char* pszPrettyFunction);

 private:
  void SetFormattedMessage(LPCWSTR pszFormat, const plat::FormatArg* kpArgs, size_t cArgs);

  CXString m_csClassName;
  CXString m_csMessage;
  CXString m_csFile;
  int m_iLine;
  CXString m_csMethod;
  DebugMessageCategories m_oCategories;
  const ExecutionContextStack* m_kpoStack;
};
