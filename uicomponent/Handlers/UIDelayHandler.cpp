#include "UIDelayHandler.h"

UIDelayHandler::UIDelayHandler() {}

UIDelayHandler::~UIDelayHandler() = default;

void UIDelayHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIDelayHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIDelayHandler::ProcessNotification(const INotification&, unsigned int) {}
