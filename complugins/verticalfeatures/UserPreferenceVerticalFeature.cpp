#include "UserPreferenceVerticalFeature.h"

UserPreferenceVerticalFeature::UserPreferenceVerticalFeature(LONG lCreationValue) : m_lCreationValue(lCreationValue) {}

UserPreferenceVerticalFeature::~UserPreferenceVerticalFeature() = default;

void UserPreferenceVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UserPreferenceVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
