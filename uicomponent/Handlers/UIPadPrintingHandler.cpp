#include "UIPadPrintingHandler.h"

UIPadPrintingHandler::UIPadPrintingHandler() {}

UIPadPrintingHandler::~UIPadPrintingHandler() = default;

void UIPadPrintingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIPadPrintingHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIPadPrintingHandler::ProcessNotification(const INotification&, unsigned int) {}
