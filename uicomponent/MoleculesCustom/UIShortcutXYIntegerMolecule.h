#pragma once
// The shortcut row under a watermark's rotation, scale or position: preset
// buttons that set one setting (or, for the position, two) to a preset
// value and arrow buttons that step it by one, faster and faster while an
// arrow is held. The preset matching the current value is drawn selected.
// The behaviour comes from the definition's label: "Rotation", "Scale" or
// "Position". The position's edge presets take their values from the
// watermark preview, which the molecule asks through the justification
// event, filling the record the event carries.
#include <array>
#include <memory>

#include "CXString.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIBitmapButtonControl;
class UIControlData;

class PANELKIT_API UIShortcutXYIntegerMolecule final : public UIMolecule {
 public:
  enum Justification : int { kJustifyAll = 0, kJustifyTop = 1, kJustifyBottom = 2, kJustifyLeft = 3, kJustifyRight = 4 };
  static constexpr int kiMaxPresets = 9;
  static constexpr UINT_PTR kuTimer = 1;

  explicit UIShortcutXYIntegerMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIShortcutXYIntegerMolecule() override;
  UIShortcutXYIntegerMolecule(const UIShortcutXYIntegerMolecule&) = delete;
  UIShortcutXYIntegerMolecule& operator=(const UIShortcutXYIntegerMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override { return 1; }
  void setShow(bool fShow) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void SetShortcutsFromDataModelValue(const SettingIdentifier& kroSetting);

  // The watermark preview's answer to the justification event.
  int getJustificationIndex() const { return m_iJustification; }
  void setJustificationValue(int iIndex, int iValue);
  int getJustificationValue(int iIndex) const;

  const CXString& getBehaviour() const { return m_csBehaviour; }
  // The preset drawn selected, 0-based; -1 for none.
  int getSelectedPreset() const { return m_iSelected; }
  UIBitmapButtonControl* getPreset(int i) const { return m_aapoPresets[static_cast<size_t>(i)].get(); }
  UIBitmapButtonControl* getArrow(int i) const { return m_aapoArrows[static_cast<size_t>(i)].get(); }
  int getRepeatInterval() const { return m_iRepeatInterval; }
  enum Arrow : int { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

 private:
  int presetCount() const;
  bool isRotation() const { return m_csBehaviour.Compare(u"Rotation") == 0; }
  bool isScale() const { return m_csBehaviour.Compare(u"Scale") == 0; }
  bool isPosition() const { return m_csBehaviour.Compare(u"Position") == 0; }
  void highlightShortcut(int iPreset);
  void getIntegerValue(const SettingIdentifier& kroSetting, int& riTarget);
  void setIntegerValue(const SettingIdentifier& kroSetting, int iValue);
  void updateEnabledState(const SettingIdentifier& kroSetting);
  void requestJustification(int iIndex);
  void presetClicked(int iPreset);
  void arrowClicked(int iArrow);
  void observe(bool fRegister);
  bool observesJustificationButtons();
  template <class F>
  void forEachButton(F fn) const;

  int m_aiJustification[4] = {0, 0, 0, 0};  // left, right, top, bottom
  int m_iJustification = 0;
  SettingIdentifier m_oX;
  SettingIdentifier m_oY;
  const UIControlData* m_pLabelData = nullptr;
  const UIControlData* m_pXSpinData = nullptr;
  const UIControlData* m_pYSpinData = nullptr;
  std::array<const UIControlData*, kiMaxPresets> m_apPresetData{};
  std::array<const UIControlData*, 4> m_apArrowData{};
  std::array<std::unique_ptr<UIBitmapButtonControl>, kiMaxPresets> m_aapoPresets;
  std::array<std::unique_ptr<UIBitmapButtonControl>, 4> m_aapoArrows;
  CXString m_csBehaviour;
  HWND m_hwndParent = nullptr;
  bool m_afPressed[4] = {false, false, false, false};
  int m_iRepeatInterval = 1000;
  SettingIdentifier m_oRepeat;
  int m_iRepeatStep = 0;
  bool m_fPrintWatermark = false;
  int m_iSelected = -1;
};
