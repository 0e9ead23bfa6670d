#include "UIJobAccountingPromptHandler.h"

UIJobAccountingPromptHandler::UIJobAccountingPromptHandler() {}

UIJobAccountingPromptHandler::~UIJobAccountingPromptHandler() = default;

void UIJobAccountingPromptHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIJobAccountingPromptHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIJobAccountingPromptHandler::ProcessNotification(const INotification&, unsigned int) {}
