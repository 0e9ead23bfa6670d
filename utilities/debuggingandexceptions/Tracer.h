#pragma once
// Writes an entry line when a traced block begins and an exit line when it
// ends, through the process-wide debug-message manager. The code that opens
// the trace decides whether tracing is wanted; the tracer tests nothing.
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API Tracer {
 public:
  // Null texts count as empty. Writes the entry line.
  Tracer(LPCWSTR pszFile, DWORD dwLine, LPCWSTR pszMethod, const DebugMessageCategories& kroCategories,
         const DebugMessageCategories& kroMatchedCategories, LPCWSTR pszMessage, bool fSingleLine);
  // Writes the exit line unless the tracer writes a single line.
  ~Tracer();
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  // The exit line then tells which exit was taken: "EXIT(7)".
  void SetExitIdentifier(DWORD dwIdentifier);

 private:
  void Write(const CXString& krcsText, DWORD dwLine) const;

  CXString m_csFile;
  DWORD m_dwLine;
  CXString m_csMethod;
  DebugMessageCategories m_oCategories;
  DebugMessageCategories m_oMatchedCategories;
  CXString m_csMessage;
  bool m_fSingleLine;
  bool m_fExitIdentifierSet;
  CXString m_csExitIdentifier;
};
