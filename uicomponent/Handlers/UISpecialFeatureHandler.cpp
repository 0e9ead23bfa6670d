#include "UISpecialFeatureHandler.h"

UISpecialFeatureHandler::UISpecialFeatureHandler(ProductData& roProductData, HANDLE hPrinter, int32_t iWorkflow) : m_pProductData(&roProductData), m_hPrinter(hPrinter), m_iWorkflow(iWorkflow) {}

UISpecialFeatureHandler::~UISpecialFeatureHandler() = default;

void UISpecialFeatureHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UISpecialFeatureHandler::UpdateCurrentSettings(FeatureServices&) {}

void UISpecialFeatureHandler::ProcessNotification(const INotification&, unsigned int) {}
