#include "UIBookletTrimWidthCapabilitiesHandler.h"

UIBookletTrimWidthCapabilitiesHandler::UIBookletTrimWidthCapabilitiesHandler() {}

UIBookletTrimWidthCapabilitiesHandler::~UIBookletTrimWidthCapabilitiesHandler() = default;

void UIBookletTrimWidthCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIBookletTrimWidthCapabilitiesHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIBookletTrimWidthCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
