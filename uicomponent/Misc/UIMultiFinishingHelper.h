#pragma once
// The finishing helper of products that can staple, punch and z-fold in one
// job: the advanced helper plus the rules of multiple finishing (the multi
// features hold the kinds, the single-kind features their positions; punch
// edges follow staple edges; the multi z-fold follows edges and media), the
// open/close handling of a multiple selection, and the preferred values the
// engine asks for when it must give a position or fold a value.
#include "FinishingConditionOptions.h"
#include "OdqSharedPtr.h"
#include "UIAdvancedFinishingHelper.h"

class AttributeValue;
class IConstraintsIntegratorMkII;

class PANELKIT_API UIMultiFinishingHelper : public UIAdvancedFinishingHelper {
 public:
  UIMultiFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces, UIFinishingCapabilityManager* pCapabilityManager);
  ~UIMultiFinishingHelper() override;

  void setFeatureServices(FeatureServices& roFeatureServices) override;
  void addSynchronizationConstraints() override;
  void addExclusionConstraints() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The value the engine should try first for the feature, from the current
  // settings; "unspecified" (as a value) before the feature services exist.
  OdqSharedPtr<const AttributeValue> getPreferredAlternateValue(DataModelIds::tagFeatureEnum eFeature);
  // The fold matching the multi z-fold; its own "off" value for "off".
  DataModelIds::tagValueEnum getFoldValueForMultiZFold();

  bool isMultiFinishingSelectionOpen() const { return m_bMultiFinishingSelectionOpen; }
  // What the rules' condition options hold on to.
  const FinishingConditionOptions::HelperToken& getToken() const { return m_shpToken; }

 protected:
  void addMultiFinishingKindConstraints(DataModelIds::tagFeatureEnum eSingle, DataModelIds::tagFeatureEnum eMulti,
                                        DataModelIds::tagValueEnum eValue);
  void addPositionPreferenceConstraints(IConstraintsIntegratorMkII& roIntegrator, DataModelIds::tagValueEnum eMultiStaple,
                                        DataModelIds::tagValueEnum eMultiPunch, DataModelIds::tagFeatureEnum eStaple,
                                        DataModelIds::tagValueEnum eStapleValue, DataModelIds::tagFeatureEnum ePunch,
                                        DataModelIds::tagValueEnum ePunchValue);

 private:
  // The number of kinds chosen in the three multi features.
  int countChosenKinds();
  void setMultiple();
  void clearMultiple();

  bool m_bMultiFinishingSelectionOpen = false;
  FinishingConditionOptions::HelperToken m_shpToken;
};
