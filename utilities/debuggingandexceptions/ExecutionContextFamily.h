#pragma once
// What the two families of execution contexts (the general one and the
// constraint engine's) share: the id-to-name map of a family with its
// validation and reports, and the display helpers of a context. Each family
// owns one object of this class; the two share no map and no lock.
//
// Internal to toolbase: only the context classes include this header.
#include <map>

#include "CXString.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"

class CriticalResource;
class ExecutionContextStack;

class ExecutionContextFamily {
 public:
  // One row of a family's name table.
  struct IdName {
    LPCWSTR pszName;
    LONG lValue;
  };

  // The texts by which a family's reports differ.
  struct Texts {
    LPCWSTR pszPrefix;          // "ECIE_"
    LPCWSTR pszValidCondition;  // the condition of an invalid id
    LPCWSTR pszInvalidFormat;   // id, id, first, last valid
    LPCWSTR pszValidateMethod;
    LPCWSTR pszValidateFile;
    LPCWSTR pszPopulateMessage;
    LPCWSTR pszPopulateMethod;  // the method that writes the populate message
    LPCWSTR pszDuplicateMethod;
    LPCWSTR pszDuplicateFile;
    LPCWSTR pszUnmappedFormat;  // id, id
  };

  // `iFamily` tells the families apart for the per-thread report guard.
  ExecutionContextFamily(int iFamily, LONG lFirstValid, LONG lLastValid, const IdName* kpaoTable,
                         size_t cTable, volatile CriticalResource& rvoLock, const Texts& kroTexts);
  ExecutionContextFamily(const ExecutionContextFamily&) = delete;
  ExecutionContextFamily& operator=(const ExecutionContextFamily&) = delete;

  // True for a valid id; otherwise reports the id and answers false.
  bool AssertValidId(int iContext);
  // Under the family's lock, fills the map on first use and looks the id up.
  bool LookUpName(int iContext, CXString& rcsFullName);
  // Reports an id without a name, with the given message.
  void ReportUnmapped(const CXString& krcsMessage, LPCWSTR pszMethod, int iLine);
  // The unmapped-id message of GetDebugDisplayString.
  CXString FormatUnmappedMessage(int iContext) const;
  int GetPrefixLength() const;
  // The name of an id (without the family's prefix unless asked); an invalid
  // id is reported and still looked up, an unmapped one reported when asked
  // (from `pszMethod`, `iLine`) and given the empty text.
  CXString GetDisplayName(int iContext, bool fIncludePrefix, bool fReportIfUnmapped, LPCWSTR pszMethod,
                          int iLine);

  // Display helpers shared by the families.
  static CXString GetLocationString(const CXString& krcsFile, const CXString& krcsFunction, DWORD dwLine);
  static CXString GetDumpString(const CXString& krcsName, const CXString& krcsMessage, bool fLocationEmbedded,
                                const CXString& krcsLocation, bool fWithMessage);
  // "<header>" with the process's file name, the thread and the depth.
  static CXString GetStackHeader(LPCWSTR pszFormat, size_t cDepth);
  static bool EqualCodeUnits(const CXString& krcsA, const CXString& krcsB);
  static int CompareCodeUnits(const CXString& krcsA, const CXString& krcsB);

  // A debug message of the context code, made and written only when the
  // manager admits it.
  static bool IsMessageAdmitted(const DebugMessageCategories& kroCategories);
  static void WriteDebugMessage(const DebugMessageCategories& kroCategories, LPCWSTR pszFile, unsigned uLine,
                                LPCWSTR pszMethod, const CXString& krcsText);
  // A failed check of the context code, with the calling thread's stack.
  static void ReportFailure(LPCWSTR pszKind, LPCWSTR pszCondition, const CXString& krcsMessage,
                            LPCWSTR pszFile, int iLine, LPCWSTR pszMethod,
                            const DebugMessageCategories& kroCategories);
  static const DebugMessageCategories& ErrorCategories();  // errors, utildll, errinfra
  static const DebugMessageCategories& InfoCategories();   // utildll, errinfra

 private:
  void PopulateMap();

  const int m_iFamily;
  const LONG m_lFirstValid;
  const LONG m_lLastValid;
  const IdName* const m_kpaoTable;
  const size_t m_cTable;
  volatile CriticalResource& m_rvoLock;
  const Texts m_oTexts;
  std::map<LONG, CXString> m_mapNames;  // guarded by m_rvoLock
};
