#include "UIColorHandler.h"

UIColorHandler::UIColorHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIColorHandler::~UIColorHandler() = default;

void UIColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIColorHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIColorHandler::ProcessNotification(const INotification&, unsigned int) {}
