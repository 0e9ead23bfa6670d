#pragma once
// The finishing capability manager of products whose "finishings" values
// mean simple finishing only: one menu (kvnd-ui-finshing-simple) beside the
// staple, punch, fold, z-fold and booklet choices. It declares them from
// what "finishings" offers, takes away what the installed finisher, punch
// unit, tri-fold unit and booklet module cannot do, narrows the offered
// punch and booklet values to the installed units once the current settings
// exist, and sets the page's features from the current "finishings" list.
// Owns the simple finishing helper and, when a positioned staple is
// offered, the staple-position handler.
#include <vector>

#include "UIFinishingCapabilityManager.h"

class UIStaplePositionHandler;

class PANELKIT_API UISimpleFinishingCapabilityManager : public UIFinishingCapabilityManager {
 public:
  explicit UISimpleFinishingCapabilityManager(ProductData* pProductData);
  ~UISimpleFinishingCapabilityManager() override;

  void addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void initializeCurrentSettings(FeatureServices& roFeatureServices) override;
  // Without feature services (before initializeCurrentSettings) nothing is
  // read or written.
  void updateFinishingUIFeatures(bool fClearFirst) override;
  bool isFeatureSupported(DataModelIds::tagFeatureEnum eFeature) override;
  // The rules that follow the installed finisher, punch unit, tri-fold unit
  // and booklet module, and the private enabling flags; none when the
  // finisher database cannot be read (reported).
  void addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) override;
  void clearFinishingUIFeatures() override;

  // The menu's value from the single-kind features; unchanged where the
  // table keeps it.
  void updateSimpleFinishingFeature();
  // The menu value standing for a staple or punch value; unspecified else.
  DataModelIds::tagValueEnum getSimpleFinishingValue(DataModelIds::tagValueEnum eValue);

  bool isStapleSupported() const { return m_bStapleSupported; }
  bool isHolePunchSupported() const { return m_bHolePunchSupported; }
  bool isFoldSupported() const { return m_bFoldSupported; }
  DataModelIds::tagValueEnum getHolePunchValue() const { return m_eHolePunchValue; }
  DataModelIds::tagValueEnum getZFoldValue() const { return m_eZFoldValue; }
  UIStaplePositionHandler* getStaplePositionHandler() const { return m_pStaplePositionHandler; }

 private:
  UIStaplePositionHandler* m_pStaplePositionHandler = nullptr;
  bool m_bStapleSupported = false;
  bool m_bHolePunchSupported = false;
  bool m_bFoldSupported = false;
  bool m_bSquareFoldSupported = false;
  bool m_bBookletTrimSupported = false;
  bool m_bTrimFinalHeightSupported = false;
  bool m_bTrimPositionOffsetSupported = false;
  bool m_bFinishing254Offered = false;
  bool m_bPerfectBindingSupported = false;
  std::vector<ValueId> m_vStapleValues;
  std::vector<ValueId> m_vHolePunchValues;
  std::vector<ValueId> m_vFoldValues;
  DataModelIds::tagValueEnum m_eHolePunchValue = DataModelIds::VAL_UNSPECIFIED;
  bool m_bGenericPunchOffered = false;
  DataModelIds::tagValueEnum m_eZFoldValue = DataModelIds::VAL_UNSPECIFIED;
};
