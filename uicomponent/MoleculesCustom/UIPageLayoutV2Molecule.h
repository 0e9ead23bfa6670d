#pragma once
// The pages-per-sheet block of the layout tab: radio buttons with pictures
// for 1, 2, 4, 6, 9 and 16 pages per sheet, one for the booklet (the plain
// booklet or the finisher's booklet creation, whichever the printer has) and
// the button of its options. Pages per sheet and the booklet exclude each
// other.
#include "UIMolecule.h"

class UIButtonControl;
class UIImageControl;
class UIRadioButtonControl;

class PANELKIT_API UIPageLayoutV2Molecule : public UIMolecule {
 public:
  explicit UIPageLayoutV2Molecule(const _UIMoleculeInitStruct& krInit);
  ~UIPageLayoutV2Molecule() override;
  UIPageLayoutV2Molecule(const UIPageLayoutV2Molecule&) = delete;
  UIPageLayoutV2Molecule& operator=(const UIPageLayoutV2Molecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  // The pictures stand left of their radios: the column keeps its indent
  // for them, so they never reach into the column beside it.
  bool needsColumnIndent() const override { return true; }
  void setShow(bool fShow) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateCheckStates();
  void updateEnableStates();
  void updateBookletCreationImage();
  void selectBooklet();
  void selectBookletCreation();
  void clearBookletSettings();

  static constexpr int kiLayouts = 6;
  static constexpr int kiBookletDialog = 303, kiBookletCreationDialog = 302;
  UIRadioButtonControl* layoutRadio(int n) const { return m_apLayout[n]; }
  UIRadioButtonControl* bookletRadio() const { return m_pBooklet; }
  UIRadioButtonControl* bookletCreationRadio() const { return m_pBookletCreation; }
  UIButtonControl* bookletOptionsButton() const { return m_pBookletOptions; }
  UIButtonControl* bookletCreationOptionsButton() const { return m_pBookletCreationOptions; }
  UIImageControl* picture(int n) const { return m_apPictures[n]; }

 private:
  SettingIdentifier inContext(int iFeature) const;
  bool supported(const SettingIdentifier& kro);
  bool jobBoolean(DataModelIds::tagFeatureEnum eFeature, bool fOnlyWhenSupported);
  bool isDisabled(int iFeature);
  bool finisherBooklet();
  void observeLayout(bool fRegister);
  void showControl(UIControl* p, bool fShow);

  UIRadioButtonControl* m_apLayout[kiLayouts] = {};
  UIRadioButtonControl* m_pBooklet = nullptr;
  UIRadioButtonControl* m_pBookletCreation = nullptr;
  UIButtonControl* m_pBookletOptions = nullptr;
  UIButtonControl* m_pBookletCreationOptions = nullptr;
  UIImageControl* m_apPictures[8] = {};
  HWND m_hwndParent = nullptr;
};
