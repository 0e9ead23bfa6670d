#pragma once
// The finishing helper of products with one simple finisher: the rules that
// mirror the simple page's choices (menu, staple, punch, fold, z-fold,
// booklet, no finishing) into "finishings" and the booklet members, the
// rules that keep them apart, the mapping of a finishing value to the
// page's values, and the observer of the page's events. It owns the
// picture's click processor, made once the feature services are known.
#include "IObserver.h"
#include "PanelkitExport.h"
#include "UIFinishingHelper.h"

class UIFinishingImageClickProcessor;

class PANELKIT_API UISimpleFinishingHelper : public UIFinishingHelper, public IObserver {
 public:
  UISimpleFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces, UIFinishingCapabilityManager* pCapabilityManager);
  ~UISimpleFinishingHelper() override;
  UISimpleFinishingHelper(const UISimpleFinishingHelper&) = delete;
  UISimpleFinishingHelper& operator=(const UISimpleFinishingHelper&) = delete;

  // Registers for the multi-finishing, staple-position and single-finishing
  // events and makes the click processor.
  void setFeatureServices(FeatureServices& roFeatureServices) override;
  // The shared rules, then the simple page's table: one booklet block (with
  // or without the square-fold trimmer), then the staple, punch, z-fold and
  // no-finishing mirrors.
  void addSynchronizationConstraints() override;
  void addExclusionConstraints() override;
  // For the simple menu its own value; for any other feature the value of
  // the feature of that kind. "111" reads the booklet choice when the
  // current settings are known (kvnd-111 before).
  DataModelIds::tagValueEnum getUIValueForFinishingValue(ValueId oFinishing,
                                                         DataModelIds::tagFeatureEnum eUIFeature) override;
  // Only event notifications naming a setting are handled.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UIFinishingImageClickProcessor* getImageClickProcessor() const { return m_pImageClickProcessor; }

 private:
  UIFinishingImageClickProcessor* m_pImageClickProcessor = nullptr;
};
