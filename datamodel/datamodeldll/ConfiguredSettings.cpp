/*
 * Keeps one process-wide reader of configured settings and turns a configured entry into the
 * setting it names.
 */
#include "ConfiguredSettings.h"

#include <atomic>

#include "AttributeStringConverter.h"

namespace {

std::atomic<ConfiguredSettings::Reader> g_pfnReader{nullptr};

}  // namespace

bool UIConfiguredSetting::resolveSetting(SettingIdentifier& roSetting) const {
  if (fHasSettingIdentifier) {
    roSetting = oSettingIdentifier;
    return true;
  }
  // An empty path means the bare feature; only the last route, parsing the path, can fail.
  if (csAttributePath.IsEmpty()) {
    roSetting = SettingIdentifier(eFeature);
    return true;
  }
  return AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(csAttributePath, roSetting);
}

ConfiguredSettings::Reader ConfiguredSettings::setReader(Reader pfnReader) { return g_pfnReader.exchange(pfnReader); }

bool ConfiguredSettings::read(const CXString& krcsModelName, const CXString& krcsPrinterName, int32_t iWorkflow,
                              const CXString& krcsProductUniqueId, HANDLE hPrinter,
                              std::vector<UIConfiguredSetting>& rvSettings) {
  // One load serves both the null test and the call, so a setReader call in between cannot turn
  // the tested pointer into null.
  const Reader kpfnReader = g_pfnReader.load();
  return kpfnReader != nullptr &&
         kpfnReader(krcsModelName, krcsPrinterName, iWorkflow, krcsProductUniqueId, hPrinter, rvSettings);
}
