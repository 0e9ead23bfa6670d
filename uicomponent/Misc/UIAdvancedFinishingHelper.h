#pragma once
// The finishing helper of products with an advanced finisher: one interface
// feature per kind of finishing (staples, punches, folds, bind, booklet,
// booklet maker, slip sheet, none). Its rules keep those features in step
// with "finishings", the separator sheets and the booklet members, and keep
// kinds apart that cannot be combined; once it has the feature services it
// answers the finishing controls' none, printer-default and single events.
#include "IObserver.h"
#include "PanelkitExport.h"
#include "UIFinishingHelper.h"

class PANELKIT_API UIAdvancedFinishingHelper : public UIFinishingHelper, public IObserver {
 public:
  UIAdvancedFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces, UIFinishingCapabilityManager* pCapabilityManager);
  ~UIAdvancedFinishingHelper() override;

  void setFeatureServices(FeatureServices& roFeatureServices) override;
  void addSynchronizationConstraints() override;
  void addExclusionConstraints() override;
  // A fixed table; "111" is the booklet's "kvnd-111" or the fold's bi-fold,
  // for the wildcard feature by the current booklet choice.
  DataModelIds::tagValueEnum getUIValueForFinishingValue(ValueId oFinishing,
                                                         DataModelIds::tagFeatureEnum eUIFeature) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 protected:
  // Tells the model the user changed it.
  void announceChange();
};
