#include "AdvSecurePrintVerticalFeature.h"

AdvSecurePrintVerticalFeature::AdvSecurePrintVerticalFeature() = default;

AdvSecurePrintVerticalFeature::~AdvSecurePrintVerticalFeature() = default;

void AdvSecurePrintVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void AdvSecurePrintVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
