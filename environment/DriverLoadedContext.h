#pragma once
// Which kind of host process runs this code: an application, the spooler,
// the 32-bit print host, the XPS filter pipeline or the print isolation host.
// Objects are cheap: each construction detects the context again.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DriverLoadedContext {
 public:
  enum ContextType : int32_t {
    UNKNOWN = 0,
    APPLICATION = 1,
    SPOOLER = 2,
    SPLWOW64 = 3,
    FILTERPIPELINE = 4,
    PRINTISOLATIONHOST_AS_SPOOLER = 5,
  };

  DriverLoadedContext();
  DriverLoadedContext(const DriverLoadedContext& other) = default;
  DriverLoadedContext& operator=(const DriverLoadedContext& other) = default;
  virtual ~DriverLoadedContext();

  ContextType GetContextType() const { return m_eContextType; }
  bool IsApplicationButNotSplWow64Context() const { return m_eContextType == APPLICATION; }
  bool IsApplicationOrSplWow64Context() const { return m_eContextType == APPLICATION || m_eContextType == SPLWOW64; }
  bool IsSpoolerContext() const {
    return m_eContextType == SPOOLER || m_eContextType == PRINTISOLATIONHOST_AS_SPOOLER;
  }
  bool IsPrintIsolationHostContext() const { return m_eContextType == PRINTISOLATIONHOST_AS_SPOOLER; }
  bool IsFilterPipelineExeContext() const { return m_eContextType == FILTERPIPELINE; }
  bool IsSpoolerOrFilterPipelineExeContext() const { return IsSpoolerContext() || IsFilterPipelineExeContext(); }
  bool IsSplWow64() const { return m_eContextType == SPLWOW64; }
  bool IsUnknownContext() const { return m_eContextType == UNKNOWN; }
  DWORD GetProcessIdOfCallingApplication() const { return m_dwCallingApplicationProcessId; }

  // The debug name of the current process's kind: "APPLICATION", "SPOOLER", ...
  static LPCWSTR GetContextNameForDebugSpew();
  // The debug name of a type; "UNKNOWN" for 0 and any value outside 1-5.
  static LPCWSTR GetContextName(ContextType eContextType);

 private:
  // From the spooler's print execution data (64-bit Windows 7 and later).
  ContextType GetDriverLoadedContext();
  // From the executable's file name (older and 32-bit Windows 7).
  ContextType GetDriverLoadedContextByReverseEngineering();

  ContextType m_eContextType;
  DWORD m_dwCallingApplicationProcessId;
};
