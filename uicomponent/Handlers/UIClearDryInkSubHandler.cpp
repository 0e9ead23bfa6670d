#include "UIClearDryInkSubHandler.h"

UIClearDryInkSubHandler::UIClearDryInkSubHandler() {}

UIClearDryInkSubHandler::~UIClearDryInkSubHandler() = default;

void UIClearDryInkSubHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIClearDryInkSubHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIClearDryInkSubHandler::ProcessNotification(const INotification&, unsigned int) {}
