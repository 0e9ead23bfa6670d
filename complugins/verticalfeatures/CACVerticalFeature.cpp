#include "CACVerticalFeature.h"

#include "OrdanAssert.h"
#include "ProductData.h"

CACVerticalFeature::CACVerticalFeature()
    : m_hPrinter(nullptr), m_apoProductData(std::make_unique<ProductData>()) {}

CACVerticalFeature::~CACVerticalFeature() = default;

void CACVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void CACVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}
