// The property sheet's special features and accounting codes ask the
// administrator's configuration which of them it fixes; the configuration manager lives in
// the plug-in code this module carries, so the module installs the reader
// while it is loaded (in hubmodel: installing it loads no panelkit).
#include <vector>

#include "CommonFeatureConfigMgr.h"
#include "ConfiguredSettings.h"

namespace {

bool ReadConfiguredSettingsForSpecialFeatures(const CXString& krcsModelName, const CXString& krcsPrinterName,
                                              int32_t iWorkflow, const CXString&, HANDLE hPrinter,
                                              std::vector<UIConfiguredSetting>& rvSettings) {
  CommonFeatureConfigMgr oConfiguration;
  oConfiguration.Initialize(hPrinter, krcsModelName, krcsPrinterName, static_cast<int>(iWorkflow));
  std::vector<ConfigSettingEntry> vEntries;
  if (!oConfiguration.GetConfiguredSettings(vEntries)) return false;
  for (const ConfigSettingEntry& kro : vEntries) {
    UIConfiguredSetting o;
    o.iKind = kro.m_iScope;
    o.eFeature = kro.m_eFeature;
    o.csAttributePath = kro.m_csPath;
    o.fHasSettingIdentifier = kro.m_fNested != 0;
    o.oSettingIdentifier = kro.m_oSettingIdentifier;
    o.iValueKind = kro.m_iValueKind;
    o.eValue = kro.m_eValue;
    o.csStringValue = kro.m_csStringValue;
    rvSettings.push_back(o);
  }
  return true;
}

// Installed at load, withdrawn at unload (only when still this module's).
struct SpecialFeatureReaderInstaller {
  SpecialFeatureReaderInstaller() { ConfiguredSettings::setReader(&ReadConfiguredSettingsForSpecialFeatures); }
  ~SpecialFeatureReaderInstaller() {
    const ConfiguredSettings::Reader kpfn = ConfiguredSettings::setReader(nullptr);
    if (kpfn != &ReadConfiguredSettingsForSpecialFeatures) ConfiguredSettings::setReader(kpfn);
  }
};
const SpecialFeatureReaderInstaller g_oSpecialFeatureReaderInstaller;

}  // namespace
