#pragma once
// The capability manager of products whose finisher offers individual
// operations: one interface feature per kind (single, centre, two and four
// staples, 2-, 3- and 4-hole punch, coil punch, fold, bind, booklet, booklet
// maker, slip sheet), declared from what "finishings" offers, restricted per
// installed finisher and punch unit from the finisher database, and set
// from the job's "finishings" list and finishing collection.
#include <vector>

#include "UIFinishingCapabilityManager.h"

class PANELKIT_API UIAdvancedFinishingCapabilityManager : public UIFinishingCapabilityManager {
 public:
  explicit UIAdvancedFinishingCapabilityManager(ProductData* pProductData);
  ~UIAdvancedFinishingCapabilityManager() override;

  void addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) override;
  void initializeCurrentSettings(FeatureServices& roFeatureServices) override;
  void updateFinishingUIFeatures(bool fClearFirst) override;
  bool isFeatureSupported(DataModelIds::tagFeatureEnum eFeature) override;
  void addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) override;
  void clearFinishingUIFeatures() override;
  virtual UIFinishingHelper* createFinishingHelper();

  static bool listHasValue(const std::vector<ValueId>& krvList, ValueId oValue);

 protected:
  // Sets the booklet choice for "111" or "110" (also from the finishing
  // collection's booklet members).
  void applyBookletFinishing(bool fBifold, bool fLayoutOn);

  bool m_bOneStapleOffered = false;
  bool m_bTwoStaplesOffered = false;
  bool m_bFourStaplesOffered = false;
  bool m_bCenterStapleOffered = false;
  bool m_bTwoHolePunchOffered = false;
  bool m_bThreeHolePunchOffered = false;
  bool m_bFourHolePunchOffered = false;
  bool m_bCoilPunchOffered = false;
  bool m_bFoldOffered = false;
  bool m_bZFoldOffered = false;
  bool m_bSquareFoldSupported = false;
  bool m_bBookletMakerOffered = false;
  bool m_bBookletTrimSupported = false;
  bool m_bTrimHeightSupported = false;
  bool m_bTrimOffsetSupported = false;
  bool m_bBindOffered = false;
  bool m_bFinishingTemplateSupported = false;
  bool m_bSeparatorSheetsSupported = false;
  bool m_bPerfectBindingSupported = false;
  std::vector<ValueId> m_vOneStapleValues;
  std::vector<ValueId> m_vTwoStapleValues;
  std::vector<ValueId> m_vFourStapleValues;
  std::vector<ValueId> m_vCenterStapleValues;
  std::vector<ValueId> m_vFoldValues;
  std::vector<ValueId> m_vBindValues;
};
