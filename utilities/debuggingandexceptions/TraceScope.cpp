#include "TraceScope.h"

#include "Tracer.h"

TraceScope::TraceScope() = default;

TraceScope::~TraceScope() = default;

Tracer& TraceScope::InitiateTracing(LPCWSTR pszFile, DWORD dwLine, LPCWSTR pszMethod,
                                    const DebugMessageCategories& kroCategories,
                                    const DebugMessageCategories& kroMatchedCategories, LPCWSTR pszMessage,
                                    bool fSingleLine) {
  auto apoNew = std::make_unique<Tracer>(pszFile, dwLine, pszMethod, kroCategories, kroMatchedCategories,
                                         pszMessage, fSingleLine);
  // Replacing ends the old tracer after the new one's entry line.
  m_apoTracer = std::move(apoNew);
  return *m_apoTracer;
}

void TraceScope::SetExitIdentifier(DWORD dwIdentifier) {
  if (m_apoTracer) m_apoTracer->SetExitIdentifier(dwIdentifier);
}
