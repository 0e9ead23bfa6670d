#include "LayoutFeatureManager.h"

LayoutFeatureManager::LayoutFeatureManager() = default;

LayoutFeatureManager::~LayoutFeatureManager() = default;

void LayoutFeatureManager::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void LayoutFeatureManager::UpdateCurrentSettings(FeatureServices&) {}
