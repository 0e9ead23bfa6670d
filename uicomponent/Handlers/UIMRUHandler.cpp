#include "UIMRUHandler.h"

UIMRUHandler::UIMRUHandler() {}

UIMRUHandler::~UIMRUHandler() = default;

void UIMRUHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIMRUHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIMRUHandler::ProcessNotification(const INotification&, unsigned int) {}
