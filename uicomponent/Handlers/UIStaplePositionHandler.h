#pragma once
// Made by the simple finishing capability manager: derives the staple
// position (kvnd-staple-position) from the interface's simple-staple choice,
// the orientation, the page layout, booklet and the effective media size.
// Does nothing until registerObservers has given it the feature services.
#include "DataModelIds.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;

class PANELKIT_API UIStaplePositionHandler : public IObserver {
 public:
  UIStaplePositionHandler();
  ~UIStaplePositionHandler() override;
  UIStaplePositionHandler(const UIStaplePositionHandler&) = delete;
  UIStaplePositionHandler& operator=(const UIStaplePositionHandler&) = delete;

  void registerObservers(FeatureServices* pFeatureServices);
  // kvnd-20 when the staple position is the computed one or unspecified,
  // else kvnd-2002; kvnd-20 (after a report) without feature services.
  DataModelIds::tagValueEnum getSimpleStapleInitialValue();
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  DataModelIds::tagValueEnum getDefaultStaplePosition();

 private:
  void updateStaplePosition();

  FeatureServices* m_pFeatureServices = nullptr;
};
