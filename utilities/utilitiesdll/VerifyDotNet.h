#pragma once
// Answers whether a release of the .NET Framework is installed, from the
// platform's .NET setup keys below the machine hive and the newest runtime
// version its runtime loader reports. Every query reads the registry afresh;
// the object keeps only the runtime version found when it was made. One
// object serves one thread at a time.
#include <vector>

#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API VerifyDotNet {
 public:
  // The runtime loader's processor request flags.
  enum RUNTIME_INFO_FLAGS : int32_t {
    RUNTIME_INFO_NONE = 0,
    RUNTIME_INFO_REQUEST_IA64 = 2,
    RUNTIME_INFO_REQUEST_AMD64 = 4,
    RUNTIME_INFO_REQUEST_X86 = 8,
  };

  // Asks the runtime loader for the newest runtime's version.
  VerifyDotNet();
  virtual ~VerifyDotNet();

  bool IsNetfx10Installed();
  bool IsNetfx11Installed();
  bool IsNetfx20Installed();
  bool IsNetfx30Installed();
  bool IsNetfx35Installed();
  bool IsNetfx40ClientInstalled();
  bool IsNetfx40FullInstalled();
  // The dotted version in the string value is at least a.b.c.d.
  bool CheckNetfxBuildNumber(const CXString& krcsKeyPath, const CXString& krcsValueName, int iMajor,
                             int iMinor, int iBuild, int iRevision);
  // Some installed release has the dotted version or a later one.
  bool IsNetFxVersionOrLaterInstalled(const CXString& krcsRequiredVersion);

 protected:
  // "v4.0.30319" or empty when the loader is missing or said nothing.
  CXString m_csRuntimeVersion;

 private:
  bool CheckNetfxVersionUsingMscoree(const CXString& krcsVersion);
  bool GetAllNetVersionsInstalled(std::vector<CXString>& rvVersions);
  bool IsVersionOrLaterInstalled(int iDots, const CXString& krcsRequired, CXString csInstalled);
  int GetNetfx10SPLevel();
  int GetNetfxSPLevel(const CXString& krcsKeyPath, const CXString& krcsValueName);
  RUNTIME_INFO_FLAGS GetProcessorArchitectureFlag();
  bool IsCurrentOSTabletMediaCenter();
};
