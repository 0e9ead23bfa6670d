#include "UIALHandler.h"

UIALHandler::UIALHandler(ProductData& roProductData, HANDLE hPrinter) : m_pProductData(&roProductData), m_hPrinter(hPrinter) {}

UIALHandler::~UIALHandler() = default;

void UIALHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIALHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIALHandler::ProcessNotification(const INotification&, unsigned int) {}
