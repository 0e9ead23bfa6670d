#include "UIOffsetHandler.h"

UIOffsetHandler::UIOffsetHandler() {}

UIOffsetHandler::~UIOffsetHandler() = default;

void UIOffsetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIOffsetHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIOffsetHandler::ProcessNotification(const INotification&, unsigned int) {}
