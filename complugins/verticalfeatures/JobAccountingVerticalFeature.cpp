#include "JobAccountingVerticalFeature.h"

JobAccountingVerticalFeature::JobAccountingVerticalFeature() = default;

JobAccountingVerticalFeature::~JobAccountingVerticalFeature() = default;

void JobAccountingVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void JobAccountingVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
