#pragma once
// The data source of a small printer for tests, fuzz targets and benchmarks
// of whole models: copies with a range of 1..(99 x seed), sides and
// media-type with two options each, the job and printer names and the
// printer's location as strings; copies has a default in every kind of
// defaults, shifted by the seed, so that two models differ in values but not
// in shape. media-type is supported inside the top-level media-col, where
// the model files every member of that collection.
#include <cstdint>

#include "../../../testsupport/FeatureNumbers.h"
#include "../../../testsupport/TestIds.h"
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

using ordantest::kCopies;
using ordantest::kJobName;
using ordantest::kMediaCol;
using ordantest::kMediaType;
using ordantest::kSides;
constexpr int32_t kPrinterName = 620;
constexpr int32_t kPrinterLocation = 907;
constexpr int32_t kOneSided = 5420;
constexpr int32_t kTwoSidedLong = 5421;
using ordantest::kStationery;
using ordantest::kTransparency;

using ordantest::F;
using ordantest::V;
inline SettingIdentifier Id(int32_t i) { return SettingIdentifier(F(i)); }
// A member of the top-level media-col.
inline SettingIdentifier InMediaCol(int32_t i) { return SettingIdentifier(F(kMediaCol), F(i)); }

class SmallPrinterSource : public DataSource {
 public:
  explicit SmallPrinterSource(int iSeed) : m_iSeed(iSeed) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (int32_t i : {kCopies, kSides, kJobName, kMediaCol, kPrinterName, kPrinterLocation}) oJob.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddSupportedFeatureCapability(Id(kMediaCol), FeatureId(F(kMediaType)), true);
    roCaps.AddIntegerRangeCapability(Id(kCopies), 1, 99 * m_iSeed);
    roCaps.AddOptionsCapability(Id(kSides), {ValueId(V(kOneSided)), ValueId(V(kTwoSidedLong))}, true);
    roCaps.AddOptionsCapability(InMediaCol(kMediaType), {ValueId(V(kStationery)), ValueId(V(kTransparency))}, true);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(F(kCopies))).SetValue(m_iSeed);
    ro.GetDefaultSettings().GetOptionFeature(FeatureId(F(kSides))).SetValue(ValueId(V(kOneSided)), true, false);
    ro.GetSupplementalDefaultSettings().GetIntegerFeature(FeatureId(F(kCopies))).SetValue(10 + m_iSeed);
    ro.GetAdvancedDefaultSettingsInterface()
        .GetDefaultSettingsOfType(DefaultSettings::DEFAULT_SETTINGS_PRINTER)
        .GetIntegerFeature(FeatureId(F(kCopies)))
        .SetValue(20 + m_iSeed);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int m_iSeed;
};

}  // namespace smallprinter
