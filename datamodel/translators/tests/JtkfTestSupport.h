#pragma once
// A job-ticket translator over a settings instance of the capabilities test
// model, as the tests, the benchmark and the fuzz target make it: data files
// under C:\Data, and by default a filter that lets everything through.
#include <memory>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "JtkfTranslator.h"

namespace capabilitiestests {

inline std::unique_ptr<JtkfTranslator> MakeJtkfTranslator(
    CapabilitiesTestModel& roModel, AttributeFilterCreator& roCreator, SpecialPagesServices* poSpecialPages,
    Settings& roSettings, OdqUniquePtr<AttributeFilter> apoFilter = OdqUniquePtr<AttributeFilter>()) {
  if (!apoFilter)
    apoFilter.reset(new AllFeaturesAttributeFilter(roModel.m_oCapabilities, DataModelIds::IOECONTEXT_INCLUSIVE, true));
  return std::make_unique<JtkfTranslator>(roModel.m_oCapabilities, roCreator, roModel.m_oCapabilities,
                                          roModel.m_oUpgradeServices, poSpecialPages, CXString(u"C:\\Data"),
                                          std::move(apoFilter), roSettings);
}

}  // namespace capabilitiestests
