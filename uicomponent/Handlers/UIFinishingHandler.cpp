#include "UIFinishingHandler.h"

UIFinishingHandler::UIFinishingHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIFinishingHandler::~UIFinishingHandler() = default;

void UIFinishingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIFinishingHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIFinishingHandler::ProcessNotification(const INotification&, unsigned int) {}
