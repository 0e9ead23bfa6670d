#include "UILineWeightAdjustmentHandler.h"

UILineWeightAdjustmentHandler::UILineWeightAdjustmentHandler() {}

UILineWeightAdjustmentHandler::~UILineWeightAdjustmentHandler() = default;

void UILineWeightAdjustmentHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UILineWeightAdjustmentHandler::UpdateCurrentSettings(FeatureServices&) {}

void UILineWeightAdjustmentHandler::ProcessNotification(const INotification&, unsigned int) {}
