#include "WatermarkVerticalFeature.h"

WatermarkVerticalFeature::WatermarkVerticalFeature() = default;

WatermarkVerticalFeature::~WatermarkVerticalFeature() = default;

void WatermarkVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void WatermarkVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
