#include "UIUsedBGFSettingsHandler.h"

UIUsedBGFSettingsHandler::UIUsedBGFSettingsHandler() {}

UIUsedBGFSettingsHandler::~UIUsedBGFSettingsHandler() = default;

void UIUsedBGFSettingsHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIUsedBGFSettingsHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIUsedBGFSettingsHandler::ProcessNotification(const INotification&, unsigned int) {}
