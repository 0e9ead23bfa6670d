#include "CACVerticalFeature.h"

CACVerticalFeature::CACVerticalFeature() = default;

CACVerticalFeature::~CACVerticalFeature() = default;

void CACVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void CACVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
