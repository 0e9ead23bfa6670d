#pragma once
// The bidirectional refresh-rate presets as a drop-down item (kind 9): the
// option follows the integer kvnd-device-bidi-refresh-rate (5, 10 and 50
// are the presets, anything else the custom entry) and a chosen preset
// writes the integer; without the integer the item is not shown.
#include "UITvComboControl.h"

class PANELKIT_API UITvRefreshRateComboControl : public UITvComboControl {
 public:
  using UITvComboControl::UITvComboControl;
  ~UITvRefreshRateComboControl() override;
  LONG activate() override;
  bool isToBeShown() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  void dump() const override;
  LONG processExtendedPush(_CPSUICBPARAM* pParam) override;
  // The option from the integer, through the data updater.
  void updateOptionFromRefreshRate();
  // The preset value of a refresh-rate integer.
  static int presetOf(int iRefreshRate);
};
