#pragma once
// The data source of a small printer for tests, fuzz targets and benchmarks
// of whole models: copies with a range of 1..(99 x seed), sides and
// media-type with two options each, the job and printer names and the
// printer's location as strings; copies has a default in every kind of
// defaults, shifted by the seed, so that two models differ in values but not
// in shape. media-type is supported inside the top-level media-col, where
// the model files every member of that collection.
#include <cstdint>

#include "../../../testsupport/TestIds.h"
#include "DataModelVocabulary.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace smallprinter {

namespace DM = DataModelIds;

using ordantest::F;
using ordantest::V;
inline SettingIdentifier Id(int32_t i) { return SettingIdentifier(F(i)); }
// A member of the top-level media-col.
inline SettingIdentifier InMediaCol(int32_t i) { return SettingIdentifier(DM::FEAT_MEDIA_COL, F(i)); }

class SmallPrinterSource : public DataSource {
 public:
  explicit SmallPrinterSource(int iSeed) : m_iSeed(iSeed) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e : {DM::FEAT_COPIES, DM::FEAT_SIDES, DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_COL,
                                 DM::FEAT_PRINTER_NAME, DM::FEAT_PRINTER_LOCATION})
      oJob.AddFeature(e);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddSupportedFeatureCapability(Id(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE), true);
    roCaps.AddIntegerRangeCapability(Id(DM::FEAT_COPIES), 1, 99 * m_iSeed);
    roCaps.AddOptionsCapability(
        Id(DM::FEAT_SIDES), {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)}, true);
    roCaps.AddOptionsCapability(InMediaCol(DM::FEAT_MEDIA_TYPE),
                                {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY)}, true);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(m_iSeed);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
    ro.GetSupplementalDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(10 + m_iSeed);
    ro.GetAdvancedDefaultSettingsInterface()
        .GetDefaultSettingsOfType(DefaultSettings::DEFAULT_SETTINGS_PRINTER)
        .GetIntegerFeature(FeatureId(DM::FEAT_COPIES))
        .SetValue(20 + m_iSeed);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int m_iSeed;
};

}  // namespace smallprinter
