#include "UIPrinterMimic.h"

UIPrinterMimic::UIPrinterMimic(ProductData* pProductData, DataModelFeatureServices* pFeatureServices)
    : m_pProductData(pProductData), m_pFeatureServices(pFeatureServices) {}

UIPrinterMimic::~UIPrinterMimic() = default;

CXString UIPrinterMimic::ParseMimicMappings(DataModelFeatureServices*, const CXString&, void*) { return CXString(); }
