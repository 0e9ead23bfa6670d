#pragma once
// Turns a click on the simple finishing page's picture into the next choice
// of the simple finishing menu: the choices of the click order that the
// constraints leave enabled, in order, and after the last one a reset of
// the menu and the five single finishing features. Every click posts
// exactly one EVENT_USER_CHANGED_DATA_MODEL, also when nothing changed.
#include "DataModelIds.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;

class PANELKIT_API UIFinishingImageClickProcessor : public IObserver {
 public:
  // Registers for EVENT_INCREMENT_FINISHING_SELECTION; a registration that
  // throws leaves no object behind.
  explicit UIFinishingImageClickProcessor(FeatureServices& roFeatureServices);
  ~UIFinishingImageClickProcessor() override;
  UIFinishingImageClickProcessor(const UIFinishingImageClickProcessor&) = delete;
  UIFinishingImageClickProcessor& operator=(const UIFinishingImageClickProcessor&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void incrementFinishingSelection();
  // Offered for the simple menu and not disabled by the constraints.
  bool isFinishingValueEnabled(DataModelIds::tagValueEnum eValue);
  // The position in the click order; -1 for the four values a click resets
  // from; a value outside both is reported and taken as position 0.
  static int getStartingIndexOfFinishingEnum(DataModelIds::tagValueEnum eValue);
  // An equal value is left alone and raises no notification.
  void setOptionValueIfDifferent(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagValueEnum eValue);

 private:
  FeatureServices* m_pFeatureServices;
};
