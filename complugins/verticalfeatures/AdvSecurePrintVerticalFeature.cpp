#include "AdvSecurePrintVerticalFeature.h"

#include "OrdanAssert.h"
#include "ProductData.h"

AdvSecurePrintVerticalFeature::AdvSecurePrintVerticalFeature()
    : m_hPrinter(nullptr), m_apoProductData(std::make_unique<ProductData>()), m_pWorkflow(nullptr) {}

AdvSecurePrintVerticalFeature::~AdvSecurePrintVerticalFeature() = default;

void AdvSecurePrintVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void AdvSecurePrintVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}

void AdvSecurePrintVerticalFeature::Initialize(HANDLE hPrinter, const ProductData& kroProductData, WorkflowObject* pWorkflow) {
  m_hPrinter = hPrinter;
  *m_apoProductData = kroProductData;
  m_pWorkflow = pWorkflow;
  X_ASSERT((m_pWorkflow));
}
