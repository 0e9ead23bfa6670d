#pragma once
// A molecule container placed on the property-sheet frame itself, above,
// below, left or right of the pages, whose molecules stay visible whichever
// page is shown; its id is its position code (1 top, 2 bottom, 3 left, 4
// right).
#include "GdiTypes.h"
#include "UIMessageHandler.h"
#include "UIMoleculeContainer.h"

class PANELKIT_API UIOffTab : public UIMoleculeContainer, public UIMessageHandler {
 public:
  UIOffTab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
           UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
           ProductData* pProductData, int32_t iBaseId);
  ~UIOffTab() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  int32_t getId() const override;
  virtual POINT getOrigin() const { return m_ptOrigin; }
  virtual void setOrigin(POINT ptOrigin) { m_ptOrigin = ptOrigin; }
  // False: nothing to show, the tab manager drops the off-tab.
  virtual bool initialize(const UIContainerData& krData);
  void enterOneTouchMode();
  void leaveOneTouchMode();

 private:
  bool oneTouchActivated();
  bool savedSettingsConfigured();

  POINT m_ptOrigin{};
};
