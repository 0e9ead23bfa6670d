#pragma once
// The scaling preview: a sheet in portrait or landscape and on it the page,
// shrunk or enlarged by the scale and placed at the anchor point. It follows
// orientation, scale, anchor and the two size options, hides with the
// anchor point and changes nothing in the model.
#include "UIMolecule.h"

class UIControlData;
class UIImageControl;
class UIScaledImageControl;

class PANELKIT_API UIPaperScaleImageMolecule : public UIMolecule {
 public:
  explicit UIPaperScaleImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperScaleImageMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void updateVisibility();
  void updateImage();
  void setShow(bool fShow) override;

  // The grid cell of an anchor value (0 top left ... 8 bottom right).
  static int anchorCell(int iAnchorValue);
  UIScaledImageControl* getPageImage() const { return m_pPageImage; }
  UIImageControl* getSheetImage() const { return m_pSheetImage; }
  int getSheetImageId() const { return m_iSheetImageId; }
  int getPageImageId() const { return m_iPageImageId; }

 private:
  void observe(bool fRegister);
  const UIControlData* m_pImageControlData = nullptr;
  UIScaledImageControl* m_pPageImage = nullptr;
  UIImageControl* m_pSheetImage = nullptr;
  int m_iSheetImageId = 0;
  int m_iPageImageId = 0;
};
