#pragma once
// The option model the menu and option-row benchmarks build on: the first
// values the dictionary knows from 5400 on, offered for tray-name (710) with
// one of them current.
#include <vector>

#include "DataModelFeatureServices.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace bench {

// cValues dictionary values from 5400 on (fewer when the dictionary has fewer).
inline std::vector<int32_t> DictionaryValuesFrom5400(size_t cValues) {
  std::vector<int32_t> v;
  for (int32_t i = 5400; v.size() < cValues && i < 12000; ++i) {
    try {
      (void)ValueId(static_cast<DataModelIds::tagValueEnum>(i)).GetDisplayString();
      v.push_back(i);
    } catch (...) {
      // Not a value of the dictionary.
    }
  }
  return v;
}

class TrayNameSource : public DataSource {
 public:
  TrayNameSource(const std::vector<int32_t>& krvValues, size_t iCurrent) : m_rvValues(krvValues), m_iCurrent(iCurrent) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    oJob.AddFeature(FeatureId(DataModelIds::FEAT_TRAY_NAME));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    std::vector<ValueId> v;
    for (int32_t i : m_rvValues) v.emplace_back(static_cast<DataModelIds::tagValueEnum>(i));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DataModelIds::FEAT_TRAY_NAME), v, true);
  }
  void UpdateCurrentSettings(FeatureServices& ro) override {
    if (m_iCurrent >= m_rvValues.size()) return;
    static_cast<DataModelFeatureServices&>(ro)
        .GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_TRAY_NAME))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(m_rvValues[m_iCurrent])), true, false);
  }

 private:
  const std::vector<int32_t>& m_rvValues;
  size_t m_iCurrent;
};

}  // namespace bench
