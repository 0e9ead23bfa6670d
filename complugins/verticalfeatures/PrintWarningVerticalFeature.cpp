#include "PrintWarningVerticalFeature.h"

#include "ProductData.h"

PrintWarningVerticalFeature::PrintWarningVerticalFeature()
    : m_hPrinter(nullptr),
      m_apoProductData(std::make_unique<ProductData>()),
      m_csAdobeReaderWarningValueName(u"AdobeReaderWarning"), m_csSettingsPreferenceValueName(u"SettingsPreference") {}

PrintWarningVerticalFeature::~PrintWarningVerticalFeature() = default;

void PrintWarningVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void PrintWarningVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
