#include "PrintWarningVerticalFeature.h"

PrintWarningVerticalFeature::PrintWarningVerticalFeature()
    : m_csAdobeReaderWarningValueName(u"AdobeReaderWarning"), m_csSettingsPreferenceValueName(u"SettingsPreference") {}

PrintWarningVerticalFeature::~PrintWarningVerticalFeature() = default;

void PrintWarningVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void PrintWarningVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
