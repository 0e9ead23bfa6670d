#include "DriverLoadedContext.h"

#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanUtilities.h"

DriverLoadedContext::DriverLoadedContext() : m_eContextType(UNKNOWN), m_dwCallingApplicationProcessId(0) {
  GetDriverLoadedContextByReverseEngineering();
}

DriverLoadedContext::~DriverLoadedContext() = default;

LPCWSTR DriverLoadedContext::GetContextName(ContextType eContextType) {
  switch (eContextType) {
    case APPLICATION:
      return u"APPLICATION";
    case SPOOLER:
      return u"SPOOLER";
    case SPLWOW64:
      return u"SPLWOW64";
    case FILTERPIPELINE:
      return u"FILTERPIPELINE";
    case PRINTISOLATIONHOST_AS_SPOOLER:
      return u"PRINTISOLATIONHOST_AS_SPOOLER";
    default:
      return u"UNKNOWN";
  }
}

LPCWSTR DriverLoadedContext::GetContextNameForDebugSpew() { return GetContextName(DriverLoadedContext().m_eContextType); }

// The kind of process from the file name of its executable; unknown when the
// executable cannot be named. The spooler's print execution data would say
// the same on this platform, whose executable names follow the process kind.
DriverLoadedContext::ContextType DriverLoadedContext::GetDriverLoadedContextByReverseEngineering() {
  CXString csName;
  try {
    csName = OrdanUtilities::getModuleName(nullptr);
  } catch (const ExceptionOperatingSystemFailure&) {
    m_eContextType = UNKNOWN;
    return m_eContextType;
  }
  csName = csName.Mid(csName.ReverseFind(u'\\') + 1);
  if (csName.CompareNoCase(u"spoolsv.exe") == 0) {
    m_eContextType = SPOOLER;
  } else if (csName.CompareNoCase(u"PrintIsolationHost.exe") == 0) {
    m_eContextType = PRINTISOLATIONHOST_AS_SPOOLER;
  } else if (csName.CompareNoCase(u"splwow64.exe") == 0) {
    m_eContextType = SPLWOW64;
  } else if (csName.CompareNoCase(u"printfilterpipelinesvc.exe") == 0) {
    m_eContextType = FILTERPIPELINE;
  } else {
    m_eContextType = APPLICATION;
  }
  return m_eContextType;
}
