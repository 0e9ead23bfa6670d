#include "UIDFAFinisherProfileHandler.h"

UIDFAFinisherProfileHandler::UIDFAFinisherProfileHandler() {}

UIDFAFinisherProfileHandler::~UIDFAFinisherProfileHandler() = default;

void UIDFAFinisherProfileHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIDFAFinisherProfileHandler::UpdateCurrentSettings(FeatureServices&) {}

void UIDFAFinisherProfileHandler::ProcessNotification(const INotification&, unsigned int) {}
