#pragma once
// The root of every exception the system raises itself. It carries where it
// was raised (file, line, method), a message and a copy of the raising
// thread's execution-context stack, and offers the services that catch sites
// and check sites use: descriptions, user identifiers, the reaction of a
// boundary to a caught exception and the report of a failed check.
#include <exception>

#include "CXString.h"
#include "ExecutionContextStack.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageCategories;

class TOOLBASE_API OrdanException : public std::exception {
 public:
  OrdanException(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod,
                 const ExecutionContextStack* kpoStack);
  ~OrdanException() override;

  CXString GetExceptionLocationFileName() const;
  DWORD GetExceptionLocationLineNumber() const;
  CXString GetExceptionLocationFunctionName() const;
  CXString GetExceptionMesage() const;
  const ExecutionContextStack& GetExecutionContextStack() const;

  // The most derived class's name as run-time type information spells it.
  CXString GetExceptionType() const;

  // The user identifier: type code, ':' and the line in at least four
  // digits; "000:000:000" for an exception outside the family.
  CXString GetExceptionIdentifierForUserDisplay() const;
  static CXString GetExceptionIdentifierForUserDisplay(const std::exception& kroException);

  static bool IsOrdanException(const std::exception& kroException);

  // Memory that ran out, or a thread the system would not start (its stack
  // found no room): memory to the user either way.
  static bool IsWantOfMemory(const std::exception* kpoException);

  // The developer description of any exception; also what `what` returns.
  static CXString GetExceptionDescription(const std::exception& kroException);

  // Narrow form of the description; valid until the next call on this object
  // or its destruction.
  const char* what() const noexcept override;
  virtual void Dump() const;
  // "GGG:MMM": group and member number of the class.
  virtual CXString GetExceptionTypeByNumericCode() const = 0;

  // The reaction of a boundary to a caught exception (null for a catch-all
  // handler): a user message where the process is interactive, a developer
  // report in the debug output. Never throws.
  static void DisplayExceptionMessage(bool fForceInReleaseBuild, bool fSuppressInReleaseBuild,
                                      const std::exception* kpoException, const CXString& krcsFile, int iLine,
                                      const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                      HWND hwndOwner, const CXString& krcsTitle, const CXString& krcsAdditionalText);
  static void DisplayExceptionMessage(bool fForceInReleaseBuild, bool fSuppressInReleaseBuild,
                                      const std::exception* kpoException, const CXString& krcsFile, int iLine,
                                      const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                      HWND hwndOwner, UINT uTitleTextId, const CXString& krcsAdditionalText);

  // Reports a failed check in the debug output; always answers that no
  // debugger break is wanted.
  static bool ProcessFailedAssertion(const CXString& krcsBannerTitle, const CXString& krcsCondition,
                                     const CXString& krcsMessage, bool fMessageless,
                                     const CXString& krcsMessageArguments, const CXString& krcsFile, int iLine,
                                     const CXString& krcsMethod, bool fWithStack,
                                     const ExecutionContextStack* kpoStack,
                                     const DebugMessageCategories& kroCategories);

  // Asked before every throw; answers false.
  static bool AllowForExceptionDebug(const CXString& krcsExceptionClass, const CXString& krcsThrowMessage,
                                     const CXString& krcsFile, int iLine, const CXString& krcsMethod,
                                     bool fThrowing, const ExecutionContextStack* kpoStack,
                                     const DebugMessageCategories& kroCategories);

  // A report hook of the runtime's debug-report form; reports the runtime's
  // message as a failed check and answers 1 (handled).
  static int OrdanCrtDbgReportHook(int iReportType, WCHAR* pszMessage, int* piReturnValue);

  // The fixed replacement texts of message building.
  static const WCHAR kszEmptyMessageText[];
  static const WCHAR kszCrashedArgumentsText[];

 protected:
  OrdanException(const OrdanException& other);
  OrdanException& operator=(const OrdanException& other);

  // The location block shared by descriptions and failed-check reports.
  static CXString GetLocationAndMessageDescription(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                                   const CXString& krcsMethod,
                                                   const ExecutionContextStack* kpoStack);

 private:
  static CXString GetCustomerTitleString(HWND hwndCurrentWindow, UINT uTitleTextId);
  static CXString GetCustomerTitleString(HWND hwndCurrentWindow, const CXString& krcsTitle);
  static void GetCustomerMessageIDsForException(const std::exception* kpoException, UINT& ruFirstTextId,
                                                UINT& ruSecondTextId);

  CXString m_csFile;
  int m_iLine;
  CXString m_csMethod;
  CXString m_csMessage;
  ExecutionContextStack m_oExecutionContexts;
  mutable char* m_pszNarrowDescription;  // 2048 bytes made by `what`; null before
};
