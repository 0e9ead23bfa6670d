#include "UIMoreColorAdjustmentsHandler.h"

#include "OrdanDebugMsg.h"

UIMoreColorAdjustmentsHandler::UIMoreColorAdjustmentsHandler(int32_t iDialog, DataModelFeatureServices* pFeatureServices,
                                                             ListOfFeaturesRef oFeatures)
    : m_iDialog(iDialog), m_pFeatureServices(pFeatureServices), m_oFeatures(std::move(oFeatures)) {}

UIMoreColorAdjustmentsHandler::~UIMoreColorAdjustmentsHandler() = default;

void UIMoreColorAdjustmentsHandler::applyAdjustments() {
  ++m_iApplied;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Colour adjustments of dialog %d applied", static_cast<int>(m_iDialog));
}
