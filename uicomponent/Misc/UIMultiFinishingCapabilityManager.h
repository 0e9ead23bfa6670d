#pragma once
// The capability manager of products whose advanced finisher can staple and
// punch (and z-fold) in one job: the advanced manager plus the multiple-
// finishing features (the multi flag, multi staple, multi punch and multi
// z-fold), restricted per finisher and punch unit and set from "finishings"
// when the list combines more than one kind.
#include "UIAdvancedFinishingCapabilityManager.h"

class PANELKIT_API UIMultiFinishingCapabilityManager : public UIAdvancedFinishingCapabilityManager {
 public:
  explicit UIMultiFinishingCapabilityManager(ProductData* pProductData);
  ~UIMultiFinishingCapabilityManager() override;

  void addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void initializeCurrentSettings(FeatureServices& roFeatureServices) override;
  void updateFinishingUIFeatures(bool fClearFirst) override;
  void updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator& roCapabilities) override;
  bool isFeatureSupported(DataModelIds::tagFeatureEnum eFeature) override;
  void addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) override;
  void clearFinishingUIFeatures() override;
  UIFinishingHelper* createFinishingHelper() override;

  void setMultiFinishingFromFinishings();

 private:
  bool m_bMultiStapleSupported = false;
  bool m_bMultiPunchSupported = false;
};
