#pragma once
// Drop-down items of the advanced page for settings that are no option
// features: an integer chosen from the definition's values (kind 8) and a
// Boolean from its two options (kind 6), which may open a dialog or sheet
// when chosen and carry an extended push button.
#include "UITvControl.h"

class PANELKIT_API UITvPointsComboControl : public UITvControl {
 public:
  UITvPointsComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvPointsComboControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  void dump() const override;
  // The selection that shows the model's integer; none (-1) when no entry
  // carries it, so that the list never claims a value the job lacks.
  LONG_PTR GetValueFromDataModel(LONG_PTR lSelection);
  int getOptionIndexByData(LPARAM lData) const;

 private:
  int modelValue(bool* pfSpecified);

  int m_iCount = 0;
  std::unique_ptr<_OPTPARAM[]> m_apoParams;
  std::unique_ptr<_OPTTYPE> m_apoType;
  std::vector<CXString> m_vTexts;
  CXString m_csName;
};

class PANELKIT_API UITvBooleanComboControl : public UITvControl {
 public:
  UITvBooleanComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                          DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvBooleanComboControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  void dump() const override;
  LONG_PTR GetValueFromDataModel(LONG_PTR lSelection);

 private:
  bool modelValue();
  int indexOf(bool fValue) const;
  void updatePushButtonState();
  LONG updateBooleanState();
  void revert();

  static constexpr int kiOptionCount = 2;
  std::unique_ptr<_OPTPARAM[]> m_apoParams;
  std::unique_ptr<_OPTTYPE> m_apoType;
  CXString m_acsTexts[kiOptionCount];
  bool m_fPushButton = false;
  int32_t m_aiActions[kiOptionCount] = {0, 0};
  int32_t m_aiActionParameters[kiOptionCount] = {0, 0};
  CXString m_csName;
};
