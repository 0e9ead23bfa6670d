#include "UIGreenFeaturesHandler.h"

UIGreenFeaturesHandler::UIGreenFeaturesHandler() {}

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

void UIGreenFeaturesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIGreenFeaturesHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIGreenFeaturesHandler::ProcessNotification(const INotification&, unsigned int) {}
