#pragma once
// One page of a property sheet: a molecule container built from a container
// descriptor that answers the page's messages and the sheet's
// notifications (activate, leave, apply, cancel) and keeps the model, the
// sheet's Apply button and the current help topic in step.
#include "CXString.h"
#include "IObserver.h"
#include "SetOfSettingIds.h"
#include "UIMessageHandler.h"
#include "UIMoleculeContainer.h"

class UIMessageManager;

class PANELKIT_API UITab : public UIMoleculeContainer, public UIMessageHandler, public IObserver {
 public:
  UITab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
        UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
        ProductData* pProductData, bool fPopup);
  ~UITab() override;

  // False: the tab has nothing to show, its creator deletes it.
  virtual bool initialize(const UIContainerData& krData);
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // EVENT_USER_CHANGED_DATA_MODEL, then PSM_CHANGED to the sheet (Apply).
  void userChangedDataModel() override;
  // Only a tab without a help key takes one.
  void overrideHelpId(const CXString& krcsHelpKey);

  const CXString& getHelpKey() const { return m_csHelpKey; }
  const CXString& getTitle() const { return m_csTitle; }
  // The page procedure finds the message manager through this cell.
  UIMessageManager** getMessageManagerCell() { return &m_pMessageManager; }
  void setMessageManager(UIMessageManager* p) { m_pMessageManager = p; }
  bool settingsCollected() const { return m_fSettingsCollected; }

 private:
  void setOneTouchActivated(bool fActivated);
  // The molecules observe and show the model again, the focus left where it is.
  void activateMolecules();

  bool m_fPopup;
  SetOfSettingIds m_oSettings;
  bool m_fSettingsCollected = false;
  CXString m_csHelpKey;
  CXString m_csTitle;
  UIMessageManager* m_pMessageManager = nullptr;
  bool m_fRegistered = false;
  // Between the page's activation (or its Apply) and its leave.
  bool m_fMoleculesActive = false;
};
