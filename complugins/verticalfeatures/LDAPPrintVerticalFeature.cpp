#include "LDAPPrintVerticalFeature.h"

#include "OrdanAssert.h"
#include "ProductData.h"

LDAPPrintVerticalFeature::LDAPPrintVerticalFeature()
    : m_hPrinter(nullptr), m_apoProductData(std::make_unique<ProductData>()), m_pWorkflow(nullptr) {}

LDAPPrintVerticalFeature::~LDAPPrintVerticalFeature() = default;

void LDAPPrintVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void LDAPPrintVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}

void LDAPPrintVerticalFeature::Initialize(HANDLE hPrinter, const ProductData& kroProductData, WorkflowObject* pWorkflow) {
  m_hPrinter = hPrinter;
  *m_apoProductData = kroProductData;
  m_pWorkflow = pWorkflow;
  X_ASSERT((m_pWorkflow));
}
