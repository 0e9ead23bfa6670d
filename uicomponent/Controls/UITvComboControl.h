#pragma once
// An option feature as a drop-down item of the advanced page (kind 2): the
// definition's options that the capability offers (all of them with
// show-all, the capability's further values with the capability-values
// flag), each option's state and the item's state kept in step with the
// model; a choice may first open a dialog or sheet, ask for confirmation
// or run the accounting dialog; an extended push button opens the chosen
// option's dialog.
#include "UITvControl.h"

class UINeedsToExistOrObserveRequestProcessor;
class UIOptionCapabilityCache;
struct UITvComboRecord;

class PANELKIT_API UITvComboControl : public UITvControl {
 public:
  UITvComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                   DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvComboControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  bool isToBeShown() override;
  void dump() const override;
  virtual LONG processExtendedPush(_CPSUICBPARAM* pParam);

  LONG updateState();
  void updateOptionState();
  void updateOptionStateAfterCapabilityChange();
  void updateUnspecifiedState();
  int getOptionIndexByData(LPARAM lData) const;
  LONG_PTR GetValueFromDataModel(LONG_PTR lIndex);

  int getOptionCount() const { return m_iOptionCount; }
  const _OPTPARAM* getOptionParams() const { return m_apoParams.get(); }
  int32_t getOptionAction(int i) const { return m_apoActions[i]; }
  int32_t actionParameter(int i) const { return m_apoActionParameters[i]; }
  bool isPushButtonShown() const { return m_fPushButtonShown; }

 protected:
  const UITvComboRecord* comboRecord() const;
  int modelValue() const;
  // The model takes the value through the data updater.
  void setValue(int iValue);
  // Selects the entry of the value, when one carries it.
  void revertTo(int iValue);
  // Enabled exactly when the chosen entry has an action; 1 when it changed.
  LONG applyPushButtonState();
  void enablePushButton();
  // Steps after the registration: the selection, the push button and the
  // options' states from the model; the refresh-rate list's entries start
  // enabled.
  LONG activateFromModel(bool fRefreshRate);

  // The capability of the control's option feature (one class with the
  // pick-one molecules' cache).
  std::unique_ptr<UIOptionCapabilityCache> m_pOptionFeatureHelper;

 private:
  int m_iOptionCount = 0;
  std::unique_ptr<_OPTPARAM[]> m_apoParams;
  std::unique_ptr<_OPTTYPE> m_apoType;
  std::vector<std::unique_ptr<CXString>> m_vDisplayStrings;
  bool m_fPushButtonShown = false;
  std::unique_ptr<_EXTPUSH> m_apoComboPush;
  CXString m_csComboPushTitle;
  std::unique_ptr<int32_t[]> m_apoActions;
  std::unique_ptr<int32_t[]> m_apoActionParameters;
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_apoRequestProcessor;
  CXString m_csName;
};
