#include "UIAdditionalSpotColorantHandler.h"

UIAdditionalSpotColorantHandler::UIAdditionalSpotColorantHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIAdditionalSpotColorantHandler::~UIAdditionalSpotColorantHandler() = default;

void UIAdditionalSpotColorantHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIAdditionalSpotColorantHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIAdditionalSpotColorantHandler::ProcessNotification(const INotification&, unsigned int) {}
