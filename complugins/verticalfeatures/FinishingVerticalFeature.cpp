#include "FinishingVerticalFeature.h"

FinishingVerticalFeature::FinishingVerticalFeature() = default;

FinishingVerticalFeature::~FinishingVerticalFeature() = default;

void FinishingVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void FinishingVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
