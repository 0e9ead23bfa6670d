#include "UIColorAccessPinHandler.h"

UIColorAccessPinHandler::UIColorAccessPinHandler() {}

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIColorAccessPinHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIColorAccessPinHandler::ProcessNotification(const INotification&, unsigned int) {}
