#include "DriverLoadedContext.h"

#include <cstring>

#include "CXString.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "PrintExecutionData.h"

DriverLoadedContext::DriverLoadedContext() : m_eContextType(UNKNOWN), m_dwCallingApplicationProcessId(0) {
  // 32-bit Windows 7 and older systems have no print execution data. The
  // architecture is asked last: on 6.2 and later it does not matter.
  // One query of the version for both comparisons: a context is made for
  // every registry key.
  const OperatingSystem::CompatibilityVersion koVersion;
  if (koVersion.IsAtLeast(6, 1) && (koVersion.IsAtLeast(6, 2) || OperatingSystem::Is64BitProcess()))
    GetDriverLoadedContext();
  else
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

// The kind of process as the spooler reports it. A failing call leaves the
// zeroed record: an application without a client process.
DriverLoadedContext::ContextType DriverLoadedContext::GetDriverLoadedContext() {
  PRINT_EXECUTION_DATA oData;
  std::memset(&oData, 0, sizeof(oData));
  GetPrintExecutionData(&oData);
  m_dwCallingApplicationProcessId = oData.clientAppPID;
  switch (oData.context) {
    case PRINT_EXECUTION_CONTEXT_APPLICATION:
      m_eContextType = APPLICATION;
      break;
    case PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE:
      m_eContextType = SPOOLER;
      break;
    case PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST:
      m_eContextType = PRINTISOLATIONHOST_AS_SPOOLER;
      break;
    case PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE:
      m_eContextType = FILTERPIPELINE;
      break;
    case PRINT_EXECUTION_CONTEXT_WOW64:
      m_eContextType = SPLWOW64;
      break;
    default:
      ORDAN_CHECK_FAIL_(Assert, "0", true, u"GetPrintExecutionData() returned unrecognized context (%d). Treating as app context.",
                        static_cast<int>(oData.context));
      m_eContextType = APPLICATION;
      break;
  }
  return m_eContextType;
}

// The kind of process from the file name of its executable; unknown when the
// executable cannot be named.
DriverLoadedContext::ContextType DriverLoadedContext::GetDriverLoadedContextByReverseEngineering() {
  CXString csName;
  try {
    OperatingSystem oOs;
    csName = oOs.GetNameOfModule(nullptr, false);
  } catch (const ExceptionOperatingSystemFailure&) {
    m_eContextType = UNKNOWN;
    return m_eContextType;
  }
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
