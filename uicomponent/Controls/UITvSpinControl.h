#pragma once
// Up-down items of the advanced page: an integer setting (kind 3), its
// range read from the capabilities once, at initialisation; and the same
// shown in points (kind 7) for a length kept in thousandths of a
// millimetre, its range always the definition's.
#include "UITvControl.h"

class PANELKIT_API UITvSpinControl : public UITvControl {
 public:
  UITvSpinControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                  DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvSpinControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  void dump() const override;
  virtual void getRange(int& riMaximum, int& riMinimum);

 protected:
  // The value the item shows, from the model.
  virtual int modelValue();
  virtual void writeValue(int iShown);
  virtual const char16_t* className() const { return u"UITvSpinControl"; }
  // 1 when the selection moved to the model's value.
  LONG readSelection();

 private:
  std::unique_ptr<_OPTPARAM[]> m_apoParams;
  std::unique_ptr<_OPTTYPE> m_apoType;
  CXString m_csName;
};

class PANELKIT_API UITvPointsSpinControl : public UITvSpinControl {
 public:
  using UITvSpinControl::UITvSpinControl;
  ~UITvPointsSpinControl() override;
  void getRange(int& riMaximum, int& riMinimum) override;
  void dump() const override;

 protected:
  int modelValue() override;
  void writeValue(int iShown) override;
  const char16_t* className() const override { return u"UITvPointsSpinControl"; }
};
