#include "UIBookletTwoSidedTrimCapabilitiesHandler.h"

UIBookletTwoSidedTrimCapabilitiesHandler::UIBookletTwoSidedTrimCapabilitiesHandler() {}

UIBookletTwoSidedTrimCapabilitiesHandler::~UIBookletTwoSidedTrimCapabilitiesHandler() = default;

void UIBookletTwoSidedTrimCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIBookletTwoSidedTrimCapabilitiesHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIBookletTwoSidedTrimCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
