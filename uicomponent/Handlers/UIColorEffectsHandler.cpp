#include "UIColorEffectsHandler.h"

UIColorEffectsHandler::UIColorEffectsHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIColorEffectsHandler::~UIColorEffectsHandler() = default;

void UIColorEffectsHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIColorEffectsHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIColorEffectsHandler::ProcessNotification(const INotification&, unsigned int) {}
