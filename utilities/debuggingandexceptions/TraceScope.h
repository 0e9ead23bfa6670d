#pragma once
// The stack object a traced block opens at its top. It makes its Tracer only
// when tracing is initiated, so an untraced block costs nothing but the test
// its code makes before initiating.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageCategories;
class Tracer;

class TOOLBASE_API TraceScope {
 public:
  TraceScope();
  // Ends the held tracer (its exit line).
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

  // Makes a new tracer (its entry line), then ends a previously held one
  // (its exit line follows the new entry line). When making the new tracer
  // fails the exception passes and the previous tracer stays.
  Tracer& InitiateTracing(LPCWSTR pszFile, DWORD dwLine, LPCWSTR pszMethod,
                          const DebugMessageCategories& kroCategories,
                          const DebugMessageCategories& kroMatchedCategories, LPCWSTR pszMessage,
                          bool fSingleLine);
  // Passes the identifier to the held tracer; nothing without one.
  void SetExitIdentifier(DWORD dwIdentifier);

 private:
  std::unique_ptr<Tracer> m_apoTracer;
};
