#pragma once
// The printer source beside the platform features in the DEVMODE targets'
// models: copies (1 to 999) and sides (one- and two-sided) among the job
// features it names and, when it is given tray values, the input tray
// within media-col with those values.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "DataModelIds.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace fuzzsupport {

class DevmodeFuzzSource : public DataSource {
 public:
  DevmodeFuzzSource(std::initializer_list<int32_t> jobFeatures, std::initializer_list<int32_t> trayValues)
      : m_vJobFeatures(jobFeatures), m_vTrayValues(trayValues) {}

  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    namespace DM = DataModelIds;
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (int32_t i : m_vJobFeatures) oJob.AddFeature(static_cast<DM::tagFeatureEnum>(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    if (!m_vTrayValues.empty()) {
      roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_INPUT_TRAY), true);
    }
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                                {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)},
                                true);
    if (!m_vTrayValues.empty()) {
      std::vector<ValueId> vTrays;
      for (int32_t i : m_vTrayValues) vTrays.emplace_back(static_cast<DM::tagValueEnum>(i));
      roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vTrays, true);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::vector<int32_t> m_vJobFeatures;
  std::vector<int32_t> m_vTrayValues;
};

}  // namespace fuzzsupport
