#include "UIWhiteCoatHandler.h"

UIWhiteCoatHandler::UIWhiteCoatHandler() {}

UIWhiteCoatHandler::~UIWhiteCoatHandler() = default;

void UIWhiteCoatHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIWhiteCoatHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIWhiteCoatHandler::ProcessNotification(const INotification&, unsigned int) {}
