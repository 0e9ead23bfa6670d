#include "LDAPPrintVerticalFeature.h"

LDAPPrintVerticalFeature::LDAPPrintVerticalFeature() = default;

LDAPPrintVerticalFeature::~LDAPPrintVerticalFeature() = default;

void LDAPPrintVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void LDAPPrintVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
