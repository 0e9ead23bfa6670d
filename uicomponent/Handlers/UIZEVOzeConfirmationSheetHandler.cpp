#include "UIZEVOzeConfirmationSheetHandler.h"

UIZEVOzeConfirmationSheetHandler::UIZEVOzeConfirmationSheetHandler() {}

UIZEVOzeConfirmationSheetHandler::~UIZEVOzeConfirmationSheetHandler() = default;

void UIZEVOzeConfirmationSheetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIZEVOzeConfirmationSheetHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIZEVOzeConfirmationSheetHandler::ProcessNotification(const INotification&, unsigned int) {}
