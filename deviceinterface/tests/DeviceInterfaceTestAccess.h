#pragma once
// Reaches the readers of the download objects for tests and fuzz targets:
// the mapping-file parser and the unpacking of the cached bytes.
#include <string>

#include "AutoConfig.h"
#include "AutoConfigQlnk.h"
#include "ByteBuffer.h"
#include "DeviceCapabilitiesQlnk.h"
#include "DeviceInterface.h"

class AutoConfigTestAccess {
 public:
  static bool FirstRun(const AutoConfig& kro) { return kro.m_bFirstRun; }
  static size_t CachedEntries(const AutoConfig& kro) { return kro.m_lAutoConfigInfoFromCache.size(); }
  static std::string PairsOf(const std::vector<AutoConfigInfo>& krv) {
    std::string str;
    for (const AutoConfigInfo& kr : krv) {
      for (const WCHAR* p = kr.m_sKeyword.GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
      str += "=";
      for (const WCHAR* p = kr.m_sValue.GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
      str += ";";
    }
    return str;
  }
  static std::string CachedPairs(const AutoConfig& kro) { return PairsOf(kro.m_lAutoConfigInfoFromCache); }
  static bool Unpack(AutoConfig& ro, ByteBuffer& rbuf) { return ro.UnpackCachedDataBytes(rbuf); }
  // Parses the bytes as a mapping file (appending to the entries).
  static const std::vector<AutoConfigInfo>& Parse(AutoConfig& ro, const ByteBuffer& krbufFile, bool fFirstRun) {
    ro.m_oAutoConfigFile = krbufFile;
    ro.m_bFirstRun = fFirstRun;
    ro.ParseAutoConfigMappings();
    return ro.m_lAutoConfigInfo;
  }
};

class QlnkTestAccess {
 public:
  static std::string Answer(AutoConfigQlnk& ro) { return std::string(ro.m_oQlnkAnswer.begin(), ro.m_oQlnkAnswer.end()); }
  static size_t CachedAnswers(DeviceCapabilitiesQlnk& ro) { return ro.m_vCachedAnswers.size(); }
  static const std::vector<OdqSharedPtr<ByteBuffer>>& Cached(DeviceCapabilitiesQlnk& ro) { return ro.m_vCachedAnswers; }
  static bool Unpack(DeviceCapabilitiesQlnk& ro, ByteBuffer& rbuf) { return ro.UnpackCachedDataBytes(rbuf); }
};

// The device interface's model-building steps, one at a time.
class DeviceInterfaceTestAccess {
 public:
  // As if its construction had installed device packs.
  static void SetPacksInstalled(DeviceInterface& ro) { ro.m_fPacksInstalled = true; }
  static void AddCommon(DeviceInterface& ro, IConstraintsIntegratorMkII& roIntegrator) {
    ro.AddCommonConstraints(roIntegrator);
  }
  static void AddUniversal(DeviceInterface& ro, IConstraintsIntegratorMkII& roIntegrator) {
    ro.AddUniversalConstraints(roIntegrator);
  }
  static void AddPellor(DeviceInterface& ro, IConstraintsIntegratorMkII& roIntegrator) {
    ro.AddCommonPellorConstraints(roIntegrator);
  }
  static void AddGlinter(DeviceInterface& ro, IConstraintsIntegratorMkII& roIntegrator) {
    ro.AddGlinterConstraints(roIntegrator);
  }
  static void IntegrateProductCapabilities(DeviceInterface& ro, SourceDataIntegratorInterfaces& roInterfaces) {
    ro.IntegrateProductCapabilities(roInterfaces);
  }
  static void IntegrateSourceDataCommon(DeviceInterface& ro, SourceDataIntegratorInterfaces& roInterfaces) {
    ro.IntegrateSourceDataCommon(roInterfaces);
  }
  static void IntegrateDriverLanguageForMonitor(DeviceInterface& ro, SourceDataIntegratorInterfaces& roInterfaces) {
    ro.IntegrateDriverLanguageForMonitor(roInterfaces);
  }
};

// The refresh rate a download object was given (protected in the framework).
class RefreshRateOf : public ThreadedBidi {
 public:
  static int Of(ThreadedBidi& ro) { return (ro.*(&RefreshRateOf::m_iRefreshRate)).load(); }
};

// Whether a download object goes on with the device (protected in the framework).
class ProceedWithBidiOf : public ThreadedBidi {
 public:
  static void Set(ThreadedBidi& ro, bool f) { ro.*(&ProceedWithBidiOf::m_bProceedWithBidi) = f; }
};

// How a download object was last started (protected in the framework): its
// port and its termination mode.
class StartOf : public ThreadedBidi {
 public:
  static CXString Port(ThreadedBidi& ro) { return ro.*(&StartOf::m_sPort); }
  static int Mode(ThreadedBidi& ro) { return static_cast<int>(ro.*(&StartOf::m_eTerminationMode)); }
};
